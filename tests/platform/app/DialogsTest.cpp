/*
 * Tests MessageBox, MessageDlg, ShowMessage and ShowException. It covers which buttons and icon a
 * set of flags gives, the caption for each dialog type, the fixed order of the answer buttons, and
 * the refusal of input these functions do not accept. Most tests install a TScriptedDialogs, which
 * records each request and answers questions from a queue that Answer fills. The BuiltInDialogs
 * fixture sets the service to null to get a real QMessageBox, and uses a zero-delay timer to act
 * on the box once it is shown modally.
 */
#include "platform/app/Dialogs.h"

#include "platform/app/Application.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One flags value, with the answers its box must offer in the given order and the icon it must
// show.
struct TBoxCase {
    unsigned Flags;
    std::vector<int> Answers;
    TDialogIcon Icon;
};

TEST(Dialogs, MessageBoxFlagsGiveButtonsAndIcon)
{
    const TBoxCase cases[] = {
        {MB_OK, {IDOK}, TDialogIcon::None},
        {MB_OKCANCEL | MB_ICONWARNING, {IDOK, IDCANCEL}, TDialogIcon::Warning},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDYES, IDNO, IDCANCEL}, TDialogIcon::Question},
        {MB_YESNO | MB_ICONSTOP, {IDYES, IDNO}, TDialogIcon::Error},
        {MB_OK | MB_ICONINFORMATION, {IDOK}, TDialogIcon::Information},
    };
    for (const TBoxCase& c : cases) {
        SCOPED_TRACE(c.Flags);
        TScriptedDialogs dialogs;
        // Only boxes with more than one button need a queued answer; the single-OK case expects
        // IDOK with nothing queued.
        if (c.Answers.size() > 1)
            dialogs.Answer(c.Answers.back());
        EXPECT_EQ(MessageBox(QStringLiteral("Text"), QStringLiteral("Caption?"), c.Flags), c.Answers.back());
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        const TDialogRequest& r = dialogs.Requests()[0];
        EXPECT_EQ(r.Kind, TDialogKind::MessageBox);
        EXPECT_EQ(r.Text, QStringLiteral("Text"));
        EXPECT_EQ(r.Caption, QStringLiteral("Caption?"));
        // The offered answers must match the case exactly, for example IDYES, IDNO, IDCANCEL for
        // MB_YESNOCANCEL.
        EXPECT_EQ(r.Answers, c.Answers);
        EXPECT_EQ(r.Icon, c.Icon);
        // The one box has used up every queued answer.
        EXPECT_EQ(dialogs.PendingAnswers(), 0);
    }
}

TEST(Dialogs, UnsupportedMessageBoxFlagsAreRefused)
{
    TScriptedDialogs dialogs;
    // Each of these flag values throws before any dialog is requested, as the empty Requests check
    // afterwards shows.
    for (const unsigned flags : {0x02u, 0x05u, 0x06u, 0x50u, MB_YESNO | 0x100u}) {
        SCOPED_TRACE(flags);
        EXPECT_THROW(MessageBox(QStringLiteral("t"), QStringLiteral("c"), flags), EInvalidArgument);
    }
    EXPECT_TRUE(dialogs.Requests().empty());
}

struct TDlgCase {
    TMsgDlgType Type;
    QString Caption;
    TDialogIcon Icon;
};

TEST(Dialogs, MessageDlgCaptionAndIconFollowItsType)
{
    const TDlgCase cases[] = {
        {mtWarning, QStringLiteral("Warning"), TDialogIcon::Warning},
        {mtError, QStringLiteral("Error"), TDialogIcon::Error},
        {mtInformation, QStringLiteral("Information"), TDialogIcon::Information},
        {mtConfirmation, QStringLiteral("Confirm"), TDialogIcon::Question},
        {mtCustom, Application->Title(), TDialogIcon::None},
    };
    for (const TDlgCase& c : cases) {
        TScriptedDialogs dialogs;
        EXPECT_EQ(MessageDlg(QStringLiteral("Done."), c.Type, {mbOK}), mrOk);
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Kind, TDialogKind::MessageDlg);
        EXPECT_EQ(dialogs.Requests()[0].Caption, c.Caption);
        EXPECT_EQ(dialogs.Requests()[0].Icon, c.Icon);
    }
}

TEST(Dialogs, MessageDlgButtonsComeInFixedOrder)
{
    TScriptedDialogs dialogs;
    dialogs.Answer(mrCancel);
    // Buttons passed in any order appear as Yes, No, OK, Cancel.
    EXPECT_EQ(MessageDlg(QStringLiteral("q"), mtConfirmation, {mbCancel, mbOK, mbNo, mbYes}), mrCancel);
    EXPECT_EQ(dialogs.Requests()[0].Answers, (std::vector<int>{mrYes, mrNo, mrOk, mrCancel}));
    // An empty button set is refused, and so is a type value that MessageDlg does not accept.
    EXPECT_THROW(MessageDlg(QStringLiteral("q"), mtWarning, {}), EInvalidArgument);
    EXPECT_THROW(MessageDlg(QStringLiteral("q"), static_cast<TMsgDlgType>(7), {mbOK}), EInvalidArgument);
}

TEST(Dialogs, ScriptedAnswersAreUsedInOrderAndEveryDialogIsRecorded)
{
    TScriptedDialogs dialogs;
    dialogs.Answer(IDNO);
    dialogs.Answer(IDYES);
    // ShowMessage takes no queued answer, so the two queued answers go to the two boxes in turn.
    ShowMessage(QStringLiteral("Notice"));
    EXPECT_EQ(MessageBox(QStringLiteral("First"), QStringLiteral("Delete?"), MB_YESNO), IDNO);
    EXPECT_EQ(MessageBox(QStringLiteral("Second"), QStringLiteral("Delete?"), MB_YESNO), IDYES);

    const auto& r = dialogs.Requests();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Kind, TDialogKind::ShowMessage);
    EXPECT_EQ(r[0].Text, QStringLiteral("Notice"));
    EXPECT_EQ(r[0].Caption, Application->Title());
    EXPECT_EQ(r[1].Text, QStringLiteral("First"));
    EXPECT_EQ(r[2].Text, QStringLiteral("Second"));
}

TEST(Dialogs, QuestionWithoutScriptedAnswerFailsNamingTheDialog)
{
    TScriptedDialogs dialogs;
    try {
        // A box with three buttons and nothing queued throws, and the exception message names both
        // the caption and the text of that box.
        MessageBox(QStringLiteral("Abort now?"), QStringLiteral("Abort Report?"), MB_YESNOCANCEL);
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Abort Report?")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Abort now?")));
    }
    // The unanswered box is still recorded.
    EXPECT_EQ(dialogs.Requests().size(), 1u);
}

TEST(Dialogs, ScriptedAnswerThatIsNoButtonOfTheDialogFails)
{
    TScriptedDialogs dialogs;
    dialogs.Answer(IDOK);
    dialogs.Answer(IDNO);
    // IDOK is not a button of a Yes/No box, so the first question throws.
    EXPECT_THROW(MessageBox(QStringLiteral("t"), QStringLiteral("c"), MB_YESNO), EInvalidOperation);
    // The wrong answer was used up; the next question takes the next one.
    EXPECT_EQ(MessageBox(QStringLiteral("t"), QStringLiteral("c"), MB_YESNO), IDNO);
}

TEST(Dialogs, NestedScriptedServicesRestoreTheOuterOne)
{
    TScriptedDialogs outer;
    {
        // The inner service takes over while it lives and gives the outer one back when it is
        // destroyed, so the outer one records only the later message.
        TScriptedDialogs inner;
        ShowMessage(QStringLiteral("inner"));
        EXPECT_EQ(inner.Requests().size(), 1u);
    }
    ShowMessage(QStringLiteral("outer"));
    ASSERT_EQ(outer.Requests().size(), 1u);
    EXPECT_EQ(outer.Requests()[0].Text, QStringLiteral("outer"));
}

TEST(Dialogs, ShowExceptionShowsMessagesButNotTheSilentAbort)
{
    TScriptedDialogs dialogs;
    ShowException(EAbort(QStringLiteral("Operation aborted")));
    EXPECT_TRUE(dialogs.Requests().empty());
    ShowException(EReadError(QStringLiteral("Stream read error")));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Kind, TDialogKind::Exception);
    EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("Stream read error"));
    EXPECT_EQ(dialogs.Requests()[0].Icon, TDialogIcon::Error);
}

// The built-in service shows a real message box; a timer plays the user.
class BuiltInDialogs : public ::testing::Test {
protected:
    // Passing null selects the built-in service; the previous service is kept here and put back in
    // TearDown.
    void SetUp() override { FPrevious = SetDialogService(nullptr); }
    void TearDown() override { SetDialogService(FPrevious); }

    static void WhenShown(std::function<void(QMessageBox&)> act)
    {
        // The timer fires once the modal box's own event loop is running, when activeModalWidget
        // is the box. act is captured by value because the timer fires after WhenShown has
        // returned.
        QTimer::singleShot(0, [act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            act(*box);
        });
    }

private:
    TDialogService* FPrevious = nullptr;
};

TEST_F(BuiltInDialogs, ClickedButtonGivesItsAnswer)
{
    WhenShown([](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Delete?"));
        EXPECT_EQ(box.text(), QStringLiteral("Are you sure?"));
        EXPECT_EQ(box.icon(), QMessageBox::Question);
        // The built-in Yes/No box has Yes as its default button.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox(QStringLiteral("Are you sure?"), QStringLiteral("Delete?"), MB_YESNO | MB_ICONQUESTION), IDNO);
}

TEST_F(BuiltInDialogs, ClosingTheBoxCountsAsCancelElseNo)
{
    // Closing the box gives IDCANCEL when Cancel is one of its buttons, IDNO for a Yes/No box, and
    // mrOk for a box with only OK.
    WhenShown([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(MessageBox(QStringLiteral("t"), QStringLiteral("c"), MB_YESNOCANCEL), IDCANCEL);
    WhenShown([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(MessageBox(QStringLiteral("t"), QStringLiteral("c"), MB_YESNO), IDNO);
    WhenShown([](QMessageBox& box) { box.reject(); });
    EXPECT_EQ(MessageDlg(QStringLiteral("t"), mtInformation, {mbOK}), mrOk);
}

} // namespace
