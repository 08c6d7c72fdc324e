// A push button that runs a report.
#include "report/QorBtn.h"

#include "platform/app/Dialogs.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "report/PSetup.h"
#include "report/QorRep.h"

namespace {

// Registers the class during static initialisation. The comma expression only gives the call a
// value to initialise.
[[maybe_unused]] const bool QorBtnClassRegistered = (RegisterClasses({&TQorReportButton::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorReportButton)
{
    p.Component("Report", &TQorReportButton::Report, &TQorReportButton::SetReport);
    p.Enum("Destination", &TQorReportButton::Destination, &TQorReportButton::SetDestination).Default(bdDefault);
    p.Enum("Prompt", &TQorReportButton::Prompt, &TQorReportButton::SetPrompt).Default(bpDefault);
    p.Event("OnBeforeRun", &TQorReportButton::FOnBeforeRun);
    p.Enum("DataRange", &TQorReportButton::DataRange, &TQorReportButton::SetDataRange).Default(brDefault);
}

TQorReportButton::TQorReportButton(TComponent* owner) : TButton(owner) {}

// FreeNotification makes the report tell this button when it is removed, so Notification can clear
// FReport.
void TQorReportButton::SetReport(TQorReport* value)
{
    FReport = value;
    if (value)
        value->FreeNotification(this);
}

void TQorReportButton::Notification(TComponent* component, TOperation operation)
{
    TButton::Notification(component, operation);
    if (operation == opRemove && component == FReport)
        FReport = nullptr;
}

// Abort raises the silent exception, so the button cannot be placed on a report page, band or
// report, and the parent stays unchanged.
void TQorReportButton::SetParent(TWinControl* parent)
{
    if (dynamic_cast<TQorPage*>(parent) || dynamic_cast<TQorBand*>(parent) || dynamic_cast<TQorReport*>(parent))
        Abort();
    TButton::SetParent(parent);
}

// Expects FReport to be set, as Click checks. Default choices leave the page setup, prompt and
// data range as they are. Values set here remain after the run.
void TQorReportButton::RunReport()
{
    TQorPage* page = FReport->Page();
    if (!page) {
        ShowMessage(QStringLiteral("%1 has no page to run").arg(FReport->Name()));
        return;
    }
    TQorPageSetup* setup = page->PageSetup();
    if (FDestination == bdPrinter)
        setup->SetDestination(destPrinter);
    else if (FDestination == bdScreen)
        setup->SetDestination(destScreen);
    if (FPrompt != bpDefault)
        FReport->SetPrompt(FPrompt == bpPrompt);
    if (FDataRange == brAllRecords)
        page->SetDataRange(drAllRecords);
    else if (FDataRange == brSingleRecord)
        page->SetDataRange(drSingleRecord);
    // The handler gets the page setup and may change it before the run.
    if (FOnBeforeRun) {
        try {
            FOnBeforeRun(setup);
        } catch (...) {
            // The handler cancels the run; it says why itself if it wants to.
            return;
        }
    }
    FReport->Run();
}

// The base click runs after the report returns, and also when no report is set.
void TQorReportButton::Click()
{
    if (FReport)
        RunReport();
    TButton::Click();
}
