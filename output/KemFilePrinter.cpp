// Sends the pages of a page file to the printer.
#include "output/KemFilePrinter.h"

#include "output/KemFileError.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/app/Application.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

#include <QScopeGuard>

bool DuplexNewJob = false;

KEM_CLASS_IMPL(TKemPrinter) {}

namespace {

QString HeaderDescription(const TKemKemFile& kemFile)
{
    const std::uint8_t* bytes = kemFile.KemFileHeader.Description;
    const int capacity = int(sizeof kemFile.KemFileHeader.Description) / 2;
    QString text;
    for (int i = 0; i < capacity; ++i) {
        const char16_t c = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}

// One print run: the page file, its range, the sink's flags and the job that prints.
class TPrintRun {
public:
    TPrintRun(TKemPrinter& sink, TKemKemFile& kemFile, int startPage, int endPage)
        : FSink(sink),
          FKemFile(kemFile),
          FStartPage(startPage),
          FEndPage(endPage)
    {
        FDocumentSetup.Assign(&kemFile.KemPrinterSetup());
        FSetup.Assign(&FDocumentSetup);
    }

    void Run();
    TKemOutput& Job() { return FJob; }

private:
    bool Printing() const { return !FSink.AbortPrinting() && !FSink.StopPrinting(); }
    // Whether sheets are printed on both sides. A printer that cannot is never split into
    // documents for duplex: a file printer would write each over the one before.
    bool TwoSided() const
    {
        return (FSetup.Duplex() == DMDUP_VERTICAL || FSetup.Duplex() == DMDUP_HORIZONTAL)
            && FJob.Printer().Capabilities().Duplex;
    }
    void Status(int page)
    {
        FSink.SetPageNumber(page);
        FSink.OnStatus()(&FSink);
    }
    // Reads from page's records; what goes wrong there is the file's fault on that page,
    // but for memory that runs out.
    template <typename F>
    void ReadingPage(int page, F read)
    {
        try {
            read();
        } catch (const EAbort&) {
            throw; // a record handler's silent abort stays one
        } catch (const EOutOfMemory&) {
            throw;
        } catch (const Exception& e) {
            throw KemPageFault(FKemFile, page, e);
        }
    }
    void Prepare();
    void BeginDocument();
    void StartSheet(int page, int copyIndex);
    void PrintSheet(int page, int copyIndex);
    void Advance(int& page, int& copyIndex);

    // Reads a page's recorded settings over the document's into the setup, with one copy:
    // the sink makes the copies. For uncollated copies the page's own number applies.
    void ReadPageSetup(int page);

    TKemPrinter& FSink;
    TKemKemFile& FKemFile;
    // The page file's settings when the run began; replay changes the page file's own.
    TKemPrinterSetup FDocumentSetup;
    // The run's own setup: the one copy asked of the printer and what the printer answers
    // never reach the page file.
    TKemPrinterSetup FSetup;
    // The recorded settings of the page last put on the printer, with one copy.
    TKemPrinterSetup FPrevious;
    TKemOutput FJob;
    const int FStartPage;
    const int FEndPage;
    int FCopies = 1;
    bool FCollated = false;
    int FLastDuplex = -1;
    bool FDocumentOpen = false;
    // A printer document opens its first sheet itself.
    bool FSheetPending = false;
};

void TPrintRun::Prepare()
{
    const QString description = HeaderDescription(FKemFile);
    if (!description.isEmpty())
        FKemFile.SetDescription(description);
    FJob.SetDescription(FKemFile.Description());
    FJob.SetDestination(kdPrinter);
    ReadingPage(FStartPage, [&] { FKemFile.GetPagePrinterInfo(FSetup, FStartPage); });
    if (!FSink.IgnorePrinterSettings()) {
        FCopies = FSetup.Copies();
        FSetup.SetCopies(1);
        FCollated = FSetup.CollatedCopies();
        FPrevious.Assign(&FSetup);
        FSetup.SetData();
        FSetup.GetData();
    } else {
        FSetup.GetData();
        FCopies = FSetup.Copies();
        FCollated = FSetup.CollatedCopies();
        if (FCopies > 1) {
            FSetup.SetCopies(1);
            FSetup.SetData();
        }
    }
    FJob.SetKemPrinterSetup(FSetup);
}

void TPrintRun::BeginDocument()
{
    FJob.BeginDoc();
    FDocumentOpen = true;
    FSheetPending = true;
}

void TPrintRun::ReadPageSetup(int page)
{
    // A page record holds only the settings that were set; the rest are the document's,
    // never what the printer answered for an earlier page.
    FSetup.Assign(&FDocumentSetup);
    ReadingPage(page, [&] { FKemFile.GetPagePrinterInfo(FSetup, page); });
    if (!FCollated)
        FCopies = FSetup.Copies();
    FSetup.SetCopies(1);
}

// Pushes the page's settings only when they really differ from those of the page last
// put on the printer. The device is always asked for one copy, so the number of copies
// alone is no difference; the start of a further collated copy is none either.
void TPrintRun::StartSheet(int page, int copyIndex)
{
    if (!FSink.IgnorePrinterSettings() && (copyIndex == 0 || FCollated)) {
        ReadPageSetup(page);
        if (!FPrevious.IsRunningEqual(FSetup)) {
            FPrevious.Assign(&FSetup);
            FSetup.SetData();
        }
    }
    FSetup.GetData();
    FJob.StartPage();
}

void TPrintRun::PrintSheet(int page, int copyIndex)
{
    if (DuplexNewJob && FLastDuplex != -1 && FJob.Printer().Capabilities().Duplex) {
        ReadingPage(page, [&] { FKemFile.GetPagePrinterInfo(FSetup, page); });
        if (FSetup.Duplex() != FLastDuplex && FDocumentOpen) {
            FJob.EndDoc();
            FDocumentOpen = false;
        }
    }
    if (!FDocumentOpen) {
        // A split job begins with this page's own settings, so that its first sheet,
        // which the document opens itself, is the page's and no sheet is left blank.
        if (!FSink.IgnorePrinterSettings()) {
            ReadPageSetup(page);
            FPrevious.Assign(&FSetup);
        }
        FSetup.SetCopies(1);
        FJob.SetKemPrinterSetup(FSetup);
        BeginDocument();
        FSetup.GetData();
    }
    if (FSheetPending)
        FSheetPending = false;
    else
        StartSheet(page, copyIndex);
    FKemFile.SetOrgX(-int(Round(FKemFile.PixelsPerInchX() * FSetup.LeftPrintArea())));
    FKemFile.SetOrgY(-int(Round(FKemFile.PixelsPerInchY() * FSetup.TopPrintArea())));
    ReadingPage(page, [&] { FKemFile.PlayPage(FJob.Handle(), page); });
    FJob.EndPage();
}

void TPrintRun::Advance(int& page, int& copyIndex)
{
    if (FCopies <= 1) {
        ++page;
    } else if (FCollated) {
        ++page;
        if (page > FEndPage) {
            ++copyIndex;
            if (copyIndex < FCopies) {
                page = FStartPage;
                // On a two-sided printer every copy starts on a sheet of its own; the next
                // document begins only when its first sheet is printed, never after Stop
                // or Abort.
                if (TwoSided() && FDocumentOpen) {
                    FJob.EndDoc();
                    FDocumentOpen = false;
                }
            }
        }
    } else {
        ++copyIndex;
        if (copyIndex >= FCopies) {
            copyIndex = 0;
            ++page;
        }
    }
}

void TPrintRun::Run()
{
    Prepare();
    Status(FStartPage);
    // A failure anywhere leaves no job open and the file's origin shift off.
    auto onFailure = qScopeGuard([this] {
        FKemFile.SetSetOrigin(false);
        if (FJob.Printer().Printing())
            FJob.Abort();
    });
    BeginDocument();
    FKemFile.SetHorzScale(100);
    FKemFile.SetVertScale(100);
    FKemFile.SetSetOrigin(true);
    int copyIndex = 0;
    int page = FStartPage;
    while (page <= FEndPage) {
        Status(page);
        if (Printing())
            PrintSheet(page, copyIndex);
        Application->ProcessMessages();
        Advance(page, copyIndex);
        FLastDuplex = FSetup.Duplex();
    }
    FKemFile.SetSetOrigin(false);
    if (FDocumentOpen) {
        if (FSink.AbortPrinting())
            FJob.Abort();
        else
            FJob.EndDoc();
    }
    onFailure.dismiss();
    Status(FSink.PageNumber());
}

} // namespace

void TKemPrinter::LoadPage(TKemFile* kemFile, int page)
{
    page = ClampPage(kemFile, page);
    LoadPages(kemFile, page, page);
}

void TKemPrinter::LoadPages(TKemFile* kemFile, int startPage, int endPage)
{
    auto* source = dynamic_cast<TKemKemFile*>(kemFile);
    if (!source)
        throw EInvalidArgument(QStringLiteral("The printer prints only page files"));
    FAbortPrinting = false;
    FStopPrinting = false;
    const int count = source->PageCount();
    if (source->Running()) {
        if (endPage >= count)
            endPage = count - 1;
    } else if (endPage > count) {
        endPage = count;
    }
    if (startPage < 1)
        startPage = 1;
    if (startPage > endPage)
        return;
    FExceptionText.clear();
    TPrintRun run(*this, *source, startPage, endPage);
    const auto keepText = qScopeGuard([&] {
        if (!run.Job().ExceptionText().isEmpty())
            FExceptionText = run.Job().ExceptionText();
    });
    run.Run();
}

void TKemPrinter::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}
