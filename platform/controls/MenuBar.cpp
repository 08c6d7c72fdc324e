// The menu bar widget of a form's main menu.
#include "platform/controls/MenuBar_p.h"

#include "platform/app/Application.h"
#include "platform/controls/Menus.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// Depth-first search for item anywhere below parent, not counting parent itself. Only pointers are
// compared, so an item that has left the menu can be looked for without being touched.
bool Reaches(const TMenuItem* parent, const TMenuItem* item)
{
    for (int i = 0; i < parent->Count(); ++i)
        if (parent->Items(i) == item || Reaches(parent->Items(i), item))
            return true;
    return false;
}

} // namespace

bool HasMenuBar(const TMainMenu* menu)
{
    // A form with no main menu has no bar; a menu whose top-level items are all hidden has none
    // either.
    if (!menu)
        return false;
    for (int i = 0; i < menu->Items()->Count(); ++i)
        if (menu->Items()->Items(i)->Visible())
            return true;
    return false;
}

TMenuBarWidget::TMenuBarWidget(TMainMenu* menu, QWidget* form) : QMenuBar(form), FMenu(menu)
{
    // Keeps the bar a child widget of the form, so the geometry set here and on each resize
    // applies.
    setNativeMenuBar(false);
    setGeometry(0, 0, form->width(), MenuBarHeight);
    form->installEventFilter(this);
    // The QPointer goes null when this widget is destroyed, so a change reported after that is
    // ignored.
    QPointer<TMenuBarWidget> self(this);
    FMenu->SetOnItemsChange([self] {
        if (self)
            self->ScheduleRebuild();
    });
    Rebuild();
    show();
}

TMenuBarWidget::~TMenuBarWidget()
{
    // Stops the menu from calling into a destroyed widget.
    if (FMenu)
        FMenu->SetOnItemsChange(nullptr);
}

bool TMenuBarWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Follows the form's width; the height stays MenuBarHeight.
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), MenuBarHeight);
    return QMenuBar::eventFilter(watched, event);
}

void TMenuBarWidget::ScheduleRebuild()
{
    // Many changes in one pass, such as Clear on several items, cause only one rebuild.
    if (FRebuildPending)
        return;
    FRebuildPending = true;
    // The zero-delay timer has this as its context, so it runs after the pending events and is
    // dropped if the widget goes first.
    QTimer::singleShot(0, this, [this] {
        FRebuildPending = false;
        Rebuild();
    });
}

void TMenuBarWidget::Rebuild()
{
    // A top-level item without sub-items becomes a plain action, and one with sub-items a submenu
    // that is filled each time it opens.
    clear();
    TMenuItem* root = FMenu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible())
            continue;
        if (item->Count() == 0) {
            QAction* action = addAction(item->Caption());
            action->setEnabled(item->Enabled());
            connect(action, &QAction::triggered, this, [this, item] { Run(item); });
            continue;
        }
        QMenu* sub = addMenu(item->Caption());
        sub->setEnabled(item->Enabled());
        // The entries are made when the menu opens, with the items' state of then.
        connect(sub, &QMenu::aboutToShow, this, [this, sub, item] {
            sub->clear();
            // The item may have been removed since the bar was built; an empty submenu is shown
            // then.
            if (Reaches(FMenu->Items(), item))
                FillQtMenu(*sub, item, [this](QAction* action, TMenuItem* command) {
                    connect(action, &QAction::triggered, this, [this, command] { Run(command); });
                });
        });
    }
}

void FillQtMenu(QMenu& menu, TMenuItem* parent, const std::function<void(QAction*, TMenuItem*)>& added)
{
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible())
            continue;
        if (item->IsLine()) {
            menu.addSeparator();
            continue;
        }
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(item->Caption());
            sub->setEnabled(item->Enabled());
            FillQtMenu(*sub, item, added);
            continue;
        }
        QAction* action = menu.addAction(item->Caption());
        action->setEnabled(item->Enabled());
        // A plain unchecked item stays uncheckable, so it draws no check box.
        action->setCheckable(item->Checked() || item->RadioItem());
        action->setChecked(item->Checked());
        added(action, item);
    }
}

void TMenuBarWidget::Run(TMenuItem* item)
{
    // The action may outlive its item; a removed item is not clicked.
    if (!Reaches(FMenu->Items(), item))
        return;
    // An exception from OnClick goes to the application's handler, with the item as sender,
    // instead of out through Qt's event loop.
    try {
        item->Click();
    } catch (...) {
        Application->HandleException(item);
    }
}
