#pragma once
// Display formats of report fields, as the suite writes them.
//
// Number pictures ("##,#0.00", "#,0;-#,0"): '0' a digit always printed, '#'
// a digit printed when significant, ',' anywhere in the integer part turns on
// digit grouping, '.' places the decimal point; up to three sections
// separated by ';' for positive, negative and zero values (a negative
// section prints the absolute value with its own signs); text in quotes
// and any other character print as they stand. Rounding is half away from
// zero on the value's 15 significant digits.
//
// Date pictures ("dd/mm/yyyy hh:nn"): d dd, m mm (minutes right after an
// hour), yy yyyy, h hh, n nn, s ss, zzz; '/' and ':' print the locale's
// separators; quoted text as it stands.
//
// Separators come from the process's format settings, so a comma-decimal
// locale prints 1.234,56.

#include "platform/db/FormatSettings.h"
#include "platform/db/Variant.h"

#include <QString>

namespace lirva::report {

struct FormatLocale
{
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';

    // The data-access engine's settings in force.
    static FormatLocale current();
};

QString formatNumber(double value, const QString& picture, const FormatLocale& locale);
QString formatDateTime(db::DateTime value, const QString& picture, const FormatLocale& locale);

// A field's value as its item prints it: null prints nothing; numbers with
// the picture, or without one in their plain text (locale decimal separator,
// all decimals, no grouping); date-times with the picture or "dd/mm/yyyy
// [hh:nn:ss]"; text unchanged. A date-time picture is one that holds none
// of '#' and '0'.
QString formatValue(const db::Variant& value, const QString& picture, const FormatLocale& locale);

} // namespace lirva::report
