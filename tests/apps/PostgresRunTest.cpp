// kemreport run over a PostgreSQL database: nothing of the form writes, each failure
// names its query and cause, and a server that never answers ends the run.
#include "tests/apps/ReportDesignFixture.h"

#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SilentServer.h"

#include <QScopeGuard>

namespace {

// The test form's customers over a table of the server, with a query more stored as
// active and a sub-data band under each customer.
class PostgresRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Server)
            GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
        ASSERT_TRUE(Dir.isValid() && Customers.Files.isValid());
    }

    QString Rows() const { return Customers.Rows(); }
    QStringList Made() const { return Customers.Made(); }
    // The statement that writes a file on the server, and the one that runs a program
    // there, as a form's text quotes them.
    QString Copy() const { return QString(Customers.Copies()[0]).replace(u'\'', QLatin1String("''")); }
    QString Program() const { return QString(Customers.Copies()[1]).replace(u'\'', QLatin1String("''")); }
    QByteArray Database(const QString& host, int port) const
    {
        return ("  object SampleDb: TDatabase\n    DriverName = 'PSQL'\n    DatabaseName = '" + Server->DatabaseName()
            + "'\n    HostName = '" + host + "'\n    Port = " + QString::number(port) + "\n    UserName = '"
            + Server->UserName() + "'\n  end\n")
            .toUtf8();
    }

    // Writes the form: master the customers' statement, extra one more stored as active
    // ("": none), lines the sub-data band's, a detail of the customers ("": none).
    QString WriteForm(const QString& master, const QString& extra = {}, const QString& lines = {},
        const QByteArray& database = {}) const
    {
        QByteArray text = ReadBytes(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"));
        const QByteArray data = "  object SampleDb: TDatabase\n    DatabaseName = 'sample.db'\n  end\n";
        const QByteArray select = "'SELECT CustNo, Company FROM customers ORDER BY CustNo'";
        EXPECT_TRUE(text.contains(data) && text.contains(select));
        QByteArray objects = database.isEmpty() ? Database(Server->HostName(), Server->Port()) : database;
        if (!extra.isEmpty())
            objects
                += "  object Extra: TQuery\n    Active = True\n    Database = SampleDb\n    SQL.Strings = (\n      '"
                + extra.toUtf8() + "')\n  end\n";
        if (!lines.isEmpty())
            objects += "  object Lines: TQuery\n    Database = SampleDb\n    DataSource = CustomersSource\n"
                       "    SQL.Strings = (\n      '"
                + lines.toUtf8() + "')\n  end\n  object LinesSource: TDataSource\n    DataSet = Lines\n  end\n";
        text.replace(data, objects);
        QByteArray statement;
        for (const QString& line : master.split(u'\n'))
            statement += (statement.isEmpty() ? "'" : "\n      '") + line.toUtf8() + "'";
        text.replace(select, statement);
        if (!lines.isEmpty()) {
            const QByteArray level = "      object Detail1Level: TQorLevel\n";
            EXPECT_TRUE(text.contains(level));
            text.replace(level,
                "      object LineBand: TQorSubDataBand\n        Left = 0\n        Top = 60\n        Width = 185\n"
                "        Height = 20\n        Updatelevel = LineBandLevel\n        BorderType = btNone\n"
                "        Band = Detail1\n        DataSource = LinesSource\n        DataRange = drAllRecords\n"
                "      end\n      object LineBandLevel: TQorLevel\n        Left = 0\n        Top = 0\n"
                "        Width = 0\n        Height = 0\n      end\n"
                    + level);
        }
        const QString path = Dir.filePath(QStringLiteral("f.dfm"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    TRunResult Run() const
    {
        return KemreportRun({QStringLiteral("run"), QStringLiteral("f.dfm"), QStringLiteral("--to=file"),
                                QStringLiteral("--output=f.kem")},
            Dir.path());
    }
    QString Select() const { return QStringLiteral("SELECT CustNo, Company FROM %1 ORDER BY CustNo").arg(Table); }

    TPostgresCustomers Customers{QStringLiteral("kem_run_rows")};
    TDatabase* const Server = Customers.Server.get();
    const QString& Table = Customers.Table;
    QTemporaryDir Dir;
};

// A statement that returns no rows is refused before it runs, naming its query, wherever
// the form reads it: the master, a query stored as active, a sub-data band's.
TEST_F(PostgresRunTest, AStatementWithoutRowsIsRefusedUnrunNamingItsQuery)
{
    const QString state = Rows();
    struct Case {
        QString Master, Extra, Lines;
        const char* Query;
    };
    const Case cases[] = {
        {Copy(), {}, {}, "Customers"},
        {Select(), Copy(), {}, "Extra"},
        {Select(), Program(), {}, "Extra"},
        {Select(), {}, Program(), "Lines"},
        {Select(), {}, Copy(), "Lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.Master + " / " + c.Extra + " / " + c.Lines).toStdString());
        WriteForm(c.Master, c.Extra, c.Lines);
        const TRunResult run = Run();
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(run.Err,
            QStringLiteral("f.dfm: %1 does not open: The statement returns no result set\n")
                .arg(QLatin1String(c.Query)));
        EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("f.kem"))));
        EXPECT_EQ(Made(), QStringList());
        EXPECT_EQ(Rows(), state);
    }
}

// The run counts its master as it reads it through a server cursor: a comment on the
// statement's last line runs as on SQLite.
TEST_F(PostgresRunTest, AStatementEndingInACommentRuns)
{
    WriteForm(
        QStringLiteral("SELECT CustNo, Company FROM %1 WHERE CustNo < 3\nORDER BY CustNo -- oldest first").arg(Table));
    const TRunResult run = Run();
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err, QString());
}

// A failure on PostgreSQL names the query and the server's cause, without the hint of
// --database, which gives another SQLite file.
TEST_F(PostgresRunTest, AFailureNamesTheQueryAndItsCause)
{
    struct Case {
        QString Master, Lines;
        QString Start; // the message's start
        QString Cause; // in the message
    };
    const Case cases[] = {
        {QStringLiteral("SELECT NoSuchColumn FROM %1").arg(Table), {},
            QStringLiteral("f.dfm: Customers does not open: "), QStringLiteral("nosuchcolumn")},
        {QStringLiteral("SELECT CustNo, DATE ''infinity'' AS Since FROM %1").arg(Table), {},
            QStringLiteral("f.dfm: Customers does not open: "),
            QStringLiteral("Field 'since' holds \"infinity\", which is not a date or time a report can show")},
        // The connection is lost while the report runs.
        {Select(), QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid()) AS Gone WHERE :CustNo = 2"),
            QStringLiteral("f.dfm: Lines: "), QStringLiteral("terminating connection")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Master.toStdString());
        WriteForm(c.Master, {}, c.Lines);
        const TRunResult run = Run();
        EXPECT_EQ(run.Code, 1);
        // Qt's driver warns of the statement it cannot free on a lost connection.
        const QString last = run.Err.trimmed().split(u'\n').last();
        EXPECT_TRUE(last.startsWith(c.Start) && last.contains(c.Cause)) << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QStringLiteral("--database"))) << run.Err.toStdString();
        EXPECT_FALSE(run.Err.contains(QStringLiteral("()"))) << run.Err.toStdString();
    }
    WriteForm(Select(), {}, {},
        Database(Server->HostName(), Server->Port())
            .replace("DatabaseName = '" + Server->DatabaseName().toUtf8(), "DatabaseName = 'kem_no_such_database"));
    const TRunResult run = Run();
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(
        run.Err.startsWith(QStringLiteral("f.dfm: SampleDb does not open the database \"kem_no_such_database\": "))
        && run.Err.endsWith(QStringLiteral("does not exist\n")))
        << run.Err.toStdString();
}

// A server that takes the connection and never answers fails the run within the
// connect timeout, naming the database.
TEST_F(PostgresRunTest, AServerThatNeverAnswersFailsTheRun)
{
    const TSilentServer silent;
    WriteForm(Select(), {}, {}, Database(QStringLiteral("127.0.0.1"), silent.Port()));
    const TRunResult run = Run();
    EXPECT_EQ(run.Code, 1);
    EXPECT_TRUE(run.Err.startsWith(
                    QStringLiteral("f.dfm: SampleDb does not open the database \"%1\": ").arg(Server->DatabaseName()))
        && run.Err.contains(QStringLiteral("timeout expired")))
        << run.Err.toStdString();
}

} // namespace
