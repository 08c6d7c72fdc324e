/*
 * Tests that drag messages reach a drop target's window procedure together with the drag record,
 * while the list box on one form is dragged over a band panel on a second form. The fixture puts
 * both forms on a 1024 by 768 screen. The source form sits at the origin and holds the list box.
 * The target form sits at screen 300,20 and holds a 40 by 40 band at 50,20. The band logs each
 * CM_DRAG message and answers whether it accepts the drop. Each test drives a drag through the
 * static DragTo and EndDrag calls or an Escape key, then checks the log.
 */
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/QStringPrinter.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A drop target that takes the drag messages in its window procedure, as a band of
// the designer does: the source comes from the drag record.
class TDragWndProcPanel : public TPanel {
public:
    // Accepted is the one control whose drags the band takes; the fixture passes the list box.
    TDragWndProcPanel(TComponent* owner, TControl* accepted) : TPanel(owner), Accepted(accepted) {}
    TControl* Accepted;
    // One entry per drag message: its kind, 1 if the drag object wraps Accepted, then the point in
    // band client coordinates.
    std::vector<QString> Log;
    void WndProc(TMessage& m) override
    {
        // Every other message gets the panel's normal handling.
        if (m.Msg != CM_DRAG) {
            TPanel::WndProc(m);
            return;
        }
        // For CM_DRAG the LParam carries a pointer to the drag record.
        auto* rec = reinterpret_cast<TDragRec*>(m.LParam);
        auto* object = dynamic_cast<TDragControlObject*>(rec->Source);
        // The record holds a screen point. For example, screen 360,60 less the target's 300,20 and
        // the band's 50,20 gives band point 10,20.
        const TPoint p = ScreenToClient(rec->Pos);
        // WParam indexes this table, so the order follows the drag message kinds 0 to 4.
        const char* names[] = {"enter", "leave", "move", "drop", "cancel"};
        Log.push_back(QStringLiteral("%1 %2 %3 %4")
                          .arg(QLatin1String(names[m.WParam]))
                          .arg(object && object->Control() == Accepted)
                          .arg(p.x)
                          .arg(p.y));
        // A nonzero Result accepts the drop, but only when this band is the record's target and
        // the dragged source is Accepted.
        m.Result = rec->Target == this && DragSourceOf(rec->Source) == Accepted ? 1 : 0;
    }
};

struct TDragMessagesTest : ::testing::Test {
    void SetUp() override
    {
        // TearDown sets the screen size back to zero.
        Screen->SetWidth(1024);
        Screen->SetHeight(768);
        Source = new TForm(nullptr);
        Source->SetBounds(0, 0, 200, 100);
        List = new TListBox(Source);
        List->SetParent(Source);
        Target = new TForm(nullptr);
        // Its frame on the screen, so that it shows where it was put.
        Target->SetBounds(300, 20, 200, 100);
        // The band is owned by Target, so destroying Target in TearDown frees it too.
        Band = new TDragWndProcPanel(Target, List);
        Band->SetParent(Target);
        Band->SetBounds(50, 20, 40, 40);
        Source->Show();
        Target->Show();
    }
    void TearDown() override
    {
        // The two forms have no owner, so each is freed here by hand.
        DestroyObject(Target);
        DestroyObject(Source);
        Screen->SetWidth(0);
        Screen->SetHeight(0);
    }
    TForm* Source = nullptr;
    TListBox* List = nullptr;
    TForm* Target = nullptr;
    TDragWndProcPanel* Band = nullptr;
};

TEST_F(TDragMessagesTest, WindowProcedureTakesEveryDragMessageWithTheDragObject)
{
    // ended starts non-null, so the final check shows that OnEndDrag really ran with the band.
    TControl* ended = List;
    List->SetOnEndDrag(
        TEndDragEvent([&](TObject*, TObject* target, int, int) { ended = dynamic_cast<TControl*>(target); }));
    List->BeginDrag(true);
    TControl::DragTo(Point(360, 60)); // band point 10, 20
    TControl::DragTo(Point(361, 61));
    // Leaving is logged at the new point in band coordinates: 310 - 350 = -40 and 30 - 40 = -10.
    TControl::DragTo(Point(310, 30)); // off the band, onto the form: left at that point
    TControl::DragTo(Point(362, 62));
    // After re-entering, the band is the current target again.
    EXPECT_EQ(TControl::DragTarget(), Band);
    // True ends the drag with a drop at the last point, 12,22.
    TControl::EndDrag(true);
    const std::vector<QString> expected{QStringLiteral("enter 1 10 20"), QStringLiteral("move 1 11 21"),
        QStringLiteral("leave 1 -40 -10"), QStringLiteral("enter 1 12 22"), QStringLiteral("drop 1 12 22")};
    EXPECT_EQ(Band->Log, expected);
    EXPECT_EQ(ended, Band);
}

TEST_F(TDragMessagesTest, EscapeCancelsTheDragAndLeavesTheTarget)
{
    // ended starts as the list, so a null at the end shows the handler ran with no target.
    TObject* ended = List;
    List->SetOnEndDrag(TEndDragEvent([&](TObject*, TObject* target, int, int) { ended = target; }));
    List->BeginDrag(true);
    TControl::DragTo(Point(360, 60));
    // Escape goes to the target form's widget, which cancels the drag.
    QTest::keyClick(Target->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(List->Dragging());
    // The band sees the cancel as a leave at the last point, with no drop.
    EXPECT_EQ(Band->Log, (std::vector<QString>{QStringLiteral("enter 1 10 20"), QStringLiteral("leave 1 10 20")}));
    EXPECT_EQ(ended, nullptr);
}

TEST_F(TDragMessagesTest, WindowMovedByTheWindowSystemKeepsScreenPointsRight)
{
    // The window is moved through Qt and not through the form, yet Left and Top must follow.
    Target->Widget()->move(420, 130);
    EXPECT_EQ(Target->Left(), Target->Widget()->geometry().x());
    EXPECT_EQ(Target->Top(), Target->Widget()->geometry().y());
    // Qt's own mapping of the band's origin is the reference for ClientToScreen.
    const QPoint global = Band->Parent()->Widget()->mapToGlobal(QPoint(Band->Left(), Band->Top()));
    EXPECT_EQ(Band->ClientToScreen(Point(0, 0)), Point(global.x(), global.y()));
    // Dragging at the new place finds the band there.
    List->BeginDrag(true);
    TControl::DragTo(Point(global.x() + 5, global.y() + 6));
    EXPECT_EQ(TControl::DragTarget(), Band);
    // False ends the drag without dropping.
    TControl::EndDrag(false);
}

} // namespace
