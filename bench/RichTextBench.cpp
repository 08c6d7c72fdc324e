// Paginates one unbreakable word into small rectangles, measuring and drawing each range
// as a rich-text label does, and prints characters per second: kem_bench_richtext 20000.
#include "platform/gdi/GdiDevice.h"
#include "platform/text/RichEdit.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const int length = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    QByteArray word(length, 'x');
    for (int i = 0; i < length; ++i)
        word[i] = char('a' + (i * 7) % 26);

    TRichEditText edit;
    edit.LoadRtf(word);
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    QElapsedTimer timer;
    timer.start();
    int ranges = 0;
    for (LONG from = 0; from < length; ++ranges) {
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = dc;
        fr.rc = fr.rcPage = RECT{0, 0, 2880, 1440};
        fr.chrg = {from, -1};
        const LONG next = edit.FormatRange(true, &fr);
        if (next <= from)
            return 1;
        from = next;
        GdiClearRecordedCalls(dc);
    }
    const qint64 ms = timer.elapsed();
    std::printf("%d characters in %d ranges: %.0f characters/s  (%lld ms)\n", length, ranges,
                ms > 0 ? length * 1000.0 / ms : 0.0, static_cast<long long>(ms));
    DeleteDC(dc);
    return 0;
}
