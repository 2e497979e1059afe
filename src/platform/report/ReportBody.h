#pragma once
// What a main report and a child report share: a pipeline, a title band,
// groups (outermost first), the detail band printed once per row and a
// summary band after the last row.

#include "platform/report/Band.h"
#include "platform/report/Group.h"
#include "platform/report/ReportNode.h"

#include <memory>
#include <vector>

namespace lirva::report {

class Pipeline;
class SubReport;

class ReportBody : public ReportNode
{
public:
    // A child report's body names the item that holds it, `up` the same
    // item as what holds the body.
    explicit ReportBody(SubReport* holder = nullptr, const ReportNode* up = nullptr);
    virtual ~ReportBody();
    ReportBody(const ReportBody&) = delete;
    ReportBody& operator=(const ReportBody&) = delete;

    // nullptr: the detail prints once, as for a single row without fields.
    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }

    Band& title() { return m_title; }
    Band& detail() { return m_detail; }
    Band& summary() { return m_summary; }

    // Adds an innermost group.
    Group& addGroup(QString name);
    const std::vector<std::unique_ptr<Group>>& groups() const { return m_groups; }
    Group* findGroup(const QString& name) const;

    // With a pipeline that has no rows, a child report prints nothing at
    // all; a main report prints its page header and footer and its title
    // and summary (one blank page).
    bool printsWhenEmpty() const { return m_printsWhenEmpty; }
    void setPrintsWhenEmpty(bool on) { m_printsWhenEmpty = on; }

    SubReport* holder() const { return m_holder; }
    // The main report this body belongs to (itself for a main report).
    Report* report() const override;
    Unit unit() const override;

    // Every band of this body in printing order (not those of child reports).
    std::vector<Band*> bands();

private:
    SubReport* m_holder;
    const ReportNode* m_up;
    Pipeline* m_pipeline = nullptr;
    Band m_title;
    Band m_detail;
    Band m_summary;
    std::vector<std::unique_ptr<Group>> m_groups;
    bool m_printsWhenEmpty = false;
};

} // namespace lirva::report
