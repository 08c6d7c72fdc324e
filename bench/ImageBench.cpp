// Pictures that cost what they show: a 4 096 x 4 096 PNG in a 100 x 20 image label run to
// PDF (once and in twelve labels), and page files holding a run-length bitmap of 8 192 x
// 8 192 and of 16 384 x 16 384 pixels in a few bytes, dumped and printed to PDF. Each step
// runs the command in a process of its own on the off-screen platform, so that nothing
// one step decoded is there for the next. Printed for each step: its exit code, the
// processor and clock seconds, the step's own peak resident memory, the size of the file
// it writes and the first line of its messages.
// Usage: kem_bench_images
#include "apps/CommandLine.h"
#include "bench/BenchMeasure.h"
#include "output/KemFile.h"
#include "platform/app/GuiApplication.h"
#include "platform/app/HeapSettings.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A picture that compresses as a scanned form does: large plain areas, some lines.
QByteArray BigPng()
{
    QImage image(4096, 4096, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 8));
    for (int i = 0; i < 4096; i += 256) {
        painter.drawLine(0, i, 4095, i);
        painter.drawLine(i, 0, i, 4095);
    }
    painter.fillRect(512, 512, 1024, 512, QColor(200, 30, 30));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QByteArray ImageLabel(int index, const QByteArray& pictureData)
{
    QByteArray hex = pictureData.toHex().toUpper();
    QByteArray lines;
    for (qsizetype at = 0; at < hex.size(); at += 64)
        lines += "\n            " + hex.mid(at, 64);
    return QStringLiteral("        object Picture%1: TQorImageLabel\n"
                          "          Left = %2\n"
                          "          Top = %3\n"
                          "          Width = 100\n"
                          "          Height = 20\n")
               .arg(index)
               .arg(8 + (index % 4) * 120)
               .arg(8 + (index / 4) * 30)
               .toLatin1()
        + "          Picture.Data = {" + lines + "}\n        end\n";
}

// A form of one page whose page head holds the labels, over a query of one row in the
// SQLite database file given (an empty file is an empty database).
QByteArray PictureForm(int labels, const QByteArray& png, const QString& database)
{
    const QByteArray data = QByteArray(1, char(9)) + "TPngImage" + png;
    QByteArray body;
    for (int i = 0; i < labels; ++i)
        body += ImageLabel(i, data);
    return "object BenchPictures: TForm\n"
           "  PixelsPerInch = 96\n"
           "  object BenchDb: TDatabase\n"
           "    DatabaseName = '"
        + database.toUtf8()
        + "'\n"
          "  end\n"
          "  object Rows: TQuery\n"
          "    Database = BenchDb\n"
          "    SQL.Strings = (\n"
          "      'SELECT 1 AS One')\n"
          "  end\n"
          "  object RowsSource: TDataSource\n"
          "    DataSet = Rows\n"
          "  end\n"
          "  object PictureReport: TQorReport\n"
          "    Visible = False\n"
          "    SuppressStatus = True\n"
          "    PixelsPerInch = 96\n"
          "    object PicturePage: TQorGrouppage\n"
          "      Width = 864\n"
          "      Height = 400\n"
          "      PageSetup.Size = psA4\n"
          "      PageSetup.Height = 11.692913385826772\n"
          "      PageSetup.Width = 8.267716535433072\n"
          "      PageHead = PageHead\n"
          "      DataSource = RowsSource\n"
          "      object PageHead: TQorBand\n"
          "        Width = 698\n"
          "        Height = 120\n"
          "        Updatelevel = PageHeadLevel\n"
        + body
        + "      end\n"
          "      object PageHeadLevel: TQorLevel\n"
          "      end\n"
          "    end\n"
          "  end\n"
          "end\n";
}

void Put16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
void Put32(QByteArray& out, quint32 v)
{
    Put16(out, quint16(v & 0xFFFF));
    Put16(out, quint16(v >> 16));
}

// A BMP file of side x side pixels in 8-bit run-length form: two short red runs, the
// rest skipped.
QByteArray RunLengthBmp(int side)
{
    const QByteArray bits = QByteArray::fromHex("0A01"
                                                "0000"
                                                "0A01"
                                                "0001");
    QByteArray info;
    Put32(info, 40);
    Put32(info, quint32(side));
    Put32(info, quint32(side));
    Put16(info, 1);
    Put16(info, 8);
    Put32(info, 1); // BI_RLE8
    Put32(info, quint32(bits.size()));
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, 2);
    Put32(info, 0);
    Put32(info, 0x00FFFFFF);
    Put32(info, 0x00FF0000);
    QByteArray file("BM");
    Put32(file, quint32(14 + info.size() + bits.size()));
    Put32(file, 0);
    Put32(file, quint32(14 + info.size()));
    return file + info + bits;
}

void WritePageFile(const QString& name, const QByteArray& bmp)
{
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    TBytesStream data(bmp);
    file.StretchDrawBitmap(Rect(48, 48, 148, 68), data);
    file.EndDoc();
    file.SaveToFile(name);
}

// One step: a kemreport command line over the files of the folder, and the file it writes.
struct TStep {
    QString Name;
    QStringList Arguments;
    QString Output;
};

std::vector<TStep> Steps(const QDir& dir)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString kem = dir.filePath(QStringLiteral("out.kem"));
    const QString one = dir.filePath(QStringLiteral("one.dfm"));
    const QString twelve = dir.filePath(QStringLiteral("twelve.dfm"));
    const QString to = QStringLiteral("--to");
    const QString output = QStringLiteral("--output");
    const QString run = QStringLiteral("run");
    const QString print = QStringLiteral("print");
    std::vector<TStep> steps = {
        {QStringLiteral("one label, run --to pdf"), {run, one, to, QStringLiteral("pdf"), output, pdf}, pdf},
        {QStringLiteral("twelve labels, run --to pdf"), {run, twelve, to, QStringLiteral("pdf"), output, pdf}, pdf},
        {QStringLiteral("one label, run --to file"), {run, one, to, QStringLiteral("file"), output, kem}, kem},
        {QStringLiteral("print of that page file"), {print, kem, output, pdf}, pdf},
    };
    for (int side : {8192, 16384}) {
        const QString file = dir.filePath(QStringLiteral("rle%1.kem").arg(side));
        const QString bitmap = QStringLiteral("bitmap of %1").arg(side);
        steps.push_back({bitmap + QStringLiteral(", dump"), {QStringLiteral("dump"), file}, QString()});
        steps.push_back({bitmap + QStringLiteral(", print --output pdf"), {print, file, output, pdf}, pdf});
    }
    return steps;
}

// Runs a step in this process and prints its line.
int RunStep(const TStep& step)
{
    QString said;
    QString none;
    QTextStream out(&none);
    QTextStream err(&said);
    if (!step.Output.isEmpty())
        QFile::remove(step.Output);
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    const double cpu = CpuSeconds();
    const int code = RunCommandLine(step.Arguments, out, err, true, false);
    const double cpuSeconds = CpuSeconds() - cpu;
    const double wall = clock.elapsed() / 1000.0;
    const double peak = PeakMiB();
    err.flush();
    const QString message = said.section(u'\n', 0, 0);
    std::printf("%-36s exit %d  %6.2f s cpu  %6.2f s  %8.1f MiB  %10lld bytes  %s\n", qPrintable(step.Name), code,
        cpuSeconds, wall, peak, step.Output.isEmpty() ? 0LL : QFileInfo(step.Output).size(), qPrintable(message));
    std::fflush(stdout);
    return 0;
}

// Writes the forms and page files the steps read.
bool Prepare(const QDir& dir)
{
    const QString database = dir.filePath(QStringLiteral("empty.db"));
    if (QFile empty(database); !empty.open(QIODevice::WriteOnly))
        return false;
    const QByteArray png = BigPng();
    std::printf("PNG of 4096 x 4096 pixels: %lld bytes\n", qint64(png.size()));
    for (const auto& [name, labels] : {std::pair{"one.dfm", 1}, std::pair{"twelve.dfm", 12}}) {
        QFile form(dir.filePath(QLatin1String(name)));
        if (!form.open(QIODevice::WriteOnly) || form.write(PictureForm(labels, png, database)) < 0)
            return false;
    }
    for (int side : {8192, 16384}) {
        const QByteArray bmp = RunLengthBmp(side);
        const QString file = dir.filePath(QStringLiteral("rle%1.kem").arg(side));
        WritePageFile(file, bmp);
        std::printf("run-length bitmap of %d x %d pixels: %lld bytes in a page file of %lld bytes\n", side, side,
            qint64(bmp.size()), QFileInfo(file).size());
    }
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeap(); // as kemreport does
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TGuiApplication app(argc, argv);
    // A child runs the step it is given over the folder given.
    if (argc == 3) {
        const std::vector<TStep> steps = Steps(QDir(QString::fromLocal8Bit(argv[2])));
        const int step = std::atoi(argv[1]);
        return step >= 0 && step < int(steps.size()) ? RunStep(steps[std::size_t(step)]) : 1;
    }
    QTemporaryDir dir;
    if (!dir.isValid() || !Prepare(QDir(dir.path())))
        return 1;
    const std::size_t count = Steps(QDir(dir.path())).size();
    for (std::size_t step = 0; step < count; ++step) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::number(step), dir.path()});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            return 1;
    }
    return 0;
}
