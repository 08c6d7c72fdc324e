// The design host's data access: read-only, the form's stored state kept whatever the
// designer reads, a database that does not open (or a server that never answers) named
// without losing the form, and database names found as a run finds them.
#include "tests/apps/ReportDesignFixture.h"

#include "designer/PAGEMAN.h"
#include "designer/QorVOpt.h"

#include "platform/data/DatabaseFiles.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SilentServer.h"

#include <QScopeGuard>

#include <utility>
#include <vector>

namespace {

using TChanges = std::vector<std::pair<QByteArray, QByteArray>>;

// Each test has a folder of its own holding copies of the sample database; the current
// folder is another, so that nothing is found there by chance.
class DesignDataTest : public ReportDesignTest {
protected:
    void SetUp() override
    {
        ReportDesignTest::SetUp();
        ASSERT_TRUE(Dir.isValid() && Elsewhere.isValid());
        Before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Elsewhere.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(Before);
        ReportDesignTest::TearDown();
    }
    QString Path(const QString& name) const { return Dir.filePath(name); }
    // A writable copy of the sample database in the test's folder.
    QString CopyDatabase(const QString& name) const
    {
        const QString path = Path(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The example customer list with the changes made, written into the test's folder.
    QString WriteForm(const QString& name, const TChanges& changes) const
    {
        QByteArray text = ReadBytes(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm"));
        for (const auto& [before, after] : changes) {
            EXPECT_TRUE(text.contains(before)) << before.toStdString();
            text.replace(before, after);
        }
        const QString path = Path(name);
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
    // The customers of a copy of the sample database and the sum of their credit limits.
    static QString Customers(const QString& path)
    {
        return FirstValue(path, QStringLiteral("SELECT count(*) || ' ' || sum(CreditLimit) FROM customers"));
    }
    // Runs kemreport on the form from the current folder (no --database): its output.
    static TRunResult Run(const QString& form)
    {
        return KemreportRun(
            {QStringLiteral("run"), form, QStringLiteral("--to=file"), QStringLiteral("--output=run.kem")});
    }
    // Chooses the file in the "..." dialog of the selected database's DatabaseName;
    // answers the file the dialog started at.
    QString ChooseDatabase(const QString& file)
    {
        QString started;
        TCommonDialog::THandler previous = TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
            auto& open = dynamic_cast<TOpenDialog&>(dialog);
            started = open.FileName();
            open.SetFileName(file);
            return true;
        });
        auto restore = qScopeGuard([&] { TCommonDialog::SetHandler(previous); });
        ClickDialogButton(QStringLiteral("DatabaseName"));
        return started;
    }

    QTemporaryDir Dir;
    QTemporaryDir Elsewhere;
    QString Before;
};

const QByteArray ExampleSql = "    SQL.Strings = (\n"
                              "      'SELECT CustNo, Company, Contact, City, Country, Phone,'\n"
                              "      '  CreditLimit, Since, Active'\n"
                              "      'FROM customers'\n"
                              "      'ORDER BY Company')\n";
const QByteArray ExampleDb = "    DatabaseName = 'sample.db'\n";

QByteArray Sql(const QByteArray& statement) { return "    SQL.Strings = (\n      '" + statement + "')\n"; }

} // namespace

// Opening a form runs what it stores as active read-only: a statement that would write
// is refused, naming the query, and leaves the database as it was; the form opens all
// the same and keeps what it stores.
TEST_F(DesignDataTest, OpeningAFormNeverWritesToItsDatabase)
{
    // A name the build's sample data does not hold: nothing else can be written.
    const QString database = CopyDatabase(QStringLiteral("mine.db"));
    const QString state = Customers(database);
    const QString refused = QStringLiteral(
        ": Customers does not open: The statement would write to the database, which is open read-only");
    struct Case {
        const char* sql;
        bool opens;
    };
    const Case cases[] = {
        {"SELECT CustNo, Company FROM customers", true},
        {"DELETE FROM customers RETURNING CustNo, Company", false},
        {"UPDATE customers SET CreditLimit = 0 RETURNING CustNo, Company", false},
        {"INSERT INTO customers (CustNo, Company) VALUES (2001, ''New'') RETURNING CustNo, Company", false},
    };
    for (const Case& c : cases) {
        for (const bool connected : {false, true}) {
            SCOPED_TRACE(std::string(c.sql) + (connected ? ", stored as connected" : ""));
            const QString file = WriteForm(QStringLiteral("active.dfm"),
                {{ExampleDb, "    DatabaseName = 'mine.db'\n" + QByteArray(connected ? "    Connected = True\n" : "")},
                    {ExampleSql, Sql(c.sql) + "    Active = True\n"}});
            const QStringList messages = Open(file);
            auto* query = Find<TQuery>("Customers");
            ASSERT_NE(query, nullptr);
            EXPECT_EQ(query->Active(), c.opens);
            if (c.opens) {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
            } else {
                ASSERT_EQ(messages.size(), 1);
                EXPECT_TRUE(messages[0].startsWith(file + refused)) << messages[0].toStdString();
            }
            EXPECT_EQ(Customers(database), state);
            const QString text = Designer()->FormText();
            EXPECT_TRUE(text.contains(QStringLiteral("    Active = True\n"))) << "what the form stores is kept";
            EXPECT_EQ(text.contains(QStringLiteral("    Connected = True\n")), connected);
        }
    }
}

// On PostgreSQL the design host's transactions are read-only: the server refuses it.
TEST_F(DesignDataTest, OpeningAFormNeverWritesToAPostgresDatabase)
{
    std::unique_ptr<TDatabase> server = PostgresDatabase();
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    const QString table = QStringLiteral("kem_design_rows_%1").arg(QCoreApplication::applicationPid());
    server->Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
    server->Execute(QStringLiteral("CREATE TABLE %1 (CustNo INTEGER, Company VARCHAR(30))").arg(table));
    auto drop = qScopeGuard([&] { server->Execute(QStringLiteral("DROP TABLE %1").arg(table)); });
    server->Execute(QStringLiteral("INSERT INTO %1 VALUES (1001, 'First'), (1002, 'Second')").arg(table));
    const QByteArray pgDb = "    DriverName = 'PSQL'\n    DatabaseName = '" + server->DatabaseName().toUtf8()
        + "'\n    HostName = '" + server->HostName().toUtf8() + "'\n    Port = " + QByteArray::number(server->Port())
        + "\n    UserName = '" + server->UserName().toUtf8() + "'\n";
    auto rows = [&] {
        return FirstValue(server.get(), QStringLiteral("SELECT count(*) || ' ' || sum(CustNo) FROM %1").arg(table));
    };
    for (const QString& sql : {QStringLiteral("INSERT INTO %1 VALUES (2001, ''New'') RETURNING CustNo, Company"),
             QStringLiteral("DELETE FROM %1 RETURNING CustNo, Company")}) {
        SCOPED_TRACE(sql.toStdString());
        const QString file = WriteForm(QStringLiteral("pg.dfm"),
            {{ExampleDb, pgDb}, {ExampleSql, Sql(sql.arg(table).toUtf8()) + "    Active = True\n"}});
        const QStringList messages = Open(file);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(file + QStringLiteral(": Customers does not open: "))
            && messages[0].contains(QStringLiteral("in a read-only transaction")))
            << messages[0].toStdString();
        EXPECT_EQ(rows(), QStringLiteral("2 2003"));
    }
}

// The database object's properties for the server at host and port.
QByteArray PostgresDb(const TDatabase& server, const QString& host, int port)
{
    return ("    DriverName = 'PSQL'\n    DatabaseName = '" + server.DatabaseName() + "'\n    HostName = '" + host
        + "'\n    Port = " + QString::number(port) + "\n    UserName = '" + server.UserName() + "'\n")
        .toUtf8();
}

// The customer query and one more, both stored as active, with the statements given.
TChanges TwoActiveQueries(const QString& customers, const QString& extra)
{
    const auto quoted = [](QString sql) { return sql.replace(u'\'', QLatin1String("''")).toUtf8(); };
    return {{ExampleSql, Sql(quoted(customers)) + "    Active = True\n"},
        {"  object CustomersSource: TDataSource\n",
            "  object Extra: TQuery\n    Active = True\n    Database = SampleDb\n" + Sql(quoted(extra))
                + "  end\n  object CustomersSource: TDataSource\n"}};
}

// Two queries stored as active: the first cannot make the session writable for the
// second, and a statement that would write a file on the server or run a program there
// is refused before it runs. Both are named; the form opens as it is stored.
TEST_F(DesignDataTest, OpeningAFormWritesNothingThroughAPostgresSession)
{
    const TPostgresCustomers customers(QStringLiteral("kem_design_safe"));
    if (!customers.Server)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    const TDatabase& server = *customers.Server;
    const QString state = customers.Rows();
    const QString noRows = QStringLiteral("The statement returns no result set");
    struct Case {
        QString Customers, Extra;
        QString CustomersFails, ExtraFails;
    };
    const Case cases[] = {
        {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ WRITE"),
            QStringLiteral("DELETE FROM %1 WHERE CustNo > 30 RETURNING CustNo, Company").arg(customers.Table), noRows,
            QStringLiteral("in a read-only transaction")},
        {customers.Copies()[0], customers.Copies()[1], noRows, noRows},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Customers.toStdString());
        TChanges changes = TwoActiveQueries(c.Customers, c.Extra);
        changes.emplace_back(ExampleDb, PostgresDb(server, server.HostName(), server.Port()));
        const QString file = WriteForm(QStringLiteral("pg.dfm"), changes);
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
        EXPECT_EQ(customers.Rows(), state);
        EXPECT_EQ(customers.Made(), QStringList());
        EXPECT_TRUE(Designer()->FormText().contains(QStringLiteral("    Active = True\n")));
    }
}

// A server that takes the connection and never answers: after the connect timeout the
// form is open, and the message names the database that did not answer.
TEST_F(DesignDataTest, APostgresServerThatNeverAnswersIsNamed)
{
    std::unique_ptr<TDatabase> server = PostgresDatabase();
    if (!server)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    const TSilentServer silent;
    TChanges changes
        = TwoActiveQueries(QStringLiteral("SELECT CustNo, Company FROM customers"), QStringLiteral("SELECT 1 AS One"));
    changes.emplace_back(ExampleDb, PostgresDb(*server, QStringLiteral("127.0.0.1"), silent.Port()));
    const QString file = WriteForm(QStringLiteral("silent.dfm"), changes);
    const QStringList messages = Open(file);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
                    file + QStringLiteral(": SampleDb does not open the database \"%1\": ").arg(server->DatabaseName()))
        && messages[0].contains(QStringLiteral("timeout expired")))
        << messages[0].toStdString();
    EXPECT_NE(Find<TQorReport>("CustomerReport"), nullptr);
    EXPECT_TRUE(Window->isVisible());
}

// Reading fields for the designer's lists connects the database for the read only: the
// form's Connected stays as stored, whether the database opened or not.
TEST_F(DesignDataTest, DesignTimeReadsLeaveConnectedAsStored)
{
    CopyDatabase(QStringLiteral("sample.db"));
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "stored as connected" : "stored as closed");
        const QString file = WriteForm(
            QStringLiteral("reads.dfm"), {{ExampleDb, ExampleDb + (connected ? "    Connected = True\n" : "")}});
        EXPECT_TRUE(Open(file).isEmpty());
        auto* database = Find<TDatabase>("SampleDb");
        auto* query = Find<TQuery>("Customers");
        auto* var = Find<TQorDBVar>("varCompany");
        ASSERT_TRUE(database && query && var);
        EXPECT_EQ(database->Connected(), connected);
        // The reads of the inspector's lists, the label-drop window and a preview.
        EXPECT_NE(var->FieldDataType(), ftUnknown);
        TStringList names;
        query->GetFieldNames(&names);
        EXPECT_EQ(names.IndexOf(QStringLiteral("Company")), 1);
        EXPECT_EQ(database->Connected(), connected) << "a read closes what it connected";
        const QString text = Designer()->FormText();
        query->Open();
        query->Close();
        EXPECT_EQ(text.contains(QStringLiteral("Connected")), connected) << text.toStdString();
        EXPECT_EQ(Designer()->FormText(), text);
        Designer()->SelectComponent(database);
        EXPECT_EQ(Window->Inspector()->FindItem(QStringLiteral("Connected"))->text(1),
            connected ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// A saved form whose database has moved opens, with one message naming the form file,
// the database component and its file; the database is pointed elsewhere in the
// inspector, and the form saved so runs with kemreport.
TEST_F(DesignDataTest, AFormWhoseDatabaseMovedOpensAndRunsAfterRepointing)
{
    const QString file = WriteForm(QStringLiteral("moved.dfm"),
        {{ExampleDb, "    DatabaseName = 'moved.db'\n    Connected = True\n"},
            {ExampleSql, ExampleSql + "    Active = True\n"}});
    const QStringList messages = Open(file);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(
        file + QStringLiteral(": SampleDb does not open the database \"moved.db\": unable to open database file\n")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("point DatabaseName at the database in the inspector")));
    ASSERT_NE(Find<TQorReport>("CustomerReport"), nullptr);
    const QString opened = Designer()->FormText();
    for (const char* kept : {"    DatabaseName = 'moved.db'\n    Connected = True\n", "    Active = True\n"})
        EXPECT_TRUE(opened.contains(QLatin1String(kept))) << "nothing of the form is lost: " << kept;

    // Beside the form, the database is stored by its bare name.
    CopyDatabase(QStringLiteral("found.db"));
    Designer()->SelectComponent(Find<TDatabase>("SampleDb"));
    EXPECT_EQ(ChooseDatabase(Path(QStringLiteral("found.db"))), Path(QStringLiteral("moved.db")))
        << "a file found nowhere: the chooser starts beside the form";
    EXPECT_EQ(Find<TDatabase>("SampleDb")->DatabaseName(), QStringLiteral("found.db"));
    ASSERT_TRUE(Window->SaveFile(file));
    const QString saved = QString::fromUtf8(ReadBytes(file));
    EXPECT_TRUE(saved.contains(QStringLiteral("DatabaseName = 'found.db'\n    Connected = True\n")))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("Active = True\n")));
    const TRunResult run = Run(file);
    EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.endsWith(QStringLiteral(" to run.kem\n"))) << run.Out.toStdString();
    EXPECT_TRUE(Open(file).isEmpty()) << "it opens again without a word";
    EXPECT_TRUE(Find<TQuery>("Customers")->Active());
}

// A relative database name is found as a run finds it: in the current folder, else
// beside the form, else among the build's sample data; the chooser stores a database
// beside the form by its bare name and any other by its path.
TEST_F(DesignDataTest, ABareDatabaseNameIsFoundBesideTheForm)
{
    const QString beside = CopyDatabase(QStringLiteral("forms/beside.db"));
    {
        TDatabase db(nullptr);
        db.SetDatabaseName(beside);
        db.Execute(QStringLiteral("DELETE FROM customers WHERE CustNo > 1005"));
    }
    const QString other = CopyDatabase(QStringLiteral("data/other.db"));
    const QString file
        = WriteForm(QStringLiteral("forms/beside.dfm"), {{ExampleDb, "    DatabaseName = 'beside.db'\n"}});
    {
        TDatabase db(nullptr);
        db.SetDatabaseName(CopyDatabase(QStringLiteral("here.db")));
        db.Execute(QStringLiteral("DELETE FROM customers WHERE CustNo > 1003"));
    }
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("here.db")), Elsewhere.filePath(QStringLiteral("here.db"))));
    struct Case {
        const char* name;
        const char* customers; // what the query reads there
    };
    const Case cases[] = {
        {"here.db", "3"},    // the current folder
        {"beside.db", "5"},  // beside the form
        {"sample.db", "12"}, // the build's sample data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString form = WriteForm(QStringLiteral("forms/named.dfm"),
            {{ExampleDb, "    DatabaseName = '" + QByteArray(c.name) + "'\n"},
                {ExampleSql, Sql("SELECT count(*) AS n FROM customers") + "    Active = True\n"}});
        EXPECT_TRUE(Open(form).isEmpty());
        auto* query = Find<TQuery>("Customers");
        ASSERT_TRUE(query && query->Active());
        EXPECT_EQ(query->FieldByName(QStringLiteral("n"))->AsString(), QLatin1String(c.customers));
        const TRunResult run = Run(form);
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
    }

    EXPECT_TRUE(Open(file).isEmpty());
    Designer()->SelectComponent(Find<TDatabase>("SampleDb"));
    struct Choice {
        QString file;
        QString stored;
    };
    const Choice choices[] = {
        {other, other},
        {beside, QStringLiteral("beside.db")},
    };
    QString current = beside;
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.file.toStdString());
        EXPECT_EQ(ChooseDatabase(choice.file), current);
        EXPECT_EQ(Find<TDatabase>("SampleDb")->DatabaseName(), choice.stored);
        current = choice.file;
    }
}

// A data source whose database does not open gives no fields; the data control center's
// field list and the label-drop window say why, naming the database and its file.
TEST_F(DesignDataTest, AnEmptyFieldListSaysWhy)
{
    const QString file = WriteForm(QStringLiteral("gone.dfm"), {{ExampleDb, "    DatabaseName = 'gone.db'\n"}});
    EXPECT_TRUE(Open(file).isEmpty()) << "nothing stored as open: nothing to say on opening";
    auto* report = Find<TQorReport>("CustomerReport");
    ASSERT_NE(report, nullptr);
    auto* design = dynamic_cast<TQorReportDesign*>(report->RepDesign());
    ASSERT_NE(design, nullptr);
    const QString why = QStringLiteral("SampleDb does not open the database \"gone.db\": unable to open database file");

    TScriptedDialogs dialogs;
    Click(report, QPoint(design->DataButton()->Left() + 10, design->DataButton()->Top() + 10));
    DispatchPostedMessages();
    QApplication::processEvents();
    auto* manager = dynamic_cast<TQorPageManager*>(report->Pages()->front()->PageManager());
    ASSERT_TRUE(manager && manager->DataControl());
    TQorDSVariableOptions* center = manager->DataControl();
    EXPECT_EQ(center->flist->Items()->Count(), 0);
    EXPECT_EQ(center->Panel1->Caption(), QStringLiteral("No fields: ") + why);
    EXPECT_EQ(center->flist->Hint(), why);
    center->Close();

    Click(report, QPoint(design->AutoLabelButton()->Left() + 10, design->AutoLabelButton()->Top() + 10));
    DispatchPostedMessages();
    QApplication::processEvents();
    auto* drop = dynamic_cast<TKemDropLabels*>(design->DropForm());
    ASSERT_NE(drop, nullptr);
    TStrings* choices = drop->VariableSelection->Items();
    int source = -1;
    for (int i = 0; i < choices->Count(); ++i)
        if (choices->Strings(i).endsWith(QLatin1String("CustomersSource")))
            source = i;
    ASSERT_GE(source, 0) << choices->Text().toStdString();
    const QString caption = drop->Caption();
    drop->VariableSelection->SetItemIndex(source);
    drop->VariableSelectionChange(drop->VariableSelection);
    EXPECT_EQ(drop->KemVariableList->Items()->Count(), 0);
    EXPECT_EQ(drop->Caption(), caption + QStringLiteral(" - no fields: ") + why);
    drop->VariableSelection->SetItemIndex(0);
    drop->VariableSelectionChange(drop->VariableSelection);
    EXPECT_EQ(drop->Caption(), caption) << "another choice: the plain caption";
}

// A database chosen on a form not saved yet is named by its path; saved beside the
// database (connected, its query open), the form stores the bare name and runs from
// wherever the folder moves; saved elsewhere, it keeps the path.
TEST_F(DesignDataTest, ANewFormSavedBesideItsDatabaseStoresTheBareName)
{
    const QString database = CopyDatabase(QStringLiteral("forms/orders.db"));
    Window->NewForm();
    Watch();
    ShowPalettePage(QStringLiteral("Data Access"));
    auto* db = Place<TDatabase>(QStringLiteral("TDatabase"), Form(), QPoint(20, 20));
    ASSERT_NE(db, nullptr);
    ChooseDatabase(database);
    EXPECT_EQ(db->DatabaseName(), database) << "no form file yet: the path";
    auto* query = Place<TQuery>(QStringLiteral("TQuery"), Form(), QPoint(60, 20));
    ASSERT_NE(query, nullptr);
    query->SetDatabase(db);
    query->SQL()->SetText(QStringLiteral("SELECT count(*) AS n FROM customers"));
    query->Open();
    ASSERT_TRUE(db->Connected());

    struct Case {
        const char* file;
        QString stored;
    };
    const Case cases[] = {
        {"elsewhere/form.dfm", database},
        {"forms/form.dfm", QStringLiteral("orders.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = Path(QLatin1String(c.file));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(Window->SaveFile(file));
        const QString saved = QString::fromUtf8(ReadBytes(file));
        EXPECT_TRUE(saved.contains(QStringLiteral("DatabaseName = '%1'\n").arg(c.stored))) << saved.toStdString();
        EXPECT_TRUE(db->Connected()) << "saving leaves the connection";
        EXPECT_TRUE(query->Active());
    }

    // The folder moved: the form finds its database beside itself.
    query->Close();
    db->Close();
    const QString moved = Path(QStringLiteral("moved"));
    ASSERT_TRUE(QDir().rename(Path(QStringLiteral("forms")), moved));
    EXPECT_TRUE(Open(moved + QStringLiteral("/form.dfm")).isEmpty());
    auto* reopened = Find<TQuery>("Query1");
    ASSERT_NE(reopened, nullptr);
    reopened->Open();
    EXPECT_EQ(reopened->FieldByName(QStringLiteral("n"))->AsString(), QStringLiteral("12"));
}
