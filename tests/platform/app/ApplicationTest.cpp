/*
 * Tests the global Application object: exception reporting through the dialog service or an
 * OnException handler, the message pump, ownership of forms together with the main form, the title
 * and executable name, and ending the event loop. Each test has a TScriptedDialogs member, whose
 * Requests() lists the dialogs that were asked for. TearDown clears the handler and the title so
 * that no test leaves settings behind for the next one. Raise throws an exception and has
 * Application handle it from inside the catch block, as a failing handler would.
 */
#include "platform/app/Application.h"

#include "platform/app/Messages.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Application->SetOnException(nullptr);
        Application->SetTitle(QString());
    }

    // HandleException gets only the sender, so it has to be called inside the catch block, where
    // the exception in flight is still current; the sender is passed on to the OnException
    // handler.
    template <class E>
    static void Raise(const E& e, TObject* sender = nullptr)
    {
        try {
            throw e;
        } catch (...) {
            Application->HandleException(sender);
        }
    }

    TScriptedDialogs Dialogs;
};

TEST_F(ApplicationTest, HandleExceptionShowsTheMessageWithTheTitle)
{
    Application->SetTitle(QStringLiteral("Reports"));
    Raise(EConvertError(QStringLiteral("'abc' is not a valid integer value")));
    // A standard library exception is shown as well, with its what() text as the message.
    Raise(std::runtime_error("plain failure"));
    ASSERT_EQ(Dialogs.Requests().size(), 2u);
    EXPECT_EQ(Dialogs.Requests()[0].Kind, TDialogKind::Exception);
    EXPECT_EQ(Dialogs.Requests()[0].Text, QStringLiteral("'abc' is not a valid integer value"));
    EXPECT_EQ(Dialogs.Requests()[0].Caption, QStringLiteral("Reports"));
    EXPECT_EQ(Dialogs.Requests()[1].Text, QStringLiteral("plain failure"));
}

TEST_F(ApplicationTest, SilentAbortAndNoExceptionShowNothing)
{
    // EAbort is never shown, and calling HandleException with no exception in flight shows nothing
    // either.
    Raise(EAbort(QStringLiteral("Operation aborted")));
    Application->HandleException(nullptr);
    EXPECT_TRUE(Dialogs.Requests().empty());
}

TEST_F(ApplicationTest, OnExceptionReplacesTheMessageButNotForTheSilentAbort)
{
    std::vector<QString> seen;
    TObject* seenSender = nullptr;
    Application->SetOnException(TApplication::TExceptionEvent([&](TObject* sender, const Exception& e) {
        seenSender = sender;
        seen.push_back(e.Message());
    }));
    // A real component is used as the sender, so the test can check that the handler gets this
    // same pointer.
    TComponent sender(nullptr);
    Raise(EReadError(QStringLiteral("Stream read error")), &sender);
    // The abort does not reach the handler, so seen keeps a single entry and no dialog appears.
    Raise(EAbort(QStringLiteral("Operation aborted")));
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("Stream read error")}));
    EXPECT_EQ(seenSender, &sender);
    EXPECT_TRUE(Dialogs.Requests().empty());
}

TEST_F(ApplicationTest, ExceptionOfOnExceptionIsShownInstead)
{
    // When the handler throws, its own exception replaces the one it was given in the single
    // dialog that is shown.
    Application->SetOnException(TApplication::TExceptionEvent(
        [](TObject*, const Exception&) { throw EInvalidOperation(QStringLiteral("handler broke")); }));
    Raise(EReadError(QStringLiteral("Stream read error")));
    ASSERT_EQ(Dialogs.Requests().size(), 1u);
    EXPECT_EQ(Dialogs.Requests()[0].Text, QStringLiteral("handler broke"));
}

TEST_F(ApplicationTest, ProcessMessagesDeliversPostedMessagesAndWindowEvents)
{
    struct TTarget : TMessageTarget {
        std::vector<WPARAM> Got;
        void DefaultHandler(TMessage& m) override { Got.push_back(m.WParam); }
    } target;
    bool timerFired = false;
    // A zero-delay timer shows that ProcessMessages also runs pending Qt events, not only posted
    // messages.
    QTimer::singleShot(0, [&] { timerFired = true; });
    // WParam runs 1, 2, 3, so Got shows both that every message arrived and the order they arrived
    // in.
    for (WPARAM i = 1; i <= 3; ++i)
        PostMessage(&target, WM_USER + 3, i, 0);
    Application->ProcessMessages();
    EXPECT_EQ(target.Got, (std::vector<WPARAM>{1, 2, 3}));
    EXPECT_TRUE(timerFired);
}

// A pump called without pause, as a record walk does, still lets due timers run and
// delivers every message posted between the calls.
TEST_F(ApplicationTest, BackToBackProcessMessagesStillFireTimersAndDeliverEveryMessage)
{
    struct TTarget : TMessageTarget {
        int Got = 0;
        void DefaultHandler(TMessage&) override { ++Got; }
    } target;
    bool timerFired = false;
    // A 2 ms timer falls due during the loop; the loop stops when the timer fires or after 5
    // seconds.
    QTimer::singleShot(2, [&] { timerFired = true; });
    QElapsedTimer clock;
    clock.start();
    int posted = 0;
    while (!timerFired && clock.elapsed() < 5000) {
        PostMessage(&target, WM_USER, 0, 0);
        ++posted;
        Application->ProcessMessages();
        // After each pump the count must equal the number posted so far (5 posted gives Got 5), so
        // no message is held back for a later call.
        ASSERT_EQ(target.Got, posted);
    }
    EXPECT_TRUE(timerFired);
}

TEST_F(ApplicationTest, HandlerExceptionsOfPostedMessagesReachOnException)
{
    // The target is both a component and a message target, so the sender reported to OnException
    // can be compared with it.
    struct TTarget : TComponent, TMessageTarget {
        TTarget() : TComponent(nullptr) {}
        void DefaultHandler(TMessage&) override { throw EListError(QStringLiteral("List index out of bounds (5)")); }
    } target;
    TObject* seenSender = nullptr;
    Application->SetOnException(
        TApplication::TExceptionEvent([&](TObject* sender, const Exception&) { seenSender = sender; }));
    PostMessage(&target, WM_USER, 0, 0);
    Application->ProcessMessages();
    EXPECT_EQ(seenSender, static_cast<TObject*>(&target));
}

TEST_F(ApplicationTest, OwnsFormsAndForgetsAFreedMainForm)
{
    // A component created with Application as owner becomes the last of Application's components.
    auto* form = new TComponent(Application);
    auto* other = new TComponent(nullptr);
    EXPECT_EQ(Application->Components(Application->ComponentCount() - 1), form);
    Application->SetMainForm(other);
    EXPECT_EQ(Application->MainForm(), other);
    // Freeing the main form clears MainForm even though Application does not own that form.
    Free(other);
    EXPECT_EQ(Application->MainForm(), nullptr);
    Application->SetMainForm(form);
    const int owned = Application->ComponentCount();
    Free(form);
    EXPECT_EQ(Application->MainForm(), nullptr);
    // Freeing an owned main form clears MainForm and also removes the form from Application's
    // components, leaving one fewer.
    EXPECT_EQ(Application->ComponentCount(), owned - 1);
}

TEST_F(ApplicationTest, TitleAndExeNameComeFromTheProgram)
{
    EXPECT_EQ(Application->ClassName(), QStringLiteral("TApplication"));
    // This check depends on the test binary being named test_platform_app.
    EXPECT_TRUE(Application->ExeName().endsWith(QStringLiteral("/test_platform_app")));
    EXPECT_EQ(Application->Title(), QStringLiteral("test_platform_app"));
    Application->SetTitle(QStringLiteral("My Reports"));
    EXPECT_EQ(Application->Title(), QStringLiteral("My Reports"));
    ShowMessage(QStringLiteral("hello"));
    EXPECT_EQ(Dialogs.Requests().back().Caption, QStringLiteral("My Reports"));
}

TEST_F(ApplicationTest, TerminateEndsTheEventLoop)
{
    // Terminate is called from inside exec; the watchdog exits with 1 after 5 seconds, so a loop
    // that never ends fails the check instead of hanging.
    QTimer::singleShot(0, [] { Application->Terminate(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(Application->Terminated());
}

} // namespace
