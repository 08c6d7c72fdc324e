/*
 * Checks TKemDataSourceManager. ActivateDataSource records each TDataSource once in DSList as a
 * TKemDataSource entry, opens its dataset if it is closed, and notes in CloseDataSource whether it
 * did that opening; CloseDataSources closes only those datasets and empties the list. An open that
 * throws is swallowed and marked UnableToActivate, so it is not tried again. TSource counts
 * openings and can be told to refuse them, and the last test uses a query on TSampleDatabase to
 * check that the forward-only flag is given back.
 */
#include "report/KemDS.h"

#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/data/DataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dataset that counts its openings and can be made to refuse to open.
struct TSource {
    explicit TSource(bool open = false)
    {
        DataSet.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        // The handler runs before every open; throwing from it leaves the dataset closed, which is
        // how Refuse makes an open fail.
        DataSet.SetBeforeOpen(TDataSetNotifyEvent([this](TDataSet*) {
            ++Openings;
            if (Refuse)
                throw EDatabaseError(QStringLiteral("cannot open"));
        }));
        if (open)
            DataSet.Open();
        // Reset after the optional first open, so Openings counts only the openings done by the
        // manager.
        Openings = 0;
        Source.SetDataSet(&DataSet);
    }

    // Source is declared after DataSet, so it is destroyed first, while its dataset still exists.
    TMemDataSet DataSet{nullptr};
    TDataSource Source{nullptr};
    int Openings = 0;
    bool Refuse = false;
};

TKemDataSource* EntryOf(const TKemDataSourceManager& manager, int index)
{
    // DSList holds base pointers; the cast takes the entry as a TKemDataSource.
    return static_cast<TKemDataSource*>(manager.DSList[index]);
}

TEST(KemDataSourceManager, OpensWhatWasClosedAndClosesOnlyWhatItOpened)
{
    struct Case {
        const char* Name;
        bool OpenBefore;
        bool CloseDataSource; // the entry's flag after activation
    };
    const Case cases[] = {{"closed before the run", false, true}, {"open before the run", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TSource s(c.OpenBefore);
        TKemDataSourceManager manager;
        EXPECT_TRUE(manager.ActivateDataSource(&s.Source));
        EXPECT_TRUE(s.DataSet.Active());
        // Only a dataset that was closed beforehand is opened, and only once.
        EXPECT_EQ(s.Openings, c.OpenBefore ? 0 : 1);
        ASSERT_EQ(manager.DSList.Count(), 1);
        EXPECT_EQ(EntryOf(manager, 0)->DataSource, &s.Source);
        EXPECT_EQ(EntryOf(manager, 0)->CloseDataSource, c.CloseDataSource);
        EXPECT_FALSE(EntryOf(manager, 0)->UnableToActivate);
        manager.CloseDataSources();
        EXPECT_EQ(manager.DSList.Count(), 0);
        // CloseDataSources gives the dataset back in the state it had before activation.
        EXPECT_EQ(s.DataSet.Active(), c.OpenBefore);
    }
}

TEST(KemDataSourceManager, SharedDataSourceIsActivatedOnce)
{
    TSource s;
    TDataSource second(nullptr);
    second.SetDataSet(&s.DataSet);
    TKemDataSourceManager manager;
    EXPECT_TRUE(manager.ActivateDataSource(&s.Source));
    EXPECT_TRUE(manager.ActivateDataSource(&s.Source));
    // Activating the same source again adds no entry.
    EXPECT_EQ(manager.DSList.Count(), 1);
    // A second data source on the same dataset finds it open and leaves it to the first.
    EXPECT_TRUE(manager.ActivateDataSource(&second));
    ASSERT_EQ(manager.DSList.Count(), 2);
    EXPECT_FALSE(EntryOf(manager, 1)->CloseDataSource);
    EXPECT_EQ(s.Openings, 1);

    // Closed by someone else in between: the entry answers for what it sees and does
    // not open the dataset again.
    s.DataSet.Close();
    EXPECT_FALSE(manager.ActivateDataSource(&s.Source));
    EXPECT_EQ(s.Openings, 1);
    manager.CloseDataSources();
    EXPECT_FALSE(s.DataSet.Active());
}

TEST(KemDataSourceManager, DatasetThatWillNotOpenIsMarkedSilentlyAndNotTriedAgain)
{
    TSource s;
    s.Refuse = true;
    TKemDataSourceManager manager;
    EXPECT_FALSE(manager.ActivateDataSource(&s.Source)); // no exception escapes
    ASSERT_EQ(manager.DSList.Count(), 1);
    // The entry is marked as failed and, having opened nothing, has nothing to close.
    EXPECT_TRUE(EntryOf(manager, 0)->UnableToActivate);
    EXPECT_FALSE(EntryOf(manager, 0)->CloseDataSource);
    EXPECT_FALSE(manager.ActivateDataSource(&s.Source));
    // The second activation is refused without another open attempt.
    EXPECT_EQ(s.Openings, 1);
    // What the run does next on the closed dataset raises, with the dataset's message.
    try {
        s.DataSet.First();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
    TKemDataSource* entry = EntryOf(manager, 0);
    // CloseSource clears the failure mark.
    entry->CloseSource();
    EXPECT_FALSE(entry->UnableToActivate);
    manager.CloseDataSources();
    EXPECT_EQ(manager.DSList.Count(), 0);
}

TEST(KemDataSourceManager, MissingSourcesAndDatasetsAnswerFalse)
{
    TKemDataSourceManager manager;
    // A null source adds no entry, while a source without a dataset does add one that is not
    // marked as failed.
    EXPECT_FALSE(manager.ActivateDataSource(nullptr));
    EXPECT_EQ(manager.DSList.Count(), 0);
    TDataSource empty(nullptr);
    EXPECT_FALSE(manager.ActivateDataSource(&empty));
    ASSERT_EQ(manager.DSList.Count(), 1);
    EXPECT_FALSE(EntryOf(manager, 0)->UnableToActivate);
    TKemDataSource loose;
    // An entry that was never given a data source cannot open one.
    EXPECT_FALSE(loose.OpenSource());
}

TEST(KemDataSourceManager, FreedDataSourcesAndDatasetsLeaveNoDanglingEntry)
{
    auto s = std::make_unique<TSource>();
    auto* dataSet = new TMemDataSet(nullptr);
    TDataSource other(nullptr);
    other.SetDataSet(dataSet);
    {
        TKemDataSourceManager manager;
        EXPECT_TRUE(manager.ActivateDataSource(&s->Source));
        EXPECT_TRUE(manager.ActivateDataSource(&other));
        s.reset(); // the data source and its dataset go while the manager still lists them
        // Freeing the data source clears the entry's pointer, so later use of the entry finds null
        // instead of a freed object.
        EXPECT_EQ(EntryOf(manager, 0)->DataSource, nullptr);
        Free(dataSet);
        // Freeing the dataset clears the data source's link to it, and activating that source then
        // answers false.
        EXPECT_EQ(other.DataSet(), nullptr);
        EXPECT_FALSE(manager.ActivateDataSource(&other));
    } // the destructor closes what is left
}

TEST(KemDataSourceManager, EveryEntryIsFreedWhenClosingFails)
{
    TSource first;
    TSource second;
    first.DataSet.SetBeforeClose(TDataSetNotifyEvent([](TDataSet*) { throw EDatabaseError(QStringLiteral("busy")); }));
    TKemDataSourceManager manager;
    manager.ActivateDataSource(&first.Source);
    manager.ActivateDataSource(&second.Source);
    try {
        // first's BeforeClose throws "busy", yet the list is emptied and second's dataset closed
        // before the exception reaches the caller.
        manager.CloseDataSources();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("busy"));
    }
    EXPECT_EQ(manager.DSList.Count(), 0);
    EXPECT_FALSE(second.DataSet.Active());
    // Removing the throwing handler lets first's dataset close later without raising.
    first.DataSet.SetBeforeClose(nullptr);
}

TEST(KemDataSourceManager, ForwardOnlyQueryIsGivenBackAsItWas)
{
    TSampleDatabase sample;
    struct Case {
        const char* Name;
        const char* Sql;
        bool UniDirectionalBefore;
        bool OpenBefore;
        bool WalkedForwardOnly;
    };
    const Case cases[] = {
        {"opened by the entry", "SELECT CustNo FROM customers", false, false, true},
        {"already unidirectional", "SELECT CustNo FROM customers", true, false, true},
        {"open before", "SELECT CustNo FROM customers", false, true, false},
        {"will not open", "SELECT NoSuchColumn FROM customers", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQuery query(nullptr);
        query.SetDatabase(sample.Database.get());
        query.SQL()->SetText(QString::fromLatin1(c.Sql));
        query.SetUniDirectional(c.UniDirectionalBefore);
        if (c.OpenBefore)
            query.Open();
        TDataSource source(nullptr);
        source.SetDataSet(&query);
        TKemDataSourceManager manager;
        // true asks for forward-only walking; the query is switched to UniDirectional only when
        // the entry opens it, not when it was open already or fails to open.
        manager.ActivateDataSource(&source, true);
        EXPECT_EQ(query.UniDirectional(), c.WalkedForwardOnly || c.UniDirectionalBefore);
        manager.CloseDataSources();
        EXPECT_EQ(query.Active(), c.OpenBefore);
        query.Close();
        // Once closed, the query has its original UniDirectional setting back in every case.
        EXPECT_EQ(query.UniDirectional(), c.UniDirectionalBefore);
    }
}

} // namespace
