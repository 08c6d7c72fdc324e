// The root class, its run-time class description and two-phase destruction.
#include "platform/classes/Object.h"

#include "platform/classes/TypInfo.h"

TClassInfo::TClassInfo(QString name, const TClassInfo* parent, TFactory factory, TPublisher publisher)
    : FName(std::move(name)),
      FParent(parent),
      FFactory(factory),
      FPublisher(publisher)
{
}

TClassInfo::~TClassInfo() = default;

QStringList TClassInfo::ClassNames() const
{
    QStringList names;
    // Walks the parent chain from this class upward, so for TPersistent the result is
    // "TPersistent", "TObject".
    for (const TClassInfo* c = this; c; c = c->FParent)
        names << c->FName;
    return names;
}

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const
{
    // Compares description objects by address, which works because each class has exactly one
    // static TClassInfo.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &ancestor)
            return true;
    return false;
}

bool TClassInfo::InheritsFrom(const QString& ancestorName) const
{
    // Matches by name at any level, without regard to case, so "tpersistent" is found in the chain
    // of any TPersistent descendant.
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c->FName.compare(ancestorName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TObject* TClassInfo::CreateInstance(TObject* arg) const
{
    // KemFactoryOf leaves the factory null for abstract classes and for classes without a
    // constructor of the expected form, so CanCreate() is false for exactly these classes.
    if (!FFactory)
        throw EComponentError(QStringLiteral("Cannot create an instance of %1").arg(FName));
    return FFactory(arg);
}

void TClassInfo::Publish() const
{
    // std::call_once runs the publisher and the merge once, even when first use happens on several
    // threads. The publisher fills FOwnProps, FOwnMethods and FOwnFields through the builder.
    // FParent->Properties() publishes the ancestors first.
    std::call_once(FPublished, [this] {
        if (FPublisher)
            FPublisher(const_cast<TClassInfo&>(*this));
        if (FParent)
            FAllProps = FParent->Properties();
        // A redeclared property replaces the ancestor's entry in place. For example, parent [Left,
        // Width] and own [Width, Color] give [Left, own Width, Color].
        for (const auto& own : FOwnProps) {
            bool replaced = false;
            for (auto& p : FAllProps)
                if (p->Name.compare(own->Name, Qt::CaseInsensitive) == 0) {
                    p = own.get();
                    replaced = true;
                }
            if (!replaced)
                FAllProps.push_back(own.get());
        }
    });
}

const std::vector<const TPropInfo*>& TClassInfo::Properties() const
{
    // Every lookup publishes first, so the tables are filled on first use rather than at static
    // initialisation.
    Publish();
    return FAllProps;
}

const TPropInfo* TClassInfo::FindProperty(const QString& name) const
{
    for (const TPropInfo* p : Properties())
        if (p->Name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const QString& name) const
{
    // Methods are not merged. The chain is searched from the most derived class, so a descendant's
    // method hides an ancestor's method of the same name. Each level publishes itself because only
    // its publisher fills FOwnMethods.
    for (const TClassInfo* c = this; c; c = c->FParent) {
        c->Publish();
        for (const auto& m : c->FOwnMethods)
            if (m->Name.compare(name, Qt::CaseInsensitive) == 0)
                return m.get();
    }
    return nullptr;
}

QStringList TClassInfo::MethodNames() const
{
    QStringList names;
    // Names are listed with the descendant's first. A name declared at two levels appears twice.
    for (const TClassInfo* c = this; c; c = c->FParent) {
        c->Publish();
        for (const auto& m : c->FOwnMethods)
            names << m->Name;
    }
    return names;
}

const TFieldInfo* TClassInfo::FindField(const QString& name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent) {
        c->Publish();
        for (const auto& f : c->FOwnFields)
            if (f->Name.compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
    }
    return nullptr;
}

void TClassInfo::AddField(std::unique_ptr<TFieldInfo> field) { FOwnFields.push_back(std::move(field)); }

void TClassInfo::AddProperty(std::unique_ptr<TPropInfo> prop) { FOwnProps.push_back(std::move(prop)); }

void TClassInfo::AddMethod(std::unique_ptr<TMethodInfo> method) { FOwnMethods.push_back(std::move(method)); }

TObject::~TObject() = default;

const TClassInfo& TObject::StaticClass()
{
    // TObject has no parent and no publisher, so its tables stay empty and it ends every chain
    // walk.
    static const TClassInfo info(QStringLiteral("TObject"), nullptr, KemFactoryOf<TObject>(), nullptr);
    return info;
}

bool TObject::ClassNameIs(const QString& name) const { return ClassName().compare(name, Qt::CaseInsensitive) == 0; }

void Free(TObject* obj)
{
    if (!obj)
        return;
    // If BeforeDestruction raises, DestroyObject is not reached and the object stays intact.
    obj->BeforeDestruction();
    DestroyObject(obj);
}

void DestroyObject(TObject* obj) noexcept
{
    if (!obj)
        return;
    // PrepareDestroy runs before delete, so its virtual call still reaches the most-derived
    // override.
    obj->PrepareDestroy();
    delete obj;
}
