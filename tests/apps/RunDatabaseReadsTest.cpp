#include "apps/RunForm.h"
#include "apps/RunForm_p.h"

#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringList.h"
#include "report/QorDest.h"
#include "report/QorRep.h"

#include "CommandRun.h"
#include "RunCommandFixture.h"
#include "../support/QStringPrinter.h"
#include "tests/support/FileBytes.h"
#include "tests/platform/data/DataTestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>

namespace {

// How a run reads its databases: read-only, in one snapshot for both passes, each query
// once a pass, wherever the form keeps them.
class RunDatabaseReadsTest : public RunCommandTest {
protected:
    // What the sample database holds that a run could change: the rows of each table,
    // the credit limits and the user version.
    QString DatabaseState() const
    {
        TDatabase db(nullptr);
        db.SetDatabaseName(Path(QStringLiteral("sample.db")));
        TQuery q(nullptr);
        q.SetDatabase(&db);
        q.SQL()->SetText(
            QStringLiteral("SELECT (SELECT count(*) FROM customers) || ' ' || (SELECT count(*) FROM orders) "
                           "|| ' ' || (SELECT count(*) FROM order_lines) || ' ' || "
                           "(SELECT sum(CreditLimit) FROM customers) || ' ' || "
                           "(SELECT user_version FROM pragma_user_version) AS state"));
        q.Open();
        return q.FieldByName(QStringLiteral("state"))->AsString();
    }
};

// A run opens its databases read-only: a statement that would write is refused before
// it runs, naming the query, and the database and the folder stay as they were.
TEST_F(RunDatabaseReadsTest, ARunNeverWritesToTheDatabase)
{
    const QString state = DatabaseState();
    const QString refused = QStringLiteral("w.dfm: Customers does not open: The statement would write to the "
                                           "database, which is open read-only\n");
    struct Case {
        const char* sql;
        QString err;
    };
    const Case cases[] = {
        {"DELETE FROM customers", refused},
        {"INSERT INTO customers (CustNo, Company) VALUES (2001, ''New'') RETURNING CustNo, Company", refused},
        {"UPDATE customers SET CreditLimit = 0 RETURNING CustNo, Company", refused},
        {"WITH old AS (SELECT CustNo FROM customers) DELETE FROM orders WHERE CustNo IN old", refused},
        {"PRAGMA user_version = 7", refused},
        {"ATTACH ''made.db'' AS made",
            QStringLiteral("w.dfm: Customers does not open: unable to open database: made.db\n")},
        {"SELECT CustNo, Company FROM customers; DELETE FROM order_lines",
            QStringLiteral("w.dfm: Customers does not open: The SQL text holds more than one statement; a query runs "
                           "one. The text goes on after \"SELECT CustNo, Company FROM customers;\"\n")},
    };
    for (const Case& c : cases) {
        for (const bool given : {false, true}) {
            SCOPED_TRACE(std::string(c.sql) + (given ? " with --database" : ""));
            ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("w.dfm")),
                FormWith("'SELECT CustNo, Company FROM customers ORDER BY CustNo'", "'" + QByteArray(c.sql) + "'")));
            const QStringList before = Files();
            QStringList arguments{
                QStringLiteral("w.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=w.kem")};
            if (given)
                arguments << QStringLiteral("--database=sample.db");
            const TCommandRun run = RunForm(arguments);
            EXPECT_EQ(run.Code, 1);
            EXPECT_EQ(run.Err.toStdString(), c.err.toStdString());
            EXPECT_EQ(DatabaseState(), state);
            EXPECT_EQ(Files(), before);
        }
    }
}

// The statements a run executes on the form's database, as SQLite starts them.
class TStatementLog {
public:
    explicit TStatementLog(TDatabase* database)
    {
        const QVariant handle = QSqlDatabase::database(database->ConnectionName(), false).driver()->handle();
        FHandle = *static_cast<sqlite3* const*>(handle.constData());
        sqlite3_trace_v2(FHandle, SQLITE_TRACE_STMT, &TStatementLog::Started, this);
    }
    ~TStatementLog() { sqlite3_trace_v2(FHandle, 0, nullptr, nullptr); }
    TStatementLog(const TStatementLog&) = delete;
    TStatementLog& operator=(const TStatementLog&) = delete;

    QStringList Statements;

private:
    static int Started(unsigned, void* context, void*, void* text)
    {
        static_cast<TStatementLog*>(context)->Statements << QString::fromUtf8(static_cast<const char*>(text)).trimmed();
        return 0;
    }

    sqlite3* FHandle = nullptr;
};

// Checking the query before the run opens it for the first pass; each pass runs it once,
// and it is counted once.
TEST_F(RunDatabaseReadsTest, EachPassRunsTheQueryOnceAndCountsItOnce)
{
    const QString select = QStringLiteral("SELECT CustNo, Company FROM customers ORDER BY CustNo");
    const QString count = QStringLiteral("SELECT COUNT(*) FROM (\n%1\n) AS kem_count").arg(select);
    for (const bool twoPass : {false, true}) {
        SCOPED_TRACE(twoPass ? "two passes" : "one pass");
        ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("pages.dfm")), FormWithPageOfPages(twoPass)));
        const TRunFormPtr form = ReadRunForm(QStringLiteral("pages.dfm"), std::nullopt);
        auto* database = dynamic_cast<TDatabase*>(form->FindComponent(QStringLiteral("SampleDb")));
        TQorReport* report = FindRunReport(form.get(), QStringLiteral("pages.dfm"), std::nullopt);
        ASSERT_TRUE(database && database->Connected() && report);
        TQorPage* page = report->Pages()->front();
        TStatementLog log(database);
        CheckRunData(page, QStringLiteral("pages.dfm"));
        EXPECT_EQ(log.Statements.join(u'\n').toStdString(), select.toStdString());
        report->SetPrompt(false);
        report->SetSuppressStatus(true);
        page->PageSetup()->SetDestination(destFile);
        page->SetKemFileName(Path(QStringLiteral("pages.kem")));
        report->Run();
        QStringList expected{select, count};
        if (twoPass)
            expected << select;
        EXPECT_EQ(log.Statements.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
        EXPECT_EQ(Summarize(Path(QStringLiteral("pages.kem"))).Pages, 3);
    }
}

// Both passes of a report read the state the run started with: customers deleted by
// another connection during the first pass are still there in the second, which counts
// the pages the first counted.
TEST_F(RunDatabaseReadsTest, BothPassesReadOneStateOfTheDatabase)
{
    // Another writer may go on while the run reads (SQLite's write-ahead log).
    TDatabase writer(nullptr);
    writer.SetDatabaseName(Path(QStringLiteral("sample.db")));
    writer.Open();
    writer.Execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("pages.dfm")), FormWithPageOfPages(true)));
    const TRunFormPtr form = ReadRunForm(QStringLiteral("pages.dfm"), std::nullopt);
    TQorReport* report = FindRunReport(form.get(), QStringLiteral("pages.dfm"), std::nullopt);
    auto* detail = dynamic_cast<TQorBand*>(form->FindComponent(QStringLiteral("Detail1")));
    ASSERT_TRUE(report && detail);
    TQorPage* page = report->Pages()->front();
    int deleted = 0;
    detail->SetOnBeforePrint(TQorBandPrintEvent([&](TQorBand*) {
        if (report->Pass() == 1 && deleted == 0)
            deleted = writer.Execute(QStringLiteral("DELETE FROM customers WHERE CustNo > 1002"));
    }));
    CheckRunData(page, QStringLiteral("pages.dfm"));
    report->SetPrompt(false);
    report->SetSuppressStatus(true);
    page->PageSetup()->SetDestination(destFile);
    page->SetKemFileName(Path(QStringLiteral("pages.kem")));
    report->Run();
    EXPECT_EQ(deleted, 10);
    QList<QStringList> expected = CustomerPages(12);
    for (int i = 0; i < expected.size(); ++i)
        expected[i] << QStringLiteral("Page %1 of 3").arg(i + 1);
    EXPECT_EQ(Summarize(Path(QStringLiteral("pages.kem"))).TextsPerPage, expected);
}

// The data components of customers.dfm: the database, the query and the source.
const QByteArray FormData = "  object SampleDb: TDatabase\n"
                            "    DatabaseName = 'sample.db'\n"
                            "  end\n"
                            "  object Customers: TQuery\n"
                            "    Database = SampleDb\n"
                            "    SQL.Strings = (\n"
                            "      'SELECT CustNo, Company FROM customers ORDER BY CustNo')\n"
                            "  end\n"
                            "  object CustomersSource: TDataSource\n"
                            "    DataSet = Customers\n"
                            "  end\n";

// The lines of text, each after indent.
QByteArray Indented(const QByteArray& indent, const QByteArray& text)
{
    QByteArray out;
    for (const QByteArray& line : text.split('\n'))
        if (!line.isEmpty())
            out += indent + line + '\n';
    return out;
}

// Where a form keeps its database and its query: on the form, in an inline frame, in a
// frame within a frame, or the query on the form over a frame's database.
struct TDataPlace {
    const char* name;
    const char* databasePath; // the database from the form, through the frames
    QByteArray data;          // what stands for FormData, "%SQL%" for the statement
};

// database: the database object's text; extra: properties added to the query.
std::vector<TDataPlace> DataPlaces(const QByteArray& database, const QByteArray& extra)
{
    const auto query = [&](const QByteArray& indent, const QByteArray& databaseRef) {
        return Indented(indent,
            "object Customers: TQuery\n  Database = " + databaseRef + "\n" + extra
                + "  SQL.Strings = (\n    '%SQL%')\nend\n");
    };
    const auto source = [](const QByteArray& dataSet) {
        return "  object CustomersSource: TDataSource\n    DataSet = " + dataSet + "\n  end\n";
    };
    return {
        {"on the form", "SampleDb", Indented("  ", database) + query("  ", "SampleDb") + source("Customers")},
        {"in a frame", "Frame1.SampleDb",
            "  inline Frame1: TFrame\n" + Indented("    ", database) + query("    ", "Frame1.SampleDb") + "  end\n"
                + source("Frame1.Customers")},
        {"in a frame within a frame", "Frame1.Frame2.SampleDb",
            "  inline Frame1: TFrame\n    inline Frame2: TFrame\n" + Indented("      ", database)
                + query("      ", "Frame1.Frame2.SampleDb") + "    end\n  end\n" + source("Frame1.Frame2.Customers")},
        {"over a frame's database", "Frame1.SampleDb",
            "  inline Frame1: TFrame\n" + Indented("    ", database) + "  end\n" + query("  ", "Frame1.SampleDb")
                + source("Customers")},
    };
}

// The component at a dotted path through the inline frames of form.
TComponent* ComponentAt(TComponent* form, const QString& path)
{
    TComponent* found = form;
    for (const QString& name : path.split(u'.'))
        found = found ? found->FindComponent(name) : nullptr;
    return found;
}

bool InTransaction(TDatabase* database)
{
    const QVariant handle = QSqlDatabase::database(database->ConnectionName(), false).driver()->handle();
    return sqlite3_get_autocommit(*static_cast<sqlite3* const*>(handle.constData())) == 0;
}

// Every database a form reaches, in inline frames at any depth too, is read-only for the
// run and read in its snapshot: a writing statement is refused, naming the query, whether
// the page opens the query or the form stores it as active.
TEST_F(RunDatabaseReadsTest, ADatabaseInAFrameIsReadOnlyAndInTheSnapshotToo)
{
    const QByteArray sampleDb = "object SampleDb: TDatabase\n  DatabaseName = 'sample.db'\nend\n";
    const QString state = DatabaseState();
    for (const bool active : {false, true}) {
        for (const TDataPlace& place : DataPlaces(sampleDb, active ? "  Active = True\n" : "")) {
            SCOPED_TRACE(std::string(place.name) + (active ? ", stored as active" : ""));
            const QByteArray& data = place.data;
            const QByteArray select = QByteArray(data).replace("%SQL%", "SELECT CustNo, Company FROM customers");
            ASSERT_TRUE(WriteFileBytes(Path(QStringLiteral("f.dfm")), FormWith(FormData, select)));
            {
                const TRunFormPtr form = ReadRunForm(QStringLiteral("f.dfm"), std::nullopt);
                auto* database = dynamic_cast<TDatabase*>(ComponentAt(form.get(), QLatin1String(place.databasePath)));
                ASSERT_NE(database, nullptr);
                EXPECT_TRUE(database->ReadOnly());
                ASSERT_TRUE(database->Connected());
                EXPECT_TRUE(InTransaction(database));
            }
            const TCommandRun read
                = RunForm({QStringLiteral("f.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=f.kem")});
            EXPECT_EQ(read.Code, 0) << read.Err.toStdString();
            EXPECT_EQ(read.Out, QStringLiteral("3 pages to f.kem\n"));
            for (const char* sql : {"DELETE FROM customers RETURNING CustNo, Company",
                     "UPDATE customers SET CreditLimit = 0 RETURNING CustNo, Company"}) {
                SCOPED_TRACE(sql);
                ASSERT_TRUE(WriteFileBytes(
                    Path(QStringLiteral("w.dfm")), FormWith(FormData, QByteArray(data).replace("%SQL%", sql))));
                const TCommandRun run
                    = RunForm({QStringLiteral("w.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=w.kem")});
                EXPECT_EQ(run.Code, 1);
                EXPECT_EQ(run.Err.toStdString(),
                    "w.dfm: Customers does not open: The statement would write to the database, which is open "
                    "read-only\n");
                EXPECT_EQ(DatabaseState(), state);
                EXPECT_FALSE(QFile::exists(Path(QStringLiteral("w.kem"))));
            }
        }
    }
}

// On PostgreSQL the server refuses the write of a query in a frame: the run's
// transactions are read-only.
TEST_F(RunDatabaseReadsTest, APostgresDatabaseInAFrameIsReadOnlyToo)
{
    std::unique_ptr<TDatabase> server = PostgresDatabase();
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    // A table of this process's own: test programs share the server.
    const QByteArray table = "kem_frame_rows_" + QByteArray::number(QCoreApplication::applicationPid());
    server->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table)));
    server->Execute(QStringLiteral("CREATE TABLE %1 (CustNo INTEGER, Company VARCHAR(30))").arg(QLatin1String(table)));
    auto drop = qScopeGuard([&] { server->Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table))); });
    server->Execute(
        QStringLiteral("INSERT INTO %1 VALUES (1001, 'First'), (1002, 'Second')").arg(QLatin1String(table)));
    const QByteArray pgDb = "object SampleDb: TDatabase\n  DriverName = 'PSQL'\n  DatabaseName = '"
        + server->DatabaseName().toUtf8() + "'\n  HostName = '" + server->HostName().toUtf8() + "'\n  Port = "
        + QByteArray::number(server->Port()) + "\n  UserName = '" + server->UserName().toUtf8() + "'\nend\n";
    auto rows = [&] {
        return FirstValue(
            server.get(), QStringLiteral("SELECT count(*) || ' ' || sum(CustNo) FROM %1").arg(QLatin1String(table)));
    };
    // A write is refused by the read-only transaction, or, for a master read forward
    // only through a server cursor, by the cursor, which takes no writing statement.
    const QStringList refused{QStringLiteral("in a read-only transaction"), QStringLiteral("CURSOR FOR")};
    struct Case {
        QByteArray sql;
        QStringList causes; // one of them is in the message
    };
    const Case cases[] = {
        {"INSERT INTO " + table + " VALUES (2001, ''New'') RETURNING CustNo, Company", refused},
        {"DELETE FROM " + table + " RETURNING CustNo, Company", refused},
        // Statements after the first would end the snapshot and make the session writable.
        {"SELECT CustNo, Company FROM " + table
                + "; COMMIT; SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE; COMMIT; DELETE FROM " + table
                + " RETURNING CustNo, Company",
            {QStringLiteral("The SQL text holds more than one statement; a query runs one")}},
    };
    for (const bool active : {false, true}) {
        for (const TDataPlace& place : DataPlaces(pgDb, active ? "  Active = True\n" : "")) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(place.name) + (active ? ", stored as active: " : ": ") + c.sql.toStdString());
                ASSERT_TRUE(WriteFileBytes(
                    Path(QStringLiteral("w.dfm")), FormWith(FormData, QByteArray(place.data).replace("%SQL%", c.sql))));
                const TCommandRun run
                    = RunForm({QStringLiteral("w.dfm"), QStringLiteral("--to=file"), QStringLiteral("--output=w.kem")});
                EXPECT_EQ(run.Code, 1);
                EXPECT_TRUE(run.Err.startsWith(QStringLiteral("w.dfm: Customers does not open: "))
                    && std::any_of(c.causes.begin(), c.causes.end(),
                        [&](const QString& cause) { return run.Err.contains(cause); }))
                    << run.Err.toStdString();
                EXPECT_EQ(rows(), QStringLiteral("2 2003"));
            }
        }
    }
}

} // namespace
