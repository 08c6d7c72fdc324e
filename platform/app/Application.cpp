// The application object.
#include "platform/app/Application.h"

#include "platform/app/Dialogs.h"
#include "platform/app/Messages.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtGlobal>

#include <chrono>
#include <exception>

namespace {

TApplication& TheApplication()
{
    static TApplication application(nullptr);
    return application;
}

void FreeApplicationForms()
{
    Application->SetMainForm(nullptr);
    Application->DestroyComponents();
}

// Hands the exception to handle as an Exception, whatever its type; the silent abort
// is dropped.
void WithException(const std::exception_ptr& thrown, const std::function<void(const Exception&)>& handle)
{
    try {
        std::rethrow_exception(thrown);
    } catch (const EAbort&) {
        // Silent by definition: nothing to show.
    } catch (const Exception& e) {
        handle(e);
    } catch (const std::exception& e) {
        handle(Exception(QString::fromUtf8(e.what())));
    } catch (...) {
        handle(Exception(QStringLiteral("Unknown exception")));
    }
}

// Polling the window system, timers and sockets costs a system call, and a walk over
// many records pumps after every one; so that pass runs at most once a millisecond,
// which no user can tell from every time.
bool WindowSystemPassDue()
{
    using Clock = std::chrono::steady_clock;
    static Clock::time_point last;
    const Clock::time_point now = Clock::now();
    if (now - last < std::chrono::milliseconds(1))
        return false;
    last = now;
    return true;
}

} // namespace

TApplication* const Application = [] {
    qAddPostRoutine(&FreeApplicationForms);
    return &TheApplication();
}();

KEM_CLASS_IMPL(TApplication) {}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance() != nullptr) {
        // Posted events (queued calls, zero timers) are delivered on every call.
        QCoreApplication::sendPostedEvents();
        if (WindowSystemPassDue())
            QCoreApplication::processEvents();
    }
    DispatchPostedMessages();
}

void TApplication::HandleException(TObject* sender) noexcept
{
    const std::exception_ptr thrown = std::current_exception();
    if (!thrown)
        return;
    try {
        WithException(thrown, [&](const Exception& e) {
            if (FOnException)
                FOnException(sender, e);
            else
                ShowException(e);
        });
    } catch (...) {
        // The handler itself failed: show that failure, and give up quietly only when
        // even showing is impossible.
        try {
            WithException(std::current_exception(), [&](const Exception& e) { ShowException(e); });
        } catch (...) {
            qCritical("An exception could not be shown");
        }
    }
}

void TApplication::ShowException(const Exception& e) { ::ShowException(e); }

void TApplication::Terminate()
{
    FTerminated = true;
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::quit();
}

void TApplication::SetMainForm(TComponent* form)
{
    if (form == FMainForm)
        return;
    if (FMainForm != nullptr)
        FMainForm->RemoveFreeNotification(this);
    FMainForm = form;
    if (FMainForm != nullptr)
        FMainForm->FreeNotification(this);
}

QString TApplication::Title() const
{
    if (!FTitle.isEmpty())
        return FTitle;
    return QFileInfo(ExeName()).completeBaseName();
}

QString TApplication::ExeName() const
{
    if (QCoreApplication::instance() != nullptr)
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FMainForm)
        FMainForm = nullptr;
}
