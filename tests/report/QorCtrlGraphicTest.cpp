/*
 * Tests the graphic labels (check marks, lines, shapes, custom drawing, images and dividers) by
 * printing them onto the page's recording canvas or painting them in the designer, then comparing
 * the recorded device calls. Bars are the recorded filled rectangles, lines are the MoveToEx and
 * LineTo calls, and figures are Rectangle, Ellipse and RoundRect calls; pen and brush selections
 * are read from the SelectObject calls before them. Other tests write the labels to rich text, and
 * one streams the whole form to text and reads it back. Cases that create the Flag variable inside
 * a loop find it by name and free it with the label at the end of each case, so every case starts
 * without one.
 */
#include "tests/report/QorPrintFixture.h"

#include "platform/classes/Streaming.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/graphics/Picture.h"
#include "report/QorRtf.h"
#include "report/QorVar.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Labels at 10, 5 on the detail band: printed at the page's position 48, 48 their
// rectangle starts at 58, 53.
class QorCtrlGraphic : public QorPrintTest {
protected:
    // A boolean variable of the page holding value.
    TQorVar* BoolVar(bool value)
    {
        // The variable belongs to the page and is named Flag, so the tests can later look it up
        // with FindComponent and free it by that name.
        auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("Flag"));
        var->SetUpdateLevel(Parts.Detail->Updatelevel());
        var->SetDataType(dtypeBoolean);
        // Initialize comes before SetAsBoolean, so the value set afterwards is the one the label
        // reads when it prints.
        var->Initialize();
        var->SetAsBoolean(value);
        return var;
    }

    // The property lines of one component's block in a form text.
    static QString Block(const QString& text, const QString& name)
    {
        // Returns the trimmed lines between "object name:" and the "end" at the same depth; if no
        // such object exists, the result is empty.
        const QStringList lines = text.split(QLatin1Char('\n'));
        QStringList block;
        qsizetype indent = -1;
        for (const QString& line : lines) {
            // The depth is the whitespace that trimming removes, so a nested object's "end", which
            // sits deeper, does not close the block. For example, "  object Check1:
            // TQorCheckLabel" has depth 2, and only a later "  end" of depth 2 stops the
            // collection.
            const qsizetype depth = line.size() - line.trimmed().size();
            if (indent < 0) {
                // Until the object's header is found, every line is skipped, and the header line
                // itself is not part of the block.
                if (line.trimmed().startsWith(QStringLiteral("object %1:").arg(name)))
                    indent = depth;
                continue;
            }
            if (depth == indent && line.trimmed() == QLatin1String("end"))
                break;
            block << line.trimmed();
        }
        return block.join(QLatin1Char('\n'));
    }

    // The last call starting with prefix before the call named by before.
    QString LastBefore(const QString& prefix, const QString& before) const
    {
        // Walks the calls in recorded order and remembers the latest prefix match. For example,
        // SelectObject(BRUSH(...)) followed by Rectangle(...) yields the brush selection that was
        // active for the rectangle.
        const QStringList calls = Dc.Calls();
        QString last;
        for (const QString& call : calls) {
            if (call == before)
                return last;
            if (call.startsWith(prefix))
                last = call;
        }
        // If the call named by before never occurs, the result is a readable "no ..." text, so the
        // expectation fails with the missing call's name instead of an empty string.
        return QStringLiteral("no %1").arg(before);
    }

    // The lines drawn: MoveToEx and LineTo calls.
    QStringList Lines() const { return Calls({QStringLiteral("MoveToEx("), QStringLiteral("LineTo(")}); }
};

// --- check label ---

TEST_F(QorCtrlGraphic, CheckLabelIsMarkedByItsVariableOrWithoutOne)
{
    // These are the expected strokes for a 12 x 12 label whose printed rectangle starts at 58, 53.
    // The cross has two strokes and the check has one polyline of three points.
    const QStringList cross = {"MoveToEx(60,55)", "LineTo(69,64)", "MoveToEx(69,55)", "LineTo(60,64)"};
    const QStringList check = {"MoveToEx(69,55)", "LineTo(64,64)", "LineTo(62,59)"};
    struct Case {
        const char* what;
        int variable; // -1: none, else its value
        TQorCheckStyle style;
        QStringList lines;
    } cases[] = {
        {"no variable", -1, csCross, cross},
        {"true", 1, csCross, cross},
        {"true, check style", 1, csCheck, check},
        {"false", 0, csCross, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* label = MakeLabel<TQorCheckLabel>(Parts.Detail, "Check1", 10, 5, 12, 12);
        label->SetCheckStyle(c.style);
        label->Pen()->SetColor(clRed);
        label->Pen()->SetWidth(2);
        label->SetBorderType(btSingle);
        // The label is bound only when the case asks for a variable; an unbound label is marked
        // like a true one.
        if (c.variable >= 0)
            label->SetVariable(BoolVar(c.variable == 1));
        Dc.Clear();
        label->Print(Page, 100);
        EXPECT_EQ(Lines(), c.lines);
        // The mark in the pen's colour and width; the border follows it.
        EXPECT_EQ(Calls({QStringLiteral("SelectObject(PEN(0,2,")}).size(), c.lines.isEmpty() ? 0 : 1);
        // The single border always gives four bars. The first is its top edge in black, so it is
        // not drawn in the red pen of the mark.
        EXPECT_EQ(Bars().size(), 4);
        EXPECT_EQ(Bars().front(), QStringLiteral("58,53,71,54 RGB(0,0,0)"));
        Free(label);
        // The Flag variable is freed by name so the next case's BoolVar starts fresh.
        if (TComponent* var = Form->FindComponent(QStringLiteral("Flag")))
            Free(var);
    }
}

// Each case builds its own form and report, so the variable starts uninitialized every time.
TEST_F(QorCtrlGraphic, CheckLabelInTheDesignerShowsTheVariableOnlyWhenItIsActive)
{
    struct Case {
        const char* what;
        bool active;
        bool value;
        bool marked;
    } cases[] = {
        {"active and true", true, true, true},
        {"active and false", true, false, false},
        // An inactive variable has no value to show: the mark stands for it.
        {"inactive", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormPtr form = NewForm(true);
        TReportParts parts = MakeReport(form.get());
        auto* var = Make<TQorVar>(form.get(), parts.Page, QStringLiteral("Flag"));
        var->SetDataType(dtypeBoolean);
        var->SetActive(c.active);
        auto* label = Make<TQorCheckLabel>(form.get(), parts.Detail, QStringLiteral("Check1"));
        label->SetVariable(var);
        // Until the first paint the variable is not initialized, so SetAsBoolean could not give it
        // a value yet.
        ASSERT_FALSE(var->Initialized());
        if (c.active) {
            // Painting initializes the variable on demand; the value is set afterwards.
            label->PaintTo(Dc.DC);
            ASSERT_TRUE(var->Initialized());
            var->SetAsBoolean(c.value);
        }
        Dc.Clear();
        label->PaintTo(Dc.DC);
        // Painted in the control's own coordinates, the mark shows up as a stroke ending at 10,
        // 10. Finding that stroke counts as marked. An inactive variable still gets the mark even
        // though its value is false.
        EXPECT_EQ(!Lines().filter(QStringLiteral("LineTo(10,10)")).isEmpty(), c.marked)
            << qPrintable(Lines().join(' '));
    }
}

TEST_F(QorCtrlGraphic, CheckLabelWritesYOrNAndNothingWithoutAVariable)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* what;
        int variable; // -1: none
        bool rtfPrint;
        const char* text; // null: nothing written
    } cases[] = {
        {"true", 1, true, "Y"},
        {"false", 0, true, "N"},
        {"no variable", -1, true, nullptr},
        {"rich text off", 1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes into a fresh writer on the same file name in the temporary folder.
        TQorRtfFile rtf(folder.filePath(QStringLiteral("check.rtf")));
        auto* label = MakeLabel<TQorCheckLabel>(Parts.Detail, "Check1", 10, 5, 12, 12);
        label->Font()->SetStyle({fsUnderline});
        label->SetRtfPrint(c.rtfPrint);
        if (c.variable >= 0)
            label->SetVariable(BoolVar(c.variable == 1));
        int events = 0;
        label->SetOnBeforePrint(TQorLabelPrintEvent([&](TQorLabel*) { ++events; }));
        label->StartPrint();
        // The stream size is noted after StartPrint, so only what PrintTab and PrintRtf write is
        // compared.
        const qsizetype start = rtf.Stream().size();
        label->PrintTab(Page, &rtf, 0);
        label->PrintRtf(Page, &rtf, 0);
        const QString body = QString::fromLatin1(rtf.Stream().mid(start));
        EXPECT_TRUE(label->EndPrint());
        // Without a variable, or with RtfPrint off, neither call writes anything and OnBeforePrint
        // never fires.
        if (!c.text) {
            EXPECT_EQ(body, QString());
            EXPECT_EQ(events, 0);
        } else {
            // Its own tab stop at 10 pixels = 150 twips, a tab without underline, then
            // the value in the label's font.
            const qsizetype tab = body.indexOf(QStringLiteral("\\tx150 "));
            const qsizetype tabChar = body.indexOf(QStringLiteral("\\tab "));
            const qsizetype underline = body.indexOf(QStringLiteral("\\ul"));
            EXPECT_TRUE(tab >= 0 && tab < tabChar && tabChar < underline) << qPrintable(body);
            // A true variable ends the output with Y and a false one with N.
            EXPECT_TRUE(body.endsWith(QLatin1String(c.text))) << qPrintable(body);
            EXPECT_EQ(events, 1);
        }
        Free(label);
        if (TComponent* var = Form->FindComponent(QStringLiteral("Flag")))
            Free(var);
    }
}

// --- line ---

TEST_F(QorCtrlGraphic, StraightLinesAreBarsInThePensColourAndDiagonalsPenStrokes)
{
    // The label is 65 x 17: its rectangle is 58, 53, 123, 70.
    struct Case {
        // Each case sets the line type, both alignments and the pen width, and lists the expected
        // bars and pen strokes.
        TQorLineType type;
        TQorVerticalAlign vertical;
        TQorHorizontalAlign horizontal;
        int width;
        QStringList bars;
        QStringList lines;
    } cases[] = {
        {ltHorizontal, laBottom, laLeft, 1, {"58,69,124,70 RGB(255,0,0)"}, {}},
        {ltHorizontal, laTop, laLeft, 3, {"58,53,124,56 RGB(255,0,0)"}, {}},
        {ltHorizontal, laMiddle, laLeft, 2, {"58,61,124,63 RGB(255,0,0)"}, {}},
        {ltHorizontal, laCenterVert, laLeft, 2, {"58,61,124,63 RGB(255,0,0)"}, {}},
        {ltVertical, laBottom, laLeft, 1, {"58,53,59,71 RGB(255,0,0)"}, {}},
        {ltVertical, laBottom, laCenter, 2, {"90,53,92,71 RGB(255,0,0)"}, {}},
        {ltVertical, laBottom, laRight, 3, {"120,53,123,71 RGB(255,0,0)"}, {}},
        // Without width only the border prints.
        {ltVertical, laBottom, laLeft, 0, {"58,70,124,71 RGB(0,0,0)"}, {}},
        {ltDiagonalLeft, laBottom, laLeft, 2, {}, {"MoveToEx(58,53)", "LineTo(123,70)"}},
        {ltDiagonalRight, laBottom, laLeft, 2, {}, {"MoveToEx(123,53)", "LineTo(58,70)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", vertical " << c.vertical << ", horizontal "
                                        << c.horizontal << ", width " << c.width);
        auto* line = MakeLabel<TQorLine>(Parts.Detail, "Line1", 10, 5, 65, 17);
        line->SetLineType(c.type);
        line->SetAlignVertical(c.vertical);
        line->SetAlignHorizontal(c.horizontal);
        line->Pen()->SetColor(clRed);
        line->Pen()->SetWidth(c.width);
        // A line without width draws nothing itself, so an underline border is set to show that
        // only the border bar is printed.
        if (c.width == 0)
            line->SetBorderType(btUnderLine);
        Dc.Clear();
        line->Print(Page, 100);
        EXPECT_EQ(Bars(), c.bars);
        EXPECT_EQ(Lines(), c.lines);
        if (!c.lines.isEmpty()) {
            // A diagonal is drawn with the pen the label has: width 2 in red.
            EXPECT_EQ(Calls({QStringLiteral("SelectObject(PEN(")}).last(),
                QStringLiteral("SelectObject(PEN(0,2,RGB(255,0,0)))"));
        }
        Free(line);
    }
}

// --- shape ---

TEST_F(QorCtrlGraphic, ShapesLieInsideThePenAndCirclesAndSquaresAreCentred)
{
    // A 40 x 20 label: its rectangle is 58, 53, 98, 73 when printed, 0, 0, 39, 19 when
    // painted.
    struct Case {
        // Each case gives a shape type, a pen width and whether it is painted in the designer
        // rather than printed.
        TQorShapeType type;
        int width;
        bool design;
        const char* figure;
    } cases[] = {
        // A 20 x 20 square, 10 pixels in from the left.
        {sstSquare, 1, false, "Rectangle(68,53,88,73)"},
        {sstRectangle, 1, false, "Rectangle(58,53,98,73)"},
        {sstCircle, 1, false, "Ellipse(68,53,88,73)"},
        {sstEllipse, 1, false, "Ellipse(58,53,98,73)"},
        {sstRoundRect, 1, false, "RoundRect(58,53,98,73,5,5)"},
        {sstRoundSquare, 1, false, "RoundRect(68,53,88,73,5,5)"},
        // A pen 3 wide: offset 1, figure 38 x 18.
        {sstEllipse, 3, false, "Ellipse(59,54,97,72)"},
        {sstSquare, 3, false, "Rectangle(69,54,87,72)"},
        {sstRoundRect, 3, false, "RoundRect(59,54,97,72,4,4)"},
        // The designer's rectangles end one pixel short.
        {sstRectangle, 1, true, "Rectangle(0,0,38,18)"},
        {sstSquare, 1, true, "Rectangle(10,0,29,19)"},
        {sstCircle, 1, true, "Ellipse(10,0,30,20)"},
    };
    // Pen width and colour differ from the brush colour, so each can be traced in the SelectObject
    // calls.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << c.type << ", pen " << c.width << (c.design ? ", painted" : ""));
        auto* shape = MakeLabel<TQorShape>(Parts.Detail, "Shape1", 10, 5, 40, 20);
        shape->SetShapeType(c.type);
        shape->Pen()->SetWidth(c.width);
        shape->Pen()->SetColor(clBlue);
        shape->Brush()->SetColor(clLime);
        Dc.Clear();
        if (c.design)
            shape->PaintTo(Dc.DC);
        else
            shape->Print(Page, 100);
        // Exactly one figure call is expected for each shape.
        const QStringList figures
            = Calls({QStringLiteral("Rectangle("), QStringLiteral("Ellipse("), QStringLiteral("RoundRect(")});
        EXPECT_EQ(figures, QStringList{c.figure});
        // Filled with the label's brush, outlined with its pen; no border.
        EXPECT_EQ(LastBefore(QStringLiteral("SelectObject(BRUSH("), c.figure),
            QStringLiteral("SelectObject(BRUSH(0,RGB(0,255,0),0))"));
        EXPECT_EQ(LastBefore(QStringLiteral("SelectObject(PEN("), c.figure),
            QStringLiteral("SelectObject(PEN(0,%1,RGB(0,0,255)))").arg(c.width));
        // No line calls appear, which shows that no border strokes are drawn around the shape.
        EXPECT_TRUE(Lines().isEmpty());
        Free(shape);
    }
}

// --- custom ---

TEST_F(QorCtrlGraphic, CustomLabelDrawsThroughOnDrawBetweenBackgroundAndBorder)
{
    // The label is opaque and yellow, so its background shows up as a bar before whatever the
    // handler draws.
    auto* label = MakeLabel<TQorCustomLabel>(Parts.Detail, "Custom1", 10, 5, 65, 17);
    label->SetTransparent(false);
    label->SetColor(clYellow);
    label->SetBorderType(btUnderLine);
    struct TCall {
        TQorLabel* Label;
        TObject* Canvas;
        TRect Rect;
    };
    std::vector<TCall> calls;
    // The handler records what it receives and fills a 4 x 4 red square one pixel inside the
    // rectangle it is given. A failed ASSERT_NE returns from the lambda only.
    label->SetOnDraw(TQorOnDrawEvent([&](TQorLabel* lb, TObject* canvas, TRect rect) {
        calls.push_back({lb, canvas, rect});
        auto* kem = dynamic_cast<TKemCanvas*>(canvas);
        ASSERT_NE(kem, nullptr);
        kem->Brush()->SetColor(clRed);
        kem->Brush()->SetStyle(bsSolid);
        kem->FillRect(Rect(rect.left + 1, rect.top + 1, rect.left + 5, rect.top + 5));
    }));
    label->Print(Page, 100);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Label, label);
    EXPECT_EQ(calls[0].Canvas, &Canvas());
    // The bars come in this order: the yellow background, the handler's square at 59, 54, 63, 58,
    // then the black underline. So the handler runs after the background and before the border.
    EXPECT_EQ(calls[0].Rect, Rect(58, 53, 123, 70));
    EXPECT_EQ(
        Bars(), QStringList({"58,53,123,70 RGB(255,255,0)", "59,54,63,58 RGB(255,0,0)", "58,70,124,71 RGB(0,0,0)"}));

    // In the designer the handler draws on a canvas of the control's own device context.
    Dc.Clear();
    label->PaintTo(Dc.DC);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[1].Canvas, &Canvas());
    // In the designer the rectangle starts at 0, 0 and ends one pixel inside the 65 x 17 size.
    EXPECT_EQ(calls[1].Rect, Rect(0, 0, 64, 16));
    EXPECT_TRUE(Bars().contains(QStringLiteral("1,1,5,5 RGB(255,0,0)"))) << qPrintable(Bars().join(' '));
}

TEST_F(QorCtrlGraphic, CustomLabelPassesOnTheHandlersException)
{
    auto* label = MakeLabel<TQorCustomLabel>(Parts.Detail, "Custom1", 10, 5, 65, 17);
    label->SetOnDraw(TQorOnDrawEvent([](TQorLabel*, TObject*, TRect) { throw Exception(QStringLiteral("no ink")); }));
    // Print lets the handler's exception through with its message unchanged.
    try {
        label->Print(Page, 100);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no ink"));
    }
    // Even after the throw, EndPrint reports that the label has finished.
    EXPECT_TRUE(label->EndPrint());
    // Without a handler only background and border print.
    label->SetOnDraw(nullptr);
    label->SetBorderType(btSingle);
    Dc.Clear();
    label->Print(Page, 100);
    // The four bars are the single border's edges; no handler output is recorded.
    EXPECT_EQ(Bars().size(), 4);
}

// --- rich text and variables ---

TEST_F(QorCtrlGraphic, GraphicLabelsAreAbsentFromRichText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TQorRtfFile rtf(folder.filePath(QStringLiteral("graphic.rtf")));
    // What the writer holds before any label: the opening of its first paragraph.
    const QByteArray before = rtf.Stream();
    const std::vector<TQorLabel*> labels = {
        MakeLabel<TQorLine>(Parts.Detail, "Line1", 0, 0, 20, 10),
        MakeLabel<TQorShape>(Parts.Detail, "Shape1", 20, 0, 20, 10),
        MakeLabel<TQorImageLabel>(Parts.Detail, "Image1", 40, 0, 20, 10),
        MakeLabel<TQorVerticalDivider>(Parts.Detail, "Divider1", 60, 0, 20, 10),
        MakeLabel<TQorCustomLabel>(Parts.Detail, "Custom1", 80, 0, 20, 10),
    };
    for (TQorLabel* label : labels) {
        SCOPED_TRACE(qPrintable(label->Name()));
        // Right after StartPrint each label still has something to print, so the absence of output
        // is not simply because it had already finished.
        label->StartPrint();
        ASSERT_FALSE(label->EndPrint());
        label->PrintTab(Page, &rtf, 0);
        label->PrintRtf(Page, &rtf, 0);
        EXPECT_TRUE(label->EndPrint());
    }
    // The whole stream is compared, so even a lone tab stop written by any label would fail the
    // test.
    EXPECT_EQ(rtf.Stream(), before) << "no label wrote anything";
}

TEST_F(QorCtrlGraphic, BoundLabelsNameTheirVariableAndDropItWhenItGoes)
{
    // The check label and the image label show a placeholder until they are bound, and afterwards
    // the variable's name.
    auto* check = MakeLabel<TQorCheckLabel>(Parts.Detail, "Check1", 0, 0, 12, 12);
    auto* image = MakeLabel<TQorImageLabel>(Parts.Detail, "Image1", 20, 0, 12, 12);
    EXPECT_EQ(check->DisplayText(), QStringLiteral("Fill in variable."));
    EXPECT_EQ(image->DisplayText(), QStringLiteral("Fill in variable."));
    TQorVar* var = BoolVar(true);
    check->SetVariable(var);
    image->SetVariable(var);
    EXPECT_EQ(check->DisplayText(), QStringLiteral("Flag"));
    EXPECT_EQ(image->DisplayText(), QStringLiteral("Flag"));
    // Freeing the variable unbinds both labels that refer to it, and the placeholder returns.
    Free(var);
    EXPECT_EQ(check->Variable(), nullptr);
    EXPECT_EQ(image->Variable(), nullptr);
    EXPECT_EQ(check->DisplayText(), QStringLiteral("Fill in variable."));
}

// --- streaming ---

TEST_F(QorCtrlGraphic, DefaultsAreNotWrittenAndEveryPropertyReadsBack)
{
    // These property names must stay out of the form text while they hold their defaults and must
    // appear once they are changed.
    const QStringList defaults = {"CheckStyle", "Transparent", "ParentColor", "BorderType", "Shade", "LineType",
        "AlignVertical", "AlignHorizontal", "ShapeType", "Center", "KeepAspect", "KeepBorderAspect", "Stretch",
        "DividerWidth", "DividerColor", "Picture", "Variable"};
    const std::vector<TQorLabel*> labels = {
        MakeLabel<TQorCheckLabel>(Parts.Detail, "Check1", 0, 0, 12, 12),
        MakeLabel<TQorLine>(Parts.Detail, "Line1", 0, 0, 20, 10),
        MakeLabel<TQorShape>(Parts.Detail, "Shape1", 20, 0, 20, 10),
        MakeLabel<TQorImageLabel>(Parts.Detail, "Image1", 40, 0, 20, 10),
        MakeLabel<TQorVerticalDivider>(Parts.Detail, "Divider1", 60, 0, 20, 10),
        MakeLabel<TQorCustomLabel>(Parts.Detail, "Custom1", 80, 0, 20, 10),
    };
    // Every property line of the six labels.
    auto written = [&](const QString& text) {
        QStringList lines;
        for (const TQorLabel* label : labels)
            lines << Block(text, label->Name()).split(QLatin1Char('\n'));
        return lines;
    };
    // A name counts as written when it appears as an assignment or as the start of a dotted
    // sub-property line.
    auto mentions = [](const QStringList& lines, const QString& name) {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(name + QStringLiteral(" =")) || line.startsWith(name + QLatin1Char('.'));
        });
    };
    // First pass: the freshly made labels are all at their defaults, so none of the names may
    // appear.
    QString text = WriteComponentText(Form.get());
    for (const QString& name : defaults)
        EXPECT_FALSE(mentions(written(text), name)) << qPrintable(name) << "\n" << qPrintable(text);

    // Every listed property is moved away from its default on at least one of the six labels.
    auto* check = As<TQorCheckLabel>(labels[0]);
    check->SetVariable(BoolVar(true));
    check->SetCheckStyle(csCheck);
    check->SetParentColor(false);
    check->SetColor(clAqua);
    check->SetTransparent(false);
    check->Pen()->SetWidth(3);
    check->SetBorderType(btSmall);
    check->SetShade(spLight);
    check->SetRow(2);
    auto* line = As<TQorLine>(labels[1]);
    line->SetLineType(ltDiagonalRight);
    line->Pen()->SetColor(clRed);
    line->SetAlignVertical(laTop);
    line->SetAlignHorizontal(laRight);
    auto* shape = As<TQorShape>(labels[2]);
    shape->SetShapeType(sstRoundSquare);
    shape->Brush()->SetColor(clLime);
    shape->Pen()->SetStyle(psDash);
    auto* image = As<TQorImageLabel>(labels[3]);
    image->SetVariable(check->Variable());
    // A 3 x 2 bitmap gives the picture a width that can be checked after reading it back.
    TBitmap bitmap(3, 2);
    TPicture picture;
    picture.SetGraphic(&bitmap);
    image->SetPicture(&picture);
    image->SetCenter(true);
    image->SetAspect(true);
    image->SetBorderAspect(true);
    image->SetStretch(true);
    image->SetBorderType(btUnderLine);
    auto* divider = As<TQorVerticalDivider>(labels[4]);
    divider->SetDividerWidth(3);
    divider->SetDividerColor(clNavy);
    auto* custom = As<TQorCustomLabel>(labels[5]);
    custom->SetTransparent(false);
    custom->SetBorderType(btSingle);
    custom->SetShade(spDark);

    // Second pass: each name must now appear in some label's block.
    text = WriteComponentText(Form.get());
    for (const QString& name : defaults)
        EXPECT_TRUE(mentions(written(text), name)) << qPrintable(name) << "\n" << qPrintable(text);
    TFormPtr read = ReadForm(text);
    // Reading the text back and writing it again must reproduce it exactly.
    EXPECT_EQ(WriteComponentText(read.get()).toStdString(), text.toStdString());
    auto* readImage = Find<TQorImageLabel>(read.get(), "Image1");
    ASSERT_NE(readImage->Picture()->Graphic(), nullptr);
    EXPECT_EQ(readImage->Picture()->Width(), 3);
    // The variable reference is resolved to the Flag variable of the read form.
    EXPECT_EQ(readImage->Variable(), Find<TQorVar>(read.get(), "Flag"));
    // A divider width of 3 reads back as a control 4 wide, the same as setting it directly.
    EXPECT_EQ(Find<TQorVerticalDivider>(read.get(), "Divider1")->Width(), 4);
}

} // namespace
