/*
 * Tests how the data control center paints its lists and guide grid and lays out its panels, by
 * recording the GDI calls of single drawing calls. Record points a canvas at a recording device
 * context, runs the drawing and returns the calls as strings; Texts picks the text outputs from
 * them together with the text colour last set. SetUp guides an Orders table with the fields
 * OrderNo and Amount, creates its variables and makes OrdersSource current, so each test starts
 * with ordersOrderNoVar and ordersAmountVar. Other tests check the panel heights for each zoom
 * button, the rounding of the split and the grid's column widths and header captions.
 */
#include "tests/designer/QorVOptFixture.h"

#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Numbers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The GDI calls of one drawing on a recording context under canvas.
QStringList Record(TCanvas* canvas, const std::function<void()>& draw)
{
    // The handle is cleared from the canvas before the DC is deleted, so the canvas does not keep
    // a deleted handle.
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo(), true);
    canvas->SetHandle(dc);
    draw();
    const QStringList calls = GdiRecordedCalls(dc);
    canvas->SetHandle(nullptr);
    DeleteDC(dc);
    return calls;
}

// The texts drawn, each as "x:text", and the text colour each was drawn in.
QStringList Texts(const QStringList& calls)
{
    QStringList texts;
    QString colour;
    for (const QString& call : calls) {
        // 13 is the length of "SetTextColor("; mid keeps what lies between it and the closing
        // parenthesis, so "SetTextColor(RGB(0,128,0))" gives "RGB(0,128,0)".
        if (call.startsWith(QLatin1String("SetTextColor(")))
            colour = call.mid(13, call.size() - 14);
        // Matches TextOutW and ExtTextOutW: group 1 is x, group 2 y, group 3 the text between the
        // first and the last quote; each entry becomes x:text@colour, e.g. "24:>
        // Amount@RGB(0,128,0)", with colour empty if no SetTextColor came before.
        static const QRegularExpression text(
            QString::fromLatin1(R"re(^(?:Ext)?TextOutW\((-?\d+),(-?\d+),.*?"(.*)"(?:,[^"]*)?\)$)re"));
        const QRegularExpressionMatch m = text.match(call);
        if (m.hasMatch())
            texts << m.captured(1) + QLatin1Char(':') + m.captured(3) + QLatin1Char('@') + colour;
    }
    return texts;
}

QString Joined(const QStringList& list) { return list.join(QLatin1Char('|')); }

class QorVOptDrawTest : public QorVOptTest {
protected:
    void SetUp() override
    {
        QorVOptTest::SetUp();
        Guide = Table(QStringLiteral("Orders"), {QStringLiteral("OrderNo"), QStringLiteral("Amount")});
        ASSERT_TRUE(Center->UpdateVars());
        Current(QStringLiteral("OrdersSource"));
    }
    // Paints row index as the list would: brush and font get the window or highlight colours
    // first, then the list's OnDrawItem handler runs with odSelected set when selected.
    QStringList DrawList(TListBox* list, int index, bool selected = false)
    {
        TOwnerDrawState state;
        if (selected)
            state.Include(odSelected);
        TCanvas* canvas = list->Canvas();
        return Record(canvas, [&] {
            canvas->Brush()->SetColor(selected ? clHighlight : clWindow);
            canvas->Font()->SetColor(selected ? clHighlightText : clWindowText);
            list->OnDrawItem()(list, index, list->ItemRect(index), state);
        });
    }
    // The Orders guide made in SetUp.
    TQorDataSourceGuide* Guide = nullptr;
};

TEST_F(QorVOptDrawTest, UsedDefinedFieldsAreGreenWithTheirMark)
{
    // Showing ordersAmountVar on a label makes Amount a used field, drawn with a "> " prefix in
    // RGB(0,128,0) starting 4 pixels inside the item rect.
    Show(dynamic_cast<TQorVar*>(Named("ordersAmountVar")), "AmountLabel");
    Center->RefreshLists();
    ASSERT_EQ(Rows(Center->clist), QStringLiteral("OrderNo Amount"));
    EXPECT_EQ(Joined(Texts(DrawList(Center->clist, 1))),
        QStringLiteral("%1:> Amount@RGB(0,128,0)").arg(Center->clist->ItemRect(1).left + 4));
    // The unused OrderNo row is drawn once, without green text.
    const QStringList plain = Texts(DrawList(Center->clist, 0));
    ASSERT_EQ(plain.size(), 1);
    EXPECT_TRUE(plain[0].contains(QLatin1String(":OrderNo@"))) << plain[0].toStdString();
    EXPECT_FALSE(plain[0].contains(QLatin1String("RGB(0,128,0)")));
    // A selected used row has a green background instead.
    const QString selected = Joined(DrawList(Center->clist, 1, true));
    EXPECT_TRUE(selected.contains(QLatin1String("BRUSH(0,RGB(0,128,0)"))) << selected.toStdString();
}

TEST_F(QorVOptDrawTest, VariableListsSplitIntoColumnsWithMarks)
{
    // Picks the Float1 expression type and adds a total over the selected Amount row, named
    // TotalOfAmount.
    Center->ExprTypeClick(Center->Float1);
    SelectRows(Center->clist, {QStringLiteral("Amount")});
    Center->AddTotal(Center->clist);
    auto* total = dynamic_cast<TQorTotalvar*>(Named("TotalOfAmount"));
    ASSERT_NE(total, nullptr);
    // With the page-foot level and a total label on the detail band, the total is drawn with the
    // "> " mark in green and its level with "* " in red.
    total->SetUpdateLevel(PageFoot->Updatelevel());
    Make<TQorTotalvarLabel>(Detail, "TotalLabel1")->SetVariable(total);
    Center->RefreshLists();
    ASSERT_EQ(Center->TotalList().size(), 1u);

    // Totals: 0.45 of the width, then half of what is left; the level column red.
    TListBox* list = Center->TotalVarList;
    // Text starts 2 pixels inside each column. For a list 200 wide whose row spans 0 to 195: left
    // 4, right1 4 + 90 = 94, left2 95, right2 95 + 50 = 145, so the third column starts at 146.
    const TRect row = list->ItemRect(0);
    const int left = row.left + 4;
    const int right1 = left + int(Round(0.45 * list->Width()));
    const int left2 = right1 + 1;
    const int right2 = left2 + int(Round(0.5 * (row.right - left2)));
    const QStringList texts = Texts(DrawList(list, 0));
    ASSERT_EQ(texts.size(), 3) << Joined(texts).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("%1:> TotalOfAmount@RGB(0,128,0)").arg(left + 2));
    EXPECT_EQ(texts[1], QStringLiteral("%1:* PageFootLevel@RGB(255,0,0)").arg(left2 + 2));
    EXPECT_EQ(texts[2], QStringLiteral("%1:ordersAmountVar@RGB(0,128,0)").arg(right2 + 1 + 2));
    // The header labels sit at the left edges of the columns they caption.
    EXPECT_EQ(Center->TotalLabel->Left(), left);
    EXPECT_EQ(Center->totalLevelLabel->Left(), left2);
    EXPECT_EQ(Center->TotalVariableLabel->Left(), right2 + 1);

    // Expressions: 0.25, then 0.33 and 0.75 of what is left; not used: default colour.
    list = Center->ExprVarList;
    // Each later column starts one pixel after the previous edge, and the 0.33 and 0.75 shares are
    // taken of the width left right of that column's own start.
    const int eRight1 = left + int(Round(0.25 * list->Width()));
    const int eLeft2 = eRight1 + 1;
    const int eLeft3 = eLeft2 + int(Round(0.33 * (row.right - eLeft2))) + 1;
    const int eLeft4 = eLeft3 + int(Round(0.75 * (row.right - eLeft3))) + 1;
    QStringList lefts;
    for (const QString& t : Texts(DrawList(list, 0)))
        lefts << t.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(lefts.join(QLatin1Char(' ')),
        QStringLiteral("%1 %2 %3 %4").arg(left + 2).arg(eLeft2 + 2).arg(eLeft3 + 2).arg(eLeft4 + 2));
    // ExprTypeLabel heads the fourth column.
    EXPECT_EQ(Center->ExprTypeLabel->Left(), eLeft4);

    // DB variables: 0.25, then two quarters of what is left after the first column.
    Center->Add1Click(Center->Add1);
    list = Center->DBVarList;
    const int dLeft2 = left + int(Round(0.25 * list->Width())) + 1;
    // q is a quarter of the width right of the second column's start, by integer division; the
    // third and fourth columns start q + 1 and 2q + 2 after it, e.g. row.right 400 and dLeft2 100
    // give q 75 and starts 176 and 252.
    const int q = (row.right - dLeft2) / 4;
    lefts.clear();
    for (const QString& t : Texts(DrawList(list, 0)))
        lefts << t.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(lefts.join(QLatin1Char(' ')),
        QStringLiteral("%1 %2 %3 %4")
            .arg(left + 2)
            .arg(dLeft2 + 2)
            .arg(dLeft2 + q + 1 + 2)
            .arg(dLeft2 + 2 * q + 2 + 2));
}

TEST_F(QorVOptDrawTest, UnmatchedLevelInASelectedRowTakesTheBackgroundAndRestoresIt)
{
    // A manual DB variable on Amount with the page-head level, while the guide uses the detail
    // level; the center reports LevelMatch false for it.
    auto* db = Make<TQorDBVar>(Page, "ManualVar");
    db->SetDataSource(Guide->DataSource());
    db->SetDataField(QStringLiteral("Amount"));
    db->SetUpdateLevel(PageHead->Updatelevel());
    Center->RefreshLists();
    ASSERT_EQ(Center->DBList().size(), 1u);
    EXPECT_FALSE(Center->DBList()[0]->LevelMatch);
    const QStringList calls = DrawList(Center->DBVarList, 0, true);
    const QString joined = Joined(calls);
    // In a selected row whose level does not match, the level column is filled with a red brush,
    // and its text, the fourth drawn, is "* PageHeadLevel".
    const int red = joined.indexOf(QLatin1String("BRUSH(0,RGB(255,0,0)"));
    ASSERT_GE(red, 0) << joined.toStdString();
    const QStringList texts = Texts(calls);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[3].contains(QLatin1String(":* PageHeadLevel@"))) << texts[3].toStdString();
    // The brush of the last column goes back to the selection colour afterwards.
    EXPECT_GT(joined.lastIndexOf(QLatin1String("BRUSH(0,")), red);
}

TEST_F(QorVOptDrawTest, GuideCellsDrawACheckBoxAndRecordIt)
{
    Center->RefreshLists();
    TStringGrid* grid = Center->DataSourceList;
    const TRect cell = grid->CellRect(0, 0);
    const QString checked
        = Joined(Record(grid->Canvas(), [&] { Center->DataSourceListDrawCell(grid, 0, 0, cell, {}); }));
    // Drawing the cell stores the check box on the guide row: 12 pixels square, 5 right and 3 down
    // from the cell's corner, so a cell at (0,0) gives (5,3,17,15).
    const TRect box = Center->DsgList()[0]->CheckRect;
    EXPECT_EQ(box, Rect(cell.left + 5, cell.top + 3, cell.left + 17, cell.top + 15));
    EXPECT_TRUE(checked.contains(
        QStringLiteral("Rectangle(%1,%2,%3,%4)").arg(box.left).arg(box.top).arg(box.right).arg(box.bottom)))
        << checked.toStdString();
    // The tick runs from (left + 2, top + 2) down to top + 10 and is drawn only while the guide's
    // CreateVariables is on.
    EXPECT_TRUE(checked.contains(QStringLiteral("MoveToEx(%1,%2").arg(box.left + 2).arg(box.top + 2)));
    EXPECT_TRUE(checked.contains(QStringLiteral("LineTo(%1,%2)").arg(box.left + 2).arg(box.top + 10)));

    Guide->SetCreateVariables(false);
    Center->RefreshLists();
    const QString clear = Joined(Record(grid->Canvas(), [&] { Center->DataSourceListDrawCell(grid, 0, 0, cell, {}); }));
    EXPECT_FALSE(clear.contains(QLatin1String("LineTo"))) << clear.toStdString();

    // A selected row: navy background, white text.
    const TRect nameCell = grid->CellRect(1, 0);
    const QStringList selected = Record(
        grid->Canvas(), [&] { Center->DataSourceListDrawCell(grid, 1, 0, nameCell, TGridDrawState{gdSelected}); });
    EXPECT_TRUE(Joined(selected).contains(QLatin1String("BRUSH(0,RGB(0,0,128)")));
    EXPECT_EQ(Joined(Texts(selected)), QStringLiteral("%1:OrdersSource@RGB(255,255,255)").arg(nameCell.left + 2));
    // A row with no guide is only filled.
    EXPECT_TRUE(
        Texts(Record(grid->Canvas(), [&] { Center->DataSourceListDrawCell(grid, 1, 3, nameCell, {}); })).isEmpty());
}

// Heights of the four left panels and the two right ones for each zoom, by the
// client height H = 500: big 350, small 50, default 200 and 100; right H2 = H - 100.
TEST_F(QorVOptDrawTest, ZoomButtonsShareTheHeightAndFlipTheirGlyph)
{
    // The expected heights assume a 700 x 500 client area; h2 is the height left for the right
    // column above the button panel.
    ASSERT_EQ(Center->ClientWidth(), 700);
    ASSERT_EQ(Center->ClientHeight(), 500);
    const int buttons = Center->ButtonPanel->Height();
    const int h2 = 500 - buttons;
    // Each row gives the button clicked (none for the first layout), the heights of the four left
    // panels from top to bottom, and those of FieldsPanel and VarPanel, which are one pixel less
    // than their share so VarPanel starts one pixel below FieldsPanel.
    const struct {
        TSpeedButton* Button;
        int Heights[4];
        int Right[2];
    } table[] = {
        {nullptr, {200, 99, 99, 99}, {int(Round(0.5 * h2)) - 1, int(Round(0.5 * h2)) - 1}},
        {Center->DataSourceZoom, {350, 49, 49, 49}, {int(Round(0.5 * h2)) - 1, int(Round(0.5 * h2)) - 1}},
        {Center->TotalZoom, {50, 49, 349, 49}, {int(Round(0.5 * h2)) - 1, int(Round(0.5 * h2)) - 1}},
        {Center->FieldZoom, {50, 49, 349, 49}, {int(Round(0.9 * h2)) - 1, int(Round(0.1 * h2)) - 1}},
        {Center->VarZoom, {50, 49, 349, 49}, {int(Round(0.1 * h2)) - 1, int(Round(0.9 * h2)) - 1}},
        // Pressing the zoomed panel's button again restores the default split.
        {Center->VarZoom, {50, 49, 349, 49}, {int(Round(0.5 * h2)) - 1, int(Round(0.5 * h2)) - 1}},
        {Center->TotalZoom, {200, 99, 99, 99}, {int(Round(0.5 * h2)) - 1, int(Round(0.5 * h2)) - 1}},
    };
    // Rows run in order and clicks add up: after TotalZoom, the field and variable zooms change
    // only the right column, so the left heights stay at the total split.
    for (const auto& row : table) {
        if (row.Button)
            row.Button->Click();
        const TPanel* panels[] = {Center->DataSourcePanel, Center->ExprPanel, Center->totalpanel, Center->DBVarPanel};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(panels[i]->Height(), row.Heights[i])
                << (row.Button ? row.Button->Name().toStdString() : "none") << " " << i;
        // ExprPanel starts right under DataSourcePanel.
        EXPECT_EQ(Center->ExprPanel->Top(), row.Heights[0]);
        EXPECT_EQ(Center->FieldsPanel->Height(), row.Right[0]);
        EXPECT_EQ(Center->VarPanel->Height(), row.Right[1]);
        EXPECT_EQ(Center->VarPanel->Top(), row.Right[0] + 1);
    }
    // The last TotalZoom click restored the default, so no total zoom is on; clicking ExprZoom
    // then gives it a glyph of the same width as ZOOMOUT's.
    EXPECT_FALSE(Center->TotalZoomed());
    Center->ExprZoom->Click();
    EXPECT_TRUE(Center->ExprZoomed());
    EXPECT_EQ(Center->ExprZoom->Glyph()->Width(), Center->ZOOMOUT->Glyph()->Width());
    // The left column takes 490 of the 700 pixels, its zoom button 20 inside its right edge, and
    // ButtonPanel the last 209 pixels after a one-pixel gap, at the bottom.
    EXPECT_EQ(Center->DataSourcePanel->Width(), 490);
    EXPECT_EQ(Center->DataSourceZoom->Left(), 470);
    EXPECT_EQ(Center->ButtonPanel->Left(), 490);
    EXPECT_EQ(Center->ButtonPanel->Width(), 209);
    EXPECT_EQ(Center->ButtonPanel->Top(), 500 - buttons);
}

TEST_F(QorVOptDrawTest, LayoutRoundsHalvesToEven)
{
    // With a 100-pixel button panel, heights 445 and 447 leave 345 and 347 for the right column.
    ASSERT_EQ(Center->ButtonPanel->Height(), 100);
    // The right column splits H - 100 in halves: 172.5 goes down to 172, 173.5 up to 174.
    const struct {
        int Height;
        int Guides;
        int Fields;
    } table[] = {{445, 178, 172}, {447, 179, 174}};
    for (const auto& row : table) {
        Center->SetClientHeight(row.Height);
        // FormResize is called directly so the new client height is laid out.
        Center->FormResize(Center);
        EXPECT_EQ(Center->DataSourcePanel->Height(), row.Guides) << row.Height;
        EXPECT_EQ(Center->FieldsPanel->Height(), row.Fields - 1) << row.Height;
        EXPECT_EQ(Center->VarPanel->Top(), row.Fields) << row.Height;
    }
}

TEST_F(QorVOptDrawTest, GuideHeaderCaptionsFollowTheColumns)
{
    Center->RefreshLists();
    TStringGrid* grid = Center->DataSourceList;
    // Column 0 holds the check box and column 2 the level, and column 1 takes the grid width less
    // 190; the captions sit at 5, 35 and 35 plus column 1's width.
    EXPECT_EQ(grid->ColWidths(0), 30);
    EXPECT_EQ(grid->ColWidths(1), grid->Width() - 190);
    EXPECT_EQ(grid->ColWidths(2), 150);
    EXPECT_EQ(Center->AutoLabel->Left(), 5);
    EXPECT_EQ(Center->DataSourceLabel->Left(), 35);
    EXPECT_EQ(Center->LevelLabel->Left(), 35 + grid->ColWidths(1));

    // No guides: one empty row and the captions at the pixels-per-inch offset.
    Guide->SetParent(nullptr);
    Free(Guide);
    Center->RefreshLists();
    // With no guides the grid keeps one blank row, both field lists are empty and the captions
    // move to offsets based on PixelsPerInch, which the fixture sets to 96.
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->Cells(1, 0), QString());
    EXPECT_EQ(Rows(Center->flist), QString());
    EXPECT_EQ(Rows(Center->clist), QString());
    EXPECT_EQ(Center->DataSourceLabel->Left(), Center->PixelsPerInch());
    EXPECT_EQ(Center->LevelLabel->Left(), Center->PixelsPerInch() + grid->Width() + 20);
}

} // namespace
