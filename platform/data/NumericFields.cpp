#include "platform/classes/PropertyBuilder.h"
#include "platform/data/NumericFields.h"

#include "platform/data/DBConsts.h"
#include "platform/data/DataConvert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Numbers.h"

#include <cmath>
#include <limits>

KEM_CLASS_IMPL(TNumericField)
{
    p.String("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat).Default("");
    p.Enum("Alignment", &TField::Alignment, &TField::SetAlignment).Default(taRightJustify);
}
KEM_CLASS_IMPL(TIntegerField) {}
KEM_CLASS_IMPL(TSmallintField) {}
KEM_CLASS_IMPL(TWordField) {}
KEM_CLASS_IMPL(TAutoIncField) {}
KEM_CLASS_IMPL(TLargeintField) {}
KEM_CLASS_IMPL(TFloatField)
{
    p.Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(false);
    p.Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
}
KEM_CLASS_IMPL(TCurrencyField)
{
    p.Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(true);
}
KEM_CLASS_IMPL(TBCDField)
{
    p.Boolean("Currency", &TBCDField::Currency, &TBCDField::SetCurrency).Default(false);
    p.Integer("Precision", &TBCDField::Precision, &TBCDField::SetPrecision).Default(18);
}
KEM_CLASS_IMPL(TFMTBCDField) {}

namespace {

QString Number(qint64 n)
{
    return QString::number(n);
}

} // namespace

TNumericField::TNumericField(TComponent* owner) : TField(owner)
{
    SetAlignment(taRightJustify);
}

TIntegerField::TIntegerField(TComponent* owner)
    : TIntegerField(owner, ftInteger, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

TIntegerField::TIntegerField(TComponent* owner, TFieldType type, qint64 minValue, qint64 maxValue)
    : TNumericField(owner), FMinValue(minValue), FMaxValue(maxValue)
{
    SetDataType(type);
}

TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, -32768, 32767) {}

TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, 65535) {}

TAutoIncField::TAutoIncField(TComponent* owner)
    : TIntegerField(owner, ftAutoInc, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

TLargeintField::TLargeintField(TComponent* owner)
    : TIntegerField(owner, ftLargeint, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
{
}

qint64 TIntegerField::Checked() const
{
    const QVariant v = RawValue();
    if (v.isNull())
        return 0;
    const auto n = DataConvert::ToInt64(v);
    if (!n)
        ValueError(v.toString());
    if (*n < FMinValue || *n > FMaxValue)
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(Number(*n), DisplayLabel(), Number(FMinValue), Number(FMaxValue)));
    return *n;
}

QString TIntegerField::AsString() const
{
    return IsNull() ? QString() : Number(Checked());
}

QString TIntegerField::DisplayText() const
{
    if (IsNull())
        return {};
    if (DisplayFormat().isEmpty())
        return AsString();
    return FormatFloat(DisplayFormat(), double(Checked()));
}

int TIntegerField::AsInteger() const
{
    const qint64 n = Checked();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(Number(n), DisplayLabel(), Number(std::numeric_limits<qint32>::min()),
                                     Number(std::numeric_limits<qint32>::max())));
    return int(n);
}

qint64 TIntegerField::AsLargeInt() const
{
    return Checked();
}

double TIntegerField::AsFloat() const
{
    return double(Checked());
}

Currency TIntegerField::AsCurrency() const
{
    const qint64 n = Checked();
    const auto c = DataConvert::ToCurrency(QVariant(n));
    if (!c)
        ValueError(Number(n));
    return *c;
}

QVariant TIntegerField::AsVariant() const
{
    if (IsNull())
        return {};
    if (DataType() == ftLargeint)
        return QVariant(Checked());
    return QVariant(int(Checked()));
}

TFloatField::TFloatField(TComponent* owner) : TNumericField(owner)
{
    SetDataType(ftFloat);
}

void TFloatField::SetPrecision(int value)
{
    FPrecision = value < 2 ? 2 : (value > 15 ? 15 : value);
}

double TFloatField::AsFloat() const
{
    const QVariant v = RawValue();
    if (v.isNull())
        return 0;
    const auto d = DataConvert::ToDouble(v);
    if (!d)
        ValueError(v.toString());
    return *d;
}

QString TFloatField::AsString() const
{
    return IsNull() ? QString() : FloatToStrF(AsFloat(), ffGeneral, FPrecision, 0);
}

QString TFloatField::DisplayText() const
{
    if (IsNull())
        return {};
    if (!DisplayFormat().isEmpty())
        return FormatFloat(DisplayFormat(), AsFloat());
    if (FCurrency)
        return FloatToStrF(AsFloat(), ffCurrency, FPrecision, FormatSettings().CurrencyDecimals);
    return AsString();
}

int TFloatField::AsInteger() const
{
    const double d = AsFloat();
    if (!(d >= -2147483648.5 && d < 2147483647.5))
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(FloatToStr(d), DisplayLabel(), Number(std::numeric_limits<qint32>::min()),
                                     Number(std::numeric_limits<qint32>::max())));
    return int(Round(d));
}

qint64 TFloatField::AsLargeInt() const
{
    const double d = AsFloat();
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        ValueError(FloatToStr(d));
    return Round(d);
}

Currency TFloatField::AsCurrency() const
{
    if (IsNull())
        return {};
    const auto c = DataConvert::ToCurrency(QVariant(AsFloat()));
    if (!c)
        ValueError(AsString());
    return *c;
}

QVariant TFloatField::AsVariant() const
{
    return IsNull() ? QVariant() : QVariant(AsFloat());
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner)
{
    SetDataType(ftCurrency);
    SetCurrency(true);
}

TBCDField::TBCDField(TComponent* owner) : TBCDField(owner, ftBCD) {}

TBCDField::TBCDField(TComponent* owner, TFieldType type) : TNumericField(owner)
{
    SetDataType(type);
    SetSize(4);
}

::Currency TBCDField::AsCurrency() const
{
    const QVariant v = RawValue();
    if (v.isNull())
        return {};
    const auto c = DataConvert::ToCurrency(v);
    if (!c)
        ValueError(v.toString());
    return *c;
}

QString TBCDField::AsString() const
{
    return IsNull() ? QString() : CurrToStr(AsCurrency());
}

QString TBCDField::DisplayText() const
{
    if (IsNull())
        return {};
    if (!DisplayFormat().isEmpty())
        return FormatCurr(DisplayFormat(), AsCurrency());
    if (FCurrency)
        return CurrToStrF(AsCurrency(), ffCurrency, FormatSettings().CurrencyDecimals);
    return AsString();
}

double TBCDField::AsFloat() const
{
    return AsCurrency().ToDouble();
}

int TBCDField::AsInteger() const
{
    const qint64 n = AsLargeInt();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(AsString(), DisplayLabel(), Number(std::numeric_limits<qint32>::min()),
                                     Number(std::numeric_limits<qint32>::max())));
    return int(n);
}

qint64 TBCDField::AsLargeInt() const
{
    return Round(AsFloat());
}

QVariant TBCDField::AsVariant() const
{
    return IsNull() ? QVariant() : QVariant::fromValue(AsCurrency());
}

TFMTBCDField::TFMTBCDField(TComponent* owner) : TBCDField(owner, ftFMTBcd)
{
    SetPrecision(15);
}

QString TFMTBCDField::AsString() const
{
    const QVariant v = RawValue();
    if (v.isNull())
        return {};
    const auto text = DataConvert::ToDecimalText(v);
    if (!text)
        ValueError(v.toString());
    return *text;
}

double TFMTBCDField::AsFloat() const
{
    const QVariant v = RawValue();
    if (v.isNull())
        return 0;
    const auto d = DataConvert::ToDouble(v);
    if (!d)
        ValueError(v.toString());
    return *d;
}

QVariant TFMTBCDField::AsVariant() const
{
    return IsNull() ? QVariant() : QVariant(AsString());
}
