// Conversions of stored column values shared by the field classes.
#include "platform/data/DataConvert.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace DataConvert {

namespace {

// The stored value itself when the variant holds exactly a T, as a database column's
// value nearly always does: fields are read for every record, and the variant's own
// conversions go through the type registry first.
template <class T>
const T* Exactly(const QVariant& value)
{
    // Compares the exact meta type: an int variant gives null for Exactly<qlonglong>, and the
    // caller goes on to its slower checks.
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T*>(value.constData()) : nullptr;
}

} // namespace

bool IsIntegerType(const QVariant& value)
{
    // Every signed and unsigned integer width; Bool and Char are not counted.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

std::optional<qint64> ToInt64(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    // The common case of a stored 64-bit integer, read in place.
    if (const qlonglong* n = Exactly<qlonglong>(value))
        return *n;
    // Unsigned 64-bit values above the qint64 maximum give nullopt rather than a converted number.
    if (value.typeId() == QMetaType::ULongLong) {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (IsIntegerType(value))
        return value.toLongLong();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        // Only whole finite doubles below 2^63 in magnitude: 3.0 gives 3, while 3.5, NaN and -2^63
        // itself give nullopt.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2233720368547758e18)
            return std::nullopt;
        return qint64(d);
    }
    if (value.typeId() == qMetaTypeId<Currency>()) {
        const Currency c = value.value<Currency>();
        // A Currency with a fractional part gives nullopt; a whole one is divided by Scale.
        if (c.Raw() % Currency::Scale != 0)
            return std::nullopt;
        return c.Raw() / Currency::Scale;
    }
    bool ok = false;
    // Any other type goes through its trimmed text in base 10: " 42 " gives 42, "4.0" gives
    // nullopt.
    const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> ToDouble(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (const double* d = Exactly<double>(value))
        return *d;
    // Integers convert directly; ones beyond 2^53 in magnitude can lose precision as a double.
    if (IsIntegerType(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return value.toDouble();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().ToDouble();
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

namespace {

// Exact conversion of decimal text with at most four decimals, rounding half to even
// beyond that.
std::optional<Currency> DecimalToCurrency(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?)(\d*)(?:\.(\d*))?\s*$)"));
    const auto m = re.match(text);
    // Needs a digit on one side of the point at least: "5", "5." and ".5" pass, "." and "-" do
    // not.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    // More than 15 whole digits is refused before toLongLong and the multiplication by Scale.
    if (whole.size() > 15)
        return std::nullopt;
    qint64 raw = whole.isEmpty() ? 0 : whole.toLongLong() * Currency::Scale;
    // The first four decimals, padded with zeros: ".5" keeps "5000", ".12345" keeps "1234".
    const QString kept = frac.left(4).leftJustified(4, QLatin1Char('0'));
    raw += kept.toLongLong();
    const QString rest = frac.mid(4);
    if (!rest.isEmpty()) {
        const int first = rest.at(0).digitValue();
        const bool beyond = std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; });
        // Half to even on the raw value: "0.00005" stays 0, "0.00015" goes from 1 to 2, and
        // "0.000051" goes to 1 because a later digit is non-zero.
        if (first > 5 || (first == 5 && (beyond || raw % 2 == 1)))
            ++raw;
    }
    // The sign is applied after rounding on the magnitude, so "-0.00015" gives -2, mirroring the
    // positive amount.
    if (m.captured(1) == QLatin1String("-"))
        raw = -raw;
    return Currency::FromRaw(raw);
}

// The amount of a finite double within the range of Currency.
std::optional<Currency> FromDouble(double d)
{
    // Non-finite values and magnitudes of 9.2e14 or more give nullopt before Currency::FromDouble
    // sees them.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e14)
        return std::nullopt;
    return Currency::FromDouble(d);
}

} // namespace

std::optional<Currency> ToCurrency(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (const double* d = Exactly<double>(value))
        return FromDouble(*d);
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    if (IsIntegerType(value)) {
        const qint64 n = value.toLongLong();
        // Integers that could not be multiplied by Scale within qint64 give nullopt.
        if (n > std::numeric_limits<qint64>::max() / Currency::Scale
            || n < std::numeric_limits<qint64>::min() / Currency::Scale)
            return std::nullopt;
        return Currency::FromInt(n);
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return FromDouble(value.toDouble());
    if (value.typeId() == QMetaType::Bool)
        return Currency::FromInt(value.toBool() ? 1 : 0);
    // Strings and other types go through exact decimal text, so "12.34" never passes through a
    // double.
    return DecimalToCurrency(value.toString());
}

std::optional<bool> ToBoolean(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Any non-zero integer is true.
    if (IsIntegerType(value))
        return value.toLongLong() != 0;
    // Trimmed and lower-cased: "Yes", " T " and "1" are true; other text such as "2" gives
    // nullopt, though the integer 2 is true.
    const QString s = value.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") || s == QLatin1String("yes")
        || s == QLatin1String("y"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0") || s == QLatin1String("no")
        || s == QLatin1String("n"))
        return false;
    return std::nullopt;
}

namespace {

std::optional<TDateTime> FromDate(const QDate& d)
{
    TDateTime result = 0;
    // An invalid QDate, or a date TryEncodeDate refuses, gives nullopt.
    if (!d.isValid() || !TryEncodeDate(d.year(), d.month(), d.day(), result))
        return std::nullopt;
    return result;
}

std::optional<TDateTime> FromTime(const QTime& t)
{
    TDateTime result = 0;
    if (!t.isValid() || !TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), result))
        return std::nullopt;
    return result;
}

std::optional<TDateTime> FromDateTime(const QDate& d, const QTime& t)
{
    const auto date = FromDate(d);
    const auto time = FromTime(t);
    // Both halves must convert; a valid date with an invalid time gives nullopt.
    if (!date || !time)
        return std::nullopt;
    return ComposeDateTime(*date, *time);
}

// Reads exactly count digits at pos.
bool ReadDigits(QStringView s, qsizetype& pos, int count, int& value)
{
    // On a short or non-digit run this fails with pos unchanged; pos moves only on success.
    if (pos + count > s.size())
        return false;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    pos += count;
    value = v;
    return true;
}

bool ReadChar(QStringView s, qsizetype& pos, char16_t c)
{
    // Like ReadDigits, pos moves only when the character matches.
    if (pos >= s.size() || s[pos].unicode() != c)
        return false;
    ++pos;
    return true;
}

// "yyyy-mm-dd".
std::optional<TDateTime> ParseDate(QStringView s)
{
    qsizetype pos = 0;
    int y = 0, m = 0, d = 0;
    TDateTime result = 0;
    // Exactly four year digits and two each for month and day, with nothing after; a one-digit
    // month fails.
    if (!ReadDigits(s, pos, 4, y) || !ReadChar(s, pos, u'-') || !ReadDigits(s, pos, 2, m) || !ReadChar(s, pos, u'-')
        || !ReadDigits(s, pos, 2, d) || pos != s.size() || !TryEncodeDate(y, m, d, result))
        return std::nullopt;
    return result;
}

bool IsZone(QStringView zone)
{
    // "Z", or a sign and two hour digits, optionally two minute digits with or without a colon:
    // "+05", "+0530", "+05:30"; "+05:" fails.
    if (zone == u"Z")
        return true;
    qsizetype pos = 0;
    int hours = 0, minutes = 0;
    if (!ReadChar(zone, pos, u'+') && !ReadChar(zone, pos, u'-'))
        return false;
    if (!ReadDigits(zone, pos, 2, hours))
        return false;
    if (pos == zone.size())
        return true;
    ReadChar(zone, pos, u':');
    return ReadDigits(zone, pos, 2, minutes) && pos == zone.size();
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.f" with one to six decimals, as PostgreSQL writes
// them; milliseconds are kept. A time zone suffix (Z, +hh, +hhmm, +hh:mm) after the
// seconds is dropped when allowZone: values are local times.
std::optional<TDateTime> ParseTime(QStringView s, bool allowZone)
{
    qsizetype pos = 0;
    int h = 0, m = 0, sec = 0, ms = 0;
    if (!ReadDigits(s, pos, 2, h) || !ReadChar(s, pos, u':') || !ReadDigits(s, pos, 2, m))
        return std::nullopt;
    // Seconds are optional; without them sec stays 0.
    if (ReadChar(s, pos, u':')) {
        if (!ReadDigits(s, pos, 2, sec))
            return std::nullopt;
        if (ReadChar(s, pos, u'.')) {
            int digits = 0;
            // Only the first three fraction digits count, later ones are cut, not rounded: ".1239"
            // gives 123.
            for (; pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9'; ++pos, ++digits)
                if (digits < 3)
                    ms = ms * 10 + (s[pos].unicode() - u'0');
            if (digits < 1 || digits > 6)
                return std::nullopt;
            // Fewer than three digits are scaled up: ".5" gives 500, ".05" gives 50.
            for (int i = digits; i < 3; ++i)
                ms *= 10;
        }
    }
    // Trailing text passes only with allowZone, in a text longer than "hh:mm:ss", when it is a
    // zone; "10:00:00+02" then reads as 10:00 with the offset ignored.
    if (pos < s.size() && (!allowZone || s.size() <= 8 || !IsZone(s.mid(pos))))
        return std::nullopt;
    TDateTime result = 0;
    // The ranges of hours, minutes, seconds and milliseconds are left to TryEncodeTime.
    if (!TryEncodeTime(h, m, sec, ms, result))
        return std::nullopt;
    return result;
}

// The text of a value, read in place when it is a string, else converted into converted.
QStringView TextView(const QVariant& value, QString& converted)
{
    // A QString variant is viewed without copying, so the view lasts only as long as value; other
    // types are converted into converted, which must outlive the view.
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    converted = value.toString();
    return converted;
}

} // namespace

std::optional<TDateTime> ToDateTime(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate: return FromDate(value.toDate());
    case QMetaType::QTime: return FromTime(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return FromDateTime(dt.date(), dt.time());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // A floating value is taken as a TDateTime as it stands; NaN and infinities give nullopt.
        return std::isfinite(value.toDouble()) ? std::optional<TDateTime>(value.toDouble()) : std::nullopt;
    default: break;
    }
    if (IsIntegerType(value))
        return double(value.toLongLong());
    // Parsed by hand, a string in place: a date is read for every record of a report.
    QString converted;
    const QStringView s = TextView(value, converted).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // One pass finds where a date ends, or whether the text without one is a time.
    qsizetype dateEnd = -1;
    bool colon = false;
    // Stops at the first 'T' or space; colon tells whether a ':' came before it, e.g. "12:30" has
    // no separator but a colon.
    for (qsizetype i = 0; i < s.size() && dateEnd < 0; ++i) {
        const char16_t c = s[i].unicode();
        if (c == u'T' || c == u' ')
            dateEnd = i;
        colon = colon || c == u':';
    }
    if (dateEnd < 0)
        return colon ? ParseTime(s, false) : ParseDate(s);
    const auto date = ParseDate(s.left(dateEnd));
    // Trimmed after the separator, so extra spaces between the date and the time still parse.
    const auto time = ParseTime(s.mid(dateEnd + 1).trimmed(), true);
    if (!date || !time)
        return std::nullopt;
    return ComposeDateTime(*date, *time);
}

std::optional<QString> ToDecimalText(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    // Integers print in full; doubles print in the shortest text that reads back, in fixed
    // notation, so 1e20 gives twenty-one digits and no exponent.
    if (IsIntegerType(value))
        return QString::number(value.toLongLong());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        return QString::number(d, 'f', QLocale::FloatingPointShortest);
    }
    if (value.typeId() == qMetaTypeId<Currency>()) {
        const qint64 raw = value.value<Currency>().Raw();
        const qint64 mag = raw < 0 ? -raw : raw;
        // Built from the magnitude so the sign is written once; trailing zeros and a bare point
        // are then dropped: "2.5000" becomes "2.5", "3.0000" becomes "3".
        QString s = QString::number(mag / Currency::Scale) + QLatin1Char('.')
            + QString::number(mag % Currency::Scale).rightJustified(4, QLatin1Char('0'));
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return raw < 0 ? QLatin1Char('-') + s : s;
    }
    // Other types must already be plain decimal text: a sign, digits with an optional point, or a
    // point with digits; "1e5" and "." give nullopt, and "+007.50" is returned as it stands.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString s = value.toString().trimmed();
    if (!re.match(s).hasMatch())
        return std::nullopt;
    return s;
}

} // namespace DataConvert
