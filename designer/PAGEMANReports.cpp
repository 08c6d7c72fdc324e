/*
 * Opens report-based tools for the current page: an overview report and a diagnostic form. Both do
 * nothing without a page, and each tool is created owned by Application and held in TObjectPtr for
 * the length of the call.
 */
#include "designer/PAGEMAN.h"

#include "designer/KemOView.h"
#include "designer/kemdiag.h"
#include "output/KemView.h"
#include "report/QorRep.h"
#include "platform/app/Application.h"

#include <memory>

void TQorPageManager::RunOverReport()
{
    if (!FPage)
        return;
    const TObjectPtr<TKemOverview> overview(new TKemOverview(Application));
    overview->Report = FPage->Report();
    overview->GP = FPage;
    overview->QorReport1->Run();
}

void TQorPageManager::RunDiagReport()
{
    if (!FPage)
        return;
    const TObjectPtr<TKemDiagForm> diag(new TKemDiagForm(Application));
    // The form gets the page designer before DiagProc runs over the page's report.
    diag->PageDesigner = FPageDesigner.Designer();
    diag->DiagProc(FPage->Report());
}
