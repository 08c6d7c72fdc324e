// Where windows go so that their frames are wholly on the screen's available area.
#include "platform/controls/Forms.h"
#include "platform/controls/WindowPlacement.h"

#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A frame as a window manager draws one: a 20-pixel title bar over 1-pixel borders.
const QMargins Frame(1, 20, 1, 1);
const QRect Area(0, 0, 1024, 768);

TEST(WindowPlacement, AFrameIsMovedWhollyInsideTheArea)
{
    struct Case {
        const char* what;
        QRect client;
        QPoint placed; // the client area's top left afterwards
    };
    const Case cases[] = {
        {"a client area at the top left: the title bar above the screen", QRect(0, 0, 330, 600), QPoint(1, 20)},
        {"inside already", QRect(100, 100, 300, 200), QPoint(100, 100)},
        {"past the right and bottom edges", QRect(900, 700, 300, 200), QPoint(1024 - 300 - 1, 768 - 200 - 1)},
        {"left of and above the screen", QRect(-50, -30, 300, 200), QPoint(1, 20)},
        {"wider and taller than the area: title bar and left edge in reach", QRect(300, 300, 1400, 900), QPoint(1, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = FitFrameInside(c.client, Frame, Area);
        EXPECT_EQ(fitted.topLeft(), c.placed);
        EXPECT_EQ(fitted.size(), c.client.size()) << "the size stays";
    }
}

TEST(WindowPlacement, AWindowGoesBesideAnotherWhereTheAreaHasRoom)
{
    struct Case {
        const char* what;
        bool room;   // the area has room beside other
        QRect other; // the other window's frame
        QSize client;
        QPoint placed;
    };
    const Case cases[] = {
        {"room on the right", true, QRect(0, 0, 400, 500), QSize(500, 160), QPoint(401, 20)},
        {"none on the right: on the left", true, QRect(500, 100, 400, 500), QSize(450, 160),
            QPoint(500 - 452 + 1, 120)},
        {"none beside: below", true, QRect(100, 0, 800, 500), QSize(500, 160), QPoint(101, 500 + 20)},
        {"none beside nor below: above", true, QRect(100, 300, 800, 468), QSize(500, 160), QPoint(101, 300 - 181 + 20)},
        {"room nowhere: below, moved up inside the area", false, QRect(100, 100, 824, 600), QSize(600, 200),
            QPoint(101, 768 - 200 - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = BesideFrame(c.other, c.client, Frame, Area);
        EXPECT_EQ(placed.topLeft(), c.placed);
        EXPECT_EQ(placed.size(), c.client);
        const QRect frame = placed.marginsAdded(Frame);
        EXPECT_EQ(FitFrameInside(placed, Frame, Area), placed) << "the frame is on the area";
        EXPECT_EQ(frame.intersects(c.other), !c.room) << "clear of the other window where there is room";
    }
}

// A form shown with its client area where its frame would be off the screen comes back
// inside it, and is placed from then on.
TEST(WindowPlacement, AShownFormIsKeptOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto* form = new TForm(nullptr);
    form->SetBounds(area.right() - 50, area.bottom() - 40, 200, 120);
    form->Show();
    QWidget* window = form->Widget();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return WindowPlaced(window); }, 5000));
    EXPECT_TRUE(area.contains(window->frameGeometry()));
    EXPECT_EQ(QRect(form->Left(), form->Top(), form->Width(), form->Height()), window->geometry())
        << "the form's bounds follow its window";
    DestroyObject(form);
}

} // namespace
