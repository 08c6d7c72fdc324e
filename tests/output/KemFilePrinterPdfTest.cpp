#include "output/KemFilePrinter.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"

#include "platform/graphics/Font.h"
#include "platform/printers/CupsBackend.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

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

// The queue takes a run of sheets with the same options as one job and writes a file
// for each job: here A4, Letter and A4 again.
TEST(KemFilePrinterCups, PrintsARecordedFileWithTwoPaperSizesThroughTheCupsPdfQueue)
{
    auto cups = std::make_shared<TCupsBackend>();
    if (!cups->PrinterNames().contains(QStringLiteral("cups-pdf"))) {
        if (qgetenv("CI") == "true")
            FAIL() << "the cups-pdf queue is missing";
        GTEST_SKIP() << "no cups-pdf queue";
    }
    QString outDir = qEnvironmentVariable("KEM_CUPS_PDF_DIR");
    if (outDir.isEmpty())
        outDir = QDir::home().filePath(QStringLiteral("PDF"));
    RestorePrinter restore;
    Printer().SetBackends({cups});
    Printer().SetPrinter(QStringLiteral("cups-pdf"), QString(), QString(), nullptr);

    const QString title = QStringLiteral("kemfile%1").arg(QDateTime::currentMSecsSinceEpoch());
    auto file = RecordThreePages(title);
    Print(*file);

    QStringList files;
    for (int i = 0; i < 600 && files.size() < 3; ++i) {
        QThread::msleep(100);
        files = CupsPdfFiles(QDir(outDir), title);
    }
    ASSERT_EQ(files.size(), 3) << "in " << outDir.toStdString();
    for (const QString& name : files)
        ASSERT_TRUE(WaitForWrittenPdf(QDir(outDir).filePath(name))) << name.toStdString();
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
