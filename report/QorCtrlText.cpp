// Labels: the text and variable labels.
#include "report/QorCtrl.h"

#include "output/KemMemoU.h"
#include "platform/app/Messages.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/StringList.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

namespace {

// Registers both the variable and caption labels with the class registry during static
// initialisation.
[[maybe_unused]] const bool QorCtrlTextClassesRegistered
    = (RegisterClasses({&TQorvarlabel::StaticClass(), &TQorTextLabel::StaticClass()}), true);

// The inclusive range SetWrapHeightPercent accepts.
constexpr TQorWrapHeightPercent MinWrapHeightPercent = 25;
constexpr TQorWrapHeightPercent MaxWrapHeightPercent = 300;

// Values that print as a stream of text rather than as one formatted line.
bool IsStreamType(TQorDataTypes type) { return type == dtypeBlob || type == dtypeMemo; }

} // namespace

KEM_CLASS_IMPL(TQorTVLabel)
{
    // The shared label look is published with left as the default horizontal alignment.
    QorPublishLabelLook(p, laLeft);
    p.Boolean("WrapText", &TQorTVLabel::WrapText, &TQorTVLabel::SetWrapText).Default(false);
    p.Boolean("Stretch", &TQorTVLabel::Stretch, &TQorTVLabel::SetStretch).Default(false);
    p.Integer("WrapHeightPercent", &TQorTVLabel::WrapHeightPercent, &TQorTVLabel::SetWrapHeightPercent).Default(100);
    p.Boolean("JustifyMemo", &TQorTVLabel::JustifyMemo, &TQorTVLabel::SetJustifyMemo).Default(false);
    p.Strings("Lines", &TQorTVLabel::Lines);
    p.Boolean("SuppressBlankLines", &TQorTVLabel::SuppressBlankLines, &TQorTVLabel::SetSuppressBlankLines)
        .Default(false);
    p.Boolean("SuppressWhiteSpace", &TQorTVLabel::SuppressWhiteSpace, &TQorTVLabel::SetSuppressWhiteSpace)
        .Default(false);
}

TQorTVLabel::TQorTVLabel(TComponent* owner)
    : TQorLabel(owner),
      FKemMemo(std::make_unique<TKemMemo>()),
      FDataFormat(std::make_unique<TQorFormat>()),
      FLines(std::make_unique<TStringList>())
{
    SetParentColor(true);
    // The format is told which label it formats for.
    FDataFormat->SetQorLabel(this);
}

TQorTVLabel::~TQorTVLabel() = default;

TStrings* TQorTVLabel::Lines() const { return FLines.get(); }

void TQorTVLabel::SetVariable(TQorVar* value)
{
    if (value == FVariable)
        return;
    FVariable = value;
    // FreeNotification lets Notification clear the pointer when the variable goes away.
    if (value)
        value->FreeNotification(this);
    Invalidate();
}

void TQorTVLabel::SetWrapHeightPercent(TQorWrapHeightPercent value)
{
    // An out-of-range value throws before anything changes; 20 is rejected, while 25 and 300 are
    // accepted.
    if (value < MinWrapHeightPercent || value > MaxWrapHeightPercent)
        throw EPropertyError(QStringLiteral("WrapHeightPercent %1 is out of range (%2 to %3)")
                                 .arg(value)
                                 .arg(MinWrapHeightPercent)
                                 .arg(MaxWrapHeightPercent));
    if (value == FWrapHeightPercent)
        return;
    FWrapHeightPercent = value;
    Invalidate();
}

void TQorTVLabel::SetJustifyMemo(bool value)
{
    if (value == FJustifyMemo)
        return;
    FJustifyMemo = value;
    Invalidate();
}

// The formatting is copied into the label's own format object.
void TQorTVLabel::SetDataFormat(const TQorFormat* value) { FDataFormat->Assign(value); }

void TQorTVLabel::SetLines(const TStrings* value)
{
    // A null list clears the lines.
    if (value)
        FLines->Assign(*value);
    else
        FLines->Clear();
    Invalidate();
}

bool TQorTVLabel::IsMemo() const
{
    // A wrapping label is always a memo; without wrapping, only a TQorvarlabel bound to a blob or
    // memo variable is one.
    return WrapText() || (FVariable && IsStreamType(FVariable->DataType()) && dynamic_cast<const TQorvarlabel*>(this));
}

QString TQorTVLabel::GetDisplayText()
{
    if (FVariable)
        return FVariable->Name();
    // Only in the designer does a label without a variable show the placeholder.
    return Painting() ? QorVariableText(nullptr) : QString();
}

QString TQorTVLabel::GetDataNow()
{
    // Blobs, memos and pictures are no line of text: the label falls back on its own texts.
    auto isLine = [this] {
        const TQorDataTypes type = FVariable->DataType();
        return !IsStreamType(type) && type != dtypeGraphic;
    };
    if (FVariable) {
        // At print time an initialised variable gives its Data. In the designer, or when
        // uninitialised, the variable is initialised and gives DataNow, but only while active.
        // Either way, a value that is no line of text falls through to Caption, then the first of
        // Lines, then DisplayText.
        if (!QorDesigning(this) && FVariable->Initialized()) {
            if (TQorData* data = isLine() ? FVariable->Data() : nullptr)
                return FDataFormat->FormatAsString(*data);
        } else {
            if (!FVariable->Initialized())
                FVariable->Initialize();
            if (TQorData* data = FVariable->Active() && isLine() ? FVariable->DataNow() : nullptr)
                return FDataFormat->FormatAsString(*data);
        }
    }
    if (!Caption().isEmpty())
        return Caption();
    if (FLines->Count() > 0)
        return FLines->Strings(0);
    return DisplayText();
}

void TQorTVLabel::Notification(TComponent* component, TOperation operation)
{
    TQorLabel::Notification(component, operation);
    // The pointer is cleared only when the removed component is the bound variable and not this
    // label.
    if (operation == opRemove && component != this && component == FVariable)
        FVariable = nullptr;
}

void TQorTVLabel::DefineProperties(TFiler& filer)
{
    TQorLabel::DefineProperties(filer);
    // AutoSize is both read and written through the label's own ReadAutoSize and WriteAutoSize.
    filer.DefineProperty(
        QStringLiteral("AutoSize"), [this](TReader& reader) { ReadAutoSize(reader); },
        [this](TWriter& writer) { WriteAutoSize(writer); }, false);
}

// --- variable label ---

KEM_CLASS_IMPL(TQorvarlabel)
{
    // The variable label publishes its variable, format, repeat suppression, caption and
    // display-text choice.
    p.Component("Variable", &TQorvarlabel::Variable, &TQorvarlabel::SetVariable);
    p.Object("DataFormat", &TQorvarlabel::DataFormat, &TQorvarlabel::SetDataFormat);
    p.Boolean("SuppressRepeats", &TQorvarlabel::SuppressRepeats, &TQorvarlabel::SetSuppressRepeats).Default(false);
    p.String("Caption", &TQorvarlabel::Caption, &TQorvarlabel::SetCaption).Default("");
    p.Boolean("UseDisplayText", &TQorvarlabel::UseDisplayText, &TQorvarlabel::SetUseDisplayText).Default(false);
}

TQorvarlabel::TQorvarlabel(TComponent* owner) : TQorTVLabel(owner) {}

// --- caption label ---

KEM_CLASS_IMPL(TQorTextLabel)
{
    p.Boolean("AutoSize", &TQorTextLabel::AutoSize, &TQorTextLabel::SetAutoSize).Default(false);
    p.String("Caption", &TQorTextLabel::Caption, &TQorTextLabel::SetCaption).Default("");
}

TQorTextLabel::TQorTextLabel(TComponent* owner) : TQorTVLabel(owner) {}

QString TQorTextLabel::GetDisplayText()
{
    if (!Caption().isEmpty())
        return Caption();
    // Only in the designer does an empty caption show the placeholder.
    return Painting() ? QStringLiteral("Fill in caption.") : QString();
}

void TQorTextLabel::WriteState(TWriter& writer)
{
    TQorTVLabel::WriteState(writer);
    // After the state is written, the label's band, if it has one, is told through
    // PostModifyLabel.
    if (TQorBand* band = Band())
        band->PostModifyLabel(this);
}
