// The decimal digits of a floating-point value, for formatting.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <optional>

// The digits of a record as ASCII characters, held in place: a record is made for every
// number formatted, and a double has 18 significant digits, an amount 19.
class TDecimalDigits {
public:
    static constexpr qsizetype Capacity = 20;

    TDecimalDigits() = default;
    TDecimalDigits(const char* digits, qsizetype count) : FSize(static_cast<unsigned char>(count))
    {
        Q_ASSERT(count >= 0 && count <= Capacity);
        std::copy_n(digits, count, FData.begin());
    }

    qsizetype size() const { return FSize; }
    bool isEmpty() const { return FSize == 0; }
    char at(qsizetype i) const { return FData[static_cast<size_t>(i)]; }
    const char* constData() const { return FData.data(); }

private:
    std::array<char, Capacity> FData{};
    unsigned char FSize = 0;
};

// The decimal digits of a number, shared by the float and currency formatters:
// value = 0.D1 D2 ... Dn * 10^Exponent, without leading or trailing zeros; zero has
// no digits.
struct TFloatRec {
    enum class FloatKind { Finite, NaN, PositiveInfinity, NegativeInfinity };

    TDecimalDigits Digits;
    int Exponent = 0;
    bool Negative = false;
    FloatKind Kind = FloatKind::Finite;

    bool IsZero() const { return Kind == FloatKind::Finite && Digits.isEmpty(); }
    bool IsFinite() const { return Kind == FloatKind::Finite; }
};

// The double to 18 significant digits (the nearest, as the formatters see it).
TFloatRec FloatToDecimal(double value);
// The digits of a double that has a short decimal form (at most 15 significant digits,
// at most 9 of them after the point) that reads back as it: then they are also its 18
// digits rounded to 15 (RoundDecimal(FloatToDecimal(value), 15)), found for less.
// Nothing for other values, subnormals, infinities and NaN.
std::optional<TFloatRec> FloatToShortDecimal(double value);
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
QString FormatDecimal(
    const TFloatRec& rec, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);

// FormatFloat on decimal digits; `precision` caps the significant digits of fixed sections.
QString FormatDecimalPattern(
    const QString& format, const TFloatRec& rec, int precision, const TFormatSettings& settings);
