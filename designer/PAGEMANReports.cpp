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
    const std::unique_ptr<TKemOverview, decltype(&DestroyObject)> overview(new TKemOverview(Application), &DestroyObject);
    overview->Report = FPage->Report();
    overview->GP = FPage;
    overview->QorReport1->Run();
}

void TQorPageManager::RunDiagReport()
{
    if (!FPage)
        return;
    const std::unique_ptr<TKemDiagForm, decltype(&DestroyObject)> diag(new TKemDiagForm(Application), &DestroyObject);
    diag->PageDesigner = FPageDesigner.Designer();
    diag->DiagProc(FPage->Report());
}
