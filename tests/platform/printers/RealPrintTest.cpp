/*
 * Prints real documents through TPrinter and checks the resulting files with the poppler tools.
 * The PDF file backend writes to a chosen path, and the CUPS backend prints through a cups-pdf
 * queue that writes into a folder. PrintTwoPages drives both the same way: it changes paper and
 * orientation between pages by editing the device mode and calling ResetDC, and draws a line of
 * bold text on each page through GDI calls on the printer's handle. The CUPS tests are skipped
 * without the queue, or fail when running in CI.
 */
#include "platform/gdi/Gdi.h"
#include "platform/printers/CupsBackend.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"

#include "PdfPages.h"
#include "../../support/PdfTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Sets the paper code and orientation, marks both fields and drops the form name so the code
// decides, then calls ResetDC so the device context takes the new mode. Called before BeginDoc or
// NewPage, it sets the page that starts there.
void SetPaper(TPrinter& printer, int16_t paper, int16_t orientation)
{
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    mode->dmFields = (mode->dmFields | DM_PAPERSIZE | DM_ORIENTATION) & ~DM_FORMNAME;
    mode->dmPaperSize = paper;
    mode->dmOrientation = orientation;
    printer.ResetDC();
}

void DrawLine(TPrinter& printer, const QString& text)
{
    // Draws text one inch from the top left in Liberation Sans bold. The negative lfHeight asks
    // for a character height of a third of an inch, for example -200 at 600 dpi.
    HDC dc = printer.Handle();
    const int inch = GetDeviceCaps(dc, LOGPIXELSY);
    LOGFONTW font;
    font.lfHeight = -inch / 3;
    font.lfWeight = 700;
    const QString face = QStringLiteral("Liberation Sans");
    std::copy_n(face.utf16(), face.size(), font.lfFaceName);
    HFONT handle = CreateFontIndirectW(&font);
    // The previous font is selected back before the new one is deleted, because an object still
    // selected into a context must not be deleted.
    HGDIOBJ previous = SelectObject(dc, handle);
    TextOutW(dc, inch, inch, reinterpret_cast<LPCWSTR>(text.utf16()), int(text.size()));
    SelectObject(dc, previous);
    DeleteObject(handle);
}

// Prints A4 portrait, then Letter landscape, with a few lines of text on each.
void PrintTwoPages(TPrinter& printer, const QString& title)
{
    printer.SetTitle(title);
    SetPaper(printer, DMPAPER_A4, DMORIENT_PORTRAIT);
    printer.BeginDoc();
    DrawLine(printer, QStringLiteral("The first page is A4 in portrait."));
    // The paper changes between pages: SetPaper before NewPage gives the second page Letter
    // landscape.
    SetPaper(printer, DMPAPER_LETTER, DMORIENT_LANDSCAPE);
    printer.NewPage();
    DrawLine(printer, QStringLiteral("The second page is Letter in landscape."));
    printer.EndDoc();
}

// Counts as CI only when the variable holds exactly true.
bool InCi() { return qgetenv("CI") == "true"; }

} // namespace

TEST(PdfFilePrinter, WritesEachPageWithItsOwnPaperAndOrientation)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("two pages.pdf");
    TPrinter printer({std::make_shared<TPdfFileBackend>()});
    ASSERT_EQ(printer.Printers(), QStringList({TPdfFileBackend::PrinterName}));
    // For the PDF file backend, the port is the output path.
    printer.SetPrinter(TPdfFileBackend::PrinterName, QString(), file, nullptr);
    PrintTwoPages(printer, QStringLiteral("Two pages"));

    const std::vector<TPdfPage> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Shown(), QSize(595, 842));
    EXPECT_EQ(pages[1].Shown(), QSize(792, 612));
    // The ink runs across the portrait page and along the landscape one, which shows the drawing
    // turned with the page and not just the sheet.
    EXPECT_FALSE(InkAlongLongSide(file, 1));
    EXPECT_TRUE(InkAlongLongSide(file, 2));

    QProcess text;
    // pdftotext reads from page 2 to standard output (-), which shows the second page holds its
    // line as text.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("The second page is Letter in landscape."));
}

TEST(PdfFilePrinter, AbortLeavesNoFileAndAnUnwritableFileIsAnError)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("aborted.pdf");
    TPrinter printer({std::make_shared<TPdfFileBackend>()});
    printer.SetPrinter(TPdfFileBackend::PrinterName, QString(), file, nullptr);
    printer.BeginDoc();
    printer.Abort();
    EXPECT_FALSE(QFile::exists(file));

    const QString missing = dir.filePath("no/such/folder/x.pdf");
    // A path in a folder that doesn't exist makes BeginDoc throw a Cannot write message naming the
    // path, and no document is left open.
    printer.SetPrinter(TPdfFileBackend::PrinterName, QString(), missing, nullptr);
    try {
        printer.BeginDoc();
        FAIL() << "BeginDoc succeeded";
    } catch (const EPrinter& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot write \"%1\": ").arg(missing))) << e.what();
    }
    EXPECT_FALSE(printer.Printing());
}

TEST(PdfFilePrinter, WritesOnlyTheFileItIsToldAndForgetsItWhenCleared)
{
    QTemporaryDir dir;
    TPrinter printer({std::make_shared<TPdfFileBackend>()});
    printer.SetTitle(QStringLiteral("Sales"));
    // Returns the EPrinter message of a refused BeginDoc, or a marker text when it succeeds.
    auto refused = [&printer] {
        try {
            printer.BeginDoc();
            return QStringLiteral("BeginDoc succeeded");
        } catch (const EPrinter& e) {
            return e.Message();
        }
    };
    EXPECT_EQ(refused(), TPdfFileBackend::SNoOutputFile) << "no file named after the title";
    EXPECT_FALSE(printer.Printing());
    // A title alone gives no output: BeginDoc refuses rather than writing a file named after the
    // title in the current directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("Sales.pdf"))));

    const QString file = dir.filePath(QStringLiteral("sales.pdf"));
    // SetPort sets the output file, which GetPrinter then reports as the port.
    printer.SetPort(file);
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    EXPECT_EQ(port, file);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_TRUE(QFile::exists(file));

    // Clearing the port forgets the file, so BeginDoc refuses again.
    printer.SetPort(QString());
    EXPECT_EQ(refused(), TPdfFileBackend::SNoOutputFile);
}

// Fails under CI when the cups-pdf queue is missing, since FAIL returns at once. Elsewhere the
// test is skipped.
#define REQUIRE_CUPS_PDF_QUEUE(cups)                                                                                   \
    if (!(cups)->PrinterNames().contains(QStringLiteral("cups-pdf"))) {                                                \
        if (InCi())                                                                                                    \
            FAIL() << "the cups-pdf queue is missing";                                                                 \
        GTEST_SKIP() << "no cups-pdf queue";                                                                           \
    }

TEST(CupsPrinter, CapabilitiesOfTheCupsPdfQueue)
{
    auto cups = std::make_shared<TCupsBackend>();
    REQUIRE_CUPS_PDF_QUEUE(cups);
    const QString queue = QStringLiteral("cups-pdf");
    // Papers are found by code. Each paper must have a name, and both A4 and Letter must be
    // present.
    const TPrinterCapabilities caps = cups->Capabilities(queue);
    const TPrinterPaper* a4 = nullptr;
    const TPrinterPaper* letter = nullptr;
    for (const TPrinterPaper& p : caps.Papers) {
        if (p.Code == DMPAPER_A4)
            a4 = &p;
        if (p.Code == DMPAPER_LETTER)
            letter = &p;
        EXPECT_FALSE(p.Name.isEmpty());
    }
    ASSERT_NE(a4, nullptr);
    ASSERT_NE(letter, nullptr);
    // The queue gives sizes in whole points: A4 is 209.9 mm wide there.
    EXPECT_NEAR(a4->Size.width(), 2100, 1);
    EXPECT_NEAR(a4->Size.height(), 2970, 1);
    EXPECT_EQ(a4->Name, QStringLiteral("A4"));
    EXPECT_NEAR(letter->Size.width(), 2159, 1);
    EXPECT_NEAR(letter->Size.height(), 2794, 1);
    EXPECT_FALSE(caps.Resolutions.empty());
    EXPECT_GE(caps.MaxCopies, 1);

    // The default mode has a paper size field, portrait orientation and a positive print quality.
    const TDeviceMode mode = cups->DefaultDeviceMode(queue);
    EXPECT_TRUE(mode.Has(DM_PAPERSIZE));
    EXPECT_EQ(mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_GT(mode.dmPrintQuality, 0);
    // The queue's port is its fixed device URI and cannot be changed. An unknown queue throws.
    EXPECT_EQ(cups->PortName(queue), QStringLiteral("cups-pdf:/"));
    EXPECT_THROW(cups->SetPortName(queue, QStringLiteral("file:/tmp/x")), EPrinter);
    EXPECT_THROW(cups->Capabilities(QStringLiteral("no such queue")), EPrinter);
}

TEST(CupsPrinter, PrintsTwoPagesThroughTheCupsPdfQueue)
{
    auto cups = std::make_shared<TCupsBackend>();
    REQUIRE_CUPS_PDF_QUEUE(cups);
    // The cups-pdf output folder comes from KEM_CUPS_PDF_DIR, or is PDF in the home folder.
    QString outDir = qEnvironmentVariable("KEM_CUPS_PDF_DIR");
    if (outDir.isEmpty())
        outDir = QDir::home().filePath(QStringLiteral("PDF"));

    TPrinter printer({cups});
    printer.SetPrinter(QStringLiteral("cups-pdf"), QString(), QString(), nullptr);
    // The title carries the current time in milliseconds, so only this run's files match the
    // pattern.
    const QString title = QStringLiteral("kemtest%1").arg(QDateTime::currentMSecsSinceEpoch());
    PrintTwoPages(printer, title);

    // cups-pdf writes one file per job, named after the title and the job number.
    QStringList files;
    // Polls every 100 ms for up to 600 rounds, about a minute, until two files appear, one for
    // each page's job. The files are listed sorted by name.
    for (int i = 0; i < 600 && files.size() < 2; ++i) {
        QThread::msleep(100);
        files = QDir(outDir).entryList({title + QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    ASSERT_EQ(files.size(), 2) << "in " << outDir.toStdString();
    for (const QString& name : files)
        ASSERT_TRUE(WaitForWrittenPdf(QDir(outDir).filePath(name))) << name.toStdString();
    // Each job holds one page: A4 with its text across the sheet, then Letter with the
    // text of the landscape page along the sheet.
    const QString first = QDir(outDir).filePath(files[0]);
    const QString second = QDir(outDir).filePath(files[1]);
    const std::vector<TPdfPage> firstPages = PdfPages(first);
    const std::vector<TPdfPage> secondPages = PdfPages(second);
    ASSERT_EQ(firstPages.size(), 1u);
    ASSERT_EQ(secondPages.size(), 1u);
    EXPECT_EQ(firstPages[0].Shown(), QSize(595, 842));
    EXPECT_FALSE(InkAlongLongSide(first, 1));
    // The Letter sheet's sides are compared in sorted order, since its stored size may be either
    // way round. The ink test then decides whether the text runs along the sheet.
    const QSize letter = secondPages[0].Size;
    EXPECT_EQ(
        QSize(std::min(letter.width(), letter.height()), std::max(letter.width(), letter.height())), QSize(612, 792));
    EXPECT_TRUE(InkAlongLongSide(second, 1));
    // The output folder is shared, so this run's job files are removed.
    QFile::remove(first);
    QFile::remove(second);
}
