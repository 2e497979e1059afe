/*
 * Reads and writes one column of the owning data set's current row through currentValue and
 * setCurrentValue, converting by the column's declared type. Reads apply type-specific rules to
 * the stored value. Writes go through coerce, so a stored value already has the column's type.
 * Text that cannot become the asked type raises ConversionError with the message built by notA.
 */
#include "platform/db/Field.h"

#include "platform/db/DateTimeParts.h"
#include "platform/db/FormatSettings.h"

#include <cmath>
#include <limits>

namespace lirva::db {

namespace {

const char* typeWord(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return "integer";
    case FieldType::Float:
        return "floating point";
    case FieldType::DateTime:
        return "date and time";
    default:
        return "text";
    }
}

[[noreturn]] void notA(const Variant& value, FieldType type)
{
    const std::string text = value.isText() ? value.text() : variantText(value);
    throw ConversionError("'" + text + "' is not a valid " + typeWord(type) + " value");
}

double toFloat(const Variant& v)
{
    if (v.isEmptyOrNull())
        return 0.0;
    // A blob is refused before any numeric or text parse is tried.
    if (v.kind() == VariantKind::Blob)
        notA(v, FieldType::Float);
    if (v.isIntegral() || v.isFloating())
        return v.toDouble();
    if (v.isText()) {
        if (auto d = parseFloat(v.text()))
            return *d;
    }
    notA(v, FieldType::Float);
}

// A value put into a field takes the field's type, as a typed field of the
// platform keeps it; text that cannot become that type is refused.
Variant coerce(const Variant& v, FieldType type)
{
    // Empty and Null both store as Null, whatever the column type.
    if (v.isEmptyOrNull())
        return Variant::null();
    switch (type) {
    case FieldType::Float:
        return Variant::fromDouble(toFloat(v));
    case FieldType::Integer:
        if (v.isIntegral())
            return Variant::fromInt64(v.intValue());
        if (v.isFloating())
            return Variant::fromInt64((long long)std::nearbyint(v.doubleValue()));
        if (v.isText())
            if (auto i = parseInteger(v.text()))
                return Variant::fromInt64(*i);
        // notA never returns, so no case falls through into the next one.
        notA(v, type);
    case FieldType::DateTime:
        if (v.isIntegral() || v.isFloating())
            return Variant::fromDateTime(v.toDouble());
        if (v.isText()) {
            if (auto d = parseShortDateTime(v.text()))
                return Variant::fromDateTime(*d);
            if (auto d = parseIsoDateTime(v.text()))
                return Variant::fromDateTime(*d);
        }
        notA(v, type);
    case FieldType::String:
        // A String column turns any other value into its text, so integer 5 stores as "5".
        return v.isText() ? Variant::fromString(v.text()) : Variant::fromString(variantText(v));
    default:
        return v;
    }
}

} // namespace

bool Field::isNull() const
{
    return m_owner->currentValue(m_index).isEmptyOrNull();
}

Variant Field::value() const
{
    const Variant& v = m_owner->currentValue(m_index);
    // Empty reads as Null, so callers see one kind for a missing value.
    if (v.isEmpty())
        return Variant::null();
    // An integer column reads as the platform's 32-bit integer when it fits.
    if (m_info.type == FieldType::Integer && v.isIntegral() &&
        v.intValue() >= std::numeric_limits<int32_t>::min() &&
        v.intValue() <= std::numeric_limits<int32_t>::max())
        return Variant::fromInt(int32_t(v.intValue()));
    // An integral value in a Float column, such as 3, comes back as 3.0.
    if (m_info.type == FieldType::Float && v.isIntegral())
        return Variant::fromDouble(double(v.intValue()));
    // A numeric value in a DateTime column takes the DateTime kind; a value already of that kind
    // passes through unchanged.
    if (m_info.type == FieldType::DateTime && (v.isIntegral() || v.isFloating()) &&
        v.kind() != VariantKind::DateTime)
        return Variant::fromDateTime(v.toDouble());
    return v;
}

std::string Field::asString() const
{
    const Variant& v = m_owner->currentValue(m_index);
    if (v.kind() == VariantKind::Blob)
        return v.text();
    // Example: 1.5 in a DateTime column prints as "31/12/1899 12:00:00".
    if (m_info.type == FieldType::DateTime && (v.isIntegral() || v.isFloating()))
        return formatShortDateTime(v.toDouble());
    return variantText(v);
}

double Field::asFloat() const
{
    return toFloat(m_owner->currentValue(m_index));
}

long long Field::asInteger() const
{
    const Variant& v = m_owner->currentValue(m_index);
    if (v.isEmptyOrNull())
        return 0;
    if (v.isIntegral())
        return v.intValue();
    if (v.isFloating())
        return (long long)std::nearbyint(v.doubleValue());
    if (v.isText())
        if (auto i = parseInteger(v.text()))
            return *i;
    notA(v, FieldType::Integer);
}

DateTime Field::asDateTime() const
{
    const Variant& v = m_owner->currentValue(m_index);
    if (v.isEmptyOrNull())
        return 0.0;
    // Text in either date form is accepted; anything else raises ConversionError.
    return coerce(v, FieldType::DateTime).doubleValue();
}

std::string Field::asBytes() const
{
    const Variant& v = m_owner->currentValue(m_index);
    return v.isText() ? v.text() : std::string();
}

std::string Field::displayText() const
{
    // A binary column never shows its bytes: it shows "(BLOB)" when set and empty text when null.
    if (m_info.type == FieldType::Blob)
        return isNull() ? std::string() : std::string("(BLOB)");
    return asString();
}

void Field::setValue(const Variant& value)
{
    m_owner->setCurrentValue(m_index, coerce(value, m_info.type));
}

} // namespace lirva::db
