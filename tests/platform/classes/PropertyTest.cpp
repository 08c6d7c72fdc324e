/*
 * Tests the runtime type information on the sample classes. It covers enum names both ways, the
 * text form of sets, and the order of property tables under inheritance and redeclaration. It also
 * checks the kinds, enum and class types of properties, reading and writing properties by name
 * along with the exact error each misuse raises, default and stored tests, and events bound to a
 * form's methods by name.
 */
#include "Samples.h"

#include "platform/classes/TypInfo.h"
#include "tests/support/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace {

// Collects property names in table order, so whole tables can be compared against one list.
QStringList Names(const std::vector<const TPropInfo*>& props)
{
    QStringList names;
    for (const TPropInfo* p : props)
        names << p->Name;
    return names;
}

} // namespace

TEST(EnumInfo, NamesBothWays)
{
    const TEnumInfo& info = EnumTypeInfo<TSampleAlign>();
    EXPECT_EQ(info.TypeName(), QStringLiteral("TSampleAlign"));
    EXPECT_EQ(info.Names(), QStringList({"saNone", "saTop", "saBottom", "saClient"}));
    // Lookups ignore case. An unknown or empty name gives -1.
    struct Case {
        const char* name;
        int value;
    } cases[] = {{"saNone", 0}, {"saClient", 3}, {"SACLIENT", 3}, {"satop", 1}, {"saLeft", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetEnumValue(info, QString::fromLatin1(c.name)), c.value) << c.name;
    EXPECT_EQ(GetEnumName(info, 2), QStringLiteral("saBottom"));
    // Ordinals outside 0..3 give an empty string rather than an error.
    EXPECT_EQ(GetEnumName(info, 4), QString());
    EXPECT_EQ(GetEnumName(info, -1), QString());
    EXPECT_EQ(EnumName(saTop), QStringLiteral("saTop"));
    // Boolean has enum info of its own, and TRUE matches true at 1.
    EXPECT_EQ(GetEnumValue(BooleanInfo(), QStringLiteral("TRUE")), 1);
}

TEST(EnumInfo, SetsAsText)
{
    const TEnumInfo& info = EnumTypeInfo<TSampleStyle>();
    const TSampleStyles s{ssBold, ssUnderline};
    EXPECT_EQ(SetToString(info, s.Bits()), QStringLiteral("[ssBold, ssUnderline]"));
    EXPECT_EQ(SetToString(info, 0), QStringLiteral("[]"));
    // false drops the brackets.
    EXPECT_EQ(SetToString(info, s.Bits(), false), QStringLiteral("ssBold, ssUnderline"));
    // Parsing ignores element order, case and missing spaces, and accepts a single name without
    // brackets.
    EXPECT_EQ(StringToSet(info, QStringLiteral("[ssunderline,SSBOLD]")), s.Bits());
    EXPECT_EQ(StringToSet(info, QStringLiteral("ssItalic")), TSampleStyles({ssItalic}).Bits());
    EXPECT_EQ(StringToSet(info, QStringLiteral("[]")), 0u);
    EXPECT_EQ(MessageOf([&] { StringToSet(info, QStringLiteral("[ssBold, ssHuge]")); }),
        QStringLiteral("Invalid property element: ssHuge"));
}

TEST(PropertyTable, InheritedFirstInDeclarationOrderRedeclaredInPlace)
{
    // The inherited Name and Tag come first, then the widget's own properties in declaration
    // order.
    EXPECT_EQ(Names(TSampleWidget::StaticClass().Properties()),
        QStringList({"Name", "Tag", "Width", "Big", "Ratio", "Align", "Visible", "Checked", "Styles", "Caption", "Font",
            "Partner", "Lines", "Columns", "Count", "OnClick", "OnPrintWhen"}));
    // TWideWidget redeclares Width in place at index 2 with default 300 and appends Extra, so its
    // table is one longer.
    const auto& wide = TWideWidget::StaticClass().Properties();
    EXPECT_EQ(wide.size(), TSampleWidget::StaticClass().Properties().size() + 1);
    EXPECT_EQ(wide[2]->Name, QStringLiteral("Width"));
    EXPECT_EQ(wide[2]->OrdDefault, 300);
    EXPECT_EQ(wide.back()->Name, QStringLiteral("Extra"));
    // The base table keeps its own default of 100, and FindProperty ignores case.
    EXPECT_EQ(TSampleWidget::StaticClass().FindProperty(QStringLiteral("width"))->OrdDefault, 100);
}

TEST(PropertyTable, KindsAndTypes)
{
    const TClassInfo& c = TSampleWidget::StaticClass();
    struct Case {
        const char* name;
        TPropKind kind;
    } cases[] = {{"Width", pkInteger}, {"Big", pkInt64}, {"Tag", pkInt64}, {"Ratio", pkFloat}, {"Align", pkEnumeration},
        {"Visible", pkBoolean}, {"Styles", pkSet}, {"Caption", pkString}, {"Font", pkPersistent},
        {"Partner", pkComponent}, {"OnClick", pkMethod}, {"Lines", pkStrings}};
    for (const auto& k : cases)
        EXPECT_EQ(c.FindProperty(QString::fromLatin1(k.name))->Kind, k.kind) << k.name;
    // Enum types compare by address, so EnumTypeInfo must return one shared object per enum.
    EXPECT_EQ(c.FindProperty(QStringLiteral("Align"))->EnumType, &EnumTypeInfo<TSampleAlign>());
    EXPECT_EQ(c.FindProperty(QStringLiteral("Styles"))->EnumType, &EnumTypeInfo<TSampleStyle>());
    EXPECT_EQ(&c.FindProperty(QStringLiteral("Font"))->PropClass(), &TSampleFont::StaticClass());
    EXPECT_EQ(&c.FindProperty(QStringLiteral("Partner"))->PropClass(), &TSampleWidget::StaticClass());
    EXPECT_FALSE(c.FindProperty(QStringLiteral("Count"))->Writable());
    // FindProperty returns nullptr for an unknown name, whereas the access functions throw.
    EXPECT_EQ(c.FindProperty(QStringLiteral("Nope")), nullptr);
}

TEST(PropertyAccess, ReadAndWriteByName)
{
    TSampleWidget w(nullptr);
    // Names given to setters also ignore case.
    SetOrdProp(&w, QStringLiteral("width"), 250);
    EXPECT_EQ(w.Width(), 250);
    EXPECT_EQ(GetOrdProp(&w, QStringLiteral("Width")), 250);
    SetInt64Prop(&w, QStringLiteral("Big"), 1LL << 40);
    EXPECT_EQ(w.Big(), 1LL << 40);
    SetEnumProp(&w, QStringLiteral("Align"), QStringLiteral("SACLIENT"));
    EXPECT_EQ(w.Align(), saClient);
    EXPECT_EQ(GetEnumProp(&w, QStringLiteral("Align")), QStringLiteral("saClient"));
    // Booleans are set through SetEnumProp from text.
    SetEnumProp(&w, QStringLiteral("Visible"), QStringLiteral("false"));
    EXPECT_FALSE(w.Visible());
    SetSetProp(&w, QStringLiteral("Styles"), QStringLiteral("[ssItalic, ssStrikeOut]"));
    EXPECT_EQ(w.Styles(), TSampleStyles({ssItalic, ssStrikeOut}));
    // true asks for the brackets.
    EXPECT_EQ(GetSetProp(&w, QStringLiteral("Styles"), true), QStringLiteral("[ssItalic, ssStrikeOut]"));
    SetStrProp(&w, QStringLiteral("Caption"), QStringLiteral("Hi"));
    EXPECT_EQ(GetStrProp(&w, QStringLiteral("caption")), QStringLiteral("Hi"));
    SetFloatProp(&w, QStringLiteral("Ratio"), 0.25);
    EXPECT_EQ(GetFloatProp(&w, QStringLiteral("Ratio")), 0.25);
    EXPECT_EQ(GetObjectProp(&w, QStringLiteral("Font")), w.Font());
    EXPECT_EQ(GetOrdProp(&w, QStringLiteral("Count")), 3);

    TSampleWidget other(nullptr);
    SetObjectProp(&w, QStringLiteral("Partner"), &other);
    EXPECT_EQ(w.Partner(), &other);
    // nullptr clears a component reference.
    SetObjectProp(&w, QStringLiteral("Partner"), nullptr);
    EXPECT_EQ(w.Partner(), nullptr);
}

// Each case is run twice: once to check the exception type, and once to check its exact text.
TEST(PropertyAccess, ErrorsNameTheProblem)
{
    TSampleWidget w(nullptr);
    TSampleForm form(nullptr);
    struct Case {
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {[&] { GetOrdProp(&w, QStringLiteral("Missing")); }, "Property Missing does not exist"},
        {[&] { GetOrdProp(&w, QStringLiteral("Caption")); }, "Invalid property type: Caption"},
        {[&] { GetStrProp(&w, QStringLiteral("Width")); }, "Invalid property type: Width"},
        {[&] { SetOrdProp(&w, QStringLiteral("Count"), 1); }, "Property Count is read-only"},
        {[&] { SetEnumProp(&w, QStringLiteral("Align"), QStringLiteral("saLeft")); }, "Invalid property value"},
        {[&] { SetOrdProp(&w, QStringLiteral("Align"), 4); }, "Value 4 out of range"},
        {[&] { SetOrdProp(&w, QStringLiteral("Width"), 1LL << 33); }, "Value 8589934592 out of range"},
        {[&] { SetObjectProp(&w, QStringLiteral("Partner"), &form); }, "Invalid property value"},
        {[&] { SetMethodProp(&w, QStringLiteral("OnClick"), &form, QStringLiteral("Nothing")); },
            "Method Nothing not found"},
        {[&] { SetMethodProp(&w, QStringLiteral("OnClick"), &form, QStringLiteral("CheckPrint")); },
            "Method CheckPrint does not fit event OnClick"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(c.run(), EPropertyError) << c.message;
        EXPECT_EQ(MessageOf(c.run), QString::fromLatin1(c.message));
    }
    // Each failed call left the widget unchanged.
    EXPECT_EQ(w.Width(), 100);
    EXPECT_EQ(w.Align(), saNone);
    EXPECT_FALSE(w.OnClick.Assigned());
}

TEST(PropertyAccess, DefaultsAndStoredTests)
{
    TSampleWidget w(nullptr);
    const TClassInfo& c = TSampleWidget::StaticClass();
    // IsDefaultValue compares the widget's current value with the declared default.
    auto isDefault = [&](const char* name) { return c.FindProperty(QString::fromLatin1(name))->IsDefaultValue(w); };
    for (const char* name :
        {"Width", "Ratio", "Align", "Visible", "Styles", "Caption", "Partner", "Lines", "OnClick", "Tag"})
        EXPECT_TRUE(isDefault(name)) << name;
    EXPECT_FALSE(isDefault("Big")); // no declared default: always stored
    // 101 against the default 100 already counts as changed.
    w.SetWidth(101);
    w.SetRatio(2);
    w.SetStyles({ssBold});
    w.Lines()->Add(QStringLiteral("x"));
    w.SetCaption(QStringLiteral("c"));
    for (const char* name : {"Width", "Ratio", "Styles", "Lines", "Caption"})
        EXPECT_FALSE(isDefault(name)) << name;

    const TPropInfo* checked = c.FindProperty(QStringLiteral("Checked"));
    // Checked's stored test follows Visible: stored while Visible is untouched, not after it is
    // set false.
    EXPECT_TRUE(checked->IsStored(w));
    w.SetVisible(false);
    EXPECT_FALSE(checked->IsStored(w));
    // Name is not stored, even with its default value.
    EXPECT_FALSE(c.FindProperty(QStringLiteral("Name"))->IsStored(w));
}

TEST(Events, BoundByNameCallTheFormsHandler)
{
    TSampleForm form(nullptr);
    auto* w = new TSampleWidget(&form);
    w->SetName(QStringLiteral("Button1"));
    EXPECT_EQ(form.ClassType().MethodNames(), QStringList({"Button1Click", "CheckPrint"}));

    // Calling an unassigned event does nothing.
    w->OnClick(w); // unassigned: nothing happens
    // The method name matches regardless of case, and GetMethodProp reports the declared spelling.
    SetMethodProp(w, QStringLiteral("OnClick"), &form, QStringLiteral("button1click"));
    EXPECT_EQ(GetMethodProp(w, QStringLiteral("OnClick")), QStringLiteral("Button1Click"));
    w->OnClick(w);
    SetMethodProp(w, QStringLiteral("OnPrintWhen"), &form, QStringLiteral("CheckPrint"));
    bool result = false;
    // OnPrintWhen passes result by reference, and the handler sets it true.
    w->OnPrintWhen(w, result);
    EXPECT_TRUE(result);
    // Calls records each handler run, and Button1Click adds the sender's name.
    EXPECT_EQ(form.Calls, QStringList({"Button1Click Button1", "CheckPrint"}));

    // An empty method name unassigns the event.
    SetMethodProp(w, QStringLiteral("OnClick"), &form, QString());
    EXPECT_FALSE(w->OnClick.Assigned());
    EXPECT_EQ(GetMethodProp(w, QStringLiteral("OnClick")), QString());

    // An event can be assigned directly from an object, a member pointer and a name, and
    // HandlerName then reports that name.
    w->OnClick = TNotifyEvent(&form, &TSampleForm::Button1Click, QStringLiteral("Button1Click"));
    EXPECT_EQ(w->OnClick.HandlerName(), QStringLiteral("Button1Click"));
    TSampleWidget stranger(nullptr);
    // The stranger is a widget whose class lists no Button1Click, so binding by name fails.
    EXPECT_THROW(
        SetMethodProp(w, QStringLiteral("OnClick"), &stranger, QStringLiteral("Button1Click")), EPropertyError);
}
