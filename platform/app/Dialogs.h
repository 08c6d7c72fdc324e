// The dialog service: message boxes and questions asked of the user.
#pragma once

#include "platform/app/ModalResult.h"

#include <QString>

#include <initializer_list>
#include <vector>

class Exception;

// Message boxes and message dialogs. Every dialog goes through the installed dialog
// service: the built-in one shows a real dialog, tests install a scripted one.

inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_OKCANCEL = 0x01;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_YESNO = 0x04;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONHAND = MB_ICONERROR;
inline constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONEXCLAMATION = MB_ICONWARNING;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = MB_ICONINFORMATION;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel };

class TMsgDlgButtons {
public:
    TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons);
    bool Contains(TMsgDlgBtn button) const { return (FBits & (1u << button)) != 0; }
    bool Empty() const { return FBits == 0; }

private:
    unsigned FBits = 0;
};

enum class TDialogKind { ShowMessage, MessageBox, MessageDlg, Exception };
enum class TDialogIcon { None, Error, Question, Warning, Information };

// One dialog as the service sees it. Answers are the answers its buttons give
// (IDOK, IDYES... which equal the modal results), in button order; the first is the
// default button.
struct TDialogRequest {
    TDialogKind Kind = TDialogKind::ShowMessage;
    QString Text;
    QString Caption;
    TDialogIcon Icon = TDialogIcon::None;
    std::vector<int> Answers;
};

class TDialogService {
public:
    virtual ~TDialogService() = default;
    // Shows the dialog and gives the answer of the button chosen (one of Answers).
    virtual int Show(const TDialogRequest& request) = 0;
};

// Installs a service (nullptr: the built-in one) and returns the one it replaces
// (nullptr when that was the built-in one).
TDialogService* SetDialogService(TDialogService* service);

// A notice with an OK button, captioned with the application's title.
void ShowMessage(const QString& text);
// A message box with the buttons and icon of flags (MB_...); gives IDOK, IDCANCEL,
// IDYES or IDNO. Unknown flags raise EInvalidArgument.
int MessageBox(const QString& text, const QString& caption, unsigned flags);
// A message dialog captioned by its type ("Warning", "Error", "Information",
// "Confirm"; the application's title for mtCustom) with the given buttons.
TModalResult MessageDlg(const QString& text, TMsgDlgType type, const TMsgDlgButtons& buttons);
// Shows an exception's message in an error box captioned with the application's
// title; the silent abort shows nothing.
void ShowException(const Exception& e);
