// The band manager: adding, deleting and moving bands and groups.
#include "designer/PAGEMAN.h"

#include "output/KemUtil.h"
#include "report/QorRep.h"
#include "report/QorUtil.h"
#include "platform/app/Dialogs.h"
#include "platform/controls/Menus.h"
#include "platform/data/DataSource.h"
#include "platform/ide/DesignIntf.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Shown by the band and group deletes when the item belongs to an ancestor form.
const QString InheritedMessage
    = QStringLiteral("Selection contains a component introduced in an ancestor form which cannot be deleted");

// None means no selection; Other covers bands of none of the attachable kinds, which the menu
// neither moves nor deletes.
enum class TBandKind { None, SubData, Sub, HeadFoot, Overlay, Other };

// Makes the row under a right click the list's selection; true when it changed.
bool PickRowUnderPopup(TListBox* list, const TPopupMenu* menu)
{
    // The selection is changed only when the menu opened over this list.
    if (menu->PopupComponent() != list)
        return false;
    const int over = list->ItemAtPos(list->ScreenToClient(menu->PopupPoint()), true);
    // A click off the rows gives -1; clicking the row that is already selected returns false, so
    // its select handler does not run again.
    if (over < 0 || over == list->ItemIndex())
        return false;
    list->SetItemIndex(over);
    return true;
}

TBandKind KindOf(const TQorBand* band)
{
    if (!band)
        return TBandKind::None;
    // The first matching cast decides, so a class deriving from more than one of these gets the
    // earliest kind in this order.
    if (dynamic_cast<const TQorSubDataBand*>(band))
        return TBandKind::SubData;
    if (dynamic_cast<const TQorSubBand*>(band))
        return TBandKind::Sub;
    if (dynamic_cast<const TQorDataHeadBand*>(band))
        return TBandKind::HeadFoot;
    if (dynamic_cast<const TQorOverlayBand*>(band))
        return TBandKind::Overlay;
    return TBandKind::Other;
}

template <class T>
bool IsExactly(const TQorBand* band)
{
    // Comparing classes exactly rejects subclasses, which dynamic_cast would accept.
    return band && &band->ClassType() == &T::StaticClass();
}

// The first band of a page registry that is attached to owner; null when none.
template <class T>
T* FirstAttached(const TQorList<T>* list, const TQorBand* owner)
{
    if (!list)
        return nullptr;
    // Finds the first match in list order; the delete loops call this until it returns null, so
    // each pass must take its band out of the list or the loop would find it again.
    const auto it = std::find_if(list->begin(), list->end(), [owner](const T* b) { return b->Band() == owner; });
    return it == list->end() ? nullptr : *it;
}

void FreeLevel(TQorLevel* level)
{
    if (!level)
        return;
    // The level is detached from its parent before it is destroyed.
    level->SetParent(nullptr);
    DestroyObject(level);
}

void DropBand(TQorBand* band)
{
    band->SetParent(nullptr);
    band->SafeDelete();
}

// Frees a band that an add could not finish, with the level made for it.
void DiscardBand(TQorBand* band, TQorLevel* level)
{
    // The band's link to the level is cleared before the level is freed, so SafeDelete never sees
    // a freed level.
    band->SetUpdatelevel(nullptr);
    FreeLevel(level);
    band->SafeDelete();
}

} // namespace

void TQorPageManager::Modified() const
{
    if (PageDesigner())
        PageDesigner()->Modified();
}

void TQorPageManager::Rearrange() const
{
    FPage->OrderBands();
    FPage->ArrangeBands();
}

void TQorPageManager::ShowNewBand(TQorBand* band)
{
    Rearrange();
    UpdateOutline();
    // The new band's row is looked up after the refill; when it is not found, the current
    // selection stays, and BandListClick still runs.
    const std::vector<TQorBand*> rows = Rows();
    const auto it = std::find(rows.begin(), rows.end(), band);
    if (it != rows.end())
        BandList->SetItemIndex(int(it - rows.begin()));
    // BandListClick makes the band the designer's selection and clears the group selection.
    BandListClick(this);
}

// --- the band menu ---

void TQorPageManager::BandListPopupPopup(TObject*)
{
    // A right click over another row first makes that row, and its band, the selection.
    if (FPage && PickRowUnderPopup(BandList, BandListPopup))
        BandListClick(this);
    const TQorBand* band = FPage ? SelectedBand() : nullptr;
    const TBandKind kind = KindOf(band);
    const bool pageFoot = band && band == FPage->PageFoot();
    bool hasHeader = false;
    bool hasFooter = false;
    // Header and footer only matter for sub-data bands; an attached band counts as a footer if it
    // is a TQorDataFootBand and as a header otherwise.
    if (kind == TBandKind::SubData && FPage->DataHFBands())
        for (const TQorDataHeadBand* hf : *FPage->DataHFBands())
            if (hf->Band() == band) {
                if (dynamic_cast<const TQorDataFootBand*>(hf))
                    hasFooter = true;
                else
                    hasHeader = true;
            }

    // Only these kinds are movable, matching the three cases MoveBand handles.
    const bool move = kind == TBandKind::SubData || kind == TBandKind::Sub || kind == TBandKind::Overlay;
    MoveUp1->SetEnabled(move);
    MoveDown1->SetEnabled(move);
    AddSubBand1->SetEnabled(kind == TBandKind::SubData || kind == TBandKind::HeadFoot || kind == TBandKind::Other);
    bool addData = false;
    switch (kind) {
    case TBandKind::SubData:
    case TBandKind::HeadFoot: addData = true; break;
    // A sub band attached to the page footer cannot take a data band, and neither can the page
    // footer itself.
    case TBandKind::Sub: addData = band->Band() != FPage->PageFoot(); break;
    case TBandKind::Other: addData = !pageFoot; break;
    case TBandKind::None:
    case TBandKind::Overlay: break;
    }
    AddDataBand1->SetEnabled(addData);
    AddHeadFoot1->SetEnabled(kind == TBandKind::SubData);
    DataHeader1->SetEnabled(kind == TBandKind::SubData && !hasHeader);
    DataFooter1->SetEnabled(kind == TBandKind::SubData && !hasFooter);
    // Overlays can always be added, even with no band selected.
    AddOverlay1->SetEnabled(true);
    // Delete follows DeleteBand, which returns without action for None and Other.
    Delete1->SetEnabled(kind != TBandKind::None && kind != TBandKind::Other);

    // The submenu is rebuilt on every pop-up and left empty when it is disabled.
    AddDataBand1->Clear();
    if (!addData)
        return;
    auto addItem = [this](const QString& caption, int tag) {
        // Owned by the menu item: Clear frees them at the next pop-up.
        auto* item = new TMenuItem(nullptr);
        item->SetCaption(caption);
        item->SetTag(tag);
        item->SetOnClick(TNotifyEvent([this](TObject* sender) { subdataaddClick(sender); }));
        AddDataBand1->Add(item);
    };
    // Tag 0 means no data source; tag n is the n-th guide, which subdataaddClick maps back by
    // subtracting one, so the second guide has tag 2 and index 1.
    addItem(QStringLiteral("No DataSource"), 0);
    if (FPage->DataSourceList()) {
        int tag = 0;
        for (const TQorDataSourceGuide* guide : *FPage->DataSourceList()) {
            const TDataSource* source = guide->DataSource();
            // A guide without a data source still gets an item with an empty caption, so the tags
            // stay aligned with the guides.
            addItem(source ? source->Name() : QString(), ++tag);
        }
    }
}

void TQorPageManager::AddLevel(TQorBand* band, bool isHeader)
{
    auto* level = new TQorLevel(FPage->Owner());
    // If naming or parenting throws, the guard destroys the level; it is dismissed once the band
    // holds the level.
    auto undo = qScopeGuard([level] { DestroyObject(level); });
    QorAutoSetComponentName(level, band->Name() + QStringLiteral("Level"), false);
    level->SetParent(FPage);
    level->SetIsHeader(isHeader);
    band->SetUpdatelevel(level);
    undo.dismiss();
}

void TQorPageManager::addbandClick(TObject* sender)
{
    TQorBand* selected = SelectedBand();
    if (!FPage || !selected)
        return;
    auto* band = new TQorSubBand(FPage->Owner());
    // A null level is passed because a sub band shares its owner's level, which must survive a
    // failed add.
    auto undo = qScopeGuard([band] { DiscardBand(band, nullptr); });
    // If naming fails, an exception is thrown and the guard frees the band.
    if (!QorAutoSetComponentName(band, selected->Name() + QStringLiteral("Sub"), false))
        throw Exception(QStringLiteral("Could not create band."));
    band->SetParent(FPage);
    band->SetBand(selected);
    band->SetBounds(0, 0, 200, 20);
    band->SetBandName(band->Name());
    // A sub band shares the selected band's update level rather than getting one of its own.
    band->SetUpdatelevel(selected->Updatelevel());
    // The band goes above its owner when added through Above1, and below it otherwise.
    band->SetAbove(sender == Above1);
    // A large order value sorts the new band after its existing siblings, the same value MoveBand
    // uses to put a band last.
    band->SetOrderDirect(999);
    undo.dismiss();
    ShowNewBand(band);
    Modified();
}

void TQorPageManager::subdataaddClick(TObject* sender)
{
    TQorBand* selected = SelectedBand();
    if (!FPage || !selected)
        return;
    auto* band = new TQorSubDataBand(FPage->Owner());
    // The guard frees whatever level the band holds at that moment: none before AddLevel, its own
    // level after it.
    auto undo = qScopeGuard([band] { DiscardBand(band, band->Updatelevel()); });
    if (!QorAutoSetComponentName(band, QStringLiteral("Data"), false))
        throw Exception(QStringLiteral("Could not create band."));
    band->SetParent(FPage);
    band->SetBand(selected);
    band->SetBounds(0, 0, 200, 20);
    band->SetBandName(band->Name());
    band->SetOrderDirect(999);
    AddLevel(band, false);
    Modified();
    const auto* item = dynamic_cast<const TComponent*>(sender);
    // The sender is the submenu item built at pop-up time; any other sender yields tag 0 and no
    // data source.
    const int tag = item ? int(item->Tag()) : 0;
    const TQorList<TQorDataSourceGuide>* guides = FPage->DataSourceList();
    // Tags outside the guide count are ignored, and the band stays unbound.
    if (tag > 0 && guides && tag <= int(guides->size())) {
        TQorDataSourceGuide* guide = (*guides)[size_t(tag - 1)];
        // The guide is moved to the new band's level, and the band takes the guide's data source.
        guide->SetUpdateLevel(band->Updatelevel());
        band->SetDataSource(guide->DataSource());
    }
    undo.dismiss();
    ShowNewBand(band);
}

void TQorPageManager::addheadfootbandClick(TObject* sender)
{
    TQorBand* selected = SelectedBand();
    if (!FPage || !selected)
        return;
    // DataHeader1 makes a header; any other sender makes a footer.
    const bool header = sender == DataHeader1;
    TQorBand* band = header ? new TQorDataHeadBand(FPage->Owner()) : new TQorDataFootBand(FPage->Owner());
    auto undo = qScopeGuard([band] { DiscardBand(band, band->Updatelevel()); });
    const QString suffix = header ? QStringLiteral("Header") : QStringLiteral("Footer");
    if (!QorAutoSetComponentName(band, selected->Name() + suffix, false))
        throw Exception(QStringLiteral("Invalid band name"));
    band->SetParent(FPage);
    band->SetBand(selected);
    band->SetBounds(0, 0, 200, 20);
    band->SetBandName(band->Name());
    // Only headers get a level marked as a header.
    AddLevel(band, header);
    undo.dismiss();
    ShowNewBand(band);
    Modified();
}

void TQorPageManager::AddOverLayClick(TObject* sender)
{
    if (!FPage)
        return;
    auto* band = new TQorOverlayBand(FPage->Owner());
    auto undo = qScopeGuard([band] { DiscardBand(band, band->Updatelevel()); });
    // The naming result is ignored here, unlike the other adds, which throw when it fails.
    QorAutoSetComponentName(band, QStringLiteral("OverlayBand"), false);
    band->SetParent(FPage);
    band->SetHeight(20);
    band->SetBandName(band->Name());
    AddLevel(band, false);
    // PrintFirst1 makes the overlay print first; any other sender makes it print last.
    band->SetFirst(sender == PrintFirst1);
    band->SetOrderDirect(999);
    undo.dismiss();
    ShowNewBand(band);
    Modified();
}

// --- deleting bands ---

void TQorPageManager::DeleteSubBands(const TQorBand* owner)
{
    // Sub-data bands attached to each sub band go first, so nothing is left pointing at the sub
    // band once it is dropped.
    while (TQorSubBand* band = FirstAttached(FPage->SubBands(), owner)) {
        DeleteSubDataBands(band);
        DropBand(band);
    }
}

void TQorPageManager::DeleteSubDataBands(const TQorBand* owner)
{
    // Each sub-data band takes its whole subtree with it, and its own level as well.
    while (TQorSubDataBand* band = FirstAttached(FPage->SubDataBands(), owner)) {
        DeleteSubBands(band);
        DeleteSubDataBands(band);
        DeleteHeadFootBands(band);
        FreeLevel(band->Updatelevel());
        DropBand(band);
    }
}

void TQorPageManager::DeleteHeadFootBands(const TQorBand* owner)
{
    // A header or footer frees its own level, then removes the bands attached to it.
    while (TQorDataHeadBand* band = FirstAttached(FPage->DataHFBands(), owner)) {
        FreeLevel(band->Updatelevel());
        DeleteSubBands(band);
        DeleteSubDataBands(band);
        DropBand(band);
    }
}

void TQorPageManager::DeleteBand(TQorBand* band)
{
    const TBandKind kind = KindOf(band);
    // Bands of kind Other, such as page-level bands, are never deleted here, in line with Delete1
    // being disabled for them.
    if (kind == TBandKind::None || kind == TBandKind::Other)
        return;
    // The page becomes the designer's selection first, so the designer is not left holding a band
    // that is about to be freed.
    ComponentSelect(PageDesigner(), FPage);
    switch (kind) {
    case TBandKind::SubData:
        FreeLevel(band->Updatelevel());
        DeleteSubBands(band);
        DeleteSubDataBands(band);
        DeleteHeadFootBands(band);
        break;
    case TBandKind::Sub:
        // Its level is its owner's.
        DeleteSubDataBands(band);
        break;
    case TBandKind::HeadFoot:
        FreeLevel(band->Updatelevel());
        DeleteSubBands(band);
        DeleteSubDataBands(band);
        break;
    case TBandKind::Overlay: FreeLevel(band->Updatelevel()); break;
    case TBandKind::None:
    case TBandKind::Other: break;
    }
    DropBand(band);
    Modified();
    Rearrange();
    UpdateOutline();
}

void TQorPageManager::btnDeleteClick(TObject*)
{
    TQorBand* band = SelectedBand();
    if (!FPage || !band)
        return;
    // Bands from an ancestor form are refused with a message.
    if (KemIsAncestor(band)) {
        ShowMessage(InheritedMessage);
        return;
    }
    const std::vector<TQorBand*> rows = Rows();
    // Confirmation is asked when any row is owned by the band or the band has labels.
    const bool children = std::any_of(rows.begin(), rows.end(), [band](const TQorBand* r) { return r->Band() == band; })
        || (band->Labels() && !band->Labels()->empty());
    if (children
        && MessageBox(QStringLiteral("This band contains labels or child bands.  Delete Anyway?"),
               QStringLiteral("Confirm Delete"), MB_YESNO | MB_ICONQUESTION)
            != IDYES)
        return;
    DeleteBand(band);
}

// --- moving and re-parenting bands ---

void TQorPageManager::MoveBand(TQorBand* band, bool up)
{
    const int old = band->Order();
    const int step = up ? -1 : 1;
    std::vector<TQorBand*> siblings;
    // Siblings exclude the band itself: sub bands with the same owner and side, sub-data bands
    // with the same owner, and overlays in the same first or last group.
    auto collect = [&](const auto* list, auto same) {
        if (list)
            for (auto* other : *list)
                if (other != band && same(other))
                    siblings.push_back(other);
    };
    int order = old + step;
    if (auto* sub = dynamic_cast<TQorSubBand*>(band)) {
        collect(FPage->SubBands(),
            [sub](const TQorSubBand* o) { return o->Band() == sub->Band() && o->Above() == sub->Above(); });
        // A below sub band at order 0 moving up gives -1, so it crosses to the above side with
        // order 999, placing it last there.
        if (up && !sub->Above() && order < 0) {
            sub->SetAbove(true);
            order = 999;
        } else if (!up && sub->Above() && order > int(siblings.size())) {
            sub->SetAbove(false);
            order = -1;
        }
    } else if (auto* data = dynamic_cast<TQorSubDataBand*>(band)) {
        collect(FPage->SubDataBands(), [data](const TQorSubDataBand* o) { return o->Band() == data->Band(); });
    } else if (auto* overlay = dynamic_cast<TQorOverlayBand*>(band)) {
        collect(FPage->OverLayBands(), [overlay](const TQorOverlayBand* o) { return o->First() == overlay->First(); });
        if (up && !overlay->First() && order < 0) {
            overlay->SetFirst(true);
            order = 999;
        } else if (!up && overlay->First() && order > int(siblings.size())) {
            overlay->SetFirst(false);
            order = -1;
        }
    } else {
        return;
    }
    band->SetOrderDirect(order);
    // Whichever sibling held the new order takes the old one; moving order 2 up to 1 gives the
    // sibling at 1 the order 2.
    for (TQorBand* sibling : siblings)
        if (sibling->Order() == order)
            sibling->SetOrderDirect(old);
    Rearrange();
    UpdateLists();
    Modified();
}

void TQorPageManager::MoveUp1Click(TObject* sender)
{
    TQorBand* band = SelectedBand();
    const auto* item = dynamic_cast<const TComponent*>(sender);
    // A tag of 0 moves up; any other tag moves down.
    if (FPage && band && item)
        MoveBand(band, item->Tag() == 0);
}

bool TQorPageManager::ValidMove(const TQorBand* b, const TQorBand* t) const
{
    if (!b || !t)
        return false;
    // A band of exactly the base class can never be dragged, though its subclasses may be.
    if (IsExactly<TQorBand>(b))
        return false;
    if (dynamic_cast<const TQorOverlayBand*>(t) || dynamic_cast<const TQorOverlayBand*>(b))
        return false;
    if (dynamic_cast<const TQorDataHeadBand*>(b))
        return false;
    if (dynamic_cast<const TQorSubBand*>(b) && dynamic_cast<const TQorSubBand*>(t))
        return false;
    // Only bands of exactly TQorSubBand may be dropped on the page footer.
    if (FPage && t == FPage->PageFoot() && !IsExactly<TQorSubBand>(b))
        return false;
    if (b == t)
        return false;
    // The target's chain of owners is walked up, and dropping onto the band's own descendant is
    // refused, since that would form a cycle.
    for (const TQorBand* o = t->Band(); o; o = o->Band())
        if (o == b)
            return false;
    return true;
}

void TQorPageManager::BandListDragOver(TObject*, TObject* source, int x, int y, TDragState, bool& accept)
{
    // Only drags that start in BandList are accepted; over empty space the acceptance stays true,
    // and the drop then does nothing.
    accept = source == BandList;
    if (!accept || BandIndex() < 0)
        return;
    const int over = BandList->ItemAtPos(Point(x, y), true);
    // Rows and the list items match one to one, so the row index selects the target band.
    if (over >= 0)
        accept = ValidMove(SelectedBand(), Rows()[size_t(over)]);
}

void TQorPageManager::BandListDragDrop(TObject*, TObject*, int x, int y)
{
    TQorBand* band = SelectedBand();
    const int over = BandList->ItemAtPos(Point(x, y), true);
    if (!FPage || !band || over < 0)
        return;
    TQorBand* target = Rows()[size_t(over)];
    if (!ValidMove(band, target))
        return;
    band->SetBand(target);
    band->SetOrder(-1);
    // A moved sub band takes its new owner's level; other kinds keep their own level.
    if (dynamic_cast<TQorSubBand*>(band))
        band->SetUpdatelevel(target->Updatelevel());
    Rearrange();
    UpdateLists();
    Modified();
}

// --- groups ---

void TQorPageManager::GroupListPopupPopup(TObject*)
{
    if (FPage && PickRowUnderPopup(grouplist, GroupListPopup))
        grouplistClick(this);
    const int index = GroupIndex();
    const int count = grouplist->Items()->Count();
    GroupAdd->SetEnabled(true);
    GroupDelete->SetEnabled(index >= 0);
    // index > 0 already implies at least two rows.
    MoveUp->SetEnabled(index > 0 && count >= 2);
    MoveDown->SetEnabled(index >= 0 && count >= 2 && index != count - 1);
}

void TQorPageManager::GroupAddClick(TObject*)
{
    if (!FPage)
        return;
    auto* group = new TQorGroup(FPage->Owner());
    // The guard removes any row added for the group, so grouplist and FGroupPosList never hold a
    // freed group.
    auto undo = qScopeGuard([this, group] {
        // No row may keep a group that is gone.
        const auto it = std::find(FGroupPosList.begin(), FGroupPosList.end(), group);
        if (it != FGroupPosList.end()) {
            grouplist->Items()->Delete(int(it - FGroupPosList.begin()));
            FGroupPosList.erase(it);
        }
        group->SafeDelete();
    });
    QorAutoSetComponentName(group, QStringLiteral("Group"), false);
    group->SetParent(FPage);
    grouplist->Items()->Add(group->Name());
    FGroupPosList.push_back(group);
    group->AddBands(FPage);
    // The new group's level is the new row count, which puts it last: with three groups it gets
    // level 4.
    group->SetLevel(grouplist->Items()->Count());
    Rearrange();
    UpdateOutline();
    grouplistClick(this);
    Modified();
    // The guard is dismissed only after every step, including Modified, has succeeded.
    undo.dismiss();
}

void TQorPageManager::GroupDeleteClick(TObject*)
{
    const int index = GroupIndex();
    if (!FPage || index < 0 || index >= int(FGroupPosList.size()))
        return;
    ComponentSelect(PageDesigner(), FPage);
    TQorGroup* group = FGroupPosList[size_t(index)];
    if (KemIsAncestor(group)) {
        ShowMessage(InheritedMessage);
        return;
    }
    // Only bands attached to the group's header and footer are deleted here; this loop does not
    // touch the header and footer themselves.
    for (const TQorBand* band : {group->Header(), group->Footer()})
        if (band) {
            DeleteSubBands(band);
            DeleteSubDataBands(band);
        }
    group->SetParent(nullptr);
    grouplist->Items()->Delete(index);
    FGroupPosList.erase(FGroupPosList.begin() + index);
    group->SafeDelete();
    // The remaining groups are renumbered 1 to n by row, so deleting the middle of three leaves
    // levels 1 and 2.
    for (size_t i = 0; i < FGroupPosList.size(); ++i)
        FGroupPosList[i]->SetLevel(int(i) + 1);
    // ArrangeBands runs before OrderBands here, the reverse of Rearrange.
    FPage->ArrangeBands();
    FPage->OrderBands();
    Modified();
    UpdateOutline();
    grouplistClick(this);
}

void TQorPageManager::MoveGroup(int delta)
{
    const int index = GroupIndex();
    if (!FPage || index < 0 || index >= int(FGroupPosList.size()))
        return;
    TQorGroup* group = FGroupPosList[size_t(index)];
    // The level moves by delta, and grouplist is then refilled from the page's Groups.
    group->SetLevel(group->Level() + delta);
    Rearrange();
    UpdateLists();
    Modified();
}

// Moving up lowers the level by two, and moving down raises it by two.
void TQorPageManager::MoveUpClick(TObject*) { MoveGroup(-2); }

void TQorPageManager::MoveDownClick(TObject*) { MoveGroup(2); }
