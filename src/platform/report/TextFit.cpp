/*
 * Measures text in millimetres on a shared 1200 dpi image rather than a screen, so widths and
 * spacing match on every device. wrapText splits text into lines of a width on that image; fitText
 * measures a line and, when too wide, shrinks its font a tenth of a point at a time until it fits
 * or reaches the minimum scale.
 */
#include "platform/report/TextFit.h"

#include "platform/report/Units.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace lirva::report {

namespace {

constexpr double MeasureDpi = 1200.0;
// Rounding of the measure, so that a text exactly as wide as its item fits.
constexpr double Tolerance = 0.005; // millimetres

const QImage& measureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // 1200 dpi over 0.0254 metres per inch is 47244.09, rounded to 47244 dots per metre.
        const int dotsPerMetre = int(MeasureDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

double dotsToMm(double dots)
{
    return dots * MillimetresPerInch / MeasureDpi;
}

} // namespace

double textWidthMm(const QFont& font, const QString& text)
{
    return dotsToMm(QFontMetricsF(font, &measureDevice()).horizontalAdvance(text));
}

double lineSpacingMm(const QFont& font)
{
    return dotsToMm(QFontMetricsF(font, &measureDevice()).lineSpacing());
}

QStringList wrapText(QString text, const QFont& font, double widthMm)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Each line break becomes a Unicode line separator, so QTextLayout breaks there inside one
    // paragraph; CRLF is folded first so it gives one break, not two.
    text.replace(u'\n', QChar::LineSeparator);
    QStringList lines;
    QTextLayout layout(text, font, const_cast<QImage*>(&measureDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double width = millimetresToDots(widthMm, MeasureDpi);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        QString piece = text.mid(line.textStart(), line.textLength());
        // Drops trailing spaces and the separator that ended the line from each piece.
        while (!piece.isEmpty() && (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
            piece.chop(1);
        lines << piece;
    }
    layout.endLayout();
    return lines;
}

FittedText fitText(const QFont& font, const QString& text, double itemWidthMm)
{
    FittedText fitted{font, textWidthMm(font, text), false};
    if (fitted.widthMm <= itemWidthMm + Tolerance)
        return fitted;
    // A zero or negative size or width cannot be scaled toward a fit, so the text keeps its
    // designed size and is marked clipped.
    if (font.pointSizeF() <= 0.0 || itemWidthMm <= 0.0) {
        fitted.clipped = true;
        return fitted;
    }

    // Glyph widths grow nearly in proportion to the size; a tenth of a point
    // less at a time finds the size that fits, measured, not estimated.
    const double designed = font.pointSizeF();
    const double smallest = designed * MinimumTextScale;
    // Starts from the proportional estimate, floored to a tenth: 10 pt text 60 mm wide in a 50 mm
    // item starts at 8.3 pt; an estimate under 75% starts at 7.5 pt.
    double size =
        std::floor(designed * std::max(itemWidthMm / fitted.widthMm, MinimumTextScale) * 10.0) /
        10.0;
    for (;;) {
        size = std::max(size, smallest);
        fitted.font.setPointSizeF(size);
        fitted.widthMm = textWidthMm(fitted.font, text);
        if (fitted.widthMm <= itemWidthMm + Tolerance)
            return fitted;
        if (size <= smallest)
            break;
        size -= 0.1;
    }
    fitted.clipped = true;
    return fitted;
}

} // namespace lirva::report
