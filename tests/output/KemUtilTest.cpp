/*
 * Checks the general helpers of KemUtil. TKemList stores item pointers in chunks of a thousand
 * without owning them. Other tests cover trimming and byte comparison, temporary file creation,
 * the placeable-metafile header checked byte by byte against its file layout, and the ancestor
 * flag. The KemMapping fixture runs the mapping-mode, origin and screen-detection helpers on
 * recording contexts with a chosen device technology and resolution.
 */
#include "output/KemUtil.h"

#include "platform/classes/Component.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KemList, ItemsSpanChunksOfAThousand)
{
    std::vector<int> values(2500);
    TKemList list;
    // Indices 0 to 999 fill the first chunk exactly, and Add returns each item's index.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(list.Add(&values[i]), i);
    EXPECT_EQ(list.Count(), 1000);
    EXPECT_EQ(list.Items(999), &values[999]);
    // Index 1000 is one past the count, so it raises EListError even though it would be the next
    // chunk's first slot.
    EXPECT_THROW(list.Items(1000), EListError);

    // The 1001st item opens a second chunk and gets index 1000.
    EXPECT_EQ(list.Add(&values[1000]), 1000);
    EXPECT_EQ(list.Items(1000), &values[1000]);
    for (int i = 1001; i < 2500; ++i)
        list.Add(&values[i]);
    // These indices sit on both sides of the 1000 and 2000 chunk boundaries, plus the last index,
    // 2499.
    for (const int i : {0, 1, 998, 999, 1000, 1001, 1999, 2000, 2499})
        EXPECT_EQ(list.Items(i), &values[i]) << i;
}

TEST(KemList, BadIndexRaisesTheListIndexError)
{
    TKemList list;
    int item = 0;
    list.Add(&item);
    // A null pointer is a valid item: it is counted and returned, not refused.
    list.Add(nullptr);
    EXPECT_EQ(list.Items(1), nullptr);
    // −1 is below the range, 2 equals the count, and 1000 is far past it; the message carries the
    // index that was asked for.
    for (const int index : {-1, 2, 1000}) {
        try {
            list.Items(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
        }
    }
}

TEST(KemList, ClearDropsChunksButNotTheItems)
{
    // Items on the stack: freeing them would be caught by the address sanitizer.
    int items[3] = {1, 2, 3};
    TKemList list;
    for (int& i : items)
        list.Add(&i);
    // After Clear the count is 0 and indices start again from 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Items(0), EListError);
    EXPECT_EQ(list.Add(&items[2]), 0);
    EXPECT_EQ(list.Items(0), &items[2]);
}

TEST(KemUtil, RightTrimAndEmptyCountOnlySpaces)
{
    const QString body = QString(295, u'a');
    EXPECT_EQ(KemRightTrim(body + QStringLiteral("     ")), body);
    EXPECT_EQ(KemRightTrim(QString(7, u' ')), QString());
    // Only the space character is trimmed: a trailing tab stays, and leading spaces are never
    // touched.
    EXPECT_EQ(KemRightTrim(QStringLiteral(" a b\t")), QStringLiteral(" a b\t"));
    EXPECT_EQ(KemRightTrim(QStringLiteral("a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(KemRightTrim(QString()), QString());

    EXPECT_TRUE(KemEmpty(QString()));
    EXPECT_TRUE(KemEmpty(QStringLiteral("    ")));
    // A tab makes a string non-empty; only spaces and the empty string count as empty.
    EXPECT_FALSE(KemEmpty(QStringLiteral("\t")));
    EXPECT_FALSE(KemEmpty(QStringLiteral("  .")));
}

// One row of the comparison table: two strings, the number of bytes to compare and the expected
// result.
struct TCompareCase {
    const char* A;
    const char* B;
    int Len;
    bool Equal;
};

TEST(KemUtil, IsPCharEqualComparesTheFirstLenBytes)
{
    const TCompareCase cases[] = {
        // clang-format off
        {"abcdef", "abcdef", 6, true}, {"abcdef", "abcdeX", 6, false},
        {"abcdef", "abcdeX", 5, true}, {"Xbcdef", "abcdef", 1, false},
        {"abc", "xyz", 0, true},       {"abc", "xyz", -3, true},
        // clang-format on
    };
    // A length of 0 or below compares nothing and counts as equal. Only the first Len bytes count,
    // so a difference at byte 6 is ignored when Len is 5.
    for (const TCompareCase& c : cases)
        EXPECT_EQ(KemIsPCharEqual(
                      reinterpret_cast<const std::uint8_t*>(c.A), reinterpret_cast<const std::uint8_t*>(c.B), c.Len),
            c.Equal)
            << c.A << " " << c.B << " " << c.Len;
    // Two null pointers with nothing to compare are equal, while a null against real bytes with
    // Len 1 raises EInvalidArgument.
    EXPECT_TRUE(KemIsPCharEqual(nullptr, nullptr, 0));
    const std::uint8_t one[] = {1};
    EXPECT_THROW(KemIsPCharEqual(one, nullptr, 1), EInvalidArgument);
}

TEST(KemUtil, StrToPCharMakesTheStringUnique)
{
    QString s = QStringLiteral("page");
    const QString copy = s;
    // copy shares s's data before the call. Afterwards, writing through p changes s but not copy,
    // so s now has a buffer of its own, ended by a zero after the four letters.
    QChar* p = KemStrToPChar(s);
    EXPECT_EQ(p[4], QChar(0));
    p[0] = u'P';
    EXPECT_EQ(s, QStringLiteral("Page"));
    EXPECT_EQ(copy, QStringLiteral("page"));
}

TEST(KemUtil, GetTempFileCreatesAnEmptyUniqueFileInTheTemporaryDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // TMPDIR points at a fresh directory so every file KemGetTempFile makes can be found there;
    // the old value is put back right after the three calls.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));

    const QString first = KemGetTempFile(QStringLiteral("KemSpill"));
    const QString second = KemGetTempFile(QStringLiteral("Kem"));
    // Even a prefix containing a path leaves the file directly in the temporary directory.
    const QString escaping = KemGetTempFile(QStringLiteral("../x"));
    qputenv("TMPDIR", oldTmp);

    for (const QString& name : {first, second, escaping}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists()) << name.toStdString();
        // Each file exists at once and is empty, so the name is taken on disk.
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absoluteDir(), QDir(dir.path())) << name.toStdString();
    }
    EXPECT_NE(first, second);
    // The prefix is cut to its first three letters; six random characters follow.
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("Kem")));
    // "Kem" plus six characters gives 9, and the longer prefix "KemSpill" gives the same length.
    EXPECT_EQ(QFileInfo(first).fileName().size(), 9) << first.toStdString();
}

// Reads the little-endian 16-bit word at a byte offset of the header, whatever the host's byte
// order.
std::uint16_t WordAt(const TKemPlaceMetaHeader& header, int offset)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

TEST(KemUtil, FillPlaceHeadSetsKeyAndChecksum)
{
    TKemPlaceMetaHeader header;
    // Hmf and Reserved start non-zero, which shows that KemFillPlaceHead clears them.
    header.Hmf = 7;
    header.Reserved = 99;
    header.BBox = {0, 0, 100, 100};
    header.Inch = 1440;
    KemFillPlaceHead(header);

    EXPECT_EQ(header.Key, KemPlaceHeadKey);
    EXPECT_EQ(header.Hmf, 0);
    EXPECT_EQ(header.Reserved, 0);
    // The checksum is the XOR of the header's first ten words: the two key halves, Hmf, the four
    // BBox sides, Inch and the two Reserved words. Here 100 ^ 100 cancels, which leaves the key
    // halves and 1440.
    const std::uint16_t expected = 0xCDD7 ^ 0x9AC6 ^ 0 ^ 0 ^ 0 ^ 100 ^ 100 ^ 1440 ^ 0 ^ 0;
    EXPECT_EQ(header.CheckSum, expected);

    // The bytes are the file layout: the key first, the checksum over words 0 to 9.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
    // Byte 0 holds the key's lowest byte and byte 3 its highest, so the key is stored
    // little-endian.
    EXPECT_EQ(bytes[0], 0xD7);
    EXPECT_EQ(bytes[3], 0x9A);
    std::uint16_t xored = 0;
    for (int offset = 0; offset < 20; offset += 2)
        xored ^= WordAt(header, offset);
    // The checksum is the word at byte 20, right after the ten words it covers.
    EXPECT_EQ(WordAt(header, 20), xored);
}

TEST(KemUtil, FillPlaceHeadHandlesNegativeCoordinates)
{
    TKemPlaceMetaHeader header;
    // Negative sides enter the checksum as their 16-bit two's-complement words, for example −10 as
    // 0xFFF6, and the XOR over the raw bytes must still match.
    header.BBox = {-10, -20, 300, 400};
    header.Inch = 576;
    KemFillPlaceHead(header);
    std::uint16_t xored = 0;
    for (int offset = 0; offset < 20; offset += 2)
        xored ^= WordAt(header, offset);
    EXPECT_EQ(header.CheckSum, xored);
}

// Builds a header with a correct checksum, then replaces the key and flips checksum bits by XOR
// with checkSumDelta. It returns the raw bytes as they would lie in a file.
QByteArray HeaderBytes(std::int32_t key, std::uint16_t checkSumDelta = 0)
{
    TKemPlaceMetaHeader header;
    header.BBox = {0, 0, 50, 50};
    header.Inch = 1000;
    KemFillPlaceHead(header);
    header.Key = key;
    header.CheckSum ^= checkSumDelta;
    return QByteArray(reinterpret_cast<const char*>(&header), sizeof header);
}

TEST(KemUtil, IsPlaceableMetaFileReadsTheKeyFromTheStart)
{
    TBytesStream good(HeaderBytes(KemPlaceHeadKey) + QByteArray("metafile records"));
    // The stream starts at position 9, yet the key is read from offset 0, and the stream is left
    // at 22, just past the header.
    good.SetPosition(9);
    EXPECT_TRUE(KemIsPlaceableMetaFile(good));
    EXPECT_EQ(good.Position(), 22);

    // A wrong checksum is still accepted: only the key decides.
    TBytesStream badSum(HeaderBytes(KemPlaceHeadKey, 0x1234));
    EXPECT_TRUE(KemIsPlaceableMetaFile(badSum));

    TBytesStream otherKey(HeaderBytes(0x12345678));
    EXPECT_FALSE(KemIsPlaceableMetaFile(otherKey));

    // Streams shorter than the 22-byte header are refused, even when they hold the whole key.
    TBytesStream tenBytes(HeaderBytes(KemPlaceHeadKey).left(10));
    EXPECT_FALSE(KemIsPlaceableMetaFile(tenBytes));
    TBytesStream shortByOne(HeaderBytes(KemPlaceHeadKey).left(21));
    EXPECT_FALSE(KemIsPlaceableMetaFile(shortByOne));
    TBytesStream empty;
    EXPECT_FALSE(KemIsPlaceableMetaFile(empty));
}

TEST(KemUtil, IsAncestorTestsTheAncestorFlag)
{
    EXPECT_FALSE(KemIsAncestor(nullptr));
    TComponent form(nullptr);
    auto* inherited = new TComponent(&form);
    auto* own = new TComponent(&form);
    inherited->SetAncestor(true);
    EXPECT_TRUE(KemIsAncestor(inherited));
    EXPECT_FALSE(KemIsAncestor(own));
}

} // namespace

namespace {

// Each context that Make returns is kept and deleted in TearDown, so a test can make several
// without cleaning up.
class KemMapping : public ::testing::Test {
protected:
    HDC Make(int technology = DT_RASDISPLAY, int ppiX = 96, int ppiY = 96)
    {
        TGdiDeviceInfo info;
        info.Technology = technology;
        info.PixelsPerInchX = ppiX;
        info.PixelsPerInchY = ppiY;
        // Every context is 800 × 600 pixels; only the technology and resolution vary.
        info.Width = 800;
        info.Height = 600;
        HDC dc = GdiCreateRecordingDC(info);
        FContexts.push_back(dc);
        return dc;
    }

    void TearDown() override
    {
        for (HDC dc : FContexts)
            DeleteDC(dc);
    }

private:
    std::vector<HDC> FContexts;
};

TEST_F(KemMapping, ScaleAtOneToOneOnlySetsTheMappingMode)
{
    HDC dc = Make();
    KemScale(dc, 100, 100, 100, 100, 100, 100);
    // At 1:1 with equal scales only the mapping mode is recorded, SetMapMode(8) (MM_ANISOTROPIC),
    // with no window or viewport extents.
    EXPECT_EQ(GdiRecordedCalls(dc), QStringList{QStringLiteral("SetMapMode(8)")});
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
}

// The KemScale arguments in call order, followed by the window and viewport extents expected
// afterwards.
struct TScaleCase {
    int WindowX, WindowY, ViewportX, ViewportY, ScaleX, ScaleY;
    SIZE Window, Viewport;
};

TEST_F(KemMapping, ScaleSetsWindowAndScaledViewportExtents)
{
    // The window extent is kept, and the viewport extent is the given viewport times the scale
    // percent: 600 × 75 / 100 = 450 and 600 × 150 / 100 = 900.
    const TScaleCase cases[] = {
        {96, 96, 300, 300, 100, 100, {96, 96}, {300, 300}},
        {100, 100, 100, 100, 50, 100, {100, 100}, {50, 100}},
        {96, 96, 600, 600, 75, 150, {96, 96}, {450, 900}},
        // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4.
        {10, 10, 5, 7, 50, 50, {10, 10}, {2, 4}},
    };
    for (const TScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ViewportX << "x" << c.ViewportY << " at " << c.ScaleX << "/" << c.ScaleY);
        HDC dc = Make();
        KemScale(dc, c.WindowX, c.WindowY, c.ViewportX, c.ViewportY, c.ScaleX, c.ScaleY);
        SIZE window{}, viewport{};
        GetWindowExtEx(dc, &window);
        GetViewportExtEx(dc, &viewport);
        EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
        EXPECT_EQ(window.cx, c.Window.cx);
        EXPECT_EQ(window.cy, c.Window.cy);
        EXPECT_EQ(viewport.cx, c.Viewport.cx);
        EXPECT_EQ(viewport.cy, c.Viewport.cy);
    }
}

TEST_F(KemMapping, ScaleRefusesAnExtentOutOfRange)
{
    HDC dc = Make();
    // INT32_MAX × 200 / 100 is beyond what an int extent can hold, so KemScale raises
    // EInvalidArgument.
    EXPECT_THROW(KemScale(dc, 1, 1, INT32_MAX, 1, 200, 100), EInvalidArgument);
}

TEST_F(KemMapping, SetOriginConvertsToDevicePixels)
{
    HDC printer = Make(DT_RASPRINTER, 600, 300);
    // The offset is given at 96 per inch and converted to the device's own resolution: 48 × 600 /
    // 96 = 300 across and −96 × 300 / 96 = −300 down.
    KemSetOrigin(printer, 96, 96, 48, -96);
    POINT origin{};
    GetViewportOrgEx(printer, &origin);
    EXPECT_EQ(origin.x, 300);
    EXPECT_EQ(origin.y, -300);

    HDC screen = Make();
    // On a 96 ppi screen from 300 per inch: 150 × 96 / 300 = 48 and 75 × 96 / 300 = 24.
    KemSetOrigin(screen, 300, 300, 150, 75);
    GetViewportOrgEx(screen, &origin);
    EXPECT_EQ(origin.x, 48);
    EXPECT_EQ(origin.y, 24);

    // A source resolution of zero or below is refused.
    EXPECT_THROW(KemSetOrigin(screen, 0, 96, 1, 1), EInvalidArgument);
    EXPECT_THROW(KemSetOrigin(screen, 96, -1, 1, 1), EInvalidArgument);
}

TEST_F(KemMapping, IsScreenForOddTechnologies)
{
    // Raster displays, cameras and metafiles count as screens; plotters, raster printers and
    // character streams do not.
    const struct {
        int Technology;
        bool Screen;
        // clang-format off
    } cases[] = {{DT_PLOTTER, false},    {DT_RASDISPLAY, true}, {DT_RASPRINTER, false},
                 {DT_RASCAMERA, true},   {DT_CHARSTREAM, false}, {DT_METAFILE, true}};
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(KemIsScreen(Make(c.Technology)), c.Screen) << c.Technology;
    EXPECT_FALSE(KemIsScreen(nullptr));
}

} // namespace
