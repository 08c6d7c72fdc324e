/*
 * Tests the overflow question dialog TKemFastAskForm: its captions and starting choice, how each
 * way of closing it sets Canceled, and whether its texts and buttons fit inside the window at 96
 * and 120 pixels per inch. SetUp gives each test a new dialog owned by Application, and TearDown
 * frees it. Tests that need a modal run go through Answer. Answer installs a modal handler that
 * receives the dialog in place of a user and acts on it, then puts back the handler that was there
 * before.
 */
#include "designer/KemFAsk.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/controls/StdCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/DesignScreenshots.h"
#include "tests/support/QStringPrinter.h"

#include <QImage>
#include <QScopeGuard>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class KemFAskTest : public ::testing::Test {
protected:
    void SetUp() override { Ask.reset(new TKemFastAskForm(Application)); }
    void TearDown() override { Ask.reset(); }

    // Shows the question modally and answers it with answer.
    void Answer(const std::function<void(TKemFastAskForm&)>& answer)
    {
        // ShowModal hands the form to this handler instead of running a real modal loop. The
        // reference dynamic_cast throws std::bad_cast if any other form is shown while the handler
        // is installed.
        const TModalHandler previous
            = SetModalHandler([&](TCustomForm& form) { answer(dynamic_cast<TKemFastAskForm&>(form)); });
        Ask->ShowModal();
        // The earlier handler is put back once ShowModal returns, so later modal forms in the
        // process are not answered by this test's lambda.
        SetModalHandler(previous);
    }

    // The dialog under test; each reset frees the previous dialog before the next one is made.
    TObjectPtr<TKemFastAskForm> Ask;
};

} // namespace

TEST_F(KemFAskTest, TheQuestionOffersFourChoicesWithWrapFirst)
{
    EXPECT_EQ(Ask->Caption(), QStringLiteral("Kem Reporter"));
    EXPECT_EQ(Ask->BorderStyle(), bsDialog);
    EXPECT_EQ(Ask->Position(), poScreenCenter);
    EXPECT_EQ(Ask->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(Ask->Font()->Height(), -13);
    EXPECT_EQ(Ask->Label1->Caption(), QStringLiteral("Labels will be placed beyond the printable width."));
    EXPECT_EQ(Ask->Label2->Caption(), QStringLiteral("Choose one of the following options."));
    // The four radio buttons with their expected captions and states: only Wrap starts checked, so
    // Wrap is the answer when nobody changes the choice.
    const struct {
        TRadioButton* Button;
        const char* Caption;
        bool Checked;
    } choices[] = {
        {Ask->Wrap, "Wrap labels?", true},
        {Ask->Shrink, "Shrink labels to fit?", false},
        {Ask->Delete, "Delete excess labels?", false},
        {Ask->Ignore, "Ignore?", false},
    };
    for (const auto& c : choices) {
        EXPECT_EQ(c.Button->Caption(), QLatin1String(c.Caption));
        EXPECT_EQ(c.Button->Checked(), c.Checked) << c.Caption;
    }
    EXPECT_EQ(Ask->OkBtn->Caption(), QStringLiteral("Ok"));
    EXPECT_TRUE(Ask->OkBtn->Default());
    EXPECT_EQ(Ask->CancelBtn->Caption(), QStringLiteral("Cancel"));
    EXPECT_TRUE(Ask->CancelBtn->Cancel());
    // A new question starts out canceled; the next test checks that only Ok clears this.
    EXPECT_TRUE(Ask->Canceled);
    // The client area ends 15 pixels right of and below Cancel.
    EXPECT_EQ(Ask->ClientWidth(), Ask->CancelBtn->Left() + Ask->CancelBtn->Width() + 15);
    EXPECT_EQ(Ask->ClientHeight(), Ask->CancelBtn->Top() + Ask->CancelBtn->Height() + 15);
}

// Only "Ok" answers; Cancel and any other way of closing a new question cancel.
TEST_F(KemFAskTest, OnlyOkClearsCanceled)
{
    // Each case closes the dialog in a different way and gives the Canceled value that must remain
    // afterwards.
    const struct {
        const char* Name;
        std::function<void(TKemFastAskForm&)> Close;
        bool Canceled;
    } cases[] = {
        {"Ok", [](TKemFastAskForm& f) { f.OkBtn->Click(); }, false},
        {"Cancel", [](TKemFastAskForm& f) { f.CancelBtn->Click(); }, true},
        {"closed", [](TKemFastAskForm& f) { f.Close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new dialog for each case, so Canceled starts true again and no choice from an earlier
        // case carries over.
        Ask.reset(new TKemFastAskForm(Application));
        Answer([&](TKemFastAskForm& f) {
            // Shrink is checked before closing. This shows that the choice survives every way of
            // closing, and that Wrap is unchecked because the four buttons act as one group.
            f.Shrink->SetChecked(true);
            c.Close(f);
        });
        EXPECT_EQ(Ask->Canceled, c.Canceled);
        // However the modal run ended, the dialog must be hidden afterwards.
        EXPECT_FALSE(Ask->Visible());
        EXPECT_TRUE(Ask->Shrink->Checked());
        EXPECT_FALSE(Ask->Wrap->Checked()) << "the choices are one group";
    }
}

// The question's texts are whole at the usual screen resolutions: each label is as wide
// as its text measured in its font, each button as its widget asks, and the window holds
// them all.
TEST_F(KemFAskTest, EveryTextFitsTheWindowAt96And120PixelsPerInch)
{
    for (const int ppi : {96, 120}) {
        SCOPED_TRACE(ppi);
        // The guard sets the resolution back to 0 when the iteration ends, including when an
        // ASSERT leaves the test early, so the changed resolution does not carry into later tests.
        Screen->SetPixelsPerInch(ppi);
        const auto restore = qScopeGuard([] { Screen->SetPixelsPerInch(0); });
        // The dialog is made after the resolution is set, so it is built at that resolution.
        Ask.reset(new TKemFastAskForm(Application));
        // The dialog is shown so that its controls have widgets whose sizeHint can be asked for
        // below.
        Ask->Show();
        for (TLabel* label : {Ask->Label1, Ask->Label2}) {
            SCOPED_TRACE(label->Caption().toStdString());
            // The caption is measured in the label's own font on a recording DC made from the
            // screen device. The canvas lets go of the handle before DeleteDC, so it never holds a
            // freed DC.
            HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
            TCanvas canvas;
            canvas.SetHandle(dc);
            canvas.Font()->Assign(label->Font());
            const int text = canvas.TextWidth(label->Caption());
            canvas.SetHandle(nullptr);
            DeleteDC(dc);
            EXPECT_GE(label->Width(), text);
            EXPECT_LE(label->Left() + label->Width(), Ask->ClientWidth());
        }
        for (TWinControl* control : std::initializer_list<TWinControl*>{
                 Ask->Wrap, Ask->Shrink, Ask->Delete, Ask->Ignore, Ask->OkBtn, Ask->CancelBtn}) {
            SCOPED_TRACE(control->Name().toStdString());
            ASSERT_NE(control->Widget(), nullptr);
            // sizeHint is the width the Qt widget itself asks for to show its caption, so a
            // narrower control would cut its text.
            EXPECT_GE(control->Width(), control->Widget()->sizeHint().width());
            EXPECT_LE(control->Left() + control->Width(), Ask->ClientWidth());
            EXPECT_LE(control->Top() + control->Height(), Ask->ClientHeight());
        }
        // Saves one image per resolution, for example overflow-question-96.png; the expectation
        // fails if the file cannot be written.
        EXPECT_TRUE(Ask->GrabImage().save(DesignScreenshotPath(QStringLiteral("overflow-question-%1.png").arg(ppi))));
        Ask->Hide();
    }
}
