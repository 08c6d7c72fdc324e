// Where the kemdesign window puts the designed form, what its palette shows and how it
// asks about unsaved changes.
#include "apps/kemdesign/ComponentPalette.h"
#include "apps/kemdesign/DesignWindow.h"

#include "platform/app/Messages.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/Database.h"
#include "platform/ide/ComponentIcons_p.h"
#include "tests/apps/DesignWindowFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class DesignHostTest : public TDesignWindowFixture {
protected:
    QRect FormRect() const { return QRect(Form()->Left(), Form()->Top(), Form()->Width(), Form()->Height()); }
    // A form file with a button, stored at a place.
    static QString FormFile(const QTemporaryDir& dir, const char* name, int left, int top)
    {
        const QString file = dir.filePath(QLatin1String(name));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral("object Stored: TForm\n  Left = %1\n  Top = %2\n  Width = 300\n  Height = 200\n"
                                 "  object Button1: TButton\n    Left = 8\n    Top = 8\n  end\nend\n")
                      .arg(left)
                      .arg(top)
                      .toUtf8());
        return file;
    }
};

TEST_F(DesignHostTest, AFormShowsClearOfTheDesignWindow)
{
    Window->NewForm();
    const QRect window = Window->frameGeometry();
    EXPECT_FALSE(FormRect().intersects(window)) << "a new form";
    const int newLeft = Form()->Left();
    const int newTop = Form()->Top();

    QTemporaryDir dir;
    struct Case {
        const char* file;
        int left, top;
        bool moved;
    };
    const Case cases[] = {
        {"corner.dfm", 0, 0, true},
        {"under.dfm", 100, 300, true},
        {"beside.dfm", window.right() + 200, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(Window->OpenFile(FormFile(dir, c.file, c.left, c.top)));
        EXPECT_FALSE(FormRect().intersects(Window->frameGeometry()));
        if (c.moved) {
            EXPECT_EQ(Form()->Left(), newLeft) << "where a new form goes";
            EXPECT_EQ(Form()->Top(), std::max(c.top, newTop));
        } else {
            EXPECT_EQ(FormRect().topLeft(), QPoint(c.left, c.top)) << "a form clear of the window stays";
        }
        EXPECT_FALSE(Designer()->IsModified()) << "placing it changes nothing to save";
    }
}

TEST_F(DesignHostTest, TheSaveQuestionNamesTheFile)
{
    QTemporaryDir dir;
    struct Case {
        const char* how;
        bool fromFile;
        QString named;
    };
    const Case cases[] = {
        {"a new form", false, QStringLiteral("Form1")},
        {"an opened file", true, QStringLiteral("named.dfm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.fromFile) {
            ASSERT_TRUE(Window->OpenFile(FormFile(dir, "named.dfm", 400, 40)));
        }
        Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(40, 40));
        TScriptedDialogs dialogs;
        dialogs.Answer(mrCancel);
        EXPECT_FALSE(Window->CloseQuery());
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("Save changes to %1?").arg(c.named));
        dialogs.Answer(mrNo);
        EXPECT_TRUE(Window->CloseQuery());
    }
}

// The form window's own close button closes the form as the document, after the save
// question when it was changed; the window stays, without a form.
TEST_F(DesignHostTest, TheFormWindowsCloseButtonClosesTheForm)
{
    QTemporaryDir dir;
    struct Case {
        const char* how;
        bool change;
        int answer; // to "Save changes to closing.dfm?"; 0: not asked
        bool closed;
        bool saved;
    };
    const Case cases[] = {
        {"unchanged", false, 0, true, false},
        {"changed, cancelled", true, mrCancel, false, false},
        {"changed, not saved", true, mrNo, true, false},
        {"changed, saved", true, mrYes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const QString file = FormFile(dir, "closing.dfm", 400, 40);
        ASSERT_TRUE(Window->OpenFile(file));
        if (c.change)
            Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(40, 40));
        TScriptedDialogs dialogs;
        if (c.answer)
            dialogs.Answer(c.answer);
        QWidget* window = Form()->Widget();
        ASSERT_NE(window, nullptr);
        window->close();
        QApplication::processEvents();
        DispatchPostedMessages();
        ASSERT_EQ(dialogs.Requests().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("Save changes to closing.dfm?"));
        }
        EXPECT_EQ(Window->Designer() == nullptr, c.closed);
        EXPECT_EQ(
            Window->windowTitle(), c.closed ? QStringLiteral("kemdesign") : QStringLiteral("kemdesign - closing.dfm*"));
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll().contains("Button2"), c.saved);
        // Saving without a form does nothing; a new form can follow.
        if (c.closed) {
            EXPECT_TRUE(Window->CloseQuery());
            Window->NewForm();
            ASSERT_NE(Window->Designer(), nullptr);
            Watch();
        }
    }
}

// A new form nobody changed goes without the save question, whatever is opened next
// or when the program ends.
TEST_F(DesignHostTest, AnUntouchedNewFormIsClosedWithoutAQuestion)
{
    QTemporaryDir dir;
    struct Case {
        const char* how;
        std::function<void()> next;
    };
    const Case cases[] = {
        {"another file opened", [&] { ASSERT_TRUE(Window->OpenFile(FormFile(dir, "next.dfm", 400, 40))); }},
        {"a new form", [&] { Window->NewForm(); }},
        {"the program ending", [&] { EXPECT_TRUE(Window->close()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Window->show();
        Window->NewForm();
        ASSERT_NE(Window->Designer(), nullptr);
        // What the window system does to a window just shown: move and size it.
        QWidget* window = Form()->Widget();
        window->move(window->x() + 5, window->y() + 7);
        QApplication::processEvents();
        DispatchPostedMessages();
        EXPECT_FALSE(Designer()->IsModified());
        TScriptedDialogs dialogs;
        c.next();
        EXPECT_TRUE(dialogs.Requests().empty()) << dialogs.Requests().front().Text.toStdString();
    }
}

// A form window smaller than its form scrolls to every part of it (a control stored
// invisible shows while designed and counts too), and the icons of components without a
// surface stay off the controls, reached by scrolling as well.
TEST_F(DesignHostTest, ASmallFormWindowScrollsAndItsIconsStayOffTheControls)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.dfm"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("object Large: TForm\n  Left = 400\n  Top = 40\n  Width = 900\n  Height = 700\n"
              "  object Data: TDatabase\n  end\n"
              "  object Surface: TPanel\n    Left = 0\n    Top = 0\n    Width = 860\n    Height = 620\n"
              "    Visible = False\n  end\nend\n");
    out.close();
    ASSERT_TRUE(Window->OpenFile(file));
    auto* surface = dynamic_cast<TControl*>(Form()->FindComponent(QStringLiteral("Surface")));
    TComponent* data = Form()->FindComponent(QStringLiteral("Data"));
    ASSERT_TRUE(surface && data);
    Form()->SetBounds(Form()->Left(), Form()->Top(), 500, 300);
    QApplication::processEvents();
    EXPECT_TRUE(Form()->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_TRUE(Form()->VertScrollBar()->IsScrollBarVisible());
    QWidget* icon = Designer()->IconOf(data);
    ASSERT_NE(icon, nullptr);
    const auto onSurface = [&] {
        const TPoint at = surface->ClientToScreen(Point(0, 0));
        const TPoint form = Form()->ClientToScreen(Point(0, 0));
        return QRect(at.x - form.x + Form()->ClientOrigin().x, at.y - form.y + Form()->ClientOrigin().y,
            surface->Width(), surface->Height());
    };
    EXPECT_FALSE(icon->geometry().intersects(onSurface())) << "the icon is below the panel";
    // Scrolled to the end, the panel's corner and the icon are in the window.
    Form()->HorzScrollBar()->SetPosition(Form()->HorzScrollBar()->Range());
    Form()->VertScrollBar()->SetPosition(Form()->VertScrollBar()->Range());
    QApplication::processEvents();
    const QRect client(
        Form()->ClientOrigin().x, Form()->ClientOrigin().y, Form()->ClientWidth(), Form()->ClientHeight());
    EXPECT_TRUE(client.contains(onSurface().bottomRight())) << "the panel's far corner";
    // The icons scroll with the form: at the left, below the panel.
    Form()->HorzScrollBar()->SetPosition(0);
    QApplication::processEvents();
    EXPECT_TRUE(client.contains(icon->geometry())) << "the icon";
    EXPECT_FALSE(icon->geometry().intersects(onSurface()));
}

TEST_F(DesignHostTest, ThePaletteShowsEveryPageNameAndScrollsOnlyItsButtons)
{
    TComponentPalette* palette = Window->Palette();
    QTabBar* tabs = palette->tabBar();
    ASSERT_GE(palette->count(), 2);
    for (int i = 0; i < palette->count(); ++i) {
        SCOPED_TRACE(palette->tabText(i).toStdString());
        const QRect tab = tabs->tabRect(i);
        EXPECT_GE(tab.width(), tabs->fontMetrics().horizontalAdvance(palette->tabText(i))) << "the page name is whole";
        EXPECT_LE(tabs->mapTo(Window.get(), tab.topRight()).x(), Window->width()) << "and in the window";
    }
    // A page too long for the window scrolls its buttons; the tabs stay.
    Window->resize(120, Window->height());
    QApplication::processEvents();
    palette->setCurrentIndex(0);
    auto* area = qobject_cast<QScrollArea*>(palette->currentWidget());
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the buttons do not fit";
    const QPoint tabsAt = tabs->mapTo(Window.get(), QPoint(0, 0));
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(tabs->mapTo(Window.get(), QPoint(0, 0)), tabsAt);
    EXPECT_TRUE(tabs->isVisible());

    // A button's tooltip says more than the class name.
    QToolButton* button = palette->Button(QStringLiteral("TButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("TButton")));
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("click the form"))) << button->toolTip().toStdString();
}

} // namespace
