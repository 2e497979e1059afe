#pragma once
// How a line of text fits the width of its item. Text is measured at the PDF
// writer's resolution, where hinting and pixel rounding no longer matter, so
// that a page comes out the same on every device.
//
// A text wider than its item is drawn smaller, down to MinimumTextScale of its
// point size, so that a figure stays whole and readable; what is still too
// wide at that size is cut at the item's edge. A text never runs over its
// neighbour.

#include <QFont>
#include <QString>
#include <QStringList>

namespace lirva::report {

// The smallest share of its designed size a text is shrunk to.
constexpr double MinimumTextScale = 0.75;

// Width of one line of text in millimetres, and the distance from one line
// to the next.
double textWidthMm(const QFont& font, const QString& text);
double lineSpacingMm(const QFont& font);
// Splits text into the lines it takes in a width, at word boundaries (a word
// longer than the width is cut where it must be).
QStringList wrapText(QString text, const QFont& font, double widthMm);

struct FittedText
{
    QFont font;           // the item's font, or a smaller one
    double widthMm = 0;   // the text's width in that font
    bool clipped = false; // still wider than the item: cut at its edge
};

FittedText fitText(const QFont& font, const QString& text, double itemWidthMm);

} // namespace lirva::report
