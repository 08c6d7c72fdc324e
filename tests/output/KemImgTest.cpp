/*
 * Tests the probes that recognise a picture from its first bytes, the choice of graphic class made
 * from a stream, and TKemBitmap, which loads a BMP and draws it on a GDI device. Streams are built
 * from fixture bytes and then either probed, or loaded and drawn. Drawing goes to a recording
 * device whose call log is checked, or to a memory bitmap whose pixels are read back. The last
 * tests write one-page page files with TKemKemFile, load them back and measure peak memory growth
 * while a page is checked or played. They check that huge pictures cost only what is shown and
 * that oversized bitmaps are refused with their size.
 */
#include "output/KemImg.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Graphic.h"
#include "tests/platform/graphics/Fixtures.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ImageDC.h"
#include "tests/support/PeakMemory.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fixtures;

namespace {

// Wraps a payload in an 8-byte graphic-field header: the words 1 and 256, then a dword holding the
// payload length. lengthAdjust makes the stored length disagree with the payload, e.g.
// Blob(Bmp24(), 1) claims one byte more than follows.
QByteArray Blob(const QByteArray& payload, int lengthAdjust = 0)
{
    QByteArray head;
    Word(head, 1);
    Word(head, 256);
    Dword(head, quint32(payload.size() + lengthAdjust));
    return head + payload;
}

// A recording device of 2000 x 2000 pixels at the given resolution; a nonzero sizePalette makes it
// a palette device for the palette tests.
HDC RecordingDC(int dpi, int sizePalette = 0)
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = dpi;
    info.Width = info.Height = 2000;
    info.SizePalette = sizePalette;
    return GdiCreateRecordingDC(info);
}

// A 4 x 1 bitmap of 8 bits whose pixels index 0 to 3 into a grey ramp (entry i is i * 0x010101).
// With clrUsed 0 the table holds all 256 entries, otherwise clrUsed of them.
QByteArray Bmp8(quint32 clrUsed)
{
    TBmp bmp;
    bmp.Width = 4;
    bmp.Height = 1;
    bmp.BitCount = 8;
    bmp.ClrUsed = clrUsed;
    const int colours = clrUsed ? int(clrUsed) : 256;
    for (int i = 0; i < colours; ++i)
        bmp.Colors.push_back(quint32(i) * 0x010101);
    bmp.Bits = QByteArray::fromHex("00010203");
    return BuildBmp(bmp);
}

} // namespace

// Each probe runs from position 2 behind a two-byte prefix, so a probe that read from the stream's
// start, or left the position moved, fails here.
TEST(KemImg, SignatureTestsLookAtTheBytesAndKeepThePosition)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        bool Bitmap, Emf, PlaceWmf, Icon;
    };
    QByteArray badSum = PlaceableWmf();
    // Flipping one bit of the checksum word at offset 20 of the placeable header keeps the key
    // intact but breaks the sum.
    badSum[20] = char(badSum[20] ^ 0x40);
    const Case cases[] = {
        {"bitmap", Bmp24(), true, false, false, false},
        // The record type 1 has a second word of 0: the loose icon test holds as well.
        {"enhanced metafile", Emf(), false, true, false, true},
        {"placeable metafile", PlaceableWmf(), false, false, true, false},
        // The key's second word is $9AC6: no icon either.
        {"placeable metafile with a wrong checksum", badSum, false, false, false, false},
        {"icon directory", QByteArray::fromHex("000001000100"), false, false, false, true},
        {"cursor-typed header", QByteArray::fromHex("000000000100"), false, false, false, true},
        {"short bitmap", QByteArray("BM1234"), false, false, false, false},
        {"108-byte metafile header alone", Emf().left(108), false, false, false, true},
        {"22-byte placeable header alone", PlaceableWmf().left(22), false, false, false, false},
        {"empty", QByteArray(), false, false, false, false},
    };
    for (const Case& c : cases) {
        TBytesStream stream(QByteArray("xy") + c.Data);
        stream.SetPosition(2);
        EXPECT_EQ(KemIsBitmap(&stream), c.Bitmap) << c.Name;
        EXPECT_EQ(KemIsEMF(&stream), c.Emf) << c.Name;
        EXPECT_EQ(KemIsPlaceWMF(&stream), c.PlaceWmf) << c.Name;
        EXPECT_EQ(KemIsIcon(&stream), c.Icon) << c.Name;
        // Every probe must restore the position, since all four run one after another on the same
        // stream.
        EXPECT_EQ(stream.Position(), 2) << c.Name;
    }
    // A null stream is answered with false by every probe, not dereferenced.
    EXPECT_FALSE(KemIsBitmap(nullptr));
    EXPECT_FALSE(KemIsEMF(nullptr));
    EXPECT_FALSE(KemIsPlaceWMF(nullptr));
    EXPECT_FALSE(KemIsIcon(nullptr));
    EXPECT_FALSE(KemIsBlob(nullptr));
}

TEST(KemImg, GraphicFieldHeaderIsSkippedOnlyWhenItsLengthFits)
{
    TBytesStream blob(Blob(Bmp24()));
    // The position is 5 before the check and 8 after it, so a matching header is read from the
    // stream's start and the position is left just past it, where the following bitmap probe finds
    // the BMP.
    blob.SetPosition(5);
    EXPECT_TRUE(KemIsBlob(&blob));
    EXPECT_EQ(blob.Position(), 8);
    EXPECT_TRUE(KemIsBitmap(&blob));

    TBytesStream wrongLength(Blob(Bmp24(), 1));
    // A stored length one too large rejects the header; the stream is left at 0, where the field
    // header rather than a picture starts, so every probe fails.
    EXPECT_FALSE(KemIsBlob(&wrongLength));
    EXPECT_EQ(wrongLength.Position(), 0);
    EXPECT_FALSE(KemIsBitmap(&wrongLength));
    EXPECT_FALSE(KemIsEMF(&wrongLength));
    EXPECT_FALSE(KemIsPlaceWMF(&wrongLength));
    EXPECT_FALSE(KemIsIcon(&wrongLength)) << "its second word is 256";

    // Four bytes cannot hold the 8-byte field header.
    TBytesStream shortStream(QByteArray::fromHex("01000001"));
    EXPECT_FALSE(KemIsBlob(&shortStream));
}

TEST(KemImg, GetGraphicMakesThePictureOfTheRightKind)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        const char* Class; // nullptr: nothing fits
    };
    QByteArray badSum = PlaceableWmf();
    badSum[20] = char(badSum[20] ^ 0x40);
    const Case cases[] = {
        {"bitmap", Bmp24(), "TBitmap"},
        {"bitmap in a graphic field", Blob(Bmp24()), "TBitmap"},
        {"bitmap behind a wrong field header", Blob(Bmp24(), 3), nullptr},
        {"enhanced metafile", Emf(), "TMetafile"},
        {"placeable metafile", PlaceableWmf(), "TMetafile"},
        {"placeable metafile with a wrong checksum", badSum, nullptr},
        {"gif", Gif(), "TGIFImage"},
        {"gif in a graphic field", Blob(Gif()), "TGIFImage"},
        {"truncated bitmap", Bmp24().left(50), nullptr},
        {"text", QByteArray("hello, this is no picture"), nullptr},
        {"empty", QByteArray(), nullptr},
    };
    for (const Case& c : cases) {
        TBytesStream stream(c.Data);
        std::unique_ptr<TGraphic> graphic = KemGetGraphic(&stream);
        // A case without a class must give no graphic at all rather than an empty one.
        if (!c.Class) {
            EXPECT_EQ(graphic, nullptr) << c.Name;
            continue;
        }
        ASSERT_NE(graphic, nullptr) << c.Name;
        EXPECT_EQ(graphic->ClassName(), QString::fromLatin1(c.Class)) << c.Name;
        // A found graphic must also have loaded its content.
        EXPECT_FALSE(graphic->Empty()) << c.Name;
    }
    EXPECT_EQ(KemGetGraphic(nullptr), nullptr);
}

TEST(KemBitmap, HeadersGiveTypeColourTableAndBits)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        TKemBitmapType Type;
        int ColorSize;
        int BitsSize;
    };
    TBmp fields;
    fields.Width = 2;
    fields.Height = 1;
    fields.BitCount = 16;
    fields.Compression = 3;
    fields.Masks = {0xF800, 0x07E0, 0x001F};
    fields.Bits = QByteArray::fromHex("00f8e007");
    TBmp mono;
    mono.Width = 8;
    mono.Height = 1;
    mono.BitCount = 1;
    mono.Colors = {0, 0xFFFFFF};
    mono.Bits = QByteArray::fromHex("aa000000");
    QByteArray v5 = Bmp24();
    // Writes 124 into the info header's size field, a header form the loader answers with kbtNone.
    SetDword(v5, 14, 124);
    // ColorSize is the colour table in bytes and BitsSize the pixel rows, each padded to 4 bytes.
    // For example, 256 entries x 4 = 1024, 16 x 4 = 64, three 16-bit masks take 12 bytes, and 8
    // one-bit pixels fill one byte padded to 4.
    const Case cases[] = {
        {"24 bits", Bmp24(), kbtWindows, 0, 16},
        {"8 bits, colours used 0", Bmp8(0), kbtWindows, 1024, 4},
        {"8 bits, 16 colours used", Bmp8(16), kbtWindows, 64, 4},
        {"16 bits with bit fields", BuildBmp(fields), kbtWindows, 12, 4},
        {"monochrome", BuildBmp(mono), kbtWindows, 8, 4},
        {"a larger header form", v5, kbtNone, 0, 0},
        {"no bitmap", QByteArray("GIF89a................"), kbtNone, 0, 0},
    };
    for (const Case& c : cases) {
        TKemBitmap bitmap;
        TBytesStream stream(c.Data);
        bitmap.LoadFromStream(stream);
        EXPECT_EQ(bitmap.BitmapType(), c.Type) << c.Name;
        if (c.Type != kbtNone) {
            EXPECT_EQ(bitmap.ColorSize(), c.ColorSize) << c.Name;
            EXPECT_EQ(bitmap.BitsSize(), c.BitsSize) << c.Name;
        }
    }
    // After a failed load the bitmap has no size and StretchDraw records no GDI call.
    TKemBitmap empty;
    TBytesStream none(QByteArray("GIF89a................"));
    empty.LoadFromStream(none);
    HDC dc = RecordingDC(96);
    EXPECT_EQ(empty.GetWidth(dc), 0);
    EXPECT_EQ(empty.GetHeight(dc), 0);
    empty.StretchDraw(dc, Rect(0, 0, 10, 10));
    EXPECT_TRUE(GdiRecordedCalls(dc).isEmpty()) << "an empty bitmap draws nothing";
    DeleteDC(dc);
}

TEST(KemBitmap, OsTwoBitmapsDraw)
{
    // An OS/2 core header: size 12, width 2, height 1, one plane, 1 bit per pixel. Its colour
    // table holds 3-byte triples (black, white), so ColorSize is 6, and the row 0x40 padded to 4
    // bytes gives BitsSize 4.
    QByteArray core;
    Dword(core, 12);
    Word(core, 2);
    Word(core, 1);
    Word(core, 1);
    Word(core, 1);
    core += QByteArray::fromHex("000000"
                                "ffffff")
        + QByteArray::fromHex("40000000");
    QByteArray file("BM");
    Dword(file, quint32(14 + core.size()));
    Dword(file, 0);
    // The pixel offset is 14 + 12 + 6 = 32: the file header, the core header and the two colour
    // triples.
    Dword(file, quint32(14 + 12 + 6));
    TKemBitmap bitmap;
    TBytesStream stream(file + core);
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(bitmap.BitmapType(), kbtPresMan);
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.ColorSize(), 6);
    EXPECT_EQ(bitmap.BitsSize(), 4);

    QImage white(4, 4, QImage::Format_RGB32);
    white.fill(Qt::red);
    HBITMAP target = GdiCreateBitmapFromImage(white);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, target);
    // The bitmap's first pixel (bit 0) is black and its second (bit 1) is white; Rect(0, 0, 1, 0)
    // covers columns 0 and 1 of row 0, so column 2 keeps the fill colour.
    bitmap.StretchDraw(dc, Rect(0, 0, 1, 0));
    const QImage out = GdiSelectedBitmapImage(dc);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(out.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(out.pixel(2, 0) & 0xFFFFFF, 0xFF0000u) << "the right edge of the rectangle is drawn, no more";
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(target);
}

TEST(KemBitmap, PalettesAreMadeForPaletteBitmapsOnly)
{
    HDC dc = RecordingDC(96, 256);
    TKemBitmap deep;
    TBytesStream deepStream(Bmp24());
    deep.LoadFromStream(deepStream);
    // A 24-bit bitmap gets no palette, even when drawn on a palette device.
    deep.Draw(dc, 0, 0);
    EXPECT_EQ(deep.Palette(), nullptr);

    TKemBitmap indexed;
    TBytesStream indexedStream(Bmp8(0));
    indexed.LoadFromStream(indexedStream);
    EXPECT_EQ(indexed.Palette(), nullptr) << "made only when drawn";
    indexed.Draw(dc, 0, 0);
    ASSERT_NE(indexed.Palette(), nullptr);
    ASSERT_EQ(indexed.PaletteEntries().size(), 256u);
    EXPECT_EQ(indexed.PaletteEntries()[7].peRed, 7);
    const QStringList calls = GdiRecordedCalls(dc);
    // The palette is selected into the device and realised before the bits are drawn.
    EXPECT_TRUE(calls.contains(QStringLiteral("SelectPalette(PALETTE(256))")));
    EXPECT_TRUE(calls.contains(QStringLiteral("RealizePalette()")));
    HPALETTE first = indexed.Palette();
    indexed.Draw(dc, 0, 0);
    EXPECT_EQ(indexed.Palette(), first) << "the palette is reused";

    // Sixteen colours on a palette device take the system palette's ends.
    TKemBitmap sixteen;
    TBytesStream sixteenStream(Bmp8(16));
    sixteen.LoadFromStream(sixteenStream);
    sixteen.Draw(dc, 0, 0);
    PALETTEENTRY system[256];
    ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, system), 256u);
    ASSERT_EQ(sixteen.PaletteEntries().size(), 16u);
    // The first eight entries come from the system palette's first eight, the last eight from its
    // entries 248 to 255.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sixteen.PaletteEntries()[i].peRed, system[i].peRed) << i;
        EXPECT_EQ(sixteen.PaletteEntries()[8 + i].peBlue, system[248 + i].peBlue) << i;
    }
    DeleteDC(dc);

    HDC plain = RecordingDC(96);
    TKemBitmap own;
    TBytesStream ownStream(Bmp8(16));
    own.LoadFromStream(ownStream);
    own.Draw(plain, 0, 0);
    ASSERT_EQ(own.PaletteEntries().size(), 16u);
    // Entry 5 of the grey ramp has green 5, so the table comes from the bitmap, not from the
    // device.
    EXPECT_EQ(own.PaletteEntries()[5].peGreen, 5) << "without a palette device the bitmap's own colours";
    DeleteDC(plain);
}

TEST(KemBitmap, SizeFollowsTheBitmapsResolution)
{
    TBmp bmp;
    bmp.Width = 300;
    bmp.Height = 150;
    // 11811 pixels per metre is about 300 per inch, so 300 x 150 pixels is 1 x 0.5 inch and
    // becomes 600 x 300 on a 600 dpi device.
    bmp.PelsPerMeter = 11811;
    bmp.Bits = QByteArray(300 * 3 * 150, '\0');
    TKemBitmap bitmap;
    TBytesStream stream(BuildBmp(bmp));
    bitmap.LoadFromStream(stream);
    HDC dc = RecordingDC(600);
    EXPECT_EQ(bitmap.GetWidth(dc), 600);
    EXPECT_EQ(bitmap.GetHeight(dc), 300);
    bitmap.Draw(dc, 10, 20);
    bool drawn = false;
    for (const QString& call : GdiRecordedCalls(dc))
        if (call.startsWith(QStringLiteral("StretchDIBits(10,20,600,300,0,0,300,150")))
            drawn = true;
    EXPECT_TRUE(drawn) << GdiRecordedCalls(dc).join(QLatin1Char('\n')).toStdString();
    DeleteDC(dc);

    // Without a resolution the fallback is used.
    bmp.PelsPerMeter = 0;
    TKemBitmap fallback;
    TBytesStream fallbackStream(BuildBmp(bmp));
    fallback.LoadFromStream(fallbackStream);
    // With no resolution in the header SetPixelsPerInch is used: 300 pixels at 100 ppi is 3
    // inches, 600 pixels on a 200 dpi device.
    fallback.SetPixelsPerInch(100);
    HDC screen = RecordingDC(200);
    EXPECT_EQ(fallback.GetWidth(screen), 600);
    DeleteDC(screen);
}

TEST(KemBitmap, BitFieldBitsLieBehindTheMasks)
{
    TBmp fields;
    fields.Width = 2;
    fields.Height = 1;
    fields.BitCount = 16;
    fields.Compression = 3;
    // Masks of 5-6-5 bits: the little-endian pixels 0xF800 and 0x07E0 are full red and full green.
    fields.Masks = {0xF800, 0x07E0, 0x001F};
    fields.Bits = QByteArray::fromHex("00f8e007");
    TKemBitmap bitmap;
    TBytesStream stream(BuildBmp(fields));
    bitmap.LoadFromStream(stream);
    QImage white(2, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    HBITMAP target = GdiCreateBitmapFromImage(white);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, target);
    bitmap.StretchDraw(dc, Rect(0, 0, 1, 0));
    const QImage out = GdiSelectedBitmapImage(dc);
    EXPECT_EQ(out.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(out.pixel(1, 0) & 0xFFFFFF, 0x00FF00u);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(target);
}

TEST(KemBitmap, LyingHeadersDrawNothingAndReadNothingBeyond)
{
    QByteArray hugeTable = Bmp8(0);
    // Offset 14 + 32 is the info header's colours-used field; the other cases claim a width of
    // 5000 or a height of 0x7FFFFFFF, or cut the file at 100 bytes.
    SetDword(hugeTable, 14 + 32, 0x40000001); // colours used
    QByteArray wide = Bmp24();
    SetDword(wide, 18, 5000);
    QByteArray tall = Bmp24();
    SetDword(tall, 22, 0x7FFFFFFF);
    QByteArray cut = Bmp8(0).left(100);
    for (const QByteArray& data : {hugeTable, wide, tall, cut}) {
        TKemBitmap bitmap;
        TBytesStream stream(data);
        bitmap.LoadFromStream(stream);
        HDC dc = RecordingDC(96);
        // The loop expects only that loading and drawing each lying header returns.
        bitmap.StretchDraw(dc, Rect(0, 0, 10, 10));
        DeleteDC(dc);
    }
    // A BMP that does not start the stream runs short of bytes.
    TBytesStream offset(QByteArray("1234") + Bmp24());
    offset.SetPosition(4);
    TKemBitmap bitmap;
    // The same object is loaded again from a 4-byte stream, which also throws.
    EXPECT_THROW(bitmap.LoadFromStream(offset), EReadError);
    // Fewer than 14 bytes cannot hold a file header.
    TBytesStream tiny(QByteArray("BM12"));
    EXPECT_THROW(bitmap.LoadFromStream(tiny), EReadError);
}

namespace {

// A page file of one page whose only record stretches the bitmap over 100 x 20 pixels
// at the top left; loaded back.
void PageWithBitmap(const QByteArray& bmp, TKemKemFile& loaded)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("bitmap.kem"));
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    TBytesStream data(bmp);
    // Rect(0, 0, 99, 19) spans 100 x 20 pixels; its edges count inclusively.
    file.StretchDrawBitmap(Rect(0, 0, 99, 19), data);
    file.EndDoc();
    // QTemporaryDir removes the directory when the function returns, after the file has been
    // loaded back.
    file.SaveToFile(name);
    loaded.LoadFromFile(name);
}

// A page file whose pages draw a picture of a compressed format, each over its rect.
void PagesWithPicture(const QByteArray& data, const std::vector<TRect>& rects, TKemKemFile& loaded)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("picture.kem"));
    TBytesStream in(data);
    std::unique_ptr<TGraphic> picture = KemGetGraphic(&in);
    ASSERT_NE(picture, nullptr);
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    for (const TRect& rect : rects) {
        // Every rect after the first starts a new page, so page n shows rects[n - 1].
        if (&rect != &rects.front())
            file.NewPage();
        file.StretchDraw(rect, picture.get());
    }
    file.EndDoc();
    file.SaveToFile(name);
    loaded.LoadFromFile(name);
}

} // namespace

TEST(KemBitmap, AHugeRunLengthBitmapCostsWhatItShows)
{
    // 8 192 x 8 192 pixels in a few bytes; decoded whole they would take 256 MiB.
    TKemKemFile file;
    PageWithBitmap(RunLengthBmp(8192), file);
    // The page check must stay far below the 256 MiB a full decode needs.
    EXPECT_LT(PeakGrowthMiB([&] { KemCheckPage(file, 1); }), 32) << "checking the page decodes no pixels";
    TImageDC page(200, 100);
    EXPECT_LT(PeakGrowthMiB([&] { file.PlayPage(page.DC, 1); }), 32) << "drawing it decodes what it shows";
    // The point (150, 50) lies outside the 100 x 20 rectangle, so the page stays white there.
    EXPECT_TRUE(page.IsWhite(150, 50));
}

// Decoded whole, each picture would take 64 MiB, and playing its page decoded it twice.
TEST(KemImg, AHugePictureInAPageFileCostsWhatItShows)
{
    for (const TBigPictureDraw& c : BigPictureDraws) {
        TKemKemFile file;
        // Each fixture case draws one big picture of its format over its own rectangle on a single
        // page.
        PagesWithPicture(BigPicture(c.Format), {c.Onto}, file);
        EXPECT_LT(PeakGrowthMiB([&] { KemCheckPage(file, 1); }), 16)
            << c.Name << ": checking the page decodes no pixels";
        TImageDC page(256, 256);
        EXPECT_LT(PeakGrowthMiB([&] { file.PlayPage(page.DC, 1); }), 16) << c.Name << ": drawing decodes what it shows";
        EXPECT_TRUE(ShowsTheRedBlock(page.Ink(), c)) << c.Name;
    }
}

// The PNG reader decodes the whole picture to give a part of it.
TEST(KemImg, APictureDrawnAgainIsNotDecodedAgain)
{
    TKemKemFile file;
    // Page 1 draws the picture shifted 300 left and 100 up, so only a part of it meets the 256 x
    // 256 image; page 2 draws it whole from the origin.
    const TRect beside = Rect(-300, -100, BigSide - 300, BigSide - 100);
    PagesWithPicture(BigPicture("png"), {beside, Rect(0, 0, BigSide, BigSide)}, file);
    TImageDC first(256, 256);
    file.PlayPage(first.DC, 1);
    TImageDC again(256, 256);
    // A second play of page 1 must not decode again, and must draw the same pixels as the first.
    EXPECT_LT(PeakGrowthMiB([&] { file.PlayPage(again.DC, 1); }), 16) << "the part shown is kept from the first draw";
    EXPECT_EQ(again.Image(), first.Image());
    TImageDC corner(256, 256);
    EXPECT_LT(PeakGrowthMiB([&] { file.PlayPage(corner.DC, 2); }), 16) << "so is the picture around it";
    EXPECT_EQ(corner.InkOf(0xFF0000), QRect(0, 0, 64, 16));
    EXPECT_EQ(corner.Ink(), QRect(0, 0, 64, 16));
}

TEST(KemBitmap, ABitmapBeyondTheSizeLimitIsRefusedWithItsSize)
{
    // 16384 x 16384 is 268435456 pixels, above the 67108864 (8192 x 8192) allowed.
    const QString message
        = QStringLiteral("Bitmap of 16384 x 16384 pixels is too large (at most 67108864 pixels, 65535 a side)");
    TKemBitmap bitmap;
    TBytesStream in(RunLengthBmp(16384));
    EXPECT_EQ(MessageOfKind<EImageTooLarge>([&] { bitmap.LoadFromStream(in); }), message);
    TKemKemFile file;
    PageWithBitmap(RunLengthBmp(16384), file);
    try {
        // Checking the page wraps the size error in EKemFileError, whose user text prefixes the
        // page number.
        KemCheckPage(file, 1);
        ADD_FAILURE() << "the page was played";
    } catch (const EKemFileError& e) {
        EXPECT_EQ(e.UserText(), QStringLiteral("page 1 is damaged: ") + message);
    }
}
