/*
 * Tests the report overview that the band manager prints when it gets PM_RUNOVERVIEW, and checks
 * that both the overview and the diagnostic report free the form they run on. Each test builds
 * bands, variables and labels on the fixture's page and runs the report through the fixture's
 * Calls or Texts. These answer the modal viewer and return, page by page, the drawing calls or the
 * texts drawn. Values are read by the caption they follow, using After. Row shading, tree indents
 * and connector lines are checked by matching the drawing calls themselves. Runs given a name also
 * save the page file and its first page under design-screenshots.
 */
#include "tests/designer/KemOViewFixture.h"

#include "designer/KemOView.h"
#include "designer/kemdiag.h"
#include "platform/data/DataClasses.h"
#include "platform/graphics/Colors.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class KemOView : public KemReportTest {
protected:
    // A non-empty name also saves the page file and page 1 as screenshots.
    QList<QStringList> Overview(const QString& name = {})
    {
        return Texts([this] { Manager->Perform(PM_RUNOVERVIEW, 0, 0); }, name);
    }

    // The texts that follow each occurrence of caption.
    static QStringList After(const QStringList& texts, const QString& caption)
    {
        // Takes the text after each occurrence of caption; a caption that is the last text yields
        // nothing. For example, {"Band Name","Head","Band Name","Detail"} with "Band Name" gives
        // {"Head","Detail"}.
        QStringList values;
        for (qsizetype i = 0; i + 1 < texts.size(); ++i)
            if (texts[i] == caption)
                values << texts[i + 1];
        return values;
    }
};

TEST_F(KemOView, OneDetailRecordPerBandWithItsLabelCount)
{
    // Two text labels on Detail and one shape on Foot, so the label counts in band order are
    // expected to be 0, 0, 2, 0, 1.
    AddLabel<TQorTextLabel>(Detail, "Title")->SetCaption(QStringLiteral("Hello"));
    AddLabel<TQorTextLabel>(Detail, "Subtitle", 80)->SetCaption(QStringLiteral("World"));
    AddLabel<TQorShape>(Foot, "Frame");
    const QStringList texts = All(Overview(QStringLiteral("overview-fixture")));
    EXPECT_EQ(Shown, 1);
    EXPECT_EQ(
        After(texts, QStringLiteral("Band Name")), QStringList({"Head", "PageHead", "Detail", "PageFoot", "Foot"}));
    EXPECT_EQ(After(texts, QStringLiteral("Label Count")), QStringList({"0", "0", "2", "0", "1"}));
    EXPECT_EQ(After(texts, QStringLiteral("Band Count")), QStringList({"5"}));
    // The label rows: top, left, height, width, name, colour, font, border, format, class.
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("0|80|16|60|Subtitle|")));
    EXPECT_EQ(texts.count(QStringLiteral("TQorTextLabel")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("TQorShape")), 1);
}

TEST_F(KemOView, APageWithoutBandsGivesAnEmptyOverview)
{
    // A group page with no bands; the run must not throw and must still show the viewer once.
    auto* empty = Make<TQorGrouppage>(Report, "EmptyPage");
    Manager->SetPage(empty);
    QStringList texts;
    ASSERT_NO_THROW(texts = All(Overview()));
    EXPECT_EQ(Shown, 1);
    EXPECT_FALSE(texts.contains(QStringLiteral("Band Name")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Label Count")));
}

TEST_F(KemOView, ThePageSetupFillsTheSetupBlock)
{
    TQorPageSetup* setup = Page->PageSetup();
    // The numbers come out with two decimals, so 0.125 is expected as "0.13" and 5.5 as "5.50".
    // Units is never set here, so its expected value is the one the setup starts with.
    setup->SetSize(psCustom);
    setup->SetWidth(5.5);
    setup->SetHeight(8.25);
    setup->SetTopMargin(0.75);
    setup->SetLeftMargin(0.125);
    setup->SetOrientation(TQorPaperOrientation::poLandscape);
    setup->SetDestination(destFile);
    setup->PreviewSettings()->SetZoom(kz50);
    Page->SetDescription(QStringLiteral("Customer list"));
    Guide("Customers");
    // The page's data source is set to the first entry of its data source list, and that entry's
    // name is expected after the DataSource caption.
    Page->SetDataSource(Page->DataSourceList()->front()->DataSource());
    const QStringList texts = All(Overview());
    struct Case {
        const char* caption;
        const char* value;
    };
    // The height, 8.25, is expected after the caption "X". value(0) gives an empty string when a
    // caption is missing, and the streamed caption names the row that failed.
    for (const Case& c : std::initializer_list<Case>{{"Report Description", "Customer list"}, {"Form", "Form1"},
             {"Top", "0.75"}, {"Left", "0.13"}, {"Size", "5.50"}, {"X", "8.25"}, {"Orientation", "poLandscape"},
             {"Destination", "destFile"}, {"Units", "unitInches"}, {"Zoom", "kz50"}, {"DataSource", "Customers"}})
        EXPECT_EQ(After(texts, QString::fromLatin1(c.caption)).value(0), QString::fromLatin1(c.value)) << c.caption;
}

// The class-specific pairs: the names column, then the values column, each a line a pair.
TEST_F(KemOView, EachLabelClassListsItsPropertiesAndValues)
{
    // make adds one label named "L" to the band. properties and values are the names column and
    // the values column, each run together into one string. format is the format text expected
    // before the class name, or empty when none is drawn.
    struct Case {
        const char* name;
        std::function<void(TQorBand*)> make;
        QString properties;
        QString values;
        QString format;
    };
    // A variable on Detail's level and a total over it, used by the image, variable and total
    // label cases.
    auto* var = AddVar("Amount", Detail->Updatelevel());
    auto* total = Make<TQorTotalvar>(Page, "AmountTotal");
    total->SetUpdateLevel(Detail->Updatelevel());
    total->SetVariable(var);
    // The bar code case, for example, lists BarCodeType and Variable, with the values bct2of5 and
    // "Not assigned" because no variable is set on that label.
    const std::vector<Case> cases = {
        {"shape", [&](TQorBand* b) { AddLabel<TQorShape>(b, "L")->SetShapeType(sstCircle); }, "ShapeType", "sstCircle",
            ""},
        {"line", [&](TQorBand* b) { AddLabel<TQorLine>(b, "L")->SetLineType(ltVertical); }, "LineType", "ltVertical",
            ""},
        {"bar code", [&](TQorBand* b) { AddLabel<TQorBarCodeLabel>(b, "L")->SetBarCodeType(bct2of5); },
            "BarCodeTypeVariable", "bct2of5Not assigned", ""},
        {"image", [&](TQorBand* b) { AddLabel<TQorImageLabel>(b, "L")->SetVariable(var); }, "Variable", "Amount", ""},
        {"check", [&](TQorBand* b) { AddLabel<TQorCheckLabel>(b, "L"); }, "CheckStyleVariable", "csCrossNot assigned",
            ""},
        {"variable",
            [&](TQorBand* b) {
                auto* l = AddLabel<TQorvarlabel>(b, "L");
                l->SetCaption(QStringLiteral("Cap"));
                l->DataFormat()->SetDisplayFormat(QStringLiteral("#,##0"));
                l->Lines()->Add(QStringLiteral("one"));
                l->Lines()->Add(QStringLiteral("two"));
                l->SetVariable(var);
            },
            "CaptionDisplayFormatLinesVariable", "Cap#,##0onetwoAmount", "#,##0"},
        {"variable without a format", [&](TQorBand* b) { AddLabel<TQorvarlabel>(b, "L")->SetVariable(var); },
            "Variable", "Amount", "ffGeneral 15 0"},
        {"text with three lines",
            [&](TQorBand* b) {
                AddLabel<TQorTextLabel>(b, "L")->Lines()->SetText(QStringLiteral("first\nsecond\nthird"));
            },
            "Lines", "firstsecondthird", ""},
        {"total on its band's level", [&](TQorBand* b) { AddLabel<TQorTotalvarLabel>(b, "L")->SetVariable(total); },
            "LevelTotal VariableTotalType", "AutoLevelAmountTotalttSum", "ffNumber 15 2"},
        {"total without level or variable",
            [&](TQorBand* b) {
                auto* l = AddLabel<TQorTotalvarLabel>(b, "L");
                l->SetAutoLevel(false);
                l->SetTotalType(ttMax);
            },
            "LevelTotal VariableTotalType", "UndefinedUndefinedttMax", "ffNumber 15 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case adds to the same Detail band; the label is freed at the end of the loop so
        // that the next case finds only its own "L".
        c.make(Detail);
        auto* label = dynamic_cast<TQorLabel*>(Named("L"));
        ASSERT_NE(label, nullptr);
        const QList<QStringList> pages = Overview();
        const QStringList texts = All(pages);
        // The row starts at the label's name, and its colour is the next text.
        const qsizetype row = texts.indexOf(QStringLiteral("L"));
        ASSERT_GE(row, 0);
        // Name, colour, font, border, format, class, then the pairs up to the label count.
        EXPECT_EQ(texts.value(row + 1), ColorToString(label->Color()));
        // The class name is searched from the row onwards. The texts between the colour and the
        // class name are the font, border and format columns.
        const qsizetype type = texts.indexOf(label->ClassName(), row);
        ASSERT_GT(type, row);
        QStringList columns = texts.mid(row + 2, type - row - 2);
        QStringList expected;
        // Only TV and total labels are expected to show a font name and btNone in these columns.
        if (dynamic_cast<TQorTVLabel*>(label) || dynamic_cast<TQorTotalvarLabel*>(label))
            expected << label->Font()->Name() << QStringLiteral("btNone");
        if (!c.format.isEmpty())
            expected << c.format;
        // Blank columns are drawn as empty texts; removing them leaves only the filled columns to
        // compare.
        columns.removeAll(QString());
        EXPECT_EQ(columns, expected);
        // The pairs run from after the class name to the next "Label Count". Joined together they
        // must equal properties and values joined, for example "Variable" + "Amount".
        const qsizetype end = texts.indexOf(QStringLiteral("Label Count"), type);
        EXPECT_EQ(texts.mid(type + 1, end - type - 1).join(QString()), c.properties + c.values);
        // The label is detached from its band before it is deleted.
        label->SetParent(nullptr);
        delete label;
    }
}

TEST_F(KemOView, AGroupHeaderShowsItsGroupAndTheFooterDoesNot)
{
    auto* var = AddVar("Customer", Detail->Updatelevel());
    TQorGroup* group = Group("CustomerGroup", 0);
    group->SetVariable(var);
    // The manager's lists are refreshed so that the run sees the new group's header and footer
    // bands.
    Manager->UpdateLists();
    const QStringList texts = All(Overview());
    EXPECT_EQ(After(texts, QStringLiteral("Group Name")), QStringList({"CustomerGroup"}));
    EXPECT_EQ(After(texts, QStringLiteral("Grouped On")), QStringList({"Customer"}));
    // The group line stands above its header's record.
    const qsizetype line = texts.indexOf(QStringLiteral("Group Name"));
    // The first "Band Name" after the group line must be followed by the header's name, which
    // places the group line directly above the header's record.
    EXPECT_EQ(texts.indexOf(QStringLiteral("Band Name"), line) + 1, texts.indexOf(group->Header()->Name(), line));
}

// Three label rows on each of two bands: white, silver, white, then white again.
TEST_F(KemOView, LabelRowsAlternateAndRestartWhiteOnEveryBand)
{
    // Labels Detail0 to Detail2 and PageFoot0 to PageFoot2, at lefts 0, 70 and 140.
    for (TQorBand* band : {Detail, PageFoot})
        for (int i = 0; i < 3; ++i)
            AddLabel<TQorTextLabel>(band, (band->Name() + QString::number(i)).toLatin1().constData(), 70 * i);
    const QList<QStringList> pages
        = Calls([this] { Manager->Perform(PM_RUNOVERVIEW, 0, 0); }, QStringLiteral("overview-rows"));
    // Matches silver fills across the content width from 48 to 767 and captures their top and
    // bottom.
    static const QRegularExpression fill(
        QStringLiteral("^FillRect\\(\\[48,(\\d+),767,(\\d+)\\],BRUSH\\(0,RGB\\(192,192,192\\)"));
    int silverRows = 0;
    for (const QStringList& calls : pages)
        for (const QString& call : calls)
            if (const QRegularExpressionMatch m = fill.match(call);
                m.hasMatch() && m.captured(2).toInt() - m.captured(1).toInt() >= 40)
                ++silverRows;
    EXPECT_EQ(silverRows, 2);
}

TEST_F(KemOView, SetupAndBandTreeOnlyOnTheFirstPage)
{
    // Twelve labels 20 pixels apart, enough rows to push the overview onto a second page.
    for (int i = 0; i < 12; ++i)
        AddLabel<TQorTextLabel>(Detail, QStringLiteral("Caption%1").arg(i).toLatin1().constData(), 0, 20 * i);
    const QList<QStringList> pages = Overview();
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page Setup Information")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Band Tree")));
    for (qsizetype i = 1; i < pages.size(); ++i) {
        EXPECT_FALSE(pages[i].contains(QStringLiteral("Page Setup Information"))) << i;
        EXPECT_FALSE(pages[i].contains(QStringLiteral("Band Tree"))) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Report Overview Documentation"))) << i;
    }
    EXPECT_TRUE(All(pages).contains(QStringLiteral("(Continued)")));
}

// A band record continued on a new page names its band again, "(Continued)", only where
// label rows of it follow on that page: a page the record's last part alone (its label
// count) runs onto starts with that part. Label rows of growing number move the break
// through every place in the record.
TEST_F(KemOView, AContinuedRecordRepeatsItsHeadOnlyAboveLabelRows)
{
    // Counts the pages, over all runs, where "Label Count" comes before any "Band Name" and no
    // "(Continued)" appears: pages onto which only a record's last part ran.
    int lonePart = 0;
    for (int count = 1; count <= 24; ++count) {
        SCOPED_TRACE(count);
        // Labels build up across the loop, so run count has count rows on PageFoot, at tops 20, 40
        // and so on.
        AddLabel<TQorTextLabel>(PageFoot, QStringLiteral("Row%1").arg(count).toLatin1().constData(), 0, 20 * count);
        const QList<QStringList> pages = Overview();
        for (qsizetype p = 1; p < pages.size(); ++p) {
            const QStringList& texts = pages[p];
            const qsizetype continued = texts.indexOf(QStringLiteral("(Continued)"));
            if (continued >= 0) {
                // Wherever a page shows "(Continued)", a label class name must follow it; a
                // repeated head with no label rows under it fails here.
                EXPECT_GE(texts.indexOf(QStringLiteral("TQorTextLabel"), continued), 0)
                    << "page " << p + 1 << ": " << texts.join(u'|').toStdString();
            }
            const qsizetype labelCount = texts.indexOf(QStringLiteral("Label Count"));
            const qsizetype bandName = texts.indexOf(QStringLiteral("Band Name"));
            if (labelCount >= 0 && (bandName < 0 || labelCount < bandName) && continued < 0)
                ++lonePart;
        }
        // PageFoot is the fourth band, so only the fourth count grows with the loop.
        EXPECT_EQ(After(All(pages), QStringLiteral("Label Count")),
            QStringList({"0", "0", "0", QString::number(count), "0"}));
    }
    EXPECT_GT(lonePart, 0) << "some break falls between the rows and the label count";
}

// The tree's rows: every band's name, indented 10 pixels a level, with the band
// manager's connector lines.
TEST_F(KemOView, TheBandTreeDrawsEveryBandIndentedWithItsLines)
{
    // Nests the bands: a sub band of Detail, a sub data band attached to Detail, and a sub band of
    // that data band.
    Sub("DetailSub", Detail);
    auto* data = Attach<TQorSubDataBand>("Lines", Detail);
    Sub("LinesSub", data);
    Manager->UpdateLists();
    const QList<QStringList> pages
        = Calls([this] { Manager->Perform(PM_RUNOVERVIEW, 0, 0); }, QStringLiteral("overview-tree"));
    ASSERT_FALSE(pages.isEmpty());
    // Captures the x and y of each text call, its rectangle and its text; group 1, the x, is taken
    // as the row's left.
    static const QRegularExpression row(
        QStringLiteral("^ExtTextOutW\\((\\d+),(\\d+),\\d+,\\[(\\d+),(\\d+),(\\d+),(\\d+)\\],\"([^\"]*)\""));
    QStringList names;
    QList<int> lefts;
    int lines = 0;
    bool inTree = false;
    // Reads page 1 from the "Band Tree" heading up to the first "Band Name", counting LineTo calls
    // and collecting each row's text and left.
    for (const QString& call : pages[0]) {
        if (call.contains(QLatin1String("\"Band Tree\"")))
            inTree = true;
        if (call.contains(QLatin1String("\"Band Name\"")))
            break;
        if (!inTree)
            continue;
        if (call.startsWith(QLatin1String("LineTo(")))
            ++lines;
        if (const QRegularExpressionMatch m = row.match(call); m.hasMatch()) {
            names << m.captured(7);
            lefts << m.captured(1).toInt();
        }
    }
    const std::vector<TQorBand*> rows = BandRows();
    QStringList expected;
    for (const TQorBand* band : rows)
        expected << band->BandName();
    EXPECT_EQ(names, expected);
    ASSERT_EQ(lefts.size(), qsizetype(rows.size()));
    size_t segments = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each indent is measured against the first row: a band at depth 2 must start 20 pixels to
        // the right of it.
        EXPECT_EQ(lefts[qsizetype(i)] - lefts[0], 10 * QorBandDepth(Page, rows[i]))
            << names[qsizetype(i)].toStdString();
        // The LineTo count must equal the sum of the band manager's tree segments for every row,
        // with a 700 by 20 row rectangle and a row height of 20.
        segments += QorBandTreeSegments(Page, rows, int(i), Rect(0, 0, 700, 20), 20).size();
    }
    EXPECT_EQ(lines, int(segments));
}

TEST_F(KemOView, ExampleFormsAreDocumentedBandByBand)
{
    // Registers the form and data classes so that the example forms can be loaded.
    RegisterClasses({&TForm::StaticClass()});
    RegisterDataClasses();
    for (const char* example : {"customer-list", "orders-by-customer", "open-invoices"}) {
        SCOPED_TRACE(example);
        const TExampleUnderManager opened = OpenExampleUnderManager(example);
        ASSERT_NE(opened.Page, nullptr);
        TQorGrouppage* page = opened.Page;
        TQorPageManager* manager = opened.Manager;
        const QStringList texts = All(Texts([manager] { manager->Perform(PM_RUNOVERVIEW, 0, 0); },
            QStringLiteral("overview-%1").arg(QLatin1String(example))));
        QStringList bands;
        QStringList counts;
        for (const TQorBand* band : *page->Bands()) {
            bands << band->Name();
            // A band with no label list counts as 0.
            counts << QString::number(band->Labels() ? band->Labels()->size() : 0);
        }
        // A band whose label rows go on over a page break is shown again there.
        QStringList named = After(texts, QStringLiteral("Band Name"));
        // std::unique merges neighbouring repeats: Detail, Detail from a band named again after a
        // break becomes Detail, so each band appears once, in page order.
        named.erase(std::unique(named.begin(), named.end()), named.end());
        EXPECT_EQ(named, bands);
        EXPECT_EQ(After(texts, QStringLiteral("Label Count")), counts);
        EXPECT_EQ(After(texts, QStringLiteral("Band Count")), QStringList({QString::number(bands.size())}));
        EXPECT_EQ(After(texts, QStringLiteral("DataSource")).value(0), page->DataSource()->Name());
    }
}

} // namespace

namespace {

// Counts the application's components whose class is type or derives from it.
int FormsOf(const TClassInfo& type)
{
    int count = 0;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (Application->Components(i)->InheritsFrom(type))
            ++count;
    return count;
}

// Each message runs its report on a form of its own, owned by the application while it
// runs and freed when the run ends.
TEST_F(KemOView, TheBandManagerRunsEachReportOnAFormItFrees)
{
    struct Case {
        unsigned message;
        const TClassInfo& form;
        const char* title;
    };
    // Each message, the form class its report runs on, and a title its pages must show.
    const Case cases[] = {{PM_RUNOVERVIEW, TKemOverview::StaticClass(), "Report Overview Documentation"},
        {PM_RUNDIAGNOSTIC, TKemDiagForm::StaticClass(), "Diagnostic Report"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        int whileShown = 0;
        // Counted while the viewer is shown: during the run exactly one such form must exist, and
        // none after it ends.
        OnShown = [&] { whileShown = FormsOf(c.form); };
        const QStringList texts = All(Texts([&] { Manager->Perform(c.message, 0, 0); }));
        EXPECT_EQ(Shown, 1);
        EXPECT_EQ(whileShown, 1);
        EXPECT_EQ(FormsOf(c.form), 0);
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.title)));
    }
}

} // namespace
