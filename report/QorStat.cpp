// The status window of a report run.
#include "report/QorStat.h"

#include "output/KemConst.h"
#include "output/KemMeter.h"
#include "output/KemUtilPaper.h"
#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"
#include "report/QorConst.h"

#include <utility>

namespace {

// The comma expression makes the initialiser true only after RegisterStringTable has run, so the
// five default texts are registered while this file's statics are set up, before any window loads
// its captions.
[[maybe_unused]] const bool QorStatStringsRegistered = (RegisterStringTable({
                                                            {SKemPrintingWait, u"Printing, Please Wait..."},
                                                            {SQorGeneratingWait, u"Generating, Please Wait ..."},
                                                            {SKemPageLabel, u"Page:"},
                                                            {SKemAbortButton, u"Abort"},
                                                            {SKemPrintStatusCaption, u"Print Status"},
                                                        }),
    true);

} // namespace

// Publishes the six controls and four handlers under these strings; a lookup by name sees the
// strings, not the members, so spellings such as Abortbutton and pagenumber have to stay as they
// are.
KEM_CLASS_IMPL(TFormPrintStatus)
{
    p.Field("Panel1", &TFormPrintStatus::Panel1);
    p.Field("lbWait", &TFormPrintStatus::lbWait);
    p.Field("lbPage", &TFormPrintStatus::lbPage);
    p.Field("LoadMeter", &TFormPrintStatus::LoadMeter);
    p.Field("Abortbutton", &TFormPrintStatus::Abortbutton);
    p.Field("pagenumber", &TFormPrintStatus::pagenumber);
    p.Method("FormCreate", &TFormPrintStatus::FormCreate);
    p.Method("FormShow", &TFormPrintStatus::FormShow);
    p.Method("FormClose", &TFormPrintStatus::FormClose);
    p.Method("abortbuttonClick", &TFormPrintStatus::abortbuttonClick);
}

TFormPrintStatus::TFormPrintStatus(TComponent* owner) : TForm(owner)
{
    // Must come before ReadFormResource, so that the resource can create controls of these four
    // classes.
    RegisterClasses(
        {&TButton::StaticClass(), &TKemMeter::StaticClass(), &TLabel::StaticClass(), &TPanel::StaticClass()});
    ReadFormResource(this);
}

TFormPrintStatus::~TFormPrintStatus()
{
    // StopFollowing goes first: a page still followed gets its earlier handler back and never
    // calls this freed window. SetReport(nullptr) then drops the report's free notification.
    StopFollowing();
    SetReport(nullptr);
}

void TFormPrintStatus::SetReport(TQorReport* report)
{
    // Setting the same report again returns at once, so its free notification is never registered
    // twice.
    if (FReport == report)
        return;
    if (FReport)
        FReport->RemoveFreeNotification(this);
    FReport = report;
    if (FReport)
        FReport->FreeNotification(this);
}

void TFormPrintStatus::FollowPage(TQorPage* page)
{
    // A window that already follows a page hands that page back its handler first. The page's
    // current handler is then saved, to be restored by StopFollowing.
    StopFollowing();
    FPageHandler = page->OnUpdateStatus();
    page->SetOnUpdateStatus(TQorOnUpdateStatus(this, &TFormPrintStatus::UpdateStatus));
    FPage = page;
    FPage->FreeNotification(this);
}

void TFormPrintStatus::StopFollowing()
{
    if (!FPage)
        return;
    // std::exchange gives the page the saved handler and clears the stored copy in one step.
    FPage->SetOnUpdateStatus(std::exchange(FPageHandler, nullptr));
    FPage->RemoveFreeNotification(this);
    FPage = nullptr;
}

void TFormPrintStatus::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    // Only a removal matters. A freed page is simply forgotten: StopFollowing can no longer give
    // it back its handler.
    if (operation != opRemove)
        return;
    if (component == FReport)
        FReport = nullptr;
    if (component == FPage)
        FPage = nullptr;
}

void TFormPrintStatus::FormCreate(TObject*) { Closing = false; }

void TFormPrintStatus::FormShow(TObject*)
{
    lbPage->SetCaption(LoadStr(SKemPageLabel));
    Abortbutton->SetCaption(LoadStr(SKemAbortButton));
    SetCaption(LoadStr(SKemPrintStatusCaption));
}

void TFormPrintStatus::UpdateStatus(TQorPage* page, TQorStatus stat)
{
    if (stat == ssPrinting)
        lbWait->SetCaption(LoadStr(SKemPrintingWait));
    else if (stat == ssGenerating)
        lbWait->SetCaption(LoadStr(SQorGeneratingWait));
    pagenumber->SetCaption(IntToStr(page->PageNumber()));
    LoadMeter->SetProgress(static_cast<int>(Round(page->PercentDone())));
    // At ssEnd the followed page gets its old handler back, while any other page just loses its
    // handler. Closing is set before Close, so FormClose frees the window instead of asking.
    if (stat == ssEnd) {
        if (page == FPage)
            StopFollowing();
        else
            page->SetOnUpdateStatus(nullptr);
        Closing = true;
        Close();
    }
}

void TFormPrintStatus::FormClose(TObject*, TCloseAction& action)
{
    // When the window closes itself, caFree frees it. A close by the user asks the abort question,
    // and caNone keeps the window open.
    if (Closing) {
        action = caFree;
        return;
    }
    // The pass goes on: the user may only stop it.
    AskAbort();
    action = caNone;
}

void TFormPrintStatus::abortbuttonClick(TObject*) { AskAbort(); }

void TFormPrintStatus::AskAbort()
{
    const int answer = KemAskAbort();
    // The run may have ended while the question was open.
    TQorPage* page = FReport ? FReport->Page() : nullptr;
    if (!page)
        return;
    // Yes both cancels the print job and stops the page; No only stops the page. Any other answer
    // changes nothing.
    if (answer == IDYES) {
        FReport->SetCancelPrintJob(true);
        page->SetAbortPrinting(true);
    } else if (answer == IDNO) {
        page->SetAbortPrinting(true);
    }
}

TFormPrintStatus* QorShowPrintStatus(TQorReport* report, TQorPage* page)
{
    // The application owns the window. ProcessMessages gives it one turn of the pump to paint
    // before the run goes on.
    auto* window = new TFormPrintStatus(Application);
    window->SetReport(report);
    window->FollowPage(page);
    window->Show();
    Application->ProcessMessages();
    return window;
}
