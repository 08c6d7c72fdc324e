// The status window of a report run.
#pragma once

#include "platform/controls/Forms.h"
#include "report/QorRep.h"

class TButton;
class TKemMeter;
class TLabel;
class TPanel;

// The window shown, not modally, while a pass of a report run generates or prints:
// what is being done, the page number, the progress and Abort. It closes and frees
// itself when the page reports ssEnd; a user's attempt to close it asks the abort
// question instead.
class TFormPrintStatus : public TForm {
    KEM_CLASS(TFormPrintStatus, TForm)
public:
    explicit TFormPrintStatus(TComponent* owner);
    ~TFormPrintStatus() override;

    // The form's controls.
    TPanel* Panel1 = nullptr;
    TLabel* lbWait = nullptr;
    TLabel* lbPage = nullptr;
    TKemMeter* LoadMeter = nullptr;
    TButton* Abortbutton = nullptr;
    TPanel* pagenumber = nullptr;

    // Set while the window closes itself at the end of the pass.
    bool Closing = false;

    // The report whose run the window follows; not owned, cleared when it is freed.
    TQorReport* Report() const { return FReport; }
    void SetReport(TQorReport* report);
    // Takes over page's OnUpdateStatus until the page reports ssEnd; then, or when the
    // window is freed before that, the page gets back the handler it had, so it never
    // calls a freed window and the application's handler serves later runs.
    void FollowPage(TQorPage* page);

    // Event handlers of the form and its controls.
    void FormCreate(TObject* sender);
    void FormShow(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void abortbuttonClick(TObject* sender);
    // The page's status event: the state, page number and progress; ssEnd closes it.
    void UpdateStatus(TQorPage* page, TQorStatus stat);
    // Asks whether to stop: Yes discards the report, No stops and keeps what was
    // made, Cancel goes on.
    void AskAbort();

    void Notification(TComponent* component, TOperation operation) override;

private:
    void StopFollowing();

    TQorReport* FReport = nullptr;
    TQorPage* FPage = nullptr;
    TQorOnUpdateStatus FPageHandler;
};

// Shows the status window of a pass of report's run on page: owned by the application,
// it takes over the page's OnUpdateStatus (clearing it again when it closes) and gets
// one turn of the message pump to paint. Answers the window, which frees itself.
TFormPrintStatus* QorShowPrintStatus(TQorReport* report, TQorPage* page);
