#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <QByteArray>
#include <QString>

// The decimal digits of a number, shared by the float and currency formatters:
// value = 0.D1 D2 ... Dn * 10^Exponent, without leading or trailing zeros; zero has
// no digits.
struct TFloatRec {
    enum class FloatKind { Finite, NaN, PositiveInfinity, NegativeInfinity };

    QByteArray Digits;
    int Exponent = 0;
    bool Negative = false;
    FloatKind Kind = FloatKind::Finite;

    bool IsZero() const { return Kind == FloatKind::Finite && Digits.isEmpty(); }
    bool IsFinite() const { return Kind == FloatKind::Finite; }
};

// The double to 18 significant digits (the nearest, as the formatters see it).
TFloatRec FloatToDecimal(double value);
// The amount's exact digits.
TFloatRec CurrToDecimal(Currency value);

// Keeps `count` significant digits, rounding halves away from zero. A count of 0 or
// less keeps nothing, unless rounding reaches the next power of ten. A result of zero
// loses its sign.
TFloatRec RoundDecimal(const TFloatRec& rec, int count);

// Appends the digits [from, to) of the record, counted from its first digit, with zeros
// where it has none (before the first digit or past the last).
void AppendDigits(QString& out, const TFloatRec& rec, qsizetype from, qsizetype to);

// FloatToStrF on decimal digits; the formats of FloatFormat.h.
QString FormatDecimal(const TFloatRec& rec, TFloatFormat format, int precision, int digits,
    const TFormatSettings& settings);

// FormatFloat on decimal digits; `precision` caps the significant digits of fixed sections.
QString FormatDecimalPattern(const QString& format, const TFloatRec& rec, int precision,
    const TFormatSettings& settings);
