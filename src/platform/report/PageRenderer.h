#pragma once
// Draws a generated page through a painter at any resolution: positions in
// millimetres become device dots; fonts keep their point sizes, which the
// device's own resolution turns into dots, so nothing is scaled.

#include "platform/report/DisplayList.h"

#include <QPointF>

class QPainter;

namespace lirva::report {

// origin: where the sheet's top-left corner lies, in device dots.
void renderPage(QPainter& painter, const Page& page, double dotsPerInchX, double dotsPerInchY,
                QPointF origin = {});

} // namespace lirva::report
