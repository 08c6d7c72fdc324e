// A fixed-point amount.
#include "platform/rtl/Currency.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <cstdint>
#include <limits>

namespace {

using Wide = __int128;

// Every range failure in this file goes through here, so each one raises EOverflow with the
// SOverflow message.
[[noreturn]] void RaiseOverflow() { throw EOverflow(QString::fromLatin1(SOverflow)); }

// Narrows a 128-bit intermediate back to the 64-bit raw value or raises. For example,
// FromInt(10^15) needs a raw of 10^19, which is above 2^63 - 1.
int64_t Checked(Wide value)
{
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        RaiseOverflow();
    return static_cast<int64_t>(value);
}

// numerator / denominator rounded to the nearest integer, halves to even.
Wide DivideHalfEven(Wide numerator, Wide denominator)
{
    // Makes the denominator positive, so that the floor adjustment and the comparison of the
    // remainder against the denominator below hold.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator;
    Wide remainder = numerator % denominator;
    // C++ division truncates toward zero, so the quotient is turned into a floor to keep the
    // remainder in [0, denominator). For -7/2: -3 r -1 becomes -4 r 1, and since -4 is even, -3.5
    // gives -4.
    if (remainder < 0) {
        quotient -= 1;
        remainder += denominator;
    }
    const Wide twice = remainder * 2;
    // Rounds up past half, and on exactly half only from an odd quotient: 5/2 gives 2, while 7/2
    // gives 4.
    if (twice > denominator || (twice == denominator && (quotient & 1) != 0))
        quotient += 1;
    return quotient;
}

} // namespace

Currency Currency::FromDouble(double value)
{
    // NaN fails both comparisons, so it falls into the overflow branch along with the infinities.
    const double scaled = RoundHalfEven(value * static_cast<double>(Scale));
    // 2^63 is exact as a double; anything from there on, NaN included, is out of range.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        RaiseOverflow();
    return Currency(static_cast<int64_t>(scaled));
}

Currency Currency::FromInt(int64_t units) { return Currency(Checked(static_cast<Wide>(units) * Scale)); }

double Currency::ToDouble() const { return static_cast<double>(FRaw) / static_cast<double>(Scale); }

// Negating the lowest raw value has no 64-bit result, so it raises EOverflow.
Currency Currency::operator-() const { return Currency(Checked(-static_cast<Wide>(FRaw))); }

Currency Currency::operator+(Currency other) const { return Currency(Checked(static_cast<Wide>(FRaw) + other.FRaw)); }

Currency Currency::operator-(Currency other) const { return Currency(Checked(static_cast<Wide>(FRaw) - other.FRaw)); }

Currency Currency::operator*(Currency other) const
{
    // The product of two raw values carries Scale twice, so it is divided by Scale once. For 1.5 *
    // 2.25: 15000 * 22500 = 337500000, and dividing by 10000 gives 33750, which is 3.375.
    return Currency(Checked(DivideHalfEven(static_cast<Wide>(FRaw) * other.FRaw, Scale)));
}

Currency Currency::operator/(Currency other) const
{
    if (other.FRaw == 0)
        throw EZeroDivide(QString::fromLatin1(SZeroDivide));
    // The dividend is scaled up first to keep four decimals. For 1 / 3: 10000 * 10000 / 30000 =
    // 3333.33, which rounds to 3333, that is 0.3333.
    return Currency(Checked(DivideHalfEven(static_cast<Wide>(FRaw) * Scale, other.FRaw)));
}
