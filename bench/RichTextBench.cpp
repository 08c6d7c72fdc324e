// Lays out one unbreakable word as a rich-text label does and prints characters per second
// beside what Qt's own text layout costs for the same text in the same font and width:
// laid out as one range in one tall rectangle, and paginated into ranges of one inch, each
// measured and drawn onto an image, as a label spread over pages does; Qt's QTextLayout
// breaks the same word into lines of the same width. kem_bench_richtext 20000.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/text/RichEdit.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QTextLayout>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <time.h>

namespace {

constexpr LONG WidthTwips = 2880; // two inches
constexpr int Dpi = 96;

// Timed by the thread's processor time: on a busy machine steadier than the clock.
qint64 CpuNanoseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double CharactersPerSecond(int length, const std::function<bool()>& run, qint64& ns)
{
    const qint64 start = CpuNanoseconds();
    if (!run())
        return -1;
    ns = CpuNanoseconds() - start;
    return ns > 0 ? length * 1e9 / double(ns) : 0;
}

void Row(const char* what, double perSecond, qint64 ns, double qt)
{
    std::printf("%-24s %12.0f characters/s %9.1f ms", what, perSecond, ns / 1e6);
    if (qt > 0)
        std::printf("  %6.2fx Qt's cost", qt / perSecond);
    std::printf("\n");
}

} // namespace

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
    HDC dc = CreateCompatibleDC(nullptr);
    QImage image(WidthTwips * Dpi / 1440, Dpi, QImage::Format_RGB32);
    image.fill(Qt::white);
    HBITMAP bitmap = GdiCreateBitmapFromImage(image);
    HGDIOBJ old = SelectObject(dc, bitmap);
    auto formatRange = [&](bool render, LONG from, LONG height) {
        FORMATRANGE fr;
        fr.hdc = fr.hdcTarget = dc;
        fr.rc = fr.rcPage = RECT{0, 0, WidthTwips, height};
        fr.chrg = {from, -1};
        return edit.FormatRange(render, &fr);
    };
    auto qtLayout = [&] {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(12 * Dpi / 72);
        QTextLayout layout(QString::fromLatin1(word), font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(WidthTwips * Dpi / 1440.0);
        layout.endLayout();
        return layout.lineCount() > 0;
    };
    // Fonts and glyphs are loaded once before anything is timed.
    qtLayout();
    formatRange(true, 0, 1440);

    qint64 qtNs = 0, rangesNs = 0, wholeNs = 0;
    int ranges = 0;
    const double qt = CharactersPerSecond(length, qtLayout, qtNs);
    const double whole = CharactersPerSecond(
        length, [&] { return formatRange(false, 0, 0x7FFFFFF) >= length; }, wholeNs);
    const double paginated = CharactersPerSecond(
        length,
        [&] {
            for (LONG from = 0; from < length; ++ranges) {
                const LONG next = formatRange(true, from, 1440);
                if (next <= from)
                    return false;
                from = next;
            }
            return true;
        },
        rangesNs);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    if (paginated < 0 || whole < 0)
        return 1;

    std::printf("%d characters of one word, %d ranges of one inch\n", length, ranges);
    Row("Qt text layout", qt, qtNs, 0);
    Row("rich text, one range", whole, wholeNs, qt);
    Row("rich text, drawn ranges", paginated, rangesNs, qt);
    return 0;
}
