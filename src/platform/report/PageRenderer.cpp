/*
 * Draws a page's display list through a painter, turning every millimetre position into device
 * dots with the given resolutions and an origin offset. Items are drawn in list order, so later
 * items lie over earlier ones. Text reuses the last font and pen until they change, and every
 * line, rectangle or check box sets its own pen and clears that record so the next text sets its
 * colour again.
 */
#include "platform/report/PageRenderer.h"

#include "platform/report/Units.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace lirva::report {

void renderPage(QPainter& painter, const Page& page, double dpiX, double dpiY, QPointF origin)
{
    // A position in millimetres becomes dots from the origin, so the same page draws at 1200 dpi
    // for PDF or at a screen's resolution.
    const auto x = [&](double mm) { return origin.x() + mm * dpiX / MillimetresPerInch; };
    const auto y = [&](double mm) { return origin.y() + mm * dpiY / MillimetresPerInch; };
    // A stroke never falls below one dot: a 0.15 mm line at 72 dpi would be about 0.43 dots and is
    // drawn 1 dot wide instead.
    const auto width = [&](double mm) { return std::max(mm * dpiX / MillimetresPerInch, 1.0); };

    // The saved state comes back at the end, so the painter's pen, brush and font are left as the
    // caller set them.
    painter.save();
    int currentFont = -1;
    double lineHeight = 0.0;
    QRgb currentColor = 0;
    bool penSet = false;

    for (const DisplayItem& item : page.items) {
        switch (item.kind) {
        case DisplayItem::Kind::Text: {
            if (item.font != currentFont) {
                currentFont = item.font;
                painter.setFont(page.fonts[item.font]);
                // The line height is measured on the painter's own device, because the same point
                // size makes a different number of dots on each device.
                lineHeight = QFontMetricsF(painter.font(), painter.device()).height();
            }
            if (!penSet || currentColor != item.color) {
                painter.setPen(QColor::fromRgba(item.color));
                currentColor = item.color;
                penSet = true;
            }
            // One call places, cuts and draws: the text is shaped once. The
            // painter cuts only a text that leaves the box, at its left and
            // right edges: a device whose pixel grid widens the glyphs a
            // little cannot push the text over its neighbour either. The box
            // reaches below the item so that no descender is cut.
            const double top = y(item.rect.top());
            const QRectF box(QPointF(x(item.rect.left()), top),
                             QPointF(x(item.rect.right()),
                                     std::max(y(item.rect.bottom()), top + 2.0 * lineHeight)));
            painter.drawText(box, int(item.alignment | Qt::AlignTop | Qt::TextSingleLine),
                             item.text);
            break;
        }
        case DisplayItem::Kind::Line: {
            QPen pen(QColor::fromRgba(item.color), width(item.lineWidth),
                     item.dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap);
            painter.setPen(pen);
            // The line replaced the pen, so the next text must set its colour again even if it is
            // unchanged.
            penSet = false;
            painter.drawLine(QPointF(x(item.rect.left()), y(item.rect.top())),
                             QPointF(x(item.rect.right()), y(item.rect.bottom())));
            break;
        }
        case DisplayItem::Kind::Rect: {
            // A fill with zero alpha means no fill, so only the outline is drawn.
            painter.setBrush(qAlpha(item.fill) ? QBrush(QColor::fromRgba(item.fill))
                                               : QBrush(Qt::NoBrush));
            if (item.outline)
                painter.setPen(QPen(QColor::fromRgba(item.color), width(item.lineWidth)));
            else
                painter.setPen(Qt::NoPen);
            penSet = false;
            painter.drawRect(QRectF(QPointF(x(item.rect.left()), y(item.rect.top())),
                                    QPointF(x(item.rect.right()), y(item.rect.bottom()))));
            // The brush is cleared so that later items do not fill with this rectangle's colour.
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case DisplayItem::Kind::Image:
            // An image index outside the page's images draws nothing.
            if (item.image >= 0 && std::size_t(item.image) < page.images.size())
                painter.drawImage(QRectF(QPointF(x(item.rect.left()), y(item.rect.top())),
                                         QPointF(x(item.rect.right()), y(item.rect.bottom()))),
                                  page.images[std::size_t(item.image)]);
            break;
        case DisplayItem::Kind::CheckBox: {
            const QRectF box(QPointF(x(item.rect.left()), y(item.rect.top())),
                             QPointF(x(item.rect.right()), y(item.rect.bottom())));
            painter.setPen(QPen(QColor::fromRgba(item.color), width(item.lineWidth)));
            painter.setBrush(Qt::NoBrush);
            penSet = false;
            painter.drawRect(box);
            // The tick is three points placed as fractions of the box, so it scales with whatever
            // size the box has.
            if (item.checked) {
                const QPointF tick[] = {
                    {box.left() + box.width() * 0.2, box.top() + box.height() * 0.55},
                    {box.left() + box.width() * 0.42, box.top() + box.height() * 0.78},
                    {box.left() + box.width() * 0.82, box.top() + box.height() * 0.22},
                };
                painter.drawPolyline(tick, 3);
            }
            break;
        }
        }
    }
    painter.restore();
}

} // namespace lirva::report
