// A fixed-point amount.
#pragma once

#include <QMetaType>

#include <compare>
#include <cstdint>

// A fixed-point amount: a 64-bit integer scaled by 10 000 (four decimals).
// Results outside the range raise EOverflow; division by zero raises EZeroDivide.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency FromRaw(int64_t raw) { return Currency(raw); }
    // The double times 10 000, rounded to the nearest integer with halves to even.
    static Currency FromDouble(double value);
    static Currency FromInt(int64_t units);

    constexpr int64_t Raw() const { return FRaw; }
    double ToDouble() const;

    Currency operator-() const;
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    // Products and quotients are rounded to four decimals with halves to even.
    Currency operator*(Currency other) const;
    Currency operator/(Currency other) const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }
    Currency& operator*=(Currency other) { return *this = *this * other; }
    Currency& operator/=(Currency other) { return *this = *this / other; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(int64_t raw) : FRaw(raw) {}

    int64_t FRaw = 0;
};

Q_DECLARE_METATYPE(Currency)
