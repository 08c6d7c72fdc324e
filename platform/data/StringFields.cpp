// Text columns (string, fixed char).
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/StringFields.h"

#include "platform/data/DataConvert.h"
#include "platform/rtl/EditMask.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Parse.h"

KEM_CLASS_IMPL(TStringField) {}
KEM_CLASS_IMPL(TWideStringField) {}

TStringField::TStringField(TComponent* owner) : TField(owner)
{
    SetDataType(ftString);
    // 20 characters is the declared length a new string column starts with; DefaultWidth falls
    // back to the same 20 when Size is not positive.
    SetSize(20);
}

TWideStringField::TWideStringField(TComponent* owner) : TStringField(owner) { SetDataType(ftWideString); }

namespace {

// A value held as bytes is decoded as UTF-8 text; any other value goes through QVariant's own
// conversion to a string.
QString TextOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return DecodeText(v.toByteArray(), TEncoding::Utf8);
    return v.toString();
}

} // namespace

QString TStringField::AsString() const
{
    // RawValue is handed holder and answers a reference that may point into it, so holder stays in
    // scope for as long as v is read.
    QVariant holder;
    const QVariant& v = RawValue(holder);
    return v.isNull() ? QString() : TextOf(v);
}

QString TStringField::DisplayText() const
{
    const QString text = AsString();
    // With no edit mask, or on a null value, the text is shown as stored; only non-null text is
    // passed through FormatMaskText.
    if (EditMask().isEmpty() || IsNull())
        return text;
    return FormatMaskText(EditMask(), text);
}

int TStringField::AsInteger() const
{
    // The value is read as 64 bits first so that text which parses but does not fit, such as
    // "3000000000", goes to ValueError instead of being cut to 32 bits.
    const qint64 n = AsLargeInt();
    if (n < INT32_MIN || n > INT32_MAX)
        ValueError(AsString());
    return int(n);
}

qint64 TStringField::AsLargeInt() const
{
    // A null value reads as 0; text that DataConvert cannot turn into a number is reported through
    // ValueError with that text.
    if (IsNull())
        return 0;
    const auto n = DataConvert::ToInt64(AsString());
    if (!n)
        ValueError(AsString());
    return *n;
}

double TStringField::AsFloat() const
{
    if (IsNull())
        return 0;
    const auto d = DataConvert::ToDouble(AsString());
    if (!d)
        ValueError(AsString());
    return *d;
}

Currency TStringField::AsCurrency() const
{
    if (IsNull())
        return {};
    const auto c = DataConvert::ToCurrency(AsString());
    if (!c)
        ValueError(AsString());
    return *c;
}

bool TStringField::AsBoolean() const
{
    if (IsNull())
        return false;
    const auto b = DataConvert::ToBoolean(AsString());
    if (!b)
        ValueError(AsString());
    return *b;
}

TDateTime TStringField::AsDateTime() const
{
    if (IsNull())
        return 0;
    // DataConvert's form is tried first and TryStrToDateTime second; only text that neither
    // accepts reaches ValueError.
    if (const auto d = DataConvert::ToDateTime(AsString()))
        return *d;
    TDateTime value = 0;
    if (!TryStrToDateTime(AsString(), value))
        ValueError(AsString());
    return value;
}

QVariant TStringField::AsVariant() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    // Bytes come back as decoded text, so callers always get a string or a null QVariant.
    return v.isNull() ? QVariant() : QVariant(TextOf(v));
}
