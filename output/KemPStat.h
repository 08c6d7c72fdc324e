// The status window shown while a pane sends pages to the printer.
#pragma once

#include "platform/controls/Forms.h"

class TButton;
class TKemPreview;
class TLabel;
class TPanel;

// The form shown, not modally, while a pane sends pages to the printer: it shows the
// page being printed and offers Abort. The caller sets Preview, hands UpdateStatus to
// the pane as its PrintStatus and frees the form when printing ends. Abort asks
// KemAskAbort: Yes cancels the job, No ends it after the page being printed, Cancel
// lets printing go on.
class TKemPreviewStatus : public TForm {
    KEM_CLASS(TKemPreviewStatus, TForm)
public:
    explicit TKemPreviewStatus(TComponent* owner);

    // The form's controls.
    TLabel* Label1 = nullptr;
    TButton* AbortButton = nullptr;
    TLabel* lbPage = nullptr;
    TPanel* PageNumber = nullptr;

    // The pane that prints.
    TKemPreview* Preview = nullptr;

    // Event handlers of the form and its controls.
    void FormCreate(TObject* sender);
    // The status event of the printing sink (the sender): shows its page number.
    void UpdateStatus(TObject* sender);
    void AbortButtonClick(TObject* sender);
};

// A form variable for applications; the system itself never sets or reads it.
extern TKemPreviewStatus* KemPreviewStatus;
