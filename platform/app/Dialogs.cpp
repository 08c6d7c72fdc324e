// The dialog service: message boxes and questions asked of the user.
#include "platform/app/Dialogs.h"

#include "platform/app/Application.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// Pairs an answer code with the Qt standard button that shows it; Show looks each requested answer
// up here to add its button.
struct TButtonMap {
    int Answer;
    QMessageBox::StandardButton Button;
};

// Holds the four answers that the functions below put into requests; MessageDlg's modal results
// mrYes, mrNo, mrOk and mrCancel equal IDYES, IDNO, IDOK and IDCANCEL, so they are found here too.
constexpr TButtonMap ButtonMap[] = {
    {IDOK, QMessageBox::Ok},
    {IDCANCEL, QMessageBox::Cancel},
    {IDYES, QMessageBox::Yes},
    {IDNO, QMessageBox::No},
};

// TDialogIcon::None, and any value the switch does not list, gives Qt's NoIcon.
QMessageBox::Icon QtIcon(TDialogIcon icon)
{
    switch (icon) {
    case TDialogIcon::Error: return QMessageBox::Critical;
    case TDialogIcon::Question: return QMessageBox::Question;
    case TDialogIcon::Warning: return QMessageBox::Warning;
    case TDialogIcon::Information: return QMessageBox::Information;
    case TDialogIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Used both to choose the escape answer and to check the answer a service gives back.
bool Offers(const TDialogRequest& request, int answer)
{
    return std::find(request.Answers.begin(), request.Answers.end(), answer) != request.Answers.end();
}

// Closing the box without a button counts as Cancel, else No, else its only button.
int EscapeAnswer(const TDialogRequest& request)
{
    if (Offers(request, IDCANCEL))
        return IDCANCEL;
    if (Offers(request, IDNO))
        return IDNO;
    // Needs a non-empty Answers. Example: {IDYES, IDNO} has no Cancel and gives IDNO, while {IDOK}
    // gives IDOK.
    return request.Answers.front();
}

// The built-in service shows a modal QMessageBox and returns the answer of the button clicked.
class TQtDialogService final : public TDialogService {
public:
    int Show(const TDialogRequest& request) override
    {
        // Refuses when the application object is missing or is only a QCoreApplication, because a
        // widget box needs a QApplication.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            throw EInvalidOperation(QStringLiteral("Cannot show the dialog \"%1\" without a GUI application: %2")
                                        .arg(request.Caption, request.Text));
        QMessageBox box(QtIcon(request.Icon), request.Caption, request.Text);
        std::vector<std::pair<QAbstractButton*, int>> buttons;
        // Buttons are added in Answers order, so the first answer becomes the default button, as
        // TDialogRequest requires.
        for (const int answer : request.Answers) {
            const auto map = std::find_if(
                std::begin(ButtonMap), std::end(ButtonMap), [&](const TButtonMap& m) { return m.Answer == answer; });
            QPushButton* button = box.addButton(map->Button);
            buttons.emplace_back(button, answer);
            if (buttons.size() == 1)
                box.setDefaultButton(button);
        }
        // Esc or closing the window picks the button whose answer is the escape answer.
        const int escape = EscapeAnswer(request);
        for (const auto& [button, answer] : buttons)
            if (answer == escape)
                box.setEscapeButton(button);
        box.exec();
        // The clicked button is matched back to its answer; when no button was clicked, the escape
        // answer is returned.
        for (const auto& [button, answer] : buttons)
            if (box.clickedButton() == button)
                return answer;
        return escape;
    }
};

TQtDialogService& BuiltInService()
{
    static TQtDialogService service;
    return service;
}

// Returns a reference to the installed pointer so SetDialogService can swap it with std::exchange;
// nullptr selects the built-in service.
TDialogService*& InstalledService()
{
    static TDialogService* service = nullptr;
    return service;
}

// Every dialog below passes through here. An answer that is not one of the request's Answers, as a
// scripted service might give, raises EInvalidOperation instead of being returned.
int Show(const TDialogRequest& request)
{
    TDialogService* service = InstalledService();
    const int answer = service != nullptr ? service->Show(request) : BuiltInService().Show(request);
    if (!Offers(request, answer))
        throw EInvalidOperation(QStringLiteral("The answer %1 is not a button of the dialog \"%2\": %3")
                                    .arg(answer)
                                    .arg(request.Caption, request.Text));
    return answer;
}

QString ApplicationTitle() { return Application->Title(); }

} // namespace

// Each button sets bit 1 << button. Example: {mbOK, mbCancel} sets bits 2 and 3, giving 12.
TMsgDlgButtons::TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> buttons)
{
    for (const TMsgDlgBtn button : buttons)
        FBits |= 1u << button;
}

TDialogService* SetDialogService(TDialogService* service) { return std::exchange(InstalledService(), service); }

void ShowMessage(const QString& text)
{
    Show({TDialogKind::ShowMessage, text, ApplicationTitle(), TDialogIcon::None, {IDOK}});
}

int MessageBox(const QString& text, const QString& caption, unsigned flags)
{
    // The low four bits choose the buttons and the next four choose the icon. Example: MB_YESNO |
    // MB_ICONQUESTION = 0x24 gives Answers {IDYES, IDNO} and the Question icon.
    TDialogRequest request{TDialogKind::MessageBox, text, caption, TDialogIcon::None, {}};
    switch (flags & 0x0Fu) {
    case MB_OK: request.Answers = {IDOK}; break;
    case MB_OKCANCEL: request.Answers = {IDOK, IDCANCEL}; break;
    case MB_YESNOCANCEL: request.Answers = {IDYES, IDNO, IDCANCEL}; break;
    case MB_YESNO: request.Answers = {IDYES, IDNO}; break;
    // An unknown button value, such as 0x02, leaves Answers empty so that the check below rejects
    // it.
    default: request.Answers.clear();
    }
    switch (flags & 0xF0u) {
    case 0: break;
    case MB_ICONERROR: request.Icon = TDialogIcon::Error; break;
    case MB_ICONQUESTION: request.Icon = TDialogIcon::Question; break;
    case MB_ICONWARNING: request.Icon = TDialogIcon::Warning; break;
    case MB_ICONINFORMATION: request.Icon = TDialogIcon::Information; break;
    // An unknown icon value clears Answers, so it fails the same check.
    default: request.Answers.clear();
    }
    // Any bit above the low byte is also rejected.
    if (request.Answers.empty() || (flags & ~0xFFu) != 0)
        throw EInvalidArgument(QStringLiteral("Unsupported message box flags: 0x%1").arg(flags, 0, 16));
    return Show(request);
}

TModalResult MessageDlg(const QString& text, TMsgDlgType type, const TMsgDlgButtons& buttons)
{
    // Indexed by TMsgDlgType. mtCustom's null caption falls back to the application's title.
    static const struct {
        const char* Caption;
        TDialogIcon Icon;
    } types[] = {
        {"Warning", TDialogIcon::Warning},
        {"Error", TDialogIcon::Error},
        {"Information", TDialogIcon::Information},
        {"Confirm", TDialogIcon::Question},
        {nullptr, TDialogIcon::None},
    };
    // Checked before types is indexed with the type.
    if (type < mtWarning || type > mtCustom)
        throw EInvalidArgument(QStringLiteral("Invalid message dialog type %1").arg(int(type)));
    if (buttons.Empty())
        throw EInvalidArgument(QStringLiteral("A message dialog needs at least one button"));
    TDialogRequest request{TDialogKind::MessageDlg, text,
        types[type].Caption != nullptr ? QString::fromLatin1(types[type].Caption) : ApplicationTitle(),
        types[type].Icon, {}};
    static const struct {
        TMsgDlgBtn Button;
        TModalResult Result;
    } order[] = {{mbYes, mrYes}, {mbNo, mrNo}, {mbOK, mrOk}, {mbCancel, mrCancel}};
    // Buttons always appear in the order Yes, No, OK, Cancel, whatever order the set was built in.
    for (const auto& entry : order)
        if (buttons.Contains(entry.Button))
            request.Answers.push_back(entry.Result);
    return Show(request);
}

void ShowException(const Exception& e)
{
    // dynamic_cast also matches classes derived from EAbort, so they show nothing either.
    if (dynamic_cast<const EAbort*>(&e) != nullptr)
        return;
    Show({TDialogKind::Exception, e.Message(), ApplicationTitle(), TDialogIcon::Error, {IDOK}});
}
