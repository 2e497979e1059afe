#pragma once
// A generated page: what to draw, where, in millimetres from the sheet's
// top-left corner. Pages are generated once and drawn on any device (screen
// at any zoom, printer, PDF) by the same renderer.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

namespace lirva::report {

class ReportItem;

struct DisplayItem
{
    enum class Kind : std::uint8_t {
        Text,     // one line of text, from the top of rect, aligned inside it and
                  // never drawn outside its left and right edges
        Line,     // from rect.topLeft() to rect.bottomRight() (one of width or height is 0)
        Rect,     // filled with fill, outlined with color when color is valid
        Image,    // images[image] stretched into rect
        CheckBox, // a square frame in color, ticked when checked
    };

    Kind kind = Kind::Text;
    bool dotted = false;    // Line: dotted pen
    bool checked = false;   // CheckBox
    bool clipped = false;   // Text: wider than rect even in its smallest size, cut at its edges
    std::uint16_t font = 0; // Text: index in Page::fonts
    Qt::Alignment alignment = Qt::AlignLeft;
    QRgb color = 0xff000000;
    QRgb fill = 0;          // Rect: fill colour (alpha 0: none)
    bool outline = false;   // Rect: draw the outline in color
    float lineWidth = 0.0f; // Line and outlines, in millimetres
    float textWidth = 0.0f; // Text: width of the text in its font, in millimetres
    std::int32_t image = -1;
    QRectF rect;
    QString text;
    // The layout item that produced this entry; for identification only
    // (it is not kept alive by the page).
    const ReportItem* source = nullptr;
    // Text: the source item's drill key when it printed (empty: the entry
    // opens nothing). Not part of Page::describe().
    QString drillKey;

    // Text: the part of rect that the text covers once aligned and cut at
    // the edges (the whole height of rect).
    QRectF drawnRect() const;
};

// Where a part of the report (a band with an outline title) starts.
struct OutlineMark
{
    QString title;
    int level = 0;
    double topMm = 0.0; // from the sheet's top edge
};

struct Page
{
    int number = 0; // absolute, from 1
    QSizeF sizeMm;
    std::vector<DisplayItem> items;
    std::vector<QFont> fonts;
    std::vector<QImage> images;
    // The parts of the report that start on this page, in printing order.
    // Not part of describe(): the page looks the same with or without them.
    std::vector<OutlineMark> outline;

    // The text entries of the page in reading order (top to bottom, then
    // left to right); for search.
    std::vector<const DisplayItem*> textsInReadingOrder() const;
    // Their texts, one per entry; for tests.
    QStringList texts() const;
    // The page as text, one entry a line in drawing order: kind, position
    // and size in hundredths of a millimetre, then what the entry shows
    // (text with its font, colours, rule style). Stable across runs, for
    // comparing pages with expected ones.
    QString describe() const;
    // Text entries whose source item has that name.
    std::vector<const DisplayItem*> itemsFrom(const QString& itemName) const;
};

} // namespace lirva::report
