#include "platform/data/DataConvert.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

namespace DataConvert {

bool IsIntegerType(const QVariant& value)
{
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
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> ToInt64(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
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
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2233720368547758e18)
            return std::nullopt;
        return qint64(d);
    }
    if (value.typeId() == qMetaTypeId<Currency>()) {
        const Currency c = value.value<Currency>();
        if (c.Raw() % Currency::Scale != 0)
            return std::nullopt;
        return c.Raw() / Currency::Scale;
    }
    bool ok = false;
    const qint64 n = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<double> ToDouble(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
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
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const QString whole = m.captured(2);
    QString frac = m.captured(3);
    if (whole.size() > 15)
        return std::nullopt;
    qint64 raw = whole.isEmpty() ? 0 : whole.toLongLong() * Currency::Scale;
    const QString kept = frac.left(4).leftJustified(4, QLatin1Char('0'));
    raw += kept.toLongLong();
    const QString rest = frac.mid(4);
    if (!rest.isEmpty()) {
        const int first = rest.at(0).digitValue();
        const bool beyond = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > 5 || (first == 5 && (beyond || raw % 2 == 1)))
            ++raw;
    }
    if (m.captured(1) == QLatin1String("-"))
        raw = -raw;
    return Currency::FromRaw(raw);
}

} // namespace

std::optional<Currency> ToCurrency(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    if (IsIntegerType(value)) {
        const qint64 n = value.toLongLong();
        if (n > std::numeric_limits<qint64>::max() / Currency::Scale || n < std::numeric_limits<qint64>::min() / Currency::Scale)
            return std::nullopt;
        return Currency::FromInt(n);
    }
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e14)
            return std::nullopt;
        return Currency::FromDouble(d);
    }
    if (value.typeId() == QMetaType::Bool)
        return Currency::FromInt(value.toBool() ? 1 : 0);
    return DecimalToCurrency(value.toString());
}

std::optional<bool> ToBoolean(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (IsIntegerType(value))
        return value.toLongLong() != 0;
    const QString s = value.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1") || s == QLatin1String("yes") || s == QLatin1String("y"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0") || s == QLatin1String("no") || s == QLatin1String("n"))
        return false;
    return std::nullopt;
}

namespace {

std::optional<TDateTime> FromDate(const QDate& d)
{
    TDateTime result = 0;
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
    if (!date || !time)
        return std::nullopt;
    return ComposeDateTime(*date, *time);
}

QTime ParseTime(const QString& s)
{
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm"}) {
        const QTime t = QTime::fromString(s, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    // Fractions other than milliseconds, as PostgreSQL writes them ("10:00:00.5").
    static const QRegularExpression frac(QStringLiteral(R"(^(\d\d:\d\d:\d\d)\.(\d{1,6})$)"));
    const auto m = frac.match(s);
    if (m.hasMatch()) {
        const QTime t = QTime::fromString(m.captured(1), QStringLiteral("HH:mm:ss"));
        const int ms = m.captured(2).leftJustified(3, QLatin1Char('0')).left(3).toInt();
        if (t.isValid())
            return t.addMSecs(ms);
    }
    return {};
}

} // namespace

std::optional<TDateTime> ToDateTime(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return FromDate(value.toDate());
    case QMetaType::QTime:
        return FromTime(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return FromDateTime(dt.date(), dt.time());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(value.toDouble()) ? std::optional<TDateTime>(value.toDouble()) : std::nullopt;
    default:
        break;
    }
    if (IsIntegerType(value))
        return double(value.toLongLong());
    QString s = value.toString().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Time zone suffixes are dropped: values are local times.
    static const QRegularExpression zone(QStringLiteral(R"((Z|[+-]\d\d(:?\d\d)?)$)"));
    const int dateEnd = s.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    if (dateEnd < 0) {
        if (s.contains(QLatin1Char(':')))
            return FromTime(ParseTime(s));
        return FromDate(QDate::fromString(s, Qt::ISODate));
    }
    const QDate d = QDate::fromString(s.left(dateEnd), Qt::ISODate);
    QString rest = s.mid(dateEnd + 1).trimmed();
    const auto zm = zone.match(rest);
    if (zm.hasMatch() && rest.size() > 8)
        rest.chop(zm.capturedLength());
    return FromDateTime(d, ParseTime(rest));
}

std::optional<QString> ToDecimalText(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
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
        QString s = QString::number(mag / Currency::Scale) + QLatin1Char('.')
            + QString::number(mag % Currency::Scale).rightJustified(4, QLatin1Char('0'));
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return raw < 0 ? QLatin1Char('-') + s : s;
    }
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString s = value.toString().trimmed();
    if (!re.match(s).hasMatch())
        return std::nullopt;
    return s;
}

} // namespace DataConvert
