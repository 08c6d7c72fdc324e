/*
 * Tests the global Screen object. Pixels per inch, width and height follow the primary display
 * until a positive value pins them; setting 0 goes back to the display's value, and negative
 * values throw. Cursor values map to a Qt override cursor, which crDefault removes, and unknown
 * cursor values are refused.
 */
#include "platform/app/Screen.h"

#include "platform/rtl/Exceptions.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Screen, ValuesFollowTheDisplayUnlessPinned)
{
    const QScreen* display = QGuiApplication::primaryScreen();
    ASSERT_NE(display, nullptr);
    // The display's logical dpi is rounded to the nearest integer, so 96.4 would give 96.
    EXPECT_EQ(Screen->PixelsPerInch(), std::lround(display->logicalDotsPerInchY()));
    EXPECT_EQ(Screen->Width(), display->geometry().width());
    EXPECT_EQ(Screen->Height(), display->geometry().height());

    Screen->SetPixelsPerInch(120);
    Screen->SetWidth(640);
    Screen->SetHeight(480);
    EXPECT_EQ(Screen->PixelsPerInch(), 120);
    EXPECT_EQ(Screen->Width(), 640);
    EXPECT_EQ(Screen->Height(), 480);

    // Setting 0 returns each value to the one read from the display.
    Screen->SetPixelsPerInch(0);
    Screen->SetWidth(0);
    Screen->SetHeight(0);
    EXPECT_EQ(Screen->PixelsPerInch(), std::lround(display->logicalDotsPerInchY()));
    EXPECT_EQ(Screen->Width(), display->geometry().width());
}

TEST(Screen, NegativePinsAreRefused)
{
    EXPECT_THROW(Screen->SetPixelsPerInch(-96), EInvalidArgument);
    EXPECT_THROW(Screen->SetWidth(-1), EInvalidArgument);
    EXPECT_THROW(Screen->SetHeight(-1), EInvalidArgument);
    // A refused value leaves a positive reading in place.
    EXPECT_GT(Screen->PixelsPerInch(), 0);
}

TEST(Screen, CursorSetsAndRestoresTheApplicationCursor)
{
    ASSERT_EQ(Screen->Cursor(), crDefault);
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crHandPoint);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Cursor values the screen does not know throw and leave the cursor at crDefault.
    EXPECT_THROW(Screen->SetCursor(-5), EInvalidArgument);
    EXPECT_THROW(Screen->SetCursor(3), EInvalidArgument);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

} // namespace
