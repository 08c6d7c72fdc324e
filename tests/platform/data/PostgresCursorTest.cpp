#include "DataTestSupport.h"

#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDate>

namespace {

// A unidirectional query in the snapshot transaction of a read-only connection, as a run
// reads its master: rows come from a server cursor a batch at a time.
class PostgresCursorTest : public testing::Test {
protected:
    void SetUp() override
    {
        Writer = PostgresDatabase();
        if (!Writer)
            GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
        // A table of its own: test programs running side by side share the server.
        Table = QStringLiteral("kem_cursor_rows_%1").arg(QCoreApplication::applicationPid());
        Writer->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Table));
        Writer->Execute(
            QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, Name VARCHAR(20), Born DATE)").arg(Table));
    }

    // A new reading connection and its snapshot, with the query on it.
    void StartReading()
    {
        Query.reset();
        Reader = PostgresDatabase();
        Reader->Close();
        Reader->SetReadOnly(true);
        Reader->StartSnapshot();
        Query = std::make_unique<TQuery>(nullptr);
        Query->SetDatabase(Reader.get());
        Query->SetUniDirectional(true);
    }

    void TearDown() override
    {
        if (!Writer)
            return;
        Query.reset();
        Reader.reset();
        Writer->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Table));
    }

    // Rows first to last: Id i, Name "row<i>".
    void Fill(int first, int last)
    {
        Writer->Execute(QStringLiteral("INSERT INTO %1 SELECT i, 'row' || i, DATE '2000-01-01' + i "
                                       "FROM generate_series(CAST(? AS INTEGER), CAST(? AS INTEGER)) AS i")
                            .arg(Table),
            {first, last});
    }

    // The server cursors the reading connection holds open.
    int OpenCursors() const
    {
        TQuery cursors(nullptr);
        cursors.SetDatabase(Reader.get());
        cursors.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS n FROM pg_cursors"));
        cursors.Open();
        return cursors.FieldByName(QStringLiteral("n"))->AsInteger();
    }

    std::unique_ptr<TDatabase> Writer;
    std::unique_ptr<TDatabase> Reader;
    std::unique_ptr<TQuery> Query;
    QString Table;
};

// Every row once and in order across the batches' ends, the count known before the
// rows are reached, a detail statement between any two rows, and the server cursor
// closed with the dataset.
TEST_F(PostgresCursorTest, ReadsEveryRowAcrossBatchesWhileOtherStatementsRun)
{
    int filled = 0;
    for (const int rows : {0, 1, 999, 1000, 1001, 2500}) {
        SCOPED_TRACE(rows);
        Fill(filled + 1, rows);
        filled = rows;
        StartReading();
        Query->SQL()->SetText(QStringLiteral("SELECT Id, Name FROM %1 ORDER BY Id").arg(Table));
        TDataSource source(nullptr);
        source.SetDataSet(Query.get());
        TQuery detail(nullptr);
        detail.SetDatabase(Reader.get());
        detail.SetDataSource(&source);
        detail.SQL()->SetText(QStringLiteral("SELECT Name FROM %1 WHERE Id = :Id").arg(Table));
        Query->Open();
        detail.Open();
        // An empty result is done with at Open.
        EXPECT_EQ(OpenCursors(), rows > 0 ? 1 : 0);
        EXPECT_EQ(Query->RecordCount(), rows);
        int expected = 1;
        int wrong = 0;
        for (; !Query->Eof(); Query->Next(), ++expected) {
            const QString name = QStringLiteral("row%1").arg(expected);
            wrong += Query->FieldByName(QStringLiteral("Id"))->AsInteger() != expected
                || Query->FieldByName(QStringLiteral("Name"))->AsString() != name
                || detail.FieldByName(QStringLiteral("Name"))->AsString() != name;
        }
        EXPECT_EQ(expected - 1, rows);
        EXPECT_EQ(wrong, 0);
        detail.Close();
        Query->Close();
        EXPECT_EQ(OpenCursors(), 0);
    }
}

// Rows that others add or change while the run reads are not seen: the cursor reads
// the transaction's snapshot, in its later batches too.
TEST_F(PostgresCursorTest, LaterBatchesReadTheSnapshot)
{
    Fill(1, 1500);
    StartReading();
    Query->SQL()->SetText(QStringLiteral("SELECT Id, Name FROM %1 ORDER BY Id").arg(Table));
    Query->Open();
    Writer->Execute(
        QStringLiteral("INSERT INTO %1 SELECT i, 'late', NULL FROM generate_series(1501, 1600) AS i").arg(Table));
    Writer->Execute(QStringLiteral("UPDATE %1 SET Name = 'changed' WHERE Id = 1400").arg(Table));
    int read = 0;
    QString at1400;
    for (; !Query->Eof(); Query->Next()) {
        ++read;
        if (Query->FieldByName(QStringLiteral("Id"))->AsInteger() == 1400)
            at1400 = Query->FieldByName(QStringLiteral("Name"))->AsString();
    }
    EXPECT_EQ(read, 1500);
    EXPECT_EQ(at1400, QStringLiteral("row1400"));
}

// Parameters are bound, never pasted into the statement: a quote in a value selects
// what it says, a '?' in a literal stays text, a null matches nothing.
TEST_F(PostgresCursorTest, ParametersAreBoundAsValues)
{
    Writer->Execute(QStringLiteral("INSERT INTO %1 VALUES (1, 'O''Brien', DATE '1970-05-01'), (2, 'what?', NULL), "
                                   "(3, 'x'' OR ''1''=''1', DATE '1999-12-31')")
                        .arg(Table));
    StartReading();
    const QString sql = QStringLiteral("SELECT Id FROM %1 WHERE Name = :Name OR Name = 'what?' OR Born = :Born "
                                       "OR Id = :Id ORDER BY Id")
                            .arg(Table);
    struct Case {
        QVariant Name;
        QVariant Born;
        QVariant Id;
        QList<int> Ids;
    } cases[] = {
        {QStringLiteral("O'Brien"), {}, {}, {1, 2}},
        {QStringLiteral("x' OR '1'='1"), {}, {}, {2, 3}},
        {QStringLiteral("nobody"), QDate(1999, 12, 31), {}, {2, 3}},
        {{}, {}, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toString().toStdString());
        Query->Close();
        Query->SQL()->SetText(sql);
        const auto set = [&](const char* name, const QVariant& value) {
            TParam* param = Query->ParamByName(QLatin1String(name));
            if (!value.isValid())
                param->Clear();
            else if (value.typeId() == QMetaType::QDate)
                param->SetAsDate(TDateTime(QDate(1899, 12, 30).daysTo(value.toDate())));
            else if (value.typeId() == QMetaType::Int)
                param->SetAsInteger(value.toInt());
            else
                param->SetAsString(value.toString());
        };
        set("Name", c.Name);
        set("Born", c.Born);
        set("Id", c.Id);
        Query->Open();
        QList<int> ids;
        for (; !Query->Eof(); Query->Next())
            ids << Query->FieldByName(QStringLiteral("Id"))->AsInteger();
        EXPECT_EQ(ids, c.Ids);
    }
}

// A statement that fails names its cause and leaves no cursor.
TEST_F(PostgresCursorTest, AFailingStatementNamesItsCause)
{
    StartReading();
    Query->SQL()->SetText(QStringLiteral("SELECT NoSuchColumn FROM %1").arg(Table));
    try {
        Query->Open();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("nosuchcolumn"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(Query->Active());
}

} // namespace
