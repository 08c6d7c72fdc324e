// The report run's destination dialog.
#pragma once

#include "platform/controls/Forms.h"

class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPrinterSetupDialog;
class TQorPageSetup;
class TRadioButton;

// The report run's destination dialog: printer or screen, the page range, copies and
// collation, with access to the printer set-up dialog. It edits PageSetup in place when
// Print is pressed; a range or copies box that holds no integer raises EConvertError
// and leaves the dialog open, with the destination and range already written.
class TQorReportDestination : public TForm {
    KEM_CLASS(TQorReportDestination, TForm)
public:
    explicit TQorReportDestination(TComponent* owner);

    // The form's controls.
    TLabel* lbCopies = nullptr;
    TButton* btnPrint = nullptr;
    TButton* btnCancel = nullptr;
    TButton* printersetup = nullptr;
    TGroupBox* destgroup = nullptr;
    TRadioButton* goPrinter = nullptr;
    TRadioButton* goScreen = nullptr;
    TGroupBox* rangegroup = nullptr;
    TLabel* lbFrom = nullptr;
    TLabel* lbTo = nullptr;
    TRadioButton* rangeAll = nullptr;
    TRadioButton* rangePages = nullptr;
    TEdit* StartRange = nullptr;
    TEdit* EndRange = nullptr;
    TCheckBox* CollatedCopies = nullptr;
    TEdit* Copies = nullptr;
    TPrinterSetupDialog* Printsetup = nullptr;

    // The page setup the dialog edits; set before showing, not owned.
    TQorPageSetup* PageSetup = nullptr;

    // Event handlers of the form and its controls.
    void FormShow(TObject* sender);
    void btnPrintClick(TObject* sender);
    void printersetupClick(TObject* sender);
    void rangeAllClick(TObject* sender);
    void rangePagesClick(TObject* sender);
};

// Asks where a report run goes: shows the destination dialog, owned by the
// application, modally on setup and frees it. True when the user pressed Print, so
// the run goes on with what setup now holds.
bool QorAskDestination(TQorPageSetup* setup);
