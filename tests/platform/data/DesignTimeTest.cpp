// Data access of a form being designed, reads that connect a database only for
// themselves, and where a database name finds its file.
#include "DataTestSupport.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Object.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/data/DatabaseFiles.h"
#include "platform/data/StoredData.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>

namespace {

// A component type with no members of its own, used as the root named in Text. SetUp registers it
// so the reader can create "DataForm: TDesignedForm".
class TDesignedForm : public TComponent {
    KEM_CLASS(TDesignedForm, TComponent)
public:
    using TComponent::TComponent;
};

KEM_CLASS_IMPL(TDesignedForm) {}

class DesignTimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reader creates components by the class names written in Text, so all three must be
        // registered before any form is read.
        RegisterClasses({&TDesignedForm::StaticClass(), &TDatabase::StaticClass(), &TQuery::StaticClass()});
        // Path keeps the sample's file name. The sample's own database object is dropped, so only
        // components made by each test refer to the file, while Sample keeps the file for the
        // fixture's lifetime.
        Path = Sample.Database->DatabaseName();
        Sample.Database.reset();
    }

    // A form of a database and a query over it, as a design host reads it.
    TObjectPtr<TComponent> Designed(const QString& sql, bool connected, bool active) const
    {
        // The root is created in design state before reading, which is what keeps stored Connected
        // and Active from opening anything during the read.
        TObjectPtr<TComponent> form(TComponent::CreateDesigning(TDesignedForm::StaticClass(), nullptr));
        ReadComponentText(Text(sql, connected, active), form.get());
        return form;
    }
    // Placeholders: %1 is Path, %2 an optional Connected line under Db, %3 an optional Active line
    // under Rows, and %4 the statement inside single quotes as given. For example, Text("SELECT
    // 1", false, true) has no Connected line and "    Active = True" under Rows.
    QString Text(const QString& sql, bool connected, bool active) const
    {
        return QStringLiteral("object DataForm: TDesignedForm\n"
                              "  object Db: TDatabase\n"
                              "    DatabaseName = '%1'\n%2"
                              "  end\n"
                              "  object Rows: TQuery\n%3"
                              "    Database = Db\n"
                              "    SQL.Strings = (\n"
                              "      '%4')\n"
                              "  end\n"
                              "end\n")
            .arg(Path, connected ? QStringLiteral("    Connected = True\n") : QString(),
                active ? QStringLiteral("    Active = True\n") : QString(), sql);
    }
    // Sums up the file's customers through a database and query of its own, made and dropped here.
    // Tests call it before and after to show nothing was written.
    QString Customers() const
    {
        TDatabase db(nullptr);
        db.SetDatabaseName(Path);
        TQuery q(nullptr);
        q.SetDatabase(&db);
        // Count and sum are joined into one string such as "N S", so a single comparison covers
        // both.
        q.SQL()->SetText(QStringLiteral("SELECT count(*) || ' ' || sum(CreditLimit) AS state FROM customers"));
        q.Open();
        return q.FieldByName(QStringLiteral("state"))->AsString();
    }

    // Owns the fixture's database file. Path is its name, and a test may reassign Path before
    // building text.
    TSampleDatabase Sample;
    QString Path;
};

// Read for design, a form opens nothing; it is written back as it was read, whatever is
// opened, closed or fails meanwhile. OpenStoredData opens what it stores, read-only.
TEST_F(DesignTimeTest, ADesignedFormKeepsWhatItStoresAndOpensReadOnly)
{
    // Taken once before any case, so every case is compared with the untouched data.
    const QString state = Customers();
    struct Case {
        const char* sql;
        const char* problem; // what OpenStoredData says, "" when the query opens
    };
    // The two RETURNING statements yield rows but would write, so opening them read-only fails.
    // The message names the form file, then the component.
    const Case cases[] = {
        {"SELECT CustNo FROM customers", ""},
        {"DELETE FROM customers RETURNING CustNo",
            "f.dfm: Rows does not open: The statement would write to the database, which is open read-only"},
        {"UPDATE customers SET CreditLimit = 0 RETURNING CustNo",
            "f.dfm: Rows does not open: The statement would write to the database, which is open read-only"},
    };
    for (const Case& c : cases) {
        // Each statement is read both with and without Connected stored on Db.
        for (const bool connected : {false, true}) {
            SCOPED_TRACE(std::string(c.sql) + (connected ? ", connected" : ""));
            // The text just read is also what writing the form must give back.
            const QString text = Text(QLatin1String(c.sql), connected, true);
            TObjectPtr<TComponent> form = Designed(QLatin1String(c.sql), connected, true);
            auto* db = dynamic_cast<TDatabase*>(form->FindComponent(QStringLiteral("Db")));
            auto* rows = dynamic_cast<TQuery*>(form->FindComponent(QStringLiteral("Rows")));
            ASSERT_TRUE(db && rows);
            // A design read opens nothing, even though Active, and in one run Connected, are
            // stored.
            EXPECT_FALSE(db->Connected());
            EXPECT_FALSE(rows->Active());
            EXPECT_EQ(WriteComponentText(form.get()), text);

            // OpenStoredData opens each stored-active dataset and returns one message per failure.
            // When Rows opens, Db stays connected for it; when Rows fails, Db is closed again
            // unless Connected was stored.
            const QStringList problems = OpenStoredData(form.get(), QStringLiteral("f.dfm"));
            const bool opens = QLatin1String(c.problem).isEmpty();
            EXPECT_EQ(problems, opens ? QStringList() : QStringList{QLatin1String(c.problem)});
            EXPECT_EQ(rows->Active(), opens);
            EXPECT_EQ(db->Connected(), opens || connected) << "connected only for the query: closed again";
            // The refused statements changed no data.
            EXPECT_EQ(Customers(), state);
            // Whatever OpenStoredData opened or left closed, the stored properties still read as
            // in the text.
            EXPECT_EQ(WriteComponentText(form.get()), text);
            // Close is a read's own closing and must leave the stored Connected and Active values
            // alone.
            rows->Close();
            db->Close();
            EXPECT_EQ(WriteComponentText(form.get()), text) << "closed by a read, not by the user";
            // Setting the properties is a user change, so the written text loses both lines and
            // matches Text(sql, false, false).
            rows->SetActive(false);
            db->SetConnected(false);
            EXPECT_EQ(WriteComponentText(form.get()), Text(QLatin1String(c.sql), false, false)) << "by the user";
        }
    }
}

// A database that does not open is named with its file; the datasets over it say no more.
TEST_F(DesignTimeTest, ADatabaseThatDoesNotOpenIsNamedOnce)
{
    // The folder does not exist, so SQLite can neither open nor create the file. Path is set
    // before Designed because Text reads it.
    Path = QDir(QDir::tempPath()).filePath(QStringLiteral("no-such-folder/none.db"));
    // Whether or not Connected is stored, exactly one message names Db and its file, and Rows,
    // though stored active, adds none.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "only active");
        TObjectPtr<TComponent> form = Designed(QStringLiteral("SELECT 1"), connected, true);
        EXPECT_EQ(OpenStoredData(form.get(), QStringLiteral("f.dfm")),
            QStringList{
                QStringLiteral("f.dfm: Db does not open the database \"%1\": unable to open database file").arg(Path)});
        // The failed open leaves the stored Connected and Active lines as read.
        EXPECT_EQ(WriteComponentText(form.get()), Text(QStringLiteral("SELECT 1"), connected, true));
    }
}

// A read without opening the dataset (its field definitions, a statement compiled)
// leaves the database as connected as it was, in a run as at design time.
TEST_F(DesignTimeTest, ReadsLeaveTheDatabaseAsConnectedAsItWas)
{
    // All four combinations of designing or running and Db stored connected or not.
    for (const bool designing : {false, true}) {
        for (const bool connected : {false, true}) {
            SCOPED_TRACE(std::string(designing ? "designing" : "running") + (connected ? ", connected" : ""));
            // A designed form is built through Designed. A running one is read straight from the
            // same text, where stored Connected opens Db during the read.
            TObjectPtr<TComponent> form = designing
                ? Designed(QStringLiteral("SELECT CustNo, Company FROM customers"), connected, false)
                : TObjectPtr<TComponent>(
                    ReadComponentText(Text(QStringLiteral("SELECT CustNo, Company FROM customers"), connected, false)));
            auto* db = dynamic_cast<TDatabase*>(form->FindComponent(QStringLiteral("Db")));
            auto* rows = dynamic_cast<TQuery*>(form->FindComponent(QStringLiteral("Rows")));
            ASSERT_TRUE(db && rows);
            // A designed read opened nothing, so the connected case opens Db by hand to match what
            // a run does.
            if (designing && connected)
                db->Open();
            TStringList names;
            // The field names come from the statement without opening Rows; the connection must be
            // as it was before, in both cases.
            rows->GetFieldNames(&names);
            ASSERT_EQ(names.Count(), 2);
            EXPECT_EQ(names.Strings(0) + u' ' + names.Strings(1), QStringLiteral("CustNo Company"));
            EXPECT_EQ(db->Connected(), connected);
            // CheckSelect gives the compiled statement's column names, again without changing the
            // connection.
            EXPECT_EQ(rows->CheckSelect(), QStringList({"CustNo", "Company"}));
            EXPECT_EQ(db->Connected(), connected);
        }
    }
}

// The SQLite file a relative name means: the current folder's, else the one beside the
// form, else the build's sample data; a chosen file beside the form is stored bare.
TEST_F(DesignTimeTest, ADatabaseNameIsFoundAsARunFindsIt)
{
    // Layout: here/ holds a.db and b.db, and forms/ holds b.db and c.db, all empty files.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("here")) && QDir(dir.path()).mkpath(QStringLiteral("forms")));
    for (const char* name : {"here/a.db", "here/b.db", "forms/b.db", "forms/c.db"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    // "here" becomes the current folder; the guard restores the previous one even if an assertion
    // leaves the test early.
    ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("here"))));
    auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const QString form = dir.filePath(QStringLiteral("forms/f.dfm"));
    // The build's sample file is found relative to the test executable and must exist for the
    // sample.db case.
    const QString sample = QDir(QCoreApplication::applicationDirPath())
                               .absoluteFilePath(QStringLiteral("../resources/sample/sample.db"));
    ASSERT_TRUE(QFileInfo::exists(sample)) << sample.toStdString();
    struct Case {
        QString name;
        QString formFile;
        QString file;
    };
    // A name found in the current folder stays relative ("a.db"), while one found beside the form
    // becomes that full path. b.db is in both folders, and the current folder wins. Names that are
    // not found, absolute paths, ":memory:" and the empty name come back as given.
    const Case cases[] = {
        {QStringLiteral("a.db"), form, QStringLiteral("a.db")},                     // the current folder's
        {QStringLiteral("b.db"), form, QStringLiteral("b.db")},                     // before the form's
        {QStringLiteral("c.db"), form, dir.filePath(QStringLiteral("forms/c.db"))}, // beside the form
        {QStringLiteral("c.db"), QString(), QStringLiteral("c.db")},                // no form: not found
        {QStringLiteral("sample.db"), form, QDir::cleanPath(sample)},               // the build's
        {QStringLiteral("lost.db"), form, QStringLiteral("lost.db")},               // nowhere
        {dir.filePath(QStringLiteral("x.db")), form, dir.filePath(QStringLiteral("x.db"))},
        {QStringLiteral(":memory:"), form, QStringLiteral(":memory:")},
        {QString(), form, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " from " + c.formFile.toStdString());
        EXPECT_EQ(DatabaseFile(c.name, c.formFile), c.file);
    }
    // DatabaseNameFor stores a file beside the form as its bare name. A file elsewhere, such as
    // here/a.db, stays a full path, as does any file when there is no form file.
    EXPECT_EQ(DatabaseNameFor(dir.filePath(QStringLiteral("forms/c.db")), form), QStringLiteral("c.db"));
    EXPECT_EQ(
        DatabaseNameFor(dir.filePath(QStringLiteral("here/a.db")), form), dir.filePath(QStringLiteral("here/a.db")));
    EXPECT_EQ(DatabaseNameFor(dir.filePath(QStringLiteral("forms/c.db")), QString()),
        dir.filePath(QStringLiteral("forms/c.db")));
}

} // namespace
