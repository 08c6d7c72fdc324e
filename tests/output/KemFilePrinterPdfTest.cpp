#include "output/KemFilePrinter.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"

#include "platform/graphics/Font.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sheet sizes of a PDF in whole points, portrait.
QList<QSize> PageSizes(const QString& file)
{
    QList<QSize> sizes;
    const QString info = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("99"), file});
    static const QRegularExpression line(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = line.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        const int a = qRound(m.captured(1).toDouble());
        const int b = qRound(m.captured(2).toDouble());
        sizes << QSize(std::min(a, b), std::max(a, b));
    }
    return sizes;
}

struct RestorePrinter {
    ~RestorePrinter() { Printer().SetBackends(TPrinter::StandardBackends()); }
};

} // namespace

TEST(KemFilePrinterReal, PrintsARecordedFileWithTwoPaperSizesIntoAPdfFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("recorded.pdf"));
    RestorePrinter restore;
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    Printer().SetPrinter(TPdfFileBackend::PrinterName, QString(), pdf, nullptr);

    const int papers[] = {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_A4};
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.SetDescription(QStringLiteral("Three pages"));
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

    TKemPrinter sink;
    job.KemFile()->SendPages(&sink, 1, 3);
    EXPECT_TRUE(sink.ExceptionText().isEmpty()) << sink.ExceptionText().toStdString();
    EXPECT_FALSE(Printer().Printing());

    EXPECT_EQ(PageSizes(pdf), QList<QSize>({QSize(595, 842), QSize(612, 792), QSize(595, 842)}));
    for (int i = 1; i <= 3; ++i) {
        const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(i),
                                                                   QStringLiteral("-l"), QString::number(i), pdf,
                                                                   QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Recorded page %1").arg(i))) << text.toStdString();
    }
}
