/*
 * Drives the form design window through its widgets and checks the designer and the saved form
 * text: palette clicks place components, drags move and size them, inspector rows and their
 * editors set properties, and keys, double clicks and the context menu reach component editors.
 * The fixture registers a one-verb panel editor and wraps placing and typing so each must raise
 * the Modified count by exactly one. Message boxes are answered by TScriptedDialogs, and common
 * dialogs and modal forms by handlers set just around the click they serve. Screenshots are
 * scanned by colour to locate the form, inspector and icons.
 */
#include "apps/kemdesign/ComponentPalette.h"
#include "apps/kemdesign/DesignPackages.h"
#include "apps/kemdesign/DesignWindow.h"
#include "apps/kemdesign/PropertyList.h"
#include "apps/kemdesign/StandardControls.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Colors.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/StringFields.h"
#include "platform/data/Table.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/ide/ComponentIcons_p.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/FormDesigner.h"
#include "platform/ide/PropertyEditors.h"
#include "platform/rtl/Exceptions.h"
#include "tests/apps/DesignWindowFixture.h"
#include "tests/support/DesignScreenshots.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/QStringPrinter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Sends a press, two moves and a release at screen positions, as the callers get them from
// ScreenOf or mapToGlobal; the move at half the delta gives the designer a step between start and
// end. For from (100,50) and delta (24,8) the moves go to (112,54) and (124,58), where the button
// is released.
void Drag(QWidget* w, QPoint from, QPoint delta)
{
    SendMouse(w, QEvent::MouseButtonPress, from);
    SendMouse(w, QEvent::MouseMove, from + delta / 2);
    SendMouse(w, QEvent::MouseMove, from + delta);
    SendMouse(w, QEvent::MouseButtonRelease, from + delta);
}

// The bounding box of the pixels of one colour; empty when there are none.
QRect InkOf(const QImage& image, TColor color)
{
    // ColorToRGB turns the TColor into a COLORREF whose channels are repacked as a QRgb; masking
    // with 0xFFFFFF on both sides drops alpha, so pixels match on exact red, green and blue only.
    const COLORREF rgb = ColorToRGB(color);
    const QRgb want = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)) & 0xFFFFFF;
    // Starts null, and uniting a null rect with a pixel's rect gives that pixel's rect, so the
    // first match opens the box. Matches at (3,4) and (7,2) give QRect(3,2,5,3); with no match it
    // stays empty, which callers test with isEmpty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == want)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The bounding box of the dark pixels (text, lines).
QRect DarkInkOf(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A verb for panels, to see it in the context menu.
class TPanelVerbs : public TComponentEditor {
public:
    using TComponentEditor::TComponentEditor;
    // A single verb, so the context menu lists it first and a double click, which runs the
    // editor's Edit, reaches it as the panel's first verb.
    int GetVerbCount() override { return 1; }
    QString GetVerb(int index) override { return index == 0 ? QStringLiteral("Make Green") : QString(); }
    void ExecuteVerb(int) override
    {
        // The index is ignored since there is one verb; the cast holds because RegisterPackages
        // ties this editor to TPanel. Modified() then reports the colour change to the designer.
        dynamic_cast<TPanel*>(Component())->SetColor(clLime);
        Designer()->Modified();
    }
};

// Each test starts with the fixture's window, its form and the Modified counter; the helpers add
// checks around each user action, so a missing or extra change fails at the action that caused it.
class DesignWindowTest : public TDesignWindowFixture {
protected:
    void RegisterPackages() override
    {
        // Every designed panel in these tests therefore offers Make Green in its context menu and
        // runs it on a double click.
        RegisterComponentEditor(TPanel::StaticClass(), ComponentEditorClass<TPanelVerbs>());
    }
    // Arms the palette button for the class, clicks the target at a point in the target's own
    // coordinates, and expects one change and the button released again. The placed component is
    // the designer's first selection; the dynamic_cast yields null if it is not a T, which callers
    // catch with ASSERT_TRUE or ASSERT_NE.
    template <class T>
    T* Place(const QString& className, TWinControl* on, QPoint at)
    {
        QToolButton* button = Window->Palette()->Button(className);
        EXPECT_NE(button, nullptr) << className.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(button->isChecked());
        // Taken before the click, so the check below sees exactly the placement's change.
        const int before = Modified;
        Click(on, at);
        EXPECT_EQ(Modified, before + 1);
        EXPECT_FALSE(button->isChecked()) << "the palette lets go once the component is placed";
        return dynamic_cast<T*>(Designer()->Selection().front());
    }
    // Types text into the row's editor: one change of the form.
    void Type(const QString& path, const QString& text)
    {
        const int before = Modified;
        // Qualified because this Type hides the fixture's; an unqualified call would call itself.
        TDesignWindowFixture::Type(path, text);
        EXPECT_EQ(Modified, before + 1);
    }
    // Chooses a component by its "Name: ClassName" entry in the inspector's list, as the user
    // would, and checks that the designer's selection follows. The ASSERT only returns from this
    // helper.
    void Select(TComponent* c)
    {
        QComboBox* list = Window->Inspector()->Components();
        const int index = list->findText(c->Name() + QStringLiteral(": ") + c->ClassName());
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which Qt sends only for user choices;
        // emitting it by hand runs the inspector's reaction that selects the component.
        emit list->activated(index);
        EXPECT_EQ(Designer()->Selection(), std::vector<TPersistent*>{c});
    }
};

} // namespace

TEST_F(DesignWindowTest, AFormIsDesignedSavedAndReopenedThroughTheWindow)
{
    // Three palette pages in this order; the data-access test later opens the third by index 2.
    EXPECT_EQ(Window->Palette()->count(), 3);
    EXPECT_EQ(Window->Palette()->tabText(0), QStringLiteral("Standard"));
    EXPECT_EQ(Window->Palette()->tabText(1), QStringLiteral("Additional"));
    EXPECT_EQ(Window->Palette()->tabText(2), QStringLiteral("Data Access"));
    // The form is loaded in design state and shown, so mouse and key events reach its controls.
    EXPECT_TRUE(Form()->ComponentState().Contains(csDesigning));
    ASSERT_NE(Form()->Widget(), nullptr);
    EXPECT_TRUE(Form()->Widget()->isVisible());

    // Points are in the target's coordinates: the label is clicked at (10,10) inside the panel,
    // which makes the panel its parent. A control's top-left lands on the click point, which the
    // drag check below relies on.
    auto* button = Place<TButton>(QStringLiteral("TButton"), Form(), QPoint(16, 16));
    auto* panel = Place<TPanel>(QStringLiteral("TPanel"), Form(), QPoint(16, 80));
    auto* label = Place<TLabel>(QStringLiteral("TLabel"), panel, QPoint(10, 10));
    ASSERT_TRUE(button && panel && label);
    EXPECT_EQ(label->Parent(), panel);

    // Move the button by mouse, then size the panel by its bottom-right handle.
    Modified = 0;
    // Only the move and the resize are counted from here. Grabbing at (4,4) and moving by (24,8)
    // takes the button from (16,16) to (40,24).
    Drag(button->Widget(), ScreenOf(button, QPoint(4, 4)), QPoint(24, 8));
    EXPECT_EQ(Point(button->Left(), button->Top()), Point(40, 24));
    // Selecting the panel makes the designer show its grab handles as children of the form widget.
    Select(panel);
    QWidget* grip = Form()->Widget()->findChild<QWidget*>(QStringLiteral("kemGrabHandle4"));
    ASSERT_NE(grip, nullptr);
    const int width = panel->Width();
    // Dragged by (60,30) from inside the handle, so the width grows by exactly 60.
    Drag(grip, grip->mapToGlobal(QPoint(3, 3)), QPoint(60, 30));
    EXPECT_EQ(panel->Width(), width + 60);
    EXPECT_EQ(Modified, 2) << "one move, one resize";

    // Inspector: a colour and an enumeration of the panel, a font of the label, a
    // component reference of the form.
    Type(QStringLiteral("Color"), QStringLiteral("clYellow"));
    // Each Type checks one change; the colour row takes the constant's name and the enumeration
    // row its identifier.
    Type(QStringLiteral("BevelOuter"), QStringLiteral("bvLowered"));
    EXPECT_EQ(panel->Color(), clYellow);
    Select(label);
    Type(QStringLiteral("Caption"), QStringLiteral("Total"));
    // Font's rows unfold down to single set members, reached by dotted paths.
    ASSERT_NE(Window->Inspector()->FindItem(QStringLiteral("Font.Style.fsBold")), nullptr) << "sub-properties unfold";
    Type(QStringLiteral("Font.Name"), QStringLiteral("Liberation Serif"));
    Type(QStringLiteral("Font.Size"), QStringLiteral("14"));
    Type(QStringLiteral("Font.Style.fsBold"), QStringLiteral("True"));
    // Setting one member to True rewrites the set's row as [fsBold].
    EXPECT_EQ(Window->Inspector()->FindItem(QStringLiteral("Font.Style"))->text(1), QStringLiteral("[fsBold]"));
    EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
    Select(Form());
    // Component references are typed by name; the first button placed was named Button1.
    Type(QStringLiteral("ActiveControl"), QStringLiteral("Button1"));
    EXPECT_EQ(dynamic_cast<TForm*>(Form())->ActiveControl(), button);

    // A value that is no value shows the editor's message and changes nothing.
    {
        // Records message boxes instead of showing them, for the life of this block.
        TScriptedDialogs dialogs;
        QTreeWidgetItem* item = Window->Inspector()->FindItem(QStringLiteral("Width"));
        // Commit returns false when the editor rejects the text; the row then shows the form's
        // width again.
        EXPECT_FALSE(Window->Inspector()->Commit(item, QStringLiteral("wide")));
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("'wide' is not a valid integer value"));
        EXPECT_EQ(item->text(1), QString::number(Form()->Width()));
    }

    // The directory and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("designed.dfm"));
    // Saving clears the modified state; FormText is the form's text as saved, checked line by line
    // below.
    ASSERT_TRUE(Window->SaveFile(file));
    EXPECT_FALSE(Designer()->IsModified());
    const QString text = Designer()->FormText();
    for (const char* line : {"Color = clYellow", "BevelOuter = bvLowered", "Font.Name = 'Liberation Serif'",
             "Font.Style = [fsBold]", "ActiveControl = Button1", "Caption = 'Total'"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;

    // The screen as the designer shows it: the form with the yellow panel beside the
    // palette and the inspector.
    Select(panel);
    // Pending paints run before the grab, so the shot shows the yellow panel and the inspector's
    // rows.
    QApplication::processEvents();
    const QImage shot = Window->Screenshot();
    EXPECT_TRUE(shot.save(DesignScreenshotPath(QStringLiteral("designer-form-inspector.png"))));
    // The screenshot's origin is the window frame's top-left, so the form's screen geometry is
    // shifted by it into shot coordinates.
    const QRect formOnShot = Form()->Widget()->geometry().translated(-Window->frameGeometry().topLeft());
    const QRect yellow = InkOf(shot, clYellow);
    EXPECT_TRUE(formOnShot.contains(yellow)) << "the panel shows on the form";
    // Four pixels of slack for the border: a panel 200 wide needs at least 196 yellow columns.
    EXPECT_GE(yellow.width(), panel->Width() - 4);
    EXPECT_GE(yellow.height(), panel->Height() - 4);
    // mapTo gives the inspector's place in the window's client area; adding the gap between the
    // client and frame top-left, the border and title bar, moves it into shot coordinates.
    const QRect inspector(Window->Inspector()->mapTo(Window.get(), QPoint(0, 0))
            + (Window->geometry().topLeft() - Window->frameGeometry().topLeft()),
        Window->Inspector()->size());
    // Dark text spread over at least 100 pixels of height means many rows are painted.
    EXPECT_GE(DarkInkOf(shot.copy(inspector)).height(), 100) << "the inspector shows its rows";
    EXPECT_FALSE(formOnShot.intersects(inspector)) << "the form shows beside the inspector";

    // Reopened, the form reads back to the same text.
    ASSERT_TRUE(Window->OpenFile(file));
    Watch();
    // Reading and writing back give identical text, so nothing was lost or added in the round
    // trip, and the reopened form starts unmodified under the same file name.
    EXPECT_EQ(Designer()->FormText(), text);
    EXPECT_EQ(Window->FileName(), file);
    EXPECT_FALSE(Designer()->IsModified());
}

TEST_F(DesignWindowTest, AFileThatDoesNotReadShowsWhyAndKeepsTheForm)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // A syntax error and a class that is not registered; each message names the line and is
    // prefixed by the file's path and a colon.
    const Case cases[] = {
        {"broken", "object Form1: TForm\n  Left = 'x\nend\n", "Unterminated string on line 2"},
        {"unknown class", "object Form1: TForm\n  object G1: TGadget\n  end\nend\n",
            "Class TGadget not found on line 2"},
    };
    // A placed button gives the current form content that a successful open would replace, so
    // finding it afterwards proves the failed open left the form alone.
    auto* placed = Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0));
    TFormDesigner* before = Designer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is rewritten for each case; Truncate drops the previous case's longer
        // text.
        const QString file = dir.filePath(QStringLiteral("bad.dfm"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.text);
        f.close();
        TScriptedDialogs dialogs;
        EXPECT_FALSE(Window->OpenFile(file));
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text, file + QStringLiteral(": ") + QLatin1String(c.message));
        // The designer pointer, the button and a single designer all stay as before the failed
        // open.
        EXPECT_EQ(Designer(), before);
        EXPECT_EQ(Form()->FindComponent(QStringLiteral("Button1")), placed);
        EXPECT_EQ(FormDesigners().size(), 1u) << "nothing half-read stays";
    }
}

// The example reports hold a report with its data components and persistent fields.
TEST_F(DesignWindowTest, AReportFormWithItsDataComponentsOpens)
{
    // Every .dfm in the examples folder, sorted by name so the first, used for the screenshot, is
    // always the same one.
    const QStringList forms = QDir(QStringLiteral(KEM_SOURCE_DIR "/examples"))
                                  .entryList({QStringLiteral("*.dfm")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(forms.isEmpty());
    for (const QString& name : forms) {
        SCOPED_TRACE(name.toStdString());
        TScriptedDialogs dialogs;
        EXPECT_TRUE(Window->OpenFile(QStringLiteral(KEM_SOURCE_DIR "/examples/") + name));
        // The streamed text is built only when the check fails, so front() is reached only when a
        // message exists.
        EXPECT_TRUE(dialogs.Requests().empty()) << dialogs.Requests().front().Text.toStdString();
        TComponent* database = Form()->FindComponent(QStringLiteral("SampleDb"));
        ASSERT_NE(database, nullptr);
        // IconOf is non-null once the designer shows the database as an icon on the form.
        EXPECT_NE(Designer()->IconOf(database), nullptr) << "the data components show as icons";
        if (name == forms.front()) {
            // Beside the main window, as a new form shows.
            Form()->SetBounds(340, 40, Form()->Width(), Form()->Height());
            QApplication::processEvents();
            EXPECT_TRUE(Window->Screenshot().save(DesignScreenshotPath(QStringLiteral("designer-example-form.png"))));
        }
    }
}

TEST_F(DesignWindowTest, KeysMenusAndDoubleClicksReachTheDesigner)
{
    auto* button = Place<TButton>(QStringLiteral("TButton"), Form(), QPoint(16, 16));
    auto* panel = Place<TPanel>(QStringLiteral("TPanel"), Form(), QPoint(16, 80));

    // Hidden first, so visibility afterwards proves that F11, sent to a designed control, reached
    // the window.
    Window->Inspector()->hide();
    QTest::keyClick(button->Widget(), Qt::Key_F11);
    EXPECT_TRUE(Window->Inspector()->isVisible()) << "F11 shows the inspector";

    // A double click runs the component editor's Edit: the inspector opens on the
    // button's OnClick, and no handler that nothing implements is written.
    Modified = 0;
    // Starting on the properties page, so landing on page 1 proves the double click switched
    // pages.
    Window->Inspector()->Pages()->setCurrentIndex(0);
    const QPoint at = ScreenOf(button, QPoint(5, 5));
    // The order Qt delivers for a real double click: press, release, double click, release.
    SendMouse(button->Widget(), QEvent::MouseButtonPress, at);
    SendMouse(button->Widget(), QEvent::MouseButtonRelease, at);
    SendMouse(button->Widget(), QEvent::MouseButtonDblClick, at);
    SendMouse(button->Widget(), QEvent::MouseButtonRelease, at);
    EXPECT_TRUE(button->OnClick().HandlerName().isEmpty());
    // Opening the OnClick row writes nothing: no handler name and no counted change.
    EXPECT_EQ(Modified, 0);
    EXPECT_EQ(Window->Inspector()->Pages()->currentIndex(), 1) << "the events page";
    QTreeWidgetItem* onClick = Window->Inspector()->FindItem(QStringLiteral("OnClick"), true);
    ASSERT_NE(onClick, nullptr);
    EXPECT_EQ(Window->Inspector()->Events()->currentItem(), onClick);
    // A non-null item widget in column 1 means the in-place editor is open on the row.
    EXPECT_NE(Window->Inspector()->Events()->itemWidget(onClick, 1), nullptr) << "its editor is open";
    // A handler name the user types is kept.
    EXPECT_TRUE(Window->Inspector()->Commit(onClick, QStringLiteral("Button1Click")));
    // Commit accepted the typed text as the event's handler name.
    EXPECT_EQ(button->OnClick().HandlerName(), QStringLiteral("Button1Click"));

    // A double click that code sends to a designed component's window runs its
    // editor's Edit (the panel's first verb) as the mouse's does.
    EXPECT_EQ(SendMessage(panel, WM_LBUTTONDBLCLK, 0, 0), 0);
    // SendMessage returns 0; the double click runs Make Green and selects the panel.
    EXPECT_EQ(panel->Color(), clLime);
    EXPECT_EQ(Designer()->Selection(), std::vector<TPersistent*>{panel});
    // Back to clBtnFace, so lime after the menu's verb proves the verb ran again.
    panel->SetColor(clBtnFace);

    // The context menu holds the component editor's verbs and the edit commands.
    Click(panel, QPoint(5, 5), Qt::RightButton);
    // The right click opened the window's context menu; the verbs come before the edit commands,
    // and separators are skipped below.
    QMenu* menu = Window->ContextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            captions.append(action->text());
    EXPECT_EQ(captions, QStringList({"Make Green", "Cut", "Copy", "Paste", "Delete"}));
    // The first action is Make Green; closing the menu before the key presses keeps it from taking
    // them.
    menu->actions().front()->trigger();
    EXPECT_EQ(panel->Color(), clLime);
    menu->close();

    // Cut and paste through the keys; the pasted copy takes a free name on a clash.
    Designer()->SelectComponent(button);
    // Button1 is taken, so the pasted copy becomes Button2 and keeps the same OnClick handler
    // name.
    QTest::keyClick(button->Widget(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(button->Widget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(Form()->FindComponent(QStringLiteral("Button2")), nullptr);
    auto* copy = dynamic_cast<TButton*>(Form()->FindComponent(QStringLiteral("Button2")));
    EXPECT_EQ(copy->OnClick().HandlerName(), QStringLiteral("Button1Click")) << "the copy calls the same handler";
    // Ctrl+X removes Button2 and leaves it on the clipboard; pasting with the form selected brings
    // it back as Button2, since the name is free again.
    QTest::keyClick(copy->Widget(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Form()->FindComponent(QStringLiteral("Button2")), nullptr);
    Designer()->SelectComponent(Form());
    Designer()->PasteClipboard();
    EXPECT_NE(Form()->FindComponent(QStringLiteral("Button2")), nullptr);
}

TEST_F(DesignWindowTest, PackagesRegisterThroughTheirRegister)
{
    // Held for the whole test, around the registrations the loaded package makes.
    TDesignRegistryScope scope;
    const QString dir = QCoreApplication::applicationDirPath();
    // Looks in the apps folder beside the test binary's folder; the two packages come back sorted
    // by name.
    const QStringList found = TDesignPackages::DefaultPackages(dir + QStringLiteral("/../apps"));
    ASSERT_EQ(found.size(), 2) << found.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(found[0].endsWith(QStringLiteral("/kemrp13.so")));
    EXPECT_TRUE(found[1].endsWith(QStringLiteral("/kemstdctrls.so")));
    // This program has the run-time deliverable already: only the controls' package
    // may load into it.
    TDesignPackages packages;
    // Loading the same path twice keeps one entry in Loaded.
    packages.Load(found[1]);
    packages.Load(found[1]);
    EXPECT_EQ(packages.Loaded().size(), 1) << "a package loads once";
    // The package's registrations add the Standard palette page.
    EXPECT_TRUE(PalettePages().contains(QStringLiteral("Standard")));
    try {
        // A missing file throws EInvalidOperation; ADD_FAILURE fails the test if nothing is
        // thrown.
        packages.Load(dir + QStringLiteral("/no-such-package.so"));
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Cannot load design package "))) << e.Message().toStdString();
    }
}

TEST_F(DesignWindowTest, APaletteButtonPressedAgainPlacesNothing)
{
    QToolButton* button = Window->Palette()->Button(QStringLiteral("TPanel"));
    // Pressing a palette button sets the designer's PlaceClass to that class.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Designer()->PlaceClass(), &TPanel::StaticClass());
    // Buttons are exclusive: pressing TLabel releases TPanel and switches the class.
    QTest::mouseClick(Window->Palette()->Button(QStringLiteral("TLabel")), Qt::LeftButton);
    EXPECT_FALSE(button->isChecked()) << "one button at a time";
    EXPECT_EQ(Designer()->PlaceClass(), &TLabel::StaticClass());
    // Pressing the checked button again releases it and clears PlaceClass, so the click on the
    // form places nothing and counts no change.
    QTest::mouseClick(Window->Palette()->Button(QStringLiteral("TLabel")), Qt::LeftButton);
    EXPECT_EQ(Designer()->PlaceClass(), nullptr);
    Click(Form(), QPoint(50, 50));
    EXPECT_EQ(Form()->ComponentCount(), 0);
    EXPECT_EQ(Modified, 0);
}

TEST_F(DesignWindowTest, AChangedFormIsSavedOrDroppedAsTheUserAnswers)
{
    // Placing through the designer marks Form1 changed, so NewForm asks first.
    Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0));
    TFormDesigner* changed = Designer();
    {
        TScriptedDialogs dialogs;
        // Cancel: NewForm asks once, naming the form, and keeps the same designer.
        dialogs.Answer(mrCancel);
        Window->NewForm();
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("Save changes to Form1?"));
        EXPECT_EQ(Designer(), changed) << "cancelled: the form stays";
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.dfm"));
    // Saving gives the form a file name, which the later Yes saves to.
    ASSERT_TRUE(Window->SaveFile(file));
    // A second button, Button2, changes the form again after the save.
    Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 40));
    {
        TScriptedDialogs dialogs;
        // Yes saves to the file and starts a fresh form without a file name.
        dialogs.Answer(mrYes);
        Window->NewForm();
        EXPECT_NE(Designer(), changed);
        EXPECT_TRUE(Window->FileName().isEmpty());
    }
    ASSERT_TRUE(Window->OpenFile(file));
    EXPECT_NE(Form()->FindComponent(QStringLiteral("Button2")), nullptr) << "yes saved the second button";
    // Button3 after reopening; No discards it, so the file still holds only two buttons.
    Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 80));
    {
        TScriptedDialogs dialogs;
        dialogs.Answer(mrNo);
        Window->NewForm();
    }
    ASSERT_TRUE(Window->OpenFile(file));
    EXPECT_EQ(Form()->FindComponent(QStringLiteral("Button3")), nullptr) << "no dropped the third";
}

namespace {

// The values the inspector offers for a row of the selected component; its in-place
// editor is a list then.
QStringList OfferedValues(TPropertyList* inspector, const QString& path)
{
    // Returns a marker string instead of failing, so a missing row or an editor without a list
    // shows up in the caller's EXPECT_EQ output.
    QTreeWidgetItem* item = inspector->FindItem(path);
    if (!item)
        return {QStringLiteral("(no row)")};
    // BeginEdit opens the row's in-place editor, and the combo may sit anywhere inside it. Items
    // come in the combo's order and callers sort them; an empty combo gives an empty list, as when
    // the database does not open.
    QWidget* editor = inspector->BeginEdit(item);
    auto* combo = editor ? editor->findChild<QComboBox*>() : nullptr;
    if (!combo)
        return {QStringLiteral("(no list)")};
    QStringList values;
    for (int i = 0; i < combo->count(); ++i)
        values.append(combo->itemText(i));
    return values;
}

// Clicks the "..." button of a row's editor.
void ClickDialogButton(TPropertyList* inspector, const QString& path)
{
    QTreeWidgetItem* item = inspector->FindItem(path);
    // ASSERT here returns from this helper only; the test goes on after it.
    ASSERT_NE(item, nullptr) << path.toStdString();
    QWidget* editor = inspector->BeginEdit(item);
    ASSERT_NE(editor, nullptr);
    // The button that opens a property's dialog is named ValueDialog.
    auto* more = editor->findChild<QToolButton*>(QStringLiteral("ValueDialog"));
    ASSERT_NE(more, nullptr) << path.toStdString() << " has no dialog";
    QTest::mouseClick(more, Qt::LeftButton);
}

// A notification that writes down what it hears.
class TDesignLog : public IDesignNotification {
public:
    // Each event is written with the root component's name, so a test can check the order of opens
    // and closes.
    void DesignerOpened(IDesigner* designer) override { Events.append("opened " + designer->GetRoot()->Name()); }
    void DesignerClosed(IDesigner* designer) override { Events.append("closed " + designer->GetRoot()->Name()); }
    QStringList Events;
};

} // namespace

TEST_F(DesignWindowTest, DataAccessEditorsOfferWhatTheDatabaseHolds)
{
    // Built by code and owned by the form: Database1 on the sample file, Query1 and Table1 on it,
    // DataSource1 over Query1, Table2 with DataSource1 as master, and a persistent Company field
    // of Query1.
    auto* database = new TDatabase(Form());
    database->SetName(QStringLiteral("Database1"));
    database->SetDatabaseName(QStringLiteral(KEM_SAMPLE_DB));
    auto* query = new TQuery(Form());
    query->SetName(QStringLiteral("Query1"));
    query->SetDatabase(database);
    query->SQL()->SetText(QStringLiteral("select CustNo, Company from customers"));
    auto* table = new TTable(Form());
    table->SetName(QStringLiteral("Table1"));
    table->SetDatabase(database);
    table->SetTableName(QStringLiteral("customers"));
    auto* source = new TDataSource(Form());
    source->SetName(QStringLiteral("DataSource1"));
    source->SetDataSet(query);
    auto* detail = new TTable(Form());
    detail->SetName(QStringLiteral("Table2"));
    detail->SetDatabase(database);
    detail->SetMasterSource(source);
    auto* field = new TStringField(Form());
    field->SetName(QStringLiteral("Query1Company"));
    field->SetDataSet(query);
    field->SetFieldName(QStringLiteral("Company"));
    // Pending events run before the inspector is used.
    QApplication::processEvents();

    struct Case {
        TComponent* component;
        const char* property;
        QStringList values;
    };
    // Expected lists are sorted without regard to case, matching the sort applied to what is
    // offered.
    const QStringList tables{"customers", "order_lines", "orders", "products"};
    const QStringList customerColumns{
        "Active", "City", "Company", "Contact", "Country", "CreditLimit", "CustNo", "Phone", "Since"};
    // The master's fields are its persistent ones; a field chooses among the columns.
    const QStringList queryColumns{"Company", "CustNo"};
    // MasterFields offers only Company because Query1 has that single persistent field, while
    // FieldName offers both columns of Query1's SQL, sorted to Company, CustNo.
    const Case cases[] = {
        {table, "TableName", tables},
        {table, "IndexFieldNames", customerColumns},
        {detail, "MasterFields", {"Company"}},
        {field, "FieldName", queryColumns},
        {source, "DataSet", {"Query1", "Table1", "Table2"}},
        {query, "Database", {"Database1"}},
        {query, "DataSource", {"DataSource1"}},
        {detail, "MasterSource", {"DataSource1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component->Name().toStdString() + "." + c.property);
        // Selecting puts the component's rows in the inspector before its list is read.
        Designer()->SelectComponent(c.component);
        TScriptedDialogs dialogs;
        QStringList offered = OfferedValues(Window->Inspector(), QLatin1String(c.property));
        offered.sort(Qt::CaseInsensitive);
        EXPECT_EQ(offered, c.values);
        EXPECT_TRUE(dialogs.Requests().empty());
        // Filling a list may open the database, but it must be closed again afterwards.
        EXPECT_FALSE(database->Connected()) << "the database is closed again";
    }

    // A database that does not open: its message, and the value can still be typed.
    database->SetDatabaseName(QStringLiteral("/no/such/folder/none.db"));
    // On a database that does not open, the list comes back empty with one message naming the
    // component and the path.
    Designer()->SelectComponent(table);
    {
        TScriptedDialogs dialogs;
        EXPECT_EQ(OfferedValues(Window->Inspector(), QStringLiteral("TableName")), QStringList());
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        const QString& text = dialogs.Requests()[0].Text;
        EXPECT_TRUE(
            text.startsWith(QStringLiteral("Database1 does not open the database \"/no/such/folder/none.db\": ")))
            << text.toStdString();
    }
    // The row still takes typed text, and the change is counted once.
    Type(QStringLiteral("TableName"), QStringLiteral("orders"));
    EXPECT_EQ(table->TableName(), QStringLiteral("orders"));

    // The file chooser is offered for an SQLite database only.
    Designer()->SelectComponent(database);
    // Builds a fresh property editor on each call, so its attributes follow the current driver: a
    // dialog with the SQLite default, none with PSQL.
    auto attributes = [&] {
        return CreatePropertyEditor(Designer(), {database}, *GetPropInfo(database, QStringLiteral("DatabaseName")))
            ->GetAttributes();
    };
    EXPECT_TRUE(attributes().Contains(paDialog));
    database->SetDriverName(QStringLiteral("PSQL"));
    EXPECT_FALSE(attributes().Contains(paDialog));
}

TEST_F(DesignWindowTest, TheInspectorServiceAndTheDesignersLifetimeReachTheWindow)
{
    auto* button = Place<TButton>(QStringLiteral("TButton"), Form(), QPoint(16, 16));
    // With an event name, the events page opens with that row current.
    EXPECT_TRUE(InspectComponent(button, QStringLiteral("OnEnter")));
    EXPECT_EQ(Window->Inspector()->Pages()->currentIndex(), 1);
    EXPECT_EQ(Window->Inspector()->Events()->currentItem()->text(0), QStringLiteral("OnEnter"));
    Designer()->SelectComponent(Form());
    // With a property name, the component is also selected and the properties page returns.
    EXPECT_TRUE(InspectComponent(button, QStringLiteral("Caption")));
    EXPECT_EQ(Designer()->Selection(), std::vector<TPersistent*>{button});
    EXPECT_EQ(Window->Inspector()->Pages()->currentIndex(), 0);
    EXPECT_EQ(Window->Inspector()->Properties()->currentItem()->text(0), QStringLiteral("Caption"));

    TDesignLog log;
    RegisterDesignNotification(&log);
    // Unregisters the log however the test leaves, even through a failed ASSERT.
    auto leave = qScopeGuard([&] { UnregisterDesignNotification(&log); });
    TScriptedDialogs dialogs;
    // No drops Form1's changes; the new designer opens before the old one closes.
    dialogs.Answer(mrNo);
    Window->NewForm();
    EXPECT_EQ(log.Events, QStringList({"opened Form2", "closed Form1"}));
    // Destroying the window closes the last designer; with no window, inspecting returns false.
    Window.reset();
    EXPECT_EQ(log.Events.last(), QStringLiteral("closed Form2"));
    EXPECT_FALSE(InspectComponent(nullptr));
}

// File > New, then a database, a query and a data source placed from the palette and
// set in the inspector, as a person would; saved, reopened, and the query runs.
TEST_F(DesignWindowTest, ADataAccessFormIsDesignedSavedAndReopened)
{
    // Found by its text, in which the & marks the menu's shortcut letter.
    QAction* newForm = nullptr;
    for (QAction* action : Window->findChildren<QAction*>())
        if (action->text() == QStringLiteral("&New Form"))
            newForm = action;
    ASSERT_NE(newForm, nullptr);
    // Triggering the action leaves an empty form with no components.
    newForm->trigger();
    Watch();
    EXPECT_EQ(Form()->ComponentCount(), 0);

    QToolButton* databaseButton = Window->Palette()->Button(QStringLiteral("TDatabase"));
    ASSERT_NE(databaseButton, nullptr);
    // A class with a glyph shows only its icon, with caption and class name in the tooltip; a
    // class without one shows its caption as text.
    EXPECT_TRUE(databaseButton->toolTip().startsWith(QStringLiteral("Database (TDatabase)")))
        << databaseButton->toolTip().toStdString();
    EXPECT_FALSE(databaseButton->icon().isNull()) << "the class's glyph";
    EXPECT_EQ(databaseButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QToolButton* plain = Window->Palette()->Button(QStringLiteral("TButton"));
    EXPECT_TRUE(plain->icon().isNull()) << "no glyph: the caption";
    EXPECT_EQ(plain->text(), QStringLiteral("Button"));
    // Shows the Data Access page, as a user would before choosing from it.
    Window->Palette()->setCurrentIndex(2);

    auto* database = Place<TDatabase>(QStringLiteral("TDatabase"), Form(), QPoint(20, 20));
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->Name(), QStringLiteral("Database1"));
    {
        QString asked;
        // The handler takes the file chooser's place: it records the title, fills in the sample
        // file and returns true, as a user choosing a file would. The previous handler is put back
        // right after the click.
        TCommonDialog::THandler previous = TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
            auto& open = dynamic_cast<TOpenDialog&>(dialog);
            asked = open.Title();
            open.SetFileName(QStringLiteral(KEM_SAMPLE_DB));
            return true;
        });
        const int before = Modified;
        ClickDialogButton(Window->Inspector(), QStringLiteral("DatabaseName"));
        TCommonDialog::SetHandler(previous);
        EXPECT_EQ(asked, QStringLiteral("Database File"));
        // The chosen file counts as one change.
        EXPECT_EQ(Modified, before + 1);
    }
    EXPECT_EQ(database->DatabaseName(), QStringLiteral(KEM_SAMPLE_DB));
    EXPECT_EQ(Window->Inspector()->FindItem(QStringLiteral("DatabaseName"))->text(1), QStringLiteral(KEM_SAMPLE_DB));

    auto* query = Place<TQuery>(QStringLiteral("TQuery"), Form(), QPoint(60, 20));
    ASSERT_NE(query, nullptr);
    Type(QStringLiteral("Database"), QStringLiteral("Database1"));
    // Takes the SQL dialog's place: writes the text into its memo and closes with OK; reset to
    // nullptr right after the click.
    SetModalHandler([](TCustomForm& form) {
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (auto* memo = dynamic_cast<TMemo*>(form.Components(i)))
                memo->Lines()->SetText(QStringLiteral("select * from customers"));
        form.SetModalResult(mrOk);
    });
    ClickDialogButton(Window->Inspector(), QStringLiteral("SQL"));
    SetModalHandler(nullptr);
    EXPECT_EQ(query->SQL()->Text().trimmed(), QStringLiteral("select * from customers"));

    auto* source = Place<TDataSource>(QStringLiteral("TDataSource"), Form(), QPoint(100, 20));
    ASSERT_NE(source, nullptr);
    Type(QStringLiteral("DataSet"), QStringLiteral("Query1"));
    EXPECT_EQ(source->DataSet(), query);

    // The three show as icons; a click on one selects it for the inspector, and its
    // name is in the inspector's list of components.
    QApplication::processEvents();
    // Each of the three non-visual components has an icon once pending events have run.
    for (TComponent* c : std::initializer_list<TComponent*>{database, query, source})
        ASSERT_NE(Designer()->IconOf(c), nullptr) << c->Name().toStdString();
    TComponentIconWidget* queryIcon = Designer()->IconOf(query);
    // A click at (6,6) inside the icon selects the query, and the inspector's list follows.
    QTest::mouseClick(queryIcon, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(Designer()->Selection(), std::vector<TPersistent*>{query});
    EXPECT_EQ(Window->Inspector()->Components()->currentText(), QStringLiteral("Query1: TQuery"));
    EXPECT_EQ(Window->Inspector()->FindItem(QStringLiteral("Database"))->text(1), QStringLiteral("Database1"));
    // A component made by code joins them, with the generic icon.
    RegisterClasses({&TOpenDialog::StaticClass()});
    // Registered first, then created by code rather than from the palette; it gets the generic
    // icon, whose tooltip is the class name.
    auto* dialog = new TOpenDialog(Form());
    dialog->SetName(QStringLiteral("OpenDialog1"));
    QApplication::processEvents();
    ASSERT_NE(Designer()->IconOf(dialog), nullptr);
    EXPECT_EQ(Designer()->IconOf(dialog)->toolTip(), QStringLiteral("TOpenDialog"));
    EXPECT_GE(Window->Inspector()->Components()->findText(QStringLiteral("OpenDialog1: TOpenDialog")), 0);

    // The screen: the icons on the form, the query's selected.
    QApplication::processEvents();
    const QImage shot = Window->Screenshot();
    EXPECT_TRUE(shot.save(DesignScreenshotPath(QStringLiteral("designer-data-access-icons.png"))));
    // Global positions minus the frame's top-left give shot coordinates.
    const QPoint shotOrigin = Window->frameGeometry().topLeft();
    auto iconOnShot = [&](TComponent* c) {
        QWidget* icon = Designer()->IconOf(c);
        return QRect(icon->mapToGlobal(QPoint(0, 0)) - shotOrigin, icon->size());
    };
    // Each check searches only inside one icon's rectangle cut from the shot.
    EXPECT_FALSE(InkOf(shot.copy(iconOnShot(database)), TColor(0xCF9F72)).isEmpty()) << "the database glyph's blue";
    EXPECT_FALSE(InkOf(shot.copy(iconOnShot(dialog)), TColor(0xE8C8B8)).isEmpty()) << "the generic icon";
    // Dark ink nearly as wide as the icon, within four pixels of Size, means the selection frame
    // is drawn.
    EXPECT_GE(DarkInkOf(shot.copy(iconOnShot(query))).width(), TComponentIconWidget::Size - 4) << "selected: framed";
    // Destroyed before saving, so the saved text holds only the three placed components.
    DestroyObject(dialog);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data-access.dfm"));
    ASSERT_TRUE(Window->SaveFile(file));
    // The expected lines below include the SQL as a quoted string and the references by name.
    const QString text = Designer()->FormText();
    for (const QString& line : {QStringLiteral("object Database1: TDatabase"),
             QStringLiteral("DatabaseName = '%1'").arg(QStringLiteral(KEM_SAMPLE_DB)),
             QStringLiteral("object Query1: TQuery"), QStringLiteral("Database = Database1"),
             QStringLiteral("'select * from customers'"), QStringLiteral("object DataSource1: TDataSource"),
             QStringLiteral("DataSet = Query1")})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    // Opening the database for the editors must not leave Connected in the text.
    EXPECT_FALSE(text.contains(QStringLiteral("Connected"))) << "the database stays closed";

    ASSERT_TRUE(Window->OpenFile(file));
    EXPECT_EQ(Designer()->FormText(), text);
    auto* reread = dynamic_cast<TQuery*>(Form()->FindComponent(QStringLiteral("Query1")));
    ASSERT_NE(reread, nullptr);
    EXPECT_NE(Designer()->IconOf(reread), nullptr);
    // Runs the saved SQL against the sample file; it must return rows and a Company field, and
    // then the query and the database are closed in that order.
    reread->Open();
    EXPECT_FALSE(reread->IsEmpty());
    EXPECT_NE(reread->FindField(QStringLiteral("Company")), nullptr);
    reread->Close();
    dynamic_cast<TDatabase*>(Form()->FindComponent(QStringLiteral("Database1")))->Close();
}

// A report form changed in the design window still runs: a double click on the report
// page (which once left a handler name that nothing implements), the database file
// through the chooser and the SQL through its dialog, saved and run by kemreport.
TEST_F(DesignWindowTest, AReportFormChangedInTheWindowRunsWithKemreport)
{
    ASSERT_TRUE(Window->OpenFile(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm")));
    Watch();
    auto* page = dynamic_cast<TWinControl*>(Form()->FindComponent(QStringLiteral("CustomerReportPage")));
    ASSERT_NE(page, nullptr);
    // A double click on the report page selects it and, as checked below, leaves the form
    // unmodified.
    SendMessage(page, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(Designer()->Selection(), std::vector<TPersistent*>{page});
    EXPECT_FALSE(Designer()->IsModified()) << "the double click wrote nothing";

    Designer()->SelectComponent(Form()->FindComponent(QStringLiteral("SampleDb")));
    // Picks the sample file for SampleDb through the chooser, then sets the SQL of Customers
    // through its dialog.
    TCommonDialog::THandler previous = TCommonDialog::SetHandler([](TCommonDialog& dialog) {
        dynamic_cast<TOpenDialog&>(dialog).SetFileName(QStringLiteral(KEM_SAMPLE_DB));
        return true;
    });
    ClickDialogButton(Window->Inspector(), QStringLiteral("DatabaseName"));
    TCommonDialog::SetHandler(previous);
    Designer()->SelectComponent(Form()->FindComponent(QStringLiteral("Customers")));
    SetModalHandler([](TCustomForm& form) {
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (auto* memo = dynamic_cast<TMemo*>(form.Components(i)))
                memo->Lines()->SetText(QStringLiteral("SELECT * FROM customers WHERE Country = 'Norway'"));
        form.SetModalResult(mrOk);
    });
    ClickDialogButton(Window->Inspector(), QStringLiteral("SQL"));
    SetModalHandler(nullptr);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("norway.dfm"));
    ASSERT_TRUE(Window->SaveFile(file));
    const QString text = Designer()->FormText();
    EXPECT_FALSE(text.contains(QStringLiteral("OnClick"))) << text.toStdString();
    // The saved text doubles the quotes inside the string: 'Norway' becomes ''Norway'', so the
    // value ends in three quotes.
    EXPECT_TRUE(text.contains(QStringLiteral("'SELECT * FROM customers WHERE Country = ''Norway'''")));
    QProcess program;
    // Runs kemreport in the temporary folder, so the relative output name lands there.
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral(KEM_KEMREPORT),
        {QStringLiteral("run"), file, QStringLiteral("--to=file"), QStringLiteral("--output=norway.kem")});
    // Waits up to 60000 ms, 60 seconds; a timeout fails the test.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Standard output reports one page written to the named file.
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardOutput()), QStringLiteral("1 page to norway.kem\n"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("norway.kem"))));
}
