// The viewer's print dialog: copies, collation and the page range.
#pragma once

#include "platform/controls/Forms.h"

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TKemPreview;
class TKemPrinterSetup;
class TLabel;
class TPrinterSetupDialog;
class TRadioButton;

// The viewer's print dialog: copies, collation and the page range, with access to the
// printer set-up dialog. The caller sets Viewer, Preview and KemPrinterSetup, shows it
// modally and, when it ends with mrOk, prints StartPage to EndPage (0 and 0: every
// page). Pressing Print edits KemPrinterSetup in place and pushes it into the printer;
// a copies or range box that holds no number raises EConvertError and leaves the
// dialog open.
class TKemPrintDestination : public TForm {
    KEM_CLASS(TKemPrintDestination, TForm)
public:
    explicit TKemPrintDestination(TComponent* owner);

    // The form's controls.
    TButton* btnPrint = nullptr;
    TButton* btnCancel = nullptr;
    TButton* printersetup = nullptr;
    TPrinterSetupDialog* Printsetup = nullptr;
    TGroupBox* rangegroup = nullptr;
    TLabel* lbFrom = nullptr;
    TLabel* lbTo = nullptr;
    TLabel* lbCopies = nullptr;
    TRadioButton* rangeAll = nullptr;
    TRadioButton* rangeCurrent = nullptr;
    TRadioButton* rangePages = nullptr;
    TCheckBox* CollatedCopies = nullptr;
    TEdit* StartRange = nullptr;
    TEdit* EndRange = nullptr;
    TEdit* Copies = nullptr;

    // Set by the caller before the dialog is shown. Without a pane the page choices
    // give 0; without a setup only the range is chosen.
    TCustomForm* Viewer = nullptr;
    TKemPreview* Preview = nullptr;
    TKemPrinterSetup* KemPrinterSetup = nullptr;
    // The range chosen; 0 and 0 mean every page.
    int StartPage = 0;
    int EndPage = 0;

    // Event handlers of the form and its controls.
    void FormShow(TObject* sender);
    void rangeAllClick(TObject* sender);
    void rangeCurrentClick(TObject* sender);
    void rangePagesClick(TObject* sender);
    void printersetupClick(TObject* sender);
    void btnPrintClick(TObject* sender);

private:
    void ClearRange(bool enabled);
};
