// Output speed on typical list pages, side by side at 200, 2 000 and 20 000 pages (or the
// page counts given as arguments): recording a page file, loading and replaying it onto a
// 96-dpi image, printing it through the "PDF file" printer, and a plain QPdfWriter and
// QPainter loop drawing the same text, lines and boxes at the same places. For each step:
// pages per second by the clock and by processor time, each with its ratio to the plain
// loop, the step's own peak resident memory and the size of the file it writes.
#include "bench/BenchMeasure.h"
#include "output/KemFile.h"
#include "output/KemUtilFile.h"

#include "platform/app/HeapSettings.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/TempFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

// The page: a header, 50 rows of 4 columns with a rule under every tenth row, boxes
// around the blocks of rows and a footer. Coordinates in 96-dpi pixels.
constexpr int Dpi = 96;
constexpr int Rows = 50;
constexpr int RowHeight = 18;
constexpr int Top = 96;
constexpr int Columns[] = {48, 120, 420, 600};
constexpr int BodyPoints = 10;
constexpr int HeadingPoints = 14;

QString Header(int page) { return QStringLiteral("Customer list, page %1").arg(page); }
QString Footer(int page, int pages)
{
    return QStringLiteral("Printed by the benchmark - page %1 of %2").arg(page).arg(pages);
}

QString Cell(int page, int row, int column)
{
    const int id = page * Rows + row;
    switch (column) {
    case 0: return QString::number(id);
    case 1: return QStringLiteral("Customer name %1").arg(id % 997);
    case 2: return QStringLiteral("%1 Main Street").arg(id % 313);
    default: return QStringLiteral("%1.%2").arg(id % 9973).arg(id % 100, 2, 10, QLatin1Char('0'));
    }
}

// Visits a page's drawing in order: text(x, y, string, heading), line(x1, y1, x2, y2),
// box(x1, y1, x2, y2).
struct TPageVisitor {
    std::function<void(int, int, const QString&, bool)> Text;
    std::function<void(int, int, int, int)> Line;
    std::function<void(int, int, int, int)> Box;
};

void VisitPage(const TPageVisitor& v, int page, int pages)
{
    v.Text(48, 40, Header(page), true);
    for (int row = 0; row < Rows; ++row) {
        const int y = Top + row * RowHeight;
        for (int column = 0; column < 4; ++column)
            v.Text(Columns[column], y, Cell(page, row, column), false);
        if (row % 10 == 9)
            v.Line(48, y + RowHeight - 2, 760, y + RowHeight - 2);
    }
    for (int block = 0; block < Rows / 10; ++block)
        v.Box(40, Top - 4 + block * 10 * RowHeight, 768, Top - 4 + (block + 1) * 10 * RowHeight);
    v.Text(48, Top + Rows * RowHeight + 16, Footer(page, pages), false);
}

struct TResult {
    double PagesPerSecond = 0;
    double PagesPerCpuSecond = 0;
    double Peak = 0;
    double FileMiB = 0;
};

TResult Measure(int pages, const std::function<void()>& step, const QString& output = {})
{
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    step();
    const double cpuSeconds = CpuSeconds() - cpu;
    const qint64 ns = timer.nsecsElapsed();
    TResult result;
    result.PagesPerSecond = ns > 0 ? pages * 1e9 / double(ns) : 0;
    result.PagesPerCpuSecond = cpuSeconds > 0 ? pages / cpuSeconds : 0;
    result.Peak = PeakMiB();
    if (!output.isEmpty())
        result.FileMiB = QFileInfo(output).size() / 1048576.0;
    return result;
}

void Record(int pages, const QString& name)
{
    TKemKemFile file;
    file.SetPixelsPerInchX(Dpi);
    file.SetPixelsPerInchY(Dpi);
    TFont body, heading;
    body.SetName(QStringLiteral("Arial"));
    body.SetSize(BodyPoints);
    heading.SetName(QStringLiteral("Arial"));
    heading.SetSize(HeadingPoints);
    heading.SetStyle({fsBold});
    TPen pen;
    TBrush brush;
    brush.SetStyle(bsClear);
    TPageVisitor visitor;
    TFont* current = nullptr;
    visitor.Text = [&](int x, int y, const QString& text, bool isHeading) {
        TFont* wanted = isHeading ? &heading : &body;
        if (wanted != current)
            file.SetFont(current = wanted);
        file.Textout(x, y, text);
    };
    visitor.Line = [&](int x1, int y1, int x2, int y2) {
        file.MoveTo(x1, y1);
        file.LineTo(x2, y2);
    };
    visitor.Box = [&](int x1, int y1, int x2, int y2) { file.Rectangle(x1, y1, x2, y2); };
    file.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            file.NewPage();
        current = nullptr;
        file.SetPen(&pen);
        file.SetBrush(&brush);
        VisitPage(visitor, page, pages);
    }
    file.EndDoc();
    file.SaveToFile(name);
}

void Replay(const QString& name)
{
    TKemKemFile loaded;
    loaded.LoadFromFile(name);
    HDC dc = CreateCompatibleDC(nullptr);
    // A 32-bit image: a bitmap compatible with a bare memory context would be monochrome.
    QImage image(816, 1123, QImage::Format_ARGB32);
    image.fill(Qt::white);
    HBITMAP bitmap = GdiCreateBitmapFromImage(image);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int page = 1; page <= loaded.PageCount(); ++page)
        loaded.PlayPage(dc, page);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void PrintToPdf(const QString& name, const QString& pdf)
{
    Printer().SetPrinter(TPdfFileBackend::PrinterName, QString(), pdf, nullptr);
    KemFilePrint(name);
}

// What a program drawing with Qt alone writes: the same A4 sheets at 600 dpi.
void PlainLoop(int pages, const QString& pdf)
{
    constexpr int Resolution = 600;
    QPdfWriter writer(pdf);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    auto scaled = [](int v) { return v * Resolution / Dpi; };
    QFont body(QStringLiteral("Arial")), heading(QStringLiteral("Arial"));
    body.setPixelSize(BodyPoints * Resolution / 72);
    heading.setPixelSize(HeadingPoints * Resolution / 72);
    heading.setBold(true);
    const double bodyAscent = QFontMetricsF(body).ascent();
    const double headingAscent = QFontMetricsF(heading).ascent();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    TPageVisitor visitor;
    visitor.Text = [&](int x, int y, const QString& text, bool isHeading) {
        painter.setFont(isHeading ? heading : body);
        painter.drawText(QPointF(scaled(x), scaled(y) + (isHeading ? headingAscent : bodyAscent)), text);
    };
    visitor.Line
        = [&](int x1, int y1, int x2, int y2) { painter.drawLine(scaled(x1), scaled(y1), scaled(x2), scaled(y2)); };
    visitor.Box = [&](int x1, int y1, int x2, int y2) {
        painter.drawRect(scaled(x1), scaled(y1), scaled(x2 - x1), scaled(y2 - y1));
    };
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        VisitPage(visitor, page, pages);
    }
    painter.end();
}

void Row(int pages, const char* step, const TResult& r, const TResult& plain)
{
    std::printf("%7d  %-14s %9.0f %8.2fx %9.0f %8.2fx %9.1f", pages, step, r.PagesPerSecond,
        plain.PagesPerSecond > 0 ? r.PagesPerSecond / plain.PagesPerSecond : 0.0, r.PagesPerCpuSecond,
        plain.PagesPerCpuSecond > 0 ? r.PagesPerCpuSecond / plain.PagesPerCpuSecond : 0.0, r.Peak);
    if (r.FileMiB > 0)
        std::printf(" %9.2f", r.FileMiB);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeap(); // as kemreport does
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const std::vector<int> counts = CountArguments(argc, argv, {200, 2000, 20000});
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});

    std::printf("%7s  %-14s %9s %9s %9s %9s %9s %9s\n", "pages", "step", "pages/s", "x plain", "cpu p/s", "x plain",
        "peak MiB", "file MiB");
    for (int pages : counts) {
        const QString name = CreateTempFile(QStringLiteral("KemBench"));
        const QString pdf = name + QStringLiteral(".pdf");
        const QString plainPdf = name + QStringLiteral("-plain.pdf");
        const TResult plain = Measure(
            pages, [&] { PlainLoop(pages, plainPdf); }, plainPdf);
        const TResult record = Measure(
            pages, [&] { Record(pages, name); }, name);
        const TResult replay = Measure(pages, [&] { Replay(name); });
        const TResult print = Measure(
            pages, [&] { PrintToPdf(name, pdf); }, pdf);
        Row(pages, "record", record, plain);
        Row(pages, "load+replay", replay, plain);
        Row(pages, "print PDF", print, plain);
        Row(pages, "plain Qt PDF", plain, plain);
        std::printf("%7s  PDF size against the plain loop: %.2fx\n", "",
            plain.FileMiB > 0 ? print.FileMiB / plain.FileMiB : 0.0);
        for (const QString& file : {name, pdf, plainPdf})
            ::unlink(QFile::encodeName(file).constData());
    }
    return 0;
}
