// Base of everything that receives messages.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Window messages by number: every message target owns a handle from a process-wide
// table; posted messages hold that handle, so a target freed before delivery is never
// reached and its messages are dropped.

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The handle of a message target; 0 is no target. Handles are never reused.
using TMessageHandle = std::uint64_t;

inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_ERASEBKGND = 0x0014;
inline constexpr unsigned WM_GETDLGCODE = 0x0087;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
inline constexpr unsigned WM_HSCROLL = 0x0114;
inline constexpr unsigned WM_VSCROLL = 0x0115;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_LBUTTONUP = 0x0202;
inline constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
inline constexpr unsigned WM_USER = 0x0400;

struct TMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using TMessageHandler = std::function<void(TMessage&)>;

// Base of everything that receives messages. It is independent of the component
// model so that controls, forms and reports can all mix it in; a target can receive
// messages from construction on, whether or not it is ever shown.
class TMessageTarget {
public:
    TMessageTarget();
    TMessageTarget(const TMessageTarget&) = delete;
    TMessageTarget& operator=(const TMessageTarget&) = delete;
    virtual ~TMessageTarget();

    TMessageHandle MessageHandle() const { return FMessageHandle; }

    // Entry of every delivered message; overrides call the inherited WndProc for the
    // messages they do not consume.
    virtual void WndProc(TMessage& message);
    // Calls the handler registered for the message's number, else DefaultHandler.
    void Dispatch(TMessage& message);
    // Messages without a handler end here; the base leaves Result at 0.
    virtual void DefaultHandler(TMessage& message);

    // The target with this handle, or nullptr when it is gone.
    static TMessageTarget* FromHandle(TMessageHandle handle);

protected:
    // Registers the handler of one message number and returns the one it replaces
    // (empty when none), so a derived class can still call the inherited handler.
    TMessageHandler SetMessageHandler(unsigned msg, TMessageHandler handler);

private:
    TMessageHandle FMessageHandle;
    std::vector<std::pair<unsigned, TMessageHandler>> FHandlers;
};

// Queues a message for the target; false when there is no such target. Queued
// messages are delivered in posting order by DispatchPostedMessages and by any
// running event loop.
bool PostMessage(TMessageHandle target, unsigned msg, WPARAM wParam, LPARAM lParam);
bool PostMessage(const TMessageTarget* target, unsigned msg, WPARAM wParam, LPARAM lParam);

// Delivers a message at once and returns its Result; 0 when there is no such target.
// An exception of the handler goes to the application's exception handler, not to
// the sender.
LRESULT SendMessage(TMessageHandle target, unsigned msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(TMessageTarget* target, unsigned msg, WPARAM wParam, LPARAM lParam);

// Delivers the messages that were queued when it was called; messages posted by their
// handlers wait for the next call, so a handler that posts again cannot starve the
// caller. Messages to freed targets are dropped. Returns the number delivered.
int DispatchPostedMessages();

// Number of messages waiting in the queue (including those to freed targets).
int PostedMessageCount();
