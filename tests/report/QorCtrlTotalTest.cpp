/*
 * Checks the label that prints a total variable on a report foot band: its default format, the
 * placeholder it shows while it has no variable, how it picks its print level, and how it lets go
 * of a freed level or variable. The fixture numbers the page's levels, then builds a float
 * variable and a total over it, both updating at the detail band's level. It also adds a total
 * label on the foot band, which each test then links or configures itself.
 */
#include "tests/report/QorPrintFixture.h"

#include <gtest/gtest.h>

namespace {

class QorCtrlTotal : public QorPrintTest {
protected:
    void SetUp() override
    {
        QorPrintTest::SetUp();
        // Gives each page level its list index as its level number before any variable or label is
        // tied to a level.
        const TQorList<TQorLevel>& levels = *Page->Levels();
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i]->SetLevel(int(i));
        Source = Make<TQorVar>(Form.get(), Page, QStringLiteral("Source"));
        Source->SetDataType(dtypeFloat);
        Source->SetUpdateLevel(Parts.Detail->Updatelevel());
        Total = Make<TQorTotalvar>(Form.get(), Page, QStringLiteral("Total"));
        Total->SetUpdateLevel(Parts.Detail->Updatelevel());
        // The total sums Source; the label is left without a variable so each test starts from the
        // unlinked state.
        Total->SetVariable(Source);
        Label = Make<TQorTotalvarLabel>(Form.get(), Parts.Foot, QStringLiteral("TotalLabel"));
    }

    TQorVar* Source = nullptr;
    TQorTotalvar* Total = nullptr;
    TQorTotalvarLabel* Label = nullptr;
};

TEST_F(QorCtrlTotal, ATotalLabelIsRightAlignedWithTwoDecimals)
{
    EXPECT_EQ(Label->AlignHorizontal(), laRight);
    EXPECT_TRUE(Label->AutoLevel());
    EXPECT_EQ(Label->TotalType(), ttSum);
    EXPECT_EQ(Label->DataFormat()->FloatFormat(), ffNumber);
    EXPECT_EQ(Label->DataFormat()->Digits(), 2);
    EXPECT_EQ(Label->DataFormat()->QorLabel(), Label);
}

TEST_F(QorCtrlTotal, WithoutATotalVariableTheLabelAsksForOne)
{
    EXPECT_EQ(Label->DataNow(), QStringLiteral("Fill in variable."));
    Label->Print(Page, 100);
    // Printing with no variable still emits exactly one text item, and that item holds the
    // placeholder in quotes.
    EXPECT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts().front().contains(QStringLiteral("\"Fill in variable.\""))) << qPrintable(Texts().front());
    Label->SetVariable(Total);
    EXPECT_EQ(Label->DisplayText(), QStringLiteral("Total"));
}

TEST_F(QorCtrlTotal, TheAverageOfNoValuesIsZero)
{
    Label->SetVariable(Total);
    Label->SetTotalType(ttAverage);
    // Not initialized yet: the label initializes the total first.
    EXPECT_EQ(Label->DataNow(), QStringLiteral("0.00"));
    // Reading the label's data initializes the total as a side effect, so a caller need not
    // initialize it first.
    EXPECT_TRUE(Total->Initialized());
}

TEST_F(QorCtrlTotal, TheLevelIsTheBandsUnlessOneIsNamed)
{
    TQorLevel* named = Parts.Detail->Updatelevel();
    // Only when auto level is off and a level is named does the label print at that level; every
    // other pairing falls back to the foot band's update level.
    struct Case {
        bool autoLevel;
        TQorLevel* level;
        TQorLevel* printed;
    } cases[] = {
        {true, nullptr, Parts.Foot->Updatelevel()},
        {true, named, Parts.Foot->Updatelevel()},
        {false, nullptr, Parts.Foot->Updatelevel()},
        {false, named, named},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "auto " << c.autoLevel << ", level " << (c.level ? "named" : "nil"));
        Label->SetAutoLevel(c.autoLevel);
        Label->SetLevel(c.level);
        EXPECT_EQ(Label->PrintLevel(), c.printed);
    }
}

TEST_F(QorCtrlTotal, FreedLevelsAndVariablesAreNeverUsed)
{
    auto* level = Make<TQorLevel>(Form.get(), Page, QStringLiteral("Extra"));
    level->SetLevel(5);
    Total->Initialize();
    Label->SetVariable(Total);
    Label->SetAutoLevel(false);
    Label->SetLevel(level);
    // Freeing the level clears the label's reference to it, so PrintLevel falls back to the foot
    // band's level even with auto level off.
    Free(level);
    EXPECT_EQ(Label->Level(), nullptr);
    EXPECT_EQ(Label->PrintLevel(), Parts.Foot->Updatelevel());
    EXPECT_EQ(Label->DataNow(), QStringLiteral("0.00"));
    // Freeing the total likewise unlinks it from the label and brings the placeholder text back.
    Free(Total);
    EXPECT_EQ(Label->TotalVariable(), nullptr);
    EXPECT_EQ(Label->DataNow(), QStringLiteral("Fill in variable."));
}

} // namespace
