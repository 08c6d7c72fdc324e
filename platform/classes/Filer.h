// Form streaming: the binary reader and writer of components.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/FormParser.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class TStream;
class TCollection;
struct TPropInfo;

// What readers and writers share: the root being streamed and the define-properties
// mechanism. A class's DefineProperties(filer) calls DefineProperty once per extra
// value; the reader calls readData when the value being read has that name, the
// writer calls writeData when hasData is true.
class TFiler {
public:
    using TReaderProc = std::function<void(TReader&)>;
    using TWriterProc = std::function<void(TWriter&)>;
    using TStreamProc = std::function<void(TStream&)>;

    virtual ~TFiler() = default;

    TComponent* Root() const { return FRoot; }

    virtual void DefineProperty(
        const QString& name, const TReaderProc& readData, const TWriterProc& writeData, bool hasData)
        = 0;
    virtual void DefineBinaryProperty(
        const QString& name, const TStreamProc& readData, const TStreamProc& writeData, bool hasData)
        = 0;

protected:
    TComponent* FRoot = nullptr;
};

// Looks up components of other roots named in references ("Form2.Button1") that the
// reader itself has not read; null by default.
using TFindGlobalComponent = std::function<TComponent*(const QString& name)>;
void SetFindGlobalComponent(TFindGlobalComponent finder);

// Reads form text. One reader is one loader: references to components of other roots
// that it reads ("Form2.Button1") are fixed up once those roots are read as well.
// Errors of the text raise EParserError or EReadError "<problem> on line <n>";
// exceptions raised by the components' own code pass unchanged. Whatever a failed read
// created is freed.
class TReader : public TFiler {
public:
    TReader();
    ~TReader() override;
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // Reads the single object of text into root, or, when root is null, into a new
    // instance of the registered class that the text names, owned by owner.
    TComponent* ReadRootComponent(const QString& text, TComponent* root = nullptr, TComponent* owner = nullptr);
    // The same from parsed text (ParseFormText), for callers that look at the objects
    // before they are read.
    TComponent* ReadRootObject(
        const std::vector<TFormObject>& nodes, TComponent* root = nullptr, TComponent* owner = nullptr);
    // Reads every object of text as a new component owned by owner and parented on
    // parent; names already taken in owner are changed to the next free name of the
    // same stem (Label1 -> Label2), and references among the pasted components follow.
    // References to components that are neither pasted nor in owner are dropped.
    std::vector<TComponent*> ReadComponents(const QString& text, TComponent* owner, TComponent* parent);
    // Raises EReadError for a reference to another root that is still unresolved.
    void EndLoading();

    // Unknown properties are skipped instead of raising.
    void SetIgnoreUnknownProperties(bool value) { FIgnoreUnknown = value; }
    // Called with the message of an unknown property or a bad value; answering true
    // skips that property.
    void SetOnError(std::function<bool(const QString& message)> handler) { FOnError = std::move(handler); }

    TComponent* Owner() const { return FOwner; }
    TComponent* Parent() const { return FParent; }
    // The line of the value being read.
    int Line() const;

    // Reads the properties and children of instance from the object being read;
    // what TComponent::ReadState does.
    void ReadData(TComponent* instance);

    // Reading the value of a defined property.
    TValueType NextValue() const;
    std::int64_t ReadInt64();
    // Raises EReadError when the value does not fit 32 bits.
    int ReadInteger();
    double ReadFloat();
    QString ReadString();
    QString ReadIdent();
    bool ReadBoolean();
    void ReadListBegin();
    bool EndOfList() const;
    void ReadListEnd();

    void DefineProperty(
        const QString& name, const TReaderProc& readData, const TWriterProc& writeData, bool hasData) override;
    void DefineBinaryProperty(
        const QString& name, const TStreamProc& readData, const TStreamProc& writeData, bool hasData) override;

private:
    struct TFixup;
    struct TFrame {
        const TFormValue* Values;
        size_t Count;
        size_t Pos;
    };
    class TGuard;

    [[noreturn]] void Error(const QString& problem, int line) const;
    bool Skip(const QString& message) const;
    const TFormValue& Take();
    const TFormValue& Peek() const;
    void ExpectValue(const TFormValue& v, TValueType type) const;

    void ReadObjectState(const TFormObject& node, TComponent* component);
    TComponent* ReadChild(const TFormObject& node);
    void ReadProperty(TPersistent* instance, const TFormProperty& prop, const QString& objectPath);
    void ReadPropValue(TPersistent* instance, const TPropInfo& prop, const TFormValue& value, const QString& path);
    void ReadCollection(TCollection* collection, const TFormValue& value, const QString& path);
    void ReadStrings(TPersistent* instance, const TPropInfo& prop, const TFormValue& value, const QString& path);
    void SetComponentName(TComponent* component, const QString& name, int line);
    void Track(TComponent* component, bool created);
    TComponent* FindReference(const QString& name, TComponent* root, bool& global) const;
    void ResolveFixups();
    void CallLoaded();
    void Discard() noexcept;
    void Forget(TComponent* component);
    void ApplyFixup(const TFixup& fixup, TComponent* target);
    void RetryGlobalFixups();
    void InvalidValue(const QString& path, int line);
    QString UniqueName(TComponent* owner, const QString& name) const;

    TComponent* FOwner = nullptr;
    TComponent* FParent = nullptr;
    const TFormObject* FNode = nullptr;
    TComponent* FCurrent = nullptr;
    QString FPropPath;
    std::unique_ptr<TGuard> FGuard;
    std::vector<TComponent*> FRoots;
    std::vector<TComponent*> FCreated;
    std::vector<TComponent*> FLoaded;
    std::unordered_set<TComponent*> FLoadedSet;
    std::vector<TFixup> FFixups;
    std::vector<TFixup> FGlobalFixups;
    std::unordered_set<TComponent*> FAlive;
    std::vector<TFrame> FFrames;
    QString FPropName;
    bool FPropHandled = false;
    int FLine = 0;
    bool FIgnoreUnknown = false;
    bool FPasting = false;
    QHash<QString, TComponent*> FRenamed;
    std::function<bool(const QString&)> FOnError;
};

// Writes form text: each component's published properties that differ from their
// declared defaults, its defined values and its children. An inline component (a
// frame placed on a form) is written with the properties that differ from a fresh
// instance of its class (which reads its own form resource); its components that the
// fresh instance has too are written as "inherited" with their differences, or not at
// all when they have none.
class TWriter : public TFiler {
public:
    TWriter() = default;

    // Appends root with everything below it.
    void WriteRootComponent(TComponent* root);
    // Appends component as a top-level object of the text, its references named as
    // seen from its owner (how components are copied).
    void WriteComponentAsRoot(TComponent* component);
    const QString& Text() const { return FText; }

    // Writes the properties and children of instance; what TComponent::WriteState does.
    void WriteData(TComponent* instance);
    void WriteProperties(TPersistent* instance);

    // Writing the value of a defined property: exactly one value, a list holding any.
    void WriteInteger(std::int64_t value);
    void WriteFloat(double value);
    void WriteString(const QString& value);
    void WriteIdent(const QString& value);
    void WriteBoolean(bool value);
    void WriteListBegin();
    void WriteListEnd();

    void DefineProperty(
        const QString& name, const TReaderProc& readData, const TWriterProc& writeData, bool hasData) override;
    void DefineBinaryProperty(
        const QString& name, const TStreamProc& readData, const TStreamProc& writeData, bool hasData) override;

private:
    void WriteComponent(TComponent* component);
    void WriteObjectHeader(TComponent* component, bool inherited);
    // Whether the property's value of instance equals the one of FAncestor.
    bool SameAsAncestor(TPersistent* instance, const TPropInfo& prop) const;
    void WriteProperty(TPersistent* instance, const TPropInfo& prop);
    void WriteCollection(TCollection* collection);
    void BeginProperty(const QString& name);
    void EndProperty();
    void WriteValue(const QString& text);
    void WriteLongString(const QString& value);
    QString ReferenceName(TComponent* component) const;
    QString Indent(int extra = 0) const;

    QString FText;
    QString FPropPath;
    int FDepth = 0;
    // The level of the component being written below the top-level one.
    int FObjectDepth = 0;
    int FListDepth = 0;
    int FValueCount = 0;
    bool FInProperty = false;
    TComponent* FLookupRoot = nullptr;
    // While an inline component is written: its fresh instance, and the object whose
    // values the properties being written are compared with.
    TComponent* FAncestorRoot = nullptr;
    TPersistent* FAncestor = nullptr;
};
