// Menus: main and pop-up menus and their items.
#include "platform/controls/Menus.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/MenuBar_p.h"
#include "platform/rtl/Exceptions.h"

#include <QCursor>
#include <QMenu>
#include <algorithm>

namespace {

// Builds a temporary QMenu and records which action stands for which item. exec blocks until the
// menu closes, so the result is the chosen item, or null when the menu was dismissed.
TMenuItem* ShowQtMenu(TPopupMenu& popup, int x, int y)
{
    QMenu menu;
    std::vector<std::pair<QAction*, TMenuItem*>> map;
    FillQtMenu(menu, popup.Items(), [&map](QAction* action, TMenuItem* item) { map.emplace_back(action, item); });
    QAction* chosen = menu.exec(QPoint(x, y));
    for (const auto& [action, item] : map)
        if (action == chosen)
            return item;
    return nullptr;
}

// One handler is shared by all popup menus; while it is empty, ShowQtMenu is used.
TPopupMenu::TPopupHandler& Handler()
{
    static TPopupMenu::TPopupHandler handler;
    return handler;
}

} // namespace

// Registers the streamed properties with their defaults; OnClick is bound to its field directly.
KEM_CLASS_IMPL(TMenuItem)
{
    p.String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption).Default("");
    p.Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
    p.Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
    p.Integer("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0);
    p.Boolean("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
    p.Boolean("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
    p.Event("OnClick", &TMenuItem::FOnClick);
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

// Sub-items are freed first; then leaving the parent reports the change to the menu.
TMenuItem::~TMenuItem()
{
    Clear();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::Unparent()
{
    Clear();
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetCaption(const QString& value)
{
    // An unchanged value reports nothing.
    if (value == FCaption)
        return;
    FCaption = value;
    Changed();
}

void TMenuItem::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Changed();
}

void TMenuItem::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    Changed();
}

void TMenuItem::SetChecked(bool value)
{
    if (value == FChecked)
        return;
    FChecked = value;
    // Siblings' fields are written directly, so one Changed covers them all. For example, with
    // three radio items in group 0, checking the second leaves the first and third unchecked.
    if (value && FRadioItem && FParent)
        for (TMenuItem* sibling : FParent->FItems)
            if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex)
                sibling->FChecked = false;
    Changed();
}

void TMenuItem::Changed()
{
    // Only the root item has FMenu, so a tree not attached to a menu, or whose menu is being
    // freed, reports nothing.
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    if (root->FMenu && root->FMenu->FOnItemsChange)
        root->FMenu->FOnItemsChange();
}

TMenuItem* TMenuItem::Items(int index) const
{
    // With Count 3, indexes 0 to 2 are valid and 3 throws.
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FItems[size_t(index)];
}

// -1 for a root item or a detached one.
int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(this) : -1; }

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item)
        throw EInvalidArgument(QStringLiteral("Menu item is null"));
    if (item->FParent)
        throw EInvalidOperation(QStringLiteral("Menu inserted twice"));
    // Also refuses to insert this item or one of its ancestors under itself, which would make a
    // cycle.
    for (TMenuItem* p = this; p; p = p->FParent)
        if (p == item)
            throw EInvalidOperation(QStringLiteral("Menu inserted twice"));
    // index may equal Count, which appends.
    if (index < 0 || index > Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed();
}

void TMenuItem::Remove(TMenuItem* item)
{
    const int i = IndexOf(item);
    if (i < 0)
        throw EListError(QStringLiteral("Menu item not found"));
    // The item is only detached, not freed; the caller keeps it.
    FItems.erase(FItems.begin() + i);
    item->FParent = nullptr;
    Changed();
}

// Unlike Clear, this detaches without freeing.
void TMenuItem::Delete(int index) { Remove(Items(index)); }

void TMenuItem::Clear()
{
    // An empty list returns early, so nothing is reported.
    if (FItems.empty())
        return;
    while (!FItems.empty()) {
        TMenuItem* item = FItems.back();
        // The item is unlinked before it is freed, so its destructor finds no parent and does not
        // call Remove on this list again.
        FItems.pop_back();
        item->FParent = nullptr;
        DestroyObject(item);
    }
    Changed();
}

// "E&xit" gives "Exit", "A&&B" gives "A&B", and a lone trailing '&' is dropped.
QString TMenuItem::StrippedCaption() const
{
    QString out;
    for (int i = 0; i < FCaption.size(); ++i) {
        if (FCaption[i] == QLatin1Char('&')) {
            if (i + 1 < FCaption.size() && FCaption[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += FCaption[i];
    }
    return out;
}

void TMenuItem::Click()
{
    // A disabled item ignores clicks, and a radio item is then not checked either.
    if (!FEnabled)
        return;
    if (FRadioItem)
        SetChecked(true);
    FOnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const
{
    // The root item of a menu stands for the menu itself.
    if (FParent)
        if (auto* menu = dynamic_cast<TMenu*>(FParent->Owner()); menu && menu->Items() == FParent)
            return menu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent)
{
    // The item is detached first, so a null parent leaves it detached, and so does the throw for a
    // parent of the wrong kind.
    if (FParent)
        FParent->Remove(this);
    if (auto* menu = dynamic_cast<TMenu*>(parent))
        menu->Items()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(parent))
        item->Add(this);
    else if (parent)
        throw EInvalidOperation(QStringLiteral("%1 cannot be the parent of a menu item").arg(parent->ClassName()));
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // A copy is walked, so proc may change the list; only children owned by root are reported.
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems))
        if (item->Owner() == root)
            proc(item);
}

KEM_CLASS_IMPL(TMenu) {}

// The root item is owned by the menu and linked back to it, which is how Changed finds the menu.
TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(this)) { FItems->FMenu = this; }

TMenu::~TMenu() = default;

// Freeing starts here, before the items go with the menu's components: from now on
// they have no menu to tell.
void TMenu::Unparent()
{
    // Both the link and the handler are cleared before the base class frees the components, so
    // items destroyed afterwards report no change.
    FItems->FMenu = nullptr;
    FOnItemsChange = nullptr;
    TComponent::Unparent();
}

TMenuItem* TMenu::FindItemByShortcut(QChar key) const
{
    // Only top-level items and the first '&' of each caption count; "&File" matches 'f' or 'F'.
    for (int i = 0; i < FItems->Count(); ++i) {
        TMenuItem* item = FItems->Items(i);
        const QString& c = item->Caption();
        const int amp = c.indexOf(QLatin1Char('&'));
        if (item->Visible() && amp >= 0 && amp + 1 < c.size() && c[amp + 1].toUpper() == key.toUpper())
            return item;
    }
    return nullptr;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) { FItems->GetChildren(proc, root); }

TComponent* TMenu::GetChildParent() { return this; }

KEM_CLASS_IMPL(TMainMenu) {}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner) {}

KEM_CLASS_IMPL(TPopupMenu)
{
    p.Boolean("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
    p.Event("OnPopup", &TPopupMenu::FOnPopup);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner) {}

void TPopupMenu::Popup(int x, int y)
{
    // The point is recorded before OnPopup fires, so the handler can read it and change the items
    // before they are shown.
    FPopupPoint = Point(x, y);
    FOnPopup(this);
    TMenuItem* chosen = Handler() ? Handler()(*this, x, y) : ShowQtMenu(*this, x, y);
    if (chosen)
        chosen->Click();
}

void TPopupMenu::SetPopupComponent(TComponent* component)
{
    if (component == FPopupComponent)
        return;
    // Moves the free notification from the old component to the new one, so only the current one
    // is watched.
    if (FPopupComponent)
        FPopupComponent->RemoveFreeNotification(this);
    FPopupComponent = component;
    if (component)
        component->FreeNotification(this);
}

TPopupMenu::TPopupHandler TPopupMenu::SetPopupHandler(TPopupHandler handler)
{
    // Returns the previous handler so that a caller can restore it later.
    TPopupHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

void TPopupMenu::Notification(TComponent* component, TOperation operation)
{
    TMenu::Notification(component, operation);
    // Forgets the component when it is freed, so no dangling pointer remains.
    if (operation == opRemove && component == FPopupComponent)
        FPopupComponent = nullptr;
}
