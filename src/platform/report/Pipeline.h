#pragma once
// A data pipeline: the rows a report body walks through. The engine moves
// the pipeline itself (first row, next row, back to a row it has seen) and
// reads the current row's fields by name; while a band's event runs, the
// pipeline stands on the row that band prints.

#include "platform/db/Variant.h"

#include <string>
#include <vector>

namespace lirva::report {

class Pipeline
{
public:
    virtual ~Pipeline() = default;

    virtual int rowCount() const = 0;
    // 0-based; -1 when the pipeline has no rows.
    virtual int currentRow() const = 0;
    // Moves to a row, 0 <= row < rowCount().
    virtual void setCurrentRow(int row) = 0;

    virtual std::vector<std::string> fieldNames() const = 0;
    // Field position by name without regard to case; -1 when unknown.
    virtual int fieldIndex(const std::string& name) const = 0;
    // Value of a field of the current row (Null when there is no row).
    virtual db::Variant value(int fieldIndex) const = 0;

    // Conveniences over the above.
    bool isEmpty() const { return rowCount() == 0; }
    void first();
    // Steps to the next row; returns false (and stays) after the last one.
    bool next();
    // True when next() would not move: no rows, or on the last one.
    bool eof() const { return currentRow() < 0 || currentRow() >= rowCount() - 1; }
    // Throws ReportError "Field 'X' not found in pipeline 'Y'" when unknown.
    db::Variant fieldValue(const std::string& name) const;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

private:
    std::string m_name;
};

} // namespace lirva::report
