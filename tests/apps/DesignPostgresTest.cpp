// The design host over a PostgreSQL database: opening a form writes nothing, and a
// server that never answers is named while the form opens all the same.
#include "tests/apps/ReportDesignFixture.h"

#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SilentServer.h"

#include <QCoreApplication>
#include <QDir>

namespace {

class DesignPostgresTest : public ReportDesignTest {
protected:
    void SetUp() override
    {
        ReportDesignTest::SetUp();
        Server = PostgresDatabase();
        if (!Server)
            GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
        ASSERT_TRUE(Dir.isValid() && Files.isValid());
        // The server writes files as its own user.
        QFile::setPermissions(Files.path(), QFileDevice::Permissions(0x7777));
        Table = QStringLiteral("kem_design_safe_%1").arg(QCoreApplication::applicationPid());
        Server->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Table));
        Server->Execute(QStringLiteral("CREATE TABLE %1 (CustNo INTEGER, Company VARCHAR(30))").arg(Table));
        Server->Execute(
            QStringLiteral("INSERT INTO %1 SELECT i, 'Company ' || i FROM generate_series(1, 40) AS i").arg(Table));
    }
    void TearDown() override
    {
        if (Server)
            Server->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Table));
        ReportDesignTest::TearDown();
    }

    QString Rows() const
    {
        return FirstValue(Server.get(), QStringLiteral("SELECT count(*) || ' ' || sum(CustNo) FROM %1").arg(Table));
    }

    // The example customer list over the server at port, its query and one more stored
    // as active with the statements given (quotes doubled).
    QString WriteForm(const QString& customers, const QString& extra, int port = 0) const
    {
        QByteArray text = ReadBytes(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm"));
        const QByteArray database = "    DatabaseName = 'sample.db'\n";
        const QByteArray source = "  object CustomersSource: TDataSource\n";
        const qsizetype sql = text.indexOf("    SQL.Strings = (\n");
        const qsizetype sqlEnd = text.indexOf(")\n", sql) + 2;
        EXPECT_TRUE(text.contains(database) && text.contains(source) && sql > 0);
        text.replace(
            sql, sqlEnd - sql, "    Active = True\n    SQL.Strings = (\n      '" + customers.toUtf8() + "')\n");
        text.replace(database,
            ("    DriverName = 'PSQL'\n    DatabaseName = '" + Server->DatabaseName() + "'\n    HostName = '"
                + (port ? QStringLiteral("127.0.0.1") : Server->HostName()) + "'\n    Port = "
                + QString::number(port ? port : Server->Port()) + "\n    UserName = '" + Server->UserName() + "'\n")
                .toUtf8());
        text.replace(source,
            "  object Extra: TQuery\n    Active = True\n    Database = SampleDb\n    SQL.Strings = (\n      '"
                + extra.toUtf8() + "')\n  end\n" + source);
        const QString path = Dir.filePath(QStringLiteral("pg.dfm"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path;
    }
    // Opens the form file in the window; answers the texts of the messages it shows.
    QStringList Open(const QString& file)
    {
        TScriptedDialogs dialogs;
        EXPECT_TRUE(Window->OpenFile(file));
        Watch();
        QStringList texts;
        for (const TDialogRequest& request : dialogs.Requests())
            texts << request.Text;
        return texts;
    }

    std::unique_ptr<TDatabase> Server;
    QString Table;
    QTemporaryDir Dir;
    QTemporaryDir Files;
};

// Two queries stored as active: the first cannot make the session writable for the
// second, and a statement that would write a file on the server or run a program
// there is refused before it runs. Both are named; the form opens as it is stored.
TEST_F(DesignPostgresTest, OpeningAFormWritesNothing)
{
    const QString state = Rows();
    const QString noRows = QStringLiteral("The statement returns no result set");
    struct Case {
        QString Customers, Extra;
        QString CustomersFails, ExtraFails;
    };
    const Case cases[] = {
        {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"),
            QStringLiteral("DELETE FROM %1 WHERE CustNo > 30 RETURNING CustNo, Company").arg(Table), noRows,
            QStringLiteral("in a read-only transaction")},
        {QStringLiteral("COPY %1 TO ''%2''").arg(Table, Files.filePath(QStringLiteral("copy.csv"))),
            QStringLiteral("COPY (SELECT 1) TO PROGRAM ''touch %1''").arg(Files.filePath(QStringLiteral("ran"))),
            noRows, noRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Customers.toStdString());
        const QString file = WriteForm(c.Customers, c.Extra);
        const QStringList messages = Open(file);
        ASSERT_EQ(messages.size(), 1);
        const QStringList lines = messages[0].split(u'\n');
        ASSERT_GE(lines.size(), 2) << messages[0].toStdString();
        EXPECT_TRUE(lines[0].startsWith(file + QStringLiteral(": Customers does not open: "))
            && lines[0].contains(c.CustomersFails))
            << lines[0].toStdString();
        EXPECT_TRUE(
            lines[1].startsWith(file + QStringLiteral(": Extra does not open: ")) && lines[1].contains(c.ExtraFails))
            << lines[1].toStdString();
        EXPECT_EQ(Rows(), state);
        EXPECT_EQ(QDir(Files.path()).entryList(QDir::Files), QStringList());
        EXPECT_TRUE(Designer()->FormText().contains(QStringLiteral("    Active = True\n")));
    }
}

// A server that takes the connection and never answers: after the connect timeout the
// form is open, and the message names the database that did not answer.
TEST_F(DesignPostgresTest, AServerThatNeverAnswersIsNamed)
{
    const TSilentServer silent;
    const QString file = WriteForm(
        QStringLiteral("SELECT CustNo, Company FROM customers"), QStringLiteral("SELECT 1 AS One"), silent.Port());
    const QStringList messages = Open(file);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
                    file + QStringLiteral(": SampleDb does not open the database \"%1\": ").arg(Server->DatabaseName()))
        && messages[0].contains(QStringLiteral("timeout expired")))
        << messages[0].toStdString();
    EXPECT_NE(Find<TQorReport>("CustomerReport"), nullptr);
    EXPECT_TRUE(Window->isVisible());
}

} // namespace
