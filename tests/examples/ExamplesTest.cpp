#include "apps/CommandLine.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataClasses.h"
#include "platform/ide/FormDesigner.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "tests/support/OfficeTools.h"
#include "tests/support/PdfTools.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The forms of examples/, each with the pages it makes over the sample database,
// whether every page ends in "Page n of N" (else "Page n") and texts its PDF holds:
// data from the queries and the totals.
struct TExample {
    const char* Name;
    int Pages;
    bool PageOfPages;
    std::vector<const char*> Texts;
    // Lines of its RTF as LibreOffice reads it (tab-separated, leading tabs left out),
    // each the start of a line: every line of a band on a line of its own.
    std::vector<const char*> RtfLines;
};

const TExample Examples[] = {
    {"customer-list", 2, true,
        {"Customer list", "Alpine Gear AG", "Lukas Meier", "Zürich", "+41 44 201 22 00", "30,000.00", "Tidewater Goods",
            "customer since 2016-10-08", "inactive"},
        {"Customer list", "No.\tCompany, contact and address\tPhone\tCredit limit",
            "1005\tAlpine Gear AG\t+41 44 201 22 00\t30,000.00", "Lukas Meier\tcustomer since 2019-09-01",
            "Zürich\tSwitzerland\tactive"}},
    {"orders-by-customer", 2, false,
        {"Orders by customer", "Blue Ridge Trading", "5010", "2025-03-05", "Courier", "46.25", "Customer total",
            "8,344.11", "9,970.55", "All customers", "58,787.64"},
        {"Orders by customer", "Order\tDate\tShipped by\tFreight\tAmount", "Alpine Gear AG\tZürich",
            "5015\t2025-01-21\tRoad\t20.00\t594.00", "Orders\t4\tCustomer total\t8,344.11"}},
    {"open-invoices", 5, false,
        {"Open invoices", "Invoice", "5001", "Northwind Outfitters", "Rain Jacket", "129.50", "10 %", "Ship via",
            "Freight", "Total of the lines", "1,158.25", "Invoice total", "1,189.50"},
        {"Invoice\t5004\tOrdered\t2025-01-06", "Northwind Outfitters\tOslo\tShipped\t2025-01-09",
            "Anna Berg\tNorway\tShip via\tCourier", "Line\tProduct\tQuantity\tUnit price\tDiscount\tAmount",
            "3\tHiking Boots\t4\t159.00\t0 %\t636.00", "Total of the lines\t1,158.25", "Freight\t31.25",
            "Invoice total\t1,189.50"}},
    {"customer-notes", 4, false,
        {"Customer notes", "Alpine Gear AG", "Order 5015 was placed on 2025-01-21", "No orders yet.",
            "Climbing Rope 60m at 199.00"},
        {"Alpine Gear AG\tLukas Meier\tZürich, Switzerland", "Alpine Gear AG has been a customer since 2019.",
            "Order 5015 was placed on 2025-01-21", "Order 5017 was placed on 2025-09-15",
            "Tidewater Goods\tJames Hill\tNorfolk, USA", "Order 5030 was placed on 2025-08-01"}},
};

QString ExampleForm(const TExample& example)
{
    return QStringLiteral(KEM_SOURCE_DIR "/examples/%1.dfm").arg(QLatin1String(example.Name));
}

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

struct TCommandResult {
    int Code = 0;
    QString Out;
    QString Err;
};

TCommandResult Command(const QStringList& arguments)
{
    TCommandResult result;
    QTextStream out(&result.Out), err(&result.Err);
    result.Code = RunCommandLine(arguments, out, err, true);
    out.flush();
    err.flush();
    return result;
}

// Runs the examples through the command line over the built sample database. Only the
// "PDF file" printer exists, so that no page setup depends on the machine's printers.
class ExamplesTest : public ::testing::Test {
protected:
    void SetUp() override { Printer().SetBackends({std::make_shared<TPdfFileBackend>()}); }

    TCommandResult Run(const TExample& example, const char* to, const QString& output)
    {
        return Command({QStringLiteral("run"), ExampleForm(example), QStringLiteral("--to"), QLatin1String(to),
            QStringLiteral("--output"), output, QStringLiteral("--database"), QStringLiteral(KEM_SAMPLE_DB)});
    }

    QTemporaryDir Dir;
};

// Opened and saved as the design host does it, each form is the same text: handler
// names (customer-list's OnGetData = PageOfPages) are kept though no class has them.
TEST_F(ExamplesTest, EveryFormIsTheTextTheWriterMakes)
{
    RegisterClasses({&TForm::StaticClass()});
    RegisterDataClasses();
    for (const TExample& example : Examples) {
        SCOPED_TRACE(example.Name);
        const QString text = ReadText(ExampleForm(example));
        ASSERT_FALSE(text.isEmpty());
        const std::unique_ptr<TFormDesigner> designer = TFormDesigner::FromFile(ExampleForm(example));
        EXPECT_EQ(WriteComponentText(designer->Form()), text);
    }
}

// The reviewed dump of each example's page file is in data/NAME.txt; a run that differs
// leaves its dump in the build folder (examples/NAME.txt) for review.
TEST_F(ExamplesTest, EveryExampleRunsToItsReviewedPageFile)
{
    const QString reviewDir = QStringLiteral(KEM_TEST_OUTPUT_DIR "/examples");
    for (const TExample& example : Examples) {
        SCOPED_TRACE(example.Name);
        const QString kem = Dir.filePath(QLatin1String(example.Name) + QStringLiteral(".kem"));
        const TCommandResult run = Run(example, "file", kem);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        const TCommandResult dump = Command({QStringLiteral("dump"), kem});
        ASSERT_EQ(dump.Code, 0) << dump.Err.toStdString();
        const QString golden = QStringLiteral(KEM_TEST_DATA_DIR "/%1.txt").arg(QLatin1String(example.Name));
        const QString expected = ReadText(golden);
        if (dump.Out != expected) {
            QDir().mkpath(reviewDir);
            QFile actual(reviewDir + QStringLiteral("/%1.txt").arg(QLatin1String(example.Name)));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(dump.Out.toUtf8());
            ADD_FAILURE() << "the dump differs from " << golden.toStdString() << "; this run's is in "
                          << actual.fileName().toStdString();
        }
    }
}

// The forms name the sample database by its file name alone: from any folder, the run
// finds the one of its own build.
TEST_F(ExamplesTest, EveryExampleFindsTheSampleDatabaseOfItsBuild)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });
    for (const TExample& example : Examples) {
        SCOPED_TRACE(example.Name);
        const QString kem = Dir.filePath(QLatin1String(example.Name) + QStringLiteral(".kem"));
        const TCommandResult run = Command({QStringLiteral("run"), ExampleForm(example), QStringLiteral("--output"),
            kem, QStringLiteral("--to=file")});
        EXPECT_EQ(run.Code, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QStringLiteral("%1 pages to %2\n").arg(example.Pages).arg(kem));
    }
}

// The form examples/README.md shows whole, as the reader copies it: the indented block
// from its root's "object" line to its root's "end".
QByteArray ReadmeForm()
{
    const QStringList lines = ReadText(QStringLiteral(KEM_SOURCE_DIR "/examples/README.md")).split(u'\n');
    QByteArray form;
    for (const QString& line : lines) {
        if (form.isEmpty() && !line.startsWith(QLatin1String("    object ")))
            continue;
        form += (line.isEmpty() ? line : line.mid(4)).toUtf8() + '\n';
        if (line == QLatin1String("    end"))
            break;
    }
    return form;
}

// The minimal form of examples/README.md runs with no warning, printing every customer
// with a credit limit and their total.
TEST_F(ExamplesTest, TheReadmesMinimalFormRunsCleanly)
{
    const QByteArray form = ReadmeForm();
    ASSERT_TRUE(form.endsWith("\nend\n")) << form.toStdString();
    const QString file = Dir.filePath(QStringLiteral("credit-limits.dfm"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(form);
    out.close();
    const QString pdf = Dir.filePath(QStringLiteral("credit-limits.pdf"));
    const TCommandResult run = Command({QStringLiteral("run"), file, QStringLiteral("--output"), pdf});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err.toStdString(), "") << "no warning";
    EXPECT_EQ(run.Out, QStringLiteral("1 page to %1\n").arg(pdf));
    const QString text = PdfPageText(pdf, 1);
    for (const char* expected : {"Credit limits", "Alpine Gear AG", "30000", "Tidewater Goods", "22000",
             "Total of the credit limits", "235,000.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Coral Reef Shop"))) << "no credit limit";
}

TEST_F(ExamplesTest, EveryExampleRunsToAPdfWithItsDataAndPageNumbers)
{
    for (const TExample& example : Examples) {
        SCOPED_TRACE(example.Name);
        const QString pdf = Dir.filePath(QLatin1String(example.Name) + QStringLiteral(".pdf"));
        const TCommandResult run = Run(example, "pdf", pdf);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        const QList<QSize> sheets = PdfSheetSizes(pdf);
        ASSERT_EQ(sheets.size(), example.Pages);
        for (const QSize& sheet : sheets)
            EXPECT_EQ(sheet, QSize(595, 842)); // A4 in points
        QString all;
        for (int page = 1; page <= example.Pages; ++page) {
            const QString text = PdfPageText(pdf, page);
            const QString footer = example.PageOfPages ? QStringLiteral("Page %1 of %2\n").arg(page).arg(example.Pages)
                                                       : QStringLiteral("Page %1\n").arg(page);
            EXPECT_TRUE(text.contains(footer)) << "page " << page << ":\n" << text.toStdString();
            all += text;
        }
        for (const char* expected : example.Texts)
            EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    }
}

// The RTF of each example reads as its PDF does: LibreOffice finds each line of a band
// on a line of its own, and the whole of a note's paragraphs.
TEST_F(ExamplesTest, EveryExampleRunsToAnRtfFileThatReadsLikeItsPdf)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed: the RTF files are not opened by a reader";
    for (const TExample& example : Examples) {
        SCOPED_TRACE(example.Name);
        const QString rtf = Dir.filePath(QLatin1String(example.Name) + QStringLiteral(".rtf"));
        const TCommandResult run = Run(example, "rtf", rtf);
        ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
        ExpectOfficeReads(rtf, QStringLiteral("txt:Text"), QStringLiteral("txt"), [&example](const QString& text) {
            SCOPED_TRACE(example.Name);
            ASSERT_FALSE(text.isEmpty());
            QStringList lines;
            for (const QString& line : text.split(u'\n'))
                lines << QString(line).remove(QRegularExpression(QStringLiteral("^\\t+|\\s+$")));
            for (const char* expected : example.RtfLines) {
                const QString start = QString::fromUtf8(expected);
                EXPECT_TRUE(
                    std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start); }))
                    << expected << "\n"
                    << text.toStdString();
            }
            for (const char* expected : example.Texts)
                EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
        });
    }
}

// A customer's notes that go on over a page end go on under the customer's name.
TEST_F(ExamplesTest, CustomerNotesNameTheCustomerAtTheTopOfEveryPage)
{
    const TExample& notes = Examples[3];
    ASSERT_STREQ(notes.Name, "customer-notes");
    const QString pdf = Dir.filePath(QStringLiteral("notes.pdf"));
    const TCommandResult run = Run(notes, "pdf", pdf);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QStringList customers = {"Alpine Gear AG", "Deep Blue Sports", "Nordsee Handel", "Tidewater Goods"};
    ASSERT_EQ(PdfSheetSizes(pdf).size(), customers.size());
    for (int page = 1; page <= customers.size(); ++page) {
        QStringList lines = PdfPageText(pdf, page).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3) << "page " << page;
        EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Customer notes"));
        EXPECT_TRUE(lines[1].trimmed().startsWith(customers[page - 1]))
            << "page " << page << ": " << lines[1].toStdString();
    }
}

} // namespace
