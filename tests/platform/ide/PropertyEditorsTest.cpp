/*
 * Tests the designer's property editors and component editors. The fixture places two
 * TDesignSample components, then each test builds editors for named properties and checks several
 * things: the text they show, the text they accept or reject, what lands in the form text, and how
 * many modifications each change reports. Editor builds an editor over a list of instances.
 * Values, SubProperties and Names collect what editors report through their callbacks. Tests that
 * register editors do it inside a TDesignRegistryScope, so the registrations end with the block.
 */
#include "DesignFixture.h"

#include "platform/controls/StdCtrls.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/ide/PropertyEditors.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

namespace {

// Fixture whose two placed samples are named DesignSample1 and DesignSample2, names the tests
// below rely on.
struct PropertyEditorsTest : TDesignFixture {
    void SetUp() override
    {
        // Runs first because the placements below use Designer.
        TDesignFixture::SetUp();
        Sample = Designer->PlaceComponent(TDesignSample::StaticClass(), nullptr, Point(0, 0));
        Sample2 = Designer->PlaceComponent(TDesignSample::StaticClass(), nullptr, Point(0, 0));
    }
    std::unique_ptr<TPropertyEditor> Editor(const QString& name, std::vector<TPersistent*> instances = {})
    {
        // With no instances given, the editor works on the first sample only.
        if (instances.empty())
            instances = {Sample};
        // Property info is taken from the first instance, so with several instances the property
        // is looked up on that one.
        return CreatePropertyEditor(Designer.get(), instances, PropInfoOf(instances.front(), name));
    }
    static QStringList Values(TPropertyEditor& editor)
    {
        QStringList values;
        // GetValues reports values one at a time through the callback; they are kept in the order
        // reported.
        editor.GetValues([&](const QString& v) { values.append(v); });
        return values;
    }
    static QStringList Names(const std::vector<std::unique_ptr<TPropertyEditor>>& editors)
    {
        QStringList names;
        for (const auto& e : editors)
            names.append(e->GetName());
        return names;
    }
    static std::vector<std::unique_ptr<TPropertyEditor>> SubProperties(TPropertyEditor& editor)
    {
        std::vector<std::unique_ptr<TPropertyEditor>> list;
        // Each sub-editor is handed over by ownership and moved into the list, so it outlives the
        // call.
        editor.GetProperties([&](std::unique_ptr<TPropertyEditor> e) { list.push_back(std::move(e)); });
        return list;
    }
    TComponent* Sample = nullptr;
    TComponent* Sample2 = nullptr;
};

// Casts a placed component to the sample class so tests can read its fields directly; used only on
// components placed as TDesignSample.
TDesignSample& S(TComponent* c) { return *dynamic_cast<TDesignSample*>(c); }

// A recognisable editor for the precedence rule.
template <int N>
class TMarkedProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    // Shows "editor N" instead of the integer, so a test can tell which registered class the
    // factory picked.
    QString GetValue() override { return QStringLiteral("editor %1").arg(N); }
};

} // namespace

// Each row gives what is typed, how the editor then shows it, and the line it leaves in the form
// text. "SKFANCY" is matched regardless of case and shown as declared. Set elements come back in
// declaration order. Quotes in a string are doubled in the form text. A hex colour is shown as
// typed but written in decimal: $336699 is 51*65536 + 102*256 + 153 = 3368601.
TEST_F(PropertyEditorsTest, EachKindShowsAndTakesItsValueAsText)
{
    struct Case {
        const char* prop;
        const char* typed;
        const char* shown;
        const char* written; // in the form text
    };
    const Case cases[] = {
        {"Count", "42", "42", "Count = 42"},
        {"Big", "-9000000000", "-9000000000", "Big = -9000000000"},
        {"Ratio", "2.25", "2.25", "Ratio = 2.25"},
        {"Caption", "Total: it's", "Total: it's", "Caption = 'Total: it''s'"},
        {"Kind", "SKFANCY", "skFancy", "Kind = skFancy"},
        {"Options", "[soThird, soFirst]", "[soFirst, soThird]", "Options = [soFirst, soThird]"},
        {"Active", "true", "True", "Active = True"},
        {"Color", "clRed", "clRed", "Color = clRed"},
        {"Color", "$00336699", "$00336699", "Color = 3368601"},
        {"Buddy", "designsample2", "DesignSample2", "Buddy = DesignSample2"},
        {"Name", "First", "First", "object First: TDesignSample"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop + std::string(" = ") + c.typed);
        auto editor = Editor(QLatin1String(c.prop));
        // Each accepted value counts as exactly one modification.
        EXPECT_EQ(ModifiedBy([&] { editor->SetValue(QLatin1String(c.typed)); }), 1);
        EXPECT_EQ(editor->GetValue(), QLatin1String(c.shown));
        EXPECT_TRUE(Designer->FormText().contains(QLatin1String(c.written))) << Designer->FormText().toStdString();
    }
}

// The text is captured once before the loop and compared after it, so no rejected value may have
// changed any property.
TEST_F(PropertyEditorsTest, TextThatIsNoValueRaisesAndKeepsTheValue)
{
    struct Case {
        const char* prop;
        const char* typed;
        const char* message;
    };
    // Big accepted -9000000000 in the test above, while Count rejects 99999999999 as not a valid
    // integer.
    const Case cases[] = {
        {"Count", "12x", "'12x' is not a valid integer value"},
        {"Count", "99999999999", "'99999999999' is not a valid integer value"},
        {"Ratio", "half", "'half' is not a valid floating point value"},
        {"Kind", "skNone", "Invalid property value"},
        {"Options", "[soFourth]", "Invalid property element: soFourth"},
        {"Active", "maybe", "Invalid property value"},
        {"Color", "clNoSuch", "'clNoSuch' is not a valid colour"},
        {"Buddy", "Nobody", "Invalid property value"},
        {"OnChange", "not a name", "not a name is not a valid method name"},
        {"Name", "1st", "'1st' is not a valid component name"},
    };
    const QString before = Designer->FormText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop + std::string(" = ") + c.typed);
        auto editor = Editor(QLatin1String(c.prop));
        try {
            editor->SetValue(QLatin1String(c.typed));
            // Reached only when SetValue returns instead of raising.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
    }
    EXPECT_EQ(Designer->FormText(), before);
}

TEST_F(PropertyEditorsTest, ValueListsAndAttributesFollowTheKind)
{
    // Enumeration values are listed in declaration order and booleans as False then True.
    EXPECT_EQ(Values(*Editor(QStringLiteral("Kind"))), QStringList({"skPlain", "skFancy", "skOdd"}));
    EXPECT_EQ(Values(*Editor(QStringLiteral("Active"))), QStringList({"False", "True"}));
    const QStringList colours = Values(*Editor(QStringLiteral("Color")));
    EXPECT_TRUE(colours.contains(QStringLiteral("clBtnFace")));
    EXPECT_TRUE(colours.contains(QStringLiteral("clRed")));
    // The designer lists the components of the reference's class that the form owns.
    auto* button = Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(10, 10));
    // The button is listed as a valid Buddy, and the sample itself is listed too. The button's
    // name is whatever the designer gave it, so it is read from the component.
    EXPECT_EQ(
        Values(*Editor(QStringLiteral("Buddy"))), QStringList({"DesignSample1", "DesignSample2", button->Name()}));

    EXPECT_TRUE(Editor(QStringLiteral("Kind"))->GetAttributes().Contains(paValueList));
    EXPECT_FALSE(Editor(QStringLiteral("Count"))->GetAttributes().Contains(paValueList));
    // A class-typed property unfolds rather than takes text, and shows its class name in
    // parentheses.
    EXPECT_EQ(Editor(QStringLiteral("Font"))->GetAttributes(),
        (TPropertyAttributes{paMultiSelect, paSubProperties, paReadOnly}));
    EXPECT_EQ(Editor(QStringLiteral("Font"))->GetValue(), QStringLiteral("(TFont)"));
    EXPECT_TRUE(Editor(QStringLiteral("Lines"))->GetAttributes().Contains(paDialog));
    EXPECT_FALSE(Editor(QStringLiteral("Name"))->GetAttributes().Contains(paMultiSelect));
    // Double click on a value with a list takes the next value.
    auto kind = Editor(QStringLiteral("Kind"));
    // Edit takes the value after the current one in the list: skFancy follows skPlain.
    kind->Edit();
    EXPECT_EQ(S(Sample).Kind, skFancy);
}

// The font unfolds into its properties. Name and Color get specialised editors, and the Style set
// unfolds again into one True/False editor per element.
TEST_F(PropertyEditorsTest, ClassAndSetPropertiesUnfold)
{
    auto font = Editor(QStringLiteral("Font"));
    const auto subs = SubProperties(*font);
    const QStringList names = Names(subs);
    for (const char* name : {"Charset", "Color", "Height", "Name", "Size", "Style"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    for (const auto& sub : subs) {
        if (sub->GetName() == QLatin1String("Name")) {
            EXPECT_NE(dynamic_cast<TFontNameProperty*>(sub.get()), nullptr);
            sub->SetValue(QStringLiteral("Liberation Serif"));
        } else if (sub->GetName() == QLatin1String("Color")) {
            EXPECT_NE(dynamic_cast<TColorProperty*>(sub.get()), nullptr);
            sub->SetValue(QStringLiteral("clNavy"));
        } else if (sub->GetName() == QLatin1String("Style")) {
            const auto elements = SubProperties(*sub);
            ASSERT_EQ(Names(elements), QStringList({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}));
            // Index 1 is fsItalic in the order checked just above.
            elements[1]->SetValue(QStringLiteral("True"));
            EXPECT_EQ(elements[1]->GetValue(), QStringLiteral("True"));
            EXPECT_EQ(elements[0]->GetValue(), QStringLiteral("False"));
            EXPECT_EQ(sub->GetValue(), QStringLiteral("[fsItalic]"));
        }
    }
    EXPECT_EQ(S(Sample).Font->Name(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(S(Sample).Font->Color(), clNavy);
    EXPECT_TRUE(S(Sample).Font->Style().Contains(fsItalic));
    // ModifiedCount counts from fixture setup, so it includes the two placements from SetUp as
    // well as the Name, Color and Style changes here.
    EXPECT_EQ(ModifiedCount, 3 + 2) << "two placements and three values";
}

TEST_F(PropertyEditorsTest, SeveralSelectedObjectsChangeTogether)
{
    S(Sample2).Count = 7;
    auto count = Editor(QStringLiteral("Count"), {Sample, Sample2});
    // Sample2 holds 7 while Sample holds a different value, so the editor reports the values as
    // unequal until the set.
    EXPECT_FALSE(count->AllEqual());
    EXPECT_EQ(ModifiedBy([&] { count->SetValue(QStringLiteral("5")); }), 1);
    EXPECT_TRUE(count->AllEqual());
    EXPECT_EQ(S(Sample).Count, 5);
    EXPECT_EQ(S(Sample2).Count, 5);
    QStringList shown;
    // With false, only the properties shared by all selected components are listed, and events are
    // left out.
    GetComponentProperties(Designer.get(), {Sample, Sample2}, false,
        [&](std::unique_ptr<TPropertyEditor> e) { shown.append(e->GetName()); });
    EXPECT_FALSE(shown.contains(QStringLiteral("Name"))) << "a name belongs to one component";
    EXPECT_TRUE(shown.contains(QStringLiteral("Font")));
    EXPECT_FALSE(shown.contains(QStringLiteral("OnChange"))) << "events are listed apart";
    QStringList events;
    GetComponentProperties(
        Designer.get(), {Sample}, true, [&](std::unique_ptr<TPropertyEditor> e) { events.append(e->GetName()); });
    EXPECT_EQ(events, QStringList({"OnChange"}));
}

TEST_F(PropertyEditorsTest, AnEditorForAClassAndANameWinsOverOneForTheClassAlone)
{
    const TClassInfo& sample = TDesignSample::StaticClass();
    struct Case {
        const char* name;
        // Registration order: the named editor first or last.
        bool namedFirst;
    };
    // Both registration orders are tried, so the named editor must win by precedence and not
    // because of the order it was registered in.
    for (const Case& c : {Case{"named first", true}, Case{"named last", false}}) {
        SCOPED_TRACE(c.name);
        TDesignRegistryScope scope;
        auto named = [&] {
            // The property name is given in lower case, yet it matches Count below.
            RegisterPropertyEditor(
                QStringLiteral("Integer"), &sample, QStringLiteral("count"), PropertyEditorClass<TMarkedProperty<2>>());
        };
        if (c.namedFirst)
            named();
        RegisterPropertyEditor(
            QStringLiteral("Integer"), nullptr, QString(), PropertyEditorClass<TMarkedProperty<0>>());
        RegisterPropertyEditor(
            QStringLiteral("Integer"), &sample, QString(), PropertyEditorClass<TMarkedProperty<1>>());
        if (!c.namedFirst)
            named();
        EXPECT_EQ(Editor(QStringLiteral("Count"))->GetValue(), QStringLiteral("editor 2"));
        // Other has no named registration, so the class-only editor 1 applies.
        EXPECT_EQ(Editor(QStringLiteral("Other"))->GetValue(), QStringLiteral("editor 1"));
        auto* button = Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0));
        // A button is not a TDesignSample, so only the registration with no class, editor 0,
        // matches.
        EXPECT_EQ(Editor(QStringLiteral("Width"), {button})->GetValue(), QStringLiteral("editor 0"));
    }
    // Outside the scope, the default integer editor shows the plain value again.
    EXPECT_EQ(Editor(QStringLiteral("Count"))->GetValue(), QStringLiteral("0")) << "the scope restored the defaults";
    {
        // Among equals the last registered wins; a class type covers its descendants.
        TDesignRegistryScope scope;
        RegisterPropertyEditor(
            QStringLiteral("Integer"), &sample, QString(), PropertyEditorClass<TMarkedProperty<1>>());
        RegisterPropertyEditor(
            QStringLiteral("Integer"), &sample, QString(), PropertyEditorClass<TMarkedProperty<3>>());
        EXPECT_EQ(Editor(QStringLiteral("Count"))->GetValue(), QStringLiteral("editor 3"));
        // Registered by a class type rather than a type name; Font holds a TFont, which descends
        // from TPersistent.
        RegisterPropertyEditor(
            TPersistent::StaticClass(), nullptr, QString(), PropertyEditorClass<TMarkedProperty<4>>());
        EXPECT_EQ(Editor(QStringLiteral("Font"))->GetValue(), QStringLiteral("editor 4"));
    }
}

TEST_F(PropertyEditorsTest, EventsOfADesignedFormKeepTheirHandlerNames)
{
    auto event = Editor(QStringLiteral("OnChange"));
    // Edit would create the default handler, but the designed form's class has none, so nothing
    // changes.
    EXPECT_EQ(ModifiedBy([&] { event->Edit(); }), 0) << "the form's class implements no such handler";
    EXPECT_TRUE(event->GetValue().isEmpty());
    // The default name joins the component name with the event name after "On".
    EXPECT_EQ(dynamic_cast<TMethodProperty&>(*event).DefaultHandlerName(), QStringLiteral("DesignSample1Change"));
    event->SetValue(QStringLiteral("DesignSample1Change"));
    EXPECT_EQ(event->GetValue(), QStringLiteral("DesignSample1Change")) << "a typed name is kept";
    EXPECT_EQ(S(Sample).OnChange.HandlerName(), QStringLiteral("DesignSample1Change"));
    S(Sample).OnChange(Sample); // a handler known by name only does nothing
    auto other = Editor(QStringLiteral("OnChange"), {Sample2});
    // The second sample's editor offers the handler names already used for this event type.
    EXPECT_EQ(Values(*other), QStringList({"DesignSample1Change"}));
    other->SetValue(QStringLiteral("DesignSample1Change"));
    const QString text = Designer->FormText();
    // Both components now refer to the same handler by name in the form text.
    EXPECT_EQ(text.count(QStringLiteral("OnChange = DesignSample1Change")), 2) << text.toStdString();
    // A designed form reads them back although its class has no such handlers.
    auto reopened = TFormDesigner::FromText(text);
    EXPECT_EQ(reopened->FormText(), text);
    // An empty name unassigns the event.
    other->SetValue(QString());
    EXPECT_FALSE(S(Sample2).OnChange.Assigned());
}

TEST_F(PropertyEditorsTest, RevertTakesTheValueOfANewComponent)
{
    S(Sample).Count = 9;
    S(Sample).Font->SetSize(20);
    // Revert on Count reports a single modification.
    EXPECT_EQ(ModifiedBy([&] { Editor(QStringLiteral("Count"))->Revert(); }), 1);
    Editor(QStringLiteral("Font"))->Revert();
    EXPECT_EQ(S(Sample).Count, 0);
    // A reverted class property takes every value a new component has, here the size of a fresh
    // TFont.
    EXPECT_EQ(S(Sample).Font->Size(), TFont().Size());
}

TEST_F(PropertyEditorsTest, TheStringListEditorEditsTheLinesInADialog)
{
    S(Sample).Lines->SetText(QStringLiteral("one\r\ntwo\r\n"));
    // Cancel is tried first, so the OK pass starts from the same original lines.
    for (const bool ok : {false, true}) {
        // Stands in for the modal dialog: it finds the memo among the dialog's components, checks
        // it was filled from the property, edits it, and closes with the chosen result.
        SetModalHandler([&](TCustomForm& form) {
            TMemo* memo = nullptr;
            for (int i = 0; !memo && i < form.ComponentCount(); ++i)
                memo = dynamic_cast<TMemo*>(form.Components(i));
            ASSERT_NE(memo, nullptr);
            EXPECT_EQ(memo->Lines()->Text(), QStringLiteral("one\r\ntwo\r\n"));
            memo->Lines()->SetText(QStringLiteral("three\r\n"));
            form.SetModalResult(ok ? mrOk : mrCancel);
        });
        const int modified = ModifiedBy([&] { Editor(QStringLiteral("Lines"))->Edit(); });
        // Cleared so no later modal dialog reuses this handler, which captures the loop variable.
        SetModalHandler(nullptr);
        // A cancelled dialog leaves the lines untouched and reports no modification.
        EXPECT_EQ(modified, ok ? 1 : 0);
        EXPECT_EQ(S(Sample).Lines->Text(), ok ? QStringLiteral("three\r\n") : QStringLiteral("one\r\ntwo\r\n"));
    }
}

TEST_F(PropertyEditorsTest, ComponentEditorsAreFoundByTheNearestClass)
{
    struct TCounting : TComponentEditor {
        using TComponentEditor::TComponentEditor;
        int GetVerbCount() override { return 2; }
        QString GetVerb(int index) override { return index == 0 ? QStringLiteral("First") : QStringLiteral("Second"); }
        // Appends index+1 as a decimal digit, so the Tag records the order in which verbs ran.
        void ExecuteVerb(int index) override { Component()->SetTag(Component()->Tag() * 10 + index + 1); }
    };
    // TComponent's editor covers the button and the form; the sample's own class is nearer, so
    // TCounting wins for the sample.
    RegisterComponentEditor(TComponent::StaticClass(), ComponentEditorClass<TDefaultEditor>());
    RegisterComponentEditor(TDesignSample::StaticClass(), ComponentEditorClass<TCounting>());
    EXPECT_EQ(Designer->Verbs(Sample), QStringList({"First", "Second"}));
    Designer->ExecuteVerb(Sample, 1);
    Designer->EditComponent(Sample); // Edit runs the first verb
    // From a Tag of 0, verb 1 gives 0*10+2 = 2, then Edit runs verb 0 and gives 2*10+1 = 21.
    EXPECT_EQ(Sample->Tag(), 21);
    // The default editor shows the main event and binds no handler.
    auto* button = Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0));
    EXPECT_TRUE(Designer->Verbs(button).isEmpty());
    // The default editor's Edit only shows the main event, so no modification is reported.
    EXPECT_EQ(ModifiedBy([&] { Designer->EditComponent(button); }), 0);
    EXPECT_TRUE(dynamic_cast<TButton*>(button)->OnClick().HandlerName().isEmpty());
    // The form gets the same treatment for its OnCreate event.
    Designer->EditComponent(Form);
    EXPECT_TRUE(dynamic_cast<TForm*>(Form)->OnCreate().HandlerName().isEmpty());
}
