// Collections of owned items that stream as one property.
#pragma once

#include "platform/classes/Persistent.h"

#include <vector>

class TCollection;

// One element of a TCollection; streamed as "item ... end" inside < >.
class TCollectionItem : public TPersistent {
    KEM_CLASS(TCollectionItem, TPersistent)
public:
    using TCreateArg = TCollection*;

    explicit TCollectionItem(TCollection* collection);
    // Leaves the collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to another collection (null: none).
    void SetCollection(TCollection* collection);
    int Index() const;
    virtual void SetIndex(int index);
    // Unique within the collection, never reused.
    int ID() const { return FID; }
    virtual QString DisplayName() const;

    TPersistent* GetOwner() const override;
    QString GetNamePath() const override;

protected:
    // Tells the collection that this item (or, with allItems, every item) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

// An owned, ordered list of items of one class.
class TCollection : public TPersistent {
    KEM_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(const TClassInfo& itemClass, TPersistent* owner = nullptr);
    ~TCollection() override;

    const TClassInfo& ItemClass() const { return *FItemClass; }
    int Count() const { return int(FItems.size()); }
    // Raises EListError "List index out of bounds (i)".
    TCollectionItem* Items(int index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    template <class T>
    T* Add()
    {
        return As<T>(Add());
    }

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Replaces the items by copies of source's (each item Assigned from its twin).
    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override { return FOwner; }
    // The owner's path and the name of the owner's property that holds the collection.
    QString GetNamePath() const override;

protected:
    // Called after a change outside BeginUpdate/EndUpdate; item null means all items.
    virtual void Update(TCollectionItem*) {}

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);
    void Changed(TCollectionItem* item);

    const TClassInfo* FItemClass;
    TPersistent* FOwner;
    std::vector<TCollectionItem*> FItems;
    int FNextID = 0;
    int FUpdateCount = 0;
};
