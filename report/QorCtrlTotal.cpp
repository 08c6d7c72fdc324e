// Labels: the total-variable label.
#include "report/QorCtrl.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

namespace {

// The registration runs during static initialization; the bool exists only to force that call.
[[maybe_unused]] const bool QorCtrlTotalClassRegistered = (RegisterClasses({&TQorTotalvarLabel::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorTotalvarLabel)
{
    // The published defaults match what the constructor sets: AutoLevel on, a sum as the total
    // type, and right alignment for the label's look.
    p.Component("TotalVariable", &TQorTotalvarLabel::TotalVariable, &TQorTotalvarLabel::SetVariable);
    p.Boolean("AutoLevel", &TQorTotalvarLabel::AutoLevel, &TQorTotalvarLabel::SetAutoLevel).Default(true);
    p.Component("Level", &TQorTotalvarLabel::Level, &TQorTotalvarLabel::SetLevel);
    p.Enum("TotalType", &TQorTotalvarLabel::TotalType, &TQorTotalvarLabel::SetTotalType).Default(ttSum);
    p.Object("DataFormat", &TQorTotalvarLabel::DataFormat, &TQorTotalvarLabel::SetDataFormat);
    QorPublishLabelLook(p, laRight);
}

// The format is told its label so that a change to any of its settings invalidates this label
// through TQorRootFormat::Change.
TQorTotalvarLabel::TQorTotalvarLabel(TComponent* owner)
    : TQorLabel(owner),
      FDataFormat(std::make_unique<TQorFloatFormat>())
{
    SetParentColor(true);
    SetAlignHorizontal(laRight);
    FDataFormat->SetQorLabel(this);
}

TQorTotalvarLabel::~TQorTotalvarLabel() = default;

void TQorTotalvarLabel::SetVariable(TQorTotalvar* value)
{
    // The early return avoids registering a free notification again for the same variable.
    if (value == FTotalVariable)
        return;
    FTotalVariable = value;
    // With the free notification in place, Notification clears the pointer when the variable is
    // destroyed.
    if (value)
        value->FreeNotification(this);
    Invalidate();
}

void TQorTotalvarLabel::SetLevel(TQorLevel* value)
{
    if (value == FLevel)
        return;
    // Unlike SetVariable, changing the level does not invalidate the label.
    FLevel = value;
    if (value)
        value->FreeNotification(this);
}

void TQorTotalvarLabel::SetDataFormat(const TQorFloatFormat* value) { FDataFormat->Assign(value); }

void TQorTotalvarLabel::Notification(TComponent* component, TOperation operation)
{
    TQorLabel::Notification(component, operation);
    // The label's own removal is ignored, and only removals clear the stored pointers.
    if (operation != opRemove || component == this)
        return;
    if (component == FTotalVariable)
        FTotalVariable = nullptr;
    // A freed level must never be asked for its total.
    if (component == FLevel)
        FLevel = nullptr;
}

void TQorTotalvarLabel::DefineProperties(TFiler& filer)
{
    TQorLabel::DefineProperties(filer);
    // AutoSize is read through ReadAutoSize when a stream holds it, but the false flag keeps it
    // from ever being written.
    filer.DefineProperty(
        QStringLiteral("AutoSize"), [this](TReader& reader) { ReadAutoSize(reader); },
        [this](TWriter& writer) { WriteAutoSize(writer); }, false);
}

TQorLevel* TQorTotalvarLabel::PrintLevel() const
{
    // With AutoLevel on, or with no level chosen, the band's update level is used; without a band
    // the stored level is returned, which may be null.
    if (FAutoLevel || !FLevel)
        if (TQorBand* band = Band())
            return band->Updatelevel();
    return FLevel;
}

// The text is the variable's name or a request to bind one.
QString TQorTotalvarLabel::GetDisplayText() { return QorVariableText(FTotalVariable); }

QString TQorTotalvarLabel::FormattedTotal(const TQorLevel* level)
{
    // Without a level there is no total to show.
    if (!level)
        return DisplayText();
    // Asks the variable for its value at this level's number and the chosen total type, then
    // formats it with the label's float format.
    return FDataFormat->FormatAsString(*FTotalVariable->Getlevel(level->Level(), FTotalType));
}

QString TQorTotalvarLabel::GetDataNow()
{
    // The level is looked up before the variable is checked, so even a label with no variable
    // computes it.
    const TQorLevel* level = PrintLevel();
    if (!FTotalVariable)
        return DisplayText();
    // During a run with an initialized variable the total is shown directly; otherwise the
    // variable is initialized first, and an inactive one shows its name instead.
    if (!QorDesigning(this) && FTotalVariable->Initialized())
        return FormattedTotal(level);
    if (!FTotalVariable->Initialized())
        FTotalVariable->Initialize();
    return FTotalVariable->Active() ? FormattedTotal(level) : DisplayText();
}
