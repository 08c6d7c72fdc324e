/*
 * Tests the decoder of packed device-independent bitmaps: a header, then a colour table or colour
 * masks, then pixel bits, all built byte by byte with little-endian helpers. One set of fixtures
 * encodes the same 3 x 2 picture in each tested depth, header kind and compression. A single
 * expected pixel list checks all of them, and the same fixtures drive area decoding and the
 * truncation and mutation runs. Further tests cover the size limit, refusal of malformed input,
 * and drawing through StretchDIBits and SetDIBitsToDevice onto an image device and a recording
 * device.
 */
#include "platform/gdi/Dib.h"
#include "platform/rtl/Exceptions.h"
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Appends the low 16 bits, low byte first; the cast drops any higher bits.
void Put16(QByteArray& b, int v)
{
    char d[2];
    qToLittleEndian<quint16>(quint16(v), d);
    b.append(d, 2);
}

// Takes a qint64, so DWORD masks and negative values both fit. A height of -2 wraps to 0xFFFFFFFE,
// the two's complement that marks a top-down bitmap.
void Put32(QByteArray& b, qint64 v)
{
    char d[4];
    qToLittleEndian<quint32>(quint32(v), d);
    b.append(d, 4);
}

// Builds a 40-byte info header. The fields are, in order: header size, width, height, one plane,
// bit count, compression, image size, horizontal and vertical resolution in pixels per metre,
// colours used, and important colours. A used count of 0 means a full table for the depth: the "8
// bits full table" fixture supplies 5 + 251 = 256 entries.
QByteArray InfoHeader(int width, int height, int bitCount, DWORD compression, DWORD used = 0, DWORD sizeImage = 0)
{
    QByteArray b;
    Put32(b, 40);
    Put32(b, width);
    Put32(b, height);
    Put16(b, 1);
    Put16(b, bitCount);
    Put32(b, compression);
    Put32(b, sizeImage);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, used);
    Put32(b, 0);
    return b;
}

// Builds a 12-byte core header: 16-bit width and height, and no compression or colour count
// fields, so its colour table is always full and made of 3-byte triples.
QByteArray CoreHeader(int width, int height, int bitCount)
{
    QByteArray b;
    Put32(b, 12);
    Put16(b, width);
    Put16(b, height);
    Put16(b, 1);
    Put16(b, bitCount);
    return b;
}

// One 4-byte table entry per colour, in blue, green, red, zero order.
QByteArray Quads(std::initializer_list<QRgb> colors)
{
    QByteArray b;
    for (QRgb c : colors) {
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
    }
    return b;
}

// Three bytes per colour in blue, green, red order, used for core colour tables and 24-bit pixels.
QByteArray Triples(std::initializer_list<QRgb> colors)
{
    QByteArray b;
    for (QRgb c : colors)
        b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
    return b;
}

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Opaque colours as QImage::pixel reports them, with the alpha byte at 0xFF.
constexpr QRgb R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;

// Every fixture is 3 x 2 pixels, top row R G B, bottom row W K R.
const std::vector<QRgb> Expected = {R, G, B, W, K, R};

struct TFixture {
    const char* Name;
    QByteArray Packed;
};

// With 4 bits, the byte 0x34 is W then K and 0x00 is R, so the first stored row is the bottom row
// W K R. Rows of 3 pixels use 6 bytes at 16 bits and 9 bytes at 24 bits, so two or three bytes of
// padding make each row 8 or 12 bytes. At 32 bits a row is already 12 bytes. The core 4-bit table
// holds 5 colours plus 11 zero triples, which is the full 16 entries.
std::vector<TFixture> Fixtures()
{
    std::vector<TFixture> f;
    QByteArray palette = Quads({R, G, B, W, K});
    // Colour indexes: R 0, G 1, B 2, W 3, K 4. Bottom-up rows are stored bottom first and
    // padded to 4 bytes.
    f.push_back({"4 bits bottom-up",
        InfoHeader(3, 2, 4, BI_RGB, 5) + palette + Bytes({0x34, 0x00, 0, 0}) + Bytes({0x01, 0x20, 0, 0})});
    // A negative height makes rows run top first, so R G B comes before W K R.
    f.push_back(
        {"8 bits top-down", InfoHeader(3, -2, 8, BI_RGB, 5) + palette + Bytes({0, 1, 2, 0}) + Bytes({3, 4, 0, 0})});
    f.push_back({"8 bits full table",
        InfoHeader(3, 2, 8, BI_RGB) + palette + QByteArray(251 * 4, '\0') + Bytes({3, 4, 0, 0}) + Bytes({0, 1, 2, 0})});
    // 16 bits 5-5-5: red 0x7C00, green 0x03E0, blue 0x001F.
    auto p16 = [](std::initializer_list<int> v) {
        QByteArray b;
        for (int x : v)
            Put16(b, x);
        return b;
    };
    // In 5-5-5, 0x7FFF is white, 0x0000 black and 0x7C00 red.
    f.push_back({"16 bits 555",
        InfoHeader(3, 2, 16, BI_RGB) + p16({0x7FFF, 0x0000, 0x7C00, 0}) + p16({0x7C00, 0x03E0, 0x001F, 0})});
    QByteArray masks565;
    Put32(masks565, 0xF800);
    Put32(masks565, 0x07E0);
    Put32(masks565, 0x001F);
    // With BI_BITFIELDS the three masks follow the header in place of a colour table.
    f.push_back({"16 bits 565 bit fields",
        InfoHeader(3, 2, 16, BI_BITFIELDS) + masks565 + p16({0xFFFF, 0x0000, 0xF800, 0})
            + p16({0xF800, 0x07E0, 0x001F, 0})});
    f.push_back({"24 bits",
        InfoHeader(3, 2, 24, BI_RGB) + Triples({W, K, R}) + Bytes({0, 0, 0}) + Triples({R, G, B}) + Bytes({0, 0, 0})});
    f.push_back({"32 bits", InfoHeader(3, 2, 32, BI_RGB) + Quads({W, K, R}) + Quads({R, G, B})});
    QByteArray masksRgba;
    Put32(masksRgba, 0x000000FF);
    Put32(masksRgba, 0x0000FF00);
    Put32(masksRgba, 0x00FF0000);
    // Packs red into the low byte, matching the masks above, so this fixture tests masks that
    // differ from the usual BGR layout.
    auto rgba = [](std::initializer_list<QRgb> v) {
        QByteArray b;
        for (QRgb c : v)
            Put32(b, qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16));
        return b;
    };
    f.push_back(
        {"32 bits bit fields", InfoHeader(3, 2, 32, BI_BITFIELDS) + masksRgba + rgba({W, K, R}) + rgba({R, G, B})});
    QByteArray core = Triples({R, G, B, W, K});
    core += QByteArray(11 * 3, '\0');
    f.push_back({"core 4 bits", CoreHeader(3, 2, 4) + core + Bytes({0x34, 0x00, 0, 0}) + Bytes({0x01, 0x20, 0, 0})});
    f.push_back({"core 24 bits",
        CoreHeader(3, 2, 24) + Triples({W, K, R}) + Bytes({0, 0, 0}) + Triples({R, G, B}) + Bytes({0, 0, 0})});
    // Run-length: the bottom line as three runs of one pixel and an end of line, the top
    // line as an absolute run (padded to 16 bits), then the end of the bitmap.
    f.push_back({"RLE8",
        InfoHeader(3, 2, 8, BI_RLE8, 5) + palette + Bytes({1, 3, 1, 4, 1, 0, 0, 0}) + Bytes({0, 3, 0, 1, 2, 0, 0, 1})});
    // In 4-bit runs, 0x30 repeats index 3 for a one-pixel run. The absolute run of three nibbles,
    // 0x01 0x20, fills two bytes, which is already an even count.
    f.push_back({"RLE4",
        InfoHeader(3, 2, 4, BI_RLE4, 5) + palette + Bytes({1, 0x30, 1, 0x40, 1, 0x00, 0, 0})
            + Bytes({0, 3, 0x01, 0x20, 0, 1})});
    return f;
}

// Row-major from the top row, the same order as Expected.
std::vector<QRgb> Pixels(const QImage& image)
{
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(image.pixel(x, y));
    return pixels;
}

TEST(DibTest, EveryDepthAndCompressionDecodes)
{
    for (const auto& f : Fixtures()) {
        SCOPED_TRACE(f.Name);
        QImage image;
        // ASSERT stops a failing fixture before the size and pixel checks.
        ASSERT_NO_THROW(image = DecodeDib(f.Packed));
        ASSERT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(Pixels(image), Expected);
    }
}

TEST(DibTest, AnAreaDecodesAsThatAreaOfTheWholeBitmap)
{
    for (const auto& f : Fixtures()) {
        SCOPED_TRACE(f.Name);
        const QImage whole = DecodeDib(f.Packed);
        const char* data = f.Packed.constData();
        // The header plus its colour table or masks, so the bits start at data + infoSize.
        const std::size_t infoSize = DibInfoSize(data, size_t(f.Packed.size()));
        for (const QRect& area : {QRect(0, 0, 3, 2), QRect(1, 0, 2, 1), QRect(2, 1, 1, 1), QRect(0, 1, 3, 1)}) {
            const QImage part = DecodeDib(data, infoSize, data + infoSize, size_t(f.Packed.size()) - infoSize, area);
            EXPECT_EQ(Pixels(part), Pixels(whole.copy(area)));
        }
        // Mirrored, thinned out and partly outside the bitmap, whose pixels there are 0.
        const QImage sampled
            = DecodeDib(data, infoSize, data + infoSize, size_t(f.Packed.size()) - infoSize, {2, 0, 3}, {1, -1});
        ASSERT_EQ(sampled.size(), QSize(3, 2));
        // Outside pixels are 0, which reads as transparent on an image with alpha and as opaque
        // black on one without.
        const QRgb o = whole.hasAlphaChannel() ? 0u : K;
        EXPECT_EQ(Pixels(sampled), (std::vector<QRgb>{whole.pixel(2, 1), whole.pixel(0, 1), o, o, o, o}));
    }
}

TEST(DibTest, ABitmapBeyondTheSizeLimitIsRefusedWithItsSize)
{
    // Run-length bitmaps of a few bytes: two short runs, every other pixel skipped.
    const QByteArray runs = Bytes({10, 1, 0, 0, 10, 1, 0, 1});
    // 16384 x 16384 is 268435456 pixels, four times the limit of 67108864.
    const QByteArray huge = InfoHeader(16384, 16384, 8, BI_RLE8, 2) + Quads({R, G});
    try {
        DecodeDib(huge + runs);
        ADD_FAILURE() << "a bitmap of 16384 x 16384 pixels was decoded";
    } catch (const EImageTooLarge& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("Bitmap of 16384 x 16384 pixels is too large (at most 67108864 pixels, 65535 a side)"));
    }
    EXPECT_THROW(DibSize(huge.constData(), size_t(huge.size())), EImageTooLarge);
    // 65536 is one more than the 65535 allowed on a side.
    EXPECT_THROW(DecodeDib(InfoHeader(65536, 1, 8, BI_RLE8, 2) + Quads({R, G}) + runs), EImageTooLarge);
    // 8192 x 8192 is exactly 67108864 pixels, so it is the largest square accepted.
    const QByteArray largest = InfoHeader(8192, 8192, 8, BI_RLE8, 2) + Quads({R, G});
    EXPECT_EQ(DibSize(largest.constData(), size_t(largest.size())), QSize(8192, 8192));
    // Rows 8190 and 8191 are the two bottom lines. The first run line is the bottom one, so it
    // lands in row 1 of the area: green up to x = 9, and untouched after that.
    const QImage corner = DecodeDib(
        largest.constData(), size_t(largest.size()), runs.constData(), size_t(runs.size()), QRect(0, 8190, 12, 2));
    EXPECT_EQ(corner.pixel(0, 1), G);
    EXPECT_EQ(corner.pixel(11, 1), 0u) << "a skipped pixel is transparent";
}

TEST(DibTest, MonochromeUsesItsTwoColours)
{
    // Rows of 3 pixels in one byte each, padded to 4 bytes: top 1 0 1, bottom 0 1 0.
    QByteArray packed = InfoHeader(3, 2, 1, BI_RGB) + Quads({R, W}) + Bytes({0x40, 0, 0, 0}) + Bytes({0xA0, 0, 0, 0});
    // The table is R, W. The bottom row is stored first: 0x40 gives bits 0 1 0, which is R W R.
    // The top row 0xA0 gives 1 0 1, which is W R W.
    QImage image = DecodeDib(packed);
    EXPECT_EQ(Pixels(image), (std::vector<QRgb>{W, R, W, R, W, R}));
    // 40 header bytes plus two 4-byte entries.
    EXPECT_EQ(DibInfoSize(packed.constData(), size_t(packed.size())), 48u);
}

TEST(DibTest, RunLengthDeltasLeavePixelsTransparent)
{
    // 4 x 3: a delta of (2, 1) from the start, then one pixel, then the end.
    QByteArray packed = InfoHeader(4, 3, 8, BI_RLE8, 2) + Quads({R, B}) + Bytes({0, 2, 2, 1, 1, 1, 0, 1});
    QImage image = DecodeDib(packed);
    ASSERT_EQ(image.size(), QSize(4, 3));
    EXPECT_EQ(image.pixel(2, 1), B); // bottom-up: data row 1 is image row 1
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(3, 2)), 0);
}

TEST(DibTest, IndexesBeyondAShortTableAreBlack)
{
    // The table has a single entry, so index 200 has no colour.
    QByteArray packed = InfoHeader(2, 1, 8, BI_RGB, 1) + Quads({R}) + Bytes({0, 200, 0, 0});
    QImage image = DecodeDib(packed);
    EXPECT_EQ(image.pixel(0, 0), R);
    EXPECT_EQ(image.pixel(1, 0), K);
}

TEST(DibTest, BadBitmapsAreRefused)
{
    QByteArray rgb8 = InfoHeader(3, 2, 8, BI_RGB, 2) + Quads({R, G});
    QByteArray okBits = Bytes({0, 1, 0, 0, 1, 0, 1, 0});
    QByteArray masks;
    Put32(masks, 0xF800);
    Put32(masks, 0);
    Put32(masks, 0x1F);
    QByteArray gapMask;
    Put32(gapMask, 0xF0F0);
    Put32(gapMask, 0x0F00);
    Put32(gapMask, 0x000F);
    QByteArray oversized;
    Put32(oversized, 40);
    struct TCase {
        const char* Name;
        QByteArray Packed;
    };
    // Each case breaks one rule: header length or size field, planes, depth, width, height or
    // total size, colour count against depth, truncated table, masks or bits, compression against
    // depth, unknown compression, top-down run-length, empty or non-contiguous masks, or a run or
    // delta that leaves the image or is cut short.
    const TCase cases[] = {
        {"empty", QByteArray()},
        {"header truncated", InfoHeader(3, 2, 8, BI_RGB).left(30)},
        {"unknown header size", QByteArray::fromHex("14000000") + QByteArray(16, '\0')},
        {"two planes", InfoHeader(3, 2, 8, BI_RGB).replace(12, 2, Bytes({2, 0})) + okBits},
        {"bit count 7", InfoHeader(3, 2, 7, BI_RGB) + okBits},
        {"zero width", InfoHeader(0, 2, 24, BI_RGB) + okBits},
        {"negative width", InfoHeader(-3, 2, 24, BI_RGB) + okBits},
        {"zero height", InfoHeader(3, 0, 24, BI_RGB) + okBits},
        {"too large", InfoHeader(60000, 60000, 24, BI_RGB)},
        {"colour count beyond the depth", InfoHeader(3, 2, 4, BI_RGB, 17) + QByteArray(17 * 4, '\0') + okBits},
        {"colour table truncated", InfoHeader(3, 2, 8, BI_RGB, 2) + Quads({R})},
        {"bits truncated", rgb8 + okBits.left(7)},
        {"compression of another depth", InfoHeader(3, 2, 24, BI_RLE8) + okBits},
        {"unsupported compression", InfoHeader(3, 2, 24, BI_JPEG) + okBits},
        {"top-down run-length bitmap", InfoHeader(3, -2, 8, BI_RLE8, 2) + Quads({R, G}) + Bytes({0, 1})},
        {"empty colour mask", InfoHeader(3, 2, 16, BI_BITFIELDS) + masks + QByteArray(16, '\0')},
        {"gapped colour mask", InfoHeader(3, 2, 16, BI_BITFIELDS) + gapMask + QByteArray(16, '\0')},
        {"masks truncated", InfoHeader(3, 2, 16, BI_BITFIELDS) + masks.left(6)},
        {"run past the line", InfoHeader(3, 2, 8, BI_RLE8, 2) + Quads({R, G}) + Bytes({4, 0, 0, 1})},
        {"run past the last line", InfoHeader(3, 1, 8, BI_RLE8, 2) + Quads({R, G}) + Bytes({3, 0, 0, 0, 1, 1})},
        {"delta out of the image", InfoHeader(3, 2, 8, BI_RLE8, 2) + Quads({R, G}) + Bytes({0, 2, 5, 0})},
        {"delta truncated", InfoHeader(3, 2, 8, BI_RLE8, 2) + Quads({R, G}) + Bytes({0, 2, 1})},
        {"absolute run truncated", InfoHeader(3, 2, 8, BI_RLE8, 2) + Quads({R, G}) + Bytes({0, 3, 1, 1})},
        {"RLE4 absolute run past the line",
            InfoHeader(3, 1, 4, BI_RLE4, 2) + Quads({R, G}) + Bytes({0, 5, 0x11, 0x11, 0x10, 0})},
        {"core header truncated", CoreHeader(3, 2, 24).left(10)},
        {"core bit count 16", CoreHeader(3, 2, 16) + QByteArray(16, '\0')},
        {"core zero width", CoreHeader(0, 2, 24) + QByteArray(16, '\0')},
        {"size field only", oversized},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every refusal must be EInvalidGraphic, not some other exception or a crash.
        EXPECT_THROW(DecodeDib(c.Packed), EInvalidGraphic);
    }
    // A null pointer with a nonzero length is refused rather than read.
    EXPECT_THROW(DecodeDib(nullptr, 40), EInvalidGraphic);
    EXPECT_THROW(DecodeDib(rgb8.constData(), size_t(rgb8.size()), nullptr, 8), EInvalidGraphic);
}

TEST(DibTest, TruncatedAndMutatedInputNeverReadsOutOfBounds)
{
    // A fixed seed makes every run mutate the same bytes, so a failure can be repeated.
    QRandomGenerator random(1234);
    for (const auto& f : Fixtures()) {
        // Every proper prefix of each fixture, from empty to one byte short.
        for (qsizetype n = 0; n < f.Packed.size(); ++n) {
            // Copies to a buffer of exactly n bytes, so that an overread is caught.
            std::vector<char> exact(f.Packed.constData(), f.Packed.constData() + n);
            try {
                DecodeDib(exact.data(), exact.size());
            } catch (const EInvalidGraphic&) {
                // Refusing the cut input is as sound as decoding it; an overread is not.
            }
        }
        // 200 rounds per fixture, each changing three random bytes to random values.
        for (int round = 0; round < 200; ++round) {
            std::vector<char> mutated(f.Packed.constData(), f.Packed.constData() + f.Packed.size());
            for (int k = 0; k < 3; ++k)
                mutated[random.bounded(int(mutated.size()))] = char(random.bounded(256));
            try {
                DecodeDib(mutated.data(), mutated.size());
            } catch (const EInvalidGraphic&) {
                // Refusing the mutated input is as sound as decoding it; an overread is not.
            }
        }
    }
    // Reaching here under the address sanitizer is the check; the fixtures stay decodable.
    EXPECT_NO_THROW(DecodeDib(Fixtures().front().Packed));
}

// Drawing.

QByteArray TwoByTwoInfo(int height) { return InfoHeader(2, height, 32, BI_RGB); }
// Bottom-up 2 x 2: stored rows are bottom (K, W) then top (R, B).
QByteArray TwoByTwoBits() { return Quads({K, W}) + Quads({R, B}); }

TEST(DibTest, StretchDIBitsScalesOntoTheDevice)
{
    TImageDC image(20, 20);
    QByteArray info = TwoByTwoInfo(2), bits = TwoByTwoBits();
    // Source rectangle 0,0,2,2 is stretched onto 8 x 8 at (2,2), so each source pixel becomes a 4
    // x 4 block. The return value is the number of scan lines drawn.
    int lines = StretchDIBits(image.DC, 2, 2, 8, 8, 0, 0, 2, 2, bits.constData(), DWORD(bits.size()),
        reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(image.Pixel(2, 2), Red);
    // x = 9 falls in the right-hand block, which spans 6 to 9, of the top row.
    EXPECT_EQ(image.Pixel(9, 2), Blue);
    EXPECT_EQ(image.Pixel(2, 9), Black);
    // (10,10) is just past the destination, which ends at 9.
    EXPECT_TRUE(image.IsWhite(10, 10));

    // The source rectangle counts rows from the bottom: row 0 of a bottom-up bitmap is its
    // bottom line.
    StretchDIBits(image.DC, 12, 12, 4, 4, 0, 0, 1, 1, bits.constData(), DWORD(bits.size()),
        reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS, SRCCOPY);
    // A 1 x 1 source at 0,0 is the bottom-left stored pixel, black, stretched to 4 x 4.
    EXPECT_EQ(image.Pixel(13, 13), Black);
}

TEST(DibTest, StretchDIBitsRefusesBadInput)
{
    TImageDC image(10, 10);
    QByteArray info = TwoByTwoInfo(2), bits = TwoByTwoBits();
    auto draw = [&](const QByteArray& i, const QByteArray& b, UINT usage) {
        return StretchDIBits(image.DC, 0, 0, 4, 4, 0, 0, 2, 2, b.constData(), DWORD(b.size()),
            reinterpret_cast<const BITMAPINFO*>(i.constData()), DWORD(i.size()), usage, SRCCOPY);
    };
    // Twelve bytes of bits are fewer than the 16 that two 32-bit rows need.
    EXPECT_EQ(draw(info, bits.left(12), DIB_RGB_COLORS), 0);
    // A header cut to 20 bytes is shorter than the 40 it declares.
    EXPECT_EQ(draw(info.left(20), bits, DIB_RGB_COLORS), 0);
    EXPECT_EQ(draw(info, bits, DIB_PAL_COLORS), 0);
    // Ink stays empty, so none of the refused calls drew anything.
    EXPECT_EQ(image.Ink(), QRect());
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 4, 4, 0, 0, 2, 2, bits.constData(), DWORD(bits.size()),
                  reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS, SRCCOPY),
        0);
}

TEST(DibTest, SetDIBitsToDeviceDrawsOnePixelPerPixelAndBands)
{
    TImageDC image(10, 10);
    QByteArray info = TwoByTwoInfo(2), bits = TwoByTwoBits();
    // The arguments are destination x, y, width and height, source x and y, first scan line, and
    // number of lines. The bitmap is drawn one device pixel per bitmap pixel.
    EXPECT_EQ(SetDIBitsToDevice(image.DC, 3, 3, 2, 2, 0, 0, 0, 2, bits.constData(), DWORD(bits.size()),
                  reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS),
        2);
    EXPECT_EQ(image.Ink(), QRect(3, 3, 2, 2));
    EXPECT_EQ(image.Pixel(3, 3), Red);
    // Bottom-right is white; this Pixel value carries no alpha byte.
    EXPECT_EQ(image.Pixel(4, 4), 0xFFFFFFu);

    // Only the second stored scan line (the top row) is given.
    TImageDC band(10, 10);
    QByteArray top = Quads({R, B});
    EXPECT_EQ(SetDIBitsToDevice(band.DC, 0, 0, 2, 2, 0, 0, 1, 1, top.constData(), DWORD(top.size()),
                  reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS),
        1);
    EXPECT_EQ(band.Pixel(0, 0), Red);
    EXPECT_EQ(band.Pixel(1, 0), Blue);
    EXPECT_TRUE(band.IsWhite(0, 1));
    EXPECT_EQ(SetDIBitsToDevice(band.DC, 0, 0, 2, 2, 0, 0, 2, 1, top.constData(), DWORD(top.size()),
                  reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS),
        0);
}

TEST(DibTest, RecordingLogsTheDecodedBitmap)
{
    HDC dc = GdiCreateRecordingDC({});
    QByteArray info = TwoByTwoInfo(2), bits = TwoByTwoBits();
    StretchDIBits(dc, 1, 2, 3, 4, 0, 0, 2, 2, bits.constData(), DWORD(bits.size()),
        reinterpret_cast<const BITMAPINFO*>(info.constData()), DWORD(info.size()), DIB_RGB_COLORS, SRCCOPY);
    QStringList calls = GdiRecordedCalls(dc);
    ASSERT_EQ(calls.size(), 1);
    // The recorded call lists the eight coordinates and then the decoded bitmap's size.
    EXPECT_TRUE(calls[0].startsWith("StretchDIBits(1,2,3,4,0,0,2,2,DIB(2,2,")) << calls[0].toStdString();
    // 0x00CC0020 is the value of SRCCOPY.
    EXPECT_TRUE(calls[0].endsWith("),0x00CC0020)")) << calls[0].toStdString();
    DeleteDC(dc);
}

} // namespace
