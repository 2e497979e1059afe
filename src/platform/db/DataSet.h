#pragma once
// What a connection and a field need of the query that owns rows: a
// connection closes the data sets open on it, a field reads and edits its
// column of the current row. Query is the one data set; this interface lets
// Database and Field reach it without including it.

#include "platform/db/Variant.h"

namespace lirva::db {

class DataSet
{
public:
    virtual void close() = 0;
    virtual const Variant& currentValue(int column) const = 0;
    virtual void setCurrentValue(int column, const Variant& value) = 0;

protected:
    DataSet() = default;
    DataSet(const DataSet&) = default;
    DataSet& operator=(const DataSet&) = default;
    ~DataSet() = default;
};

} // namespace lirva::db
