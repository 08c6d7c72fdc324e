#include "platform/classes/PropertyBuilder.h"
#include "platform/data/BooleanField.h"

#include "platform/data/DataConvert.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

KEM_CLASS_IMPL(TBooleanField)
{
    p.String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues).Default("True;False");
}

TBooleanField::TBooleanField(TComponent* owner) : TField(owner)
{
    SetDataType(ftBoolean);
}

void TBooleanField::SetDisplayValues(const QString& values)
{
    const int sep = values.indexOf(QLatin1Char(';'));
    if (sep < 0 || values.indexOf(QLatin1Char(';'), sep + 1) >= 0 || values.size() == 1)
        throw EDatabaseError(QStringLiteral("'%1' is not a valid boolean value pair").arg(values));
    FDisplayValues = values;
    FTrueText = values.left(sep);
    FFalseText = values.mid(sep + 1);
}

bool TBooleanField::AsBoolean() const
{
    const QVariant v = RawValue();
    if (v.isNull())
        return false;
    const auto b = DataConvert::ToBoolean(v);
    if (!b)
        ValueError(v.toString());
    return *b;
}

QString TBooleanField::AsString() const
{
    if (IsNull())
        return {};
    return AsBoolean() ? FTrueText : FFalseText;
}

QString TBooleanField::DisplayText() const
{
    return AsString();
}

QVariant TBooleanField::AsVariant() const
{
    return IsNull() ? QVariant() : QVariant(AsBoolean());
}

int TBooleanField::DefaultWidth() const
{
    return int(std::max(FTrueText.size(), FFalseText.size()));
}
