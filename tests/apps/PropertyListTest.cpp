// The property inspector of the kemdesign window driven by the mouse and the keys.
#include "apps/kemdesign/DesignWindow.h"
#include "apps/kemdesign/PropertyList.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "tests/apps/DesignWindowFixture.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/QStringPrinter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Opens the design window from `TDesignWindowFixture` and waits until it is active. Key clicks are
// sent to the focus widget, and focus only lands in an active window.
class PropertyListTest : public TDesignWindowFixture {
protected:
    void SetUp() override
    {
        TDesignWindowFixture::SetUp();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    QTreeWidget* Tree() const { return Window->Inspector()->Properties(); }
    QTreeWidgetItem* Row(const char* path) const
    {
        // A missing row fails the expectation but still returns null, so callers assert on the
        // result before they use it.
        QTreeWidgetItem* item = Window->Inspector()->FindItem(QLatin1String(path));
        EXPECT_NE(item, nullptr) << path;
        return item;
    }
    // A click on the value of a row, where a user clicks to change it.
    void ClickValue(QTreeWidgetItem* item)
    {
        // The row is scrolled into view first, since `visualItemRect` of a row scrolled out of
        // sight does not lie on the viewport.
        Tree()->scrollToItem(item);
        // The point is 8 pixels into the value column, at the row's vertical middle.
        const QPoint at(Tree()->header()->sectionPosition(1) + 8, Tree()->visualItemRect(item).center().y());
        QWidget* under = Tree()->viewport()->childAt(at);
        // If an editor widget already sits under the point, the click goes to it, as a real
        // pointer's would; otherwise it goes to the viewport. The point is mapped from viewport
        // coordinates into the target's.
        QWidget* target = under ? under : Tree()->viewport();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(Tree()->viewport(), at));
    }
    // The line edit of the open editor of a row.
    QLineEdit* EditorOf(QTreeWidgetItem* item) const
    {
        // The row's editor is the widget in column 1; with no editor open, there is none and the
        // result is null.
        QWidget* box = Tree()->itemWidget(item, 1);
        return box ? box->findChild<QLineEdit*>() : nullptr;
    }
    // Keys typed where the keyboard focus is, replacing the text there.
    static void TypeKeys(const QString& text)
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // Ctrl+A selects all of the text, so the typed keys replace it instead of adding to it.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, text);
    }
};

TEST_F(PropertyListTest, TheFirstClickOnAValueTakesTheKeys)
{
    QTreeWidgetItem* caption = Row("Caption");
    ASSERT_NE(caption, nullptr);
    ClickValue(caption);
    QLineEdit* line = EditorOf(caption);
    ASSERT_NE(line, nullptr) << "the click opens the editor";
    EXPECT_EQ(QApplication::focusWidget(), line);
    TypeKeys(QStringLiteral("Orders"));
    // Return commits the text: both the form's `Caption` and the row's shown value change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Form()->Caption(), QStringLiteral("Orders"));
    EXPECT_EQ(caption->text(1), QStringLiteral("Orders"));

    // Up and down move between rows from the editor as in the list.
    QTreeWidgetItem* below = Tree()->itemBelow(caption);
    ASSERT_NE(below, nullptr);
    // Down moves the current row to the one below, even from inside the editor. Up brings it back,
    // and the `Caption` editor has the focus again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Tree()->currentItem(), below);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(Tree()->currentItem(), caption);
    EXPECT_EQ(QApplication::focusWidget(), EditorOf(caption));
}

TEST_F(PropertyListTest, WhatIsTypedIsSetWhenTheEditorIsLeft)
{
    // A button is placed so that one way of leaving the editor is a click on a form component. The
    // form is reselected because the inspector must show the form's rows.
    auto* button = dynamic_cast<TButton*>(Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(8, 8)));
    ASSERT_NE(button, nullptr);
    Designer()->SelectComponent(Form());
    struct Case {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Enter", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"a click on another row", [this] { ClickValue(Row("Width")); }},
        {"Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }},
        {"a click on a component of the form",
            [button] {
                Click(button, QPoint(4, 4));
                QApplication::processEvents();
            }},
    };
    // `n` numbers the typed text, so each case sets a caption different from the one already
    // stored and a change can be seen.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Designer()->SelectComponent(Form());
        const QString text = QStringLiteral("Typed %1").arg(++n);
        ClickValue(Row("Caption"));
        TypeKeys(text);
        // `Modified` counts the changes the fixture records; each way of leaving must add exactly
        // one.
        const int before = Modified;
        c.leave();
        EXPECT_EQ(Form()->Caption(), text);
        EXPECT_EQ(Modified, before + 1);
    }

    // Leaving an editor whose text was not touched sets nothing.
    Designer()->SelectComponent(Form());
    ClickValue(Row("Caption"));
    const int before = Modified;
    ClickValue(Row("Width"));
    ClickValue(Row("Caption"));
    EXPECT_EQ(Modified, before);
}

TEST_F(PropertyListTest, ARefusedValueShowsWhyAndThenTheStoredValue)
{
    const QString width = QString::number(Form()->Width());
    struct Case {
        const char* how;
        bool stays; // the editor of the refused row is still open
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Enter", true, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"a click on another row", false, [this] { ClickValue(Row("Caption")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QTreeWidgetItem* item = Row("Width");
        ClickValue(item);
        TypeKeys(QStringLiteral("wide"));
        // `TScriptedDialogs` records message requests instead of showing them. It is made after
        // the typing and just before the editor is left, so only the message caused by leaving is
        // recorded.
        TScriptedDialogs dialogs;
        c.leave();
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("'wide' is not a valid integer value"));
        EXPECT_EQ(QString::number(Form()->Width()), width);
        EXPECT_EQ(item->text(1), width);
        // On Enter the editor stays open and shows the stored width; a click on another row closes
        // it.
        if (c.stays) {
            ASSERT_NE(EditorOf(item), nullptr);
            EXPECT_EQ(EditorOf(item)->text(), width);
        }
        // Reopening the row and leaving it untouched must not repeat the message, so the refused
        // text is not kept.
        ClickValue(item);
        ASSERT_NE(EditorOf(item), nullptr);
        EXPECT_EQ(EditorOf(item)->text(), width) << "opened again";
        ClickValue(Row("Caption"));
        EXPECT_EQ(dialogs.Requests().size(), 1u) << "nothing typed: no second message";
    }
}

TEST_F(PropertyListTest, TheEditorShowsTheValueADialogStored)
{
    auto* database = Designer()->PlaceComponent(TDatabase::StaticClass(), nullptr, Point(8, 8));
    ASSERT_NE(database, nullptr);
    QTreeWidgetItem* item = Row("DatabaseName");
    ASSERT_NE(item, nullptr);
    ClickValue(item);
    TypeKeys(QStringLiteral("half typed"));
    // The handler answers the open dialog as if the user had picked the sample database. It is
    // restored right after the click, so later code sees the previous handler.
    TCommonDialog::THandler previous = TCommonDialog::SetHandler([](TCommonDialog& dialog) {
        dynamic_cast<TOpenDialog&>(dialog).SetFileName(QStringLiteral(KEM_SAMPLE_DB));
        return true;
    });
    QWidget* box = Tree()->itemWidget(item, 1);
    ASSERT_NE(box, nullptr);
    auto* more = box->findChild<QToolButton*>(QStringLiteral("ValueDialog"));
    ASSERT_NE(more, nullptr);
    QTest::mouseClick(more, Qt::LeftButton);
    TCommonDialog::SetHandler(previous);
    const QString stored = dynamic_cast<TDatabase*>(database)->DatabaseName();
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(item->text(1), stored);
    ASSERT_NE(EditorOf(item), nullptr);
    EXPECT_EQ(EditorOf(item)->text(), stored);
    // The dialog's value replaced the half-typed text, so leaving the editor must not set a value
    // again and `Modified` must stay the same.
    const int before = Modified;
    ClickValue(Row("Name"));
    EXPECT_EQ(Modified, before) << "the text the dialog replaced is not set on leaving";
    EXPECT_EQ(dynamic_cast<TDatabase*>(database)->DatabaseName(), stored);
}

TEST_F(PropertyListTest, ADoubleClickOnAValueWithAnEditorOpensTheEditor)
{
    auto* database
        = dynamic_cast<TDatabase*>(Designer()->PlaceComponent(TDatabase::StaticClass(), nullptr, Point(8, 8)));
    ASSERT_NE(database, nullptr);
    auto* query = dynamic_cast<TQuery*>(Designer()->PlaceComponent(TQuery::StaticClass(), nullptr, Point(40, 8)));
    ASSERT_NE(query, nullptr);
    query->SQL()->SetText(QStringLiteral("select 1"));
    struct Case {
        TComponent* component;
        const char* row;
        QString shown; // the row's value before the editor opens
    };
    // The SQL row shows "(TStrings)" and `DatabaseName` shows an empty value before their editors
    // open.
    const Case cases[] = {
        {query, "SQL", QStringLiteral("(TStrings)")},
        {database, "DatabaseName", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Designer()->SelectComponent(c.component);
        QTreeWidgetItem* item = Row(c.row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(1), c.shown);
        int opened = 0;
        // Both handlers count an opening and then cancel, so the test works whether the row's
        // editor is a modal form or a common dialog. Exactly one opening may be counted.
        const TModalHandler previousModal = SetModalHandler([&](TCustomForm& form) {
            ++opened;
            form.SetModalResult(mrCancel);
        });
        const TCommonDialog::THandler previousDialog = TCommonDialog::SetHandler([&](TCommonDialog&) {
            ++opened;
            return false;
        });
        // The first click opens the in-place editor; the second click of the double click
        // lands on it, where a user's pointer is.
        ClickValue(item);
        QWidget* box = Tree()->itemWidget(item, 1);
        ASSERT_NE(box, nullptr);
        const QPoint at(Tree()->header()->sectionPosition(1) + 8, Tree()->visualItemRect(item).center().y());
        QWidget* under = Tree()->viewport()->childAt(at);
        // The point must be on the in-place editor that the first click opened, so the double
        // click reaches it as a user's would.
        ASSERT_NE(under, nullptr);
        QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFrom(Tree()->viewport(), at));
        // Events are processed before the handlers are restored, so an editor opened through the
        // event queue is still counted.
        QApplication::processEvents();
        SetModalHandler(previousModal);
        TCommonDialog::SetHandler(previousDialog);
        EXPECT_EQ(opened, 1) << "the editor opens once, as with \"...\"";
        EXPECT_EQ(item->text(1), c.shown) << "the value is not turned into typed text";
    }
    // Both editors were cancelled, so the query's SQL is left as it was.
    EXPECT_EQ(query->SQL()->Text().trimmed(), QStringLiteral("select 1"));
}

TEST_F(PropertyListTest, RowsKeepTheirHeightAndPlaceWhileAnEditorIsOpen)
{
    std::vector<QTreeWidgetItem*> rows;
    // Collects every visible row, top to bottom.
    for (QTreeWidgetItem* item = Tree()->topLevelItem(0); item; item = Tree()->itemBelow(item))
        rows.push_back(item);
    ASSERT_GT(rows.size(), 5u);
    auto rects = [&] {
        std::vector<QRect> list;
        for (QTreeWidgetItem* item : rows)
            list.push_back(Tree()->visualItemRect(item));
        return list;
    };
    Tree()->scrollToTop();
    const std::vector<QRect> closed = rects();
    const int height = closed.front().height();
    // With no editor open, every row has the same height.
    for (const QRect& r : closed)
        EXPECT_EQ(r.height(), height);
    for (QTreeWidgetItem* item : {rows[0], rows[1], rows[4]}) {
        SCOPED_TRACE(item->text(0).toStdString());
        // Rows 0, 1 and 4 are tried. `BeginEdit` returns null for a row without an in-place
        // editor, and that row is skipped.
        QWidget* box = Window->Inspector()->BeginEdit(item);
        if (!box)
            continue;
        QApplication::processEvents();
        Tree()->scrollToTop();
        // With the editor open, every row keeps the rectangle it had before, so the editor neither
        // makes its row taller nor moves the rows below it.
        EXPECT_EQ(rects(), closed);
        EXPECT_LE(box->height(), height) << "the editor fits its row";
        if (QLineEdit* line = box->findChild<QLineEdit*>()) {
            EXPECT_GE(line->height(), line->minimumSizeHint().height()) << "and its text fits the editor";
        }
    }
}

} // namespace
