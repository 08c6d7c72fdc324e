#include "DataTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/DamagedDatabase.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QScopeGuard>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// A copy of the sample database in the folder.
QString CopySample(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString OpenFailure(const QString& path, bool readOnly)
{
    TDatabase db(nullptr);
    db.SetDatabaseName(path);
    db.SetReadOnly(readOnly);
    const QString message = MessageOf([&] { db.Open(); });
    EXPECT_FALSE(db.Connected());
    return message;
}

} // namespace

// A row that fails to read fails with SQLite's cause and the query's name, though
// another statement ran on the connection between the step that failed and the read of
// its row; a statement with values reads its first row through the driver, without
// none.
TEST(SqliteFailureTest, ADamagedRowNamesTheQueryAndSqlitesCause)
{
    QTemporaryDir dir;
    const QString path = CopySample(dir, QStringLiteral("damaged.db"));
    DamageSecondRow(path, QStringLiteral("orders"));
    for (const bool values : {false, true}) {
        SCOPED_TRACE(values ? "with values" : "without values");
        TDatabase db(nullptr);
        db.SetDatabaseName(path);
        TQuery orders(nullptr);
        orders.SetName(QStringLiteral("Orders"));
        orders.SetDatabase(&db);
        orders.SQL()->SetText(values ? QStringLiteral("SELECT OrderNo, ShipVia FROM orders WHERE OrderNo > :From")
                                     : QStringLiteral("SELECT OrderNo, ShipVia FROM orders"));
        if (values)
            orders.ParamByName(QStringLiteral("From"))->SetValue(0);
        orders.Open();
        EXPECT_EQ(orders.FieldByName(QStringLiteral("OrderNo"))->AsInteger(), 5001);
        EXPECT_EQ(FirstValue(&db, QStringLiteral("SELECT count(*) FROM customers")), QStringLiteral("12"));
        EXPECT_EQ(MessageOf([&] { orders.Next(); }), QStringLiteral("Orders: database disk image is malformed"));
    }
}

// An SQLite file that does not open says why, where SQLite's own message would not.
TEST(SqliteFailureTest, AFileThatDoesNotOpenSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.db")));
    for (const bool readOnly : {false, true})
        EXPECT_EQ(OpenFailure(dir.filePath(QStringLiteral("folder.db")), readOnly), QStringLiteral("is a folder"));

    // A writer that ends without ending its transaction leaves its journal, which a
    // read-only connection cannot roll back; a writable one does.
    const QString hot = dir.filePath(QStringLiteral("hot.db"));
    {
        TDatabase writer(nullptr);
        writer.SetDatabaseName(CopySample(dir, QStringLiteral("writer.db")));
        writer.Open();
        // A cache too small for the changes writes them to the file, and the journal
        // is made valid first.
        writer.Execute(QStringLiteral("PRAGMA cache_size = 1"));
        writer.Execute(QStringLiteral("BEGIN"));
        writer.Execute(QStringLiteral("UPDATE orders SET Freight = Freight + 1"));
        writer.Execute(QStringLiteral("UPDATE customers SET City = City || 'x'"));
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("writer.db")), hot));
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("writer.db-journal")), hot + QStringLiteral("-journal")));
    }
    EXPECT_EQ(OpenFailure(hot, true), QStringLiteral("has a journal to roll back: open it once with write access"));
    EXPECT_TRUE(QFile::exists(hot + QStringLiteral("-journal")));
    EXPECT_EQ(FirstValue(hot, QStringLiteral("SELECT count(*) FROM orders")), QStringLiteral("36"));
    EXPECT_FALSE(QFile::exists(hot + QStringLiteral("-journal")));

    // Root reads any file: this thread opens files as nobody meanwhile.
    const QString locked = CopySample(dir, QStringLiteral("locked.db"));
    QFile::setPermissions(locked, {});
    if (::geteuid() == 0)
        ::setfsuid(65534);
    const auto asBefore = qScopeGuard([] { ::setfsuid(::geteuid()); });
    for (const bool readOnly : {false, true})
        EXPECT_EQ(OpenFailure(locked, readOnly), QStringLiteral("Permission denied"));
}
