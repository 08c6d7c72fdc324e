#include "output/KemMemoU.h"

#include "platform/rtl/Encodings.h"

#include <gtest/gtest.h>

namespace {

class KemMemoTest : public testing::Test {
protected:
    void SetUp() override
    {
        TFont font;
        font.SetName("Liberation Sans");
        font.SetSize(10);
        Memo.SetFont(&font);
        Memo.SetPixelsPerInch(96);
        Memo.SetWidth(200);
    }
    void Load(const QString& text, TEncoding encoding = TEncoding::Unicode)
    {
        TMemoryStream stream;
        QByteArray bytes = EncodingPreamble(encoding) + EncodeText(text, encoding);
        stream.Write(bytes.constData(), bytes.size());
        Memo.SetMemoStream(&stream);
    }
    QStringList Lines()
    {
        Memo.UpdateMemo();
        QStringList lines;
        for (int i = 0; i < Memo.MemoLines(); ++i)
            lines.append(Memo.MemoStrings()->Strings(i));
        return lines;
    }
    TKemMemo Memo;
};

TEST_F(KemMemoTest, EmptyTextHasNoLines)
{
    Load("");
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_EQ(Memo.PrintHeight(), 0);
    EXPECT_TRUE(Memo.Print(0, 0).empty());
}

TEST_F(KemMemoTest, TextIsUtf16AfterAMarkElseAnsi)
{
    Load(u"caf\u00e9 \u20ac"_qs, TEncoding::Unicode);
    EXPECT_EQ(Lines(), QStringList{u"caf\u00e9 \u20ac"_qs});
    Load(u"caf\u00e9 \u20ac"_qs, TEncoding::Ansi);
    EXPECT_EQ(Lines(), QStringList{u"caf\u00e9 \u20ac"_qs});
}

TEST_F(KemMemoTest, BlankLineSuppression)
{
    const QString text = "\r\n\r\na\r\n\r\nb\r\n\r\n";
    struct TCase { bool Blank, White; QStringList Lines; };
    const std::vector<TCase> cases{
        {false, false, {"", "", "a", "", "b", ""}},
        {false, true, {"a", "", "b"}},
        {true, false, {"a", "b"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Blank << c.White);
        Memo.SetSuppressBlankLines(c.Blank);
        Memo.SetSuppressWhiteSpace(c.White);
        Load(text);
        EXPECT_EQ(Lines(), c.Lines);
    }
}

TEST_F(KemMemoTest, WrapTextOffKeepsTheFirstLine)
{
    Load("many words that wrap over several lines of a narrow memo surely");
    Memo.UpdateMemo();
    ASSERT_GT(Memo.MemoLines(), 2);
    Memo.SetWrapText(false);
    Memo.UpdateMemo();
    EXPECT_EQ(Memo.MemoLines(), 1);
}

TEST_F(KemMemoTest, LineHeightFollowsTheFontAndPercent)
{
    Load("x");
    Memo.UpdateMemo();
    int natural = Memo.LineHeight();
    EXPECT_GT(natural, 10);
    Memo.SetWrapHeightPercent(150);
    Memo.UpdateMemo();
    EXPECT_EQ(Memo.LineHeight(), (natural * 150 + 50) / 100);
    Memo.SetPixelsPerInch(192);
    Memo.SetWrapHeightPercent(100);
    Memo.UpdateMemo();
    EXPECT_NEAR(Memo.LineHeight(), 2 * natural, 1);
}

TEST_F(KemMemoTest, TabPartsStartAtHalfInchStops)
{
    Memo.ParseString("a\tb");
    ASSERT_EQ(Memo.Parts()->Count(), 2);
    auto part = [&](int i) { return static_cast<TKemTabStringPos*>(Memo.Parts()->Items(i)); };
    EXPECT_EQ(part(0)->Pos, 0);
    EXPECT_EQ(part(1)->Pos, 48);
    // A first part between 48 and 95 pixels wide moves the next one to 96.
    QString wide = "a";
    do {
        wide += "a";
        Memo.ParseString(wide);
    } while (part(0)->Width < 48);
    ASSERT_LT(part(0)->Width, 96);
    Memo.ParseString(wide + "\tb");
    EXPECT_EQ(part(1)->Pos, 96);
    EXPECT_EQ(part(1)->Text, "b");
}

TEST_F(KemMemoTest, JustifiedLinesExceptParagraphEnds)
{
    Memo.SetMemoAlignment(maJustify);
    Load("several words that wrap over more than one line here\nsecond paragraph with enough words to wrap too");
    Memo.UpdateMemo();
    ASSERT_GE(Memo.MemoLines(), 4);
    const auto& ends = Memo.CarriageReturns();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.back(), Memo.MemoLines() - 1);
    for (bool last : {false, true}) {
        Memo.SetJustifyLastLine(last);
        for (int i = 0; i < Memo.MemoLines(); ++i) {
            SCOPED_TRACE(i);
            auto out = Memo.PrintLine(Memo.MemoStrings()->Strings(i), Bounds(0, 0, 200, 10), i);
            ASSERT_EQ(out.size(), 1u);
            bool spread = !out[0].EndParagraph;
            bool expected = i == Memo.MemoLines() - 1 ? last : i != ends.front();
            EXPECT_EQ(spread, expected);
        }
    }
}

TEST_F(KemMemoTest, PrintCoversTheRange)
{
    Load("1\r\n2\r\n3\r\n4\r\n5");
    Memo.UpdateMemo();
    const int h = Memo.LineHeight();
    struct TCase { int Begin, End; QStringList Texts; int Height; };
    const std::vector<TCase> cases{
        {-1, -1, {"1", "2", "3", "4", "5"}, 5 * h},
        {1, 2, {"2", "3"}, 2 * h},
        {3, 99, {"4", "5"}, 2 * h},
    };
    for (const TCase& c : cases) {
        Memo.SetRangeBegin(c.Begin);
        Memo.SetRangeEnd(c.End);
        auto out = Memo.Print(10, 20);
        QStringList texts;
        for (size_t i = 0; i < out.size(); ++i) {
            texts.append(out[i].Text);
            EXPECT_EQ(out[i].Y, 20 + int(i) * h);
            EXPECT_EQ(out[i].X, 10);
        }
        EXPECT_EQ(texts, c.Texts);
        EXPECT_EQ(Memo.PrintHeight(), c.Height);
    }
    Memo.SetMemoAlignment(maRight);
    Memo.SetTextDriverCompatibility(true);
    Memo.SetRangeBegin(0);
    Memo.SetRangeEnd(0);
    auto out = Memo.Print(0, 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_FALSE(out[0].Justify);
    EXPECT_EQ(out[0].TextAlign, UINT(TA_RIGHT));
    EXPECT_EQ(out[0].X, 200); // right edge of the memo
}

} // namespace
