#include "platform/rtl/DateFormat.h"

namespace {

// Nested formats (ddddd, c, t ...) expand at most this deep, so that settings whose
// formats name each other cannot recurse without end.
constexpr int kMaxNesting = 2;

bool StartsWithNoCase(const QString& text, qsizetype at, const char* word)
{
    const QString w = QString::fromLatin1(word);
    return text.mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0;
}

class DateWriter {
public:
    DateWriter(TDateTime value, const TFormatSettings& s) : FSettings(s)
    {
        DecodeDate(value, FYear, FMonth, FDay);
        DecodeTime(value, FHour, FMin, FSec, FMSec);
        FDayOfWeek = DayOfWeek(value);
        FHasTime = FHour != 0 || FMin != 0 || FSec != 0;
    }

    QString Write(const QString& format)
    {
        Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
        return FOut;
    }

private:
    static QString Padded(int value, int width)
    {
        return QString::number(value).rightJustified(width, u'0');
    }

    // Whether the hour at i is shown on the 12-hour clock: an am/pm marker comes later
    // in the pattern, before the next hour, outside quotes.
    static bool TwelveHour(const QString& f, qsizetype i)
    {
        QChar quote;
        for (; i < f.size(); ++i) {
            const QChar c = f.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'a' || c == u'A') {
                return StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p")
                    || StartsWithNoCase(f, i, "ampm");
            } else if (c == u'h' || c == u'H') {
                return false;
            }
        }
        return false;
    }

    void Append(const QString& f, int level)
    {
        if (level > kMaxNesting)
            return;
        QChar last;  // the last pattern letter, for the minutes after an hour
        qsizetype i = 0;
        while (i < f.size()) {
            const QChar start = f.at(i);
            QChar token = start.toUpper();
            if (token.unicode() < 'A' || token.unicode() > 'Z')
                token = QChar();
            if (token == u'M' && last == u'H')
                token = u'N';
            if (!token.isNull())
                last = token;
            qsizetype count = 1;
            const auto repeat = [&] {
                while (i + count < f.size() && f.at(i + count).toUpper() == start.toUpper())
                    ++count;
            };
            switch (token.unicode()) {
            case 'Y':
                repeat();
                FOut += count <= 2 ? Padded(FYear % 100, 2) : Padded(FYear, 4);
                break;
            case 'M':
                repeat();
                if (FMonth < 1)
                    break;
                if (count == 1)
                    FOut += QString::number(FMonth);
                else if (count == 2)
                    FOut += Padded(FMonth, 2);
                else if (count == 3)
                    FOut += FSettings.ShortMonthNames[FMonth - 1];
                else
                    FOut += FSettings.LongMonthNames[FMonth - 1];
                break;
            case 'D':
                repeat();
                if (count == 1)
                    FOut += QString::number(FDay);
                else if (count == 2)
                    FOut += Padded(FDay, 2);
                else if (count == 3 && FDayOfWeek > 0)
                    FOut += FSettings.ShortDayNames[FDayOfWeek - 1];
                else if (count == 4 && FDayOfWeek > 0)
                    FOut += FSettings.LongDayNames[FDayOfWeek - 1];
                else if (count == 5)
                    Append(FSettings.ShortDateFormat, level + 1);
                else if (count >= 6)
                    Append(FSettings.LongDateFormat, level + 1);
                break;
            case 'E':
                repeat();
                FOut += count == 1 ? QString::number(FYear) : Padded(FYear, 2);
                break;
            case 'G':
                repeat();
                FOut += QStringLiteral("A.D.");
                break;
            case 'H': {
                repeat();
                int hour = FHour;
                if (TwelveHour(f, i + count)) {
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                FOut += count == 1 ? QString::number(hour) : Padded(hour, 2);
                break;
            }
            case 'N':
                repeat();
                FOut += count == 1 ? QString::number(FMin) : Padded(FMin, 2);
                break;
            case 'S':
                repeat();
                FOut += count == 1 ? QString::number(FSec) : Padded(FSec, 2);
                break;
            case 'Z':
                repeat();
                FOut += count <= 2 ? QString::number(FMSec) : Padded(FMSec, 3);
                break;
            case 'T':
                repeat();
                Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
                break;
            case 'C':
                repeat();
                Append(FSettings.ShortDateFormat, level + 1);
                if (FHasTime) {
                    FOut += u' ';
                    Append(FSettings.LongTimeFormat, level + 1);
                }
                break;
            case 'A':
                count = Marker(f, i);
                break;
            default:
                count = Other(f, i);
                break;
            }
            i += count;
        }
    }

    // am/pm, a/p or ampm at i; a lone 'a' is literal. Returns the characters used.
    qsizetype Marker(const QString& f, qsizetype i)
    {
        const bool pm = FHour >= 12;
        if (StartsWithNoCase(f, i, "am/pm")) {
            FOut += f.mid(pm ? i + 3 : i, 2);
            return 5;
        }
        if (StartsWithNoCase(f, i, "a/p")) {
            FOut += f.at(pm ? i + 2 : i);
            return 3;
        }
        if (StartsWithNoCase(f, i, "ampm")) {
            FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
            return 4;
        }
        FOut += f.at(i);
        return 1;
    }

    qsizetype Other(const QString& f, qsizetype i)
    {
        const QChar c = f.at(i);
        if (c == u'/') {
            FOut += FSettings.DateSeparator;
        } else if (c == u':') {
            FOut += FSettings.TimeSeparator;
        } else if (c == u'"' || c == u'\'') {
            const qsizetype end = f.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            FOut += f.mid(i + 1, stop - i - 1);
            return stop - i + 1;
        } else {
            FOut += c;
        }
        return 1;
    }

    const TFormatSettings& FSettings;
    int FYear = 0, FMonth = 0, FDay = 0;
    int FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
    int FDayOfWeek = 0;
    bool FHasTime = false;
    QString FOut;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings)
{
    return DateWriter(value, settings).Write(format);
}

QString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("ddddd"), value, settings);
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}
