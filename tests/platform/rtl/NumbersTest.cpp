/*
 * Tests the numeric helpers. Round sends ties to even, Trunc, Int and Frac work toward zero, and
 * Round and Trunc raise EInvalidOp when the result has no int64. MulDiv uses a 64-bit
 * intermediate, rounds halves away from zero and answers -1 on failure.
 */
#include "platform/rtl/Numbers.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

TEST(Numbers, RoundSendsHalvesToTheEvenNeighbour)
{
    // Ties go to the even neighbour for both signs, so -2.5 gives -2. 4503599627370497.0 lies
    // above 2^52, where doubles hold no fraction, so it must come back unchanged. -2^63 is exact
    // and maps to INT64_MIN.
    const struct {
        double value;
        int64_t expected;
    } cases[] = {
        {2.5, 2},
        {3.5, 4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999999, 2},
        {2.5000001, 3},
        {-2.5000001, -3},
        {0.0, 0},
        {1e15 + 0.5, 1000000000000000},
        {4503599627370497.0, 4503599627370497},
        {-9223372036854775808.0, INT64_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.value), c.expected) << c.value;
}

TEST(Numbers, RoundAndTruncRefuseValuesWithoutAnInt64)
{
    // 9223372036854775808.0 is 2^63, one past the int64 maximum, so it raises even though -2^63
    // above does not.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), 9223372036854775808.0, -1e19}) {
        EXPECT_THROW(Round(bad), EInvalidOp) << bad;
        EXPECT_THROW(Trunc(bad), EInvalidOp) << bad;
    }
}

TEST(Numbers, TruncIntAndFracSplitTowardZero)
{
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Int(-2.75), -2.0);
    EXPECT_EQ(Frac(-2.75), -0.75);
    EXPECT_EQ(Frac(2.75), 0.75);
    EXPECT_EQ(Frac(3.0), 0.0);
}

TEST(Numbers, MulDivRoundsHalvesAwayFromZero)
{
    // For example, 5*1/2 is 2.5 and gives 3, and each sign combination giving -2.5 yields -3.
    // INT_MAX*INT_MAX would overflow 32 bits before the division.
    const struct {
        int a, b, c, expected;
    } cases[] = {
        {10, 10, 3, 33}, // 33.33
        {20, 10, 3, 67}, // 66.67
        {5, 1, 2, 3},    // 2.5
        {-5, 1, 2, -3},  // -2.5
        {5, -1, 2, -3},
        {5, 1, -2, -3},
        {-5, -1, -2, -3},
        {7, 1, 2, 4}, // 3.5
        {300, 96, 72, 400},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, // needs the 64-bit intermediate
        {100000, 100000, 1000, 10000000},
        {0, 5, 7, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << '*' << c.b << '/' << c.c;
}

TEST(Numbers, MulDivAnswersMinusOneInsteadOfFailing)
{
    EXPECT_EQ(MulDiv(10, 10, 0), -1);
    // A zero divisor and a result outside int both give -1. INT_MIN*1/1 is still INT_MIN, a legal
    // result.
    EXPECT_EQ(MulDiv(INT_MAX, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, -1, 1), -1);
    EXPECT_EQ(MulDiv(INT_MIN, 1, 1), INT_MIN);
}
