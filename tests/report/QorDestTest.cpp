/*
 * Tests for the report destination dialog, run against the fake printer backend. Each test builds
 * a page setup and a dialog that points at it, then calls FormShow and the button handlers
 * directly rather than running a modal loop. The tests check the laid-out controls, how showing
 * the dialog reads the page setup and the string table, and how Print writes the choices back or
 * raises on bad boxes. They also cover how the printer set-up dialog is kept above the dialog, and
 * a real modal run through QorAskDestination. TearDown clears the common-dialog and modal handlers
 * so that one test's handler cannot answer for the next.
 */
#include "report/QorDest.h"
#include "report/PSetup.h"

#include "tests/output/FakePrinterFixture.h"
#include "tests/output/PreviewPages.h"
#include "tests/support/QStringPrinter.h"

#include "platform/app/Application.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using enum TQorPaperOrientation;

// A dialog on a page setup, driven from code: FormShow and the buttons' handlers are
// called as the form would call them, without a modal loop.
class QorDestTest : public FakePrinterTest {
protected:
    // Installs the printer before the page setup is made; NoPrinter keeps the same order, so a
    // page setup always sees the printers present when it is built.
    void SetUp() override
    {
        InstallStandard();
        Setup = std::make_unique<TQorPageSetup>();
        Dialog.reset(new TQorReportDestination(nullptr));
        Dialog->PageSetup = Setup.get();
    }
    void TearDown() override
    {
        // The dialog holds a raw pointer to Setup, so it is freed first.
        Dialog.reset();
        Setup.reset();
        SetModalHandler(nullptr);
        TCommonDialog::SetHandler(nullptr);
        FakePrinterTest::TearDown();
    }

    // Without any printer installed; the page setup is made afterwards.
    void NoPrinter()
    {
        Fake = std::make_shared<TFakePrinterBackend>();
        Printer().SetBackends({Fake});
        // A new page setup is made so that it is built with no printer, and a new dialog follows
        // so it does not keep pointing at the old setup.
        Setup = std::make_unique<TQorPageSetup>();
        FreshDialog();
    }
    // A dialog as the run makes one: read from its resource, on Setup.
    void FreshDialog()
    {
        Dialog.reset(new TQorReportDestination(nullptr));
        Dialog->PageSetup = Setup.get();
    }

    // Calls the OnShow handler with the dialog as sender; the window itself stays hidden.
    void Show() { Dialog->FormShow(Dialog.get()); }

    std::unique_ptr<TQorPageSetup> Setup;
    TObjectPtr<TQorReportDestination> Dialog;
};

TEST_F(QorDestTest, FormResourceLaysTheControlsOut)
{
    TQorReportDestination& d = *Dialog;
    EXPECT_EQ(d.Name(), QStringLiteral("QorReportDestination"));
    EXPECT_EQ(d.ClientWidth(), 366);
    EXPECT_EQ(d.ClientHeight(), 212);
    EXPECT_EQ(d.BorderStyle(), bsDialog);
    EXPECT_EQ(d.FormStyle(), fsStayOnTop);
    EXPECT_EQ(d.Position(), poScreenCenter);
    EXPECT_FALSE(d.Scaled());
    EXPECT_EQ(d.Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(d.Font()->Height(), -12);
    EXPECT_TRUE(d.OnShow().Assigned());

    struct Row {
        TControl* Control;
        TWinControl* Parent;
        TRect Bounds; // left, top, width, height
    };
    // Child controls give bounds relative to their group box, not to the form.
    const Row rows[] = {
        {d.lbCopies, &d, {241, 148, 40, 15}},
        {d.btnPrint, &d, {238, 13, 115, 33}},
        {d.btnCancel, &d, {238, 58, 115, 32}},
        {d.printersetup, &d, {238, 102, 115, 33}},
        {d.destgroup, &d, {8, 3, 143, 76}},
        {d.goPrinter, d.destgroup, {13, 21, 112, 20}},
        {d.goScreen, d.destgroup, {13, 47, 112, 20}},
        {d.rangegroup, &d, {8, 92, 185, 101}},
        {d.lbFrom, d.rangegroup, {20, 70, 29, 15}},
        {d.lbTo, d.rangegroup, {117, 70, 14, 15}},
        {d.rangeAll, d.rangegroup, {13, 22, 80, 17}},
        {d.rangePages, d.rangegroup, {13, 45, 78, 17}},
        {d.StartRange, d.rangegroup, {54, 68, 37, 23}},
        {d.EndRange, d.rangegroup, {136, 68, 37, 23}},
        {d.CollatedCopies, &d, {248, 176, 113, 17}},
        {d.Copies, &d, {288, 146, 37, 23}},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.Control, nullptr);
        // Names the failing control in any failure message that follows.
        SCOPED_TRACE(r.Control->Name().toStdString());
        EXPECT_EQ(r.Control->Parent(), r.Parent);
        EXPECT_EQ(TRect(r.Control->Left(), r.Control->Top(), r.Control->Width(), r.Control->Height()), r.Bounds);
    }
    EXPECT_EQ(d.lbCopies->Alignment(), taRightJustify);
    EXPECT_EQ(d.lbFrom->Alignment(), taRightJustify);
    EXPECT_EQ(d.lbTo->Alignment(), taRightJustify);
    EXPECT_TRUE(d.btnPrint->Default());
    EXPECT_TRUE(d.btnCancel->Cancel());
    EXPECT_EQ(d.btnCancel->ModalResult(), mrCancel);
    EXPECT_TRUE(d.goScreen->Checked());
    EXPECT_FALSE(d.goPrinter->Checked());
    EXPECT_TRUE(d.rangeAll->Checked());
    EXPECT_FALSE(d.StartRange->Enabled());
    EXPECT_FALSE(d.EndRange->Enabled());
    EXPECT_NE(d.Printsetup, nullptr);
}

TEST_F(QorDestTest, ShowingSetsTheTextsFromTheStringTable)
{
    // Showing reads the table each time it runs, so swapping the table after the first Show leaves
    // the captions as they were until the next Show. Id 56421 is the form's caption and 56424 is
    // goPrinter's caption.
    RegisterStringTable({{56421, u"Druckziel"}, {56424, u"&Drucker"}});
    Show();
    RegisterStringTable({{56421, u"Report Destination"}, {56424, u"P&rinter"}});
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Druckziel"));
    EXPECT_EQ(Dialog->goPrinter->Caption(), QStringLiteral("&Drucker"));

    Show();
    TQorReportDestination& d = *Dialog;
    const std::pair<TControl*, const char*> captions[]
        = {{&d, "Report Destination"}, {d.lbCopies, "Copies"}, {d.btnPrint, "&Print"}, {d.btnCancel, "&Cancel"},
            {d.printersetup, "Printer &Setup"}, {d.destgroup, "Destination"}, {d.goPrinter, "P&rinter"},
            {d.goScreen, "Scr&een"}, {d.rangegroup, "Range"}, {d.lbFrom, "From"}, {d.lbTo, "To"}, {d.rangeAll, "All"},
            {d.rangePages, "Pages"}, {d.CollatedCopies, "Collate"}};
    for (const auto& [control, text] : captions)
        EXPECT_EQ(control->Caption(), QString::fromUtf8(text)) << control->Name().toStdString();
}

TEST_F(QorDestTest, ShowingTakesThePageSetup)
{
    struct Case {
        TQorDestination Destination;
        int RangeStart, RangeEnd;
        int Copies;
        bool Collated;
        bool Printer; // goPrinter checked, else goScreen
        bool Pages;   // rangePages checked, boxes enabled
        const char* Start;
        const char* End;
    };
    // A zero start and a zero end show All with empty boxes. Any non-zero bound shows Pages, and a
    // start of 0 is shown as "1", as in the case with 0 and 7.
    const Case cases[] = {
        {destScreen, 0, 0, 1, true, false, false, "", ""},
        {destPrinter, 0, 0, 3, false, true, false, "", ""},
        {destFile, 0, 0, 1, true, false, false, "", ""}, // a file shows as the screen
        {destScreen, 3, 0, 1, true, false, true, "3", "0"},
        {destScreen, 0, 7, 1, true, false, true, "1", "7"},
        {destPrinter, 2, 5, 2, true, true, true, "2", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << EnumName(c.Destination).toStdString() << " " << c.RangeStart << "-" << c.RangeEnd);
        // A fresh dialog for each case, so no checked state carries over from the case before.
        FreshDialog();
        Setup->SetDestination(c.Destination);
        Setup->SetRangeStart(c.RangeStart);
        Setup->SetRangeEnd(c.RangeEnd);
        Setup->SetCopies(c.Copies);
        Setup->SetCollatedCopies(c.Collated);
        Show();
        EXPECT_EQ(Dialog->goPrinter->Checked(), c.Printer);
        EXPECT_EQ(Dialog->goScreen->Checked(), !c.Printer);
        EXPECT_EQ(Dialog->rangePages->Checked(), c.Pages);
        EXPECT_EQ(Dialog->rangeAll->Checked(), !c.Pages);
        EXPECT_EQ(Dialog->StartRange->Enabled(), c.Pages);
        EXPECT_EQ(Dialog->EndRange->Enabled(), c.Pages);
        EXPECT_EQ(Dialog->StartRange->Text(), QString::fromLatin1(c.Start));
        EXPECT_EQ(Dialog->EndRange->Text(), QString::fromLatin1(c.End));
        EXPECT_EQ(Dialog->Copies->Text(), QString::number(c.Copies));
        EXPECT_EQ(Dialog->CollatedCopies->Checked(), c.Collated);
        // A printer is installed here, so the printer choices stay enabled whatever the
        // destination is.
        EXPECT_TRUE(Dialog->goPrinter->Enabled());
        EXPECT_TRUE(Dialog->printersetup->Enabled());
    }
}

TEST_F(QorDestTest, ShowingLoadsThePageSetupIntoThePrinter)
{
    Setup->SetOrientation(poLandscape);
    Setup->SetCopies(5);
    Show();
    // Mode() is the printer's device mode; showing loads orientation and copies into it.
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE) << "the printer set-up dialog starts from the report";
    EXPECT_EQ(Mode().dmCopies, 5);
}

TEST_F(QorDestTest, RangeChoicesFillOrEmptyTheBoxes)
{
    Show();
    TQorReportDestination& d = *Dialog;
    // Clicking Pages fills an empty start box with "1" and an empty end box with "0", then enables
    // both boxes.
    d.rangePages->Click();
    EXPECT_EQ(d.StartRange->Text(), QStringLiteral("1"));
    EXPECT_EQ(d.EndRange->Text(), QStringLiteral("0"));
    EXPECT_TRUE(d.StartRange->Enabled());
    EXPECT_TRUE(d.EndRange->Enabled());
    d.StartRange->SetText(QStringLiteral("4"));
    d.EndRange->SetText(QString());
    // Calls the handler directly while Pages is already checked: only the emptied end box is
    // refilled.
    d.rangePagesClick(d.rangePages);
    EXPECT_EQ(d.StartRange->Text(), QStringLiteral("4")) << "a box that holds something keeps it";
    EXPECT_EQ(d.EndRange->Text(), QStringLiteral("0"));
    // All clears both boxes and disables them again.
    d.rangeAll->Click();
    EXPECT_TRUE(d.StartRange->Text().isEmpty());
    EXPECT_TRUE(d.EndRange->Text().isEmpty());
    EXPECT_FALSE(d.StartRange->Enabled());
    EXPECT_FALSE(d.EndRange->Enabled());
}

TEST_F(QorDestTest, PrintWritesTheChoicesIntoThePageSetup)
{
    struct Case {
        const char* Name;
        bool Printer;      // goPrinter, else goScreen
        bool Pages;        // rangePages, else rangeAll
        const char* Start; // the boxes as the user leaves them (Pages only)
        const char* End;
        const char* Copies;
        bool Collate;
        TQorDestination Destination;
        int RangeStart, RangeEnd, CopiesAfter;
    };
    // Trailing spaces in a number are accepted ("3  " gives 3). Empty or blank range boxes give 0.
    // A Pages choice left as filled in writes 1 and 0.
    const Case cases[] = {
        {"all to the screen", false, false, nullptr, nullptr, "1", true, destScreen, 0, 0, 1},
        {"all to the printer", true, false, nullptr, nullptr, "3  ", false, destPrinter, 0, 0, 3},
        {"pages as filled in", false, true, nullptr, nullptr, "1", true, destScreen, 1, 0, 1},
        {"pages 2 to 5", true, true, "2  ", "5", "2", true, destPrinter, 2, 5, 2},
        {"pages, boxes emptied", false, true, "", " ", "1", true, destScreen, 0, 0, 1},
        {"pages from 4", false, true, "4", "", "1", false, destScreen, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from destFile and a zero range so that each written value can be told apart from
        // the value before.
        Setup->SetDestination(destFile);
        Setup->SetRangeStart(0);
        Setup->SetRangeEnd(0);
        FreshDialog();
        Show();
        TQorReportDestination& d = *Dialog;
        (c.Printer ? d.goPrinter : d.goScreen)->Click();
        (c.Pages ? d.rangePages : d.rangeAll)->Click();
        if (c.Start) {
            d.StartRange->SetText(QString::fromLatin1(c.Start));
            d.EndRange->SetText(QString::fromLatin1(c.End));
        }
        d.Copies->SetText(QString::fromLatin1(c.Copies));
        d.CollatedCopies->SetChecked(c.Collate);
        // Cleared first, so mrOk can only come from btnPrintClick.
        d.SetModalResult(mrNone);
        d.btnPrintClick(d.btnPrint);
        EXPECT_EQ(d.ModalResult(), mrOk);
        EXPECT_EQ(Setup->Destination(), c.Destination);
        EXPECT_EQ(Setup->RangeStart(), c.RangeStart);
        EXPECT_EQ(Setup->RangeEnd(), c.RangeEnd);
        EXPECT_EQ(Setup->Copies(), c.CopiesAfter);
        EXPECT_EQ(Setup->CollatedCopies(), c.Collate);
        EXPECT_EQ(Mode().dmCopies, c.CopiesAfter) << "the printer takes the page setup again";
    }
}

TEST_F(QorDestTest, PrintTakesOverWhatThePrinterSetUpDialogChose)
{
    Setup->SetOrientation(poPortrait);
    Show();
    // Stands in for the user choosing landscape in the printer set-up dialog; returning true
    // accepts it.
    TCommonDialog::SetHandler([](TCommonDialog&) {
        Mode().dmOrientation = DMORIENT_LANDSCAPE;
        return true;
    });
    Dialog->printersetupClick(Dialog->printersetup);
    EXPECT_EQ(Setup->Orientation(), poPortrait) << "nothing changes before Print";
    Dialog->btnPrintClick(Dialog->btnPrint);
    // Print reads the orientation back from the printer into the page setup.
    EXPECT_EQ(Setup->Orientation(), poLandscape);
}

TEST_F(QorDestTest, AFileDestinationConfirmedBecomesTheScreen)
{
    Setup->SetDestination(destFile);
    Show();
    // A file destination shows as Screen, so confirming it writes destScreen.
    EXPECT_TRUE(Dialog->goScreen->Checked());
    Dialog->btnPrintClick(Dialog->btnPrint);
    EXPECT_EQ(Setup->Destination(), destScreen);
}

TEST_F(QorDestTest, WithoutAPrinterThePrinterChoicesAreDisabled)
{
    // Page setup and dialog are rebuilt over an empty fake backend.
    NoPrinter();
    ASSERT_FALSE(Setup->AnyPrinters());
    Setup->SetDestination(destPrinter);
    Show();
    EXPECT_FALSE(Dialog->goPrinter->Enabled());
    EXPECT_FALSE(Dialog->printersetup->Enabled());
    EXPECT_TRUE(Dialog->goScreen->Enabled());
    EXPECT_TRUE(Dialog->rangeAll->Enabled());
    Dialog->goScreen->Click();
    Dialog->Copies->SetText(QStringLiteral("2"));
    // Print still works with no printer once the screen is chosen.
    Dialog->btnPrintClick(Dialog->btnPrint);
    EXPECT_EQ(Dialog->ModalResult(), mrOk);
    EXPECT_EQ(Setup->Destination(), destScreen);
    EXPECT_EQ(Setup->Copies(), 2);

    // A printer installed afterwards enables both again.
    InstallStandard();
    // Setup itself is not rebuilt, yet a dialog shown afterwards enables the printer choices; the
    // state follows the printers present when the dialog is shown.
    FreshDialog();
    Show();
    EXPECT_TRUE(Dialog->goPrinter->Enabled());
    EXPECT_TRUE(Dialog->printersetup->Enabled());
}

TEST_F(QorDestTest, ABoxWithoutAnIntegerRaisesAndKeepsTheDialogOpen)
{
    struct Case {
        const char* Start; // nullptr: range All
        const char* End;
        const char* Copies;
        int RangeStartAfter; // the range written before the failing box
    };
    // Print writes the destination, then the start, then the end, then copies. "x" or "1.5" fails
    // on the start box, so the start stays 9. "two" fails only after the start 1 is written. With
    // All the range is written as 0 before the copies box fails. Copies always stays 4.
    const Case cases[] = {
        {"x", "2", "1", 9}, {"1", "two", "1", 1}, {"1.5", "2", "1", 9}, {nullptr, nullptr, "three", 0},
        {nullptr, nullptr, "", 0}, // an empty copies box is no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << (c.Start ? c.Start : "all") << " " << (c.End ? c.End : "") << " " << c.Copies);
        Setup->SetDestination(destPrinter);
        Setup->SetRangeStart(9);
        Setup->SetRangeEnd(9);
        Setup->SetCopies(4);
        FreshDialog();
        Show();
        TQorReportDestination& d = *Dialog;
        d.goScreen->Click();
        if (c.Start) {
            d.StartRange->SetText(QString::fromLatin1(c.Start));
            d.EndRange->SetText(QString::fromLatin1(c.End));
        } else {
            d.rangeAll->Click();
        }
        d.Copies->SetText(QString::fromLatin1(c.Copies));
        d.SetModalResult(mrNone);
        // EConvertError escapes the handler before ModalResult is set.
        EXPECT_THROW(d.btnPrintClick(d.btnPrint), EConvertError);
        EXPECT_EQ(d.ModalResult(), mrNone) << "the dialog stays open";
        EXPECT_EQ(Setup->Destination(), destScreen) << "written before the boxes";
        EXPECT_EQ(Setup->RangeStart(), c.RangeStartAfter);
        EXPECT_EQ(Setup->Copies(), 4);
    }

    // A number the page setup does not take raises its own error.
    Show();
    Dialog->Copies->SetText(QStringLiteral("10000"));
    EXPECT_THROW(Dialog->btnPrintClick(Dialog->btnPrint), EPropertyError);
    EXPECT_EQ(Dialog->ModalResult(), mrNone);
}

TEST_F(QorDestTest, PrinterSetUpRunsOutsideTheTopmostBand)
{
    // The form's own Show, which puts the window on screen, unlike the fixture's Show.
    Dialog->Show();
    ASSERT_TRUE(Dialog->TopMost());
    int runs = 0;
    // Runs in place of the printer set-up dialog and returns false, as if cancelled. While it
    // runs, the dialog window must be out of the topmost band but still visible, and its FormStyle
    // must be unchanged.
    TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
        ++runs;
        EXPECT_EQ(&dialog, Dialog->Printsetup);
        EXPECT_FALSE(Dialog->TopMost());
        EXPECT_EQ(Dialog->FormStyle(), fsStayOnTop) << "only the window leaves the band";
        EXPECT_TRUE(Dialog->Visible());
        return false;
    });
    Dialog->printersetup->Click();
    EXPECT_EQ(runs, 1);
    // The topmost state is put back once the set-up dialog returns.
    EXPECT_TRUE(Dialog->TopMost());

    // A dialog that does not stay on top is left where it is.
    Dialog->Hide();
    // Hidden before the style change so that Show applies fsNormal afresh.
    Dialog->SetFormStyle(fsNormal);
    Dialog->Show();
    TCommonDialog::SetHandler([&](TCommonDialog&) {
        ++runs;
        EXPECT_FALSE(Dialog->TopMost());
        return false;
    });
    Dialog->printersetup->Click();
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(Dialog->TopMost());
}

// The dialog that QorAskDestination has up, found among the application's components.
TQorReportDestination* ShownDialog()
{
    // Returns the first modal destination dialog owned by Application, or nullptr when none is up.
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* d = dynamic_cast<TQorReportDestination*>(Application->Components(i)); d && d->Modal())
            return d;
    return nullptr;
}

TEST_F(QorDestTest, AskingShowsTheDialogModallyAndAnswersThePrintButton)
{
    struct Case {
        const char* Name;
        std::function<void(TQorReportDestination&)> User;
        bool Answer;
        TQorDestination Destination;
        int RangeStart, RangeEnd, Copies;
    };
    // Enter in the copies box triggers the default Print button. Escape triggers the Cancel
    // button, so both cancelling cases leave the page setup as it was set below, printer choice
    // included.
    const Case cases[] = {
        {"pages 2 to 3 on the printer, Enter",
            [](TQorReportDestination& d) {
                QTest::mouseClick(d.goPrinter->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
                QTest::mouseClick(d.rangePages->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
                // Each box holds one digit now ("1", "0" and "1"): rub it out and type.
                for (const auto& [box, text] : {std::pair{d.StartRange, "2"}, {d.EndRange, "3"}, {d.Copies, "2"}}) {
                    QTest::keyClick(box->Widget(), Qt::Key_End);
                    QTest::keyClick(box->Widget(), Qt::Key_Backspace);
                    QTest::keyClicks(box->Widget(), QString::fromLatin1(text));
                }
                EXPECT_EQ(d.StartRange->Text(), QStringLiteral("2"));
                QTest::keyClick(d.Copies->Widget(), Qt::Key_Return);
            },
            true, destPrinter, 2, 3, 2},
        {"the Print button clicked",
            [](TQorReportDestination& d) { QTest::mouseClick(d.btnPrint->Widget(), Qt::LeftButton, {}, QPoint(5, 5)); },
            true, destScreen, 0, 0, 1},
        {"Escape", [](TQorReportDestination& d) { QTest::keyClick(d.btnPrint->Widget(), Qt::Key_Escape); }, false,
            destScreen, 0, 0, 1},
        {"the Cancel button clicked after choices",
            [](TQorReportDestination& d) {
                QTest::mouseClick(d.goPrinter->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
                QTest::mouseClick(d.btnCancel->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
            },
            false, destScreen, 0, 0, 1},
    };
    SetModalHandler(nullptr); // a real modal loop
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Setup->SetDestination(destScreen);
        Setup->SetRangeStart(0);
        Setup->SetRangeEnd(0);
        Setup->SetCopies(1);
        bool seen = false;
        // QorAskDestination blocks in its modal loop, so this zero-delay timer fires inside that
        // loop, while the dialog is up.
        QTimer::singleShot(0, [&] {
            TQorReportDestination* d = ShownDialog();
            ASSERT_NE(d, nullptr);
            seen = true;
            EXPECT_EQ(d->PageSetup, Setup.get());
            EXPECT_TRUE(d->Visible());
            EXPECT_EQ(d->Caption(), QStringLiteral("Report Destination"));
            c.User(*d);
        });
        // QorAskDestination's dialog is counted among Application's components, so the count
        // returning to this value shows the dialog was freed.
        const int before = Application->ComponentCount();
        EXPECT_EQ(QorAskDestination(Setup.get()), c.Answer);
        EXPECT_TRUE(seen);
        EXPECT_EQ(Application->ComponentCount(), before) << "the dialog is freed";
        EXPECT_EQ(Setup->Destination(), c.Destination);
        EXPECT_EQ(Setup->RangeStart(), c.RangeStart);
        EXPECT_EQ(Setup->RangeEnd(), c.RangeEnd);
        EXPECT_EQ(Setup->Copies(), c.Copies);
    }
}

// Dark pixels inside a control's rectangle: the text it shows.
int DarkPixels(const QImage& image, const TControl* control)
{
    // Adds the offsets of every parent but the form, giving the position in the form's client
    // image. For StartRange, (54,68) plus rangegroup's (8,92) gives (62,160).
    QPoint at(control->Left(), control->Top());
    for (const TControl* p = control->Parent(); p && p->Parent(); p = p->Parent())
        at += QPoint(p->Left(), p->Top());
    // Trims 3 pixels on each side to skip the border, so StartRange's 37x23 box is scanned as
    // 31x17 starting at (65,163).
    const QRect box = QRect(at, QSize(control->Width(), control->Height())).adjusted(3, 3, -3, -3);
    int dark = 0;
    // Counts every pixel in the trimmed box whose grey level is below 100.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
    return dark;
}

// The dialog as the screen shows it; the picture is kept beside the test program.
TEST_F(QorDestTest, ScreenshotShowsTheChoices)
{
    // A start of 3 shows Pages, so the boxes show "3" and "0"; the copies box shows "2".
    Setup->SetRangeStart(3);
    Setup->SetCopies(2);
    Dialog->Show();
    const QImage image = Dialog->GrabImage();
    ASSERT_FALSE(image.isNull());
    const QDir out(QCoreApplication::applicationDirPath() + QStringLiteral("/report-screenshots"));
    QDir().mkpath(out.path());
    EXPECT_TRUE(image.save(out.filePath(QStringLiteral("report-destination.png"))));
    // The grabbed image covers the client area, 366 by 212.
    EXPECT_EQ(image.size(), QSize(366, 212));

    // The edit boxes are white, and show "3", "0" and "2".
    for (const TControl* box : {Dialog->StartRange, Dialog->EndRange, Dialog->Copies}) {
        SCOPED_TRACE(box->Name().toStdString());
        EXPECT_GT(DarkPixels(image, box), 5);
    }
    // A 20x19 patch taken 2 pixels inside the copies box's top-left corner, at (290,148), just
    // inside its border.
    const QImage copies = image.copy(Dialog->Copies->Left() + 2, Dialog->Copies->Top() + 2, 20, 19);
    EXPECT_EQ(InkOf(copies, clWhite), QRect(0, 0, 20, 19)) << "the copies box is white";
    // The buttons' captions are written on them.
    for (const TControl* button : {Dialog->btnPrint, Dialog->btnCancel, Dialog->printersetup})
        EXPECT_GT(DarkPixels(image, button), 20) << button->Name().toStdString();

    // With All the range boxes are empty.
    Dialog->rangeAll->Click();
    // Repainted before grabbing, so the picture shows the boxes emptied by the click.
    Dialog->Repaint();
    const QImage all = Dialog->GrabImage();
    EXPECT_EQ(DarkPixels(all, Dialog->StartRange), 0);
    EXPECT_EQ(DarkPixels(all, Dialog->EndRange), 0);
    EXPECT_GT(DarkPixels(all, Dialog->Copies), 5);
}

} // namespace
