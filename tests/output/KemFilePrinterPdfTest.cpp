#include "output/KemFilePrinter.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"

#include "platform/graphics/Font.h"
#include "platform/printers/CupsBackend.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Streams.h"

#include "../support/PdfTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

struct RestorePrinter {
    ~RestorePrinter() { Printer().SetBackends(TPrinter::StandardBackends()); }
};

const QList<QSize> kA4LetterA4 = {QSize(595, 842), QSize(612, 792), QSize(595, 842)};

// Three pages on A4, Letter and A4, each saying which page it is, recorded with the
// printer object's current printer.
std::unique_ptr<TKemKemFile> RecordThreePages(const QString& description)
{
    const int papers[] = {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_A4};
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.SetDescription(description);
    job.SetPixelsPerInchX(96);
    job.SetPixelsPerInchY(96);
    for (int i = 0; i < 3; ++i) {
        job.KemPrinterSetup().SetPaperSize(papers[i]);
        if (i == 0)
            job.BeginDoc();
        else
            job.NewPage();
        job.KemCanvas().Font()->SetName(QStringLiteral("Liberation Sans"));
        job.KemCanvas().Font()->SetSize(20);
        job.KemCanvas().Textout(96, 96, QStringLiteral("Recorded page %1").arg(i + 1));
    }
    job.EndDoc();
    return std::unique_ptr<TKemKemFile>(job.ReleaseKemFile());
}

void Print(TKemKemFile& file)
{
    TKemPrinter sink;
    file.SendPages(&sink, 1, 3);
    EXPECT_TRUE(sink.ExceptionText().isEmpty()) << sink.ExceptionText().toStdString();
    EXPECT_FALSE(Printer().Printing());
}

// The files cups-pdf wrote for the jobs of one title, in job order.
QStringList CupsPdfFiles(const QDir& folder, const QString& title)
{
    QStringList files = folder.entryList({title + QStringLiteral("*.pdf")}, QDir::Files);
    static const QRegularExpression jobNumber(QStringLiteral("(\\d+)\\.pdf$"));
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        return jobNumber.match(a).captured(1).toInt() < jobNumber.match(b).captured(1).toInt();
    });
    return files;
}

} // namespace

TEST(KemFilePrinterReal, PrintsARecordedFileWithTwoPaperSizesIntoAPdfFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recorded.pdf"));
    RestorePrinter restore;
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    Printer().SetPrinter(TPdfFileBackend::PrinterName, QString(), pdf, nullptr);

    auto file = RecordThreePages(QStringLiteral("Three pages"));
    Print(*file);

    EXPECT_EQ(PdfSheetSizes(pdf), kA4LetterA4);
    for (int i = 1; i <= 3; ++i) {
        const QString text = PdfPageText(pdf, i);
        EXPECT_TRUE(text.contains(QStringLiteral("Recorded page %1").arg(i))) << text.toStdString();
    }
}

// Pages whose records state only their paper code and orientation, as a document
// recorded without choosing its paper has them, loaded from the saved file.
std::unique_ptr<TKemKemFile> SavedAndLoaded(
    const std::vector<std::pair<int, int>>& sheets, const QString& description = QString())
{
    TKemKemFile recorded;
    recorded.SetDescription(description);
    recorded.SetPixelsPerInchX(96);
    recorded.SetPixelsPerInchY(96);
    for (size_t i = 0; i < sheets.size(); ++i) {
        TKemPrinterSetup& setup = recorded.KemPrinterSetup();
        setup.SetPaperSize(sheets[i].first);
        setup.SetOrientation(sheets[i].second);
        setup.ClearSettings();
        if (i == 0)
            recorded.BeginDoc();
        else
            recorded.NewPage();
    }
    recorded.EndDoc();
    TBytesStream saved;
    recorded.SaveToStream(saved);
    saved.SetPosition(0);
    auto loaded = std::make_unique<TKemKemFile>();
    loaded->LoadFromStream(saved);
    return loaded;
}

// The sheets of a PDF file as they lie: landscape ones wider than high.
QList<QSize> LyingSheetSizes(const QString& file)
{
    QList<QSize> sizes;
    const QString info = PdfToolOutput(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100"), file});
    static const QRegularExpression line(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes << QSize(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

TEST(KemFilePrinterReal, EveryPagePrintsOnThePaperAndOrientationItsRecordStates)
{
    QTemporaryDir dir;
    RestorePrinter restore;
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    struct Case {
        std::vector<std::pair<int, int>> Sheets; // paper code, orientation
        QList<QSize> Expected;                   // points
        QSize Page;                              // the loaded file's page in its pixels
    };
    const Case cases[] = {
        {{{DMPAPER_LETTER, 1}, {DMPAPER_LETTER, 1}}, {QSize(612, 792), QSize(612, 792)}, QSize(816, 1056)},
        {{{DMPAPER_A4, 1}, {DMPAPER_LETTER, 2}}, {QSize(595, 842), QSize(792, 612)}, QSize(794, 1123)},
        {{{DMPAPER_A4, 2}, {DMPAPER_LEGAL, 1}}, {QSize(842, 595), QSize(612, 1008)}, QSize(1123, 794)},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString pdf = dir.filePath(QStringLiteral("sheets%1.pdf").arg(++n));
        Printer().SetPrinter(TPdfFileBackend::PrinterName, QString(), pdf, nullptr);
        auto file = SavedAndLoaded(c.Sheets);
        EXPECT_EQ(QSize(file->PageWidth(), file->PageHeight()), c.Page) << "case " << n;
        TKemPrinter sink;
        file->SendPages(&sink, 1, file->PageCount());
        EXPECT_EQ(LyingSheetSizes(pdf), c.Expected) << "case " << n;
    }
}

// The queue takes a run of sheets with the same options as one job and writes a file
// for each job: here A4, Letter and A4 again.
class KemFilePrinterCups : public testing::Test {
protected:
    void SetUp() override
    {
        auto cups = std::make_shared<TCupsBackend>();
        if (!cups->PrinterNames().contains(QStringLiteral("cups-pdf"))) {
            if (qgetenv("CI") == "true")
                FAIL() << "the cups-pdf queue is missing";
            GTEST_SKIP() << "no cups-pdf queue";
        }
        OutDir = qEnvironmentVariable("KEM_CUPS_PDF_DIR");
        if (OutDir.isEmpty())
            OutDir = QDir::home().filePath(QStringLiteral("PDF"));
        Printer().SetBackends({cups});
        Printer().SetPrinter(QStringLiteral("cups-pdf"), QString(), QString(), nullptr);
    }

    // A title no earlier job has.
    static QString NewTitle() { return QStringLiteral("kemfile%1").arg(QDateTime::currentMSecsSinceEpoch()); }

    // The files the queue wrote for the jobs of title, once count of them are complete.
    QStringList WrittenFiles(const QString& title, int count)
    {
        QStringList files;
        for (int i = 0; i < 600 && files.size() < count; ++i) {
            QThread::msleep(100);
            files = CupsPdfFiles(QDir(OutDir), title);
        }
        EXPECT_EQ(files.size(), count) << "in " << OutDir.toStdString();
        for (const QString& name : files)
            EXPECT_TRUE(WaitForWrittenPdf(QDir(OutDir).filePath(name))) << name.toStdString();
        return files;
    }

    RestorePrinter Restore;
    QString OutDir;
};

TEST_F(KemFilePrinterCups, PrintsARecordedFileWithTwoPaperSizesThroughTheCupsPdfQueue)
{
    const QString title = NewTitle();
    auto file = RecordThreePages(title);
    Print(*file);

    const QStringList files = WrittenFiles(title, 3);
    ASSERT_EQ(files.size(), 3);
    const QString outDir = OutDir;
    QList<QSize> sizes;
    for (const QString& name : files) {
        const QString path = QDir(outDir).filePath(name);
        const QList<QSize> sheets = PdfSheetSizes(path);
        EXPECT_EQ(sheets.size(), 1) << name.toStdString();
        sizes += sheets;
    }
    EXPECT_EQ(sizes, kA4LetterA4);
    // The queue re-encodes the glyphs, so the words cannot be read back; each page still
    // holds its line.
    for (const QString& name : files) {
        const QString path = QDir(outDir).filePath(name);
        EXPECT_FALSE(PdfPageText(path, 1).trimmed().isEmpty()) << name.toStdString();
        QFile::remove(path);
    }
}

// A Letter document whose records state only the paper code prints on Letter, although
// the queue's own paper is A4.
TEST_F(KemFilePrinterCups, ALetterDocumentPrintsOnLetter)
{
    const QString title = NewTitle();
    auto file = SavedAndLoaded({{DMPAPER_LETTER, 1}, {DMPAPER_LETTER, 1}}, title);
    Print(*file);
    const QStringList files = WrittenFiles(title, 1);
    ASSERT_EQ(files.size(), 1);
    const QString path = QDir(OutDir).filePath(files[0]);
    EXPECT_EQ(PdfSheetSizes(path), QList<QSize>({QSize(612, 792), QSize(612, 792)}));
    QFile::remove(path);
}
