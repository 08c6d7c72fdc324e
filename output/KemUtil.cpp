#include "output/KemUtil.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TempFile.h"


namespace {

std::uint16_t LowWord(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

std::uint16_t HighWord(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16);
}

std::uint16_t Word(std::int16_t value)
{
    return static_cast<std::uint16_t>(value);
}

QString WithoutTrailingSpaces(const QString& s)
{
    qsizetype length = s.size();
    while (length > 0 && s.at(length - 1) == u' ')
        --length;
    return s.left(length);
}

} // namespace

KEM_CLASS_IMPL(TKemList)
{
}

TKemList::TKemList() = default;

TKemList::~TKemList()
{
    Clear();
}

int TKemList::Add(void* item)
{
    ++FCount;
    if (FCount > KemListChunk * static_cast<int>(FLists.size()))
        FLists.push_back(std::make_unique<TList>());
    FLists.back()->Add(item);
    return FCount - 1;
}

void* TKemList::Items(int index) const
{
    if (index < 0 || index >= FCount)
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FLists[static_cast<std::size_t>(index / KemListChunk)]->Items(index % KemListChunk);
}

void TKemList::Clear()
{
    FLists.clear();
    FCount = 0;
}

QChar* KemStrToPChar(QString& s)
{
    return s.data();
}

QString KemGetTempFile(const QString& prefix)
{
    return CreateTempFile(prefix.left(3));
}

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

bool KemEmpty(const QString& s)
{
    return WithoutTrailingSpaces(s).isEmpty();
}

QString KemRightTrim(const QString& s)
{
    return WithoutTrailingSpaces(s);
}

void KemFillPlaceHead(TKemPlaceMetaHeader& header)
{
    header.Key = KemPlaceHeadKey;
    header.Hmf = 0;
    header.Reserved = 0;
    header.CheckSum = LowWord(header.Key) ^ HighWord(header.Key) ^ Word(header.Hmf)
        ^ Word(header.BBox.Left) ^ Word(header.BBox.Top) ^ Word(header.BBox.Right)
        ^ Word(header.BBox.Bottom) ^ header.Inch ^ LowWord(header.Reserved)
        ^ HighWord(header.Reserved);
}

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
    const std::uint32_t key = std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8
        | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24;
    return static_cast<std::int32_t>(key) == KemPlaceHeadKey;
}

bool KemIsAncestor(const TComponent* component)
{
    return component != nullptr && component->ComponentState().Contains(csAncestor);
}

QString KemVersion()
{
    return QStringLiteral("2.17");
}
