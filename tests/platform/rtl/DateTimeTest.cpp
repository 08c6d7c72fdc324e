/*
 * Tests the TDateTime calendar: a double whose whole part counts days from 30 December 1899 and
 * whose fraction is the time of day. EncodeDate and EncodeTime build values and throw
 * EConvertError with fixed messages on bad input, while DecodeDate and DecodeTime take values
 * apart. ComposeDateTime joins a day and a time so that before day 0 the time still runs forward.
 * Two loops check the calendar against QDate on every day of years 1 to 9999, and the rest covers
 * weekdays, leap years, QDateTime conversion and the clock.
 */
#include "platform/rtl/DateTime.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Holds one decoded date so that the tests can compare year, month and day separately.
struct Ymd {
    int y, m, d;
};

// Wraps DecodeDate so that a value can be decoded in one expression. The fields start at zero,
// which is what an out-of-range value leaves.
Ymd DateOf(TDateTime value)
{
    Ymd r{};
    DecodeDate(value, r.y, r.m, r.d);
    return r;
}

} // namespace

TEST(DateTime, EncodeDateCountsDaysFrom30December1899)
{
    // 1 March 1900 is day 61 because 1900 is not a leap year: 2 days to 1 January, plus 31 for
    // January and 28 for February.
    const struct {
        int y, m, d;
        double expected;
    } cases[] = {
        {1899, 12, 30, 0},
        {1899, 12, 31, 1},
        {1900, 1, 1, 2},
        {1900, 3, 1, 61},
        {2000, 1, 1, 36526},
        {2026, 12, 15, 46371},
        {1899, 12, 29, -1},
        {1, 1, 1, -693593},
        {9999, 12, 31, 2958465},
    };
    // Each row is checked both ways: encoding gives the day number, and decoding that day number
    // gives back the date.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.expected) << c.y << '-' << c.m << '-' << c.d;
        const Ymd back = DateOf(c.expected);
        EXPECT_EQ(back.y, c.y);
        EXPECT_EQ(back.m, c.m);
        EXPECT_EQ(back.d, c.d);
    }
}

TEST(DateTime, EncodeRefusesInvalidArguments)
{
    // The bad dates cover 29 February in a common year and in 1900, months 0 and 13, day 31 of a
    // 30-day month, day 0, and years outside 1 to 9999.
    const int badDates[][3] = {{2026, 2, 29}, {1900, 2, 29}, {2026, 13, 1}, {2026, 0, 1}, {2026, 4, 31}, {0, 1, 1},
        {10000, 1, 1}, {2026, 1, 0}, {-5, 1, 1}};
    // Each bad date must throw EConvertError carrying the date message; a call that returns
    // instead is reported with the date.
    for (const auto& d : badDates) {
        try {
            EncodeDate(d[0], d[1], d[2]);
            ADD_FAILURE() << d[0] << '-' << d[1] << '-' << d[2];
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid argument to date encode"));
        }
    }
    // 2024 is a leap year, so its 29 February encodes instead of throwing.
    EXPECT_EQ(EncodeDate(2024, 2, 29), 45351);
    // Each time field is refused at one past its largest value, and a negative hour is refused
    // too.
    const int badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& t : badTimes) {
        try {
            EncodeTime(t[0], t[1], t[2], t[3]);
            ADD_FAILURE() << t[0] << ':' << t[1] << ':' << t[2] << '.' << t[3];
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Invalid argument to time encode"));
        }
    }
}

TEST(DateTime, TimeIsTheFractionOfADay)
{
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    // 1e-10 of a day is under a microsecond, so the millisecond fields read the next midnight. A
    // negative value keeps its fraction as a forward time, so -1.25 reads 06:00, and 0.75 of a day
    // is 18:00.
    const struct {
        double value;
        int h, n, s, z;
    } cases[] = {
        {0.5, 12, 0, 0, 0},
        {EncodeTime(23, 59, 59, 999), 23, 59, 59, 999},
        {EncodeTime(13, 45, 30, 250), 13, 45, 30, 250},
        {1.0 - 1e-10, 0, 0, 0, 0}, // rounds to the next midnight
        {-1.25, 6, 0, 0, 0},
        {46371.75, 18, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int h, n, s, z;
        DecodeTime(c.value, h, n, s, z);
        EXPECT_EQ(h, c.h) << c.value;
        EXPECT_EQ(n, c.n) << c.value;
        EXPECT_EQ(s, c.s) << c.value;
        EXPECT_EQ(z, c.z) << c.value;
    }
}

TEST(DateTime, NegativeValuesKeepTheTimeForward)
{
    // -1.25 is 29 December 1899, 06:00.
    const Ymd d = DateOf(-1.25);
    EXPECT_EQ(d.y, 1899);
    EXPECT_EQ(d.m, 12);
    EXPECT_EQ(d.d, 29);
    // For a negative day ComposeDateTime subtracts the time, so day -1 with 0.25 gives -1.25;
    // plain addition would give -0.75, a different value.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), -1.25);
    // From day 0 onward the time is added, so 2 plus 0.25 gives 2.25.
    EXPECT_EQ(ComposeDateTime(EncodeDate(1900, 1, 1), EncodeTime(6, 0, 0, 0)), 2.25);
    // 23:59:59.9999 on day 1 carries into day 2.
    const Ymd carried = DateOf(1.0 + 0.99999999999);
    // Day 2 is 1 January 1900, as in the encoding table, so the carried value must decode to that
    // date.
    EXPECT_EQ(carried.d, 1);
    EXPECT_EQ(carried.m, 1);
    EXPECT_EQ(carried.y, 1900);
}

TEST(DateTime, DecodeOutsideTheCalendarGivesZeros)
{
    // NaN, infinity, the day before 1 January of year 1 (-693594), the day after 31 December 9999
    // (2958466) and 1e300 all lie outside the calendar.
    for (const double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -693594.0, 2958466.0, 1e300}) {
        const Ymd d = DateOf(bad);
        EXPECT_EQ(d.y, 0) << bad;
        EXPECT_EQ(d.m, 0) << bad;
        EXPECT_EQ(d.d, 0) << bad;
    }
}

// DecodeDate computes the calendar itself; every day of the years 1 to 9999, each with
// a time, must decode as QDate does, and the days just outside give zeros.
TEST(DateTime, DecodeDateAgreesWithQDateOnEveryDay)
{
    const QDate zero(1899, 12, 30);
    // Day numbers are Julian day differences from 30 December 1899, so first is -693593 and last
    // is 2958465, matching the encoding table.
    const qint64 first = QDate(1, 1, 1).toJulianDay() - zero.toJulianDay();
    const qint64 last = QDate(9999, 12, 31).toJulianDay() - zero.toJulianDay();
    int mismatches = 0;
    // The loop stops after five mismatches, so a broken calendar reports a few days instead of
    // millions.
    for (qint64 day = first; day <= last && mismatches < 5; ++day) {
        const QDate expected = zero.addDays(day);
        // Adding 0.75 puts 18:00 on every day, so the check also covers a time part, which runs
        // forward on negative days too.
        const TDateTime value = ComposeDateTime(static_cast<double>(day), 0.75);
        const Ymd d = DateOf(value);
        if (d.y != expected.year() || d.m != expected.month() || d.d != expected.day()) {
            ADD_FAILURE() << "day " << day << ": " << d.y << '-' << d.m << '-' << d.d << ", expected "
                          << expected.toString(Qt::ISODate).toStdString();
            ++mismatches;
        }
    }
    // One day past each end must decode to zeros.
    for (const double outside : {static_cast<double>(first - 1), static_cast<double>(last + 1)}) {
        const Ymd d = DateOf(outside);
        EXPECT_EQ(d.y, 0) << outside;
        EXPECT_EQ(d.m, 0) << outside;
        EXPECT_EQ(d.d, 0) << outside;
    }
}

// EncodeDate computes the day itself too; every day of the years 1 to 9999 must encode
// to QDate's day number.
TEST(DateTime, EncodeDateAgreesWithQDateOnEveryDay)
{
    const QDate zero(1899, 12, 30);
    int mismatches = 0;
    for (QDate date(1, 1, 1); date.year() <= 9999 && mismatches < 5; date = date.addDays(1)) {
        const double expected = static_cast<double>(zero.daysTo(date));
        TDateTime value = 0;
        // TryEncodeDate reports failure instead of throwing, so a valid date that is refused also
        // counts as a mismatch.
        if (!TryEncodeDate(date.year(), date.month(), date.day(), value) || value != expected) {
            ADD_FAILURE() << date.toString(Qt::ISODate).toStdString() << ": " << value << ", expected " << expected;
            ++mismatches;
        }
    }
}

TEST(DateTime, DayOfWeekStartsOnSunday)
{
    // DayOfWeek numbers Sunday as 1 through Saturday as 7.
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7); // Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 31)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 15)), 3); // Tuesday
    // ComposeDateTime places noon on 24 December 1899 at -6.5, still that Sunday. Adding 0.5 to -6
    // instead gives -5.5, whose whole part -5 is the Monday.
    EXPECT_EQ(DayOfWeek(ComposeDateTime(EncodeDate(1899, 12, 24), 0.5)), 1);
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 24) + 0.5), 2); // -5.5 is Monday noon
    EXPECT_EQ(DayOfWeek(EncodeDate(1, 1, 1)), 2);            // Monday (proleptic Gregorian)
}

TEST(DateTime, LeapYears)
{
    // Years divisible by 4 are leap years, except centuries, which are leap only when divisible by
    // 400; 2000 and 1900 show both cases.
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2026));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
}

TEST(DateTime, ConvertsToAndFromQDateTime)
{
    const QDateTime qt(QDate(2026, 12, 15), QTime(13, 45, 30, 250));
    const TDateTime value = QDateTimeToDateTime(qt);
    // EXPECT_DOUBLE_EQ allows a few units in the last place for the conversion, but the way back
    // must give the same QDateTime exactly.
    EXPECT_DOUBLE_EQ(value, EncodeDate(2026, 12, 15) + EncodeTime(13, 45, 30, 250));
    EXPECT_EQ(DateTimeToQDateTime(value), qt);

    const QDateTime early(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_EQ(QDateTimeToDateTime(early), -1.25);
    EXPECT_EQ(DateTimeToQDateTime(-1.25), early);

    // An invalid QDateTime converts to 0.0, while NaN, or a day beyond 31 December 9999, converts
    // to an invalid QDateTime.
    EXPECT_EQ(QDateTimeToDateTime(QDateTime()), 0.0);
    EXPECT_FALSE(DateTimeToQDateTime(std::nan("")).isValid());
    EXPECT_FALSE(DateTimeToQDateTime(1e7).isValid());
}

TEST(DateTime, NowDateAndTimeAgree)
{
    const TDateTime now = Now();
    const TDateTime today = Date();
    // Date is a whole day number with no time part.
    EXPECT_EQ(today, std::trunc(today));
    EXPECT_LE(std::fabs(now - today), 1.0 + 1e-6);
    const TDateTime time = Time();
    EXPECT_GE(time, 0.0);
    EXPECT_LT(time, 1.0);
    // The clock must agree with QDateTime's local time within an hour.
    EXPECT_NEAR(QDateTimeToDateTime(QDateTime::currentDateTime()), now, 1.0 / 24);
}
