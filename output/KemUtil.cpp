// A chunked pointer list and small helpers of the output engine.
#include "output/KemUtil.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TempFile.h"

namespace {

// Casting to unsigned first keeps the bit pattern of a negative value, so the low and high words
// together give back all 32 bits for the checksum.
std::uint16_t LowWord(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

std::uint16_t HighWord(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
}

std::uint16_t Word(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// Rounds extent times percent over 100 in double precision, so 1000 at 150 % gives 1500. A result
// outside the int range throws instead of wrapping.
int ScaledExtent(int extent, int percent)
{
    const int64_t scaled = Round(double(extent) * percent / 100);
    if (scaled < INT32_MIN || scaled > INT32_MAX)
        throw EInvalidArgument(QStringLiteral("Viewport extent %1 at %2 % is out of range").arg(extent).arg(percent));
    return static_cast<int>(scaled);
}

// Only the space character is stripped, and only at the end; tabs and leading spaces stay.
QString WithoutTrailingSpaces(const QString& s)
{
    qsizetype length = s.size();
    while (length > 0 && s.at(length - 1) == u' ')
        --length;
    return s.left(length);
}

} // namespace

KEM_CLASS_IMPL(TKemList) {}

TKemList::TKemList() = default;

TKemList::~TKemList() { Clear(); }

// The count rises before the test, so a new chunk list opens exactly when the item numbered
// KemListChunk + 1 (or 2 × KemListChunk + 1, and so on) arrives. The returned index is zero-based.
int TKemList::Add(void* item)
{
    ++FCount;
    if (FCount > KemListChunk * static_cast<int>(FLists.size()))
        FLists.push_back(std::make_unique<TList>());
    FLists.back()->Add(item);
    return FCount - 1;
}

// The quotient picks the chunk list and the remainder the slot in it. With the chunk size at 100,
// for example, index 250 reads slot 50 of the third list.
void* TKemList::Items(int index) const
{
    if (index < 0 || index >= FCount)
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FLists[static_cast<std::size_t>(index / KemListChunk)]->Items(index % KemListChunk);
}

// Dropping every chunk list and resetting the count lets the next Add open a fresh first chunk.
void TKemList::Clear()
{
    FLists.clear();
    FCount = 0;
}

QChar* KemStrToPChar(QString& s) { return s.data(); }

// Only the first three characters of the prefix reach the temporary file's name.
QString KemGetTempFile(const QString& prefix) { return CreateTempFile(prefix.left(3)); }

// A length of zero or less counts as equal even with null buffers; null is refused only when bytes
// would really be compared.
bool KemIsPCharEqual(const std::uint8_t* a, const std::uint8_t* b, int len)
{
    if (len <= 0)
        return true;
    if (a == nullptr || b == nullptr)
        throw EInvalidArgument(QStringLiteral("KemIsPCharEqual needs two buffers"));
    for (int i = 0; i < len; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A string made only of spaces counts as empty.
bool KemEmpty(const QString& s) { return WithoutTrailingSpaces(s).isEmpty(); }

QString KemRightTrim(const QString& s) { return WithoutTrailingSpaces(s); }

// BBox and Inch must be set before the call, because the checksum is taken from them. It covers
// ten words: both halves of Key, Hmf, the four BBox sides, Inch and both halves of Reserved.
void KemFillPlaceHead(TKemPlaceMetaHeader& header)
{
    header.Key = KemPlaceHeadKey;
    header.Hmf = 0;
    header.Reserved = 0;
    header.CheckSum = LowWord(header.Key) ^ HighWord(header.Key) ^ Word(header.Hmf) ^ Word(header.BBox.Left)
        ^ Word(header.BBox.Top) ^ Word(header.BBox.Right) ^ Word(header.BBox.Bottom) ^ header.Inch
        ^ LowWord(header.Reserved) ^ HighWord(header.Reserved);
}

// Rewinds to offset 0 and loops because Read may return fewer bytes than asked. A stream under 22
// bytes gives false. The key is assembled little-endian whatever the host's byte order, and the
// stream is left after the bytes read.
bool KemIsPlaceableMetaFile(TStream& stream)
{
    std::uint8_t bytes[sizeof(TKemPlaceMetaHeader)];
    stream.SetPosition(0);
    qint64 got = 0;
    while (got < qint64(sizeof bytes)) {
        const qint64 n = stream.Read(bytes + got, qint64(sizeof bytes) - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got < qint64(sizeof bytes))
        return false;
    const std::uint32_t key = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(key) == KemPlaceHeadKey;
}

// The map mode is set even when the extents stay unchanged and the function returns early.
void KemScale(HDC dc, int windowX, int windowY, int viewportX, int viewportY, int scaleX, int scaleY)
{
    SetMapMode(dc, MM_ANISOTROPIC);
    if (windowX == viewportX && windowY == viewportY && scaleX == 100 && scaleY == 100)
        return;
    const int extentX = ScaledExtent(viewportX, scaleX);
    const int extentY = ScaledExtent(viewportY, scaleY);
    SetWindowExtEx(dc, windowX, windowY, nullptr);
    SetViewportExtEx(dc, extentX, extentY, nullptr);
}

// Converts an origin given at the caller's resolution to device pixels; x = 100 at 96 pixels per
// inch on a 600-dpi device gives 625.
void KemSetOrigin(HDC dc, int pixelsPerInchX, int pixelsPerInchY, int x, int y)
{
    if (pixelsPerInchX <= 0 || pixelsPerInchY <= 0)
        throw EInvalidArgument(
            QStringLiteral("Invalid resolution %1 x %2 pixels per inch").arg(pixelsPerInchX).arg(pixelsPerInchY));
    SetViewportOrgEx(dc, MulDiv(x, GetDeviceCaps(dc, LOGPIXELSX), pixelsPerInchX),
        MulDiv(y, GetDeviceCaps(dc, LOGPIXELSY), pixelsPerInchY), nullptr);
}

bool KemIsScreen(HDC dc) { return (GetDeviceCaps(dc, TECHNOLOGY) & 1) != 0; }

bool KemIsAncestor(const TComponent* component)
{
    return component != nullptr && component->ComponentState().Contains(csAncestor);
}

QString KemVersion() { return QStringLiteral("2.17"); }
