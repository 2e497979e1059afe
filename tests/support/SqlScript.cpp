/*
 * Reads a script into records by a simple line scanner and prints values in the scripts' own cell
 * notation. parseScript skips blank and comment lines between records, reads a record's head, then
 * its param, server and columns lines, then its statement up to a blank line or "----", and for a
 * query the expected rows after "----". Each record remembers its first line so that any message
 * can point to it. cellText is what the runner compares those expected rows with.
 */
#include "SqlScript.h"

#include "platform/db/oracle/OracleFormats.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace lirva::db::test {

namespace {

std::string trimmed(const std::string& s)
{
    // Strips spaces, tabs and carriage returns at both ends; a line made only of these becomes
    // empty.
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

bool startsWith(const std::string& s, const std::string& prefix)
{
    // A prefix longer than the string does not match, so "set" alone is not a Set record.
    return s.compare(0, prefix.size(), prefix) == 0;
}

[[noreturn]] void malformed(int line, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

Variant paramValue(int line, const std::string& type, const std::string& text)
{
    if (type == "int")
        return Variant::fromInt(std::stoi(text));
    if (type == "float")
        return Variant::fromDouble(std::stod(text));
    if (type == "text")
        return Variant::fromString(text);
    if (type == "null")
        return Variant::null();
    if (type == "date") {
        DateTimeParts c;
        // Accepts a date alone or a date with a time; fewer than three numbers read is malformed.
        const int read = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &c.year, &c.month, &c.day,
                                     &c.hour, &c.minute, &c.second);
        if (read < 3)
            malformed(line, "bad date " + text);
        return Variant::fromDateTime(serialOf(c));
    }
    // Never returns, so the function needs no return after it.
    malformed(line, "unknown parameter type " + type);
}

} // namespace

std::vector<ScriptRecord> parseScript(const std::string& text)
{
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string l;
        // A trailing carriage return is dropped so that files with CRLF line ends parse the same
        // way.
        while (std::getline(in, l)) {
            if (!l.empty() && l.back() == '\r')
                l.pop_back();
            lines.push_back(l);
        }
    }
    std::vector<ScriptRecord> records;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string head = trimmed(lines[i]);
        // Comments are recognised only between records; a "#" line inside a statement stays part
        // of its SQL.
        if (head.empty() || head[0] == '#') {
            ++i;
            continue;
        }
        ScriptRecord r;
        r.line = int(i + 1);
        if (startsWith(head, "set ")) {
            r.kind = ScriptRecord::Kind::Set;
            // Everything after the setting's name is its value, inner spaces included: "set
            // sysdate A B" gives setting "sysdate" and value "A B".
            const std::string rest = trimmed(head.substr(4));
            const std::size_t space = rest.find(' ');
            r.setting = rest.substr(0, space);
            r.settingValue = space == std::string::npos ? std::string() : rest.substr(space + 1);
            records.push_back(std::move(r));
            ++i;
            continue;
        }
        if (head == "native")
            r.kind = ScriptRecord::Kind::Native;
        else if (head == "statement ok")
            r.kind = ScriptRecord::Kind::StatementOk;
        else if (startsWith(head, "statement error")) {
            r.kind = ScriptRecord::Kind::StatementError;
            // Skips the 15 characters of "statement error"; the rest of the head, trimmed, is the
            // text the error must contain.
            r.errorFragment = trimmed(head.substr(15));
        } else if (head == "query")
            r.kind = ScriptRecord::Kind::Query;
        else
            malformed(r.line, "unknown record \"" + head + "\"");
        ++i;

        // Parameters and the column list come first.
        while (i < lines.size()) {
            const std::string l = trimmed(lines[i]);
            if (startsWith(l, "param ")) {
                // The value is the rest of the line with one leading space removed: "param chave
                // text a b" gives name chave, type text and value "a b".
                std::istringstream in(l.substr(6));
                std::string name, type;
                in >> name >> type;
                std::string value;
                std::getline(in, value);
                if (!value.empty() && value[0] == ' ')
                    value.erase(0, 1);
                r.params.push_back({name, paramValue(int(i + 1), type, value)});
                ++i;
            } else if (startsWith(l, "server ")) {
                r.server = trimmed(l.substr(7));
                if (r.server != "embedded" && r.server != "postgresql")
                    malformed(int(i + 1), "unknown server \"" + r.server + "\"");
                ++i;
            } else if (startsWith(l, "columns ") && r.kind == ScriptRecord::Kind::Query) {
                r.checkColumns = true;
                std::string names = l.substr(8);
                std::size_t at = 0;
                for (;;) {
                    // Splits on "|": "A|B" gives A and B. The last piece runs to the end of the
                    // text, and a trailing bar adds an empty name.
                    const std::size_t bar = names.find('|', at);
                    r.columns.push_back(names.substr(at, bar - at));
                    if (bar == std::string::npos)
                        break;
                    at = bar + 1;
                }
                ++i;
            } else {
                break;
            }
        }
        // The statement, to a blank line or to ----.
        while (i < lines.size() && !trimmed(lines[i]).empty() && trimmed(lines[i]) != "----") {
            r.sql += lines[i] + "\n";
            ++i;
        }
        if (r.sql.empty())
            malformed(r.line, "record without a statement");
        if (r.kind == ScriptRecord::Kind::Query) {
            if (i >= lines.size() || trimmed(lines[i]) != "----")
                malformed(r.line, "query without ----");
            ++i;
            // Expected rows stop at a truly empty line; a line of spaces is kept as a row, and
            // rows are not trimmed.
            while (i < lines.size() && !lines[i].empty()) {
                r.expectedRows.push_back(lines[i]);
                ++i;
            }
        }
        records.push_back(std::move(r));
    }
    return records;
}

std::string cellText(const Variant& value)
{
    if (value.isEmptyOrNull())
        return "NULL";
    if (value.kind() == VariantKind::DateTime) {
        const DateTimeParts c = decodeDateTime(value.doubleValue());
        char buf[40];
        // A value at midnight prints as a date alone, which matches the YYYY-MM-DD form the
        // scripts use for pure dates.
        if (c.hour || c.minute || c.second)
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                          c.hour, c.minute, c.second);
        else
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
        return buf;
    }
    if (value.isIntegral())
        return std::to_string(value.intValue());
    if (value.isFloating()) {
        const double d = value.doubleValue();
        // Whole floats below 1e15 print as integers, so -2.0 gives "-2"; others use up to 12
        // significant digits, so 1.5 gives "1.5".
        if (d == std::trunc(d) && std::fabs(d) < 1e15)
            return std::to_string(static_cast<long long>(d));
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.12g", d);
        return buf;
    }
    if (value.isText())
        return value.kind() == VariantKind::Blob
                   ? "<blob " + std::to_string(value.text().size()) + ">"
                   : value.text();
    return "?";
}

} // namespace lirva::db::test
