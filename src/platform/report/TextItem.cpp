#include "platform/report/TextItem.h"

namespace lirva::report {

QFont reportFont(double pointSize, bool bold, bool italic, const QString& family)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    // Positions are exact on every device; hinting would move glyphs by
    // the device's pixel grid.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

TextItem::TextItem(QString name) : ReportItem(std::move(name)), m_font(reportFont(10)) {}

} // namespace lirva::report
