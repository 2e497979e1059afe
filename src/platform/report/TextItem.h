#pragma once
// Base of the items that print text: font, alignment inside the item's
// frame, and the text colour (the item's colour).

#include "platform/report/ReportItem.h"

#include <QFont>

namespace lirva::report {

class TextItem : public ReportItem
{
public:
    explicit TextItem(QString name = {});

    const QFont& font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    // Only the horizontal part counts (left, right, centre); text starts at
    // the top of the frame.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }

private:
    QFont m_font;
    Qt::Alignment m_alignment = Qt::AlignLeft;
};

// "Arial" at a point size, as the layouts ask for it.
QFont reportFont(double pointSize, bool bold = false, bool italic = false,
                 const QString& family = QStringLiteral("Arial"));

} // namespace lirva::report
