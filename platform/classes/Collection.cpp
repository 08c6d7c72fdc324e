// Collections of owned items that stream as one property.
#include "platform/classes/Collection.h"

#include "platform/classes/PropertyBuilder.h"

#include <algorithm>

KEM_CLASS_IMPL(TCollectionItem) {}
KEM_CLASS_IMPL(TCollection) {}

// SetCollection appends the item, gives it the next ID and calls the collection's Changed.
TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

TCollectionItem::~TCollectionItem()
{
    if (FCollection)
        FCollection->RemoveItem(this);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    // Leaving the old collection and joining the new one each call Changed on that collection.
    if (collection == FCollection)
        return;
    if (FCollection)
        FCollection->RemoveItem(this);
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection)
        return -1;
    const auto& items = FCollection->FItems;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    const int current = Index();
    if (current < 0)
        return;
    auto& items = FCollection->FItems;
    // Out-of-range targets are clamped: with three items, SetIndex(7) moves the item to 2 and
    // SetIndex(-1) moves it to 0.
    index = std::clamp(index, 0, int(items.size()) - 1);
    if (index == current)
        return;
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    // A move reaches Update with null, as a change to all items.
    Changed(true);
}

QString TCollectionItem::DisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

QString TCollectionItem::GetNamePath() const
{
    if (!FCollection)
        return ClassName();
    // An item at index 2 of a collection whose path is "Grid1.Columns" yields "Grid1.Columns[2]".
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool allItems)
{
    if (FCollection)
        FCollection->Changed(allItems ? nullptr : this);
}

TCollection::TCollection(const TClassInfo& itemClass, TPersistent* owner) : FItemClass(&itemClass), FOwner(owner) {}

TCollection::~TCollection()
{
    // With the count forced to 1, Clear's own BeginUpdate/EndUpdate goes 2 then 1 and never
    // reaches 0, so Update is never called during destruction.
    FUpdateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FItems[size_t(index)];
}

TCollectionItem* TCollection::Add()
{
    if (!FItemClass->InheritsFrom(TCollectionItem::StaticClass()))
        throw EComponentError(QStringLiteral("Cannot create an instance of %1").arg(FItemClass->ClassName()));
    // The collection is the create argument, so the item's constructor normally joins it; the
    // check below covers an item that did not.
    TObject* obj = FItemClass->CreateInstance(this);
    auto* item = dynamic_cast<TCollectionItem*>(obj);
    if (!item) {
        // An object that is not a collection item is deleted before the throw, so it does not
        // leak.
        delete obj;
        throw EComponentError(QStringLiteral("Cannot create an instance of %1").arg(FItemClass->ClassName()));
    }
    if (item->FCollection != this)
        item->SetCollection(this);
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    // The item is appended and then moved, so outside an update block Update can run twice.
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) { Free(Items(index)); }

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    // The update block turns one Update per removed item into a single Update(nullptr) at the end.
    BeginUpdate();
    // Each destroyed item's destructor calls RemoveItem, which shrinks FItems, so the loop ends.
    while (!FItems.empty())
        DestroyObject(FItems.back());
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate()
{
    // An EndUpdate at zero does nothing; only the call that brings the count back to 0 triggers
    // Update.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed(nullptr);
}

void TCollection::Assign(const TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TCollection*>(source)) {
        // Clear and all the Adds produce one Update at the end; on an exception the count is
        // restored before rethrowing.
        BeginUpdate();
        try {
            Clear();
            for (TCollectionItem* item : other->FItems)
                Add()->Assign(item);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

QString TCollection::GetNamePath() const
{
    if (!FOwner)
        return ClassName();
    const QString ownerPath = FOwner->GetNamePath();
    // The name path is found by searching the owner's persistent properties for the one holding
    // this collection: owner "Grid1" with property "Columns" gives "Grid1.Columns". When none
    // matches, the class name is used instead.
    for (const TPropInfo* p : FOwner->ClassType().Properties())
        if (p->Kind == pkPersistent && p->GetObj(*FOwner) == this)
            return ownerPath.isEmpty() ? p->Name : ownerPath + QLatin1Char('.') + p->Name;
    return ownerPath.isEmpty() ? ClassName() : ownerPath + QLatin1Char('.') + ClassName();
}

void TCollection::InsertItem(TCollectionItem* item)
{
    FItems.push_back(item);
    item->FCollection = this;
    // The counter is never decremented, so the IDs of removed items are not handed out again.
    item->FID = FNextID++;
    Changed(nullptr);
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
    item->FCollection = nullptr;
    Changed(nullptr);
}

void TCollection::Changed(TCollectionItem* item)
{
    // Changes made inside an update block are not reported one by one; EndUpdate reports them as a
    // single Update(nullptr).
    if (FUpdateCount == 0)
        Update(item);
}
