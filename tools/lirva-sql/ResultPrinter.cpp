#include "ResultPrinter.h"

#include "platform/db/DateTimeParts.h"

#include <charconv>
#include <cmath>

namespace lirva::tools {

using db::Variant;
using db::VariantKind;

namespace {

std::string shortestNumber(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0"; // also for -0
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Display width of UTF-8 text: one column per code point.
std::size_t width(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

bool isNumeric(const db::Field& field)
{
    return field.dataType() == db::FieldType::Float || field.dataType() == db::FieldType::Integer;
}

} // namespace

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

void printRows(std::ostream& out, db::Query& query, OutputFormat format)
{
    const int columns = query.fieldCount();
    if (format == OutputFormat::Csv) {
        for (int c = 0; c < columns; ++c)
            out << (c ? "," : "") << csvField(query.field(c).fieldName());
        out << "\r\n";
        for (query.first(); !query.eof(); query.next()) {
            for (int c = 0; c < columns; ++c)
                out << (c ? "," : "") << csvField(consoleText(query.field(c).value(), true));
            out << "\r\n";
        }
        return;
    }

    // The table: every cell's text first, for the column widths.
    std::vector<std::vector<std::string>> cells;
    cells.reserve(std::size_t(query.recordCount()));
    std::vector<std::size_t> widths(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        widths[std::size_t(c)] = width(query.field(c).fieldName());
    for (query.first(); !query.eof(); query.next()) {
        std::vector<std::string> row;
        row.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            row.push_back(consoleText(query.field(c).value(), false));
            // Line breaks inside a value would tear the table apart.
            for (char& ch : row.back())
                if (ch == '\n' || ch == '\r')
                    ch = ' ';
            widths[std::size_t(c)] = std::max(widths[std::size_t(c)], width(row.back()));
        }
        cells.push_back(std::move(row));
    }
    auto pad = [&](const std::string& text, int c, bool right) {
        const std::string fill(widths[std::size_t(c)] - width(text), ' ');
        return right ? fill + text : text + fill;
    };
    auto endLine = [&](std::string line) {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    };
    std::string line;
    for (int c = 0; c < columns; ++c)
        line += (c ? "  " : "") + pad(query.field(c).fieldName(), c, isNumeric(query.field(c)));
    endLine(line);
    line.clear();
    for (int c = 0; c < columns; ++c)
        line += (c ? "  " : "") + std::string(widths[std::size_t(c)], '-');
    endLine(line);
    for (const auto& row : cells) {
        line.clear();
        for (int c = 0; c < columns; ++c)
            line += (c ? "  " : "") + pad(row[std::size_t(c)], c, isNumeric(query.field(c)));
        endLine(line);
    }
    out << "(" << cells.size() << (cells.size() == 1 ? " row)" : " rows)") << '\n';
}

} // namespace lirva::tools
