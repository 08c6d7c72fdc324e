/*
 * Tests how a report page and its sub-data bands walk their data: starting, skipping, finishing,
 * percent done, filters, the single-record range, opening and closing by the page's data source
 * manager, and failures reported to the application's exception handler. One parameterised test
 * runs a table of navigation cases over in-memory datasets, the SQLite sample database and a
 * PostgreSQL server holding copied rows, and expects the same visited records and percentages from
 * each. The other tests use small in-memory datasets that count their openings and can be made to
 * refuse to open. Each run follows the engine's order: DataStart, then the database variables are
 * initialised; per record, read the variables and walk each band; DataSkip; finally DataFinish and
 * CloseDataSources.
 */
#include "report/KemDS.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include "platform/app/Application.h"
#include "platform/app/Messages.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/report/QorRepFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts the messages that reach it, so that a test sees the message pump run.
class TPumpCounter : public TMessageTarget {
public:
    // The test posts one message before every page or band skip and compares Delivered with its
    // own skip count, so the two are equal only if every posted message has been dispatched by the
    // time of the check.
    void WndProc(TMessage&) override { ++Delivered; }
    int Delivered = 0;
};

// Collects what the application's exception handler is given.
class TShownExceptions {
public:
    TShownExceptions()
    {
        // The constructor replaces any handler already installed. The lambda captures this, and
        // the destructor clears the handler, so an instance must live inside the case that reads
        // it.
        Application->SetOnException(
            TApplication::TExceptionEvent([this](TObject*, const Exception& e) { Messages << e.Message(); }));
    }
    ~TShownExceptions() { Application->SetOnException(nullptr); }

    // Messages keeps the order in which they were shown, repeats included, because the tests
    // compare exact lists.
    QStringList Messages;
};

// The customers of the sample database that the cases walk (1007 has no orders) and
// every order, as rows of two integers.
const char* const MasterSql
    = "SELECT CustNo, Company FROM customers WHERE CustNo BETWEEN 1005 AND 1008 ORDER BY CustNo";
// Selects no rows and is used for the empty cases on the SQL back ends. The in-memory back end
// gets its empty master from the empty flag instead.
const char* const EmptyMasterSql = "SELECT CustNo, Company FROM customers WHERE CustNo < 0 ORDER BY CustNo";
// The :CustNo parameter is filled from the master's current record, because the detail query's
// data source is MasterSource.
const char* const DetailSql = "SELECT OrderNo, CustNo FROM orders WHERE CustNo = :CustNo ORDER BY OrderNo";

// Both lists keep the order of their query's ORDER BY, so every back end is filled with the same
// rows in the same order.
struct TSampleRows {
    std::vector<std::pair<int, QString>> Customers;
    std::vector<std::pair<int, int>> Orders;
};

// Reads every customer and every order from a fresh sample database. The caller then copies these
// rows to the PostgreSQL tables or the in-memory datasets.
TSampleRows ReadSampleRows()
{
    TSampleDatabase sample;
    TSampleRows rows;
    TQuery q(nullptr);
    q.SetDatabase(sample.Database.get());
    q.SQL()->SetText(QStringLiteral("SELECT CustNo, Company FROM customers ORDER BY CustNo"));
    // Open, Eof and Next walk the whole result. The same query object is reused for orders after
    // Close.
    for (q.Open(); !q.Eof(); q.Next())
        rows.Customers.emplace_back(q.Fields()->Fields(0)->AsInteger(), q.Fields()->Fields(1)->AsString());
    q.Close();
    q.SQL()->SetText(QStringLiteral("SELECT OrderNo, CustNo FROM orders ORDER BY OrderNo"));
    for (q.Open(); !q.Eof(); q.Next())
        rows.Orders.emplace_back(q.Fields()->Fields(0)->AsInteger(), q.Fields()->Fields(1)->AsInteger());
    return rows;
}

// The master and detail data of one back end, both closed: the sample database itself,
// its rows copied to the PostgreSQL server, or to in-memory datasets. An SQL detail
// follows its master through its parameter; the in-memory detail holds every order and
// the band's filter keeps the master's.
struct TNavData {
    std::unique_ptr<TSampleDatabase> Sample;
    std::unique_ptr<TDatabase> Postgres;
    std::unique_ptr<TDataSet> Master;
    std::unique_ptr<TDataSet> Detail;
    TDataSource MasterSource{nullptr};
    TDataSource DetailSource{nullptr};
    bool DetailNeedsFilter = false;

    // With empty set, the master has no rows. The in-memory detail still holds every order, which
    // does not matter because no master record reaches the band.
    TNavData(Backend backend, bool empty)
    {
        const TSampleRows rows = ReadSampleRows();
        if (backend == Backend::Memory) {
            auto master = std::make_unique<TMemDataSet>(nullptr);
            master->FieldDefs()->Add(QStringLiteral("CustNo"), ftInteger);
            master->FieldDefs()->Add(QStringLiteral("Company"), ftString, 40);
            // The datasets are opened only to append rows and are closed again, so the run's
            // manager must open them. The test checks afterwards that it closes them too.
            master->Open();
            for (const auto& [no, company] : rows.Customers)
                if (!empty && no >= 1005 && no <= 1008)
                    master->AppendRecord({no, company});
            master->Close();
            auto detail = std::make_unique<TMemDataSet>(nullptr);
            detail->FieldDefs()->Add(QStringLiteral("OrderNo"), ftInteger);
            detail->FieldDefs()->Add(QStringLiteral("CustNo"), ftInteger);
            detail->Open();
            for (const auto& [order, customer] : rows.Orders)
                detail->AppendRecord({order, customer});
            detail->Close();
            Master = std::move(master);
            Detail = std::move(detail);
            // The in-memory detail has no parameter link to the master, so the band's filter must
            // keep only the current customer's orders.
            DetailNeedsFilter = true;
        } else {
            TDatabase* db = nullptr;
            if (backend == Backend::SQLite) {
                Sample = std::make_unique<TSampleDatabase>();
                db = Sample->Database.get();
            } else {
                Postgres = PostgresDatabase();
                // Without a server, the constructor returns with Master still null. Available then
                // reports false and the test skips.
                if (!Postgres)
                    return;
                db = Postgres.get();
                // Temporary tables: test programs running side by side share the server.
                db->Execute(QStringLiteral("CREATE TEMP TABLE customers (CustNo INTEGER, Company VARCHAR(40))"));
                db->Execute(QStringLiteral("CREATE TEMP TABLE orders (OrderNo INTEGER, CustNo INTEGER)"));
                // Rows are inserted through bound parameters, one statement per row.
                for (const auto& [no, company] : rows.Customers)
                    db->Execute(QStringLiteral("INSERT INTO customers VALUES (?, ?)"), {no, company});
                for (const auto& [order, customer] : rows.Orders)
                    db->Execute(QStringLiteral("INSERT INTO orders VALUES (?, ?)"), {order, customer});
            }
            auto master = std::make_unique<TQuery>(nullptr);
            master->SetDatabase(db);
            master->SQL()->SetText(QString::fromLatin1(empty ? EmptyMasterSql : MasterSql));
            auto detail = std::make_unique<TQuery>(nullptr);
            detail->SetDatabase(db);
            detail->SQL()->SetText(QString::fromLatin1(DetailSql));
            detail->SetDataSource(&MasterSource);
            Master = std::move(master);
            Detail = std::move(detail);
        }
        // Reached by both the in-memory and the SQL branches; only the early return for a missing
        // server skips it.
        MasterSource.SetDataSet(Master.get());
        DetailSource.SetDataSet(Detail.get());
    }

    // False only when the PostgreSQL back end had no server.
    bool Available() const { return Master != nullptr; }
};

// RefuseFirst keeps every record except customer 1005. RefuseAll never sets the result to true, so
// every record is refused.
enum class Filter { None, RefuseFirst, RefuseAll };

// One navigation case with the page settings it uses and the results expected from it.
struct NavCase {
    const char* Name;
    TQorDataRange Range;
    // For example, OpenAt 2 opens the master and moves by 1 from the first record, so the run
    // starts with 1006 as the current record.
    int OpenAt; // 0: closed before the run; n: open at its nth record
    bool Empty;
    Filter PageFilter;
    bool WithDetail;
    bool NoRecordCount;
    const char* Visited;  // "|" between master records
    const char* Percents; // PercentDone after the start and after every skip
    // The value expected from both Records() before DataFinish and Skipped() after it.
    int Records;
    bool ForwardOnlyOnSql; // the master query walked unidirectional
};

// Four master records give percents 0 25 50 75 99. When the filter refuses 1005, the first reading
// is already 25 because the start has moved past it, while Records stays 4. Without a record
// count, every reading is 0 and Records is 0. Customer 1007 has no orders, so its entry ends at
// the colon.
const NavCase NavCases[] = {
    {"all records", drAllRecords, 0, false, Filter::None, false, false, "1005|1006|1007|1008", "0 25 50 75 99", 4,
        true},
    {"all records without a record count", drAllRecords, 0, false, Filter::None, false, true, "1005|1006|1007|1008",
        "0 0 0 0 0", 0, true},
    {"all records of an open dataset start at the first", drAllRecords, 3, false, Filter::None, false, false,
        "1005|1006|1007|1008", "0 25 50 75 99", 4, false},
    {"single record of a closed dataset", drSingleRecord, 0, false, Filter::None, false, false, "1005", "0 99", 1,
        false},
    {"single record: the current one", drSingleRecord, 2, false, Filter::None, false, false, "1006", "0 99", 1, false},
    {"filter refuses the first record", drAllRecords, 0, false, Filter::RefuseFirst, false, false, "1006|1007|1008",
        "25 50 75 99", 4, true},
    {"filter refuses every record", drAllRecords, 0, false, Filter::RefuseAll, false, false, "", "99", 4, true},
    {"empty dataset", drAllRecords, 0, true, Filter::None, false, false, "", "0", 0, true},
    {"single record of an empty dataset", drSingleRecord, 0, true, Filter::None, false, false, "", "0", 0, false},
    {"master and detail over a sub-data band", drAllRecords, 0, false, Filter::None, true, false,
        "1005: 5015 5016 5017 5018|1006: 5019 5020 5021|1007:|1008: 5022 5023 5024", "0 25 50 75 99", 4, true},
};

// The fixture is parameterised on the back end, so each TEST_P runs once per back end listed in
// the instantiation.
class QorRepData : public QorRepTest, public testing::WithParamInterface<Backend> {
protected:
    // Reads a database variable as the page's update of its level does.
    static QString Read(TQorDBVar* var)
    {
        // UpdateLast comes before the mode is set and the text is read, the same sequence the page
        // applies to its variables.
        var->UpdateLast();
        var->SetUpdateMode(umNeedUpdate);
        return var->AsString();
    }
};

TEST_P(QorRepData, NavigationCasesVisitTheSameRecordsOnEveryBackend)
{
    // Each case builds fresh data, a form and a report, so no dataset state or handler carries
    // over between cases.
    for (const NavCase& c : NavCases) {
        SCOPED_TRACE(c.Name);
        TNavData data(GetParam(), c.Empty);
        // GTEST_SKIP returns from the whole test, so none of the remaining cases run on this back
        // end either.
        if (!data.Available())
            GTEST_SKIP() << "no PostgreSQL server";
        TFormPtr form = NewForm();
        TReportParts r = MakeReport(form.get());
        TQorPage* page = r.Page;
        page->SetDataSource(&data.MasterSource);
        page->SetDataRange(c.Range);
        page->SetNoRecordCount(c.NoRecordCount);
        // The handler sets result to true to keep the current master record.
        if (c.PageFilter != Filter::None)
            page->SetOnDataFilter(TQorDataFilterEvent([&](TObject*, bool& result) {
                result = c.PageFilter == Filter::RefuseFirst
                    && data.Master->FieldByName(QStringLiteral("CustNo"))->AsInteger() != 1005;
            }));
        auto* custNo = Make<TQorDBVar>(form.get(), page, QStringLiteral("CustNo"));
        custNo->SetDataSource(&data.MasterSource);
        custNo->SetDataField(QStringLiteral("CustNo"));
        TQorSubDataBand* band = nullptr;
        TQorDBVar* orderNo = nullptr;
        if (c.WithDetail) {
            band = MakeBand<TQorSubDataBand>(form.get(), page, QStringLiteral("Orders"), r.Detail);
            band->SetDataSource(&data.DetailSource);
            // Needed only for the in-memory back end: an order is kept when its CustNo equals the
            // current master's.
            if (data.DetailNeedsFilter)
                band->SetOnDataFilter(TQorDataFilterEvent([&](TObject*, bool& result) {
                    result = data.Detail->FieldByName(QStringLiteral("CustNo"))->AsInteger()
                        == data.Master->FieldByName(QStringLiteral("CustNo"))->AsInteger();
                }));
            orderNo = Make<TQorDBVar>(form.get(), page, QStringLiteral("OrderNo"));
            orderNo->SetDataSource(&data.DetailSource);
            orderNo->SetDataField(QStringLiteral("OrderNo"));
        }
        // An open dataset is left open at its nth record. The run must start at the first record
        // for drAllRecords, use this record for drSingleRecord, and leave the dataset open
        // afterwards.
        if (c.OpenAt > 0) {
            data.Master->Open();
            data.Master->MoveBy(c.OpenAt - 1);
        }
        // Created after the setup, so only failures raised by the run itself are collected.
        TShownExceptions shown;
        TPumpCounter pump;

        // The page engine's order: start the data, then initialise the database variables.
        page->DataStart();
        // The variables are initialised after DataStart, so the data is already positioned when
        // they first read it.
        std::vector<TQorDBVar*> vars = {custNo};
        if (orderNo)
            vars.push_back(orderNo);
        for (TQorDBVar* var : vars) {
            var->SetRunning(true);
            var->Initialize();
        }
        QStringList visited;
        // The first reading is taken right after DataStart, before any skip; each later reading
        // follows one page skip.
        QStringList percents = {QString::number(page->PercentDone())};
        auto* masterQuery = dynamic_cast<TQuery*>(data.Master.get());
        // Sampled during the run, while the page holds the query. After the run the query must no
        // longer be unidirectional.
        const bool forwardOnly = masterQuery && masterQuery->UniDirectional();
        int skips = 0;
        // The cap of 20 ends a page that never reports it is finished; the expected text then
        // shows the fault.
        while (!page->DataIsFinished() && visited.size() < 20) {
            QString record = Read(custNo);
            if (band) {
                record += QLatin1Char(':');
                band->DataStart();
                for (int n = 0; !band->DataIsFinished() && n < 20; ++n) {
                    record += QLatin1Char(' ') + Read(orderNo);
                    // Band skips post and count too, so the later check covers every skip made by
                    // the page and its band.
                    PostMessage(&pump, WM_USER, 0, 0);
                    band->DataSkip();
                    ++skips;
                }
                band->DataFinish();
            }
            visited << record;
            PostMessage(&pump, WM_USER, 0, 0);
            page->DataSkip();
            ++skips;
            EXPECT_EQ(pump.Delivered, skips) << "the message pump runs after every skip";
            percents << QString::number(page->PercentDone());
        }
        // Records is read before DataFinish and Skipped after it; both must equal the case's
        // record count.
        EXPECT_EQ(page->Records(), c.Records);
        page->DataFinish();
        EXPECT_EQ(page->Skipped(), c.Records);
        // Closes only what the manager opened. A master that the test opened itself must stay
        // active, as checked below.
        page->DataSourceManager()->CloseDataSources();

        EXPECT_EQ(visited.join(QLatin1Char('|')), QString::fromLatin1(c.Visited));
        EXPECT_EQ(percents.join(QLatin1Char(' ')), QString::fromLatin1(c.Percents));
        // The in-memory master is never a TQuery, so on that back end forwardOnly is always false.
        EXPECT_EQ(forwardOnly, GetParam() != Backend::Memory && c.ForwardOnlyOnSql);
        EXPECT_EQ(shown.Messages, QStringList());
        EXPECT_EQ(data.Master->Active(), c.OpenAt > 0) << "the run closes only what it opened";
        EXPECT_FALSE(data.Master->IsUniDirectional()) << "the query is given back as it was";
        EXPECT_FALSE(data.Detail->Active());
    }
}

// A dataset that counts its openings and can be made to refuse to open.
struct TCountedRows {
    // Fills ids 1 to rows while the dataset is open and then closes it. The BeforeOpen handler is
    // set only after filling, so that opening is neither counted nor refused.
    explicit TCountedRows(int rows)
    {
        DataSet.FieldDefs()->Add(QStringLiteral("Id"), ftInteger);
        DataSet.Open();
        for (int i = 1; i <= rows; ++i)
            DataSet.AppendRecord({i});
        DataSet.Close();
        // The handler counts every opening, and when Refuse is set the thrown error stops the
        // open.
        DataSet.SetBeforeOpen(TDataSetNotifyEvent([this](TDataSet*) {
            ++Openings;
            if (Refuse)
                throw EDatabaseError(QStringLiteral("cannot open"));
        }));
        Source.SetDataSet(&DataSet);
    }

    TMemDataSet DataSet{nullptr};
    TDataSource Source{nullptr};
    int Openings = 0;
    bool Refuse = false;
};

using QorRepDataStart = QorRepTest;

// A page with no data source and the default range shows one message at DataStart and reports its
// data as finished.
TEST_F(QorRepDataStart, MasterWithoutDataShowsMessage56400OnceAndEndsTheData)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TShownExceptions shown;
    r.Page->DataStart();
    EXPECT_TRUE(r.Page->DataIsFinished());
    ASSERT_EQ(shown.Messages.size(), 1);
    EXPECT_EQ(shown.Messages[0],
        QStringLiteral("The DataSource property on the TQorGroupPage component is not filled in.  You need to set this "
                       "property to let the report know what database to skip thru.  Right click the glasses button, "
                       "this selects the TQorGroupPage component."));

    // A single record without data, or records supplied by OnDataStart, need no data source.
    for (bool handler : {false, true}) {
        shown.Messages.clear();
        r.Page->SetDataRange(handler ? drAllRecords : drSingleRecord);
        if (handler)
            r.Page->SetOnDataStart(TNotifyEvent([](TObject*) {}));
        r.Page->DataStart();
        EXPECT_EQ(shown.Messages, QStringList());
        EXPECT_FALSE(r.Page->DataIsFinished());
    }
}

// Checks that the manager opens each closed source once, and leaves open only the sources it did
// not open.
TEST_F(QorRepDataStart, ManagerOpensWhatWasClosedOnceAndClosesOnlyThat)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TCountedRows master(3);
    TCountedRows detail(2);
    TCountedRows open(2);
    open.DataSet.Open();
    // Reset after the test's own Open, so any later count comes from the run alone.
    open.Openings = 0;
    r.Page->SetDataSource(&master.Source);
    // Two sub-data bands on one data source, a third on a dataset that was open before.
    TQorSubDataBand* bands[] = {MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub1"), r.Detail),
        MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub2"), r.Detail),
        MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub3"), r.Detail)};
    bands[0]->SetDataSource(&detail.Source);
    bands[1]->SetDataSource(&detail.Source);
    bands[2]->SetDataSource(&open.Source);

    for (bool closeDataSources : {true, false}) {
        SCOPED_TRACE(closeDataSources ? "CloseDataSources" : "without CloseDataSources");
        r.Page->SetCloseDataSources(closeDataSources);
        // Reset on each pass. The first pass closed everything, so the second pass must open
        // master and detail again.
        master.Openings = detail.Openings = 0;
        r.Page->DataStart();
        int detailRecords = 0;
        for (; !r.Page->DataIsFinished(); r.Page->DataSkip())
            for (TQorSubDataBand* band : bands) {
                for (band->DataStart(); !band->DataIsFinished(); band->DataSkip())
                    ++detailRecords;
                band->DataFinish();
            }
        r.Page->DataFinish();
        // Three master records times three bands times two rows each gives 18.
        EXPECT_EQ(detailRecords, 3 * (2 + 2 + 2));
        if (closeDataSources)
            r.Page->DataSourceManager()->CloseDataSources();
        EXPECT_EQ(master.Openings, 1);
        EXPECT_EQ(detail.Openings, 1) << "a shared data source is opened once";
        EXPECT_EQ(open.Openings, 0);
        // Without CloseDataSources, master and detail stay open after DataFinish.
        EXPECT_EQ(master.DataSet.Active(), !closeDataSources);
        EXPECT_EQ(detail.DataSet.Active(), !closeDataSources);
        EXPECT_TRUE(open.DataSet.Active()) << "what was open stays open";
    }
    // Left open without CloseDataSources: a later run neither reopens nor closes them.
    master.Openings = 0;
    r.Page->DataStart();
    EXPECT_EQ(master.Openings, 0);
    EXPECT_EQ(r.Page->DataSourceManager()->DSList.Count(), 3);
    r.Page->DataSourceManager()->CloseDataSources();
    EXPECT_FALSE(master.DataSet.Active());
    EXPECT_FALSE(detail.DataSet.Active());
}

TEST_F(QorRepDataStart, DatasetThatWillNotOpenIsShownOnceAndEndsTheData)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TCountedRows master(3);
    master.Refuse = true;
    master.DataSet.SetName(QStringLiteral("Customers"));
    r.Page->SetDataSource(&master.Source);
    TShownExceptions shown;
    r.Page->DataStart();
    EXPECT_TRUE(r.Page->DataIsFinished());
    // The dataset's own cause, named, rather than what First on the closed dataset says.
    const QStringList failure{QStringLiteral("Customers does not open: cannot open")};
    EXPECT_EQ(shown.Messages, failure);
    // Entry 0 belongs to the page's master source.
    auto* entry = static_cast<TKemDataSource*>(r.Page->DataSourceManager()->DSList[0]);
    EXPECT_TRUE(entry->UnableToActivate);
    EXPECT_EQ(entry->OpenFailure, QStringLiteral("cannot open"));

    // A sub-data band over it likewise ends at once, with the same message, and the
    // dataset is not tried again.
    auto* band = MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub"), r.Detail);
    band->SetDataSource(&master.Source);
    shown.Messages.clear();
    band->DataStart();
    EXPECT_TRUE(band->DataIsFinished());
    EXPECT_EQ(shown.Messages, failure);
    // Stays at 1 because the failure recorded in the entry ends the band's data without another
    // open attempt.
    EXPECT_EQ(master.Openings, 1);

    // Once the manager has closed its sources, the failure is forgotten.
    entry->CloseSource();
    EXPECT_EQ(entry->OpenFailure, QString());
}

// A sub-data query whose statement fails as the run first opens it, at the first
// master record: every master record shows the query's own cause with its name, and
// the master's records are all walked.
TEST_F(QorRepDataStart, ASubDataQueryThatFailsToOpenNamesItselfAndItsCause)
{
    // Uses the SQLite back end. Its detail query is linked to the master through the :CustNo
    // parameter.
    TNavData data(Backend::SQLite, false);
    auto* detail = static_cast<TQuery*>(data.Detail.get());
    detail->SetName(QStringLiteral("Orders"));
    detail->SQL()->SetText(QStringLiteral("SELECT OrderNo, CustNo FROM orders WHERE CustNo = :CustNo "
                                          "AND abs(:CustNo - 1005 - 9223372036854775807 - 1) >= 0"));
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    r.Page->SetDataSource(&data.MasterSource);
    auto* band = MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub"), r.Detail);
    band->SetDataSource(&data.DetailSource);
    TShownExceptions shown;
    int masters = 0;
    int details = 0;
    for (r.Page->DataStart(); !r.Page->DataIsFinished(); r.Page->DataSkip()) {
        ++masters;
        for (band->DataStart(); !band->DataIsFinished(); band->DataSkip())
            ++details;
        band->DataFinish();
    }
    r.Page->DataFinish();
    r.Page->DataSourceManager()->CloseDataSources();
    // All four master records are still walked. No detail rows are read, and each master record
    // shows the failure once.
    EXPECT_EQ(masters, 4);
    EXPECT_EQ(details, 0);
    EXPECT_EQ(shown.Messages, QStringList(4, QStringLiteral("Orders does not open: integer overflow")));
}

// A throwing OnAfterDataSkip is shown each time, and the walk still reaches all three records and
// the end.
TEST_F(QorRepDataStart, HandlerFailuresAreShownAndASkipGoesOn)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TCountedRows master(3);
    r.Page->SetDataSource(&master.Source);
    r.Page->SetOnAfterDataSkip(
        TQorPageAfterSkipEvent([](TQorGrouppage*) { throw Exception(QStringLiteral("after")); }));
    TShownExceptions shown;
    r.Page->DataStart();
    EXPECT_FALSE(r.Page->DataIsFinished());
    int records = 1;
    for (r.Page->DataSkip(); !r.Page->DataIsFinished(); r.Page->DataSkip())
        ++records;
    EXPECT_EQ(records, 3);
    EXPECT_EQ(shown.Messages, QStringList({"after", "after", "after"}));

    // A skip handler that fails is shown; the data is not finished by it.
    shown.Messages.clear();
    r.Page->SetOnAfterDataSkip(nullptr);
    r.Page->SetOnDataSkip(TNotifyEvent([](TObject*) { throw Exception(QStringLiteral("skip")); }));
    r.Page->DataStart();
    // With a throwing OnDataSkip, one skip from three records shows the failure and leaves the
    // data unfinished.
    r.Page->DataSkip();
    EXPECT_FALSE(r.Page->DataIsFinished());
    EXPECT_EQ(shown.Messages, QStringList({"skip"}));
}

TEST_F(QorRepDataStart, HandlerRecordsWithoutADataset)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // The page: OnDataStart supplies the records, no skip handler and no dataset end them.
    r.Page->SetOnDataStart(TNotifyEvent([](TObject*) {}));
    // Without a data source, the OnDataStart handler supplies a record. The first skip then
    // finishes the page, with one record skipped.
    r.Page->DataStart();
    EXPECT_FALSE(r.Page->DataIsFinished());
    r.Page->DataSkip();
    EXPECT_TRUE(r.Page->DataIsFinished());
    EXPECT_EQ(r.Page->Skipped(), 1);

    // The band: its records go on until some handler says they are finished; a skip
    // without a skip handler or a dataset does nothing.
    auto* band = MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub"), r.Detail);
    int afterSkips = 0;
    band->SetOnDataStart(TNotifyEvent([](TObject*) {}));
    band->SetOnAfterDataSkip(TQorBandAfterSkipEvent([&](TQorSubDataBand*) { ++afterSkips; }));
    int printed = 0;
    // The cap of 10 guards against a band that never finishes. The expected values fix three
    // records printed and one after-skip call across the three DataSkip calls.
    for (band->DataStart(); !band->DataIsFinished() && printed < 10; band->DataSkip())
        if (++printed == 3)
            band->SetDataIsFinished(true);
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(afterSkips, 1);
}

TEST_F(QorRepDataStart, SubDataBandFilterAndSingleRecord)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TCountedRows detail(5);
    auto* band = MakeBand<TQorSubDataBand>(form.get(), r.Page, QStringLiteral("Sub"), r.Detail);
    band->SetDataSource(&detail.Source);
    // Each walk ends with DataFinish and stops after 10 ids, so a band that never finishes still
    // returns.
    const auto walk = [&] {
        QStringList ids;
        for (band->DataStart(); !band->DataIsFinished() && ids.size() < 10; band->DataSkip())
            ids << detail.DataSet.FieldByName(QStringLiteral("Id"))->AsString();
        band->DataFinish();
        return ids.join(QLatin1Char(' '));
    };
    EXPECT_EQ(walk(), QStringLiteral("1 2 3 4 5"));
    // Keeps only even ids, so five rows give "2 4".
    band->SetOnDataFilter(TQorDataFilterEvent([&](TObject*, bool& result) {
        result = detail.DataSet.FieldByName(QStringLiteral("Id"))->AsInteger() % 2 == 0;
    }));
    EXPECT_EQ(walk(), QStringLiteral("2 4"));
    // A handler that never sets result refuses every record, so the value it starts from means
    // refused.
    band->SetOnDataFilter(TQorDataFilterEvent([](TObject*, bool&) {}));
    EXPECT_EQ(walk(), QString());

    // A single record is the current one, without First; the filter may refuse it.
    band->SetOnDataFilter(nullptr);
    band->SetDataRange(drSingleRecord);
    // First, then MoveBy(2), makes id 3 the current record. The single-record walk must use it
    // without moving to the first record.
    detail.DataSet.First();
    detail.DataSet.MoveBy(2);
    EXPECT_EQ(walk(), QStringLiteral("3"));
    band->SetOnDataFilter(TQorDataFilterEvent([](TObject*, bool&) {}));
    EXPECT_EQ(walk(), QString());

    // CloseDataSet closes the band's dataset when its records end.
    band->SetOnDataFilter(nullptr);
    band->SetDataRange(drAllRecords);
    // After the walk, the band's dataset must be inactive.
    band->SetCloseDataSet(true);
    walk();
    EXPECT_FALSE(detail.DataSet.Active());
}

TEST_F(QorRepDataStart, DatasetAssignedDirectlyIsWalkedButNotOpened)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TCountedRows master(3);
    // Assigning the dataset directly leaves the manager out, so the dataset is not opened and
    // First fails on it while it is closed.
    r.Page->SetDataSet(&master.DataSet);
    EXPECT_EQ(r.Page->DataSet(), &master.DataSet);
    TShownExceptions shown;
    r.Page->DataStart();
    EXPECT_TRUE(r.Page->DataIsFinished());
    EXPECT_EQ(shown.Messages.size(), 1) << "First on the closed dataset fails";
    EXPECT_EQ(master.Openings, 0);

    // Once the test has opened it, all three records are walked and counted.
    master.DataSet.Open();
    int records = 0;
    for (r.Page->DataStart(); !r.Page->DataIsFinished(); r.Page->DataSkip())
        ++records;
    EXPECT_EQ(records, 3);
    EXPECT_EQ(r.Page->Records(), 3);

    // CloseDataSet closes it at the end, unless OnDataFinish takes over.
    r.Page->SetCloseDataSet(true);
    bool finished = false;
    // While OnDataFinish is set, DataFinish calls it and leaves the dataset open even though
    // CloseDataSet is set.
    r.Page->SetOnDataFinish(TNotifyEvent([&](TObject*) { finished = true; }));
    r.Page->DataFinish();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(master.DataSet.Active());
    r.Page->SetOnDataFinish(nullptr);
    r.Page->DataFinish();
    EXPECT_FALSE(master.DataSet.Active());

    // A data source takes precedence; one without a dataset leaves the page none.
    TDataSource empty(nullptr);
    // A data source overrides the directly assigned dataset, and this one has none, so the page's
    // DataSet becomes null.
    r.Page->SetDataSource(&empty);
    EXPECT_EQ(r.Page->DataSet(), nullptr);
}

std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    static const char* const names[] = {"Memory", "SQLite", "PostgreSQL"};
    // Indexes the names by the enum's integer value, so the array must follow Backend's declared
    // order.
    return names[int(info.param)];
}

// Runs the QorRepData suite once for each of the three back ends, named by BackendName.
INSTANTIATE_TEST_SUITE_P(
    Backends, QorRepData, testing::Values(Backend::Memory, Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
