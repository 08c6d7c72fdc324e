/*
 * Tests for the standard controls of the platform layer: buttons and radio groups, edits, combo
 * boxes, list boxes, string grids, labels, popup menus, common dialogs, the clipboard and the
 * form-file reader and writer. Most tests build a bare form through TStdFixture, add controls to
 * it and drive them either from code or with QTest mouse and key events on their widgets. Modal
 * loops, drop-down lists, popup menus and common dialogs are answered by swappable static
 * handlers, which each test installs and then puts back. Painting is checked with a recording
 * device context, whose logged GDI calls are searched for the expected TextOutW entries.
 */
#include "platform/app/ScriptedDialogs.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Grids.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/EditMask.h"

#include "../../support/FileDialogProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QApplication>
#include <gtest/gtest.h>

// A form class of the kind form files are written for: its handlers are published.
class TSampleForm : public TForm {
    KEM_CLASS(TSampleForm, TForm)
public:
    explicit TSampleForm(TComponent* owner) : TForm(owner) {}
    std::vector<QString> Log;
    void FormCreate(TObject*) { Log.push_back(QStringLiteral("create")); }
    void OkClick(TObject* sender) { Log.push_back(QStringLiteral("ok ") + static_cast<TComponent*>(sender)->Name()); }
    void ItemClick(TObject*) { Log.push_back(QStringLiteral("item")); }
};

KEM_CLASS_IMPL(TSampleForm)
{
    // Each handler is registered under its own name, which is how the form file's "OnCreate =
    // FormCreate" and "OnClick = OkClick" lines are bound to these members.
    p.Method("FormCreate", &TSampleForm::FormCreate);
    p.Method("OkClick", &TSampleForm::OkClick);
    p.Method("ItemClick", &TSampleForm::ItemClick);
}

namespace {

struct TStdFixture : ::testing::Test {
    // Every test starts from a 300 x 200 form with no owner at 96 pixels per inch.
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override
    {
        // The form owns every control made by Add, so freeing it also frees them.
        DestroyObject(Form);
        Screen->SetPixelsPerInch(0);
    }
    template <class T>
    T* Add(TWinControl* parent = nullptr)
    {
        // The form is the owner and the parent defaults to the form; a panel passed as parent puts
        // the control in a separate radio group.
        auto* c = new T(Form);
        c->SetParent(parent ? parent : Form);
        return c;
    }
    TForm* Form = nullptr;
};

using TButtonsTest = TStdFixture;

TEST_F(TButtonsTest, RadioButtonsCheckedFromCodeClickAndUncheckSiblings)
{
    auto* a = Add<TRadioButton>();
    auto* b = Add<TRadioButton>();
    auto* other = Add<TPanel>();
    auto* c = Add<TRadioButton>(other);
    std::vector<QString> clicks;
    for (auto* r : {a, b, c})
        r->SetOnClick(TNotifyEvent([&clicks, r](TObject* s) {
            EXPECT_EQ(s, r);
            clicks.push_back(QString::number(r->Checked()));
        }));
    // Checking a fires one click, c another, and b a third, while a is unchecked silently; c is
    // under the panel, so b leaves it checked.
    a->SetChecked(true);
    c->SetChecked(true);
    b->SetChecked(true);
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked()); // another parent, another group
    // Unchecking from code fires no click of a radio button; checking twice neither.
    b->SetChecked(true);
    // Three clicks in all: the repeated check of b and the silent unchecking of a add nothing.
    EXPECT_EQ(clicks, (std::vector<QString>{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")}));
}

TEST_F(TButtonsTest, CheckBoxTogglesOnClickThroughTheWidget)
{
    auto* box = Add<TCheckBox>();
    box->SetBounds(10, 10, 80, 20);
    int clicks = 0;
    box->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    Form->Show();
    // Point (5, 5) lies inside the 80 x 20 box, so the widget toggles the check and then fires
    // OnClick.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box->Checked());
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(TButtonsTest, RadioGroupItemIndex)
{
    auto* group = Add<TRadioGroup>();
    group->Items()->Add(QStringLiteral("One"));
    group->Items()->Add(QStringLiteral("Two"));
    group->Items()->Add(QStringLiteral("Three"));
    int clicks = 0;
    group->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    // Setting the index from code fires OnClick, so this click and the button click below make
    // two.
    group->SetItemIndex(1);
    EXPECT_TRUE(group->Buttons(1)->Checked());
    group->Buttons(2)->Click();
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_FALSE(group->Buttons(1)->Checked());
    EXPECT_EQ(clicks, 2);
    // With three items the valid indexes are 0 to 2.
    EXPECT_THROW(group->SetItemIndex(3), EListError);
    // Deleting the selected item leaves no selection and takes its button away, leaving two child
    // controls.
    group->Items()->Delete(2);
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(group->ControlCount(), 2);
}

TEST_F(TButtonsTest, ButtonsSetTheModalResultOfTheirForm)
{
    auto* ok = Add<TButton>();
    ok->SetModalResult(mrOk);
    auto* panel = Add<TPanel>();
    auto* cancel = Add<TButton>(panel);
    cancel->SetModalResult(mrCancel);
    for (auto [button, expected] : {std::pair{ok, mrOk}, std::pair{cancel, mrCancel}}) {
        // The handler runs in place of the modal loop; clicking the button there sets the form's
        // modal result, which ShowModal returns, even for the cancel button placed inside a panel.
        TModalHandler old = SetModalHandler(
            [button = button](TCustomForm&) { QTest::mouseClick(button->Widget(), Qt::LeftButton, {}, QPoint(3, 3)); });
        EXPECT_EQ(Form->ShowModal(), expected);
        SetModalHandler(old);
    }
}

using TEditTest = TStdFixture;

TEST_F(TEditTest, TypingEditsTextWithinLimits)
{
    auto* edit = Add<TEdit>();
    int changes = 0;
    edit->SetOnChange(TNotifyEvent([&](TObject*) { ++changes; }));
    edit->SetMaxLength(4);
    Form->Show();
    edit->SetFocus();
    // The fifth key is dropped at the limit of four, leaving "abcd".
    QTest::keyClicks(edit->Widget(), QStringLiteral("abcde"));
    EXPECT_EQ(edit->Text(), QStringLiteral("abcd"));
    QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
    QTest::keyClick(edit->Widget(), Qt::Key_Home);
    QTest::keyClick(edit->Widget(), Qt::Key_Delete);
    // Backspace removes "d", Home goes to the start and Delete removes "a", leaving "bc".
    EXPECT_EQ(edit->Text(), QStringLiteral("bc"));
    EXPECT_TRUE(edit->Modified());
    // Six changes: four typed keys, the backspace and the delete; the refused "e" and the Home key
    // change nothing.
    EXPECT_EQ(changes, 6);
    edit->SetReadOnly(true);
    QTest::keyClicks(edit->Widget(), QStringLiteral("x"));
    EXPECT_EQ(edit->Text(), QStringLiteral("bc"));
}

TEST_F(TEditTest, MemoLinesAndTextAgree)
{
    auto* memo = Add<TMemo>();
    memo->Lines()->Add(QStringLiteral("one"));
    memo->Lines()->Add(QStringLiteral("two"));
    // Lines are joined with CR LF and no line break follows the last one.
    EXPECT_EQ(memo->Text(), QStringLiteral("one\r\ntwo"));
    memo->SetText(QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), QStringLiteral("c"));
}

TEST_F(TEditTest, MaskEditShowsTheMaskedText)
{
    auto* edit = Add<TMaskEdit>();
    edit->SetEditMask(QStringLiteral("!99/99/00;1;_"));
    edit->SetText(QStringLiteral("1231"));
    // The shown text is compared with what FormatMaskText makes of the same mask and text, not
    // with a written-out literal.
    EXPECT_EQ(edit->EditText(), FormatMaskText(QStringLiteral("!99/99/00;1;_"), QStringLiteral("1231")));
    EXPECT_TRUE(edit->EditText().contains(QLatin1Char('/')));
}

TEST_F(TEditTest, ComboBoxStyles)
{
    auto* combo = Add<TComboBox>();
    combo->Items()->Add(QStringLiteral("Apple"));
    combo->Items()->Add(QStringLiteral("Banana"));
    combo->Items()->Add(QStringLiteral("Blueberry"));
    // Text equal to an item selects that item; text equal to none leaves no selection.
    combo->SetText(QStringLiteral("Banana"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetText(QStringLiteral("Cherry"));
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(0);
    // In the drop-down-list style only items can be shown, so text that matches none is ignored
    // and "Apple" stays.
    combo->SetText(QStringLiteral("Cherry"));
    EXPECT_EQ(combo->Text(), QStringLiteral("Apple"));
    QChar key(u'b');
    // Each press of a letter moves to the next item starting with it: "Banana" first, then
    // "Blueberry".
    combo->KeyPress(key);
    EXPECT_EQ(combo->Text(), QStringLiteral("Banana"));
    combo->KeyPress(key);
    EXPECT_EQ(combo->Text(), QStringLiteral("Blueberry"));
    EXPECT_THROW(combo->SetItemIndex(5), EListError);
}

TEST_F(TEditTest, ComboBoxListOpensOnClickAndKeysAndOnlyUserChoicesFireOnChange)
{
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 120, 21);
    for (const char* item : {"Red", "Green", "Blue"})
        combo->Items()->Add(QString::fromLatin1(item));
    std::vector<int> changes;
    combo->SetOnChange(TNotifyEvent([&](TObject*) { changes.push_back(combo->ItemIndex()); }));
    combo->SetItemIndex(1);
    EXPECT_TRUE(changes.empty()) << "a selection by code is no user change";
    int answer = 2;
    int opened = 0;
    // The handler stands in for the opened list and returns the index picked, with -1 for a list
    // closed with no choice.
    const auto previous = TComboBox::SetDropDownHandler([&](TComboBox& box) {
        EXPECT_EQ(&box, combo);
        ++opened;
        return answer;
    });
    Form->Show();
    // The click opens the list once and the handler picks index 2, so "Blue" is shown and OnChange
    // logs 2.
    QTest::mouseClick(combo->Widget(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(combo->Text(), QStringLiteral("Blue"));
    answer = 0;
    combo->SetFocus();
    // F4 and Alt+Down both open the list: F4 picks index 0, Alt+Down returns -1, which makes three
    // openings.
    QTest::keyClick(combo->Widget(), Qt::Key_F4);
    answer = -1;
    QTest::keyClick(combo->Widget(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(combo->ItemIndex(), 0) << "a list closed without a choice changes nothing";
    QChar key(u'g');
    combo->KeyPress(key);
    // Changes come from the click (2), F4 (0) and the typed "g" for "Green" (1); the code
    // selection and the empty choice fire none.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
    TComboBox::SetDropDownHandler(previous);
}

TEST_F(TEditTest, ComboBoxBuiltInListShowsTheItemsBelowTheBox)
{
    auto* combo = Add<TComboBox>();
    combo->SetStyle(csDropDownList);
    combo->SetBounds(10, 10, 120, 21);
    for (const char* item : {"Red", "Green", "Blue"})
        combo->Items()->Add(QString::fromLatin1(item));
    combo->SetItemIndex(0);
    Form->Show();
    QStringList shown;
    // Picks the third item once the list is up.
    QTimer picker;
    // DropDown does not return before the list closes, so the timer, started first, does the
    // picking while the list is up: it polls every 5 ms for a visible popup menu, records each
    // item with a star for the checked one, and picks the third with Return.
    QObject::connect(&picker, &QTimer::timeout, [&] {
        auto* list = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!list || !list->isVisible())
            return;
        picker.stop();
        for (QAction* a : list->actions())
            shown << a->text() + (a->isChecked() ? "*" : "");
        list->setActiveAction(list->actions().at(2));
        QTest::keyClick(list, Qt::Key_Return);
    });
    picker.start(5);
    combo->DropDown();
    // Only the selected "Red" is marked as checked, which shows the list opens on the current
    // item.
    EXPECT_EQ(shown, (QStringList{"Red*", "Green", "Blue"}));
    EXPECT_EQ(combo->Text(), QStringLiteral("Blue"));
}

using TListTest = TStdFixture;

TEST_F(TListTest, OwnerDrawnItemsPaintThroughTheCanvas)
{
    auto* list = Add<TListBox>();
    list->SetBorderStyle(bsNone);
    list->SetBounds(0, 0, 100, 50);
    list->SetStyle(lbOwnerDrawFixed);
    list->SetItemHeight(20);
    for (const char* s : {"a", "b", "c", "d"})
        list->Items()->Add(QString::fromLatin1(s));
    list->SetItemIndex(1);
    std::vector<QString> drawn;
    // The handler logs index, top and selected state, and writes the item between angle brackets
    // through the list's canvas.
    list->SetOnDrawItem(TDrawItemEvent([&](TWinControl* c, int index, TRect r, TOwnerDrawState st) {
        auto* lb = static_cast<TListBox*>(c);
        drawn.push_back(QStringLiteral("%1 %2 %3").arg(index).arg(r.top).arg(st.Contains(odSelected)));
        lb->Canvas()->TextOut(r.left + 1, r.top, QStringLiteral("<%1>").arg(lb->Items()->Strings(index)));
    }));
    // The recording device context logs each GDI call as text, so the canvas output of the handler
    // can be searched after painting.
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo(), true);
    list->PaintTo(dc);
    const QString calls = GdiRecordedCalls(dc).join(QLatin1Char('\n'));
    DeleteDC(dc);
    // Rows of 20 pixels in a 50-pixel box: three are (partly) visible.
    EXPECT_EQ(
        drawn, (std::vector<QString>{QStringLiteral("0 0 0"), QStringLiteral("1 20 1"), QStringLiteral("2 40 0")}));
    // Item 1 is drawn at left 0 + 1 and top 1 * 20, giving "<b>" at (1, 20).
    EXPECT_TRUE(calls.contains(QStringLiteral("TextOutW(1,20,\"<b>\")"))) << calls.toStdString();
}

TEST_F(TListTest, ItemAtPosColumnsAndMultiSelect)
{
    auto* list = Add<TListBox>();
    list->SetBorderStyle(bsNone);
    // With no border, rows of 10 pixels give four rows in the 40-pixel height.
    list->SetBounds(0, 0, 100, 40);
    list->SetItemHeight(10);
    for (int i = 0; i < 10; ++i)
        list->Items()->AddObject(QString::number(i), reinterpret_cast<void*>(std::intptr_t(i * 10)));
    struct TCase {
        int Columns;
        TPoint At;
        // Existing chooses between -1 and the item count for a point below the last item.
        bool Existing;
        int Expected;
    };
    // In one column, (5, 35) is row 3, and (5, 45) is past the items: -1 when only existing items
    // count, otherwise 10, the count. Four columns of four rows hold all ten items, so there is no
    // scroll bar: at 25 pixels a column, (30, 15) is column 1, row 1, item 4 + 1 = 5, and (90, 35)
    // would be item 15, which does not exist.
    const TCase cases[] = {
        {0, Point(5, 5), true, 0},
        {0, Point(5, 35), true, 3},
        {0, Point(5, 45), true, -1},
        {0, Point(5, 45), false, 10},
        // Ten items overflow two columns of four rows: the horizontal scroll bar takes
        // the bottom and leaves two rows a column.
        {2, Point(60, 15), true, 3},
        {2, Point(10, 35), true, -1},
        {4, Point(90, 35), true, -1},
        {4, Point(30, 15), true, 5},
    };
    for (const TCase& c : cases) {
        list->SetColumns(c.Columns);
        EXPECT_EQ(list->ItemAtPos(c.At, c.Existing), c.Expected) << c.Columns << " " << c.At.x << "," << c.At.y;
    }
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(list->Items()->Objects(5)), 50);
    list->SetColumns(0);
    list->SetMultiSelect(true);
    // The plain click at row 0 selects item 0 and the Ctrl click at row 2 adds item 2, making two.
    list->MouseDown(mbLeft, {}, 5, 5);
    list->MouseDown(mbLeft, {ssCtrl}, 5, 25);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(2));
    list->SetIntegralHeight(true);
    // With integral height, 45 is cut down to 40, a whole number of 10-pixel rows.
    list->SetHeight(45);
    EXPECT_EQ(list->Height(), 40);
    EXPECT_THROW(list->Selected(10), EListError);
}

TEST_F(TListTest, GridCellsSizesAndOwnerDrawing)
{
    auto* grid = Add<TStringGrid>();
    grid->SetBorderStyle(bsNone);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    grid->SetDefaultRowHeight(10);
    // Column 0 is 20 wide and rows are 10 high, so cell (1, 1) starts past one column and one grid
    // line at (21, 11); its right edge of 85 comes from a default column width of 64.
    grid->SetColWidths(0, 20);
    grid->SetCells(1, 1, QStringLiteral("x"));
    EXPECT_EQ(grid->Cells(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid->CellRect(1, 1), Rect(21, 11, 85, 21));
    int col = 0, row = 0;
    // (30, 15) lies in column 1 (21 to 84) and row 1 (11 to 20).
    EXPECT_TRUE(grid->MouseToCell(30, 15, col, row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    // Three columns have indexes 0 to 2, and three fixed rows in a three-row grid are rejected.
    EXPECT_THROW(grid->Cells(3, 0), EListError);
    EXPECT_THROW(grid->SetFixedRows(3), EInvalidArgument);
    grid->SetOptions(grid->Options() + TGridOptions{goRowSelect});
    std::vector<QString> drawn;
    grid->SetOnDrawCell(TDrawCellEvent([&](TObject*, int c, int r, TRect rect, TGridDrawState st) {
        if (r == 1)
            drawn.push_back(QStringLiteral("%1 %2 %3 %4")
                                .arg(c)
                                .arg(rect.left)
                                .arg(st.Contains(gdFixed))
                                .arg(st.Contains(gdSelected)));
        grid->Canvas()->TextOut(rect.left, rect.top, QStringLiteral("c%1r%2").arg(c).arg(r));
    }));
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo(), true);
    grid->PaintTo(dc);
    const QString calls = GdiRecordedCalls(dc).join(QLatin1Char('\n'));
    DeleteDC(dc);
    // With row selection every non-fixed cell of row 1 is drawn selected, while fixed column 0 is
    // not; column 2 starts at 21 + 64 + 1 = 86.
    EXPECT_EQ(drawn,
        (std::vector<QString>{QStringLiteral("0 0 1 0"), QStringLiteral("1 21 0 1"), QStringLiteral("2 86 0 1")}));
    // Row 2 starts at 11 + 10 + 1 = 22, so the handler writes "c2r2" at (86, 22).
    EXPECT_TRUE(calls.contains(QStringLiteral("TextOutW(86,22,\"c2r2\")"))) << calls.toStdString();
}

TEST_F(TListTest, LabelSizesToItsCaption)
{
    auto* label = Add<TLabel>();
    // The label sizes itself to the caption, so the longer caption makes it wider; the ampersand
    // is a caption mark, not a shown character.
    label->SetCaption(QStringLiteral("&Hello"));
    const int shortWidth = label->Width();
    label->SetCaption(QStringLiteral("Hello, world"));
    EXPECT_GT(label->Width(), shortWidth);
    EXPECT_TRUE(label->Transparent());
    // A bigger font and a right-justified caption: the right edge stays put.
    label->SetAlignment(taRightJustify);
    // The label is placed with its current size so its right edge can be recorded.
    label->SetBounds(200, 10, label->Width(), label->Height());
    const int right = label->Left() + label->Width();
    const int width = label->Width();
    label->SetParentFont(false);
    label->Font()->SetSize(label->Font()->Size() * 2);
    EXPECT_GT(label->Width(), width);
    // Under right justification, growth from the bigger font moves the left edge, so the right
    // edge stays where it was.
    EXPECT_EQ(label->Left() + label->Width(), right);
    label->SetCaption(QStringLiteral("Hi"));
    EXPECT_EQ(label->Left() + label->Width(), right);
    label->SetAutoSize(false);
    // With auto-size off, the set width of 5 survives a change of caption.
    label->SetWidth(5);
    label->SetCaption(QStringLiteral("x"));
    EXPECT_EQ(label->Width(), 5);
}

// ---------------------------------------------------------------------------------

using TMenuTest = TStdFixture;

TEST_F(TMenuTest, MenusBuiltAtRunTime)
{
    auto* menu = new TPopupMenu(Form);
    std::vector<QString> log;
    auto item = [&](const char* caption) {
        // Items are owned by the form, so the ones never freed here go with it at tear-down.
        auto* i = new TMenuItem(Form);
        i->SetCaption(QString::fromLatin1(caption));
        // The click logs the caption with its ampersands dealt with.
        i->SetOnClick(TNotifyEvent([&log, i](TObject*) { log.push_back(i->StrippedCaption()); }));
        return i;
    };
    TMenuItem* zoom = item("&Zoom");
    menu->Items()->Add(zoom);
    TMenuItem* big = item("&Big");
    TMenuItem* small = item("&Small");
    for (TMenuItem* r : {big, small}) {
        r->SetRadioItem(true);
        // Radio items with the same group index uncheck each other when one is clicked.
        r->SetGroupIndex(1);
        zoom->Add(r);
    }
    menu->Items()->Add(item("-"));
    TMenuItem* off = item("O&ff && on");
    off->SetEnabled(false);
    menu->Items()->Add(off);
    // Big already sits under Zoom, so adding it a second time is refused.
    EXPECT_THROW(menu->Items()->Add(big), EInvalidOperation);
    EXPECT_EQ(menu->FindItemByShortcut(QChar(u'z')), zoom);
    // A single ampersand is dropped and a doubled one becomes one literal ampersand.
    EXPECT_EQ(off->StrippedCaption(), QStringLiteral("Off & on"));

    int popups = 0;
    menu->SetOnPopup(TNotifyEvent([&](TObject*) { ++popups; }));
    // The handler stands in for showing the menu and returns the item the user would pick; the
    // point expected is the panel-local (5, 5) plus the panel's origin (10, 20).
    TPopupMenu::TPopupHandler old = TPopupMenu::SetPopupHandler([&](TPopupMenu& m, int x, int y) {
        EXPECT_EQ(x, 15);
        EXPECT_EQ(y, 25);
        return m.Items()->Items(0)->Items(1);
    });
    auto* panel = Add<TPanel>();
    panel->SetBounds(10, 20, 50, 50);
    panel->SetPopupMenu(menu);
    // Right button down and up over the panel fire OnPopup once, set the panel as popup component
    // and click the item the handler returned.
    panel->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(5, 5));
    panel->Perform(WM_RBUTTONUP, 0, MakeLParam(5, 5));
    TPopupMenu::SetPopupHandler(old);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu->PopupComponent(), panel);
    // Clicking the returned Small item checked it and logged "Small"; clicking Big then unchecks
    // it.
    EXPECT_TRUE(small->Checked());
    big->Click();
    EXPECT_FALSE(small->Checked());
    // Off is disabled, so its click logs nothing.
    off->Click();
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("Small"), QStringLiteral("Big")}));

    // Removing and freeing at run time.
    zoom->Remove(small);
    EXPECT_EQ(zoom->Count(), 1);
    Free(small);
    Free(zoom);
    // Freeing Zoom takes it off the menu, leaving the separator and Off.
    EXPECT_EQ(menu->Items()->Count(), 2);
    Free(menu);
    // Freeing the menu clears the panel's link to it.
    EXPECT_EQ(panel->PopupMenu(), nullptr);
}

// ---------------------------------------------------------------------------------

using TDialogTest = TStdFixture;

// The file types as the real dialog lists them: the patterns once, blank-separated.
TEST_F(TDialogTest, TheFileDialogNamesEachPatternOnce)
{
    struct Case {
        const char* filter;
        QStringList shown;
    };
    // Patterns are appended to a name that has none, semicolons become blanks, a name already
    // listing the same patterns is kept as is, and a name listing other patterns gets the full
    // list appended.
    const Case cases[] = {
        {"Kem File (*.kem)|*.kem|All Files (*.*)|*.*", {"Kem File (*.kem)", "All Files (*.*)"}},
        {"Reports|*.qrp", {"Reports (*.qrp)"}},
        {"Web pages (*.htm;*.html)|*.htm;*.html", {"Web pages (*.htm *.html)"}},
        {"Web pages (*.htm *.html)|*.htm;*.html", {"Web pages (*.htm *.html)"}},
        {"Pictures (*.png)|*.png;*.jpg", {"Pictures (*.png) (*.png *.jpg)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        TOpenDialog dialog(nullptr);
        dialog.SetFilter(QLatin1String(c.filter));
        // ShownNameFilters runs the dialog and returns the name filters it showed; Execute is
        // expected to return false.
        EXPECT_EQ(ShownNameFilters([&dialog] { EXPECT_FALSE(dialog.Execute()); }), c.shown);
    }
}

TEST_F(TDialogTest, OpenAndSaveDialogsAnsweredFromCode)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("report.qrp"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    TSaveDialog save(nullptr);
    save.SetFilter(QStringLiteral("Reports|*.qrp|All files|*.*"));
    save.SetDefaultExt(QStringLiteral("qrp"));
    save.SetOptions(save.Options() + TOpenOptions{ofOverwritePrompt});
    int typeChanges = 0;
    save.SetOnTypeChange(TNotifyEvent([&](TObject*) { ++typeChanges; }));
    // The filter string splits into name and pattern pairs, one pair per two bars.
    EXPECT_EQ(save.FilterPairs().size(), 2u);
    EXPECT_EQ(save.FilterPairs()[1].second, QStringLiteral("*.*"));

    TScriptedDialogs answers;
    // The handler stands in for the user: it picks the second filter and types a name without
    // extension.
    TCommonDialog::THandler old = TCommonDialog::SetHandler([&](TCommonDialog& d) {
        auto& s = static_cast<TSaveDialog&>(d);
        s.SetFilterIndex(2);
        s.SetFileName(dir.filePath(QStringLiteral("report")));
        return true;
    });
    // Each Execute asks about overwriting, because the default extension makes "report" into the
    // existing "report.qrp"; No cancels the first run and Yes accepts the second.
    answers.Answer(IDNO);
    EXPECT_FALSE(save.Execute());
    answers.Answer(IDYES);
    EXPECT_TRUE(save.Execute());
    // The extension is added even though the chosen filter is "*.*".
    EXPECT_EQ(save.FileName(), existing);
    EXPECT_EQ(save.FilterIndex(), 2);
    // Both runs set index 2, yet OnTypeChange fires once, so only an actual change of the index
    // fires it.
    EXPECT_EQ(typeChanges, 1);
    ASSERT_EQ(answers.Requests().size(), 2u);
    EXPECT_TRUE(answers.Requests()[0].Text.contains(QStringLiteral("already exists")));

    TOpenDialog open(nullptr);
    open.SetOptions(open.Options() + TOpenOptions{ofFileMustExist});
    TCommonDialog::SetHandler([&](TCommonDialog& d) {
        static_cast<TOpenDialog&>(d).SetFileName(dir.filePath(QStringLiteral("missing.qrp")));
        return true;
    });
    // The handler answers with a file that does not exist, which ofFileMustExist refuses.
    EXPECT_FALSE(open.Execute());
    // A handler returning false is a cancelled dialog.
    TCommonDialog::SetHandler([](TCommonDialog&) { return false; });
    EXPECT_FALSE(open.Execute());
    TCommonDialog::SetHandler(old);
}

TEST_F(TDialogTest, PrintDialogRange)
{
    TPrintDialog print(nullptr);
    print.SetMinPage(1);
    print.SetMaxPage(10);
    TCommonDialog::THandler old = TCommonDialog::SetHandler([](TCommonDialog& d) {
        auto& p = static_cast<TPrintDialog&>(d);
        p.SetPrintRange(prPageNums);
        p.SetFromPage(2);
        // To page 12 is past the maximum page of 10, so Execute throws.
        p.SetToPage(12);
        return true;
    });
    EXPECT_THROW(print.Execute(), EInvalidArgument);
    TCommonDialog::SetHandler(old);
}

TEST_F(TDialogTest, ClipboardText)
{
    Clipboard().SetAsText(QStringLiteral("copied"));
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("copied"));
    Clipboard().Clear();
    EXPECT_FALSE(Clipboard().HasText());
}

// ---------------------------------------------------------------------------------

TEST(TFormFileTest, NestedControlsAndHandlersLoadShowAndSaveBack)
{
    Screen->SetPixelsPerInch(96);
    // The reader makes objects by class name, so each class the text names is registered first.
    RegisterClasses({&TSampleForm::StaticClass(), &TPanel::StaticClass(), &TButton::StaticClass(),
        &TLabel::StaticClass(), &TScrollBox::StaticClass(), &TPopupMenu::StaticClass(), &TMenuItem::StaticClass()});
    // The writer's output must match this text byte for byte, so properties are listed in the
    // order the writer emits them.
    const QString text = QStringLiteral("object SampleForm: TSampleForm\n"
                                        "  Left = 10\n"
                                        "  Top = 20\n"
                                        "  Width = 300\n"
                                        "  Height = 200\n"
                                        "  Caption = 'Sample'\n"
                                        "  PixelsPerInch = 96\n"
                                        "  OnCreate = FormCreate\n"
                                        "  object Menu1: TPopupMenu\n"
                                        "    object Item1: TMenuItem\n"
                                        "      Caption = '&Open'\n"
                                        "      OnClick = ItemClick\n"
                                        "    end\n"
                                        "  end\n"
                                        "  object Panel1: TPanel\n"
                                        "    Align = alTop\n"
                                        "    Left = 0\n"
                                        "    Top = 0\n"
                                        "    Width = 300\n"
                                        "    Height = 41\n"
                                        "    PopupMenu = Menu1\n"
                                        "    TabOrder = 0\n"
                                        "    object Label1: TLabel\n"
                                        "      Left = 8\n"
                                        "      Top = 8\n"
                                        "      Width = 65\n"
                                        "      Height = 17\n"
                                        "      AutoSize = False\n"
                                        "      Caption = 'Name'\n"
                                        "    end\n"
                                        "    object OkButton: TButton\n"
                                        "      Left = 200\n"
                                        "      Top = 8\n"
                                        "      Width = 75\n"
                                        "      Height = 25\n"
                                        "      OnClick = OkClick\n"
                                        "      TabOrder = 0\n"
                                        "      Caption = 'OK'\n"
                                        "      ModalResult = 1\n"
                                        "    end\n"
                                        "  end\n"
                                        "  object Box1: TScrollBox\n"
                                        "    Align = alClient\n"
                                        "    Left = 0\n"
                                        "    Top = 41\n"
                                        "    Width = 300\n"
                                        "    Height = 159\n"
                                        "    TabOrder = 1\n"
                                        "  end\n"
                                        "end\n");
    auto* form = static_cast<TSampleForm*>(ReadComponentText(text));
    ASSERT_NE(form, nullptr);
    // Loading fires the form's OnCreate once, through the handler bound by name.
    EXPECT_EQ(form->Log, std::vector<QString>{QStringLiteral("create")});
    auto* ok = static_cast<TButton*>(form->FindComponent(QStringLiteral("OkButton")));
    auto* box = static_cast<TScrollBox*>(form->FindComponent(QStringLiteral("Box1")));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Parent()->Name(), QStringLiteral("Panel1"));
    // Box1 is client-aligned below the 41-pixel top panel, so it spans 41 to 200.
    EXPECT_EQ(box->BoundsRect(), Rect(0, 41, 300, 200));
    EXPECT_EQ(static_cast<TPanel*>(ok->Parent())->PopupMenu()->Name(), QStringLiteral("Menu1"));

    form->Show();
    EXPECT_TRUE(ok->HandleAllocated());
    // The click runs OkClick and sets the form's modal result from the button's ModalResult of 1.
    QTest::mouseClick(ok->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(form->ModalResult(), mrOk);
    static_cast<TPopupMenu*>(form->FindComponent(QStringLiteral("Menu1")))->Items()->Items(0)->Click();
    EXPECT_EQ(form->Log,
        (std::vector<QString>{QStringLiteral("create"), QStringLiteral("ok OkButton"), QStringLiteral("item")}));
    form->Hide();
    // Writing the loaded form back must give the text that was read.
    EXPECT_EQ(WriteComponentText(form).toStdString(), text.toStdString());
    Free(form);
    Screen->SetPixelsPerInch(0);
}

} // namespace
