// The report model: groups and their bands.
#include "report/QorRep.h"

#include "platform/app/Application.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/StringTable.h"
#include "report/QorConst.h"
#include "report/QorRep_p.h"

namespace {

// The delete-refusal message is registered during static initialization, before any group can be
// deleted.
[[maybe_unused]] const bool QorRepGroupStringsRegistered
    = (RegisterStringTable({
           {SQorDeleteGroup, u"You are not allowed to delete a group outside of the page manager"},
       }),
        true);

// A band named after the group with its own update level, both on parent.
TQorBand* MakeGroupBand(TQorGroup* group, TWinControl* parent, const QString& suffix, bool header)
{
    // The band and its level both belong to the group's owner and sit on parent; the level is
    // marked as a header level only for the header band.
    auto band = TObjectPtr<TQorBand>(new TQorBand(group->Owner()));
    band->SetParent(parent);
    band->SetHeight(20);
    QorAutoSetComponentName(band.get(), group->Name() + suffix, false);
    band->SetCaption(QStringLiteral(" "));
    auto level = TObjectPtr<TQorLevel>(new TQorLevel(band->Owner()));
    level->SetParent(parent);
    QorAutoSetComponentName(level.get(), band->Name() + QStringLiteral("Level"), false);
    level->SetIsHeader(header);
    band->SetUpdatelevel(level.release());
    return band.release();
}

} // namespace

KEM_CLASS_IMPL(TQorGroup)
{
    p.Component("Variable", &TQorGroup::Variable, &TQorGroup::SetVariable);
    p.Component("Header", &TQorGroup::Header, &TQorGroup::SetHeader);
    p.Component("Footer", &TQorGroup::Footer, &TQorGroup::SetFooter);
    p.Event("OnCheckBroken", &TQorGroup::FOnCheckBroken);
}

TQorGroup::TQorGroup(TComponent* owner) : TControl(owner) {}

TQorGroup::~TQorGroup() = default;

bool TQorGroup::GetAllowDelete() const
{
    const TComponentState state = ComponentState();
    // Deletion is refused only at design time, for a group that has a parent, was not marked by
    // SafeDelete, is not inherited and whose owner is not being destroyed.
    return !state.Contains(csDesigning) || FAllowDelete || (Owner() && Owner()->ComponentState().Contains(csDestroying))
        || !Parent() || state.Contains(csAncestor);
}

void TQorGroup::BeforeDestruction()
{
    if (!GetAllowDelete())
        throw Exception(LoadStr(SQorDeleteGroup));
}

void TQorGroup::PrepareDestroy() noexcept
{
    // The bands go with the group only after SafeDelete; otherwise they are left where they are.
    if (FAllowDelete)
        DeleteBands();
    TControl::PrepareDestroy();
}

void TQorGroup::SafeDelete()
{
    FAllowDelete = true;
    // If Free throws, the flag is reset and the error is swallowed.
    try {
        Free(this);
    } catch (...) {
        FAllowDelete = false;
    }
}

bool TQorGroup::CheckBroken()
{
    // The group counts as broken when its variable's current and last data differ as strings. With
    // no variable or missing data, it does not count as broken. The handler runs afterwards, and
    // FBroken is read only once it returns; an exception it throws is shown and ignored.
    FBroken = false;
    if (FVariable) {
        TQorData* now = FVariable->GetDataNow();
        TQorData* last = FVariable->DataLast();
        if (now && last)
            FBroken = now->AsString() != last->AsString();
    }
    if (FOnCheckBroken) {
        try {
            FOnCheckBroken(this);
        } catch (...) {
            Application->HandleException(this);
        }
    }
    return FBroken;
}

void TQorGroup::AddBands(TWinControl* parent)
{
    SetHeader(MakeGroupBand(this, parent, QStringLiteral("Header"), true));
    SetFooter(MakeGroupBand(this, parent, QStringLiteral("Footer"), false));
    SetName(Name());
}

void TQorGroup::PrintHead(TQorPage* page)
{
    if (!FShowHead)
        return;
    if (FHeader)
        FHeader->Print(page);
    // FBroken is cleared only when the head is shown.
    FBroken = false;
}

void TQorGroup::PrintFoot(TQorPage* page)
{
    if (FShowFoot && FFooter)
        FFooter->Print(page);
}

void TQorGroup::DeleteBands()
{
    // Each field is cleared before its band is deleted, so the removal notice finds nothing left
    // to clear. The level is detached and destroyed before the band.
    for (TQorBand** field : {&FHeader, &FFooter}) {
        TQorBand* band = *field;
        if (!band)
            continue;
        *field = nullptr;
        if (TQorLevel* level = band->Updatelevel()) {
            level->SetParent(nullptr);
            DestroyObject(level);
        }
        band->SetParent(nullptr);
        band->SafeDelete();
    }
}

void TQorGroup::NameBands()
{
    if (FHeader)
        FHeader->SetBandName(Name() + QStringLiteral(" Header"));
    if (FFooter)
        FFooter->SetBandName(Name() + QStringLiteral(" Footer"));
}

void TQorGroup::SetName(const QString& name)
{
    TControl::SetName(name);
    NameBands();
    if (auto* page = dynamic_cast<TQorPage*>(Parent()))
        page->UpdatePageManager();
}

void TQorGroup::SetLevel(int value)
{
    FLevel = value;
    SetGroupName(QStringLiteral("Group: ") + QString::number(value));
}

void TQorGroup::SetGroupName(const QString& value) { FGroupName = value; }

void TQorGroup::SetVariable(TQorVar* var)
{
    if (var == FVariable)
        return;
    FVariable = var;
    // FreeNotification makes the variable report its removal to Notification, which clears the
    // field.
    if (var)
        var->FreeNotification(this);
    if (auto* page = dynamic_cast<TQorPage*>(Parent()))
        page->UpdatePageManager();
}

void TQorGroup::Follow(TQorBand*& field, TQorBand* band)
{
    field = band;
    if (band)
        band->FreeNotification(this);
}

void TQorGroup::SetHeader(TQorBand* band) { Follow(FHeader, band); }

void TQorGroup::SetFooter(TQorBand* band) { Follow(FFooter, band); }

void TQorGroup::SetParentComponent(TComponent* parent)
{
    QorReadParent(this, parent, [&] { TControl::SetParentComponent(parent); });
}

void TQorGroup::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    // Only a TQorGrouppage may host a group, and Abort cancels any other parent. The group leaves
    // the old page's list and joins the new one before the control is reparented.
    if (parent && !dynamic_cast<TQorGrouppage*>(parent))
        Abort();
    if (auto* old = dynamic_cast<TQorPage*>(Parent()))
        old->RemoveGroup(this);
    if (auto* page = dynamic_cast<TQorPage*>(parent))
        page->InsertGroup(this);
    TControl::SetParent(parent);
}

// Groups take no space: any bounds given become zero.
void TQorGroup::SetBounds(int, int, int, int) { TControl::SetBounds(0, 0, 0, 0); }

void TQorGroup::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    if (operation != opRemove || component == this)
        return;
    if (component == FVariable)
        FVariable = nullptr;
    if (component == FHeader)
        FHeader = nullptr;
    if (component == FFooter)
        FFooter = nullptr;
}

void TQorGroup::DefineProperties(TFiler& filer)
{
    TControl::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("Level"), [this](TReader& reader) { FLevel = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(FLevel); }, true);
}

// --- guide ---

KEM_CLASS_IMPL(TQorDataSourceGuide) {}

TQorDataSourceGuide::TQorDataSourceGuide(TComponent* owner) : TQorDSGuide(owner) {}
