// The host form of a run and the handlers its form file may name.
#include "apps/RunForm_p.h"

#include "platform/classes/PropertyBuilder.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

KEM_CLASS_IMPL(TRunHostForm) { p.Method("PageOfPages", &TRunHostForm::PageOfPages); }

TRunHostForm::TRunHostForm(TComponent* owner) : TForm(owner) {}

void TRunHostForm::PageOfPages(TQorVar* var)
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
