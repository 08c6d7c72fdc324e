/*
 * Checks the paper and device helpers of KemUtilPaper. These cover standard paper dimensions in
 * inches or millimetres and in either orientation, form-name lookup, integer formatting over the
 * whole int range, and device metrics read from a context. They also cover rectangle scaling
 * between resolutions and the abort question put to the user. Device contexts are recording
 * contexts built from a TGdiDeviceInfo, so each reported metric can be compared with the value
 * set.
 */
#include "output/KemUtilPaper.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/StringTable.h"

#include <climits>
#include <gtest/gtest.h>

TEST(KemPaperSize, StandardSizesInEitherUnitAndOrientation)
{
    struct Case {
        int Orientation;
        int Paper;
        // Units 0 asks for inches and 1 for millimetres, converted at 25.4 mm to the inch.
        uint16_t Units;
        double Width;
        double Height;
    };
    // Orientation 2 swaps the sides: paper 9 is 210 × 297 mm upright and 297 × 210 lying down.
    // Paper 1 is 8.5 × 11 inches, which is 215.9 × 279.4 mm.
    const Case cases[] = {
        {1, 9, 1, 210, 297},
        {2, 9, 1, 297, 210},
        {1, 1, 0, 8.5, 11},
        {1, 1, 1, 215.9, 279.4},
        {1, 9, 0, 210 / 25.4, 297 / 25.4},
        {1, 256, 0, 0, 0},
        {1, 4, 0, 17, 11},
        {1, 22, 0, 4.75, 11},
        {1, 35, 1, 176, 125},
        {1, 39, 0, 14.875, 11},
        {1, 53, 0, 9.27, 12.69},
        {2, 69, 1, 148, 200},
        {1, 89, 1, 182, 128},
        {1, 118, 1, 458, 324},
        {1, 9, 7, 210, 297}, // any other unit: as defined
        {1, 1, 7, 8.5, 11},
        {1, 48, 1, 0, 0}, // no standard size
        {1, 0, 1, 0, 0},
        {1, 119, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The outputs start at −1, so the cases expecting 0 show that a paper with no standard
        // size writes zeros rather than leaving the outputs untouched.
        double w = -1, h = -1;
        KemPaperSizeUnit(c.Orientation, c.Paper, w, h, c.Units);
        EXPECT_DOUBLE_EQ(w, c.Width) << c.Paper << " units " << c.Units;
        EXPECT_DOUBLE_EQ(h, c.Height) << c.Paper << " units " << c.Units;
    }
    double w = 0, h = 0;
    KemPaperSizeMM(1, 1, w, h);
    EXPECT_DOUBLE_EQ(w, 215.9);
    KemPaperSizeInch(2, 9, w, h);
    EXPECT_DOUBLE_EQ(w, 297 / 25.4);
    EXPECT_DOUBLE_EQ(KemInchToMM(2), 50.8);
    EXPECT_DOUBLE_EQ(KemMMtoInch(50.8), 2);
}

TEST(KemGetForm, FindsStandardFormNamesWithoutRegardToCase)
{
    struct Case {
        const char16_t* Name;
        int Position;
    };
    // Positions are indices into the standard form list. Matching ignores case but not the
    // trailing space in "A4 ", and names not in the list, empty, null or 300 characters long all
    // give −1.
    const Case cases[]
        = {{u"a4", 8}, {u"ENV_10", 19}, {u"A4 ", -1}, {u"letter", 0}, {u"ESHEET", 25}, {u"", -1}, {u"A6", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(KemGetForm(c.Name), c.Position) << QString::fromUtf16(c.Name).toStdString();
    EXPECT_EQ(KemGetForm(nullptr), -1);
    const std::u16string longName(300, u'A');
    EXPECT_EQ(KemGetForm(longName.c_str()), -1);
}

TEST(KemIntToStr, WritesEveryDigit)
{
    struct Case {
        int Value;
        const char* Text;
    };
    // INT_MIN has no positive counterpart in int, yet it must still come out as all ten digits
    // with its sign.
    const Case cases[] = {{-305, "-305"}, {0, "0"}, {7, "7"}, {10, "10"}, {2147483647, "2147483647"},
        {-2147483647, "-2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases)
        EXPECT_EQ(KemIntToStr(c.Value), QString::fromLatin1(c.Text));
}

TEST(KemDeviceMetrics, ComeFromTheDeviceContext)
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = 600;
    info.PixelsPerInchY = 300;
    info.Width = 4800;
    info.Height = 3200;
    info.PhysicalWidth = 5100;
    info.PhysicalHeight = 3300;
    info.PhysicalOffsetX = 120;
    info.PhysicalOffsetY = 40;
    // The metrics all differ, so each expectation shows which one a helper returned.
    HDC dc = GdiCreateRecordingDC(info);
    const POINT resolution = KemGetResolution(dc);
    EXPECT_EQ(resolution.x, 600);
    EXPECT_EQ(resolution.y, 300);
    EXPECT_EQ(KemGetPhysicalSize(dc).x, 5100);
    EXPECT_EQ(KemGetPhysicalSize(dc).y, 3300);
    EXPECT_EQ(KemGetPhysicalOffset(dc).x, 120);
    EXPECT_EQ(KemGetPhysicalOffset(dc).y, 40);
    EXPECT_EQ(KemGetPrintableSize(dc).x, 4800);
    // The printable area is the physical offset plus the printable size: 120 + 4800 = 4920 across
    // and 40 + 3200 = 3240 down.
    const RECT area = KemGetPrintableArea(dc);
    EXPECT_EQ(area.left, 120);
    EXPECT_EQ(area.top, 40);
    EXPECT_EQ(area.right, 4920);
    EXPECT_EQ(area.bottom, 3240);
    DeleteDC(dc);
}

TEST(KemScaleRect, ConvertsBetweenResolutionsWithBothEdgesInside)
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = 600;
    info.PixelsPerInchY = 600;
    info.Width = 5000;
    info.Height = 7000;
    HDC dc = GdiCreateRecordingDC(info);
    struct Case {
        RECT Given;
        int ScaleX;
        int ScaleY;
        RECT Expected;
    };
    const Case cases[] = {
        {{0, 0, 99, 47}, 100, 100, {0, 0, 624, 299}},
        // 62.5 device pixels round away from zero.
        {{10, 20, 19, 29}, 100, 100, {63, 125, 125, 187}},
        {{0, 0, 99, 47}, 50, 200, {0, 0, 312, 599}},
    };
    // Sides count inclusively, and the factor is 600 / 96 × scale. For (10, 20, 19, 29) at 100 %:
    // left 62.5 → 63, width 10 → 62.5 → 63, right 63 + 63 − 1 = 125, and top 125, bottom 125 + 63
    // − 1 = 187. At 50 % across, 100 columns × 3.125 = 312.5 → 313, so right is 312. At 200 %
    // down, 48 rows × 12.5 = 600, so bottom is 599.
    for (const Case& c : cases) {
        const RECT r = KemScaleRect(dc, 96, 96, c.Given, c.ScaleX, c.ScaleY);
        EXPECT_EQ(r.left, c.Expected.left);
        EXPECT_EQ(r.top, c.Expected.top);
        EXPECT_EQ(r.right, c.Expected.right);
        EXPECT_EQ(r.bottom, c.Expected.bottom);
    }
    DeleteDC(dc);
}

TEST(KemAskAbort, AsksWithThreeButtonsAndGivesTheAnswer)
{
    // The four texts come from the string table under these ids. The question joins the first
    // three, one per button, with carriage returns and uses the fourth as its caption.
    RegisterStringTable({{56450, u"Yes      - Discard Report"}, {56451, u"No       - Retain partial report"},
        {56452, u"Cancel - Continue generating report"}, {56453, u"Abort Report?"}});
    TScriptedDialogs dialogs;
    // Scripted answers are used in order, one per question.
    dialogs.Answer(IDYES);
    dialogs.Answer(IDCANCEL);
    EXPECT_EQ(KemAskAbort(), IDYES);
    EXPECT_EQ(KemAskAbort(), IDCANCEL);
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    const TDialogRequest& request = dialogs.Requests()[0];
    EXPECT_EQ(request.Caption, QStringLiteral("Abort Report?"));
    EXPECT_EQ(request.Text,
        QStringLiteral("Yes      - Discard Report\rNo       - Retain partial report\r"
                       "Cancel - Continue generating report"));
    EXPECT_EQ(request.Answers, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
}
