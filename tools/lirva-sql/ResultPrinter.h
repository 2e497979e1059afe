#pragma once
// Prints a statement's rows as they are read: an aligned table for people,
// or RFC 4180 CSV (header of column names, CR LF line ends) for programs.
// Both write numbers as plain decimals in their shortest round-trip form
// with a full stop (an exponent only for magnitudes below 1e-6 or from 1e21
// on), dates as "YYYY-MM-DD" (plus " HH:MM:SS" when there is a time) and
// null as nothing.

#include "platform/db/Driver.h"

#include <ostream>
#include <string>

namespace lirva::tools {

enum class OutputFormat { Table, Csv };

// A value as the console writes it; `csv` writes binary values as hex digits.
std::string consoleText(const db::Variant& value, bool csv);
// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

// Prints every row of an executed statement, reading them one at a time. The
// table takes its column widths from the first rows; a longer value further
// down widens only its own line. Returns the number of rows.
long long printRows(std::ostream& out, db::NativeStatement& statement, OutputFormat format);

} // namespace lirva::tools
