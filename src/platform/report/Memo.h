#pragma once
// Text wrapped at word boundaries inside the item's width; the item grows
// downwards to hold every line and its band stretches with it (items placed
// below it move down by as much). The text is fixed, or a field of the
// current row when a field is set.

#include "platform/report/TextItem.h"

#include <string>

namespace lirva::report {

class Pipeline;

class Memo : public TextItem
{
public:
    explicit Memo(QString name = {}) : TextItem(std::move(name)) {}

    const QString& text() const { return m_text; }
    void setText(QString text) { m_text = std::move(text); }

    const std::string& field() const { return m_field; }
    void setField(std::string field) { m_field = std::move(field); }
    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }

    // Off: the text is cut at the item's height like any other.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

private:
    QString m_text;
    std::string m_field;
    Pipeline* m_pipeline = nullptr;
    bool m_stretch = true;
};

} // namespace lirva::report
