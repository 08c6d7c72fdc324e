/*
 * Tests how the form designer hosts components. Components that code makes after a placing reach
 * the designer's lists and selection, and those without a surface of their own show as icon
 * widgets on the form. Mouse moves reach design hit tests and double clicks reach component
 * editors, and the inspector handler, design notifications and designer watches hear of the right
 * events. DesignHostTest extends the shared fixture: it registers the test classes, shows the form
 * at fixed bounds and counts OnComponentsChanged reports. TSpawnPanel makes its parts only when
 * its posted message is dispatched, so tests that need the parts call Settle after placing it.
 */
#include "DesignFixture.h"

#include "platform/app/Messages.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/StringFields.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/ide/ComponentIcons_p.h"
#include "platform/ide/PropertyEditors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QWidget>

// A form class with code behind it: two handlers.
class TCodedForm : public TForm {
    KEM_CLASS(TCodedForm, TForm)
public:
    explicit TCodedForm(TComponent* owner) : TForm(owner) {}
    int Clicks = 0;
    void Button1Click(TObject*) { ++Clicks; }
    void FormCreate(TObject*) {}
};

// Publishes both handlers by name; an events editor offers and binds only names registered here,
// so Button2Click, which is absent, stays unbound.
KEM_CLASS_IMPL(TCodedForm)
{
    p.Method("Button1Click", &TCodedForm::Button1Click);
    p.Method("FormCreate", &TCodedForm::FormCreate);
}

namespace {

// A private message id above WM_USER; TSpawnPanel posts it to itself and answers it with Spawn.
constexpr unsigned SpawnMessage = WM_USER + 40;

// A part without a surface of its own, as report variables and levels are: an
// invisible child control of its panel.
class TSpawnPart : public TControl {
    KEM_CLASS(TSpawnPart, TControl)
public:
    // Hidden from the start, so the designer counts it as having no surface and gives it an icon,
    // as the ShownAsIcon cases expect.
    explicit TSpawnPart(TComponent* owner) : TControl(owner) { SetVisible(false); }
};

// A panel that, once it is designed on a parent, makes its parts by a message it posts
// to itself, as a dropped report makes its page and the page its bands: a panel, an
// invisible part and a component that is no control, all owned by the form.
class TSpawnPanel : public TPanel {
    KEM_CLASS(TSpawnPanel, TPanel)
public:
    explicit TSpawnPanel(TComponent* owner) : TPanel(owner)
    {
        // Spawn runs only when the posted message is dispatched, never inside SetParent; the first
        // test checks that the parts are absent until Settle.
        SetMessageHandler(SpawnMessage, [this](TMessage&) { Spawn(); });
    }
    void SetParent(TWinControl* parent) override
    {
        TPanel::SetParent(parent);
        // Posts only when a parent is set while csDesigning is on, so a panel made outside a
        // designer never spawns parts.
        if (parent && ComponentState().Contains(csDesigning))
            PostMessage(this, SpawnMessage, 0, 0);
    }
    // Every point of a design hit test, in client coordinates.
    std::vector<TPoint> HitTests;

protected:
    void WndProc(TMessage& message) override
    {
        // The point is recorded before the message is passed on, so the list holds every hit test
        // the panel is asked, whatever the base class answers.
        if (message.Msg == CM_DESIGNHITTEST)
            HitTests.push_back(Point(LParamX(message.LParam), LParamY(message.LParam)));
        TPanel::WndProc(message);
    }

private:
    void Spawn()
    {
        // All three are owned by the panel's owner, the form, and named after the panel, so
        // placing SpawnPanel1 yields SpawnPanel1Inner, SpawnPanel1Part and SpawnPanel1Sample.
        auto* inner = new TPanel(Owner());
        inner->SetName(Name() + QStringLiteral("Inner"));
        inner->SetParent(this);
        // The inner panel is a visible windowed control and shows itself, so it gets no icon; the
        // part and the sample below do.
        inner->SetBounds(4, 4, 60, 20);
        auto* part = new TSpawnPart(Owner());
        part->SetName(Name() + QStringLiteral("Part"));
        part->SetParent(this);
        // Given no parent: it is no control, only a component owned by the form.
        auto* sample = new TDesignSample(Owner());
        sample->SetName(Name() + QStringLiteral("Sample"));
    }
};

// A graphic control that writes down the points of its design hit tests.
class THitLabel : public TGraphicControl {
    KEM_CLASS(THitLabel, TGraphicControl)
public:
    explicit THitLabel(TComponent* owner) : TGraphicControl(owner) {}
    std::vector<TPoint> HitTests;

protected:
    void WndProc(TMessage& message) override
    {
        if (message.Msg == CM_DESIGNHITTEST)
            HitTests.push_back(Point(LParamX(message.LParam), LParamY(message.LParam)));
        TGraphicControl::WndProc(message);
    }
};

KEM_CLASS_IMPL(THitLabel) {}
KEM_CLASS_IMPL(TSpawnPart) {}
KEM_CLASS_IMPL(TSpawnPanel) {}

// Counts the calls of Edit, the way the report designer's editors are reached.
int EditCalls = 0;
class TCountingEditor : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    void Edit() override { ++EditCalls; }
};

// Remembers what it is told and what the designer's form was then.
class TDesignRecorder : public IDesignNotification {
public:
    void DesignerOpened(IDesigner* designer) override { Events.push_back("opened " + Root(designer)); }
    void DesignerClosed(IDesigner* designer) override
    {
        Events.push_back("closed " + Root(designer));
        // Unregistering another listener from inside this callback is what the notification test
        // exercises; it expects the removed one to hear nothing of this close.
        if (LeaveOnClose)
            UnregisterDesignNotification(LeaveOnClose);
    }
    // Reads the root's name at the moment of the call, so the recorded text shows whether the form
    // was still whole when the listener was told.
    static std::string Root(IDesigner* designer) { return designer->GetRoot()->Name().toStdString(); }
    std::vector<std::string> Events;
    IDesignNotification* LeaveOnClose = nullptr;
};

struct DesignHostTest : TDesignFixture {
    void SetUp() override
    {
        TDesignFixture::SetUp();
        RegisterClasses({&TSpawnPart::StaticClass(), &TSpawnPanel::StaticClass(), &TCodedForm::StaticClass()});
        EditCalls = 0;
        Form->SetBounds(40, 30, 400, 300);
        Designer->ShowForm();
        Designer->OnComponentsChanged = [this] { ++ComponentsChanged; };
    }
    // Runs the posted messages and the designer's queued work.
    static void Settle()
    {
        // Three rounds, so that work one round queues, such as a message posted while another is
        // handled or a Qt event a message leads to, still runs before the test looks.
        for (int i = 0; i < 3; ++i) {
            DispatchPostedMessages();
            QApplication::processEvents();
        }
    }
    static void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = {})
    {
        // A move carries no button; a press or double click carries the given button as both the
        // event's button and the held buttons; a release or move holds none.
        QMouseEvent event(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::MouseButtons() : button, modifiers);
        QApplication::sendEvent(w, &event);
    }
    void ClickIcon(const TComponent* c, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        // ASSERT leaves only this helper, so the calling test goes on after a missing icon, though
        // it is marked failed.
        TComponentIconWidget* icon = Designer->IconOf(c);
        ASSERT_NE(icon, nullptr) << c->Name().toStdString();
        SendMouse(icon, QEvent::MouseButtonPress, QPoint(5, 5), button, modifiers);
        SendMouse(icon, QEvent::MouseButtonRelease, QPoint(5, 5), button, modifiers);
    }
    TSpawnPanel* Spawned()
    {
        // Placed at client point 8,8 with no parent given, then settled so Spawn has run and the
        // three parts exist.
        TComponent* panel = Designer->PlaceComponent(TSpawnPanel::StaticClass(), nullptr, Point(8, 8));
        Settle();
        return dynamic_cast<TSpawnPanel*>(panel);
    }
    TComponent* Find(const char* name) const { return Form->FindComponent(QLatin1String(name)); }
    std::vector<TPersistent*> Selection() const { return Designer->Selection(); }

    int ComponentsChanged = 0;
};

} // namespace

TEST_F(DesignHostTest, ComponentsMadeByCodeReachTheDesignerAndLeaveItsSelection)
{
    TComponent* panel = Designer->PlaceComponent(TSpawnPanel::StaticClass(), nullptr, Point(8, 8));
    ASSERT_NE(dynamic_cast<TSpawnPanel*>(panel), nullptr);
    // Reset after the placing, so the count covers only what Spawn adds: its three components are
    // reported once together.
    ComponentsChanged = 0;
    EXPECT_EQ(Find("SpawnPanel1Part"), nullptr) << "made by a posted message";
    Settle();
    TComponent* part = Find("SpawnPanel1Part");
    TComponent* sample = Find("SpawnPanel1Sample");
    ASSERT_TRUE(part && sample && Find("SpawnPanel1Inner"));
    EXPECT_EQ(ComponentsChanged, 1) << "one report for the whole operation";
    EXPECT_NE(Designer->IconOf(part), nullptr);
    EXPECT_NE(Designer->IconOf(sample), nullptr);
    EXPECT_EQ(Designer->IconOf(Find("SpawnPanel1Inner")), nullptr) << "a windowed control shows itself";
    // The icon widget's object name is kemIcon followed by the component's name; the form text
    // test checks that no such name is written with the form.
    EXPECT_EQ(Designer->IconOf(sample)->objectName(), QStringLiteral("kemIconSpawnPanel1Sample"));

    // The designer lists and finds them; they can be selected.
    QStringList names;
    Designer->GetComponentNames(TDesignSample::StaticClass(), [&](const QString& n) { names.append(n); });
    EXPECT_EQ(names, QStringList({"SpawnPanel1Sample"}));
    // Lower case on purpose: the lookup by name ignores case.
    EXPECT_EQ(Designer->GetComponent(QStringLiteral("spawnpanel1part")), part);
    Designer->SelectComponent(sample);
    EXPECT_TRUE(Designer->IconOf(sample)->Selected());

    // Freed by code: it leaves the selection and its icon goes at once.
    ComponentsChanged = 0;
    // Freed directly rather than through the designer: the selection falls back to the form and
    // the icon goes at once, while the change report waits for Settle.
    DestroyObject(sample);
    EXPECT_EQ(Selection(), std::vector<TPersistent*>{Form});
    EXPECT_EQ(Designer->IconOf(sample), nullptr);
    Settle();
    EXPECT_EQ(ComponentsChanged, 1);
    // Taken from the form without being freed: the same.
    Designer->SelectComponent(part);
    // Removing it from the form without freeing has the same effect; it is freed afterwards, since
    // the form no longer owns it.
    Form->RemoveComponent(part);
    EXPECT_EQ(Selection(), std::vector<TPersistent*>{Form});
    EXPECT_EQ(Designer->IconOf(part), nullptr);
    DestroyObject(part);
}

TEST_F(DesignHostTest, OnlyComponentsWithoutASurfaceShowAsIcons)
{
    // Named for the role it plays in the case table: a plain component that is no control.
    auto* dataSet = new TDesignSample(Form);
    auto* field = new TStringField(Form);
    struct Case {
        const char* what;
        TComponent* component;
        bool icon;
    };
    const Case cases[] = {
        {"a component that is no control", dataSet, true},
        {"an invisible part control", new TSpawnPart(Form), true},
        {"a field, which its data set shows", field, false},
        {"a windowed control", new TButton(Form), false},
        {"a graphic control", new TLabel(Form), false},
        {"the form", Form, false},
    };
    // Each case is checked on the static ShownAsIcon, its text reported on failure.
    for (const Case& c : cases)
        EXPECT_EQ(TFormDesigner::ShownAsIcon(*c.component), c.icon) << c.what;
}

TEST_F(DesignHostTest, IconsAreClickedLikeControls)
{
    TSpawnPanel* panel = Spawned();
    TComponent* part = Find("SpawnPanel1Part");
    TComponent* sample = Find("SpawnPanel1Sample");
    // Registered before the double click below, which is expected to call TCountingEditor::Edit
    // once.
    RegisterComponentEditor(TDesignSample::StaticClass(), ComponentEditorClass<TCountingEditor>());

    // Icons sit in a row at the bottom-left of the client area, above the controls.
    TComponentIconWidget* partIcon = Designer->IconOf(part);
    TComponentIconWidget* sampleIcon = Designer->IconOf(sample);
    EXPECT_EQ(partIcon->parentWidget(), Form->Widget());
    EXPECT_EQ(partIcon->y(), sampleIcon->y());
    // The part, made before the sample, sits one step to its left; a step is the icon size plus
    // the gap.
    EXPECT_EQ(sampleIcon->x() - partIcon->x(), TComponentIconWidget::Size + TComponentIcons::Gap);
    // The row's bottom sits one gap above the bottom of the client area: y plus Size plus Gap
    // equals client origin y plus client height, in form widget coordinates.
    EXPECT_EQ(partIcon->y() + TComponentIconWidget::Size + TComponentIcons::Gap,
        Form->ClientOrigin().y + Form->ClientHeight());
    EXPECT_EQ(partIcon->toolTip(), QStringLiteral("TSpawnPart"));

    ClickIcon(part);
    EXPECT_EQ(Selection(), std::vector<TPersistent*>{part});
    ClickIcon(sample, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), (std::vector<TPersistent*>{part, sample}));
    EXPECT_TRUE(partIcon->Selected() && sampleIcon->Selected());
    // Handle 0 is the first grab handle; none exists while only icons are selected.
    EXPECT_EQ(Form->Widget()->findChild<QWidget*>(QStringLiteral("kemGrabHandle0")), nullptr)
        << "a selected part has no grab handles";
    // The arrows do not move what shows as an icon: its place is not stored.
    const TPoint at = Point(dynamic_cast<TControl*>(part)->Left(), dynamic_cast<TControl*>(part)->Top());
    // The key goes to the panel while the part is selected; it makes no Modified report and the
    // part's Left and Top stay as they were.
    EXPECT_EQ(ModifiedBy([&] { panel->Perform(WM_KEYDOWN, 0x27); }), 0);
    EXPECT_EQ(Point(dynamic_cast<TControl*>(part)->Left(), dynamic_cast<TControl*>(part)->Top()), at);

    // Double click: the component's editor; right button: its context menu.
    TComponentIconWidget* icon = Designer->IconOf(sample);
    // A full click comes before the double click, as Qt delivers them, so the sample is selected
    // alone before its editor runs.
    SendMouse(icon, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(icon, QEvent::MouseButtonRelease, QPoint(5, 5));
    SendMouse(icon, QEvent::MouseButtonDblClick, QPoint(5, 5));
    EXPECT_EQ(EditCalls, 1);
    EXPECT_EQ(Selection(), std::vector<TPersistent*>{sample});
    TComponent* menuFor = nullptr;
    Designer->OnContextMenu = [&](TComponent* c, TPoint) { menuFor = c; };
    ClickIcon(part, Qt::RightButton);
    EXPECT_EQ(menuFor, part);

    // With a class chosen on the palette, a click on an icon places it on the form.
    Designer->SetPlaceClass(&TButton::StaticClass());
    // Taken before the click: the icon's top-left in form widget coordinates plus ClickIcon's 5,5,
    // which mapped through global to form client coordinates must be the button's top-left.
    const QPoint onIcon = Designer->IconOf(part)->geometry().topLeft() + QPoint(5, 5);
    ClickIcon(part);
    EXPECT_EQ(Designer->PlaceClass(), nullptr);
    auto* placed = dynamic_cast<TButton*>(Selection().front());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->Parent(), Form);
    const QPoint global = Form->Widget()->mapToGlobal(onIcon);
    EXPECT_EQ(Point(placed->Left(), placed->Top()), Form->ScreenToClient(Point(global.x(), global.y())));

    // Copy, paste and delete work on them as on controls.
    Designer->SelectComponent(sample);
    Designer->CopySelection();
    EXPECT_TRUE(Clipboard().AsText().contains(QStringLiteral("object SpawnPanel1Sample: TDesignSample")));
    // SpawnPanel1Sample is still taken, so the copy gets the next free name, with 1 appended.
    const std::vector<TComponent*> pasted = Designer->PasteClipboard();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->Name(), QStringLiteral("SpawnPanel1Sample1"));
    EXPECT_EQ(pasted[0]->Owner(), Form);
    EXPECT_NE(Designer->IconOf(pasted[0]), nullptr);
    // Remembered before the part is deleted; after settling, the sample's icon moves into the
    // part's old slot.
    const int firstX = partIcon->x();
    ClickIcon(part);
    // The key, sent to the form while the part is selected, deletes it with one Modified report.
    EXPECT_EQ(ModifiedBy([&] { Form->Perform(WM_KEYDOWN, 0x2E); }), 1);
    EXPECT_EQ(Find("SpawnPanel1Part"), nullptr);
    EXPECT_EQ(Designer->IconOf(part), nullptr);
    Settle();
    EXPECT_EQ(Designer->IconOf(sample)->x(), firstX) << "the icons close up";
}

TEST_F(DesignHostTest, IconsAreNotStoredWithTheForm)
{
    Spawned();
    // The text holds no kemIcon names, and reading it back and writing it again gives the same
    // text.
    const QString text = Designer->FormText();
    EXPECT_FALSE(text.contains(QStringLiteral("kemIcon")));
    auto reopened = TFormDesigner::FromText(text);
    reopened->ShowForm();
    EXPECT_EQ(reopened->FormText(), text);
    EXPECT_NE(reopened->IconOf(reopened->Form()->FindComponent(QStringLiteral("SpawnPanel1Sample"))), nullptr)
        << "a form read from text shows its icons";
}

TEST_F(DesignHostTest, ADoubleClickSentToADesignedWindowRunsItsEditor)
{
    // Registered for TPanel before spawning; the spawned panel and its inner panel are both
    // panels, so each double click is expected to reach TCountingEditor.
    RegisterComponentEditor(TPanel::StaticClass(), ComponentEditorClass<TCountingEditor>());
    TSpawnPanel* panel = Spawned();
    auto* inner = dynamic_cast<TPanel*>(Find("SpawnPanel1Inner"));
    for (TPanel* target : {static_cast<TPanel*>(panel), inner}) {
        const int before = EditCalls;
        // SendMessage goes past Qt's mouse events to the message itself; it returns 0, runs the
        // editor and leaves the target as the only selection.
        EXPECT_EQ(SendMessage(target, WM_LBUTTONDBLCLK, 0, 0), 0);
        EXPECT_EQ(EditCalls, before + 1);
        EXPECT_EQ(Selection(), std::vector<TPersistent*>{target});
    }
}

TEST_F(DesignHostTest, MouseMovesReachTheDesignHitTest)
{
    TSpawnPanel* panel = Spawned();
    panel->HitTests.clear();
    QWidget* w = panel->Widget();
    ASSERT_NE(w, nullptr);
    // Widget points are client points shifted by ClientOrigin; the hit tests record them back in
    // client coordinates, 150,30 and 151,32.
    const QPoint origin(panel->ClientOrigin().x, panel->ClientOrigin().y);
    SendMouse(w, QEvent::MouseMove, origin + QPoint(150, 30));
    SendMouse(w, QEvent::MouseMove, origin + QPoint(151, 32));
    EXPECT_EQ(panel->HitTests, (std::vector<TPoint>{Point(150, 30), Point(151, 32)}));
    // A graphic control on it is asked in its own coordinates.
    auto* label = new THitLabel(Form);
    label->SetParent(panel);
    // The label spans x 120 to 160 and y 20 to 35 of the panel, so a move at 125,24 is inside it
    // and is asked of the label at 5,4, not of the panel.
    label->SetBounds(120, 20, 40, 15);
    panel->HitTests.clear();
    SendMouse(w, QEvent::MouseMove, origin + QPoint(125, 24));
    EXPECT_EQ(label->HitTests, std::vector<TPoint>{Point(5, 4)});
    EXPECT_TRUE(panel->HitTests.empty());
}

TEST_F(DesignHostTest, ComponentsTellTheirDesignerThatTheFormChanged)
{
    TSpawnPanel* panel = Spawned();
    // Saving clears the modified state, so the Modified calls below are what set it again; the
    // temporary file is removed at once.
    Designer->SaveToFile(QDir::temp().filePath(QStringLiteral("kem-design-host-test.dfm")));
    QFile::remove(QDir::temp().filePath(QStringLiteral("kem-design-host-test.dfm")));
    for (TComponent* c : {Find("SpawnPanel1Sample"), Find("SpawnPanel1Part"), static_cast<TComponent*>(panel)}) {
        // DesignerOf finds the same designer for a component that is no control, an invisible
        // control and the panel itself.
        IDesigner* designer = DesignerOf(c);
        ASSERT_EQ(designer, Designer.get()) << c->Name().toStdString();
        EXPECT_EQ(ModifiedBy([&] { designer->Modified(); }), 1);
        EXPECT_TRUE(Designer->IsModified());
    }
    // Reverting a property gives it the value of a new component of its class.
    auto* sample = dynamic_cast<TDesignSample*>(Find("SpawnPanel1Sample"));
    sample->Count = 7;
    // A fresh TDesignSample has Count 0, so reverting sets it back from 7 to 0.
    DesignerOf(sample)->Revert(sample, *GetPropInfo(sample, QStringLiteral("Count")));
    EXPECT_EQ(sample->Count, 0);
}

TEST_F(DesignHostTest, TheDefaultEditorOpensTheInspectorOnTheMainEvent)
{
    std::vector<std::pair<TComponent*, QString>> shown;
    // The handler is global, so it is swapped in for the test and the previous one restored at the
    // end.
    const TInspectorHandler previous
        = SetInspectorHandler([&](TComponent* c, const QString& p) { shown.emplace_back(c, p); });
    auto* button = Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0));
    auto* sample = new TDesignSample(Form);
    sample->SetName(QStringLiteral("Sample1"));
    struct Case {
        TComponent* component;
        const char* event;
    };
    // Each class's main event: OnClick for the button, OnCreate for the form, OnChange for the
    // sample; the editor asks the inspector to show it and assigns no handler.
    const Case cases[] = {{button, "OnClick"}, {Form, "OnCreate"}, {sample, "OnChange"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        shown.clear();
        EXPECT_EQ(ModifiedBy([&] { Designer->EditComponent(c.component); }), 0) << "nothing is written";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.component);
        EXPECT_EQ(shown[0].second, QLatin1String(c.event));
        EXPECT_EQ(Selection(), std::vector<TPersistent*>{c.component});
    }
    EXPECT_FALSE(Designer->FormText().contains(QStringLiteral("OnClick"))) << Designer->FormText().toStdString();
    EXPECT_FALSE(Designer->FormText().contains(QStringLiteral("OnCreate")));
    SetInspectorHandler(previous);
    // Without an inspector the editor does nothing but select.
    SetInspectorHandler(nullptr);
    EXPECT_FALSE(InspectComponent(button));
    Designer->EditComponent(button);
    EXPECT_TRUE(dynamic_cast<TButton*>(button)->OnClick().HandlerName().isEmpty());
    SetInspectorHandler(previous);
}

TEST_F(DesignHostTest, InspectingAComponentGoesThroughTheHostsHandler)
{
    std::vector<std::pair<TComponent*, QString>> shown;
    const TInspectorHandler previous
        = SetInspectorHandler([&](TComponent* c, const QString& p) { shown.emplace_back(c, p); });
    auto* sample = new TDesignSample(Form);
    EXPECT_TRUE(InspectComponent(sample, QStringLiteral("Caption")));
    EXPECT_TRUE(InspectComponent(Form));
    // Owned by no designed form, so it has no designer and inspecting it fails, as it does for
    // null; neither reaches the handler, which leaves two calls recorded.
    TDesignSample loose(nullptr);
    EXPECT_FALSE(InspectComponent(&loose)) << "not being designed";
    EXPECT_FALSE(InspectComponent(nullptr));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(static_cast<TComponent*>(sample), QStringLiteral("Caption")));
    // Inspecting with no property name passes an empty string to the handler.
    EXPECT_EQ(shown[1], std::make_pair(static_cast<TComponent*>(Form), QString()));
    SetInspectorHandler(previous);
}

TEST_F(DesignHostTest, DesignNotificationsHearOfEveryDesignersStartAndEnd)
{
    TDesignRecorder first, second;
    RegisterDesignNotification(&first);
    RegisterDesignNotification(&first);
    RegisterDesignNotification(&second);
    // The fixture's form is Form1, so this designer's form is Form2; a listener registered twice
    // is still told once.
    auto other = TFormDesigner::CreateNew(TForm::StaticClass());
    EXPECT_EQ(first.Events, std::vector<std::string>{"opened Form2"}) << "told once however often registered";
    // The one told first lets the other go: the other hears nothing more.
    first.LeaveOnClose = &second;
    other.reset();
    EXPECT_EQ(first.Events, (std::vector<std::string>{"opened Form2", "closed Form2"})) << "the form is whole then";
    EXPECT_EQ(second.Events, std::vector<std::string>{"opened Form2"});
    UnregisterDesignNotification(&first);
    // After unregistering, first hears nothing of a third designer; its two events stay.
    auto third = TFormDesigner::CreateNew(TForm::StaticClass());
    EXPECT_EQ(first.Events.size(), 2u);
}

TEST_F(DesignHostTest, AnEventsEditorBindsOnlyHandlersTheFormImplements)
{
    // A designer for TCodedForm, whose registered methods are the only handler names its event
    // editors offer.
    auto coded = TFormDesigner::CreateNew(TCodedForm::StaticClass());
    auto* button1 = dynamic_cast<TButton*>(coded->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0)));
    auto* button2 = dynamic_cast<TButton*>(coded->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 40)));
    auto onClick = [&](TButton* b) {
        // Each call makes a new property editor for one button's OnClick in the coded designer.
        return CreatePropertyEditor(coded.get(), {b}, *GetPropInfo(b, QStringLiteral("OnClick")));
    };
    QStringList offered;
    onClick(button2)->GetValues([&](const QString& v) { offered.append(v); });
    EXPECT_EQ(offered, QStringList({"Button1Click", "FormCreate"}));
    // Edit picks the name made of the button's name and the event, Button1Click, and binds it to
    // the form's method, so calling the event raises Clicks to 1.
    onClick(button1)->Edit();
    EXPECT_EQ(button1->OnClick().HandlerName(), QStringLiteral("Button1Click"));
    button1->OnClick()(button1);
    EXPECT_EQ(dynamic_cast<TCodedForm*>(coded->Form())->Clicks, 1) << "bound to the form's code";
    onClick(button2)->Edit();
    EXPECT_TRUE(button2->OnClick().HandlerName().isEmpty()) << "Button2Click is implemented nowhere";
}

TEST_F(DesignHostTest, AWatchedDesignerIsLetGoWhenItEnds)
{
    auto other = TFormDesigner::CreateNew(TForm::StaticClass());
    // Each watch follows one designer; ending other clears only its own watch and calls its
    // OnClosed.
    TDesignerWatch watch(other.get());
    TDesignerWatch mine(Designer.get());
    QString formAtClose;
    // Kept as a raw pointer because other.reset stores null before the old designer is deleted, so
    // other.get() would be null inside the callback.
    TFormDesigner* ending = other.get();
    watch.OnClosed = [&] { formAtClose = ending->Form()->Name(); };
    int mineClosed = 0;
    mine.OnClosed = [&] { ++mineClosed; };
    other.reset();
    EXPECT_EQ(watch.Designer(), nullptr);
    EXPECT_EQ(formAtClose, QStringLiteral("Form2")) << "told while the form is whole";
    EXPECT_EQ(mine.Designer(), Designer.get()) << "another designer's end is not its own";
    EXPECT_EQ(mineClosed, 0);
}
