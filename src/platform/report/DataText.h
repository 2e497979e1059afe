#pragma once
// A field of the current row of a pipeline, in a display format.

#include "platform/report/TextItem.h"

#include <string>

namespace lirva::report {

class Pipeline;

class DataText : public TextItem
{
public:
    explicit DataText(QString name = {}, std::string field = {});

    const std::string& field() const { return m_field; }
    void setField(std::string field) { m_field = std::move(field); }
    // The pipeline read; nullptr means the pipeline of the report body the
    // item prints in. Another pipeline prints its current row.
    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }

    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(QString format) { m_displayFormat = std::move(format); }
    // A zero value prints nothing.
    bool blankWhenZero() const { return m_blankWhenZero; }
    void setBlankWhenZero(bool on) { m_blankWhenZero = on; }
    // The value prints only when it differs from the one the item printed
    // on the line before.
    bool suppressRepeatedValues() const { return m_suppressRepeated; }
    void setSuppressRepeatedValues(bool on) { m_suppressRepeated = on; }

private:
    std::string m_field;
    Pipeline* m_pipeline = nullptr;
    QString m_displayFormat;
    bool m_blankWhenZero = false;
    bool m_suppressRepeated = false;
};

} // namespace lirva::report
