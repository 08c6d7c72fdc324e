// A push button that runs a report.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/StdCtrls.h"

class TQorReport;

KEM_ENUM(TQorBtnDest, bdPrinter, bdScreen, bdDefault)
KEM_ENUM(TQorBtnPrompt, bpPrompt, bpNoPrompt, bpDefault)
KEM_ENUM(TQorBtnDataRange, brAllRecords, brSingleRecord, brDefault)

using TQorOnBeforeRunEvent = TEvent<TObject*>;

// A push button that runs a report, forcing its destination, prompt and data range
// first when they are not left at their defaults.
class TQorReportButton : public TButton {
    KEM_CLASS(TQorReportButton, TButton)
public:
    explicit TQorReportButton(TComponent* owner);

    TQorReport* Report() const { return FReport; }
    void SetReport(TQorReport* value);
    TQorBtnDest Destination() const { return FDestination; }
    void SetDestination(TQorBtnDest value) { FDestination = value; }
    TQorBtnPrompt Prompt() const { return FPrompt; }
    void SetPrompt(TQorBtnPrompt value) { FPrompt = value; }
    TQorBtnDataRange DataRange() const { return FDataRange; }
    void SetDataRange(TQorBtnDataRange value) { FDataRange = value; }
    const TQorOnBeforeRunEvent& OnBeforeRun() const { return FOnBeforeRun; }
    void SetOnBeforeRun(TQorOnBeforeRunEvent e) { FOnBeforeRun = std::move(e); }

    // Runs the report (a report without pages only says "X has no page to run"), then
    // the button's own click.
    void Click() override;
    void Notification(TComponent* component, TOperation operation) override;
    // A report, page or band refuses the button (silent abort).
    void SetParent(TWinControl* parent) override;

private:
    void RunReport();

    TQorReport* FReport = nullptr;
    TQorBtnDest FDestination = bdDefault;
    TQorBtnPrompt FPrompt = bpDefault;
    TQorOnBeforeRunEvent FOnBeforeRun;
    TQorBtnDataRange FDataRange = brDefault;
};
