#include "output/KemPStat.h"

#include "output/KemFilePrinter.h"
#include "output/KemPrev.h"
#include "output/KemUtilPaper.h"
#include "platform/app/Dialogs.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"

namespace {

[[maybe_unused]] const bool StringsRegistered = (RegisterStringTable({
    {56441, u"Printing, Please Wait..."},
    {56443, u"Page:"},
    {56444, u"Abort"},
    {56445, u"Print Status"},
}), true);

void TakeFont(TControl* control, int height, bool bold)
{
    control->Font()->SetHeight(height);
    if (bold)
        control->Font()->SetStyle(TFontStyles{fsBold});
}

} // namespace

KEM_CLASS_IMPL(TKemPreviewStatus)
{
    p.Method("FormCreate", &TKemPreviewStatus::FormCreate);
    p.Method("UpdateStatus", &TKemPreviewStatus::UpdateStatus);
    p.Method("AbortButtonClick", &TKemPreviewStatus::AbortButtonClick);
}

TKemPreviewStatus::TKemPreviewStatus(TComponent* owner)
    : TForm(owner)
{
    SetName(QStringLiteral("KemPreviewStatus"));
    SetBounds(0, 0, 309, 130);
    SetAutoScroll(false);
    SetPosition(poScreenCenter);
    Font()->SetName(QStringLiteral("Arial"));
    Font()->SetHeight(-13);
    SetCaption(QStringLiteral("Printing"));
    SetOnCreate(TNotifyEvent(this, &TKemPreviewStatus::FormCreate, QStringLiteral("FormCreate")));

    Label1 = new TLabel(this);
    Label1->SetName(QStringLiteral("Label1"));
    Label1->SetParent(this);
    Label1->SetBounds(24, 10, 260, 23);
    TakeFont(Label1, -20, false);
    Label1->SetCaption(QStringLiteral("Printing, Please Wait."));

    lbPage = new TLabel(this);
    lbPage->SetName(QStringLiteral("lbPage"));
    lbPage->SetParent(this);
    lbPage->SetAutoSize(false);
    lbPage->SetAlignment(taRightJustify);
    lbPage->SetBounds(24, 46, 100, 20);
    TakeFont(lbPage, -16, true);
    lbPage->SetCaption(QStringLiteral("Page:"));

    AbortButton = new TButton(this);
    AbortButton->SetName(QStringLiteral("AbortButton"));
    AbortButton->SetParent(this);
    AbortButton->SetBounds(112, 72, 85, 25);
    AbortButton->SetDefault(true);
    AbortButton->SetCaption(QStringLiteral("Abort"));
    AbortButton->SetOnClick(
        TNotifyEvent(this, &TKemPreviewStatus::AbortButtonClick, QStringLiteral("AbortButtonClick")));

    PageNumber = new TPanel(this);
    PageNumber->SetName(QStringLiteral("pagenumber"));
    PageNumber->SetParent(this);
    PageNumber->SetBounds(132, 42, 80, 26);
    PageNumber->SetBevelOuter(bvNone);
    PageNumber->SetAlignment(taLeftJustify);
    TakeFont(PageNumber, -17, true);
    PageNumber->SetCaption(QStringLiteral("1"));

    FormCreate(this);
}

void TKemPreviewStatus::FormCreate(TObject*)
{
    Label1->SetCaption(LoadStr(56441));
    AbortButton->SetCaption(LoadStr(56444));
    lbPage->SetCaption(LoadStr(56443));
    SetCaption(LoadStr(56445));
}

void TKemPreviewStatus::UpdateStatus(TObject* sender)
{
    if (const auto* sink = dynamic_cast<const TKemPrinter*>(sender))
        PageNumber->SetCaption(IntToStr(sink->PageNumber()));
}

void TKemPreviewStatus::AbortButtonClick(TObject*)
{
    const int answer = KemAskAbort();
    // The job may have ended while the question was open.
    TKemPrinter* sink = Preview ? Preview->KemPrinter() : nullptr;
    if (!sink)
        return;
    if (answer == IDYES) {
        sink->SetAbortPrinting(true);
        sink->SetStopPrinting(true);
    } else if (answer == IDNO) {
        sink->SetStopPrinting(true);
    }
}
