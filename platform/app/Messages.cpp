// Base of everything that receives messages.
#include "platform/app/Messages.h"

#include "platform/app/Application.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

// Target is a handle, not a pointer, so a target freed while the message waits is found missing at
// delivery. Sequence grows with every post.
struct TPostedMessage {
    std::uint64_t Sequence;
    TMessageHandle Target;
    TMessage Message;
};

// Process-wide state shared by every target and by the post, send and dispatch functions. Handles
// start at 1 because 0 means no target.
struct TMessageState {
    std::unordered_map<TMessageHandle, TMessageTarget*> Targets;
    TMessageHandle NextHandle = 1;
    std::deque<TPostedMessage> Queue;
    std::uint64_t NextSequence = 1;
    // Stays true while a queued wake call is outstanding, so a burst of posts queues just one
    // call.
    bool WakePending = false;
};

TMessageState& State()
{
    static TMessageState state;
    return state;
}

// A handler's exception ends at the delivery boundary, as with any window procedure:
// the application's exception handler gets it and the sender or the queue goes on.
void Deliver(TMessageTarget& target, TMessage& message)
{
    try {
        target.WndProc(message);
    } catch (...) {
        // dynamic_cast gives nullptr as sender when the target is not also a TObject.
        Application->HandleException(dynamic_cast<TObject*>(&target));
    }
}

// Lets a running event loop (a modal dialog's included) deliver the queue too.
void WakeEventLoop()
{
    TMessageState& state = State();
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object nothing is queued here; the messages wait for an explicit
    // DispatchPostedMessages, such as the one in ProcessMessages.
    if (state.WakePending || app == nullptr)
        return;
    state.WakePending = true;
    QMetaObject::invokeMethod(
        app,
        [] {
            // Cleared before dispatching, so a message posted by a handler during this pass queues
            // a fresh wake.
            State().WakePending = false;
            DispatchPostedMessages();
        },
        Qt::QueuedConnection);
}

} // namespace

TMessageTarget::TMessageTarget()
{
    TMessageState& state = State();
    // Handles only increase, so a handle is never reused. A stale handle therefore cannot reach a
    // newer target.
    FMessageHandle = state.NextHandle++;
    state.Targets.emplace(FMessageHandle, this);
}

// After this, FromHandle returns nullptr, so messages still queued for this target are dropped at
// dispatch.
TMessageTarget::~TMessageTarget() { State().Targets.erase(FMessageHandle); }

void TMessageTarget::WndProc(TMessage& message) { Dispatch(message); }

void TMessageTarget::Dispatch(TMessage& message)
{
    const auto it = std::find_if(
        FHandlers.begin(), FHandlers.end(), [&](const auto& entry) { return entry.first == message.Msg; });
    if (it != FHandlers.end()) {
        // A copy: the handler may replace itself while it runs.
        const TMessageHandler handler = it->second;
        handler(message);
    } else {
        DefaultHandler(message);
    }
}

void TMessageTarget::DefaultHandler(TMessage&) {}

TMessageTarget* TMessageTarget::FromHandle(TMessageHandle handle)
{
    const TMessageState& state = State();
    const auto it = state.Targets.find(handle);
    return it == state.Targets.end() ? nullptr : it->second;
}

// Only the first entry for msg is looked at. An empty handler removes the registration, and the
// return value is the handler it replaced.
TMessageHandler TMessageTarget::SetMessageHandler(unsigned msg, TMessageHandler handler)
{
    const auto it
        = std::find_if(FHandlers.begin(), FHandlers.end(), [&](const auto& entry) { return entry.first == msg; });
    if (it == FHandlers.end()) {
        if (handler)
            FHandlers.emplace_back(msg, std::move(handler));
        return {};
    }
    TMessageHandler previous = std::move(it->second);
    if (handler)
        it->second = std::move(handler);
    else
        FHandlers.erase(it);
    return previous;
}

bool PostMessage(TMessageHandle target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (TMessageTarget::FromHandle(target) == nullptr)
        return false;
    TMessageState& state = State();
    state.Queue.push_back({state.NextSequence++, target, TMessage{msg, wParam, lParam, 0}});
    WakeEventLoop();
    return true;
}

bool PostMessage(const TMessageTarget* target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    return target != nullptr && PostMessage(target->MessageHandle(), msg, wParam, lParam);
}

LRESULT SendMessage(TMessageHandle target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(TMessageTarget::FromHandle(target), msg, wParam, lParam);
}

LRESULT SendMessage(TMessageTarget* target, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    if (target == nullptr)
        return 0;
    TMessage message{msg, wParam, lParam, 0};
    Deliver(*target, message);
    return message.Result;
}

int DispatchPostedMessages()
{
    TMessageState& state = State();
    // Example: with messages 1 and 2 queued, limit is 3. A message a handler posts meanwhile gets
    // sequence 3 and waits for the next call.
    const std::uint64_t limit = state.NextSequence;
    int delivered = 0;
    // A handler may dispatch re-entrantly, so the queue is read afresh every time.
    while (!state.Queue.empty() && state.Queue.front().Sequence < limit) {
        // The message is copied and popped before delivery, so a re-entrant dispatch cannot
        // deliver it a second time.
        TPostedMessage posted = state.Queue.front();
        state.Queue.pop_front();
        // Messages whose target is gone are popped but not counted.
        if (TMessageTarget* target = TMessageTarget::FromHandle(posted.Target)) {
            Deliver(*target, posted.Message);
            ++delivered;
        }
    }
    return delivered;
}

int PostedMessageCount() { return static_cast<int>(State().Queue.size()); }
