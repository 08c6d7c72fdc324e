// True/false columns.
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/BooleanField.h"

#include "platform/data/DataConvert.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

KEM_CLASS_IMPL(TBooleanField)
{
    // Registers DisplayValues as a streamed property through its getter and setter, with the same
    // pair the members start with as its default.
    p.String("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues).Default("True;False");
}

TBooleanField::TBooleanField(TComponent* owner) : TField(owner) { SetDataType(ftBoolean); }

void TBooleanField::SetDisplayValues(const QString& values)
{
    const int sep = values.indexOf(QLatin1Char(';'));
    // Exactly one ';' is required and a lone ";" is refused, but either side may be empty: "Yes;"
    // gives true text "Yes" and an empty false text.
    if (sep < 0 || values.indexOf(QLatin1Char(';'), sep + 1) >= 0 || values.size() == 1)
        throw EDatabaseError(QStringLiteral("'%1' is not a valid boolean value pair").arg(values));
    // DisplayChanging is told before the texts change, and only when the pair really differs.
    if (values != FDisplayValues)
        DisplayChanging();
    FDisplayValues = values;
    FTrueText = values.left(sep);
    FFalseText = values.mid(sep + 1);
}

std::optional<bool> TBooleanField::Read() const
{
    QVariant holder;
    const QVariant& v = RawValue(holder);
    // The conversion answers nothing for null too; only then is null asked about.
    const auto b = DataConvert::ToBoolean(v);
    if (!b) {
        if (v.isNull())
            return std::nullopt;
        // A non-null value that is not a boolean goes to ValueError with its text.
        ValueError(v.toString());
    }
    return b;
}

// Null reads as false here, while AsString and AsVariant give empty for it.
bool TBooleanField::AsBoolean() const { return Read().value_or(false); }

QString TBooleanField::AsString() const
{
    const auto b = Read();
    if (!b)
        return {};
    return *b ? FTrueText : FFalseText;
}

QString TBooleanField::DisplayText() const { return AsString(); }

QVariant TBooleanField::AsVariant() const
{
    const auto b = Read();
    return b ? QVariant(*b) : QVariant();
}

// The longer of the two texts, e.g. 5 for the default "True;False".
int TBooleanField::DefaultWidth() const { return int(std::max(FTrueText.size(), FFalseText.size())); }
