// Variables: the date-time and page variables, and the page-of-pages handler.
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

void QorPageOfPages(TQorVar* var)
{
    const auto* page = dynamic_cast<const TQorPage*>(var->Parent());
    var->SetAsString(page ? PageOfPagesText(page->PageNumber(), KnownPageCount(*page)) : QString());
}

int KnownPageCount(const TQorPage& page)
{
    const TQorReport* report = page.Report();
    return report && report->PassCount() == 2 && report->Pass() == 2 ? page.PageCount() : 0;
}

QString PageOfPagesText(int pageNumber, int pageCount)
{
    return pageCount > 0 ? QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount)
                         : QStringLiteral("Page %1").arg(pageNumber);
}
