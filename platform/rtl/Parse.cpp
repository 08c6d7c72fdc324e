// Parsing of integers, floats, currency, dates and times from text.
#include "platform/rtl/Parse.h"

#include "platform/rtl/Exceptions.h"

#include <QByteArray>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

[[noreturn]] void Fail(const QString& text, const char* what)
{
    // The message reads 'text' is not a valid followed by what, e.g. 'abc' is not a valid integer
    // value.
    throw EConvertError(u'\'' + text + QStringLiteral("' is not a valid ") + QString::fromLatin1(what));
}

// Only space and tab count as blanks here, while ParseDecimal trims all whitespace with trimmed().
bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    // Only ASCII digits are accepted; the letters a-f and A-F count only in base 16, and anything
    // else answers -1.
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (base == 16 && u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (base == 16 && u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    return d;
}

// A sign, a base prefix and digits; `bits` is 32 or 64.
bool ParseInteger(const QString& s, int bits, int64_t& value)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && IsBlank(s.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (s.at(i) == u'-' || s.at(i) == u'+'))
        negative = s.at(i++) == u'-';
    int base = 10;
    // Three hexadecimal prefixes are accepted: '$', "0x" or "0X" (which needs two characters,
    // hence i + 1 < n), and a bare 'x'.
    if (i < n && s.at(i) == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && s.at(i) == u'0' && (s.at(i + 1) == u'x' || s.at(i + 1) == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (s.at(i) == u'x' || s.at(i) == u'X')) {
        base = 16;
        ++i;
    }
    // Empty text, or a sign or prefix with nothing after it, fails; trailing blanks fail too,
    // since the digit loop rejects them.
    if (i >= n)
        return false;
    const uint64_t widthMax = bits == 32 ? 0xFFFFFFFFull : std::numeric_limits<uint64_t>::max();
    uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(s.at(i), base);
        if (d < 0)
            return false;
        // Checks magnitude * base + d <= widthMax before computing it, so the unsigned value never
        // wraps; for 32 bits decimal 4294967295 passes here but fails the positiveMax check below.
        if (magnitude > (widthMax - static_cast<uint64_t>(d)) / static_cast<uint64_t>(base))
            return false;
        magnitude = magnitude * base + d;
    }
    const uint64_t positiveMax = bits == 32 ? 0x7FFFFFFFull : 0x7FFFFFFFFFFFFFFFull;
    // Hexadecimal with a minus sign skips this branch and is range-checked as a signed value, so
    // "-$10" is -16.
    if (base == 16 && !negative) {
        // A bit pattern of the full width.
        value = bits == 32 ? static_cast<int32_t>(static_cast<uint32_t>(magnitude)) : static_cast<int64_t>(magnitude);
        return true;
    }
    if (negative) {
        // A negative value may be one larger than the positive maximum: "-2147483648" gives
        // magnitude 2^31, and 0 - magnitude wraps in unsigned arithmetic to the two's complement
        // pattern.
        if (magnitude > positiveMax + 1)
            return false;
        value = static_cast<int64_t>(0 - magnitude);
        return true;
    }
    if (magnitude > positiveMax)
        return false;
    value = static_cast<int64_t>(magnitude);
    return true;
}

// The decimal number of a float text, split for exact use: digits without leading
// zeros and the power of ten they are multiplied by.
struct DecimalText {
    bool negative = false;
    QByteArray digits;
    int64_t exponent = 0;
    QByteArray ascii; // the number as C text, for strtod
};

bool ParseDecimal(const QString& text, const TFormatSettings& settings, DecimalText& out)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s.at(i) == u'-' || s.at(i) == u'+')) {
        out.negative = s.at(i) == u'-';
        // ascii repeats the accepted characters with '.' as the point, so strtod can read it in
        // the C locale.
        out.ascii += static_cast<char>(s.at(i).unicode());
        ++i;
    }
    int mantissaDigits = 0;
    int64_t fractionDigits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        if (DigitValue(c, 10) >= 0) {
            ++mantissaDigits;
            out.ascii += static_cast<char>(c.unicode());
            // Leading zeros are dropped; after the point they still shift the exponent.
            if (!(out.digits.isEmpty() && c == u'0'))
                out.digits += static_cast<char>(c.unicode());
            // fractionDigits counts every digit after the point, dropped leading zeros included,
            // so "0.05" gives digits "5" and exponent -2.
            if (point)
                ++fractionDigits;
        } else if (c == settings.DecimalSeparator && !point) {
            point = true;
            out.ascii += '.';
        } else {
            break;
        }
    }
    // At least one mantissa digit is needed, so "." or "e5" alone fails.
    if (mantissaDigits == 0)
        return false;
    int64_t exponent = 0;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        out.ascii += 'e';
        ++i;
        bool negativeExponent = false;
        if (i < n && (s.at(i) == u'-' || s.at(i) == u'+')) {
            negativeExponent = s.at(i) == u'-';
            out.ascii += static_cast<char>(s.at(i).unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < n && DigitValue(s.at(i), 10) >= 0; ++i) {
            // Beyond this the number is zero or out of range anyway.
            if (exponent < 100000000)
                exponent = exponent * 10 + DigitValue(s.at(i), 10);
            out.ascii += static_cast<char>(s.at(i).unicode());
            ++expDigits;
        }
        // An exponent marker without digits, as in "1e" or "1e+", fails.
        if (expDigits == 0)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    // Anything left over, such as a thousand separator, fails the whole text.
    if (i != n)
        return false;
    // For "012.50e1": digits "1250", two fraction digits, exponent 1 gives -1, then the trailing
    // zero is chopped, giving digits "125" and exponent 0, which is 125; for zero, digits end up
    // empty.
    out.exponent = exponent - fractionDigits;
    while (!out.digits.isEmpty() && out.digits.back() == '0') {
        out.digits.chop(1);
        ++out.exponent;
    }
    return true;
}

locale_t CLocale()
{
    // Created once on the first call and shared; strtod_l with it reads '.' whatever the process
    // locale is.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Reads numbers, blanks and words of a date or time text.
class Scanner {
public:
    // Only references are held, so the text and settings must outlive the Scanner.
    Scanner(const QString& text, const TFormatSettings& settings) : FText(text), FSettings(settings) {}

    qsizetype Position() const { return FPos; }
    void SetPosition(qsizetype pos) { FPos = pos; }

    void Blanks()
    {
        while (FPos < FText.size() && IsBlank(FText.at(FPos)))
            ++FPos;
    }

    bool AtEnd()
    {
        Blanks();
        // Blanks are skipped first, so trailing spaces and tabs still count as the end.
        return FPos >= FText.size();
    }

    // Up to four digits.
    bool Number(int& value, int& digits)
    {
        Blanks();
        value = 0;
        digits = 0;
        // At most four digits are read, so "12345" reads 1234 and leaves the 5 for whatever must
        // follow.
        while (FPos < FText.size() && digits < 4 && DigitValue(FText.at(FPos), 10) >= 0) {
            value = value * 10 + DigitValue(FText.at(FPos), 10);
            ++digits;
            ++FPos;
        }
        return digits > 0;
    }

    bool Char(QChar c)
    {
        Blanks();
        if (FPos < FText.size() && FText.at(FPos) == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    bool Word(const QString& word)
    {
        Blanks();
        // Compares the next word.size() characters ignoring case; an empty word never matches, so
        // an empty TimeAMString falls through to "AM".
        if (word.isEmpty() || FText.mid(FPos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        FPos += word.size();
        return true;
    }

    // 0 for an AM marker, 12 for PM, -1 for none.
    int Marker()
    {
        if (Word(FSettings.TimeAMString) || Word(QStringLiteral("AM")))
            return 0;
        if (Word(FSettings.TimePMString) || Word(QStringLiteral("PM")))
            return 12;
        return -1;
    }

private:
    const QString& FText;
    const TFormatSettings& FSettings;
    qsizetype FPos = 0;
};

enum class DateOrder { MDY, DMY, YMD };

DateOrder OrderOf(const QString& format)
{
    QChar quote;
    for (const QChar c : format) {
        // Characters between matching quotes are literal text and cannot decide the order.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else {
            const QChar l = c.toLower();
            // The first d, m or y outside quotes decides: "dd/mm/yyyy" gives DMY, "yyyy-mm-dd"
            // gives YMD, and a format with none of them gives MDY.
            if (l == u'd')
                return DateOrder::DMY;
            if (l == u'y')
                return DateOrder::YMD;
            if (l == u'm')
                return DateOrder::MDY;
        }
    }
    return DateOrder::MDY;
}

int CurrentYear()
{
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    return year;
}

int ExpandYear(int year, int digits, const TFormatSettings& s)
{
    // Three or four digits are taken as written, so "0024" stays year 24; one or two digits are
    // expanded.
    if (digits > 2)
        return year;
    const int current = CurrentYear();
    if (s.TwoDigitYearCenturyWindow <= 0)
        return current / 100 * 100 + year;
    // The year is put in base's century and moved up 100 when below base, so results lie in
    // base..base+99; e.g. base 1975 maps 75..99 to 1975-1999 and 00..74 to 2000-2074.
    const int base = current - s.TwoDigitYearCenturyWindow;
    year += base / 100 * 100;
    if (year < base)
        year += 100;
    return year;
}

bool ScanDate(Scanner& in, const TFormatSettings& s, TDateTime& value)
{
    int n1, n2, n3, l1, l2, l3;
    // A date needs at least two numbers joined by the date separator.
    if (!in.Number(n1, l1) || !in.Char(s.DateSeparator) || !in.Number(n2, l2))
        return false;
    const DateOrder order = OrderOf(s.ShortDateFormat);
    int year, month, day;
    if (in.Char(s.DateSeparator)) {
        if (!in.Number(n3, l3))
            return false;
        switch (order) {
        case DateOrder::MDY: month = n1, day = n2, year = ExpandYear(n3, l3, s); break;
        case DateOrder::DMY: day = n1, month = n2, year = ExpandYear(n3, l3, s); break;
        // YMD reads the year first; only that leading number is expanded as a year.
        default: year = ExpandYear(n1, l1, s), month = n2, day = n3; break;
        }
    } else {
        // With two numbers the year is the current one, and a YMD format reads them as month then
        // day.
        year = CurrentYear();
        if (order == DateOrder::DMY)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    // TryEncodeDate rejects a month or day out of range, so the order is not checked here.
    return TryEncodeDate(year, month, day, value);
}

bool ScanTime(Scanner& in, const TFormatSettings& s, TDateTime& value)
{
    // A marker may come first, as in "PM 3:15"; a second marker is looked for only when none came
    // first.
    int baseHour = in.Marker();
    int hour, min = 0, sec = 0, msec = 0, digits;
    if (!in.Number(hour, digits))
        return false;
    if (in.Char(s.TimeSeparator)) {
        if (!in.Number(min, digits))
            return false;
        if (in.Char(s.TimeSeparator)) {
            if (!in.Number(sec, digits))
                return false;
            // Milliseconds follow the decimal separator and only after seconds, e.g.
            // "10:05:30.250" gives 250.
            if (in.Char(s.DecimalSeparator) && !in.Number(msec, digits))
                return false;
        }
    }
    if (baseHour < 0)
        baseHour = in.Marker();
    if (baseHour >= 0) {
        // With a marker the hour must be 1 to 12: "12 AM" gives 12 % 12 + 0 = 0, "12 PM" gives 12,
        // "3 PM" gives 15.
        if (hour == 0 || hour > 12)
            return false;
        hour = hour % 12 + baseHour;
    }
    return TryEncodeTime(hour, min, sec, msec, value);
}

} // namespace

bool TryStrToInt(const QString& text, int& value)
{
    int64_t wide = 0;
    if (!ParseInteger(text, 32, wide))
        return false;
    // ParseInteger with 32 bits keeps the value within int, so this narrowing loses nothing.
    value = static_cast<int>(wide);
    return true;
}

bool TryStrToInt64(const QString& text, int64_t& value) { return ParseInteger(text, 64, value); }

int StrToInt(const QString& text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        Fail(text, "integer value");
    return value;
}

int64_t StrToInt64(const QString& text)
{
    int64_t value = 0;
    if (!TryStrToInt64(text, value))
        Fail(text, "integer value");
    return value;
}

bool TryStrToFloat(const QString& text, double& value, const TFormatSettings& settings)
{
    DecimalText number;
    if (!ParseDecimal(text, settings, number))
        return false;
    // errno is cleared first so that an ERANGE seen below can only come from this strtod_l call.
    errno = 0;
    const double result = strtod_l(number.ascii.constData(), nullptr, CLocale());
    // ERANGE with a finite result is underflow, which keeps the tiny (or zero) value.
    if (errno == ERANGE && std::isinf(result))
        return false;
    value = result;
    return true;
}

bool TryStrToCurr(const QString& text, Currency& value, const TFormatSettings& settings)
{
    DecimalText number;
    if (!ParseDecimal(text, settings, number))
        return false;
    using Wide = __int128;
    // A negative amount may reach one more than the int64 maximum, matching the two's complement
    // range.
    const Wide limit = static_cast<Wide>(std::numeric_limits<int64_t>::max()) + (number.negative ? 1 : 0);
    // The raw amount is the value times 10^4; e.g. "1.23" has digits "123" and exponent -2, so
    // shift 2 and raw 12300.
    const int64_t shift = number.exponent + 4; // power of ten of the raw amount
    Wide raw = 0;
    if (number.digits.isEmpty()) {
        raw = 0;
    } else if (shift >= 0) {
        // At most 19 digits keep raw below 10^19, well inside __int128, and the limit check below
        // rejects anything over int64.
        if (number.digits.size() + shift > 19)
            return false;
        for (const char d : number.digits)
            raw = raw * 10 + (d - '0');
        for (int64_t k = 0; k < shift; ++k)
            raw *= 10;
    } else {
        // keep is how many digits lie at or above the fourth decimal; when it is negative, every
        // digit lies below half of the last place, so raw stays 0.
        const int64_t keep = static_cast<int64_t>(number.digits.size()) + shift;
        if (keep > 19)
            return false;
        for (int64_t k = 0; k < keep; ++k)
            raw = raw * 10 + (number.digits.at(k) - '0');
        // Halves to even on the exact dropped digits.
        if (keep >= 0) {
            const char first = number.digits.at(keep);
            const bool beyond = number.digits.size() > keep + 1; // digits never end in 0
            // "0.00005" gives keep 0, raw 0, first '5', nothing beyond and raw even, so 0;
            // "0.00015" gives raw 1, which is odd, so 2 (0.0002).
            if (first > '5' || (first == '5' && (beyond || (raw & 1) != 0)))
                raw += 1;
        }
    }
    if (raw > limit)
        return false;
    // The negation happens in 128 bits, so -2^63 is formed before the cast.
    value = Currency::FromRaw(static_cast<int64_t>(number.negative ? -raw : raw));
    return true;
}

double StrToFloat(const QString& text, const TFormatSettings& settings)
{
    double value = 0;
    if (!TryStrToFloat(text, value, settings))
        Fail(text, "floating point value");
    return value;
}

Currency StrToCurr(const QString& text, const TFormatSettings& settings)
{
    Currency value;
    // Currency failures share the "floating point value" message with StrToFloat.
    if (!TryStrToCurr(text, value, settings))
        Fail(text, "floating point value");
    return value;
}

bool TryStrToDate(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    Scanner in(text, settings);
    TDateTime date = 0;
    // The whole text must be used, apart from trailing blanks.
    if (!ScanDate(in, settings, date) || !in.AtEnd())
        return false;
    value = date;
    return true;
}

bool TryStrToTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    Scanner in(text, settings);
    TDateTime time = 0;
    if (!ScanTime(in, settings, time) || !in.AtEnd())
        return false;
    value = time;
    return true;
}

bool TryStrToDateTime(const QString& text, TDateTime& value, const TFormatSettings& settings)
{
    Scanner in(text, settings);
    TDateTime date = 0;
    if (ScanDate(in, settings, date)) {
        if (in.AtEnd()) {
            value = date;
            return true;
        }
        TDateTime time = 0;
        // The time is read from where the date ended, so date and time may be separated by blanks
        // alone.
        if (ScanTime(in, settings, time) && in.AtEnd()) {
            value = ComposeDateTime(date, time);
            return true;
        }
        return false;
    }
    // When no date is found, the text is read again from its start, with a fresh Scanner, as a
    // time alone.
    return TryStrToTime(text, value, settings);
}

TDateTime StrToDate(const QString& text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToDate(text, value, settings))
        Fail(text, "date");
    return value;
}

TDateTime StrToTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToTime(text, value, settings))
        Fail(text, "time");
    return value;
}

TDateTime StrToDateTime(const QString& text, const TFormatSettings& settings)
{
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value, settings))
        Fail(text, "date and time");
    return value;
}
