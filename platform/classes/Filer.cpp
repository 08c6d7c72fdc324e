// Form streaming: the binary reader and writer of components.
#include "platform/classes/Filer.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

// Longest run of source characters in one quoted piece of a written string.
constexpr int StringChunk = 64;
// Bytes per line of written binary data.
constexpr int BinaryChunk = 32;
// Bound of the search for a free name when pasting.
constexpr int MaxRenameTries = 100000;

// A function-local static, so the finder exists on first use whatever the order of static
// initialization. SetFindGlobalComponent replaces it, and FindReference consults it only while it
// holds a function.
TFindGlobalComponent& GlobalFinder()
{
    static TFindGlobalComponent finder;
    return finder;
}

QString WithLine(const QString& problem, int line) { return QStringLiteral("%1 on line %2").arg(problem).arg(line); }

// Matches identifiers only and ignores case, so a quoted string 'nil' is never taken for the word
// nil.
bool IsWord(const TFormValue& v, const char* word)
{
    return v.Type == vaIdent && v.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Accepts the identifiers NAN and INF that FloatText writes. For any other value it returns false
// and leaves out untouched.
bool NonFiniteFloat(const TFormValue& v, double& out)
{
    if (IsWord(v, "NAN"))
        out = std::numeric_limits<double>::quiet_NaN();
    else if (IsWord(v, "INF"))
        out = std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

// Removes every element equal to value, not just the first.
template <class T>
void Erase(std::vector<T>& list, const T& value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// The components of the reader's lists go mostly in reverse order of reading: the
// search starts from the end.
void EraseFromEnd(std::vector<TComponent*>& list, const TComponent* value)
{
    // std::next(found).base() turns the reverse iterator into a forward one at the same element,
    // so only the last occurrence is removed.
    const auto found = std::find(list.rbegin(), list.rend(), value);
    if (found != list.rend())
        list.erase(std::next(found).base());
}

// Printable ASCII (32 to 126) goes inside single quotes, with a quote doubled. Any other UTF-16
// unit goes outside the quotes as #code. For example, "it's" followed by a newline becomes
// 'it''s'#10, and an empty string becomes ''. A character outside the BMP becomes two #codes, one
// per surrogate.
QString QuoteString(const QString& s)
{
    if (s.isEmpty())
        return QStringLiteral("''");
    QString out;
    bool quoted = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 32 && u < 127) {
            if (!quoted) {
                out += QLatin1Char('\'');
                quoted = true;
            }
            out += c;
            if (c == u'\'')
                out += c;
        } else {
            if (quoted) {
                out += QLatin1Char('\'');
                quoted = false;
            }
            out += QLatin1Char('#') + QString::number(u);
        }
    }
    if (quoted)
        out += QLatin1Char('\'');
    return out;
}

// std::to_chars gives the shortest text that reads back to the same double. 64 characters is more
// than that ever needs.
QString FloatText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    QString s = QString::fromLatin1(buf, int(res.ptr - buf));
    // Gives whole numbers a float form: 3.0 comes out of to_chars as "3" and is written as "3.0".
    // Exponent forms such as "1e+20" stay as they are.
    if (!s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e')))
        s += QStringLiteral(".0");
    return s;
}

// The name a root read into an existing instance takes: the stored one, or, when its
// owner already has another component of that name (a second instance of a form),
// the first free Name_1, Name_2...
QString RootName(const TComponent* root, const QString& name)
{
    // owner may be null, but the check on the next statement returns before taken is ever called
    // in that case.
    const TComponent* owner = root->Owner();
    auto taken = [&](const QString& candidate) {
        const TComponent* found = owner->FindComponent(candidate);
        return found && found != root;
    };
    // An unnamed root, a root without an owner, or a name held by no other component keeps the
    // stored name. If another component holds "Form1", the tries run "Form1_1", "Form1_2" and so
    // on.
    if (!owner || name.isEmpty() || !taken(name))
        return name;
    for (int n = 1; n <= MaxRenameTries; ++n) {
        const QString candidate = name + QLatin1Char('_') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
    throw EReadError(QStringLiteral("No free name for %1").arg(name));
}

// Strips trailing digits: "Button12" gives "Button", and "123" gives an empty stem.
QString StemOf(const QString& name)
{
    qsizetype end = name.size();
    while (end > 0 && name[end - 1].isDigit())
        --end;
    return name.left(end);
}

QString DisplayPath(TComponent* c) { return c->Name().isEmpty() ? c->ClassName() : c->Name(); }

} // namespace

// Passing an empty function turns the lookup of roots outside the reader off.
void SetFindGlobalComponent(TFindGlobalComponent finder) { GlobalFinder() = std::move(finder); }

// The default state reading only delegates to the reader. Overrides can add to it, but ReadData
// accepts only the component being read.
void TComponent::ReadState(TReader& reader) { reader.ReadData(this); }

void TComponent::WriteState(TWriter& writer) { writer.WriteData(this); }

// --- reader ---

struct TReader::TFixup {
    // The object whose component-valued property waits for its target.
    TPersistent* Instance;
    const TPropInfo* Prop;
    // The reference text as stored, possibly dotted, such as "Frame1.Button1".
    QString Name;
    int Line;
    // Checked by Forget, so the fixup is dropped when this component is destroyed.
    TComponent* Component; // the component whose value this is
    // The root being read when the reference was met; names are looked up from it.
    TComponent* Root;
    // The property path used in messages, such as "Form1.Button1.PopupMenu".
    QString Path;
};

// Learns of every read component's destruction, so that the reader never touches a
// component freed while it reads or while references wait for other roots.
class TReader::TGuard : public TComponent {
public:
    // Has no owner, so nothing but the reader's unique_ptr destroys it.
    explicit TGuard(TReader& reader) : TComponent(nullptr), FReader(reader) {}
    // Only removals matter: every tracked component that goes away is dropped from the reader's
    // lists before anything uses it again.
    void Notification(TComponent* component, TOperation operation) override
    {
        if (operation == opRemove)
            FReader.Forget(component);
    }

private:
    TReader& FReader;
};

// The guard exists for the reader's whole life, since components read earlier stay tracked while
// global references wait.
TReader::TReader() : FGuard(std::make_unique<TGuard>(*this)) {}

TReader::~TReader()
{
    // The guard's side of every link at once: one by one, each would search its list.
    for (TComponent* c : FAlive)
        Erase(c->FFreeNotifies, static_cast<TComponent*>(FGuard.get()));
    // Emptied so that the guard's own destruction finds no link left to undo on the components.
    FGuard->FFreeNotifies.clear();
}

// Always throws; the line number is appended to the message.
void TReader::Error(const QString& problem, int line) const { throw EReadError(WithLine(problem, line)); }

// True only when an OnError handler exists and returns true for this message. Without a handler
// every problem ends the read.
bool TReader::Skip(const QString& message) const { return FOnError && FOnError(message); }

// Reading goes on past a bad value only if the handler agrees; the property then keeps its current
// value.
void TReader::InvalidValue(const QString& path, int line)
{
    const QString problem = QStringLiteral("Invalid property value for %1").arg(path);
    if (!Skip(WithLine(problem, line)))
        Error(problem, line);
}

// FAlive makes sure each component registers the guard once. FCreated holds only what the reader
// made, which is what Discard destroys. FLoaded keeps first-read order for Loaded calls, and
// FLoadedSet keeps it free of duplicates.
void TReader::Track(TComponent* component, bool created)
{
    if (FAlive.insert(component).second)
        component->FreeNotification(FGuard.get());
    if (created)
        FCreated.push_back(component);
    if (FLoadedSet.insert(component).second)
        FLoaded.push_back(component);
}

// Runs from the guard when a component is destroyed. It removes every pointer to the component,
// including fixups held by it or rooted in it, so no later step dereferences freed memory.
void TReader::Forget(TComponent* component)
{
    FAlive.erase(component);
    EraseFromEnd(FCreated, component);
    if (FLoadedSet.erase(component) != 0)
        EraseFromEnd(FLoaded, component);
    Erase(FRoots, component);
    for (auto it = FRenamed.begin(); it != FRenamed.end();)
        it = it.value() == component ? FRenamed.erase(it) : std::next(it);
    auto dead = [component](const TFixup& f) { return f.Component == component || f.Root == component; };
    FFixups.erase(std::remove_if(FFixups.begin(), FFixups.end(), dead), FFixups.end());
    FGlobalFixups.erase(std::remove_if(FGlobalFixups.begin(), FGlobalFixups.end(), dead), FGlobalFixups.end());
}

// Rolls back a failed read. Components that already existed only lose their loading flags and stay
// alive; the ones the reader created are destroyed.
void TReader::Discard() noexcept
{
    FFixups.clear();
    FFrames.clear();
    // Taken as a set before the loop below starts destroying, because destruction changes
    // FCreated.
    const std::unordered_set<TComponent*> created(FCreated.begin(), FCreated.end());
    for (TComponent* c : FLoaded)
        if (!created.contains(c)) {
            c->Exclude(csLoading);
            c->Exclude(csReading);
        }
    // The loop depends on the guard: each destruction reaches Forget, which takes the component
    // out of FCreated. Going from the back destroys the newest first.
    while (!FCreated.empty())
        DestroyObject(FCreated.back());
    FLoaded.clear();
    FLoadedSet.clear();
    FRenamed.clear();
    FPasting = false;
}

// Parses the form text and reads its single object.
TComponent* TReader::ReadRootComponent(const QString& text, TComponent* root, TComponent* owner)
{
    return ReadRootObject(ParseFormText(text), root, owner);
}

// With root null, the class named in the text is created with owner as its owner. Otherwise the
// text is read into root, whose class must inherit from the stored one. Any exception triggers
// Discard and is rethrown.
TComponent* TReader::ReadRootObject(const std::vector<TFormObject>& nodes, TComponent* root, TComponent* owner)
{
    if (nodes.empty())
        Error(QStringLiteral("Object expected"), 1);
    // A form text holds exactly one top-level object; the second one is reported at its own line.
    if (nodes.size() > 1)
        Error(QStringLiteral("End of file expected"), nodes[1].Line);
    const TFormObject& node = nodes.front();
    FPasting = false;
    try {
        TComponent* result = root;
        if (!result) {
            const TClassInfo* cls = GetClass(node.ClassName);
            if (!cls)
                Error(QStringLiteral("Class %1 not found").arg(node.ClassName), node.Line);
            if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
                Error(QStringLiteral("Cannot create an instance of %1").arg(node.ClassName), node.Line);
            result = TComponent::CreateLoading(*cls, owner);
            Track(result, true);
        } else {
            if (!root->InheritsFrom(node.ClassName))
                Error(QStringLiteral("Class %1 does not match %2").arg(node.ClassName, root->ClassName()), node.Line);
            root->Include(csLoading);
            Track(root, false);
        }
        FRoot = result;
        FOwner = result;
        FParent = nullptr;
        // Only an existing root can clash with a second instance of the same form, so only that
        // case goes through RootName.
        SetComponentName(result, root ? RootName(root, node.Name) : node.Name, node.Line);
        ReadObjectState(node, result);
        // Local references are resolved once the whole tree exists, since a reference may name a
        // component read later.
        ResolveFixups();
        FRoots.push_back(result);
        // Runs after the root joins FRoots, so references from earlier roots that waited for this
        // one by name resolve now.
        RetryGlobalFixups();
        CallLoaded();
        // After success the created components belong to the caller and a later Discard must not
        // destroy them. They stay in FAlive, so the guard still watches them for waiting
        // references.
        FCreated.clear();
        FRenamed.clear();
        return result;
    } catch (...) {
        Discard();
        throw;
    }
}

// Pastes components into owner. Pasting makes clashing names unique, sends references to the
// pasted names to the pasted copies, and leaves unresolved local references unset instead of
// failing.
std::vector<TComponent*> TReader::ReadComponents(const QString& text, TComponent* owner, TComponent* parent)
{
    if (!owner)
        throw EReadError(QStringLiteral("Components need an owner to be read into"));
    const std::vector<TFormObject> nodes = ParseFormText(text);
    std::vector<TComponent*> result;
    FPasting = true;
    try {
        // Pasted text has no root object of its own, so references resolve against owner.
        FRoot = owner;
        for (const TFormObject& node : nodes) {
            FOwner = owner;
            FParent = parent;
            result.push_back(ReadChild(node));
        }
        ResolveFixups();
        CallLoaded();
    } catch (...) {
        Discard();
        throw;
    }
    FCreated.clear();
    FRenamed.clear();
    FPasting = false;
    // Components destroyed during reading, for example in a Loaded call, are no longer in FAlive
    // and are left out of the result.
    std::erase_if(result, [this](TComponent* c) { return !FAlive.contains(c); });
    return result;
}

// Reports the first reference still waiting for a root as an error and drops all the others with
// it.
void TReader::EndLoading()
{
    if (FGlobalFixups.empty())
        return;
    const TFixup f = FGlobalFixups.front();
    FGlobalFixups.clear();
    Error(QStringLiteral("Unresolved reference to %1 in %2").arg(f.Name, f.Path), f.Line);
}

// Saves and restores FNode and FCurrent because ReadState recurses through ReadData and ReadChild
// into nested objects.
void TReader::ReadObjectState(const TFormObject& node, TComponent* component)
{
    const TFormObject* savedNode = FNode;
    TComponent* savedCurrent = FCurrent;
    FNode = &node;
    FCurrent = component;
    component->Include(csReading);
    component->ReadState(*this);
    component->Exclude(csReading);
    FNode = savedNode;
    FCurrent = savedCurrent;
}

// ReadData works only for the component whose state is being read. Any other call, for example one
// made outside ReadState, fails.
void TReader::ReadData(TComponent* instance)
{
    if (!FNode || instance != FCurrent)
        throw EReadError(QStringLiteral("ReadData called outside reading"));
    const TFormObject& node = *FNode;
    const QString path = DisplayPath(instance);
    for (const TFormProperty& prop : node.Properties)
        ReadProperty(instance, prop, path);

    TComponent* savedOwner = FOwner;
    TComponent* savedParent = FParent;
    // Children are read with the instance's child owner and parent. If it gives no owner, the root
    // owns them.
    FParent = instance->GetChildParent();
    FOwner = instance->GetChildOwner();
    if (!FOwner)
        FOwner = FRoot;
    for (const TFormObject& child : node.Children)
        ReadChild(child);
    FOwner = savedOwner;
    FParent = savedParent;
}

// Outside pasting, inherited and inline nodes name a component the owner may already have from its
// ancestor. An inherited node requires one, while an inline node creates it when it is missing.
// Pasting always creates new components.
TComponent* TReader::ReadChild(const TFormObject& node)
{
    TComponent* existing = nullptr;
    if (!FPasting && node.Kind != fkObject) {
        existing = FOwner->FindComponent(node.Name);
        if (!existing && node.Kind == fkInherited)
            Error(QStringLiteral("Inherited component %1 not found").arg(node.Name), node.Line);
    }
    TComponent* c = existing;
    if (!c) {
        const TClassInfo* cls = GetClass(node.ClassName);
        if (!cls)
            Error(QStringLiteral("Class %1 not found").arg(node.ClassName), node.Line);
        if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
            Error(QStringLiteral("Cannot create an instance of %1").arg(node.ClassName), node.Line);
        // Outside pasting, a plain object may not take a name its owner already uses. Pasting
        // renames instead, in SetComponentName.
        if (!FPasting && FOwner->FindComponent(node.Name))
            Error(QStringLiteral("A component named %1 already exists").arg(node.Name), node.Line);
        c = TComponent::CreateLoading(*cls, FOwner);
        Track(c, true);
        SetComponentName(c, node.Name, node.Line);
    } else {
        c->Include(csLoading);
        Track(c, false);
    }
    // The writer relies on csInline to write the header "inline" and to compare against a fresh
    // instance of the class.
    if (node.Kind == fkInline)
        c->Include(csInline);
    if (FParent)
        c->SetParentComponent(FParent);
    ReadObjectState(node, c);
    return c;
}

// Ignores the digits of the clashing name. If "Button12" is taken, the tries are "Button1",
// "Button2" and so on, and the first free one wins.
QString TReader::UniqueName(TComponent* owner, const QString& name) const
{
    const QString stem = StemOf(name);
    for (int n = 1; n <= MaxRenameTries; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!owner->FindComponent(candidate))
            return candidate;
    }
    throw EReadError(QStringLiteral("No free name for %1").arg(name));
}

// An empty name leaves the component unnamed.
void TReader::SetComponentName(TComponent* component, const QString& name, int line)
{
    if (name.isEmpty())
        return;
    QString final = name;
    if (FPasting) {
        if (TComponent* owner = component->Owner(); owner && owner->FindComponent(name))
            final = UniqueName(owner, name);
        // Records the stored name, in upper case, even when it did not change. References in the
        // pasted text then find the pasted copy before any component of the same name.
        FRenamed.insert(name.toUpper(), component);
    }
    try {
        component->SetName(final);
    } catch (const EComponentError& e) {
        // A rejected name becomes a read error carrying the form line.
        Error(e.Message(), line);
    }
}

// Dotted names walk published sub-objects, for example "Font.Size" goes through Font to Size. A
// name that matches no published property goes to the object's DefineProperties with the single
// value in one frame.
void TReader::ReadProperty(TPersistent* instance, const TFormProperty& prop, const QString& objectPath)
{
    FLine = prop.Line;
    const QStringList parts = prop.Name.split(QLatin1Char('.'));
    const QString path = objectPath + QLatin1Char('.') + prop.Name;
    auto unknown = [&] {
        const QString problem = QStringLiteral("Property %1 does not exist").arg(path);
        if (FIgnoreUnknown || Skip(WithLine(problem, prop.Line)))
            return;
        Error(problem, prop.Line);
    };

    TPersistent* obj = instance;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const TPropInfo* p = obj->ClassType().FindProperty(parts[i]);
        // The strings property must be the second-to-last part, so "Lines.Strings" fills Lines as
        // a whole.
        if (p && p->Kind == pkStrings && i + 2 == parts.size() && SameText(parts.last(), QStringLiteral("Strings"))) {
            ReadStrings(obj, *p, prop.Value, path);
            return;
        }
        TPersistent* sub = p && p->Kind == pkPersistent ? dynamic_cast<TPersistent*>(p->GetObj(*obj)) : nullptr;
        if (!sub)
            return unknown();
        obj = sub;
    }

    if (const TPropInfo* p = obj->ClassType().FindProperty(parts.last())) {
        ReadPropValue(obj, *p, prop.Value, path);
        return;
    }
    FPropName = parts.last();
    FPropPath = path;
    FPropHandled = false;
    // One frame over the single value, so a defined property must consume exactly that value.
    FFrames = {TFrame{&prop.Value, 1, 0}};
    obj->DefineProperties(*this);
    FFrames.clear();
    if (!FPropHandled)
        unknown();
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo& prop, const TFormValue& value, const QString& path)
{
    const int line = value.Line;
    // A read-only object property is still accepted, because a collection is filled in place
    // rather than replaced.
    const bool settable = prop.Writable() || prop.Kind == pkPersistent;
    if (!settable)
        return InvalidValue(path, line);
    try {
        switch (prop.Kind) {
        case pkInteger:
        case pkInt64:
            if (value.Type == vaInteger)
                return prop.SetOrd(*instance, value.Integer);
            // Integer properties can also take a named constant from IntIdents, matched without
            // regard to case.
            if (value.Type == vaIdent && prop.IntIdents)
                for (const auto& [v, name] : *prop.IntIdents)
                    if (SameText(name, value.Text))
                        return prop.SetOrd(*instance, v);
            return InvalidValue(path, line);
        case pkFloat: {
            double d;
            if (value.Type == vaFloat)
                return prop.SetFloat(*instance, value.Float);
            if (value.Type == vaInteger)
                return prop.SetFloat(*instance, double(value.Integer));
            if (NonFiniteFloat(value, d))
                return prop.SetFloat(*instance, d);
            return InvalidValue(path, line);
        }
        case pkEnumeration:
        case pkBoolean: {
            // A negative result from GetEnumValue is treated as an unknown name.
            const int v = value.Type == vaIdent ? GetEnumValue(*prop.EnumType, value.Text) : -1;
            if (v < 0)
                return InvalidValue(path, line);
            return prop.SetOrd(*instance, v);
        }
        case pkSet: {
            if (value.Type != vaSet)
                return InvalidValue(path, line);
            // Each member sets the bit at its ordinal. Members with ordinals 0 and 2 give 5.
            // Ordinals of 64 and above do not fit and make the whole value invalid.
            std::uint64_t bits = 0;
            for (const QString& name : value.SetItems) {
                const int v = GetEnumValue(*prop.EnumType, name);
                if (v < 0 || v >= 64)
                    return InvalidValue(path, line);
                bits |= std::uint64_t(1) << v;
            }
            return prop.SetOrd(*instance, std::int64_t(bits));
        }
        case pkString:
            if (value.Type != vaString)
                return InvalidValue(path, line);
            return prop.SetStr(*instance, value.Text);
        case pkPersistent: {
            auto* collection = dynamic_cast<TCollection*>(prop.GetObj(*instance));
            if (value.Type != vaCollection || !collection)
                return InvalidValue(path, line);
            return ReadCollection(collection, value, path);
        }
        case pkComponent:
            if (value.Type != vaIdent)
                return InvalidValue(path, line);
            if (IsWord(value, "nil"))
                return prop.SetObj(*instance, nullptr);
            // The target may be read later in this form or belong to another root, so the
            // reference waits for ResolveFixups. FCurrent and FRoot let Forget drop it when either
            // one dies.
            FFixups.push_back({instance, &prop, value.Text, line, FCurrent, FRoot, path});
            return;
        case pkMethod: {
            if (value.Type != vaIdent)
                return InvalidValue(path, line);
            if (IsWord(value, "nil"))
                return prop.SetMethod(*instance, nullptr, FRoot);
            // Handlers are looked up in the class of the root, not of the object that holds the
            // event.
            const TMethodInfo* m = FRoot->ClassType().FindMethod(value.Text);
            // A designed form keeps the names of handlers its class does not have.
            if (!m && FRoot->ComponentState().Contains(csDesigning) && prop.SetHandlerName)
                return prop.SetHandlerName(*instance, value.Text);
            if (!m) {
                const QString problem = QStringLiteral("Method %1 not found for %2").arg(value.Text, path);
                if (!Skip(WithLine(problem, line)))
                    Error(problem, line);
                return;
            }
            return prop.SetMethod(*instance, m, FRoot);
        }
        case pkStrings: return ReadStrings(instance, prop, value, path);
        }
    } catch (const EPropertyError& e) {
        // Errors raised by property setters become read errors that name the path and line.
        const QString problem = QStringLiteral("Invalid property value for %1: %2").arg(path, e.Message());
        if (!Skip(WithLine(problem, line)))
            Error(problem, line);
    }
}

// Every item is checked before Clear, so invalid input leaves the list as it was.
void TReader::ReadStrings(TPersistent* instance, const TPropInfo& prop, const TFormValue& value, const QString& path)
{
    TStrings* list = prop.GetStrings(*instance);
    if (!list || value.Type != vaList)
        return InvalidValue(path, value.Line);
    for (const TFormValue& item : value.Items)
        if (item.Type != vaString)
            return InvalidValue(path, item.Line);
    list->BeginUpdate();
    list->Clear();
    for (const TFormValue& item : value.Items)
        list->Add(item.Text);
    list->EndUpdate();
}

// The TUpdate destructor calls EndUpdate even when reading an item throws. Items get paths such as
// "Form1.Columns[2]".
void TReader::ReadCollection(TCollection* collection, const TFormValue& value, const QString& path)
{
    struct TUpdate {
        TCollection* C;
        ~TUpdate() { C->EndUpdate(); }
    } update{collection};
    collection->BeginUpdate();
    collection->Clear();
    for (size_t i = 0; i < value.CollectionItems.size(); ++i) {
        TCollectionItem* item = collection->Add();
        const QString itemPath = QStringLiteral("%1[%2]").arg(path).arg(i);
        for (const TFormProperty& prop : value.CollectionItems[i].Properties)
            ReadProperty(item, prop, itemPath);
    }
}

// A plain name is looked up among the pasted renames, then as the root itself, then among the
// root's components. A dotted name is tried first through a component of the root, then from the
// root by name, from other read roots and through the global finder. global is set only when the
// first part names nothing known, which tells callers to wait.
TComponent* TReader::FindReference(const QString& name, TComponent* root, bool& global) const
{
    global = false;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        if (FPasting)
            if (TComponent* pasted = FRenamed.value(name.toUpper()))
                return pasted;
        if (SameText(root->Name(), name))
            return root;
        return root->FindComponent(name);
    }
    const QString first = name.left(dot);
    const QStringList rest = name.mid(dot + 1).split(QLatin1Char('.'));
    auto descend = [&rest](TComponent* found) {
        for (const QString& part : rest) {
            if (!found)
                break;
            found = found->FindComponent(part);
        }
        return found;
    };
    // A component of the root that owns components of its own: an inline frame.
    TComponent* local = FPasting ? FRenamed.value(first.toUpper()) : nullptr;
    if (!local)
        local = root->FindComponent(first);
    // descend(nullptr) returns nullptr, so a missing local frame falls through to the search of
    // roots.
    if (TComponent* inFrame = descend(local))
        return inFrame;
    TComponent* found = nullptr;
    if (SameText(root->Name(), first))
        found = root;
    for (TComponent* r : FRoots)
        if (!found && SameText(r->Name(), first))
            found = r;
    if (!found && GlobalFinder())
        found = GlobalFinder()(first);
    if (!found) {
        global = true;
        return nullptr;
    }
    // If the root is found but a later part is missing, the result is null with global false,
    // which is reported as unresolved.
    return descend(found);
}

void TReader::ApplyFixup(const TFixup& fixup, TComponent* target)
{
    // The target's class must inherit from the class the property takes.
    if (!target->InheritsFrom(fixup.Prop->PropClass()))
        return InvalidValue(fixup.Path, fixup.Line);
    try {
        fixup.Prop->SetObj(*fixup.Instance, target);
    } catch (const EPropertyError& e) {
        const QString problem = QStringLiteral("Invalid property value for %1: %2").arg(fixup.Path, e.Message());
        if (!Skip(WithLine(problem, fixup.Line)))
            Error(problem, fixup.Line);
    }
}

// FFixups is emptied by the swap before any fixup is applied. Each fixup is then applied, moved to
// the global list, skipped while pasting, or reported.
void TReader::ResolveFixups()
{
    std::vector<TFixup> pending;
    pending.swap(FFixups);
    for (const TFixup& f : pending) {
        bool global = false;
        TComponent* target = FindReference(f.Name, f.Root, global);
        if (target) {
            ApplyFixup(f, target);
            continue;
        }
        if (global) {
            FGlobalFixups.push_back(f);
            continue;
        }
        if (FPasting)
            continue;
        const QString problem = QStringLiteral("Unresolved reference to %1 in %2").arg(f.Name, f.Path);
        if (!Skip(WithLine(problem, f.Line)))
            Error(problem, f.Line);
    }
}

// References still unresolved go back into FGlobalFixups for the next root or for EndLoading.
void TReader::RetryGlobalFixups()
{
    std::vector<TFixup> pending;
    pending.swap(FGlobalFixups);
    for (const TFixup& f : pending) {
        bool global = false;
        if (TComponent* target = FindReference(f.Name, f.Root, global))
            ApplyFixup(f, target);
        else
            FGlobalFixups.push_back(f);
    }
}

void TReader::CallLoaded()
{
    // Works on a copy because Loaded may destroy components, and Forget edits FLoaded when it
    // does. Alive is checked again after the call.
    const std::vector<TComponent*> loaded = FLoaded;
    for (TComponent* c : loaded) {
        if (!FAlive.contains(c))
            continue;
        c->Loaded();
        if (FAlive.contains(c))
            c->Exclude(csLoading);
    }
    FLoaded.clear();
    FLoadedSet.clear();
}

// Inside a defined property this is the line of the next value to read; otherwise it is the line
// of the current property.
int TReader::Line() const
{
    if (!FFrames.empty()) {
        const TFrame& f = FFrames.back();
        if (f.Pos < f.Count)
            return f.Values[f.Pos].Line;
    }
    return FLine;
}

// Reading past the end of the current list or value reports the property being read.
const TFormValue& TReader::Peek() const
{
    if (FFrames.empty())
        throw EReadError(QStringLiteral("No value to read"));
    const TFrame& f = FFrames.back();
    if (f.Pos >= f.Count)
        Error(QStringLiteral("Invalid property value for %1").arg(FPropPath), FLine);
    return f.Values[f.Pos];
}

// The reference points into the parsed nodes, which live until the read call returns.
const TFormValue& TReader::Take()
{
    const TFormValue& v = Peek();
    ++FFrames.back().Pos;
    return v;
}

void TReader::ExpectValue(const TFormValue& v, TValueType type) const
{
    if (v.Type != type)
        Error(QStringLiteral("Invalid property value for %1").arg(FPropPath), v.Line);
}

TValueType TReader::NextValue() const { return Peek().Type; }

std::int64_t TReader::ReadInt64()
{
    const TFormValue& v = Take();
    ExpectValue(v, vaInteger);
    return v.Integer;
}

int TReader::ReadInteger()
{
    const TFormValue& v = Take();
    ExpectValue(v, vaInteger);
    // The value is 64-bit. For example, 3000000000 exceeds the int maximum of 2147483647 and is
    // rejected.
    if (v.Integer < std::numeric_limits<int>::min() || v.Integer > std::numeric_limits<int>::max())
        Error(QStringLiteral("Invalid property value for %1").arg(FPropPath), v.Line);
    return int(v.Integer);
}

// Integers and NAN or INF are accepted as floats, to match what FloatText and the property reader
// allow.
double TReader::ReadFloat()
{
    const TFormValue& v = Take();
    double d;
    if (v.Type == vaInteger)
        return double(v.Integer);
    if (NonFiniteFloat(v, d))
        return d;
    ExpectValue(v, vaFloat);
    return v.Float;
}

QString TReader::ReadString()
{
    const TFormValue& v = Take();
    ExpectValue(v, vaString);
    return v.Text;
}

QString TReader::ReadIdent()
{
    const TFormValue& v = Take();
    ExpectValue(v, vaIdent);
    return v.Text;
}

bool TReader::ReadBoolean()
{
    const TFormValue& v = Take();
    // True and False are identifiers and are matched without regard to case.
    if (IsWord(v, "True"))
        return true;
    if (!IsWord(v, "False"))
        Error(QStringLiteral("Invalid property value for %1").arg(FPropPath), v.Line);
    return false;
}

void TReader::ReadListBegin()
{
    const TFormValue& v = Take();
    ExpectValue(v, vaList);
    // Nested lists stack frames; Take works on the innermost one.
    FFrames.push_back(TFrame{v.Items.data(), v.Items.size(), 0});
}

// True with no frame at all, and true once the innermost frame is fully consumed.
bool TReader::EndOfList() const { return FFrames.empty() || FFrames.back().Pos >= FFrames.back().Count; }

void TReader::ReadListEnd()
{
    // The property's base frame can never be popped here, and the list must be fully consumed
    // first.
    if (FFrames.size() < 2 || !EndOfList())
        Error(QStringLiteral("Invalid property value for %1").arg(FPropPath), Line());
    FFrames.pop_back();
}

void TReader::DefineProperty(const QString& name, const TReaderProc& readData, const TWriterProc&, bool)
{
    // Only the first definition whose name matches the property name read is handled; the writer
    // callback and hasData are ignored.
    if (FPropHandled || !readData || FFrames.empty() || !SameText(name, FPropName))
        return;
    FPropHandled = true;
    readData(*this);
    // readData must consume exactly the one value and close every list it opened.
    if (FFrames.size() != 1 || !EndOfList())
        Error(QStringLiteral("Invalid property value for %1").arg(FPropPath), FLine);
}

void TReader::DefineBinaryProperty(const QString& name, const TStreamProc& readData, const TStreamProc&, bool)
{
    if (FPropHandled || !readData || FFrames.empty() || !SameText(name, FPropName))
        return;
    FPropHandled = true;
    // The value must be a binary block; readData gets a stream over its bytes.
    const TFormValue& v = Take();
    ExpectValue(v, vaBinary);
    TBytesStream stream(v.Binary);
    readData(stream);
}

// --- writer ---

QString TWriter::Indent(int extra) const { return QString(2 * (FDepth + extra), QLatin1Char(' ')); }

// References are written relative to the root itself.
void TWriter::WriteRootComponent(TComponent* root)
{
    FRoot = root;
    FLookupRoot = root;
    WriteComponent(root);
}

void TWriter::WriteComponentAsRoot(TComponent* component)
{
    // The owner serves as root, so references to its other components are written as plain names.
    FRoot = component->Owner() ? component->Owner() : component;
    FLookupRoot = FRoot;
    WriteComponent(component);
}

void TWriter::WriteObjectHeader(TComponent* component, bool inherited)
{
    const TComponentState state = component->ComponentState();
    // The header word is chosen in order: inline first, then inherited, then object, for example
    // "inherited Button1: TButton".
    const char* kind = state.Contains(csInline)   ? "inline"
        : inherited || state.Contains(csAncestor) ? "inherited"
                                                  : "object";
    FText += Indent() + QLatin1String(kind) + QLatin1Char(' ');
    if (!component->Name().isEmpty())
        FText += component->Name() + QStringLiteral(": ");
    FText += component->ClassName() + QLatin1Char('\n');
}

void TWriter::WriteComponent(TComponent* component)
{
    struct TWriting {
        TWriter& W;
        TComponent* C;
        TComponent* SavedRoot;
        TPersistent* Saved;
        TComponent* Fresh = nullptr;
        // Runs on any exit, including throws, so csWriting, the ancestor state and the fresh
        // instance are always undone.
        ~TWriting()
        {
            C->Exclude(csWriting);
            W.FAncestorRoot = SavedRoot;
            W.FAncestor = Saved;
            if (Fresh)
                DestroyObject(Fresh);
        }
    } writing{*this, component, FAncestorRoot, FAncestor};
    // What the reader would refuse is not written.
    if (FObjectDepth > MaxFormNesting)
        throw EWriteError(QStringLiteral("%1 is nested more than %2 levels deep, deeper than a form reads")
                              .arg(DisplayPath(component))
                              .arg(MaxFormNesting));
    component->Include(csWriting);
    TComponent* ancestor = nullptr;
    if (component->ComponentState().Contains(csInline)) {
        const TClassInfo& cls = component->ClassType();
        // An inline component is compared with a newly created instance of its class, so only the
        // differences from a default one are written. The header still says inline, because Fresh
        // is excluded.
        if (cls.CanCreate()) {
            writing.Fresh = dynamic_cast<TComponent*>(cls.CreateInstance(nullptr));
            ancestor = writing.Fresh;
            FAncestorRoot = ancestor;
        }
    } else if (FAncestorRoot && !component->Name().isEmpty()) {
        // Any other named component finds its ancestor by name in the ancestor root, and only an
        // exact class match counts.
        ancestor = FAncestorRoot->FindComponent(component->Name());
        if (ancestor && &ancestor->ClassType() != &component->ClassType())
            ancestor = nullptr;
    }
    FAncestor = ancestor;
    const qsizetype start = FText.size();
    WriteObjectHeader(component, ancestor && ancestor != writing.Fresh);
    const qsizetype body = FText.size();
    ++FDepth;
    ++FObjectDepth;
    component->WriteState(*this);
    --FObjectDepth;
    --FDepth;
    // An inherited component without differences is left out.
    if (ancestor && ancestor != writing.Fresh && FText.size() == body) {
        FText.truncate(start);
        return;
    }
    FText += Indent() + QStringLiteral("end\n");
}

// Compares a value with the same property of FAncestor. References are compared by name, and two
// nulls count as the same. A sub-object is never the same, so WriteProperty handles those on its
// own.
bool TWriter::SameAsAncestor(TPersistent* instance, const TPropInfo& prop) const
{
    const TPersistent& a = *FAncestor;
    switch (prop.Kind) {
    case pkInteger:
    case pkInt64:
    case pkEnumeration:
    case pkSet:
    case pkBoolean: return prop.GetOrd(*instance) == prop.GetOrd(a);
    case pkFloat: return prop.GetFloat(*instance) == prop.GetFloat(a);
    case pkString: return prop.GetStr(*instance) == prop.GetStr(a);
    case pkComponent: {
        auto* mine = dynamic_cast<TComponent*>(prop.GetObj(*instance));
        auto* theirs = dynamic_cast<TComponent*>(prop.GetObj(a));
        return !mine == !theirs && (!mine || SameText(mine->Name(), theirs->Name()));
    }
    case pkMethod: return prop.GetMethodName(*instance) == prop.GetMethodName(a);
    case pkStrings: {
        const TStrings* mine = prop.GetStrings(*instance);
        const TStrings* theirs = prop.GetStrings(a);
        const int count = mine ? mine->Count() : 0;
        if (count != (theirs ? theirs->Count() : 0))
            return false;
        for (int i = 0; i < count; ++i)
            if (mine->Strings(i) != theirs->Strings(i))
                return false;
        return true;
    }
    case pkPersistent: return false;
    }
    return false;
}

void TWriter::WriteData(TComponent* instance)
{
    WriteProperties(instance);
    TComponent* savedRoot = FRoot;
    TComponent* savedLookup = FLookupRoot;
    // Children owned by another component, such as a frame, get their names and references
    // relative to that owner.
    if (TComponent* childOwner = instance->GetChildOwner()) {
        FRoot = childOwner;
        FLookupRoot = childOwner;
    }
    instance->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
    FRoot = savedRoot;
    FLookupRoot = savedLookup;
}

void TWriter::WriteProperties(TPersistent* instance)
{
    // Published properties are written first, then the ones the object defines itself.
    for (const TPropInfo* p : instance->ClassType().Properties())
        WriteProperty(instance, *p);
    instance->DefineProperties(*this);
}

// Returns an empty name when the component or any owner on the way is unnamed. For example,
// Button1 owned by the inline Frame1, which is owned by the lookup root, gives "Frame1.Button1".
// The path stops at the first owner that is not inline, which is taken to be another root.
QString TWriter::ReferenceName(TComponent* component) const
{
    if (component->Name().isEmpty())
        return QString();
    if (component == FLookupRoot || component->Owner() == FLookupRoot)
        return component->Name();
    // Through the inline frames that own it, up to the lookup root or another root.
    QString path = component->Name();
    TComponent* owner = component->Owner();
    while (owner && owner != FLookupRoot) {
        if (owner->Name().isEmpty())
            return QString();
        path = owner->Name() + QLatin1Char('.') + path;
        if (!owner->ComponentState().Contains(csInline))
            return path;
        owner = owner->Owner();
    }
    return path;
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo& prop)
{
    if (!prop.IsStored(*instance))
        return;
    // Collections are written as one value only when they have items. Other sub-objects are
    // written as dotted properties such as "Font.Size", compared with the ancestor's own
    // sub-object.
    if (prop.Kind == pkPersistent) {
        TObject* sub = prop.GetObj(*instance);
        if (auto* collection = dynamic_cast<TCollection*>(sub)) {
            if (collection->Count() == 0)
                return;
            BeginProperty(prop.Name);
            WriteCollection(collection);
            EndProperty();
        } else if (auto* persistent = dynamic_cast<TPersistent*>(sub)) {
            const QString saved = FPropPath;
            TPersistent* savedAncestor = FAncestor;
            FAncestor = FAncestor ? dynamic_cast<TPersistent*>(prop.GetObj(*FAncestor)) : nullptr;
            FPropPath += prop.Name + QLatin1Char('.');
            WriteProperties(persistent);
            FPropPath = saved;
            FAncestor = savedAncestor;
        }
        return;
    }
    // Values are compared with the ancestor only when the classes match exactly. Otherwise
    // defaults decide below.
    if (FAncestor && &FAncestor->ClassType() == &instance->ClassType()) {
        if (!prop.Writable() && prop.Kind != pkStrings)
            return;
        if (SameAsAncestor(instance, prop))
            return;
        // Reading clears a list before filling it, so the empty list wipes the inherited lines.
        if (prop.Kind == pkStrings && (!prop.GetStrings(*instance) || prop.GetStrings(*instance)->Count() == 0)) {
            // Emptied against the ancestor: an empty list says so.
            BeginProperty(prop.Name + QStringLiteral(".Strings"));
            WriteListBegin();
            WriteListEnd();
            EndProperty();
            return;
        }
    }
    if (prop.Kind == pkStrings) {
        const TStrings* list = prop.GetStrings(*instance);
        if (!list || list->Count() == 0)
            return;
        BeginProperty(prop.Name + QStringLiteral(".Strings"));
        WriteListBegin();
        for (int i = 0; i < list->Count(); ++i)
            WriteString(list->Strings(i));
        WriteListEnd();
        EndProperty();
        return;
    }
    const bool compared = FAncestor && &FAncestor->ClassType() == &instance->ClassType();
    // Defaults are skipped only without an ancestor, since a default value may still differ from
    // the ancestor's value.
    if (!prop.Writable() || (!compared && prop.IsDefaultValue(*instance)))
        return;
    QString text;
    switch (prop.Kind) {
    case pkInteger:
    case pkInt64: {
        const std::int64_t v = prop.GetOrd(*instance);
        text = QString::number(v);
        // Writes the name of a matching constant instead of the number; reading maps it back.
        if (prop.IntIdents)
            for (const auto& [value, name] : *prop.IntIdents)
                if (value == v) {
                    text = name;
                    break;
                }
        break;
    }
    case pkFloat: text = FloatText(prop.GetFloat(*instance)); break;
    case pkEnumeration:
    case pkBoolean:
        // An ordinal without a name has no form that could be read back.
        text = GetEnumName(*prop.EnumType, int(prop.GetOrd(*instance)));
        break;
    case pkSet: text = SetToString(*prop.EnumType, std::uint64_t(prop.GetOrd(*instance))); break;
    case pkString:
        BeginProperty(prop.Name);
        WriteString(prop.GetStr(*instance));
        EndProperty();
        return;
    case pkComponent: {
        auto* target = dynamic_cast<TComponent*>(prop.GetObj(*instance));
        text = target ? ReferenceName(target) : QString();
        break;
    }
    case pkMethod: text = prop.GetMethodName(*instance); break;
    case pkPersistent:
    case pkStrings: break;
    }
    // An empty text, such as a null or unreachable reference or an unset handler, writes nothing.
    if (text.isEmpty())
        return;
    BeginProperty(prop.Name);
    WriteValue(text);
    EndProperty();
}

// The whole "<...>" block is one value. Each item starts with its own property state, two levels
// deeper, and the outer state is restored for EndProperty.
void TWriter::WriteCollection(TCollection* collection)
{
    WriteValue(QStringLiteral("<"));
    const QString savedPath = FPropPath;
    const int savedDepth = FDepth;
    const int savedCount = FValueCount;
    const int savedListDepth = FListDepth;
    for (int i = 0; i < collection->Count(); ++i) {
        FText += QLatin1Char('\n') + Indent(1) + QStringLiteral("item\n");
        FPropPath.clear();
        FInProperty = false;
        FDepth = savedDepth + 2;
        WriteProperties(collection->Items(i));
        FDepth = savedDepth;
        FText += Indent(1) + QStringLiteral("end");
    }
    FPropPath = savedPath;
    FInProperty = true;
    FValueCount = savedCount;
    FListDepth = savedListDepth;
    FText += QLatin1Char('>');
}

// FPropPath prefixes sub-object properties, as in "Font.Size = ".
void TWriter::BeginProperty(const QString& name)
{
    if (FInProperty)
        throw EWriteError(QStringLiteral("Property %1 written inside another value").arg(name));
    FText += Indent() + FPropPath + name + QStringLiteral(" = ");
    FInProperty = true;
    FValueCount = 0;
    FListDepth = 0;
}

void TWriter::EndProperty()
{
    // Exactly one top-level value must have been written and every list closed.
    if (FValueCount != 1 || FListDepth != 0)
        throw EWriteError(QStringLiteral("A property needs exactly one value"));
    FText += QLatin1Char('\n');
    FInProperty = false;
}

void TWriter::WriteValue(const QString& text)
{
    if (!FInProperty)
        throw EWriteError(QStringLiteral("No property to write a value to"));
    // List items each go on their own line, indented by list depth, and do not count as the
    // property's value.
    if (FListDepth > 0) {
        FText += QLatin1Char('\n') + Indent(FListDepth) + text;
        return;
    }
    if (FValueCount > 0)
        throw EWriteError(QStringLiteral("A property needs exactly one value"));
    FText += text;
    ++FValueCount;
}

void TWriter::WriteLongString(const QString& value)
{
    // Up to 64 characters fit in one quoted piece. A string of 150 becomes three pieces of 64, 64
    // and 22 characters, joined by " +" with each piece on its own line.
    if (value.size() <= StringChunk) {
        WriteValue(QuoteString(value));
        return;
    }
    if (!FInProperty)
        throw EWriteError(QStringLiteral("No property to write a value to"));
    // At top level the long string counts as the value; inside a list it is just another item.
    if (FListDepth == 0) {
        if (FValueCount > 0)
            throw EWriteError(QStringLiteral("A property needs exactly one value"));
        FText.chop(1); // the blank after '='
        ++FValueCount;
    }
    // Pieces are indented at least one level, even at top level.
    const QString indent = Indent(std::max(FListDepth, 1));
    for (qsizetype pos = 0; pos < value.size(); pos += StringChunk) {
        FText += (pos == 0 ? QStringLiteral("\n") : QStringLiteral(" +\n")) + indent;
        FText += QuoteString(value.mid(pos, StringChunk));
    }
}

void TWriter::WriteInteger(std::int64_t value) { WriteValue(QString::number(value)); }

void TWriter::WriteFloat(double value) { WriteValue(FloatText(value)); }

void TWriter::WriteString(const QString& value) { WriteLongString(value); }

void TWriter::WriteIdent(const QString& value)
{
    // Rejects text the reader could not take back as an identifier.
    if (!IsValidFormIdent(value))
        throw EWriteError(QStringLiteral("'%1' is not a valid identifier").arg(value));
    WriteValue(value);
}

void TWriter::WriteBoolean(bool value) { WriteValue(value ? QStringLiteral("True") : QStringLiteral("False")); }

void TWriter::WriteListBegin()
{
    // The "(" counts as the property's one value; the items follow inside it.
    WriteValue(QStringLiteral("("));
    ++FListDepth;
}

void TWriter::WriteListEnd()
{
    // A closing bracket needs an open list at this property.
    if (FListDepth == 0)
        throw EWriteError(QStringLiteral("List end without list"));
    --FListDepth;
    FText += QLatin1Char(')');
}

void TWriter::DefineProperty(const QString& name, const TReaderProc&, const TWriterProc& writeData, bool hasData)
{
    // hasData false means nothing is written, so on reading the property keeps its value.
    if (!hasData || !writeData)
        return;
    BeginProperty(name);
    writeData(*this);
    EndProperty();
}

void TWriter::DefineBinaryProperty(const QString& name, const TStreamProc&, const TStreamProc& writeData, bool hasData)
{
    if (!hasData || !writeData)
        return;
    // The bytes are collected first, so nothing is written if writeData throws.
    TBytesStream stream;
    writeData(stream);
    const QByteArray bytes = stream.Bytes();
    BeginProperty(name);
    QString text = QStringLiteral("{");
    // Each line holds 32 bytes as 64 upper-case hex digits, so 40 bytes give two lines of 64 and
    // 16 digits.
    for (qsizetype pos = 0; pos < bytes.size(); pos += BinaryChunk)
        text += QLatin1Char('\n') + Indent(1) + QString::fromLatin1(bytes.mid(pos, BinaryChunk).toHex().toUpper());
    text += QLatin1Char('}');
    WriteValue(text);
    EndProperty();
}
