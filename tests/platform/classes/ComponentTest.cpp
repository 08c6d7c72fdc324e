/*
 * Tests the component model: run-time class info and checked casts, Assign between persistent
 * objects, ownership with creation order and indexes, name checks and lookup, and insert and
 * remove notifications. It also covers the designing state, the order and rules of destruction,
 * and the class registry. The test classes record what happens to them. TProbe counts
 * notifications, clears Ref when its target goes and can veto its own destruction. TListener logs
 * each removal it hears of into the shared gLog, and TPartFreer frees a part while it is being
 * unparented. Tests that check the log clear gLog first, since destructors and notifications from
 * earlier tests also write to it.
 */
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace {

// Shared by all probes and listeners; deletions, Unparent calls and heard removals are appended in
// the order they happen.
QStringList gLog;

// Records notifications and keeps one reference that it clears on removal.
class TProbe : public TComponent {
    KEM_CLASS(TProbe, TComponent)
public:
    explicit TProbe(TComponent* owner) : TComponent(owner) {}
    ~TProbe() override { gLog << QStringLiteral("delete %1").arg(Name()); }

    TComponent* Ref = nullptr;
    int Inserts = 0;
    int Removes = 0;
    bool Veto = false;
    bool SilentVeto = false;
    QString UnparentedAs;

    // Calls the base first and then counts the operation; removing the component held in Ref
    // clears Ref, which is how the tests see that references are cleared.
    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        (op == opInsert ? Inserts : Removes)++;
        if (op == opRemove && c == Ref)
            Ref = nullptr;
    }
    // Throwing here refuses a Free of this component, leaving it whole, as
    // VetoLeavesObjectAndChildrenIntact checks; the silent veto uses Abort.
    void BeforeDestruction() override
    {
        if (Veto)
            throw EComponentError(QStringLiteral("refused"));
        if (SilentVeto)
            Abort();
    }

protected:
    // Stores the class name seen at unparent time and logs the step.
    void Unparent() override
    {
        UnparentedAs = ClassName();
        gLog << QStringLiteral("unparent %1").arg(Name());
    }
};

class TSubProbe : public TProbe {
    KEM_CLASS(TSubProbe, TProbe)
public:
    explicit TSubProbe(TComponent* owner) : TProbe(owner) {}
    QString* Seen = nullptr;

protected:
    // Reports the class name so the test can check that Unparent runs while the object is still a
    // TSubProbe.
    void Unparent() override
    {
        TProbe::Unparent();
        if (Seen)
            *Seen = ClassName();
    }
};

// Logs each removal it hears of as "Name hears Other".
class TListener : public TComponent {
    KEM_CLASS(TListener, TComponent)
public:
    explicit TListener(TComponent* owner) : TComponent(owner) {}

    void Notification(TComponent* c, TOperation op) override
    {
        TComponent::Notification(c, op);
        if (op == opRemove)
            gLog << QStringLiteral("%1 hears %2").arg(Name(), c->Name());
    }
};

// Frees Part when it is freed, as a control frees its children.
class TPartFreer : public TListener {
public:
    using TListener::TListener;
    TComponent* Part = nullptr;

    void Notification(TComponent* c, TOperation op) override
    {
        TListener::Notification(c, op);
        if (op == opRemove && c == Part)
            Part = nullptr;
    }

protected:
    // Frees Part while this component is being torn down; if Part was freed earlier, Notification
    // has already cleared it.
    void Unparent() override
    {
        if (Part)
            DestroyObject(Part);
    }
};

class TAbstractThing : public TComponent {
    KEM_CLASS(TAbstractThing, TComponent)
public:
    using TComponent::TComponent;
    // Pure virtual, so its class info cannot create an instance.
    virtual void Run() = 0;
};

class TPlain : public TPersistent {
    KEM_CLASS(TPlain, TPersistent)
public:
    int Value = 0;
    TPersistent* Owner = nullptr;
    // Copies only from another TPlain and passes any other source to the base, which throws unless
    // the source can assign itself to a TPlain.
    void Assign(const TPersistent* source) override
    {
        if (const auto* p = dynamic_cast<const TPlain*>(source)) {
            Value = p->Value;
            return;
        }
        TPersistent::Assign(source);
    }
    // Owner decides the name path, as NamePathFollowsOwners shows.
    TPersistent* GetOwner() const override { return Owner; }
};

// Knows how to put itself into a TPlain, which does not know it.
class TExporter : public TPersistent {
    KEM_CLASS(TExporter, TPersistent)
public:
    int Value = 7;

protected:
    // a.Assign(&ex) giving 7 shows that Assign on a source it does not know ends up here.
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* p = dynamic_cast<TPlain*>(dest)) {
            p->Value = Value;
            return;
        }
        TPersistent::AssignTo(dest);
    }
};

} // namespace

KEM_CLASS_IMPL(TProbe) {}
KEM_CLASS_IMPL(TSubProbe) {}
KEM_CLASS_IMPL(TListener) {}
KEM_CLASS_IMPL(TAbstractThing) {}
KEM_CLASS_IMPL(TPlain) {}
KEM_CLASS_IMPL(TExporter) {}

namespace {

// Creates a named TProbe owned by owner, so the owner frees it.
TProbe* Probe(TComponent* owner, const QString& name)
{
    auto* p = new TProbe(owner);
    p->SetName(name);
    return p;
}

TListener* Listener(TComponent* owner, const QString& name)
{
    auto* l = new TListener(owner);
    l->SetName(name);
    return l;
}

} // namespace

TEST(RunTimeTypes, NamesChainAndInheritance)
{
    TSubProbe sub(nullptr);
    EXPECT_EQ(sub.ClassName(), QStringLiteral("TSubProbe"));
    EXPECT_EQ(
        sub.ClassType().ClassNames(), QStringList({"TSubProbe", "TProbe", "TComponent", "TPersistent", "TObject"}));
    EXPECT_EQ(sub.ClassParent(), &TProbe::StaticClass());
    EXPECT_TRUE(sub.InheritsFrom(TComponent::StaticClass()));
    // Name lookups on the class chain ignore case.
    EXPECT_TRUE(sub.InheritsFrom(QStringLiteral("tpersistent")));
    EXPECT_TRUE(sub.ClassNameIs(QStringLiteral("TSUBPROBE")));
    EXPECT_FALSE(TProbe::StaticClass().InheritsFrom(TSubProbe::StaticClass()));
    EXPECT_FALSE(sub.InheritsFrom(QStringLiteral("TPlain")));
}

TEST(RunTimeTypes, CheckedCast)
{
    TSubProbe sub(nullptr);
    TObject* obj = &sub;
    EXPECT_EQ(As<TProbe>(obj), &sub);
    EXPECT_EQ(As<TProbe>(static_cast<TObject*>(nullptr)), nullptr);
    EXPECT_TRUE(Is<TComponent>(obj));
    EXPECT_FALSE(Is<TPlain>(obj));
    EXPECT_FALSE(Is<TProbe>(nullptr));
    EXPECT_THROW(As<TPlain>(obj), EInvalidCast);
    EXPECT_EQ(MessageOf([&] { As<TPlain>(obj); }), QStringLiteral("Invalid class typecast"));
}

TEST(RunTimeTypes, FactoriesOnlyForCreatableClasses)
{
    EXPECT_TRUE(TProbe::StaticClass().CanCreate());
    EXPECT_TRUE(TPlain::StaticClass().CanCreate());
    EXPECT_FALSE(TAbstractThing::StaticClass().CanCreate());
    EXPECT_EQ(MessageOf([] { TAbstractThing::StaticClass().CreateInstance(nullptr); }),
        QStringLiteral("Cannot create an instance of TAbstractThing"));
    // CreateInstance returns a new object that the caller owns, held here in a unique_ptr.
    std::unique_ptr<TObject> plain(TPlain::StaticClass().CreateInstance(nullptr));
    EXPECT_EQ(plain->ClassName(), QStringLiteral("TPlain"));
}

TEST(Persistent, AssignAndItsErrors)
{
    TPlain a, b;
    b.Value = 3;
    a.Assign(&b);
    EXPECT_EQ(a.Value, 3);

    TExporter ex;
    a.Assign(&ex);
    EXPECT_EQ(a.Value, 7);

    TProbe probe(nullptr);
    struct Case {
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {[&] { a.Assign(nullptr); }, "Cannot assign a nil to a TPlain"},
        {[&] { a.Assign(&probe); }, "Cannot assign a TProbe to a TPlain"},
        {[&] { probe.Assign(&a); }, "Cannot assign a TPlain to a TProbe"},
        {[&] { ex.Assign(&a); }, "Cannot assign a TPlain to a TExporter"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.run(), EConvertError) << c.message;
        EXPECT_EQ(MessageOf(c.run), QString::fromLatin1(c.message));
    }
}

TEST(Persistent, NamePathFollowsOwners)
{
    TComponent form(nullptr);
    form.SetName(QStringLiteral("Form1"));
    TPlain plain;
    // Without an owner the name path is the class name; with one, the owner's path and a dot come
    // first.
    EXPECT_EQ(plain.GetNamePath(), QStringLiteral("TPlain"));
    plain.Owner = &form;
    EXPECT_EQ(plain.GetNamePath(), QStringLiteral("Form1.TPlain"));
    EXPECT_EQ(form.GetNamePath(), QStringLiteral("Form1"));
}

TEST(Component, OwnerKeepsCreationOrderAndIndexes)
{
    TComponent owner(nullptr);
    TProbe* a = Probe(&owner, "A");
    TProbe* b = Probe(&owner, "B");
    TProbe* c = Probe(&owner, "C");
    ASSERT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(owner.Components(2), c);
    EXPECT_EQ(b->ComponentIndex(), 1);
    EXPECT_EQ(b->Owner(), &owner);
    EXPECT_EQ(owner.ComponentIndex(), -1);

    // Moving to index 0 shifts the others up one, and an index past the end puts the component
    // last.
    c->SetComponentIndex(0);
    EXPECT_EQ(owner.Components(0), c);
    EXPECT_EQ(owner.Components(1), a);
    a->SetComponentIndex(99);
    EXPECT_EQ(owner.Components(2), a);

    EXPECT_THROW(owner.Components(3), EListError);
    EXPECT_EQ(MessageOf([&] { owner.Components(-1); }), QStringLiteral("List index out of bounds (-1)"));
}

TEST(Component, NamesAreValidatedAndUniqueInTheOwner)
{
    TComponent owner(nullptr);
    TProbe* a = Probe(&owner, "Label1");
    TProbe* b = Probe(&owner, "Label2");

    struct Case {
        QString name;
        const char* message;
    } invalid[] = {
        {"1Label", "'1Label' is not a valid component name"},
        {"Label 1", "'Label 1' is not a valid component name"},
        {"Label-1", "'Label-1' is not a valid component name"},
        {"Lab\u20acl", "'Lab\u20acl' is not a valid component name"},
        {"\u0308Label", "'\u0308Label' is not a valid component name"},
        {"Label\u00a01", "'Label\u00a01' is not a valid component name"},
        {"Label\xf0\x9f\x98\x80", "'Label\xf0\x9f\x98\x80' is not a valid component name"},
        {"label1", "A component named label1 already exists"},
        {"LABEL1", "A component named LABEL1 already exists"},
    };
    // Each invalid or clashing name throws and leaves the old name in place; clashes ignore case,
    // so label1 clashes with Label1.
    for (const auto& c : invalid) {
        EXPECT_THROW(b->SetName(c.name), EComponentError) << c.message;
        EXPECT_EQ(MessageOf([&] { b->SetName(c.name); }), QString::fromUtf8(c.message));
        EXPECT_EQ(b->Name(), QStringLiteral("Label2"));
    }

    // Letters of any script, with digits and combining marks after the first.
    for (const QString& ok : {QStringLiteral("_x"), QStringLiteral("Label_9"), QStringLiteral("x1y2"),
             QStringLiteral("Lab\u00e9l"), QStringLiteral("\u041a\u043d\u043e\u043f\u043a\u04301"),
             QStringLiteral("Gro\u0308\u00dfe"), QStringLiteral("\U00010400x"), QStringLiteral("\u8868\u0661")}) {
        b->SetName(ok);
        EXPECT_EQ(b->Name(), ok);
    }
    // a may take a name that differs from its current one only by case.
    a->SetName(QStringLiteral("LABEL1"));
    EXPECT_EQ(a->Name(), QStringLiteral("LABEL1"));
    // Empty names never clash, so both components can be unnamed.
    a->SetName(QString());
    b->SetName(QString());
    EXPECT_EQ(a->Name(), QString());

    // A component without an owner has nothing to clash with.
    TComponent lone(nullptr);
    lone.SetName(QStringLiteral("Anything"));
    EXPECT_EQ(lone.Name(), QStringLiteral("Anything"));
}

TEST(Component, FindComponentIgnoresCase)
{
    TComponent owner(nullptr);
    TProbe* a = Probe(&owner, "Var1");
    EXPECT_EQ(owner.FindComponent(QStringLiteral("var1")), a);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("VAR1")), a);
    EXPECT_EQ(owner.FindComponent(QStringLiteral("Var2")), nullptr);
    EXPECT_EQ(owner.FindComponent(QString()), nullptr);
}

// The owner finds its components by the names they have now: renamed (the case of a
// letter too), moved to another owner, unnamed or freed, and only letters A-Z match
// without regard to case.
TEST(Component, FindComponentFollowsRenamesMovesAndFrees)
{
    TComponent owner(nullptr);
    TComponent other(nullptr);
    TProbe* a = Probe(&owner, "Var1");
    TProbe* b = Probe(&owner, "\u00c4rger");
    TProbe* c = Probe(&owner, "Gone");
    a->SetName(QStringLiteral("Total"));
    b->SetName(QStringLiteral("\u00c4RGER"));
    c->SetName(QString());
    TProbe* moved = Probe(&owner, "Moved");
    other.InsertComponent(moved);
    TProbe* freed = Probe(&owner, "Freed");
    Free(freed);
    // a was renamed away from Var1, so the name is free, and the lower-case var1 is found when
    // Var1 is asked for.
    TProbe* reused = Probe(&owner, "var1");

    const struct Case {
        const char* name;
        TComponent* found;
    } cases[] = {
        {"Var1", reused},
        {"TOTAL", a},
        {"total", a},
        {"\u00c4rger", b},
        {"\u00e4rger", nullptr},
        {"Gone", nullptr},
        {"Moved", nullptr},
        {"Freed", nullptr},
    };
    for (const Case& k : cases)
        EXPECT_EQ(owner.FindComponent(QString::fromUtf8(k.name)), k.found) << k.name;
    EXPECT_EQ(other.FindComponent(QStringLiteral("moved")), moved);
    EXPECT_EQ(MessageOf([&] { c->SetName(QStringLiteral("TOTAL")); }),
        QStringLiteral("A component named TOTAL already exists"));
}

TEST(Component, InsertAndRemoveNotifyEveryComponentOfTheOwner)
{
    TComponent owner(nullptr);
    TProbe* a = Probe(&owner, "A");
    TProbe* b = Probe(&owner, "B");
    // A component's own insertion is announced from the TComponent constructor, before
    // its derived part exists; later insertions reach it as its own class.
    EXPECT_EQ(a->Inserts, 1);
    EXPECT_EQ(b->Inserts, 0);

    TComponent other(nullptr);
    TProbe* nested = Probe(&other, "Nested");
    TProbe* inner = Probe(nested, "Inner");
    // Moving nested tells the former owner's components of the removal and the new owner's of the
    // insertion; inner hears both through its owner.
    owner.InsertComponent(nested);
    EXPECT_EQ(nested->Owner(), &owner);
    EXPECT_EQ(other.ComponentCount(), 0);
    EXPECT_EQ(a->Inserts, 2);
    EXPECT_EQ(inner->Inserts, 1); // its owner's insertion, passed down
    EXPECT_EQ(inner->Removes, 1); // and its owner's removal from the former owner

    owner.RemoveComponent(b);
    EXPECT_EQ(b->Owner(), nullptr);
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(a->Removes, 1);
    EXPECT_EQ(b->Removes, 1);
    EXPECT_EQ(inner->Removes, 2);
    // After RemoveComponent b has no owner, so the test deletes it itself.
    delete b;
}

TEST(Component, InsertWithClashingNameChangesNothing)
{
    TComponent owner(nullptr), other(nullptr);
    Probe(&owner, "Same");
    // The same name in another case makes the move throw, and nothing changes.
    TProbe* moving = Probe(&other, "same");
    EXPECT_EQ(
        MessageOf([&] { owner.InsertComponent(moving); }), QStringLiteral("A component named same already exists"));
    EXPECT_EQ(moving->Owner(), &other);
    EXPECT_EQ(owner.ComponentCount(), 1);
    // Making an owner a component of a component it owns is refused.
    EXPECT_THROW(moving->InsertComponent(&other), EComponentError);
}

TEST(Component, DesigningStateReachesOwnedComponents)
{
    TComponent form(nullptr);
    TProbe* a = Probe(&form, "A");
    form.SetDesigning(true);
    EXPECT_TRUE(a->ComponentState().Contains(csDesigning));
    TProbe* late = Probe(&form, "Late");
    EXPECT_TRUE(late->ComponentState().Contains(csDesigning));
    form.SetDesigning(false);
    EXPECT_FALSE(a->ComponentState().Contains(csDesigning));
    // The second argument false sets the state on the form only, not on its components.
    form.SetDesigning(true, false);
    EXPECT_TRUE(form.ComponentState().Contains(csDesigning));
    EXPECT_FALSE(a->ComponentState().Contains(csDesigning));
}

TEST(Component, StateFlagsAndTag)
{
    TComponent c(nullptr);
    EXPECT_TRUE(c.ComponentState().Empty());
    c.Updating();
    EXPECT_TRUE(c.ComponentState().Contains(csUpdating));
    c.Updated();
    c.SetInline(true);
    // Updated clears csUpdating, leaving only csInline.
    EXPECT_EQ(c.ComponentState(), TComponentState({csInline}));
    // A value wider than 32 bits checks that Tag keeps the full pointer-sized integer.
    const std::intptr_t big = std::intptr_t(0x123456789ABLL);
    c.SetTag(big);
    EXPECT_EQ(c.Tag(), big);
}

TEST(Destruction, FreeTearsDownInOrderAndClearsReferences)
{
    gLog.clear();
    auto* form = new TComponent(nullptr);
    TProbe* watcher = Probe(form, "Watcher");
    auto* victim = new TSubProbe(form);
    victim->SetName(QStringLiteral("Victim"));
    TProbe* firstOwned = Probe(victim, "First");
    TProbe* secondOwned = Probe(victim, "Second");
    watcher->Ref = victim;

    TComponent elsewhere(nullptr);
    TProbe* remote = Probe(&elsewhere, "Remote");
    remote->Ref = victim;
    // remote has another owner, so only this link makes it hear of the victim's removal.
    victim->FreeNotification(remote);
    victim->Ref = remote;
    QString seen;
    victim->Seen = &seen;
    (void)firstOwned;
    (void)secondOwned;

    Free(victim);
    EXPECT_EQ(seen, QStringLiteral("TSubProbe")); // unparented while still the derived class
    EXPECT_EQ(watcher->Ref, nullptr);
    EXPECT_EQ(remote->Ref, nullptr);
    EXPECT_EQ(remote->Removes, 1);
    EXPECT_EQ(form->ComponentCount(), 1);
    // The victim is unparented first; then its owned components go from last to first, each
    // unparented and deleted; the victim is deleted last.
    EXPECT_EQ(gLog,
        QStringList({"unparent Victim", "unparent Second", "delete Second", "unparent First", "delete First",
            "delete Victim"}));
    Free(form);
}

TEST(Destruction, FreeNotificationWorksBothWaysAndCanBeWithdrawn)
{
    TComponent ownerA(nullptr), ownerB(nullptr);
    TProbe* a = Probe(&ownerA, "A");
    TProbe* b = Probe(&ownerB, "B");
    TProbe* c = Probe(&ownerB, "C");
    a->FreeNotification(b);
    a->Ref = b;
    b->Ref = a;
    // The link works both ways: a hears of b's removal although the call was made on a.
    Free(b);
    EXPECT_EQ(a->Ref, nullptr);

    a->FreeNotification(c);
    // Once withdrawn, the link no longer carries a's removal to c.
    a->RemoveFreeNotification(c);
    c->Ref = a;
    const int before = c->Removes;
    Free(a);
    EXPECT_EQ(c->Removes, before);
}

// The others go with it: only the owner and the partners of each one freed hear of it,
// a partner before its own turn.
TEST(Destruction, AnOwnerFreeingItselfTellsOnlyItAndThePartners)
{
    gLog.clear();
    TListener* form = Listener(nullptr, "Form");
    TListener* holder = Listener(form, "Holder");
    Listener(form, "Bystander");
    TListener* held = Listener(form, "Held");
    held->FreeNotification(holder);
    Free(form);
    // Owned components go from last to first. Holder hears of Held as its partner before the owner
    // does, and Bystander hears of nothing.
    EXPECT_EQ(gLog, QStringList({"Holder hears Held", "Form hears Held", "Form hears Bystander", "Form hears Holder"}));
}

// Its own notices sent and its links gone, a component freeing its parts still hears
// of each one going.
TEST(Destruction, AComponentFreeingItsPartsHearsOfThemWhileTheOwnerIsFreed)
{
    gLog.clear();
    TListener* form = Listener(nullptr, "Form");
    TListener* part = Listener(form, "Part");
    auto* freer = new TPartFreer(form);
    freer->SetName(QStringLiteral("Freer"));
    freer->Part = part;
    part->FreeNotification(freer);
    Free(form);
    // Freer goes first as the last one created, and its removal reaches Part and Form. Its
    // Unparent then frees Part, whose removal still reaches both Form and Freer.
    EXPECT_EQ(gLog, QStringList({"Part hears Freer", "Form hears Freer", "Form hears Part", "Freer hears Part"}));
}

TEST(Destruction, SameOwnerPartnerIsToldOnce)
{
    TComponent owner(nullptr);
    TProbe* a = Probe(&owner, "A");
    TProbe* b = Probe(&owner, "B");
    a->FreeNotification(b);
    const int before = a->Removes;
    Free(b);
    // b is both a's sibling and its partner, yet a hears of b's removal only once.
    EXPECT_EQ(a->Removes, before + 1);
}

TEST(Destruction, VetoLeavesObjectAndChildrenIntact)
{
    for (bool silent : {false, true}) {
        TComponent form(nullptr);
        TProbe* band = Probe(&form, "Band");
        TProbe* label = Probe(band, "Label");
        TProbe* watcher = Probe(&form, "Watcher");
        watcher->Ref = band;
        band->Veto = !silent;
        band->SilentVeto = silent;
        // Either kind of veto leaves the owner, the children, the references and the state
        // unchanged, and nothing is unparented.
        if (silent)
            EXPECT_THROW(Free(band), EAbort);
        else
            EXPECT_THROW(Free(band), EComponentError);
        EXPECT_EQ(form.ComponentCount(), 2);
        EXPECT_EQ(band->ComponentCount(), 1);
        EXPECT_EQ(band->Components(0), label);
        EXPECT_EQ(watcher->Ref, band);
        EXPECT_FALSE(band->ComponentState().Contains(csDestroying));
        EXPECT_TRUE(band->UnparentedAs.isEmpty());
        band->Veto = band->SilentVeto = false;
        Free(band);
        EXPECT_EQ(form.ComponentCount(), 1);
    }
}

TEST(Destruction, OwnerFreesOwnedWithoutAskingAndMarksThemDestroying)
{
    gLog.clear();
    auto* form = new TComponent(nullptr);
    TProbe* a = Probe(form, "A");
    TProbe* b = Probe(form, "B");
    a->Veto = true; // vetoes only a Free of its own
    (void)b;
    Free(form);
    // The owner's teardown does not ask, so A's veto does not stop it, and both go last to first.
    EXPECT_EQ(gLog, QStringList({"unparent B", "delete B", "unparent A", "delete A"}));
}

TEST(Destruction, FreeingNullDoesNothing)
{
    Free(nullptr);
    TProbe* p = nullptr;
    // FreeAndNil sets the pointer to null, and with a null pointer it does nothing else.
    FreeAndNil(p);
    EXPECT_EQ(p, nullptr);
    TProbe* q = new TProbe(nullptr);
    FreeAndNil(q);
    EXPECT_EQ(q, nullptr);
}

TEST(Destruction, DeletingAnOwnedComponentDirectlyLeavesNoDanglingEntry)
{
    TComponent form(nullptr);
    TProbe* watcher = Probe(&form, "Watcher");
    TProbe* victim = Probe(&form, "Victim");
    Probe(victim, "Child");
    watcher->Ref = victim;
    // A plain delete of an owned component still removes it from its owner and clears the
    // watcher's reference.
    delete victim;
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(form.FindComponent(QStringLiteral("Victim")), nullptr);
    EXPECT_EQ(watcher->Ref, nullptr);
}

TEST(Registry, RegisterFindAndCreateByName)
{
    RegisterClasses({&TProbe::StaticClass(), &TSubProbe::StaticClass()});
    // Registering the same class a second time is accepted.
    RegisterClass<TProbe>();
    EXPECT_EQ(GetClass(QStringLiteral("tsubprobe")), &TSubProbe::StaticClass());
    EXPECT_EQ(&FindClass(QStringLiteral("TProbe")), &TProbe::StaticClass());
    // TComponent is found although this test did not register it.
    EXPECT_EQ(GetClass(QStringLiteral("TComponent")), &TComponent::StaticClass());
    EXPECT_EQ(GetClass(QStringLiteral("TNothing")), nullptr);
    EXPECT_THROW(FindClass(QStringLiteral("TNothing")), EClassNotFound);
    EXPECT_EQ(MessageOf([] { FindClass(QStringLiteral("TNothing")); }), QStringLiteral("Class TNothing not found"));

    TComponent owner(nullptr);
    TComponent* made = CreateComponent(QStringLiteral("TSubProbe"), &owner);
    EXPECT_EQ(made->ClassName(), QStringLiteral("TSubProbe"));
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST(Registry, RefusesWhatCannotBeCreatedOrClashes)
{
    RegisterClass<TAbstractThing>();
    RegisterClass<TPlain>();
    EXPECT_EQ(MessageOf([] { CreateComponent(QStringLiteral("TAbstractThing"), nullptr); }),
        QStringLiteral("Cannot create an instance of TAbstractThing"));
    // TPlain's class can create instances, yet CreateComponent refuses it, since TPlain does not
    // derive from TComponent.
    EXPECT_EQ(MessageOf([] { CreateComponent(QStringLiteral("TPlain"), nullptr); }),
        QStringLiteral("Cannot create an instance of TPlain"));

    // A different class info with a name already registered clashes and throws EFilerError.
    static const TClassInfo impostor(QStringLiteral("TPlain"), &TPersistent::StaticClass(), nullptr, nullptr);
    EXPECT_THROW(RegisterClass(impostor), EFilerError);
    EXPECT_EQ(MessageOf([] { RegisterClass(impostor); }), QStringLiteral("A class named TPlain already exists"));
    // Unregistering removes the name, so the lookup then finds nothing.
    UnRegisterClass(TPlain::StaticClass());
    EXPECT_EQ(GetClass(QStringLiteral("TPlain")), nullptr);
}
