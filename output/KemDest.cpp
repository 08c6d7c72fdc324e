#include "output/KemDest.h"

#include "output/KemPrev.h"
#include "output/KemSetup.h"
#include "output/KemUtil.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"

namespace {

[[maybe_unused]] const bool StringsRegistered = (RegisterStringTable({
    {56420, u"Collate"},
    {56421, u"Report Destination"},
    {56422, u"Range"},
    {56426, u"All"},
    {56427, u"Pages"},
    {56428, u"From"},
    {56429, u"To"},
    {56430, u"&Print"},
    {56431, u"&Cancel"},
    {56432, u"Printer &Setup"},
    {56433, u"Copies"},
    {56440, u"Current Page"},
}), true);

template <class T>
T* Make(TKemPrintDestination* form, TWinControl* parent, const char* name, const TRect& bounds,
    const char* caption = nullptr)
{
    auto* control = new T(form);
    control->SetName(QString::fromLatin1(name));
    control->SetParent(parent);
    control->SetBoundsRect(bounds);
    if (caption)
        control->SetCaption(QString::fromUtf8(caption));
    return control;
}

TRect At(int left, int top, int width, int height)
{
    return Bounds(left, top, width, height);
}

// The number in a box, trailing blanks removed.
int BoxNumber(const TEdit* box)
{
    return StrToInt(KemRightTrim(box->Text()));
}

// Takes a form out of the topmost band while a system dialog runs, and puts it back.
class TNotTopmost {
public:
    explicit TNotTopmost(TCustomForm* form)
        : FForm(form && form->FormStyle() == fsStayOnTop ? form : nullptr)
    {
        if (FForm)
            FForm->SetFormStyle(fsNormal);
    }
    ~TNotTopmost()
    {
        if (FForm)
            FForm->SetFormStyle(fsStayOnTop);
    }
    TNotTopmost(const TNotTopmost&) = delete;
    TNotTopmost& operator=(const TNotTopmost&) = delete;

private:
    TCustomForm* FForm;
};

} // namespace

KEM_CLASS_IMPL(TKemPrintDestination)
{
    p.Method("FormShow", &TKemPrintDestination::FormShow);
    p.Method("rangeAllClick", &TKemPrintDestination::rangeAllClick);
    p.Method("rangeCurrentClick", &TKemPrintDestination::rangeCurrentClick);
    p.Method("rangePagesClick", &TKemPrintDestination::rangePagesClick);
    p.Method("printersetupClick", &TKemPrintDestination::printersetupClick);
    p.Method("btnPrintClick", &TKemPrintDestination::btnPrintClick);
}

TKemPrintDestination::TKemPrintDestination(TComponent* owner)
    : TForm(owner)
{
    SetName(QStringLiteral("KemPrintDestination"));
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poScreenCenter);
    SetClientWidth(323);
    SetClientHeight(176);
    Font()->SetName(QStringLiteral("Arial"));
    Font()->SetHeight(-12);
    SetCaption(QStringLiteral("Print Preview"));
    SetOnShow(TNotifyEvent(this, &TKemPrintDestination::FormShow, QStringLiteral("FormShow")));

    btnPrint = Make<TButton>(this, this, "btnPrint", At(228, 12, 85, 25), "&Print");
    btnPrint->SetDefault(true);
    btnPrint->SetOnClick(TNotifyEvent(this, &TKemPrintDestination::btnPrintClick, QStringLiteral("btnPrintClick")));
    btnCancel = Make<TButton>(this, this, "btnCancel", At(228, 44, 85, 25), "&Cancel");
    btnCancel->SetCancel(true);
    btnCancel->SetModalResult(mrCancel);
    printersetup = Make<TButton>(this, this, "printersetup", At(228, 76, 85, 25), "Printer &Setup");
    printersetup->SetOnClick(
        TNotifyEvent(this, &TKemPrintDestination::printersetupClick, QStringLiteral("printersetupClick")));
    Printsetup = new TPrinterSetupDialog(this);
    Printsetup->SetName(QStringLiteral("Printsetup"));

    rangegroup = Make<TGroupBox>(this, this, "rangegroup", At(8, 8, 209, 97), "Range");
    lbFrom = Make<TLabel>(this, rangegroup, "lbFrom", At(72, 62, 24, 15), "From");
    lbTo = Make<TLabel>(this, rangegroup, "lbTo", At(142, 62, 14, 15), "To");
    rangeAll = Make<TRadioButton>(this, rangegroup, "rangeAll", At(10, 18, 120, 17), "All");
    rangeAll->SetChecked(true);
    rangeAll->SetOnClick(TNotifyEvent(this, &TKemPrintDestination::rangeAllClick, QStringLiteral("rangeAllClick")));
    rangeCurrent = Make<TRadioButton>(this, rangegroup, "rangeCurrent", At(10, 38, 120, 17), "Current Page");
    rangeCurrent->SetOnClick(
        TNotifyEvent(this, &TKemPrintDestination::rangeCurrentClick, QStringLiteral("rangeCurrentClick")));
    rangePages = Make<TRadioButton>(this, rangegroup, "rangePages", At(10, 60, 58, 17), "Pages");
    rangePages->SetOnClick(
        TNotifyEvent(this, &TKemPrintDestination::rangePagesClick, QStringLiteral("rangePagesClick")));
    StartRange = Make<TEdit>(this, rangegroup, "StartRange", At(100, 58, 38, 21));
    StartRange->SetEnabled(false);
    EndRange = Make<TEdit>(this, rangegroup, "EndRange", At(160, 58, 38, 21));
    EndRange->SetEnabled(false);

    lbCopies = Make<TLabel>(this, this, "lbCopies", At(12, 124, 36, 15), "Copies");
    Copies = Make<TEdit>(this, this, "Copies", At(56, 120, 50, 21));
    CollatedCopies = Make<TCheckBox>(this, this, "CollatedCopies", At(120, 122, 97, 17), "Collate");
}

void TKemPrintDestination::FormShow(TObject*)
{
    rangeAll->SetCaption(LoadStr(56426));
    rangePages->SetCaption(LoadStr(56427));
    rangeCurrent->SetCaption(LoadStr(56440));
    lbFrom->SetCaption(LoadStr(56428));
    lbTo->SetCaption(LoadStr(56429));
    btnPrint->SetCaption(LoadStr(56430));
    btnCancel->SetCaption(LoadStr(56431));
    printersetup->SetCaption(LoadStr(56432));
    lbCopies->SetCaption(LoadStr(56433));
    CollatedCopies->SetCaption(LoadStr(56420));
    SetCaption(LoadStr(56421));
    rangegroup->SetCaption(LoadStr(56422));
    StartRange->SetText(QString());
    EndRange->SetText(QString());
    if (KemPrinterSetup) {
        Copies->SetText(IntToStr(KemPrinterSetup->Copies()));
        CollatedCopies->SetChecked(KemPrinterSetup->CollatedCopies());
    }
    StartPage = 0;
    EndPage = 0;
}

void TKemPrintDestination::ClearRange(bool enabled)
{
    StartRange->SetText(QString());
    EndRange->SetText(QString());
    StartRange->SetEnabled(enabled);
    EndRange->SetEnabled(enabled);
}

void TKemPrintDestination::rangeAllClick(TObject*)
{
    ClearRange(false);
}

void TKemPrintDestination::rangeCurrentClick(TObject*)
{
    ClearRange(false);
}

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
    const TNotTopmost self(this);
    Printsetup->Execute();
}

void TKemPrintDestination::btnPrintClick(TObject*)
{
    if (KemPrinterSetup) {
        KemPrinterSetup->GetData();
        KemPrinterSetup->SetCollatedCopies(CollatedCopies->Checked());
        KemPrinterSetup->SetCopies(BoxNumber(Copies));
        KemPrinterSetup->SetData();
    }
    if (rangeCurrent->Checked()) {
        StartPage = EndPage = Preview ? Preview->Page() : 0;
    } else if (rangePages->Checked()) {
        if (KemEmpty(StartRange->Text()))
            StartRange->SetText(QStringLiteral("0"));
        if (KemEmpty(EndRange->Text()))
            EndRange->SetText(QStringLiteral("0"));
        const int start = BoxNumber(StartRange);
        EndPage = BoxNumber(EndRange);
        StartPage = start;
    } else {
        StartPage = EndPage = 0;
    }
    SetModalResult(mrOk);
}
