#pragma once
// One Office Open XML workbook being written to a file.
//
// The workbook goes to a temporary file beside the target and takes the
// target's name only in commit(), after the writer has closed it without an
// error: a failed or abandoned workbook (destroyed without commit) leaves no
// half-written file and keeps the file it would have replaced.
//
// In constant-memory mode (the default) each worksheet is written row by row
// in flat memory: within a worksheet, rows must come in ascending order (a
// cell of an earlier row raises XlsxError). Column widths, panes and page
// set-up may be set at any time before commit.
//
// Dates are the system's date-time (days since 1899-12-30, the time as the
// fraction), which is the workbook's own serial date; they are written as
// numbers with a date format so that they show, and read back, as dates.

#include "platform/xlsx/XlsxError.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lirva::xlsx {

class WorkbookFile
{
public:
    explicit WorkbookFile(const QString& path, bool constantMemory = true);
    ~WorkbookFile();
    WorkbookFile(const WorkbookFile&) = delete;
    WorkbookFile& operator=(const WorkbookFile&) = delete;

    const QString& path() const { return m_path; }

    // Appends a worksheet and returns its index (0 for the first). An empty
    // name takes the writer's default ("Sheet1", "Sheet2", ...).
    int addWorksheet(const std::string& name = {});

    // A cell format: a number format ("#,##0.00", "dd/mm/yyyy"; empty for
    // none), bold or not. Returns its id for the write calls; -1 is no format.
    int addFormat(const std::string& numberFormat, bool bold = false);

    // Cells by 0-based row and column.
    void writeString(int sheet, int row, int column, const std::string& text, int format = -1);
    void writeNumber(int sheet, int row, int column, double value, int format = -1);
    // A whole day as "dd/mm/yyyy", a date with a time as "dd/mm/yyyy hh:mm:ss".
    void writeDateTime(int sheet, int row, int column, double dateTime);
    // A formula ("=SUM(C5:C9)") with the result that it stores for readers
    // that do not calculate.
    void writeFormula(int sheet, int row, int column, const std::string& formula, double result,
                      int format = -1);
    // The same with a text result (an empty one for a formula that leaves
    // its cell blank).
    void writeFormula(int sheet, int row, int column, const std::string& formula,
                      const std::string& result, int format = -1);

    // Width in characters of columns first..last.
    void setColumnWidth(int sheet, int first, int last, double width);
    // Keeps rows above `row` and columns left of `column` in view.
    void freezePanes(int sheet, int row, int column);
    // Landscape, fitted to the page width.
    void setLandscape(int sheet);

    // A native chart of stacked columns over ranges of the workbook, so it
    // follows when the user edits the cells. Ranges are in A1 form with
    // their sheet ("=Demonstrativo!$B$40:$B$55").
    struct ChartSeries
    {
        std::string name;
        std::string values;
        // 0xRRGGBB; none draws the series invisible (no fill, no border):
        // the base a floating bar stands on.
        std::optional<std::uint32_t> fill;
        // The values printed on the bars in this number format; empty for
        // none. A format with an empty zero section ("#,##0;-#,##0;;")
        // leaves the bars of no height unlabelled.
        std::string labelFormat;
        bool inLegend = true;
    };
    struct StackedColumnChart
    {
        std::string title;
        std::string categories;
        std::vector<ChartSeries> series;
        std::string axisFormat; // number format of the value axis
        // A fixed value axis (with its major unit), for charts that must
        // share one scale; none lets the reader choose it from the values.
        std::optional<double> axisMinimum, axisMaximum, axisStep;
        int widthPixels = 960;
        int heightPixels = 440;
    };
    // Places the chart with its top-left corner on a cell (0-based).
    void insertChart(int sheet, int row, int column, const StackedColumnChart& chart);

    // Writes the workbook and puts it in the target's place.
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString m_path;
};

} // namespace lirva::xlsx
