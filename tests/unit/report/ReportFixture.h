#pragma once
// Small layouts and helpers shared by the report engine's tests.

#include "platform/report/DataText.h"
#include "platform/report/Label.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ScreenDevice.h"
#include "platform/report/SystemVariable.h"

#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace reporttest {

using namespace lirva::report;
using lirva::db::Variant;

// A4 portrait, 10 mm margins: 277 mm between the margins. Page header of
// 10 mm ("HEADER" and the page number), page footer of 5 mm ("FOOTER"):
// 262 mm for the body, from y = 20 to y = 282.
constexpr double Top = 10.0;
constexpr double HeaderHeight = 10.0;
constexpr double FooterTop = 287.0 - 5.0;
constexpr double BodyTop = Top + HeaderHeight;

void setUpPage(Report& report);
DataText& addField(Band& band, const char* name, const char* field, double left, double top = 0.0,
                   double width = 30.0, double height = 4.0);
Label& addLabel(Band& band, const char* name, const QString& text, double left, double top = 0.0,
                double width = 40.0, double height = 4.0);

// Rows (KEY, NAME, VALUE) numbered from 1; KEY changes every groupSize rows.
std::unique_ptr<MemoryPipeline> numberedRows(int count, int groupSize = 1000000);

// Generates the report into a screen device and returns the pages.
std::vector<std::shared_ptr<const Page>> generatePages(Report& report);

// The text entries of a page that come from the named item.
QStringList textsFrom(const Page& page, const QString& itemName);
// The top of the first text entry from the named item, or -1.
double topOf(const Page& page, const QString& itemName, const QString& text = {});

} // namespace reporttest
