/*
 * Tests the print destination dialog against a fake printer: its form resource, the captions it
 * takes from the string table when shown, how the range buttons fill and enable the page boxes,
 * and what Print leaves in StartPage, EndPage and the printer setup. Each test builds a dialog
 * wired to the fixture's Setup and may give it a preview pane of blank pages. Run then shows it
 * modally, and a callback plays the user, ending with a click on Print or Cancel. Boxes without a
 * number raise EConvertError and leave the dialog open.
 */
#include "output/KemDest.h"
#include "output/KemOut.h"
#include "output/KemPrev.h"
#include "output/KemSetup.h"

#include "FakePrinterFixture.h"
#include "PreviewPages.h"

#include "platform/controls/CommonDialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringTable.h"
#include "tests/support/QStringPrinter.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

class KemDestTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        InstallStandard();
        Dialog = new TKemPrintDestination(nullptr);
        // The dialog fills its copies and collation boxes from this setup and writes them back on
        // Print, so tests read results from Setup.
        Dialog->KemPrinterSetup = &Setup;
    }
    void TearDown() override
    {
        // The dialog goes first because it holds a pointer to the pane.
        DestroyObject(Dialog);
        DestroyObject(Preview);
        FakePrinterTest::TearDown();
    }

    // A pane showing a page file of the given size at the given page.
    void GivePane(int pages, int page)
    {
        Preview = new TKemPreview(nullptr);
        Preview->LoadFromKemFile(BlankPageFile(pages));
        // The current page is what the Current choice reports: page 5 gives StartPage and EndPage
        // of 5.
        Preview->SetPage(page);
        // Without this the dialog has no pane, and the page choices yield nothing (see
        // WithoutAPaneThePageChoicesGiveNothing).
        Dialog->Preview = Preview;
    }

    // Shows the dialog modally; act plays the user while it is up.
    TModalResult Run(std::function<void(TKemPrintDestination&)> act)
    {
        // The handler replaces the modal loop and runs act on the shown form. The previous handler
        // is restored afterwards, so later modal calls are not driven by this test's act.
        const TModalHandler previous
            = SetModalHandler([act](TCustomForm& form) { act(static_cast<TKemPrintDestination&>(form)); });
        const TModalResult result = Dialog->ShowModal();
        SetModalHandler(previous);
        return result;
    }

    TKemPrinterSetup Setup;
    TKemPrintDestination* Dialog = nullptr;
    TKemPreview* Preview = nullptr;
};

TEST_F(KemDestTest, FormResourceGivesTheDialogItsLook)
{
    EXPECT_EQ(Dialog->Name(), QStringLiteral("KemPrintDestination"));
    EXPECT_EQ(Dialog->BorderStyle(), bsDialog);
    EXPECT_EQ(Dialog->FormStyle(), fsStayOnTop);
    EXPECT_EQ(Dialog->Position(), poScreenCenter);
    // The client size, font and caption checked here are the ones the resource gives before
    // showing. Showing replaces the caption from the string table.
    EXPECT_EQ(Dialog->ClientWidth(), 323);
    EXPECT_EQ(Dialog->ClientHeight(), 176);
    EXPECT_EQ(Dialog->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(Dialog->Font()->Height(), -12);
    EXPECT_EQ(Dialog->Caption(), QStringLiteral("Print Preview"));
    // Default and Cancel tie Enter to Print and Escape to Cancel.
    EXPECT_TRUE(Dialog->btnPrint->Default());
    EXPECT_TRUE(Dialog->btnCancel->Cancel());
    EXPECT_EQ(Dialog->btnCancel->ModalResult(), mrCancel);
    EXPECT_NE(Dialog->Printsetup, nullptr);
    for (TControl* c : std::initializer_list<TControl*>{Dialog->rangeAll, Dialog->rangeCurrent, Dialog->rangePages,
             Dialog->lbFrom, Dialog->lbTo, Dialog->StartRange, Dialog->EndRange})
        EXPECT_EQ(c->Parent(), Dialog->rangegroup) << c->Name().toStdString();
    for (TControl* c : std::initializer_list<TControl*>{Dialog->lbCopies, Dialog->Copies, Dialog->CollatedCopies})
        EXPECT_EQ(c->Parent(), Dialog) << c->Name().toStdString();
    // All is the starting choice, so both range boxes start disabled.
    EXPECT_TRUE(Dialog->rangeAll->Checked());
    EXPECT_FALSE(Dialog->StartRange->Enabled());
    EXPECT_FALSE(Dialog->EndRange->Enabled());

    // A second dialog reads the resource into fields of its own.
    TKemPrintDestination second(nullptr);
    // Each instance gets its own controls; none are shared through the resource.
    EXPECT_NE(second.btnPrint, nullptr);
    EXPECT_NE(second.btnPrint, Dialog->btnPrint);
}

TEST_F(KemDestTest, ShowingTakesTheSetupAndTheStringTable)
{
    // These values must appear in the copies box and the Collate check once the dialog is up.
    Setup.SetCopies(3);
    Setup.SetCollatedCopies(false);
    GivePane(12, 1);
    const TModalResult result = Run([](TKemPrintDestination& d) {
        EXPECT_EQ(d.Copies->Text(), QStringLiteral("3"));
        EXPECT_FALSE(d.CollatedCopies->Checked());
        EXPECT_TRUE(d.rangeAll->Checked());
        EXPECT_TRUE(d.StartRange->Text().isEmpty());
        EXPECT_FALSE(d.StartRange->Enabled());
        EXPECT_FALSE(d.EndRange->Enabled());
        EXPECT_EQ(d.Caption(), QStringLiteral("Report Destination"));
        const std::pair<TControl*, const char*> captions[]
            = {{d.rangeAll, "All"}, {d.rangePages, "Pages"}, {d.rangeCurrent, "Current Page"}, {d.lbFrom, "From"},
                {d.lbTo, "To"}, {d.btnPrint, "&Print"}, {d.btnCancel, "&Cancel"}, {d.printersetup, "Printer &Setup"},
                {d.lbCopies, "Copies"}, {d.CollatedCopies, "Collate"}, {d.rangegroup, "Range"}};
        for (const auto& [control, text] : captions)
            EXPECT_EQ(control->Caption(), QString::fromUtf8(text)) << control->Name().toStdString();
        d.btnCancel->Click();
    });
    // Cancel writes neither the range nor the copies back, so both pages stay 0 and Setup keeps 3.
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(Dialog->StartPage, 0);
    EXPECT_EQ(Dialog->EndPage, 0);
    EXPECT_EQ(Setup.Copies(), 3);
}

TEST_F(KemDestTest, TranslatedCaptionsComeFromTheStringTable)
{
    // The caption is looked up by id 56421 each time the dialog shows.
    RegisterStringTable({{56421, u"Druckziel"}});
    Run([](TKemPrintDestination& d) {
        EXPECT_EQ(d.Caption(), QStringLiteral("Druckziel"));
        d.btnCancel->Click();
    });
    // The table is global, so the English text is put back for later tests.
    RegisterStringTable({{56421, u"Report Destination"}});
}

TEST_F(KemDestTest, RangeChoicesFillOrEmptyTheBoxes)
{
    // Twelve pages with page 5 current; Pages fills the boxes with 1 and the page count.
    GivePane(12, 5);
    Run([](TKemPrintDestination& d) {
        d.rangePages->Click();
        EXPECT_EQ(d.StartRange->Text(), QStringLiteral("1"));
        EXPECT_EQ(d.EndRange->Text(), QStringLiteral("12"));
        EXPECT_TRUE(d.StartRange->Enabled());
        EXPECT_TRUE(d.EndRange->Enabled());
        d.rangeAll->Click();
        EXPECT_TRUE(d.StartRange->Text().isEmpty());
        EXPECT_TRUE(d.EndRange->Text().isEmpty());
        EXPECT_FALSE(d.StartRange->Enabled());
        d.rangePages->Click();
        // Going from Pages to Current empties and disables the boxes again.
        d.rangeCurrent->Click();
        EXPECT_TRUE(d.EndRange->Text().isEmpty());
        EXPECT_FALSE(d.EndRange->Enabled());
        d.btnCancel->Click();
    });
}

TEST_F(KemDestTest, PrintGivesTheChosenRange)
{
    struct Case {
        const char* Choice;
        const char* Start; // the boxes as the user leaves them (Pages only)
        const char* End;
        int StartPage, EndPage;
    };
    // Trailing spaces are trimmed ("3  " gives 3). Empty or blank boxes give 0. All gives 0 for
    // both pages, and Pages left untouched gives 1 to 12.
    const Case cases[] = {
        {"all", nullptr, nullptr, 0, 0}, {"current", nullptr, nullptr, 5, 5}, {"pages", nullptr, nullptr, 1, 12},
        {"pages", "3  ", "7", 3, 7}, {"pages", "", "", 0, 0}, {"pages", "4", " ", 4, 0},
        {"pages", "9", "2", 9, 2}, // passed on as entered; the pane brings it within the file
    };
    GivePane(12, 5);
    for (const Case& c : cases) {
        const TModalResult result = Run([&c](TKemPrintDestination& d) {
            const QString choice = QString::fromLatin1(c.Choice);
            if (choice == QLatin1String("current"))
                d.rangeCurrent->Click();
            else if (choice == QLatin1String("pages"))
                d.rangePages->Click();
            if (c.Start) {
                d.StartRange->SetText(QString::fromLatin1(c.Start));
                d.EndRange->SetText(QString::fromLatin1(c.End));
            }
            d.btnPrint->Click();
        });
        EXPECT_EQ(result, mrOk) << c.Choice;
        EXPECT_EQ(Dialog->StartPage, c.StartPage) << c.Choice << " " << (c.Start ? c.Start : "");
        EXPECT_EQ(Dialog->EndPage, c.EndPage) << c.Choice << " " << (c.Start ? c.Start : "");
        // The same dialog is reused across cases, so the choice is reset to All before the next
        // one.
        Dialog->rangeAll->SetChecked(true);
    }
}

TEST_F(KemDestTest, PrintPushesCopiesAndCollationIntoThePrinter)
{
    Setup.SetCollatedCopies(false);
    Run([](TKemPrintDestination& d) {
        // The trailing spaces are trimmed, giving 4 copies, which also reach the fake printer's
        // device mode.
        d.Copies->SetText(QStringLiteral("4  "));
        d.CollatedCopies->SetChecked(true);
        d.btnPrint->Click();
    });
    EXPECT_EQ(Setup.Copies(), 4);
    EXPECT_TRUE(Setup.CollatedCopies());
    EXPECT_EQ(Mode().dmCopies, 4);
}

TEST_F(KemDestTest, BoxesWithoutANumberRaiseAndKeepTheDialogOpen)
{
    struct Case {
        const char* Copies;
        const char* Start;
        int CopiesAfter; // 0: not taken
    };
    // In the third case "3" is a valid copy count, so Setup takes it before the range box "x"
    // fails.
    const Case cases[] = {
        {"", nullptr, 0},                   // an empty copies box is no number
        {"two", nullptr, 0}, {"3", "x", 3}, // the setup has taken the copies before the range fails
    };
    GivePane(12, 5);
    for (const Case& c : cases) {
        // Setup is reset on each pass so every case starts from 2 copies, uncollated.
        Setup.SetCopies(2);
        Setup.SetCollatedCopies(false);
        bool raised = false;
        Run([&](TKemPrintDestination& d) {
            d.Copies->SetText(QString::fromLatin1(c.Copies));
            d.CollatedCopies->SetChecked(true);
            if (c.Start) {
                d.rangePages->Click();
                d.StartRange->SetText(QString::fromLatin1(c.Start));
            }
            try {
                d.btnPrint->Click();
            } catch (const EConvertError&) {
                raised = true;
            }
            // mrNone shows the exception escaped Print before it set a modal result.
            EXPECT_EQ(d.ModalResult(), mrNone) << "the dialog stays open";
            d.btnCancel->Click();
        });
        EXPECT_TRUE(raised) << c.Copies;
        // Collation is written even when the copies box fails, so it runs before the copies
        // conversion.
        EXPECT_TRUE(Setup.CollatedCopies()) << "collation is taken first";
        // A CopiesAfter of 0 means the copies are not checked for that case.
        if (c.CopiesAfter) {
            EXPECT_EQ(Setup.Copies(), c.CopiesAfter) << c.Copies;
        }
        // A failing Print writes neither StartPage nor EndPage.
        EXPECT_EQ(Dialog->StartPage, 0);
        EXPECT_EQ(Dialog->EndPage, 0);
        Dialog->rangeAll->SetChecked(true);
    }
}

TEST_F(KemDestTest, WithoutAPaneThePageChoicesGiveNothing)
{
    Run([](TKemPrintDestination& d) {
        d.rangePages->Click();
        EXPECT_TRUE(d.StartRange->Text().isEmpty());
        // Pages still enables the boxes without a pane, but it cannot fill them.
        EXPECT_TRUE(d.StartRange->Enabled());
        d.rangeCurrent->Click();
        d.btnPrint->Click();
    });
    EXPECT_EQ(Dialog->StartPage, 0);
    EXPECT_EQ(Dialog->EndPage, 0);
}

TEST_F(KemDestTest, PrinterSetUpRunsOutsideTheTopmostBand)
{
    // The setup dialog must run with both forms at fsNormal whatever style the viewer had.
    for (const TFormStyle viewerStyle : {fsStayOnTop, fsNormal}) {
        TForm viewer(nullptr);
        viewer.SetFormStyle(viewerStyle);
        Dialog->Viewer = &viewer;
        int runs = 0;
        // The handler stands in for running the printer setup dialog and checks the form styles
        // while it is up.
        TCommonDialog::THandler old = TCommonDialog::SetHandler([&](TCommonDialog& d) {
            ++runs;
            EXPECT_EQ(&d, Dialog->Printsetup);
            EXPECT_EQ(viewer.FormStyle(), fsNormal);
            EXPECT_EQ(Dialog->FormStyle(), fsNormal);
            return true;
        });
        Run([](TKemPrintDestination& d) {
            d.printersetup->Click();
            d.btnCancel->Click();
        });
        TCommonDialog::SetHandler(old);
        EXPECT_EQ(runs, 1);
        // Both styles come back afterwards: the viewer gets its own and the dialog returns to
        // fsStayOnTop.
        EXPECT_EQ(viewer.FormStyle(), viewerStyle);
        EXPECT_EQ(Dialog->FormStyle(), fsStayOnTop);
        // The viewer is a loop local, so the pointer is cleared before it is destroyed.
        Dialog->Viewer = nullptr;
    }
}

// The Collate box on the dialog's screenshot: a white box in a frame, empty when off
// and holding a tick when on, never a filled square.
TEST_F(KemDestTest, CollateDrawsAsACheckBoxInBothStates)
{
    struct Count {
        int Dark = 0;
        int White = 0;
        int All = 0;
    };
    for (const bool checked : {false, true}) {
        SCOPED_TRACE(checked);
        QImage shot;
        Run([&](TKemPrintDestination& d) {
            d.CollatedCopies->SetChecked(checked);
            // Pending paints are flushed so the grab shows the new check state.
            QCoreApplication::processEvents();
            shot = d.GrabImage();
            d.btnCancel->Click();
        });
        ASSERT_FALSE(shot.isNull());
        shot.save(QStringLiteral(KEM_TEST_OUTPUT_DIR "/collate-%1.png").arg(checked ? "on" : "off"));
        const TRect bounds = Dialog->CollatedCopies->BoundsRect();
        // The check box is taken as 13 pixels square, left-aligned in the control.
        const int size = 13;
        const int left = bounds.left;
        // It is centred vertically: bounds from 100 to 117 give top = 100 + (17 - 13) / 2 = 102.
        const int top = bounds.top + (bounds.bottom - bounds.top - size) / 2;
        // Counts pixels of the half-open rectangle [x0,x1)×[y0,y1). Dark means every channel is
        // below 80, white means every channel is above 240.
        const auto tally = [&](int x0, int y0, int x1, int y1) {
            Count count;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    ++count.All;
                    if (c.red() < 80 && c.green() < 80 && c.blue() < 80)
                        ++count.Dark;
                    if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                        ++count.White;
                }
            return count;
        };
        // The inside skips the one-pixel frame, which leaves 11×11 = 121 pixels.
        const Count inside = tally(left + 1, top + 1, left + size - 1, top + size - 1);
        // This is the top frame row, 13 pixels; none may be white.
        const Count edge = tally(left, top, left + size, top + 1);
        EXPECT_EQ(edge.White, 0) << "the box has a frame";
        if (checked) {
            // With 121 pixels inside, a tick needs 10 to 40 dark pixels and at least 60 white
            // ones.
            EXPECT_GE(inside.Dark, 10) << "a tick shows";
            EXPECT_LE(inside.Dark, inside.All / 3) << "the tick does not fill the box";
            EXPECT_GE(inside.White, inside.All / 2);
        } else {
            EXPECT_EQ(inside.Dark, 0);
            EXPECT_EQ(inside.White, inside.All) << "an empty white box";
        }
    }
}

} // namespace
