/*
 * Turns database values into console text and prints an executed statement's rows, either as CSV
 * or as an aligned table. consoleText formats one value for both outputs, and csvField adds CSV
 * quoting. printRows pulls rows one at a time with fetchRow into one vector that it clears after
 * each row. The table holds up to its first 200 rows to size the columns, prints them, then
 * streams the rest.
 */
#include "ResultPrinter.h"

#include "platform/db/DateTimeParts.h"

#include <charconv>
#include <cmath>

namespace lirva::tools {

using db::Variant;
using db::VariantKind;

namespace {

// Without a precision, std::to_chars writes the shortest text that reads back as the same double.
// Fixed notation is forced from 1e-6 up to below 1e21, so 1e20 prints as 100000000000000000000 and
// 1e21 as 1e+21. A failed conversion gives an empty string.
std::string shortestNumber(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0"; // also for -0
    // Plain digits where they stay readable: 100000, 1234567.89, 0.1.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude >= 1e-6 && magnitude < 1e21;
    char buffer[128];
    auto [end, ec] =
        plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
              : std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Display width of UTF-8 text: one column per code point.
std::size_t width(const std::string& text)
{
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é", two bytes, counts as
    // 1. A character drawn two columns wide still counts as 1.
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

bool isNumeric(const db::ColumnInfo& column)
{
    // Decides right alignment in the table; only Float and Integer columns get it.
    return column.type == db::FieldType::Float || column.type == db::FieldType::Integer;
}

// Rows read before the table's column widths are fixed.
constexpr std::size_t kWidthRows = 200;

} // namespace

// Null and Empty give empty text. Otherwise DateTime, Blob, integral, floating and text values are
// tried in that order, and any other kind also gives empty text.
std::string consoleText(const Variant& value, bool csv)
{
    switch (value.kind()) {
    case VariantKind::Empty:
    case VariantKind::Null:
        return {};
    case VariantKind::DateTime:
        return db::formatIsoDateTime(value.doubleValue());
    case VariantKind::Blob: {
        if (!csv)
            return "(BLOB " + std::to_string(value.text().size()) + " bytes)";
        // Each byte becomes two upper-case hex digits, high nibble first: a byte of 200 gives
        // "C8".
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        hex.reserve(value.text().size() * 2);
        for (unsigned char c : value.text()) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        return hex;
    }
    default:
        break;
    }
    if (value.isIntegral())
        return std::to_string(value.intValue());
    if (value.isFloating())
        return shortestNumber(value.doubleValue());
    if (value.isText())
        return value.text();
    return {};
}

std::string csvField(const std::string& text)
{
    // Quotes only when needed and doubles each quote inside, so say "hi" becomes "say ""hi""".
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// The CSV path ends with no row-count line, while the table prints "(N rows)" after its rows. Both
// return how many rows were printed.
long long printRows(std::ostream& out, db::NativeStatement& statement, OutputFormat format)
{
    const int columns = statement.columnCount();
    std::vector<db::Variant> row;
    long long count = 0;
    if (format == OutputFormat::Csv) {
        for (int c = 0; c < columns; ++c)
            out << (c ? "," : "") << csvField(statement.column(c).name);
        out << "\r\n";
        while (statement.fetchRow(row)) {
            for (int c = 0; c < columns; ++c)
                out << (c ? "," : "") << csvField(consoleText(row[std::size_t(c)], true));
            out << "\r\n";
            row.clear();
            ++count;
        }
        return count;
    }

    // The table: the first rows fix the column widths, then each row is
    // printed as soon as it is read.
    std::vector<std::vector<std::string>> pending;
    // Each width starts at the width of the column's name, so a header is never cut short.
    std::vector<std::size_t> widths(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        widths[std::size_t(c)] = width(statement.column(c).name);
    auto cellsOf = [&](const std::vector<db::Variant>& values) {
        std::vector<std::string> cells;
        cells.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            cells.push_back(consoleText(values[std::size_t(c)], false));
            // Line breaks inside a value would tear the table apart.
            for (char& ch : cells.back())
                if (ch == '\n' || ch == '\r')
                    ch = ' ';
        }
        return cells;
    };
    bool more = true;
    // more records whether the last fetch found a row. With 150 rows the loop ends on a failed
    // fetch and more is false, so the later loop fetches nothing. With 500 rows the loop stops at
    // 200 and more stays true.
    while (pending.size() < kWidthRows && (more = statement.fetchRow(row))) {
        pending.push_back(cellsOf(row));
        row.clear();
        for (int c = 0; c < columns; ++c)
            widths[std::size_t(c)] =
                std::max(widths[std::size_t(c)], width(pending.back()[std::size_t(c)]));
    }
    // Column types are known once a row was read.
    std::vector<bool> right(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        right[std::size_t(c)] = isNumeric(statement.column(c));
    auto pad = [&](const std::string& text, int c) {
        const std::size_t w = width(text);
        // The fill never goes below zero, so a wider value read after the first 200 rows just
        // pushes the rest of its line to the right.
        const std::string fill(widths[std::size_t(c)] > w ? widths[std::size_t(c)] - w : 0, ' ');
        return right[std::size_t(c)] ? fill + text : text + fill;
    };
    auto endLine = [&](std::string line) {
        // Strips the blanks that padding leaves after a left-aligned last column.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    };
    auto printRow = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (int c = 0; c < columns; ++c)
            line += (c ? "  " : "") + pad(cells[std::size_t(c)], c);
        endLine(line);
        ++count;
    };
    std::string line;
    for (int c = 0; c < columns; ++c)
        line += (c ? "  " : "") + pad(statement.column(c).name, c);
    endLine(line);
    line.clear();
    for (int c = 0; c < columns; ++c)
        line += (c ? "  " : "") + std::string(widths[std::size_t(c)], '-');
    endLine(line);
    for (const auto& cells : pending)
        printRow(cells);
    pending.clear();
    while (more && statement.fetchRow(row)) {
        printRow(cellsOf(row));
        row.clear();
    }
    // Exactly one row prints "(1 row)"; any other count, zero included, prints "(N rows)".
    out << "(" << count << (count == 1 ? " row)" : " rows)") << '\n';
    return count;
}

} // namespace lirva::tools
