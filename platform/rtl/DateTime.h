// Dates and times as TDateTime: days since 1899-12-30 and the time of day.
#pragma once

#include <QDateTime>

#include <cstdint>

// Days since 1899-12-30 00:00 in the integer part, the time of day in the fraction.
// Before that day the integer part counts backwards while the fraction still adds
// forward in time: -1.25 is 1899-12-29 06:00.
using TDateTime = double;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = HoursPerDay * 60;
inline constexpr int SecsPerDay = MinsPerDay * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;

TDateTime Now();
TDateTime Date();
TDateTime Time();

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Raise EConvertError "Invalid argument to date encode" / "... time encode" on a date
// outside 1/1/1 to 12/31/9999 or a time outside 0:00:00.000 to 23:59:59.999.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result);

// A date from EncodeDate and a time from EncodeTime joined into one value.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// A value outside the years 1 to 9999 (or not finite) decodes as 0/0/0.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);

// 1 for Sunday up to 7 for Saturday.
int DayOfWeek(TDateTime value);

// Local date and time, to the millisecond. An invalid QDateTime gives 0.0, a value
// outside the years 1 to 9999 an invalid QDateTime.
TDateTime QDateTimeToDateTime(const QDateTime& value);
QDateTime DateTimeToQDateTime(TDateTime value);
