// A named value of an SQL statement.
#include "platform/data/Params.h"

#include "platform/data/DBConsts.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <cmath>

// Every SetAs… method and SetValue go through here, so any assignment, a null one included,
// records the type and marks the parameter bound; from then on BuildSelect uses the parameter's
// own value instead of the master's field.
void TParam::Set(TFieldType type, const QVariant& value)
{
    FDataType = type;
    FValue = value;
    FBound = true;
}

void TParam::SetValue(const QVariant& value)
{
    // The type follows the variant's runtime type: an int gives ftInteger, a QString gives
    // ftWideString. A type not listed, and not Currency, stays ftUnknown and is bound unchanged by
    // BindValue's default branch.
    TFieldType type = ftUnknown;
    switch (value.typeId()) {
    case QMetaType::Int: type = ftInteger; break;
    case QMetaType::LongLong: type = ftLargeint; break;
    case QMetaType::Double: type = ftFloat; break;
    case QMetaType::Bool: type = ftBoolean; break;
    case QMetaType::QString: type = ftWideString; break;
    case QMetaType::QByteArray: type = ftBlob; break;
    case QMetaType::QDate: type = ftDate; break;
    case QMetaType::QTime: type = ftTime; break;
    case QMetaType::QDateTime: type = ftDateTime; break;
    default:
        if (value.typeId() == qMetaTypeId<Currency>())
            type = ftCurrency;
        break;
    }
    // A null variant is stored as an invalid QVariant, so IsNull is true. The type taken from it
    // is still kept: a null QString leaves ftWideString.
    Set(type, value.isNull() ? QVariant() : value);
}

// The value is emptied but the type is kept. Bound stays true, so a detail query sends null here
// instead of taking the master's field.
void TParam::Clear()
{
    FValue = QVariant();
    FBound = true;
}

void TParam::SetAsString(const QString& value) { Set(ftString, value); }
void TParam::SetAsInteger(int value) { Set(ftInteger, value); }
void TParam::SetAsLargeInt(qint64 value) { Set(ftLargeint, value); }
void TParam::SetAsFloat(double value) { Set(ftFloat, value); }
void TParam::SetAsCurrency(Currency value) { Set(ftCurrency, QVariant::fromValue(value)); }
void TParam::SetAsBoolean(bool value) { Set(ftBoolean, value); }
void TParam::SetAsDate(TDateTime value) { Set(ftDate, value); }
void TParam::SetAsTime(TDateTime value) { Set(ftTime, value); }
void TParam::SetAsDateTime(TDateTime value) { Set(ftDateTime, value); }

namespace {

// Dates and times travel as ISO text, the form in which SQLite stores and compares
// them and which PostgreSQL accepts for its date types.
QString DateText(const QDateTime& dt, TFieldType type)
{
    // Times carry milliseconds only when there are some. 13:05:07 with 250 ms gives
    // "13:05:07.250", and with none it gives "13:05:07". A date-time joins date and time with a
    // space, not ISO's 'T'.
    if (type == ftDate)
        return dt.date().toString(Qt::ISODate);
    const QString time = dt.time().msec() ? dt.time().toString(QStringLiteral("HH:mm:ss.zzz"))
                                          : dt.time().toString(QStringLiteral("HH:mm:ss"));
    if (type == ftTime)
        return time;
    return dt.date().toString(Qt::ISODate) + QLatin1Char(' ') + time;
}

} // namespace

// A null value binds as an invalid QVariant whatever the type.
QVariant TParam::BindValue() const
{
    if (FValue.isNull())
        return {};
    // Currency is checked before the type switch, so it is always bound as a double.
    if (FValue.typeId() == qMetaTypeId<Currency>())
        return FValue.value<Currency>().ToDouble();
    switch (FDataType) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
        QDateTime dt;
        // A bare QTime is put on 1899-12-30; for ftTime only its time part reaches the text.
        if (FValue.typeId() == QMetaType::QDate)
            dt = QDateTime(FValue.toDate(), QTime(0, 0));
        else if (FValue.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), FValue.toTime());
        else if (FValue.typeId() == QMetaType::QDateTime)
            dt = FValue.toDateTime();
        else
            dt = DateTimeToQDateTime(FValue.toDouble());
        // An unconvertible value raises an error naming the parameter instead of binding an empty
        // date.
        if (!dt.isValid())
            throw EDatabaseError(QStringLiteral("Invalid date value for parameter '%1'").arg(FName));
        return DateText(dt, FDataType);
    }
    default: return FValue;
    }
}

// Valid indexes run from 0 to Count() - 1; anything else raises EListError.
TParam* TParams::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FItems[std::size_t(index)].get();
}

// This is a linear scan comparing names without case; it returns the first match, or null.
TParam* TParams::FindParam(const QString& name) const
{
    for (const auto& p : FItems)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

TParam* TParams::ParamByName(const QString& name) const
{
    TParam* p = FindParam(name);
    if (!p)
        throw EDatabaseError(QString::fromLatin1(SParameterNotFound).arg(name));
    return p;
}

void TParams::Rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<TParam>> items;
    for (const QString& name : names) {
        bool seen = false;
        for (const auto& p : items)
            seen = seen || p->Name().compare(name, Qt::CaseInsensitive) == 0;
        if (seen)
            continue;
        std::unique_ptr<TParam> param;
        for (auto& old : FItems)
            if (old && old->Name().compare(name, Qt::CaseInsensitive) == 0)
                param = std::move(old);
        items.push_back(param ? std::move(param) : std::make_unique<TParam>(name));
    }
    FItems = std::move(items);
}

TParsedSQL ParseSQLParams(const QString& sql)
{
    TParsedSQL out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto isNameStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        // An unterminated quote copies the rest of the text unchanged, so no parameter is found
        // after it.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c)
                        j += 2;
                    else
                        break;
                } else
                    ++j;
            }
            j = std::min(j + 1, n);
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The newline itself is left for the default branch to copy.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.Sql += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            out.Sql += QLatin1String("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.Names.append(sql.mid(i + 1, j - i - 1));
            out.Sql += QLatin1Char('?');
            i = j;
        } else {
            out.Sql += c;
            ++i;
        }
    }
    return out;
}
