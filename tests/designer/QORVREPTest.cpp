/*
 * Tests the summary report that a page's variables print to, through fixture helpers that build
 * guides, expression, total and DB variables, then print and return a TSummaryRun holding the
 * printed texts with their positions, weights and styles, plus counts of destination requests and
 * previews. Most tests bring the center's lists up to date with UpdateVars or RefreshLists before
 * printing. They then check the printed text sequence by slicing it with After and Between at the
 * section titles and captions below. Some tests hook the destination request (WhileAsked), the
 * preview (CustomPreview) or the printer (ToPrinter) to check behaviour around a run.
 */
#include "tests/designer/QORVREPFixture.h"

#include "output/KemOut.h"
#include "report/KemPage.h"
#include "platform/data/DataClasses.h"
#include "tests/platform/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The report prints these texts verbatim, so the tests use them as markers: a section's rows are
// the texts between its title and the next section's title.
const QString GuideTitle = QStringLiteral("Data Source Guides");
const QString TotalTitle = QStringLiteral("Total Variables");
const QString ExprTitle = QStringLiteral("Expression Variables");
const QString DBTitle = QStringLiteral("Database Variables");
// This caption heads the list of a guide's fields that have no variable, which the tests expect
// only while automatic creation is off.
const QString UnusedCaption = QStringLiteral("Fields Not defined as KEM Vars:");
// Printed in a guide's row while its automatic creation is on, in place of the unused field list.
const QString AutoCreate = QStringLiteral("AutoCreate");

// Sets a guide's automatic creation as the page keeps it, without the center's refresh.
void SetCreate(TQorDataSourceGuide* guide, bool on) { guide->SetCreateVariables(on); }

// The image's pixels of one colour (RGB, alpha ignored).
int Pixels(const QImage& image, QRgb rgb)
{
    // Scans every pixel row by row and compares only the red, green and blue bytes of both sides,
    // so the result does not depend on either alpha byte.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
    return count;
}

// Sections appear in a fixed order, each with its title and only the rows of its list.
TEST_F(QORVREPTest, EverySectionPrintsItsTitleAndOneRowPerListEntry)
{
    // The cases run in order on one fixture with no reset between them, so each case's counts are
    // the totals after its own step and every earlier step.
    struct Case {
        const char* name;
        std::function<void()> add;
        int guides, totals, exprs, dbs;
    };
    // Set by the second case and read by the third, whose total sums ExprOne, so the cases cannot
    // be reordered.
    TQorExprVar* first = nullptr;
    const std::vector<Case> cases = {
        {"nothing", [] {}, 0, 0, 0, 0},
        {"two expressions", [&] { first = Expr("ExprOne"), Expr("ExprTwo"); }, 0, 0, 2, 0},
        {"a total", [&] { Total("TotalOne", first); }, 0, 1, 2, 0},
        {"a manual DB variable", [&] { ManualDB("DBOne", "Amount"); }, 0, 1, 2, 1},
        {"a guide", [&] { Table(QStringLiteral("Orders"), {QStringLiteral("No")}); }, 1, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.add();
        // The lists the report prints must be current, so the variables are brought up to date
        // before each print.
        ASSERT_TRUE(Center->UpdateVars());
        const TSummaryRun run = Print();
        // Each print must make exactly one destination request and one preview.
        EXPECT_EQ(run.Asked, 1);
        ASSERT_EQ(run.Shown, 1);
        EXPECT_FALSE(run.StatusWithViewer) << "no progress window stays over the preview";
        const QStringList texts = run.Texts();
        // The detail names the form, the report and the page.
        EXPECT_EQ(run.After(QStringLiteral("Form Name")), QStringList{Form->Name()});
        EXPECT_EQ(run.After(QStringLiteral("ReportName")), QStringList{QStringLiteral("Report1")});
        EXPECT_EQ(run.After(QStringLiteral("Report Page Name")), QStringList{QStringLiteral("Page1")});
        // indexOf gives -1 for a missing text, and the chain requires 0 <= detail < guides, so a
        // missing or misplaced title fails the order check.
        const qsizetype detail = texts.indexOf(QStringLiteral("Report Page Name"));
        const qsizetype guides = texts.indexOf(GuideTitle);
        const qsizetype totals = texts.indexOf(TotalTitle);
        const qsizetype exprs = texts.indexOf(ExprTitle);
        const qsizetype dbs = texts.indexOf(DBTitle);
        EXPECT_TRUE(detail >= 0 && detail < guides && guides < totals && totals < exprs && exprs < dbs)
            << texts.join(u'|').toStdString();
        for (const QString& title : {GuideTitle, TotalTitle, ExprTitle, DBTitle})
            EXPECT_EQ(texts.count(title), 1) << title.toStdString();
        // A guide row prints the "DataSource Name" caption, so its count equals the number of
        // guides.
        EXPECT_EQ(texts.count(QStringLiteral("DataSource Name")), c.guides);
        // Each section's column captions print once, and only when the section has at least one
        // row.
        EXPECT_EQ(run.Between(TotalTitle, ExprTitle).count(QStringLiteral("TotaLVar Name")), c.totals ? 1 : 0);
        EXPECT_EQ(run.Between(ExprTitle, DBTitle).count(QStringLiteral("Event")), c.exprs ? 1 : 0);
        EXPECT_EQ(run.Between(DBTitle, {}).count(QStringLiteral("DataField")), c.dbs ? 1 : 0);
        // A row is its name column, then the others.
        const QStringList totalRows = run.Between(QStringLiteral("Levels Match?"), ExprTitle);
        EXPECT_EQ(totalRows.size(), c.totals * 3) << totalRows.join(u'|').toStdString();
        if (c.totals) {
            EXPECT_EQ(totalRows, QStringList({"TotalOne", "ExprOne", "DetailLevel"}));
        }
        // Each expression row is four texts (name, type, level, event text), so two expressions
        // give 8.
        const QStringList exprRows = run.Between(QStringLiteral("Event"), DBTitle);
        EXPECT_EQ(exprRows.size(), c.exprs * 4) << exprRows.join(u'|').toStdString();
        if (c.exprs) {
            EXPECT_EQ(exprRows,
                QStringList({"ExprOne", "String", "DetailLevel", "Fill in OnGetData event.", "ExprTwo", "String",
                    "DetailLevel", "Fill in OnGetData event."}));
        }
        if (c.dbs) {
            // After "DataField" come the last two captions, then the single row. A manual variable
            // shows the placeholder "Fill in DataSource." where a data source name would be.
            EXPECT_EQ(run.Between(QStringLiteral("DataField"), {}),
                QStringList(
                    {"Update Level", "Levels Match?", "DBOne", "Fill in DataSource.", "Amount", "DetailLevel"}));
        } else {
            // With no DB variables, nothing at all may follow the DB title.
            EXPECT_TRUE(run.Between(DBTitle, {}).isEmpty()) << run.Between(DBTitle, {}).join(u'|').toStdString();
        }
    }
}

// Every guide of the page, also one the center's grid leaves out, with the fields of
// its automatic variables under it.
TEST_F(QORVREPTest, ThreeGuidesPrintThreeRowsEachWithItsFields)
{
    // Each table gets automatic variables named from the lower-case table name, the field name and
    // "Var", as the expected texts show: Alpha's A1 becomes alphaA1Var.
    Table(QStringLiteral("Alpha"), {QStringLiteral("A1"), QStringLiteral("A2")});
    Table(QStringLiteral("Beta"), {QStringLiteral("B1")});
    Table(QStringLiteral("Gamma"), {QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("G3")});
    ASSERT_TRUE(Center->UpdateVars());
    // The page no longer sees Gamma's data source: the grid drops its row.
    Page->FullDSList()->Delete(2);
    Page->FullDSNames()->Delete(2);
    Center->RefreshLists();
    ASSERT_EQ(Center->DsgList().size(), 2u);

    const TSummaryRun run = Print();
    ASSERT_EQ(run.Shown, 1);
    const QStringList head = {"Used", "Field Name", "Variable Name"};
    // Builds one guide's expected texts: its row, then the field column captions, then field and
    // variable pairs.
    auto guide = [&](const char* source, const QStringList& fieldsAndVars) {
        return QStringList{AutoCreate, "DataSource Name", source, "Update Level", "DetailLevel"} + head + fieldsAndVars;
    };
    const QStringList expected = guide("AlphaSource", {"A1", "alphaA1Var", "A2", "alphaA2Var"})
        + guide("BetaSource", {"B1", "betaB1Var"})
        + guide("GammaSource", {"G1", "gammaG1Var", "G2", "gammaG2Var", "G3", "gammaG3Var"});
    // Gamma's block is still expected, which checks that the report lists the page's guides rather
    // than the center's grid rows.
    EXPECT_EQ(run.Between(GuideTitle, TotalTitle), expected);
}

// Automatic creation on marks the guide; off lists the fields without a variable.
TEST_F(QORVREPTest, AutoCreateOrTheFieldsWithoutVariables)
{
    // One guide whose "First Name" field holds a blank, to check quoting in the unused list.
    TQorDataSourceGuide* guide = Table(
        QStringLiteral("People"), {QStringLiteral("Name"), QStringLiteral("First Name"), QStringLiteral("City")});
    struct Case {
        const char* name;
        bool create;
        QStringList defined;
        bool marked;
        QString unused;
    };
    // Unused fields are joined by three blanks, and a name holding a blank is quoted. "Gone" gets
    // a variable although the dataset has no such field, so all three real fields stay unused.
    const std::vector<Case> cases = {
        {"automatic creation", true, {}, true, {}},
        {"one field defined", false, {"Name"}, false, QStringLiteral("\"First Name\"   City")},
        {"two fields defined", false, {"Name", "City"}, false, QStringLiteral("\"First Name\"")},
        {"a field the dataset lacks", false, {"Gone"}, false, QStringLiteral("Name   \"First Name\"   City")},
        {"every field defined", false, {"Name", "First Name", "City"}, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TQorDBVar*> vars;
        // Every case first deletes all of the guide's variables, so no case inherits another's
        // definitions.
        FillDsgVarList(guide, vars);
        for (TQorDBVar* var : vars)
            Center->DeleteVar(var);
        SetCreate(guide, c.create);
        // Only with automatic creation on does UpdateVars make the variables; with it off, the
        // only variables are those added for the listed fields.
        if (c.create) {
            ASSERT_TRUE(Center->UpdateVars());
        }
        for (const QString& field : c.defined)
            Center->AddDbVar(guide, field);
        const TSummaryRun run = Print();
        ASSERT_EQ(run.Shown, 1);
        const QStringList texts = run.Texts();
        EXPECT_EQ(texts.count(AutoCreate), c.marked ? 1 : 0);
        // The unused caption appears exactly when automatic creation is off.
        EXPECT_EQ(texts.count(UnusedCaption), c.marked ? 0 : 1);
        if (!c.marked) {
            EXPECT_EQ(run.Between(UnusedCaption, TotalTitle).join(QString()), c.unused);
        }
        // The defined fields print under the guide, those the dataset lacks included.
        const QStringList fields = run.Between(QStringLiteral("Variable Name"), c.marked ? TotalTitle : UnusedCaption);
        // Two texts per field: with creation on all three fields give 6, and with two fields
        // defined by hand 4.
        EXPECT_EQ(fields.size(), (c.marked ? 3 : c.defined.size()) * 2) << fields.join(u'|').toStdString();
        for (const QString& field : c.defined)
            EXPECT_TRUE(fields.contains(field)) << field.toStdString();
    }
}

// A long list of fields wraps and pushes the next section down.
TEST_F(QORVREPTest, ManyUnusedFieldsWrapOverSeveralLines)
{
    const QStringList fields = Fields(QStringLiteral("LongFieldName"), 40);
    // Automatic creation is off and no field is defined, so all 40 fields fall into the unused
    // list.
    SetCreate(Table(QStringLiteral("Wide"), fields), false);
    const TSummaryRun run = Print();
    ASSERT_EQ(run.Shown, 1);
    // A line break takes the blanks where it falls.
    const QString unused = run.Between(UnusedCaption, TotalTitle).join(QString());
    // Removing every blank leaves the names back to back, which proves each field printed once and
    // in order.
    EXPECT_EQ(QString(unused).remove(u' '), fields.join(QString()));
    // 40 names leave 39 gaps, and only 30 still hold their three blanks; the gaps at line breaks
    // have lost theirs.
    EXPECT_EQ(unused.count(QStringLiteral("   ")), 30) << unused.toStdString();
    int unusedTop = 0;
    int lastLine = 0;
    int titleTop = 0;
    bool inside = false;
    // Tracks the caption's top, the lowest Y among the texts between the caption and the total
    // title, and that title's top.
    for (const TPrintedText& t : run.Printed()) {
        if (t.Text == UnusedCaption) {
            unusedTop = t.Y;
            inside = true;
        } else if (t.Text == TotalTitle) {
            titleTop = t.Y;
            inside = false;
        } else if (inside) {
            lastLine = std::max(lastLine, t.Y);
        }
    }
    // The last wrapped line must lie more than 3 * 12 = 36 below the caption's top.
    EXPECT_GT(lastLine, unusedTop + 3 * 12) << "four lines or more";
    // The next section's title must start below the last wrapped line rather than overlap it.
    EXPECT_GT(titleTop, lastLine);
}

// Rows of used variables print bold, the others in the normal style.
TEST_F(QORVREPTest, UsedVariablesPrintBold)
{
    // Shown is displayed by a label, Grouped drives a group, and Spare stays unused.
    TQorDataSourceGuide* guide
        = Table(QStringLiteral("Stock"), {QStringLiteral("Shown"), QStringLiteral("Spare"), QStringLiteral("Grouped")});
    ASSERT_TRUE(Center->UpdateVars());
    Show(Center->GetDbVar(guide, QStringLiteral("Shown")), "ShownLabel");
    // Using a variable as a group's variable counts as a use, just as a label does.
    Group("ByGroup", 1)->SetVariable(Center->GetDbVar(guide, QStringLiteral("Grouped")));
    TQorExprVar* exprUsed = Expr("ExprUsed");
    Expr("ExprIdle");
    Show(exprUsed, "ExprLabel");
    TQorTotalvar* totalUsed = Total("TotalUsed", exprUsed);
    Total("TotalIdle", exprUsed);
    auto* totalLabel = Make<TQorTotalvarLabel>(Detail, "TotalLabel");
    totalLabel->SetVariable(totalUsed);
    Show(ManualDB("DBUsed", "Amount"), "DBLabel");
    ManualDB("DBIdle", "Price");

    const TSummaryRun run = Print();
    ASSERT_EQ(run.Shown, 1);
    const QList<TPrintedText> printed = run.Printed();
    // Returns the weight of the first printed text equal to text. A text that never printed
    // records a failure and returns 0, which also fails the comparison.
    auto weight = [&](const QString& text) {
        for (const TPrintedText& t : printed)
            if (t.Text == text)
                return t.Weight;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return 0;
    };
    struct Case {
        const char* text;
        bool bold;
    };
    const Case cases[] = {
        {"Shown", true},
        {"stockShownVar", true},
        {"Spare", false},
        {"stockSpareVar", false},
        {"Grouped", true},
        {"stockGroupedVar", true},
        {"ExprUsed", true},
        {"ExprIdle", false},
        {"TotalUsed", true},
        {"TotalIdle", false},
        {"DBUsed", true},
        {"Amount", true},
        {"DBIdle", false},
        {"Price", false},
        // The guide's own values are bold in every row.
        {"StockSource", true},
    };
    // 700 and 400 are the usual bold and normal font weights.
    for (const Case& c : cases)
        EXPECT_EQ(weight(QString::fromLatin1(c.text)), c.bold ? 700 : 400) << c.text;
}

// A section that runs over a page starts the next one with the page header and its
// column captions again.
TEST_F(QORVREPTest, ALongSectionRepeatsItsCaptionsOnTheNextPage)
{
    // The names are padded to two digits (Expr01 to Expr70), so they sort in creation order.
    QStringList names;
    for (int i = 1; i <= 70; ++i) {
        names << QStringLiteral("Expr%1").arg(i, 2, 10, QLatin1Char('0'));
        Expr(names.last().toLatin1().constData());
    }
    const TSummaryRun run = Print();
    ASSERT_EQ(run.Shown, 1);
    ASSERT_EQ(run.Calls.size(), 2);
    const QStringList all = run.Texts();
    // indexOf returns -1 when "Page 2" is missing, so the assertion also catches a report that
    // never reaches a second page.
    const qsizetype pageTwo = all.indexOf(QStringLiteral("Page 2"));
    ASSERT_GT(pageTwo, 0) << all.join(u'|').toStdString();
    const QStringList second = all.mid(pageTwo);
    // second.value(2) accepts whatever text comes third, so only the page number, the report title
    // and the five expression column captions are fixed.
    EXPECT_EQ(second.mid(0, 8),
        QStringList({"Page 2", "Data Control Center Report", second.value(2), "Used", "Variable Name", "Type",
            "Update Level", "Event"}));
    // Every row once, in order, over both pages.
    QStringList rows;
    // Keeping only texts that are expression names ignores headers and captions, so the equality
    // proves each row printed once and in order across the break.
    for (const QString& text : all)
        if (names.contains(text))
            rows << text;
    EXPECT_EQ(rows, names);
    EXPECT_EQ(all.count(DBTitle), 1);
}

// Only a form is named; a report held by a frame or a data module keeps "Unknown".
TEST_F(QORVREPTest, OnlyAFormOwnerIsNamed)
{
    struct Case {
        const char* name;
        std::function<TComponent*()> owner;
        QString shown;
    };
    // The frame and the plain component are both owned by the form, so neither owner is itself a
    // form.
    auto* frame = new TFrame(Form);
    frame->SetName(QStringLiteral("Frame1"));
    auto* module = new TComponent(Form);
    module->SetName(QStringLiteral("DataModule1"));
    const std::vector<Case> cases = {
        {"form", [&] { return static_cast<TComponent*>(Form); }, Form->Name()},
        {"frame", [&] { return static_cast<TComponent*>(frame); }, QStringLiteral("Unknown")},
        {"data module", [&] { return module; }, QStringLiteral("Unknown")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The report and its page belong to the case's owner, and the page is parented to the
        // report, so the names printed come from that chain.
        auto* report = new TQorReport(c.owner());
        // ++n gives each case distinct names (Held1, Held2, Held3), so they do not clash under one
        // form.
        report->SetName(QStringLiteral("Held%1").arg(++n));
        auto* page = new TQorGrouppage(c.owner());
        page->SetName(QStringLiteral("HeldPage%1").arg(n));
        page->SetParent(report);
        // The four lists are passed empty, because the detail names come from the page and its
        // owners alone.
        const TSummaryRun run = Run([page] { RunVReport(page, {}, {}, {}, {}); });
        ASSERT_EQ(run.Shown, 1);
        EXPECT_EQ(run.After(QStringLiteral("Form Name")), QStringList{c.shown});
        EXPECT_EQ(run.After(QStringLiteral("ReportName")), QStringList{report->Name()});
        EXPECT_EQ(run.After(QStringLiteral("Report Page Name")), QStringList{page->Name()});
    }
    // Without a page there is nothing to name and no guide to list.
    const TSummaryRun run = Run([] { RunVReport(nullptr, {}, {}, {}, {}); });
    ASSERT_EQ(run.Shown, 1);
    EXPECT_EQ(run.After(QStringLiteral("Form Name")), QStringList{QStringLiteral("Unknown")});
    EXPECT_EQ(run.After(QStringLiteral("ReportName")), QStringList{QStringLiteral("Unknown")});
    EXPECT_EQ(run.After(QStringLiteral("Report Page Name")), QStringList{QStringLiteral("Unknown")});
    EXPECT_EQ(run.Between(GuideTitle, TotalTitle), QStringList());
}

// The run prints the rows as they were when it began, whatever the center does then.
TEST_F(QORVREPTest, TheRunPrintsCopiesOfTheCentersRows)
{
    TQorExprVar* doomed = Expr("Doomed");
    Expr("Kept");
    // Runs during the destination request, after the run has taken its rows. Deleting Doomed then
    // must not change what prints. An ASSERT here only leaves the lambda.
    WhileAsked = [&](TQorReportDestination&) {
        Center->DeleteVar(doomed);
        Center->RefreshLists();
        ASSERT_EQ(Center->ExprList().size(), 1u);
    };
    const TSummaryRun run = Print();
    ASSERT_EQ(run.Shown, 1);
    const QStringList rows = run.Between(QStringLiteral("Event"), DBTitle);
    // Both rows still print, at four texts each: Doomed from index 0 and Kept from index 4.
    ASSERT_EQ(rows.size(), 8) << rows.join(u'|').toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("Doomed"));
    EXPECT_EQ(rows[4], QStringLiteral("Kept"));
}

// A run that raises still frees the template form.
TEST_F(QORVREPTest, TheFormIsFreedWhenTheRunRaises)
{
    // Records whether Watched is removed; after FreeNotification, freeing the watched component
    // calls Notification with opRemove.
    class TFreeWatch : public TComponent {
    public:
        using TComponent::TComponent;
        void Notification(TComponent* component, TOperation operation) override
        {
            TComponent::Notification(component, operation);
            Freed = Freed || (operation == opRemove && component == Watched);
        }
        TComponent* Watched = nullptr;
        bool Freed = false;
    };
    TFreeWatch watch(nullptr);
    QString watchedClass;
    CustomPreview = [&](TQorPage* page) {
        const TObjectPtr<TKemKemFile> file(page->PrintTo()->KemFile());
        // The page's owner is the template form; its class name is saved before the throw so the
        // test can check which component was watched.
        watch.Watched = page->Owner();
        watchedClass = watch.Watched->ClassName();
        watch.Watched->FreeNotification(&watch);
        throw Exception(QStringLiteral("preview failed"));
    };
    // Clears the hook when the test ends, even though the preview throws, so later tests preview
    // normally.
    const auto unhook = qScopeGuard([] { CustomPreview = nullptr; });
    Center->RefreshLists();
    TSummaryRun run;
    // Run never returns here, so run stays unassigned; the check is that the Exception from the
    // preview reaches the caller.
    EXPECT_THROW(run = Run([this] {
        RunVReport(Page, Center->DsgList(), Center->ExprList(), Center->TotalList(), Center->DBList());
    }),
        Exception);
    EXPECT_EQ(watchedClass, QStringLiteral("TQORVREPForm"));
    // Freed is true only if the form was freed while the exception left the run.
    EXPECT_TRUE(watch.Freed);
}

// The center over the sample database, printed with its Print button.
TEST_F(QORVREPTest, SampleDatabaseSummaryFromThePrintButton)
{
    // The data classes must be registered before the queries are made on the sample database.
    RegisterDataClasses();
    TSampleDatabase sample;
    auto query = [&](const QString& name, const QString& sql) {
        auto* q = new TQuery(Form);
        q->SetDatabase(sample.Database.get());
        q->SQL()->SetText(sql);
        return Guided(name, q);
    };
    TQorDataSourceGuide* customers
        = query(QStringLiteral("Customers"), QStringLiteral("SELECT CustNo, Company, City FROM customers"));
    TQorDataSourceGuide* lines
        = query(QStringLiteral("Lines"), QStringLiteral("SELECT LineNo, Quantity, UnitPrice FROM order_lines"));
    ASSERT_TRUE(Center->UpdateVars());
    Show(Center->GetDbVar(customers, QStringLiteral("Company")), "CompanyLabel");
    // The lines keep two of their fields by hand.
    SetCreate(lines, false);
    Center->DeleteVar(Center->GetDbVar(lines, QStringLiteral("Quantity")));
    Center->DeleteVar(Center->GetDbVar(lines, QStringLiteral("UnitPrice")));
    Show(Expr("Subtitle"), "SubtitleLabel");
    Total("CompanyCount", Center->GetDbVar(customers, QStringLiteral("Company")));
    ManualDB("DBRegion", "Region");

    const TSummaryRun run = Print(QStringLiteral("vrep-summary"));
    EXPECT_EQ(run.Asked, 1);
    ASSERT_EQ(run.Shown, 1);
    ASSERT_EQ(run.Calls.size(), 1);
    const QList<TPrintedText> printed = run.Printed();
    auto find = [&](const QString& text) {
        for (const TPrintedText& t : printed)
            if (t.Text == text)
                return t;
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return TPrintedText{};
    };
    EXPECT_EQ(find(QStringLiteral("customersCompanyVar")).Weight, 700);
    EXPECT_EQ(find(QStringLiteral("customersCustNoVar")).Weight, 400);
    EXPECT_EQ(find(QStringLiteral("linesLineNoVar")).Weight, 400);
    EXPECT_EQ(find(QStringLiteral("Subtitle")).Weight, 700);
    EXPECT_EQ(find(QStringLiteral("DBRegion")).Weight, 400);
    EXPECT_EQ(find(QStringLiteral("Data Control Center Report")).Weight, 700);
    EXPECT_TRUE(find(QStringLiteral("Data Control Center Report")).Italic);
    EXPECT_EQ(run.Texts().count(AutoCreate), 1);
    // Only the two fields without a variable are listed, joined by three blanks.
    EXPECT_EQ(run.Between(UnusedCaption, TotalTitle).join(QString()), QStringLiteral("Quantity   UnitPrice"));
    EXPECT_EQ(run.Texts().first(), QStringLiteral("Page 1"));
    // Section titles on their pale green, the guide's mark on yellow.
    EXPECT_GT(Pixels(Image, qRgb(192, 220, 192)), 4 * 100);
    EXPECT_EQ(Pixels(Image, qRgb(0, 128, 0)), 0);
    EXPECT_GT(Pixels(Image, qRgb(255, 255, 0)), 100);
}

// Printing on paper shows no viewer.
TEST_F(QORVREPTest, PrintingGoesToThePrinterWithoutAViewer)
{
    // Sends the run to the fake printer, so no preview is shown, and the output is one finished
    // document of one page.
    InstallStandard();
    ToPrinter = true;
    const TSummaryRun run = Print();
    EXPECT_EQ(run.Asked, 1);
    EXPECT_EQ(run.Shown, 0);
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_TRUE(Fake->Documents()[0].Finished);
    EXPECT_EQ(Fake->Documents()[0].Pages.size(), 1u);
}

} // namespace
