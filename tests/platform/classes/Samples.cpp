/*
 * Gives the sample classes their published property tables and their behaviour, for use by the
 * streaming tests. Each KEM_CLASS_IMPL body registers properties on the builder p, each with a
 * getter, a setter and a default that decides whether the value is written. TDefinedWidget adds
 * its values through DefineProperties instead. TSampleWidget keeps a two-sided parent/child chain
 * and a partner pointer that free notifications clear. It also records what it observes (Loaded
 * calls, insert notices, the component state while Width is set) in public fields and in the
 * shared gLoadedLog, so tests can check call order. RegisterSamples must run before any text that
 * names these classes is read.
 */
#include "Samples.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

// TSampleWidget::Loaded and TSampleForm::Loaded append to this log, and the test fixture clears it
// in SetUp, so it holds only the current test's Loaded order.
QStringList gLoadedLog;

// These defaults match the member initialisers of TSampleFont ("Arial", 10, empty set, 0), so a
// fresh font writes none of these values and a changed one writes only what differs, such as
// Font.Name alone.
KEM_CLASS_IMPL(TSampleFont)
{
    p.String("Name", &TSampleFont::Name, &TSampleFont::SetName).Default("Arial");
    p.Integer("Size", &TSampleFont::Size, &TSampleFont::SetSize).Default(10);
    p.Set("Style", &TSampleFont::Style, &TSampleFont::SetStyle).Default(TSampleStyles{});
    // Idents pairs integers with names for both directions: 255 is written as clRed and -16 as
    // clBtnFace, while a value not in the list, such as 7, is written as a plain number.
    p.Integer("Color", &TSampleFont::Color, &TSampleFont::SetColor)
        .Default(0)
        .Idents({{0, QStringLiteral("clBlack")}, {255, QStringLiteral("clRed")}, {-16, QStringLiteral("clBtnFace")}});
}

// The cast matches TSampleFont and its subclasses, and then all four fields are copied. Any other
// source, and a null one because the cast fails on it, goes to the base Assign.
void TSampleFont::Assign(const TPersistent* source)
{
    if (const auto* f = dynamic_cast<const TSampleFont*>(source)) {
        FName = f->FName;
        FSize = f->FSize;
        FStyle = f->FStyle;
        FColor = f->FColor;
        return;
    }
    TPersistent::Assign(source);
}

// Counts the TSampleWidget instances alive: the constructor raises it and the destructor lowers
// it. Failure tests compare it before and after a read to show that widgets created by a failed
// read were freed.
int TSampleWidget::Live = 0;

KEM_CLASS_IMPL(TSampleColumn)
{
    // An empty title is the default, so a column with all-default values writes an empty
    // item...end block.
    p.String("Title", &TSampleColumn::Title, &TSampleColumn::SetTitle).Default("");
    p.Integer("Width", &TSampleColumn::Width, &TSampleColumn::SetWidth).Default(64);
}

void TSampleColumn::Assign(const TPersistent* source)
{
    if (const auto* c = dynamic_cast<const TSampleColumn*>(source)) {
        FTitle = c->FTitle;
        FWidth = c->FWidth;
        return;
    }
    TCollectionItem::Assign(source);
}

KEM_CLASS_IMPL(TSampleWidget)
{
    // The default 100 matches FWidth's initialiser, so a width of 100 is not written for this
    // class.
    p.Integer("Width", &TSampleWidget::Width, &TSampleWidget::SetWidth).Default(100);
    // Big has no Default, so it is written even when it is 0. That is why "Big = 0" appears for
    // every widget in the written text.
    p.Int64("Big", &TSampleWidget::Big, &TSampleWidget::SetBig);
    p.Float("Ratio", &TSampleWidget::Ratio, &TSampleWidget::SetRatio).Default(1.5);
    p.Enum("Align", &TSampleWidget::Align, &TSampleWidget::SetAlign).Default(saNone);
    p.Boolean("Visible", &TSampleWidget::Visible, &TSampleWidget::SetVisible).Default(true);
    // Checked is written only while IsCheckedStored returns true, that is while Visible is true.
    // With Visible false, a true Checked is not written and reads back as false.
    p.Boolean("Checked", &TSampleWidget::Checked, &TSampleWidget::SetChecked)
        .Default(false)
        .Stored(&TSampleWidget::IsCheckedStored);
    p.Set("Styles", &TSampleWidget::Styles, &TSampleWidget::SetStyles).Default(TSampleStyles{});
    p.String("Caption", &TSampleWidget::Caption, &TSampleWidget::SetCaption).Default("");
    // The font is written as dotted sub-properties such as Font.Name. The setter copies through
    // Assign into the owned font, so the widget keeps its own TSampleFont.
    p.Object("Font", &TSampleWidget::Font, &TSampleWidget::SetFont);
    // A component property is written as the referenced name. When read, it is resolved only after
    // every component in the text exists.
    p.Component("Partner", &TSampleWidget::Partner, &TSampleWidget::SetPartner);
    p.Strings("Lines", &TSampleWidget::Lines);
    p.Object("Columns", &TSampleWidget::Columns);
    // Count has no setter, and the exact output checked in WritesTheTextFormat shows it is not
    // written.
    p.Integer("Count", &TSampleWidget::Count, nullptr);
    // An event is written by its handler name. A handler with no name is left out.
    p.Event("OnClick", &TSampleWidget::OnClick);
    p.Event("OnPrintWhen", &TSampleWidget::OnPrintWhen);
}

// The base constructor runs first, so the insert notice sent from there reaches this object before
// the derived part exists.
TSampleWidget::TSampleWidget(TComponent* owner) : TComponent(owner) { ++Live; }

// Each child removes itself from FChildren when it is destroyed, because its destructor calls
// SetParentWidget(nullptr). That is what makes this loop shrink to empty. Afterwards this widget
// leaves its own parent's list, so the parent holds no dangling pointer.
TSampleWidget::~TSampleWidget()
{
    --Live;
    while (!FChildren.empty())
        DestroyObject(FChildren.back());
    if (FParent)
        SetParentWidget(nullptr);
}

// The free notification makes the partner report its removal through Notification, which clears
// FPartner. A null partner registers nothing.
void TSampleWidget::SetPartner(TSampleWidget* v)
{
    FPartner = v;
    if (v)
        v->FreeNotification(this);
}

// Keeps both sides consistent: this widget is erased from the old parent's FChildren and appended
// to the new parent's. Setting the same parent again returns early, so no duplicate entry can
// appear.
void TSampleWidget::SetParentWidget(TSampleWidget* parent)
{
    if (FParent == parent)
        return;
    if (FParent) {
        auto& list = FParent->FChildren;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FParent = parent;
    if (parent)
        parent->FChildren.push_back(this);
}

// A parent that is not a TSampleWidget becomes nullptr through the cast, which detaches the
// widget.
void TSampleWidget::SetParentComponent(TComponent* parent) { SetParentWidget(dynamic_cast<TSampleWidget*>(parent)); }

// Walks a copy of FChildren, because proc may reparent or free children during the walk. Only
// children owned by root are reported, so children owned elsewhere are not written below this
// widget.
void TSampleWidget::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    for (TSampleWidget* child : std::vector<TSampleWidget*>(FChildren))
        if (child->Owner() == root)
            proc(child);
}

// The base handler runs first. Every opInsert notice raises InsertsHeard, and removal of the
// current partner clears FPartner so it never points at a freed widget.
void TSampleWidget::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opInsert)
        ++InsertsHeard;
    if (operation == opRemove && component == FPartner)
        FPartner = nullptr;
}

// Loaded runs after reference fix-ups, so PartnerAtLoaded holds the resolved partner's name. It is
// empty when there is no partner.
void TSampleWidget::Loaded()
{
    TComponent::Loaded();
    ++LoadedCount;
    PartnerAtLoaded = FPartner ? FPartner->Name() : QString();
    gLoadedLog << Name();
}

// Leaves the parent first, then destroys the children with the same shrinking loop as the
// destructor.
void TSampleWidget::Unparent()
{
    SetParentWidget(nullptr);
    while (!FChildren.empty())
        DestroyObject(FChildren.back());
}

// The class redeclares Width's default as 300, and its constructor sets 300, so a fresh
// TWideWidget writes no Width while a width of 100 is written.
KEM_CLASS_IMPL(TWideWidget)
{
    p.Integer("Width", &TWideWidget::Width, &TWideWidget::SetWidth).Default(300);
    p.Integer("Extra", &TWideWidget::Extra, &TWideWidget::SetExtra).Default(0);
}

// The table is empty: this class adds its extra values only through DefineProperties.
KEM_CLASS_IMPL(TDefinedWidget) {}

// Each call gives a name, a reader, a writer and a write flag. The flag is evaluated here from the
// current values, so Margin is written only when it is not 0.5. A NaN margin compares unequal to
// 0.5 and is therefore written.
void TDefinedWidget::DefineProperties(TFiler& filer)
{
    TSampleWidget::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("Level"), [this](TReader& r) { Level = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(Level); }, true);
    filer.DefineProperty(
        QStringLiteral("Margin"), [this](TReader& r) { Margin = r.ReadFloat(); },
        [this](TWriter& w) { w.WriteFloat(Margin); }, Margin != 0.5);
    filer.DefineProperty(
        QStringLiteral("IsHeader"), [this](TReader& r) { IsHeader = r.ReadBoolean(); },
        [this](TWriter& w) { w.WriteBoolean(IsHeader); }, IsHeader);
    filer.DefineProperty(
        QStringLiteral("ID"),
        [this](TReader& r) {
            const QString ident = r.ReadIdent();
            // GetEnumValue gives a negative result for a name that is not in TSampleId. The plain
            // Exception thrown next reaches the caller unchanged, as the "class's own reader
            // fails" case shows.
            const int v = GetEnumValue(EnumTypeInfo<TSampleId>(), ident);
            if (v < 0)
                throw Exception(QStringLiteral("Cannot find %1 in TSampleId").arg(ident));
            Id = TSampleId(v);
        },
        [this](TWriter& w) { w.WriteIdent(EnumName(Id)); }, true);
    filer.DefineProperty(
        QStringLiteral("Names"),
        [this](TReader& r) {
            // Clearing first makes a read replace any names already held instead of appending to
            // them. An empty list "()" leaves Names empty.
            Names.clear();
            r.ReadListBegin();
            while (!r.EndOfList())
                Names << r.ReadString();
            r.ReadListEnd();
        },
        [this](TWriter& w) {
            w.WriteListBegin();
            for (const QString& n : Names)
                w.WriteString(n);
            w.WriteListEnd();
        },
        !Names.isEmpty());
    filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](TStream& s) {
            // The buffer is sized from the stream's Size, so the whole stream given to the reader
            // is taken as the binary value.
            Data = QByteArray(int(s.Size()), Qt::Uninitialized);
            s.ReadBuffer(Data.data(), Data.size());
        },
        [this](TStream& s) { s.WriteBuffer(Data.constData(), Data.size()); }, !Data.isEmpty());
    filer.DefineProperty(
        QStringLiteral("Big64"), [this](TReader& r) { Big64 = r.ReadInt64(); },
        [this](TWriter& w) { w.WriteInteger(Big64); }, Big64 != 0);
    filer.DefineProperty(
        QStringLiteral("Note"), [this](TReader& r) { Note = r.ReadString(); },
        [this](TWriter& w) { w.WriteString(Note); }, !Note.isEmpty());
    // The lambdas call Tag() when they run, not when they are defined. They index Geometry
    // correctly only when the filer runs them inside this loop while Tag is 0, 1 or 2. The
    // component's own Tag is saved and restored afterwards; the round-trip test reads back a Tag
    // of 77.
    const std::intptr_t savedTag = Tag();
    const char* names[] = {"GLeft", "GTop", "GWidth"};
    for (int i = 0; i < 3; ++i) {
        SetTag(i);
        filer.DefineProperty(
            QString::fromLatin1(names[i]), [this](TReader& r) { Geometry[Tag()] = r.ReadInteger(); },
            [this](TWriter& w) { w.WriteInteger(Geometry[Tag()]); }, true);
    }
    SetTag(savedTag);
    // No writer and a false write flag: an old value is consumed and discarded on read and is
    // never written.
    filer.DefineProperty(
        QStringLiteral("Legacy"), [](TReader& r) { r.ReadIdent(); }, nullptr, false);
}

KEM_CLASS_IMPL(TSampleForm)
{
    // Methods registered by name let event text such as "OnClick = Button1Click" bind to the
    // form's method when read.
    p.Method("Button1Click", &TSampleForm::Button1Click);
    p.Method("CheckPrint", &TSampleForm::CheckPrint);
}

void TSampleForm::Loaded()
{
    TComponent::Loaded();
    ++LoadedCount;
    gLoadedLog << Name();
}

void TSampleForm::Button1Click(TObject* sender)
{
    // The round-trip test calls this with the widget as sender, which logs "Button1Click Button1".
    Calls << QStringLiteral("Button1Click %1").arg(As<TComponent>(sender)->Name());
}

// Its parameters match TPrintWhenEvent, not TNotifyEvent, which is why binding it to OnClick fails
// in the malformed-text cases.
void TSampleForm::CheckPrint(TObject*, bool& result)
{
    Calls << QStringLiteral("CheckPrint");
    result = true;
}

void RegisterSamples()
{
    // Every test's SetUp calls this function, so the same classes are registered again for each
    // test. TSampleFont and TSampleColumn are not listed here; their owners create them, not a
    // read by class name.
    RegisterClasses({&TSampleWidget::StaticClass(), &TWideWidget::StaticClass(), &TSampleForm::StaticClass(),
        &TDefinedWidget::StaticClass()});
}
