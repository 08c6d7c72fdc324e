// The locale settings that formatting and parsing read.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <array>

// The locale settings that formatting and parsing read. Date and time formats use the
// FormatDateTime pattern language; day names start with Sunday.
struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QString CurrencyString;
    // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $".
    int CurrencyFormat = 0;
    // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $",
    // 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)".
    int NegCurrFormat = 0;
    int CurrencyDecimals = 2;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    std::array<QString, 12> ShortMonthNames;
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;
    std::array<QString, 7> LongDayNames;
    QString TimeAMString;
    QString TimePMString;
    // Two-digit years are read as falling within this many years before now and
    // 100 minus this many after; 0 puts them in the current century.
    int TwoDigitYearCenturyWindow = 50;

    // Fixed United States English settings, independent of the machine.
    static TFormatSettings USEnglish();
    // The settings of a locale, date and time patterns turned into FormatDateTime's.
    static TFormatSettings FromLocale(const QLocale& locale);
    // The settings of the process locale (QLocale::system()).
    static TFormatSettings FromSystemLocale();
};

// The process-wide settings, filled from the system locale on first use.
const TFormatSettings& FormatSettings();
void SetFormatSettings(const TFormatSettings& settings);
