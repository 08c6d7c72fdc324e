// The menu bar of a form's main menu, private to the controls layer.
#pragma once

#include <QMenuBar>

#include <functional>

class TMainMenu;
class TMenuItem;

// The menu bar of a form's main menu, private to the controls layer: a child of the
// form's widget across its top, MenuBarHeight pixels high. It follows the menu's
// items (captions, enabled, visible, checked) as they change, and a chosen command
// clicks its item.
class TMenuBarWidget : public QMenuBar {
public:
    static constexpr int MenuBarHeight = 20;

    TMenuBarWidget(TMainMenu* menu, QWidget* form);
    ~TMenuBarWidget() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Rebuilds the bar once the events pending now have been handled, so that a
    // command that changes the menu never deletes the action that runs it.
    void ScheduleRebuild();
    void Rebuild();
    // Clicks the item when it is still one of the menu's.
    void Run(TMenuItem* item);

    TMainMenu* FMenu;
    bool FRebuildPending = false;
};

// Whether the form's menu shows a bar: it has a visible top-level item.
bool HasMenuBar(const TMainMenu* menu);

// Adds an entry to menu for each of parent's visible items: a separator for a line,
// a submenu filled the same way for an item with sub-items, else a command, which is
// handed to added.
void FillQtMenu(QMenu& menu, TMenuItem* parent, const std::function<void(QAction*, TMenuItem*)>& added);
