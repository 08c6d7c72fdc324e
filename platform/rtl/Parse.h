// Parsing of integers, floats, currency, dates and times from text.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

#include <cstdint>

// Integers: leading blanks, a sign, then decimal digits or hexadecimal ones after '$',
// "0x" or 'x'. Hexadecimal without a sign is a bit pattern of the type's width
// ("$FFFFFFFF" is -1). Anything else, or a value out of range, fails.
bool TryStrToInt(const QString& text, int& value);
bool TryStrToInt64(const QString& text, int64_t& value);
// Raise EConvertError "'text' is not a valid integer value".
int StrToInt(const QString& text);
int64_t StrToInt64(const QString& text);

// Numbers: blanks around, a sign, digits with the decimal separator, an exponent
// (E or e). No thousand separators. Overflow fails; currency rounds to four decimals
// with halves to even. Raise EConvertError "'text' is not a valid floating point value".
bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings = FormatSettings());
bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings = FormatSettings());
double StrToFloat(const QString& text, const TFormatSettings& settings = FormatSettings());
Currency StrToCurr(const QString& text, const TFormatSettings& settings = FormatSettings());

// Dates: two or three numbers with the date separator, in the order of the short date
// format (the current year when only two are given; two-digit years by the century
// window). Times: hours, then minutes, seconds and milliseconds (after the decimal
// separator) as given, with an AM/PM marker before or after. A date and time is a date,
// a time, or a date followed by a time. Raise EConvertError "'text' is not a valid
// date", "... time" and "... date and time".
bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings = FormatSettings());
bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings = FormatSettings());
bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings = FormatSettings());
TDateTime StrToDate(const QString& text, const TFormatSettings& settings = FormatSettings());
TDateTime StrToTime(const QString& text, const TFormatSettings& settings = FormatSettings());
TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings = FormatSettings());
