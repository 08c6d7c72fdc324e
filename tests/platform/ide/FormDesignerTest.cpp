/*
 * Tests the form designer as a user drives it: placing with a chosen class and a click, moving and
 * sizing by mouse and grab handles, multiple selection, keys, double clicks and context menus. It
 * also covers saving and reopening form text, whole-file replacement when writes fail, cut and
 * paste with renaming, forms that fail to read, naming across designed forms and design-time
 * visibility. Each test runs on the fixture's fresh designer with the form shown at 40,30, 400 by
 * 300. Mouse helpers send Qt events to a control's widget at points given in its client
 * coordinates, so the numbers match the Left and Top the tests expect.
 */
#include "DesignFixture.h"

#include "platform/controls/Clipbrd.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/WindowPlacement.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/ide/PropertyEditors.h"
#include "platform/classes/Streaming.h"
#include "platform/rtl/Exceptions.h"

#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace {

struct FormDesignerTest : TDesignFixture {
    void SetUp() override
    {
        TDesignFixture::SetUp();
        Form->SetBounds(40, 30, 400, 300);
        Designer->ShowForm();
    }
    // A mouse event on the widget of a windowed control at a point of its client area
    // as it is now.
    static void Mouse(TWinControl* control, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton,
        Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* w = control->Widget();
        ASSERT_NE(w, nullptr);
        // Client point plus ClientOrigin as read now gives the widget point, so a control that has
        // moved since is still hit at the same client point.
        const QPoint local = at + QPoint(control->ClientOrigin().x, control->ClientOrigin().y);
        SendMouse(w, type, local, buttons, modifiers);
    }
    static void SendMouse(
        QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        // A move carries no button; otherwise the event's button is right if buttons holds it,
        // else left, and a release reports no held buttons.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton
            : buttons & Qt::RightButton                          ? Qt::RightButton
                                                                 : Qt::LeftButton;
        QMouseEvent event(type, local, w->mapToGlobal(local), button,
            type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : buttons, modifiers);
        QApplication::sendEvent(w, &event);
    }
    // Presses at from, moves the mouse in two steps by delta and lets go; the widget
    // under the mouse moves with the control, so each point is taken from the screen.
    static void Drag(TWinControl* control, QPoint from, QPoint delta)
    {
        QWidget* w = control->Widget();
        const QPoint origin(control->ClientOrigin().x, control->ClientOrigin().y);
        // The start and the targets are fixed in global coordinates and mapped into the widget
        // each time, because the widget moves during the drag; with delta 30,12 the moves reach
        // start plus 15,6, then plus 30,12.
        const QPoint start = w->mapToGlobal(from + origin);
        SendMouse(w, QEvent::MouseButtonPress, w->mapFromGlobal(start), Qt::LeftButton);
        SendMouse(w, QEvent::MouseMove, w->mapFromGlobal(start + delta / 2), Qt::LeftButton);
        SendMouse(w, QEvent::MouseMove, w->mapFromGlobal(start + delta), Qt::LeftButton);
        SendMouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(start + delta), {});
    }
    // Places a component of cls with a click on container at a client point.
    template <class T>
    T* ClickPlace(TWinControl* container, QPoint at)
    {
        // After one press and release the chosen class is used up and the new component is the
        // only selection, so front() is it; the cast gives null for another type.
        Designer->SetPlaceClass(&T::StaticClass());
        Mouse(container, QEvent::MouseButtonPress, at);
        Mouse(container, QEvent::MouseButtonRelease, at);
        EXPECT_EQ(Designer->PlaceClass(), nullptr);
        return dynamic_cast<T*>(Designer->Selection().front());
    }
    QWidget* Handle(int position) const
    {
        // Grab handles are child widgets of the form named kemGrabHandle followed by their
        // position; null when no handle of that number exists.
        return Form->Widget()->findChild<QWidget*>(QStringLiteral("kemGrabHandle%1").arg(position));
    }
};

} // namespace

TEST_F(FormDesignerTest, ComponentsArePlacedMovedAndSizedByMouse)
{
    TButton* button = nullptr;
    // A click places one component with one Modified report; it is named after its class with the
    // first free number, Button1, and its caption copies the name.
    EXPECT_EQ(ModifiedBy([&] { button = ClickPlace<TButton>(Form, QPoint(16, 24)); }), 1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Name(), QStringLiteral("Button1"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Button1"));
    EXPECT_EQ(button->Parent(), Form);
    EXPECT_EQ(Point(button->Left(), button->Top()), Point(16, 24));
    EXPECT_TRUE(button->ComponentState().Contains(csDesigning));
    ASSERT_NE(button->Widget(), nullptr) << "a placed control shows at once";

    TPanel* panel = ClickPlace<TPanel>(Form, QPoint(150, 100));
    ASSERT_NE(panel, nullptr);
    TLabel* label = ClickPlace<TLabel>(panel, QPoint(8, 10));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), panel) << "a click on a container places into it";
    EXPECT_EQ(label->Owner(), Form);
    // A click on a control that takes no children places beside it, on its parent.
    TLabel* beside = ClickPlace<TLabel>(button, QPoint(5, 5));
    EXPECT_EQ(beside->Parent(), Form);
    EXPECT_EQ(Point(beside->Left(), beside->Top()), Point(21, 29));
    Designer->SelectComponent(beside);
    // Removed again, leaving Button1, Panel1 and Label1.
    Designer->DeleteSelection();

    // Moving: press on the button, drag 30 right and 12 down.
    EXPECT_EQ(ModifiedBy([&] { Drag(button, QPoint(5, 5), QPoint(30, 12)); }), 1);
    EXPECT_EQ(Point(button->Left(), button->Top()), Point(46, 36));
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{button});
    // A press without a move changes nothing.
    EXPECT_EQ(ModifiedBy([&] { Drag(button, QPoint(5, 5), QPoint(0, 0)); }), 0);

    // Sizing: the bottom-right handle (4) dragged by 20, 10.
    QWidget* grip = Handle(4);
    ASSERT_NE(grip, nullptr);
    const int width = button->Width(), height = button->Height();
    // Every event goes to the grip itself, its local and global points moved by the same delta, so
    // the grip following the mouse does not change the deltas the designer sees.
    const QPoint c = grip->rect().center();
    const QPoint g = grip->mapToGlobal(c);
    auto send = [&](QEvent::Type type, QPoint delta, Qt::MouseButtons buttons) {
        QMouseEvent event(
            type, c + delta, g + delta, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(grip, &event);
    };
    const int sized = ModifiedBy([&] {
        send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(10, 4), Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(20, 10), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(20, 10), {});
    });
    EXPECT_EQ(sized, 1);
    EXPECT_EQ(button->Width(), width + 20);
    EXPECT_EQ(button->Height(), height + 10);
    EXPECT_EQ(Point(button->Left(), button->Top()), Point(46, 36)) << "the top-left corner stays";
    // The handles follow the control.
    const QPoint corner = Handle(4)->geometry().topLeft() + QPoint(3, 3);
    EXPECT_EQ(corner, QPoint(46 + button->Width(), 36 + button->Height()));
}

TEST_F(FormDesignerTest, ShiftClicksSelectSeveralThatMoveTogether)
{
    auto* a = dynamic_cast<TButton*>(Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(10, 10)));
    auto* b = dynamic_cast<TButton*>(Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(10, 60)));
    // b was selected by its placing, so shift-clicking a adds it after b, giving b then a.
    Mouse(a, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    Mouse(a, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Designer->Selection(), (std::vector<TPersistent*>{b, a}));
    EXPECT_NE(Handle(0), nullptr);
    EXPECT_EQ(Handle(1), nullptr) << "a larger selection shows corners only";
    // Dragging one selected control moves all of them by 10,5: a from 10,10 to 20,15 and b from
    // 10,60 to 20,65.
    Drag(b, QPoint(3, 3), QPoint(10, 5));
    EXPECT_EQ(Point(a->Left(), a->Top()), Point(20, 15));
    EXPECT_EQ(Point(b->Left(), b->Top()), Point(20, 65));
    // Shift-clicking a selected control takes it out again.
    Mouse(a, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{b});
    // Clicking the form selects the form.
    Mouse(Form, QEvent::MouseButtonPress, QPoint(300, 250));
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Form});
}

TEST_F(FormDesignerTest, SavedFormReopensWithTheSameText)
{
    auto* button = dynamic_cast<TButton*>(Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(16, 16)));
    auto* panel = dynamic_cast<TPanel*>(Designer->PlaceComponent(TPanel::StaticClass(), nullptr, Point(16, 60)));
    Designer->PlaceComponent(TLabel::StaticClass(), panel, Point(8, 8));
    // Finds the named property among the designer's property editors and, for a dotted path such
    // as Font.Name, the sub-property of that editor; every SetValue is expected to make one
    // Modified report.
    auto set = [&](TPersistent* instance, const char* path, const char* value) {
        const QStringList parts = QString::fromLatin1(path).split(QLatin1Char('.'));
        std::unique_ptr<TPropertyEditor> editor;
        GetComponentProperties(Designer.get(), {instance}, false, [&](std::unique_ptr<TPropertyEditor> e) {
            if (e->GetName() == parts[0])
                editor = std::move(e);
        });
        ASSERT_NE(editor, nullptr) << path;
        if (parts.size() > 1) {
            std::unique_ptr<TPropertyEditor> sub;
            editor->GetProperties([&](std::unique_ptr<TPropertyEditor> e) {
                if (e->GetName() == parts[1])
                    sub = std::move(e);
            });
            ASSERT_NE(sub, nullptr) << path;
            editor = std::move(sub);
        }
        EXPECT_EQ(ModifiedBy([&] { editor->SetValue(QLatin1String(value)); }), 1) << path;
    };
    set(button, "Font.Name", "Liberation Serif");
    set(button, "Font.Size", "14");
    set(panel, "Color", "clYellow");
    set(panel, "Align", "alBottom");
    set(Form, "ActiveControl", "Button1");
    EXPECT_EQ(panel->Align(), alBottom);
    EXPECT_EQ(dynamic_cast<TForm*>(Form)->ActiveControl(), button);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("form1.dfm"));
    // Placing and the property edits left the form modified; saving clears that, and a reopened
    // designer starts unmodified.
    EXPECT_TRUE(Designer->IsModified());
    Designer->SaveToFile(file);
    EXPECT_FALSE(Designer->IsModified());
    const QString text = Designer->FormText();
    for (const char* line : {"Font.Name = 'Liberation Serif'", "Color = clYellow", "Align = alBottom",
             "ActiveControl = Button1", "object Label1: TLabel"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();

    auto reopened = TFormDesigner::FromFile(file);
    EXPECT_EQ(reopened->FormText(), text);
    // The reopened form ends loading in designing state, with csLoading cleared.
    EXPECT_TRUE(reopened->Form()->ComponentState().Contains(csDesigning));
    EXPECT_FALSE(reopened->Form()->ComponentState().Contains(csLoading));
    EXPECT_FALSE(reopened->IsModified());
}

// A save that fails at a write, the sync or the close leaves the earlier file and
// says which file and why; a link at the name is replaced, what it points at untouched.
TEST_F(FormDesignerTest, ASaveReplacesTheFileWholeOrNotAtAll)
{
    Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(16, 16));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("form1.dfm"));
    struct Case {
        TFileFault::TCall call;
        int error;
        const char* cause;
    };
    const Case cases[] = {
        {TFileFault::Write, ENOSPC, "No space left on device"},
        {TFileFault::Sync, EIO, "Input/output error"},
        {TFileFault::Close, EDQUOT, "Disk quota exceeded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        ASSERT_TRUE(WriteFileBytes(file, "earlier"));
        // Armed with the call to fail, its errno and the directory; the test requires Hits above
        // 0, so the failure was really reached.
        TFileFault fault(c.call, c.error, dir.path());
        try {
            Designer->SaveToFile(file);
            ADD_FAILURE() << "saved";
        } catch (const Exception& e) {
            // The message names the file and the system text for the errno.
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot write \"%1\": %2").arg(file, QLatin1String(c.cause)));
        }
        EXPECT_GT(fault.Hits(), 0);
        EXPECT_TRUE(Designer->IsModified());
        // The earlier bytes survive and the directory, hidden files included, holds only
        // form1.dfm, so no partial or temporary file is left.
        EXPECT_EQ(ReadBytes(file), QByteArray("earlier"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("form1.dfm")});
    }
    QTemporaryDir elsewhere;
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs.dfm"));
    ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
    QFile::remove(file);
    // The name is now a symbolic link to a file in another directory; saving puts a regular file
    // with the form text at the name and leaves the target's bytes alone.
    ASSERT_TRUE(QFile::link(theirs, file));
    Designer->SaveToFile(file);
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    EXPECT_EQ(ReadBytes(file), Designer->FormText().toUtf8());
    EXPECT_EQ(ReadBytes(theirs), QByteArray("theirs"));
}

TEST_F(FormDesignerTest, CutAndPasteRenameOnAClash)
{
    auto* panel = dynamic_cast<TPanel*>(Designer->PlaceComponent(TPanel::StaticClass(), nullptr, Point(10, 10)));
    auto* label = dynamic_cast<TLabel*>(Designer->PlaceComponent(TLabel::StaticClass(), panel, Point(4, 4)));
    label->SetCaption(QStringLiteral("Inside"));
    Designer->SelectComponent(panel);
    Designer->CopySelection();
    const QString copied = Clipboard().AsText();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("object Panel1: TPanel"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("object Label1: TLabel"))) << "children go with their parent";

    // Pasting beside the originals: the names are taken, the copies get free ones.
    std::vector<TComponent*> pasted;
    // Panel1 and Label1 exist, so the copies become Panel2 and Label2, Label2 still inside Panel2;
    // only the top-level copy is returned and selected.
    EXPECT_EQ(ModifiedBy([&] { pasted = Designer->PasteClipboard(); }), 1);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->Name(), QStringLiteral("Panel2"));
    EXPECT_NE(Form->FindComponent(QStringLiteral("Label2")), nullptr);
    EXPECT_EQ(dynamic_cast<TLabel*>(Form->FindComponent(QStringLiteral("Label2")))->Parent(), pasted[0]);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{pasted[0]});

    // Cut removes them; pasting them back keeps the names, now free again.
    EXPECT_EQ(ModifiedBy([&] { Designer->CutSelection(); }), 1);
    EXPECT_EQ(Form->FindComponent(QStringLiteral("Panel2")), nullptr);
    EXPECT_EQ(Form->FindComponent(QStringLiteral("Label2")), nullptr);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Form});
    pasted = Designer->PasteClipboard();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->Name(), QStringLiteral("Panel2"));
    // Pasted onto a selected container, the copy goes into it.
    Designer->SelectComponent(panel);
    Designer->CopySelection();
    Designer->SelectComponent(pasted[0]);
    pasted = Designer->PasteClipboard();
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->Name(), QStringLiteral("Panel3"));
    EXPECT_EQ(dynamic_cast<TControl*>(pasted[0])->Parent(), Form->FindComponent(QStringLiteral("Panel2")));
}

TEST_F(FormDesignerTest, KeysDoubleClicksAndContextMenusGoToTheDesigner)
{
    auto* button = dynamic_cast<TButton*>(Designer->PlaceComponent(TButton::StaticClass(), nullptr, Point(10, 10)));
    int inspector = 0;
    Designer->OnShowInspector = [&] { ++inspector; };
    TComponent* menuFor = nullptr;
    Designer->OnContextMenu = [&](TComponent* c, TPoint) { menuFor = c; };
    int clicks = 0;
    button->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));

    // The designer handles the key and calls OnShowInspector once.
    button->Perform(WM_KEYDOWN, VK_F11);
    EXPECT_EQ(inspector, 1);
    // A double click makes the component's editor and calls its Edit: the default one
    // shows the main event in the inspector.
    std::vector<std::pair<TComponent*, QString>> inspected;
    const TInspectorHandler previous
        = SetInspectorHandler([&](TComponent* c, const QString& p) { inspected.emplace_back(c, p); });
    // In design state a press and release do not run the button's OnClick.
    Mouse(button, QEvent::MouseButtonPress, QPoint(4, 4));
    Mouse(button, QEvent::MouseButtonRelease, QPoint(4, 4));
    EXPECT_EQ(clicks, 0) << "a designed button is not clicked";
    // The double click runs the default component editor, which asks the inspector to show OnClick
    // and binds nothing.
    Mouse(button, QEvent::MouseButtonDblClick, QPoint(4, 4));
    EXPECT_EQ(inspected, (std::vector<std::pair<TComponent*, QString>>{{button, QStringLiteral("OnClick")}}));
    EXPECT_TRUE(button->OnClick().HandlerName().isEmpty());
    Mouse(button, QEvent::MouseButtonRelease, QPoint(4, 4));
    // The same for a double click a component sends to its own window.
    auto* panel = dynamic_cast<TPanel*>(Designer->PlaceComponent(TPanel::StaticClass(), nullptr, Point(10, 60)));
    // Posted to the panel's own queue and handled during processEvents, with the same outcome as a
    // mouse double click.
    PostMessage(panel, WM_LBUTTONDBLCLK, 0, MakeLParam(3, 3));
    QApplication::processEvents();
    ASSERT_EQ(inspected.size(), 2u);
    EXPECT_EQ(inspected[1], std::make_pair(static_cast<TComponent*>(panel), QStringLiteral("OnClick")));
    EXPECT_TRUE(panel->OnClick().HandlerName().isEmpty()) << "no handler that nothing implements";
    SetInspectorHandler(previous);
    // A right press on a free spot of the form opens the context menu for the form.
    Mouse(Form, QEvent::MouseButtonPress, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(menuFor, Form);
    // Arrows move the selection, Delete removes it.
    Designer->SelectComponent(button);
    // With the button selected, this key moves it one pixel right, Left 10 to 11, and the next one
    // deletes it; each makes one Modified report, and the selection falls back to the form.
    EXPECT_EQ(ModifiedBy([&] { button->Perform(WM_KEYDOWN, 0x27); }), 1);
    EXPECT_EQ(button->Left(), 11);
    EXPECT_EQ(ModifiedBy([&] { button->Perform(WM_KEYDOWN, 0x2E); }), 1);
    EXPECT_EQ(Form->FindComponent(QStringLiteral("Button1")), nullptr);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Form});
}

TEST_F(FormDesignerTest, AComponentIsDesignedFromItsConstructorOn)
{
    // Placed at an empty point; DesigningFromStart shows csDesigning was set before the
    // constructor body ran.
    auto* sample = dynamic_cast<TDesignSample*>(Designer->PlaceComponent(TDesignSample::StaticClass(), nullptr, {}));
    EXPECT_TRUE(sample->DesigningFromStart);
    // CreateDesigning makes a designed component with no owner, so the test frees it itself.
    auto* root = dynamic_cast<TDesignSample*>(TComponent::CreateDesigning(TDesignSample::StaticClass(), nullptr));
    EXPECT_TRUE(root->DesigningFromStart);
    DestroyObject(root);
    auto* plain = new TDesignSample(nullptr);
    EXPECT_FALSE(plain->DesigningFromStart) << "the flag is for one construction";
    DestroyObject(plain);
    // Read from a file too.
    const QString text = QStringLiteral("object Form1: TForm\n  object S1: TDesignSample\n  end\nend\n");
    auto opened = TFormDesigner::FromText(text);
    EXPECT_TRUE(dynamic_cast<TDesignSample*>(opened->Form()->FindComponent(QStringLiteral("S1")))->DesigningFromStart);
}

TEST_F(FormDesignerTest, AFormThatDoesNotReadOpensNothing)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each message comes from the reader with a line number; FromFile prefixes it with the file
    // path and a colon.
    const Case cases[] = {
        {"broken", "object Form1: TForm\n  Width = \nend\n", "Value expected on line 3"},
        {"unknown root class", "object Form1: TNoSuchForm\nend\n", "Class TNoSuchForm not found on line 1"},
        {"unknown child class", "object Form1: TForm\n  object X1: TNoSuchThing\n  end\nend\n",
            "Class TNoSuchThing not found on line 2"},
        {"not a form", "object S1: TDesignSample\nend\n", "TDesignSample is not a form class on line 1"},
        {"unknown property", "object Form1: TForm\n  object B1: TButton\n    Wobble = 1\n  end\nend\n",
            "Property B1.Wobble does not exist on line 3"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("bad.dfm"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.text);
        out.close();
        // Counted before the read, so a failed read is shown to leave no designer behind.
        const size_t before = FormDesigners().size();
        try {
            TFormDesigner::FromFile(file);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), file + QStringLiteral(": ") + QLatin1String(c.message));
        }
        EXPECT_EQ(FormDesigners().size(), before);
    }
    try {
        // A file that does not exist fails with EFOpenError instead of the reader's path-prefixed
        // message.
        TFormDesigner::FromFile(dir.filePath(QStringLiteral("absent.dfm")));
        ADD_FAILURE() << "no exception";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot open file "))) << e.Message().toStdString();
    }
}

TEST_F(FormDesignerTest, TheDesignerNamesAndFindsComponentsOfEveryDesignedForm)
{
    auto* button = Designer->PlaceComponent(TButton::StaticClass(), nullptr, {});
    auto other = TFormDesigner::CreateNew(TForm::StaticClass());
    EXPECT_EQ(other->Form()->Name(), QStringLiteral("Form2"));
    auto* foreign = other->PlaceComponent(TButton::StaticClass(), nullptr, {});
    QStringList names;
    Designer->GetComponentNames(TButton::StaticClass(), [&](const QString& n) { names.append(n); });
    // Each designer lists its own form's buttons by bare name first, then other designed forms'
    // buttons as FormName.ComponentName.
    EXPECT_EQ(names, QStringList({"Button1", "Form2.Button1"}));
    names.clear();
    other->GetComponentNames(TButton::StaticClass(), [&](const QString& n) { names.append(n); });
    EXPECT_EQ(names, QStringList({"Button1", "Form1.Button1"})) << "each form's own come first";
    // Qualified lookup ignores case and reaches other designed forms; an unknown form gives null.
    EXPECT_EQ(Designer->GetComponent(QStringLiteral("form2.button1")), foreign);
    EXPECT_EQ(Designer->GetComponent(QStringLiteral("Button1")), button);
    EXPECT_EQ(Designer->GetComponent(QStringLiteral("Form3.Button1")), nullptr);
    // A component on another designed form can be linked; one owned by no designed form cannot,
    // and DesignerOf gives null for it.
    EXPECT_TRUE(Designer->IsComponentLinkable(foreign));
    TButton loose(nullptr);
    EXPECT_FALSE(Designer->IsComponentLinkable(&loose));
    EXPECT_EQ(DesignerOf(button), Designer.get());
    EXPECT_EQ(DesignerOf(&loose), nullptr);
    EXPECT_EQ(Designer->GetRoot(), Form);
    // Selection lists are handed over in both directions.
    auto list = CreateSelectionList();
    list->Add(button);
    // Adding the same component twice keeps one entry.
    list->Add(button);
    EXPECT_EQ(list->Count(), 1);
    Designer->SetSelections(*list);
    auto back = CreateSelectionList();
    Designer->GetSelections(*back);
    EXPECT_TRUE(back->Equals(*list));
    // A selected component freed by code leaves the selection.
    Free(button);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Form});
}

TEST_F(FormDesignerTest, DesignedControlsShowWhateverTheirVisible)
{
    // Panel1 is stored invisible and the form has poScreenCenter, yet in design both show and the
    // form stays at 5,7.
    const QString text = QStringLiteral(
        "object Form1: TForm\n  Left = 5\n  Top = 7\n  Width = 300\n  Height = 200\n  Position = poScreenCenter\n"
        "  object Panel1: TPanel\n    Left = 8\n    Top = 8\n    Width = 100\n    Height = 50\n"
        "    Visible = False\n  end\nend\n");
    auto opened = TFormDesigner::FromText(text);
    opened->ShowForm();
    TCustomForm* form = opened->Form();
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent(QStringLiteral("Panel1")));
    ASSERT_NE(form->Widget(), nullptr);
    EXPECT_TRUE(form->Widget()->isVisible()) << "the form shows although it is not Visible";
    EXPECT_FALSE(form->Visible());
    ASSERT_NE(panel->Widget(), nullptr);
    EXPECT_TRUE(panel->Widget()->isVisible());
    EXPECT_EQ(Point(form->Left(), form->Top()), Point(5, 7)) << "a designed form is not centred";
    // The designer's text equals what the streaming writer produces for the form, and Visible =
    // False is kept in it.
    EXPECT_EQ(opened->FormText(), WriteComponentText(form));
    EXPECT_TRUE(opened->FormText().contains(QStringLiteral("Visible = False")));
    // Closing the window leaves the designed form as it is.
    auto shown = TFormDesigner::FromText(QStringLiteral("object Form3: TForm\n  Visible = True\nend\n"));
    shown->ShowForm();
    // WM_CLOSE on a designed form neither clears Visible nor hides its window.
    shown->Form()->Perform(WM_CLOSE);
    EXPECT_TRUE(shown->Form()->Visible());
    EXPECT_TRUE(shown->Form()->Widget()->isVisible());
    // A control that says so stays hidden at design time.
    panel->SetControlStyle(panel->ControlStyle() + TControlStyle{csNoDesignVisible});
    panel->SetVisible(true);
    panel->SetVisible(false);
    EXPECT_FALSE(panel->Widget() && panel->Widget()->isVisible());
}

TEST_F(FormDesignerTest, MovingOrSizingTheFormsWindowIsAChange)
{
    QWidget* window = Form->Widget();
    ASSERT_NE(window, nullptr);
    // The user moves a window the window system has placed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return WindowPlaced(window); }, 5000));
    EXPECT_EQ(ModifiedBy([&] {
        // The window resize is one change and sets Width and Height to 520 by 330.
        window->resize(520, 330);
        QApplication::processEvents();
    }),
        1);
    EXPECT_EQ(Point(Form->Width(), Form->Height()), Point(520, 330));
    EXPECT_EQ(ModifiedBy([&] {
        // Only the position changes; Left and Top become 60,45.
        window->setGeometry(60, 45, window->width(), window->height());
        QApplication::processEvents();
    }),
        1);
    EXPECT_EQ(Point(Form->Left(), Form->Top()), Point(60, 45));
    EXPECT_TRUE(Designer->FormText().contains(QStringLiteral("Width = 520")));
    // A change made through a property is reported once, not again by the window.
    auto width = CreatePropertyEditor(Designer.get(), {Form}, PropInfoOf(Form, QStringLiteral("Width")));
    EXPECT_EQ(ModifiedBy([&] {
        width->SetValue(QStringLiteral("480"));
        QApplication::processEvents();
    }),
        1);
    EXPECT_EQ(window->width(), 480);
}
