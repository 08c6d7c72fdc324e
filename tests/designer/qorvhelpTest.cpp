/*
 * Tests the data-control help window. A parameterized test checks that its fixed geometry, font
 * size and controls follow a DPI rule at 96 and 120 pixels per inch. A second test checks that its
 * memo text has a title and ordered sections, and that Exit ends the modal loop with mrCancel.
 */
#include "designer/qorvhelp.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/StringList.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// One DPI case: FontSize 0 means the default font size is expected, and ExtraWidth is added to the
// Exit button's right edge plus 10.
struct THelpCase {
    int PixelsPerInch;
    int FontSize;
    int ExtraWidth;
};

class QorVarHelpTest : public testing::TestWithParam<THelpCase> {
protected:
    // Resets the screen DPI so one case's setting does not leak into later tests.
    void TearDown() override { Screen->SetPixelsPerInch(0); }
};

TEST_P(QorVarHelpTest, FixedGeometryWithTheDpiRule)
{
    const THelpCase& c = GetParam();
    Screen->SetPixelsPerInch(c.PixelsPerInch);
    // A temporary window built at this DPI gives the default size that the 96 case expects.
    const int defaultSize = TQorVarHelp(Application).Font()->Size();
    auto* help = new TQorVarHelp(Application);
    EXPECT_EQ(help->Caption(), QStringLiteral("Help for Data Control"));
    EXPECT_EQ(help->Position(), poScreenCenter);
    EXPECT_FALSE(help->Scaled());
    EXPECT_EQ(help->ClientHeight(), 440);
    EXPECT_EQ(help->ClientWidth(), help->ExitButton->Left() + help->ExitButton->Width() + 10 + c.ExtraWidth);
    EXPECT_EQ(help->Font()->Size(), c.FontSize ? c.FontSize : defaultSize);
    EXPECT_EQ(help->Memo1->Align(), alClient);
    EXPECT_EQ(help->Memo1->ScrollBars(), ssVertical);
    EXPECT_EQ(help->Panel1->Align(), alBottom);
    EXPECT_EQ(help->ExitButton->Caption(), QStringLiteral("E&xit"));
    EXPECT_TRUE(help->ExitButton->Default());
    EXPECT_TRUE(help->ExitButton->Cancel());
    Free(help);
}

// At 96 DPI: default font and no extra width. At 120: font size 7 and 70 more pixels.
const THelpCase HelpCases[] = {{96, 0, 0}, {120, 7, 70}};
INSTANTIATE_TEST_SUITE_P(Dpi, QorVarHelpTest, testing::ValuesIn(HelpCases),
    [](const testing::TestParamInfo<THelpCase>& info) { return std::to_string(info.param.PixelsPerInch); });

TEST(QorVarHelp, TextHasItsTitleAndSections)
{
    auto* help = new TQorVarHelp(Application);
    QStringList lines;
    for (int i = 0; i < help->Memo1->Lines()->Count(); ++i)
        lines << help->Memo1->Lines()->Strings(i);
    EXPECT_EQ(lines.first().trimmed(), QStringLiteral("Data Cotrol Center Help"));
    const char* const sections[] = {"General Tips", "Overview", "Automatic Database Variables", "DataSourceGuides",
        "Expression Variables", "Total Variables", "Manual (Persistent) DB Variables", "Optimize Button",
        "Zoom Buttons", "Special Notations"};
    // Each section must follow the previous one. Starting at 0 keeps the title line from counting
    // as a section.
    int last = 0;
    for (const char* section : sections) {
        const int at = int(lines.indexOf(QLatin1String(section)));
        ASSERT_GT(at, last) << section;
        // Headed by its name over a line of hyphens.
        EXPECT_TRUE(lines[at + 1].startsWith(QLatin1String("---"))) << section;
        last = at;
    }
    // The Exit button closes the modal window.
    const TModalHandler previous
        = SetModalHandler([](TCustomForm& form) { static_cast<TQorVarHelp&>(form).ExitButton->Click(); });
    EXPECT_EQ(help->ShowModal(), mrCancel);
    SetModalHandler(previous);
    Free(help);
}

} // namespace
