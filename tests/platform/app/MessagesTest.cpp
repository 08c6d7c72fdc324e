/*
 * Tests the posted-message queue and direct sending. It covers posting order, dispatch counts, the
 * results of SendMessage, dropped messages to freed targets, handle lookup, reentrant dispatch,
 * delivery from the Qt event loop, WndProc overrides with chained handlers, and exceptions in
 * handlers. TRecorder appends each message it handles to a log shared between recorders, so one
 * vector shows the order across targets. The fixture dispatches before and after each test so that
 * no message from elsewhere is left waiting in the queue.
 */
#include "platform/app/Messages.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One logged message, where Target is the recorder's id; the defaulted equality lets a whole log
// be compared with an expected vector.
struct TReceived {
    int Target;
    unsigned Msg;
    WPARAM WParam;
    LPARAM LParam;

    bool operator==(const TReceived&) const = default;
};

// Records every message it receives in a shared log; a few numbers have handlers.
class TRecorder : public TMessageTarget {
public:
    TRecorder(int id, std::vector<TReceived>& log) : FId(id), FLog(log)
    {
        // WM_USER + 1 is logged and answered with the sum, so WParam 40 and LParam 2 give 42.
        SetMessageHandler(WM_USER + 1, [this](TMessage& m) {
            Record(m);
            m.Result = static_cast<LRESULT>(m.WParam + m.LParam);
        });
    }

    // An optional hook run after each logged message; tests use it to post, dispatch, free or
    // throw from inside a handler.
    std::function<void(TMessage&)> OnMessage;

protected:
    void DefaultHandler(TMessage& m) override { Record(m); }

private:
    void Record(TMessage& m)
    {
        FLog.push_back({FId, m.Msg, m.WParam, m.LParam});
        if (OnMessage)
            OnMessage(m);
    }

    int FId;
    // A reference to the caller's log, which must outlive the recorder.
    std::vector<TReceived>& FLog;
};

class Messages : public ::testing::Test {
protected:
    void SetUp() override { DispatchPostedMessages(); }
    void TearDown() override { DispatchPostedMessages(); }

    std::vector<TReceived> Log;
};

TEST_F(Messages, PostedMessagesArriveInPostingOrderOnlyWhenDispatched)
{
    TRecorder a(1, Log), b(2, Log);
    EXPECT_TRUE(PostMessage(&a, WM_USER, 10, -1));
    // A target can be addressed by pointer or by its handle, and both kinds of post go into the
    // same queue.
    EXPECT_TRUE(PostMessage(b.MessageHandle(), WM_USER + 4, 0, 0));
    EXPECT_TRUE(PostMessage(&a, WM_USER + 13, 0, 123456789));
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(PostedMessageCount(), 3);

    EXPECT_EQ(DispatchPostedMessages(), 3);
    const std::vector<TReceived> expected
        = {{1, WM_USER, 10, -1}, {2, WM_USER + 4, 0, 0}, {1, WM_USER + 13, 0, 123456789}};
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(PostedMessageCount(), 0);
}

TEST_F(Messages, SentMessageIsHandledAtOnceAndReturnsItsResult)
{
    TRecorder a(1, Log);
    PostMessage(&a, WM_USER, 0, 0);
    EXPECT_EQ(SendMessage(&a, WM_USER + 1, 40, 2), 42);
    // Sending to the handle works like sending to the pointer: 1 + 1 gives 2.
    EXPECT_EQ(SendMessage(a.MessageHandle(), WM_USER + 1, 1, 1), 2);
    // The posted message is still waiting: sending bypasses the queue.
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0].Msg, WM_USER + 1);
    EXPECT_EQ(PostedMessageCount(), 1);
    // A message without a handler reaches DefaultHandler and gives 0.
    EXPECT_EQ(SendMessage(&a, WM_USER + 7, 5, 5), 0);
    EXPECT_EQ(Log.back(), (TReceived{1, WM_USER + 7, 5, 5}));
}

TEST_F(Messages, MessageToFreedTargetIsDropped)
{
    auto a = std::make_unique<TRecorder>(1, Log);
    TRecorder b(2, Log);
    const TMessageHandle handleA = a->MessageHandle();
    PostMessage(a.get(), WM_USER, 1, 0);
    PostMessage(&b, WM_USER, 2, 0);
    PostMessage(a.get(), WM_USER, 3, 0);
    // Freeing a before dispatch drops both of its queued messages, so the dispatch count includes
    // only b's message.
    a.reset();

    EXPECT_EQ(DispatchPostedMessages(), 1);
    EXPECT_EQ(Log, (std::vector<TReceived>{{2, WM_USER, 2, 0}}));
    EXPECT_EQ(TMessageTarget::FromHandle(handleA), nullptr);
    EXPECT_FALSE(PostMessage(handleA, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(handleA, WM_USER + 1, 1, 1), 0);
}

TEST_F(Messages, TargetFreedByAnEarlierMessageGetsNoMoreMessages)
{
    auto a = std::make_unique<TRecorder>(1, Log);
    TRecorder b(2, Log);
    // b's handler frees a before a's queued message comes up; that message is then skipped and not
    // counted.
    b.OnMessage = [&](TMessage&) { a.reset(); };
    PostMessage(&b, WM_USER, 0, 0);
    PostMessage(a.get(), WM_USER, 0, 0);
    EXPECT_EQ(DispatchPostedMessages(), 1);
    EXPECT_EQ(Log, (std::vector<TReceived>{{2, WM_USER, 0, 0}}));
}

TEST_F(Messages, NoTargetMeansNothingPostedOrSent)
{
    EXPECT_FALSE(PostMessage(static_cast<const TMessageTarget*>(nullptr), WM_USER, 0, 0));
    EXPECT_FALSE(PostMessage(TMessageHandle{0}, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(static_cast<TMessageTarget*>(nullptr), WM_USER, 0, 0), 0);
    EXPECT_EQ(PostedMessageCount(), 0);
}

TEST_F(Messages, HandlesAreUniqueAndFindTheirTarget)
{
    TRecorder a(1, Log);
    TMessageHandle freed = 0;
    {
        TRecorder gone(2, Log);
        freed = gone.MessageHandle();
    }
    TRecorder b(3, Log);
    EXPECT_NE(a.MessageHandle(), 0u);
    // The handle of a freed target is not handed out again to a later one.
    EXPECT_NE(b.MessageHandle(), freed);
    EXPECT_NE(a.MessageHandle(), b.MessageHandle());
    EXPECT_EQ(TMessageTarget::FromHandle(a.MessageHandle()), &a);
    EXPECT_EQ(TMessageTarget::FromHandle(b.MessageHandle()), &b);
    EXPECT_EQ(TMessageTarget::FromHandle(freed), nullptr);
}

TEST_F(Messages, MessagesPostedByHandlersWaitForTheNextDispatch)
{
    TRecorder a(1, Log);
    // Each handled message posts the next WParam, up to 3. A dispatch delivers only what was
    // queued when it started, so each call here delivers exactly one message.
    a.OnMessage = [&](TMessage& m) {
        if (m.WParam < 3)
            PostMessage(&a, WM_USER, m.WParam + 1, 0);
    };
    PostMessage(&a, WM_USER, 0, 0);
    EXPECT_EQ(DispatchPostedMessages(), 1);
    EXPECT_EQ(DispatchPostedMessages(), 1);
    EXPECT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[1].WParam, 1u);
}

TEST_F(Messages, ReentrantDispatchDeliversEachMessageOnceInOrder)
{
    TRecorder a(1, Log);
    a.OnMessage = [&](TMessage& m) {
        // Dispatching again inside the handler of message 1 delivers messages 2 to 4 there, and
        // the outer dispatch must not deliver them a second time.
        if (m.WParam == 1)
            DispatchPostedMessages();
    };
    for (WPARAM i = 1; i <= 4; ++i)
        PostMessage(&a, WM_USER, i, 0);
    DispatchPostedMessages();
    std::vector<WPARAM> order;
    for (const TReceived& r : Log)
        order.push_back(r.WParam);
    EXPECT_EQ(order, (std::vector<WPARAM>{1, 2, 3, 4}));
}

TEST_F(Messages, EventLoopDeliversPostedMessages)
{
    TRecorder a(1, Log);
    PostMessage(&a, WM_USER + 2, 7, 8);
    // Processing Qt events is enough to deliver a posted message, without calling
    // DispatchPostedMessages.
    QCoreApplication::processEvents();
    EXPECT_EQ(Log, (std::vector<TReceived>{{1, WM_USER + 2, 7, 8}}));
    EXPECT_EQ(PostedMessageCount(), 0);
}

// A derived class intercepts in WndProc and chains its handler to the inherited one.
class TDerived : public TRecorder {
public:
    TDerived(std::vector<TReceived>& log, std::vector<std::string>& trace) : TRecorder(9, log), FTrace(trace)
    {
        // SetMessageHandler returns the handler it replaces; the new handler calls it first and
        // then multiplies its result by 10.
        FInherited = SetMessageHandler(WM_USER + 1, [this](TMessage& m) {
            FTrace.push_back("derived");
            FInherited(m);
            m.Result *= 10;
        });
    }

    void WndProc(TMessage& m) override
    {
        // WM_SIZE is answered here and never reaches the handlers or DefaultHandler, so it is not
        // logged.
        if (m.Msg == WM_SIZE) {
            FTrace.push_back("size");
            m.Result = -1;
            return;
        }
        TRecorder::WndProc(m);
    }

private:
    std::vector<std::string>& FTrace;
    TMessageHandler FInherited;
};

TEST_F(Messages, DerivedTargetsOverrideWndProcAndChainHandlers)
{
    std::vector<std::string> trace;
    TDerived d(Log, trace);
    // The inherited handler gives 2 + 3 = 5, and the derived handler turns that into 50.
    EXPECT_EQ(SendMessage(&d, WM_USER + 1, 2, 3), 50);
    EXPECT_EQ(SendMessage(&d, WM_SIZE, 0, 0), -1);
    EXPECT_EQ(trace, (std::vector<std::string>{"derived", "size"}));
    EXPECT_EQ(Log, (std::vector<TReceived>{{9, WM_USER + 1, 2, 3}}));
}

TEST_F(Messages, HandlerExceptionIsShownAndDeliveryGoesOn)
{
    TScriptedDialogs dialogs;
    TRecorder a(1, Log);
    a.OnMessage = [](TMessage& m) {
        // Message 1 throws a conversion error, message 2 aborts silently and message 3 sets a
        // result. All three are dispatched and logged, but only the conversion error is shown.
        if (m.WParam == 1)
            throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
        if (m.WParam == 2)
            Abort();
        m.Result = 5;
    };
    PostMessage(&a, WM_USER, 1, 0);
    PostMessage(&a, WM_USER, 2, 0);
    PostMessage(&a, WM_USER, 3, 0);
    EXPECT_EQ(DispatchPostedMessages(), 3);
    EXPECT_EQ(Log.size(), 3u);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Kind, TDialogKind::Exception);
    EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("'x' is not a valid integer value"));

    // A sent message whose handler throws returns 0 and its exception is shown as well.
    EXPECT_EQ(SendMessage(&a, WM_USER, 1, 0), 0);
    EXPECT_EQ(dialogs.Requests().size(), 2u);
}

} // namespace
