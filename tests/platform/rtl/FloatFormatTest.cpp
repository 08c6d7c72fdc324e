/*
 * Tests the float and currency formatters: FloatToStr and FloatToStrF with each TFloatFormat,
 * currency sign placement, the FormatFloat and FormatCurr section patterns, CurrToStr, and
 * FloatToShortDecimal. Three large sweeps compare a fast path with a slower reference: CurrToStr
 * against the general format, ffExponent against printf, and the short-decimal general text
 * against FormatDecimal of FloatToDecimal. Fixed seeds keep the generated inputs the same on every
 * run.
 */
#include "platform/rtl/FloatFormat.h"

#include "platform/rtl/FloatDecimal.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Uses a decimal comma and dot grouping, and places the euro sign after the amount with a space:
// CurrencyFormat 3, and NegCurrFormat 8 with a leading minus, as the placement tables show.
TFormatSettings German()
{
    TFormatSettings s = TFormatSettings::USEnglish();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.CurrencyString = QStringLiteral("\u20ac");
    s.CurrencyFormat = 3;
    s.NegCurrFormat = 8;
    return s;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(FloatFormat, FloatToStrGivesFifteenSignificantDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {1.5, "1.5"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {100.0, "100"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.23e-10, "1.23E-10"},
        {-2.5e300, "-2.5E300"},
        {kNaN, "NAN"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {-0.0, "0"},
        {0.00123, "0.00123"},
        {-0.000999, "-0.000999"},
        {1234567.5, "1234567.5"},
        {-100.25, "-100.25"},
        {1e14 + 0.5, "100000000000001"},
        {0.125, "0.125"},
        {-1e-4, "-0.0001"},
    };
    // Fifteen significant digits absorb binary error, so 0.1+0.2 prints 0.3. Plain notation holds
    // from 0.0001 up to 15 integer digits, and outside that range the exponent form is used.
    // 1e14+0.5 has 16 significant digits, and its half rounds up to ...001.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << c.value;
    // Only the decimal separator changes; FloatToStr writes no grouping.
    EXPECT_EQ(FloatToStr(-1234.5, German()), QStringLiteral("-1234,5"));
}

TEST(FloatFormat, FloatToStrFTable)
{
    // precision counts significant digits and digits counts places after the point. For ffExponent
    // and ffGeneral, digits is instead the least number of exponent digits, and ffExponent always
    // writes the exponent's sign. 999.996 at two places carries into a new group, and NaN and
    // infinities ignore format and digits.
    const struct {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    } cases[] = {
        {1234.5678, ffNumber, 15, 2, "1,234.57"},
        {1234.5678, ffFixed, 15, 2, "1234.57"},
        {-1234.5678, ffNumber, 15, 2, "-1,234.57"},
        {1234.5678, ffCurrency, 15, 2, "$1,234.57"},
        {-1234.5678, ffCurrency, 15, 2, "($1,234.57)"},
        {1234567.0, ffNumber, 15, 0, "1,234,567"},
        {123.0, ffNumber, 15, 2, "123.00"},
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {1234.5678, ffExponent, 15, 3, "1.23456780000000E+003"},
        {-0.00012, ffExponent, 3, 0, "-1.20E-4"},
        {0.0, ffExponent, 3, 2, "0.00E+00"},
        {1234567.0, ffGeneral, 4, 0, "1.235E6"},
        {1234567.0, ffGeneral, 4, 2, "1.235E06"},
        {1234.0, ffGeneral, 4, 0, "1234"},
        {0.5, ffFixed, 15, 0, "1"}, // halves away from zero
        {2.5, ffFixed, 15, 0, "3"},
        {-2.5, ffFixed, 15, 0, "-3"},
        {0.125, ffFixed, 15, 2, "0.13"},
        {1.005, ffFixed, 15, 2, "1.00"},  // the double lies below 1.005
        {-0.001, ffFixed, 15, 2, "0.00"}, // no sign on a zero
        {0.0, ffNumber, 15, 2, "0.00"},
        {999.996, ffNumber, 15, 2, "1,000.00"},
        {50.0, ffNumber, 3, 1, "50.0"},
        {100.0, ffNumber, 3, 1, "100.0"},
        {100.0 / 3, ffNumber, 3, 1, "33.3"},
        {1e20, ffFixed, 15, 2, "1E20"}, // too many digits for the precision
        {kNaN, ffFixed, 15, 2, "NAN"},
        {-kInf, ffCurrency, 15, 2, "-INF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromLatin1(c.text))
            << c.value << " format " << c.format;
}

TEST(FloatFormat, CurrencyPlacementFollowsTheSettings)
{
    TFormatSettings s = TFormatSettings::USEnglish();
    const char* negative[16] = {"($1.50)", "-$1.50", "$-1.50", "$1.50-", "(1.50$)", "-1.50$", "1.50-$", "1.50$-",
        "-1.50 $", "-$ 1.50", "1.50 $-", "$ 1.50-", "$ -1.50", "1.50- $", "($ 1.50)", "(1.50 $)"};
    // NegCurrFormat picks one of 16 layouts for a negative amount, listed in order from 0.
    for (int i = 0; i < 16; ++i) {
        s.NegCurrFormat = i;
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, s), QString::fromLatin1(negative[i])) << i;
    }
    const char* positive[4] = {"$1.50", "1.50$", "$ 1.50", "1.50 $"};
    for (int i = 0; i < 4; ++i) {
        // CurrencyFormat picks one of four layouts: the sign before or after the amount, with or
        // without a space.
        s.CurrencyFormat = i;
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, s), QString::fromLatin1(positive[i])) << i;
    }
    EXPECT_EQ(FloatToStrF(-1234.5, ffCurrency, 15, 2, German()), QStringLiteral("-1.234,50 \u20ac"));
}

TEST(FloatFormat, FormatFloatPatterns)
{
    // A format has up to three sections split by ';' outside quotes: positive, negative and zero.
    // The value is rounded to the format first, so 0.1 under "0" picks the zero section. 0 is a
    // required digit, # an optional one and ',' turns on grouping. E+ always writes the exponent's
    // sign, while E- writes it only when the exponent is negative.
    const struct {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.###E+00", 12345, "1.235E+04"},
        {"#,##0.00;(#,##0.00);zero", 0, "zero"},
        {"#,##0.00;(#,##0.00);zero", -1234.5, "(1,234.50)"},
        {"#,##0.00;(#,##0.00);zero", 1234.5, "1,234.50"},
        {"#,##0.00;(#,##0.00)", 0, "0.00"},
        {"#,##0.00;;Zero", 0, "Zero"},
        {"#,##0.00;;Zero", -5, "-5.00"}, // empty negative section: the positive one
        {"0;-0;zero", 0.1, "zero"},      // rounds to zero first
        {"0.00", 1234, "1234.00"},
        {"#.##", 1234, "1234"},
        {"#.##", 0.5, ".5"},
        {"#", 0, ""},
        {"0", 2.5, "3"},
        {"0", -0.4, "0"},
        {"00000", 42, "00042"},
        {"#,##0", 1234567, "1,234,567"},
        {"#,##0", 123, "123"},
        {"#,##0", 1000, "1,000"},
        {"0.000E+00", 1234, "1.234E+03"},
        {"#.###E-0", 1234, "1.234E3"},
        {"0.0E-00", 0.000123, "1.2E-04"},
        {"00.00E+0", 12345, "12.35E+3"},
        {"0.00e+00", 0, "0.00e+00"},
        {"\"$\"#,##0.00", 5, "$5.00"},
        {"0.0 'kg'", 2.25, "2.3 kg"},
        {"'#'0", 7, "#7"},
        {"###00", 5, "05"},
        {"###00", 108, "108"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.256, "1.26"},
        {"0.0#", 1, "1.0"},
        {"0.00", -0.001, "0.00"},
        {"0.00%", 12.345, "12.35%"},
        {"", 1.5, "1.5"},
        {"0.00", kNaN, "NAN"},
        {"0", 1e17, "100000000000000000"},
        {"0", 1e18, "1E18"}, // beyond 18 digits before the point: the general text
        {"0.00000000000000000000", 0.1, "0.10000000000000000000"},
        {"0.0", 123456789012345678.0, "123456789012346000.0"},
        {"0.0;(0.0);'z;ero';x", 0, "z;ero"}, // ';' inside quotes; a fourth section is ignored
        {"0.0;-0.0;zero;four", -1.25, "-1.3"},
        {"\"a;b\"0", 5, "a;b5"},
        {"'unterminated;0", 3, "unterminated;0"}, // the quote runs to the end
        {"#,##0.00;;", -1234.5, "-1,234.50"},
        {"0.0;", -2.5, "-2.5"},
        {"000.0E+0", 0.5, "500.0E-3"},
        {"0000", -12, "-0012"},
        {"0000.00", 0.01, "0000.01"},
    };
    // Digits come from 15 significant digits, so 123456789012345678.0 ends in zeros after the
    // fifteenth. Three integer zeros before E move the point, which writes 0.5 as 500.0E-3.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.text))
            << c.format << " with " << c.value;
    // In the format, ',' still means grouping and '.' the point; the output uses the settings'
    // characters.
    EXPECT_EQ(FormatFloat(QStringLiteral("#,##0.00"), 1234.5, German()), QStringLiteral("1.234,50"));
}

TEST(FloatFormat, FormatCurrIsExact)
{
    // FormatCurr works from the raw ten-thousandths, so the int64 extremes keep every digit.
    // Rounding to fewer places takes the half up: raw 1250, which is 0.125, gives 0.13.
    const struct {
        const char* format;
        int64_t raw;
        const char* text;
    } cases[] = {
        {"#,##0.00", 12345678, "1,234.57"},
        {"0.0000", 1, "0.0001"},
        {"0.00", 1250, "0.13"},
        {"#,##0.00;(#,##0.00)", -50000, "(5.00)"},
        {"#,##0.0000", std::numeric_limits<int64_t>::max(), "922,337,203,685,477.5807"},
        {"#,##0.0000", std::numeric_limits<int64_t>::min(), "-922,337,203,685,477.5808"},
        {"0", std::numeric_limits<int64_t>::max(), "922337203685478"},
        {"", 15000, "1.5"},
        {"0.00;-0.00;nil", 0, "nil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatCurr(QString::fromLatin1(c.format), Currency::FromRaw(c.raw)), QString::fromLatin1(c.text))
            << c.format << " with " << c.raw;
}

TEST(FloatFormat, CurrToStrAndCurrToStrF)
{
    const struct {
        int64_t raw;
        const char* text;
    } plain[] = {
        {15000, "1.5"},
        {1, "0.0001"},
        {-123400, "-12.34"},
        {0, "0"},
        {10000000, "1000"},
        {std::numeric_limits<int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    // CurrToStr drops trailing zeros, and drops the point too when the fraction is zero.
    for (const auto& c : plain)
        EXPECT_EQ(CurrToStr(Currency::FromRaw(c.raw)), QString::fromLatin1(c.text)) << c.raw;

    // The expected texts show that ffExponent writes fifteen significant digits with at least two
    // exponent digits, and that ffGeneral drops trailing zeros.
    const Currency amount = Currency::FromRaw(12345000); // 1234.5
    EXPECT_EQ(CurrToStrF(amount, ffCurrency, 2), QStringLiteral("$1,234.50"));
    EXPECT_EQ(CurrToStrF(-amount, ffCurrency, 2), QStringLiteral("($1,234.50)"));
    EXPECT_EQ(CurrToStrF(amount, ffNumber, 0), QStringLiteral("1,235"));
    EXPECT_EQ(CurrToStrF(amount, ffFixed, 4), QStringLiteral("1234.5000"));
    EXPECT_EQ(CurrToStrF(amount, ffGeneral, 2), QStringLiteral("1234.5"));
    EXPECT_EQ(CurrToStrF(amount, ffExponent, 2), QStringLiteral("1.23450000000000E+03"));
    EXPECT_EQ(CurrToStrF(-amount, ffCurrency, 2, German()), QStringLiteral("-1.234,50 \u20ac"));
}

// CurrToStr writes the digits straight from the integer; it must answer what the general
// format gives the same amount, whatever the sign, the magnitude and the trailing zeros.
TEST(FloatFormat, CurrToStrAgreesWithTheGeneralFormat)
{
    // Covers zero, single units, edges around each decimal place and the int64 extremes, including
    // min + 1, whose negation is max.
    std::vector<int64_t> raws = {0, 1, 5, 10, 99, 100, 999, 1000, 9999, 10000, 10001, 15000, 123400, 99990000,
        100000000, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(),
        std::numeric_limits<int64_t>::min() + 1};
    // Adds each power of ten and its neighbours. The bound stops the loop before power times 10
    // could overflow.
    for (int64_t power = 1; power <= std::numeric_limits<int64_t>::max() / 10; power *= 10) {
        raws.push_back(power);
        raws.push_back(power - 1);
        raws.push_back(power + 1);
    }
    // Pseudo-random amounts of every magnitude (a fixed sequence, the same on every run).
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 2000; ++i) {
        // A linear congruential step. Shifting right by i % 64 spreads the values over every
        // magnitude, from the full 64 bits down to a single bit.
        state = state * 6364136223846793005u + 1442695040888963407u;
        const int shift = i % 64;
        raws.push_back(static_cast<int64_t>(state >> shift));
    }
    const size_t count = raws.size();
    // count is fixed first, so only the original amounts are negated. The minimum is skipped
    // because its negation does not fit in int64.
    for (size_t i = 0; i < count; ++i)
        if (raws[i] != std::numeric_limits<int64_t>::min())
            raws.push_back(-raws[i]);
    for (const TFormatSettings& s : {TFormatSettings::USEnglish(), German()}) {
        for (const int64_t raw : raws) {
            const Currency value = Currency::FromRaw(raw);
            EXPECT_EQ(CurrToStr(value, s), CurrToStrF(value, ffGeneral, 0, s)) << raw;
        }
    }
}

// The decimal digits of a double come from the shortest correctly rounded printing; with
// 18 digits and two exponent digits ffExponent must spell what the C library prints,
// ties at the last digit (2^-27 has 19 significant digits) rounding to even.
TEST(FloatFormat, ExponentDigitsAgreeWithPrintf)
{
    std::vector<double> values = {0.0, 1.0, -1.0, 0.1, 1e300, -1e-300, std::ldexp(1.0, -27), std::ldexp(3.0, -27),
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), 123456789012345678.0};
    uint64_t state = 0x2545F4914F6CDD1Du;
    while (values.size() < 5000) {
        // Xorshift steps. The bits are copied into a double unchanged, so any finite pattern,
        // including subnormals, can appear.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double value = 0;
        std::memcpy(&value, &state, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    for (const double value : values) {
        char expected[64];
        // "%.17E" gives 18 significant digits, matching precision 18, and at least two exponent
        // digits with a sign.
        std::snprintf(expected, sizeof expected, "%.17E", value);
        EXPECT_EQ(FloatToStrF(value, ffExponent, 18, 2), QString::fromLatin1(expected)) << expected;
    }
}

// The general text of 15 digits takes a short decimal form where a value has one; it
// must spell what the 18 rounded digits give, on every sign, magnitude and halfway
// case, and for the values without such a form that still take the long way.
TEST(FloatFormat, ShortDigitsGiveTheSameGeneralText)
{
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0.125, 2.675, 1.005, 0.045, 1.15, -1.15, 0.1 + 0.2,
        1.0 / 3, 999999999999999.0, 999999999999999.5, 1e15, 1e15 - 1, 1e15 + 1, 123456789.123456, 1234567.891, 1e-9,
        1.5e-9, 1e-10, 9.999999999e-5, 0.0001, 0.00015, 1e300, -2.5e300, 1e22, 4.35, 0.29,
        std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(), std::nextafter(1.0, 2.0), std::nextafter(100.0, 0.0)};
    // Amounts of two to four decimals, as a money column holds them, and their negatives.
    for (int64_t cents = 0; cents < 200000; cents += 7) {
        // Adds values with two, three and four decimals, one of them negative; the step of 7
        // varies the last digits.
        values.push_back(double(cents) / 100.0);
        values.push_back(double(-cents) / 1000.0);
        values.push_back(double(cents * 9973) / 10000.0);
    }
    // Every bit pattern kind, from a fixed sequence.
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double value = 0;
        std::memcpy(&value, &state, sizeof value);
        // NaN and infinities are kept here. Each value is also added rounded to three decimals, to
        // include values with few decimals.
        values.push_back(value);
        values.push_back(std::round(value * 1e3) / 1e3);
    }
    // FormatDecimal of FloatToDecimal is the reference. ASSERT stops at the first difference
    // instead of reporting hundreds of thousands of failures.
    for (const double value : values)
        for (int digits : {0, 2, 4})
            ASSERT_EQ(FloatToStrF(value, ffGeneral, 15, digits),
                FormatDecimal(FloatToDecimal(value), ffGeneral, 15, digits, FormatSettings()))
                << value;
    // The double for 2.675 lies just below 2.675, yet fifteen digits print it as written.
    EXPECT_EQ(FloatToStr(2.675), QStringLiteral("2.675"));
    EXPECT_EQ(FloatToStr(-1234.56), QStringLiteral("-1234.56"));
    EXPECT_EQ(FloatToStr(999999999999999.0), QStringLiteral("999999999999999"));
    EXPECT_EQ(FloatToStr(0.29, German()), QStringLiteral("0,29"));
}

TEST(FloatFormat, ShortDecimalOnlyForShortForms)
{
    const auto digits = [](double value) {
        const std::optional<TFloatRec> rec = FloatToShortDecimal(value);
        return rec ? QString::fromLatin1(rec->Digits.constData(), rec->Digits.size()) + u'e'
                + QString::number(rec->Exponent) + (rec->Negative ? u'-' : u'+')
                   : QStringLiteral("none");
    };
    // A value is 0.digits times ten to the exponent: 12345e3 is 123.45, 1e-2 is 0.001, and 12e4 is
    // 1200 with its trailing zeros dropped. Zero has no digits.
    EXPECT_EQ(digits(123.45), QStringLiteral("12345e3+"));
    EXPECT_EQ(digits(-0.001), QStringLiteral("1e-2-"));
    EXPECT_EQ(digits(1200.0), QStringLiteral("12e4+"));
    EXPECT_EQ(digits(0.0), QStringLiteral("e0+"));
    // Values that need many digits, and 1e15, 1e-10, subnormals, NaN and infinities, get no short
    // form.
    EXPECT_EQ(digits(1.0 / 3), QStringLiteral("none"));
    EXPECT_EQ(digits(1e15), QStringLiteral("none"));
    EXPECT_EQ(digits(1e-10), QStringLiteral("none"));
    EXPECT_EQ(digits(std::numeric_limits<double>::denorm_min()), QStringLiteral("none"));
    EXPECT_EQ(digits(kNaN), QStringLiteral("none"));
    EXPECT_EQ(digits(kInf), QStringLiteral("none"));
}
