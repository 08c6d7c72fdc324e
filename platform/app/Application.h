// The application object.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"

#include <QString>

class Exception;

// The application object: owner of application-wide forms, message pump and the
// last stop of exceptions that nobody else handles.
class TApplication : public TComponent {
    KEM_CLASS(TApplication, TComponent)
public:
    using TExceptionEvent = TEvent<TObject*, const Exception&>;

    explicit TApplication(TComponent* owner);

    // Handles pending window-system events and delivers the posted messages.
    void ProcessMessages();

    // Called inside a catch block: the silent abort is dropped; any other exception
    // goes to OnException when assigned, else its message is shown. Nothing escapes,
    // not even an exception of OnException itself (that one is shown). Outside a catch
    // block it does nothing.
    void HandleException(TObject* sender) noexcept;
    // Shows the message in an error box with the application's title.
    void ShowException(const Exception& e);

    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent handler) { FOnException = std::move(handler); }

    // Asks the event loop to end; Terminated stays true afterwards.
    void Terminate();
    bool Terminated() const { return FTerminated; }

    // The main form (a TForm); cleared when that form is freed.
    TComponent* MainForm() const { return FMainForm; }
    void SetMainForm(TComponent* form);

    // Caption of message boxes; by default the program's name.
    QString Title() const;
    void SetTitle(const QString& title) { FTitle = title; }
    // Full path of the running program.
    QString ExeName() const;

    void Notification(TComponent* component, TOperation operation) override;

private:
    TExceptionEvent FOnException;
    bool FTerminated = false;
    TComponent* FMainForm = nullptr;
    QString FTitle;
};

// Exists from library load on; the forms it owns are freed when the GUI application
// object is destroyed, while the window system is still there.
extern TApplication* const Application;
