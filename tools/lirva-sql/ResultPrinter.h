#pragma once
// Prints a query's rows: an aligned table for people, or RFC 4180 CSV
// (header of column names, CR LF line ends) for programs. Both write numbers
// in their shortest round-trip form with a full stop, dates as "YYYY-MM-DD"
// (plus " HH:MM:SS" when there is a time) and null as nothing.

#include "platform/db/Query.h"

#include <ostream>
#include <string>

namespace lirva::tools {

enum class OutputFormat { Table, Csv };

// A value as the console writes it; `csv` writes binary values as hex digits.
std::string consoleText(const db::Variant& value, bool csv);
// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// Prints every row of an open query, from the first.
void printRows(std::ostream& out, db::Query& query, OutputFormat format);

} // namespace lirva::tools
