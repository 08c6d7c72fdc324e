// A report run from its Run button in the kemdesign window prints what `kemreport run`
// prints of the saved form, whatever the design session did before: earlier runs, the
// label-drop window and the data control center opened and used, closed again.
#include "tests/apps/ReportDesignFixture.h"

#include "apps/DumpCommand.h"
#include "apps/kemdesign/ReportMenu.h"
#include "designer/PAGEMAN.h"
#include "designer/QorVOpt.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {

// The text records of a page file as `kemreport dump` lists them, each with its page and
// place, without the record numbers.
QStringList TextRecords(const QString& file)
{
    QString listing;
    QString errors;
    {
        QTextStream out(&listing);
        QTextStream err(&errors);
        EXPECT_EQ(DumpCommand({file}, out, err), 0) << errors.toStdString();
    }
    static const QRegularExpression text(QStringLiteral(R"(^\d+ \d+ ((?:\w+ )*text\b.*)$)"));
    QStringList records;
    int page = 0;
    for (const QString& line : listing.split(u'\n')) {
        if (line.endsWith(QLatin1String(" page start")))
            ++page;
        else if (const auto m = text.match(line); m.hasMatch())
            records << QStringLiteral("page %1: %2").arg(page).arg(m.captured(1));
    }
    return records;
}

// The first text record in which two runs differ; "" when they print the same.
std::string Difference(const QStringList& run, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::max(run.size(), expected.size()); ++i)
        if (i >= run.size() || i >= expected.size() || run[i] != expected[i])
            return QStringLiteral("record %1 of %2: %3, where the command prints %4")
                .arg(i + 1)
                .arg(run.size())
                .arg(i < run.size() ? run[i] : QStringLiteral("nothing"))
                .arg(i < expected.size() ? expected[i] : QStringLiteral("nothing"))
                .toStdString();
    return {};
}

class ReportDesignRun : public ReportDesignPreviewTest {
protected:
    TQorReport* FirstReport() const
    {
        for (int i = 0; i < Form()->ComponentCount(); ++i)
            if (auto* report = dynamic_cast<TQorReport*>(Form()->Components(i)))
                return report;
        return nullptr;
    }

    void ClickButton(TQorReport* report, const TSpeedButton* button)
    {
        ASSERT_NE(button, nullptr);
        Click(report, QPoint(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2));
        Settle();
    }

    // The text records of what a left click on Run shows in the preview.
    QStringList RunFromTheButton(TQorReport* report, const QString& name)
    {
        Previewed.clear();
        ClickButton(report, TReportMenu::ToolbarButton(*report, QStringLiteral("Run Report")));
        EXPECT_EQ(Previewed.size(), 1u) << name.toStdString();
        if (Previewed.size() != 1 || !Previewed.front())
            return {};
        const QString file = Dir.filePath(name + QStringLiteral(".kem"));
        Previewed.front()->SaveToFile(file);
        return TextRecords(file);
    }

    // The text records of `kemreport run` of the form to a page file.
    QStringList RunByCommand(const QString& form, const QString& name)
    {
        const QString file = Dir.filePath(name + QStringLiteral(".kem"));
        const TRunResult run = KemreportRun(
            {QStringLiteral("run"), form, QStringLiteral("--to=file"), QStringLiteral("--output=") + file}, Dir.path());
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        return TextRecords(file);
    }

    QTemporaryDir Dir;
};

// Every example, beside its own copy of the sample database: the Run button prints what
// the command prints, twice in a row, after the label-drop window has listed the fields
// of the page's data source and after the data control center has been open; the form
// saved at the end still prints the same through the command.
TEST_F(ReportDesignRun, TheRunButtonPrintsWhatTheCommandPrintsInEveryStateOfTheSession)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Dir.filePath(QStringLiteral("sample.db"))));
    const QStringList examples
        = QDir(QStringLiteral(KEM_SOURCE_DIR "/examples")).entryList({QStringLiteral("*.dfm")}, QDir::Files);
    ASSERT_EQ(examples.size(), 4);
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        const QString form = Dir.filePath(example);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SOURCE_DIR "/examples/") + example, form));
        const QStringList expected = RunByCommand(form, QStringLiteral("command"));
        ASSERT_GT(expected.size(), 10);

        ASSERT_TRUE(Window->OpenFile(form));
        Watch();
        Settle();
        TQorReport* report = FirstReport();
        ASSERT_NE(report, nullptr);
        auto* design = dynamic_cast<TQorReportDesign*>(report->RepDesign());
        ASSERT_NE(design, nullptr);
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("first")), expected), "") << "the first run";
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("second")), expected), "") << "the next run";

        ClickButton(report, design->AutoLabelButton());
        auto* drop = dynamic_cast<TKemDropLabels*>(design->DropForm());
        ASSERT_NE(drop, nullptr);
        ASSERT_TRUE(drop->Visible());
        // The page's data source chosen: its fields are read and listed.
        TStrings* choices = drop->VariableSelection->Items();
        const QString source = report->Page()->DataSource()->Name();
        for (int i = 0; i < choices->Count(); ++i)
            if (choices->Strings(i).endsWith(source))
                drop->VariableSelection->SetItemIndex(i);
        ASSERT_TRUE(drop->VariableSelection->Text().endsWith(source)) << choices->Text().toStdString();
        drop->VariableSelectionChange(drop->VariableSelection);
        EXPECT_GT(drop->KemVariableList->Items()->Count(), 0);
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("fast-open")), expected), "")
            << "the drop window open";
        drop->Close();
        Settle();
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("fast-closed")), expected), "")
            << "the drop window closed";

        ClickButton(report, design->DataButton());
        auto* manager = dynamic_cast<TQorPageManager*>(report->Page()->PageManager());
        ASSERT_TRUE(manager && manager->DataControl());
        ASSERT_TRUE(manager->DataControl()->Visible());
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("data-open")), expected), "")
            << "the data control center open";
        manager->DataControl()->Close();
        Settle();
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("data-closed")), expected), "")
            << "the data control center closed";
        EXPECT_EQ(Difference(RunFromTheButton(report, QStringLiteral("again")), expected), "") << "once more";

        // Between runs the design session runs no handler: expression variables are
        // inactive again, with the names they store.
        for (int i = 0; i < Form()->ComponentCount(); ++i) {
            const auto* var = dynamic_cast<const TQorExprVar*>(Form()->Components(i));
            EXPECT_TRUE(!var || !var->Active()) << var->Name().toStdString();
        }

        const QString saved = Dir.filePath(QStringLiteral("saved-") + example);
        ASSERT_TRUE(Window->SaveFile(saved));
        EXPECT_EQ(Difference(RunByCommand(saved, QStringLiteral("saved")), expected), "") << "the form saved";
    }
}

// customer-list with its footer's handler named otherwise, or on a variable that is not
// text: the command refuses such a form, while the designer keeps what only application
// code would answer, and its Run prints the variable's name in the footer, as the surface
// shows it; the saved form keeps the name.
TEST_F(ReportDesignRun, AFooterWhoseHandlerTheRunDoesNotOfferPrintsTheVariablesName)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Dir.filePath(QStringLiteral("sample.db"))));
    QFile example(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray text = example.readAll();
    const QByteArray handler = "DataType = dtypeString\n        OnGetData = PageOfPages\n";
    ASSERT_TRUE(text.contains(handler));
    struct Case {
        const char* name;
        const char* stored;
    };
    const Case cases[] = {
        {"application code's", "DataType = dtypeString\n        OnGetData = CustomerPages\n"},
        {"on a number", "DataType = dtypeInteger\n        OnGetData = PageOfPages\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString form = Dir.filePath(QStringLiteral("handler.dfm"));
        {
            QFile out(form);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(QByteArray(text).replace(handler, c.stored));
        }
        ASSERT_TRUE(Window->OpenFile(form));
        Watch();
        Settle();
        TQorReport* report = FirstReport();
        ASSERT_NE(report, nullptr);
        const QStringList records = RunFromTheButton(report, QStringLiteral("handler"));
        ASSERT_GT(records.size(), 10);
        const int pages = report->Page()->PagesRecorded();
        ASSERT_GT(pages, 1);
        EXPECT_EQ(records.filter(QStringLiteral("\"PageOfPagesVar\"")).size(), pages)
            << records.join(u'\n').toStdString();
        EXPECT_TRUE(records.filter(QStringLiteral("Page 1")).isEmpty()) << records.join(u'\n').toStdString();

        const QString saved = Dir.filePath(QStringLiteral("saved-handler.dfm"));
        ASSERT_TRUE(Window->SaveFile(saved));
        QFile savedFile(saved);
        ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(savedFile.readAll().contains(c.stored));
    }
}

} // namespace
