/*
 * Tests where the drop window places the labels it makes for dropped variables on the Detail band,
 * and where caption labels go, for each layout. Page, Head, Detail, Window, Var, SetLayout,
 * Answer, CancelAsk and Asked come from the KemDropTest fixture; Answer picks the reply to the
 * overflow question and Asked counts how often it was asked. DropMemos declares memo variables,
 * refreshes the window's lists, selects and clicks each name in order, then drops at a point on
 * Detail. Cases that loop end with SpeedButton1Click, which is expected to leave the page with no
 * labels; they then reset band heights to 20 and destroy the variables by name, so the next case
 * starts from the same page.
 */
#include "KemDropTest.h"

#include <QStringList>

namespace {

// Memo variables make labels of a known size: two inches wide, band font + 6 high.
class KemDropArrangeTest : public KemDropTest {
protected:
    void SetUp() override
    {
        KemDropTest::SetUp();
        W = Page->PageWidth();
        // H is the height expected for a dropped label: the band font's height plus 6.
        H = BandFontHeight() + 6;
        // Memo is the width of a memo label in pixels: two inches, or 192 at 96 pixels per inch.
        Memo = 2 * Window->PixelsPerInch();
    }

    // Drops the variables named first, then memo variables A, B, C... (count of them),
    // in that order.
    void DropMemos(int count, int x, int y, std::initializer_list<const char*> first = {})
    {
        // Names given in first come before the memos, so their labels are placed first.
        std::vector<QByteArray> names(first.begin(), first.end());
        for (int i = 0; i < count; ++i) {
            names.push_back(QByteArray(1, char('A' + i)));
            Var(names.back().constData(), dtypeMemo);
        }
        // The list is refilled so the new variables are in it before IndexOf looks them up.
        Window->FillComboBoxes();
        for (const QByteArray& name : names) {
            TListBox* list = Window->KemVariableList;
            // Each selection is followed by the click handler, as a user's click would be, so the
            // drop takes the variables in this order.
            list->SetSelected(list->Items()->IndexOf(QString::fromLatin1(name)), true);
            Window->KemVariableListClick(list);
        }
        Window->DropLabels(Detail, x, y);
    }

    // "left,top,width" of each label.
    static QString Places(const std::vector<TQorLabel*>& labels)
    {
        QStringList places;
        for (const TQorLabel* label : labels)
            places << QStringLiteral("%1,%2,%3").arg(label->Left()).arg(label->Top()).arg(label->Width());
        return places.join(QLatin1Char(' '));
    }

    // A template so that results of LabelsOf for divider types can be passed too.
    template <class T>
    static QString Lefts(const std::vector<T*>& labels)
    {
        QStringList lefts;
        for (const TQorLabel* label : labels)
            lefts << QString::number(label->Left());
        return lefts.join(QLatin1Char(' '));
    }

    int W = 0;
    int H = 0;
    int Memo = 0;
};

} // namespace

// Memos in a row are 10 pixels apart. Three fit the page, also when the third ends on
// its last pixel, and the drop asks nothing; one pixel further, or a fourth memo,
// overflows and asks once (answered: keep them as they are).
TEST_F(KemDropArrangeTest, ThePageIsWideEnoughForThreeMemosInARow)
{
    ASSERT_EQ(Memo, 192);
    // The largest x from which three memos and their two 10-pixel gaps still end on the page's
    // last pixel; on a 720-pixel page this is 720 - 596 = 124.
    const int lastFit = W - (3 * Memo + 2 * 10);
    ASSERT_GE(lastFit, 10);
    const struct {
        int Count;
        int X;
        int Asked;
    } cases[] = {{3, 10, 0}, {3, lastFit, 0}, {3, lastFit + 1, 1}, {4, 10, 1}};
    // Ignore keeps the labels in one row, so the right end can be checked in every case.
    Answer = &TKemFastAskForm::Ignore;
    SetLayout(Horizontal);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " memos from " << c.X);
        Asked = 0;
        DropMemos(c.Count, c.X, 0);
        EXPECT_EQ(Asked, c.Asked);
        const auto values = ValueLabels(Detail);
        ASSERT_EQ(values.size(), size_t(c.Count));
        const int right = values.back()->Left() + values.back()->Width();
        // For example, four memos from 10 end at 10 + 4 * 192 + 3 * 10 = 808.
        EXPECT_EQ(right, c.X + c.Count * Memo + (c.Count - 1) * 10) << "one row";
        // The question is asked exactly when the row ends past the page.
        EXPECT_EQ(right <= W, c.Asked == 0);
        Window->SpeedButton1Click(nullptr);
        EXPECT_EQ(Page->Labels(), nullptr);
        Detail->SetHeight(20);
        for (const char* name : {"A", "B", "C", "D"})
            DestroyObject(Form->FindComponent(QLatin1String(name)));
    }
}

// Each arranger's positions for three labels dropped at (10, 4); captions are measured,
// so positions that follow them are taken from their widths.
TEST_F(KemDropArrangeTest, EachArrangerPlacesValuesAndCaptions)
{
    const struct {
        TLayout Layout;
        TCaptions Captions;
        const char* CaptionBand;
    } cases[] = {
        {Horizontal, Above, nullptr},
        {Horizontal, Above, "Head"},
        {Horizontal, Above, "Detail"},
        {Horizontal, Left, "Detail"},
        {Vertical, Above, nullptr},
        {Vertical, Above, "Head"},
        {Vertical, Above, "Detail"},
        {Vertical, Left, "Detail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.Layout << " " << c.Captions << " " << (c.CaptionBand ? c.CaptionBand : "-"));
        SetLayout(c.Layout, c.Captions, c.CaptionBand);
        DropMemos(3, 10, 4);
        EXPECT_EQ(Asked, 0);
        const auto values = ValueLabels(Detail);
        ASSERT_EQ(values.size(), 3u);
        // The band named in the case, or null when there are no caption labels.
        TQorBand* captionBand
            = c.CaptionBand ? (QLatin1String(c.CaptionBand) == QLatin1String("Head") ? Head : Detail) : nullptr;
        const auto captions = captionBand ? CaptionLabels(captionBand) : std::vector<TQorLabel*>{};
        ASSERT_EQ(captions.size(), captionBand ? 3u : 0u);
        int x = 10;
        int y = 4;
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const TQorLabel* v = values[i];
            EXPECT_EQ(v->Width(), Memo);
            const TQorLabel* t = captionBand ? captions[i] : nullptr;
            if (c.Layout == Horizontal) {
                if (!t) {
                    // Without captions the memos come every 202 pixels: 10, 212, 414.
                    EXPECT_EQ(Places({const_cast<TQorLabel*>(v)}), QStringLiteral("%1,4,192").arg(x));
                    x += Memo + 10;
                } else if (captionBand == Head) {
                    EXPECT_EQ(v->Left(), x);
                    EXPECT_EQ(v->Top(), 4);
                    EXPECT_EQ(t->Left(), x);
                    EXPECT_EQ(t->Top(), 4);
                    x += std::max(v->Width(), t->Width()) + 10;
                } else if (c.Captions == Above) {
                    EXPECT_EQ(t->Left(), x);
                    EXPECT_EQ(t->Top(), 4);
                    EXPECT_EQ(v->Left(), x);
                    // A caption above on the same band keeps the top, and its value starts 2
                    // pixels below it.
                    EXPECT_EQ(v->Top(), 4 + t->Height() + 2);
                    x += std::max(v->Width(), t->Width()) + 10;
                } else {
                    EXPECT_EQ(t->Left(), x);
                    EXPECT_EQ(t->Top(), 4);
                    // A caption on the left is right-aligned at x, its value starts 2 pixels after
                    // it, and the next column 10 after the value.
                    EXPECT_EQ(t->AlignHorizontal(), laRight);
                    EXPECT_EQ(v->Left(), x + t->Width() + 2);
                    EXPECT_EQ(v->Top(), 4);
                    EXPECT_EQ(v->AlignHorizontal(), laLeft);
                    x = v->Left() + v->Width() + 10;
                }
            } else {
                // In vertical layouts every value is at left 10, each 5 pixels below the bottom of
                // the one before.
                if (!t || captionBand == Head) {
                    EXPECT_EQ(v->Left(), 10);
                    EXPECT_EQ(v->Top(), y);
                    if (t) {
                        EXPECT_EQ(t->Left(), 10);
                        EXPECT_EQ(t->Top(), y);
                    }
                } else if (c.Captions == Above) {
                    EXPECT_EQ(t->Left(), 10);
                    EXPECT_EQ(t->Top(), y);
                    EXPECT_EQ(v->Left(), 10);
                    EXPECT_EQ(v->Top(), y + t->Height() + 2);
                } else {
                    EXPECT_EQ(v->Left(), 10);
                    EXPECT_EQ(v->Top(), y);
                    // A caption on the left of a vertical value ends 3 pixels before it, so its
                    // left is below zero for captions wider than 7.
                    EXPECT_EQ(t->Left(), 10 - t->Width() - 3);
                    EXPECT_EQ(t->Top(), y);
                    EXPECT_EQ(t->AlignHorizontal(), laRight);
                }
                y = v->Top() + v->Height() + 5;
            }
        }
        // The bands grow to the lowest new label; no layout here has dividers.
        int lowest = 0;
        for (const TQorLabel* label : LabelsOf(Detail))
            lowest = std::max(lowest, label->Top() + label->Height());
        // Bands are at least 20 high and grow to the lowest label's bottom.
        EXPECT_EQ(Detail->Height(), std::max(20, lowest));
        if (captionBand == Head) {
            EXPECT_EQ(Head->Height(), std::max(20, captions.back()->Top() + captions.back()->Height()));
        }
        EXPECT_TRUE(LabelsOf<TQorVerticalDivider>(Detail).empty());
        Window->SpeedButton1Click(nullptr);
        EXPECT_EQ(Page->Labels(), nullptr) << "undo leaves no label";
        Head->SetHeight(20);
        Detail->SetHeight(20);
        for (const char* name : {"A", "B", "C"})
            DestroyObject(Form->FindComponent(QLatin1String(name)));
    }
}

TEST_F(KemDropArrangeTest, BandsOnlyGrow)
{
    Detail->SetHeight(300);
    SetLayout(Vertical);
    // Two stacked labels from y 0 fit in 300, so the band keeps its height.
    DropMemos(2, 0, 0);
    EXPECT_EQ(Detail->Height(), 300);
    Window->SpeedButton1Click(nullptr);
    Detail->SetHeight(10);
    // The second drop at y 50 is expected to stack two labels, so the band grows from 10 to 50 + H
    // + 5 + H.
    Window->DropLabels(Detail, 0, 50);
    EXPECT_EQ(Detail->Height(), 50 + H + 5 + H);
}

TEST_F(KemDropArrangeTest, OneLabelNeverAsksAndVerticalLayoutsNeverAsk)
{
    // One label ending past the page is placed without a question.
    DropMemos(1, W - 10, 0);
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(ValueLabels(Detail).size(), 1u);
    Window->SpeedButton1Click(nullptr);
    SetLayout(Vertical);
    Window->KemVariableList->SetSelected(0, true);
    // A vertical drop starting past the page is not questioned either.
    Window->DropLabels(Detail, W + 100, 0);
    EXPECT_EQ(Asked, 0);
}

// Five labels in a row from 0 end at 192, 394, 596, 798, 1000: the last two overflow.
TEST_F(KemDropArrangeTest, TheOverflowChoices)
{
    // A wrapped row starts one label height plus 5 below the first row.
    const int row2 = H + 5;
    const struct {
        // A pointer to the radio button that the fixture picks as the answer; null with Cancel set
        // cancels the question.
        TRadioButton* TKemFastAskForm::*Answer;
        bool Cancel;
        const char* Places;
        int Dividers;
    } cases[] = {
        {&TKemFastAskForm::Ignore, false, "0,0,192 202,0,192 404,0,192 606,0,192 808,0,192", 4},
        {&TKemFastAskForm::Delete, false, "0,0,192 202,0,192 404,0,192", 2},
        {&TKemFastAskForm::Wrap, false, nullptr, 0},
        {&TKemFastAskForm::Shrink, false, "0,0,136 146,0,136 292,0,136 438,0,136 584,0,136", 4},
        {nullptr, true, "", 0},
    };
    // Five memos need 5 * 192 + 4 * 10 = 1000 pixels, 280 more than 720. Delete keeps the three
    // that fit; Wrap moves the fourth and fifth to a second row at x 0; Shrink makes each (960 -
    // 280) / 5 = 136 wide, ending exactly at 720; Cancel leaves no label.
    ASSERT_EQ(W, 720) << "the table is for a 720 pixels wide page";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Places ? c.Places : "wrap");
        Answer = c.Answer;
        CancelAsk = c.Cancel;
        Asked = 0;
        SetLayout(HorizontalDividers, Above, "Head");
        DropMemos(5, 0, 0);
        EXPECT_EQ(Asked, 1);
        const auto values = ValueLabels(Detail);
        const QString expected = c.Places ? QString::fromLatin1(c.Places)
                                          : QStringLiteral("0,0,192 202,0,192 404,0,192 0,%1,192 202,%1,192").arg(row2);
        EXPECT_EQ(Places(values), expected);
        const auto captions = CaptionLabels(Head);
        // Captions on Head follow their values' lefts, also after deleting, wrapping or shrinking.
        ASSERT_EQ(captions.size(), values.size()) << "captions go with their values";
        for (size_t i = 0; i < captions.size(); ++i)
            EXPECT_EQ(captions[i]->Left(), values[i]->Left());
        EXPECT_EQ(LabelsOf<TQorVerticalDivider>(Detail).size(), size_t(c.Dividers));
        EXPECT_EQ(LabelsOf<TQorVerticalDivider>(Head).size(), size_t(c.Dividers));
        if (c.Cancel) {
            EXPECT_EQ(Page->Labels(), nullptr);
            EXPECT_EQ(Detail->Height(), 20) << "nothing left to grow for";
        }
        Window->SpeedButton1Click(nullptr);
        EXPECT_EQ(Page->Labels(), nullptr);
        Head->SetHeight(20);
        Detail->SetHeight(20);
        for (const char* name : {"A", "B", "C", "D", "E"})
            DestroyObject(Form->FindComponent(QLatin1String(name)));
    }
}

// The overflow past 720 is more than three quarters of the summed width 384: every
// label becomes half an inch wide.
TEST_F(KemDropArrangeTest, ShrinkingStopsAtHalfAnInch)
{
    ASSERT_EQ(W, 720);
    Answer = &TKemFastAskForm::Shrink;
    // Two memos from 620 end at 620 + 192 + 10 + 192 = 1014, 294 over, which is more than 288.
    // Both are held at 48, half an inch at 96, and the second starts at 620 + 58 = 678.
    DropMemos(2, 620, 0);
    EXPECT_EQ(Places(ValueLabels(Detail)), QStringLiteral("620,0,48 678,0,48"));
}

// A label held at the minimum makes the next ones narrower by what it took.
TEST_F(KemDropArrangeTest, ShrinkingCarriesTheMinimumOverToTheNextLabels)
{
    // The shrunk row ends at 551 + 167 = 718, inside the 720-pixel page.
    ASSERT_EQ(W, 720);
    Answer = &TKemFastAskForm::Shrink;
    Var("Flag", dtypeBoolean);
    // Check 12 wide, four memos: the last ends at 22 + 3 * 202 + 192 = 820, 100 over;
    // the factor is 1 - 100 / 768 (the check label does not count).
    DropMemos(4, 0, 0, {"Flag"});
    // 12 * f = 10 is held at 48; the 38 taken come off the next memo (167 - 38).
    EXPECT_EQ(Places(ValueLabels(Detail)), QStringLiteral("0,0,48 58,0,129 197,0,167 374,0,167 551,0,167"));
}

TEST_F(KemDropArrangeTest, ShrinkingMovesCaptionsWithTheirValues)
{
    ASSERT_EQ(W, 720);
    Answer = &TKemFastAskForm::Shrink;
    SetLayout(Horizontal, Left, "Detail");
    // Left captions keep their measured width and their 2- and 10-pixel gaps; only values narrow.
    DropMemos(4, 0, 0);
    const auto values = ValueLabels(Detail);
    const auto captions = CaptionLabels(Detail);
    ASSERT_EQ(values.size(), 4u);
    int x = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(captions[i]->Left(), x);
        x += captions[i]->Width() + 2;
        EXPECT_EQ(values[i]->Left(), x);
        x += values[i]->Width() + 10;
    }
    // The first value being narrower than a memo shows that shrinking took place.
    EXPECT_LT(values[0]->Width(), Memo);
}

TEST_F(KemDropArrangeTest, DividersSitLeftOfEachLabelButTheFirst)
{
    const struct {
        TCaptions Captions;
        const char* CaptionBand;
    } cases[] = {{Above, nullptr}, {Above, "Head"}, {Above, "Detail"}, {Left, "Detail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CaptionBand ? c.CaptionBand : "-");
        SetLayout(HorizontalDividers, c.Captions, c.CaptionBand);
        DropMemos(3, 10, 4);
        const auto values = ValueLabels(Detail);
        const auto dividers = LabelsOf<TQorVerticalDivider>(Detail);
        ASSERT_EQ(dividers.size(), 2u);
        const bool onDetail = c.CaptionBand && QLatin1String(c.CaptionBand) == QLatin1String("Detail");
        // Each divider is 4 pixels left of the next column's start: its caption when captions sit
        // on Detail, else its value.
        const auto reference = onDetail ? CaptionLabels(Detail) : values;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(dividers[i]->Left(), reference[i + 1]->Left() - 4);
            // Dividers are owned by the form and named "VerticalDivider", with a number added
            // after the first.
            EXPECT_EQ(dividers[i]->Owner(), Form);
            EXPECT_TRUE(dividers[i]->Name().startsWith(QStringLiteral("VerticalDivider")));
        }
        EXPECT_EQ(dividers[0]->Name(), QStringLiteral("VerticalDivider")) << "the first name has no number";
        const auto headDividers = LabelsOf<TQorVerticalDivider>(Head);
        if (c.CaptionBand && QLatin1String(c.CaptionBand) == QLatin1String("Head")) {
            ASSERT_EQ(headDividers.size(), 2u);
            // With captions on Head, Head gets dividers at the same lefts as the Detail values'
            // dividers.
            EXPECT_EQ(
                Lefts(headDividers), QStringLiteral("%1 %2").arg(values[1]->Left() - 4).arg(values[2]->Left() - 4));
        } else {
            EXPECT_TRUE(headDividers.empty());
        }
        Window->SpeedButton1Click(nullptr);
        EXPECT_EQ(Page->Labels(), nullptr);
        for (const char* name : {"A", "B", "C"})
            DestroyObject(Form->FindComponent(QLatin1String(name)));
    }
}

// Wrapping with each horizontal arranger: a label that would end past the page starts
// a new row at the drop's x, 5 pixels below the lowest value so far; no dividers.
TEST_F(KemDropArrangeTest, WrappingStartsRowsBelowTheLowestValue)
{
    const struct {
        TCaptions Captions;
        const char* CaptionBand;
    } cases[] = {{Above, nullptr}, {Above, "Head"}, {Above, "Detail"}, {Left, "Detail"}};
    Answer = &TKemFastAskForm::Wrap;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.CaptionBand ? c.CaptionBand : "-");
        SetLayout(HorizontalDividers, c.Captions, c.CaptionBand);
        // Without captions, memos from 6 start at 6, 208, 410 and 612; the fourth would end at
        // 804, past 720, so it and the fifth start a second row at 6.
        DropMemos(5, 6, 2);
        const auto values = ValueLabels(Detail);
        ASSERT_EQ(values.size(), 5u);
        const bool left = c.Captions == Left;
        const auto captions = left ? CaptionLabels(Detail) : std::vector<TQorLabel*>{};
        // The row's start: the caption's left with captions on the left, else the value's.
        auto start = [&](size_t i) { return left ? captions[i]->Left() : values[i]->Left(); };
        int lowest = 0;
        int rows = 1;
        for (size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_LE(values[i]->Left() + values[i]->Width(), W) << "every row fits";
            // A column that starts back at the drop's x, after the first, marks a new row.
            if (i > 0 && start(i) == 6) {
                ++rows;
                const int rowTop = lowest + 5;
                // Captions above on Detail sit at the row's top, pushing their value down by the
                // caption's height plus 2.
                const int captionHeight
                    = c.CaptionBand && !left && QLatin1String(c.CaptionBand) == QLatin1String("Detail")
                    ? CaptionLabels(Detail)[i]->Height() + 2
                    : 0;
                EXPECT_EQ(values[i]->Top(), rowTop + captionHeight);
            }
            lowest = std::max(lowest, values[i]->Top() + values[i]->Height());
        }
        EXPECT_EQ(rows, 2);
        EXPECT_TRUE(LabelsOf<TQorVerticalDivider>(Detail).empty());
        EXPECT_TRUE(LabelsOf<TQorVerticalDivider>(Head).empty());
        // The band ends exactly at the lowest value, which is expected to be more than its 20
        // pixels.
        EXPECT_EQ(Detail->Height(), lowest);
        Window->SpeedButton1Click(nullptr);
        Detail->SetHeight(20);
        Head->SetHeight(20);
        for (const char* name : {"A", "B", "C", "D", "E"})
            DestroyObject(Form->FindComponent(QLatin1String(name)));
    }
}
