// Records, saves, loads and replays a long page file of typical list pages and prints
// pages per second for each step and the peak resident memory. Run it once per page
// count (the peak is per process): kem_bench_pagefile 1000; kem_bench_pagefile 10000.
#include "output/KemFile.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/TempFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Report(const char* step, int pages, qint64 ms)
{
    std::printf("%-8s %8.0f pages/s  (%lld ms)  peak RSS %ld KiB\n", step,
                ms > 0 ? pages * 1000.0 / ms : 0.0, static_cast<long long>(ms), PeakKilobytes());
}

void RecordListPage(TKemKemFile& file, TFont& body, TFont& heading, TPen& pen, TBrush& brush, int page)
{
    file.SetFont(&heading);
    file.Textout(40, 40, QStringLiteral("Customer list, page %1").arg(page));
    file.SetFont(&body);
    file.SetPen(&pen);
    file.SetBrush(&brush);
    for (int line = 0; line < 60; ++line) {
        const int y = 80 + line * 16;
        file.Textout(40, y, QStringLiteral("%1  Customer name %2").arg(page * 60 + line).arg(line));
        file.Textout(400, y, QStringLiteral("%1.00").arg(line * 37));
    }
    for (int i = 0; i < 6; ++i) {
        file.MoveTo(40, 78 + i * 160);
        file.LineTo(740, 78 + i * 160);
        file.Rectangle(30, 70 + i * 160, 750, 230 + i * 160);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (pages < 1)
        return 2;
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    TFont body, heading;
    body.SetName(QStringLiteral("Arial"));
    heading.SetName(QStringLiteral("Arial"));
    heading.SetSize(14);
    TPen pen;
    TBrush brush;
    brush.SetStyle(bsClear);

    QElapsedTimer timer;
    timer.start();
    file.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            file.NewPage();
        RecordListPage(file, body, heading, pen, brush, page);
    }
    file.EndDoc();
    Report("record", pages, timer.restart());

    const QString name = CreateTempFile(QStringLiteral("KemBench"));
    file.SaveToFile(name);
    Report("save", pages, timer.restart());

    TKemKemFile loaded;
    loaded.LoadFromFile(name);
    Report("load", pages, timer.restart());

    HDC screen = CreateCompatibleDC(nullptr);
    // A 32-bit image: a bitmap compatible with a bare memory context would be monochrome.
    QImage image(816, 1056, QImage::Format_ARGB32);
    image.fill(Qt::white);
    HBITMAP bitmap = GdiCreateBitmapFromImage(image);
    HGDIOBJ old = SelectObject(screen, bitmap);
    for (int page = 1; page <= loaded.PageCount(); ++page)
        loaded.PlayPage(screen, page);
    Report("replay", pages, timer.restart());
    SelectObject(screen, old);
    DeleteObject(bitmap);
    DeleteDC(screen);
    ::unlink(QFile::encodeName(name).constData());
    return 0;
}
