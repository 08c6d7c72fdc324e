// The status window shown while a pane sends pages to the printer.
#include "output/KemPStat.h"

#include "output/KemConst.h"
#include "output/KemFilePrinter.h"
#include "output/KemPrev.h"
#include "output/KemUtilPaper.h"
#include "platform/app/Dialogs.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"

TKemPreviewStatus* KemPreviewStatus = nullptr;

namespace {

// Registers the window's four strings while the program's statics are set up. The flag itself is
// never read, and the comma expression makes it true whatever the call returns.
[[maybe_unused]] const bool KemPStatStringsRegistered = (RegisterStringTable({
                                                             {SKemPrintingWait, u"Printing, Please Wait..."},
                                                             {SKemPageLabel, u"Page:"},
                                                             {SKemAbortButton, u"Abort"},
                                                             {SKemPrintStatusCaption, u"Print Status"},
                                                         }),
    true);

} // namespace

// Publishes the controls and handlers under the names used to look them up. The resource name
// "pagenumber" binds to the field PageNumber.
KEM_CLASS_IMPL(TKemPreviewStatus)
{
    p.Field("Label1", &TKemPreviewStatus::Label1);
    p.Field("AbortButton", &TKemPreviewStatus::AbortButton);
    p.Field("lbPage", &TKemPreviewStatus::lbPage);
    p.Field("pagenumber", &TKemPreviewStatus::PageNumber);
    p.Method("FormCreate", &TKemPreviewStatus::FormCreate);
    p.Method("UpdateStatus", &TKemPreviewStatus::UpdateStatus);
    p.Method("AbortButtonClick", &TKemPreviewStatus::AbortButtonClick);
}

TKemPreviewStatus::TKemPreviewStatus(TComponent* owner) : TForm(owner)
{
    // Registers the button, label and panel classes before the form resource is read. Reading it
    // then fills the controls published above.
    RegisterClasses({&TButton::StaticClass(), &TLabel::StaticClass(), &TPanel::StaticClass()});
    ReadFormResource(this);
}

void TKemPreviewStatus::FormCreate(TObject*)
{
    // Captions come from the string table, so they follow the texts registered above.
    Label1->SetCaption(LoadStr(SKemPrintingWait));
    AbortButton->SetCaption(LoadStr(SKemAbortButton));
    lbPage->SetCaption(LoadStr(SKemPageLabel));
    SetCaption(LoadStr(SKemPrintStatusCaption));
}

void TKemPreviewStatus::UpdateStatus(TObject* sender)
{
    // A sender that is not a TKemPrinter is ignored, so the handler does nothing when fired by
    // another object.
    if (const auto* sink = dynamic_cast<const TKemPrinter*>(sender))
        PageNumber->SetCaption(IntToStr(sink->PageNumber()));
}

void TKemPreviewStatus::AbortButtonClick(TObject*)
{
    // The answer is taken before the sink is looked up. An answer other than Yes or No changes
    // nothing, and printing goes on.
    const int answer = KemAskAbort();
    // The job may have ended while the question was open.
    TKemPrinter* sink = Preview ? Preview->KemPrinter() : nullptr;
    if (!sink)
        return;
    // Yes sets both the abort and the stop flag, while No sets only the stop flag.
    if (answer == IDYES) {
        sink->SetAbortPrinting(true);
        sink->SetStopPrinting(true);
    } else if (answer == IDNO) {
        sink->SetStopPrinting(true);
    }
}
