/*
 * Writes one .xlsx file through libxlsxwriter into a temporary made by db::OutputFile, and only
 * commit() puts it in place. The constructor opens both and makes the two date formats.
 * addWorksheet() and addFormat() hand out the indices that the write calls take, where a negative
 * format id means the default. commit() must come once, after every cell: it closes the workbook,
 * then commits the output file. A WorkbookFile destroyed uncommitted frees the workbook and drops
 * the output.
 */
#include "platform/xlsx/WorkbookFile.h"

#include "platform/db/OutputFile.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace lirva::xlsx {

namespace {

// Appends the library's own text for the error code to the message.
[[noreturn]] void falha(const std::string& what, lxw_error error)
{
    throw XlsxError(what + ": " + lxw_strerror(error));
}

void confere(lxw_error error, const char* what)
{
    if (error != LXW_NO_ERROR)
        falha(what, error);
}

} // namespace

struct WorkbookFile::Impl
{
    std::unique_ptr<db::OutputFile> output;
    lxw_workbook* workbook = nullptr;
    // Position i holds the worksheet for which addWorksheet() returned i; formats do the same for
    // addFormat().
    std::vector<lxw_worksheet*> sheets;
    std::vector<lxw_format*> formats;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;

    lxw_worksheet* sheet(int index) const
    {
        if (index < 0 || std::size_t(index) >= sheets.size())
            throw XlsxError("No worksheet " + std::to_string(index));
        return sheets[std::size_t(index)];
    }
    // A negative id means the library's default format and maps to null; an id never handed out
    // throws.
    lxw_format* format(int id) const
    {
        if (id < 0)
            return nullptr;
        if (std::size_t(id) >= formats.size())
            throw XlsxError("No cell format " + std::to_string(id));
        return formats[std::size_t(id)];
    }
    // Can run more than once: the workbook pointer is cleared after freeing, and reset() on an
    // empty output does nothing.
    void discard()
    {
        if (workbook) {
            lxw_workbook_free(workbook);
            workbook = nullptr;
        }
        output.reset();
    }
};

WorkbookFile::WorkbookFile(const QString& path, bool constantMemory)
    : d(std::make_unique<Impl>()), m_path(path)
{
    // Checked before any file is made.
    if (path.isEmpty())
        throw XlsxError("No file name for the workbook");
    try {
        // The output's error becomes an XlsxError, so callers catch a single type.
        d->output = std::make_unique<db::OutputFile>(QFile::encodeName(path).toStdString());
    } catch (const db::OutputError& error) {
        throw XlsxError(error.what());
    }

    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    // ZIP64 lets the archive grow past the 4 GB limit of plain zip.
    options.use_zip64 = LXW_TRUE;
    // The writer opens the file by name when it closes the workbook: the
    // name reaches the temporary already made, not a new file.
    d->workbook = workbook_new_opt(d->output->temporaryName().c_str(), &options);
    if (!d->workbook) {
        d->discard();
        throw XlsxError("Cannot start the workbook " + path.toStdString());
    }
    d->date = workbook_add_format(d->workbook);
    // Day-first date formats shared by every writeDateTime() call.
    format_set_num_format(d->date, "dd/mm/yyyy");
    d->dateTime = workbook_add_format(d->workbook);
    format_set_num_format(d->dateTime, "dd/mm/yyyy hh:mm:ss");
}

WorkbookFile::~WorkbookFile()
{
    d->discard();
}

int WorkbookFile::addWorksheet(const std::string& name)
{
    // An empty name lets the library choose its default name. Only a given name is validated
    // first, so a bad one reports the library's reason.
    if (!name.empty()) {
        const lxw_error e = workbook_validate_sheet_name(d->workbook, name.c_str());
        if (e != LXW_NO_ERROR)
            falha("Worksheet name '" + name + "'", e);
    }
    lxw_worksheet* sheet =
        workbook_add_worksheet(d->workbook, name.empty() ? nullptr : name.c_str());
    if (!sheet)
        throw XlsxError("Cannot add the worksheet '" + name + "'");
    d->sheets.push_back(sheet);
    return int(d->sheets.size()) - 1;
}

int WorkbookFile::addFormat(const std::string& numberFormat, bool bold)
{
    lxw_format* f = workbook_add_format(d->workbook);
    // An empty number format leaves the library's general format.
    if (!numberFormat.empty())
        format_set_num_format(f, numberFormat.c_str());
    if (bold)
        format_set_bold(f);
    d->formats.push_back(f);
    return int(d->formats.size()) - 1;
}

void WorkbookFile::writeString(int sheet, int row, int column, const std::string& s, int format)
{
    if (s.empty()) {
        // An empty text is no cell at all in the workbook's own files.
        if (format >= 0)
            confere(worksheet_write_blank(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column),
                                          d->format(format)),
                    "Cannot write a cell");
        return;
    }
    confere(worksheet_write_string(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), s.c_str(),
                                   d->format(format)),
            "Cannot write a cell");
}

void WorkbookFile::writeNumber(int sheet, int row, int column, double value, int format)
{
    confere(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value,
                                   d->format(format)),
            "Cannot write a cell");
}

void WorkbookFile::writeDateTime(int sheet, int row, int column, double dateTime)
{
    double dia = 0;
    // Example: 45000.5 has fraction 0.5 and gets the date-and-time format; 45000.0 has none and
    // gets the date-only format.
    const bool comHora = std::modf(dateTime, &dia) != 0.0;
    confere(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), dateTime,
                                   comHora ? d->dateTime : d->date),
            "Cannot write a cell");
}

void WorkbookFile::writeFormula(int sheet, int row, int column, const std::string& formula,
                                double result, int format)
{
    // The given result is stored as the cell's cached value, which readers that do not recalculate
    // show.
    confere(worksheet_write_formula_num(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column),
                                        formula.c_str(), d->format(format), result),
            "Cannot write a formula");
}

void WorkbookFile::writeFormula(int sheet, int row, int column, const std::string& formula,
                                const std::string& result, int format)
{
    confere(worksheet_write_formula_str(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column),
                                        formula.c_str(), d->format(format), result.c_str()),
            "Cannot write a formula");
}

void WorkbookFile::setColumnWidth(int sheet, int first, int last, double width)
{
    confere(
        worksheet_set_column(d->sheet(sheet), lxw_col_t(first), lxw_col_t(last), width, nullptr),
        "Cannot set a column width");
}

void WorkbookFile::freezePanes(int sheet, int row, int column)
{
    // Rows above row and columns left of column stay fixed while scrolling.
    worksheet_freeze_panes(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column));
}

void WorkbookFile::setLandscape(int sheet)
{
    lxw_worksheet* s = d->sheet(sheet);
    worksheet_set_landscape(s);
    // One page wide and, with 0, as many pages tall as needed.
    worksheet_fit_to_pages(s, 1, 0);
}

void WorkbookFile::insertChart(int sheet, int row, int column, const StackedColumnChart& definition)
{
    lxw_worksheet* ws = d->sheet(sheet);
    lxw_chart* chart = workbook_add_chart(d->workbook, LXW_CHART_COLUMN_STACKED);
    if (!chart)
        throw XlsxError("Cannot add the chart '" + definition.title + "'");
    std::vector<int16_t> hidden;
    for (std::size_t i = 0; i < definition.series.size(); ++i) {
        const ChartSeries& s = definition.series[i];
        // Every series reads the same category range and its own value range.
        lxw_chart_series* series =
            chart_add_series(chart, definition.categories.c_str(), s.values.c_str());
        if (!series)
            throw XlsxError("Cannot add the chart series '" + s.name + "'");
        chart_series_set_name(series, s.name.c_str());
        lxw_chart_fill fill{};
        lxw_chart_line line{};
        if (s.fill) {
            fill.color = *s.fill;
            line.color = *s.fill;
        } else {
            // A series without a fill colour draws neither bar nor outline, leaving only the space
            // it takes in the stack.
            fill.none = LXW_TRUE;
            line.none = LXW_TRUE;
        }
        chart_series_set_fill(series, &fill);
        chart_series_set_line(series, &line);
        if (!s.labelFormat.empty()) {
            chart_series_set_labels(series);
            chart_series_set_labels_num_format(series, s.labelFormat.c_str());
        }
        if (!s.inLegend)
            hidden.push_back(int16_t(i));
    }
    if (!hidden.empty()) {
        // The library reads the list up to a -1 terminator.
        hidden.push_back(-1);
        confere(chart_legend_delete_series(chart, hidden.data()), "Chart legend");
    }
    if (!definition.title.empty())
        chart_title_set_name(chart, definition.title.c_str());
    if (!definition.axisFormat.empty())
        chart_axis_set_num_format(chart->y_axis, definition.axisFormat.c_str());
    if (definition.axisMinimum)
        chart_axis_set_min(chart->y_axis, *definition.axisMinimum);
    if (definition.axisMaximum)
        chart_axis_set_max(chart->y_axis, *definition.axisMaximum);
    if (definition.axisStep)
        chart_axis_set_major_unit(chart->y_axis, *definition.axisStep);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    chart_set_series_gap(chart, 50);
    // Example: a 960 by 576 chart gives scales of 2.0 and 2.0.
    lxw_chart_options options{};
    // The writer's default chart is 480 by 288 pixels.
    options.x_scale = definition.widthPixels / 480.0;
    options.y_scale = definition.heightPixels / 288.0;
    confere(worksheet_insert_chart_opt(ws, lxw_row_t(row), lxw_col_t(column), chart, &options),
            "Chart");
}

void WorkbookFile::commit()
{
    // A second commit finds the workbook pointer already cleared and throws.
    if (!d->workbook)
        throw XlsxError("The workbook " + m_path.toStdString() + " was already written");
    // A file with no worksheet gets one under the library's default name.
    if (d->sheets.empty())
        addWorksheet();
    lxw_workbook* workbook = d->workbook;
    d->workbook = nullptr; // closed (and freed) by workbook_close, whatever it returns
    const lxw_error e = workbook_close(workbook);
    if (e != LXW_NO_ERROR) {
        d->discard();
        falha("Cannot write the workbook " + m_path.toStdString(), e);
    }
    try {
        d->output->commit();
    } catch (const db::OutputError& error) {
        // The workbook is already closed at this point, so discard() only releases the output.
        d->discard();
        throw XlsxError(error.what());
    }
    // Releasing the committed output leaves the destructor's discard() nothing to do.
    d->output.reset();
}

} // namespace lirva::xlsx
