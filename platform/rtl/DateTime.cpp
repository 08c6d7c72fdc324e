// Dates and times as TDateTime: days since 1899-12-30 and the time of day.
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <QDate>
#include <QTime>

#include <cmath>

namespace {

// Julian day of 1899-12-30, day 0 of TDateTime.
constexpr qint64 kJulianDayZero = 2415019;

// These messages reach callers through the EConvertError raised by EncodeDate and EncodeTime.
constexpr const char* SDateEncodeError = "Invalid argument to date encode";
constexpr const char* STimeEncodeError = "Invalid argument to time encode";

// The calendar day and the milliseconds into it. The time rounds to the nearest
// millisecond; a full day carries into the next calendar day.
struct DayAndTime {
    // The day can be negative, before 1899-12-30.
    qint64 day = 0;
    // After Split, this is always in 0 to MSecsPerDay - 1.
    qint64 msec = 0;
};

bool Split(TDateTime value, DayAndTime& out)
{
    // Rejecting values beyond 1e8 days keeps the casts far inside qint64; such days lie outside
    // the years 1 to 9999 in any case.
    if (!std::isfinite(value) || std::fabs(value) > 1e8)
        return false;
    const double whole = std::trunc(value);
    out.day = static_cast<qint64>(whole);
    // The fraction is taken without its sign, so it counts forward even for negative days: -1.25
    // gives day -1 and 21600000 ms, which is 06:00.
    out.msec = std::llround(std::fabs(value - whole) * MSecsPerDay);
    // A fraction that rounds to a whole day moves to the next day. For example, -1.9999999999
    // becomes day 0 at 0 ms.
    if (out.msec >= MSecsPerDay) {
        out.msec -= MSecsPerDay;
        out.day += 1;
    }
    return true;
}

QDate ToQDate(qint64 day)
{
    const QDate date = QDate::fromJulianDay(kJulianDayZero + day);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return {};
    return date;
}

// The proleptic Gregorian date of a day number, without QDate: the date formatters
// decode a date per record. Days are counted from 0000-03-01 so that the leap day
// ends each 400-year era; false outside the years 1 to 9999.
bool CivilDate(qint64 day, int& year, int& month, int& dayOfMonth)
{
    constexpr qint64 kDaysFromMarch0 = 693899; // 0000-03-01 to 1899-12-30
    constexpr qint64 kDaysPerEra = 146097;
    const qint64 z = day + kDaysFromMarch0;
    // Floor division, so negative day numbers land in the era before.
    const qint64 era = (z >= 0 ? z : z - (kDaysPerEra - 1)) / kDaysPerEra;
    const qint64 dayOfEra = z - era * kDaysPerEra;
    // Worked for day 0: z is 693899, era 4 and dayOfEra 109511, which give yearOfEra 299 and
    // dayOfYear 304. That yields month 12, year 1899 and day 30.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153; // 0 for March
    const qint64 m = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const qint64 y = yearOfEra + era * 400 + (m <= 2 ? 1 : 0);
    if (y < 1 || y > 9999)
        return false;
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    dayOfMonth = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    return true;
}

// The day number of a valid proleptic Gregorian date, the inverse of CivilDate: the
// date readers encode a date per record.
qint64 CivilDay(int year, int month, int dayOfMonth)
{
    constexpr qint64 kDaysFromMarch0 = 693899;
    const qint64 y = month <= 2 ? year - 1 : year;
    // Floors negative years into the previous era, mirroring CivilDate. CivilDay(1900, 3, 1) gives
    // 61.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yearOfEra = y - era * 400;
    const qint64 dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + dayOfMonth - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kDaysFromMarch0;
}

} // namespace

TDateTime Now() { return QDateTimeToDateTime(QDateTime::currentDateTime()); }

// Truncation drops the time of day; for the positive values Now gives, that leaves midnight of
// today.
TDateTime Date() { return std::trunc(Now()); }

TDateTime Time()
{
    const TDateTime now = Now();
    return now - std::trunc(now);
}

// 1900 is not a leap year, while 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // The day is checked against the month's real length, so 1900-02-29 fails and the result is
    // left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    result = static_cast<double>(CivilDay(year, month, day));
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result)
{
    if (hour < 0 || hour >= HoursPerDay || min < 0 || min >= 60 || sec < 0 || sec >= 60 || msec < 0 || msec >= 1000)
        return false;
    // For example, 12:00:00.000 is 43200000 ms, which is 0.5 of a day.
    const int total = ((hour * 60 + min) * 60 + sec) * 1000 + msec;
    result = static_cast<double>(total) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result))
        throw EConvertError(QString::fromLatin1(SDateEncodeError));
    return result;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime result = 0;
    if (!TryEncodeTime(hour, min, sec, msec, result))
        throw EConvertError(QString::fromLatin1(STimeEncodeError));
    return result;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) { return date < 0 ? date - time : date + time; }

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    // All outputs are zeroed first, so any failure leaves 0/0/0.
    year = month = day = 0;
    DayAndTime parts;
    if (!Split(value, parts))
        return;
    if (!CivilDate(parts.day, year, month, day))
        year = month = day = 0;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec)
{
    hour = min = sec = msec = 0;
    DayAndTime parts;
    if (!Split(value, parts))
        return;
    // Split keeps msec below one day, so the value fits an int and the hour stays below 24.
    const int total = static_cast<int>(parts.msec);
    msec = total % 1000;
    sec = total / 1000 % 60;
    min = total / 60000 % 60;
    hour = total / 3600000;
}

int DayOfWeek(TDateTime value)
{
    DayAndTime parts;
    if (!Split(value, parts))
        return 0;
    // Day 0 (1899-12-30) was a Saturday.
    const qint64 fromSunday = ((parts.day + 6) % 7 + 7) % 7;
    return static_cast<int>(fromSunday) + 1;
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0.0;
    const QDate date = value.date();
    const QTime time = value.time();
    // The date and time are read from the QDateTime's own fields and joined with ComposeDateTime,
    // so days before 1899-12-30 follow the same sign rule.
    const double day = static_cast<double>(date.toJulianDay() - kJulianDayZero);
    return ComposeDateTime(day, static_cast<double>(time.msecsSinceStartOfDay()) / MSecsPerDay);
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    DayAndTime parts;
    if (!Split(value, parts))
        return {};
    const QDate date = ToQDate(parts.day);
    if (!date.isValid())
        return {};
    // The milliseconds from Split always fit within one day, so the QTime is always valid.
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(parts.msec)));
}
