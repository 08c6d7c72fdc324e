/*
 * Tests the band manager's group list on the fixture page. They check which pop-up items it
 * enables for the selected row, and how adding, deleting and moving groups change the page's
 * groups, their levels, their bands and the list rows. They also check that a right-click on
 * either list runs its pop-up and the item chosen there. Each test builds groups through the
 * fixture, calls the manager's click handlers directly, and reads the result back through two
 * helpers that flatten the page's groups and the list rows into space-joined strings.
 */
#include "tests/designer/PAGEMANFixture.h"

#include "platform/app/Messages.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using PageManGroupsTest = PageManTest;

// The groups of the page as "Name:Level", in the page's order.
QString GroupLevels(const TQorPage* page)
{
    // A page whose Groups() is null yields an empty string instead of a dereference.
    QStringList groups;
    if (page->Groups())
        for (const TQorGroup* g : *page->Groups())
            groups << g->Name() + QLatin1Char(':') + QString::number(g->Level());
    return groups.join(QLatin1Char(' '));
}

// The texts of the manager's group list rows, joined with spaces in list order; a test compares
// this with GroupLevels stripped of levels, so the list and the page must agree.
QString GroupRows(const TQorPageManager* m)
{
    QStringList rows;
    for (int i = 0; i < m->grouplist->Items()->Count(); ++i)
        rows << m->grouplist->Items()->Strings(i);
    return rows.join(QLatin1Char(' '));
}

TEST_F(PageManGroupsTest, GroupMenuEnablingBySelectedRow)
{
    Group("G0", 0);
    Group("G1", 1);
    Group("G2", 2);
    struct TCase {
        int Row;
        bool Delete;
        bool Up;
        bool Down;
    };
    // Row -1 is no selection: Delete needs a row, Up is off on the first row and Down on the last,
    // while Add is expected on in every case.
    const TCase cases[]
        = {{-1, false, false, false}, {0, true, false, true}, {1, true, true, true}, {2, true, true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        SelectGroup(c.Row);
        // The enabling is only read after the pop-up handler runs, so it is called again after
        // each selection.
        Manager->GroupListPopupPopup(Manager->GroupListPopup);
        EXPECT_TRUE(Manager->GroupAdd->Enabled());
        EXPECT_EQ(Manager->GroupDelete->Enabled(), c.Delete);
        EXPECT_EQ(Manager->MoveUp->Enabled(), c.Up);
        EXPECT_EQ(Manager->MoveDown->Enabled(), c.Down);
    }
    // A single group moves nowhere.
    SelectGroup(0);
    // After G0 goes, G1 becomes row 0, so deleting row 0 twice leaves only G2.
    Manager->GroupDeleteClick(nullptr);
    SelectGroup(0);
    Manager->GroupDeleteClick(nullptr);
    SelectGroup(0);
    Manager->GroupListPopupPopup(Manager->GroupListPopup);
    EXPECT_EQ(GroupRows(Manager), QStringLiteral("G2"));
    EXPECT_FALSE(Manager->MoveUp->Enabled());
    EXPECT_FALSE(Manager->MoveDown->Enabled());
}

TEST_F(PageManGroupsTest, AddedGroupsAreInnermostWithTheirBands)
{
    // Each add nests a new group innermost: "Group" gets level 0, then "Group1" level 1.
    Manager->GroupAddClick(nullptr);
    Manager->GroupAddClick(nullptr);
    auto* outer = As<TQorGroup>(Named("Group"));
    auto* inner = As<TQorGroup>(Named("Group1"));
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(GroupLevels(Page), QStringLiteral("Group:0 Group1:1"));
    EXPECT_EQ(GroupRows(Manager), QStringLiteral("Group Group1"));
    EXPECT_EQ(Manager->GroupPosList(), (std::vector<TQorGroup*>{outer, inner}));
    ASSERT_NE(inner->Header(), nullptr);
    ASSERT_NE(inner->Footer(), nullptr);
    // Headers open outer to inner before the Detail and footers close inner to outer after it.
    EXPECT_EQ(Names(Page->Bands()),
        QStringLiteral("Head PageHead ") + outer->Header()->Name() + QLatin1Char(' ') + inner->Header()->Name()
            + QStringLiteral(" Detail ") + inner->Footer()->Name() + QLatin1Char(' ') + outer->Footer()->Name()
            + QStringLiteral(" PageFoot Foot"));
    // Nine rows: Head, PageHead, two headers, Detail, two footers, PageFoot and Foot.
    EXPECT_EQ(Manager->BandList->Items()->Count(), 9);
    EXPECT_EQ(ModifiedCount, 2);
}

TEST_F(PageManGroupsTest, DeletingAGroupTakesItsBandsAndRenumbersTheRest)
{
    TQorGroup* g0 = Group("G0", 0);
    TQorGroup* g1 = Group("G1", 1);
    TQorGroup* g2 = Group("G2", 2);
    Sub("HeaderSub", g1->Header());
    // A data band on G1's footer with its own sub band, so the delete must also take bands that
    // hang from G1's bands only indirectly.
    auto* data = Attach<TQorSubDataBand>("FooterData", g1->Footer());
    Sub("DataSub", data);
    // The header's name is kept before the delete because the band itself is gone afterwards.
    const QString header = g1->Header()->Name();
    SelectGroup(1);
    Manager->GroupDeleteClick(nullptr);
    for (const char* name : {"G1", "HeaderSub", "FooterData", "FooterDataLevel", "DataSub"})
        EXPECT_EQ(Named(name), nullptr) << name;
    EXPECT_EQ(Form->FindComponent(header), nullptr);
    // G2 drops from level 2 to 1 to close the gap G1 left.
    EXPECT_EQ(GroupLevels(Page), QStringLiteral("G0:0 G2:1"));
    EXPECT_EQ(GroupRows(Manager), QStringLiteral("G0 G2"));
    EXPECT_EQ(Manager->GroupPosList(), (std::vector<TQorGroup*>{g0, g2}));
    // Still nine rows: G0 and G2 give four group bands, plus the five main bands.
    EXPECT_EQ(Manager->BandList->Items()->Count(), 9);
    // The page was selected first; the row that is current now takes over.
    const int row = Manager->GroupIndex();
    // The expected selection is the group on the current row, or the page when no row is current.
    TPersistent* selected = row >= 0 ? static_cast<TPersistent*>(Manager->GroupPosList()[size_t(row)]) : Page;
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{selected});
    EXPECT_EQ(ModifiedCount, 1);

    // An inherited group stays, with the message.
    TScriptedDialogs dialogs;
    // Marking G2 as introduced by an ancestor makes the delete refuse with one dialog, leaving the
    // group and levels as they were.
    g2->SetAncestor(true);
    SelectGroup(1);
    Manager->GroupDeleteClick(nullptr);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text,
        QStringLiteral("Selection contains a component introduced in an ancestor form which cannot be deleted"));
    EXPECT_EQ(Named("G2"), g2);
    EXPECT_EQ(GroupLevels(Page), QStringLiteral("G0:0 G2:1"));
}

TEST_F(PageManGroupsTest, MovingAGroupSwapsItWithItsNeighbour)
{
    Group("G0", 0);
    Group("G1", 1);
    Group("G2", 2);
    struct TStep {
        int Row;
        bool Up;
        const char* Levels;
    };
    // Traced from G0 G1 G2: row 2 up swaps G1 and G2; row 0 down swaps G0 and G2; row 1 up swaps
    // them back; the last two steps are down on the last row and up on the first, so nothing
    // moves.
    const TStep steps[] = {
        {2, true, "G0:0 G2:1 G1:2"},
        {0, false, "G2:0 G0:1 G1:2"},
        {1, true, "G0:0 G2:1 G1:2"},
        {2, false, "G0:0 G2:1 G1:2"},
        {0, true, "G0:0 G2:1 G1:2"},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Levels);
        SelectGroup(s.Row);
        const int modified = ModifiedCount;
        if (s.Up)
            Manager->MoveUpClick(nullptr);
        else
            Manager->MoveDownClick(nullptr);
        EXPECT_EQ(GroupLevels(Page), QString::fromLatin1(s.Levels));
        // Removing ":digit" turns "G0:0 G2:1" into "G0 G2", which holds while every level is one
        // digit.
        EXPECT_EQ(GroupRows(Manager), GroupLevels(Page).remove(QRegularExpression(QStringLiteral(":\\d"))));
        // Even the two steps that move nothing must count one modification.
        EXPECT_EQ(ModifiedCount, modified + 1);
    }
}

TEST_F(PageManGroupsTest, PopupMenusRunThroughTheListsRightClick)
{
    Group("G0", 0);
    // The manager is sized and its lists refilled so rows have rectangles to click in.
    Manager->SetBounds(0, 0, 443, 400);
    Manager->UpdateLists();
    // Right-clicking the band tree: the pop-up enables its items for the selected row
    // and the chosen item runs its handler.
    TPopupMenu::TPopupHandler old = TPopupMenu::SetPopupHandler([this](TPopupMenu& menu, int, int) -> TMenuItem* {
        EXPECT_EQ(&menu, Manager->BandListPopup);
        EXPECT_FALSE(Manager->Delete1->Enabled());
        EXPECT_EQ(Manager->AddDataBand1->Count(), 1);
        // Choosing Below1 with the Detail selected must add "DetailSub" hanging from the Detail.
        return Manager->Below1;
    });
    Select(Detail);
    const TRect r = Manager->BandList->ItemRect(Manager->BandIndex());
    // Press and release both land inside the selected row's rectangle.
    Manager->BandList->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(r.left + 20, r.top + 5));
    Manager->BandList->Perform(WM_RBUTTONUP, 0, MakeLParam(r.left + 20, r.top + 5));
    ASSERT_NE(Named("DetailSub"), nullptr);
    EXPECT_EQ(As<TQorBand>(Named("DetailSub"))->Band(), Detail);

    TPopupMenu::SetPopupHandler([this](TPopupMenu& menu, int, int) -> TMenuItem* {
        EXPECT_EQ(&menu, Manager->GroupListPopup);
        return Manager->GroupAdd;
    });
    // (20, 5) lies in the group list's first row, and the chosen GroupAdd nests a new group under
    // G0 at level 1.
    Manager->grouplist->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(20, 5));
    Manager->grouplist->Perform(WM_RBUTTONUP, 0, MakeLParam(20, 5));
    TPopupMenu::SetPopupHandler(old);
    EXPECT_EQ(GroupLevels(Page), QStringLiteral("G0:0 Group:1"));
}

} // namespace
