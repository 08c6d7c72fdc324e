/*
 * Checks a list box's scrolling, keys, selection and dragging on a borderless 100 by 50 box with
 * 10 pixel items. Twenty items with five rows in view means the top index runs from 0 to 15. The
 * fixture fills the list before each test, and the form owns the list, so TearDown frees both.
 */
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"

#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct TListBoxTest : ::testing::Test {
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        List = new TListBox(Form);
        List->SetParent(Form);
        List->SetBorderStyle(bsNone);
        List->SetBounds(0, 0, 100, 50);
        List->SetItemHeight(10);
        for (int i = 0; i < 20; ++i)
            List->Items()->Add(QStringLiteral("item %1").arg(i));
    }
    void TearDown() override { DestroyObject(Form); }
    TForm* Form = nullptr;
    TListBox* List = nullptr;
};

TEST_F(TListBoxTest, ItemsBeyondTheBoxScrollWithTheBarKeysAndWheel)
{
    Form->Show();
    // Twenty rows of 10 pixels in 50: a vertical bar takes the right edge.
    EXPECT_EQ(List->ClientWidth(), 100 - 17);
    QScrollBar* bar = List->Widget()->findChild<QScrollBar*>();
    ASSERT_TRUE(bar);
    bool shown = false;
    for (QScrollBar* b : List->Widget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical && b->isVisible()) {
            shown = true;
            // The bar's maximum is 20 items minus 5 rows in view, which is 15.
            EXPECT_EQ(b->maximum(), 15);
        }
    EXPECT_TRUE(shown);

    struct TCase {
        unsigned Msg;
        WPARAM WParam;
        int Top;
    };
    // Trace: line down 0 to 1; page down by five rows to 6; bottom 15; line down at the bottom
    // stays at 15; thumb track to the position in the high word, 7; wheel down by three rows to 10
    // and up again to 7; top 0.
    const TCase cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 6},
        {WM_VSCROLL, SB_BOTTOM, 15},
        {WM_VSCROLL, SB_LINEDOWN, 15},
        {WM_VSCROLL, SB_THUMBTRACK | (7 << 16), 7},
        {WM_MOUSEWHEEL, WPARAM(std::uint16_t(-120)) << 16, 10},
        {WM_MOUSEWHEEL, WPARAM(120) << 16, 7},
        {WM_VSCROLL, SB_TOP, 0},
    };
    for (const TCase& c : cases) {
        List->Perform(c.Msg, c.WParam);
        EXPECT_EQ(List->TopIndex(), c.Top) << c.Msg << " " << c.WParam;
    }
    // Choosing an item out of view scrolls it in; the mouse finds it where it shows.
    List->SetItemIndex(12);
    // Top 0 shows items 0 to 4; to bring 12 in as the last row shown, the top becomes 12 - 5 + 1 =
    // 8.
    EXPECT_EQ(List->TopIndex(), 8);
    // y 45 is the fifth row shown, 8 + 4 = 12.
    EXPECT_EQ(List->ItemAtPos(Point(5, 45), true), 12);
    // Fewer items than rows need no bar.
    List->Items()->Clear();
    List->Items()->Add(QStringLiteral("one"));
    EXPECT_EQ(List->ClientWidth(), 100);
    EXPECT_EQ(List->TopIndex(), 0);
}

// Down with nothing chosen picks item 0 and clears the key to mark it handled. Every move fires
// OnClick: Down, End, two Shift+Up and Home make 5, while A is left unhandled and unchanged.
TEST_F(TListBoxTest, KeysMoveTheCurrentItemSelectAndClick)
{
    int clicks = 0;
    List->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    WORD key = 0x28; // down
    List->KeyDown(key, {});
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(key, 0);
    key = 0x23; // end
    List->KeyDown(key, {});
    EXPECT_EQ(List->ItemIndex(), 19);
    EXPECT_EQ(List->TopIndex(), 15);
    EXPECT_EQ(clicks, 2);
    List->SetMultiSelect(true);
    key = 0x26; // up, with Shift: the range from the last item
    // Shift+Up twice from item 19 selects 17 to 19.
    List->KeyDown(key, {ssShift});
    key = 0x26;
    List->KeyDown(key, {ssShift});
    EXPECT_EQ(List->SelCount(), 3);
    EXPECT_TRUE(List->Selected(17));
    key = 0x24; // home without Shift selects one again
    List->KeyDown(key, {});
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_TRUE(List->Selected(0));
    key = 'A';
    List->KeyDown(key, {});
    EXPECT_EQ(key, 'A');
    EXPECT_EQ(clicks, 5);
}

// y 15 is item 1 and y 35 is item 3; Ctrl adds item 3 to the selection without dropping item 1.
TEST_F(TListBoxTest, SeveralSelectedItemsDragTogetherAndAPlainClickKeepsOne)
{
    List->SetMultiSelect(true);
    List->SetDragMode(dmAutomatic);
    auto* target = new TListBox(Form);
    target->SetParent(Form);
    target->SetBounds(150, 0, 100, 50);
    int selectedAtDrop = -1;
    int clicks = 0;
    target->SetOnDragOver(TDragOverEvent(
        [&](TObject*, TObject* source, int, int, TDragState, bool& accept) { accept = source == List; }));
    target->SetOnDragDrop(TDragDropEvent([&](TObject*, TObject*, int, int) { selectedAtDrop = List->SelCount(); }));
    List->SetOnClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    Form->Show();

    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 15)); // item 1
    List->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 15));
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MakeLParam(5, 35)); // item 3
    List->Perform(WM_LBUTTONUP, MK_CONTROL, MakeLParam(5, 35));
    EXPECT_EQ(List->SelCount(), 2);
    clicks = 0;
    // Pressing a selected item and dragging takes the whole selection along.
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 35));
    EXPECT_EQ(List->SelCount(), 2);
    List->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(5, 35));
    // The drop point, (10, 10) inside the target, expressed in the list's own coordinates; moving
    // there with the button held starts the automatic drag.
    const TPoint over = List->ScreenToClient(target->ClientToScreen(Point(10, 10)));
    List->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(over.x, over.y));
    List->Perform(WM_LBUTTONUP, 0, MakeLParam(over.x, over.y));
    EXPECT_EQ(selectedAtDrop, 2);
    EXPECT_EQ(List->SelCount(), 2);
    // A press that ends in a drop fires no OnClick.
    EXPECT_EQ(clicks, 0);
    // Released without dragging, the click keeps just that item.
    List->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 15));
    List->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 15));
    EXPECT_EQ(List->SelCount(), 1);
    EXPECT_TRUE(List->Selected(1));
    EXPECT_EQ(List->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

} // namespace
