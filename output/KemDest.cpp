// The viewer's print dialog: copies, collation and the page range.
#include "output/KemDest.h"

#include "output/KemConst.h"
#include "output/KemPrev.h"
#include "output/KemSetup.h"
#include "output/KemUtil.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"

namespace {

// Registers the dialog's captions as the initializer of a variable, so this runs once during
// static initialisation. FormShow reads each text back through LoadStr.
[[maybe_unused]] const bool KemDestStringsRegistered = (RegisterStringTable({
                                                            {SKemCollate, u"Collate"},
                                                            {SKemDestinationCaption, u"Report Destination"},
                                                            {SKemRange, u"Range"},
                                                            {SKemRangeAll, u"All"},
                                                            {SKemRangePages, u"Pages"},
                                                            {SKemRangeFrom, u"From"},
                                                            {SKemRangeTo, u"To"},
                                                            {SKemPrintButton, u"&Print"},
                                                            {SKemCancelButton, u"&Cancel"},
                                                            {SKemPrinterSetupButton, u"Printer &Setup"},
                                                            {SKemCopies, u"Copies"},
                                                            {SKemRangeCurrent, u"Current Page"},
                                                        }),
    true);

// The number in a box, trailing blanks removed.
int BoxNumber(const TEdit* box) { return StrToInt(KemRightTrim(box->Text())); }

// Takes a form out of the topmost band while a system dialog runs, and puts it back.
class TNotTopmost {
public:
    // Remembers the form only when it currently stays on top. A null form, or one that is already
    // normal, leaves FForm null, so the destructor changes nothing it did not change here.
    explicit TNotTopmost(TCustomForm* form) : FForm(form && form->FormStyle() == fsStayOnTop ? form : nullptr)
    {
        if (FForm)
            FForm->SetFormStyle(fsNormal);
    }
    // Runs on scope exit even when the system dialog raises, so the form always regains its
    // stay-on-top style.
    ~TNotTopmost()
    {
        if (FForm)
            FForm->SetFormStyle(fsStayOnTop);
    }
    // Copying is forbidden so that two guards can never restore the same form.
    TNotTopmost(const TNotTopmost&) = delete;
    TNotTopmost& operator=(const TNotTopmost&) = delete;

private:
    // Null when the constructor changed nothing.
    TCustomForm* FForm;
};

} // namespace

// Registers each control field and event handler under a string name. These strings, not the C++
// member names, are what the registry knows them by.
KEM_CLASS_IMPL(TKemPrintDestination)
{
    p.Field("btnPrint", &TKemPrintDestination::btnPrint);
    p.Field("btnCancel", &TKemPrintDestination::btnCancel);
    p.Field("printersetup", &TKemPrintDestination::printersetup);
    p.Field("Printsetup", &TKemPrintDestination::Printsetup);
    p.Field("rangegroup", &TKemPrintDestination::rangegroup);
    p.Field("lbFrom", &TKemPrintDestination::lbFrom);
    p.Field("lbTo", &TKemPrintDestination::lbTo);
    p.Field("lbCopies", &TKemPrintDestination::lbCopies);
    p.Field("rangeAll", &TKemPrintDestination::rangeAll);
    p.Field("rangeCurrent", &TKemPrintDestination::rangeCurrent);
    p.Field("rangePages", &TKemPrintDestination::rangePages);
    p.Field("CollatedCopies", &TKemPrintDestination::CollatedCopies);
    p.Field("StartRange", &TKemPrintDestination::StartRange);
    p.Field("EndRange", &TKemPrintDestination::EndRange);
    p.Field("Copies", &TKemPrintDestination::Copies);
    p.Method("FormShow", &TKemPrintDestination::FormShow);
    p.Method("rangeAllClick", &TKemPrintDestination::rangeAllClick);
    p.Method("rangeCurrentClick", &TKemPrintDestination::rangeCurrentClick);
    p.Method("rangePagesClick", &TKemPrintDestination::rangePagesClick);
    p.Method("printersetupClick", &TKemPrintDestination::printersetupClick);
    p.Method("btnPrintClick", &TKemPrintDestination::btnPrintClick);
}

// The control classes are registered before the form resource is read, so they are known to the
// class registry when it is read.
TKemPrintDestination::TKemPrintDestination(TComponent* owner) : TForm(owner)
{
    RegisterClasses(
        {&TButton::StaticClass(), &TCheckBox::StaticClass(), &TEdit::StaticClass(), &TGroupBox::StaticClass(),
            &TLabel::StaticClass(), &TPrinterSetupDialog::StaticClass(), &TRadioButton::StaticClass()});
    ReadFormResource(this);
}

// Runs on every show. Captions are reloaded, the range boxes are emptied, and copies and collation
// are taken from KemPrinterSetup when one is set; otherwise those two controls keep their last
// values. The result is reset to 0 and 0, meaning every page.
void TKemPrintDestination::FormShow(TObject*)
{
    rangeAll->SetCaption(LoadStr(SKemRangeAll));
    rangePages->SetCaption(LoadStr(SKemRangePages));
    rangeCurrent->SetCaption(LoadStr(SKemRangeCurrent));
    lbFrom->SetCaption(LoadStr(SKemRangeFrom));
    lbTo->SetCaption(LoadStr(SKemRangeTo));
    btnPrint->SetCaption(LoadStr(SKemPrintButton));
    btnCancel->SetCaption(LoadStr(SKemCancelButton));
    printersetup->SetCaption(LoadStr(SKemPrinterSetupButton));
    lbCopies->SetCaption(LoadStr(SKemCopies));
    CollatedCopies->SetCaption(LoadStr(SKemCollate));
    SetCaption(LoadStr(SKemDestinationCaption));
    rangegroup->SetCaption(LoadStr(SKemRange));
    // Only the texts are cleared. Which range button is checked, and whether the boxes are
    // enabled, carry over from the previous show.
    StartRange->SetText(QString());
    EndRange->SetText(QString());
    if (KemPrinterSetup) {
        Copies->SetText(IntToStr(KemPrinterSetup->Copies()));
        CollatedCopies->SetChecked(KemPrinterSetup->CollatedCopies());
    }
    StartPage = 0;
    EndPage = 0;
}

// Shared by all three range buttons: it empties both boxes and enables or disables them together.
void TKemPrintDestination::ClearRange(bool enabled)
{
    StartRange->SetText(QString());
    EndRange->SetText(QString());
    StartRange->SetEnabled(enabled);
    EndRange->SetEnabled(enabled);
}

void TKemPrintDestination::rangeAllClick(TObject*) { ClearRange(false); }

void TKemPrintDestination::rangeCurrentClick(TObject*) { ClearRange(false); }

// Enables the boxes and pre-fills the whole document. For example, a 12-page preview gives 1 and
// 12. Without Preview the boxes stay empty but editable.
void TKemPrintDestination::rangePagesClick(TObject*)
{
    ClearRange(true);
    if (Preview) {
        StartRange->SetText(QStringLiteral("1"));
        EndRange->SetText(IntToStr(Preview->PageCount()));
    }
}

void TKemPrintDestination::printersetupClick(TObject*)
{
    // The system dialog must not open behind a window that stays on top.
    const TNotTopmost viewer(Viewer);
    // Guards are destroyed in reverse order, so this form gets its style back first and the viewer
    // second. A null Viewer is skipped.
    const TNotTopmost self(this);
    Printsetup->Execute();
}

// GetData first loads the printer's current settings, so only copies and collation are changed
// before SetData pushes everything back. Other printer settings are kept as they were.
void TKemPrintDestination::btnPrintClick(TObject*)
{
    if (KemPrinterSetup) {
        KemPrinterSetup->GetData();
        KemPrinterSetup->SetCollatedCopies(CollatedCopies->Checked());
        // Trailing blanks are stripped before parsing, so "3  " gives 3.
        KemPrinterSetup->SetCopies(BoxNumber(Copies));
        KemPrinterSetup->SetData();
    }
    if (rangeCurrent->Checked()) {
        // Both ends become the preview's current page; for example, page 4 gives 4 to 4. Without a
        // preview, both are 0, which means every page.
        StartPage = EndPage = Preview ? Preview->Page() : 0;
    } else if (rangePages->Checked()) {
        // An empty box is written back as "0" so that the parse below succeeds and the empty end
        // counts as 0.
        if (KemEmpty(StartRange->Text()))
            StartRange->SetText(QStringLiteral("0"));
        if (KemEmpty(EndRange->Text()))
            EndRange->SetText(QStringLiteral("0"));
        // The start is held in a local. If EndRange fails to parse, neither StartPage nor EndPage
        // has changed when the exception leaves the handler.
        const int start = BoxNumber(StartRange);
        EndPage = BoxNumber(EndRange);
        StartPage = start;
    } else {
        // "All" is stored as 0 and 0.
        StartPage = EndPage = 0;
    }
    // Reached only after every parse succeeded. An exception above skips this, so the dialog stays
    // open.
    SetModalResult(mrOk);
}
