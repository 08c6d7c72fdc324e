/*
 * Tests FormatDateTime, which expands a pattern of marker letters against a TDateTime and a
 * TFormatSettings, together with the DateToStr, TimeToStr and DateTimeToStr shortcuts. The pattern
 * table pins each marker and its repeat counts under the US English settings. The later tests swap
 * separators, names and the short date format. The last test compares DateToStr with the "ddddd"
 * pattern over many formats, values and separator pairs, since both must give the same text.
 */
#include "platform/rtl/DateFormat.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Tuesday 15 December 2026, 14:05:09.045.
TDateTime Afternoon() { return EncodeDate(2026, 12, 15) + EncodeTime(14, 5, 9, 45); }

// Saturday 3 January 2026, 00:30:00.
TDateTime EarlyMorning() { return EncodeDate(2026, 1, 3) + EncodeTime(0, 30, 0, 0); }

} // namespace

TEST(DateFormat, PatternTable)
{
    // A marker's count picks its form. d is the day and dd gives two digits; ddd and dddd are the
    // short and long day names; ddddd and dddddd are the short and long date. "c" with no time
    // part, and the empty pattern, give the date alone. y gives two year digits, while yyy already
    // gives four. am/pm and a/p copy the pattern's case, while ampm writes the settings' strings.
    const struct {
        const char* format;
        TDateTime value;
        const char* text;
    } cases[] = {
        {"dddd, mmmm d, yyyy hh:nn", Afternoon(), "Tuesday, December 15, 2026 14:05"},
        {"h:nn am/pm", Afternoon(), "2:05 pm"}, {"h:nn AM/PM", EarlyMorning(), "12:30 AM"},
        {"h:nn Am/Pm", Afternoon(), "2:05 Pm"}, {"hh:nn a/p", Afternoon(), "02:05 p"},
        {"h:nn A/P", EarlyMorning(), "12:30 A"}, {"h:nn ampm", Afternoon(), "2:05 PM"},
        {"hh:mm", Afternoon(), "14:05"}, // m after h is minutes
        {"h:mm:ss", Afternoon(), "14:05:09"}, {"hh \"o'clock\" mm", Afternoon(), "14 o'clock 05"},
        {"d/m/yy", Afternoon(), "15/12/26"}, {"dd/mm/yyyy", EarlyMorning(), "03/01/2026"},
        {"ddd d mmm", EarlyMorning(), "Sat 3 Jan"}, {"yyy", EarlyMorning(), "2026"}, {"y", EarlyMorning(), "26"},
        {"ddddd", Afternoon(), "12/15/2026"}, {"dddddd", Afternoon(), "Tuesday, December 15, 2026"},
        {"c", Afternoon(), "12/15/2026 2:05:09 PM"}, {"c", EncodeDate(2026, 12, 15), "12/15/2026"},
        {"", EncodeDate(2026, 12, 15), "12/15/2026"}, {"t", Afternoon(), "2:05 PM"},
        {"tt", EarlyMorning(), "12:30:00 AM"}, {"n:s.z", Afternoon(), "5:9.45"},
        {"nn:ss.zzz", Afternoon(), "05:09.045"}, {"hh:nn:ss:zzz", Afternoon(), "14:05:09:045"},
        {"e gg", Afternoon(), "2026 A.D."}, {"'Date:' yyyy-mm-dd", Afternoon(), "Date: 2026-12-15"},
        {"\"d m y\"", Afternoon(), "d m y"}, {"h 'h'", Afternoon(), "14 h"}, // quoted marker letters are text
        {"xqw", Afternoon(), "xqw"}, {"xyz", Afternoon(), "x2645"},          // y and z are year and milliseconds
        {"DD.MM.YYYY", Afternoon(), "15.12.2026"},
        {"d/m/yy", ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0)), "29/12/99"},
        {"hh:nn", -1.25, "06:00"}, {"yyyy/yy/e/ee", EncodeDate(99, 3, 4), "0099/99/99/99"},
        {"yy e ee", EncodeDate(2005, 3, 4), "05 2005 2005"}, {"z zzz", EncodeTime(0, 0, 0, 5), "5 005"},
        {"zzzz", EncodeTime(0, 0, 0, 250), "250"}, {"mmmmm ddd", EarlyMorning(), "January Sat"},
        {"d. mmmm yyyy '\xc3\xa9t\xc3\xa9' \xc3\xbc", Afternoon(), "15. December 2026 \xc3\xa9t\xc3\xa9 \xc3\xbc"},
        {"A/P am ampmx", Afternoon(), "P a12 PMx"}, // a lone a is text; the m after it a month
        {"hh AM/", Afternoon(), "14 A12/"},         // no complete marker: 24-hour
    };
    // Formats are read as UTF-8, so the accented row checks that characters beyond ASCII pass
    // through unchanged. The format is printed to name a failing row.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text)) << c.format;
}

TEST(DateFormat, SeparatorsAndNamesComeFromTheSettings)
{
    // Only the fields below change. In the result, '/' writes DateSeparator, ':' writes
    // TimeSeparator, mmmm reads LongMonthNames at index 11 for December, and ampm writes
    // TimePMString and turns hh into 02.
    TFormatSettings s = TFormatSettings::USEnglish();
    s.DateSeparator = u'.';
    s.TimeSeparator = u'h';
    s.LongMonthNames[11] = QStringLiteral("Dezember");
    s.TimePMString = QStringLiteral("nachm.");
    EXPECT_EQ(FormatDateTime(QStringLiteral("d/m/yyyy hh:nn ampm mmmm"), Afternoon(), s),
        QStringLiteral("15.12.2026 02h05 nachm. Dezember"));
}

TEST(DateFormat, SelfReferringSettingsStopExpanding)
{
    TFormatSettings s = TFormatSettings::USEnglish();
    // The short date format names ddddd itself; the expected two bars and no digits show that the
    // expansion ends.
    s.ShortDateFormat = QStringLiteral("ddddd|");
    EXPECT_EQ(FormatDateTime(QStringLiteral("ddddd"), Afternoon(), s), QStringLiteral("||"));
}

TEST(DateFormat, DateToStrTimeToStrDateTimeToStr)
{
    // Under the default settings the short date is month/day/four-digit year, and times are
    // written as h:nn:ss with AM or PM.
    EXPECT_EQ(DateToStr(Afternoon()), QStringLiteral("12/15/2026"));
    EXPECT_EQ(TimeToStr(Afternoon()), QStringLiteral("2:05:09 PM"));
    EXPECT_EQ(DateTimeToStr(Afternoon()), QStringLiteral("12/15/2026 2:05:09 PM"));
    // Midnight has no time part, so DateTimeToStr writes the date alone.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2000, 2, 29)), QStringLiteral("2/29/2000"));
    // 0.5 is noon on day 0, and TimeToStr writes only the time.
    EXPECT_EQ(TimeToStr(0.5), QStringLiteral("12:00:00 PM"));
}

// DateToStr writes the short date without reading "ddddd" first; it must answer what that
// pattern gives, for dates before 1900 and before day 0, times of day, and short date
// formats that show times, names or nothing, or name themselves; and the patterns it
// writes from their steps: every count of y and m, one or two d, in either case,
// separators, other letters and characters beyond ASCII.
TEST(DateFormat, DateToStrAgreesWithTheShortDatePattern)
{
    // The values cover day 0, a time before day 0, a negative date with a time, the first and last
    // days of the calendar, a time with no date, a date before 1900 and a leap day.
    const TDateTime values[] = {0.0, -0.5, -1.25, -693593.0, 1.0, 0.75, EncodeDate(1, 1, 1), EncodeDate(1899, 12, 29),
        EncodeDate(1850, 2, 28) + EncodeTime(23, 59, 59, 999), Afternoon(), EarlyMorning(), EncodeDate(9999, 12, 31),
        EncodeDate(2000, 2, 29) + EncodeTime(12, 0, 0, 0)};
    // The formats include unusual marker counts, upper case, quoted text, a self-naming format,
    // formats with times and names, an empty one, and bytes above 0x7F read as Latin-1.
    const char* const formats[] = {"m/d/yyyy", "dd.mm.yy", "yyyy-mm-dd", "", "ddd dd mmm yyyy hh:nn am/pm", "c",
        "ddddd|", "dddddd t", "'on' dddd", "y", "yyy", "yyyyy", "M/D/YY", "D-M-Y", "yyyymmdd", "yyyy:mm", "d. m. yyyy",
        "dd/mm h", "mm/dd/yy x", "d/mmm", "d MMM yyyy", "mmmm d, yyyy", "dd-mmmmm-yy", "\"d\"/m",
        "\xe9"
        "d/m\xe9",
        "m/ddd", "yy-mm-dd ampm"};
    const std::pair<QChar, QChar> separators[] = {{u'/', u':'}, {u'.', u'-'}};
    // Two separator pairs check that DateToStr puts the settings' separators where the pattern
    // does.
    for (const auto& [date, time] : separators)
        for (const char* format : formats) {
            // The settings are rebuilt for every format, so no change carries over to the next
            // one.
            TFormatSettings s = TFormatSettings::USEnglish();
            s.DateSeparator = date;
            s.TimeSeparator = time;
            s.ShortDateFormat = QString::fromLatin1(format);
            for (const TDateTime value : values)
                EXPECT_EQ(DateToStr(value, s), FormatDateTime(QStringLiteral("ddddd"), value, s))
                    << format << " " << value;
        }
    // Under the default settings a date before 1900 keeps all four year digits.
    EXPECT_EQ(DateToStr(EncodeDate(1850, 2, 28)), QStringLiteral("2/28/1850"));
    // -1.25 is 29 December 1899 at 06:00, and only the date is written.
    EXPECT_EQ(DateToStr(-1.25), QStringLiteral("12/29/1899"));
}
