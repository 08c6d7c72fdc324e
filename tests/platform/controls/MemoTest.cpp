/*
 * Checks how a memo wraps and scrolls text in a fixed font on a 120 by 60 memo. It holds two
 * lines, and the second is long enough to wrap into several rows. The form owns the memo and is
 * destroyed in TearDown.
 */
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

struct TMemoTest : ::testing::Test {
    void SetUp() override
    {
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Memo = new TMemo(Form);
        Memo->SetParent(Form);
        Memo->SetParentFont(false);
        Memo->Font()->SetName(QStringLiteral("Liberation Sans"));
        Memo->Font()->SetHeight(-12);
        Memo->SetBounds(0, 0, 120, 60);
        Memo->Lines()->Add(QStringLiteral("General Tips"));
        Memo->Lines()->Add(QStringLiteral("Use drag and drop wherever you can, and right-click every list for its "
                                          "options; the window can be resized."));
    }
    void TearDown() override { DestroyObject(Form); }
    TForm* Form = nullptr;
    TMemo* Memo = nullptr;
};

TEST_F(TMemoTest, WrappedLinesFitTheWidthAndKeepEveryWord)
{
    Memo->SetScrollBars(ssVertical);
    Form->Show();
    // The client area loses a 4 pixel border and a 17 pixel vertical bar.
    EXPECT_EQ(Memo->ClientWidth(), 120 - 4 - 17);
    const QStringList rows = Memo->ShownLines();
    ASSERT_GT(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("General Tips"));
    for (const QString& row : rows)
        EXPECT_LE(Memo->Canvas()->TextWidth(row), Memo->ClientWidth() - 4) << row.toStdString();
    // Joining the wrapped rows with spaces gives back the second line, so wrapping breaks only at
    // spaces and drops no word.
    EXPECT_EQ(rows.mid(1).join(QLatin1Char(' ')), Memo->Lines()->Strings(1));
    Memo->SetWordWrap(false);
    EXPECT_EQ(Memo->ShownLines().size(), 2);
}

TEST_F(TMemoTest, ShownLinesScrollWithTheBarAndTheWheel)
{
    Memo->SetScrollBars(ssVertical);
    Form->Show();
    const int rows = int(Memo->ShownLines().size());
    Memo->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Memo->TopLine(), 1);
    Memo->Perform(WM_VSCROLL, SB_BOTTOM);
    // SB_BOTTOM goes to the last top line that can be reached; a further line down must not pass
    // it.
    const int last = Memo->TopLine();
    EXPECT_GT(last, 1);
    EXPECT_LT(last, rows);
    Memo->Perform(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(Memo->TopLine(), last);
    Memo->Perform(WM_MOUSEWHEEL, WPARAM(120) << 16);
    // One wheel notch up moves three lines, but never above the first line.
    EXPECT_EQ(Memo->TopLine(), std::max(last - 3, 0));
    // Without wrapping a horizontal bar may be asked for; it takes the bottom.
    Memo->SetWordWrap(false);
    Memo->SetScrollBars(ssBoth);
    EXPECT_EQ(Memo->ClientHeight(), 60 - 4 - 17);
    Memo->SetScrollBars(ssNone);
    EXPECT_EQ(Memo->ClientHeight(), 60 - 4);
}

} // namespace
