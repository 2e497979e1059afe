#pragma once
// The system's date-time (platform/db/DateTimeParts.h) to and from Qt's
// dates, for the code that already works with Qt; the sign rule before day 0
// is the date core's.

#include "platform/db/DateTimeParts.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace lirva::db {

inline QDate dayZero()
{
    return QDate(1899, 12, 30);
}

inline DateTime fromQDateTime(const QDateTime& when)
{
    return serialOf(dayZero().daysTo(when.date()), when.time().msecsSinceStartOfDay());
}

inline DateTime fromQDate(QDate date)
{
    return serialOf(dayZero().daysTo(date), 0);
}

inline QDateTime toQDateTime(DateTime value)
{
    long long day = 0;
    long long ms = 0;
    splitSerial(value, day, ms);
    return QDateTime(dayZero().addDays(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

inline QDate toQDate(DateTime value)
{
    return toQDateTime(value).date();
}

} // namespace lirva::db
