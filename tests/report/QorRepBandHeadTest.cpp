/*
 * Tests the design-time heads that sit under each report band. One head is made and freed with
 * each band, and the tests check its layout and check boxes. Clicking a box switches the band's
 * flag and tells the designer. Bands pass moves, growth, mouse tracking and drags on to the
 * report's companion, whose calls are read back as text through Take. The last tests cover the
 * clipboard rewrite that writing a text label queues, which only runs once Settle delivers it.
 */
#include "tests/report/QorDesignFixture.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Strings.h"
#include "tests/support/ImageDC.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a report dropped on the design form and its page at hand.
class QorRepBandHead : public QorDesignTest {
protected:
    void SetUp() override
    {
        QorDesignTest::SetUp();
        Report = Drop();
        Page = Report->Page();
        // Take is called once here so the calls logged while dropping the report do not show up in
        // a test's first Take.
        Take();
    }

    // The shown check boxes of a head, in their order on it.
    static QStringList Shown(const TQorBandHead* head)
    {
        QStringList shown;
        // The boxes are visited in their left-to-right order on the head (175, 275, 375, 475), so
        // the result can be compared with an ordered list.
        for (TCheckBox* check :
            {head->VisibleCheck(), head->NewPagecheck(), head->NewPageRepeatcheck(), head->StretchCheck()})
            if (check->Visible())
                shown << check->Caption();
        return shown;
    }

    // Sends a drag message to the band with the drag point at the band's client point.
    LRESULT Drag(TQorBand* band, TDragMessage what, TObject* source, int x, int y)
    {
        // Any source other than Source is sent as Other, so the band only ever sees one of these
        // two drag objects.
        TDragObject* object = source == &Source ? &Source : &Other;
        // The drag record holds a screen point, so the band's client point is converted first; the
        // target in the record is the band itself.
        TDragRec rec{band->ClientToScreen(Point(x, y)), object, band};
        // The kind of drag message travels in WPARAM and the record's address in LPARAM; the
        // result is the band's answer to that message.
        return band->Perform(CM_DRAG, WPARAM(what), reinterpret_cast<LPARAM>(&rec));
    }

    TQorReport* Report = nullptr;
    TQorPage* Page = nullptr;
    // Source is the object a companion can be told to accept; Other is any other dragged object.
    TDragObject Source;
    TDragObject Other;
};

TEST_F(QorRepBandHead, EveryBandGetsOneHeadAtDesignTimeOnly)
{
    TQorBand* band = MakeBand(Form.get(), Page, QStringLiteral("Extra"));
    // Six heads: the five bands the dropped report already has, plus Extra.
    ASSERT_EQ(Page->BandHeads()->size(), 6u);
    TQorBandHead* head = Page->BandHead(band);
    ASSERT_NE(head, nullptr);
    // With no owner the head is not one of the form's components; the page is only its parent.
    EXPECT_EQ(head->Owner(), nullptr);
    EXPECT_EQ(head->Parent(), Page);
    EXPECT_EQ(head->Height(), 15);
    EXPECT_EQ(head->BevelOuter(), bvNone);
    EXPECT_EQ(head->NameLabel()->Left(), 50);
    // The arrow is a 14-pixel square at x 25, left of the name label at 50.
    EXPECT_EQ(head->Arrow()->BoundsRect(), Bounds(25, 0, 14, 14));
    const struct {
        TCheckBox* check;
        const char* caption;
        int left;
    } boxes[] = {
        {head->VisibleCheck(), "Visible", 175},
        {head->NewPagecheck(), "New Page", 275},
        {head->NewPageRepeatcheck(), "Repeat", 375},
        {head->StretchCheck(), "Stretch", 475},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.caption);
        EXPECT_EQ(box.check->Caption(), box.caption);
        EXPECT_EQ(box.check->BoundsRect(), Bounds(box.left, 0, 75, 14));
        EXPECT_EQ(box.check->Font()->Name(), "Arial");
        EXPECT_EQ(box.check->Font()->Size(), 7);
    }
    // Heads never scale.
    const TRect before = head->BoundsRect();
    // Scaling by 2/1 would double every coordinate of a control that scales.
    head->ChangeScale(2, 1);
    EXPECT_EQ(head->BoundsRect(), before);
    // Inserting it again makes no second head.
    Page->InsertBand(band);
    EXPECT_EQ(Page->BandHeads()->size(), 6u);
    // Heads are never written with the form.
    EXPECT_FALSE(WriteComponentText(Form.get()).contains("TQorBandHead"));
    // Taking the band off frees its head.
    band->SetParent(nullptr);
    EXPECT_EQ(Page->BandHeads()->size(), 5u);
    EXPECT_EQ(Page->BandHead(band), nullptr);
    band->SetParent(Page);
    EXPECT_EQ(Page->BandHeads()->size(), 6u);
    band->SafeDelete();
    EXPECT_EQ(Page->BandHeads()->size(), 5u);

    // A report made on a plain form, not dropped in the designer, has no head list at all, so
    // BandHeads is null rather than empty.
    TFormPtr running = NewForm();
    TReportParts r = MakeReport(running.get());
    EXPECT_EQ(r.Page->BandHeads(), nullptr);
    EXPECT_EQ(r.Page->BandHead(r.Detail), nullptr);
}

TEST_F(QorRepBandHead, HeadsShowTheCheckBoxesThatSuitTheBand)
{
    auto* overlay = MakeBand<TQorOverlayBand>(Form.get(), Page, QStringLiteral("Overlay"));
    // The last argument attaches the sub bands to the detail band.
    auto* subData = MakeBand<TQorSubDataBand>(Form.get(), Page, QStringLiteral("SubData"), Page->Detail());
    auto* sub = MakeBand<TQorSubBand>(Form.get(), Page, QStringLiteral("Sub"), Page->Detail());
    const struct {
        TQorBand* band;
        QStringList shown;
    } cases[] = {
        {Page->PageHead(), {"Visible", "Stretch"}},
        {Page->Head(), {"Visible", "Repeat", "Stretch"}},
        {Page->PageFoot(), {"Visible"}},
        {overlay, {"Visible"}},
        {subData, {"Visible", "New Page", "Stretch"}},
        {sub, {"Visible", "New Page", "Repeat", "Stretch"}},
        {Page->Detail(), {"Visible", "New Page", "Repeat", "Stretch"}},
        {Page->Foot(), {"Visible", "New Page", "Repeat", "Stretch"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.band->Name().toStdString());
        TQorBandHead* head = Page->BandHead(c.band);
        ASSERT_NE(head, nullptr);
        // SetBandLabels is called directly so each head's boxes are set for its band before they
        // are read.
        Page->SetBandLabels(c.band, head);
        EXPECT_EQ(Shown(head), c.shown);
    }
}

TEST_F(QorRepBandHead, ClickingABoxSwitchesTheFlagAndMarksTheFormChanged)
{
    TQorBand* band = Page->Detail();
    TQorBandHead* head = Page->BandHead(band);
    const struct {
        TCheckBox* check;
        // A pointer to the band's getter lets one loop check each flag against its own box.
        bool (TQorBand::*flag)() const;
        const char* name;
    } cases[] = {
        {head->VisibleCheck(), &TQorBand::Visible, "Visible"},
        {head->NewPagecheck(), &TQorBand::NewPage, "NewPage"},
        {head->NewPageRepeatcheck(), &TQorBand::NewPageRepeat, "NewPageRepeat"},
        {head->StretchCheck(), &TQorBand::Stretch, "Stretch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = (band->*c.flag)();
        EXPECT_EQ(c.check->Checked(), before);
        // Designer.Changes counts the change notices the designer got; each click must add exactly
        // one.
        const int changes = Designer.Changes;
        c.check->Click();
        EXPECT_EQ((band->*c.flag)(), !before);
        EXPECT_EQ(Designer.Changes, changes + 1);
        // The second click restores the flag, which shows that the box toggles the flag rather
        // than setting it.
        c.check->Click();
        EXPECT_EQ((band->*c.flag)(), before);
        EXPECT_EQ(Designer.Changes, changes + 2);
    }
    // Setting a flag brings its box along without telling the designer again.
    const int changes = Designer.Changes;
    band->SetNewPage(true);
    EXPECT_TRUE(head->NewPagecheck()->Checked());
    band->SetStretch(true);
    EXPECT_TRUE(head->StretchCheck()->Checked());
    band->SetVisible(false);
    EXPECT_FALSE(head->VisibleCheck()->Checked());
    EXPECT_EQ(Designer.Changes, changes);
    // Renaming the band updates the caption of the head's name label as well.
    band->SetBandName(QStringLiteral("Lines"));
    EXPECT_EQ(head->NameLabel()->Caption(), "Lines");
}

TEST_F(QorRepBandHead, ARefusedRepeatLeavesItsBoxClear)
{
    // The scripted dialogs record every dialog request; exactly one is raised when the refused box
    // is clicked.
    TScriptedDialogs dialogs;
    auto* subData = MakeBand<TQorSubDataBand>(Form.get(), Page, QStringLiteral("SubData"), Page->Detail());
    TCheckBox* repeat = Page->BandHead(subData)->NewPageRepeatcheck();
    const int changes = Designer.Changes;
    repeat->Click();
    EXPECT_FALSE(subData->NewPageRepeat());
    EXPECT_FALSE(repeat->Checked());
    EXPECT_EQ(dialogs.Requests().size(), 1u);
    // A refused change is not reported to the designer, and the box is cleared again.
    EXPECT_EQ(Designer.Changes, changes);
}

TEST_F(QorRepBandHead, TheArrowIsABlackTrianglePointingUp)
{
    TQorBandHead* head = Page->BandHead(Page->Detail());
    TRecordingDC dc;
    // The arrow paints onto a recording device, whose calls are compared as text.
    head->Arrow()->PaintTo(dc.DC);
    QStringList polygons;
    for (const QString& call : dc.Calls())
        if (call.startsWith("Polygon("))
            polygons << call;
    // The triangle fills the 14-pixel arrow: base corners at 1,13 and 13,13, tip at 7,1.
    EXPECT_EQ(polygons, QStringList{"Polygon([1,13;7,1;13,13])"});
    // Brush style 0 is a solid GDI brush, here in black.
    EXPECT_TRUE(dc.Calls().contains("SelectObject(BRUSH(0,RGB(0,0,0),0))")) << dc.Calls().join('\n').toStdString();
}

TEST_F(QorRepBandHead, ADesignedBandPaintsItsShadeAndWhereThePrintableWidthEnds)
{
    TQorBand* band = Page->Detail();
    band->SetHeight(30);
    // 720 is the printable width in pixels, so the dotted line must run at x 720.
    ASSERT_EQ(Page->PageWidth(), 720);
    struct Case {
        TKemShadePercent shade;
        bool shaded;
    } cases[] = {{spNone, false}, {spMedium, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shade " << c.shade);
        band->SetShade(c.shade);
        TRecordingDC dc;
        band->PaintTo(dc.DC);
        const QStringList calls = dc.Calls();
        const QString all = calls.join('\n');
        // The dotted line of the printable width, top to bottom of the band.
        const int move = int(calls.indexOf("MoveToEx(720,0)"));
        const int line = int(calls.indexOf("LineTo(720,30)"));
        ASSERT_GE(move, 0) << all.toStdString();
        EXPECT_GT(line, move);
        EXPECT_EQ(
            calls.mid(move, line - move).filter("SelectObject(PEN(").join(' '), "SelectObject(PEN(2,1,RGB(0,0,0)))");
        // Only a shaded band selects a pattern brush (GDI style 3).
        EXPECT_EQ(all.contains("BRUSH(3,"), c.shaded) << all.toStdString();
        // The borderless band is outlined with dots in design mode.
        EXPECT_TRUE(calls.contains(QStringLiteral("LineTo(%1,0)").arg(band->Width() - 1))) << all.toStdString();
    }
}

TEST_F(QorRepBandHead, ABandThatGrowsMovesTheBandsBelowItAndItsDividers)
{
    TQorBand* detail = Page->Detail();
    auto* divider = Make<TQorVerticalDivider>(Form.get(), detail, QStringLiteral("Divider"));
    const int footTop = Page->PageFoot()->Top();
    // Growing the detail band by 30 pushes the page footer down by the same 30.
    detail->SetHeight(detail->Height() + 30);
    EXPECT_EQ(Page->PageFoot()->Top(), footTop + 30);
    // The head stays directly below its band.
    EXPECT_EQ(Page->BandHead(detail)->Top(), detail->Top() + detail->Height());
    // A vertical divider is kept one pixel shorter than the band that holds it.
    EXPECT_EQ(divider->Height(), detail->Height() - 1);
    // A height change also asks the companion to reposition its buttons.
    EXPECT_TRUE(Take().contains("RepositionButtons"));
}

TEST_F(QorRepBandHead, AMovedBandPlacesTheCompanionsButtons)
{
    // A WM_MOVE at 0,0 is enough; RepositionButtons must be the only call logged.
    Page->Detail()->Perform(WM_MOVE, 0, MakeLParam(0, 0));
    EXPECT_EQ(Take(), QStringList{"RepositionButtons"});
}

TEST_F(QorRepBandHead, TheRulersFollowTheMouseOverABand)
{
    TQorBand* detail = Page->Detail();
    // The hit-test point 12,7 is in band coordinates; the ruler gets x unchanged and y shifted by
    // the band's top, and the band answers 0.
    EXPECT_EQ(detail->Perform(CM_DESIGNHITTEST, 0, MakeLParam(12, 7)), 0);
    EXPECT_EQ(Take(), QStringList{QStringLiteral("RulerXY 12,%1").arg(detail->Top() + 7)});
}

TEST_F(QorRepBandHead, DragsOverABandGoToTheCompanion)
{
    TQorBand* detail = Page->Detail();
    // Only Source is droppable on this companion.
    CompanionOf(Report)->Droppable = &Source;
    struct Case {
        TDragMessage what;
        TObject* source;
        LRESULT result;
        QStringList log;
    } cases[] = {
        {dmDragEnter, &Other, 0, {}},
        {dmDragMove, &Other, 0, {}},
        {dmDragEnter, &Source, 1, {QStringLiteral("RulerXY 30,%1").arg(detail->Top() + 4)}},
        {dmDragMove, &Source, 1, {QStringLiteral("RulerXY 30,%1").arg(detail->Top() + 4)}},
        {dmDragDrop, &Source, 0, {"QorDroplabels droppable DetailBand 30,4"}},
        {dmDragDrop, &Other, 0, {"QorDroplabels other DetailBand 30,4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << int(c.what));
        EXPECT_EQ(Drag(detail, c.what, c.source, 30, 4), c.result);
        EXPECT_EQ(Take(), c.log);
    }
    // Without a companion nothing is accepted.
    Report->SetRepDesign(nullptr);
    Take();
    EXPECT_EQ(Drag(detail, dmDragMove, &Source, 30, 4), 0);
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(QorRepBandHead, ACopiedTextLabelPastesAsAVariableLabel)
{
    auto* label = Make<TQorTextLabel>(Form.get(), Page->Detail(), QStringLiteral("Label1"));
    Make<TQorTextLabel>(Form.get(), Page->Detail(), QStringLiteral("TextLabel1"));
    // Three objects: only the one whose header reads Label1 of class TQorTextLabel is rewritten;
    // TextLabel1 and Label10 share the name's text, and the caption repeats the header, yet all
    // three stay.
    const QString copied
        = QStringLiteral("object TextLabel1: TQorTextLabel\r\n  Left = 10\r\nend\r\n"
                         "object Label1: TQorTextLabel\r\n  Caption = 'object Label1: TQorTextLabel'\r\nend\r\n"
                         "object Label10: TQorTextLabel\r\nend\r\n");
    Clipboard().SetAsText(copied);
    // Writing the label only queues the rewrite: the clipboard is unchanged until Settle delivers
    // the pending message.
    WriteComponentText(label);
    EXPECT_EQ(Clipboard().AsText(), copied);
    Settle();
    EXPECT_EQ(Clipboard().AsText(),
        QStringLiteral("object TextLabel1: TQorTextLabel\r\n  Left = 10\r\nend\r\n"
                       "object Label1: TQorvarlabel\r\n  Caption = 'object Label1: TQorTextLabel'\r\nend\r\n"
                       "object Label10: TQorTextLabel\r\nend\r\n"));
}

TEST_F(QorRepBandHead, ACutTextLabelIsRewrittenWithoutTouchingTheFreedLabel)
{
    auto* label = Make<TQorTextLabel>(Form.get(), Page->Detail(), QStringLiteral("Label1"));
    Clipboard().SetAsText(QStringLiteral("object Label1: TQorTextLabel\nend\n"));
    // A cut: the label is written, then freed before the message arrives.
    WriteComponentText(label);
    // A cut writes the label and frees it before the queued rewrite runs; the rewrite still
    // applies to the clipboard text by name.
    WriteComponentText(label);
    Free(label);
    Settle();
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("object Label1: TQorvarlabel\nend\n"));
    // Other clipboard texts are left alone.
    auto* other = Make<TQorTextLabel>(Form.get(), Page->Detail(), QStringLiteral("Other"));
    Clipboard().SetAsText(QStringLiteral("object Label1: TQorTextLabel\nend\n"));
    // The label named Other does not match the Label1 text on the clipboard, so nothing is
    // rewritten.
    WriteComponentText(other);
    Settle();
    EXPECT_EQ(Clipboard().AsText(), QStringLiteral("object Label1: TQorTextLabel\nend\n"));
}

} // namespace
