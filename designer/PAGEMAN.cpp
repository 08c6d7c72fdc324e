// The band manager: its window, lists and their updates.
#include "designer/PAGEMAN.h"

#include "designer/QorVOpt.h"
#include "output/KemUtil.h"
#include "report/QorRep.h"
#include "platform/app/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/data/DataSource.h"
#include "platform/ide/DesignIntf.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"

#include <QScopeGuard>

#include <utility>

// Binds the form resource's component and handler names to members; ReadFormResource in the
// constructor resolves each name through this table.
KEM_CLASS_IMPL(TQorPageManager)
{
    p.Field("BandPanel", &TQorPageManager::BandPanel);
    p.Field("Panel2", &TQorPageManager::Panel2);
    p.Field("Label1", &TQorPageManager::Label1);
    p.Field("dslabel", &TQorPageManager::dslabel);
    p.Field("BandList", &TQorPageManager::BandList);
    p.Field("GroupPanel", &TQorPageManager::GroupPanel);
    p.Field("Panel5", &TQorPageManager::Panel5);
    p.Field("Panel1", &TQorPageManager::Panel1);
    p.Field("GroupLabel", &TQorPageManager::GroupLabel);
    p.Field("VariableLabel", &TQorPageManager::VariableLabel);
    p.Field("EventLabel", &TQorPageManager::EventLabel);
    p.Field("grouplist", &TQorPageManager::grouplist);
    p.Field("GroupListPopup", &TQorPageManager::GroupListPopup);
    p.Field("GroupAdd", &TQorPageManager::GroupAdd);
    p.Field("GroupDelete", &TQorPageManager::GroupDelete);
    p.Field("MoveUp", &TQorPageManager::MoveUp);
    p.Field("MoveDown", &TQorPageManager::MoveDown);
    p.Field("BandListPopup", &TQorPageManager::BandListPopup);
    p.Field("MoveUp1", &TQorPageManager::MoveUp1);
    p.Field("MoveDown1", &TQorPageManager::MoveDown1);
    p.Field("N1", &TQorPageManager::N1);
    p.Field("AddSubBand1", &TQorPageManager::AddSubBand1);
    p.Field("Above1", &TQorPageManager::Above1);
    p.Field("Below1", &TQorPageManager::Below1);
    p.Field("AddDataBand1", &TQorPageManager::AddDataBand1);
    p.Field("AddHeadFoot1", &TQorPageManager::AddHeadFoot1);
    p.Field("DataHeader1", &TQorPageManager::DataHeader1);
    p.Field("DataFooter1", &TQorPageManager::DataFooter1);
    p.Field("AddOverlay1", &TQorPageManager::AddOverlay1);
    p.Field("PrintFirst1", &TQorPageManager::PrintFirst1);
    p.Field("PrintLast1", &TQorPageManager::PrintLast1);
    p.Field("N2", &TQorPageManager::N2);
    p.Field("Delete1", &TQorPageManager::Delete1);
    p.Method("FormCreate", &TQorPageManager::FormCreate);
    p.Method("FormDestroy", &TQorPageManager::FormDestroy);
    p.Method("FormShow", &TQorPageManager::FormShow);
    p.Method("BandListClick", &TQorPageManager::BandListClick);
    p.Method("BandListDragOver", &TQorPageManager::BandListDragOver);
    p.Method("BandListDragDrop", &TQorPageManager::BandListDragDrop);
    p.Method("BandListDrawItem", &TQorPageManager::BandListDrawItem);
    p.Method("grouplistClick", &TQorPageManager::grouplistClick);
    p.Method("grouplistDrawItem", &TQorPageManager::grouplistDrawItem);
    p.Method("BandListPopupPopup", &TQorPageManager::BandListPopupPopup);
    p.Method("MoveUp1Click", &TQorPageManager::MoveUp1Click);
    p.Method("addbandClick", &TQorPageManager::addbandClick);
    p.Method("subdataaddClick", &TQorPageManager::subdataaddClick);
    p.Method("addheadfootbandClick", &TQorPageManager::addheadfootbandClick);
    p.Method("AddOverLayClick", &TQorPageManager::AddOverLayClick);
    p.Method("btnDeleteClick", &TQorPageManager::btnDeleteClick);
    p.Method("GroupListPopupPopup", &TQorPageManager::GroupListPopupPopup);
    p.Method("GroupAddClick", &TQorPageManager::GroupAddClick);
    p.Method("GroupDeleteClick", &TQorPageManager::GroupDeleteClick);
    p.Method("MoveUpClick", &TQorPageManager::MoveUpClick);
    p.Method("MoveDownClick", &TQorPageManager::MoveDownClick);
}

TQorPageManager::TQorPageManager(TComponent* owner) : TForm(owner)
{
    // The design surface and toolbar reach the manager through these window messages, each routed
    // to a member.
    SetMessageHandler(PM_UPDATEFORM, [this](TMessage&) { UpdateForm(); });
    SetMessageHandler(PM_SETDATALISTS, [this](TMessage&) { SetDataLists(); });
    SetMessageHandler(PM_SELECTGROUPPAGE, [this](TMessage&) { SelectGroupPage(); });
    SetMessageHandler(PM_DATACONTROL, [this](TMessage&) { DoDataControl(); });
    SetMessageHandler(PM_DATAUPDATEVARS, [this](TMessage&) { DataUpdateVars(); });
    SetMessageHandler(PM_VARCHANGED, [this](TMessage&) { VarChanged(); });
    SetMessageHandler(PM_RUNOVERVIEW, [this](TMessage&) { RunOverReport(); });
    SetMessageHandler(PM_RUNDIAGNOSTIC, [this](TMessage&) { RunDiagReport(); });
    // These classes are registered before the resource is read, so its controls can be created by
    // class name.
    RegisterClasses({&TPanel::StaticClass(), &TLabel::StaticClass(), &TListBox::StaticClass(),
        &TPopupMenu::StaticClass(), &TMenuItem::StaticClass()});
    ReadFormResource(this);
}

void TQorPageManager::FormCreate(TObject*)
{
    // Clears the group rows, the data-control pointer and the three re-entry flags.
    FGroupPosList.clear();
    FDataControl = nullptr;
    InDataControl = false;
    InUpdateLists = false;
    InUpdateOutline = false;
}

void TQorPageManager::FormDestroy(TObject*)
{
    FGroupPosList.clear();
    // std::exchange nulls the field before Free, so a removal notification arriving during the
    // free finds nothing to clear.
    if (FDataControl)
        Free(std::exchange(FDataControl, nullptr));
}

void TQorPageManager::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    // CreateDataControl asks for this notification, so a data control freed elsewhere never leaves
    // a dangling pointer here.
    if (operation == opRemove && component == FDataControl)
        FDataControl = nullptr;
}

void TQorPageManager::FormShow(TObject*) { UpdateLists(); }

// --- messages ---

void TQorPageManager::UpdateForm()
{
    UpdateLists();
    RefreshVars();
}

void TQorPageManager::CreateDataControl()
{
    // The data control is made on first use and owned by Application, not by the manager.
    if (FDataControl)
        return;
    FDataControl = new TQorDSVariableOptions(Application);
    FDataControl->PageManager = this;
    FDataControl->FreeNotification(this);
}

void TQorPageManager::DoDataControl()
{
    // The flag stops re-entry while UpdateVars runs, and the scope guard clears it even when an
    // exception propagates.
    if (InDataControl)
        return;
    InDataControl = true;
    const auto done = qScopeGuard([this] { InDataControl = false; });
    // The page's variable list is refreshed first, so the data control synchronises against the
    // current list.
    if (FPage)
        FPage->Perform(GPM_UPDATEVARLIST);
    CreateDataControl();
    // The window is shown only when UpdateVars reports true.
    if (FDataControl->UpdateVars())
        FDataControl->Show();
}

void TQorPageManager::DataUpdateVars()
{
    // Works like DoDataControl, but it neither asks the page for a refresh nor shows the window.
    if (InDataControl)
        return;
    InDataControl = true;
    const auto done = qScopeGuard([this] { InDataControl = false; });
    CreateDataControl();
    FDataControl->UpdateVars();
}

void TQorPageManager::VarChanged()
{
    if (FDataControl)
        FDataControl->ObjectChanged();
}

void TQorPageManager::RefreshVars()
{
    if (FDataControl)
        PostMessage(FDataControl, DCM_REFRESHVARLISTS, 0, 0);
}

void TQorPageManager::SetDataLists()
{
    // Both the page and a live designer are needed; the manager may outlive its designer.
    if (!FPage || !PageDesigner())
        return;
    QStringList names;
    // All names are collected first, then each one is added in a separate pass.
    PageDesigner()->GetComponentNames(TDataSource::StaticClass(), [&names](const QString& name) { names << name; });
    for (const QString& name : names)
        AddDataLists(name);
}

void TQorPageManager::AddDataLists(const QString& name)
{
    auto* source = dynamic_cast<TDataSource*>(PageDesigner()->GetComponent(name));
    // Sources already in FullDSList are skipped, so repeated calls add no duplicates.
    if (!source || FPage->FullDSList()->IndexOf(source) >= 0)
        return;
    if (!KemIsAncestor(source) && PageDesigner()->IsComponentLinkable(source)) {
        // A data source of another instance of an ancestor form: the designed form
        // has its own inherited copy.
        const TComponent* root = PageDesigner()->GetRoot();
        const TComponent* owner = source->Owner();
        // The source is skipped when the designed root derives from the owner's class without
        // being that class; for example, a form derived from Form1 skips sources owned by a plain
        // Form1 instance.
        if (root && owner && root->InheritsFrom(owner->ClassType()) && &root->ClassType() != &owner->ClassType())
            return;
    }
    // The names and the list are appended together, so the same index refers to the same source in
    // both.
    FPage->FullDSNames()->Add(name);
    FPage->FullDSList()->Add(source);
}

void TQorPageManager::SelectGroupPage() { ComponentSelect(PageDesigner(), FPage); }

// --- lists ---

void TQorPageManager::UpdateLists()
{
    if (InUpdateLists)
        return;
    InUpdateLists = true;
    const auto done = qScopeGuard([this] { InUpdateLists = false; });
    // grouplist and FGroupPosList are rebuilt together, so row i always refers to
    // FGroupPosList[i]; grouplistClick and the group actions depend on this.
    grouplist->Items()->Clear();
    FGroupPosList.clear();
    if (FPage && FPage->Groups())
        for (TQorGroup* group : *FPage->Groups()) {
            grouplist->Items()->Add(group->Name());
            FGroupPosList.push_back(group);
        }
    SetCaption(QStringLiteral("Band Manager for ") + (FPage ? FPage->Name() : QString()));
    // The band tree is refilled on every list update.
    UpdateOutline();
}

void TQorPageManager::UpdateOutline()
{
    if (InUpdateOutline)
        return;
    InUpdateOutline = true;
    const auto done = qScopeGuard([this] { InUpdateOutline = false; });
    BandList->Items()->Clear();
    if (FPage && FPage->Bands())
        for (TQorBand* band : *FPage->Bands())
            BandList->Items()->AddObject(band->BandName(), band);
}

std::vector<TQorBand*> TQorPageManager::Rows() const
{
    std::vector<TQorBand*> rows;
    const TStrings* items = BandList->Items();
    for (int i = 0; i < items->Count(); ++i)
        rows.push_back(static_cast<TQorBand*>(items->Objects(i)));
    return rows;
}

int TQorPageManager::BandIndex() const { return BandList->ItemIndex(); }

int TQorPageManager::GroupIndex() const { return grouplist->ItemIndex(); }

TQorBand* TQorPageManager::SelectedBand() const
{
    const int index = BandIndex();
    return index >= 0 ? static_cast<TQorBand*>(BandList->Items()->Objects(index)) : nullptr;
}

void TQorPageManager::BandListClick(TObject*)
{
    if (TQorBand* band = SelectedBand())
        ComponentSelect(PageDesigner(), band);
    // Choosing a band clears the group selection, so only one list ever shows a selection.
    grouplist->SetItemIndex(-1);
}

void TQorPageManager::grouplistClick(TObject*)
{
    const int index = GroupIndex();
    // The index is checked against FGroupPosList as well as the list, because the two could differ
    // while an update is running.
    if (index >= 0 && index < int(FGroupPosList.size()))
        ComponentSelect(PageDesigner(), FGroupPosList[size_t(index)]);
}

bool TQorPageManager::IsSameLevel(const TComponent* source, const TQorBand* band) const
{
    if (!source || !band || !FPage || !FPage->DataSourceList())
        return false;
    // Only the first guide for the source decides; a source without a guide gives false.
    for (const TQorDataSourceGuide* guide : *FPage->DataSourceList())
        if (guide->DataSource() == source)
            return guide->UpdateLevel() == band->Updatelevel();
    return false;
}

// --- unit routines ---

void ComponentSelect(IDesigner* designer, TComponent* component)
{
    if (designer)
        designer->SelectComponent(component);
}

QString KemGetMethodValue(const TObject* obj, const QString& propertyName, IDesigner*)
{
    if (!obj)
        return {};
    // The name must match exactly, and the first matching method property wins.
    for (const TPropInfo* prop : GetPropList(obj))
        if (prop->Kind == pkMethod && prop->Name == propertyName)
            return prop->GetMethodName(*obj);
    return {};
}

void KemRevertToAncestor(TPersistent* obj, IDesigner* designer)
{
    if (!obj || !designer)
        return;
    // Properties are reverted one at a time in the order GetPropList returns them.
    for (const TPropInfo* prop : GetPropList(obj))
        designer->Revert(obj, *prop);
}
