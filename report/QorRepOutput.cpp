// The report model: the page's output job, preview and printing.
#include "report/QorRep.h"

#include "output/KemFile.h"
#include "output/KemFilePrinter.h"
#include "output/KemView.h"
#include "platform/app/Application.h"
#include "report/QorRep_p.h"

namespace {

// Runs a status handler; an exception is shown and generation goes on.
template <class F>
void Shown(TObject* sender, F handler)
{
    // Any exception from the handler is caught here and passed to the application's handler with
    // the page as sender, so one failing status handler does not end the pass.
    try {
        handler();
    } catch (...) {
        Application->HandleException(sender);
    }
}

} // namespace

// PageStart and PageEnd pair up: the setup's units are saved and switched to inches for the pass,
// then restored from SaveUnits at the end. Status handlers that AbortGeneration silenced are
// turned back on here.
void TQorPage::PageStart()
{
    SaveUnits = FPageSetup->Units();
    FPageSetup->SetUnits(unitInches);
    FStatusHandlersOff = false;
}

void TQorPage::PageEnd()
{
    UpdateStatus(ssEnd);
    FPageSetup->SetUnits(SaveUnits);
}

void TQorPage::BeginDoc()
{
    FPercentDone = 0;
    FPgNum = 1;
    FPageNumber = 1;
    FPagesPrinted = 0;
    FPagesRecorded = 0;
    FPreviewTaken = false;
    // Only normal output with a print job opens the job, and the job writes a file only when the
    // setup's destination is destFile.
    if (FOutputType == otNormal && FPrintTo) {
        FPrintTo->SetCreateFile(FPageSetup->Destination() == destFile);
        FPrintTo->SetFileName(FKemFileName);
        FPrintTo->SetDescription(FDescription);
        FPrintTo->BeginDoc();
        // A job that records pages opens the preview now, so the viewer can show pages while they
        // are generated. A job that records nowhere starts its page count at zero.
        if (FPrintTo->Destination() == kdKemFile)
            Preview();
        else if (FPrintTo->Destination() == kdNoWhere)
            FPageCount = 0;
    }
    UpdateStatus(ssBegin);
}

void TQorPage::Preview()
{
    if (FPageSetup->Destination() != destScreen)
        return;
    // The OnPreview event wins over CustomPreview, and either wins over the built-in viewer.
    // FPreviewTaken tells DiscardViewer that a handler was handed the page file.
    if (FOnPreview) {
        FPreviewTaken = true;
        FOnPreview(this);
        return;
    }
    if (CustomPreview) {
        FPreviewTaken = true;
        CustomPreview(this);
        return;
    }
    const TQorPreviewSettings* settings = FPageSetup->PreviewSettings();
    const bool designing = QorDesigning(this);
    TComponent* owner = Application;
    // The viewer belongs to the application unless three things hold: the settings ask for the
    // form's owner, the page has an owner, and this is not design time.
    if (!designing && settings->PreviewOwner() == TQorPreviewOwner::poFormOwned && Owner())
        owner = Owner();
    auto* viewer = new TKemViewer(owner);
    FKemViewer = viewer;
    switch (settings->FormStyle()) {
    case pfsNormal: viewer->SetFormStyle(fsNormal); break;
    case pfsMDIChild: viewer->SetFormStyle(designing ? fsNormal : fsMDIChild); break;
    case pfsStayOnTop: viewer->SetFormStyle(fsStayOnTop); break;
    case pfsDefault: break;
    }
    viewer->SetWindowState(settings->WindowState());
    viewer->SetZoom(settings->Zoom());
    viewer->SetKemFile(FPrintTo->KemFile());
    viewer->SetOnAbort(TNotifyEvent([this](TObject* sender) { AbortGeneration(sender); }));
    viewer->SetGenerating(true);
    // A modal preview is not shown here; EndDoc shows it once generation is over.
    if (settings->ModalPreview() != mpModal)
        viewer->Show();
}

void TQorPage::UpdateStatus(TQorStatus stat)
{
    if (FReport)
        FReport->UpdateStatus(FPageNumber);
    if (FKemViewer)
        FKemViewer->UpdatePage();
    // The report and the viewer are still updated while handlers are off; only the application's
    // handlers are skipped.
    if (FStatusHandlersOff)
        return;
    if (FOnUpdateStatus) {
        if ((stat == ssPrinting || stat == ssNoWhere) && FPrintTo && FPrintTo->Destination() == kdNoWhere)
            stat = ssNoWhere;
        Shown(this, [&] { FOnUpdateStatus(this, stat); });
    }
    if (FOnUpdate)
        Shown(this, [&] { FOnUpdate(this); });
}

void TQorPage::EndDoc()
{
    FPageCount = FPageNumber;
    FPercentDone = 100;
    if (FOutputType != otNormal || !FPrintTo)
        return;
    FPrintTo->EndPage();
    FPrintTo->EndDoc();
    const bool recorded = FPrintTo->Destination() != kdNoWhere;
    // From here the page file is the page's (printer, file), the viewer's or the preview
    // handler's (screen); the job no longer holds it.
    std::unique_ptr<TKemKemFile> owned;
    TKemKemFile* kemFile = FPrintTo->ReleaseKemFile();
    if (recorded && kemFile)
        FPagesRecorded = kemFile->PageCount();
    // For the screen, the page file stays with the viewer or the preview handler. For any other
    // destination, owned frees it when EndDoc returns.
    if (recorded && FPageSetup->Destination() != destScreen)
        owned.reset(kemFile);
    if (recorded && owned && FPageSetup->Destination() == destPrinter) {
        // The counters restart so PrintingStatus reports print progress from page 1. FKemPrinter
        // points at the printer only while SendPages runs, and the guard clears it even when an
        // exception is thrown.
        FAbortPrinting = false;
        FPageNumber = 1;
        FPercentDone = 0;
        std::unique_ptr<TKemPrinter> printer(new TKemPrinter());
        FKemPrinter = printer.get();
        auto noSink = qScopeGuard([this] { FKemPrinter = nullptr; });
        printer->SetOnStatus(TNotifyEvent([this](TObject* sender) { PrintingStatus(sender); }));
        owned->SendPages(printer.get(), 1, owned->PageCount());
        if (!printer->ExceptionText().isEmpty() && FReport)
            FReport->FExceptionText = printer->ExceptionText();
    }
    if (FKemViewer) {
        // The page lets go of the viewer before finishing with it: the abort hook is removed and
        // generating mode ends. A modal viewer is held by a TObjectPtr across ShowModal.
        TKemViewer* viewer = FKemViewer;
        FKemViewer = nullptr;
        viewer->SetOnAbort(nullptr);
        viewer->SetGenerating(false);
        viewer->UpdatePage();
        if (FPageSetup->PreviewSettings()->ModalPreview() == mpModal) {
            TObjectPtr<TKemViewer> modal(viewer);
            modal->ShowModal();
        }
    }
}

void TQorPage::PrintingStatus(TObject*)
{
    if (!FKemPrinter)
        return;
    if (FAbortPrinting)
        FKemPrinter->SetStopPrinting(true);
    if (FReport && FReport->CancelPrintJob())
        FKemPrinter->SetAbortPrinting(true);
    FPageNumber = FKemPrinter->PageNumber();
    // Percent done is measured against the page count from generation: page 3 of 12 gives 25. A
    // page count of zero gives 0 instead of a division by zero.
    FPercentDone = FPageCount == 0 ? 0.0f : float(FPageNumber) / float(FPageCount) * 100.0f;
    UpdateStatus(ssPrinting);
}

void TQorPage::AbortGeneration(TObject*)
{
    FAbortPrinting = true;
    // The application's handlers are silent for the rest of this pass only.
    FStatusHandlersOff = true;
    // On screen output the recording job is ended and pointed at nowhere, so the later pages of
    // this pass are not recorded.
    if (FPageSetup->Destination() == destScreen && FPrintTo && FPrintTo->Destination() != kdNoWhere) {
        FPrintTo->EndDoc();
        FPrintTo->ReleaseKemFile();
        FPrintTo->SetDestination(kdNoWhere);
    }
    if (FKemViewer) {
        FKemViewer->SetOnAbort(nullptr);
        FKemViewer = nullptr;
    }
}

void TQorPage::DiscardViewer()
{
    // Either the built-in viewer is destroyed, or, when a preview handler took the pages, the page
    // file is taken back from the job. In both cases the preview flag is cleared for the next
    // pass.
    if (FKemViewer) {
        TKemViewer* viewer = FKemViewer;
        FKemViewer = nullptr;
        // The viewer frees the page file it was handed.
        if (FPrintTo)
            FPrintTo->ReleaseKemFile();
        viewer->SetOnAbort(nullptr);
        viewer->SetGenerating(false);
        DestroyObject(viewer);
    } else if (FPreviewTaken && FPrintTo) {
        FPrintTo->ReleaseKemFile();
    }
    FPreviewTaken = false;
}
