/*
 * Tests that bitmaps, PNG, JPEG, GIF, icon and WIC raster images, and metafiles load from their
 * own file bytes, save them back, and draw onto a canvas. They also check that damaged or lying
 * files throw EInvalidGraphic with a set message and leave the object as it was. TPicture picks
 * the graphic class from the content or the file extension, and reports each change to its
 * handler. Other tests bound peak memory for huge images and check the stored data form of each
 * class. Tests that fix Screen's pixels per inch set it back to 0 at their end.
 */
#include "platform/app/Screen.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageDraw_p.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/RasterImage.h"
#include "platform/rtl/Streams.h"
#include "tests/platform/graphics/Fixtures.h"
#include "platform/gdi/Dib.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ImageDC.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/QStringPrinter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Encodes an image in memory in the named Qt format; a failed write is reported with the format
// name.
QByteArray Encode(const char* format, QImage image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return data;
}

QImage Checker()
{
    // A 4 x 3 red image whose top-left pixel alone is blue, so reading back any pixel shows
    // whether rows or columns were flipped.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setPixel(0, 0, qRgb(0, 0, 255));
    return image;
}

// Returns the message of the EInvalidGraphic that load throws, or "no exception" if it returns;
// any other exception passes through to the test.
template <class F>
QString InvalidMessage(F load)
{
    try {
        load();
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    return QStringLiteral("no exception");
}

} // namespace

TEST(Bitmap, LoadsBottomUpRowsAndSavesWhatItLoaded)
{
    TBytesStream stream(Bmp24());
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    // Loading reads the whole file and stops at its end.
    EXPECT_EQ(stream.Position(), stream.Size());
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 2);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0x0000FFu); // first stored row is the bottom one
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);

    TBytesStream saved;
    bitmap.SaveToStream(saved);
    // No re-encoding happens: the saved bytes equal the loaded ones.
    EXPECT_EQ(saved.Bytes(), Bmp24()) << "a 24-bit file is written back byte for byte";
}

TEST(Bitmap, PaletteBitmapsDecode)
{
    TBmp bmp;
    bmp.Width = 3;
    bmp.Height = 1;
    bmp.BitCount = 4;
    bmp.ClrUsed = 2;
    bmp.Colors = {0x112233, 0xAABBCC};
    // At 4 bits a pixel, 3 pixels take 12 bits; the row is padded to 4 bytes, so the nibbles 0, 1,
    // 1 are followed by padding.
    bmp.Bits = QByteArray::fromHex("01100000"); // pixels 0, 1, 1
    TBytesStream stream(BuildBmp(bmp));
    TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xAABBCCu);
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0xAABBCCu);
}

TEST(Bitmap, BadFilesAreRefusedAndLeaveTheBitmapAsItWas)
{
    struct Case {
        const char* Name;
        QByteArray Data;
    };
    QByteArray lyingSize = Bmp24();
    // The file-size field at offset 2 claims 100 bytes more than the data holds.
    SetDword(lyingSize, 2, quint32(lyingSize.size() + 100));
    QByteArray lyingOffset = Bmp24();
    SetDword(lyingOffset, 10, 5000);
    QByteArray shortOffset = Bmp24();
    SetDword(shortOffset, 10, 20);
    QByteArray lyingWidth = Bmp24();
    SetDword(lyingWidth, 18, 60000);
    QByteArray lyingColours = Bmp24();
    // The bit count at offset 28 becomes 8, so the colour count at offset 46 sizes a colour table
    // far longer than the file.
    SetWord(lyingColours, 28, 8);
    SetDword(lyingColours, 46, 0x10000000);
    QByteArray badHeader = Bmp24();
    // The info-header size at offset 14 is set to a size no header has.
    SetDword(badHeader, 14, 1000);
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not a bitmap", QByteArray("PK\3\4 something else entirely")},
        {"file header only", Bmp24().left(14)},
        {"truncated bits", Bmp24().left(60)},
        {"file size beyond the data", lyingSize},
        {"bits offset beyond the file", lyingOffset},
        {"bits offset inside the header", shortOffset},
        {"width larger than the bits", lyingWidth},
        {"colour table larger than the file", lyingColours},
        {"unknown header size", badHeader},
    };
    for (const Case& c : cases) {
        // Each case starts from a 5 x 6 bitmap, so a refused load must leave that size in place.
        TBitmap bitmap(5, 6);
        TBytesStream stream(c.Data);
        EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic) << c.Name;
        EXPECT_EQ(bitmap.Width(), 5) << c.Name;
        EXPECT_EQ(bitmap.Height(), 6) << c.Name;
    }
}

TEST(Bitmap, CanvasDrawsOnThePixelsAndResizingKeepsThem)
{
    TBitmap bitmap(10, 10);
    EXPECT_EQ(bitmap.Image().pixel(9, 9) & 0xFFFFFF, 0xFFFFFFu) << "a new bitmap is white";
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.Canvas()->FillRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(bitmap.Image().pixel(4, 4) & 0xFFFFFF, 0xFF0000u);
    // Growing to 20 wide keeps the old pixels at their place; the new area is white.
    bitmap.SetSize(20, 8);
    const QImage image = bitmap.Image();
    EXPECT_EQ(image.size(), QSize(20, 8));
    EXPECT_EQ(image.pixel(4, 4) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(15, 2) & 0xFFFFFF, 0xFFFFFFu);
    // The canvas follows the new pixels.
    bitmap.Canvas()->FillRect(Rect(18, 0, 20, 2));
    EXPECT_EQ(bitmap.Image().pixel(19, 1) & 0xFFFFFF, 0xFF0000u);
    // A negative side and a side past the size limit are both refused.
    EXPECT_THROW(bitmap.SetSize(-1, 5), EInvalidGraphic);
    EXPECT_THROW(bitmap.SetSize(100000, 100000), EInvalidGraphic);
}

TEST(Bitmap, DrawsOnACanvasStretched)
{
    TImageDC target(30, 30);
    TCanvas canvas;
    canvas.SetHandle(target.DC);
    TBitmap bitmap(2, 2);
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    // The left column of the 2 x 2 bitmap is blue; stretched onto the 10 x 10 frame at (10, 10),
    // it covers x 10 to 14, so the blue box is 5 wide and 10 high.
    bitmap.Canvas()->FillRect(Rect(0, 0, 1, 2));
    canvas.StretchDraw(Rect(10, 10, 20, 20), &bitmap);
    EXPECT_EQ(target.InkOf(0x0000FF), QRect(10, 10, 5, 10));
    canvas.Draw(0, 0, &bitmap);
    EXPECT_EQ(target.Pixel(0, 0), 0x0000FFu);
    // An unscaled draw at (0, 0) puts the blue column at x = 0 and the white column at x = 1.
    EXPECT_EQ(target.Pixel(1, 0), 0xFFFFFFu);
}

TEST(RasterImages, LoadTheirOwnFormatAndKeepTheBytes)
{
    const QByteArray png = Encode("png", Checker());
    const QByteArray jpeg = Encode("jpeg", Checker());
    TPngImage pngImage;
    TBytesStream pngStream(png);
    pngImage.LoadFromStream(pngStream);
    EXPECT_EQ(pngImage.Width(), 4);
    EXPECT_EQ(pngImage.Height(), 3);
    EXPECT_EQ(pngImage.Image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    TBytesStream saved;
    pngImage.SaveToStream(saved);
    // A PNG is saved as the exact bytes it was loaded from.
    EXPECT_EQ(saved.Bytes(), png);

    TJPEGImage jpegImage;
    TBytesStream jpegStream(jpeg);
    jpegImage.LoadFromStream(jpegStream);
    EXPECT_EQ(jpegImage.Width(), 4);

    TGIFImage gif;
    TBytesStream gifStream(Gif());
    gif.LoadFromStream(gifStream);
    EXPECT_EQ(gif.Width(), 1);

    // Each class reads only its own format.
    TPngImage wrong;
    TBytesStream jpegAgain(jpeg);
    EXPECT_EQ(InvalidMessage([&] { wrong.LoadFromStream(jpegAgain); }), QStringLiteral("PNG image is not valid"));
    // The refused load leaves the image empty.
    EXPECT_TRUE(wrong.Empty());
    TBytesStream truncated(png.left(png.size() / 2));
    EXPECT_THROW(wrong.LoadFromStream(truncated), EInvalidGraphic);
    // A PNG file is checked by its chunks: one with damaged pixel data or without its
    // end is refused, one whose end lacks only its checksum is read, as readers do.
    QByteArray damaged = png;
    // The first byte after the chunk type "IDAT" is compressed pixel data; flipping bits in it
    // damages the data.
    const qsizetype pixels = png.indexOf("IDAT") + 4;
    damaged[pixels] = char(damaged[pixels] ^ 0x55);
    // The cut ends four bytes before "IEND", which removes the end chunk's length field, so the
    // file has no end chunk.
    for (const QByteArray& bad : {damaged, png.left(png.indexOf("IEND") - 4)}) {
        TBytesStream stream(bad);
        EXPECT_EQ(InvalidMessage([&] { wrong.LoadFromStream(stream); }), QStringLiteral("PNG image is not valid"));
    }
    // Dropping the last four bytes removes only the end chunk's checksum.
    TBytesStream endWithoutChecksum(png.left(png.size() - 4));
    wrong.LoadFromStream(endWithoutChecksum);
    EXPECT_EQ(wrong.Width(), 4);
}

// A PNG of 4 x 4 whose chunks are whole, their checksums right, but whose compressed
// pixels have a block type that does not exist: it loads, as its pixels are not decoded
// until drawn, and its draw fails as a picture that is not valid.
TEST(RasterImages, APictureWhosePixelsDoNotDecodeFailsItsDraw)
{
    const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000000400000004080200000026930929"
                                               "000000104944415478da67f8cfc000470cc47100ae930ff121f2030a0000000049"
                                               "454e44ae426082");
    TPngImage picture;
    TBytesStream stream(png);
    picture.LoadFromStream(stream);
    ASSERT_EQ(picture.Width(), 4);
    TImageDC target(8, 8);
    TCanvas canvas;
    canvas.SetHandle(target.DC);
    EXPECT_EQ(InvalidMessage([&] { canvas.StretchDraw(Rect(0, 0, 8, 8), &picture); }),
        QStringLiteral("PNG image is not valid"));
    // The failed draw puts no ink on the white target.
    EXPECT_TRUE(target.Ink().isEmpty());
}

// Holding the pixels of these pictures, or decoding them whole to draw a part, would
// take 64 MiB.
TEST(RasterImages, AHugePictureIsHeldAsStoredAndDecodesOnlyWhatADrawShows)
{
    for (const TBigPictureDraw& c : BigPictureDraws) {
        const QByteArray data = BigPicture(c.Format);
        TWICImage picture;
        // The measured peak growth while loading must stay well under the 64 MiB the decoded
        // pixels would take.
        EXPECT_LT(PeakGrowthMiB([&] {
            TBytesStream in(data);
            picture.LoadFromStream(in);
        }),
            16)
            << c.Name << ": loading keeps no pixels";
        EXPECT_EQ(picture.Width(), BigSide) << c.Name;
        EXPECT_EQ(picture.Height(), BigSide) << c.Name;
        TImageDC target(256, 256);
        TCanvas canvas;
        canvas.SetHandle(target.DC);
        // Drawing only the part that shows on the 256 x 256 target must also stay under 16 MiB.
        EXPECT_LT(PeakGrowthMiB([&] { canvas.StretchDraw(c.Onto, &picture); }), 16) << c.Name;
        EXPECT_TRUE(ShowsTheRedBlock(target.Ink(), c)) << c.Name;
        // The top-left target pixel must be clearly red, with some tolerance for scaling and
        // compression.
        EXPECT_GT(qRed(target.Pixel(0, 0)), 200) << c.Name;
        EXPECT_LT(qGreen(target.Pixel(0, 0)), 60) << c.Name;
        TBytesStream saved;
        picture.SaveToStream(saved);
        // The picture is saved as the bytes it was read from, with no re-encoding.
        EXPECT_EQ(saved.Bytes(), data) << c.Name;
    }
}

TEST(RasterImages, IconDirectoriesMustLieWithinTheFile)
{
    const QByteArray ico = Encode("ico", Checker());
    TIcon icon;
    TBytesStream good(ico);
    icon.LoadFromStream(good);
    EXPECT_EQ(icon.Width(), 4);
    EXPECT_EQ(icon.Height(), 3);

    QByteArray lyingOffset = ico;
    // The first directory entry starts at offset 6; its data-offset field, 12 bytes in, is set to
    // the file's length, so the image data would begin past the end.
    SetDword(lyingOffset, 6 + 12, quint32(ico.size()));
    QByteArray lyingCount = ico;
    // The entry count at offset 4 claims 500 entries, more than the file can hold.
    SetWord(lyingCount, 4, 500);
    QByteArray lyingSize = ico;
    SetDword(lyingSize, 6 + 8, 0x7FFFFFFF);
    // ico.left(5) is shorter than the 6-byte directory header; ico.left(30) cuts into the entry or
    // its image.
    for (const QByteArray& bad : {lyingOffset, lyingCount, lyingSize, ico.left(5), ico.left(30)}) {
        TIcon other;
        TBytesStream stream(bad);
        EXPECT_EQ(InvalidMessage([&] { other.LoadFromStream(stream); }), QStringLiteral("Icon image is not valid"));
    }
}

TEST(Metafile, ReadsSizesFromTheHeaders)
{
    // Pixel sizes come from the screen's resolution, so it is fixed at 96 for the expected values.
    Screen->SetPixelsPerInch(96);
    TMetafile emf;
    TBytesStream emfStream(Emf() + QByteArray("trailing"));
    emf.LoadFromStream(emfStream);
    EXPECT_TRUE(emf.Enhanced());
    EXPECT_EQ(emfStream.Position(), Emf().size()) << "the stream is left after the metafile";
    // The frame is 2540 x 1270 hundredths of a millimetre, one inch by half an inch, which at 96
    // pixels per inch gives the 96 x 48 pixels below.
    EXPECT_EQ(emf.MMWidth(), 2540);
    EXPECT_EQ(emf.MMHeight(), 1270);
    EXPECT_EQ(emf.Width(), 96);
    EXPECT_EQ(emf.Height(), 48);

    TMetafile wmf;
    TBytesStream wmfStream(PlaceableWmf());
    wmf.LoadFromStream(wmfStream);
    EXPECT_FALSE(wmf.Enhanced());
    // The placeable header gives 1440 units per inch.
    EXPECT_EQ(wmf.Inch(), 1440);
    EXPECT_EQ(wmf.MMWidth(), 2540);
    EXPECT_EQ(wmf.MMHeight(), 1270);
    TBytesStream saved;
    wmf.SaveToStream(saved);
    // The WMF is saved back with its placeable header, byte for byte.
    EXPECT_EQ(saved.Bytes(), PlaceableWmf());
    Screen->SetPixelsPerInch(0);
}

TEST(Metafile, BrokenMetafilesAreRefused)
{
    QByteArray lyingTotal = Emf();
    // The total-size field at offset 48 of the EMF header claims more bytes than the file has.
    SetDword(lyingTotal, 48, 100000);
    QByteArray brokenChain = Emf();
    SetDword(brokenChain, 108 + 4, 7); // a record size that is no multiple of 4
    QByteArray hugeRecord = Emf();
    SetDword(hugeRecord, 108 + 4, 0x7FFFFFF0);
    QByteArray badSum = PlaceableWmf();
    // Byte 20 lies in the placeable header's checksum; flipping one bit makes the sum wrong.
    badSum[20] = char(badSum[20] ^ 1);
    QByteArray lyingWords = PlaceableWmf();
    // The 22-byte placeable header is followed by the WMF header; its size in words, 6 bytes in,
    // is set far past the file.
    SetDword(lyingWords, 22 + 6, 0x10000000);
    QByteArray wmfRecord = PlaceableWmf();
    // The first record's size, 18 bytes into the WMF header, points past the file.
    SetDword(wmfRecord, 22 + 18, 0x40000000);
    QByteArray lyingLargest = PlaceableWmf();
    SetDword(lyingLargest, 22 + 12, 0x7FFFFFFF); // the header's largest record
    QByteArray smallLargest = PlaceableWmf();
    SetDword(smallLargest, 22 + 12, 6);
    // A WMF without its placeable header is refused.
    const QByteArray plain = PlaceableWmf().mid(22);
    for (const QByteArray& bad : {lyingTotal, brokenChain, hugeRecord, badSum, lyingWords, wmfRecord, lyingLargest,
             smallLargest, plain, Emf().left(50), Emf().left(120), PlaceableWmf().left(30), QByteArray()}) {
        TMetafile metafile;
        TBytesStream stream(bad);
        EXPECT_EQ(InvalidMessage([&] { metafile.LoadFromStream(stream); }), QStringLiteral("Metafile is not valid"));
        // A refused metafile stays empty.
        EXPECT_TRUE(metafile.Empty());
    }
}

TEST(Metafile, PlaysBackOntoTheCanvas)
{
    for (const QByteArray& data : {Emf(), PlaceableWmf()}) {
        TMetafile metafile;
        TBytesStream stream(data);
        metafile.LoadFromStream(stream);
        // Both kinds can be turned into SVG text.
        EXPECT_FALSE(metafile.ToSvg().isEmpty());
        TImageDC target(60, 40);
        TCanvas canvas;
        canvas.SetHandle(target.DC);
        canvas.StretchDraw(Rect(10, 10, 50, 30), &metafile);
        // The black rectangle fills the frame: the middle is black, outside stays white.
        EXPECT_EQ(target.Pixel(30, 20), 0u) << data.size();
        EXPECT_EQ(target.Pixel(5, 5), 0xFFFFFFu);
        EXPECT_EQ(target.Pixel(55, 35), 0xFFFFFFu);
    }
}

TEST(Picture, LoadsEveryKindByContent)
{
    struct Case {
        const char* Name;
        QByteArray Data;
        const TClassInfo* Class;
    };
    const Case cases[] = {
        {"bitmap", Bmp24(), &TBitmap::StaticClass()},
        {"enhanced metafile", Emf(), &TMetafile::StaticClass()},
        {"placeable metafile", PlaceableWmf(), &TMetafile::StaticClass()},
        {"icon", Encode("ico", Checker()), &TIcon::StaticClass()},
        {"png", Encode("png", Checker()), &TPngImage::StaticClass()},
        {"gif", Gif(), &TGIFImage::StaticClass()},
        {"jpeg", Encode("jpeg", Checker()), &TJPEGImage::StaticClass()},
        {"other raster formats", Encode("ppm", Checker()), &TWICImage::StaticClass()},
    };
    for (const Case& c : cases) {
        TPicture picture;
        int changes = 0;
        // The handler counts changes, so each load must report exactly one.
        picture.SetOnChange(TNotifyEvent([&changes](TObject*) { ++changes; }));
        TBytesStream stream(c.Data);
        picture.LoadFromStream(stream);
        ASSERT_NE(picture.Graphic(), nullptr) << c.Name;
        EXPECT_EQ(&picture.Graphic()->ClassType(), c.Class)
            << c.Name << " " << picture.Graphic()->ClassName().toStdString();
        EXPECT_GT(picture.Width(), 0) << c.Name;
        EXPECT_EQ(changes, 1) << c.Name;
    }
}

TEST(Picture, UnknownDataLeavesThePictureAlone)
{
    TPicture picture;
    TBytesStream bitmap(Bmp24());
    picture.LoadFromStream(bitmap);
    TGraphic* before = picture.Graphic();
    // A truncated bitmap is reported as an unknown format rather than an invalid bitmap, and the
    // picture keeps its earlier graphic.
    for (const QByteArray& bad : {QByteArray("just some text"), QByteArray(), Bmp24().left(40)}) {
        TBytesStream stream(bad);
        EXPECT_EQ(InvalidMessage([&] { picture.LoadFromStream(stream); }), QStringLiteral("Unknown picture format"));
        EXPECT_EQ(picture.Graphic(), before);
    }
}

TEST(Picture, AssignCopiesAndTellsOfChanges)
{
    TPicture source;
    TBytesStream stream(Encode("png", Checker()));
    source.LoadFromStream(stream);
    TPicture copy;
    int changes = 0;
    copy.SetOnChange(TNotifyEvent([&changes](TObject*) { ++changes; }));
    copy.Assign(&source);
    ASSERT_NE(copy.Graphic(), nullptr);
    // The copy holds its own graphic object but the same encoded data.
    EXPECT_NE(copy.Graphic(), source.Graphic());
    EXPECT_EQ(static_cast<TPngImage*>(copy.Graphic())->Data(), static_cast<TPngImage*>(source.Graphic())->Data());
    EXPECT_EQ(changes, 1);
    // A change of the held graphic reaches the picture's handler.
    copy.Graphic()->SetTransparent(true);
    EXPECT_EQ(changes, 2);
    // Assigning null clears the graphic and counts as a third change.
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Graphic(), nullptr);
    EXPECT_EQ(changes, 3);

    // A bitmap takes any graphic by drawing it.
    TBitmap bitmap;
    bitmap.Assign(source.Graphic());
    EXPECT_EQ(bitmap.Width(), 4);
    // The PNG drawn into the bitmap keeps its blue corner at (0, 0) and red at (3, 2).
    EXPECT_EQ(bitmap.Image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(bitmap.Image().pixel(3, 2) & 0xFFFFFF, 0xFF0000u);
}

TEST(Picture, FileExtensionsSelectTheClassAndFillTheOpenFilter)
{
    EXPECT_EQ(GraphicExtension(&TBitmap::StaticClass()), QStringLiteral("bmp"));
    EXPECT_EQ(GraphicExtension(&TMetafile::StaticClass()), QStringLiteral("emf"));
    EXPECT_EQ(GraphicFileMask(&TMetafile::StaticClass()), QStringLiteral("*.emf;*.wmf"));
    EXPECT_EQ(GraphicFilter(&TMetafile::StaticClass()),
        QStringLiteral("All (*.emf;*.wmf)|*.emf;*.wmf|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"));
    EXPECT_EQ(
        GraphicFileMask(&TGraphic::StaticClass()), QStringLiteral("*.bmp;*.ico;*.emf;*.wmf;*.png;*.jpg;*.jpeg;*.gif"));
    // Extension lookup ignores case: "JPG" finds the JPEG class.
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("JPG")), &TJPEGImage::StaticClass());

    // Registering "ppm" lets LoadFromFile pick TWICImage by the file's extension.
    TPicture::RegisterFileFormat(QStringLiteral("ppm"), QStringLiteral("Portable pixmaps"), &TWICImage::StaticClass());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("ppm")), &TWICImage::StaticClass());
    QTemporaryDir dir;
    const QString ppm = dir.filePath(QStringLiteral("image.ppm"));
    {
        QFile file(ppm);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Encode("ppm", Checker()));
    }
    TPicture picture;
    picture.LoadFromFile(ppm);
    EXPECT_EQ(picture.Width(), 4);
    // Unregistering the class removes its extension, so the same file now fails with the extension
    // in the message.
    TPicture::UnregisterGraphicClass(&TWICImage::StaticClass());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("ppm")), nullptr);
    EXPECT_EQ(
        InvalidMessage([&] { picture.LoadFromFile(ppm); }), QStringLiteral("Unknown picture file extension (.ppm)"));
    // Only graphic classes may be registered; TCanvas is refused.
    EXPECT_THROW(TPicture::RegisterFileFormat(QStringLiteral("x"), QStringLiteral("x"), &TCanvas::StaticClass()),
        EInvalidGraphic);
}

TEST(Metafile, HugeTargetsRenderWithinTheMemoryBound)
{
    TGdiDeviceInfo info;
    info.Width = info.Height = 100000;
    HDC dc = GdiCreateRecordingDC(info);
    const QSize size = DeviceSizeOf(dc, Rect(0, 0, 100000, 50000));
    // A 100000 x 50000 target is scaled down to at most MaxRenderPixels while its 2:1 shape is
    // kept.
    EXPECT_LE(qint64(size.width()) * size.height(), MaxRenderPixels);
    EXPECT_NEAR(double(size.width()) / size.height(), 2.0, 0.01) << "the shape is kept";
    EXPECT_EQ(DeviceSizeOf(dc, Rect(0, 0, 30, 20)), QSize(30, 20));
    // An empty rectangle still renders at 1 x 1.
    EXPECT_EQ(DeviceSizeOf(dc, Rect(5, 5, 5, 5)), QSize(1, 1));
    DeleteDC(dc);
}

namespace {

// A length field as written by Dword, used to build expected data forms.
QByteArray Length(quint32 n)
{
    QByteArray out;
    Dword(out, n);
    return out;
}

QByteArray PaletteBmp()
{
    TBmp bmp;
    bmp.Width = 3;
    bmp.Height = 1;
    bmp.BitCount = 4;
    bmp.ClrUsed = 2;
    bmp.Colors = {0x112233, 0xAABBCC};
    bmp.Bits = QByteArray::fromHex("01100000");
    return BuildBmp(bmp);
}

// Loads a file into G and returns what WriteData writes for it.
template <class G>
QByteArray DataOf(const QByteArray& file)
{
    G graphic;
    TBytesStream in(file);
    graphic.LoadFromStream(in);
    TBytesStream data;
    graphic.WriteData(data);
    return data.Bytes();
}

// Reads a data form into G, expects it to be used up exactly, and returns the file G then saves.
template <class G>
QByteArray ReadBack(const QByteArray& data)
{
    G graphic;
    TBytesStream in(data);
    graphic.ReadData(in);
    EXPECT_EQ(in.Position(), in.Size());
    TBytesStream saved;
    graphic.SaveToStream(saved);
    return saved.Bytes();
}

} // namespace

TEST(GraphicData, EachClassWritesTheFormOfItsOwnFormat)
{
    Screen->SetPixelsPerInch(96);
    const QByteArray bmp = PaletteBmp();
    const QByteArray jpeg = Encode("jpeg", Checker());
    const QByteArray png = Encode("png", Checker());
    // Bitmap and JPEG: the file's length first; metafile: a length counting itself;
    // PNG: the file alone.
    EXPECT_EQ(DataOf<TBitmap>(bmp), Length(quint32(bmp.size())) + bmp);
    EXPECT_EQ(DataOf<TJPEGImage>(jpeg), Length(quint32(jpeg.size())) + jpeg);
    // The metafile's length counts its own four bytes: for Emf() it is Emf().size() + 4.
    EXPECT_EQ(DataOf<TMetafile>(Emf()), Length(quint32(Emf().size() + 4)) + Emf());
    EXPECT_EQ(DataOf<TPngImage>(png), png);
    EXPECT_EQ(ReadBack<TBitmap>(Length(quint32(bmp.size())) + bmp), bmp);
    EXPECT_EQ(ReadBack<TJPEGImage>(Length(quint32(jpeg.size())) + jpeg), jpeg);
    EXPECT_EQ(ReadBack<TMetafile>(Length(quint32(Emf().size() + 4)) + Emf()), Emf());
    EXPECT_EQ(ReadBack<TPngImage>(png), png);
    // Empty ones.
    TBitmap emptyBitmap;
    TMetafile emptyMetafile;
    TBytesStream bitmapData, metafileData;
    emptyBitmap.WriteData(bitmapData);
    emptyMetafile.WriteData(metafileData);
    EXPECT_EQ(bitmapData.Bytes(), Length(0));
    // An empty metafile writes a length of 4, covering only the length field.
    EXPECT_EQ(metafileData.Bytes(), Length(4));
    // Reading that length back gives a metafile that saves as no bytes at all.
    EXPECT_EQ(ReadBack<TMetafile>(Length(4)), QByteArray());
    Screen->SetPixelsPerInch(0);
}

TEST(Bitmap, KeepsTheLoadedFileUntilItsPixelsChange)
{
    const QByteArray bmp = PaletteBmp();
    auto saved = [](TBitmap& bitmap) {
        TBytesStream out;
        bitmap.SaveToStream(out);
        return out.Bytes();
    };
    TBitmap bitmap;
    TBytesStream in(bmp);
    bitmap.LoadFromStream(in);
    TBitmap copy;
    copy.Assign(&bitmap);
    // A copy made by Assign also saves the loaded file unchanged.
    EXPECT_EQ(saved(copy), bmp);
    // Drawn from, it stays as loaded.
    TBitmap target(3, 1);
    target.Canvas()->Draw(0, 0, &bitmap);
    EXPECT_EQ(target.Image().pixel(1, 0) & 0xFFFFFF, 0xAABBCCu);
    EXPECT_EQ(saved(bitmap), bmp);
    // Drawn on, it is written as 24 bits per pixel with the new pixel.
    bitmap.Canvas()->SetPixel(0, 0, clRed);
    const QByteArray redrawn = saved(bitmap);
    ASSERT_GE(redrawn.size(), 30);
    // Byte 28 is the BMP bit count; a changed bitmap is re-encoded at 24 bits, not in its 4-bit
    // palette form.
    EXPECT_EQ(redrawn[28], 24);
    TBitmap reread;
    TBytesStream again(redrawn);
    reread.LoadFromStream(again);
    EXPECT_EQ(reread.Image().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
    // Pixels that were not drawn keep their palette colour after re-encoding.
    EXPECT_EQ(reread.Image().pixel(2, 0) & 0xFFFFFF, 0xAABBCCu);
    // So is a resized one.
    copy.SetSize(4, 1);
    // Resizing also counts as a change, so the copy saves at 24 bits.
    EXPECT_EQ(saved(copy)[28], 24);
}

TEST(Bitmap, AHugeRunLengthFileIsHeldAsStoredAndDrawsOnlyWhatIsSeen)
{
    const QByteArray file = RunLengthBmp(8192);
    TBitmap bitmap;
    TImageDC target(64, 64);
    TCanvas canvas;
    canvas.SetHandle(target.DC);
    // Its pixels would take 256 MiB; loading and drawing its bottom corner take little.
    const double grown = PeakGrowthMiB([&] {
        TBytesStream in(file);
        bitmap.LoadFromStream(in);
        // Drawing at y = 64 - 8192 places the bitmap's bottom 64 rows on the 64 x 64 target.
        canvas.Draw(0, 64 - 8192, &bitmap);
    });
    EXPECT_EQ(bitmap.Width(), 8192);
    EXPECT_EQ(bitmap.Height(), 8192);
    EXPECT_LT(grown, 64);
    // The red run covers 10 pixels in each of the bitmap's bottom two rows, which land on target
    // rows 62 and 63.
    EXPECT_EQ(target.InkOf(0xFF0000), QRect(0, 62, 10, 2));
    EXPECT_EQ(target.Pixel(11, 63), 0xFFFFFFu) << "a skipped pixel is white";
    TBytesStream out;
    bitmap.SaveToStream(out);
    // The held file is saved back as stored.
    EXPECT_EQ(out.Bytes(), file);
}

TEST(Bitmap, AHeldFileGivesItsPixelsWhenAskedFor)
{
    TBitmap bitmap;
    TBytesStream in(RunLengthBmp(16));
    bitmap.LoadFromStream(in);
    TBitmap copy;
    copy.Assign(&bitmap);
    // Resizing the copy makes it decode the held file, so its pixels must match the stored runs.
    copy.SetSize(12, 16);
    const QImage image = copy.Image();
    EXPECT_EQ(image.pixel(9, 15) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(9, 14) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(10, 15) & 0xFFFFFF, 0xFFFFFFu) << "a skipped pixel is white";
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    // Asking for a handle also decodes the original, and its image then shows the red run.
    EXPECT_NE(bitmap.Handle(), nullptr);
    EXPECT_EQ(bitmap.Image().pixel(3, 15) & 0xFFFFFF, 0xFF0000u);
}

TEST(Bitmap, ABitmapBeyondTheSizeLimitIsRefusedWithItsSize)
{
    // 16384 x 16384 is 268435456 pixels, four times the limit of 67108864; the message gives both
    // the size and the limits.
    const QString message
        = QStringLiteral("Bitmap of 16384 x 16384 pixels is too large (at most 67108864 pixels, 65535 a side)");
    TBitmap bitmap(5, 6);
    TBytesStream in(RunLengthBmp(16384));
    EXPECT_EQ(MessageOfKind<EImageTooLarge>([&] { bitmap.LoadFromStream(in); }), message);
    // The refused load keeps the earlier 5 x 6 size.
    EXPECT_EQ(bitmap.Width(), 5);
    // SetSize to the same size is refused with the same message.
    EXPECT_EQ(MessageOfKind<EImageTooLarge>([&] { bitmap.SetSize(16384, 16384); }), message);
}
