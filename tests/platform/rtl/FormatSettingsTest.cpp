/*
 * Checks the format-settings record that the formatting and parsing routines read. It covers a
 * fixed US English preset, the process-wide current settings with their getter and setter, and
 * records built from a given locale or from the system locale. The preset and the locale-built
 * record differ in some fields: the preset's short date format is M/d/yyyy, while the en-US locale
 * gives M/d/yy. A test that changes the process-wide settings restores them before it returns,
 * because later tests read them.
 */
#include "platform/rtl/FormatSettings.h"

#include <QLocale>

#include <gtest/gtest.h>

TEST(FormatSettings, USEnglishIsFixed)
{
    // Every expected value is a literal, so the preset must come out the same whatever the host
    // locale is.
    const TFormatSettings s = TFormatSettings::USEnglish();
    EXPECT_EQ(s.DecimalSeparator, u'.');
    EXPECT_EQ(s.ThousandSeparator, u',');
    EXPECT_EQ(s.CurrencyString, QStringLiteral("$"));
    EXPECT_EQ(s.CurrencyFormat, 0);
    EXPECT_EQ(s.NegCurrFormat, 0);
    EXPECT_EQ(s.CurrencyDecimals, 2);
    EXPECT_EQ(s.DateSeparator, u'/');
    EXPECT_EQ(s.TimeSeparator, u':');
    EXPECT_EQ(s.ShortDateFormat, QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(s.LongDateFormat, QStringLiteral("dddd, MMMM d, yyyy"));
    EXPECT_EQ(s.LongTimeFormat, QStringLiteral("h:mm:ss AMPM"));
    // The name arrays are indexed from zero with January and Sunday first, so index 11 is December
    // and index 6 is Saturday.
    EXPECT_EQ(s.ShortMonthNames[0], QStringLiteral("Jan"));
    EXPECT_EQ(s.LongMonthNames[11], QStringLiteral("December"));
    EXPECT_EQ(s.ShortDayNames[0], QStringLiteral("Sun"));
    EXPECT_EQ(s.LongDayNames[6], QStringLiteral("Saturday"));
    EXPECT_EQ(s.TimeAMString, QStringLiteral("AM"));
    EXPECT_EQ(s.TimePMString, QStringLiteral("PM"));
}

TEST(FormatSettings, TestProgramsRunWithUSEnglish)
{
    // The test program is expected to start with the process-wide settings equal to the US English
    // preset, so no other test's expected text depends on the host machine.
    EXPECT_EQ(FormatSettings().ShortDateFormat, TFormatSettings::USEnglish().ShortDateFormat);
    EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
}

TEST(FormatSettings, SetterReplacesTheProcessWideSettings)
{
    // The current settings are saved and put back at the end, so later tests still see a '.'
    // decimal separator; EXPECT does not stop the test, so the restore runs even when a check
    // fails.
    const TFormatSettings saved = FormatSettings();
    TFormatSettings german = saved;
    german.DecimalSeparator = u',';
    SetFormatSettings(german);
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    SetFormatSettings(saved);
    EXPECT_EQ(FormatSettings().DecimalSeparator, u'.');
}

TEST(FormatSettings, LocaleSettingsFollowTheLocale)
{
    // These values come from the locale data rather than the preset, which is why the short date
    // here has a two-digit year.
    const TFormatSettings us = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.DecimalSeparator, u'.');
    EXPECT_EQ(us.ThousandSeparator, u',');
    EXPECT_EQ(us.CurrencyString, QStringLiteral("$"));
    EXPECT_EQ(us.CurrencyFormat, 0);
    EXPECT_EQ(us.CurrencyDecimals, 2);
    EXPECT_EQ(us.DateSeparator, u'/');
    EXPECT_EQ(us.TimeSeparator, u':');
    EXPECT_EQ(us.ShortDateFormat, QStringLiteral("M/d/yy"));
    EXPECT_EQ(us.ShortTimeFormat, QStringLiteral("h:mm AMPM"));
    EXPECT_EQ(us.LongMonthNames[0], QStringLiteral("January"));
    EXPECT_EQ(us.LongDayNames[0], QStringLiteral("Sunday"));
    EXPECT_EQ(us.TimeAMString, QStringLiteral("AM"));

    const TFormatSettings de = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.DecimalSeparator, u',');
    EXPECT_EQ(de.ThousandSeparator, u'.');
    EXPECT_EQ(de.CurrencyString, QStringLiteral("\u20ac"));
    // For German, CurrencyFormat 3 and NegCurrFormat 8 are the expected codes; the Format tests
    // show CurrencyFormat 3 putting the currency string after the number with a space.
    EXPECT_EQ(de.CurrencyFormat, 3);
    EXPECT_EQ(de.NegCurrFormat, 8);
    EXPECT_EQ(de.DateSeparator, u'.');
    EXPECT_EQ(de.ShortDateFormat, QStringLiteral("dd.MM.yy"));
    EXPECT_EQ(de.ShortTimeFormat, QStringLiteral("hh:mm"));
    // Index 1 of the day names is Monday, following the Sunday-first order, and index 2 of the
    // month names is the third month.
    EXPECT_EQ(de.LongDayNames[1], QStringLiteral("Montag"));
    EXPECT_EQ(de.ShortMonthNames[2], QStringLiteral("M\u00e4rz"));
}

TEST(FormatSettings, SystemLocaleFillsEveryField)
{
    // The system locale differs between machines, so only presence is checked: separators must be
    // non-null and formats and names non-empty, never exact values.
    const TFormatSettings s = TFormatSettings::FromSystemLocale();
    EXPECT_FALSE(s.DecimalSeparator.isNull());
    EXPECT_FALSE(s.DateSeparator.isNull());
    EXPECT_FALSE(s.TimeSeparator.isNull());
    EXPECT_FALSE(s.ShortDateFormat.isEmpty());
    EXPECT_FALSE(s.LongTimeFormat.isEmpty());
    // Each entry of the long month names and the short day names must be filled in.
    for (const QString& name : s.LongMonthNames)
        EXPECT_FALSE(name.isEmpty());
    for (const QString& name : s.ShortDayNames)
        EXPECT_FALSE(name.isEmpty());
}
