// Numeric columns: integers, floats, currency and BCD.
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/NumericFields.h"

#include "platform/data/DBConsts.h"
#include "platform/data/DataConvert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Numbers.h"

#include <cmath>
#include <limits>

// The Alignment default is right-justified, the same as the TNumericField constructor sets, so it
// is streamed only when changed.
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
    // Precision defaults to 15, the same as the FPrecision initializer and the upper limit of
    // SetPrecision.
    p.Integer("Precision", &TFloatField::Precision, &TFloatField::SetPrecision).Default(15);
}
KEM_CLASS_IMPL(TCurrencyField)
{
    // TCurrencyField registers Currency with a default of true, because its constructor sets it.
    p.Boolean("Currency", &TFloatField::Currency, &TFloatField::SetCurrency).Default(true);
}
KEM_CLASS_IMPL(TBCDField)
{
    p.Boolean("Currency", &TBCDField::Currency, &TBCDField::SetCurrency).Default(false);
    // Precision defaults to 18, matching FPrecision; TFMTBCDField still sets 15 in its
    // constructor.
    p.Integer("Precision", &TBCDField::Precision, &TBCDField::SetPrecision).Default(18);
}
KEM_CLASS_IMPL(TFMTBCDField) {}

namespace {

QString Number(qint64 n) { return QString::number(n); }

} // namespace

TNumericField::TNumericField(TComponent* owner) : TField(owner) { SetAlignment(taRightJustify); }

TIntegerField::TIntegerField(TComponent* owner)
    : TIntegerField(owner, ftInteger, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

TIntegerField::TIntegerField(TComponent* owner, TFieldType type, qint64 minValue, qint64 maxValue)
    : TNumericField(owner),
      FMinValue(minValue),
      FMaxValue(maxValue)
{
    SetDataType(type);
}

TSmallintField::TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint, -32768, 32767) {}

TWordField::TWordField(TComponent* owner) : TIntegerField(owner, ftWord, 0, 65535) {}

// This field has the same 32-bit range as TIntegerField, so a larger stored value raises when it
// is read.
TAutoIncField::TAutoIncField(TComponent* owner)
    : TIntegerField(owner, ftAutoInc, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())
{
}

// With the full 64-bit range, the range check in Read can never raise here.
TLargeintField::TLargeintField(TComponent* owner)
    : TIntegerField(owner, ftLargeint, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())
{
}

// RawValue(holder) avoids a copy while ReadStored is running. A non-null value that cannot be
// converted raises ValueError. A value outside the field's range raises the range error; for
// example, 40000 in a TSmallintField reports 40000, the label, -32768 and 32767.
std::optional<qint64> TIntegerField::Read() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    // The conversion answers nothing for null too; only then is null asked about.
    const auto n = DataConvert::ToInt64(v);
    if (!n) {
        if (v.isNull())
            return std::nullopt;
        ValueError(v.toString());
    }
    if (*n < FMinValue || *n > FMaxValue)
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(Number(*n), DisplayLabel(), Number(FMinValue), Number(FMaxValue)));
    return *n;
}

QString TIntegerField::AsString() const
{
    const auto n = Read();
    // Null gives a null QString.
    return n ? Number(*n) : QString();
}

QString TIntegerField::DisplayText() const
{
    const auto n = Read();
    if (!n)
        return {};
    if (DisplayFormat().isEmpty())
        return Number(*n);
    // A display format is applied through FormatFloat, so the integer is passed as a double.
    return FormatFloat(DisplayFormat(), double(*n));
}

// Null reads as 0 through Checked. The 32-bit check only matters for TLargeintField, where
// 3000000000 raises instead of being cut.
int TIntegerField::AsInteger() const
{
    const qint64 n = Checked();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(Number(n), DisplayLabel(), Number(std::numeric_limits<qint32>::min()),
                                     Number(std::numeric_limits<qint32>::max())));
    return int(n);
}

qint64 TIntegerField::AsLargeInt() const { return Checked(); }

double TIntegerField::AsFloat() const { return double(Checked()); }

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
    const auto n = Read();
    if (!n)
        return {};
    // 64-bit types (large integer, long word) keep every bit.
    if (FMaxValue > std::numeric_limits<qint32>::max())
        return QVariant(*n);
    return QVariant(int(*n));
}

TFloatField::TFloatField(TComponent* owner) : TNumericField(owner) { SetDataType(ftFloat); }

// Out-of-range values are clamped, so 1 becomes 2 and 20 becomes 15. DisplayChanging runs only if
// the clamped value differs, and before the assignment, so data links still see the old precision.
void TFloatField::SetPrecision(int value)
{
    const int precision = value < 2 ? 2 : (value > 15 ? 15 : value);
    if (precision != FPrecision)
        DisplayChanging();
    FPrecision = precision;
}

std::optional<double> TFloatField::Read() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    // The conversion answers nothing for null too; only then is null asked about.
    const auto d = DataConvert::ToDouble(v);
    if (!d) {
        if (v.isNull())
            return std::nullopt;
        ValueError(v.toString());
    }
    return d;
}

// Null reads as 0.
double TFloatField::AsFloat() const { return Read().value_or(0); }

QString TFloatField::AsString() const
{
    const auto d = Read();
    return d ? FloatToStrF(*d, ffGeneral, FPrecision, 0) : QString();
}

// A display format wins, then the Currency flag; otherwise the text has Precision significant
// digits.
QString TFloatField::DisplayText() const
{
    const auto d = Read();
    if (!d)
        return {};
    if (!DisplayFormat().isEmpty())
        return FormatFloat(DisplayFormat(), *d);
    if (FCurrency)
        return FloatToStrF(*d, ffCurrency, FPrecision, FormatSettings().CurrencyDecimals);
    return FloatToStrF(*d, ffGeneral, FPrecision, 0);
}

int TFloatField::AsInteger() const
{
    const double d = AsFloat();
    // The bounds are half a unit outside the int32 range, so any value that rounds into it passes;
    // for example, 2147483647.4 gives 2147483647, while 2147483647.5 raises. NaN fails both
    // comparisons and raises.
    if (!(d >= -2147483648.5 && d < 2147483647.5))
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(FloatToStr(d), DisplayLabel(), Number(std::numeric_limits<qint32>::min()),
                                     Number(std::numeric_limits<qint32>::max())));
    return int(Round(d));
}

qint64 TFloatField::AsLargeInt() const
{
    const double d = AsFloat();
    // The limit is 2^63, included when negative and excluded when positive. NaN fails the test
    // too. Unlike AsInteger, this raises ValueError, not the range error.
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        ValueError(FloatToStr(d));
    return Round(d);
}

Currency TFloatField::AsCurrency() const
{
    const auto d = Read();
    // Null gives a default-constructed Currency.
    if (!d)
        return {};
    const auto c = DataConvert::ToCurrency(QVariant(*d));
    if (!c)
        ValueError(FloatToStrF(*d, ffGeneral, FPrecision, 0));
    return *c;
}

QVariant TFloatField::AsVariant() const
{
    const auto d = Read();
    return d ? QVariant(*d) : QVariant();
}

TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner)
{
    SetDataType(ftCurrency);
    // Currency is set after the type, through the setter, so DisplayChanging runs as for any
    // change.
    SetCurrency(true);
}

TBCDField::TBCDField(TComponent* owner) : TBCDField(owner, ftBCD) {}

TBCDField::TBCDField(TComponent* owner, TFieldType type) : TNumericField(owner)
{
    SetDataType(type);
    // The size of 4 matches the four decimals that Currency holds.
    SetSize(4);
}

std::optional<::Currency> TBCDField::Read() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    // The conversion answers nothing for null too; only then is null asked about.
    const auto c = DataConvert::ToCurrency(v);
    if (!c) {
        if (v.isNull())
            return std::nullopt;
        ValueError(v.toString());
    }
    return c;
}

::Currency TBCDField::AsCurrency() const { return Read().value_or(::Currency()); }

QString TBCDField::AsString() const
{
    const auto c = Read();
    return c ? CurrToStr(*c) : QString();
}

QString TBCDField::DisplayText() const
{
    const auto c = Read();
    if (!c)
        return {};
    // The order matches TFloatField: display format first, then the Currency flag, then plain
    // Currency text.
    if (!DisplayFormat().isEmpty())
        return FormatCurr(DisplayFormat(), *c);
    if (FCurrency)
        return CurrToStrF(*c, ffCurrency, FormatSettings().CurrencyDecimals);
    return CurrToStr(*c);
}

// Every conversion to float or integer goes through Currency and then double.
double TBCDField::AsFloat() const { return AsCurrency().ToDouble(); }

int TBCDField::AsInteger() const
{
    const qint64 n = AsLargeInt();
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw EDatabaseError(QString::fromLatin1(SFieldRangeError)
                                 .arg(AsString(), DisplayLabel(), Number(std::numeric_limits<qint32>::min()),
                                     Number(std::numeric_limits<qint32>::max())));
    return int(n);
}

qint64 TBCDField::AsLargeInt() const { return Round(AsFloat()); }

QVariant TBCDField::AsVariant() const
{
    const auto c = Read();
    return c ? QVariant::fromValue(*c) : QVariant();
}

// TFMTBCDField keeps TBCDField's DisplayText, AsCurrency and AsInteger, so those still read
// through Currency.
TFMTBCDField::TFMTBCDField(TComponent* owner) : TBCDField(owner, ftFMTBcd) { SetPrecision(15); }

// The text is read directly, so digits beyond Currency's four decimals are kept. Null is checked
// first and gives a null QString.
QString TFMTBCDField::AsString() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    if (v.isNull())
        return {};
    const auto text = DataConvert::ToDecimalText(v);
    if (!text)
        ValueError(v.toString());
    return *text;
}

// Here the value converts straight to double, not through Currency as TBCDField::AsFloat does.
double TFMTBCDField::AsFloat() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    if (v.isNull())
        return 0;
    const auto d = DataConvert::ToDouble(v);
    if (!d)
        ValueError(v.toString());
    return *d;
}

QVariant TFMTBCDField::AsVariant() const
{
    const QString text = AsString();
    // A null QString, which AsString gives only for null, becomes an invalid QVariant; any decimal
    // text stays text.
    return text.isNull() ? QVariant() : QVariant(text);
}
