// A vector picture.
#include "platform/graphics/Metafile.h"

#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/ImageDraw_p.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

// This is compared with the 32-bit word at offset 40 of the first record.
constexpr quint32 EmfSignature = 0x464D4520;
// A placeable metafile must begin with this 32-bit word.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableSize = 22;
constexpr int EmfHeaderSize = 88;
constexpr int WmfHeaderSize = 18;
constexpr quint32 EmrEof = 14;

QString Invalid() { return QStringLiteral("Metafile is not valid"); }

// Reads a little-endian word. The caller must make sure there are four bytes at that position.
quint32 Word32(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const quint8*>(data.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 Word16(const QByteArray& data, qsizetype at)
{
    const auto* p = reinterpret_cast<const quint8*>(data.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

qint32 Int32At(const QByteArray& data, qsizetype at) { return qint32(Word32(data, at)); }
qint16 Int16At(const QByteArray& data, qsizetype at) { return qint16(Word16(data, at)); }

// Unlike ReadDataBlock, a count of zero is refused too, so an exhausted stream raises
// EInvalidGraphic.
QByteArray ReadExactly(TStream& stream, qint64 count)
{
    if (count <= 0 || count > stream.Size() - stream.Position())
        throw EInvalidGraphic(Invalid());
    QByteArray data(qsizetype(count), Qt::Uninitialized);
    stream.ReadBuffer(data.data(), count);
    return data;
}

// Every record lies within the data and the last one ends it.
bool EmfRecordsHold(const QByteArray& data)
{
    qsizetype at = 0;
    while (at + 8 <= data.size()) {
        const quint32 type = Word32(data, at);
        const quint32 size = Word32(data, at + 4);
        // Each record must at least hold its own type and size fields, stay a multiple of four
        // bytes, and fit in what remains. A record with a size of 8 at the last 4 bytes would fail
        // here.
        if (size < 8 || size % 4 != 0 || size > quint32(data.size() - at))
            return false;
        at += qsizetype(size);
        // The end record must finish exactly at the end of the data. Records after it, or data
        // with no end record, return false.
        if (type == EmrEof)
            return at == data.size();
    }
    return false;
}

// Every record lies within the data, an end record closes them, and the header's largest
// record is the largest one walked: a metafile library sizes its record buffer by that
// field, so a lying one would have it reserve gigabytes or read past the buffer.
bool WmfRecordsHold(const QByteArray& data, qsizetype start)
{
    const quint32 maxRecord = Word32(data, start + 12);
    quint32 largest = 0;
    qsizetype at = start + WmfHeaderSize;
    while (at + 6 <= data.size()) {
        // WMF record sizes count 16-bit words, so 3 words (6 bytes) is the smallest record that
        // holds its size and function fields.
        const quint32 words = Word32(data, at);
        const quint64 size = quint64(words) * 2;
        const quint16 function = Word16(data, at + 4);
        if (size < 6 || size > quint64(data.size() - at))
            return false;
        largest = std::max(largest, words);
        at += qsizetype(size);
        // A function of 0 ends the records; the walk succeeds only if the header's largest record
        // matches what was seen.
        if (function == 0)
            return maxRecord == largest;
    }
    return false;
}

QByteArray EmfToSvg(const QByteArray& data, int width, int height)
{
    // The converter gets an empty namespace prefix, EMF+ support and the target size in pixels.
    generatorOptions options{};
    char empty[] = "";
    options.nameSpace = empty;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char* out = nullptr;
    size_t length = 0;
    // The converter takes a writable pointer, so it gets a copy instead of the stored bytes.
    QByteArray copy = data;
    const int ok = emf2svg(copy.data(), size_t(copy.size()), &out, &length, &options);
    QByteArray svg;
    if (ok && out)
        svg = QByteArray(out, qsizetype(length));
    // The output buffer comes from the converter and is freed with free on every path. An empty
    // result means the conversion failed.
    std::free(out);
    return svg;
}

QByteArray WmfToSvg(const QByteArray& data)
{
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    // If creation fails, an API object that was partly set up is still destroyed.
    if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
        if (api)
            wmf_api_destroy(api);
        return {};
    }
    QByteArray copy = data;
    QByteArray svg;
    wmfD_Rect bbox{};
    if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), long(copy.size())) == wmf_E_None) {
        // The scan finds the bounding box that playback and the SVG device both use.
        if (wmf_scan(api, 0, &bbox) == wmf_E_None) {
            wmf_svg_t* device = WMF_SVG_GetData(api);
            device->out = wmf_stream_create(api, nullptr);
            device->bbox = bbox;
            unsigned int width = 0;
            unsigned int height = 0;
            // The SVG size is the picture's display size at 72 dpi on both axes.
            wmf_display_size(api, &width, &height, 72, 72);
            device->width = width;
            device->height = height;
            const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
            char* buffer = nullptr;
            unsigned long length = 0;
            wmf_stream_destroy(api, device->out, &buffer, &length);
            if (played && buffer)
                svg = QByteArray(buffer, qsizetype(length));
            // The stream's memory comes from the library's allocator, released with it.
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return svg;
}

} // namespace

KEM_CLASS_IMPL(TMetafile) {}

// Any other source goes to the base class. Copying a metafile always announces a change, even when
// the data is identical.
void TMetafile::Assign(const TPersistent* source)
{
    const auto* metafile = dynamic_cast<const TMetafile*>(source);
    if (!metafile) {
        TGraphic::Assign(source);
        return;
    }
    if (metafile == this)
        return;
    FData = metafile->FData;
    FEnhanced = metafile->FEnhanced;
    FMMWidth = metafile->FMMWidth;
    FMMHeight = metafile->FMMHeight;
    FInch = metafile->FInch;
    Changed();
}

// The stored sizes are in hundredths of a millimetre (2540 to the inch). A width of 2540 is 96
// pixels at 96 ppi.
int TMetafile::Width() const { return MulDiv(FMMWidth, Screen->PixelsPerInch(), 2540); }

int TMetafile::Height() const { return MulDiv(FMMHeight, Screen->PixelsPerInch(), 2540); }

void TMetafile::LoadFromStream(TStream& stream)
{
    const qint64 start = stream.Position();
    // Up to 88 bytes are read and then the position is rewound, so each branch reads the whole
    // file from the start. An exhausted stream raises here.
    QByteArray head = ReadExactly(stream, std::min<qint64>(EmfHeaderSize, stream.Size() - start));
    stream.SetPosition(start);
    // The enhanced branch needs a full header whose first record type is 1 and whose word at
    // offset 40 matches the signature.
    if (head.size() >= EmfHeaderSize && Word32(head, 0) == 1 && Word32(head, 40) == EmfSignature) {
        const quint32 total = Word32(head, 48);
        // The total size at offset 48 and the header size at offset 4 must both be at least a
        // header, and the header must fit within the total.
        if (total < EmfHeaderSize || Word32(head, 4) < EmfHeaderSize || Word32(head, 4) > total)
            throw EInvalidGraphic(Invalid());
        QByteArray data = ReadExactly(stream, total);
        if (!EmfRecordsHold(data)) {
            stream.SetPosition(start);
            throw EInvalidGraphic(Invalid());
        }
        // The frame at offsets 24 to 36 gives the size in hundredths of a millimetre. It is
        // computed in 64 bits, and a negative extent is clamped to 0.
        const qint64 width = qint64(Int32At(data, 32)) - Int32At(data, 24);
        const qint64 height = qint64(Int32At(data, 36)) - Int32At(data, 28);
        FData = std::move(data);
        FEnhanced = true;
        FMMWidth = int(std::clamp<qint64>(width, 0, INT32_MAX));
        FMMHeight = int(std::clamp<qint64>(height, 0, INT32_MAX));
        // An FInch of 0 goes with the enhanced format; only placeable files carry units per inch.
        FInch = 0;
        Changed();
        return;
    }
    if (head.size() < PlaceableSize + WmfHeaderSize || Word32(head, 0) != PlaceableKey)
        throw EInvalidGraphic(Invalid());
    quint16 sum = 0;
    // The checksum is the XOR of the first ten 16-bit words and must equal the word at offset 20.
    for (int i = 0; i < 10; ++i)
        sum ^= Word16(head, i * 2);
    const int inch = Word16(head, 14);
    const quint64 words = Word32(head, PlaceableSize + 6);
    // The units per inch must not be zero, because they are used as a divisor below. The header
    // size must be 9 words (the 18-byte header), and the file size in words must cover at least
    // that header.
    if (sum != Word16(head, 20) || inch == 0 || Word16(head, PlaceableSize + 2) != 9 || words * 2 < WmfHeaderSize)
        throw EInvalidGraphic(Invalid());
    // The whole file is read, placeable header included, as 22 bytes plus the file's word count
    // times two.
    QByteArray data = ReadExactly(stream, PlaceableSize + qint64(words) * 2);
    if (!WmfRecordsHold(data, PlaceableSize)) {
        stream.SetPosition(start);
        throw EInvalidGraphic(Invalid());
    }
    // The bounding box is in metafile units. For example, 0 to 1440 at 1440 units per inch is one
    // inch, or MulDiv(1440, 2540, 1440) = 2540 hundredths of a millimetre.
    const int width = std::abs(Int16At(head, 10) - Int16At(head, 6));
    const int height = std::abs(Int16At(head, 12) - Int16At(head, 8));
    FData = std::move(data);
    FEnhanced = false;
    FInch = inch;
    FMMWidth = MulDiv(width, 2540, inch);
    FMMHeight = MulDiv(height, 2540, inch);
    Changed();
}

// The stored bytes, including any placeable header, are written back unchanged, so LoadFromStream
// reads them again.
void TMetafile::SaveToStream(TStream& stream) { stream.WriteBuffer(FData.constData(), FData.size()); }

void TMetafile::ReadData(TStream& stream)
{
    // The length counts its own four bytes. A value of 104 means a 100-byte metafile follows.
    const quint32 length = ReadDataLength(stream);
    // A length of four or less stands for an empty metafile. Assigning a fresh one clears the data
    // and announces the change.
    if (length <= 4) {
        const TMetafile empty;
        Assign(&empty);
        return;
    }
    // Loading from a stream of just this block keeps LoadFromStream within it. CheckGraphicDataEnd
    // then checks the outer stream.
    TBytesStream file(ReadDataBlock(stream, qint64(length) - 4));
    LoadFromStream(file);
}

void TMetafile::WriteData(TStream& stream)
{
    // This is the mirror of ReadData: the data size plus the four length bytes.
    WriteDataLength(stream, quint32(FData.size() + 4));
    stream.WriteBuffer(FData.constData(), FData.size());
}

QByteArray TMetafile::ToSvg() const
{
    if (FData.isEmpty())
        return {};
    // An enhanced metafile is converted at its screen size, at least one pixel on each side. A
    // placeable metafile is converted at its own 72-dpi size.
    return FEnhanced ? EmfToSvg(FData, std::max(1, Width()), std::max(1, Height())) : WmfToSvg(FData);
}

void TMetafile::Draw(TCanvas& canvas, const TRect& rect) { DrawOnDC(canvas.Handle(), rect); }

void TMetafile::DrawOnDC(HDC dc, const TRect& rect) const
{
    // Empty data or a failed conversion gives an invalid renderer, and then nothing is drawn.
    QSvgRenderer renderer(ToSvg());
    if (!renderer.isValid())
        return;
    // The image is sized to the target's device pixels and starts out transparent, so only the
    // picture's own strokes cover the canvas.
    QImage image(DeviceSizeOf(dc, rect), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own scope, so it has finished with the image before the image
        // is drawn.
        QPainter painter(&image);
        renderer.render(&painter);
    }
    DrawImageOnDC(dc, rect, image);
}
