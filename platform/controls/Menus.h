// Menus: main and pop-up menus and their items.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/graphics/Geometry.h"

#include <QString>
#include <functional>
#include <vector>

class TMenu;

// A menu command or sub-menu. Items are components (named, owned, streamed below
// their parent item); a parent item frees its sub-items.
class TMenuItem : public TComponent {
    KEM_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    // "&File" marks F as the accelerator; "-" is a separator line.
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    bool IsLine() const { return FCaption == QLatin1String("-"); }
    bool Checked() const { return FChecked; }
    // Checking a radio item unchecks the other radio items of its group.
    void SetChecked(bool value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool value) { FRadioItem = value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }

    int Count() const { return int(FItems.size()); }
    // Raises EListError "List index out of bounds (i)".
    TMenuItem* Items(int index) const;
    TMenuItem* Parent() const { return FParent; }
    int MenuIndex() const;
    // Raises EInvalidOperation "Menu inserted twice" for an item that has a parent.
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Delete(int index);
    // Frees every sub-item.
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The caption without the accelerator mark ("&&" stands for "&").
    QString StrippedCaption() const;

    // Runs OnClick when the item is enabled; a radio or auto-check item is checked.
    virtual void Click();
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }

    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    void Unparent() override;

private:
    friend class TMenu;
    // Tells the menu this item belongs to that it changed.
    void Changed();

    TMenuItem* FParent = nullptr;
    // The menu of a root item, null for other items and once the menu is being freed.
    TMenu* FMenu = nullptr;
    std::vector<TMenuItem*> FItems;
    QString FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    bool FRadioItem = false;
    int FGroupIndex = 0;
    TNotifyEvent FOnClick;
};

// A menu: its Items root holds the top-level entries.
class TMenu : public TComponent {
    KEM_CLASS(TMenu, TComponent)
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems; }
    // Called after an item of the menu changed its caption, state or sub-items; a
    // form's menu bar follows the menu through it.
    void SetOnItemsChange(std::function<void()> handler) { FOnItemsChange = std::move(handler); }
    // The visible item whose accelerator is key (case-insensitive), searched through
    // the top-level entries; null when none.
    TMenuItem* FindItemByShortcut(QChar key) const;

    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    TComponent* GetChildParent() override;

protected:
    void Unparent() override;

private:
    friend class TMenuItem;

    TMenuItem* FItems;
    std::function<void()> FOnItemsChange;
};

class TMainMenu : public TMenu {
    KEM_CLASS(TMainMenu, TMenu)
public:
    explicit TMainMenu(TComponent* owner);
};

// A menu shown at a screen point. While it is shown, the popup handler (the built-in
// one shows a real menu; tests install their own) picks the item clicked.
class TPopupMenu : public TMenu {
    KEM_CLASS(TPopupMenu, TMenu)
public:
    using TPopupHandler = std::function<TMenuItem*(TPopupMenu& menu, int x, int y)>;

    explicit TPopupMenu(TComponent* owner);

    // Fires OnPopup, shows the menu and clicks the chosen item.
    virtual void Popup(int x, int y);
    // The screen point of the last Popup (where a right click was).
    TPoint PopupPoint() const { return FPopupPoint; }
    TComponent* PopupComponent() const { return FPopupComponent; }
    void SetPopupComponent(TComponent* component);
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool value) { FAutoPopup = value; }

    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent e) { FOnPopup = std::move(e); }

    // Installs a handler (empty: the built-in one) and answers the one it replaces.
    static TPopupHandler SetPopupHandler(TPopupHandler handler);

    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* FPopupComponent = nullptr;
    TPoint FPopupPoint{};
    bool FAutoPopup = true;
    TNotifyEvent FOnPopup;
};
