#include "output/KemFile.h"
#include "output/KemRtfP.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Streams.h"
#include "tests/support/ImageDC.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QByteArray RichText = "{\\rtf1{\\fonttbl{\\f0\\fswiss Liberation Sans;}}\\f0\\fs24 first line\\par second line}";

// A page file at 96 pixels per inch, saved and loaded again, so replay reads what a file holds.
struct TLoaded {
    TKemFiler Filer;
    TKemKemFile& File() { return *static_cast<TKemKemFile*>(Filer.KemFile()); }
};

template <class Draw>
void Record(TLoaded& loaded, Draw draw)
{
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    draw(file);
    file.EndDoc();
    TBytesStream saved;
    file.SaveToStream(saved);
    saved.SetPosition(0);
    loaded.Filer.LoadFromStream(saved);
}

void TextFont(TFont& font)
{
    font.SetName(QStringLiteral("Liberation Sans"));
    font.SetSize(12);
    font.SetColor(clBlack);
}

// Whether every call of part stands in calls, in order and side by side. Object selections
// are left out: the drawer restores whatever font the context held before.
bool ContainsRun(QStringList calls, QStringList part)
{
    const QRegularExpression select(QStringLiteral("^SelectObject"));
    calls.removeIf([&](const QString& c) { return select.match(c).hasMatch(); });
    part.removeIf([&](const QString& c) { return select.match(c).hasMatch(); });
    for (qsizetype at = 0; at + part.size() <= calls.size(); ++at)
        if (calls.mid(at, part.size()) == part)
            return true;
    return false;
}

// Rich text replays through the rich-text drawer on the target context, scaled to its
// resolution: the same calls as the drawer gives when it draws the scaled rectangle itself.
TEST(KemFilePlay, RichTextDrawsLikeTheDrawerAtTheDeviceResolution)
{
    for (const bool setDefault : {false, true}) {
        TLoaded loaded;
        TFont font;
        TextFont(font);
        Record(loaded, [&](TKemKemFile& file) {
            file.SetFont(&font);
            TBytesStream rtf(RichText);
            file.RtfDraw(Rect(96, 96, 480, 288), rtf, 0, -1, setDefault);
        });

        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = 192;
        info.Width = 1632;
        info.Height = 2112;
        info.Technology = DT_RASPRINTER;
        HDC replay = GdiCreateRecordingDC(info, true);
        loaded.File().PlayPage(replay, 1);

        HDC direct = GdiCreateRecordingDC(info, true);
        TKemRtfDraw drawer;
        drawer.SetFont(&font);
        drawer.SetDefaultFont = setDefault;
        drawer.SetHandle(direct);
        drawer.SetPixelsPerInchX(192);
        drawer.SetPixelsPerInchY(192);
        drawer.SetOutRect(Rect(192, 192, 960, 576));
        TBytesStream rtf(RichText);
        drawer.LoadFromStream(rtf);
        drawer.Print();

        const QStringList expected = GdiRecordedCalls(direct);
        const QStringList replayed = GdiRecordedCalls(replay);
        ASSERT_FALSE(expected.filter(QStringLiteral("\"first")).isEmpty()) << expected.join(u'\n').toStdString();
        EXPECT_TRUE(ContainsRun(replayed, expected))
            << "replayed:\n" << replayed.join(u'\n').toStdString() << "\ndirect:\n" << expected.join(u'\n').toStdString();
        DeleteDC(replay);
        DeleteDC(direct);
    }
}

TEST(KemFilePlay, RichTextInksTheImageInsideItsRectangle)
{
    TLoaded loaded;
    TFont font;
    TextFont(font);
    Record(loaded, [&](TKemKemFile& file) {
        file.SetFont(&font);
        TBytesStream rtf(RichText);
        file.RtfDraw(Rect(40, 30, 360, 130), rtf, 0, -1, false);
    });
    for (const int zoom : {100, 200}) {
        TImageDC image(800, 400);
        loaded.File().SetHorzScale(zoom);
        loaded.File().SetVertScale(zoom);
        loaded.File().PlayPage(image.DC, 1);
        const QRect ink = image.Ink();
        ASSERT_FALSE(ink.isEmpty()) << zoom;
        const int k = zoom / 100;
        // The screen correction widens the rectangle by a tenth; the text starts near its corner.
        EXPECT_GE(ink.left(), 40 * k - 3) << zoom; // glyphs may overhang by a pixel or two
        EXPECT_LT(ink.left(), 60 * k) << zoom;
        EXPECT_GE(ink.top(), 30 * k - 3) << zoom;
        EXPECT_LE(ink.bottom(), 150 * k) << zoom;
    }
}

// Without a current font rich text draws nothing, and the record is read whole.
TEST(KemFilePlay, RichTextBeforeAnyFontDrawsNothing)
{
    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        TBytesStream rtf(RichText);
        file.RtfDraw(Rect(10, 10, 300, 100), rtf, 0, -1, true);
        file.Textout(5, 6, QStringLiteral("after"));
    });
    TRecordingDC dc;
    loaded.File().PlayPage(dc.DC, 1);
    const QString calls = dc.Calls().join(u'\n');
    EXPECT_FALSE(calls.contains(QStringLiteral("first"))) << calls.toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("TextOutW(5,6,\"after\")"))) << calls.toStdString();

    TImageDC image(400, 200);
    loaded.File().PlayPage(image.DC, 1);
    const QRect ink = image.Ink();
    EXPECT_LT(ink.bottom(), 30) << "only the text out inks";
    EXPECT_LT(ink.right(), 60) << "only the text out inks";
}

// Coordinates scaled to a large sheet at a high resolution keep 32 bits: a shape of record 42
// at 20000 file pixels lands at 125000 device pixels at 600 dpi, as do rectangles and points,
// and record 42's own 32-bit values above 32767 stay as they are.
TEST(KemFilePlay, ScaledCoordinatesDoNotWrapAt16Bits)
{
    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        TPen pen;
        file.SetPen(&pen);
        file.DrawShapeType(dtArc, 20000, 20000, 30000, 30000, 30000, 25000, 20000, 25000);
        file.DrawShapeType(dtChord, 40000, 50000, 60000, 70000, 1, 2, 3, 4);
        file.Rectangle(20000, 20000, 30000, 30000);
        const TPoint points[] = {{20000, 20000}, {30000, 25000}};
        file.PolyDrawType(ptPolyLine, points, 1);
    });
    struct Case {
        int dpi;
        const char* calls[4];
    };
    const Case cases[] = {
        {600,
         {"Arc(125000,125000,187500,187500,187500,156250,125000,156250)",
          "Chord(250000,312500,375000,437500,6,13,19,25)", "Rectangle(125000,125000,187500,187500)",
          "Polyline([125000,125000;187500,156250])"}},
        {96,
         {"Arc(20000,20000,30000,30000,30000,25000,20000,25000)", "Chord(40000,50000,60000,70000,1,2,3,4)",
          "Rectangle(20000,20000,30000,30000)", "Polyline([20000,20000;30000,25000])"}},
    };
    for (const Case& c : cases) {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = c.dpi;
        info.Technology = DT_RASPRINTER;
        HDC dc = GdiCreateRecordingDC(info);
        loaded.File().PlayPage(dc, 1);
        const QString calls = GdiRecordedCalls(dc).join(u'\n');
        for (const char* call : c.calls)
            EXPECT_TRUE(calls.contains(QString::fromLatin1(call))) << c.dpi << ' ' << call << '\n' << calls.toStdString();
        DeleteDC(dc);
    }
}

} // namespace
