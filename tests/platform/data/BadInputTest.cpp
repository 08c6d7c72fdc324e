/*
 * Checks that data-access failures raise EDatabaseError carrying the database's own message, and
 * that they leave queries, tables and databases closed and unchanged. Most tests use a
 * TSampleDatabase, a fresh writable copy of the sample SQLite file, so writes never carry over
 * from one test to the next. PostgreSQL cases run only when PostgresDatabase returns a server;
 * otherwise the loops cover SQLite alone. MessageOf turns any call into the text of the
 * EDatabaseError it raises, so every expectation compares strings. Row counts taken after failing
 * or refused statements, 36 orders and 12 customers, show that nothing was written.
 */
#include "DataTestSupport.h"

#include "platform/data/MemDataSet.h"
#include "platform/data/Query.h"
#include "platform/data/StringFields.h"
#include "platform/data/Table.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include "../../support/QStringPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <functional>

namespace {

// Runs action and returns the message of the EDatabaseError it throws, or the fixed text "(no
// exception)" when it returns normally. That fixed text lets a test assert success by comparing
// strings, as the read-only test does after SetReadOnly(false) on a closed database. Exceptions of
// other types are not caught here and reach gtest.
QString MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QStringLiteral("(no exception)");
}

// Each test gets its own TSampleDatabase, which its constructor connects, so the copied file and
// its folder live only as long as the fixture.
class BadInputTest : public testing::Test {
protected:
    // Counts a table's rows through a new query on the fixture's database; tests use it after
    // failing statements to show the table is untouched. The name is joined into the SQL text, so
    // callers pass only fixed table names.
    int Count(const QString& table)
    {
        TQuery q(nullptr);
        q.SetDatabase(Sample.Database.get());
        q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table);
        q.Open();
        return q.FieldByName(QStringLiteral("n"))->AsInteger();
    }

    TSampleDatabase Sample;
};

TEST_F(BadInputTest, FailuresCarryTheDatabaseMessageAndLeaveNothingOpen)
{
    // Prepare sets up the query or the table for one failure, UseTable picks which of the two is
    // opened, and Message is the exact text Open must raise.
    struct Case {
        const char* Name;
        std::function<void(TQuery&, TTable&)> Prepare;
        bool UseTable;
        const char* Message;
    };
    const Case cases[] = {
        {"missing table", [](TQuery& q, TTable&) { q.SQL()->SetText(QStringLiteral("SELECT * FROM nope")); }, false,
            "no such table: nope"},
        {"broken statement", [](TQuery& q, TTable&) { q.SQL()->SetText(QStringLiteral("SELEC * FROM customers")); },
            false, "near \"SELEC\": syntax error"},
        {"missing column", [](TQuery& q, TTable&) { q.SQL()->SetText(QStringLiteral("SELECT Fax FROM customers")); },
            false, "no such column: Fax"},
        {"statement without rows",
            [](TQuery& q, TTable&) { q.SQL()->SetText(QStringLiteral("UPDATE customers SET City = City")); }, false,
            "The statement returns no result set"},
        {"two statements",
            [](TQuery& q, TTable&) {
                // Only one statement may run, so the message quotes the text up to and including
                // the first semicolon, where that statement ends.
                q.SQL()->SetText(QStringLiteral("SELECT CustNo FROM customers; DELETE FROM orders"));
            },
            false,
            "The SQL text holds more than one statement; a query runs one. The text goes on after "
            "\"SELECT CustNo FROM customers;\""},
        {"empty statement", [](TQuery&, TTable&) {}, false, "No SQL statement available"},
        {"missing table name", [](TQuery&, TTable&) {}, true, "Missing TableName property"},
        {"table not in the database", [](TQuery&, TTable& t) { t.SetTableName(QStringLiteral("nope")); }, true,
            "Table 'nope' does not exist"},
        {"SQL as a table name",
            [](TQuery&, TTable& t) { t.SetTableName(QStringLiteral("customers; DROP TABLE orders")); }, true,
            "Table 'customers; DROP TABLE orders' does not exist"},
        {"missing index field",
            [](TQuery&, TTable& t) {
                t.SetTableName(QStringLiteral("customers"));
                // The index names two fields separated by a semicolon; City exists, so the failure
                // names only Fax.
                t.SetIndexFieldNames(QStringLiteral("City;Fax"));
            },
            true, "Field 'Fax' not found"},
        {"persistent field without a column",
            [](TQuery& q, TTable&) {
                q.SQL()->SetText(QStringLiteral("SELECT CustNo FROM customers"));
                // Created with q as its owner and then attached to q, this becomes a persistent
                // field named Company, and Open must find a column for it that the SELECT does not
                // give.
                auto* f = new TStringField(&q);
                f->SetFieldName(QStringLiteral("Company"));
                f->SetDataSet(&q);
            },
            false, "Field 'Company' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQuery query(nullptr);
        TTable table(nullptr);
        query.SetDatabase(Sample.Database.get());
        table.SetDatabase(Sample.Database.get());
        c.Prepare(query, table);
        // Picks the dataset this case opens; the static_cast gives both branches of the
        // conditional the type TDataSet&.
        TDataSet& ds = c.UseTable ? static_cast<TDataSet&>(table) : query;
        // Taken before Open so the loop can check that a failed Open leaves the field count as it
        // was.
        const int fields = ds.FieldCount();
        bool afterOpen = false;
        // AfterOpen must not fire when Open fails, so the handler only sets a flag that is checked
        // after the attempt.
        ds.SetAfterOpen(TDataSetNotifyEvent([&](TDataSet*) { afterOpen = true; }));
        EXPECT_EQ(MessageOf([&] { ds.Open(); }), QString::fromLatin1(c.Message));
        EXPECT_FALSE(ds.Active());
        EXPECT_FALSE(afterOpen);
        EXPECT_EQ(ds.FieldCount(), fields);
        EXPECT_EQ(ds.State(), dsInactive);
    }
    // Had the DELETE in the two-statements case run, orders would be empty instead of holding its
    // 36 rows.
    EXPECT_EQ(Count(QStringLiteral("orders")), 36);
}

// Checking a statement compiles it without running it: the columns it would give, or
// the failure Open would raise, and the query stays closed.
TEST_F(BadInputTest, CheckSelectCompilesWithoutRunning)
{
    TQuery q(nullptr);
    q.SetDatabase(Sample.Database.get());
    q.SQL()->SetText(QStringLiteral("SELECT CustNo, Company AS Name, 1 + 1 FROM customers WHERE CustNo = :cust"));
    // Column names come from the compiled statement: an alias replaces the column's name, and an
    // expression without one keeps its text, "1 + 1". The :cust parameter needs no value just to
    // compile.
    EXPECT_EQ(q.CheckSelect(), QStringList({"CustNo", "Name", "1 + 1"}));
    EXPECT_FALSE(q.Active());
    q.SQL()->SetText(QStringLiteral("SELECT Fax FROM customers"));
    EXPECT_EQ(MessageOf([&] { q.CheckSelect(); }), QStringLiteral("no such column: Fax"));
    // A statement with an effect has none when it is only checked.
    q.SQL()->SetText(QStringLiteral("DELETE FROM orders RETURNING OrderNo"));
    // RETURNING gives the DELETE columns, so CheckSelect reports OrderNo; the count of 36 that
    // follows shows no row was deleted.
    EXPECT_EQ(q.CheckSelect(), QStringList({"OrderNo"}));
    EXPECT_EQ(Count(QStringLiteral("orders")), 36);
}

// What follows the one statement may be blanks, semicolons and comments.
TEST_F(BadInputTest, OneStatementMayEndInBlanksAndComments)
{
    // Three endings follow the same SELECT: a semicolon, a line comment, and repeated semicolons
    // around a block comment. Each must still open as one statement over the 12 customers.
    const char* const texts[] = {"SELECT CustNo FROM customers;", "SELECT CustNo FROM customers; -- every one\n",
        "SELECT CustNo FROM customers;; /* done */ ;\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TQuery q(nullptr);
        q.SetDatabase(Sample.Database.get());
        q.SQL()->SetText(QString::fromLatin1(text));
        q.Open();
        // RecordCount and a walk to Eof must agree, so the trailing text adds no extra or empty
        // result.
        EXPECT_EQ(q.RecordCount(), 12);
        int rows = 0;
        for (; !q.Eof(); q.Next())
            ++rows;
        EXPECT_EQ(rows, 12);
    }
}

TEST_F(BadInputTest, ParameterValuesStayValues)
{
    TQuery q(nullptr);
    q.SetDatabase(Sample.Database.get());
    // Only :who is a parameter: ':who' inside quotes is a string literal and :ignored sits in a
    // line comment, so ParamCount must be 1.
    q.SQL()->SetText(QStringLiteral(
        "SELECT Company FROM customers WHERE Contact = :who OR Company = ':who' -- :ignored\n ORDER BY 1"));
    ASSERT_EQ(q.ParamCount(), 1);
    const QString attacks[] = {QStringLiteral("x' OR '1'='1"), QStringLiteral("x'); DROP TABLE customers; --"),
        QStringLiteral("\" OR \"\"=\""), QStringLiteral(":who")};
    // Each value holds quotes, comment markers or SQL; bound as a plain value, none matches any
    // Contact, so every Open returns zero rows.
    for (const QString& value : attacks) {
        SCOPED_TRACE(value.toStdString());
        q.ParamByName(QStringLiteral("who"))->SetAsString(value);
        q.Open();
        EXPECT_EQ(q.RecordCount(), 0);
        q.Close();
    }
    // A name with an apostrophe still binds and finds its one row, and the count of 12 afterwards
    // shows the earlier values changed nothing in customers.
    q.ParamByName(QStringLiteral("who"))->SetAsString(QStringLiteral("Tom O'Neill"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Company"))->AsString(), QStringLiteral("Harbour Light Supplies"));
    EXPECT_EQ(Count(QStringLiteral("customers")), 12);
    // An unknown parameter name raises an error naming it instead of returning null.
    EXPECT_EQ(MessageOf([&] { q.ParamByName(QStringLiteral("whom")); }), QStringLiteral("Parameter 'whom' not found"));
}

TEST_F(BadInputTest, ParametersOfEveryKindBindAsValues)
{
    TQuery q(nullptr);
    q.SetDatabase(Sample.Database.get());
    q.SQL()->SetText(QStringLiteral("SELECT OrderNo FROM orders WHERE OrderDate >= :from AND ShipDate < :until "
                                    "AND Freight > :freight AND Paid = :paid AND CustNo = :cust ORDER BY OrderNo"));
    // Each parameter is set through a different setter: date-time, date, currency, boolean and
    // 64-bit integer. The expected orders 5002 and 5003 come out only if all five bind with their
    // kinds.
    q.ParamByName(QStringLiteral("from"))->SetAsDateTime(EncodeDate(2025, 1, 1) + EncodeTime(0, 0, 0, 0));
    q.ParamByName(QStringLiteral("until"))->SetAsDate(EncodeDate(2026, 1, 1));
    q.ParamByName(QStringLiteral("freight"))->SetAsCurrency(Currency::FromInt(5));
    q.ParamByName(QStringLiteral("paid"))->SetAsBoolean(true);
    q.ParamByName(QStringLiteral("cust"))->SetAsLargeInt(1001);
    q.Open();
    QStringList orders;
    for (; !q.Eof(); q.Next())
        orders.append(q.FieldByName(QStringLiteral("OrderNo"))->AsString());
    EXPECT_EQ(orders, QStringList({"5002", "5003"}));
}

TEST(DatabaseTest, DatabasesThatCannotBeOpenedStayClosed)
{
    // Paths inside an empty temporary folder, so neither missing.db nor the no/such folders exist.
    QTemporaryDir dir;
    struct Case {
        const char* Name;
        QString Driver, DatabaseName;
        const char* Message;
    };
    const Case cases[] = {
        {"missing file", QStringLiteral("SQLITE"), dir.filePath(QStringLiteral("missing.db")),
            "unable to open database file"},
        {"missing folder", QStringLiteral("SQLITE"), dir.filePath(QStringLiteral("no/such/dir.db")),
            "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TDatabase db(nullptr);
        db.SetDriverName(c.Driver);
        db.SetDatabaseName(c.DatabaseName);
        EXPECT_EQ(MessageOf([&] { db.Open(); }), QString::fromLatin1(c.Message));
        EXPECT_FALSE(db.Connected());
        // A failed SQLite open must not leave a new file behind at that path.
        EXPECT_FALSE(QFileInfo::exists(c.DatabaseName)); // nothing created on the way
    }
    TDatabase db(nullptr);
    // An unknown driver is refused and the name stays SQLITE, which is also what a new TDatabase
    // starts with.
    EXPECT_EQ(MessageOf([&] { db.SetDriverName(QStringLiteral("ORACLE")); }),
        QStringLiteral("Unknown database driver 'ORACLE'"));
    EXPECT_EQ(db.DriverName(), QStringLiteral("SQLITE"));

    TQuery q(nullptr);
    q.SetName(QStringLiteral("Orders"));
    q.SQL()->SetText(QStringLiteral("SELECT 1"));
    // A query with no database fails with a message naming the query by its Name.
    EXPECT_EQ(MessageOf([&] { q.Open(); }), QStringLiteral("No database is assigned to Orders"));
}

// A read-only database runs what reads and refuses what would write, through every way a
// statement runs: SQLite before the statement runs, PostgreSQL through the server.
TEST(DatabaseTest, AReadOnlyDatabaseRefusesEveryWrite)
{
    TSampleDatabase sample;
    // Null when no server is configured; then only the SQLite case runs.
    std::unique_ptr<TDatabase> postgres = PostgresDatabase();
    if (postgres) {
        // The table name carries the process id because test programs running side by side share
        // the server. The connection is closed after setup because read-only can be changed only
        // while the database is closed.
        postgres->Execute(
            QStringLiteral("DROP TABLE IF EXISTS kem_read_only_%1").arg(QCoreApplication::applicationPid()));
        postgres->Execute(
            QStringLiteral("CREATE TABLE kem_read_only_%1 (Id INTEGER)").arg(QCoreApplication::applicationPid()));
        postgres->Execute(
            QStringLiteral("INSERT INTO kem_read_only_%1 VALUES (1), (2)").arg(QCoreApplication::applicationPid()));
        postgres->Close();
    }
    // Drops the table however the scope is left. It clears read-only first, because each pass of
    // the loop ends with the connection closed and set to read-only.
    const auto dropTable = qScopeGuard([&] {
        if (postgres) {
            postgres->SetReadOnly(false);
            postgres->Execute(QStringLiteral("DROP TABLE kem_read_only_%1").arg(QCoreApplication::applicationPid()));
        }
    });
    const QString table = QStringLiteral("kem_read_only_%1").arg(QCoreApplication::applicationPid());
    struct Case {
        const char* Name;
        TDatabase* Database;
        QString Table;
        QString Refused;
    };
    // Closed first for the same reason: SetReadOnly is refused on an open database.
    sample.Database->Close();
    std::vector<Case> cases{{"SQLite", sample.Database.get(), QStringLiteral("customers"),
        QStringLiteral("The statement would write to the database, which is open read-only")}};
    // PostgreSQL's refusal names the verb through %1, which refused fills in; SQLite's message has
    // no %1 and is the same for every verb.
    if (postgres)
        cases.push_back({"PostgreSQL", postgres.get(), table,
            QStringLiteral("ERROR: cannot execute %1 in a read-only transaction (25006)")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Database->SetReadOnly(true);
        c.Database->Open();
        const auto refused = [&](const char* verb) {
            return c.Refused.contains(QLatin1String("%1")) ? c.Refused.arg(QLatin1String(verb)) : c.Refused;
        };
        TQuery q(nullptr);
        q.SetDatabase(c.Database);
        q.SQL()->SetText(QStringLiteral("SELECT count(*) AS n FROM ") + c.Table);
        q.Open();
        const int rows = q.FieldByName(QStringLiteral("n"))->AsInteger();
        q.Close();
        // DELETE with RETURNING through Open, UPDATE through ExecSQL and DELETE through Execute
        // cover the three ways a statement runs.
        q.SQL()->SetText(QStringLiteral("DELETE FROM ") + c.Table + QStringLiteral(" RETURNING *"));
        EXPECT_EQ(MessageOf([&] { q.Open(); }), refused("DELETE"));
        // The column differs by back end: customers has City, while the PostgreSQL table has only
        // Id.
        q.SQL()->SetText(QStringLiteral("UPDATE ") + c.Table
            + QStringLiteral(" SET %1 = %1").arg(c.Database == postgres.get() ? "Id" : "City"));
        EXPECT_EQ(MessageOf([&] { q.ExecSQL(); }), refused("UPDATE"));
        EXPECT_EQ(MessageOf([&] { c.Database->Execute(QStringLiteral("DELETE FROM ") + c.Table); }), refused("DELETE"));
        q.SQL()->SetText(QStringLiteral("SELECT count(*) AS n FROM ") + c.Table);
        q.Open();
        // The count read before the refused writes must not have changed.
        EXPECT_EQ(q.FieldByName(QStringLiteral("n"))->AsInteger(), rows);
        q.Close();
        c.Database->Close();
        // While the database is closed, read-only can be changed; once it is open again, the same
        // call is refused.
        EXPECT_EQ(MessageOf([&] { c.Database->SetReadOnly(false); }), QStringLiteral("(no exception)"));
        c.Database->SetReadOnly(true);
        c.Database->Open();
        EXPECT_EQ(MessageOf([&] { c.Database->SetReadOnly(false); }),
            QStringLiteral("Cannot change the connection of an open database"));
        c.Database->Close();
    }
}

// In a snapshot a database reads the state it started with, whatever another
// connection changes meanwhile; without one it reads the changes.
TEST(DatabaseTest, ASnapshotReadsOneStateWhateverOthersChange)
{
    TSampleDatabase sample;
    const QString table = QStringLiteral("kem_snapshot_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<TDatabase> postgres = PostgresDatabase();
    if (postgres) {
        postgres->Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        postgres->Execute(QStringLiteral("CREATE TABLE %1 (Id INTEGER)").arg(table));
    }
    const auto dropTable = qScopeGuard([&] {
        if (postgres)
            postgres->Execute(QStringLiteral("DROP TABLE ") + table);
    });
    // SQLite: the write-ahead log lets a writer go on beside a reader.
    sample.Database->Execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    // The SQLite table lives in the sample copy, which is thrown away with the test, so the guard
    // drops only the PostgreSQL table.
    sample.Database->Execute(QStringLiteral("CREATE TABLE %1 (Id INTEGER)").arg(table));
    std::vector<std::pair<const char*, TDatabase*>> writers{{"SQLite", sample.Database.get()}};
    if (postgres)
        writers.emplace_back("PostgreSQL", postgres.get());
    for (const auto& [name, writer] : writers) {
        // Each back end runs twice. With a snapshot the second count stays 3; without one it falls
        // to 1 after the writer deletes Ids 2 and 3.
        for (const bool snapshot : {true, false}) {
            SCOPED_TRACE(std::string(name) + (snapshot ? " in a snapshot" : " without one"));
            // Resets the table to exactly three rows, since the previous pass deleted two of them.
            writer->Execute(QStringLiteral("DELETE FROM ") + table);
            writer->Execute(QStringLiteral("INSERT INTO %1 VALUES (1), (2), (3)").arg(table));
            // A second connection built from the writer's settings, so the deletes come from
            // another connection than the one reading.
            TDatabase reader(nullptr);
            reader.SetDriverName(writer->DriverName());
            reader.SetDatabaseName(writer->DatabaseName());
            reader.SetHostName(writer->HostName());
            reader.SetPort(writer->Port());
            reader.SetUserName(writer->UserName());
            reader.SetReadOnly(true);
            reader.Open();
            if (snapshot)
                reader.StartSnapshot();
            TQuery q(nullptr);
            q.SetDatabase(&reader);
            q.SQL()->SetText(QStringLiteral("SELECT Id FROM ") + table);
            // Reopens the query for each count so every count is read afresh, and checks
            // RecordCount against the rows walked to Eof.
            const auto rows = [&] {
                q.Open();
                int n = 0;
                for (; !q.Eof(); q.Next())
                    ++n;
                EXPECT_EQ(q.RecordCount(), n);
                q.Close();
                return n;
            };
            EXPECT_EQ(rows(), 3);
            writer->Execute(QStringLiteral("DELETE FROM %1 WHERE Id > 1").arg(table));
            EXPECT_EQ(rows(), snapshot ? 3 : 1);
            reader.Close();
        }
    }
}

TEST(DatabaseTest, PostgresFailureIsTheServerMessageAndThePasswordIsNeverPublished)
{
    // FindProperty finds UserName but not Password, so Password stays out of the class's published
    // properties.
    EXPECT_EQ(TDatabase::StaticClass().FindProperty(QStringLiteral("Password")), nullptr);
    ASSERT_NE(TDatabase::StaticClass().FindProperty(QStringLiteral("UserName")), nullptr);

    TDatabase db(nullptr);
    db.SetDriverName(QStringLiteral("PSQL"));
    // A socket folder that does not exist, so the connection fails; the message must name this
    // host and must not contain the password set below.
    db.SetHostName(QDir::tempPath() + QStringLiteral("/no-server-here"));
    db.SetPort(5);
    db.SetUserName(QStringLiteral("kem"));
    db.SetPassword(QStringLiteral("s3cret-word"));
    const QString message = MessageOf([&] { db.Open(); });
    EXPECT_TRUE(message.contains(QStringLiteral("no-server-here"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("s3cret-word")));
    EXPECT_FALSE(db.Connected());
}

TEST(DatabaseTest, ClosingTheDatabaseClosesItsDatasetsAndFreeingItDetachesThem)
{
    TSampleDatabase sample;
    TTable t(nullptr);
    t.SetDatabase(sample.Database.get());
    t.SetTableName(QStringLiteral("products"));
    t.Open();
    // Closing the database closes the open table that uses it.
    sample.Database->Close();
    EXPECT_FALSE(t.Active());
    t.Open(); // connects again
    EXPECT_TRUE(sample.Database->Connected());
    TStringList tables;
    sample.Database->GetTableNames(&tables);
    // The sample holds four tables, one of them order_lines.
    EXPECT_EQ(tables.Count(), 4);
    EXPECT_GE(tables.IndexOf(QStringLiteral("order_lines")), 0);
    // Freeing the database detaches the table: it is closed and its Database becomes null.
    sample.Database.reset();
    EXPECT_FALSE(t.Active());
    EXPECT_EQ(t.Database(), nullptr);
}

} // namespace
