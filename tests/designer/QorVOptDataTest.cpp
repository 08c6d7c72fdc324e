/*
 * Tests that the data control center turns the fields of SQL queries into automatic DB variables.
 * Query wraps a TQuery in a guided data source through the fixture's Guided, and FieldsOf reads
 * back the data fields of a guide's variables. One test uses the sample SQLite database and checks
 * the variable names and field lists, and that a failing statement keeps the existing variables.
 * The other builds a 100-column and a 99-column table on PostgreSQL, answers the dialog raised for
 * the wide one with Cancel, and defines two variables by hand.
 */
#include "tests/designer/QorVOptFixture.h"
#include "tests/platform/data/DataTestSupport.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// The center over real SQL datasets: the sample SQLite database and a wide table on
// the private PostgreSQL server (skipped without it).
class QorVOptDataTest : public QorVOptTest {
protected:
    // Builds a TQuery owned by Form, sets its database and SQL text, then passes it to Guided,
    // which names it, adds a name + "Source" data source to the page's lists and puts a guide on
    // the detail level.
    TQorDataSourceGuide* Query(TDatabase* database, const QString& name, const QString& sql)
    {
        auto* query = new TQuery(Form);
        query->SetDatabase(database);
        query->SQL()->SetText(sql);
        return Guided(name, query);
    }
    // Data fields of the guide's automatic DB variables, in the order FillDsgVarList returns them;
    // empty when no variables exist.
    QStringList FieldsOf(const TQorDataSourceGuide* guide)
    {
        std::vector<TQorDBVar*> vars;
        FillDsgVarList(guide, vars);
        QStringList fields;
        for (const TQorDBVar* var : vars)
            fields << var->DataField();
        return fields;
    }
};

TEST_F(QorVOptDataTest, SampleDatabaseFieldsBecomeVariables)
{
    TSampleDatabase sample;
    TQorDataSourceGuide* customers = Query(sample.Database.get(), QStringLiteral("Customers"),
        QStringLiteral("SELECT CustNo, Company, City FROM customers ORDER BY CustNo"));
    TQorDataSourceGuide* lines = Query(sample.Database.get(), QStringLiteral("Lines"),
        QStringLiteral("SELECT LineNo, Quantity, UnitPrice FROM order_lines"));
    // Each field of each guided query gets a variable named from the dataset name with a
    // lower-case first letter, the field and "Var": Customers and CustNo give customersCustNoVar.
    ASSERT_TRUE(Center->UpdateVars());
    EXPECT_EQ(FieldsOf(customers).join(QLatin1Char(' ')), QStringLiteral("CustNo Company City"));
    EXPECT_EQ(AutoVars(customers), QStringLiteral("customersCustNoVar customersCompanyVar customersCityVar"));
    EXPECT_EQ(AutoVars(lines), QStringLiteral("linesLineNoVar linesQuantityVar linesUnitPriceVar"));

    // With every field of LinesSource already a variable, clist holds all three fields and flist
    // is empty.
    Current(QStringLiteral("LinesSource"));
    EXPECT_EQ(Rows(Center->clist), QStringLiteral("LineNo Quantity UnitPrice"));
    EXPECT_EQ(Rows(Center->flist), QString());

    // A broken statement lists no fields: its variables stay.
    auto* query = static_cast<TQuery*>(lines->DataSource()->DataSet());
    query->SQL()->SetText(QStringLiteral("SELECT nothing FROM nowhere"));
    // UpdateVars still returns true although the new statement cannot list fields.
    EXPECT_TRUE(Center->UpdateVars());
    EXPECT_EQ(AutoVars(lines), QStringLiteral("linesLineNoVar linesQuantityVar linesUnitPriceVar"));
}

TEST_F(QorVOptDataTest, HundredPostgresColumnsAreLeftToTheUser)
{
    std::unique_ptr<TDatabase> db = PostgresDatabase();
    if (!db)
        GTEST_SKIP() << "no PostgreSQL server";
    // The process id in the table names keeps runs from different processes apart on the same
    // server.
    const QString stem = QStringLiteral("kem_dc_%1").arg(QCoreApplication::applicationPid());
    QStringList wide;
    QStringList narrow;
    for (int i = 1; i <= 100; ++i)
        wide << QStringLiteral("c%1 integer").arg(i);
    // narrow holds the first 99 definitions, c1 to c99, the largest count the dialog text allows.
    narrow = wide.mid(0, 99);
    db->Execute(QStringLiteral("CREATE TABLE %1_wide (%2)").arg(stem, wide.join(QLatin1String(", "))));
    db->Execute(QStringLiteral("CREATE TABLE %1_narrow (%2)").arg(stem, narrow.join(QLatin1String(", "))));
    // Drops both tables when the test leaves, also when an ASSERT returns early.
    const auto drop = qScopeGuard([&] {
        db->Execute(QStringLiteral("DROP TABLE %1_wide").arg(stem));
        db->Execute(QStringLiteral("DROP TABLE %1_narrow").arg(stem));
    });

    TQorDataSourceGuide* guide
        = Query(db.get(), QStringLiteral("Wide"), QStringLiteral("SELECT * FROM %1_wide").arg(stem));
    TScriptedDialogs dialogs;
    // Every modal form shown during UpdateVars is closed with mrCancel, which makes UpdateVars
    // return false; the earlier handler is put back right after.
    const TModalHandler previous = SetModalHandler([](TCustomForm& form) { form.SetModalResult(mrCancel); });
    EXPECT_FALSE(Center->UpdateVars());
    SetModalHandler(previous);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text,
        QStringLiteral("There is 100 fields.  You must manually create the db Variables when > 99."));
    // After the cancelled dialog the guide's CreateVariables flag is off and no variables were
    // made.
    EXPECT_FALSE(guide->CreateVariables());
    EXPECT_TRUE(FieldsOf(guide).isEmpty());

    // The user defines two of them by hand.
    Current(QStringLiteral("WideSource"));
    EXPECT_EQ(Center->flist->Items()->Count(), 100);
    // Only the selected rows c7 and c100 become variables, and they leave flist: 100 - 2 = 98.
    SelectRows(Center->flist, {QStringLiteral("c7"), QStringLiteral("c100")});
    Center->FListDefine();
    EXPECT_EQ(AutoVars(guide), QStringLiteral("widec7Var widec100Var"));
    EXPECT_EQ(Center->flist->Items()->Count(), 98);

    // 99 columns are all made.
    TQorDataSourceGuide* other
        = Query(db.get(), QStringLiteral("Narrow"), QStringLiteral("SELECT * FROM %1_narrow").arg(stem));
    // The 99-column guide gets all its variables, and the request count staying at 1 shows no
    // second dialog was raised.
    EXPECT_TRUE(Center->UpdateVars());
    EXPECT_EQ(FieldsOf(other).size(), 99);
    EXPECT_EQ(FieldsOf(other).last(), QStringLiteral("c99"));
    EXPECT_EQ(dialogs.Requests().size(), 1u);
}

} // namespace
