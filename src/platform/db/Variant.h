#pragma once
// A tagged value, as the host suite's code passes them around: the kind is part
// of the value (a 32-bit integer 5 and a double 5.0 are different Variants).
// Lookups return one (Null = nothing picked), selection lists choose their
// column by its kind, fields and parameters are read and bound through it.

#include <cstdint>
#include <string>
#include <variant>

namespace lirva::db {

// Days since 1899-12-30, the time of day as the fraction (0.125 = 03:00).
using DateTime = double;

enum class VariantKind {
    Empty,
    Null,
    SmallInt,  // 16-bit signed
    Integer,   // 32-bit signed
    Single,    // single-precision float
    Double,    // double-precision float
    Currency,  // fixed-point money, held as double here
    DateTime,
    OleStr,
    Error,
    Boolean,
    Unknown,   // object or interface reference
    ShortInt,  // 8-bit signed
    Byte,      // 8-bit unsigned
    Word,      // 16-bit unsigned
    LongWord,  // 32-bit unsigned
    Int64,
    String,    // 8-bit (ANSI) string; UTF-8 in this port
    UString,   // UTF-16 string; UTF-8 in this port
    Array,
    ByRef,
    Blob,      // raw bytes read from a binary column
};

class Variant
{
public:
    Variant() = default; // Empty
    static Variant null() { return Variant(VariantKind::Null, std::monostate{}); }
    static Variant fromInt(int32_t v) { return Variant(VariantKind::Integer, int64_t(v)); }
    static Variant fromInt64(int64_t v) { return Variant(VariantKind::Int64, v); }
    static Variant fromDouble(double v) { return Variant(VariantKind::Double, v); }
    static Variant fromCurrency(double v) { return Variant(VariantKind::Currency, v); }
    static Variant fromDateTime(DateTime v) { return Variant(VariantKind::DateTime, v); }
    static Variant fromString(std::string v) { return Variant(VariantKind::String, std::move(v)); }
    static Variant fromBool(bool v) { return Variant(VariantKind::Boolean, int64_t(v ? 1 : 0)); }
    static Variant fromBlob(std::string bytes) { return Variant(VariantKind::Blob, std::move(bytes)); }
    // Any integer kind (SmallInt, Byte, Word, LongWord, ShortInt, ...).
    static Variant ofIntegerKind(VariantKind k, int64_t v) { return Variant(k, v); }
    // Any floating kind (Single, Double, Currency, DateTime).
    static Variant ofFloatKind(VariantKind k, double v) { return Variant(k, v); }
    // Any text kind (String, UString, OleStr).
    static Variant ofStringKind(VariantKind k, std::string v) { return Variant(k, std::move(v)); }
    // Kinds with no payload this port can hold (Error, Unknown, Array, ByRef).
    static Variant ofOpaqueKind(VariantKind k) { return Variant(k, std::monostate{}); }

    VariantKind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == VariantKind::Empty; }
    bool isNull() const { return m_kind == VariantKind::Null; }
    bool isEmptyOrNull() const { return isEmpty() || isNull(); }
    bool isIntegral() const { return std::holds_alternative<int64_t>(m_value); }
    bool isFloating() const { return std::holds_alternative<double>(m_value); }
    bool isText() const { return std::holds_alternative<std::string>(m_value); }

    // Raw payloads; the caller checks the kind first.
    int64_t intValue() const { return std::get<int64_t>(m_value); }
    double doubleValue() const { return std::get<double>(m_value); }
    const std::string& text() const { return std::get<std::string>(m_value); }

    // Numeric view of integral and floating payloads (0 for the rest).
    double toDouble() const
    {
        if (isIntegral())
            return double(intValue());
        if (isFloating())
            return doubleValue();
        return 0.0;
    }

    bool operator==(const Variant&) const = default;

private:
    using Payload = std::variant<std::monostate, int64_t, double, std::string>;
    Variant(VariantKind k, Payload p) : m_kind(k), m_value(std::move(p)) {}

    VariantKind m_kind = VariantKind::Empty;
    Payload m_value;
};

} // namespace lirva::db
