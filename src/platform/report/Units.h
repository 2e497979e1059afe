#pragma once
// Lengths of the layout. The model keeps every position and size in
// millimetres; a report's unit of measure only decides how values set and
// read at run time (setLeft, setHeight, ...) are read.

namespace lirva::report {

enum class Unit { Millimetre, Inch };

constexpr double MillimetresPerInch = 25.4;

constexpr double toMillimetres(double value, Unit unit)
{
    return unit == Unit::Inch ? value * MillimetresPerInch : value;
}

constexpr double fromMillimetres(double millimetres, Unit unit)
{
    return unit == Unit::Inch ? millimetres / MillimetresPerInch : millimetres;
}

// Millimetres to the pixels of a device of the given resolution.
constexpr double millimetresToDots(double millimetres, double dotsPerInch)
{
    return millimetres * dotsPerInch / MillimetresPerInch;
}

// Typographic points (line weights) to millimetres.
constexpr double pointsToMillimetres(double points)
{
    return points * MillimetresPerInch / 72.0;
}

} // namespace lirva::report
