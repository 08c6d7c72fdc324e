#include "output/KemFilePrinter.h"
#include "output/KemOut.h"

#include "platform/graphics/Font.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

#include "../support/PdfTools.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The "PDF file" printer writing into a temporary folder, the standard printers again afterwards.
struct TPdfFilePrinter {
    explicit TPdfFilePrinter(const QString& name) : Pdf(Dir.filePath(name))
    {
        Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
        Printer().SetPrinter(TPdfFileBackend::PrinterName, QString(), Pdf, nullptr);
    }
    ~TPdfFilePrinter() { Printer().SetBackends(TPrinter::StandardBackends()); }
    TPdfFilePrinter(const TPdfFilePrinter&) = delete;
    TPdfFilePrinter& operator=(const TPdfFilePrinter&) = delete;

    QTemporaryDir Dir;
    const QString Pdf;
};

} // namespace

// Each recorded text prints as one text object of whole words: the text reads back as
// the recorded strings, and the page holds one text block per text record.
TEST(KemFilePrinterText, PrintsEachRecordedTextAsOneTextBlockOfWholeWords)
{
    TPdfFilePrinter printer(QStringLiteral("texts.pdf"));
    const QStringList texts
        = {QStringLiteral("Customer list, page 1"), QStringLiteral("Invoice 4711 due on 31 January"),
            QStringLiteral("Straße Nº 7 – Œuvre & Co."), QStringLiteral("Total 1 234,50 €")};
    TKemOutput job;
    job.SetDestination(kdKemFile);
    job.SetPixelsPerInchX(96);
    job.SetPixelsPerInchY(96);
    job.BeginDoc();
    job.KemCanvas().Font()->SetName(QStringLiteral("Liberation Sans"));
    job.KemCanvas().Font()->SetSize(12);
    job.KemCanvas().Textout(96, 96, texts[0]);
    job.KemCanvas().Textout(96, 144, texts[1]);
    job.KemCanvas().TextRect(TRect{96, 192, 700, 220}, 96, 192, texts[2]);
    job.KemCanvas().Textout(96, 240, texts[3]);
    job.EndDoc();
    std::unique_ptr<TKemKemFile> file(job.ReleaseKemFile());
    TKemPrinter sink;
    file->SendPages(&sink, 1, 1);
    ASSERT_TRUE(sink.ExceptionText().isEmpty()) << sink.ExceptionText().toStdString();

    QStringList lines;
    for (const QString& line : PdfPageText(printer.Pdf, 1).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    EXPECT_EQ(lines, texts);
    EXPECT_EQ(PdfTextBlocks(printer.Pdf, 1), int(texts.size()));
    // Texts are placed without a transform of their own: the page's is the only one; a
    // text inside its clip rectangle sets no clip.
    const QByteArray content = PdfPageContent(printer.Pdf, 1);
    EXPECT_EQ(content.count(" cm\n"), 1);
    EXPECT_FALSE(content.contains("W n")) << content.toStdString();
}
