/*
 * Tests TCollection with the sample classes. It covers order, ids and indexes as items are added,
 * inserted, moved and deleted; copying one collection into another and moving an item across;
 * batched Update calls; name paths; and the refusal of an item class that is not a collection
 * item. TCountingCollection counts Update calls to show when a batch ends.
 */
#include "Samples.h"

#include "platform/classes/Collection.h"

#include <gtest/gtest.h>

namespace {

class TCountingCollection : public TCollection {
public:
    using TCollection::TCollection;
    int Updates = 0;

protected:
    void Update(TCollectionItem*) override { ++Updates; }
};

} // namespace

TEST(Collection, ItemsKeepOrderIdsAndIndexes)
{
    TCollection c(TSampleColumn::StaticClass());
    auto* a = c.Add<TSampleColumn>();
    auto* b = c.Add<TSampleColumn>();
    auto* inserted = As<TSampleColumn>(c.Insert(0));
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Items(0), inserted);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(a->ID(), 0);
    // Ids follow creation, not position: the inserted item was the third one created, so its id is
    // 2 although it sits at index 0.
    EXPECT_EQ(inserted->ID(), 2);
    EXPECT_EQ(c.FindItemID(1), b);
    EXPECT_EQ(c.FindItemID(7), nullptr);
    EXPECT_EQ(a->Collection(), &c);

    b->SetIndex(0);
    EXPECT_EQ(c.Items(0), b);
    c.Delete(0);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.FindItemID(1), nullptr);
    auto* d = c.Add<TSampleColumn>();
    EXPECT_EQ(d->ID(), 3); // ids are not reused

    delete a; // an item freed directly leaves its collection
    EXPECT_EQ(c.Count(), 2);
    EXPECT_THROW(c.Items(2), EListError);
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, MovingAnItemAndAssigningCollections)
{
    TCollection from(TSampleColumn::StaticClass()), to(TSampleColumn::StaticClass());
    auto* item = from.Add<TSampleColumn>();
    item->SetTitle(QStringLiteral("T"));
    item->SetWidth(5);
    from.Add();
    to.Add();
    // Assign replaces the contents with copies, so the earlier item of to is gone and the count
    // matches from.
    to.Assign(&from);
    ASSERT_EQ(to.Count(), 2);
    EXPECT_EQ(As<TSampleColumn>(to.Items(0))->Title(), QStringLiteral("T"));
    EXPECT_EQ(As<TSampleColumn>(to.Items(0))->Width(), 5);
    EXPECT_NE(to.Items(0), item);

    // Moving an item takes it out of one collection and appends it at the end of the other.
    item->SetCollection(&to);
    EXPECT_EQ(from.Count(), 1);
    EXPECT_EQ(to.Count(), 3);
    EXPECT_EQ(item->Index(), 2);

    TSampleFont font;
    EXPECT_THROW(to.Assign(&font), EConvertError);
}

TEST(Collection, UpdatesAreBatched)
{
    TCountingCollection c(TSampleColumn::StaticClass());
    c.Add();
    EXPECT_EQ(c.Updates, 1);
    c.BeginUpdate();
    c.Add();
    c.Add();
    c.Delete(0);
    // Inside BeginUpdate the two adds and the delete cause no Update; EndUpdate then causes
    // exactly one.
    EXPECT_EQ(c.Updates, 1);
    c.EndUpdate();
    EXPECT_EQ(c.Updates, 2);
}

TEST(Collection, NamePathsNameTheOwningProperty)
{
    TSampleForm form(nullptr);
    auto* w = new TSampleWidget(&form);
    w->SetName(QStringLiteral("Grid"));
    w->Columns()->Add();
    TCollectionItem* second = w->Columns()->Add();
    EXPECT_EQ(w->Columns()->GetNamePath(), QStringLiteral("Grid.Columns"));
    EXPECT_EQ(second->GetNamePath(), QStringLiteral("Grid.Columns[1]"));
    EXPECT_EQ(second->DisplayName(), QStringLiteral("TSampleColumn"));
}

TEST(Collection, ItemClassMustBeACollectionItem)
{
    TCollection c(TSampleFont::StaticClass());
    // The class given is not a collection item, so Add throws and nothing is added.
    EXPECT_THROW(c.Add(), EComponentError);
    EXPECT_EQ(c.Count(), 0);
}
