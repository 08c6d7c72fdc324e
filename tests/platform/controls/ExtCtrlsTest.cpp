/*
 * Checks three things in the extension controls: the pixel colours TBevel paints for each shape
 * and style, where a TGroupBox places an aligned child and draws its frame, and how a popup menu's
 * shortcut lookup treats hidden items. The painting tests capture the form as an image and compare
 * colours with the alpha byte masked off.
 */
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/ColorRgb.h"

#include <QImage>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

namespace {

TEST(TBevelTest, ShapesDrawTheirLinesInTheStylesColours)
{
    // A fixed resolution keeps the layout predictable; it is reset to 0 at the end.
    Screen->SetPixelsPerInch(96);
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 100, 100);
    form->SetColor(clYellow);
    auto* bevel = new TBevel(form);
    bevel->SetParent(form);
    bevel->SetBounds(10, 10, 40, 30);
    form->Show();
    // face is the form's yellow, which shows wherever the bevel draws no line.
    const QRgb shadow = RgbOf(clBtnShadow), light = RgbOf(clBtnHighlight), face = 0xFFFF00;
    // Points inside the bevel (x, y) and the colour each must have.
    struct TCase {
        TBevelShape shape;
        TBevelStyle style;
        std::vector<std::tuple<int, int, QRgb>> points;
    };
    // Lowered boxes put shadow on the left and top and highlight on the right and bottom, while
    // raised boxes swap them. Frames and single lines draw a shadow line with a highlight line one
    // pixel inside it. bsSpacer draws nothing.
    const TCase cases[] = {
        {bsBox, bsLowered, {{0, 15, shadow}, {20, 0, shadow}, {39, 15, light}, {20, 29, light}, {20, 15, face}}},
        {bsBox, bsRaised, {{0, 15, light}, {20, 0, light}, {39, 15, shadow}, {20, 29, shadow}}},
        {bsFrame, bsLowered, {{0, 15, shadow}, {1, 15, light}, {38, 15, shadow}, {39, 15, light}, {20, 15, face}}},
        {bsTopLine, bsLowered, {{20, 0, shadow}, {20, 1, light}, {20, 2, face}, {20, 29, face}}},
        {bsBottomLine, bsRaised, {{20, 28, light}, {20, 29, shadow}, {20, 0, face}}},
        {bsLeftLine, bsLowered, {{0, 15, shadow}, {1, 15, light}, {39, 15, face}}},
        {bsRightLine, bsLowered, {{38, 15, shadow}, {39, 15, light}, {0, 15, face}}},
        {bsSpacer, bsLowered, {{0, 0, face}, {20, 15, face}, {39, 29, face}}},
    };
    for (const TCase& c : cases) {
        bevel->SetShape(c.shape);
        bevel->SetStyle(c.style);
        const QImage shot = form->GrabImage();
        // The bevel sits at 10,10, so each case point is offset by 10.
        for (const auto& [x, y, colour] : c.points)
            EXPECT_EQ(shot.pixel(10 + x, 10 + y) & 0xFFFFFF, colour)
                << EnumName(c.shape).toStdString() << " " << EnumName(c.style).toStdString() << " at " << x << "," << y;
    }
    DestroyObject(form);
    Screen->SetPixelsPerInch(0);
}

TEST(TGroupBoxTest, ChildrenAlignInsideTheFrameBelowTheCaption)
{
    Screen->SetPixelsPerInch(96);
    auto* form = new TForm(nullptr);
    form->SetBounds(0, 0, 200, 150);
    auto* box = new TGroupBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 120, 100);
    box->SetCaption(QStringLiteral("Pages"));
    auto* inside = new TPanel(form);
    inside->SetParent(box);
    inside->SetAlign(alClient);
    // In the 120 by 100 box, an alClient child is inset 2 pixels at the sides and bottom and 16 at
    // the top, below the caption.
    EXPECT_EQ(inside->BoundsRect(), Rect(2, 16, 118, 98));
    form->SetColor(clYellow);
    box->SetColor(clWhite);
    // The child is hidden so that the box's own frame and background show in the shot.
    inside->SetVisible(false);
    form->Show();
    const QImage shot = form->GrabImage();
    // The frame runs from below the caption's middle; the caption breaks its top line.
    EXPECT_EQ(shot.pixel(10, 10 + 50) & 0xFFFFFF, RgbOf(clBtnShadow));
    EXPECT_EQ(shot.pixel(10 + 119, 10 + 50) & 0xFFFFFF, RgbOf(clBtnHighlight));
    EXPECT_EQ(shot.pixel(10 + 100, 10 + 7) & 0xFFFFFF, RgbOf(clBtnShadow));
    // Above the top line at y 17, the box shows its own white colour.
    EXPECT_EQ(shot.pixel(10 + 60, 10 + 3) & 0xFFFFFF, 0xFFFFFFu);
    // Scans the top line where the caption sits. Any pixel that is not shadow there shows the
    // caption breaking the line.
    bool ink = false;
    for (int x = 10 + 8; x < 10 + 40; ++x)
        ink = ink || (shot.pixel(x, 10 + 7) & 0xFFFFFF) != RgbOf(clBtnShadow);
    EXPECT_TRUE(ink);
    DestroyObject(form);
    Screen->SetPixelsPerInch(0);
}

TEST(TMenuVisibilityTest, HiddenItemsAnswerNoShortcutAndKeepTheirTag)
{
    TPopupMenu menu(nullptr);
    auto* open = new TMenuItem(&menu);
    open->SetCaption(QStringLiteral("&Open"));
    open->SetTag(7);
    menu.Items()->Add(open);
    // The & marks O as the shortcut.
    EXPECT_EQ(menu.FindItemByShortcut(QChar(u'O')), open);
    open->SetVisible(false);
    // Once hidden, the item is not found, even though lowercase o matches it while it is visible.
    EXPECT_EQ(menu.FindItemByShortcut(QChar(u'o')), nullptr);
    open->SetVisible(true);
    EXPECT_EQ(menu.FindItemByShortcut(QChar(u'o')), open);
    EXPECT_EQ(open->Tag(), 7);
}

} // namespace
