/*
 * Tests how a dataset, its data source and the links attached to it notify one another. A fixture
 * fills a three-record in-memory dataset, closes it, and logs every dataset event and source event
 * into one list. Each test reads and clears that list with Take. TRecordingLink writes into the
 * same list, so the order across dataset, source and link can be compared. Later tests cover field
 * data links, freeing either end, bookmarks, master-detail chains over the sample database, and
 * table ordering and type.
 */
#include "DataTestSupport.h"

#include "platform/data/DataLink.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Query.h"
#include "platform/data/Table.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <functional>

namespace {

// Records every notification a link hears, in order.
class TRecordingLink : public TDataLink {
public:
    // Holds a reference to the log, so the list must outlive the link.
    explicit TRecordingLink(QStringList& log) : FLog(log) {}

protected:
    // Active gives the link's state at the time of the notice: active after open, inactive after
    // close or detach.
    void ActiveChanged() override { FLog.append(Active() ? "link active" : "link inactive"); }
    void DataSetChanged() override { FLog.append("link changed"); }
    void DataSetScrolled(int distance) override { FLog.append(QStringLiteral("link scrolled %1").arg(distance)); }

private:
    QStringList& FLog;
};

class LinkFixture : public testing::Test {
protected:
    void SetUp() override
    {
        DataSet.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        DataSet.FieldDefs()->Add(QStringLiteral("Name"), ftString, 10);
        DataSet.Open();
        for (int i = 1; i <= 3; ++i)
            DataSet.AppendRecord({i, QStringLiteral("n%1").arg(i)});
        // The dataset is closed again so each test starts from the inactive state and sees the
        // open events itself.
        DataSet.Close();
        Source.SetDataSet(&DataSet);
        // The handlers are set after the records are added, so filling the dataset leaves the log
        // empty.
        Source.SetOnStateChange(TNotifyEvent(
            [this](TObject*) { Log.append(QStringLiteral("source state %1").arg(EnumName(Source.State()))); }));
        Source.SetOnDataChange(TDataChangeEvent([this](TObject*, TField*) { Log.append("source data"); }));
        DataSet.SetBeforeOpen(TDataSetNotifyEvent([this](TDataSet*) { Log.append("before open"); }));
        DataSet.SetAfterOpen(TDataSetNotifyEvent([this](TDataSet*) { Log.append("after open"); }));
        DataSet.SetBeforeClose(TDataSetNotifyEvent([this](TDataSet*) { Log.append("before close"); }));
        DataSet.SetAfterClose(TDataSetNotifyEvent([this](TDataSet*) { Log.append("after close"); }));
        DataSet.SetBeforeScroll(TDataSetNotifyEvent([this](TDataSet*) { Log.append("before scroll"); }));
        DataSet.SetAfterScroll(TDataSetNotifyEvent([this](TDataSet*) { Log.append("after scroll"); }));
    }

    // Returns the log so far and clears it, so each expectation covers only the events since the
    // last Take.
    QStringList Take()
    {
        QStringList l = Log;
        Log.clear();
        return l;
    }

    QStringList Log;
    TMemDataSet DataSet{nullptr};
    TDataSource Source{nullptr};
};

TEST_F(LinkFixture, NotificationsArriveInOrder)
{
    TRecordingLink link(Log);
    link.SetDataSource(&Source);
    // Attaching to a closed dataset sends nothing.
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_FALSE(link.Active());

    DataSet.Open();
    // Opening notifies the link before the source's own state and data events, and ends with an
    // after scroll that has no before scroll.
    EXPECT_EQ(Take(),
        QStringList({"before open", "link active", "source state dsBrowse", "link changed", "source data", "after open",
            "after scroll"}));
    DataSet.Next();
    EXPECT_EQ(Take(), QStringList({"before scroll", "link scrolled 1", "source data", "after scroll"}));
    // From record 2 of 3, MoveBy(5) stops at the last record, so the link hears the distance
    // actually moved, 1.
    DataSet.MoveBy(5);
    EXPECT_EQ(Take(), QStringList({"before scroll", "link scrolled 1", "source data", "after scroll"}));
    DataSet.Next(); // at Eof: nothing happens
    EXPECT_TRUE(Take().isEmpty());
    // Going back to the first record reaches links as a general change rather than a scroll.
    DataSet.First();
    EXPECT_EQ(Take(), QStringList({"before scroll", "link changed", "source data", "after scroll"}));
    // Appending gives a change notice with no scroll events.
    DataSet.AppendRecord({4, QStringLiteral("n4")});
    EXPECT_EQ(Take(), QStringList({"link changed", "source data"}));
    // Closing makes the link inactive before the source reports dsInactive.
    DataSet.Close();
    EXPECT_EQ(Take(), QStringList({"before close", "link inactive", "source state dsInactive", "after close"}));
}

TEST_F(LinkFixture, DisabledControlsFoldMovesIntoOneChange)
{
    TRecordingLink link(Log);
    link.SetDataSource(&Source);
    DataSet.Open();
    Take();
    // DisableControls nests: the second call needs its own EnableControls.
    DataSet.DisableControls();
    DataSet.DisableControls();
    DataSet.Next();
    DataSet.Next();
    // The dataset's own scroll events still fire while links hear nothing.
    EXPECT_EQ(Take(), QStringList({"before scroll", "after scroll", "before scroll", "after scroll"}));
    DataSet.EnableControls();
    // Only the outermost EnableControls releases the pending moves, and it sends them as one
    // change notice.
    EXPECT_TRUE(Take().isEmpty());
    DataSet.EnableControls();
    EXPECT_EQ(Take(), QStringList({"link changed", "source data"}));
    // Nothing in between: nothing on enabling.
    DataSet.DisableControls();
    DataSet.EnableControls();
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(LinkFixture, DisabledSourceAndDetachedLinksHearNothing)
{
    TRecordingLink link(Log);
    link.SetDataSource(&Source);
    DataSet.Open();
    Take();
    // Disabling the source makes its links inactive and its state dsInactive, although the dataset
    // stays open.
    Source.SetEnabled(false);
    EXPECT_EQ(Take(), QStringList({"link inactive", "source state dsInactive"}));
    DataSet.Next();
    // While the source is disabled, moves reach only the dataset's own events.
    EXPECT_EQ(Take(), QStringList({"before scroll", "after scroll"}));
    Source.SetEnabled(true);
    EXPECT_EQ(Take(), QStringList({"link active", "source state dsBrowse"}));
    // Detaching tells the link once. The source itself keeps reporting data changes afterwards.
    link.SetDataSource(nullptr);
    EXPECT_EQ(Take(), QStringList({"link inactive"}));
    DataSet.Next();
    EXPECT_EQ(Take(), QStringList({"before scroll", "source data", "after scroll"}));
}

// A link's handler that detaches other links or attaches a new one during a move: the
// links that left hear nothing more, the new one hears the next move only.
TEST_F(LinkFixture, LinksThatLeaveOrJoinDuringAMoveAreNotToldOfIt)
{
    struct TDetachingLink : TDataLink {
        std::function<void()> OnScroll;
        // Runs OnScroll from inside the scroll notice, so links can be changed while the source is
        // still telling its links.
        void DataSetScrolled(int) override { OnScroll(); }
    } first;
    QStringList secondLog, thirdLog, lateLog;
    TRecordingLink second(secondLog), third(thirdLog), late(lateLog);
    first.SetDataSource(&Source);
    second.SetDataSource(&Source);
    third.SetDataSource(&Source);
    DataSet.Open();
    secondLog.clear();
    thirdLog.clear();
    // During the next move, first detaches second and attaches late. Second then hears only its
    // detachment, third still hears the move, and late hears only its activation.
    first.OnScroll = [&] {
        second.SetDataSource(nullptr);
        late.SetDataSource(&Source);
    };
    DataSet.Next();
    EXPECT_EQ(secondLog, QStringList({"link inactive"}));
    EXPECT_EQ(thirdLog, QStringList({"link scrolled 1"}));
    EXPECT_EQ(lateLog, QStringList({"link active"}));
    // With the handler emptied, the following move reaches late but not second.
    first.OnScroll = [] {};
    DataSet.Next();
    EXPECT_EQ(secondLog, QStringList({"link inactive"}));
    EXPECT_EQ(lateLog, QStringList({"link active", "link scrolled 1"}));
}

TEST_F(LinkFixture, FieldDataLinkBindsItsFieldWhileOpen)
{
    TFieldDataLink link;
    QStringList events;
    link.SetOnActiveChange(
        TNotifyEvent([&](TObject*) { events.append(link.Field() ? "active, field" : "active, none"); }));
    link.SetOnDataChange(
        TNotifyEvent([&](TObject*) { events.append(link.Field() ? link.Field()->AsString() : "no field"); }));
    // The field name is matched without regard to case: name binds the Name field.
    link.SetFieldName(QStringLiteral("name"));
    link.SetDataSource(&Source);
    // There is no field while the dataset is closed.
    EXPECT_EQ(link.Field(), nullptr);
    DataSet.Open();
    ASSERT_NE(link.Field(), nullptr);
    EXPECT_EQ(link.Field(), DataSet.FieldByName(QStringLiteral("Name")));
    DataSet.Next();
    DataSet.Close();
    EXPECT_EQ(link.Field(), nullptr);
    // Open gives an active notice with the field bound and a data notice with n1. Next gives n2.
    // Close gives an active notice with the field already cleared.
    EXPECT_EQ(events, QStringList({"active, field", "n1", "n2", "active, none"}));

    // An unknown field name leaves the link without a field, and opening does not raise.
    link.SetFieldName(QStringLiteral("Missing"));
    DataSet.Open();
    EXPECT_EQ(link.Field(), nullptr);
}

// A source moved from one open dataset to another takes its links through the inactive
// state, so that a field link binds the new dataset's field instead of keeping the old one.
TEST_F(LinkFixture, ASourceMovedBetweenOpenDatasetsRebindsItsLinks)
{
    TFieldDataLink link;
    QStringList events;
    // Only active changes are logged, with the bound field's value or none.
    link.SetOnActiveChange(
        TNotifyEvent([&](TObject*) { events.append(link.Field() ? link.Field()->AsString() : "none"); }));
    link.SetFieldName(QStringLiteral("Name"));
    link.SetDataSource(&Source);
    DataSet.Open();
    TMemDataSet other(nullptr);
    other.FieldDefs()->Add(QStringLiteral("Name"), ftString, 10);
    other.Open();
    other.AppendRecord({QStringLiteral("other")});
    Take();
    Source.SetDataSet(&other);
    EXPECT_EQ(link.Field(), other.FieldByName(QStringLiteral("Name")));
    // The n1 comes from the earlier Open, none from leaving DataSet, and other from binding the
    // new dataset's field.
    EXPECT_EQ(events, QStringList({"n1", "none", "other"}));
    EXPECT_EQ(Take(), QStringList({"source state dsInactive", "source state dsBrowse"}));
    // Closing the old dataset adds nothing to the events.
    DataSet.Close();
    EXPECT_EQ(events.size(), 3) << "the old dataset no longer reaches the link";
}

TEST_F(LinkFixture, FreeingTheDatasetOrTheSourceDetachesEverything)
{
    TFieldDataLink link;
    link.SetFieldName(QStringLiteral("Id"));
    {
        // Created on the heap so it can be freed while the source and link still point at it.
        auto* ds = new TMemDataSet(nullptr);
        ds->FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        Source.SetDataSet(ds);
        link.SetDataSource(&Source);
        ds->Open();
        EXPECT_TRUE(link.Active());
        // Freeing the dataset clears the source's reference and deactivates the link, unbinding
        // its field.
        Free(ds);
    }
    EXPECT_EQ(Source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(link.Field(), nullptr);
    {
        auto* source = new TDataSource(nullptr);
        source->SetDataSet(&DataSet);
        link.SetDataSource(source);
        DataSet.Open();
        EXPECT_TRUE(link.Active());
        // Freeing the source clears the link's source and deactivates it.
        Free(source);
    }
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_FALSE(link.Active());
    DataSet.Next(); // the dataset no longer knows the freed source
}

TEST_F(LinkFixture, BookmarksReturnToTheirRecord)
{
    DataSet.Open();
    // A default-constructed bookmark is not valid.
    EXPECT_FALSE(DataSet.BookmarkValid(TBookmark()));
    DataSet.Next();
    TBookmark mark = DataSet.GetBookmark();
    EXPECT_TRUE(DataSet.BookmarkValid(mark));
    DataSet.Last();
    Take();
    DataSet.GotoBookmark(mark);
    // GotoBookmark gives the scroll events and a data notice. No link is attached, so no link
    // lines appear.
    EXPECT_EQ(Take(), QStringList({"before scroll", "source data", "after scroll"}));
    EXPECT_EQ(DataSet.RecNo(), 2);
    EXPECT_FALSE(DataSet.Bof());
    EXPECT_FALSE(DataSet.Eof());
    EXPECT_EQ(DataSet.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("n2"));

    TBookmark copy = mark;
    // Freeing the copy makes the copy invalid, and going to it raises.
    DataSet.FreeBookmark(copy);
    EXPECT_FALSE(DataSet.BookmarkValid(copy));
    EXPECT_THROW(DataSet.GotoBookmark(copy), EDatabaseError);

    // A bookmark belongs to one open session of one dataset.
    TMemDataSet other(nullptr);
    other.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
    other.Open();
    other.AppendRecord({1});
    other.AppendRecord({2});
    // Another dataset does not accept the bookmark, and neither does the same dataset after Close
    // and Open.
    EXPECT_FALSE(other.BookmarkValid(mark));
    DataSet.Close();
    DataSet.Open();
    EXPECT_FALSE(DataSet.BookmarkValid(mark));
    try {
        DataSet.GotoBookmark(mark);
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid bookmark"));
    }
    // The failed jump leaves the cursor on the first record.
    EXPECT_EQ(DataSet.RecNo(), 1);
}

// Customers and their orders from the sample database.
class MasterDetailTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Customers is only configured here, ordered by CustNo, and each test opens it.
        Customers.SetDatabase(Sample.Database.get());
        Customers.SetTableName(QStringLiteral("customers"));
        Customers.SetIndexFieldNames(QStringLiteral("CustNo"));
        CustomerSource.SetDataSet(&Customers);
    }

    // Every customer's order numbers as the detail shows them while the master moves.
    QStringList Walk(TDataSet& detail)
    {
        QStringList lines;
        // Each master move refreshes the detail, so the detail is read again for every customer.
        for (Customers.First(); !Customers.Eof(); Customers.Next()) {
            QStringList orders;
            for (detail.First(); !detail.Eof(); detail.Next())
                orders.append(detail.FieldByName(QStringLiteral("OrderNo"))->AsString());
            lines.append(Customers.FieldByName(QStringLiteral("CustNo"))->AsString() + ":" + orders.join(','));
        }
        return lines;
    }

    TSampleDatabase Sample;
    TTable Customers{nullptr};
    TDataSource CustomerSource{nullptr};
};

// One line per customer in CustNo order. Customer 1007 has no orders.
const QStringList ExpectedOrders = {"1001:5001,5002,5003,5004", "1002:5005,5006,5007", "1003:5008,5009,5010,5011,5012",
    "1004:5013,5014", "1005:5015,5016,5017,5018", "1006:5019,5020,5021", "1007:", "1008:5022,5023,5024",
    "1009:5025,5026,5027,5028", "1010:5029,5030", "1011:5031,5032,5033,5034,5035", "1012:5036"};

TEST_F(MasterDetailTest, DetailQueryRunsAgainWhenTheMasterMoves)
{
    TQuery orders(nullptr);
    orders.SetDatabase(Sample.Database.get());
    orders.SQL()->SetText(QStringLiteral("SELECT OrderNo FROM orders WHERE CustNo = :CustNo ORDER BY OrderNo"));
    // The :CustNo parameter takes its value from the master's field of the same name, through the
    // data source.
    orders.SetDataSource(&CustomerSource);
    Customers.Open();
    orders.Open();
    EXPECT_EQ(Walk(orders), ExpectedOrders);

    // A parameter given a value keeps it whatever the master does.
    orders.ParamByName(QStringLiteral("custno"))->SetAsInteger(1004);
    Customers.First();
    // Two rows, customer 1004's orders 5013 and 5014, for the first customer and the second alike.
    EXPECT_EQ(orders.RecordCount(), 2);
    Customers.Next();
    EXPECT_EQ(orders.RecordCount(), 2);
}

TEST_F(MasterDetailTest, DetailTableFollowsMasterFields)
{
    TTable orders(nullptr);
    orders.SetDatabase(Sample.Database.get());
    orders.SetTableName(QStringLiteral("orders"));
    // The index starts with the master field CustNo, and MasterFields names the master column it
    // is matched against.
    orders.SetIndexFieldNames(QStringLiteral("CustNo;OrderNo"));
    orders.SetMasterSource(&CustomerSource);
    orders.SetMasterFields(QStringLiteral("CustNo"));
    orders.Open();
    EXPECT_EQ(orders.RecordCount(), 0); // the master is closed
    Customers.Open();
    // The master's first customer, 1001, has four orders.
    EXPECT_EQ(orders.RecordCount(), 4);
    EXPECT_EQ(Walk(orders), ExpectedOrders);

    // Order lines below orders: a chain of three.
    TDataSource orderSource(nullptr);
    orderSource.SetDataSet(&orders);
    TTable lines(nullptr);
    lines.SetDatabase(Sample.Database.get());
    lines.SetTableName(QStringLiteral("order_lines"));
    lines.SetIndexFieldNames(QStringLiteral("OrderNo;LineNo"));
    lines.SetMasterSource(&orderSource);
    lines.SetMasterFields(QStringLiteral("OrderNo"));
    lines.Open();
    Customers.First();
    EXPECT_EQ(orders.FieldByName(QStringLiteral("OrderNo"))->AsInteger(), 5001);
    // Order 5001 has one line and 5002 has three. The first of those three has ProductNo 103.
    EXPECT_EQ(lines.RecordCount(), 1);
    orders.Next();
    EXPECT_EQ(lines.RecordCount(), 3);
    EXPECT_EQ(lines.FieldByName(QStringLiteral("ProductNo"))->AsInteger(), 103);

    // A table cannot be its own master, directly or through the chain.
    TDataSource lineSource(nullptr);
    lineSource.SetDataSet(&lines);
    try {
        // The master chain from lines runs through orders back to Customers, so this is refused
        // and MasterSource stays null.
        Customers.SetMasterSource(&lineSource);
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Circular datalinks are not allowed"));
    }
    EXPECT_EQ(Customers.MasterSource(), nullptr);
}

TEST(TableTest, IndexFieldNamesOrderTheRowsAndTableTypeIsKept)
{
    TSampleDatabase sample;
    TTable products(nullptr);
    products.SetDatabase(sample.Database.get());
    products.SetTableName(QStringLiteral("products"));
    // Rows sort by Category, then by UnitPrice within a category.
    products.SetIndexFieldNames(QStringLiteral("Category;UnitPrice"));
    products.Open();
    QStringList names;
    for (; !products.Eof(); products.Next())
        names.append(products.FieldByName(QStringLiteral("Name"))->AsString());
    EXPECT_EQ(names,
        QStringList({"Snorkel", "Dive Mask", "Fins", "Wetsuit 5mm", "Underwater Torch", "Dive Computer",
            "Camping Stove", "Rain Jacket", "Hiking Boots", "Climbing Rope 60m"}));
    EXPECT_EQ(products.ClassName(), QStringLiteral("TTable"));
    EXPECT_THROW(products.SetTableType(ttASCII), EDatabaseError); // only while closed
    products.Close();
    products.SetTableType(ttASCII);
    // TableType is read through run-time type information. Its ordinal for ttASCII is 4.
    const TPropInfo* prop = products.ClassType().FindProperty(QStringLiteral("TableType"));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->GetOrd(products), 4);
}

} // namespace
