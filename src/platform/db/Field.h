#pragma once
// One column of a query's current row.

#include "platform/db/DataSet.h"
#include "platform/db/Driver.h"

#include <string>

namespace lirva::db {

class Field
{
public:
    Field(DataSet* owner, int index, ColumnInfo info)
        : m_owner(owner), m_index(index), m_info(std::move(info))
    {
    }

    const std::string& fieldName() const { return m_info.name; }
    FieldType dataType() const { return m_info.type; }
    int index() const { return m_index; }

    bool isNull() const;
    Variant value() const;
    std::string asString() const; // null -> ""
    double asFloat() const;       // null -> 0; text that is no number -> ConversionError
    long long asInteger() const;  // null -> 0
    DateTime asDateTime() const;  // null -> 0
    std::string asBytes() const;  // raw bytes of a binary column
    // Text as a grid shows it: dates "dd/mm/yyyy" (plus " hh:nn:ss" with a
    // time), numbers in the shortest form with the locale's decimal separator.
    std::string displayText() const;

    // Local edit of the current row (cached updates): only between
    // Query::edit() and post()/cancel(); never reaches the server.
    void setValue(const Variant& value);
    void setAsString(const std::string& v) { setValue(Variant::fromString(v)); }
    void setAsFloat(double v) { setValue(Variant::fromDouble(v)); }
    void setAsInteger(int v) { setValue(Variant::fromInt(v)); }

private:
    DataSet* m_owner;
    int m_index;
    ColumnInfo m_info;
};

// A value that cannot be read in the asked type ("'abc' is not a valid floating point value").
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace lirva::db
