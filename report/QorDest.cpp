// The report run's destination dialog.
#include "report/QorDest.h"

#include "output/KemConst.h"
#include "report/PSetup.h"
#include "report/QorConst.h"
#include "report/QorUtil.h"
#include "platform/app/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"

#include <QScopeGuard>

#include <memory>

namespace {

// Runs once as the unit is initialized, so FormShow's LoadStr calls find these captions; the flag
// exists only to carry the registration.
[[maybe_unused]] const bool QorDestStringsRegistered = (RegisterStringTable({
                                                            {SKemCollate, u"Collate"},
                                                            {SKemDestinationCaption, u"Report Destination"},
                                                            {SKemRange, u"Range"},
                                                            {SQorDestinationGroup, u"Destination"},
                                                            {SQorToPrinter, u"P&rinter"},
                                                            {SQorToScreen, u"Scr&een"},
                                                            {SKemRangeAll, u"All"},
                                                            {SKemRangePages, u"Pages"},
                                                            {SKemRangeFrom, u"From"},
                                                            {SKemRangeTo, u"To"},
                                                            {SKemPrintButton, u"&Print"},
                                                            {SKemCancelButton, u"&Cancel"},
                                                            {SKemPrinterSetupButton, u"Printer &Setup"},
                                                            {SKemCopies, u"Copies"},
                                                        }),
    true);

// The integer in a box, trailing blanks removed.
int BoxNumber(const TEdit* box) { return StrToInt(QorRightTrim(box->Text())); }

} // namespace

// Publishes each control field and event handler under the name the form resource read in the
// constructor uses for it.
KEM_CLASS_IMPL(TQorReportDestination)
{
    p.Field("lbCopies", &TQorReportDestination::lbCopies);
    p.Field("btnPrint", &TQorReportDestination::btnPrint);
    p.Field("btnCancel", &TQorReportDestination::btnCancel);
    p.Field("printersetup", &TQorReportDestination::printersetup);
    p.Field("destgroup", &TQorReportDestination::destgroup);
    p.Field("goPrinter", &TQorReportDestination::goPrinter);
    p.Field("goScreen", &TQorReportDestination::goScreen);
    p.Field("rangegroup", &TQorReportDestination::rangegroup);
    p.Field("lbFrom", &TQorReportDestination::lbFrom);
    p.Field("lbTo", &TQorReportDestination::lbTo);
    p.Field("rangeAll", &TQorReportDestination::rangeAll);
    p.Field("rangePages", &TQorReportDestination::rangePages);
    p.Field("StartRange", &TQorReportDestination::StartRange);
    p.Field("EndRange", &TQorReportDestination::EndRange);
    p.Field("CollatedCopies", &TQorReportDestination::CollatedCopies);
    p.Field("Copies", &TQorReportDestination::Copies);
    p.Field("Printsetup", &TQorReportDestination::Printsetup);
    p.Method("FormShow", &TQorReportDestination::FormShow);
    p.Method("btnPrintClick", &TQorReportDestination::btnPrintClick);
    p.Method("printersetupClick", &TQorReportDestination::printersetupClick);
    p.Method("rangeAllClick", &TQorReportDestination::rangeAllClick);
    p.Method("rangePagesClick", &TQorReportDestination::rangePagesClick);
}

TQorReportDestination::TQorReportDestination(TComponent* owner) : TForm(owner)
{
    // The control classes are registered before the resource is read, since reading it creates
    // controls of these classes.
    RegisterClasses(
        {&TButton::StaticClass(), &TCheckBox::StaticClass(), &TEdit::StaticClass(), &TGroupBox::StaticClass(),
            &TLabel::StaticClass(), &TPrinterSetupDialog::StaticClass(), &TRadioButton::StaticClass()});
    ReadFormResource(this);
}

// Captions come from the string table at show time, and every other control is then filled from
// PageSetup, which must be set before ShowModal.
void TQorReportDestination::FormShow(TObject*)
{
    lbCopies->SetCaption(LoadStr(SKemCopies));
    btnPrint->SetCaption(LoadStr(SKemPrintButton));
    btnCancel->SetCaption(LoadStr(SKemCancelButton));
    printersetup->SetCaption(LoadStr(SKemPrinterSetupButton));
    destgroup->SetCaption(LoadStr(SQorDestinationGroup));
    goPrinter->SetCaption(LoadStr(SQorToPrinter));
    goScreen->SetCaption(LoadStr(SQorToScreen));
    rangegroup->SetCaption(LoadStr(SKemRange));
    lbFrom->SetCaption(LoadStr(SKemRangeFrom));
    lbTo->SetCaption(LoadStr(SKemRangeTo));
    rangeAll->SetCaption(LoadStr(SKemRangeAll));
    rangePages->SetCaption(LoadStr(SKemRangePages));
    CollatedCopies->SetCaption(LoadStr(SKemCollate));
    SetCaption(LoadStr(SKemDestinationCaption));

    // Without any printer, the printer choice and the set-up button are disabled.
    const bool printers = PageSetup->AnyPrinters();
    goPrinter->SetEnabled(printers);
    printersetup->SetEnabled(printers);
    // A file destination shows as the screen.
    if (PageSetup->Destination() == destPrinter)
        goPrinter->SetChecked(true);
    else
        goScreen->SetChecked(true);

    // Both boxes are cleared first, so a start or end of 0 or less leaves its box empty.
    StartRange->SetText(QString());
    EndRange->SetText(QString());
    if (PageSetup->RangeStart() > 0)
        StartRange->SetText(IntToStr(PageSetup->RangeStart()));
    if (PageSetup->RangeEnd() > 0)
        EndRange->SetText(IntToStr(PageSetup->RangeEnd()));
    // For example, RangeStart 3 and RangeEnd 0 give StartRange "3" and an empty EndRange, which
    // rangePagesClick then fills with "0".
    if (PageSetup->RangeStart() > 0 || PageSetup->RangeEnd() > 0) {
        // Checking runs rangePagesClick only when the choice changes; the boxes need it always.
        rangePages->SetChecked(true);
        rangePagesClick(rangePages);
    }

    Copies->SetText(IntToStr(PageSetup->Copies()));
    CollatedCopies->SetChecked(PageSetup->CollatedCopies());
    // The printer set-up dialog starts from the report's settings.
    if (printers)
        PageSetup->LoadSettings();
}

// Clears and disables both boxes; btnPrintClick then writes 0 for both ends without reading them.
void TQorReportDestination::rangeAllClick(TObject*)
{
    StartRange->SetText(QString());
    EndRange->SetText(QString());
    StartRange->SetEnabled(false);
    EndRange->SetEnabled(false);
}

// Existing box texts are kept; only an empty start becomes "1" and an empty end "0".
void TQorReportDestination::rangePagesClick(TObject*)
{
    StartRange->SetEnabled(true);
    EndRange->SetEnabled(true);
    if (StartRange->Text().isEmpty())
        StartRange->SetText(QStringLiteral("1"));
    if (EndRange->Text().isEmpty())
        EndRange->SetText(QStringLiteral("0"));
}

void TQorReportDestination::printersetupClick(TObject*)
{
    // The printer set-up dialog must not open behind a dialog that stays on top.
    const bool onTop = FormStyle() == fsStayOnTop;
    // The scope guard restores top-most even when Execute raises.
    if (onTop)
        SetTopMost(false);
    const auto restore = qScopeGuard([this, onTop] {
        if (onTop)
            SetTopMost(true);
    });
    Printsetup->Execute();
}

// The steps run in this order: destination, range, printer settings, copies. A box holding no
// integer makes StrToInt raise after the steps before it have already written PageSetup.
void TQorReportDestination::btnPrintClick(TObject*)
{
    PageSetup->SetDestination(goPrinter->Checked() ? destPrinter : destScreen);
    if (rangeAll->Checked()) {
        PageSetup->SetRangeStart(0);
        PageSetup->SetRangeEnd(0);
    } else {
        // A box that QorEmpty reports empty gets "0", so it converts to 0 rather than raising;
        // trailing blanks are also dropped, so "12 " reads as 12.
        if (QorEmpty(StartRange->Text()))
            StartRange->SetText(QStringLiteral("0"));
        if (QorEmpty(EndRange->Text()))
            EndRange->SetText(QStringLiteral("0"));
        PageSetup->SetRangeStart(BoxNumber(StartRange));
        PageSetup->SetRangeEnd(BoxNumber(EndRange));
    }
    // The printer dialog's choices are taken over before the copies and collation boxes are
    // written, so the boxes' values are the ones left in PageSetup when LoadSettings runs.
    const bool printers = PageSetup->AnyPrinters();
    // Takes over what the user chose in the printer set-up dialog.
    if (printers)
        PageSetup->CopySettings();
    PageSetup->SetCopies(BoxNumber(Copies));
    PageSetup->SetCollatedCopies(CollatedCopies->Checked());
    if (printers)
        PageSetup->LoadSettings();
    // ShowModal returns this result, and QorAskDestination tests it.
    SetModalResult(mrOk);
}

bool QorAskDestination(TQorPageSetup* setup)
{
    // The dialog lives only for this call; Cancel or closing the window gives a result other than
    // mrOk, so false.
    const TObjectPtr<TQorReportDestination> dialog(new TQorReportDestination(Application));
    dialog->PageSetup = setup;
    return dialog->ShowModal() == mrOk;
}
