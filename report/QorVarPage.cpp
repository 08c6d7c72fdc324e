// Variables: the date-time and page variables.
#include "report/QorVar.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/DateTime.h"
#include "report/QorRep.h"

namespace {

[[maybe_unused]] const bool QorVarPageClassesRegistered
    = (RegisterClasses({&TQorDateTimeVar::StaticClass(), &TQorPageVar::StaticClass()}), true);

// Before the base rule: a variable on a group page without a level takes the level of
// the page's band that band picks.
void TakeBandLevel(TQorVar* var, TQorBand* (TQorPage::*band)() const)
{
    if (var->UpdateLevel())
        return;
    if (auto* page = dynamic_cast<TQorGrouppage*>(var->Parent()))
        if (TQorBand* b = (page->*band)())
            var->SetUpdateLevel(b->Updatelevel());
}

} // namespace

KEM_CLASS_IMPL(TQorDateTimeVar) {}

TQorDateTimeVar::TQorDateTimeVar(TComponent* owner) : TQorVar(owner)
{
    SetId(vidDateTimeVar);
    SetDataType(dtypeDateTime);
    SetActive(true);
}

// The value is the moment of initialisation, the run's start; updates only copy it.
void TQorDateTimeVar::Initialize()
{
    TQorVar::Initialize();
    TQorVar::DataNow()->SetAsDateTime(Now());
    UpdateLast();
}

void TQorDateTimeVar::Loaded()
{
    TakeBandLevel(this, &TQorPage::Head);
    TQorVar::Loaded();
}

KEM_CLASS_IMPL(TQorPageVar) {}

TQorPageVar::TQorPageVar(TComponent* owner) : TQorVar(owner)
{
    SetId(vidPageVar);
    SetDataType(dtypeInteger);
    SetActive(true);
}

void TQorPageVar::UpdateData()
{
    if (UpdateMode() != umNeedUpdate)
        return;
    SetUpdateMode(umUpdating);
    SetAsInteger(AsInteger() + 1);
    SetUpdateMode(umNoUpdate);
}

void TQorPageVar::Loaded()
{
    TakeBandLevel(this, &TQorPage::PageHead);
    TQorVar::Loaded();
}
