// What reading a PostgreSQL database may do: nothing that writes, at design time or in a
// run's snapshot; a statement without rows refused unrun; a record count of any
// statement the server takes; values a report cannot show refused; a server that never
// answers given up on.
#include "DataTestSupport.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/data/DataSource.h"
#include "platform/data/StoredData.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SilentServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

class TPgDesignedForm : public TComponent {
    KEM_CLASS(TPgDesignedForm, TComponent)
public:
    using TComponent::TComponent;
};

KEM_CLASS_IMPL(TPgDesignedForm) {}

class PostgresSafetyTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Writer)
            GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
        RegisterClasses({&TPgDesignedForm::StaticClass(), &TDatabase::StaticClass(), &TQuery::StaticClass()});
        ASSERT_TRUE(Customers.Files.isValid());
    }

    QString Rows() const { return Customers.Rows(); }
    QStringList Copies() const { return Customers.Copies(); }
    QStringList Made() const { return Customers.Made(); }

    // A new connection as a run makes it: read-only, in its snapshot.
    std::unique_ptr<TDatabase> Reader() const
    {
        std::unique_ptr<TDatabase> reader = PostgresDatabase();
        reader->Close();
        reader->SetReadOnly(true);
        reader->StartSnapshot();
        return reader;
    }

    // A form of the server's database stored as connected and two queries stored as
    // active, read for design.
    TObjectPtr<TComponent> Designed(const QString& first, const QString& second) const
    {
        const auto quoted = [](QString sql) { return sql.replace(u'\'', QLatin1String("''")); };
        const QString text = QStringLiteral("object DataForm: TPgDesignedForm\n"
                                            "  object Db: TDatabase\n"
                                            "    DriverName = 'PSQL'\n"
                                            "    DatabaseName = '%1'\n"
                                            "    HostName = '%2'\n"
                                            "    Port = %3\n"
                                            "    UserName = '%4'\n"
                                            "    Connected = True\n"
                                            "  end\n"
                                            "  object Q1: TQuery\n"
                                            "    Active = True\n"
                                            "    Database = Db\n"
                                            "    SQL.Strings = (\n"
                                            "      '%5')\n"
                                            "  end\n"
                                            "  object Q2: TQuery\n"
                                            "    Active = True\n"
                                            "    Database = Db\n"
                                            "    SQL.Strings = (\n"
                                            "      '%6')\n"
                                            "  end\n"
                                            "end\n")
                                 .arg(Writer->DatabaseName(), Writer->HostName())
                                 .arg(Writer->Port())
                                 .arg(Writer->UserName(), quoted(first), quoted(second));
        TObjectPtr<TComponent> form(TComponent::CreateDesigning(TPgDesignedForm::StaticClass(), nullptr));
        ReadComponentText(text, form.get());
        return form;
    }

    TPostgresCustomers Customers{QStringLiteral("kem_safe_rows")};
    TDatabase* const Writer = Customers.Server.get();
    const QString& Table = Customers.Table;
};

// Opening a form for design writes nothing: a statement cannot make the session
// writable, one without rows is refused unrun, and one that fails leaves the design
// transaction read-only and usable for the next.
TEST_F(PostgresSafetyTest, OpeningADesignedFormNeverWrites)
{
    const QString state = Rows();
    const QString noRows = QStringLiteral("The statement returns no result set");
    const QString readOnly = QStringLiteral("in a read-only transaction");
    const QString deleting = QStringLiteral("DELETE FROM %1 WHERE CustNo > 30 RETURNING CustNo, Company").arg(Table);
    struct Case {
        QString First, Second;
        QString FirstFails, SecondFails; // part of the message, "" when the query opens
    };
    const Case cases[] = {
        {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"), deleting, noRows, readOnly},
        {QStringLiteral("SELECT set_config('default_transaction_read_only', 'off', false) AS v"), deleting, {},
            readOnly},
        {Copies()[0], Copies()[1], noRows, noRows},
        {QStringLiteral("SELECT 1 / 0 AS v"), QStringLiteral("SELECT count(*) AS n FROM %1").arg(Table),
            QStringLiteral("division by zero"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.First.toStdString() + " / " + c.Second.toStdString());
        const TObjectPtr<TComponent> form = Designed(c.First, c.Second);
        QStringList problems = OpenStoredData(form.get(), QStringLiteral("f.dfm"));
        for (const auto& [name, cause] : {std::pair{"Q1", c.FirstFails}, std::pair{"Q2", c.SecondFails}}) {
            auto* query = dynamic_cast<TQuery*>(form->FindComponent(QLatin1String(name)));
            ASSERT_NE(query, nullptr);
            EXPECT_EQ(query->Active(), cause.isEmpty()) << name;
            if (cause.isEmpty())
                continue;
            const QString said = problems.isEmpty() ? QString() : problems.takeFirst();
            EXPECT_TRUE(said.startsWith(QStringLiteral("f.dfm: %1 does not open: ").arg(QLatin1String(name)))
                && said.contains(cause))
                << said.toStdString();
        }
        EXPECT_EQ(problems, QStringList());
        auto* database = dynamic_cast<TDatabase*>(form->FindComponent(QStringLiteral("Db")));
        ASSERT_TRUE(database && database->Connected());
        EXPECT_EQ(FirstValue(database, QStringLiteral("SHOW transaction_read_only")), QStringLiteral("on"));
        EXPECT_EQ(Rows(), state);
        EXPECT_EQ(Made(), QStringList());
    }
}

// In a run's snapshot and outside it, forward only (a server cursor) or not, and when
// only compiled (a sub-data band's query before the run), a statement without rows is
// refused before it runs: no file is written and no program runs.
TEST_F(PostgresSafetyTest, AStatementWithoutRowsIsRefusedUnrun)
{
    for (const bool snapshot : {false, true}) {
        for (const bool uniDirectional : {false, true}) {
            for (const bool checkOnly : {false, true}) {
                for (const QString& sql : Copies()) {
                    SCOPED_TRACE(sql.toStdString() + (snapshot ? ", in the snapshot" : "")
                        + (uniDirectional ? ", forward only" : "") + (checkOnly ? ", compiled only" : ""));
                    std::unique_ptr<TDatabase> reader = snapshot ? Reader() : PostgresDatabase();
                    TQuery query(nullptr);
                    query.SetDatabase(reader.get());
                    query.SetUniDirectional(uniDirectional);
                    query.SQL()->SetText(sql);
                    EXPECT_EQ(MessageOf([&] { checkOnly ? void(query.CheckSelect()) : query.Open(); }),
                        QStringLiteral("The statement returns no result set"));
                    EXPECT_EQ(Made(), QStringList());
                }
            }
        }
    }
}

// A run's master is counted while its server cursor reads: a comment on the text's last
// line counts as on SQLite, and a text the count cannot nest leaves the snapshot usable.
TEST_F(PostgresSafetyTest, TheRecordCountTakesAnyStatementTheServerTakes)
{
    const QString select = QStringLiteral("SELECT Company FROM %1 WHERE CustNo < 3").arg(Table);
    for (const QString& sql : {select + QStringLiteral("\nORDER BY CustNo -- oldest first"),
             select + QStringLiteral(" /* the first */ ORDER BY CustNo;\n-- done"),
             select + QStringLiteral(" ORDER BY CustNo; -- done")}) {
        SCOPED_TRACE(sql.toStdString());
        std::unique_ptr<TDatabase> reader = Reader();
        TQuery query(nullptr);
        query.SetDatabase(reader.get());
        query.SetUniDirectional(true);
        query.SQL()->SetText(sql);
        query.Open();
        EXPECT_EQ(query.RecordCount(), 2);
        QStringList companies;
        for (; !query.Eof(); query.Next())
            companies << query.Fields()->operator[](0)->AsString();
        EXPECT_EQ(companies, QStringList({"Company 1", "Company 2"}));
        EXPECT_EQ(FirstValue(reader.get(), QStringLiteral("SELECT count(*) FROM %1").arg(Table)), QStringLiteral("40"));
    }
}

// A date or time the report cannot show fails, naming the query, the field and the
// value; at the ends of what it can show, a date reads.
TEST_F(PostgresSafetyTest, ADateOutsideWhatAReportShowsFailsNamingIt)
{
    struct Case {
        const char* value;
        const char* shown; // the value as the message names it
    };
    const Case cases[] = {
        {"DATE 'infinity'", "infinity"},
        {"DATE '-infinity'", "-infinity"},
        {"DATE '294276-12-31'", "294276-12-31"},
        {"DATE '0044-03-15 BC'", "0044-03-15 BC"},
        {"TIMESTAMP 'infinity'", "infinity"},
        {"TIMESTAMP '294276-12-31 23:59:59'", "294276-12-31 23:59:59"},
        {"TIME '24:00:00'", "24:00:00"},
    };
    for (const bool uniDirectional : {false, true}) {
        std::unique_ptr<TDatabase> reader = Reader();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.value) + (uniDirectional ? ", forward only" : ""));
            TQuery query(nullptr);
            query.SetName(QStringLiteral("Customers"));
            query.SetDatabase(reader.get());
            query.SetUniDirectional(uniDirectional);
            // The value on the second row, read after the dataset opened: the query names
            // itself.
            query.SQL()->SetText(
                QStringLiteral("SELECT CASE WHEN i = 2 THEN %1 END AS Since FROM generate_series(1, 2) AS i")
                    .arg(QLatin1String(c.value)));
            EXPECT_EQ(MessageOf([&] {
                query.Open();
                while (!query.Eof())
                    query.Next();
            }),
                QStringLiteral("Customers: Field 'since' holds \"%1\", which is not a date or time a report can show "
                               "(years 1 to 9999, times before 24:00)")
                    .arg(QLatin1String(c.shown)));
        }
        TQuery ends(nullptr);
        ends.SetDatabase(reader.get());
        ends.SetUniDirectional(uniDirectional);
        ends.SQL()->SetText(QStringLiteral("SELECT DATE '0001-01-01' AS first, DATE '9999-12-31' AS last, "
                                           "TIME '23:59:59' AS late, CAST(NULL AS DATE) AS none"));
        ends.Open();
        EXPECT_EQ(ends.FieldByName(QStringLiteral("last"))->AsDateTime()
                - ends.FieldByName(QStringLiteral("first"))->AsDateTime(),
            3652058.0);
        EXPECT_TRUE(ends.FieldByName(QStringLiteral("none"))->IsNull());
    }
}

// A connection lost between two statements: the detail that runs next names itself and
// the client library's cause, without an empty error code.
TEST_F(PostgresSafetyTest, ALostConnectionIsNamedByTheQueryThatFinds)
{
    std::unique_ptr<TDatabase> reader = Reader();
    TQuery master(nullptr);
    master.SetName(QStringLiteral("Customers"));
    master.SetDatabase(reader.get());
    master.SQL()->SetText(QStringLiteral("SELECT CustNo FROM %1 ORDER BY CustNo").arg(Table));
    TDataSource source(nullptr);
    source.SetDataSet(&master);
    TQuery detail(nullptr);
    detail.SetName(QStringLiteral("Lines"));
    detail.SetDatabase(reader.get());
    detail.SetDataSource(&source);
    detail.SQL()->SetText(QStringLiteral("SELECT Company FROM %1 WHERE CustNo = :CustNo").arg(Table));
    master.Open();
    detail.Open();
    const QString pid = FirstValue(reader.get(), QStringLiteral("SELECT pg_backend_pid()"));
    FirstValue(Writer, QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    const QString message = MessageOf([&] { master.Next(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Lines: ")) && message.contains(QStringLiteral("connection")))
        << message.toStdString();
    EXPECT_FALSE(message.endsWith(QStringLiteral("()"))) << message.toStdString();
}

// A server that takes the connection and never answers is given up on within the
// connect timeout, with the client library's cause.
TEST(PostgresConnectTest, AServerThatNeverAnswersIsGivenUpOn)
{
    const TSilentServer server;
    // The program's own limit, not the client library's variable.
    const QByteArray variable = qgetenv("PGCONNECT_TIMEOUT");
    qunsetenv("PGCONNECT_TIMEOUT");
    auto restore = qScopeGuard([&] {
        if (!variable.isNull())
            qputenv("PGCONNECT_TIMEOUT", variable);
    });
    TDatabase silent(nullptr);
    silent.SetDriverName(QStringLiteral("PSQL"));
    silent.SetHostName(QStringLiteral("127.0.0.1"));
    silent.SetPort(server.Port());
    silent.SetUserName(QStringLiteral("kem"));
    silent.SetDatabaseName(QStringLiteral("reports"));
    QElapsedTimer clock;
    clock.start();
    const QString message = MessageOf([&] { silent.Open(); });
    EXPECT_TRUE(message.contains(QStringLiteral("timeout expired"))) << message.toStdString();
    EXPECT_GE(clock.elapsed(), 9000);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_FALSE(silent.Connected());
}

} // namespace
