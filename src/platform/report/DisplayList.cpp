/*
 * Read-only helpers over a generated Page. They give the part of a rect an aligned text really
 * covers, the page's texts in reading order, a stable textual dump for comparing pages with
 * expected ones, and the entries a named layout item produced. Returned pointers point into
 * Page::items and hold only while that vector is unchanged.
 */
#include "platform/report/DisplayList.h"

#include "platform/report/ReportItem.h"

#include <algorithm>

namespace lirva::report {

QRectF DisplayItem::drawnRect() const
{
    // The width is capped at the rect, so a clipped text covers all of it. AlignRight wins over
    // AlignHCenter, and centring splits the slack: a 40 mm rect from 10 with a 20 mm text starts
    // at 20.
    const double width = std::min(double(textWidth), rect.width());
    double left = rect.left();
    if (alignment & Qt::AlignRight)
        left = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        left = rect.left() + (rect.width() - width) / 2.0;
    return QRectF(left, rect.top(), width, rect.height());
}

std::vector<const DisplayItem*> Page::textsInReadingOrder() const
{
    std::vector<const DisplayItem*> found;
    for (const auto& item : items)
        if (item.kind == DisplayItem::Kind::Text)
            found.push_back(&item);
    // stable_sort keeps drawing order among entries at the same place.
    std::stable_sort(found.begin(), found.end(), [](const DisplayItem* a, const DisplayItem* b) {
        // Entries of one printed line can differ by a fraction of a millimetre.
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return found;
}

QStringList Page::texts() const
{
    QStringList result;
    for (const auto* item : textsInReadingOrder())
        result << item->text;
    return result;
}

namespace {

// Rounds to whole hundredths so that float noise below that does not change the dump: 210 mm
// prints 21000.
QString hundredths(double millimetres)
{
    return QString::number(qRound64(millimetres * 100.0));
}

QString fontText(const QFont& font)
{
    // The point size is written as a float, and bold and italic are appended only when set.
    QString text = font.family() + u' ' + QString::number(font.pointSizeF());
    if (font.bold())
        text += QStringLiteral(" bold");
    if (font.italic())
        text += QStringLiteral(" italic");
    return text;
}

QString colourText(QRgb colour)
{
    // All eight hex digits of the ARGB value are written, alpha included and zero padded, so
    // opaque black is #ff000000.
    return QStringLiteral("#%1").arg(colour, 8, 16, QChar(u'0'));
}

} // namespace

QString Page::describe() const
{
    // A header line with the page number and size comes first, then one line per entry in drawing
    // order.
    QString out = QStringLiteral("page %1 %2x%3\n")
                      .arg(number)
                      .arg(hundredths(sizeMm.width()), hundredths(sizeMm.height()));
    for (const auto& item : items) {
        const QString where =
            QStringLiteral("%1,%2 %3x%4")
                .arg(hundredths(item.rect.left()), hundredths(item.rect.top()),
                     hundredths(item.rect.width()), hundredths(item.rect.height()));
        switch (item.kind) {
        case DisplayItem::Kind::Text: {
            // AlignRight is tested first, so an entry with both flags reads as right.
            const char* align = (item.alignment & Qt::AlignRight)     ? "right"
                                : (item.alignment & Qt::AlignHCenter) ? "centre"
                                                                      : "left";
            out += QStringLiteral("text %1 [%2 %3 %4%5] %6\n")
                       .arg(where, fontText(fonts[item.font]), QString::fromLatin1(align),
                            colourText(item.color),
                            item.clipped ? QStringLiteral(" clipped") : QString(), item.text);
            break;
        }
        case DisplayItem::Kind::Line:
            out += QStringLiteral("line %1 [%2 %3 %4]\n")
                       .arg(where, item.dotted ? QStringLiteral("dotted") : QStringLiteral("solid"),
                            hundredths(item.lineWidth), colourText(item.color));
            break;
        case DisplayItem::Kind::Rect:
            // The outline colour is written only when outline is set.
            out += QStringLiteral("rect %1 [fill %2%3]\n")
                       .arg(where, colourText(item.fill),
                            item.outline ? QStringLiteral(" outline ") + colourText(item.color)
                                         : QString());
            break;
        case DisplayItem::Kind::Image: {
            const QImage& image = images[std::size_t(item.image)];
            out += QStringLiteral("image %1 [%2x%3]\n")
                       .arg(where)
                       .arg(image.width())
                       .arg(image.height());
            break;
        }
        case DisplayItem::Kind::CheckBox:
            out +=
                QStringLiteral("checkbox %1 [%2]\n")
                    .arg(where, item.checked ? QStringLiteral("ticked") : QStringLiteral("empty"));
            break;
        }
    }
    return out;
}

std::vector<const DisplayItem*> Page::itemsFrom(const QString& itemName) const
{
    std::vector<const DisplayItem*> found;
    // Entries without a source item never match, and one item can account for several entries.
    for (const auto& item : items)
        if (item.source && item.source->name() == itemName)
            found.push_back(&item);
    return found;
}

} // namespace lirva::report
