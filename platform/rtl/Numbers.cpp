// Numeric helpers: rounding, truncation and MulDiv.
#include "platform/rtl/Numbers.h"

#include "platform/rtl/Exceptions.h"

#include <climits>
#include <cmath>

namespace {

// 2^63 exactly: the first double that no longer fits an int64_t.
constexpr double kInt64Limit = 9223372036854775808.0;

int64_t ToInt64(double whole)
{
    // Written as a negation so NaN fails too, since every comparison with NaN is false; the upper
    // bound is exclusive because 2^63 does not fit while -2^63 does.
    if (!(whole >= -kInt64Limit && whole < kInt64Limit))
        throw EInvalidOp(QString::fromLatin1(SInvalidOp));
    return static_cast<int64_t>(whole);
}

} // namespace

double RoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    // An exact half keeps the even neighbour: 2.5 has lower 2, so 2; 3.5 has lower 3, so 4; -2.5
    // has lower -3, fmod gives -1, so -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

int64_t Round(double value) { return ToInt64(RoundHalfEven(value)); }

int64_t Trunc(double value) { return ToInt64(std::trunc(value)); }

double Int(double value) { return std::trunc(value); }

double Frac(double value)
{
    if (std::isinf(value))
        return std::nan("");
    return value - std::trunc(value);
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // Two ints multiplied in 64 bits cannot overflow, so only the final quotient needs a range
    // check.
    const int64_t product = static_cast<int64_t>(a) * b;
    int64_t quotient = product / c;
    const int64_t remainder = product % c;
    // |remainder| * 2 >= |c| means the exact quotient is at or beyond the half.
    const int64_t absRem = remainder < 0 ? -remainder : remainder;
    const int64_t absDiv = c < 0 ? -static_cast<int64_t>(c) : c;
    // For example MulDiv(7, 1, 2): quotient 3, remainder 1, 2 >= 2, so 4; MulDiv(-7, 1, 2):
    // quotient -3, remainder -1, signs differ, so -4.
    if (absRem * 2 >= absDiv)
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > INT_MAX || quotient < INT_MIN)
        return -1;
    return static_cast<int>(quotient);
}
