/*
 * Drives the TKemViewer preview window as a user and a report job would: opening, saving,
 * exporting, paging, scrolling and zooming one or two panes, and printing. It also checks the
 * limits the viewer keeps while a page file is still recorded or printing. The fixture fixes the
 * screen at 96 pixels per inch and 1000 × 800, installs the fake printer, builds a fresh viewer
 * per test and resets every global hook in TearDown. A record of type 902, registered once, calls
 * duringPrint when replayed on a printer, which lets a test inspect the viewer mid-print.
 * TCountedFile counts frees, and TProbeFilter records what an export receives.
 */
#include "output/KemView.h"

#include "output/KemDest.h"
#include "output/KemFilePrinter.h"
#include "output/KemGoto.h"
#include "output/KemMeter.h"
#include "output/KemOut.h"
#include "output/KemPStat.h"
#include "output/KemStr.h"
#include "output/KemUtil.h"
#include "output/KemUtilView.h"
#include "output/KemXport.h"

#include "FakePrinterFixture.h"
#include "PreviewPages.h"
#include "tests/support/FileDialogProbe.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"

#include "platform/app/Application.h"
#include "platform/app/Cursors.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/app/Screen.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Key codes as FormKeyDown receives them in its WORD argument; the values are the Windows
// virtual-key codes of these keys.
constexpr WORD kPageDown = 0x22;
constexpr WORD kPageUp = 0x21;
constexpr WORD kHome = 0x24;
constexpr WORD kEnd = 0x23;
constexpr WORD kDown = 0x28;
constexpr WORD kRight = 0x27;

// A page file that counts how often it is freed.
int freedFiles = 0;
// A page file made as a TCountedFile raises freedFiles when freed, so a test can tell whether the
// viewer freed it never or once; SetUp resets the count.
class TCountedFile : public TKemKemFile {
public:
    ~TCountedFile() override { ++freedFiles; }
};

// Runs a check from inside a print: a record of its own that every printed page replays.
constexpr std::int16_t kDuringPrintRecord = 902;
// A test sets this before a print; SetUp and TearDown clear it, so no hook outlives its test.
std::function<void()> duringPrint;
// The check on the device technology limits the hook to raster printer contexts, so it stays
// silent when the same record is replayed to paint a pane.
void PlayDuringPrint(HDC dc, TKemKemFile*)
{
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER && duringPrint)
        duringPrint();
}

// An export filter that records what the viewer hands it.
class TProbeFilter : public TKemExportFilter {
public:
    explicit TProbeFilter(TComponent* owner) : TKemExportFilter(owner) {}
    // Bytes counts what is left of the stream from its current position, which is what the viewer
    // handed over; a copy is loaded from it to count the pages.
    void GenerateToFile(TStream& kemFile, const QString& fileName, int currentPage) override
    {
        Bytes = kemFile.Size() - kemFile.Position();
        TKemKemFile copy;
        copy.LoadFromStream(kemFile);
        Pages = copy.PageCount();
        FileName = fileName;
        Page = currentPage;
        // OnGenerate runs while the export is under way, so a test can look at files that exist
        // only during it.
        if (OnGenerate)
            OnGenerate();
    }
    // The filter's drawing calls do nothing here; only GenerateToFile is observed.
    void GenerateToStream(TStream&, TStream&) override {}
    void BeginDoc() override {}
    void EndDoc() override {}
    void BeginPage() override {}
    void EndPage() override {}
    void SetFont(TFont*) override {}
    void SetLogFont(TFont*, const TKemLogFont&) override {}
    void SetPen(TPen*) override {}
    void SetBrush(TBrush*) override {}
    void SetTextAlign(std::uint16_t) override {}
    void Textout(int, int, const QString&) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void PTextout(int, int, const QChar*, int) override {}
    void ExtTextout(int, int, std::uint16_t, const TRect&, const QChar*, std::uint16_t) override {}
    void TextRect(const TRect&, int, int, const QString&) override {}
    void FillRect(const TRect&) override {}
    void Rectangle(int, int, int, int) override {}
    void RoundRect(int, int, int, int, int, int) override {}
    void Ellipse(int, int, int, int) override {}
    void Draw(int, int, TGraphic*) override {}
    void StretchDraw(const TRect&, TGraphic*) override {}
    void DrawBitmap(int, int, TStream&) override {}
    void StretchDrawBitmap(const TRect&, TStream&) override {}
    void ShadeRect(const TRect&, TKemShadePercent) override {}
    void SetBkColor(std::int32_t) override {}
    void TextJustify(const TRect&, int, int, const QString&, bool, const TRect&) override {}
    void RtfDraw(const TRect&, TStream&, int, int, bool) override {}
    void DrawCheckBox(const TRect&, TKemCheckStyle, std::int32_t, int) override {}
    void DrawShapeType(TKemDrawType, int, int, int, int, int, int, int, int) override {}
    void PolyDrawType(TKemPolyType, const TPoint*, int) override {}
    void Print3of9Barcode(int, int, int, int, int, int, bool, bool, const QString&) override {}
    void Print2of5Barcode(int, int, int, int, int, int, bool, bool, const QString&) override {}

    std::function<void()> OnGenerate;
    qint64 Bytes = 0;
    int Pages = 0;
    QString FileName;
    // The current page number the viewer passes to the export.
    int Page = 0;
};

// The zoom a fit to extent pixels gives for a page side of inches at 96 pixels per inch.
int FitZoomOf(int extent, double inches) { return int(Round(extent * 100.0 / (96 * inches))) - 2; }

} // namespace

class KemViewTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        // A function-local static makes the KemAddRecordType call happen once per process, however
        // many tests run; the comma operator supplies the static's value.
        static const bool registered = (KemAddRecordType(kDuringPrintRecord, PlayDuringPrint), true);
        (void)registered;
        // At a fixed 96 pixels per inch one inch of page is 96 screen pixels at 100 %, which the
        // zoom and size checks rely on.
        Screen->SetPixelsPerInch(96);
        Screen->SetWidth(1000);
        Screen->SetHeight(800);
        InstallStandard();
        freedFiles = 0;
        duringPrint = nullptr;
        // A fresh viewer with no owner; TearDown frees it unless a test has already let it free
        // itself and set Viewer to null.
        Viewer = new TKemViewer(nullptr);
    }
    void TearDown() override
    {
        if (Viewer)
            DestroyObject(Viewer);
        // The global handlers go back to null, so dialogs and view events scripted by one test do
        // not answer for the next.
        SetModalHandler(nullptr);
        TCommonDialog::SetHandler(nullptr);
        KemViewEvent = nullptr;
        duringPrint = nullptr;
        Screen->SetPixelsPerInch(0);
        Screen->SetWidth(0);
        Screen->SetHeight(0);
        FakePrinterTest::TearDown();
    }

    // Shows the three pages, complete, in the viewer.
    TKemKemFile* ShowThree()
    {
        // The viewer takes the file; tests follow its freeing through freedFiles and never delete
        // it themselves.
        auto* file = new TCountedFile;
        RecordPages(*file, ThreePages());
        Viewer->SetKemFile(file);
        // UpdatePage refreshes the page label to "Page: 1/3".
        Viewer->UpdatePage();
        return file;
    }
    // The three pages, complete, followed by a record that runs the during-print hook.
    TKemKemFile* ShowThreeWithPrintHook()
    {
        auto* file = new TCountedFile;
        // false leaves the document open, so the hook record lands on the third page before EndDoc
        // and 100 % mark the file complete.
        RecordPages(*file, ThreePages(), false);
        file->WriteType(kDuringPrintRecord);
        file->EndDoc();
        file->SetPercentDone(100);
        Viewer->SetKemFile(file);
        Viewer->UpdatePage();
        return file;
    }
    // The page label's text, in the form "Page: current/count".
    QString Label() const { return Viewer->PageNum->Caption(); }
    QString SaveThree()
    {
        const QString name = Dir.filePath(QStringLiteral("three.kem"));
        MakePages(ThreePages())->SaveToFile(name);
        return name;
    }
    // Answers the next common dialog with a file name and a file type.
    void AnswerFile(const QString& name, int filterIndex = 1)
    {
        // The handler stands in for the next common dialog, and returning true confirms it. Save
        // dialogs are answered through the same reference cast, which throws std::bad_cast for a
        // dialog that is not a TOpenDialog.
        TCommonDialog::SetHandler([name, filterIndex](TCommonDialog& dialog) {
            auto& files = dynamic_cast<TOpenDialog&>(dialog);
            files.SetFileName(name);
            files.SetFilterIndex(filterIndex);
            return true;
        });
    }
    // Looks the handle up instead of touching Viewer, which may already be freed.
    bool Alive(TMessageHandle handle) const { return TMessageTarget::FromHandle(handle) != nullptr; }
    // Clicks a control of the toolbar as the mouse does.
    void ClickOnToolBar(TControl* control, bool twice = false) const
    {
        // Computes the control's centre in toolbar coordinates; the mouse event goes to the
        // toolbar's widget at that point, as a real click would.
        const QPoint at(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
        if (twice)
            QTest::mouseDClick(Viewer->ToolBar->Widget(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(Viewer->ToolBar->Widget(), Qt::LeftButton, {}, at);
    }
    // Runs a command of the menu bar as the user picks it.
    void PickFromMenuBar(const QString& menu, const QString& command) const
    {
        auto* bar = Viewer->Widget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* top : bar->actions()) {
            if (top->text() != menu)
                continue;
            ASSERT_TRUE(top->isEnabled()) << menu.toStdString();
            // Emits aboutToShow as opening the menu does, so any handler connected to it updates
            // the items before they are checked and triggered.
            emit top->menu()->aboutToShow();
            for (QAction* a : top->menu()->actions())
                if (a->text() == command) {
                    ASSERT_TRUE(a->isEnabled()) << command.toStdString();
                    a->trigger();
                    return;
                }
        }
        // Reached only when no item of that menu has the command's text.
        FAIL() << "no command " << command.toStdString() << " in " << menu.toStdString();
    }
    // The part of the viewer's picture that the current pane covers.
    QImage PaneImage() const
    {
        // Grabs the whole viewer and cuts out the current pane by its bounds within the window.
        const QImage image = Viewer->GrabImage();
        TKemPreview* pane = Viewer->CurrentPreview;
        return image.copy(pane->Left(), pane->Top(), pane->Width(), pane->Height());
    }

    TKemViewer* Viewer = nullptr;
    QTemporaryDir Dir;
};

TEST_F(KemViewTest, CreationTakesTheTextsAndTheScreenAndCallsTheViewEvent)
{
    // The viewer from SetUp is freed so that creation can be watched with KemViewEvent set.
    DestroyObject(Viewer);
    int calls = 0;
    static QString fileCaption;
    static int* callCount;
    callCount = &calls;
    // The lambda captures nothing, so it reaches the test's counter and caption through statics.
    KemViewEvent = [](TKemViewer* viewer) {
        ++*callCount;
        fileCaption = viewer->File1->Caption();
    };
    Viewer = new TKemViewer(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fileCaption, QStringLiteral("&File")) << "the event comes after the captions";
    // The expected bounds place the window at (50, 40) with a size of 540 × 720.
    EXPECT_EQ(Viewer->BoundsRect(), Rect(50, 40, 50 + 540, 40 + 720));
    EXPECT_EQ(Viewer->Caption(), QStringLiteral("Kem Viewer"));
    // With no file yet, the label shows page 1 of 0.
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/0"));
    EXPECT_EQ(Viewer->CurrentPreview, Viewer->LeftPreview);
    EXPECT_EQ(Viewer->LeftPreview->BorderStyle(), bsSingle);
    EXPECT_EQ(Viewer->RightPreview->BorderStyle(), bsNone);
    EXPECT_FALSE(Viewer->Stop->Enabled());
    EXPECT_TRUE(Viewer->KeyPreview());
    const std::pair<QString, QString> texts[] = {
        // clang-format off
        {Viewer->Options1->Caption(), "&Options"},      {Viewer->Navigate1->Caption(), "&Navigate"},
        {Viewer->Open1->Caption(), "&Open"},            {Viewer->Close1->Caption(), "&Close"},
        {Viewer->Save1->Caption(), "&Save"},            {Viewer->PrintSetup1->Caption(), "Printer Setup"},
        {Viewer->Print1->Caption(), "Print"},           {Viewer->mitemExit->Caption(), "&Exit"},
        {Viewer->Synchronized->Caption(), "&Synchronize"}, {Viewer->ViewToolbar->Caption(), "&Toolbar"},
        {Viewer->TwoPages->Caption(), "Two Pa&ge"},     {Viewer->Next1->Caption(), "Next Page"},
        {Viewer->NextPage->Hint(), "Next Page"},        {Viewer->Back1->Caption(), "Previous Page"},
        {Viewer->PreviousPage->Hint(), "Previous Page"}, {Viewer->FirstPage1->Caption(), "First Page"},
        {Viewer->firstpage->Hint(), "First Page"},      {Viewer->LastPage1->Caption(), "Last Page"},
        {Viewer->LastPage->Hint(), "Last Page"},        {Viewer->GotoPage1->Caption(), "Jump To Page"},
        {Viewer->btnClose->Caption(), "&Close"},        {Viewer->btnClose->Hint(), "Close the Preview Window"},
        {Viewer->sendprinter->Hint(), "Send To Printer, Right-Click to skip prompt"},
        {Viewer->Stop->Hint(), "Abort Report"},
        {Viewer->ZoomValues->Hint(), "Double Click Toolbar for Zoom Toggle between Page/100%"},
        {Viewer->PageNum->Hint(), "Double Click for Jump to specific page"},
        // clang-format on
    };
    for (const auto& [actual, expected] : texts)
        EXPECT_EQ(actual, expected);
    // Ten zoom choices, with kz100 selected at first.
    EXPECT_EQ(Viewer->ZoomValues->Items()->Count(), 10);
    EXPECT_EQ(Viewer->ZoomValues->ItemIndex(), int(kz100));
}

TEST_F(KemViewTest, OpeningAThreePageFileShowsItsFirstPage)
{
    // KemViewerDir is read when a viewer is created; it is cleared straight after so that later
    // viewers do not start there.
    KemViewerDir = Dir.path();
    DestroyObject(Viewer);
    Viewer = new TKemViewer(nullptr);
    KemViewerDir.clear();
    EXPECT_EQ(Viewer->OpenFileDialog->InitialDir(), Dir.path());
    EXPECT_EQ(Viewer->SaveFileDialog->InitialDir(), Dir.path());
    AnswerFile(SaveThree());
    Viewer->Open1Click(Viewer);
    EXPECT_EQ(Viewer->CurrentPreview->PageCount(), 3);
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/3"));
    // With no description the caption stays "Kem Viewer"; a file with a description shows the
    // description instead.
    EXPECT_EQ(Viewer->Caption(), QStringLiteral("Kem Viewer"));

    auto described = MakePages(ThreePages());
    described->SetDescription(QStringLiteral("Monthly invoices"));
    const QString name = Dir.filePath(QStringLiteral("described.kem"));
    described->SaveToFile(name);
    AnswerFile(name);
    Viewer->Open1Click(Viewer);
    EXPECT_EQ(Viewer->Caption(), QStringLiteral("Monthly invoices"));
}

TEST_F(KemViewTest, AFailedOpenNamesTheFileAndKeepsWhatThePaneShowed)
{
    TKemKemFile* file = ShowThree();
    // The pane moves to page 2 so the failed open can be seen to leave both the page and the label
    // alone.
    Viewer->CurrentPreview->SetPage(2);
    Viewer->UpdatePage();
    const QString bad = Dir.filePath(QStringLiteral("bad.kem"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(400, 'x'));
    }
    const QString missing = Dir.filePath(QStringLiteral("missing.kem"));
    struct Case {
        const char* name;
        bool shared; // the current pane shows the file of the other one
        QString fileName;
    };
    const Case cases[] = {
        {"not a page file", false, bad},
        {"missing", false, missing},
        {"not a page file in a shared pane", true, bad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared case turns on two pages and selects the right pane, which then shows the same
        // file as the left.
        if (c.shared && !Viewer->TwoPages->Checked()) {
            Viewer->TwoPagesClick(Viewer);
            Viewer->RightPreviewClick(Viewer);
        }
        const int page = Viewer->CurrentPreview->Page();
        const QString label = Label();
        AnswerFile(c.fileName);
        // Each failed open must report exactly one message, naming the file once.
        TScriptedDialogs dialogs;
        Viewer->Open1Click(Viewer);
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        const QString text = dialogs.Requests()[0].Text;
        EXPECT_EQ(text.count(c.fileName), 1) << text.toStdString();
        EXPECT_EQ(Viewer->CurrentPreview->KemFile(), file) << "the pane keeps its file";
        EXPECT_EQ(Viewer->LeftPreview->KemFile(), file);
        EXPECT_EQ(Viewer->CurrentPreview->Page(), page);
        EXPECT_EQ(Label(), label);
        // A failed open frees neither the shown file nor any other counted file.
        EXPECT_EQ(freedFiles, 0);
    }
}

TEST_F(KemViewTest, PagingMovesAndTheLabelFollows)
{
    ShowThree();
    TKemViewer& v = *Viewer;
    // Each step's expected label: paging past the last or before the first page leaves the page
    // where it is.
    const std::pair<std::function<void()>, const char*> steps[] = {
        // clang-format off
        {[&] { v.NextPageClick(&v); }, "Page: 2/3"},     {[&] { v.LastPageClick(&v); }, "Page: 3/3"},
        {[&] { v.NextPageClick(&v); }, "Page: 3/3"},     {[&] { v.PreviousPageClick(&v); }, "Page: 2/3"},
        {[&] { v.firstpageClick(&v); }, "Page: 1/3"},    {[&] { v.PreviousPageClick(&v); }, "Page: 1/3"},
        // clang-format on
    };
    for (const auto& [command, label] : steps) {
        command();
        EXPECT_EQ(Label(), QLatin1String(label));
    }
    Viewer->Next1->Click();
    EXPECT_EQ(Label(), QStringLiteral("Page: 2/3")) << "the menu item runs the command";
}

TEST_F(KemViewTest, KeysPageAndScrollTheCurrentPane)
{
    ShowThree();
    // A 400 × 300 window is smaller than the page at 100 %, so the pane has room to scroll.
    Viewer->SetBounds(0, 0, 400, 300);
    struct Case {
        WORD key;
        TShiftState shift;
        const char* label;
    };
    // PageDown and PageUp move one page, or to the last or first page with Ctrl; each handled key
    // is set to 0.
    const Case cases[] = {
        // clang-format off
        {kPageDown, {}, "Page: 2/3"},     {kPageDown, {ssCtrl}, "Page: 3/3"}, {kPageDown, {}, "Page: 3/3"},
        {kPageUp, {}, "Page: 2/3"},       {kPageUp, {ssCtrl}, "Page: 1/3"},
        // clang-format on
    };
    for (const Case& c : cases) {
        WORD key = c.key;
        Viewer->FormKeyDown(Viewer, key, c.shift);
        EXPECT_EQ(key, 0) << "the key is consumed";
        EXPECT_EQ(Label(), QLatin1String(c.label));
    }
    TKemPreview* pane = Viewer->CurrentPreview;
    WORD key = kDown;
    Viewer->FormKeyDown(Viewer, key, {});
    // The scroll is checked only after posted messages are dispatched.
    DispatchPostedMessages();
    EXPECT_EQ(pane->VertScrollBar()->Position(), 24) << "one line is one scroll increment";
    key = kRight;
    // Ctrl+Right moves one page width, so the position equals the scroll bar's page size. End goes
    // to the far right and Home back to 0.
    Viewer->FormKeyDown(Viewer, key, {ssCtrl});
    DispatchPostedMessages();
    EXPECT_EQ(pane->HorzScrollBar()->Position(), pane->HorzScrollBar()->PageSize());
    key = kEnd;
    Viewer->FormKeyDown(Viewer, key, {});
    DispatchPostedMessages();
    EXPECT_EQ(pane->HorzScrollBar()->Position(), pane->HorzScrollBar()->MaxPosition());
    key = kHome;
    Viewer->FormKeyDown(Viewer, key, {ssShift});
    EXPECT_EQ(key, kHome) << "Home with a shift key passes on";
    Viewer->FormKeyDown(Viewer, key, {});
    DispatchPostedMessages();
    EXPECT_EQ(pane->HorzScrollBar()->Position(), 0);
    // A key the viewer does not handle keeps its value for others to process.
    key = 'A';
    Viewer->FormKeyDown(Viewer, key, {});
    EXPECT_EQ(key, 'A');
}

TEST_F(KemViewTest, ZoomStepsFitsAndTheToolbarToggle)
{
    ShowThree();
    // At 600 × 500 and kz50 the paint box is 8.5 in × 96 × 50 % = 408 pixels wide.
    Viewer->SetBounds(0, 0, 600, 500);
    Viewer->SetZoom(kz50);
    EXPECT_EQ(Viewer->CurrentPreview->Zoom(), 50);
    EXPECT_EQ(Viewer->ZoomValues->ItemIndex(), int(kz50));
    EXPECT_EQ(Viewer->CurrentPreview->PaintBox()->Width(), 408);
    Viewer->SetZoom(kzWidth);
    const int fitted = Viewer->CurrentPreview->Zoom();
    EXPECT_GT(fitted, 50);
    // Fitting to the width picks a zoom above 50, and the paint box width follows it: 8.5 × zoom /
    // 100 × 96, rounded.
    EXPECT_EQ(Viewer->CurrentPreview->PaintBox()->Width(), int(Round(8.5 * fitted / 100.0 * 96)));
    Viewer->SetZoom(kz100);
    // A double click on the toolbar toggles between kz100 and the whole-page fit.
    Viewer->ToolBarDblClick(Viewer);
    EXPECT_EQ(Viewer->CurrentPreview->KemZoom(), kzPage);
    Viewer->ToolBarDblClick(Viewer);
    EXPECT_EQ(Viewer->CurrentPreview->KemZoom(), kz100);
    EXPECT_EQ(Viewer->CurrentPreview->Zoom(), 100);
    // 10 lies past the ten zoom choices, whose values also serve as list indices.
    EXPECT_THROW(Viewer->SetZoom(TKemZoom(10)), EInvalidArgument);

    Viewer->TwoPagesClick(Viewer);
    // While synchronized, the right pane takes each zoom set on the current pane. Once
    // unsynchronized, it keeps 25 while the left pane goes to 75.
    Viewer->SynchronizedClick(Viewer);
    Viewer->SetZoom(kz25);
    EXPECT_EQ(Viewer->RightPreview->Zoom(), 25) << "a synchronized pane follows";
    Viewer->SynchronizedClick(Viewer);
    Viewer->SetZoom(kz75);
    EXPECT_EQ(Viewer->RightPreview->Zoom(), 25);
}

TEST_F(KemViewTest, GoToPageTakesGoodAndBadNumbers)
{
    ShowThree();
    struct Case {
        const char* text;
        int page;
        bool convertError;
    };
    // "0" shows page 1 and "99" page 3, so numbers are brought into range. An empty text raises
    // EConvertError out of GotoPage1Click, and the page stays at 1, where the previous case left
    // it.
    const Case cases[]
        = {{"2", 2, false}, {"0", 1, false}, {"3", 3, false}, {"99", 3, false}, {"1", 1, false}, {"", 1, true}};
    for (const Case& c : cases) {
        QString caption, label;
        SetModalHandler([&](TCustomForm& form) {
            auto& dialog = dynamic_cast<TKemGotoPage&>(form);
            caption = dialog.Caption();
            // The viewer sets this label itself; the form's own caption, checked further down,
            // reads "Goto Page: ".
            label = dialog.Label1->Caption();
            dialog.PageNum->SetText(QString::fromLatin1(c.text));
            dialog.Button1->Click();
        });
        if (c.convertError)
            EXPECT_THROW(Viewer->GotoPage1Click(Viewer), EConvertError);
        else
            Viewer->GotoPage1Click(Viewer);
        EXPECT_EQ(Viewer->CurrentPreview->Page(), c.page) << c.text;
        EXPECT_EQ(caption, QStringLiteral("Page Movement"));
        EXPECT_EQ(label, QStringLiteral("GoTo Page:"));
        // After each run no TKemGotoPage remains among the viewer's components.
        for (int i = 0; i < Viewer->ComponentCount(); ++i)
            EXPECT_FALSE(Is<TKemGotoPage>(Viewer->Components(i))) << "the dialog is freed";
    }
    // Button2 is the Cancel button, so the page stays at 1.
    SetModalHandler([](TCustomForm& form) { dynamic_cast<TKemGotoPage&>(form).Button2->Click(); });
    Viewer->GotoPage1Click(Viewer);
    EXPECT_EQ(Viewer->CurrentPreview->Page(), 1) << "Cancel stays";
}

TEST_F(KemViewTest, AGrowingFileUpdatesThePageCountUntilItIsComplete)
{
    auto pages = ThreePages();
    auto* file = new TCountedFile;
    // Only page 1 is recorded and the document is left open, so the viewer treats the file as
    // still being generated.
    RecordPages(*file, {pages[0]}, false);
    file->SetDescription(QStringLiteral("Growing"));
    Viewer->SetKemFile(file);
    EXPECT_TRUE(Viewer->Generating());
    EXPECT_TRUE(Viewer->ViewerMode().Contains(vmGenerating));
    EXPECT_TRUE(Viewer->Stop->Enabled());
    // While the file is generating, the File menu and the save button are disabled.
    EXPECT_FALSE(Viewer->File1->Enabled());
    EXPECT_FALSE(Viewer->btnSave->Enabled());
    Viewer->UpdatePage();
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/1"));
    EXPECT_EQ(Viewer->Caption(), QStringLiteral("Growing"));
    TBrush brush;
    for (int page = 2; page <= 3; ++page) {
        file->NewPage();
        brush.SetColor(pages[size_t(page - 1)].Color);
        file->SetBrush(&brush);
        file->FillRect(pages[size_t(page - 1)].Block);
        file->SetPercentDone(page * 30);
        // Each new page and percentage, reported through UpdateStatus, moves the page count and
        // the load meter: 60 and then 90 here.
        Viewer->UpdateStatus(file);
        EXPECT_EQ(Label(), QStringLiteral("Page: 1/%1").arg(page));
        EXPECT_EQ(Viewer->LoadMeter->Progress(), page * 30);
        EXPECT_TRUE(Viewer->Generating());
    }
    file->EndDoc();
    file->SetPercentDone(100);
    // EndDoc and 100 % end generation: Stop goes off and the File menu comes back.
    Viewer->UpdateStatus(file);
    EXPECT_EQ(Viewer->LoadMeter->Progress(), 100);
    EXPECT_FALSE(Viewer->Generating());
    EXPECT_FALSE(Viewer->Stop->Enabled());
    EXPECT_TRUE(Viewer->File1->Enabled());
}

TEST_F(KemViewTest, StopAndClosingCallOnAbortOnce)
{
    struct Case {
        const char* name;
        bool stop;
        bool close;
        int calls;
    };
    // In every case OnAbort runs once: Stop clears the handler, so a close after it does not call
    // it again.
    const Case cases[] = {{"stop", true, false, 1}, {"close", false, true, 1}, {"stop, then close", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closed the viewer left it freed and Viewer null, so a new viewer is made for
        // the next case.
        if (!Viewer)
            Viewer = new TKemViewer(nullptr);
        // A plain, uncounted file, because these cases check only the abort calls.
        auto* file = new TKemKemFile;
        RecordPages(*file, ThreePages(), false);
        Viewer->SetKemFile(file);
        int calls = 0;
        Viewer->SetOnAbort(TNotifyEvent([&](TObject* sender) {
            EXPECT_EQ(sender, Viewer);
            ++calls;
        }));
        Viewer->Show();
        // The handle is kept so that, after the close, the test can see whether the viewer freed
        // itself.
        const TMessageHandle handle = Viewer->MessageHandle();
        if (c.stop) {
            Viewer->Stop->Click();
            EXPECT_FALSE(Viewer->Generating());
            EXPECT_FALSE(Viewer->Stop->Enabled());
            EXPECT_FALSE(Viewer->OnAbort().Assigned());
        }
        if (c.close) {
            Viewer->btnCloseClick(Viewer);
            // The viewer frees itself from a posted message, so the free is checked after messages
            // are dispatched.
            DispatchPostedMessages();
            EXPECT_FALSE(Alive(handle)) << "a non-modal viewer frees itself when closed";
            Viewer = nullptr;
        }
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(KemViewTest, AModalViewerFreesItsSharedPageFileOnce)
{
    auto* file = new TCountedFile;
    RecordPages(*file, ThreePages());
    Viewer->SetKemFile(file);
    // Inside the modal loop two pages are turned on, the right pane shows the same file at page 1,
    // and Exit ends the loop with mrCancel.
    SetModalHandler([this](TCustomForm&) {
        Viewer->TwoPagesClick(Viewer);
        EXPECT_EQ(Viewer->RightPreview->KemFile(), Viewer->LeftPreview->KemFile());
        EXPECT_TRUE(Viewer->RightPreview->Visible());
        EXPECT_EQ(Viewer->RightPreview->Page(), 1);
        Viewer->mitemExit->Click();
    });
    EXPECT_EQ(Viewer->ShowModal(), mrCancel);
    // Ending ShowModal does not free the file; destroying the viewer frees it once, although both
    // panes held it.
    EXPECT_EQ(freedFiles, 0);
    DestroyObject(Viewer);
    Viewer = nullptr;
    DispatchPostedMessages();
    EXPECT_EQ(freedFiles, 1);
}

TEST_F(KemViewTest, TwoPanesShareOneFileAndClosingOnePaneKeepsItInTheOther)
{
    TKemKemFile* file = ShowThree();
    // The left pane is on page 2, while the right pane opens at page 1 of the same file.
    Viewer->NextPageClick(Viewer);
    Viewer->TwoPagesClick(Viewer);
    EXPECT_TRUE(Viewer->TwoPages->Checked());
    EXPECT_TRUE(Viewer->Divider->Visible());
    EXPECT_EQ(Viewer->RightPreview->KemFile(), file);
    EXPECT_EQ(Viewer->RightPreview->Page(), 1);
    // Selecting the right pane gives it the single border and makes the label show its page.
    Viewer->RightPreviewClick(Viewer);
    EXPECT_EQ(Viewer->CurrentPreview, Viewer->RightPreview);
    EXPECT_EQ(Viewer->RightPreview->BorderStyle(), bsSingle);
    EXPECT_EQ(Viewer->LeftPreview->BorderStyle(), bsNone);
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/3"));
    // Closing the file in the right pane empties only that pane: the left still holds the file, so
    // nothing is freed, and the label reads page 1 of 0.
    Viewer->Close1Click(Viewer);
    EXPECT_EQ(freedFiles, 0);
    EXPECT_EQ(Viewer->RightPreview->KemFile(), nullptr);
    EXPECT_EQ(Viewer->LeftPreview->KemFile(), file);
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/0"));
    Viewer->TwoPagesClick(Viewer);
    EXPECT_EQ(Viewer->CurrentPreview, Viewer->LeftPreview) << "turning two pages off returns to the left pane";
    EXPECT_FALSE(Viewer->RightPreview->Visible());
    // Now that only the left pane holds the file, File > Close frees it.
    Viewer->Close1Click(Viewer);
    EXPECT_EQ(freedFiles, 1) << "a file of one pane alone is freed by File > Close";
}

TEST_F(KemViewTest, SavingWritesThePageFileOrHandsItToAnExportFilter)
{
    // Two active filters; their names and extensions follow the page file's own entry in the save
    // dialog's filter.
    TProbeFilter html(nullptr);
    html.SetDisplayName(QStringLiteral("Web page"));
    html.SetFileExtension(QStringLiteral("*.htm;*.html"));
    html.SetActive(true);
    TProbeFilter text(nullptr);
    text.SetDisplayName(QStringLiteral("Text"));
    text.SetFileExtension(QStringLiteral("*.txt"));
    text.SetActive(true);
    ShowThree();
    Viewer->NextPageClick(Viewer);

    // Type 1 is the page file, so copy.dat is written as copy.kem.
    AnswerFile(Dir.filePath(QStringLiteral("copy.dat")));
    Viewer->Save1Click(Viewer);
    EXPECT_EQ(
        Viewer->SaveFileDialog->Filter(), QStringLiteral("Kem File (*.kem)|*.kem|Web page|*.htm;*.html|Text|*.txt"));
    TKemKemFile saved;
    saved.LoadFromFile(Dir.filePath(QStringLiteral("copy.kem")));
    EXPECT_EQ(saved.PageCount(), 3);

    // Type 2 is the first active filter. It gets the chosen name, the current page 2, all three
    // pages and a non-empty stream, while the second filter is never called.
    AnswerFile(Dir.filePath(QStringLiteral("report.html")), 2);
    Viewer->Save1Click(Viewer);
    EXPECT_EQ(html.FileName, Dir.filePath(QStringLiteral("report.html")));
    EXPECT_EQ(html.Page, 2);
    EXPECT_EQ(html.Pages, 3);
    EXPECT_GT(html.Bytes, 0);
    EXPECT_TRUE(text.FileName.isEmpty());
}

TEST_F(KemViewTest, ChoosingAFileTypeChangesTheExtensionOfTheName)
{
    TProbeFilter html(nullptr);
    html.SetFileExtension(QStringLiteral("*.htm;*.html"));
    html.SetActive(true);
    ShowThree();
    struct Case {
        const char* name;
        int type;
        const char* expected;
    };
    // The extension follows the chosen type. A name with no extension, or with another type's,
    // gets the type's first extension (.htm); a name that already has one of the type's extensions
    // (.html) keeps it.
    const Case cases[] = {{"report.kem", 2, "report.htm"}, {"report.html", 2, "report.html"},
        {"report.htm", 2, "report.htm"}, {"report.htm", 1, "report.kem"}, {"report", 2, "report.htm"}};
    for (const Case& c : cases) {
        QString shown;
        TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
            auto& save = dynamic_cast<TSaveDialog&>(dialog);
            // The index is first set to a different type, so setting c.type afterwards is a change
            // the dialog reacts to.
            save.SetFilterIndex(c.type == 1 ? 2 : 1);
            save.SetFileName(QStringLiteral("/tmp/") + QLatin1String(c.name));
            save.SetFilterIndex(c.type);
            shown = save.FileName();
            // Returning false cancels the dialog, so nothing is saved.
            return false;
        });
        Viewer->Save1Click(Viewer);
        EXPECT_EQ(shown, QStringLiteral("/tmp/") + QLatin1String(c.expected)) << c.name << " as type " << c.type;
    }
}

TEST_F(KemViewTest, PrintingSendsEveryPageWithItsOwnSettingsAndLocksTheViewer)
{
    auto* file = new TCountedFile;
    auto pages = ThreePages();
    RecordPages(*file, pages, false);
    file->WriteType(kDuringPrintRecord);
    file->EndDoc();
    file->SetPercentDone(100);
    Viewer->SetKemFile(file);
    Viewer->UpdatePage();
    // The viewer is shown non-modally, so the close requested during the print is expected to free
    // it afterwards.
    Viewer->Show();
    const TMessageHandle handle = Viewer->MessageHandle();
    int checks = 0;
    // The hook runs while page 3 prints. The viewer is in vmPrinting with its toolbar and menus
    // disabled, and keys, paging and both ways of closing it must have no effect yet.
    duringPrint = [&] {
        ++checks;
        EXPECT_TRUE(Viewer->ViewerMode().Contains(vmPrinting));
        EXPECT_FALSE(Viewer->ToolBar->Enabled());
        EXPECT_FALSE(Viewer->File1->Enabled());
        EXPECT_FALSE(Viewer->Navigate1->Enabled());
        WORD key = kPageDown;
        Viewer->FormKeyDown(Viewer, key, {});
        Viewer->NextPageClick(Viewer);
        EXPECT_EQ(Viewer->CurrentPreview->Page(), 1) << "the page does not change while printing";
        Viewer->btnCloseClick(Viewer);
        Viewer->Widget()->close();
        DispatchPostedMessages();
        EXPECT_TRUE(Alive(handle)) << "closing waits for the print";
        EXPECT_TRUE(Viewer->Showing());
    };
    // A right-button press on the print button prints at once, without the destination dialog.
    Viewer->sendprinterMouseDown(Viewer->sendprinter, mbRight, {}, 1, 1);
    EXPECT_EQ(checks, 1) << "the last page carries the probe";
    ASSERT_EQ(Fake->Documents().size(), 1u);
    const auto& sheets = Fake->Documents()[0].Pages;
    ASSERT_EQ(sheets.size(), 3u);
    // Each sheet carries its own page's paper size, and the third sheet is also turned to
    // orientation 2.
    const int papers[] = {5, 9, 1};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sheets[i].Mode.dmPaperSize, papers[i]) << "sheet " << i + 1;
    EXPECT_EQ(sheets[2].Mode.dmOrientation, 2);
    // The deferred close runs from posted messages: the viewer frees itself and its file, once.
    DispatchPostedMessages();
    EXPECT_FALSE(Alive(handle)) << "the close asked for during the print follows it";
    Viewer = nullptr;
    EXPECT_EQ(freedFiles, 1);
}

TEST_F(KemViewTest, KemFileViewShowsAFileModallyAndFreesTheViewer)
{
    const QString name = SaveThree();
    QString label;
    TWindowState state = wsNormal;
    SetModalHandler([&](TCustomForm& form) {
        auto& viewer = dynamic_cast<TKemViewer&>(form);
        label = viewer.PageNum->Caption();
        state = viewer.WindowState();
        // The handler reads the label and the window state while the modal viewer shows, then
        // closes it.
        viewer.Close();
    });
    KemFileView(name);
    EXPECT_EQ(label, QStringLiteral("Page: 1/3"));
    EXPECT_EQ(state, wsMaximized);
    // A missing file raises EStreamError from KemFileView itself.
    EXPECT_THROW(KemFileView(Dir.filePath(QStringLiteral("missing.kem"))), EStreamError);
}

TEST_F(KemViewTest, ThePrintDialogChoosesTheRangeAndTheStatusFormFollowsThePrint)
{
    ShowThreeWithPrintHook();
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* copies;
        std::vector<int> papers;
        bool ignoresPageSettings;
        int probes; // sheets of page 3, which carries the probe
    };
    const Case cases[] = {
        {"pages 2 to 3", "2", "3", "1", {9, 1}, false, 1},
        // Changed settings apply to every page: the setup shown when printing began.
        {"two copies of page 3", "3", "3", "2", {5, 5}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake backend per case, so Documents() holds only this case's print;
        // InstallStandard installs it again.
        Fake = std::make_shared<TFakePrinterBackend>();
        InstallStandard();
        SetModalHandler([&](TCustomForm& form) {
            auto& dialog = dynamic_cast<TKemPrintDestination&>(form);
            EXPECT_EQ(dialog.Preview, Viewer->CurrentPreview);
            dialog.rangePages->Click();
            dialog.StartRange->SetText(QLatin1String(c.from));
            dialog.EndRange->SetText(QLatin1String(c.to));
            dialog.Copies->SetText(QLatin1String(c.copies));
            // Collated copies of a single page give two sheets of that page, and each sheet
            // replays the probe.
            dialog.CollatedCopies->SetChecked(true);
            dialog.btnPrint->Click();
        });
        int statusShown = 0;
        // Counts the status forms that are visible and tied to the current pane each time page 3
        // prints.
        duringPrint = [&] {
            for (int i = 0; i < Viewer->ComponentCount(); ++i)
                if (auto* status = dynamic_cast<TKemPreviewStatus*>(Viewer->Components(i)))
                    statusShown += status->Visible() && status->Preview == Viewer->CurrentPreview;
        };
        Viewer->Print1->Click();
        EXPECT_EQ(statusShown, c.probes) << "the status form shows while the probe page prints";
        EXPECT_FALSE(Viewer->ViewerMode().Contains(vmPrinting));
        EXPECT_EQ(Viewer->CurrentPreview->IgnorePrinterSettings(), c.ignoresPageSettings);
        ASSERT_EQ(Fake->Documents().size(), 1u);
        const auto& sheets = Fake->Documents()[0].Pages;
        ASSERT_EQ(sheets.size(), c.papers.size());
        for (size_t i = 0; i < sheets.size(); ++i)
            EXPECT_EQ(sheets[i].Mode.dmPaperSize, c.papers[i]) << "sheet " << i + 1;
        // Neither the status form nor the destination dialog remains among the viewer's components
        // after the print.
        for (int i = 0; i < Viewer->ComponentCount(); ++i) {
            EXPECT_FALSE(Is<TKemPreviewStatus>(Viewer->Components(i)));
            EXPECT_FALSE(Is<TKemPrintDestination>(Viewer->Components(i)));
        }
    }
    // Cancel in the destination dialog prints nothing.
    SetModalHandler([](TCustomForm& form) { dynamic_cast<TKemPrintDestination&>(form).btnCancel->Click(); });
    Fake = std::make_shared<TFakePrinterBackend>();
    InstallStandard();
    // sendprinterClick is the left-button path, which asks through the dialog first.
    Viewer->sendprinterClick(Viewer->sendprinter);
    EXPECT_TRUE(Fake->Documents().empty()) << "a cancelled dialog prints nothing";
}

// The viewer as the screen shows it, on pages 1 and 2 at 100 % and 50 %; the pictures
// are kept in the build folder.
TEST_F(KemViewTest, ScreenshotsShowThePageAtTheZoom)
{
    ShowThree();
    Viewer->SetBounds(0, 0, 700, 760);
    Viewer->Show();
    const QDir out(QStringLiteral(KEM_TEST_OUTPUT_DIR "/viewer-screenshots"));
    QDir().mkpath(out.path());
    // The page's white sheet, when the pane shows all of it (0: larger than the pane).
    struct Shot {
        int page;
        TKemZoom zoom;
        TColor color;
        TColor absent;
        int side;
        QSize sheet;
    };
    // The block is one inch square, 96 pixels at 100 % and 48 at 50 %. At 50 % the sheets are 8.5
    // × 14 in, giving 408 × 672, and 210 × 297 mm, giving 397 × 561 (297 / 25.4 × 48 = 561.3).
    const Shot shots[] = {{1, kz100, clRed, clBlue, 96, {}}, {1, kz50, clRed, clBlue, 48, {408, 672}},
        {2, kz100, clBlue, clRed, 96, {}}, {2, kz50, clBlue, clRed, 48, {397, 561}}};
    EXPECT_GE(Viewer->ToolBar->Top(), 20) << "the menu bar is above the toolbar";
    // The pane starts directly below the toolbar.
    EXPECT_EQ(Viewer->CurrentPreview->Top(), Viewer->ToolBar->Top() + Viewer->ToolBar->Height());
    QPoint redAt100;
    for (const Shot& s : shots) {
        Viewer->CurrentPreview->SetPage(s.page);
        Viewer->UpdatePage();
        Viewer->SetZoom(s.zoom);
        Viewer->Repaint();
        const QImage image = Viewer->GrabImage();
        ASSERT_FALSE(image.isNull());
        // The file name uses the zoom the pane reports, for example viewer-page2-zoom50.png.
        const QString name = QStringLiteral("viewer-page%1-zoom%2.png").arg(s.page).arg(Viewer->CurrentPreview->Zoom());
        EXPECT_TRUE(image.save(out.filePath(name)));
        SCOPED_TRACE(name.toStdString());
        const QRect block = InkOf(image, s.color);
        EXPECT_EQ(block.width(), s.side);
        EXPECT_EQ(block.height(), s.side);
        // Each page's block has its own colour, red on page 1 and blue on page 2, and the other
        // page's colour must not show.
        EXPECT_TRUE(InkOf(image, s.absent).isNull());
        EXPECT_EQ(Label(), QStringLiteral("Page: %1/3").arg(s.page));
        TKemPreview* pane = Viewer->CurrentPreview;
        const QRect paneRect(pane->Left(), pane->Top(), pane->Width(), pane->Height());
        EXPECT_TRUE(paneRect.contains(block)) << "the block shows in the pane";
        if (!s.sheet.isEmpty()) {
            // Inside the pane's border.
            const QRect inside = paneRect.adjusted(2, 2, -2, -2);
            // InkOf gives the white area's bounding box, relative to the inner rectangle.
            const QRect sheet = InkOf(image.copy(inside), clWhite);
            EXPECT_EQ(sheet.size(), s.sheet) << "the whole sheet shows at its size";
            const COLORREF face = ColorToRGB(clBtnFace);
            // A point 20 pixels right of and below the sheet's top-right corner lies outside the
            // sheet, where the button face colour shows.
            const QPoint beside = inside.topLeft() + sheet.topRight() + QPoint(20, 20);
            EXPECT_EQ(
                image.pixel(beside) & 0xFFFFFF, qRgb(GetRValue(face), GetGValue(face), GetBValue(face)) & 0xFFFFFFu)
                << "beside the sheet the button face shows";
        }
        if (s.page == 1 && s.zoom == kz100)
            redAt100 = block.topLeft();
        if (s.page == 1 && s.zoom == kz50) {
            EXPECT_EQ(redAt100 - block.topLeft(), QPoint(48, 48)) << "the block starts an inch into the page";
        }
    }
}

TEST_F(KemViewTest, TheDividerDragSetsTheRightPaneWidth)
{
    ShowThree();
    Viewer->SetBounds(0, 0, 700, 500);
    Viewer->TwoPagesClick(Viewer);
    // With the width fit, the left pane's zoom depends on its width, which the drag changes.
    Viewer->SetZoom(kzWidth);
    const int dividerLeft = Viewer->Divider->Left();
    // Pressing at x = 2 within the divider shows the one-pixel line at the divider's left plus 2.
    Viewer->DividerMouseDown(Viewer->Divider, mbLeft, {}, 2, 10);
    EXPECT_TRUE(Viewer->CursorPosition->Visible());
    EXPECT_EQ(Viewer->CursorPosition->Left(), dividerLeft + 2);
    // Moves are given in divider coordinates, and a move far to the left is held at 20.
    Viewer->DividerMouseMove(Viewer->Divider, {ssLeft}, -5000, 10);
    EXPECT_EQ(Viewer->CursorPosition->Left(), 20) << "the line stays inside the window";
    Viewer->DividerMouseMove(Viewer->Divider, {ssLeft}, 200 - dividerLeft, 10);
    EXPECT_EQ(Viewer->CursorPosition->Left(), 200);
    // On release the right pane takes the width from 200 to the client's right edge, and the left
    // pane fills the rest.
    Viewer->DividerMouseUp(Viewer->Divider, mbLeft, {}, 200 - dividerLeft, 10);
    EXPECT_FALSE(Viewer->CursorPosition->Visible());
    EXPECT_EQ(Viewer->RightPreview->Width(), Viewer->ClientWidth() - 200);
    EXPECT_EQ(Viewer->RightPreview->Align(), alRight);
    EXPECT_EQ(Viewer->LeftPreview->Align(), alClient);
    // FitZoomOf rounds extent × 100 / (96 × inches) and subtracts 2; the left pane's fit is
    // recomputed from its new width.
    EXPECT_EQ(Viewer->LeftPreview->Zoom(), FitZoomOf(Viewer->LeftPreview->Width(), 8.5))
        << "the fit follows the new width";
}

TEST_F(KemViewTest, HelpAndVersionMessages)
{
    TScriptedDialogs dialogs;
    Viewer->KeyboardHelp1Click(Viewer);
    // A plain toolbar press shows nothing, and with Ctrl it shows the version, so two messages
    // appear in all.
    Viewer->ToolBarMouseDown(Viewer->ToolBar, mbLeft, {}, 3, 3);
    Viewer->ToolBarMouseDown(Viewer->ToolBar, mbLeft, {ssCtrl}, 3, 3);
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    const QStringList help = dialogs.Requests()[0].Text.split(u'\n');
    // The help text has 16 lines: a title, an empty line and the key descriptions, the last of
    // them for END.
    ASSERT_EQ(help.size(), 16);
    EXPECT_EQ(help[0], QStringLiteral("Keyboard Navigation in the KEM Previewer"));
    EXPECT_EQ(help[1], QString());
    EXPECT_EQ(help[15], QStringLiteral("END - move screen to right edge of page"));
    EXPECT_EQ(dialogs.Requests()[1].Text, QStringLiteral("Kem Reporter Version ") + KemVersion());
}

TEST_F(KemViewTest, AnOutputJobHandsItsGrowingPageFileToAViewer)
{
    TKemViewer* viewer = nullptr;
    {
        TKemOutput job;
        job.SetDestination(kdPreview);
        job.SetDescription(QStringLiteral("Preview run"));
        // With the preview destination, BeginDoc makes a viewer owned by Application and shows it
        // while the job records.
        job.BeginDoc();
        viewer = job.KemViewer();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->Owner(), Application);
        EXPECT_TRUE(viewer->Showing());
        EXPECT_TRUE(viewer->Generating());
        EXPECT_EQ(viewer->CurrentPreview->KemFile(), job.KemFile());
        // BeginDoc's page plus two NewPage calls give three pages.
        job.NewPage();
        job.SetLoadPercent(50);
        job.NewPage();
        viewer->UpdatePage();
        EXPECT_EQ(viewer->PageNum->Caption(), QStringLiteral("Page: 1/3"));
        EXPECT_EQ(viewer->Caption(), QStringLiteral("Preview run"));
        // EndDoc hands the page file over to the viewer and ends generation; afterwards the job
        // holds no file.
        job.EndDoc();
        EXPECT_EQ(job.KemFile(), nullptr) << "the page file belongs to the viewer";
        EXPECT_FALSE(viewer->Generating());
        EXPECT_EQ(viewer->CurrentPreview->PageCount(), 3);
    }
    // The viewer outlives the job and is freed here.
    EXPECT_EQ(viewer->CurrentPreview->PageCount(), 3) << "freeing the job leaves the viewer's file";
    DestroyObject(viewer);
}

TEST_F(KemViewTest, AViewerClosedWhileTheJobRecordsTakesThePageFileWithIt)
{
    TKemOutput job;
    job.SetDestination(kdPreview);
    job.BeginDoc();
    TKemViewer* viewer = job.KemViewer();
    ASSERT_NE(viewer, nullptr);
    int aborts = 0;
    viewer->SetOnAbort(TNotifyEvent([&](TObject*) { ++aborts; }));
    // Closing the viewer mid-recording calls OnAbort once and takes the page file with it. The job
    // then has neither, and NewPage raises EInvalidOperation.
    viewer->Close();
    DispatchPostedMessages();
    EXPECT_EQ(aborts, 1);
    EXPECT_EQ(job.KemViewer(), nullptr);
    EXPECT_EQ(job.KemFile(), nullptr);
    EXPECT_THROW(job.NewPage(), EInvalidOperation);
    // EndDoc is still accepted after the viewer has gone.
    job.EndDoc();
    // A later document sent to a page-file destination records a new file.
    job.SetDestination(kdKemFile);
    job.BeginDoc();
    EXPECT_NE(job.KemFile(), nullptr) << "a later document records a file of its own";
    job.EndDoc();
}

// The viewer driven as a user drives it: keys, toolbar clicks, the zoom list, a double
// click on the page label, the menu bar and Stop, all through the window system.
TEST_F(KemViewTest, TheWindowAnswersKeysClicksAndTheMenuBar)
{
    auto* file = new TCountedFile;
    const auto pages = ThreePages();
    RecordPages(*file, pages, false);
    Viewer->SetKemFile(file);
    Viewer->UpdatePage();
    Viewer->SetBounds(0, 0, 700, 760);
    Viewer->Show();
    int aborts = 0;
    Viewer->SetOnAbort(TNotifyEvent([&](TObject*) { ++aborts; }));
    // The file is still open, so Stop is enabled; clicking it calls OnAbort once and disables it.
    ClickOnToolBar(Viewer->Stop);
    EXPECT_EQ(aborts, 1) << "Stop calls OnAbort";
    EXPECT_FALSE(Viewer->Stop->Enabled());
    // The file is then completed so that paging and the menus work.
    file->EndDoc();
    file->SetPercentDone(100);
    Viewer->UpdatePage();

    // Keys sent to the window reach FormKeyDown, since KeyPreview is on.
    QTest::keyClick(Viewer->Widget(), Qt::Key_PageDown);
    EXPECT_EQ(Label(), QStringLiteral("Page: 2/3"));
    QTest::keyClick(Viewer->Widget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Label(), QStringLiteral("Page: 3/3"));
    ClickOnToolBar(Viewer->firstpage);
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/3"));
    ClickOnToolBar(Viewer->NextPage);
    ClickOnToolBar(Viewer->NextPage);
    ClickOnToolBar(Viewer->PreviousPage);
    EXPECT_EQ(Label(), QStringLiteral("Page: 2/3"));

    // The zoom list: the whole page then shows, its block at the fitted size.
    const auto previous = TComboBox::SetDropDownHandler([](TComboBox&) { return int(kzPage); });
    QTest::mouseClick(Viewer->ZoomValues->Widget(), Qt::LeftButton, {}, QPoint(10, 10));
    TComboBox::SetDropDownHandler(previous);
    TKemPreview* pane = Viewer->CurrentPreview;
    EXPECT_EQ(pane->KemZoom(), kzPage);
    const int zoom = pane->Zoom();
    // On page 2 the whole page fits by its height, 297 / 25.4 inches.
    EXPECT_EQ(zoom, FitZoomOf(pane->Height(), 297 / 25.4)) << "A4 fits by its height";
    // The one-inch block is about 96 × zoom / 100 pixels wide at the fitted zoom, give or take one
    // pixel of rounding.
    EXPECT_NEAR(InkOf(PaneImage(), clBlue).width(), 96 * zoom / 100.0, 1);

    SetModalHandler([](TCustomForm& form) {
        auto& dialog = dynamic_cast<TKemGotoPage&>(form);
        dialog.PageNum->SetText(QStringLiteral("3"));
        QTest::mouseClick(dialog.Button1->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    });
    // A double click on the page label opens the go-to dialog, where the handler types 3 and
    // clicks OK.
    ClickOnToolBar(Viewer->PageNum, true);
    EXPECT_EQ(Label(), QStringLiteral("Page: 3/3")) << "a double click on the label asks for a page";
    // Page 3's lime block now shows in the pane.
    EXPECT_FALSE(InkOf(PaneImage(), clLime).isNull());

    PickFromMenuBar(QStringLiteral("&Navigate"), QStringLiteral("First Page"));
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/3"));
    // Menu commands are found by their exact texts, ampersands included.
    PickFromMenuBar(QStringLiteral("&Options"), QStringLiteral("Two Pa&ge"));
    // Events are processed so the right pane is shown before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Viewer->RightPreview->Visible());
    EXPECT_EQ(Viewer->RightPreview->KemFile(), file);
    // Exit closes the viewer, which frees itself once posted messages run. OnAbort was cleared by
    // Stop and is not called again.
    PickFromMenuBar(QStringLiteral("&File"), QStringLiteral("&Exit"));
    DispatchPostedMessages();
    Viewer = nullptr;
    EXPECT_EQ(freedFiles, 1) << "the file shown in both panes is freed once";
    EXPECT_EQ(aborts, 1);
}

TEST_F(KemViewTest, SynchronizedPanesScrollTogether)
{
    ShowThree();
    Viewer->SetBounds(0, 0, 600, 500);
    Viewer->TwoPagesClick(Viewer);
    Viewer->Show();
    TKemPreview* left = Viewer->LeftPreview;
    TKemPreview* right = Viewer->RightPreview;
    int vertical = 0;
    int horizontal = 0;
    // The viewer's own handlers stay: the counters run after them.
    const TNotifyEvent syncVert = left->OnVertScroll();
    const TNotifyEvent syncHorz = left->OnHorzScroll();
    left->SetOnVertScroll(TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, left);
        syncVert(sender);
        ++vertical;
    }));
    left->SetOnHorzScroll(TNotifyEvent([&](TObject* sender) {
        syncHorz(sender);
        ++horizontal;
    }));
    auto press = [&](WORD key) {
        Viewer->FormKeyDown(Viewer, key, {});
        DispatchPostedMessages();
    };
    // The first Down scrolls the left pane by one increment of 24; the panes are not synchronized
    // yet, so the right pane stays at 0.
    press(kDown);
    EXPECT_EQ(vertical, 1);
    EXPECT_EQ(left->VertScrollBar()->Position(), 24);
    EXPECT_EQ(right->VertScrollBar()->Position(), 0) << "not synchronized";
    Viewer->SynchronizedClick(Viewer);
    // Once synchronized, the follower takes the leader's position rather than a step: the left
    // goes to 48 and the right jumps from 0 to 48.
    press(kDown);
    press(kRight);
    EXPECT_EQ(vertical, 2);
    EXPECT_EQ(horizontal, 1);
    EXPECT_EQ(right->VertScrollBar()->Position(), 48);
    EXPECT_EQ(right->HorzScrollBar()->Position(), left->HorzScrollBar()->Position());
    // With the right pane current, Down moves it to 72 and the left follows.
    Viewer->RightPreviewClick(Viewer);
    press(kDown);
    EXPECT_EQ(left->VertScrollBar()->Position(), right->VertScrollBar()->Position()) << "and the other way round";
    Viewer->TwoPagesClick(Viewer);
    // With two pages off, the left pane is current again: Down moves it to 96 while the hidden
    // right pane stays at 72.
    press(kDown);
    EXPECT_EQ(right->VertScrollBar()->Position(), 72) << "a hidden pane no longer follows";
}

TEST_F(KemViewTest, SelectingAPaneShowsItsZoomWithoutChangingAny)
{
    ShowThree();
    Viewer->SetBounds(0, 0, 600, 500);
    Viewer->TwoPagesClick(Viewer);
    // The left pane gets 50 %, then the right pane, once selected, gets 150 %.
    Viewer->SetZoom(kz50);
    Viewer->RightPreviewClick(Viewer);
    Viewer->SetZoom(kz150);
    // Turning on synchronization gives the left pane a zoom of 150, while its zoom choice stays
    // kz50.
    Viewer->SynchronizedClick(Viewer);
    EXPECT_EQ(Viewer->LeftPreview->Zoom(), 150) << "synchronizing gives the other pane this one's zoom";
    EXPECT_EQ(Viewer->LeftPreview->KemZoom(), kz50);
    // Selecting the left pane shows its choice, kz50, in the list but changes neither pane's zoom.
    Viewer->LeftPreviewClick(Viewer);
    EXPECT_EQ(Viewer->ZoomValues->ItemIndex(), int(kz50));
    EXPECT_EQ(Viewer->LeftPreview->Zoom(), 150);
    EXPECT_EQ(Viewer->RightPreview->Zoom(), 150);
}

TEST_F(KemViewTest, ToolbarAndPrinterSetUpCommands)
{
    ShowThree();
    // The menu item toggles both the toolbar and its own check mark.
    Viewer->ViewToolbar->Click();
    EXPECT_FALSE(Viewer->ViewToolbar->Checked());
    EXPECT_FALSE(Viewer->ToolBar->Visible());
    Viewer->ViewToolbar->Click();
    EXPECT_TRUE(Viewer->ToolBar->Visible());

    int asked = 0;
    TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
        EXPECT_NE(dynamic_cast<TPrinterSetupDialog*>(&dialog), nullptr);
        ++asked;
        // When the set-up dialog opens, the printer already holds the current pane's setup, paper
        // 5 for page 1; the choice made in the dialog is read back into the pane's setup.
        EXPECT_EQ(Mode().dmPaperSize, 5) << "the pane's setup is in the printer";
        Mode().dmPaperSize = DMPAPER_A4;
        return true;
    });
    Viewer->PrintSetup1->Click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Viewer->CurrentPreview->KemPrinterSetup().PaperSize(), DMPAPER_A4) << "the choice is read back";
}

TEST_F(KemViewTest, FileCommandsWaitUntilGenerationEnds)
{
    auto* file = new TCountedFile;
    RecordPages(*file, ThreePages(), false);
    Viewer->SetKemFile(file);
    Viewer->UpdatePage();
    int dialogs = 0;
    TCommonDialog::SetHandler([&](TCommonDialog&) {
        ++dialogs;
        return false;
    });
    // The File menu is off, and the toolbar's open and save buttons do nothing either:
    // the file being written must stay.
    Viewer->Open1Click(Viewer);
    Viewer->Save1Click(Viewer);
    // Close does nothing either while the file is written: the pane keeps it and nothing is freed.
    Viewer->Close1Click(Viewer);
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(Viewer->CurrentPreview->KemFile(), file);
    EXPECT_EQ(freedFiles, 0);
    file->EndDoc();
    file->SetPercentDone(100);
    Viewer->UpdatePage();
    // Once the file is complete, Save shows its dialog.
    Viewer->Save1Click(Viewer);
    EXPECT_EQ(dialogs, 1);
}

TEST_F(KemViewTest, AnEmptyPageFileFitsAndPaintsInAnyWindow)
{
    Viewer->SetKemFile(new TCountedFile);
    Viewer->UpdatePage();
    EXPECT_EQ(Label(), QStringLiteral("Page: 1/0"));
    Viewer->Show();
    // Three window sizes, down to 0 × 0, each with the three fits: even with no page to measure,
    // the fitted zoom must be at least 1.
    for (const TRect bounds : {Rect(0, 0, 600, 500), Rect(0, 0, 30, 30), Rect(0, 0, 0, 0)})
        for (TKemZoom fit : {kzWidth, kzHeight, kzPage}) {
            // With left and top at 0, the rectangle's right and bottom serve as the width and
            // height.
            Viewer->SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
            Viewer->SetZoom(fit);
            EXPECT_GE(Viewer->LeftPreview->Zoom(), 1) << int(fit) << " in " << bounds.right;
            Viewer->Repaint();
        }
    // With no pages, paging leaves the pane on page 1.
    Viewer->NextPageClick(Viewer);
    Viewer->LastPageClick(Viewer);
    EXPECT_EQ(Viewer->LeftPreview->Page(), 1);
}

TEST_F(KemViewTest, APrintFromOnePaneIsAtFullScaleWhateverTheOtherPaneShows)
{
    TKemKemFile* file = ShowThreeWithPrintHook();
    Viewer->SetBounds(0, 0, 600, 500);
    Viewer->Show();
    Viewer->TwoPagesClick(Viewer);
    Viewer->SynchronizedClick(Viewer);
    // Both panes are synchronized at 25 %.
    Viewer->SetZoom(kz25);
    std::vector<int> scales;
    // Read while the last page prints, after the other pane repaints: the page file's scales stay
    // at 100 %, and both panes still show 25 % after the print.
    duringPrint = [&] {
        // The other pane repaints between the printed pages.
        Viewer->RightPreview->Repaint();
        scales.push_back(file->HorzScale());
        scales.push_back(file->VertScale());
    };
    Viewer->sendprinterMouseDown(Viewer->sendprinter, mbRight, {}, 1, 1);
    EXPECT_EQ(scales, (std::vector<int>{100, 100}));
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_EQ(Fake->Documents()[0].Pages.size(), 3u);
    EXPECT_EQ(Viewer->LeftPreview->Zoom(), 25);
    EXPECT_EQ(Viewer->RightPreview->Zoom(), 25);
}

TEST_F(KemViewTest, ExportingAFileKeptOnDiskGoesThroughATemporaryFileThatIsDeleted)
{
    QTemporaryDir temp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const int oldLimit = KemMaximumMemoryUsage;
    // A memory limit of 64 makes the page file's records spill to a temporary file under the
    // redirected TMPDIR; both globals are put back at the end.
    KemMaximumMemoryUsage = 64;
    // Temporary files keep no name on disk: they are counted by the descriptors open on
    // them, and the folder stays empty.
    auto kemFiles = [&] {
        EXPECT_TRUE(QDir(temp.path()).isEmpty());
        qsizetype open = 0;
        // Counts this process's open descriptors whose target lies in the temporary folder and
        // starts with Kem; reading /proc/self/fd ties this check to Linux.
        for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
            if (fd.symLinkTarget().startsWith(temp.path() + QStringLiteral("/Kem")))
                ++open;
        return open;
    };
    {
        TProbeFilter filter(nullptr);
        filter.SetFileExtension(QStringLiteral("*.txt"));
        filter.SetActive(true);
        ShowThree();
        ASSERT_FALSE(Viewer->CurrentPreview->KemFile()->Stream()->TempFileName().isEmpty()) << "the records spill";
        const qsizetype spilled = kemFiles();
        qsizetype during = 0;
        filter.OnGenerate = [&] { during = kemFiles(); };
        AnswerFile(Dir.filePath(QStringLiteral("out.txt")), 2);
        Viewer->Save1Click(Viewer);
        EXPECT_EQ(filter.Pages, 3);
        // Exporting the spilled file opens one more such file while the filter runs and closes it
        // once the filter returns.
        EXPECT_EQ(during, spilled + 1) << "a scratch file of its own while the filter runs";
        EXPECT_EQ(kemFiles(), spilled) << "and it is gone afterwards";
    }
    KemMaximumMemoryUsage = oldLimit;
    qputenv("TMPDIR", oldTmp);
}

TEST_F(KemViewTest, FormResourcesGiveTheViewerAndTheGoToFormTheirControls)
{
    TKemGotoPage go(nullptr);
    EXPECT_EQ(go.ClientWidth(), 244);
    EXPECT_EQ(go.ClientHeight(), 111);
    EXPECT_EQ(go.Caption(), QStringLiteral("Page Movement"));
    EXPECT_EQ(go.BorderStyle(), bsDialog);
    EXPECT_TRUE(go.BorderIcons().Empty());
    EXPECT_EQ(go.Position(), poScreenCenter);
    EXPECT_EQ(go.Font()->Height(), -13);
    EXPECT_EQ(go.Label1->Caption(), QStringLiteral("Goto Page: "));
    // The page-number mask allows up to six digits, the same six that the page label must hold.
    EXPECT_EQ(go.PageNum->EditMask(), QStringLiteral("999999;0"));
    EXPECT_EQ(go.PageNum->MaxLength(), 6);
    EXPECT_EQ(go.ActiveControl(), go.PageNum);
    EXPECT_TRUE(go.Button1->Default());
    EXPECT_EQ(go.Button1->ModalResult(), mrOk);
    EXPECT_TRUE(go.Button2->Cancel());
    EXPECT_EQ(go.Button2->ModalResult(), mrCancel);

    TKemViewer& v = *Viewer;
    EXPECT_EQ(v.Menu(), v.MainMenu1);
    EXPECT_EQ(v.LeftPreview->Align(), alClient);
    EXPECT_EQ(v.LeftPreview->VertScrollBar()->Increment(), 24);
    EXPECT_EQ(v.RightPreview->Align(), alRight);
    // The right pane is 374 pixels wide and stays hidden until two pages are turned on.
    EXPECT_EQ(v.RightPreview->Width(), 374);
    EXPECT_FALSE(v.RightPreview->Visible());
    EXPECT_EQ(v.Divider->Width(), 4);
    EXPECT_EQ(v.Divider->Cursor(), crHSplit);
    EXPECT_FALSE(v.Divider->Visible());
    EXPECT_EQ(v.CursorPosition->Width(), 1);
    EXPECT_EQ(v.ToolBar->Align(), alTop);
    EXPECT_EQ(v.ToolBar->Height(), 37);
    EXPECT_EQ(v.btnClose->Width(), 70);
    EXPECT_EQ(v.btnSave->Hint(), QStringLiteral("Save Report"));
    EXPECT_EQ(v.PageNum->Width(), 132);
    EXPECT_EQ(v.ZoomValues->DropDownCount(), 15);
    EXPECT_EQ(v.ZoomValues->Items()->Strings(9), QStringLiteral("Whole Page"));
    EXPECT_EQ(v.LoadMeter->MeterColor(), clYellow);
    EXPECT_EQ(v.LoadMeter->BackGroundColor(), clWhite);
    EXPECT_TRUE(v.ViewToolbar->Checked());
    EXPECT_FALSE(v.Synchronized->Checked());
    EXPECT_FALSE(v.TwoPages->Checked());
    EXPECT_EQ(v.Help1->Caption(), QStringLiteral("Help"));
    EXPECT_EQ(v.KeyboardHelp1->Caption(), QStringLiteral("Keyboard Help"));
    EXPECT_EQ(v.OpenFileDialog->DefaultExt(), QStringLiteral("Kem"));
    EXPECT_EQ(v.OpenFileDialog->FileName(), QStringLiteral("KemFile.kem"));
    EXPECT_EQ(v.SaveFileDialog->FileName(), QStringLiteral("KemFile.kem"));
    EXPECT_EQ(v.OpenFileDialog->Filter(), QStringLiteral("Kem File (*.kem)|*.kem|All Files (*.*)|*.*"));
    // The toolbar from left to right.
    std::vector<TControl*> order;
    for (int i = 0; i < v.ToolBar->ControlCount(); ++i)
        order.push_back(v.ToolBar->Controls(i));
    // The toolbar controls are sorted by left edge. The first is the open button, which has no
    // member and is identified by its hint.
    std::sort(order.begin(), order.end(), [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
    const std::vector<TControl*> expected{order.front(), v.btnSave, v.sendprinter, v.btnClose, v.ZoomValues,
        v.firstpage, v.PreviousPage, v.PageNum, v.NextPage, v.LastPage, v.LoadMeter, v.Stop};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(static_cast<TSpeedButton*>(order.front())->Hint(), QStringLiteral("Open Report"));
}

TEST_F(KemViewTest, TheRightButtonOnThePrintButtonSkipsTheDialog)
{
    ShowThree();
    Viewer->SetBounds(0, 0, 700, 500);
    Viewer->Show();
    int dialogs = 0;
    SetModalHandler([&](TCustomForm& form) {
        ++dialogs;
        dynamic_cast<TKemPrintDestination&>(form).btnCancel->Click();
    });
    const QPoint at(Viewer->sendprinter->Left() + 5, Viewer->sendprinter->Top() + 5);
    // A right click on the print button prints all three pages without asking.
    QTest::mouseClick(Viewer->ToolBar->Widget(), Qt::RightButton, {}, at);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_EQ(Fake->Documents()[0].Pages.size(), 3u);
    // A left click asks first; the handler cancels, so the document count stays at 1.
    QTest::mouseClick(Viewer->ToolBar->Widget(), Qt::LeftButton, {}, at);
    EXPECT_EQ(dialogs, 1) << "the left button asks first";
    EXPECT_EQ(Fake->Documents().size(), 1u);
}

namespace {

// The processor time the whole process used so far, in seconds.
double ProcessCpuSeconds()
{
    // Uses the POSIX process CPU-time clock, which counts the time spent by all threads of the
    // process.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

TEST_F(KemViewTest, AShownViewerSleepsWhileNothingHappens)
{
    ShowThree();
    Viewer->SetBounds(0, 0, 700, 500);
    // From half a second after showing (painted by then) to a second later, nothing
    // happens: a loop that waits for events uses a few milliseconds of that second.
    struct Case {
        const char* name;
        bool modal;
    };
    // The modal one last: closing frees it.
    for (const Case c : {Case{"not modal", false}, Case{"modal", true}}) {
        SCOPED_TRACE(c.name);
        double start = 0;
        double used = -1;
        QEventLoop outside;
        // The measurement starts half a second after showing and ends one second later; at the end
        // it closes the modal viewer or quits the outside loop.
        QTimer::singleShot(500, [&] { start = ProcessCpuSeconds(); });
        QTimer::singleShot(1500, [&] {
            used = ProcessCpuSeconds() - start;
            if (c.modal)
                Viewer->SetModalResult(mrOk);
            else
                outside.quit();
        });
        if (c.modal) {
            EXPECT_EQ(Viewer->ShowModal(), mrOk);
        } else {
            Viewer->Show();
            outside.exec();
            Viewer->Hide();
        }
        ASSERT_GE(used, 0) << "the second ran to its end";
        // Less than 0.2 s of processor time is allowed for that second.
        EXPECT_LT(used, 0.2) << "seconds of processor time while idle";
    }
    // The handle is read after the modal case, whose ShowModal closed the viewer; the free itself
    // comes from posted messages.
    const TMessageHandle handle = Viewer->MessageHandle();
    DispatchPostedMessages();
    EXPECT_FALSE(Alive(handle)) << "a closed modal viewer frees itself";
    Viewer = nullptr;
}

TEST_F(KemViewTest, OnThePdfFilePrinterAPrintAsksForTheFileAndReplacesNoneUnasked)
{
    ShowThree();
    // The fake printer gives way to the PDF file backend, whose prints ask for a file through a
    // save dialog.
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    const QString pdf = Dir.filePath(QStringLiteral("three.pdf"));
    struct Case {
        const char* name;
        bool throughTheDialog; // the print dialog first, else the right button
        bool chosen;           // the file dialog is confirmed
        bool exists;           // a file of that name is there before
        int replace;           // the answer to the question whether to replace it
        bool printed;
    };
    const Case cases[] = {
        {"cancelled", false, false, false, 0, false},
        {"a new file", false, true, false, 0, true},
        {"an existing file kept", true, true, true, IDNO, false},
        {"an existing file replaced", true, true, true, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no PDF, or with a file holding "old" when the case says one
        // exists.
        QFile::remove(pdf);
        if (c.exists) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        SetModalHandler([](TCustomForm& form) { dynamic_cast<TKemPrintDestination&>(form).btnPrint->Click(); });
        int asked = 0;
        TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
            ++asked;
            auto& files = dynamic_cast<TSaveDialog&>(dialog);
            // The dialog offers only PDF files and proposes KemFile.pdf; the handler names the
            // test's file, then confirms or cancels as the case says.
            EXPECT_EQ(files.Filter(), QStringLiteral("PDF File (*.pdf)|*.pdf"));
            EXPECT_EQ(files.FileName(), QStringLiteral("KemFile.pdf"));
            files.SetFileName(pdf);
            return c.chosen;
        });
        TScriptedDialogs dialogs;
        // Only an existing file brings up the replace question, answered as the case says;
        // PendingAnswers at 0 afterwards shows it was asked.
        if (c.exists)
            dialogs.Answer(c.replace);
        if (c.throughTheDialog)
            Viewer->Print1->Click();
        else
            Viewer->sendprinterMouseDown(Viewer->sendprinter, mbRight, {}, 1, 1);
        // Both the dialog path and the right-button path ask for the file exactly once.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialogs.PendingAnswers(), 0);
        if (c.printed) {
            // A printed file holds three pages.
            EXPECT_EQ(PdfSheetSizes(pdf).size(), 3);
        } else if (c.exists) {
            QFile kept(pdf);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("old"));
        } else {
            EXPECT_FALSE(QFile::exists(pdf));
        }
        EXPECT_FALSE(Viewer->ViewerMode().Contains(vmPrinting));
        QString device, driver, port;
        TDeviceMode* mode = nullptr;
        // The port is empty after each print, so the next print asks for a file again.
        Printer().GetPrinter(device, driver, port, mode);
        EXPECT_TRUE(port.isEmpty()) << "the next print asks again";
    }
}

// The file dialogs as the user sees them: each file type named once.
TEST_F(KemViewTest, TheFileDialogsNameEachFileTypeOnce)
{
    ShowThree();
    struct Case {
        const char* name;
        std::function<void()> open;
        QStringList filters;
    };
    // The save dialog offers only the page-file type, since no export filter is active; the open
    // dialog adds All Files.
    const Case cases[] = {
        {"save", [this] { Viewer->Save1Click(Viewer); }, {QStringLiteral("Kem File (*.kem)")}},
        {"open", [this] { Viewer->Open1Click(Viewer); },
            {QStringLiteral("Kem File (*.kem)"), QStringLiteral("All Files (*.*)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownNameFilters(c.open), c.filters);
    }
}

TEST_F(KemViewTest, ThePageLabelHoldsLargePageNumbers)
{
    auto* file = new TKemKemFile;
    file->BeginDoc();
    // BeginDoc starts page 1, and NewPage for pages 2 to 20000 brings the total to 20000.
    for (int page = 2; page <= 20000; ++page)
        file->NewPage();
    file->EndDoc();
    file->SetPercentDone(100);
    Viewer->SetKemFile(file);
    Viewer->Show();
    Viewer->LastPageClick(Viewer);
    ASSERT_EQ(Label(), QStringLiteral("Page: 20000/20000"));
    // The label's font is copied onto its canvas so the measured widths match the shown text.
    TCanvas& canvas = *Viewer->PageNum->Canvas();
    canvas.Font()->Assign(Viewer->PageNum->Font());
    // Six-digit page numbers, as many as the go-to mask allows, must fit in the label's width.
    for (const QString& text : {Label(), QStringLiteral("Page: 999999/999999")})
        EXPECT_LE(canvas.TextWidth(text), Viewer->PageNum->Width()) << text.toStdString();
}

TEST_F(KemViewTest, TheToolbarButtonsShowGlyphs)
{
    TKemViewer& v = *Viewer;
    // The open button has no member and is looked up by its component name.
    auto* open = dynamic_cast<TSpeedButton*>(v.FindComponent(QStringLiteral("OpenButton")));
    ASSERT_NE(open, nullptr);
    const std::vector<TSpeedButton*> buttons{
        open, v.btnSave, v.sendprinter, v.firstpage, v.PreviousPage, v.NextPage, v.LastPage, v.Stop};
    std::vector<QImage> glyphs;
    for (TSpeedButton* button : buttons) {
        SCOPED_TRACE(button->Name().toStdString());
        EXPECT_TRUE(button->Caption().isEmpty()) << "no letter";
        ASSERT_FALSE(button->Glyph()->Empty());
        // Each glyph must leave room for a pixel on every side inside the button frame.
        EXPECT_LE(button->Glyph()->Width(), button->Width() - 2) << "inside the frame";
        EXPECT_LE(button->Glyph()->Height(), button->Height() - 2);
        const QImage glyph = button->Glyph()->Image();
        // The bottom-left pixel is taken as the background, and more than an eighth of the glyph
        // must differ from it.
        const QRgb background = glyph.pixel(0, glyph.height() - 1);
        int drawn = 0;
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                drawn += glyph.pixel(x, y) != background;
        EXPECT_GT(drawn, glyph.width() * glyph.height() / 8) << "a picture, not a dot";
        for (const QImage& other : glyphs)
            EXPECT_NE(glyph, other) << "a picture of its own";
        glyphs.push_back(glyph);
    }
    // The close button shows its text and no glyph.
    EXPECT_EQ(v.btnClose->Caption(), QStringLiteral("&Close"));
    EXPECT_TRUE(v.btnClose->Glyph()->Empty());
}

// The viewer shown modally as a report shows it; Print on its toolbar, Printer Setup in
// the destination dialog, OK or Cancel there, then Cancel or Print: on every path the
// viewer takes keys and clicks again. Each step is a click of the user's, made from a
// timer while the modal loops run; a viewer that no longer answers is closed by force
// after a while, so that the test fails instead of waiting for ever.
TEST_F(KemViewTest, TheViewerAnswersAgainAfterThePrintDialogs)
{
    struct Case {
        const char* name;
        bool setupOk;
        bool print;
        TFormStyle viewerStyle;
    };
    const Case cases[] = {
        {"set-up OK, Cancel", true, false, fsNormal},
        {"set-up Cancel, Cancel", false, false, fsNormal},
        {"set-up OK, Print", true, true, fsNormal},
        {"set-up Cancel, Print", false, true, fsNormal},
        {"viewer on top: set-up OK, Cancel", true, false, fsStayOnTop},
        {"viewer on top: set-up Cancel, Print", false, true, fsStayOnTop},
    };
    // Clicks go through the widget's window, as the window system delivers them: a window
    // that a modal one blocks does not get them.
    const auto click = [](QWidget* widget, QPoint at = QPoint(-1, -1)) {
        ASSERT_NE(widget, nullptr);
        // With no point given, the click goes to the widget's centre.
        if (at.x() < 0)
            at = QPoint(widget->width() / 2, widget->height() / 2);
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {}, widget->mapTo(widget->window(), at));
    };
    const auto clickOnToolBar = [&](TControl* control) {
        click(Viewer->ToolBar->Widget(),
            QPoint(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A closed modal viewer frees itself, so each case after the first makes a new one.
        if (!Viewer)
            Viewer = new TKemViewer(nullptr);
        ShowThree();
        // The "viewer on top" cases set fsStayOnTop before the dialogs open over the viewer.
        Viewer->SetFormStyle(c.viewerStyle);
        TKemPrintDestination* dialog = nullptr;
        QStringList seen;
        bool forced = false;
        // The destination dialog while it shows, else null.
        const auto destination = [&] {
            // The destination dialog is looked up by its component name among the viewer's
            // components.
            dialog = dynamic_cast<TKemPrintDestination*>(Viewer->FindComponent(QStringLiteral("KemPrintDestination")));
            if (dialog && !dialog->Showing())
                dialog = nullptr;
            return dialog;
        };
        // The printer set-up dialog while it shows, else null.
        const auto printerSetUp = []() -> QDialog* {
            // The printer set-up dialog is taken to be the visible top-level QDialog that has a
            // button box.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(top); d && d->isVisible() && d->findChild<QDialogButtonBox*>())
                    return d;
            return nullptr;
        };
        // The steps, each from a timer of its own: every click but the last opens a modal
        // loop that the next step runs in.
        // A step whose window is not up yet (a loaded machine) tries again a little later.
        int retries = 0;
        // Reschedules the step 50 ms later. After 200 tries, about 10 s, it gives up, and the
        // forced close ends the case.
        const auto notYet = [&](std::function<void()>& step) {
            if (++retries > 200)
                return false;
            QTimer::singleShot(50, step);
            return true;
        };
        std::function<void()> answerViewer = [&] {
            // A print still running keeps the pages where they are.
            if (destination() || QApplication::activeModalWidget() != Viewer->Widget()->window()
                || !Viewer->Widget()->isEnabled() || Viewer->ViewerMode().Contains(vmPrinting)) {
                if (!notYet(answerViewer))
                    seen << QStringLiteral("viewer still blocked");
                return;
            }
            // PageDown and then a Next Page click should give 2/3 and 3/3; the Close button then
            // ends the viewer's modal loop.
            QTest::keyClick(Viewer->Widget()->windowHandle(), Qt::Key_PageDown);
            seen << Label();
            clickOnToolBar(Viewer->NextPage);
            seen << Label();
            clickOnToolBar(Viewer->btnClose);
        };
        std::function<void()> endDestination = [&] {
            if (!destination()) {
                notYet(endDestination);
                return;
            }
            seen << QStringLiteral("destination");
            // The next step is timed before the click, since the click runs a modal loop inside
            // which that timer fires.
            QTimer::singleShot(200, answerViewer);
            click((c.print ? dialog->btnPrint : dialog->btnCancel)->Widget());
        };
        std::function<void()> answerSetUp = [&] {
            QDialog* setUp = printerSetUp();
            if (!setUp) {
                notYet(answerSetUp);
                return;
            }
            seen << QStringLiteral("set-up");
            QTimer::singleShot(200, endDestination);
            auto* buttons = setUp->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            // The set-up dialog is confirmed or cancelled as the case says, and the destination
            // dialog is ended next.
            click(buttons->button(c.setupOk ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
        };
        std::function<void()> openSetUp = [&] {
            if (!destination()) {
                notYet(openSetUp);
                return;
            }
            QTimer::singleShot(300, answerSetUp);
            click(dialog->printersetup->Widget());
        };
        // After 300 ms the print button is clicked, which opens the destination dialog; the set-up
        // step is timed before that click for the same reason.
        QTimer::singleShot(300, [&] {
            QTimer::singleShot(300, openSetUp);
            clickOnToolBar(Viewer->sendprinter);
        });
        // Bound to this pass: a later test must never meet it.
        QObject forceScope;
        // After 30 s, any dialog still up and then the viewer are closed with Cancel, and forced
        // records that this happened.
        QTimer::singleShot(30000, &forceScope, [&] {
            forced = true;
            if (QDialog* up = printerSetUp())
                up->reject();
            if (auto* open = dynamic_cast<TCustomForm*>(Viewer->FindComponent(QStringLiteral("KemPrintDestination"))))
                open->SetModalResult(mrCancel);
            // The viewer's modal result is set on a later pass of the loop, after the dialogs have
            // closed.
            QTimer::singleShot(0, [&] { Viewer->SetModalResult(mrCancel); });
        });
        Viewer->ShowModal();
        EXPECT_FALSE(forced) << "the viewer had to be closed by force";
        // The steps in order: set-up, destination, then the labels after PageDown and after Next
        // Page.
        EXPECT_EQ(seen, (QStringList{"set-up", "destination", "Page: 2/3", "Page: 3/3"}));
        // Posted messages run so the closed viewer frees itself before the next case.
        DispatchPostedMessages();
        Viewer = nullptr;
    }
}
