// Event properties: handlers bound to objects and named for streaming.
#pragma once

#include <QString>
#include <functional>
#include <utility>

class TObject;

// An event property's value: the handler to call and the name it is stored under.
// Calling an unassigned event does nothing. A handler bound from a form file or by
// name carries that name; one set from code without a name is not streamed.
template <class... Args>
class TEvent {
public:
    using TFunction = std::function<void(Args...)>;

    TEvent() = default;
    TEvent(std::nullptr_t) {}
    TEvent(TFunction fn, QString handlerName = {}) : FFunction(std::move(fn)), FHandlerName(std::move(handlerName)) {}
    // A method of obj, as a bound handler.
    template <class T>
    TEvent(T* obj, void (T::*method)(Args...), QString handlerName = {})
        : FFunction([obj, method](Args... args) { (obj->*method)(args...); }),
          FHandlerName(std::move(handlerName))
    {
    }

    bool Assigned() const { return static_cast<bool>(FFunction); }
    explicit operator bool() const { return Assigned(); }
    void operator()(Args... args) const
    {
        if (FFunction)
            FFunction(args...);
    }

    const TFunction& Function() const { return FFunction; }
    const QString& HandlerName() const { return FHandlerName; }

private:
    TFunction FFunction;
    QString FHandlerName;
};

using TNotifyEvent = TEvent<TObject*>;
