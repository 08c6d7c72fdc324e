#include "output/KemFile.h"
#include "output/KemCtrl.h"
#include "output/KemImg.h"
#include "output/KemRtfP.h"
#include "output/KemUtilDraw.h"
#include "output/KemXport.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Streams.h"
#include "tests/output/RtfProbeFilter.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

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

// A printer with a Letter sheet at 192 pixels per inch, twice the recording resolution.
TGdiDeviceInfo LetterPrinterAt192()
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = 192;
    info.Width = 1632;
    info.Height = 2112;
    info.Technology = DT_RASPRINTER;
    return info;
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

// Every drawing record, recorded at 96 pixels per inch, saved, loaded and replayed at 192,
// gives the device calls of the same scene drawn straight on the device at twice the size.
TEST(KemFilePlay, EveryRecordTypeReplaysAsDrawnDirectly)
{
    TBitmap bitmap(2, 2);
    bitmap.Canvas()->SetPixel(0, 0, clRed);
    TMemoryStream bmp;
    bitmap.SaveToStream(bmp);
    const QString chars = QStringLiteral("pq");
    const TPoint points[] = {{0, 0}, {5, 5}, {9, 0}};

    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        TFont font;
        TextFont(font);
        file.SetFont(&font);
        TPen pen;
        pen.SetColor(clBlue);
        file.SetPen(&pen);
        TBrush brush;
        brush.SetColor(clYellow);
        file.SetBrush(&brush);
        file.SetTextAlign(24);
        file.Textout(10, 20, QStringLiteral("abc"));
        file.MoveTo(1, 2);
        file.LineTo(30, 40);
        file.PTextout(5, 6, chars.constData(), 2);
        file.ExtTextout(7, 8, 4, Rect(0, 1, 50, 51), chars.constData(), 2);
        file.TextRect(Rect(0, 0, 40, 40), 1, 2, QStringLiteral("rect"));
        file.FillRect(Rect(0, 0, 10, 10));
        file.Rectangle(1, 2, 9, 8);
        file.RoundRect(1, 2, 9, 8, 3, 4);
        file.Ellipse(2, 3, 4, 5);
        file.Draw(3, 4, &bitmap);
        file.StretchDraw(Rect(0, 0, 20, 20), &bitmap);
        file.ShadeRect(Rect(0, 0, 10, 10), spMedium);
        file.SetBkColor(0x00FF00);
        file.TextJustify(Rect(0, 0, 100, 20), 1, 2, QStringLiteral("justify me"), false, Rect(0, 0, 90, 19));
        file.DrawBitmap(5, 6, bmp);
        file.StretchDrawBitmap(Rect(1, 1, 9, 9), bmp);
        file.DrawCheckBox(Rect(0, 0, 10, 10), kcsCross, 255, 2);
        file.DrawShapeType(dtChord, 1, 2, 3, 4, 5, 6, 7, 8);
        file.PolyDrawType(ptPolygon, points, 2);
        file.Print3of9Barcode(0, 1, 100, 30, 1, 3, true, false, QStringLiteral("ABC"));
        file.Print2of5Barcode(2, 3, 100, 30, 1, 3, false, true, QStringLiteral("1234"));
    });

    const TGdiDeviceInfo info = LetterPrinterAt192();
    HDC replay = GdiCreateRecordingDC(info, true);
    loaded.File().PlayPage(replay, 1);

    HDC dc = GdiCreateRecordingDC(info, true);
    LOGFONTW lf{};
    lf.lfHeight = -32; // 12 points at 192 pixels per inch
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const QString face = QStringLiteral("Liberation Sans");
    std::copy_n(face.utf16(), face.size(), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc, font);
    SetTextColor(dc, 0);
    const LOGPEN lp{PS_SOLID, {1, 0}, 0xFF0000};
    HPEN pen = CreatePenIndirect(&lp);
    SelectObject(dc, pen);
    const LOGPEN wideLog{PS_SOLID, {2, 0}, 0xFF0000};
    HPEN wide = CreatePenIndirect(&wideLog);
    const LOGBRUSH lb{BS_SOLID, 0x00FFFF, 0};
    HBRUSH brush = CreateBrushIndirect(&lb);
    SelectObject(dc, brush);
    SetBkColor(dc, 0x00FFFF);
    SetBkMode(dc, OPAQUE);
    auto scaledPen = [&](auto draw) {
        SelectObject(dc, wide);
        draw();
        SelectObject(dc, pen);
    };
    SetTextAlign(dc, 24);
    TextOutW(dc, 20, 40, u"abc", 3);
    MoveToEx(dc, 2, 4, nullptr);
    LineTo(dc, 60, 80);
    TextOutW(dc, 10, 12, u"pq", 2);
    const TRect clip = Rect(0, 2, 100, 102);
    ExtTextOutW(dc, 14, 16, 4, &clip, u"pq", 2, nullptr);
    const TRect textRect = Rect(0, 0, 80, 80);
    ExtTextOutW(dc, 2, 4, ETO_CLIPPED | ETO_OPAQUE, &textRect, u"rect", 4, nullptr);
    const TRect fill = Rect(0, 0, 20, 20);
    FillRect(dc, &fill, brush);
    scaledPen([&] { Rectangle(dc, 2, 4, 18, 16); });
    scaledPen([&] { RoundRect(dc, 2, 4, 18, 16, 6, 8); });
    scaledPen([&] { Ellipse(dc, 4, 6, 8, 10); });
    KemStretchDrawBitMap(dc, Bounds(6, 8, 4, 4), &bitmap);
    KemStretchDrawBitMap(dc, Rect(0, 0, 40, 40), &bitmap);
    KemShadeRect(dc, Rect(0, 0, 20, 20), spMedium);
    SetBkColor(dc, 0x00FF00);
    KemTextJustify(dc, Rect(0, 0, 200, 40), 2, 4, QStringLiteral("justify me"), false, Rect(0, 0, 180, 38));
    TKemBitmap drawn;
    bmp.SetPosition(0);
    drawn.LoadFromStream(bmp);
    drawn.SetPixelsPerInch(96);
    drawn.Draw(dc, 10, 12);
    TKemBitmap stretched;
    bmp.SetPosition(0);
    stretched.LoadFromStream(bmp);
    stretched.SetPixelsPerInch(96);
    stretched.StretchDraw(dc, Rect(2, 2, 18, 18));
    KemDrawCheckBox(dc, Rect(0, 0, 20, 20), kcsCross, static_cast<TColor>(255), 4);
    scaledPen([&] { KemDrawShapeType(dc, dtChord, 2, 4, 6, 8, 10, 12, 14, 16); });
    const TPoint scaled[] = {{0, 0}, {10, 10}, {18, 0}};
    scaledPen([&] { KemPolyDrawType(dc, ptPolygon, scaled, 3); });
    TKem3of9BarCode code39;
    code39.SetWidth(200);
    code39.SetHeight(60);
    code39.SetNarrowWidth(1); // thousandths of an inch on a printer: kept
    code39.SetWideWidth(3);
    code39.SetWidthInInches_1000(true);
    code39.PrintDC(dc, brush, 0, 2, QStringLiteral("ABC"));
    TKem2of5BarCode code25;
    code25.SetWidth(200);
    code25.SetHeight(60);
    code25.SetNarrowWidth(2); // pixels, vertical: scaled by the vertical resolution
    code25.SetWideWidth(6);
    code25.SetVertical(true);
    code25.PrintDC(dc, brush, 4, 6, QStringLiteral("1234"));
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));

    const QStringList expected = GdiRecordedCalls(dc);
    const QStringList replayed = GdiRecordedCalls(replay);
    for (qsizetype i = 0; i < std::max(expected.size(), replayed.size()); ++i) {
        ASSERT_EQ(replayed.value(i), expected.value(i)) << "call " << i;
    }
    DeleteDC(replay);
    DeleteDC(dc);
    DeleteObject(font);
    DeleteObject(pen);
    DeleteObject(wide);
    DeleteObject(brush);
}

// Record 100 lands in the page file's printer record; record 101 is read but leaves the
// file's own setup as it was loaded, whichever page was replayed.
TEST(KemFilePlay, PrinterRecordsLeaveTheFilesSetup)
{
    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        TKemFilePrinterInfo info{};
        info.Orientation = 2;
        info.Copies = 3;
        info.Length = 14;
        info.Width = 8.5;
        file.WritePrinterInfo(info);
        TKemPrinterSetup landscape;
        landscape.Assign(&file.KemPrinterSetup());
        landscape.SetOrientation(2);
        file.SetKemPrinterSetup(landscape);
        file.NewPage();
    });
    TKemKemFile& file = loaded.File();
    TRecordingDC dc;
    TKemPrinterSetup loadedSetup;
    loadedSetup.Assign(&file.KemPrinterSetup());
    file.PlayPage(dc.DC, 2);
    EXPECT_EQ(file.KemPrinterSetup().Orientation(), 1) << "page 2's landscape stays page 2's";
    EXPECT_TRUE(file.KemPrinterSetup().IsEqual(loadedSetup));
    file.PlayPage(dc.DC, 1);
    EXPECT_TRUE(file.KemPrinterSetup().IsEqual(loadedSetup));
    TKemPrinterSetup page2;
    file.GetPagePrinterInfo(page2, 2);
    EXPECT_EQ(page2.Orientation(), 2);
    const int copies = file.KemFilePrinterInfo.Copies;
    const double length = file.KemFilePrinterInfo.Length;
    EXPECT_EQ(copies, 3);
    EXPECT_EQ(length, 14.0);
}

// A page starts with no current font, pen or brush, whatever an earlier replay left: the
// first page draws nothing that needs one even after page 2 selected them.
TEST(KemFilePlay, EveryPageStartsWithoutCurrentObjects)
{
    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        file.FillRect(Rect(0, 0, 10, 10));
        file.TextJustify(Rect(0, 0, 100, 20), 0, 0, QStringLiteral("one"), true, Rect(0, 0, 100, 20));
        file.NewPage();
        TBrush brush;
        file.SetBrush(&brush);
        TFont font;
        TextFont(font);
        file.SetFont(&font);
        file.FillRect(Rect(0, 0, 10, 10));
        file.TextJustify(Rect(0, 0, 100, 20), 0, 0, QStringLiteral("two"), true, Rect(0, 0, 100, 20));
    });
    TRecordingDC dc;
    loaded.File().PlayPage(dc.DC, 2);
    const QString second = dc.Calls().join(u'\n');
    EXPECT_TRUE(second.contains(QStringLiteral("FillRect("))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("TextOutW(0,0,\"w\")"))) << second.toStdString();
    dc.Clear();
    loaded.File().PlayPage(dc.DC, 1);
    const QString first = dc.Calls().join(u'\n');
    EXPECT_FALSE(first.contains(QStringLiteral("FillRect("))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("TextOutW"))) << first.toStdString();
    EXPECT_EQ(loaded.File().LastFont(), -1);
    EXPECT_EQ(loaded.File().LastBrush(), -1);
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

        const TGdiDeviceInfo info = LetterPrinterAt192();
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
        EXPECT_TRUE(ContainsRun(replayed, expected)) << "replayed:\n"
                                                     << replayed.join(u'\n').toStdString() << "\ndirect:\n"
                                                     << expected.join(u'\n').toStdString();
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

// Replayed into an export filter, rich text reaches the filter as one call with the stored
// bytes from their start, the rectangle scaled to the replay's resolution, the range and the
// default-font flag, and draws nothing on the context; before any font it reaches nothing.
TEST(KemFilePlay, RichTextExportsItsRecordToTheFilter)
{
    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        TBytesStream early(RichText);
        file.RtfDraw(Rect(1, 2, 3, 4), early, 0, -1, false);
        TFont font;
        TextFont(font);
        file.SetFont(&font);
        TBytesStream rtf(RichText);
        rtf.SetPosition(7); // the whole stream is stored whatever its position
        file.RtfDraw(Rect(10, 20, 310, 120), rtf, 3, 17, true);
        TBytesStream other("{\\rtf1 x}");
        file.RtfDraw(Rect(0, 0, 50, 40), other, 0, -1, false);
        file.Textout(5, 6, QStringLiteral("after"));
    });
    TRtfProbeFilter filter(nullptr);
    loaded.File().SetExporting(true);
    loaded.File().SetExportFilter(&filter);
    const TGdiDeviceInfo info = LetterPrinterAt192();
    HDC dc = GdiCreateRecordingDC(info, true);
    loaded.File().PlayPage(dc, 1);

    ASSERT_EQ(filter.Calls.size(), 2u);
    const TRtfProbeFilter::TCall& first = filter.Calls[0];
    EXPECT_EQ(first.Bytes, RichText);
    EXPECT_EQ(first.Rect, Rect(20, 40, 620, 240));
    EXPECT_EQ(first.StartPos, 3);
    EXPECT_EQ(first.EndPos, 17);
    EXPECT_TRUE(first.SetDefault);
    const TRtfProbeFilter::TCall& second = filter.Calls[1];
    EXPECT_EQ(second.Bytes, QByteArray("{\\rtf1 x}"));
    EXPECT_EQ(second.Rect, Rect(0, 0, 100, 80));
    EXPECT_EQ(second.StartPos, 0);
    EXPECT_EQ(second.EndPos, -1);
    EXPECT_FALSE(second.SetDefault);
    EXPECT_EQ(filter.Others, 1) << "the record after the rich text is read in step";
    EXPECT_TRUE(GdiRecordedCalls(dc).filter(QStringLiteral("ExtTextOutW")).isEmpty());
    DeleteDC(dc);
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
            EXPECT_TRUE(calls.contains(QString::fromLatin1(call))) << c.dpi << ' ' << call << '\n'
                                                                   << calls.toStdString();
        DeleteDC(dc);
    }
}

// What the device holds when a probe record replays: its background colour and mode.
COLORREF probedBkColor = 0;
int probedBkMode = 0;
constexpr std::int16_t kProbeRecord = 231;
constexpr std::int16_t kChangeRecord = 232;
void Probe(HDC dc, TKemKemFile*)
{
    probedBkColor = GetBkColor(dc);
    probedBkMode = GetBkMode(dc);
}
void ChangeBackground(HDC dc, TKemKemFile*)
{
    SetBkColor(dc, RGB(0, 200, 0));
    SetBkMode(dc, TRANSPARENT);
}

// A page selects the same brush again for every text. Selecting it again may be left out
// only while nothing in between could have changed the device: after any other record
// the brush is selected anew, and its colours hold again.
TEST(KemFilePlay, ARepeatedSelectionRestoresWhatARecordInBetweenChanged)
{
    static const bool registered
        = (KemAddRecordType(kProbeRecord, Probe), KemAddRecordType(kChangeRecord, ChangeBackground), true);
    ASSERT_TRUE(registered);
    struct TCase {
        const char* Between;
        std::function<void(TKemKemFile&)> Record;
        int BrushSelections;
    };
    const TCase cases[] = {
        {"texts only", [](TKemKemFile& f) { f.Textout(0, 20, QStringLiteral("b")); }, 1},
        {"a background colour", [](TKemKemFile& f) { f.SetBkColor(RGB(255, 0, 0)); }, 2},
        {"an application's record", [](TKemKemFile& f) { f.WriteType(kChangeRecord); }, 2},
        {"a filled rectangle", [](TKemKemFile& f) { f.FillRect(Rect(0, 0, 5, 5)); }, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Between);
        TLoaded loaded;
        Record(loaded, [&](TKemKemFile& file) {
            TBrush brush;
            brush.SetColor(clYellow);
            file.SetBrush(&brush);
            file.Textout(0, 0, QStringLiteral("a"));
            c.Record(file);
            file.SetBrush(&brush);
            file.WriteType(kProbeRecord);
            file.Textout(0, 40, QStringLiteral("c"));
        });
        TRecordingDC dc;
        SetBkColor(dc.DC, RGB(1, 2, 3));
        probedBkColor = 0;
        probedBkMode = 0;
        loaded.File().PlayPage(dc.DC, 1);
        EXPECT_EQ(probedBkColor, ColorToRGB(clYellow));
        EXPECT_EQ(probedBkMode, OPAQUE);
        const QStringList calls = dc.Calls();
        const auto selections = std::count_if(calls.begin(), calls.end(),
            [](const QString& call) { return call.startsWith(QStringLiteral("SelectObject(BRUSH(0,RGB(255,255,0)")); });
        EXPECT_EQ(selections, c.BrushSelections) << calls.join(u'\n').toStdString();
        EXPECT_TRUE(calls.join(u' ').contains(QStringLiteral("\"c\"")));
    }
}

// The same page replayed on a second device gets every selection of its own.
TEST(KemFilePlay, EachReplayedDeviceGetsItsOwnSelections)
{
    TLoaded loaded;
    Record(loaded, [&](TKemKemFile& file) {
        TBrush brush;
        brush.SetColor(clAqua);
        file.SetBrush(&brush);
        file.Textout(0, 0, QStringLiteral("a"));
        file.SetBrush(&brush);
        file.Textout(0, 20, QStringLiteral("b"));
    });
    for (int round = 0; round < 2; ++round) {
        TRecordingDC dc;
        loaded.File().PlayPage(dc.DC, 1);
        EXPECT_EQ(GetBkColor(dc.DC), ColorToRGB(clAqua)) << "round " << round;
        const QString calls = dc.Calls().join(u'\n');
        EXPECT_TRUE(calls.contains(QStringLiteral("SelectObject(BRUSH(0,"))) << calls.toStdString();
    }
}

} // namespace
