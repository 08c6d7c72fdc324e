/*
 * Tests a fixed-point money type that holds a 64-bit count of ten-thousandths, so FromInt(3) holds
 * 30000 and FromRaw(12345) means 1.2345. Conversion from doubles, products and quotients must
 * round a half to the even neighbour. Sums, differences, negation and comparisons are checked on
 * raw values. Every result outside the int64 range must throw EOverflow rather than wrap, and
 * division by zero must throw EZeroDivide.
 */
#include "platform/rtl/Currency.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Currency, FromDoubleRoundsTheScaledValueHalvesToEven)
{
    const struct {
        double value;
        int64_t raw;
    } cases[] = {
        {0.12345, 1234},
        {0.12355, 1236},
        {-0.12345, -1234},
        {-0.12355, -1236},
        // 0.00015 * 10000 is 1.4999999999999998 in doubles: no tie, so it rounds down.
        {0.00005, 0},
        {0.00015, 1},
        {0.00025, 2},
        {0.00035, 4},
        {1.23456, 12346},
        {1.23454, 12345},
        {0.0, 0},
        {1234.5, 12345000},
        {-1.0, -10000},
        {1e14, 1000000000000000000},
    };
    // Each value is scaled by 10000 and rounded. 0.12345 scales to about 1234.5 and the row
    // expects 1234, while 0.12355 scales to about 1235.5 and the row expects 1236.
    for (const auto& c : cases)
        EXPECT_EQ(Currency::FromDouble(c.value).Raw(), c.raw) << c.value;
}

TEST(Currency, FromDoubleRefusesValuesOutOfRange)
{
    // 1e15 scales to 1e19, which is beyond the int64 maximum of about 9.22e18. The table's 1e14
    // scales to 1e18, which still fits.
    EXPECT_THROW(Currency::FromDouble(1e15), EOverflow);
    EXPECT_THROW(Currency::FromDouble(-1e15), EOverflow);
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EOverflow);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), EOverflow);
    // 922337203685478 times 10000 is 9223372036854780000, just over the int64 maximum of
    // 9223372036854775807.
    EXPECT_THROW(Currency::FromInt(922337203685478), EOverflow);
}

TEST(Currency, ConvertsBackToDouble)
{
    EXPECT_EQ(Currency::FromRaw(12345).ToDouble(), 1.2345);
    EXPECT_EQ(Currency::FromInt(-7).ToDouble(), -7.0);
    EXPECT_EQ(Currency::FromInt(3).Raw(), 30000);
}

TEST(Currency, ProductsAndQuotientsRoundToFourDecimalsHalvesToEven)
{
    // c builds a value from raw ten-thousandths, so c(20000) is 2 and c(1) is 0.0001.
    const auto c = [](int64_t raw) { return Currency::FromRaw(raw); };
    const struct {
        Currency result;
        int64_t raw;
    } cases[] = {
        {c(5000) * c(1), 0},                                  // 0.5 * 0.0001 = 0.00005 -> 0
        {c(15000) * c(1), 2},                                 // 0.00015 -> 0.0002
        {c(25000) * c(1), 2},                                 // 0.00025 -> 0.0002
        {c(-15000) * c(1), -2}, {c(12345) * c(20000), 24690}, // 1.2345 * 2
        {c(1) / c(20000), 0},                                 // 0.0001 / 2 = 0.00005 -> 0
        {c(3) / c(20000), 2},                                 // 0.00015 -> 0.0002
        {c(-3) / c(20000), -2}, {c(10000) / c(30000), 3333},  // 1/3
        {c(20000) / c(30000), 6667}, {c(10000) / c(-30000), -3333},
        {c(9223372036854775807) * c(10000), 9223372036854775807}, // needs 128-bit product
    };
    // A product divides the raw product by 10000, and a quotient multiplies the raw dividend by
    // 10000, before rounding. In the last row the intermediate value does not fit in 64 bits, yet
    // the result does.
    for (const auto& t : cases)
        EXPECT_EQ(t.result.Raw(), t.raw);
}

TEST(Currency, SumsDifferencesAndComparisons)
{
    const Currency a = Currency::FromDouble(1.25);
    const Currency b = Currency::FromDouble(0.75);
    EXPECT_EQ((a + b).Raw(), 20000);
    EXPECT_EQ((a - b).Raw(), 5000);
    EXPECT_EQ((-a).Raw(), -12500);
    EXPECT_LT(b, a);
    EXPECT_EQ(a, Currency::FromRaw(12500));
    // Starting from the default value, three additions of 12500 give 37500, so a default Currency
    // holds zero.
    Currency sum;
    for (int i = 0; i < 3; ++i)
        sum += a;
    EXPECT_EQ(sum.Raw(), 37500);
}

TEST(Currency, OverflowAndDivisionByZeroRaise)
{
    const Currency max = Currency::FromRaw(std::numeric_limits<int64_t>::max());
    const Currency min = Currency::FromRaw(std::numeric_limits<int64_t>::min());
    EXPECT_THROW(max + Currency::FromRaw(1), EOverflow);
    EXPECT_THROW(min - Currency::FromRaw(1), EOverflow);
    // Negating the minimum fails because its magnitude is one more than the maximum.
    EXPECT_THROW(-min, EOverflow);
    EXPECT_THROW(max * Currency::FromInt(2), EOverflow);
    // Dividing by 0.5 doubles the maximum, which cannot be stored.
    EXPECT_THROW(max / Currency::FromRaw(5000), EOverflow);
    // The default value, zero, used as a divisor raises EZeroDivide rather than EOverflow.
    EXPECT_THROW(Currency::FromInt(1) / Currency(), EZeroDivide);
}
