// The handlers a form without code offers: the page-of-pages text.
#include "report/QorFormHandlers.h"

#include "report/QorRep.h"
#include "report/QorVar.h"

#include <QString>

TQorFormHandler QorFormHandler(const QString& name)
{
    // The name is matched ignoring case, so "pageofpages" also gives the handler.
    return name.compare(QLatin1String("PageOfPages"), Qt::CaseInsensitive) == 0 ? &QorPageOfPages : nullptr;
}

void QorPageOfPages(TQorVar* var)
{
    // A variable whose parent is not a page gets an empty string.
    const auto* page = dynamic_cast<const TQorPage*>(var->Parent());
    var->SetAsString(page ? PageOfPagesText(page->PageNumber(), KnownPageCount(*page)) : QString());
}

int KnownPageCount(const TQorPage& page)
{
    const TQorReport* report = page.Report();
    // For example, page 3 during pass 2 of 2 with PageCount 12 gives "Page 3 of 12"; any other
    // pass gives 0 and "Page 3".
    return report && report->PassCount() == 2 && report->Pass() == 2 ? page.PageCount() : 0;
}

QString PageOfPagesText(int pageNumber, int pageCount)
{
    return pageCount > 0 ? QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount)
                         : QStringLiteral("Page %1").arg(pageNumber);
}
