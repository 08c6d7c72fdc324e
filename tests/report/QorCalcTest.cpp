/*
 * Tests for the float accumulator TQorCalc, the currency accumulator TQorCurrCalc, and the
 * TQorFloat and TQorCurrency values that carry one. Each SetValue is one step that updates the
 * last value, sum, count, minimum and maximum, and the average is derived from sum and count. A
 * value's total type chooses which of these quantities it reads out. Every setter, whatever its
 * type, adds one step. SetData copies the whole accumulator from a value of the same class, and
 * Reset empties it.
 */
#include "tests/report/ValueOutcome.h"

#include "report/QorCalc.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Builds a Currency from its raw count; in these tests a raw 15000 is 1.5, so one raw unit is a
// ten-thousandth.
Currency C(int64_t raw) { return Currency::FromRaw(raw); }

struct FloatSeries {
    const char* name;
    std::vector<double> values;
    double sum;
    int count;
    double min;
    double max;
    double value;
    double average;
};

TEST(QorCalc, AccumulatesSeries)
{
    // In "empty", every quantity is 0, average included, with no division by a zero count. In
    // "falling", the first value 2 sets both bounds, -1 later lowers the minimum, and Value is the
    // last value.
    const FloatSeries cases[] = {
        {"empty", {}, 0, 0, 0, 0, 0, 0},
        {"5 3 8", {5, 3, 8}, 16, 3, 3, 8, 8, 16.0 / 3},
        {"one negative", {-5}, -5, 1, -5, -5, -5, -5},
        {"all negative", {-5, -2}, -7, 2, -5, -2, -2, -3.5},
        {"falling", {2, 0, -1}, 1, 3, -1, 2, -1, 1.0 / 3},
        {"repeated", {1.5, 1.5}, 3, 2, 1.5, 1.5, 1.5, 1.5},
    };
    for (const FloatSeries& c : cases) {
        TQorCalc calc;
        for (double v : c.values)
            calc.SetValue(v);
        EXPECT_EQ(calc.Sum(), c.sum) << c.name;
        EXPECT_EQ(calc.Count(), c.count) << c.name;
        EXPECT_EQ(calc.Min(), c.min) << c.name;
        EXPECT_EQ(calc.Max(), c.max) << c.name;
        EXPECT_EQ(calc.Value(), c.value) << c.name;
        // The averages such as 16/3 are not exact in binary, so only they are compared with a
        // tolerance.
        EXPECT_DOUBLE_EQ(calc.Average(), c.average) << c.name;
    }
}

TEST(QorCalc, ResetEmptiesEverything)
{
    TQorCalc calc;
    calc.SetValue(-4);
    calc.SetValue(9);
    calc.Reset();
    EXPECT_EQ(calc.Value(), 0.0);
    EXPECT_EQ(calc.Sum(), 0.0);
    EXPECT_EQ(calc.Min(), 0.0);
    EXPECT_EQ(calc.Max(), 0.0);
    EXPECT_EQ(calc.Count(), 0);
    EXPECT_EQ(calc.Average(), 0.0);
    // The next value starts a new series: it sets both bounds.
    calc.SetValue(7);
    EXPECT_EQ(calc.Min(), 7.0);
    EXPECT_EQ(calc.Max(), 7.0);
}

TEST(QorCurrCalc, AccumulatesInExactAmounts)
{
    TQorCurrCalc calc;
    // Sum: 15000 + 1 - 20000 + 2 = -4997 raw, and -4997 / 4 = -1249.25 rounds to -1249.
    for (int64_t raw : {15000, 1, -20000, 2})
        calc.SetValue(C(raw));
    EXPECT_EQ(calc.Sum(), C(-4997));
    EXPECT_EQ(calc.Count(), 4);
    EXPECT_EQ(calc.Min(), C(-20000));
    EXPECT_EQ(calc.Max(), C(15000));
    EXPECT_EQ(calc.Value(), C(2));
    // -0.49975 / 4 = -0.124925 rounds to -0.1249.
    EXPECT_EQ(calc.Average(), C(-1249));
}

// Halves go to the even neighbour: 1/2 gives 0, 3/2 and 5/2 both give 2, 7/2 gives 4, -3/2 gives
// -2. Other results round to nearest, as 20/3 = 6.67 gives 7. A zero count gives 0, and the
// largest raw value over 1 comes back unchanged.
TEST(QorCurrCalc, AverageRoundsHalvesToEven)
{
    const struct {
        int64_t sum;
        int count;
        int64_t average;
    } cases[] = {
        {0, 0, 0},
        {1, 2, 0},
        {3, 2, 2},
        {5, 2, 2},
        {7, 2, 4},
        {-1, 2, 0},
        {-3, 2, -2},
        {10, 3, 3},
        {20, 3, 7},
        {std::numeric_limits<int64_t>::max(), 1, std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        TQorCurrCalc calc;
        // Sets sum and count directly, without going through SetValue, so any pair can be tested.
        calc.SetSum(C(c.sum));
        calc.SetCount(c.count);
        EXPECT_EQ(calc.Average(), C(c.average)) << c.sum << " / " << c.count;
    }
}

TEST(QorCurrCalc, SumBeyondTheRangeRaisesAndKeepsTheSeries)
{
    TQorCurrCalc calc;
    calc.SetValue(C(std::numeric_limits<int64_t>::max() - 5));
    // The step that would pass the largest raw value raises EOverflow. The checks below show the
    // value, sum, count and maximum all stay as they were before that step.
    EXPECT_THROW(calc.SetValue(C(10)), EOverflow);
    EXPECT_EQ(calc.Value(), C(std::numeric_limits<int64_t>::max() - 5));
    EXPECT_EQ(calc.Sum(), C(std::numeric_limits<int64_t>::max() - 5));
    EXPECT_EQ(calc.Count(), 1);
    EXPECT_EQ(calc.Max(), C(std::numeric_limits<int64_t>::max() - 5));
}

// ---- The values that carry an accumulator

TEST(QorFloat, ReadsTheQuantityOfItsTotalType)
{
    const std::pair<TQorTotalType, double> cases[] = {
        {ttSum, 16},
        {ttCount, 3},
        {ttMax, 8},
        {ttMin, 3},
        {ttAverage, 16.0 / 3},
        {ttValue, 8},
    };
    for (const auto& [type, expected] : cases) {
        TQorFloat v;
        // A new value reads its last value until a total type is set.
        EXPECT_EQ(v.TotalType(), ttValue);
        v.SetTotalType(type);
        for (double x : {5.0, 3.0, 8.0})
            v.SetAsFloat(x);
        EXPECT_DOUBLE_EQ(v.ValueFloat(), expected) << EnumName(type).toStdString();
        EXPECT_DOUBLE_EQ(v.AsFloat(), expected) << EnumName(type).toStdString();
        // A float value gives the default Currency for every total type.
        EXPECT_EQ(v.AsCurrency(), Currency()) << EnumName(type).toStdString();
    }
    TQorFloat sum;
    sum.SetTotalType(ttSum);
    sum.SetAsFloat(1.25);
    sum.SetAsFloat(2);
    // The sum 1.25 + 2 formats as "3.25" and reads as the integer 3.
    EXPECT_EQ(sum.AsString(), QStringLiteral("3.25"));
    EXPECT_EQ(sum.AsInteger(), 3);
}

TEST(QorCurrency, ReadsTheQuantityOfItsTotalType)
{
    // 1.5 + 0.5 + 2.0005 = 4.0005; / 3 = 1.3335.
    const struct {
        TQorTotalType type;
        int64_t currency;
        double asFloat;
    } cases[] = {
        {ttSum, 40005, 4.0005},
        {ttCount, 30000, 3.0},
        {ttMax, 20005, 2.0005},
        {ttMin, 5000, 0.5},
        {ttAverage, 13335, 1.3335},
        {ttValue, 20005, 2.0005},
    };
    for (const auto& c : cases) {
        TQorCurrency v;
        EXPECT_EQ(v.TotalType(), ttValue);
        v.SetTotalType(c.type);
        for (int64_t raw : {15000, 5000, 20005})
            v.SetValueCurrency(C(raw));
        EXPECT_EQ(v.ValueCurrency(), C(c.currency)) << EnumName(c.type).toStdString();
        EXPECT_EQ(v.AsCurrency(), C(c.currency)) << EnumName(c.type).toStdString();
        // ValueFloat reads the chosen quantity as a plain number, so a count of 3 shows as 30000
        // raw but 3.0 as a float.
        EXPECT_DOUBLE_EQ(v.ValueFloat(), c.asFloat) << EnumName(c.type).toStdString();
    }
}

TEST(QorFloatAndCurrency, EveryWriteIsOneAccumulationStep)
{
    TQorFloat f;
    // The float side takes 2.5, 4, true as 1, -1 and 0.5: five steps with sum 7, minimum -1,
    // maximum 4 and last value 0.5.
    f.SetAsString(QStringLiteral("2.5"));
    f.SetAsInteger(4);
    f.SetAsBoolean(true);
    f.SetValueFloat(-1);
    const double d = 0.5;
    f.SetValue(&d);
    EXPECT_EQ(f.Calc().Count(), 5);
    EXPECT_EQ(f.Calc().Sum(), 7.0);
    EXPECT_EQ(f.Calc().Min(), -1.0);
    EXPECT_EQ(f.Calc().Max(), 4.0);
    EXPECT_EQ(f.ValueFloat(), 0.5);

    TQorCurrency c;
    c.SetAsString(QStringLiteral("2.5"));
    c.SetAsInteger(4);
    c.SetAsBoolean(true);
    c.SetAsCurrency(C(-10000));
    // 0.00005 is half a raw unit and adds 0, as the sum shows: 25000 + 40000 + 10000 - 10000 + 0 +
    // 5000 = 70000.
    c.SetAsFloat(0.00005);
    const Currency amount = C(5000);
    c.SetValue(&amount);
    EXPECT_EQ(c.Calc().Count(), 6);
    EXPECT_EQ(c.Calc().Sum(), C(70000));
    EXPECT_EQ(c.Calc().Min(), C(-10000));
    EXPECT_EQ(c.Calc().Max(), C(40000));
    EXPECT_EQ(c.ValueCurrency(), C(5000));
}

TEST(QorFloatAndCurrency, SetDataCopiesTheAccumulatorExactly)
{
    TQorFloat source;
    for (double x : {4.0, -1.0, 2.0, 3.0})
        source.SetValueFloat(x);
    source.SetIsNull(true);
    TQorFloat copy;
    copy.SetValueFloat(100);
    // The copy's own step of 100 is replaced, not merged, and the source's null flag comes along.
    copy.SetData(&source);
    EXPECT_EQ(copy.Calc().Count(), 4);
    EXPECT_EQ(copy.Calc().Sum(), 8.0);
    EXPECT_EQ(copy.Calc().Min(), -1.0);
    EXPECT_EQ(copy.Calc().Max(), 4.0);
    EXPECT_EQ(copy.Calc().Value(), 3.0);
    EXPECT_TRUE(copy.IsNull());

    TQorCurrency csource;
    for (int64_t raw : {40000, -10000, 20000, 30000})
        csource.SetValueCurrency(C(raw));
    TQorCurrency ccopy;
    ccopy.SetIsNull(true);
    // The null flag is copied in both directions: here a null copy becomes non-null.
    ccopy.SetData(&csource);
    EXPECT_EQ(ccopy.Calc().Count(), 4);
    EXPECT_EQ(ccopy.Calc().Sum(), C(80000));
    EXPECT_EQ(ccopy.Calc().Min(), C(-10000));
    EXPECT_EQ(ccopy.Calc().Max(), C(40000));
    EXPECT_EQ(ccopy.Calc().Value(), C(30000));
    EXPECT_FALSE(ccopy.IsNull());

    // Copying a value onto itself leaves its series unchanged.
    copy.SetData(&copy);
    EXPECT_EQ(copy.Calc().Count(), 4);
}

TEST(QorFloatAndCurrency, SetDataNeedsASourceOfTheSameClass)
{
    TQorFloat f;
    TQorCurrency c;
    TQorInteger i;
    // A source of another class raises EInvalidCast, and a null source or value raises
    // EInvalidArgument. The counts below show that no failing call added a step.
    EXPECT_THROW(f.SetData(&c), EInvalidCast);
    EXPECT_THROW(c.SetData(&f), EInvalidCast);
    EXPECT_THROW(f.SetData(&i), EInvalidCast);
    EXPECT_THROW(f.SetData(nullptr), EInvalidArgument);
    EXPECT_THROW(c.SetValue(nullptr), EInvalidArgument);
    EXPECT_EQ(f.Calc().Count(), 0);
    EXPECT_EQ(c.Calc().Count(), 0);
}

TEST(QorFloatAndCurrency, ResetEmptiesTheAccumulatorAndClearsNull)
{
    TQorFloat f;
    f.SetValueFloat(3);
    f.SetIsNull(true);
    // Reset empties the series and also clears the null flag.
    f.Reset();
    EXPECT_EQ(f.Calc().Count(), 0);
    EXPECT_EQ(f.ValueFloat(), 0.0);
    EXPECT_FALSE(f.IsNull());

    TQorCurrency c;
    c.SetValueFloat(3);
    c.SetIsNull(true);
    c.Reset();
    EXPECT_EQ(c.Calc().Count(), 0);
    EXPECT_EQ(c.ValueCurrency(), Currency());
    EXPECT_FALSE(c.IsNull());
}

} // namespace
