// The output job: its destination, document and pages.
#include "output/KemOut.h"

#include "output/KemFile.h"
#include "output/KemSetup.h"
#include "output/KemView.h"
#include "platform/app/Application.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/app/Screen.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

int PrintOffsetX = 0;
int PrintOffsetY = 0;
TKemPrintOffsetEvent OnPrintOffset = nullptr;

KEM_CLASS_IMPL(TKemOutput) {}

TKemOutput::TKemOutput()
    : FPrinter(&::Printer()),
      FKemCanvas(std::make_unique<TKemCanvas>()),
      FKemPrinterSetup(std::make_unique<TKemPrinterSetup>())
{
    FPixelsPerInchX = Screen->PixelsPerInch();
    FPixelsPerInchY = Screen->PixelsPerInch();
}

TKemOutput::~TKemOutput()
{
    // Freeing the canvas first makes it hand its fonts, pens and brushes back from the device
    // context it is bound to, and that happens before the printer document is aborted below.
    FKemCanvas.reset();
    // A job freed with its printer document still open (an error on the way) aborts it,
    // so that the printer is never left printing.
    if (FDocumentOpen && FPrinter->Printing()) {
        try {
            FPrinter->Abort();
        } catch (...) {
            // A destructor may not throw: the job goes whether or not the abort worked.
        }
    }
    // A page file that was handed to a viewer is only forgotten here; every other page file is
    // deleted.
    FreeKemFile();
    FKemPrinterSetup.reset();
}

void TKemOutput::FreeKemFile()
{
    // A file handed to a viewer is the viewer's to free.
    if (!FViewerHandle)
        delete FKemFile;
    FKemFile = nullptr;
}

TKemKemFile* TKemOutput::KemFile() const
{
    // With no viewer, this is the job's own page file, or null. With a viewer whose handle no
    // longer resolves, the viewer has closed and freed the file, so null is returned and no
    // dangling pointer escapes. After EndDoc on a preview, FKemFile is already null even while the
    // viewer lives.
    return FViewerHandle && !TMessageTarget::FromHandle(FViewerHandle) ? nullptr : FKemFile;
}

TKemViewer* TKemOutput::KemViewer() const
{
    return FViewerHandle && TMessageTarget::FromHandle(FViewerHandle) ? FKemViewer : nullptr;
}

// FKemFile is cleared even when null is returned, so FreeKemFile and the destructor never delete a
// file the caller took.
TKemKemFile* TKemOutput::ReleaseKemFile()
{
    TKemKemFile* kemFile = KemFile();
    FKemFile = nullptr;
    return kemFile;
}

void TKemOutput::SetDestination(TKemDestination value)
{
    // Setting the same destination leaves the canvas untouched.
    if (value == FDestination)
        return;
    FDestination = value;
    FKemCanvas->SetDestination(value);
}

// For kdPrinter the printer is asked every time, so a context replaced by ResetDC is picked up.
// Page files get null here because BeginDoc clears FHandle.
HDC TKemOutput::Handle() const { return FDestination == kdPrinter ? FPrinter->Handle() : FHandle; }

void TKemOutput::SetKemPrinterSetup(const TKemPrinterSetup& value) { FKemPrinterSetup->Assign(&value); }

void TKemOutput::FixupPage()
{
    // Only the printer gets its mapping and origin set here. Page files keep the resolution set on
    // the job, which is the screen's from the constructor unless the caller changes it.
    if (FDestination != kdPrinter)
        return;
    HDC dc = Handle();
    FPixelsPerInchX = GetDeviceCaps(dc, LOGPIXELSX);
    FPixelsPerInchY = GetDeviceCaps(dc, LOGPIXELSY);
    SetMapMode(dc, MM_ANISOTROPIC);
    if (OnPrintOffset)
        OnPrintOffset();
    const int resolutionX = GetDeviceCaps(dc, LOGPIXELSX);
    const int resolutionY = GetDeviceCaps(dc, LOGPIXELSY);
    // The offset is converted from 1/300 inch to device pixels, and the print area, in inches, is
    // taken off. For example, offset 30 at 600 dpi gives 30*600/300 = 60, and LeftPrintArea 0.25
    // gives 150, so x = 60 - 150 = -90.
    const int x
        = MulDiv(PrintOffsetX, resolutionX, 300) - int(Round(FKemPrinterSetup->LeftPrintArea() * FPixelsPerInchX));
    const int y
        = MulDiv(PrintOffsetY, resolutionY, 300) - int(Round(FKemPrinterSetup->TopPrintArea() * FPixelsPerInchY));
    SetViewportOrgEx(dc, x, y, nullptr);
}

void TKemOutput::BeginDoc()
{
    FLoadPercent = 0;
    // Pointers left from a previous preview are dropped without being freed, because that viewer
    // owns its page file.
    if (FViewerHandle) {
        FKemFile = nullptr;
        FKemViewer = nullptr;
        FViewerHandle = 0;
    }
    switch (FDestination) {
    case kdPrinter:
        FKemPrinterSetup->SetData();
        FKemPrinterSetup->GetData();
        FPrinter->SetTitle(FDescription.isEmpty() ? SUntitledReport : FDescription);
        FPrinter->BeginDoc();
        // From here on the destructor aborts the printer document if the job is freed before
        // EndDoc.
        FDocumentOpen = true;
        FHandle = FPrinter->Handle();
        FixupPage();
        break;
    case kdKemFile:
    case kdPreview: {
        FreeKemFile();
        // The new file stays in a unique_ptr until its BeginDoc returns, so a throw before that
        // frees it. Only then does the job take the raw pointer.
        auto kemFile = std::make_unique<TKemKemFile>();
        // A create-file choice only reaches the file for kdKemFile with a file name. Previews and
        // unnamed files keep the file's own default.
        if (FDestination == kdKemFile && !FFileName.isEmpty())
            kemFile->SetCreateFile(FCreateFile);
        kemFile->SetFileName(FFileName);
        kemFile->SetDescription(FDescription);
        FHandle = nullptr;
        FKemPrinterSetup->SetData();
        FKemPrinterSetup->GetData();
        kemFile->SetKemPrinterSetup(*FKemPrinterSetup);
        kemFile->SetPixelsPerInchX(FPixelsPerInchX);
        kemFile->SetPixelsPerInchY(FPixelsPerInchY);
        kemFile->BeginDoc();
        FKemFile = kemFile.release();
        if (FDestination == kdPreview) {
            auto* viewer = new TKemViewer(Application);
            viewer->SetGenerating(true);
            viewer->SetKemFile(FKemFile);
            FKemViewer = viewer;
            // Later calls test this handle, not the pointer, to learn whether the viewer still
            // lives.
            FViewerHandle = viewer->MessageHandle();
            viewer->Show();
        }
        break;
    }
    case kdNoWhere: break;
    }
    // The canvas is bound to the printer's context for kdPrinter and to null for page files. It
    // takes the resolution the job now has.
    FKemCanvas->SetKemOutput(this);
    FKemCanvas->SetHandle(Handle());
    FKemCanvas->SetPixelsPerInchX(FPixelsPerInchX);
    FKemCanvas->SetPixelsPerInchY(FPixelsPerInchY);
}

void TKemOutput::NewPage()
{
    EndPage();
    StartPage();
}

void TKemOutput::EndPage()
{
    if (FDestination == kdPrinter)
        ::EndPage(Handle());
}

void TKemOutput::StartPage()
{
    switch (FDestination) {
    case kdPrinter:
        // The printer document opens its first sheet itself; every later one is a new page.
        FPrinter->NewPage();
        ::StartPage(Handle());
        FixupPage();
        FKemCanvas->FontChanged();
        break;
    case kdKemFile:
    case kdPreview:
        // This throws before BeginDoc, and also once a preview viewer has closed and freed the
        // file.
        if (!KemFile())
            throw EInvalidOperation(SNotRecording);
        // The setup is recorded on every page, so a change between pages reaches the file.
        FKemFile->SetKemPrinterSetup(*FKemPrinterSetup);
        FKemFile->NewPage();
        FKemFile->SetPercentDone(FLoadPercent);
        break;
    case kdNoWhere: break;
    }
}

void TKemOutput::EndDoc()
{
    FLoadPercent = 100;
    // Unbinding the canvas releases its device objects before the document ends.
    FKemCanvas->SetHandle(nullptr);
    switch (FDestination) {
    case kdPrinter:
        // This is cleared before EndDoc, so even when EndDoc throws, the destructor does not abort
        // the document. The message is kept in ExceptionText rather than passed on.
        FDocumentOpen = false;
        try {
            FPrinter->EndDoc();
        } catch (const Exception& e) {
            FExceptionText = e.Message();
        }
        break;
    case kdKemFile:
    case kdPreview:
        if (KemFile()) {
            FKemFile->EndDoc();
            FKemFile->SetPercentDone(100);
        }
        if (FViewerHandle) {
            // Once generation is over the viewer owns the file, so the job lets go of it.
            FKemFile = nullptr;
            if (TKemViewer* viewer = KemViewer())
                viewer->SetGenerating(false);
        }
        break;
    case kdNoWhere: break;
    }
}

void TKemOutput::Abort()
{
    // For page files and previews an abort ends the document normally, keeping the pages recorded
    // so far.
    if (FDestination != kdPrinter) {
        EndDoc();
        return;
    }
    FKemCanvas->SetHandle(nullptr);
    FDocumentOpen = false;
    if (FPrinter->Printing())
        FPrinter->Abort();
}
