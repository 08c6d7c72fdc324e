#include "tests/report/QorPrintFixture.h"

#include "output/KemMemoU.h"
#include "platform/rtl/Numbers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Memo labels printed chunk by chunk onto the recording device. Lines print as plain
// text output (the page setup's text-driver compatibility), one call per line.
class QorCtrlMemo : public QorPrintTest {
protected:
    void SetUp() override
    {
        QorPrintTest::SetUp();
        Page->PageSetup()->SetTextDriverCompatibility(true);
    }

    // A stretching memo label at 10, top on the detail band whose lines are those of text.
    TQorTextLabel* Memo(const QString& text, int top = 0, int height = 10)
    {
        auto* label = MakeLabel<TQorTextLabel>(Parts.Detail, QStringLiteral("Memo"), 10, top, 200, height);
        label->SetCaption(text);
        label->SetWrapText(true);
        label->UpdateMemo();
        LineHeight = label->KemMemo()->LineHeight();
        return label;
    }

    static QString Numbered(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString::number(i);
        return lines.join(QLatin1Char('\n'));
    }

    // The lines drawn since the last call, as "text@y".
    QStringList Drawn()
    {
        static const QRegularExpression text(QStringLiteral("^TextOutW\\((-?\\d+),(-?\\d+),\"(.*)\"\\)$"));
        QStringList lines;
        for (const QString& call : Dc.Calls())
            if (auto m = text.match(call); m.hasMatch())
                lines << m.captured(3) + QLatin1Char('@') + m.captured(2);
        Dc.Clear();
        return lines;
    }

    // A line drawn at the k-th line position below top.
    QString At(const char* text, int top, int k) const
    {
        return QStringLiteral("%1@%2").arg(QLatin1String(text)).arg(top + k * LineHeight);
    }

    // Room for n lines below a chunk's top.
    int Room(int lines) const { return lines * LineHeight + 4; }

    int LineHeight = 0;
};

TEST_F(QorCtrlMemo, WithoutStretchAMemoIsCutToItsHeightButShowsALine)
{
    struct Case {
        const char* what;
        int lines; // the label's height in lines, beyond its margins
        int drawn;
    } cases[] = {
        {"three lines and a half", 3, 3},
        {"less than one line", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorTextLabel* label = Memo(Numbered(9), 5);
        label->SetStretch(false);
        label->SetHeight(Room(c.lines) + LineHeight / 2);
        QStringList expected;
        for (int k = 0; k < c.drawn; ++k)
            expected << At(QByteArray::number(k + 1).constData(), 55, k);
        label->StartPrint();
        EXPECT_EQ(label->SpendHeight(Page, 1000), 5 + label->Height());
        Dc.Clear();
        EXPECT_EQ(label->PrintHeight(Page, 1000, 0), 5 + label->Height());
        EXPECT_EQ(Drawn(), expected);
        EXPECT_TRUE(label->EndPrint());
        Free(label);
    }
}

TEST_F(QorCtrlMemo, StretchingChunksContinueWhereThePreviousStopped)
{
    TQorTextLabel* label = Memo(Numbered(9));
    label->StartPrint();
    Dc.Clear();
    struct Step {
        const char* what;
        int space;
        bool pageTop;
        int spent;
        int used;
        QStringList drawn;
        int dataRow;
    } steps[] = {
        // The first chunk starts at the label's top, the later ones a pixel below the band's.
        {"first chunk", Room(3), false, Room(3), Room(3), {At("1", 50, 0), At("2", 50, 1), At("3", 50, 2)}, 3},
        {"two lines more", Room(2), false, Room(2) + 1, Room(2), {At("4", 51, 0), At("5", 51, 1)}, 5},
        // No line fits: the chunk takes the room without printing, the rest goes on.
        {"no room", Room(1) - 1, false, 5, Room(1) - 1, {}, 5},
        // At the top of a page no page has more room: the line prints alone.
        {"no room at the top of a page", Room(1) - 1, true, Room(1) + 1, Room(1), {At("6", 51, 0)}, 6},
        {"the rest", Room(9), false, Room(3) + 1, Room(3), {At("7", 51, 0), At("8", 51, 1), At("9", 51, 2)}, 9},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Page->SetLastPagePos(s.pageTop ? Page->YPos() : 0);
        EXPECT_FALSE(label->EndPrint());
        EXPECT_EQ(label->SpendHeight(Page, s.space), s.spent);
        EXPECT_EQ(label->PrintHeight(Page, s.space, s.spent), s.used);
        EXPECT_EQ(Drawn(), s.drawn);
        EXPECT_EQ(label->DataRow(), s.dataRow);
    }
    EXPECT_TRUE(label->EndPrint());
}

TEST_F(QorCtrlMemo, TheDesignerShowsTheFirstLinesWhateverPrintedLast)
{
    TQorTextLabel* label = Memo(Numbered(9));
    label->SetHeight(Room(2));
    label->StartPrint();
    label->PrintHeight(Page, Room(3), 0);
    ASSERT_EQ(label->DataRow(), 3);
    Dc.Clear();
    label->PaintTo(Dc.DC);
    EXPECT_EQ(Drawn(), QStringList({At("1", 2, 0), At("2", 2, 1)}));
}

TEST_F(QorCtrlMemo, TheFirstChunkShowsALineAndTheDesignHeightAtLeast)
{
    TQorTextLabel* label = Memo(Numbered(3), 5, 4);
    label->StartPrint();
    // Room for the label's height but not for a line below its top: measured with the
    // line it will print.
    EXPECT_EQ(label->SpendHeight(Page, 5 + Room(1) - 1), 5 + Room(1));
    // Printed into no room at all, a label taller than a line.
    label->SetHeight(Room(1) + 20);
    EXPECT_EQ(label->PrintHeight(Page, 5, 0), 5 + Room(1) + 20);
    EXPECT_EQ(Drawn(), QStringList{At("1", 55, 0)});
    EXPECT_FALSE(label->EndPrint());
    EXPECT_FALSE(label->FirstTime());
}

TEST_F(QorCtrlMemo, SuppressWhiteSpaceStartsAContinuationWithItsNextLine)
{
    for (bool suppress : {true, false}) {
        SCOPED_TRACE(suppress);
        TQorTextLabel* label = Memo(QStringLiteral("a\nb\n\n\nc"));
        label->SetSuppressWhiteSpace(suppress);
        label->StartPrint();
        label->SpendHeight(Page, Room(2));
        label->PrintHeight(Page, Room(2), Room(2));
        EXPECT_EQ(Drawn(), QStringList({At("a", 50, 0), At("b", 50, 1)}));
        label->SpendHeight(Page, Room(1));
        label->PrintHeight(Page, Room(1), Room(1));
        EXPECT_EQ(Drawn(), suppress ? QStringList{"c@51"} : QStringList());
        EXPECT_EQ(label->DataRow(), suppress ? 5 : 3);
        EXPECT_EQ(label->EndPrint(), suppress);
        Free(label);
    }
}

TEST_F(QorCtrlMemo, WrapHeightPercentSpacesTheLines)
{
    TQorTextLabel* label = Memo(Numbered(2));
    const int natural = LineHeight;
    label->SetWrapHeightPercent(150);
    label->UpdateMemo();
    const int spaced = label->KemMemo()->LineHeight();
    EXPECT_EQ(spaced, MulDiv(natural, 150, 100));
    label->Print(Page, 1000);
    EXPECT_EQ(Drawn(), QStringList({"1@50", QStringLiteral("2@%1").arg(50 + spaced)}));
}

TEST_F(QorCtrlMemo, TheMemoTakesTheLabelsSettings)
{
    struct Case {
        TQorHorizontalAlign align;
        bool justify;
        TKemMemoAlignment memoAlign;
    } cases[] = {
        {laLeft, false, maLeft},
        {laCenter, false, maCenter},
        {laRight, false, maRight},
        {laRight, true, maJustify},
        {laLeft, true, maJustify},
    };
    TQorTextLabel* label = Memo(Numbered(2));
    label->SetBorderMargin(3);
    label->SetWrapHeightPercent(120);
    label->SetSuppressBlankLines(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.align << (c.justify ? " justified" : ""));
        label->SetAlignHorizontal(c.align);
        label->SetJustifyMemo(c.justify);
        label->UpdateMemo();
        const TKemMemo& memo = *label->KemMemo();
        EXPECT_EQ(memo.MemoAlignment(), c.memoAlign);
        EXPECT_EQ(memo.Width(), 200 - 6);
        EXPECT_EQ(memo.WrapHeightPercent(), 120);
        EXPECT_TRUE(memo.SuppressBlankLines());
        EXPECT_TRUE(memo.TextDriverCompatibility());
        EXPECT_EQ(memo.PixelsPerInch(), 96);
    }
}

TEST_F(QorCtrlMemo, AMemoVariableLabelPrintsTheVariablesText)
{
    auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("MemoVar"));
    var->SetDataType(dtypeMemo);
    var->Initialize();
    var->DataNow()->SetAsString(QStringLiteral("first\nsecond"));
    auto* label = MakeLabel<TQorvarlabel>(Parts.Detail, QStringLiteral("Memo"), 10, 0, 200, 10);
    label->SetCaption(QString());
    label->SetVariable(var);
    EXPECT_TRUE(label->IsMemo());
    label->SetWrapText(true);
    label->UpdateMemo();
    LineHeight = label->KemMemo()->LineHeight();
    Dc.Clear();
    label->Print(Page, 1000);
    EXPECT_EQ(Drawn(), QStringList({At("first", 50, 0), At("second", 50, 1)}));
}

} // namespace
