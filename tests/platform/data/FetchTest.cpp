/*
 * Exercises how SQL results are fetched, at the query and cursor levels. The TQuery tests check
 * that Open reads only the rows navigation reaches, and that a row whose fetch fails leaves the
 * current record in place. The TSqlCursor tests check that later rows and the column descriptions
 * match the first row whether or not the statement binds values. The UniDirectionalTest suite runs
 * over SQLite and PostgreSQL and checks a unidirectional query's forward-only walk, its record
 * counts, and a master-detail pair sharing one connection while the master still fetches.
 */
#include "DataTestSupport.h"

#include "platform/data/DataSource.h"
#include "platform/data/SqlCursor.h"
#include "platform/data/Table.h"
#include "platform/rtl/Exceptions.h"

#include <functional>

namespace {

// Every refused backward move must carry exactly this text; it is compared whole, not as a
// substring.
const QString UniDirectionalError = QStringLiteral("Operation not allowed on a unidirectional dataset");

// Two thousand million rows: a query that fetched every record at Open would never return.
const QString EndlessRows = QStringLiteral(
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n LIMIT 2000000000");

// The bool parameter is the query's UniDirectional setting; the instantiation below names the two
// runs.
class FetchTest : public testing::TestWithParam<bool> {};

TEST_P(FetchTest, RecordsAreFetchedAsNavigationReachesThem)
{
    const bool uniDirectional = GetParam();
    TSampleDatabase sample;
    TQuery q(nullptr);
    q.SetDatabase(sample.Database.get());
    q.SetUniDirectional(uniDirectional);
    q.SQL()->SetText(EndlessRows);
    // Open returns only because rows are fetched as they are reached.
    q.Open();
    TField* i = q.FieldByName(QStringLiteral("i"));
    EXPECT_EQ(i->AsLargeInt(), 1);
    q.Next();
    q.Next();
    EXPECT_EQ(i->AsLargeInt(), 3);
    // MoveBy returns how many records it actually moved: 1000 here, taking record 3 to 1003.
    EXPECT_EQ(q.MoveBy(1000), 1000);
    EXPECT_EQ(i->AsLargeInt(), 1003);
    EXPECT_EQ(q.RecNo(), 1003);
    // A unidirectional query refuses Prior with EDatabaseError and keeps record 1003 current; a
    // bidirectional one steps back to 1002.
    if (uniDirectional) {
        EXPECT_THROW(q.Prior(), EDatabaseError);
        EXPECT_EQ(i->AsLargeInt(), 1003);
    } else {
        q.Prior();
        EXPECT_EQ(i->AsLargeInt(), 1002);
    }
    // First works in both modes. A unidirectional query starts again from its first row, and Bof
    // is set.
    q.First();
    EXPECT_EQ(i->AsLargeInt(), 1);
    EXPECT_TRUE(q.Bof());
}

TEST_P(FetchTest, RecordThatFailsToFetchRaisesAndTheCurrentOneStays)
{
    TSampleDatabase sample;
    TQuery q(nullptr);
    q.SetDatabase(sample.Database.get());
    // The failing-row checks below must hold in both modes.
    q.SetUniDirectional(GetParam());
    // The third row fails while it is made.
    q.SQL()->SetText(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
                       "SELECT CASE WHEN i = 3 THEN abs(-9223372036854775807 - 1) ELSE i END AS v FROM n"));
    q.Open();
    q.Next();
    // Moving from row 2 to row 3 is where the overflow in the CASE surfaces, reported with
    // SQLite's own message.
    try {
        q.Next();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("integer overflow"));
    }
    // The failed fetch is not half applied: record 2 stays current with its value, and neither end
    // flag is set.
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_FALSE(q.Eof());
    EXPECT_FALSE(q.Bof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("v"))->AsInteger(), 2);
    // The query is still usable after the failure; First goes back to row 1.
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("v"))->AsInteger(), 1);
    q.Close();
}

// The first row comes through the SQL driver, later rows straight from the statement:
// every row holds the same values of the same types, whatever SQLite stores.
TEST(SqliteCursorTest, LaterRowsReadAsTheFirst)
{
    TSampleDatabase sample;
    // Sql is a select-list expression and Value is the exact QVariant every row must yield, type
    // included.
    struct Column {
        const char* Sql;
        QVariant Value; // invalid: null
    };
    // The column types are qint64 for integers, double for reals, QString for text, QByteArray for
    // blobs and an invalid variant for NULL. CAST(7 AS TEXT) must come back as the string "7", not
    // as a number.
    const Column columns[] = {{"42", QVariant(qint64(42))}, {"9007199254740993", QVariant(qint64(9007199254740993LL))},
        {"-2.5", QVariant(-2.5)}, {"'Straße Nº 7 – €'", QVariant(QStringLiteral("Straße Nº 7 – €"))},
        {"''", QVariant(QString(""))}, {"x'00ff10'", QVariant(QByteArray("\x00\xff\x10", 3))}, {"NULL", QVariant()},
        {"CAST(7 AS TEXT)", QVariant(QStringLiteral("7"))}};
    QStringList select;
    for (const Column& c : columns)
        select << QString::fromUtf8(c.Sql);
    const QString row = QStringLiteral("SELECT ") + select.join(QStringLiteral(", "));
    // The same row three times over UNION ALL: row 1 takes the driver path and rows 2 and 3 the
    // cursor's own, all compared against one table. {} binds no values.
    TSqlCursor cursor(sample.Database->ConnectionName(),
        row + QStringLiteral(" UNION ALL ") + row + QStringLiteral(" UNION ALL ") + row, {});
    std::vector<QVariant> values;
    for (int r = 1; r <= 3; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(cursor.Next(values));
        ASSERT_EQ(values.size(), std::size(columns));
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(columns[i].Sql);
            // Validity, meta type and value are checked apart, so a qint64 42 arriving as an int
            // 42 still fails on the type.
            EXPECT_EQ(values[i].isValid(), columns[i].Value.isValid());
            EXPECT_EQ(values[i].metaType(), columns[i].Value.metaType());
            EXPECT_EQ(values[i], columns[i].Value);
        }
    }
    // Past the end, Next keeps returning false rather than restarting or throwing.
    EXPECT_FALSE(cursor.Next(values));
    EXPECT_FALSE(cursor.Next(values));
}

// A statement without values is stepped by the cursor itself, one with values through
// the driver first: both describe the same columns, typed from the declaration or,
// without one, from the first row's value (text when there is no row).
TEST(SqliteCursorTest, ColumnsAreDescribedAlikeWithAndWithoutValues)
{
    TSampleDatabase sample;
    const QString connection = sample.Database->ConnectionName();
    // The declared types cover plain, sized, unknown (FOO), precision-bearing and absent ones (h),
    // so typing by declaration and typing by first value both get used.
    SqlExecute(connection,
        QStringLiteral("CREATE TABLE kinds (a INTEGER, b TEXT, c VARCHAR(20), d BLOB, e FOO, f NUMERIC(10,2), "
                       "g DOUBLE(5), h, i BOOL)"),
        {});
    SqlExecute(connection, QStringLiteral("INSERT INTO kinds VALUES (1, 'b', 'c', x'00', 'e', 1.5, 2.5, 3, 1)"), {});
    const QString columns = QStringLiteral(
        "SELECT a, b, c, d, e, f, g, h, i, 42 AS n, 'x' AS s, 1.5 AS r, x'00' AS y, NULL AS z, a AS \"q\"\"uote\", "
        "a + 1 FROM kinds");
    // One pass where a row exists and one where none does, so typing from the first value and
    // typing with no row to look at are both compared.
    for (const char* where : {" WHERE 1 = 1", " WHERE 1 = 0"}) {
        SCOPED_TRACE(where);
        TSqlCursor own(connection, columns + QLatin1String(where), {});
        // The extra "? = 7" bound to 7 is always true, so both cursors select the same rows and
        // differ only in how they are stepped.
        TSqlCursor driver(connection, columns + QLatin1String(where) + QStringLiteral(" AND ? = 7"), {7});
        // 16 select-list items, including the quoted name and the unnamed expression a + 1.
        ASSERT_EQ(own.Columns().size(), 16u);
        ASSERT_EQ(own.Columns().size(), driver.Columns().size());
        for (std::size_t i = 0; i < own.Columns().size(); ++i) {
            const TSqlColumn& a = own.Columns()[i];
            const TSqlColumn& b = driver.Columns()[i];
            SCOPED_TRACE(b.Name.toStdString());
            EXPECT_EQ(a.Name, b.Name);
            // Type, size, precision and Required must all agree; the names alone are not enough.
            EXPECT_EQ(a.Type.Type, b.Type.Type);
            EXPECT_EQ(a.Type.Size, b.Type.Size);
            EXPECT_EQ(a.Type.Precision, b.Type.Precision);
            EXPECT_EQ(a.Required, b.Required);
        }
        std::vector<QVariant> ownRow, driverRow;
        // Both cursors either yield the same first row or both yield none.
        const bool rows = own.Next(ownRow);
        EXPECT_EQ(driver.Next(driverRow), rows);
        EXPECT_EQ(ownRow, driverRow);
    }
}

// The first row fails as the statement opens; the statement lets go of the table once
// its last row is read, while that row is still current.
TEST(SqliteCursorTest, OpeningRaisesAFailedFirstRowAndTheLastRowFreesTheTable)
{
    TSampleDatabase sample;
    const QString connection = sample.Database->ConnectionName();
    try {
        // The failure surfaces while the cursor is being constructed, before any Next.
        TSqlCursor failing(connection, QStringLiteral("SELECT abs(-9223372036854775807 - 1)"), {});
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("integer overflow"));
    }
    // The loop runs once with no values (stepped by the cursor) and once with one bound value
    // (through the driver). The table is created anew each time because the pass ends by dropping
    // it.
    for (const QVariantList& values : {QVariantList{}, QVariantList{QStringLiteral("only")}}) {
        SCOPED_TRACE(values.size());
        SqlExecute(connection, QStringLiteral("CREATE TABLE one (v TEXT)"), {});
        SqlExecute(connection, QStringLiteral("INSERT INTO one VALUES ('only')"), {});
        TSqlCursor cursor(connection,
            values.isEmpty() ? QStringLiteral("SELECT v FROM one") : QStringLiteral("SELECT v FROM one WHERE v = ?"),
            values);
        std::vector<QVariant> row;
        // The one row is read while the table still holds it; by the checks below, the statement
        // has already let go of the table.
        ASSERT_TRUE(cursor.Next(row));
        // A TEXT column's text comes in its UTF-8 bytes.
        EXPECT_EQ(row, std::vector<QVariant>{QByteArray("only")});
        // A statement still on its row would leave the table locked.
        EXPECT_NO_THROW(SqlExecute(connection, QStringLiteral("DROP TABLE one"), {}));
        // The row was the last, so the next call reports the end.
        EXPECT_FALSE(cursor.Next(row));
    }
}

// Names the runs after the mode, for readable test output.
INSTANTIATE_TEST_SUITE_P(Modes, FetchTest, testing::Values(false, true),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "UniDirectional" : "BiDirectional"; });

// The parameter picks the backend; a PostgreSQL run skips itself when no server is configured.
class UniDirectionalTest : public testing::TestWithParam<Backend> {};

TEST_P(UniDirectionalTest, WalksForwardRestartsAtFirstAndRefusesToMoveBack)
{
    TRows rows(GetParam(), 5);
    if (!rows.DataSet)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    // The dataset built for these tests is used as a TQuery so its SQL and UniDirectional setting
    // can be reached.
    auto& q = static_cast<TQuery&>(*rows.DataSet);
    q.SetUniDirectional(true);
    q.Open();
    EXPECT_TRUE(q.IsUniDirectional());
    EXPECT_EQ(q.RecordCount(), 5); // counted apart, before the records are reached
    TField* id = q.FieldByName(QStringLiteral("Id"));
    // A bookmark on the first record is valid while that record can still be reached.
    const TBookmark first = q.GetBookmark();
    EXPECT_TRUE(q.BookmarkValid(first));
    QStringList seen;
    for (; !q.Eof(); q.Next())
        seen.append(q.FieldByName(QStringLiteral("Name"))->AsString());
    EXPECT_EQ(seen, QStringList({"row1", "row2", "row3", "row4", "row5"}));
    // At the end the last record stays current and readable.
    EXPECT_EQ(id->AsInteger(), 5);
    EXPECT_EQ(q.RecNo(), 5);
    EXPECT_EQ(q.RecordCount(), 5);
    // Once the walk has passed the first record, a unidirectional query reports its bookmark as
    // invalid.
    EXPECT_FALSE(q.BookmarkValid(first));

    // Each of these four would need an earlier record, Last included. Each must raise
    // UniDirectionalError and leave record 5 current.
    const std::pair<const char*, std::function<void()>> refused[]
        = {{"Prior", [&] { q.Prior(); }}, {"MoveBy -1", [&] { q.MoveBy(-1); }}, {"Last", [&] { q.Last(); }},
            {"GotoBookmark", [&] { q.GotoBookmark(first); }}};
    for (const auto& [name, op] : refused) {
        SCOPED_TRACE(name);
        try {
            op();
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), UniDirectionalError);
        }
        EXPECT_EQ(id->AsInteger(), 5);
    }

    // First restarts the walk, so record 1 is current again with Bof set and Eof clear.
    q.First();
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(id->AsInteger(), 1);
    // From record 1, MoveBy(10) can move only 4 records. It stops on record 5 with Eof set.
    EXPECT_EQ(q.MoveBy(10), 4);
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(id->AsInteger(), 5);

    try {
        // The mode cannot change on an open dataset; it must be closed first, as done below.
        q.SetUniDirectional(false);
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot perform this operation on an open dataset"));
    }
    q.Close();
    // Once closed and switched to bidirectional, Last followed by Prior works and lands on Id 4.
    q.SetUniDirectional(false);
    q.Open();
    q.Last();
    q.Prior();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Id"))->AsInteger(), 4);
}

TEST_P(UniDirectionalTest, CountsAnyStatementAndEmptyResults)
{
    TRows rows(GetParam(), 3);
    if (!rows.DataSet)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    auto& q = static_cast<TQuery&>(*rows.DataSet);
    struct Case {
        const char* Sql;
        int Count;
    };
    // The cases are a trailing semicolon, an empty result, and a named parameter: with Low set to
    // 2, the condition Id >= :Low keeps 2 of the 3 rows.
    std::vector<Case> cases = {{"SELECT Id FROM nav_rows;", 3}, {"SELECT Id FROM nav_rows WHERE Id > 99", 0},
        {"SELECT Id FROM nav_rows WHERE Id >= :Low", 2}};
    if (GetParam() == Backend::SQLite)
        cases.push_back({"PRAGMA table_info(nav_rows)", 2}); // no sub-select: counted by stepping
    // Every case runs in both modes. The query is closed first because the mode cannot change
    // while it is open.
    for (bool uni : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Sql) + (uni ? " unidirectional" : ""));
            q.Close();
            q.SetUniDirectional(uni);
            q.SQL()->SetText(QString::fromLatin1(c.Sql));
            // Only the parameterized case has a parameter to fill.
            if (q.ParamCount())
                q.ParamByName(QStringLiteral("Low"))->SetAsInteger(2);
            q.Open();
            EXPECT_EQ(q.RecordCount(), c.Count);
            EXPECT_EQ(q.IsEmpty(), c.Count == 0);
            // RecNo is 1 on the first record of a non-empty result and 0 when the result is empty;
            // the walk must then count exactly RecordCount records.
            EXPECT_EQ(q.RecNo(), c.Count ? 1 : 0);
            int walked = 0;
            for (; !q.Eof(); q.Next())
                ++walked;
            EXPECT_EQ(walked, c.Count);
        }
    }
}

// The master's records are still being fetched while its detail runs its own
// statement on the same connection for every master record.
TEST_P(UniDirectionalTest, DetailRunsWhileTheMasterIsStillFetching)
{
    TRows rows(GetParam(), 4);
    if (!rows.DataSet)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    auto& master = static_cast<TQuery&>(*rows.DataSet);
    // A unidirectional master keeps its statement stepping on the connection while the detail
    // re-runs its own.
    master.SetUniDirectional(true);
    TDataSource source(nullptr);
    source.SetDataSet(&master);
    TQuery detail(nullptr);
    detail.SetDatabase(master.Database());
    detail.SQL()->SetText(QStringLiteral("SELECT Name FROM nav_rows WHERE Id = :Id"));
    // The detail's :Id is filled from the master's Id through source on every master move.
    detail.SetDataSource(&source);
    master.Open();
    detail.Open();
    QStringList seen;
    // The value seen is the detail's for the current master record, so the list shows one re-run
    // per master row.
    for (; !master.Eof(); master.Next())
        seen.append(detail.FieldByName(QStringLiteral("Name"))->AsString());
    EXPECT_EQ(seen, QStringList({"row1", "row2", "row3", "row4"}));
}

// Names each run after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, UniDirectionalTest, testing::Values(Backend::SQLite, Backend::PostgreSQL),
    [](const testing::TestParamInfo<Backend>& info) {
        return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
    });

} // namespace
