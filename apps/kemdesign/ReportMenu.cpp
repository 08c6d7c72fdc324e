// The design host's Report menu: the report toolbar's buttons as menu entries.
#include "apps/kemdesign/ReportMenu.h"

#include "platform/app/Dialogs.h"
#include "platform/app/Messages.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Forms.h"
#include "platform/ide/FormDesigner.h"
#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QMenu>

namespace {

// Each entry pairs a menu caption with the exact hint that finds its button.
struct TEntry {
    const char* Caption;
    // The hint of the toolbar button the entry presses.
    const char* Hint;
};

const TEntry Entries[] = {
    {"&Band Manager", "Band Manager"},
    {"&Data Control", "Data Control"},
    {"Run &Overview Report", "Run Overview Report"},
    {"Run D&iagnostic Report", "Run Diagnostic Report"},
};

// Walks up from control through its parents to the first windowed control that has a toolbar. A
// null control, or one whose parent chain has none, gives null.
TWinControl* WithToolbar(TControl* control)
{
    for (TControl* c = control; c; c = c->Parent())
        if (auto* candidate = dynamic_cast<TWinControl*>(c); candidate && TReportMenu::HasToolbar(*candidate))
            return candidate;
    return nullptr;
}

} // namespace

// The designer is fetched through the function on each use, so the menu always acts on whichever
// designer is current, or on none.
TReportMenu::TReportMenu(QWidget* parent, std::function<TFormDesigner*()> designer)
    : FMenu(new QMenu(QStringLiteral("&Report"), parent)),
      FDesigner(std::move(designer))
{
    FMenu->setObjectName(QStringLiteral("ReportMenu"));
    for (const TEntry& entry : Entries) {
        const QString hint = QLatin1String(entry.Hint);
        FEntries.push_back(FMenu->addAction(QLatin1String(entry.Caption), FMenu, [this, hint] { Press(hint); }));
    }
    // The entries' enabled state is worked out again each time the menu opens, and once here.
    QObject::connect(FMenu, &QMenu::aboutToShow, FMenu, [this] { Update(); });
    Update();
}

void TReportMenu::Update()
{
    const bool enabled = Target() != nullptr;
    for (QAction* entry : FEntries)
        entry->setEnabled(enabled);
}

TWinControl* TReportMenu::Target() const
{
    // The selection wins first, through the first selected control with a toolbar in itself or an
    // ancestor. Otherwise the first owned windowed component of the form with a toolbar is used.
    TFormDesigner* designer = FDesigner ? FDesigner() : nullptr;
    if (!designer)
        return nullptr;
    for (TPersistent* selected : designer->Selection())
        if (TWinControl* report = WithToolbar(dynamic_cast<TControl*>(selected)))
            return report;
    TCustomForm* form = designer->Form();
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* control = dynamic_cast<TWinControl*>(form->Components(i)); control && HasToolbar(*control))
            return control;
    return nullptr;
}

bool TReportMenu::HasToolbar(const TWinControl& control)
{
    for (int i = 0; i < control.ControlCount(); ++i)
        if (dynamic_cast<TSpeedButton*>(control.Controls(i)) && !control.Controls(i)->Owner())
            return true;
    return false;
}

TSpeedButton* TReportMenu::ToolbarButton(const TWinControl& report, const QString& hint)
{
    for (int i = 0; i < report.ControlCount(); ++i) {
        auto* button = dynamic_cast<TSpeedButton*>(report.Controls(i));
        if (button && !button->Owner() && button->Hint() == hint)
            return button;
    }
    return nullptr;
}

void TReportMenu::Press(const QString& hint)
{
    TWinControl* report = Target();
    TSpeedButton* button = report ? ToolbarButton(*report, hint) : nullptr;
    if (!button)
        return;
    // The button is clicked at its centre by sending a down message and then an up message; a
    // 24×22 button gets (12, 11). Errors from the button's handler are shown as a message.
    const LPARAM inside = MakeLParam(button->Width() / 2, button->Height() / 2);
    try {
        button->Perform(WM_LBUTTONDOWN, MK_LBUTTON, inside);
        button->Perform(WM_LBUTTONUP, 0, inside);
    } catch (const Exception& e) {
        ShowException(e);
    }
}
