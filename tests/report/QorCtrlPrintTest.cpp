/*
 * Tests one label printed onto the fixture's recording device: where its text lands and with what
 * align flags, clipping, backgrounds, borders, what the designer paints, design-time font scaling,
 * the print-when decision, failing print events and the StartPrint/EndPrint cycle. Each case sets
 * label or page properties, clears Dc, prints, and compares the recorded device calls through the
 * fixture's Calls, Texts and Bars filters. Labels made inside a loop are freed at the end of each
 * case, so the next case starts from a fresh label. A band print runs StartPrint, SpendHeight,
 * PrintHeight, and then EndPrint turns true.
 */
#include "tests/report/QorPrintFixture.h"

#include "platform/app/Screen.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Adds one factory to the print fixture so that every case measures against the same label
// geometry.
class QorCtrlPrint : public QorPrintTest {
protected:
    // Label1 at 10, 5 on the detail band, 65 x 17, font height -12: printed at the page's
    // position 48, 48 its rectangle is 58, 53, 123, 70.
    TQorLabel* Label()
    {
        TQorLabel* label = MakeLabel(Parts.Detail, "Label1", 10, 5, 65, 17);
        label->Font()->SetHeight(-12);
        return label;
    }
};

TEST_F(QorCtrlPrint, TextSpotsAndAlignFlagsFollowTheAlignment)
{
    // x and y are the device spot passed to TextOutW, xPos and yPos are what XPos and YPos report,
    // and flags is the expected AlignFlags value.
    struct Case {
        TQorVerticalAlign vertical;
        TQorHorizontalAlign horizontal;
        int fontHeight;
        int x, y, flags;
        int xPos, yPos;
    } cases[] = {
        {laTop, laLeft, -12, 60, 55, 0, 11, 6},
        {laTop, laRight, -12, 121, 55, 2, 74, 6},
        {laMiddle, laCenter, -12, 90, 61, 30, 42, 13},
        {laMiddle, laLeft, -12, 60, 61, 24, 11, 13},
        {laBottom, laRight, -12, 121, 68, 10, 74, 21},
        {laBottom, laCenter, -12, 90, 68, 14, 42, 21},
        // The text box is 4/3 of the font height, centred: (17 - 16) div 2 = 0.
        {laCenterVert, laLeft, -12, 60, 53, 0, 11, 13},
        // A text box taller than the label: (17 - 32) div 2 truncates to -7.
        {laCenterVert, laCenter, -24, 90, 46, 6, 42, 13},
    };
    // One label serves every case: each case sets both alignments and the font height again, so
    // nothing carries over.
    TQorLabel* label = Label();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << ", horizontal " << c.horizontal);
        label->SetAlignVertical(c.vertical);
        label->SetAlignHorizontal(c.horizontal);
        label->Font()->SetHeight(c.fontHeight);
        EXPECT_EQ(label->AlignFlags(), c.flags);
        EXPECT_EQ(label->XPos(), c.xPos);
        EXPECT_EQ(label->YPos(), c.yPos);
        Dc.Clear();
        // Traced against the rectangle 58, 53, 123, 70: the left spot 60 is 2 pixels inside 58,
        // the right spot 121 is 2 inside 123, the centred 90 is the truncated middle of 58 and
        // 123, and the bottom spot 68 is 2 above 70.
        label->Print(Page, 100);
        // The alignment reaches the device before the text.
        EXPECT_EQ(Calls({QStringLiteral("SetTextAlign("), QStringLiteral("TextOutW(")}),
            QStringList({QStringLiteral("SetTextAlign(%1)").arg(c.flags),
                QStringLiteral("TextOutW(%1,%2,\"Label1\")").arg(c.x).arg(c.y)}));
    }
}

// ctClip and ctNoClip decide alone, whatever the page says, while ctDefault takes the page's
// ClipLabels. A clipped label draws with ExtTextOutW carrying its rectangle; an unclipped one uses
// plain TextOutW at the same spot.
TEST_F(QorCtrlPrint, ClippingFollowsTheClipTypeOrThePage)
{
    struct Case {
        TQorClipTypes clipType;
        bool pageClips;
        bool clipped;
    } cases[] = {
        {ctClip, false, true},
        {ctNoClip, true, false},
        {ctDefault, true, true},
        {ctDefault, false, false},
    };
    TQorLabel* label = Label();
    // Top alignment keeps the text spot at 60, 55, so the clipped and unclipped calls can be
    // compared by the same prefix.
    label->SetAlignVertical(laTop);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clip type " << c.clipType << ", page clips " << c.pageClips);
        label->SetClipType(c.clipType);
        Page->SetClipLabels(c.pageClips);
        EXPECT_EQ(label->ClipRect(), c.clipped);
        Dc.Clear();
        label->Print(Page, 100);
        const QStringList texts = Texts();
        // Asserting exactly one text call makes front() valid below.
        ASSERT_EQ(texts.size(), 1);
        if (c.clipped)
            EXPECT_TRUE(texts.front().startsWith(QStringLiteral("ExtTextOutW(60,55,"))) << qPrintable(texts.front());
        else
            EXPECT_EQ(texts.front(), QStringLiteral("TextOutW(60,55,\"Label1\")"));
        if (c.clipped) {
            EXPECT_TRUE(texts.front().contains(QStringLiteral("[58,53,123,70]"))) << qPrintable(texts.front());
        }
    }
}

// A transparent label fills nothing, an opaque one fills its rectangle in its own colour, and a
// shaded one fills it with a pattern.
TEST_F(QorCtrlPrint, BackgroundIsClearShadedOrTheLabelsColour)
{
    struct Case {
        const char* what;
        std::function<void(TQorLabel*)> set;
        QStringList bars;
        bool transparent;
    } cases[] = {
        {"transparent", [](TQorLabel*) {}, {}, true},
        {"opaque", [](TQorLabel* l) { l->SetTransparent(false); }, {"58,53,123,70 RGB(255,0,0)"}, false},
        {"shaded", [](TQorLabel* l) { l->SetShade(spMedium); }, {"58,53,123,70 pattern"}, false},
        // Taking the shade away again leaves the label opaque.
        {"shade taken away",
            [](TQorLabel* l) {
                l->SetShade(spDark);
                l->SetShade(spNone);
            },
            {"58,53,123,70 RGB(255,0,0)"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh label per case, because a shade, once set, leaves Transparent false even after
        // it is taken away again.
        TQorLabel* label = Label();
        label->SetColor(clRed);
        c.set(label);
        EXPECT_EQ(label->Transparent(), c.transparent);
        Dc.Clear();
        label->Print(Page, 100);
        EXPECT_EQ(Bars(), c.bars);
        // The text does not wipe its background.
        EXPECT_EQ(Canvas().Brush()->Style(), bsClear);
        Free(label);
    }
}

// Calls QorDrawBorder directly on rectangle 10, 20, 50, 40. Single bars are black and reach one
// pixel past the right and bottom edges (51 and 41). Small bars are silver and stay inside, with
// the right bar at 49. Only btNone and btUnderLine get the dotted design outline; full borders get
// none.
TEST_F(QorCtrlPrint, BordersAreFilledBarsAndADottedOutlineInTheDesigner)
{
    const QStringList outline = {"MoveToEx(10,20)", "LineTo(50,20)", "LineTo(50,40)", "LineTo(10,40)", "LineTo(10,20)"};
    const QString black = QStringLiteral(" RGB(0,0,0)");
    const QString silver = QStringLiteral(" RGB(192,192,192)");
    const QStringList single
        = {"10,20,51,21" + black, "50,20,51,40" + black, "10,20,11,40" + black, "10,40,51,41" + black};
    const QStringList small
        = {"10,20,50,21" + silver, "49,20,50,40" + silver, "10,40,50,41" + silver, "10,20,11,40" + silver};
    struct Case {
        TQorBorderType type;
        bool design;
        QStringList bars;
        QStringList lines;
    } cases[] = {
        {btNone, false, {}, {}},
        {btNone, true, {}, outline},
        {btSingle, false, single, {}},
        {btSingle, true, single, {}},
        {btUnderLine, false, {"10,40,51,41" + black}, {}},
        {btUnderLine, true, {"10,40,51,41" + black}, outline},
        {btSmall, false, small, {}},
        {btSmall, true, small, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.type << (c.design ? " in design" : " in print"));
        // The canvas borrows the recording DC for one case and is detached again at the end of it.
        TKemCanvas canvas;
        canvas.SetHandle(Dc.DC);
        Dc.Clear();
        QorDrawBorder(&canvas, Rect(10, 20, 50, 40), c.type, c.design);
        EXPECT_EQ(Bars(), c.bars);
        EXPECT_EQ(Calls({QStringLiteral("MoveToEx("), QStringLiteral("LineTo(")}), c.lines);
        // The pen is checked only when an outline was drawn, since only then does the case set it.
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(canvas.Pen()->Style(), psDot);
            EXPECT_EQ(canvas.Pen()->Mode(), pmBlack);
        }
        // Only the black-bar border types are checked for a clear brush afterwards.
        if (c.type == btSingle || c.type == btUnderLine) {
            EXPECT_EQ(canvas.Brush()->Style(), bsClear);
        }
        canvas.SetHandle(nullptr);
    }
}

// PaintTo draws in the label's own coordinates: the 65 x 17 label gives the outline 0, 0 to 64, 16
// and puts its text at 2, 2.
TEST_F(QorCtrlPrint, PaintShowsWhatPrintingRecordsAndMarksBorderlessLabels)
{
    struct Case {
        TQorBorderType type;
        QStringList paintedLines;
        QStringList paintedBars;
    } cases[] = {
        {btNone, {"MoveToEx(0,0)", "LineTo(64,0)", "LineTo(64,16)", "LineTo(0,16)", "LineTo(0,0)"}, {}},
        {btSmall, {},
            {"0,0,64,1 RGB(192,192,192)", "63,0,64,16 RGB(192,192,192)", "0,16,64,17 RGB(192,192,192)",
                "0,0,1,16 RGB(192,192,192)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.type);
        TQorLabel* label = Label();
        label->SetBorderType(c.type);
        label->SetAlignVertical(laTop);
        Dc.Clear();
        label->PaintTo(Dc.DC);
        EXPECT_EQ(Calls({QStringLiteral("MoveToEx("), QStringLiteral("LineTo(")}), c.paintedLines);
        EXPECT_EQ(Bars(), c.paintedBars);
        EXPECT_EQ(Texts(), QStringList{"TextOutW(2,2,\"Label1\")"});
        // Printing draws no outline; the silver frame prints as well.
        Dc.Clear();
        // Printing the same label draws no LineTo at all, yet it still draws as many bars as
        // painting did.
        label->Print(Page, 100);
        EXPECT_TRUE(Calls({QStringLiteral("LineTo(")}).isEmpty());
        EXPECT_EQ(Bars().size(), c.paintedBars.size());
        Free(label);
    }
}

// At a screen of 120 ppi, run time keeps the 10-point font, while the designer scales it to 96
// ppi.
TEST_F(QorCtrlPrint, DesignTimeFontsAreScaledToTheScreen)
{
    Screen->SetPixelsPerInch(120);
    // The guard restores the screen setting when the test leaves, even after a failed expectation.
    auto unpin = qScopeGuard([] { Screen->SetPixelsPerInch(0); });
    TQorLabel* label = Label();
    label->Font()->SetSize(10);
    TKemCanvas canvas;
    canvas.SetHandle(Dc.DC);
    label->PrintLabel(&canvas, Rect(0, 0, 64, 16), 17);
    EXPECT_EQ(canvas.Font()->Size(), 10) << "at run time";
    Form->SetDesigning(true);
    label->PrintLabel(&canvas, Rect(0, 0, 64, 16), 17);
    // Trunc(10 / 120 x 96) = 8 points.
    EXPECT_EQ(canvas.Font()->Size(), 8) << "in design";
    canvas.SetHandle(nullptr);
}

// PrintOk is true only for a visible label whose handler, if any, leaves the flag true. A handler
// that sets nothing means no print, and one that throws or aborts after setting true also means no
// print, with no message shown.
TEST_F(QorCtrlPrint, PrintWhenDecidesAndARaisingHandlerMeansNoPrintWithoutMessage)
{
    struct Case {
        const char* what;
        bool visible;
        std::function<void(TQorLabel*, bool&)> printWhen;
        bool prints;
    } cases[] = {
        {"no handler", true, nullptr, true},
        {"handler says yes", true, [](TQorLabel*, bool& r) { r = true; }, true},
        {"handler says nothing", true, [](TQorLabel*, bool&) {}, false},
        {"handler says no", true, [](TQorLabel*, bool& r) { r = false; }, false},
        {"handler raises", true,
            [](TQorLabel*, bool& r) {
                r = true;
                throw Exception(QStringLiteral("print-when failed"));
            },
            false},
        {"handler aborts", true,
            [](TQorLabel*, bool& r) {
                r = true;
                Abort();
            },
            false},
        {"not visible", false, [](TQorLabel*, bool& r) { r = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TShownMessages shown;
        TQorLabel* label = Label();
        label->SetIsVisible(c.visible);
        int before = 0;
        int after = 0;
        label->SetOnBeforePrint(TQorLabelPrintEvent([&](TQorLabel*) { ++before; }));
        label->SetOnAfterPrint(TQorLabelPrintEvent([&](TQorLabel*) { ++after; }));
        if (c.printWhen)
            label->SetLabelPrintWhen(TQorLabelPrintWhenEvent(c.printWhen));
        EXPECT_EQ(label->PrintOk(), c.prints);
        // A label that will not print ends as soon as it starts.
        label->StartPrint();
        EXPECT_EQ(label->EndPrint(), !c.prints);
        // 22 is the label's top of 5 plus its height of 17.
        EXPECT_EQ(label->SpendHeight(Page, 100), c.prints ? 22 : 0);
        Dc.Clear();
        EXPECT_EQ(label->PrintHeight(Page, 100, 17), c.prints ? 22 : 0);
        EXPECT_TRUE(label->EndPrint());
        EXPECT_EQ(Texts().size(), c.prints ? 1 : 0);
        EXPECT_EQ(before, c.prints ? 1 : 0);
        EXPECT_EQ(after, c.prints ? 1 : 0);
        Dc.Clear();
        // Print runs again without a new StartPrint and still prints only when PrintOk allows.
        label->Print(Page, 100);
        EXPECT_TRUE(label->EndPrint());
        EXPECT_EQ(Texts().size(), c.prints ? 1 : 0);
        EXPECT_EQ(shown.Messages, QStringList());
        Free(label);
    }
}

// An exception from either print event is shown as a message, and the text still prints. The after
// event still runs once even when the before event has thrown.
TEST_F(QorCtrlPrint, FailingPrintEventsAreShownAndPrintingGoesOn)
{
    struct Case {
        const char* what;
        bool failBefore;
    } cases[] = {{"before print", true}, {"after print", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TShownMessages shown;
        TQorLabel* label = Label();
        int after = 0;
        label->SetOnBeforePrint(TQorLabelPrintEvent([&](TQorLabel*) {
            if (c.failBefore)
                throw Exception(QStringLiteral("before failed"));
        }));
        label->SetOnAfterPrint(TQorLabelPrintEvent([&](TQorLabel*) {
            ++after;
            if (!c.failBefore)
                throw Exception(QStringLiteral("after failed"));
        }));
        label->Print(Page, 100);
        EXPECT_EQ(Texts().size(), 1);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(shown.Messages, QStringList{c.failBefore ? "before failed" : "after failed"});
        EXPECT_TRUE(label->EndPrint());
        Free(label);
        Dc.Clear();
    }
}

TEST_F(QorCtrlPrint, StartPrintLetsALabelPrintAgainForTheNextBandPrint)
{
    // Printed without StartPrint, the label prints once and ends, so SpendHeight then reports no
    // height until StartPrint resets it.
    TQorLabel* label = Label();
    EXPECT_EQ(label->PrintHeight(Page, 100, 17), 22);
    ASSERT_TRUE(label->EndPrint());
    EXPECT_EQ(label->SpendHeight(Page, 100), 0);
    label->StartPrint();
    EXPECT_FALSE(label->EndPrint());
    EXPECT_EQ(label->SpendHeight(Page, 100), 22);
    EXPECT_EQ(label->PrintHeight(Page, 100, 17), 22);
    // Dc is not cleared between the two prints, so both texts are counted.
    EXPECT_EQ(Texts().size(), 2);
}

// A page with no output job makes Print throw EInvalidOperation naming the label, and the label is
// left ended.
TEST_F(QorCtrlPrint, PrintingWithoutAnOutputJobIsRefused)
{
    TQorLabel* label = Label();
    Page->SetPrintTo(nullptr);
    try {
        label->Print(Page, 100);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Label1 cannot print: the page has no output job"));
    }
    EXPECT_TRUE(label->EndPrint());
}

} // namespace
