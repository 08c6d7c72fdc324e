// The locale settings that formatting and parsing read.
#include "platform/rtl/FormatSettings.h"

#include <QLocale>

namespace {

// Turns a Qt date or time pattern into the FormatDateTime pattern language: the
// letters mostly agree; 'H' is 'h' (12-hour display follows an am/pm marker), the
// am/pm marker becomes ampm, and the time-zone letter has no counterpart.
QString FromQtPattern(const QString& pattern)
{
    // "HH:mm:ss t" gives "hh:mm:ss", and "h:mm AP" gives "h:mm AMPM".
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            const QString text = pattern.mid(i + 1, stop - i - 1);
            // A doubled apostrophe, which Qt reads as a literal apostrophe, stays as "''"; other
            // quoted text is wrapped in double quotes.
            out += text.isEmpty() ? QStringLiteral("''") : u'"' + text + u'"';
            i = stop;
        } else if (c == u'H') {
            out += u'h';
        } else if (c == u'A' || c == u'a') {
            if (i + 1 < pattern.size() && (pattern.at(i + 1) == u'P' || pattern.at(i + 1) == u'p'))
                ++i;
            out += QStringLiteral("AMPM");
        } else if (c == u't') {
            // The blanks before the dropped zone letter are dropped with it.
            while (!out.isEmpty() && out.back() == u' ')
                out.chop(1);
        } else {
            out += c;
        }
    }
    // Blanks left at either end, for example by a leading zone letter, are removed.
    return out.trimmed();
}

// The first character of a pattern that is neither a pattern letter nor a blank.
QChar SeparatorOf(const QString& pattern, QChar fallback)
{
    // Each apostrophe toggles quoting, so quoted text never gives the separator. "dd.MM.yyyy"
    // gives '.', and a pattern of only letters and blanks gives the fallback.
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && !c.isLetter() && c != u' ')
            return c;
    }
    return fallback;
}

// Settings hold single characters, so a longer locale string keeps its first one.
QChar FirstChar(const QString& text, QChar fallback) { return text.isEmpty() ? fallback : text.at(0); }

// The placement of the currency symbol in the locale's text for 1 and -1.
void CurrencyLayout(const QLocale& locale, TFormatSettings& s)
{
    // The index is the NegCurrFormat code, with "$" for the symbol and "1" for the amount;
    // USEnglish's 0 is "($1)".
    static const char* const kNegative[16] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-", "-1 $", "-$ 1",
        "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};
    const auto shape = [&locale](double value) {
        // The placeholder "$" and zero decimals reduce the text to symbol, digit, blanks and sign,
        // so it can be matched against fixed shapes.
        QString text = locale.toCurrencyString(value, QStringLiteral("$"), 0);
        // Non-breaking and narrow non-breaking spaces count as blanks, and U+2212 and the locale's
        // minus sign count as '-'.
        text.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' ');
        text.replace(QChar(0x2212), u'-').replace(locale.negativeSign(), QStringLiteral("-"));
        return text;
    };
    const QString positive = shape(1.0);
    // "$1" and every shape not listed give 0, the code USEnglish uses.
    if (positive == QLatin1String("1$"))
        s.CurrencyFormat = 1;
    else if (positive == QLatin1String("$ 1"))
        s.CurrencyFormat = 2;
    else if (positive == QLatin1String("1 $"))
        s.CurrencyFormat = 3;
    else
        s.CurrencyFormat = 0;
    const QString negative = shape(-1.0);
    // A negative shape not in the table gives 1, "-$1".
    s.NegCurrFormat = 1;
    for (int i = 0; i < 16; ++i) {
        if (negative == QLatin1String(kNegative[i]))
            s.NegCurrFormat = i;
    }
    // Decimals are the digits after the locale's decimal point in its currency text for 1: "1.00"
    // gives 2, and a text with no point gives 0.
    const QString amount = locale.toCurrencyString(1.0, QString());
    const qsizetype point = amount.indexOf(locale.decimalPoint());
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < amount.size() && amount.at(i).isDigit(); ++i)
            ++decimals;
    }
    s.CurrencyDecimals = decimals;
}

TFormatSettings& Current()
{
    // Built from the system locale on first use only; after that only SetFormatSettings changes
    // it.
    static TFormatSettings settings = TFormatSettings::FromSystemLocale();
    return settings;
}

} // namespace

TFormatSettings TFormatSettings::USEnglish()
{
    TFormatSettings s;
    s.DecimalSeparator = u'.';
    s.ThousandSeparator = u',';
    s.CurrencyString = QStringLiteral("$");
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 0;
    s.CurrencyDecimals = 2;
    s.DateSeparator = u'/';
    s.TimeSeparator = u':';
    s.ShortDateFormat = QStringLiteral("M/d/yyyy");
    s.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
    s.ShortTimeFormat = QStringLiteral("h:mm AMPM");
    s.LongTimeFormat = QStringLiteral("h:mm:ss AMPM");
    s.ShortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    s.LongMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"),
        QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"),
        QStringLiteral("December")};
    s.ShortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
        QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
    s.LongDayNames = {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"),
        QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
    s.TimeAMString = QStringLiteral("AM");
    s.TimePMString = QStringLiteral("PM");
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

// Builds new settings on each call and does not touch the stored ones.
TFormatSettings TFormatSettings::FromSystemLocale() { return FromLocale(QLocale::system()); }

TFormatSettings TFormatSettings::FromLocale(const QLocale& locale)
{
    TFormatSettings s;
    s.DecimalSeparator = FirstChar(locale.decimalPoint(), u'.');
    s.ThousandSeparator = FirstChar(locale.groupSeparator(), u',');
    s.CurrencyString = locale.currencySymbol();
    CurrencyLayout(locale, s);
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);
    // The separators are read from the Qt patterns before those are converted.
    s.DateSeparator = SeparatorOf(shortDate, u'/');
    s.TimeSeparator = SeparatorOf(shortTime, u':');
    s.ShortDateFormat = FromQtPattern(shortDate);
    s.LongDateFormat = FromQtPattern(locale.dateFormat(QLocale::LongFormat));
    s.ShortTimeFormat = FromQtPattern(shortTime);
    s.LongTimeFormat = FromQtPattern(longTime);
    for (int m = 0; m < 12; ++m) {
        // Index m holds month m + 1.
        s.ShortMonthNames[m] = locale.monthName(m + 1, QLocale::ShortFormat);
        s.LongMonthNames[m] = locale.monthName(m + 1, QLocale::LongFormat);
    }
    for (int d = 0; d < 7; ++d) {
        // Qt numbers the days from Monday (1) to Sunday (7).
        const int qtDay = d == 0 ? 7 : d;
        s.ShortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat);
        s.LongDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    s.TimeAMString = locale.amText();
    s.TimePMString = locale.pmText();
    s.TwoDigitYearCenturyWindow = 50;
    return s;
}

// Returns a reference to the stored settings, so a later SetFormatSettings shows through it.
const TFormatSettings& FormatSettings() { return Current(); }

// Replaces the stored settings; the default arguments of the formatting functions read them again
// on each call.
void SetFormatSettings(const TFormatSettings& settings) { Current() = settings; }
