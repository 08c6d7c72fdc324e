// A named, owned, streamable object.
#include "platform/classes/Component.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<TComponent*>& list, const TComponent* c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

// The lists hold a component once. Components leave mostly from their end (the last
// created is freed first), so the search starts there.
void EraseOne(std::vector<TComponent*>& list, const TComponent* c)
{
    const auto found = std::find(list.rbegin(), list.rend(), c);
    if (found != list.rend())
        list.erase(std::next(found).base());
}

char16_t AsciiFolded(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u;
}

// Set while the reader constructs a component, so that the component is loading from
// its constructor on; the TComponent constructor consumes it.
thread_local bool tNextLoading = false;
// The same for the designing state (CreateDesigning).
thread_local bool tNextDesigning = false;

// The components being freed that have sent their removal notices and are freeing their
// parts, the innermost last. Their links are gone by then, yet they hold references to
// the parts they free.
thread_local std::vector<TComponent*> tFreeingParts;

// Keeps a component on tFreeingParts while it frees its parts.
class TFreeingParts {
public:
    explicit TFreeingParts(TComponent* component) { tFreeingParts.push_back(component); }
    ~TFreeingParts() { tFreeingParts.pop_back(); }
    TFreeingParts(const TFreeingParts&) = delete;
    TFreeingParts& operator=(const TFreeingParts&) = delete;
};

// Clears the flags of the next construction however it ends.
struct TNextCreation {
    ~TNextCreation()
    {
        tNextLoading = false;
        tNextDesigning = false;
    }
};

} // namespace

bool operator==(const TComponentNameKey& a, const TComponentNameKey& b) { return SameText(a.Name, b.Name); }

size_t qHash(const TComponentNameKey& key, size_t seed) noexcept
{
    size_t h = seed;
    for (QChar c : key.Name)
        h = h * 31 + AsciiFolded(c);
    return h;
}

KEM_CLASS_IMPL(TComponent)
{
    p.String("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
    p.Int64("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
}

TComponent::TComponent(TComponent* owner)
{
    if (tNextLoading) {
        tNextLoading = false;
        Include(csLoading);
    }
    if (tNextDesigning) {
        tNextDesigning = false;
        Include(csDesigning);
    }
    if (!owner)
        return;
    try {
        owner->InsertComponent(this);
    } catch (...) {
        if (FOwner)
            FOwner->Detach(this);
        throw;
    }
}

TComponent::~TComponent()
{
    if (!FComponentState.Contains(csDestroying))
        Destroying();
    NotifyRemoval();
    DestroyComponents();
}

TComponent* TComponent::CreateLoading(const TClassInfo& cls, TComponent* owner)
{
    const TNextCreation reset;
    if (!cls.InheritsFrom(StaticClass()) || !cls.CanCreate())
        throw EComponentError(QStringLiteral("Cannot create an instance of %1").arg(cls.ClassName()));
    tNextLoading = true;
    return dynamic_cast<TComponent*>(cls.CreateInstance(owner));
}

TComponent* TComponent::CreateDesigning(const TClassInfo& cls, TComponent* owner)
{
    const TNextCreation reset;
    if (!cls.InheritsFrom(StaticClass()) || !cls.CanCreate())
        throw EComponentError(QStringLiteral("Cannot create an instance of %1").arg(cls.ClassName()));
    tNextDesigning = true;
    return dynamic_cast<TComponent*>(cls.CreateInstance(owner));
}

void TComponent::PrepareDestroy() noexcept
{
    Destroying();
    NotifyRemoval();
    const TFreeingParts freeing(this);
    Unparent();
    DestroyComponents();
}

// Of an insertion, a component that is being read (and what it owns) is not told: it is
// read with the others and meets them in Loaded, and telling each of the components read
// so far would make reading a form grow with the square of its size. For that reason too
// an owner whose components are all being read is not walked.
// Indexes are re-checked at every step because a receiver may change the lists.
void TComponent::Broadcast(
    TComponent* component, TOperation operation, const std::vector<TComponent*>& told, bool owner)
{
    if (operation == opInsert && !owner && FComponentState.Contains(csLoading))
        return;
    if (!std::binary_search(told.begin(), told.end(), this))
        Notification(component, operation);
    if (operation == opInsert && FLoadingCount == FComponents.size())
        return;
    for (int i = 0; i < ComponentCount(); ++i)
        FComponents[size_t(i)]->Broadcast(component, operation, told, false);
}

void TComponent::NotifyRemoval() noexcept
{
    std::vector<TComponent*> told;
    while (!FFreeNotifies.empty()) {
        TComponent* partner = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        EraseOne(partner->FFreeNotifies, this);
        partner->Notification(this, opRemove);
        told.push_back(partner);
    }
    if (!FOwner)
        return;
    // An owner that frees what it owns frees the others too: only it hears of each one
    // (and so do those freeing their parts, whose links are gone), or freeing a form
    // would tell every component of every other's going. A reference that must not
    // dangle meanwhile is a free-notification link, told above.
    if (FOwner->FComponentState.Contains(csDestroying)) {
        auto tell = [&](TComponent* c) {
            if (Contains(told, c))
                return;
            told.push_back(c);
            c->Notification(this, opRemove);
        };
        tell(FOwner);
        for (size_t i = tFreeingParts.size(); i-- > 0;)
            tell(tFreeingParts[i]);
    } else {
        std::sort(told.begin(), told.end());
        FOwner->Broadcast(this, opRemove, told);
    }
    if (FOwner)
        FOwner->Detach(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FComponents[size_t(index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index)
{
    if (!FOwner)
        return;
    auto& list = FOwner->FComponents;
    const int current = ComponentIndex();
    index = std::clamp(index, 0, int(list.size()) - 1);
    if (index == current)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

void TComponent::SetName(const QString& name)
{
    if (name == FName)
        return;
    if (!name.isEmpty() && !IsValidFormIdent(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    if (FOwner)
        FOwner->ValidateRename(this, FName, name);
    else
        ValidateRename(nullptr, FName, name);
    ValidateField(FOwner, name);
    SetReference(false);
    ChangeName(name);
    SetReference(true);
}

void TComponent::ChangeName(const QString& name)
{
    if (FOwner && !FName.isEmpty())
        FOwner->FNames.remove(TComponentNameKey{FName});
    FName = name;
    if (FOwner && !FName.isEmpty())
        FOwner->FNames.insert(TComponentNameKey{FName}, this);
}

void TComponent::ValidateField(const TComponent* owner, const QString& name) const
{
    if (!owner || name.isEmpty())
        return;
    const TFieldInfo* field = owner->ClassType().FindField(name);
    if (field && !InheritsFrom(field->FieldClass()))
        throw EComponentError(
            QStringLiteral("Field %1 of %2 cannot hold a %3").arg(field->Name, owner->ClassName(), ClassName()));
}

void TComponent::SetReference(bool enable)
{
    if (!FOwner || FName.isEmpty() || FOwner->FComponentState.Contains(csDestroying))
        return;
    const TFieldInfo* field = FOwner->ClassType().FindField(FName);
    if (!field)
        return;
    if (enable)
        field->Set(*FOwner, this);
    else if (field->Get(*FOwner) == this)
        field->Set(*FOwner, nullptr);
}

void TComponent::ValidateRename(TComponent* component, const QString& currentName, const QString& newName)
{
    if (!component || newName.isEmpty() || SameText(currentName, newName))
        return;
    TComponent* found = FindComponent(newName);
    if (found && found != component)
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
}

void TComponent::SetDesigning(bool value, bool includeOwned)
{
    if (value)
        Include(csDesigning);
    else
        Exclude(csDesigning);
    if (includeOwned)
        for (TComponent* c : FComponents)
            c->SetDesigning(value, true);
}

void TComponent::SetInline(bool value) { value ? Include(csInline) : Exclude(csInline); }

void TComponent::SetAncestor(bool value)
{
    value ? Include(csAncestor) : Exclude(csAncestor);
    for (TComponent* c : FComponents)
        c->SetAncestor(value);
}

void TComponent::Include(TComponentStateItem item)
{
    if (item == csLoading && FOwner && !FComponentState.Contains(csLoading))
        ++FOwner->FLoadingCount;
    FComponentState.Include(item);
}

void TComponent::Exclude(TComponentStateItem item)
{
    if (item == csLoading && FOwner && FComponentState.Contains(csLoading))
        --FOwner->FLoadingCount;
    FComponentState.Exclude(item);
}

void TComponent::Updating() { Include(csUpdating); }

void TComponent::Updated() { Exclude(csUpdating); }

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    return FNames.value(TComponentNameKey{name}, nullptr);
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->FOwner == this)
        return;
    for (TComponent* o = this; o; o = o->FOwner)
        if (o == component)
            throw EComponentError(QStringLiteral("A component cannot own itself"));
    ValidateInsert(component);
    ValidateRename(component, QString(), component->FName);
    component->ValidateField(this, component->FName);
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    if (component->FComponentState.Contains(csLoading))
        ++FLoadingCount;
    if (!component->FName.isEmpty())
        FNames.insert(TComponentNameKey{component->FName}, component);
    component->FOwner = this;
    component->SetReference(true);
    if (FComponentState.Contains(csDesigning))
        component->SetDesigning(true);
    Broadcast(component, opInsert, {});
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->FOwner != this)
        return;
    Broadcast(component, opRemove, {});
    if (component->FOwner == this)
        Detach(component);
}

void TComponent::Detach(TComponent* component)
{
    component->SetReference(false);
    EraseOne(FComponents, component);
    if (component->FComponentState.Contains(csLoading))
        --FLoadingCount;
    if (!component->FName.isEmpty())
        FNames.remove(TComponentNameKey{component->FName});
    component->FOwner = nullptr;
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty())
        DestroyObject(FComponents.back());
}

void TComponent::Destroying()
{
    if (FComponentState.Contains(csDestroying))
        return;
    Include(csDestroying);
    for (TComponent* c : FComponents)
        c->Destroying();
}

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Each is in the other's list or neither is: the shorter one tells (a reader's
    // guard is the partner of every component it reads).
    const bool linked = FFreeNotifies.size() <= component->FFreeNotifies.size()
        ? Contains(FFreeNotifies, component)
        : Contains(component->FFreeNotifies, this);
    if (!linked) {
        FFreeNotifies.push_back(component);
        component->FFreeNotifies.push_back(this);
    }
    Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    EraseOne(FFreeNotifies, component);
    EraseOne(component->FFreeNotifies, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Loaded() { Exclude(csLoading); }

void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    if (root != this)
        return;
    const std::vector<TComponent*> owned = FComponents;
    for (TComponent* c : owned)
        if (!c->HasParent())
            proc(c);
}

TComponent* TComponent::GetChildOwner() { return nullptr; }

TComponent* TComponent::GetChildParent() { return this; }

TPersistent* TComponent::GetOwner() const { return FOwner; }

QString TComponent::GetNamePath() const { return FName; }
