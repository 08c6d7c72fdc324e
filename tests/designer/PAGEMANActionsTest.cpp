/*
 * Tests the band manager's menu, add, delete, move and drop actions on the fixture's page of five
 * main bands. Each test builds bands with the fixture helpers and selects a row with Select, which
 * refills the lists first. It then calls a handler on Manager and checks the band tree through
 * Rows, components through Named, and the designer's OnModified calls through ModifiedCount.
 * BandMenu runs the pop-up handler before reading the menu, so the enabled states and the
 * data-band submenu match the current selection.
 */
#include "tests/designer/PAGEMANFixture.h"

#include "platform/app/Messages.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using PageManActionsTest = PageManTest;

// The enabled items of the band menu after its pop-up, as letters: M move, S sub band,
// D data band, H head/foot, h header, f footer, O overlay, X delete.
QString BandMenu(TQorPageManager* m)
{
    // The pop-up handler sets each item's enabled state and rebuilds AddDataBand1 from the
    // selected row. Items read without it would still show the state of the previous pop-up.
    m->BandListPopupPopup(m->BandListPopup);
    QString flags;
    // The pair order fixes each letter's position, so a band with all eight items enabled gives
    // "MSDHhfOX". A disabled item leaves a '-' in its place.
    const std::pair<TMenuItem*, char> items[] = {{m->MoveUp1, 'M'}, {m->AddSubBand1, 'S'}, {m->AddDataBand1, 'D'},
        {m->AddHeadFoot1, 'H'}, {m->DataHeader1, 'h'}, {m->DataFooter1, 'f'}, {m->AddOverlay1, 'O'}, {m->Delete1, 'X'}};
    for (const auto& [item, letter] : items)
        flags += item->Enabled() ? QLatin1Char(letter) : QLatin1Char('-');
    // Move Down has no letter of its own; this check ties it to Move Up, so 'M' stands for both.
    EXPECT_EQ(m->MoveDown1->Enabled(), m->MoveUp1->Enabled());
    return flags;
}

TEST_F(PageManActionsTest, BandMenuEnablingFollowsTheSelectedBandsKind)
{
    // One band of each kind is set up: a plain sub-data band, ones that already own a header or a
    // footer, sub bands on Detail and on PageFoot, a print-first overlay and a group.
    auto* data = Attach<TQorSubDataBand>("Data", Detail);
    auto* withHeader = Attach<TQorSubDataBand>("WithHeader", Detail);
    auto* header = Attach<TQorDataHeadBand>("Header", withHeader);
    auto* withFooter = Attach<TQorSubDataBand>("WithFooter", Detail);
    auto* footer = Attach<TQorDataFootBand>("Footer", withFooter);
    auto* sub = Sub("DetailSub", Detail);
    auto* footSub = Sub("FootSub", PageFoot);
    auto* overlay = Overlay("Over", true);
    TQorGroup* group = Group("Orders", 0);
    struct TCase {
        const char* Name;
        TQorBand* Band;
        const char* Flags;
    };
    // An item that already exists is disabled: "with a header" loses 'h' and "with a footer" loses
    // 'f'. Main bands and group headers never get 'M' or 'X', and the page footer and its sub band
    // get no 'D'.
    const TCase cases[] = {
        {"sub-data band", data, "MSDHhfOX"},
        {"sub-data band with a header", withHeader, "MSDH-fOX"},
        {"sub-data band with a footer", withFooter, "MSDHh-OX"},
        {"sub band", sub, "M-D---OX"},
        {"sub band of the page footer", footSub, "M-----OX"},
        {"data header", header, "-SD---OX"},
        {"data footer", footer, "-SD---OX"},
        {"overlay band", overlay, "M-----OX"},
        {"main band", Detail, "-SD---O-"},
        {"page footer", PageFoot, "-S----O-"},
        {"group header", group->Header(), "-SD---O-"},
    };
    for (const TCase& c : cases) {
        // SCOPED_TRACE tags any failure in this iteration with the case name.
        SCOPED_TRACE(c.Name);
        Select(c.Band);
        EXPECT_EQ(BandMenu(Manager), QString::fromLatin1(c.Flags));
    }
    // After a refill no row is selected (BandIndex -1), and only Add Overlay stays enabled.
    Manager->UpdateLists();
    EXPECT_EQ(Manager->BandIndex(), -1);
    EXPECT_EQ(BandMenu(Manager), QStringLiteral("------O-"));
}

TEST_F(PageManActionsTest, DataBandItemsAreMadeAgainAtEveryPopup)
{
    // Together with the source-less guide on the next line, the page now has two guides: one with
    // a data source named "Orders" and one with none.
    Guide("Orders");
    TQorDataSourceGuide* noSource = Make<TQorDataSourceGuide>(Page, "EmptyGuide");
    (void)noSource;
    Select(Detail);
    // Two pop-ups in a row must give the same three items. This shows the submenu is cleared and
    // refilled rather than appended to, which would give six after the second round.
    for (int round = 0; round < 2; ++round) {
        BandMenu(Manager);
        ASSERT_EQ(Manager->AddDataBand1->Count(), 3);
        QStringList items;
        for (int i = 0; i < 3; ++i)
            items << Manager->AddDataBand1->Items(i)->Caption() + QLatin1Char(':')
                    + QString::number(Manager->AddDataBand1->Items(i)->Tag());
        // Item 0 is the fixed "No DataSource" entry. Each guide follows, captioned with its data
        // source's name, so the guide without a source gives an empty caption. Each item's Tag
        // equals its position.
        EXPECT_EQ(items.join(QLatin1Char(' ')), QStringLiteral("No DataSource:0 Orders:1 :2"));
    }
    // The page footer offers no data bands (no 'D' in the table above), so its submenu is left
    // empty.
    Select(PageFoot);
    BandMenu(Manager);
    EXPECT_EQ(Manager->AddDataBand1->Count(), 0);
}

TEST_F(PageManActionsTest, SubBandsAreNamedAfterTheirBandAndShareItsLevel)
{
    Select(Detail);
    // Below1 and Above1 pick the side. The first name is the band name plus "Sub", and the second
    // gets the suffix 1 because "DetailSub" is taken.
    Manager->addbandClick(Manager->Below1);
    Select(Detail);
    Manager->addbandClick(Manager->Above1);
    auto* below = As<TQorSubBand>(Named("DetailSub"));
    auto* above = As<TQorSubBand>(Named("DetailSub1"));
    ASSERT_NE(below, nullptr);
    ASSERT_NE(above, nullptr);
    EXPECT_FALSE(below->Above());
    EXPECT_TRUE(above->Above());
    for (TQorSubBand* band : {below, above}) {
        EXPECT_EQ(band->Band(), Detail);
        EXPECT_EQ(band->Updatelevel(), Detail->Updatelevel());
        EXPECT_EQ(band->BandName(), band->Name());
        EXPECT_EQ(band->Height(), 20);
        EXPECT_EQ(band->Order(), 0) << "renumbered by OrderBands";
    }
    // The above band lists before its owner and the below band after it.
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead DetailSub1 Detail DetailSub PageFoot Foot"));
    // The band added last becomes both the manager's selected band and the designer's only
    // selection.
    EXPECT_EQ(Manager->SelectedBand(), above);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{above});
    // Each add is a change of the designed form.
    EXPECT_EQ(ModifiedCount, 2);
}

TEST_F(PageManActionsTest, DataBandsGetTheirOwnLevelAndTheChosenGuide)
{
    // Two guides in this order give submenu items 0 "No DataSource", 1 "Orders" and 2 "Lines".
    TQorDataSourceGuide* first = Guide("Orders");
    TQorDataSourceGuide* second = Guide("Lines");
    TQorLevel* firstLevel = first->UpdateLevel();

    Select(Detail);
    BandMenu(Manager);
    // Item 0 binds no source but still gives the band a new level, named after the band, which is
    // not a header level and is parented to the page.
    Manager->AddDataBand1->Items(0)->Click();
    auto* plain = As<TQorSubDataBand>(Named("Data"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->DataSource(), nullptr);
    ASSERT_NE(plain->Updatelevel(), nullptr);
    EXPECT_EQ(plain->Updatelevel()->Name(), QStringLiteral("DataLevel"));
    EXPECT_FALSE(plain->Updatelevel()->IsHeader());
    EXPECT_EQ(plain->Updatelevel()->Parent(), Page);
    EXPECT_EQ(plain->Band(), Detail);
    const int modified = ModifiedCount;
    EXPECT_GE(modified, 1);

    Select(Detail);
    BandMenu(Manager);
    // Item 2 is the "Lines" guide: the new band takes that guide's data source, and the guide's
    // update level is moved to the band's new level. The "Orders" guide is left alone.
    Manager->AddDataBand1->Items(2)->Click();
    auto* bound = As<TQorSubDataBand>(Named("Data1"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->DataSource(), second->DataSource());
    EXPECT_EQ(second->UpdateLevel(), bound->Updatelevel());
    EXPECT_EQ(bound->Updatelevel()->Name(), QStringLiteral("Data1Level"));
    EXPECT_EQ(first->UpdateLevel(), firstLevel);
    EXPECT_GT(ModifiedCount, modified);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{bound});
    // Both data bands list under Detail in the order they were added.
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail Data Data1 PageFoot Foot"));
}

TEST_F(PageManActionsTest, HeadFootAndOverlayBandsGetLevelsOfTheirKind)
{
    auto* data = Attach<TQorSubDataBand>("Lines", Detail);
    Select(data);
    // DataHeader1 and DataFooter1 pick the class. The names are the owner's name plus "Header" or
    // "Footer", and only the header's level is a header level.
    Manager->addheadfootbandClick(Manager->DataHeader1);
    Select(data);
    Manager->addheadfootbandClick(Manager->DataFooter1);
    auto* header = As<TQorBand>(Named("LinesHeader"));
    auto* footer = As<TQorBand>(Named("LinesFooter"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(&header->ClassType(), &TQorDataHeadBand::StaticClass());
    EXPECT_EQ(&footer->ClassType(), &TQorDataFootBand::StaticClass());
    EXPECT_TRUE(header->Updatelevel()->IsHeader());
    EXPECT_FALSE(footer->Updatelevel()->IsHeader());
    EXPECT_EQ(header->Updatelevel()->Name(), QStringLiteral("LinesHeaderLevel"));
    Select(data);
    // With both a header and a footer present, 'h' and 'f' are now disabled for the owner.
    EXPECT_EQ(BandMenu(Manager), QStringLiteral("MSDH--OX"));

    // PrintLast1 makes a print-last overlay (First false) and PrintFirst1 a print-first one. The
    // second gets the suffix 1 because "OverlayBand" is taken.
    Manager->AddOverLayClick(Manager->PrintLast1);
    Manager->AddOverLayClick(Manager->PrintFirst1);
    auto* last = As<TQorOverlayBand>(Named("OverlayBand"));
    auto* first = As<TQorOverlayBand>(Named("OverlayBand1"));
    ASSERT_NE(last, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(last->First());
    EXPECT_TRUE(first->First());
    // Overlays have no owner band and get a height of 20 and a level of their own.
    EXPECT_EQ(last->Band(), nullptr);
    EXPECT_EQ(last->Height(), 20);
    EXPECT_EQ(last->Updatelevel()->Name(), QStringLiteral("OverlayBandLevel"));
    // Overlays list after Foot, print-first before print-last, whatever order they were added in.
    EXPECT_EQ(Rows(),
        QStringLiteral("Head PageHead Detail LinesHeader Lines LinesFooter PageFoot Foot OverlayBand1 "
                       "OverlayBand"));
    // Four adds, four modifications.
    EXPECT_EQ(ModifiedCount, 4);
}

TEST_F(PageManActionsTest, DeletingASubDataBandCascadesThroughEveryDepth)
{
    // Tree: Data owns DataSub and Inner; Inner owns InnerHeader and InnerFooter; InnerFooter owns
    // FooterSub and Deepest. Keep is a sibling of Data that must survive.
    auto* data = Attach<TQorSubDataBand>("Data", Detail);
    Sub("DataSub", data);
    auto* inner = Attach<TQorSubDataBand>("Inner", data);
    Attach<TQorDataHeadBand>("InnerHeader", inner);
    auto* innerFooter = Attach<TQorDataFootBand>("InnerFooter", inner);
    Sub("FooterSub", innerFooter);
    Attach<TQorSubDataBand>("Deepest", innerFooter);
    auto* keep = Attach<TQorSubDataBand>("Keep", Detail);
    // Five of the bands made below have levels of their own (Data, Inner, InnerHeader,
    // InnerFooter, Deepest). The sub bands share their owner's level, so the cascade should remove
    // exactly five levels.
    const int levels = int(Page->Levels()->size());

    TScriptedDialogs dialogs;
    // The scripted dialog answers No to the confirmation the band with children raises.
    dialogs.Answer(IDNO);
    Select(data);
    // Only one confirmation is asked for the whole tree, and No deletes nothing, down to the
    // deepest band.
    Manager->btnDeleteClick(nullptr);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("This band contains labels or child bands.  Delete Anyway?"));
    EXPECT_EQ(dialogs.Requests()[0].Caption, QStringLiteral("Confirm Delete"));
    EXPECT_NE(Named("Deepest"), nullptr) << "No leaves everything";

    dialogs.Answer(IDYES);
    Select(data);
    Manager->btnDeleteClick(nullptr);
    // Yes removes every band below Data at each depth, along with each level those bands owned.
    for (const char* name : {"Data", "DataSub", "Inner", "InnerHeader", "InnerFooter", "FooterSub", "Deepest",
             "DataLevel", "InnerLevel", "InnerHeaderLevel", "InnerFooterLevel", "DeepestLevel"})
        EXPECT_EQ(Named(name), nullptr) << name;
    EXPECT_EQ(int(Page->Levels()->size()), levels - 5);
    EXPECT_EQ(Names(Page->SubDataBands()), QStringLiteral("Keep"));
    // "nil" is what Names gives for an empty list: no sub bands or data head/foot bands are left.
    EXPECT_EQ(Names(Page->SubBands()), QStringLiteral("nil"));
    EXPECT_EQ(Names(Page->DataHFBands()), QStringLiteral("nil"));
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail Keep PageFoot Foot"));
    // With the band gone, the designer's selection falls back to the page.
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Page});
    EXPECT_GE(ModifiedCount, 1);
    (void)keep;
}

TEST_F(PageManActionsTest, DeleteRulesByKind)
{
    auto* sub = Sub("DetailSub", Detail);
    auto* subData = Attach<TQorSubDataBand>("SubData", sub);
    auto* overlay = Overlay("Over", false);
    TScriptedDialogs dialogs;

    // The sub band with a child asks first; it keeps its owner's level.
    dialogs.Answer(IDYES);
    Select(sub);
    // The sub band shares Detail's level, so deleting it with its child removes the child's own
    // level but not DetailLevel.
    Manager->btnDeleteClick(nullptr);
    EXPECT_EQ(Named("DetailSub"), nullptr);
    EXPECT_EQ(Named("SubData"), nullptr);
    EXPECT_EQ(Named("SubDataLevel"), nullptr);
    EXPECT_NE(Detail->Updatelevel(), nullptr);
    EXPECT_EQ(Named("DetailLevel"), Detail->Updatelevel());
    (void)subData;

    // A band without children or labels goes without a question.
    Select(overlay);
    // The overlay has no children or labels, so it is deleted without a dialog: the request count
    // stays at the one from the sub band.
    Manager->btnDeleteClick(nullptr);
    EXPECT_EQ(Named("Over"), nullptr);
    EXPECT_EQ(Named("OverLevel"), nullptr);
    EXPECT_EQ(dialogs.Requests().size(), 1u);

    // Main bands stay, whatever the menu offers.
    Select(Detail);
    // Delete on a main band does nothing and asks nothing.
    Manager->btnDeleteClick(nullptr);
    EXPECT_EQ(Named("Detail"), Detail);
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail PageFoot Foot"));

    // An inherited band is refused with a message.
    auto* inherited = Attach<TQorSubDataBand>("Inherited", Detail);
    // A band marked as coming from an ancestor is not deleted. Instead a message dialog is shown,
    // which is the second request.
    inherited->SetAncestor(true);
    Select(inherited);
    Manager->btnDeleteClick(nullptr);
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[1].Text,
        QStringLiteral("Selection contains a component introduced in an ancestor form which cannot be deleted"));
    EXPECT_EQ(Named("Inherited"), inherited);
}

TEST_F(PageManActionsTest, MovingSubBandsFlipsPastTheirOwner)
{
    // The true argument puts A0 and A1 above Detail; B0 and B1 go below it. Their creation order
    // sets their order within each side.
    auto* a0 = Sub("A0", Detail, true);
    auto* a1 = Sub("A1", Detail, true);
    auto* b0 = Sub("B0", Detail);
    auto* b1 = Sub("B1", Detail);
    Manager->UpdateLists();
    ASSERT_EQ(Rows(), QStringLiteral("Head PageHead A0 A1 Detail B0 B1 PageFoot Foot"));
    struct TStep {
        TQorBand* Band;
        bool Up;
        const char* Rows;
    };
    // Each step moves one band and gives the rows expected between PageHead and PageFoot
    // afterwards.
    const TStep steps[] = {
        // The first below band moved up becomes the last above band.
        {b0, true, "A0 A1 B0 Detail B1"},
        // Moved down again, it is the first below band.
        {b0, false, "A0 A1 Detail B0 B1"},
        {a0, false, "A1 A0 Detail B0 B1"},
        {b1, true, "A1 A0 Detail B1 B0"},
        // Up at the top and down at the bottom of the family change nothing.
        {a1, true, "A1 A0 Detail B1 B0"},
        {b0, false, "A1 A0 Detail B1 B0"},
    };
    for (const TStep& s : steps) {
        SCOPED_TRACE(s.Rows);
        Select(s.Band);
        const int modified = ModifiedCount;
        // MoveUp1Click serves both items and picks the direction from the sender passed in.
        Manager->MoveUp1Click(s.Up ? Manager->MoveUp1 : Manager->MoveDown1);
        EXPECT_EQ(
            Rows(), QStringLiteral("Head PageHead ") + QString::fromLatin1(s.Rows) + QStringLiteral(" PageFoot Foot"));
        // Every step counts one modification, including the last two, where the rows do not
        // change.
        EXPECT_EQ(ModifiedCount, modified + 1);
    }
    // B0 ended below Detail after its trip up and back, so its Above flag is cleared again.
    EXPECT_FALSE(b0->Above());
    (void)a0;
}

TEST_F(PageManActionsTest, MovingDataAndOverlayBands)
{
    auto* d0 = Attach<TQorSubDataBand>("D0", Detail);
    auto* d1 = Attach<TQorSubDataBand>("D1", Detail);
    auto* first = Overlay("First0", true);
    auto* last = Overlay("Last0", false);
    (void)d0;
    Select(d1);
    // D1 moves up past its sibling D0 under the same owner.
    Manager->MoveUp1Click(Manager->MoveUp1);
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail D1 D0 PageFoot Foot First0 Last0"));
    // A print-last overlay moved up past the first becomes print-first, last of them.
    Select(last);
    // Last0 is print-last but sits right after First0. Moving it up turns it into print-first with
    // order 1, behind First0, so the rows do not change.
    Manager->MoveUp1Click(Manager->MoveUp1);
    EXPECT_TRUE(last->First());
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail D1 D0 PageFoot Foot First0 Last0"));
    EXPECT_EQ(last->Order(), 1);
    Select(first);
    // Both overlays are now print-first. First0 moved down passes Last0 within that group.
    Manager->MoveUp1Click(Manager->MoveDown1);
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail D1 D0 PageFoot Foot Last0 First0"));
    // A print-first overlay moved down past the last becomes print-last.
    Select(first);
    // First0 is now the last print-first overlay, so moving it down makes it print-last.
    Manager->MoveUp1Click(Manager->MoveDown1);
    EXPECT_FALSE(first->First());
    // Main bands do not move.
    Select(Detail);
    const int modified = ModifiedCount;
    // Moving a main band is refused and does not count as a modification.
    Manager->MoveUp1Click(Manager->MoveUp1);
    EXPECT_EQ(ModifiedCount, modified);
}

TEST_F(PageManActionsTest, ValidMoveTruthTable)
{
    auto* data = Attach<TQorSubDataBand>("Data", Detail);
    auto* inner = Attach<TQorSubDataBand>("Inner", data);
    auto* deep = Attach<TQorSubDataBand>("Deep", inner);
    auto* header = Attach<TQorDataHeadBand>("Header", data);
    auto* sub = Sub("DetailSub", Detail);
    auto* other = Sub("HeadSub", Head);
    auto* overlay = Overlay("Over", true);
    struct TCase {
        const char* Name;
        TQorBand* B;
        TQorBand* T;
        bool Valid;
    };
    // The rules read from the table: a null band or target is refused. Main bands, overlays and
    // data headers cannot be moved, and nothing goes onto an overlay. A sub band cannot go onto
    // another sub band, and the page footer takes sub bands but not sub-data bands. A band cannot
    // land on itself or on any descendant, while a descendant can land on an ancestor.
    const TCase cases[] = {
        {"no band", nullptr, Head, false},
        {"no target", sub, nullptr, false},
        {"main band", Detail, Head, false},
        {"onto an overlay", data, overlay, false},
        {"an overlay", overlay, Head, false},
        {"a data header", header, Head, false},
        {"sub onto sub", sub, other, false},
        {"sub-data onto the page footer", data, PageFoot, false},
        {"sub onto the page footer", sub, PageFoot, true},
        {"onto itself", data, data, false},
        {"onto its child", data, inner, false},
        {"onto its grandchild", data, deep, false},
        {"onto its owner's owner", deep, data, true},
        {"sub-data onto a main band", data, Head, true},
        {"sub onto a sub-data band", sub, inner, true},
        {"sub-data onto a sub band", inner, sub, true},
        {"sub-data onto a data header", inner, header, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Manager->ValidMove(c.B, c.T), c.Valid) << c.Name;
}

TEST_F(PageManActionsTest, DroppingReparentsOnValidTargetsOnly)
{
    auto* data = Attach<TQorSubDataBand>("Data", Detail);
    auto* sub = Sub("DetailSub", Detail);
    // Sizing the form gives the rows real rectangles, so ItemRect returns points inside each row.
    Manager->SetBounds(0, 0, 443, 400);
    Manager->UpdateLists();
    TListBox* list = Manager->BandList;
    // Picks a point inside the band's row, or (-1,-1) when the band has no row.
    auto rowPoint = [&](const TQorBand* band) {
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Items()->Objects(i) == band) {
                const TRect r = list->ItemRect(i);
                return Point(r.left + 20, r.top + 5);
            }
        return Point(-1, -1);
    };
    bool accept = false;
    Select(sub);
    // Here the source is the form, not the list box, so the drag is refused whatever the target
    // is.
    Manager->BandListDragOver(list, Manager, rowPoint(Head).x, rowPoint(Head).y, dsDragMove, accept);
    EXPECT_FALSE(accept) << "only the band tree is a source";
    Manager->BandListDragOver(list, list, rowPoint(data).x, rowPoint(data).y, dsDragMove, accept);
    EXPECT_TRUE(accept);
    Manager->BandListDragOver(list, list, rowPoint(Head).x, rowPoint(Head).y, dsDragMove, accept);
    EXPECT_TRUE(accept);
    Select(data);
    // Sub-data band over the page footer: refused, as in ValidMove.
    Manager->BandListDragOver(list, list, rowPoint(PageFoot).x, rowPoint(PageFoot).y, dsDragMove, accept);
    EXPECT_FALSE(accept);

    // The sub band moves onto the page header with its level.
    Select(sub);
    // The dropped sub band takes PageHead as its owner and also takes PageHead's level.
    Manager->BandListDragDrop(list, list, rowPoint(PageHead).x, rowPoint(PageHead).y);
    EXPECT_EQ(sub->Band(), PageHead);
    EXPECT_EQ(sub->Updatelevel(), PageHead->Updatelevel());
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead DetailSub Detail Data PageFoot Foot"));
    const int modified = ModifiedCount;
    EXPECT_GE(modified, 1);

    // The page footer takes no sub-data band; a drop below the rows does nothing.
    Select(data);
    Manager->BandListDragDrop(list, list, rowPoint(PageFoot).x, rowPoint(PageFoot).y);
    EXPECT_EQ(data->Band(), Detail);
    Select(data);
    // A point near the bottom of the client area lies below the last row, so no band is hit and
    // nothing changes, and no modification is counted.
    Manager->BandListDragDrop(list, list, 20, list->ClientHeight() - 2);
    EXPECT_EQ(data->Band(), Detail);
    EXPECT_EQ(ModifiedCount, modified);

    // A sub-data band keeps its own level when it moves.
    TQorLevel* level = data->Updatelevel();
    Select(data);
    // A sub-data band dropped on a sub band changes its owner but keeps the level it had.
    Manager->BandListDragDrop(list, list, rowPoint(sub).x, rowPoint(sub).y);
    EXPECT_EQ(data->Band(), sub);
    EXPECT_EQ(data->Updatelevel(), level);
}

} // namespace

namespace {

TEST_F(PageManActionsTest, AMouseDragInTheBandTreeReparentsTheBand)
{
    auto* sub = Sub("DetailSub", Detail);
    auto* data = Attach<TQorSubDataBand>("Data", Detail);
    Manager->SetBounds(0, 0, 443, 400);
    // The form is shown so that the client-to-screen conversions and the drag use real window
    // positions.
    Manager->Show();
    Manager->UpdateLists();
    TListBox* list = Manager->BandList;
    // Same row lookup as in the test above, but with the point a little further into the row.
    auto rowPoint = [&](const TQorBand* band) {
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Items()->Objects(i) == band) {
                const TRect r = list->ItemRect(i);
                return Point(r.left + 30, r.top + 6);
            }
        return Point(-1, -1);
    };
    // Simulates a real drag. The button goes down on the source row, an 8-pixel move starts the
    // list's automatic drag, and the pointer is moved over the target and one pixel aside. The
    // button is then released at that last point, converted back to client coordinates.
    auto drag = [&](const TQorBand* from, const TQorBand* to) {
        const TPoint start = rowPoint(from);
        list->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(start.x, start.y));
        list->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(start.x, start.y + 8));
        const TPoint end = list->ClientToScreen(rowPoint(to));
        TControl::DragTo(end);
        TControl::DragTo(Point(end.x + 1, end.y));
        const TPoint release = list->ScreenToClient(Point(end.x + 1, end.y));
        list->Perform(WM_LBUTTONUP, 0, MakeLParam(release.x, release.y));
    };
    // The drop on the page footer is refused, so the sub-data band stays on Detail.
    drag(data, PageFoot);
    EXPECT_EQ(data->Band(), Detail) << "the page footer refuses sub-data bands";
    drag(sub, PageFoot);
    EXPECT_EQ(sub->Band(), PageFoot);
    EXPECT_EQ(sub->Updatelevel(), PageFoot->Updatelevel());
    // DetailSub now lists under PageFoot, after it and before Foot.
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail Data PageFoot DetailSub Foot"));
    Manager->Hide();
}

} // namespace

namespace {

// A guide that refuses every new update level.
class TRefusingGuide : public TQorDataSourceGuide {
public:
    using TQorDataSourceGuide::TQorDataSourceGuide;
    // Throws only when a non-null level is set while Refuse is on, so clearing the level still
    // reaches the base class.
    void SetUpdateLevel(TQorLevel* level) override
    {
        if (level && Refuse)
            throw Exception(QStringLiteral("binding failed"));
        TQorDataSourceGuide::SetUpdateLevel(level);
    }
    // Starts false so the guide can be set up normally before refusing is turned on.
    bool Refuse = false;
};

TEST_F(PageManActionsTest, AFailedAddLeavesNothingBehind)
{
    // The guide is given a data source so that it appears in the submenu: item 0 "No DataSource",
    // item 1 this guide.
    auto* guide = Make<TRefusingGuide>(Page, "RefusingGuide");
    auto* source = new TDataSource(Form);
    guide->SetDataSource(source);
    guide->Refuse = true;
    const size_t levels = Page->Levels()->size();
    Select(Detail);
    BandMenu(Manager);
    ASSERT_EQ(Manager->AddDataBand1->Count(), 2);
    // Binding the new band's level to the guide throws. The exception leaves the handler, and the
    // band and its new level are gone, with the page's level count as before.
    EXPECT_THROW(Manager->subdataaddClick(Manager->AddDataBand1->Items(1)), Exception);
    EXPECT_EQ(Named("Data"), nullptr);
    EXPECT_EQ(Named("DataLevel"), nullptr) << "the level made for the band goes with it";
    EXPECT_EQ(Page->SubDataBands(), nullptr);
    EXPECT_EQ(Page->Levels()->size(), levels);
    Manager->UpdateLists();
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail PageFoot Foot"));

    // A group whose page fails to arrange it is freed and leaves no row behind.
    Group("Kept", 0);
    Manager->UpdateLists();
    Page->FailArrange = true;
    // The page's ArrangeBands throws during the add. The new group is freed and never reaches the
    // group list, GroupPosList or the page's groups.
    EXPECT_THROW(Manager->GroupAddClick(nullptr), Exception);
    Page->FailArrange = false;
    EXPECT_EQ(Named("Group"), nullptr);
    EXPECT_EQ(Manager->grouplist->Items()->Count(), 1);
    ASSERT_EQ(Manager->GroupPosList().size(), 1u);
    EXPECT_EQ(Manager->GroupPosList()[0]->Name(), QStringLiteral("Kept"));
    EXPECT_EQ(Names(Page->Groups()), QStringLiteral("Kept"));
}

} // namespace
