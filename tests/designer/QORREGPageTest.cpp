/*
 * Checks the group page's component editor and the band manager it creates, a TQorPageManager
 * reached through the page's PageManager. Getting an editor for a page makes the manager hidden
 * and owned by the Application. The editor's only verb, 0, shows the manager. An editor from
 * another designer moves the manager to that designer on Edit. The tests also cover destroying the
 * page and a double click sent to the page.
 */
#include "QORREGTest.h"

#include "designer/PAGEMAN.h"

#include "platform/app/Application.h"
#include "platform/ide/ComponentEditors.h"

namespace {

class QorRegPageEditorTest : public QorRegTest {
protected:
    void SetUp() override
    {
        QorRegTest::SetUp();
        Page = Make<TWatchedPage>(Make<TQorReport>(Form, "Report1"), "Page1");
    }

    // Null when the page has no manager or one of another class.
    TQorPageManager* Manager() const { return dynamic_cast<TQorPageManager*>(Page->PageManager()); }

    TWatchedPage* Page = nullptr;
};

} // namespace

TEST_F(QorRegPageEditorTest, TheFirstEditorMakesTheBandManagerHiddenAndItsVerbShowsIt)
{
    // Getting this first editor already creates the manager, bound to the page and to this
    // designer.
    auto editor = GetComponentEditor(Page, Designer.get());
    ASSERT_NE(dynamic_cast<TQorGrouppageEditor*>(editor.get()), nullptr);
    TQorPageManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Owner(), Application);
    EXPECT_EQ(manager->Page(), Page);
    EXPECT_EQ(manager->PageDesigner(), Designer.get());
    EXPECT_FALSE(manager->Visible());

    // The double click that made the editor calls Edit at once: it shows nothing.
    editor->Edit();
    EXPECT_FALSE(manager->Visible());
    editor->ExecuteVerb(1);
    EXPECT_FALSE(manager->Visible()) << "only verb 0 does something";
    editor->ExecuteVerb(0);
    EXPECT_TRUE(manager->Visible());
    EXPECT_EQ(Manager(), manager) << "the page keeps one band manager";
}

TEST_F(QorRegPageEditorTest, ALaterEditorShowsTheBandManagerAtOnceForItsDesigner)
{
    // The first editor's Edit leaves the manager hidden.
    GetComponentEditor(Page, Designer.get())->Edit();
    TQorPageManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_FALSE(manager->Visible());

    // Another designer (the form reopened) edits the page: the band manager follows it.
    const auto other = TFormDesigner::CreateNew(TForm::StaticClass());
    // A second editor reuses the page's manager rather than making another.
    auto editor = GetComponentEditor(Page, other.get());
    EXPECT_EQ(Manager(), manager);
    EXPECT_EQ(manager->PageDesigner(), Designer.get()) << "until its Edit, the new editor leaves the designer alone";
    editor->Edit();
    EXPECT_EQ(manager->PageDesigner(), other.get());
    EXPECT_TRUE(manager->Visible());
}

TEST_F(QorRegPageEditorTest, TheEditorHasOneVerb)
{
    auto editor = GetComponentEditor(Page, Designer.get());
    EXPECT_EQ(editor->GetVerbCount(), 1);
    const struct {
        int Index;
        const char* Verb;
    } cases[] = {{0, "Page Manager"}, {1, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(editor->GetVerb(c.Index), QString::fromLatin1(c.Verb)) << c.Index;
}

TEST_F(QorRegPageEditorTest, TheBandManagerGoesWithItsPage)
{
    GetComponentEditor(Page, Designer.get());
    ASSERT_NE(Manager(), nullptr);
    const int owned = Application->ComponentCount();
    // Resetting the designer destroys the form with its page. The Application then owns one
    // component fewer, which is the manager.
    Designer.reset();
    EXPECT_EQ(Application->ComponentCount(), owned - 1);
}

// The design companion's own double click on a new page, as the form designer gets it:
// the band manager is made and stays hidden; the page's verb then shows it.
TEST_F(QorRegPageEditorTest, TheDesignersDoubleClickMakesTheBandManagerAndTheVerbShowsIt)
{
    // The double click goes straight to the page, as the designer would receive it, with no editor
    // fetched first.
    SendMessage(Page, WM_LBUTTONDBLCLK, 0, 0);
    TQorPageManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    EXPECT_FALSE(manager->Visible());
    EXPECT_EQ(Designer->Verbs(Page), QStringList{QStringLiteral("Page Manager")});
    EXPECT_FALSE(manager->Visible());
    Designer->ExecuteVerb(Page, 0);
    EXPECT_TRUE(manager->Visible());
    EXPECT_EQ(Manager(), manager);
}
