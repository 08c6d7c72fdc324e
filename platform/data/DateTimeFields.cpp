// Date and time columns, read as TDateTime.
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DateTimeFields.h"

#include "platform/data/DataConvert.h"
#include "platform/rtl/DateFormat.h"

#include <cmath>

KEM_CLASS_IMPL(TDateTimeField)
{
    p.String("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat).Default("");
}
KEM_CLASS_IMPL(TDateField) {}
KEM_CLASS_IMPL(TTimeField) {}
KEM_CLASS_IMPL(TSQLTimeStampField) {}

TDateTimeField::TDateTimeField(TComponent* owner) : TDateTimeField(owner, ftDateTime) {}

TDateTimeField::TDateTimeField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }

TDateField::TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}
TTimeField::TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}
TSQLTimeStampField::TSQLTimeStampField(TComponent* owner) : TDateTimeField(owner, ftTimeStamp) {}

std::optional<TDateTime> TDateTimeField::Read() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    // The conversion answers nothing for null too; only then is null asked about.
    const auto d = DataConvert::ToDateTime(v);
    if (!d) {
        if (v.isNull())
            return std::nullopt;
        ValueError(v.toString());
    }
    // A date column holds whole days, a time column the time of day only.
    if (DataType() == ftDate)
        return std::trunc(*d);
    if (DataType() == ftTime)
        return std::fabs(*d - std::trunc(*d));
    return *d;
}

TDateTime TDateTimeField::AsDateTime() const { return Read().value_or(0); }

double TDateTimeField::AsFloat() const { return AsDateTime(); }

QString TDateTimeField::DefaultFormat() const
{
    // "c": the short date, then the long time unless it is midnight.
    return QStringLiteral("c");
}

QString TDateField::DefaultFormat() const { return QStringLiteral("ddddd"); }

QString TTimeField::DefaultFormat() const { return QStringLiteral("tt"); }

QString TDateTimeField::AsString() const
{
    const auto d = Read();
    return d ? FormatDateTime(DefaultFormat(), *d) : QString();
}

QString TDateTimeField::DisplayText() const
{
    const auto d = Read();
    if (!d)
        return {};
    return FormatDateTime(FDisplayFormat.isEmpty() ? DefaultFormat() : FDisplayFormat, *d);
}

QVariant TDateTimeField::AsVariant() const
{
    const auto d = Read();
    if (!d)
        return {};
    const QDateTime dt = DateTimeToQDateTime(*d);
    if (DataType() == ftDate)
        return dt.date();
    if (DataType() == ftTime)
        return dt.time();
    return dt;
}
