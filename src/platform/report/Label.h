#pragma once
// Fixed text (its caption can be changed at run time).

#include "platform/report/TextItem.h"

namespace lirva::report {

class Label : public TextItem
{
public:
    explicit Label(QString name = {}, QString text = {})
        : TextItem(std::move(name)), m_text(std::move(text))
    {
    }

    const QString& text() const { return m_text; }
    void setText(QString text) { m_text = std::move(text); }

private:
    QString m_text;
};

} // namespace lirva::report
