// Text of floating-point values: general, fixed and pattern formats.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The shortest text of the value with 15 significant digits ("1.5", "1E20", "1E-5").
QString FloatToStr(double value, const TFormatSettings& settings = FormatSettings());

// ffGeneral: `precision` significant digits, fixed unless the exponent is too large or
// small, trailing zeros dropped, `digits` the least exponent digits (0-4).
// ffExponent: d.ddd...E+ddd with `precision` digits and at least `digits` exponent digits.
// ffFixed / ffNumber: `digits` decimals, ffNumber with thousand separators.
// ffCurrency: as ffNumber, placed with the currency string by the currency formats.
// Halves round away from zero. NaN and infinities give "NAN", "INF" and "-INF".
QString FloatToStrF(
    double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings = FormatSettings());

// The pattern language: up to three sections "positive;negative;zero"; '0' a digit
// always shown, '#' a digit shown when significant, '.' the decimal separator, ','
// thousand separators, E+ E- e+ e- scientific with '0's for the exponent digits,
// "..." and '...' literal text; other characters stand for themselves. An empty
// pattern gives FloatToStr.
QString FormatFloat(const QString& format, double value, const TFormatSettings& settings = FormatSettings());
QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings = FormatSettings());

// The amount with up to four decimals, trailing zeros dropped.
QString CurrToStr(Currency value, const TFormatSettings& settings = FormatSettings());
// As FloatToStrF on the exact amount; ffGeneral ignores `digits`, ffExponent uses 15 digits.
QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings = FormatSettings());
