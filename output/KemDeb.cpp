// A trace for application code, switched on by KEMDEBUG.
#include "output/KemDeb.h"
#include "output/KemUtilFile.h"

#include "platform/app/Application.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/DateFormat.h"
#include "platform/rtl/Environment.h"

#include <memory>

namespace {

// The switch as the environment sets it when the library is loaded.
bool SwitchFromEnvironment()
{
    // Read once, when DebugEnabled is initialized as the library loads.
    return GetEnvironmentVariable(QStringLiteral("KEMDEBUG")).toUpper() == QLatin1String("YES");
}

bool DebugEnabled = SwitchFromEnvironment();
// Made by the first traced line and owned by the application object; the destructor clears it, so
// the next line makes a new window.
TStatList* DebugStatList = nullptr;
TDateTime DebugLastTime = 0;

const QString kTimeFormat = QStringLiteral("hh:nn:ss:zzz");

} // namespace

void DebugStatus(const QString& text)
{
    if (!DebugEnabled)
        return;
    if (!DebugStatList)
        DebugStatList = new TStatList(Application);
    DebugStatList->ShowStatus(text);
}

void DebugTime(const QString& text)
{
    const TDateTime now = Now();
    // The first call, or the first after ResetTime, reports zero: e.g. a previous call at
    // 10:00:00:000 and this one at 10:00:01:250 trace 'Elapsed: 00:00:01:250'.
    if (DebugLastTime == 0)
        DebugLastTime = now;
    DebugStatus(QStringLiteral("   Elapsed: ") + FormatDateTime(kTimeFormat, now - DebugLastTime));
    DebugStatus(FormatDateTime(kTimeFormat, now) + QStringLiteral("   ") + text);
    DebugLastTime = now;
}

void ResetTime() { DebugLastTime = 0; }

void EnableKemDebug() { DebugEnabled = true; }

void DisableKemDebug() { DebugEnabled = false; }

bool ToggleKemDebug()
{
    DebugEnabled = !DebugEnabled;
    return DebugEnabled;
}

bool IsDebugEnabled() { return DebugEnabled; }

KEM_CLASS_IMPL(TStatList) {}

TStatList::TStatList(TComponent* owner) : TComponent(owner) { CreateForm(); }

TStatList::~TStatList()
{
    // Cleared so DebugStatus makes a new window instead of using a freed one.
    if (DebugStatList == this)
        DebugStatList = nullptr;
    // The list is a child control of the form and goes with it.
    if (FMyForm)
        DestroyObject(FMyForm);
}

void TStatList::CreateForm()
{
    // A form freed by someone else clears these through the free notification.
    FMyForm = new TForm(nullptr);
    FMyForm->FreeNotification(this);
    FMyForm->SetName(QStringLiteral("KemDebugForm"));
    FMyList = new TListBox(FMyForm);
    FMyList->FreeNotification(this);
    FMyList->SetName(QStringLiteral("KemDebugList"));
    FMyList->SetParent(FMyForm);
    FMyList->SetAlign(alClient);
    // The list itself arrives as sender, so SaveToLog writes its lines.
    FMyList->SetOnDblClick(TNotifyEvent([this](TObject* sender) { SaveToLog(sender); }));
    FMyForm->Show();
}

void TStatList::ShowStatus(const QString& text)
{
    // Notification clears these when the form or list is freed elsewhere; a form left without its
    // list is freed too, before both are made again.
    if (!FMyForm || !FMyList) {
        if (FMyForm)
            DestroyObject(FMyForm);
        CreateForm();
    }
    FMyForm->Show();
    FMyList->Items()->Add(text);
    FMyForm->Repaint();
}

void TStatList::SaveToLog(TObject* sender)
{
    // Only a list box sender has lines to save; anything else is ignored.
    auto* list = dynamic_cast<TListBox*>(sender);
    if (!list)
        return;
    const std::unique_ptr<TSaveDialog> dialog(new TSaveDialog(nullptr));
    // A cancelled dialog writes nothing.
    if (dialog->Execute())
        KemReplaceFile(dialog->FileName(), [list](TStream& file) { list->Items()->SaveToStream(file); });
}

void TStatList::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Losing the form loses its child list too, so both pointers are cleared.
    if (component == FMyForm) {
        FMyForm = nullptr;
        FMyList = nullptr;
    } else if (component == FMyList) {
        FMyList = nullptr;
    }
}
