// A named, owned, streamable object.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/classes/Sets.h"

#include <QHash>

#include <cstdint>
#include <functional>
#include <vector>

class TReader;
class TWriter;

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
    csLoading,
    csReading,
    csWriting,
    csDestroying,
    csDesigning,
    csAncestor,
    csUpdating,
    csFixups,
    csFreeNotification,
    csInline,
    csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

// A component name as a key: equal and hashed without regard to the case of ASCII
// letters, as SameText compares.
struct TComponentNameKey {
    QString Name;
    friend bool operator==(const TComponentNameKey& a, const TComponentNameKey& b);
    friend size_t qHash(const TComponentNameKey& key, size_t seed) noexcept;
};

// A named, owned, streamable object. The owner keeps its components in creation
// order, frees them with itself and tells every one of them about insertions and
// removals among them, but for the removals while it frees itself (see Notification).
class TComponent : public TPersistent {
    KEM_CLASS(TComponent, TPersistent)
public:
    using TCreateArg = TComponent*;
    using TGetChildProc = std::function<void(TComponent* child)>;

    // Joins the owner's components (if any). The owner's insertion notification is
    // sent from here, while only the TComponent part of the new object exists.
    explicit TComponent(TComponent* owner);
    // Deleting directly (instead of Free) still removes the component from its owner
    // and from every free-notification partner and frees what it owns.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    // Raises EListError "List index out of bounds (i)" outside 0..ComponentCount-1.
    TComponent* Components(int index) const;
    // The place in the owner's list; -1 without owner.
    int ComponentIndex() const;
    void SetComponentIndex(int index);

    const QString& Name() const { return FName; }
    // Raises EComponentError "'X' is not a valid component name" or, when the owner
    // has another component of that name, "A component named X already exists".
    virtual void SetName(const QString& name);

    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t tag) { FTag = tag; }

    // Creates a component that is designed (csDesigning) from its constructor on, as
    // the design host creates the root of a designed form; what it owns is designed
    // from its own constructor on anyway, through its owner. Raises EComponentError
    // for a class that is not a creatable component.
    static TComponent* CreateDesigning(const TClassInfo& cls, TComponent* owner);

    TComponentState ComponentState() const { return FComponentState; }
    // Sets or clears csDesigning on this component and, by default, on what it owns.
    void SetDesigning(bool value, bool includeOwned = true);
    void SetInline(bool value);
    void SetAncestor(bool value);
    virtual void Updating();
    virtual void Updated();

    // Case-insensitive search among the owned components; null when absent or empty.
    TComponent* FindComponent(const QString& name) const;
    // Takes over component (from its former owner, if any); raises EComponentError
    // on a name clash, leaving everything as it was.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees the owned components, the last created first.
    void DestroyComponents();

    // Both components are told (Notification opRemove) when the other is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Sent to the owner and to every component of the same owner (and, in turn, to
    // what they own) when a component is inserted or removed, and to free-notification
    // partners when one of them is freed. Components being read (csLoading) are not
    // told of insertions among them. While an owner is being freed, a removal among
    // what it owns is told only to it, to the partners of the one removed and to the
    // components freeing their parts (whose links are gone by then), so a reference
    // that must be cleared then is a free-notification link.
    virtual void Notification(TComponent* component, TOperation operation);
    // Called once after a component and all its references are read; clears
    // csLoading. Overrides call the inherited version.
    virtual void Loaded();

    // Streaming hooks: the components written as children of this one, who owns and
    // who parents the components read as its children.
    virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
    virtual TComponent* GetChildOwner();
    virtual TComponent* GetChildParent();
    // A component with a parent (a control) is written below it, not below the root.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent*) {}
    // Reads or writes this component's properties and children; overrides call the
    // inherited version.
    virtual void ReadState(TReader& reader);
    virtual void WriteState(TWriter& writer);

    TPersistent* GetOwner() const override;
    QString GetNamePath() const override;

protected:
    virtual void ValidateRename(TComponent* component, const QString& currentName, const QString& newName);
    // The owner may refuse a component; raise to refuse.
    virtual void ValidateInsert(TComponent*) {}
    void ChangeName(const QString& name);
    // Sets csDestroying on this component and on everything it owns.
    void Destroying();
    // The unparenting step of Free, run after the removal notifications and before
    // the owned components are freed, while the most-derived class is alive. A
    // control leaves its parent here and a parent releases its children.
    virtual void Unparent() {}

    void PrepareDestroy() noexcept override;

private:
    friend class TReader;
    friend class TWriter;

    // Keep the owner's count of components being read.
    void Include(TComponentStateItem item);
    void Exclude(TComponentStateItem item);
    void Detach(TComponent* component);
    // Raises EComponentError when owner has a published field of that name that
    // cannot hold this component.
    void ValidateField(const TComponent* owner, const QString& name) const;
    // Stores this component in (or clears it from) the owner's field of its name.
    void SetReference(bool enable);
    // Tells this component and, recursively, what it owns of an insertion or removal;
    // those in told (sorted) heard of it already.
    void Broadcast(
        TComponent* component, TOperation operation, const std::vector<TComponent*>& told, bool owner = true);
    void NotifyRemoval() noexcept;
    // Creates a component that carries csLoading from its constructor on.
    static TComponent* CreateLoading(const TClassInfo& cls, TComponent* owner);

    TComponent* FOwner = nullptr;
    QString FName;
    std::intptr_t FTag = 0;
    TComponentState FComponentState;
    std::vector<TComponent*> FComponents;
    // How many of FComponents carry csLoading.
    size_t FLoadingCount = 0;
    // The named ones among FComponents, for FindComponent.
    QHash<TComponentNameKey, TComponent*> FNames;
    std::vector<TComponent*> FFreeNotifies;
};
