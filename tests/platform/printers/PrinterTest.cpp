/*
 * Tests TPrinter against a fake backend of two printers, Office and Label. It checks the printer
 * list and default, the device mode the printer owns, and the metrics derived from paper, margins,
 * orientation and resolution. It also checks the document states from BeginDoc to EndDoc or Abort,
 * and DeviceCapabilities through the global Printer(). Documents printed on the fake are read back
 * from its Documents() and its call Log(), and one is written to a PDF file for PdfPages to
 * measure. Errors are compared by their message through MessageOf.
 */
#include "platform/gdi/Gdi.h"
#include "platform/printers/DeviceCapabilities.h"
#include "platform/printers/FakePrinterBackend.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"

#include "PdfPages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Office comes first and Label second, so Label, the default unless another name is given, sits at
// index 1. An empty name leaves the fake with no default.
std::shared_ptr<TFakePrinterBackend> TwoPrinters(const QString& defaultPrinter = QStringLiteral("Label"))
{
    auto fake = std::make_shared<TFakePrinterBackend>();
    fake->AddPrinter(TFakePrinter::Standard(QStringLiteral("Office")));
    fake->AddPrinter(TFakePrinter::Standard(QStringLiteral("Label")));
    fake->SetDefault(defaultPrinter);
    return fake;
}

// Returns the message of the EPrinter that f throws, or a marker text when f throws none. A
// missing exception therefore fails the comparison instead of passing, and other exception types
// pass through.
template <typename F>
QString MessageOf(F&& f)
{
    try {
        f();
    } catch (const EPrinter& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// Edits the printer's own device mode in place. The form name is cleared and dropped from dmFields
// because a form name wins over the paper code. Nothing reaches the device context until ResetDC.
void SelectLetterLandscape(TPrinter& printer)
{
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    mode->dmPaperSize = DMPAPER_LETTER;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    mode->SetFormName(QString());
    mode->dmFields &= ~DM_FORMNAME;
}

} // namespace

TEST(PrinterList, DefaultPrinterComesFromTheFirstBackendThatHasOne)
{
    const auto withDefault = TwoPrinters();
    // The list joins each backend's printers in order, and the default comes from the first
    // backend that names one: Label, at index 1 here.
    TPrinter printer({withDefault, std::make_shared<TPdfFileBackend>()});
    EXPECT_EQ(printer.Printers(), QStringList({"Office", "Label", "PDF file"}));
    EXPECT_EQ(printer.PrinterIndex(), 1);

    const auto withoutDefault = TwoPrinters(QString());
    TPrinter fallback({withoutDefault, std::make_shared<TPdfFileBackend>()});
    // With no default in the fake, the PDF file backend's printer at index 2 is the default, and
    // index -1 selects it again.
    EXPECT_EQ(fallback.PrinterIndex(), 2);
    fallback.SetPrinterIndex(0);
    fallback.SetPrinterIndex(-1);
    EXPECT_EQ(fallback.PrinterIndex(), 2);
}

TEST(PrinterList, NoDefaultAndNoPrinterAreErrors)
{
    TPrinter noDefault({TwoPrinters(QString())});
    // With no default anywhere, the first printer is selected. Asking for the default with -1 then
    // has an error of its own, distinct from an index out of range.
    EXPECT_EQ(noDefault.PrinterIndex(), 0);
    EXPECT_EQ(MessageOf([&] { noDefault.SetPrinterIndex(-1); }), TPrinter::SNoDefaultPrinter);
    EXPECT_EQ(MessageOf([&] { noDefault.SetPrinterIndex(2); }), TPrinter::SPrinterIndexError);
    EXPECT_EQ(MessageOf([&] { noDefault.SetPrinterIndex(-2); }), TPrinter::SPrinterIndexError);

    TPrinter none({std::make_shared<TFakePrinterBackend>()});
    EXPECT_TRUE(none.Printers().isEmpty());
    // With no printers the index is -1, and both GetPrinter and BeginDoc fail with the index
    // error, leaving no document started.
    EXPECT_EQ(none.PrinterIndex(), -1);
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    EXPECT_EQ(MessageOf([&] { none.GetPrinter(device, driver, port, mode); }), TPrinter::SPrinterIndexError);
    EXPECT_EQ(MessageOf([&] { none.BeginDoc(); }), TPrinter::SPrinterIndexError);
    EXPECT_FALSE(none.Printing());
}

TEST(PrinterList, SetPrinterSelectsByNameAndRefusesUnknownNames)
{
    const auto fake = TwoPrinters();
    TPrinter printer({fake});
    // Names are matched without regard to case, so office selects Office. An unknown name throws
    // and leaves the selection as it was.
    printer.SetPrinter(QStringLiteral("office"), QString(), QString(), nullptr);
    EXPECT_EQ(printer.PrinterIndex(), 0);
    EXPECT_EQ(MessageOf([&] { printer.SetPrinter(QStringLiteral("Nope"), QString(), QString(), nullptr); }),
        QStringLiteral("Printer \"Nope\" is not installed"));
    EXPECT_EQ(printer.PrinterIndex(), 0);

    // The port passed to SetPrinter is kept and returned by GetPrinter, while the driver name
    // comes from the backend.
    printer.SetPrinter(QStringLiteral("Label"), QString(), QStringLiteral("LPT2:"), nullptr);
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device, QStringLiteral("Label"));
    EXPECT_EQ(driver, QStringLiteral("Fake driver"));
    EXPECT_EQ(port, QStringLiteral("LPT2:"));
}

TEST(PrinterDeviceMode, IsThePrinterObjectsOwnAndAnEmptyOneReloadsTheDefaults)
{
    TPrinter printer({TwoPrinters()});
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    // GetPrinter hands out a pointer to the printer's own mode, so writes through it show at once
    // in Orientation and Copies.
    printer.GetPrinter(device, driver, port, mode);
    ASSERT_NE(mode, nullptr);
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    mode->dmCopies = 3;
    EXPECT_EQ(printer.Orientation(), poLandscape);
    EXPECT_EQ(printer.Copies(), 3);

    TDeviceMode copy = *mode;
    copy.dmPaperSize = DMPAPER_LEGAL;
    copy.SetFormName(QStringLiteral("Legal"));
    // A non-null mode is copied into the printer's own mode, which the earlier pointer still sees.
    printer.SetPrinter(device, driver, port, &copy);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_LEGAL);

    // A null mode reloads the printer's defaults into that same object, giving portrait and one
    // copy.
    printer.SetPrinter(device, driver, port, nullptr);
    EXPECT_EQ(*mode, TFakePrinter::Standard(QStringLiteral("Label")).Defaults);
    EXPECT_EQ(printer.Orientation(), poPortrait);
    EXPECT_EQ(printer.Copies(), 1);

    // The setters write straight into that same mode.
    printer.SetOrientation(poLandscape);
    printer.SetCopies(2);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(mode->dmCopies, 2);
}

TEST(PrinterMetrics, FollowPaperMarginsOrientationAndResolution)
{
    auto fake = std::make_shared<TFakePrinterBackend>();
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("P"));
    // Margins are left, top, right and bottom, in the same tenths of a millimetre as the paper
    // size.
    p.Capabilities.Papers[1].Margins = QMargins(10, 20, 30, 40); // A4
    fake->AddPrinter(p);
    fake->SetDefault(QStringLiteral("P"));
    TPrinter printer({fake});

    // Portrait at 600 dpi: 2100 tenths is 210 mm, and 210 / 25.4 * 600 = 4960.6, rounded to 4961.
    // The offsets are the left and top margins, 1 mm giving 24 and 2 mm giving 47. The printable
    // width is 2100 - 10 - 30 = 2060 tenths, giving 4866. In landscape the offsets become 94 and
    // 24, which are the 4 mm bottom margin and the 1 mm left margin. DMRES_HIGH yields the same
    // metrics as 600 dpi.
    struct Case {
        int16_t Orientation;
        int16_t Quality;
        TPrinterMetrics Expected;
    };
    // A4 is 2100 x 2970 tenths of a millimetre.
    const Case cases[] = {
        {DMORIENT_PORTRAIT, 600, {600, 600, 4961, 7016, 24, 47, 4866, 6874}},
        {DMORIENT_PORTRAIT, 300, {300, 300, 2480, 3508, 12, 24, 2433, 3437}},
        {DMORIENT_LANDSCAPE, 600, {600, 600, 7016, 4961, 94, 24, 6874, 4866}},
        {DMORIENT_PORTRAIT, DMRES_HIGH, {600, 600, 4961, 7016, 24, 47, 4866, 6874}},
    };
    for (const Case& c : cases) {
        QString device, driver, port;
        TDeviceMode* mode = nullptr;
        printer.GetPrinter(device, driver, port, mode);
        mode->dmOrientation = c.Orientation;
        mode->dmPrintQuality = c.Quality;
        // The mode is edited through the pointer, so ResetDC is needed before Metrics reflects the
        // change.
        printer.ResetDC();
        EXPECT_EQ(printer.Metrics(), c.Expected) << c.Orientation << " " << c.Quality;
        EXPECT_EQ(printer.PageWidth(), c.Expected.HorzRes);
        EXPECT_EQ(printer.PageHeight(), c.Expected.VertRes);
    }
}

TEST(PrinterMetrics, TheDeviceContextAnswersThemInAndOutsideADocument)
{
    TPrinter printer({TwoPrinters()});
    // A margin of 42 tenths gives an offset of 4.2 / 25.4 * 600 = 99.2, so 99. HORZRES comes from
    // the printable size, 2100 - 84 = 2016 tenths giving 4762, not from 4961 - 2 * 99. Letter is
    // 8.5 x 11 inches, so in landscape it is 6600 x 5100.
    struct Cap {
        int Index;
        int A4Portrait;
        int LetterLandscape;
    };
    // 600 dpi, margins of 4.2 mm on every side.
    const Cap caps[] = {
        // clang-format off
        {LOGPIXELSX, 600, 600},       {LOGPIXELSY, 600, 600},          {PHYSICALWIDTH, 4961, 6600},
        {PHYSICALHEIGHT, 7016, 5100}, {PHYSICALOFFSETX, 99, 99},       {PHYSICALOFFSETY, 99, 99},
        {HORZRES, 4762, 6402},        {VERTRES, 6817, 4902},
        // clang-format on
    };
    // Before BeginDoc the handle already answers for A4 portrait. After ResetDC inside the
    // document it answers for Letter landscape, and NewPage and EndDoc keep those values.
    for (const Cap& c : caps)
        EXPECT_EQ(GetDeviceCaps(printer.Handle(), c.Index), c.A4Portrait) << c.Index;
    printer.BeginDoc();
    for (const Cap& c : caps)
        EXPECT_EQ(GetDeviceCaps(printer.Handle(), c.Index), c.A4Portrait) << c.Index;
    // Inside a document the context reports itself as a raster printer.
    EXPECT_EQ(GetDeviceCaps(printer.Handle(), TECHNOLOGY), DT_RASPRINTER);
    SelectLetterLandscape(printer);
    printer.ResetDC();
    for (const Cap& c : caps)
        EXPECT_EQ(GetDeviceCaps(printer.Handle(), c.Index), c.LetterLandscape) << c.Index;
    printer.NewPage();
    for (const Cap& c : caps)
        EXPECT_EQ(GetDeviceCaps(printer.Handle(), c.Index), c.LetterLandscape) << c.Index;
    printer.EndDoc();
    for (const Cap& c : caps)
        EXPECT_EQ(GetDeviceCaps(printer.Handle(), c.Index), c.LetterLandscape) << c.Index;
}

TEST(PrinterMetrics, UserSizeTakesLengthAndWidthAndFormNameWinsOverCode)
{
    TPrinter printer({TwoPrinters()});
    TDeviceMode mode = TFakePrinter::Standard(QStringLiteral("Label")).Defaults;
    // With DMPAPER_USER and no form name, the size is dmPaperWidth by dmPaperLength, here 1000 x
    // 1500 tenths of a millimetre.
    mode.dmPaperSize = DMPAPER_USER;
    mode.dmFields &= ~DM_FORMNAME;
    mode.dmPaperWidth = 1000;
    mode.dmPaperLength = 1500;
    EXPECT_EQ(printer.PageSetupOf(mode).PaperSize, QSize(1000, 1500));

    mode.dmPaperSize = DMPAPER_A4;
    // Once DM_FORMNAME is set, the form name legal, matched without regard to case, picks Legal at
    // 2159 x 3556 even though the code says A4.
    mode.dmFields |= DM_FORMNAME;
    mode.SetFormName(QStringLiteral("legal"));
    EXPECT_EQ(printer.PageSetupOf(mode).PaperSize, QSize(2159, 3556));
}

TEST(PrinterDocument, PagesTakeTheDeviceModeOfTheLastReset)
{
    const auto fake = TwoPrinters();
    TPrinter printer({fake});
    printer.SetTitle(QStringLiteral("Two pages"));
    printer.BeginDoc();
    EXPECT_TRUE(printer.Printing());
    EXPECT_EQ(printer.PageNumber(), 1);
    // Page 1 starts with the default A4 portrait mode, 4961 pixels wide at 600 dpi.
    EXPECT_EQ(printer.Metrics().PhysicalWidth, 4961);

    SelectLetterLandscape(printer);
    EXPECT_EQ(printer.Metrics().PhysicalWidth, 4961) << "the change reaches the context only by a reset";
    printer.ResetDC();
    EXPECT_EQ(printer.Metrics().PhysicalWidth, 6600);
    EXPECT_EQ(printer.Metrics().PhysicalHeight, 5100);
    // NewPage ends page 1 and starts page 2 with the mode from the last ResetDC, so page 2 is
    // Letter landscape at 2794 x 2159 tenths.
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(printer.Aborted());

    ASSERT_EQ(fake->Documents().size(), 1u);
    const TFakeDocument& doc = fake->Documents()[0];
    EXPECT_TRUE(doc.Finished);
    EXPECT_EQ(doc.Title, QStringLiteral("Two pages"));
    ASSERT_EQ(doc.Pages.size(), 2u);
    EXPECT_EQ(doc.Pages[0].PaperSize, QSize(2100, 2970));
    EXPECT_EQ(doc.Pages[1].PaperSize, QSize(2794, 2159));
    EXPECT_EQ(doc.Pages[1].Mode.dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_TRUE(doc.Pdf.startsWith("%PDF"));

    // Only the document and page calls are kept, and section keeps the first two words of each
    // entry, such as the call and its printer or page number.
    QStringList calls;
    for (const QString& entry : fake->Log())
        if (entry.startsWith("StartDoc") || entry.startsWith("StartPage") || entry.startsWith("EndPage")
            || entry.startsWith("EndDoc"))
            calls << entry.section(u' ', 0, 1);
    EXPECT_EQ(calls, QStringList({"StartDoc Label", "StartPage 1", "EndPage", "StartPage 2", "EndPage", "EndDoc"}));

    // The fake's PDF is written out so pdfinfo can check the sizes as shown. A4 is 210 / 25.4 * 72
    // = 595.3, so 595 x 842 points, and Letter landscape is 792 x 612.
    QTemporaryDir dir;
    const QString file = dir.filePath("doc.pdf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(doc.Pdf);
    out.close();
    const std::vector<TPdfPage> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].Shown(), QSize(595, 842));
    EXPECT_EQ(pages[1].Shown(), QSize(792, 612));
}

TEST(PrinterDocument, StateErrors)
{
    TPrinter printer({TwoPrinters()});
    // Page and end calls without a document fail with SNotPrinting. During a document, starting
    // another, changing printer or refreshing fail with SPrinting, and EndDoc then closes it.
    EXPECT_EQ(MessageOf([&] { printer.NewPage(); }), TPrinter::SNotPrinting);
    EXPECT_EQ(MessageOf([&] { printer.EndDoc(); }), TPrinter::SNotPrinting);
    EXPECT_EQ(MessageOf([&] { printer.Abort(); }), TPrinter::SNotPrinting);
    printer.BeginDoc();
    EXPECT_EQ(MessageOf([&] { printer.BeginDoc(); }), TPrinter::SPrinting);
    EXPECT_EQ(MessageOf([&] { printer.SetPrinterIndex(0); }), TPrinter::SPrinting);
    EXPECT_EQ(MessageOf([&] { printer.SetPrinter(QStringLiteral("Office"), QString(), QString(), nullptr); }),
        TPrinter::SPrinting);
    EXPECT_EQ(MessageOf([&] { printer.Refresh(); }), TPrinter::SPrinting);
    printer.EndDoc();
}

TEST(PrinterDocument, BusyPrinterAndFailingEndDocLeaveNoDocumentOpen)
{
    const auto fake = TwoPrinters();
    TPrinter printer({fake});
    fake->SetBusy(true);
    EXPECT_EQ(MessageOf([&] { printer.BeginDoc(); }), TFakePrinterBackend::BusyMessage);
    EXPECT_FALSE(printer.Printing());
    fake->SetBusy(false);

    // A failing EndDoc still leaves the printer not printing and free for the next document, while
    // the fake records the failed one as unfinished.
    fake->SetFailEndDoc(true);
    printer.BeginDoc();
    EXPECT_EQ(MessageOf([&] { printer.EndDoc(); }), TFakePrinterBackend::EndDocMessage);
    EXPECT_FALSE(printer.Printing());
    ASSERT_EQ(fake->Documents().size(), 1u);
    EXPECT_FALSE(fake->Documents()[0].Finished);
    fake->SetFailEndDoc(false);
    printer.BeginDoc();
    printer.EndDoc();
    EXPECT_TRUE(fake->Documents()[1].Finished);
}

TEST(PrinterDocument, AbortThrowsTheDocumentAway)
{
    const auto fake = TwoPrinters();
    TPrinter printer({fake});
    printer.BeginDoc();
    // Abort after a page marks the fake's document as aborted and unfinished, and the next
    // BeginDoc clears Aborted.
    printer.NewPage();
    printer.Abort();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_FALSE(printer.Printing());
    EXPECT_TRUE(fake->Documents()[0].Aborted);
    EXPECT_FALSE(fake->Documents()[0].Finished);
    printer.BeginDoc();
    EXPECT_FALSE(printer.Aborted());
    printer.EndDoc();
}

class DeviceCapabilitiesTest : public testing::Test {
protected:
    // Routes the global Printer(), which DeviceCapabilities uses, to a fake printer named Caps.
    // Its fourth paper name has 70 characters and its second bin name 30, longer than CCHPAPERNAME
    // and CCHBINNAME.
    void SetUp() override
    {
        TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Caps"));
        p.Capabilities.Papers[3].Name = QString(70, u'P');
        p.Capabilities.Bins[1].Name = QString(30, u'B');
        FFake->AddPrinter(p);
        FFake->SetDefault(QStringLiteral("Caps"));
        Printer().SetBackends({FFake});
    }
    // Restores the standard backends so later tests see the normal printer list again.
    void TearDown() override { Printer().SetBackends(TPrinter::StandardBackends()); }

    std::shared_ptr<TFakePrinterBackend> FFake = std::make_shared<TFakePrinterBackend>();
};

TEST_F(DeviceCapabilitiesTest, ListsAndValuesComeFromTheDriver)
{
    const QString caps = QStringLiteral("Caps");
    TCapabilityOutput out;
    // Without an output, DeviceCapabilities only counts entries. With one, it also fills the
    // matching list of out, here Words with the paper codes.
    EXPECT_EQ(DeviceCapabilities(caps, DC_PAPERS), 4);
    EXPECT_EQ(DeviceCapabilities(caps, DC_PAPERS, &out), 4);
    EXPECT_EQ(out.Words, (std::vector<uint16_t>{1, 9, 5, 20}));
    EXPECT_EQ(DeviceCapabilities(caps, DC_PAPERNAMES, &out), 4);
    EXPECT_EQ(out.Names.mid(0, 3), QStringList({"Letter", "A4", "Legal"}));
    // Names longer than the limit come back cut to CCHPAPERNAME or CCHBINNAME characters.
    EXPECT_EQ(out.Names[3], QString(CCHPAPERNAME, u'P'));
    EXPECT_EQ(DeviceCapabilities(caps, DC_PAPERSIZE, &out), 4);
    EXPECT_EQ(out.Points[1], QPoint(2100, 2970));

    TCapabilityOutput bins;
    EXPECT_EQ(DeviceCapabilities(caps, DC_BINS, &bins), 2);
    EXPECT_EQ(bins.Words, (std::vector<uint16_t>{DMBIN_UPPER, DMBIN_MANUAL}));
    EXPECT_EQ(DeviceCapabilities(caps, DC_BINNAMES, &bins), 2);
    EXPECT_EQ(bins.Names, QStringList({"Upper Tray", QString(CCHBINNAME, u'B')}));

    TCapabilityOutput res;
    EXPECT_EQ(DeviceCapabilities(caps, DC_ENUMRESOLUTIONS, &res), 3);
    EXPECT_EQ(res.Resolutions[2], (TPrinterResolution{1200, 1200}));
    // Single values are returned directly, and an unknown capability gives -1 instead of throwing.
    // An unknown printer throws the not-installed message.
    EXPECT_EQ(DeviceCapabilities(caps, DC_DUPLEX), 1);
    EXPECT_EQ(DeviceCapabilities(caps, DC_COPIES), 99);
    EXPECT_EQ(DeviceCapabilities(caps, DC_COLLATE), 1);
    EXPECT_EQ(DeviceCapabilities(caps, 999), -1);
    EXPECT_EQ(MessageOf([&] { DeviceCapabilities(QStringLiteral("Other"), DC_PAPERS); }),
        QStringLiteral("Printer \"Other\" is not installed"));
}
