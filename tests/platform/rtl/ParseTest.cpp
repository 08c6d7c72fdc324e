/*
 * Tests the string-to-value parsers for integers, floats, currency, dates, times and date-times,
 * together with their Try variants. Each malformed input must raise EConvertError whose message
 * quotes the input and names the expected kind, which ExpectConvertError checks. Calls without
 * settings follow the process-wide US English settings. Other tests pass a modified copy of the
 * preset to check other separators and field orders. Dates that omit the year or give it in two
 * digits depend on today, so those expectations are computed from Date() at run time.
 */
#include "platform/rtl/Parse.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Parse is any callable taking a QString, so one helper serves every parser through small lambdas.
template <typename Parse>
void ExpectConvertError(Parse parse, const QString& text, const QString& what)
{
    try {
        parse(text);
        ADD_FAILURE() << text.toStdString() << " was accepted";
    } catch (const EConvertError& e) {
        // The expected message is the input in single quotes, then "is not a valid", then what.
        EXPECT_EQ(e.Message(), u'\'' + text + QStringLiteral("' is not a valid ") + what);
    }
}

// The year of today's date, used where a parser fills in or widens a year.
int CurrentYear()
{
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

} // namespace

TEST(Parse, IntegersTable)
{
    // Hex may be written with $, 0x or x in either case; leading blanks, leading zeros and a sign
    // are allowed.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {"  42", 42},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"$FF", 255},
        {"$ff", 255},
        {"0x1F", 31},
        {"x10", 16},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", 2147483647},
    };
    // StrToInt reads "$FFFFFFFF" as 32 bits, giving -1, while StrToInt64 gives 4294967295; every
    // other row must give the same value from both.
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
        EXPECT_EQ(StrToInt64(QString::fromLatin1(c.text)), c.text == std::string("$FFFFFFFF") ? 0xFFFFFFFFLL : c.value)
            << c.text;
    }
    // StrToInt64 wraps only at sixteen hex digits, so $FFFFFFFFFFFFFFFF is -1, and 2147483648 fits
    // here even though it overflows StrToInt.
    EXPECT_EQ(StrToInt64(QStringLiteral("9223372036854775807")), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StrToInt64(QStringLiteral("-9223372036854775808")), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64(QStringLiteral("$FFFFFFFFFFFFFFFF")), -1);
    EXPECT_EQ(StrToInt64(QStringLiteral("2147483648")), 2147483648LL);
}

TEST(Parse, MalformedIntegersRaise)
{
    const auto toInt = [](const QString& t) { return StrToInt(t); };
    const auto toInt64 = [](const QString& t) { return StrToInt64(t); };
    // Trailing blanks are rejected although leading ones are accepted. Decimal text past the
    // 32-bit range raises rather than wrapping, and so does a ninth hex digit in $100000000. The
    // final entry is non-ASCII UTF-8 text and must be rejected.
    for (const char* text : {"", " ", "abc", "12 ", "1.5", "1e3", "--1", "+", "-", "$", "0x", "$G", "12a", "1,000",
             "2147483648", "-2147483649", "$100000000", "99999999999999999999", "\xd9\xa3"}) {
        ExpectConvertError(toInt, QString::fromUtf8(text), QStringLiteral("integer value"));
    }
    // "x" alone is a hex prefix with no digits.
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "$10000000000000000", "x"})
        ExpectConvertError(toInt64, QString::fromLatin1(text), QStringLiteral("integer value"));
    // On failure TryStrToInt returns false instead of throwing and leaves the output untouched, so
    // 5 stays 5.
    int value = 5;
    EXPECT_FALSE(TryStrToInt(QStringLiteral("abc"), value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(TryStrToInt(QStringLiteral("-7"), value));
    EXPECT_EQ(value, -7);
}

TEST(Parse, FloatsTable)
{
    // Blanks on both sides and a bare leading or trailing point are accepted. 1e-400 underflows to
    // 0 rather than raising, and the largest double and the smallest subnormal must round-trip
    // exactly.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0.0},
        {"1.5", 1.5},
        {"-1.5", -1.5},
        {"+2", 2.0},
        {" 3.25 ", 3.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"1E-2", 0.01},
        {"-2.5e+2", -250.0},
        {"0.1", 0.1},
        {"1e-400", 0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9e-324", 4.9e-324},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloat(QString::fromLatin1(c.text)), c.value) << c.text;

    // Only DecimalSeparator changes; once it is ',' a '.' is no longer accepted.
    TFormatSettings german = TFormatSettings::USEnglish();
    german.DecimalSeparator = u',';
    EXPECT_EQ(StrToFloat(QStringLiteral("1,25"), german), 1.25);
    EXPECT_THROW(StrToFloat(QStringLiteral("1.25"), german), EConvertError);
}

TEST(Parse, MalformedFloatsRaise)
{
    const auto toFloat = [](const QString& t) { return StrToFloat(t); };
    const auto toCurr = [](const QString& t) { return StrToCurr(t); };
    // Each text must fail both as a float and as a currency, with the same message. Thousands
    // separators, NAN, INF, hex, inner blanks and the overflowing 1e309 are all rejected.
    for (const char* text : {"", "x", "abc", "1.2.3", "1,5", "1,000.5", "e5", "1e", "1e+", "--1", ".", "-.", "1.5x",
             "NAN", "INF", "1e309", "-1e400000000000", "0x10", "1 5"}) {
        ExpectConvertError(toFloat, QString::fromLatin1(text), QStringLiteral("floating point value"));
        ExpectConvertError(toCurr, QString::fromLatin1(text), QStringLiteral("floating point value"));
    }
    // Currency has a narrower range than double because its raw int64 counts ten-thousandths, so
    // it is bounded near ±922337203685477.58; 1e15 fits a double but not a currency.
    for (const char* text : {"922337203685477.5808", "-922337203685477.5809", "1e15", "1e19"})
        ExpectConvertError(toCurr, QString::fromLatin1(text), QStringLiteral("floating point value"));
}

TEST(Parse, CurrencyIsExactWithHalvesToEven)
{
    // Raw values count units of 0.0001 and are taken from the decimal digits with ties to even. So
    // 0.12345, which is raw 1234.5, gives 1234; 0.12355 gives 1236; and 0.00015, raw 1.5, gives 2.
    // Any nonzero digit past the tie, as in 0.123451, rounds up. Any number of leading zeros is
    // allowed.
    const struct {
        const char* text;
        int64_t raw;
    } cases[] = {
        {"0.12345", 1234},
        {"0.12355", 1236},
        {"0.123451", 1235},
        {"-0.12345", -1234},
        {"1.5", 15000},
        {"-12.34", -123400},
        {"100", 1000000},
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.000049999", 0},
        {"1e-300", 0},
        {"1.5e3", 15000000},
        {"12345e-8", 1},
        {"922337203685477.5807", std::numeric_limits<int64_t>::max()},
        {"-922337203685477.5808", std::numeric_limits<int64_t>::min()},
        {"0000000000000000000000000001", 10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToCurr(QString::fromLatin1(c.text)).Raw(), c.raw) << c.text;
}

TEST(Parse, DatesTable)
{
    // The default order is month/day/year. Blanks around the text and the separators are allowed,
    // and years run from 1 to 9999.
    const struct {
        const char* text;
        int y, m, d;
    } cases[] = {
        {"12/15/2026", 2026, 12, 15},
        {" 1/2/2000 ", 2000, 1, 2},
        {"2/29/2024", 2024, 2, 29},
        {"12 / 15 / 2026", 2026, 12, 15},
        {"1/1/0001", 1, 1, 1},
        {"12/31/9999", 9999, 12, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToDate(QString::fromLatin1(c.text)), EncodeDate(c.y, c.m, c.d)) << c.text;
    // A date without a year takes the current year.
    EXPECT_EQ(StrToDate(QStringLiteral("3/4")), EncodeDate(CurrentYear(), 3, 4));

    // The field order comes from ShortDateFormat rather than being fixed; the iso case writes the
    // month as lowercase mm and is still read year-month-day.
    TFormatSettings german = TFormatSettings::USEnglish();
    german.DateSeparator = u'.';
    german.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    EXPECT_EQ(StrToDate(QStringLiteral("15.12.2026"), german), EncodeDate(2026, 12, 15));
    TFormatSettings iso = TFormatSettings::USEnglish();
    iso.DateSeparator = u'-';
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(StrToDate(QStringLiteral("2026-12-15"), iso), EncodeDate(2026, 12, 15));
}

TEST(Parse, TwoDigitYearsFollowTheCenturyWindow)
{
    // With window 50, base is now-50. The year is base's century plus yy, moved up a century when
    // that falls below base, so it lands in [base, base+100). For example, a yy equal to base's
    // last two digits gives base itself, and a yy one lower gives base+99.
    TFormatSettings s = TFormatSettings::USEnglish();
    const int now = CurrentYear();
    s.TwoDigitYearCenturyWindow = 50;
    const int base = now - 50;
    for (const int yy : {0, 25, 49, 50, 75, 99}) {
        int expected = base / 100 * 100 + yy;
        if (expected < base)
            expected += 100;
        EXPECT_EQ(StrToDate(QStringLiteral("1/1/%1").arg(yy, 2, 10, QChar(u'0')), s), EncodeDate(expected, 1, 1)) << yy;
        EXPECT_GE(expected, base);
        EXPECT_LT(expected, base + 100);
    }
    // With window 0 the two-digit year is put in the current century.
    s.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/99"), s), EncodeDate(now / 100 * 100 + 99, 1, 1));
    // Three digits are a year as written.
    EXPECT_EQ(StrToDate(QStringLiteral("1/1/099"), s), EncodeDate(99, 1, 1));
}

TEST(Parse, TimesTable)
{
    // An AM/PM marker may come before or after the time, in any case. 12 AM is hour 0 and 12 PM is
    // hour 12, a bare hour is allowed, and milliseconds follow a '.'.
    const struct {
        const char* text;
        int h, n, s, z;
    } cases[] = {
        {"14:30", 14, 30, 0, 0},
        {"14:30:15", 14, 30, 15, 0},
        {"14:30:15.250", 14, 30, 15, 250},
        {"2:05 PM", 14, 5, 0, 0},
        {"2:05 pm", 14, 5, 0, 0},
        {"12:00 AM", 0, 0, 0, 0},
        {"12:00 PM", 12, 0, 0, 0},
        {"AM 9:15", 9, 15, 0, 0},
        {" 9 ", 9, 0, 0, 0},
        {"9 PM", 21, 0, 0, 0},
        {"23:59:59.999", 23, 59, 59, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToTime(QString::fromLatin1(c.text)), EncodeTime(c.h, c.n, c.s, c.z)) << c.text;
}

TEST(Parse, DateTimesTable)
{
    // A date with a time adds the day count and the day fraction. For the day before the zero day,
    // 6:00 is 0.25 of a day and the expected value is -1.25, not -0.75, so the fraction extends
    // away from zero.
    const TDateTime day = EncodeDate(2026, 12, 15);
    EXPECT_EQ(StrToDateTime(QStringLiteral("12/15/2026 2:05:09 PM")), day + EncodeTime(14, 5, 9, 0));
    EXPECT_EQ(StrToDateTime(QStringLiteral("12/15/2026")), day);
    EXPECT_EQ(StrToDateTime(QStringLiteral("14:30")), EncodeTime(14, 30, 0, 0));
    EXPECT_EQ(StrToDateTime(QStringLiteral("12/29/1899 6:00")), -1.25);
}

TEST(Parse, MalformedDatesAndTimesRaise)
{
    const auto toDate = [](const QString& t) { return StrToDate(t); };
    const auto toTime = [](const QString& t) { return StrToTime(t); };
    const auto toDateTime = [](const QString& t) { return StrToDateTime(t); };
    // StrToDate rejects a trailing time, February 29 in a non-leap year, month or day 0, year 0,
    // five-digit years and separators other than the configured one.
    for (const char* text : {"", "x", "12", "12/", "13/1/2026", "2/29/2026", "0/1/2026", "1/32/2026", "1/1/0000",
             "1/1/10000", "12/15/20261", "12/15/2026 x", "12-15-2026", "12/15/2026/", "12/15/2026 14:30"}) {
        ExpectConvertError(toDate, QString::fromLatin1(text), QStringLiteral("date"));
    }
    // Hour 24, minute or second 60, four-digit milliseconds, an hour above 12 with a marker, and 0
    // with AM are all rejected.
    for (const char* text : {"", "x", "24:00", "12:60", "12:30:60", "12:30:15.1000", "13:00 PM", "0:30 AM",
             "12:", "12::30", "12:30 XM", "12/15/2026", "99999"}) {
        ExpectConvertError(toTime, QString::fromLatin1(text), QStringLiteral("time"));
    }
    // StrToDateTime names its kind "date and time", and a bad date or time part fails the whole
    // text.
    for (const char* text : {"", "x", "12/15/2026 25:00", "12/15/2026 x", "2/30/2026 1:00", "1:00 1:00"})
        ExpectConvertError(toDateTime, QString::fromLatin1(text), QStringLiteral("date and time"));
    // value must still be 7 after all three Try calls fail.
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToDate(QStringLiteral("nope"), value));
    EXPECT_FALSE(TryStrToTime(QStringLiteral("nope"), value));
    EXPECT_FALSE(TryStrToDateTime(QStringLiteral("nope"), value));
    EXPECT_EQ(value, 7);
}
