/*
 * Checks how a form shows its TMainMenu as a Qt menu bar: the bar's layout, its menu entries, its
 * updates when items change, and its removal. The fixture builds File (Open, separator, Exit) and
 * Help (About), all owned by the form, plus a client-aligned panel that shows how much room the
 * bar takes.
 */
#include "platform/app/Screen.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct TMenuBarTest : ::testing::Test {
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Form = new TForm(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Menu = new TMainMenu(Form);
        File = Item(Menu->Items(), "&File");
        Open = Item(File, "&Open");
        Item(File, "-");
        Exit = Item(File, "E&xit");
        Help = Item(Menu->Items(), "&Help");
        Item(Help, "About");
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetAlign(alClient);
    }
    void TearDown() override
    {
        DestroyObject(Form);
        Screen->SetPixelsPerInch(0);
    }
    TMenuItem* Item(TMenuItem* parent, const char* caption)
    {
        auto* item = new TMenuItem(Form);
        item->SetCaption(QString::fromLatin1(caption));
        parent->Add(item);
        return item;
    }
    // Null both before the form has a widget and when the form shows no bar.
    QMenuBar* Bar() const { return Form->Widget() ? Form->Widget()->findChild<QMenuBar*>() : nullptr; }
    // The bar's menus as they open now: title, then one entry per action.
    QStringList Opened(int index) const
    {
        // Sending aboutToShow has the menu built from the items first; separators read as "-" and
        // disabled entries get " (off)".
        QMenu* menu = Bar()->actions().at(index)->menu();
        emit menu->aboutToShow();
        QStringList entries{menu->title()};
        for (QAction* a : menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
        return entries;
    }

    TForm* Form = nullptr;
    TMainMenu* Menu = nullptr;
    TMenuItem* File = nullptr;
    TMenuItem* Open = nullptr;
    TMenuItem* Exit = nullptr;
    TMenuItem* Help = nullptr;
    TPanel* Panel = nullptr;
};

TEST_F(TMenuBarTest, AFormShowsItsMainMenuAboveTheAlignedControls)
{
    EXPECT_EQ(Panel->Top(), 0) << "no menu, no bar";
    Form->SetMenu(Menu);
    // A 20 pixel bar moves the client panel down to 20 and leaves it 200 - 20 = 180 high, even
    // before Show.
    EXPECT_EQ(Panel->Top(), 20);
    EXPECT_EQ(Panel->Height(), 180);
    Form->Show();
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->geometry(), QRect(0, 0, 300, 20));
    ASSERT_EQ(Bar()->actions().size(), 2);
    EXPECT_EQ(Opened(0), (QStringList{"&File", "&Open", "-", "E&xit"}));
    Form->SetBounds(0, 0, 400, 200);
    EXPECT_EQ(Bar()->width(), 400) << "the bar spans the form";
    Form->SetMenu(nullptr);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(Panel->Top(), 0);
}

TEST_F(TMenuBarTest, TheBarFollowsTheItemsAndRunsTheirCommands)
{
    Form->SetMenu(Menu);
    Form->Show();
    int opened = 0;
    // The command changes the caption of the menu it was run from and disables another top-level
    // item.
    Open->SetOnClick(TNotifyEvent([&](TObject*) {
        ++opened;
        // A command that changes the menu it runs from.
        File->SetCaption(QStringLiteral("&Document"));
        Help->SetEnabled(false);
    }));
    Opened(0);
    QMenu* file = Bar()->actions().at(0)->menu();
    file->actions().at(0)->trigger();
    EXPECT_EQ(opened, 1);
    // The bar is checked only after pending events have run.
    QCoreApplication::processEvents();
    EXPECT_EQ(Bar()->actions().at(0)->text(), QStringLiteral("&Document"));
    EXPECT_FALSE(Bar()->actions().at(1)->isEnabled());
    Exit->SetEnabled(false);
    EXPECT_EQ(Opened(0), (QStringList{"&Document", "&Open", "-", "E&xit (off)"}));
    // A hidden top-level item drops out of the bar, leaving only Help.
    File->SetVisible(false);
    QCoreApplication::processEvents();
    ASSERT_EQ(Bar()->actions().size(), 1);
    EXPECT_EQ(Bar()->actions().at(0)->text(), QStringLiteral("&Help"));
}

TEST_F(TMenuBarTest, FreeingTheMenuRemovesTheBar)
{
    Form->SetMenu(Menu);
    Form->Show();
    ASSERT_NE(Bar(), nullptr);
    // Destroying the menu clears the form's Menu, removes the bar and gives the bar's 20 pixels
    // back to the panel.
    DestroyObject(Menu);
    EXPECT_EQ(Form->Menu(), nullptr);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(Panel->Top(), 0);
}

} // namespace
