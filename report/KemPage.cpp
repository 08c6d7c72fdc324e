// The data-source guide's link, which repaints the design surface.
#include "report/KemPage.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSource.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"

// Links a data-source guide to its data source; the link repaints the guide's page at design time
// when the dataset opens or closes. The guide also holds an update level and a create-variables
// flag, and has its page rebuild the variable list when either changes. As it moves between
// parents it keeps the pages' lists of guides in step, and it falls back to the detail band's
// level when its own level is freed. Each step that reaches the page first checks that the page is
// not being destroyed.
KEM_CLASS_IMPL(TKemDataLink) {}

void TKemDataLink::ActiveChanged()
{
    TDataLink::ActiveChanged();
    // Only a guide at design time repaints, and a page that is being destroyed is skipped.
    if (!DSG || !DSG->ComponentState().Contains(csDesigning))
        return;
    if (auto* page = dynamic_cast<TQorPage*>(DSG->Parent()); page && !page->ComponentState().Contains(csDestroying))
        page->Redraw();
}

KEM_CLASS_IMPL(TQorDSGuide)
{
    p.Boolean("CreateVariables", &TQorDSGuide::CreateVariables, &TQorDSGuide::SetCreateVariables);
    p.Component("UpdateLevel", &TQorDSGuide::UpdateLevel, &TQorDSGuide::SetUpdateLevel);
    p.Component("DataSource", &TQorDSGuide::DataSource, &TQorDSGuide::SetDataSource);
}

TQorDSGuide::TQorDSGuide(TComponent* owner) : TControl(owner), FDataLink(std::make_unique<TKemDataLink>())
{
    // The link reaches its guide through DSG, so it must be set before any data source is
    // attached.
    FDataLink->DSG = this;
}

TQorDSGuide::~TQorDSGuide() { FDataLink.reset(); }

TQorPage* TQorDSGuide::LivePage() const
{
    auto* page = dynamic_cast<TQorPage*>(Parent());
    return page && !page->ComponentState().Contains(csDestroying) ? page : nullptr;
}

void TQorDSGuide::SetUpdateLevel(TQorLevel* level)
{
    if (level != FUpdateLevel)
        TakeLevel(level, nullptr);
}

void TQorDSGuide::TakeLevel(TQorLevel* level, const TComponent* going)
{
    FUpdateLevel = level;
    TQorPage* page = LivePage();
    // With no level given, the detail band's level is used, unless that level is the component
    // being freed, which would leave a dangling pointer.
    if (!level && page && page->Detail() && page->Detail()->Updatelevel() != going)
        FUpdateLevel = page->Detail()->Updatelevel();
    // Registers for notice so that Notification hears when this level is freed.
    if (FUpdateLevel)
        FUpdateLevel->FreeNotification(this);
    if (page) {
        page->PostUpdateVarlist();
        page->VarChanged();
    }
}

void TQorDSGuide::SetCreateVariables(bool value)
{
    if (value == FCreateVariables)
        return;
    FCreateVariables = value;
    if (TQorPage* page = LivePage())
        page->VarChanged();
}

TDataSource* TQorDSGuide::GetDataSource() const { return FDataLink->DataSource(); }

void TQorDSGuide::SetDataSource(TDataSource* source) { FDataLink->SetDataSource(source); }

void TQorDSGuide::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    // Abort raises a silent exception, so an unsuitable parent leaves the guide where it was.
    if (parent && !dynamic_cast<TQorGrouppage*>(parent))
        Abort();
    // Only a TQorDataSourceGuide takes part in the pages' lists of guides. A plain TQorDSGuide is
    // reparented without them.
    auto* self = dynamic_cast<TQorDataSourceGuide*>(this);
    // A guide moved straight to another page leaves the old page's list first.
    if (auto* old = dynamic_cast<TQorPage*>(Parent()); old && self)
        old->RemoveDataSourceGuide(self);
    if (auto* page = dynamic_cast<TQorPage*>(parent); page && self)
        page->InsertDataSourceGuide(self);
    TControl::SetParent(parent);
}

void TQorDSGuide::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    // Falls back to the detail level, unless that is the level going.
    if (operation == opRemove && component != this && component == FUpdateLevel)
        TakeLevel(nullptr, component);
}

void TQorDSGuide::SetParentComponent(TComponent* parent)
{
    QorReadParent(this, parent, [&] { TControl::SetParentComponent(parent); });
}
