#pragma once
// The sum of a field over the rows a report body has printed, restarted at
// each break of a group (or once for the whole body).

#include "platform/report/TextItem.h"

#include <string>

namespace lirva::report {

class Group;
class Pipeline;

class SumField : public TextItem
{
public:
    explicit SumField(QString name = {}, std::string field = {});

    const std::string& field() const { return m_field; }
    void setField(std::string field) { m_field = std::move(field); }
    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }

    // The group whose header restarts the sum; nullptr: the whole body.
    Group* resetGroup() const { return m_resetGroup; }
    void setResetGroup(Group* group) { m_resetGroup = group; }

    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(QString format) { m_displayFormat = std::move(format); }
    bool blankWhenZero() const { return m_blankWhenZero; }
    void setBlankWhenZero(bool on) { m_blankWhenZero = on; }

private:
    std::string m_field;
    Pipeline* m_pipeline = nullptr;
    Group* m_resetGroup = nullptr;
    QString m_displayFormat;
    bool m_blankWhenZero = false;
};

} // namespace lirva::report
