/*
 * Loads pictures from encoded bytes and works out where a picture sits inside an item's frame.
 */
#include "platform/report/ImageItem.h"

#include "platform/report/Units.h"

namespace lirva::report {

bool ImageItem::loadPicture(const QByteArray& bytes)
{
    QImage picture;
    if (!picture.loadFromData(bytes)) {
        m_picture = QImage();
        return false;
    }
    m_picture = picture;
    return true;
}

QRectF ImageItem::placedRect(const QRectF& frame) const
{
    // With no picture or an empty frame, the frame itself is returned.
    if (m_picture.isNull() || frame.isEmpty())
        return frame;
    QSizeF size;
    if (m_stretch) {
        size = frame.size();
        if (m_keepAspect)
            size = QSizeF(m_picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    } else {
        // 96 pixels make one inch, turned into millimetres by MillimetresPerInch.
        size = QSizeF(m_picture.width() * MillimetresPerInch / 96.0,
                      m_picture.height() * MillimetresPerInch / 96.0);
    }
    QRectF placed(frame.topLeft(), size);
    // Otherwise the picture stays anchored at the frame's top-left corner.
    if (m_center)
        placed.moveCenter(frame.center());
    return placed;
}

} // namespace lirva::report
