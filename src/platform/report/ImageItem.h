#pragma once
// A picture in a frame: stretched to the frame (proportions kept or not),
// or at its own size; centred in the frame when asked.

#include "platform/report/ReportItem.h"

#include <QImage>

namespace lirva::report {

class ImageItem : public ReportItem
{
public:
    explicit ImageItem(QString name = {}) : ReportItem(std::move(name)) {}

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture) { m_picture = picture; }
    // Loads a picture from encoded bytes (PNG, JPEG, BMP, ...); false and an
    // empty picture when the bytes are no picture.
    bool loadPicture(const QByteArray& bytes);
    void clearPicture() { m_picture = QImage(); }

    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }
    bool maintainAspectRatio() const { return m_keepAspect; }
    void setMaintainAspectRatio(bool on) { m_keepAspect = on; }
    bool center() const { return m_center; }
    void setCenter(bool on) { m_center = on; }

    // The rectangle the picture takes inside a frame, by the settings above
    // (picture size taken at 96 dots per inch when not stretched).
    QRectF placedRect(const QRectF& frame) const;

private:
    QImage m_picture;
    bool m_stretch = true;
    bool m_keepAspect = false;
    bool m_center = true;
};

} // namespace lirva::report
