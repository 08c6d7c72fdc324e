/*
 * Tests the preview control: loading page files from memory, disk and streams, paging, fixed zoom
 * steps and fit zooms, painting onto an image, a file that grows while shown, printing page ranges
 * to the fake printer backend, refusal of a nested print, and two panes sharing one file during a
 * print. The fixture fixes the screen at 96 pixels per inch, so inch sizes become whole pixel
 * counts. Shot paints a preview onto an image, and Expected maps a page rectangle through the zoom
 * and scroll positions. Record type 901 and PlayScale record the file's horizontal scale each time
 * a page replays on a raster printer.
 */
#include "output/KemPrev.h"

#include "output/KemFilePrinter.h"

#include "FakePrinterFixture.h"
#include "PreviewPages.h"
#include "tests/support/ImageDC.h"

#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Written once per page by the full-scale print test; KemAddRecordType registers PlayScale as its
// player.
constexpr std::int16_t kScaleRecord = 901;
// The replay scale of every printed page, in printing order.
std::vector<int> printedScales;

void PlayScale(HDC dc, TKemKemFile* file)
{
    // The technology check keeps screen paints from adding entries, such as the other pane's Shot
    // during the print. Only sheets replayed on the printer are counted.
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER)
        printedScales.push_back(file->HorzScale());
}

} // namespace

class KemPrevTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        // At 96 pixels per inch, Legal paper at 8.5 x 14 inches is 816 x 1344 pixels, and Letter
        // at 8.5 x 11 inches is 816 x 1056.
        Screen->SetPixelsPerInch(96);
        InstallStandard();
        Preview = std::make_unique<TKemPreview>(nullptr);
        Preview->SetBounds(0, 0, 600, 400);
    }
    void TearDown() override
    {
        Preview.reset();
        Screen->SetPixelsPerInch(0);
        FakePrinterTest::TearDown();
    }

    // The preview as painted onto a white image of its size.
    QImage Shot(TKemPreview& preview)
    {
        TImageDC image(preview.Width(), preview.Height());
        preview.PaintTo(image.DC);
        return image.Image();
    }
    QImage Shot() { return Shot(*Preview); }
    // Where a block of the page shows in the shot at the preview's zoom and scroll.
    QRect Expected(const TRect& block) const
    {
        // Example: with zoom 50, no scroll and block.left 100, the left edge is origin.x + 50. The
        // block's right and bottom are exclusive, so 1 is taken off to build the inclusive QRect
        // that InkOf is compared with.
        const TPoint origin = Preview->ClientOrigin();
        const int z = Preview->Zoom();
        const int x = Preview->HorzScrollBar()->Position();
        const int y = Preview->VertScrollBar()->Position();
        auto s = [z](int v) { return v * z / 100; };
        return QRect(QPoint(origin.x + s(block.left) - x, origin.y + s(block.top) - y),
            QPoint(origin.x + s(block.right) - x - 1, origin.y + s(block.bottom) - y - 1));
    }

    std::unique_ptr<TKemPreview> Preview;
};

TEST_F(KemPrevTest, APageFileShowsItsPagesAtTheirPaperSize)
{
    // The file is released to the preview, which keeps it. Tests that hand one file to two panes
    // detach it from one pane before the end.
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    EXPECT_EQ(Preview->Page(), 1);
    EXPECT_EQ(Preview->PageCount(), 3);
    EXPECT_EQ(Preview->PaintBox()->Width(), 816) << "Legal, 8.5 x 14 inches at 96 pixels per inch";
    EXPECT_EQ(Preview->PaintBox()->Height(), 1344);
    EXPECT_EQ(Mode().dmPaperSize, 5) << "the page's recorded setup is in the printer";
    Preview->SetZoom(50);
    EXPECT_EQ(Preview->PaintBox()->Width(), 408);
    EXPECT_EQ(Preview->PaintBox()->Height(), 672);
    Preview->LastPage();
    EXPECT_EQ(Preview->Page(), 3);
    // The third page is Letter landscape, 11 x 8.5 inches, which is 1056 x 816 pixels, halved at
    // 50 %.
    EXPECT_EQ(Preview->PaintBox()->Width(), 528) << "Letter landscape at 50 %";
    EXPECT_EQ(Preview->PaintBox()->Height(), 408);
    EXPECT_EQ(Mode().dmPaperSize, 1);
    EXPECT_EQ(Mode().dmOrientation, 2);
}

TEST_F(KemPrevTest, PagingIgnoresPagesOutsideTheFile)
{
    Preview->SetPage(2);
    EXPECT_EQ(Preview->Page(), 1) << "no file: nothing to page through";
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    Preview->NextPage();
    EXPECT_EQ(Preview->Page(), 2);
    EXPECT_EQ(Preview->KemPrinterSetup().PaperSize(), 9);
    // Moves that change nothing load no setup: a marker in the setup survives them.
    Preview->KemPrinterSetup().SetPaperSize(20);
    // Pages 0, 4 and -7 lie outside the three-page file, and 2 is the current page, so none of
    // them moves the page.
    for (int page : {0, 4, 2, -7}) {
        Preview->SetPage(page);
        EXPECT_EQ(Preview->Page(), 2) << page;
        EXPECT_EQ(Preview->KemPrinterSetup().PaperSize(), 20) << page;
    }
    Preview->PriorPage();
    Preview->PriorPage();
    EXPECT_EQ(Preview->Page(), 1);
    Preview->LastPage();
    // NextPage on the last page stays on page 3, and the two PriorPage calls before it stopped at
    // page 1.
    Preview->NextPage();
    EXPECT_EQ(Preview->Page(), 3);
    Preview->FirstPage();
    EXPECT_EQ(Preview->Page(), 1);
}

TEST_F(KemPrevTest, LoadingFromFileShowsPageOneWithItsSetupInThePrinter)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("three.kem"));
    auto pages = ThreePages();
    // With the first two pages swapped, the file's new first page brings paper size 9 and a width
    // of 794. This shows that page one's own setup is what loading applies.
    std::swap(pages[0], pages[1]);
    MakePages(pages)->SaveToFile(name);
    Preview->LoadFromFile(name);
    EXPECT_EQ(Preview->Page(), 1);
    EXPECT_EQ(Preview->PageCount(), 3);
    EXPECT_EQ(Mode().dmPaperSize, 9);
    EXPECT_EQ(Preview->PaintBox()->Width(), 794);

    const QString bad = dir.filePath(QStringLiteral("bad.kem"));
    {
        TFileStream out(bad, fmCreate);
        // Three hundred 'x' bytes are not a page file. Loading them throws EReadError with
        // SKemNotKemFile and keeps the three-page file loaded before.
        out.WriteBuffer(QByteArray(300, 'x').constData(), 300);
    }
    try {
        Preview->LoadFromFile(bad);
        FAIL() << "a file that is not a page file loads";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), SKemNotKemFile);
    }
    EXPECT_EQ(Preview->PageCount(), 3) << "the file held stays";
}

TEST_F(KemPrevTest, ZoomStepsAndFits)
{
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    struct Case {
        TKemZoom step;
        int width;
        int height;
        int zoom;
    };
    // Fit zooms round the percent that fits and then subtract 2. The Legal first page is 816 x
    // 1344. At 300x900, a width fit gives Round(300 * 100 / 816) - 2 = 37 - 2 = 35. At 300x400,
    // the control is wider in proportion than the page, so a height fit gives Round(29.76) - 2 =
    // 28.
    const Case cases[] = {
        // clang-format off
        {kz200, 600, 400, 200}, {kz150, 600, 400, 150}, {kz100, 600, 400, 100}, {kz75, 600, 400, 75},
        {kz50, 600, 400, 50},   {kz25, 600, 400, 25},   {kz10, 600, 400, 10},
        // Round(600 * 100 / (96 * 8.5)) - 2 = Round(73.53) - 2.
        {kzWidth, 600, 400, 72},
        // Round(400 * 100 / (96 * 14)) - 2 = Round(29.76) - 2.
        {kzHeight, 600, 400, 28},
        // Wider than the page's proportion: fits the height; taller: fits the width.
        {kzPage, 600, 400, 28},
        {kzPage, 300, 900, 35},
        {kzPage, 300, 400, 28},
        // clang-format on
    };
    for (const Case& c : cases) {
        // Bounds are set before the step because fit zooms are computed from the control's current
        // size.
        Preview->SetBounds(0, 0, c.width, c.height);
        Preview->SetKemZoom(c.step);
        EXPECT_EQ(Preview->KemZoom(), c.step);
        EXPECT_EQ(Preview->Zoom(), c.zoom) << int(c.step) << " at " << c.width << "x" << c.height;
    }
}

TEST_F(KemPrevTest, FitsFollowTheSizeButFixedStepsDoNot)
{
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    Preview->SetKemZoom(kzWidth);
    Preview->SetBounds(0, 0, 1200, 400);
    // kzWidth is computed again when the control is resized; kz75 below keeps its value through
    // the next resize.
    EXPECT_EQ(Preview->Zoom(), 145) << "Round(147.06) - 2";
    Preview->SetKemZoom(kz75);
    Preview->SetBounds(0, 0, 300, 400);
    EXPECT_EQ(Preview->Zoom(), 75);
    // Step 12 is stored and read back, but it sets no zoom, and later resizes leave the zoom at
    // 75.
    Preview->SetKemZoom(TKemZoom(12));
    EXPECT_EQ(Preview->KemZoom(), TKemZoom(12));
    EXPECT_EQ(Preview->Zoom(), 75) << "a step outside the ten changes nothing else";
    Preview->SetBounds(0, 0, 500, 500);
    EXPECT_EQ(Preview->Zoom(), 75);
}

TEST_F(KemPrevTest, FitsNeverDivideByZeroOrGoBelowOnePercent)
{
    Preview->SetKemZoom(kzPage);
    // Without a file the setup's Letter page, 816 x 1056, is fitted. The 600x400 control is wider
    // in proportion, so a height fit gives Round(400 * 100 / 1056) - 2 = Round(37.88) - 2 = 36.
    EXPECT_EQ(Preview->Zoom(), 36) << "no file: the setup's Letter page fits";
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    for (TKemZoom step : {kzWidth, kzHeight, kzPage}) {
        // In a 3x3 control, Round(3 * 100 / 816) - 2 is -2, which is raised to 1.
        Preview->SetBounds(0, 0, 3, 3);
        Preview->SetKemZoom(step);
        EXPECT_EQ(Preview->Zoom(), 1) << "a tiny control";
        Preview->SetBounds(0, 0, 0, 0);
        Preview->SetKemZoom(step);
        EXPECT_EQ(Preview->Zoom(), 1) << "a control without extent keeps the zoom";
    }
    Preview->SetBounds(0, 0, 600, 400);
    // A setup width and length of 0 leave nothing to fit, so every fit keeps the zoom of 60.
    Preview->KemPrinterSetup().SetWidth(0);
    Preview->KemPrinterSetup().SetLength(0);
    Preview->SetZoom(60);
    for (TKemZoom step : {kzWidth, kzHeight, kzPage}) {
        Preview->SetKemZoom(step);
        EXPECT_EQ(Preview->Zoom(), 60) << "a page without extent keeps the zoom";
    }
    // SetZoom throws EInvalidArgument for 0 and negative values and keeps the zoom it had.
    EXPECT_THROW(Preview->SetZoom(0), EInvalidArgument);
    EXPECT_THROW(Preview->SetZoom(-5), EInvalidArgument);
    EXPECT_EQ(Preview->Zoom(), 60);
}

TEST_F(KemPrevTest, PaintingShowsTheVisiblePartOfTheCurrentPage)
{
    const auto pages = ThreePages();
    Preview->LoadFromKemFile(MakePages(pages).release());
    QImage shot = Shot();
    EXPECT_EQ(InkOf(shot, clRed), Expected(pages[0].Block));
    EXPECT_TRUE(InkOf(shot, clBlue).isNull());
    const TPoint origin = Preview->ClientOrigin();
    EXPECT_EQ(shot.pixel(origin.x + 10, origin.y + 10) & 0xFFFFFF, 0xFFFFFFu) << "the page is white";

    Preview->SetZoom(50);
    shot = Shot();
    EXPECT_EQ(InkOf(shot, clRed), Expected(pages[0].Block));
    EXPECT_EQ(InkOf(shot, clRed).width(), 48);
    // Outside the page the button face shows.
    const COLORREF face = ColorToRGB(clBtnFace);
    EXPECT_EQ(shot.pixel(origin.x + 500, origin.y + 10) & 0xFFFFFF,
        qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFFu);

    Preview->NextPage();
    Preview->SetZoom(100);
    // With scroll positions 100 and 200, the blue block's top left at origin + (284, 280) means it
    // sits at (384, 480) on page 2 at 100 %.
    Preview->HorzScrollBar()->SetPosition(100);
    Preview->VertScrollBar()->SetPosition(200);
    shot = Shot();
    EXPECT_TRUE(InkOf(shot, clRed).isNull());
    EXPECT_EQ(InkOf(shot, clBlue), Expected(pages[1].Block));
    EXPECT_EQ(InkOf(shot, clBlue).topLeft(), QPoint(origin.x + 284, origin.y + 280));
}

TEST_F(KemPrevTest, AGrowingFileShowsItsFinishedPages)
{
    auto pages = ThreePages();
    auto* file = new TKemKemFile;
    // The page is recorded into a file that is left unfinished, and the preview does not show a
    // page that is still being written.
    RecordPages(*file, {pages[0]}, false);
    Preview->LoadFromKemFile(file);
    Preview->SetZoom(50);
    EXPECT_EQ(Preview->PageCount(), 1);
    EXPECT_TRUE(InkOf(Shot(), clRed).isNull()) << "the page being written is not shown";
    TBrush brush;
    // NewPage finishes page one, so it now shows and the count is 2. Page two stays blank until
    // EndDoc finishes it.
    file->NewPage();
    brush.SetColor(pages[1].Color);
    file->SetBrush(&brush);
    file->FillRect(pages[1].Block);
    file->SetPercentDone(50);
    EXPECT_EQ(Preview->PageCount(), 2);
    EXPECT_DOUBLE_EQ(Preview->LoadPercent(), 50);
    EXPECT_EQ(InkOf(Shot(), clRed), Expected(pages[0].Block));
    Preview->NextPage();
    EXPECT_EQ(Preview->Page(), 2);
    EXPECT_TRUE(InkOf(Shot(), clBlue).isNull());
    file->EndDoc();
    EXPECT_EQ(InkOf(Shot(), clBlue), Expected(pages[1].Block));
}

TEST_F(KemPrevTest, PrintingSendsTheRangeWithEachPagesSettings)
{
    struct Case {
        int start;
        int end;
        std::vector<int> papers;
    };
    // Range 0..0 prints every page, 3..3 prints only page 3, and 2..0 prints from page 2 to the
    // end. Each sheet must carry the paper size of its own page.
    const Case cases[] = {{0, 0, {5, 9, 1}}, {3, 3, {1}}, {2, 0, {9, 1}}};
    for (const Case& c : cases) {
        // A fresh backend for each case makes Documents()[0] that case's job.
        Fake = std::make_shared<TFakePrinterBackend>();
        InstallStandard();
        TKemPreview preview(nullptr);
        preview.LoadFromKemFile(MakePages(ThreePages()).release());
        int statusCalls = 0;
        preview.SetPrintStatus(TNotifyEvent([&](TObject*) {
            ++statusCalls;
            EXPECT_TRUE(preview.Printing());
            EXPECT_NE(preview.KemPrinter(), nullptr);
        }));
        preview.SendPagesToPrinter(c.start, c.end);
        EXPECT_GT(statusCalls, 0);
        ASSERT_EQ(Fake->Documents().size(), 1u) << c.start << ".." << c.end;
        const auto& sheets = Fake->Documents()[0].Pages;
        ASSERT_EQ(sheets.size(), c.papers.size());
        for (size_t i = 0; i < sheets.size(); ++i)
            EXPECT_EQ(sheets[i].Mode.dmPaperSize, c.papers[i]) << "sheet " << i + 1;
        EXPECT_FALSE(preview.Printing());
        EXPECT_EQ(preview.KemPrinter(), nullptr);
        // After the print, the printer is released, Printing is false and the status handler is
        // cleared, so it serves one print only.
        EXPECT_FALSE(preview.PrintStatus().Assigned()) << "a status handler serves one print";
    }
}

TEST_F(KemPrevTest, ASecondPrintIsRefusedAndAFailedPrintResetsTheControl)
{
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    bool refused = false;
    Preview->SetPrintStatus(TNotifyEvent([&](TObject*) {
        try {
            // A nested print started from the status handler throws EInvalidOperation, and the
            // outer print goes on.
            Preview->SendPagesToPrinter(0, 0);
        } catch (const EInvalidOperation& e) {
            refused = QString::fromUtf8(e.what()) == QLatin1String("Printing in progress.");
        }
    }));
    Preview->SendPagesToPrinter(0, 0);
    EXPECT_TRUE(refused);

    // With a busy backend the print throws. The control must still reset Printing, so that
    // SendPageToPrinter afterwards produces the second document.
    Fake->SetBusy(true);
    EXPECT_THROW(Preview->SendPagesToPrinter(0, 0), Exception);
    EXPECT_FALSE(Preview->Printing());
    Fake->SetBusy(false);
    Preview->SendPageToPrinter();
    EXPECT_EQ(Fake->Documents().size(), 2u);
}

TEST_F(KemPrevTest, APrintStaysAtFullScaleWhileAnotherPaneShowsTheFileZoomed)
{
    // The static initializer registers the record player once per process, even when the test runs
    // again.
    static const bool registered = (KemAddRecordType(kScaleRecord, PlayScale), true);
    (void)registered;
    auto* file = new TKemKemFile;
    file->SetPixelsPerInchX(96);
    file->SetPixelsPerInchY(96);
    file->BeginDoc();
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            file->NewPage();
        // Three pages, each holding one scale record, so a full print adds three entries to
        // printedScales.
        file->WriteType(kScaleRecord);
    }
    file->EndDoc();
    Preview->LoadFromKemFile(file);
    TKemPreview other(nullptr);
    other.SetBounds(0, 0, 300, 300);
    other.LoadFromKemFile(file);
    other.SetZoom(25);
    printedScales.clear();
    Preview->SetPrintStatus(TNotifyEvent([&](TObject*) {
        // The other pane repaints, changes its zoom and pages between printed sheets.
        Shot(other);
        // Between sheets the other pane toggles its zoom between 25 and 50 and moves to the next
        // page. It also must not be able to replace the shared file.
        other.SetZoom(other.Zoom() == 25 ? 50 : 25);
        other.NextPage();
        EXPECT_EQ(Mode().dmPaperSize, DMPAPER_LETTER) << "no other page's settings reach the printer";
        auto replacement = MakePages(ThreePages());
        EXPECT_THROW(other.LoadFromKemFile(replacement.get()), EInvalidOperation)
            << "the file being printed cannot be freed";
    }));
    Preview->SendPagesToPrinter(0, 0);
    // Each sheet replays at scale 100, although the other pane zoomed the same file to 25 or 50
    // during the print.
    EXPECT_EQ(printedScales, (std::vector<int>{100, 100, 100}));
    // Detaching the file from the other pane leaves one holder when both previews are destroyed.
    other.Filer().SetKemFile(nullptr);
}

TEST_F(KemPrevTest, APrintOfASharedFileFromTheOtherPaneEndsOnlyItsOwnHold)
{
    TKemKemFile* file = MakePages(ThreePages()).release();
    Preview->LoadFromKemFile(file);
    TKemPreview other(nullptr);
    // The scope guard detaches the file from the other pane on every exit from the test, including
    // a failed assertion.
    const auto shared = qScopeGuard([&] { other.Filer().SetKemFile(nullptr); });
    other.SetBounds(0, 0, 300, 300);
    other.LoadFromKemFile(file);
    auto replacement = MakePages(ThreePages());
    int calls = 0;
    Preview->SetPrintStatus(TNotifyEvent([&](TObject*) {
        // The other pane prints the same file while this print runs; once that print is
        // over, this one still holds the file.
        if (++calls == 1) {
            // On the first status call the other pane prints the same file to completion, adding
            // one document. Afterwards the outer print still holds the file, so zooms do not
            // change its HorzScale and replacing it throws.
            other.SendPagesToPrinter(0, 0);
            EXPECT_EQ(Fake->Documents().size(), 1u);
        }
        EXPECT_FALSE(other.Printing()) << "call " << calls;
        const int scale = file->HorzScale();
        other.SetZoom(other.Zoom() == 25 ? 50 : 25);
        EXPECT_EQ(file->HorzScale(), scale) << "call " << calls;
        EXPECT_THROW(other.LoadFromKemFile(replacement.get()), EInvalidOperation) << "call " << calls;
    }));
    Preview->SendPagesToPrinter(0, 0);
    EXPECT_GT(calls, 1);
    EXPECT_EQ(Fake->Documents().size(), 2u);

    // With both prints over, the file is free: zooms reach it and either pane prints it.
    other.SetZoom(40);
    EXPECT_EQ(file->HorzScale(), 40);
    other.SendPagesToPrinter(2, 2);
    EXPECT_EQ(Fake->Documents().size(), 3u);
    other.SetZoom(60);
    EXPECT_EQ(file->HorzScale(), 60);
}

TEST_F(KemPrevTest, PaintBoxesForwardTheMouseToTheControl)
{
    int clicks = 0;
    int downs = 0;
    TPoint at;
    Preview->SetOnClick(TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, Preview.get());
        ++clicks;
    }));
    Preview->SetOnMouseDown(TMouseEvent([&](TObject*, TMouseButton, TShiftState, int x, int y) {
        ++downs;
        at = Point(x, y);
    }));
    // Clicks and mouse downs on the inner paint box reach the control's own handlers, with the
    // control as sender and the coordinates 12, 34 unchanged.
    Preview->PaintBox2()->Click();
    Preview->PaintBox2()->MouseDown(mbLeft, TShiftState{}, 12, 34);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(at.x, 12);
    EXPECT_EQ(at.y, 34);
    // The control answers WM_GETDLGCODE with DLGC_WANTARROWS, so dialog navigation does not take
    // the arrow keys from it.
    EXPECT_EQ(Preview->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(KemPrevTest, DescriptionAndSavingGoToTheFileHeld)
{
    EXPECT_EQ(Preview->Description(), QString());
    // Without a file the description is empty and setting it changes nothing.
    Preview->SetDescription(QStringLiteral("ignored"));
    Preview->LoadFromKemFile(MakePages(ThreePages()).release());
    Preview->SetDescription(QStringLiteral("Invoices"));
    EXPECT_EQ(Preview->KemFile()->Description(), QStringLiteral("Invoices"));
    TMemoryStream saved;
    Preview->SaveToStream(saved);
    // The stream is rewound after saving, so the copy reads from the start of the saved file.
    saved.SetPosition(0);
    TKemPreview copy(nullptr);
    copy.LoadFromStream(saved);
    EXPECT_EQ(copy.PageCount(), 3);
    EXPECT_EQ(copy.Description(), QStringLiteral("Invoices"));
}
