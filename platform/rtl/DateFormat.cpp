// The date-time pattern language (letters in either case).
#include "platform/rtl/DateFormat.h"

#include <QStringView>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Nested formats (ddddd, c, t ...) expand at most this deep, so that settings whose
// formats name each other cannot recurse without end.
constexpr int kMaxNesting = 2;

bool StartsWithNoCase(const QString& text, qsizetype at, QLatin1StringView word)
{
    return text.size() - at >= word.size()
        && QStringView(text).sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// QChar::toUpper without the table look-up for ASCII, which nearly every pattern is.
char16_t Upper(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - (u'a' - u'A')) : u;
    return c.toUpper().unicode();
}

// The text being written, held on the stack while it is as short as nearly every date
// text is; made a string once at the end.
class TextBuffer {
public:
    void Append(const char16_t* text, qsizetype count)
    {
        if (FSpill.isNull() && FSize + count <= qsizetype(std::size(FBuffer))) {
            std::copy_n(text, count, FBuffer + FSize);
            FSize += count;
            return;
        }
        if (FSpill.isNull())
            FSpill = QString(reinterpret_cast<const QChar*>(FBuffer), FSize);
        FSpill.append(reinterpret_cast<const QChar*>(text), count);
    }
    void operator+=(QChar c)
    {
        const char16_t unit = c.unicode();
        Append(&unit, 1);
    }
    void operator+=(QStringView text) { Append(text.utf16(), text.size()); }
    void operator+=(const QString& text) { *this += QStringView(text); }
    void operator+=(QLatin1StringView text)
    {
        for (const char c : text)
            *this += QLatin1Char(c);
    }

    QString Text() const { return FSpill.isNull() ? QString(reinterpret_cast<const QChar*>(FBuffer), FSize) : FSpill; }

private:
    char16_t FBuffer[64];
    qsizetype FSize = 0;
    QString FSpill;
};

// A date pattern read into its steps when it holds nothing but the year, the month and
// the day as numbers (y, yy, yyy..., m, mm, d, dd, any case), the month's names (mmm,
// mmmm...) and characters written as they are or as a separator; otherwise Simple is
// false and the pattern is read as it is written.
struct SimpleDatePattern {
    enum StepKind : unsigned char { Year, Month, MonthName, Day, DateSeparator, TimeSeparator, Literal };
    struct Step {
        StepKind Kind;
        unsigned char Width; // digits at least, for the numbers; 3 or 4 for a month's name
        char16_t Char;       // for a literal
    };

    QString Format;
    bool Simple = false;
    std::vector<Step> Steps;

    // The steps of the pattern last asked for on this thread, read again when it changes.
    static const SimpleDatePattern& Of(const QString& format)
    {
        thread_local SimpleDatePattern last = Read(QString());
        if (last.Format.isNull() != format.isNull() || last.Format != format)
            last = Read(format);
        return last;
    }

private:
    static SimpleDatePattern Read(const QString& format)
    {
        SimpleDatePattern pattern;
        pattern.Format = format;
        pattern.Simple = true;
        for (qsizetype i = 0; i < format.size();) {
            const char16_t start = Upper(format.at(i));
            qsizetype count = 1;
            while (i + count < format.size() && Upper(format.at(i + count)) == start)
                ++count;
            if (start == u'Y') {
                pattern.Steps.push_back({Year, static_cast<unsigned char>(count <= 2 ? 2 : 4), 0});
            } else if (start == u'M') {
                pattern.Steps.push_back(
                    {count <= 2 ? Month : MonthName, static_cast<unsigned char>(std::min<qsizetype>(count, 4)), 0});
            } else if (start == u'D' && count <= 2) {
                pattern.Steps.push_back({Day, static_cast<unsigned char>(count), 0});
            } else if ((start >= u'A' && start <= u'Z') || start == u'"' || start == u'\'') {
                pattern.Simple = false;
                pattern.Steps.clear();
                return pattern;
            } else {
                count = 1;
                const char16_t c = format.at(i).unicode();
                pattern.Steps.push_back({c == u'/' ? DateSeparator : c == u':' ? TimeSeparator : Literal, 0, c});
            }
            i += count;
        }
        return pattern;
    }
};

class DateWriter {
public:
    // The time and the day of the week are decoded when a pattern first shows them:
    // most patterns show a date only.
    DateWriter(TDateTime value, const TFormatSettings& s) : FSettings(s), FValue(value)
    {
        DecodeDate(value, FYear, FMonth, FDay);
    }

    QString Write(const QString& format)
    {
        Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
        return FOut.Text();
    }

    // What Write("ddddd") writes, without reading that pattern first. A pattern of
    // numbers, month names and separators, as short date patterns nearly always are, is read
    // once and then written step by step: a date is shown for every record of a report.
    QString WriteShortDate()
    {
        const SimpleDatePattern& pattern = SimpleDatePattern::Of(FSettings.ShortDateFormat);
        if (!pattern.Simple) {
            Append(FSettings.ShortDateFormat, 1);
            return FOut.Text();
        }
        for (const SimpleDatePattern::Step& step : pattern.Steps) {
            switch (step.Kind) {
            case SimpleDatePattern::Year: Number(step.Width == 2 ? FYear % 100 : FYear, step.Width); break;
            case SimpleDatePattern::Month:
                if (FMonth >= 1)
                    Number(FMonth, step.Width);
                break;
            case SimpleDatePattern::MonthName:
                if (FMonth >= 1)
                    FOut += step.Width == 3 ? FSettings.ShortMonthNames[FMonth - 1]
                                            : FSettings.LongMonthNames[FMonth - 1];
                break;
            case SimpleDatePattern::Day: Number(FDay, step.Width); break;
            case SimpleDatePattern::DateSeparator: FOut += FSettings.DateSeparator; break;
            case SimpleDatePattern::TimeSeparator: FOut += FSettings.TimeSeparator; break;
            case SimpleDatePattern::Literal: FOut += QChar(step.Char); break;
            }
        }
        return FOut.Text();
    }

private:
    void NeedTime()
    {
        if (FTimeDecoded)
            return;
        FTimeDecoded = true;
        DecodeTime(FValue, FHour, FMin, FSec, FMSec);
        FHasTime = FHour != 0 || FMin != 0 || FSec != 0;
    }

    int WeekDay()
    {
        if (FDayOfWeek < 0)
            FDayOfWeek = DayOfWeek(FValue);
        return FDayOfWeek;
    }

    // The value's digits, left-padded with zeros to `width`; every value is 0 or more.
    void Number(int value, int width)
    {
        char16_t buffer[16];
        char16_t* const end = buffer + std::size(buffer);
        char16_t* p = end;
        auto rest = static_cast<unsigned>(value);
        do {
            *--p = static_cast<char16_t>(u'0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        while (end - p < width)
            *--p = u'0';
        FOut.Append(p, end - p);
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
                return StartsWithNoCase(f, i, "am/pm"_L1) || StartsWithNoCase(f, i, "a/p"_L1)
                    || StartsWithNoCase(f, i, "ampm"_L1);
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
        char16_t last = 0; // the last pattern letter, for the minutes after an hour
        qsizetype i = 0;
        while (i < f.size()) {
            const char16_t start = Upper(f.at(i));
            char16_t token = start >= u'A' && start <= u'Z' ? start : 0;
            if (token == u'M' && last == u'H')
                token = u'N';
            if (token != 0)
                last = token;
            qsizetype count = 1;
            const auto repeat = [&] {
                while (i + count < f.size() && Upper(f.at(i + count)) == start)
                    ++count;
            };
            switch (token) {
            case 'Y':
                repeat();
                if (count <= 2)
                    Number(FYear % 100, 2);
                else
                    Number(FYear, 4);
                break;
            case 'M':
                repeat();
                if (FMonth < 1)
                    break;
                if (count <= 2)
                    Number(FMonth, static_cast<int>(count));
                else if (count == 3)
                    FOut += FSettings.ShortMonthNames[FMonth - 1];
                else
                    FOut += FSettings.LongMonthNames[FMonth - 1];
                break;
            case 'D':
                repeat();
                if (count <= 2)
                    Number(FDay, static_cast<int>(count));
                else if (count == 3 && WeekDay() > 0)
                    FOut += FSettings.ShortDayNames[FDayOfWeek - 1];
                else if (count == 4 && WeekDay() > 0)
                    FOut += FSettings.LongDayNames[FDayOfWeek - 1];
                else if (count == 5)
                    Append(FSettings.ShortDateFormat, level + 1);
                else if (count >= 6)
                    Append(FSettings.LongDateFormat, level + 1);
                break;
            case 'E':
                repeat();
                Number(FYear, count == 1 ? 1 : 2);
                break;
            case 'G':
                repeat();
                FOut += "A.D."_L1;
                break;
            case 'H': {
                repeat();
                NeedTime();
                int hour = FHour;
                if (TwelveHour(f, i + count)) {
                    hour %= 12;
                    if (hour == 0)
                        hour = 12;
                }
                Number(hour, count == 1 ? 1 : 2);
                break;
            }
            case 'N':
                repeat();
                NeedTime();
                Number(FMin, count == 1 ? 1 : 2);
                break;
            case 'S':
                repeat();
                NeedTime();
                Number(FSec, count == 1 ? 1 : 2);
                break;
            case 'Z':
                repeat();
                NeedTime();
                Number(FMSec, count <= 2 ? 1 : 3);
                break;
            case 'T':
                repeat();
                Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
                break;
            case 'C':
                repeat();
                Append(FSettings.ShortDateFormat, level + 1);
                NeedTime();
                if (FHasTime) {
                    FOut += u' ';
                    Append(FSettings.LongTimeFormat, level + 1);
                }
                break;
            case 'A': count = Marker(f, i); break;
            default: count = Other(f, i); break;
            }
            i += count;
        }
    }

    // am/pm, a/p or ampm at i; a lone 'a' is literal. Returns the characters used.
    qsizetype Marker(const QString& f, qsizetype i)
    {
        NeedTime();
        const bool pm = FHour >= 12;
        if (StartsWithNoCase(f, i, "am/pm"_L1)) {
            FOut += QStringView(f).sliced(pm ? i + 3 : i, 2);
            return 5;
        }
        if (StartsWithNoCase(f, i, "a/p"_L1)) {
            FOut += f.at(pm ? i + 2 : i);
            return 3;
        }
        if (StartsWithNoCase(f, i, "ampm"_L1)) {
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
            FOut += QStringView(f).sliced(i + 1, stop - i - 1);
            return stop - i + 1;
        } else {
            FOut += c;
        }
        return 1;
    }

    const TFormatSettings& FSettings;
    TDateTime FValue;
    int FYear = 0, FMonth = 0, FDay = 0;
    int FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
    int FDayOfWeek = -1;
    bool FTimeDecoded = false;
    bool FHasTime = false;
    TextBuffer FOut;
};

} // namespace

QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings)
{
    return DateWriter(value, settings).Write(format);
}

QString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return DateWriter(value, settings).WriteShortDate();
}

QString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("tt"), value, settings);
}

QString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), value, settings);
}
