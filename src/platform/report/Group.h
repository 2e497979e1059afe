#pragma once
// A group of consecutive rows of a report body, with a header band before
// and a footer band after. With a break field, a new group starts whenever
// that field's value changes from one row to the next; without one, the
// whole body is one group (its header prints once at the start, its footer
// once at the end).

#include "platform/report/Band.h"

#include <string>

namespace lirva::report {

class Group
{
public:
    Group(ReportBody* body, const ReportNode* up, QString name);

    const QString& name() const { return m_name; }

    // Empty: no break field.
    const std::string& breakField() const { return m_breakField; }
    void setBreakField(std::string field) { m_breakField = std::move(field); }

    // The header prints again at the top of each further page the group
    // runs onto.
    bool reprintHeaderOnNewPage() const { return m_reprintHeader; }
    void setReprintHeaderOnNewPage(bool on) { m_reprintHeader = on; }

    // The group starts on a new page when it does not fit on the rest of
    // the current one but would fit on an empty page.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool on) { m_keepTogether = on; }

    Band& header() { return m_header; }
    Band& footer() { return m_footer; }
    const Band& header() const { return m_header; }
    const Band& footer() const { return m_footer; }

private:
    QString m_name;
    std::string m_breakField;
    bool m_reprintHeader = true;
    bool m_keepTogether = false;
    Band m_header;
    Band m_footer;
};

} // namespace lirva::report
