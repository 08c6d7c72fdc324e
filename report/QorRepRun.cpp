// The report model: a report run and its passes.
#include "report/QorRep.h"

#include "output/KemFile.h"
#include "output/KemPSet.h"
#include "output/KemPrintFile.h"
#include "output/KemSetup.h"
#include "output/KemView.h"
#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/StringTable.h"
#include "report/QorConst.h"
#include "report/QorDest.h"
#include "report/QorRep_p.h"
#include "report/QorStat.h"

#include <QScopeGuard>

#include <exception>
#include <utility>

namespace {

[[maybe_unused]] const bool QorRepRunStringsRegistered = (RegisterStringTable({
                                                              {SQorPrinterBusy, u"The printer is busy, please wait."},
                                                              {SQorCannotRun, u"Could not run report, Error: 60655"},
                                                          }),
    true);

// Runs a yes-or-no hook; an exception counts as no, without a message.
template <class F>
bool AnsweredOrNo(F hook)
{
    bool result = false;
    try {
        hook(result);
    } catch (...) {
        return false;
    }
    return result;
}

// The pass stopped because it ran past the end of the page range, not by a user's stop.
bool PastPageRange(const TQorPage* page)
{
    const int rangeEnd = page->PageSetup()->RangeEnd();
    return rangeEnd != 0 && page->PgNum() > rangeEnd;
}

} // namespace

void TQorReport::Run()
{
    FExceptionText.clear();
    if (InitReport())
        while (FPrinting) {
            ProcessReport();
            if (!FExceptionText.isEmpty())
                Application->ProcessMessages();
        }
    if (!FExceptionText.isEmpty())
        throw Exception(FExceptionText);
}

void TQorReport::AbortReport()
{
    if (FPrinting && FPages && !FPages->empty())
        FPages->front()->SetAbortPrinting(true);
}

void TQorReport::UpdateStatus(int)
{
    if (!FSuppressStatus)
        Application->ProcessMessages();
}

bool TQorReport::InitReport()
{
    if (FPrinting)
        return false;
    bool result = true;
    FPrinting = true;
    try {
        FGroupPage = dynamic_cast<TQorGrouppage*>(FPages && !FPages->empty() ? FPages->front() : nullptr);
        if (!FGroupPage)
            Abort();
        FPrintTo = nullptr;
        FStatusWin = nullptr;
        FPass = 0;
        TQorPageSetup* setup = FGroupPage->PageSetup();
        FSaveSetup.reset(new TQorPageSetup());
        FSaveSetup->Assign(setup);
        FPassCount = FGroupPage->TwoPass() ? 2 : 1;
        if (QorDesigning(this)) {
            if (!::Printer().Printing())
                setup->LoadSettings();
            FSavePrompt = FPrompt;
            FPrompt = !FDesignPreview;
            if (FDesignPreview)
                setup->SetDestination(destScreen);
        }
        if (::Printer().Printing())
            throw Exception(LoadStr(SQorPrinterBusy));
        if (FGroupPage->OutputType() == otNormal) {
            try {
                FPrintTo.reset(new TKemOutput());
                FPrintTo->SetPixelsPerInchX(FPixelsPerInch);
                FPrintTo->SetPixelsPerInchY(FPixelsPerInch);
            } catch (...) {
                throw Exception(LoadStr(SQorCannotRun));
            }
        }
        KemResetPrinter();
        setup->LoadSettings();
        if (FPrompt)
            result = PromptPrint(FGroupPage) && AskPrintFile();
        // A custom paper keeps its own size through the read-back of the printer.
        if (setup->Size() == psCustom) {
            const double height = setup->Height();
            const double width = setup->Width();
            setup->CopySettings();
            setup->SetSize(psCustom);
            setup->SetHeight(height);
            setup->SetWidth(width);
        } else {
            setup->CopySettings();
        }
        if (FPrintTo) {
            setup->GetKemPrinterSetup(&FPrintTo->KemPrinterSetup());
            FPrintTo->KemPrinterSetup().SetData();
        }
        if (FGroupPage->OutputType() == otRichText)
            FPassCount = 1;
        if (!result)
            EndReport();
    } catch (...) {
        // A run that cannot start ends without output; its cause (a busy printer, a paper
        // no printer takes) is shown, or the run would end with no word why.
        try {
            EndReport();
        } catch (const std::exception&) {
            // Ending a run that failed to start may fail too; the cause of the first
            // failure is the one to show.
        }
        result = false;
        Application->HandleException(this);
    }
    return result;
}

bool TQorReport::PromptPrint(TQorPage* page)
{
    if (FOnPromptPrint)
        return DoOnPromptPrint(page);
    if (CustomPrompt)
        return AnsweredOrNo([&](bool& result) { CustomPrompt(page, result); });
    return QorAskDestination(page->PageSetup());
}

bool TQorReport::AskPrintFile()
{
    if (FGroupPage->PageSetup()->Destination() != destPrinter || !TKemPrintFileChoice::FileMissing())
        return true;
    FPrintFile = std::make_unique<TKemPrintFileChoice>();
    return FPrintFile->Ask(KemPrintFileName(FGroupPage->KemFileName(), FGroupPage->Description()));
}

bool TQorReport::DoOnPromptPrint(TQorPage* page)
{
    return AnsweredOrNo([&](bool& result) { FOnPromptPrint(page, result); });
}

void TQorReport::BeforePrint() { QorFirePrintEvent(FOnBeforePrint, this); }

void TQorReport::AfterPrint() { QorFirePrintEvent(FOnAfterPrint, this); }

template <class F>
void TQorReport::EndingOnFailure(F step)
{
    // A failure while a pass starts or ends leaves no run behind: the viewer of the pass
    // goes, the report ends, and the exception reaches the caller of Run.
    const int pending = std::uncaught_exceptions();
    auto abandon = qScopeGuard([&] {
        if (std::uncaught_exceptions() <= pending)
            return;
        try {
            FGroupPage->SetPrinting(false);
            FGroupPage->DiscardViewer();
            CloseStatusWindow();
            EndReport();
        } catch (...) {
            FPrinting = false;
        }
    });
    step();
}

void TQorReport::ProcessReport()
{
    if (!FPrinting)
        return;
    if (FGroupPage->Printing()) {
        try {
            FGroupPage->Process();
        } catch (...) {
            try {
                EndReport();
            } catch (const std::exception&) {
                // The pass failed and the run ends either way; a failure of ending it
                // changes nothing for the caller.
            }
        }
        return;
    }
    if (FPass > 0) {
        EndingOnFailure([&] {
            FGroupPage->EndReport();
            if (FCancelPrintJob && FPrintTo) {
                // A discarded file run writes nothing: the target keeps what it held.
                if (TKemKemFile* kemFile = FPrintTo->KemFile())
                    kemFile->SetCreateFile(false);
                FPrintTo->Abort();
                FGroupPage->DiscardViewer();
            } else if (!FCancelPrintJob) {
                FGroupPage->EndDoc();
            }
            FGroupPage->PageEnd();
        });
        // A stop by the user in the first of two passes ends the run: that pass recorded
        // nothing, and a second one would ignore the stop.
        if (FCancelPrintJob || (FPass < FPassCount && FGroupPage->AbortPrinting() && !PastPageRange(FGroupPage)))
            FPass = 2;
        AfterPrint();
    }
    if (FPass < FPassCount)
        Process();
    else
        EndReport();
}

bool TQorReport::WantsStatus() const
{
    if (FSuppressStatus)
        return false;
    const TQorPageSetup* setup = FGroupPage->PageSetup();
    const TQorDestination dest = setup->Destination();
    return FGroupPage->OutputType() == otRichText || dest == destPrinter
        || (setup->PreviewSettings()->ModalPreview() == mpModal && dest == destScreen)
        || (FGroupPage->TwoPass() && FPass == 1) || dest == destFile;
}

void TQorReport::ShowStatus()
{
    if (CustomStatus)
        CustomStatus(FGroupPage);
    else if ((FStatusWin = QorShowPrintStatus(this, FGroupPage)))
        FStatusWin->FreeNotification(this);
}

void TQorReport::CloseStatusWindow()
{
    if (TForm* window = std::exchange(FStatusWin, nullptr))
        Free(window);
}

void TQorReport::Process()
{
    ++FPass;
    BeforePrint();
    if (WantsStatus())
        ShowStatus();
    EndingOnFailure([&] {
        FGroupPage->SetPrintTo(FPrintTo.get());
        FGroupPage->PageStart();
        FCancelPrintJob = false;
        if (FGroupPage->OutputType() == otNormal)
            FPrintTo->SetDestination(FPassCount == 2 && FPass == 1 ? kdNoWhere : kdKemFile);
        if (FGroupPage->InitReport()) {
            FGroupPage->BeginDoc();
            FGroupPage->StartReport();
        } else {
            FGroupPage->PageEnd();
            AfterPrint();
            EndReport();
            FPrinting = false;
        }
    });
}

void TQorReport::EndReport()
{
    auto notPrinting = qScopeGuard([this] {
        FPrinting = false;
        FPrintFile.reset();
    });
    if (FSaveSetup) {
        const TObjectPtr<TQorPageSetup> saved = std::move(FSaveSetup);
        if (FGroupPage)
            FGroupPage->PageSetup()->Assign(saved.get());
    }
    if (QorDesigning(this))
        FPrompt = FSavePrompt;
    if (FGroupPage) {
        auto detach = qScopeGuard([this] { FGroupPage->SetPrintTo(nullptr); });
        FGroupPage->UnInitReport();
    }
    const TObjectPtr<TKemOutput> job = std::move(FPrintTo);
}

void TQorReport::Loaded()
{
    TScrollBox::Loaded();
    if (QorDesigning(this)) {
        FPixelsPerInch = Screen->PixelsPerInch();
        if (FRepDesign)
            FRepDesign->SetMinMax();
        Invalidate();
        return;
    }
    QorAdoptPixelsPerInch(this, FPixelsPerInch);
    if (FAutoRun)
        Run();
}
