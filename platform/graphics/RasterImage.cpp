// A picture in a compressed raster format, decoded by the image readers.
#include "platform/graphics/RasterImage.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Dib.h"
#include "platform/graphics/Canvas.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/PngLayout_p.h"
#include "platform/graphics/RasterDecode_p.h"
#include "platform/rtl/Streams.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

KEM_CLASS_IMPL(TRasterImage) {}
KEM_CLASS_IMPL(TPngImage) {}
KEM_CLASS_IMPL(TJPEGImage) {}
KEM_CLASS_IMPL(TGIFImage) {}
KEM_CLASS_IMPL(TWICImage) {}
KEM_CLASS_IMPL(TIcon) {}

namespace {

// Reads bytes (1 to 4) starting at at as an unsigned little-endian number: the loop starts from
// the last byte and shifts each earlier byte in below it. For example, bytes 0x01 0x02 give 0x0201
// = 513. The caller must keep at + bytes within data.
quint32 Little(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | quint8(data.at(at + i));
    return value;
}

// Starts out invalid, so any early return in CheckWithoutPixels that sets no field refuses the
// data.
struct TCheckedData {
    bool Valid = false;
    QSize Size;
    bool Alpha = false;
};

// Checks a picture's data without keeping its pixels: a PNG file by its chunks, others
// by decoding them, shrunk as they decode where the reader can. Its size is known
// before its pixels are: a picture beyond the limit is refused for it, and one within
// it is never refused for its memory alone.
TCheckedData CheckWithoutPixels(QImageReader& reader, const QByteArray& data, bool byContent)
{
    TCheckedData checked;
    // The size comes from the header without decoding. It is invalid when the reader cannot tell
    // it this way.
    checked.Size = reader.size();
    if (checked.Size.isValid())
        CheckImageSize(QStringLiteral("Image"), checked.Size.width(), checked.Size.height());
    const QByteArray format = reader.format();
    // A picture recognised as SVG by content returns with Valid still false, so a format told by
    // content accepts no vector picture.
    if (byContent && format == "svg")
        return checked;
    // A PNG is judged by its chunk layout alone and is never decoded here. It is valid only when
    // its chunks are whole and its header size is non-empty.
    if (format == "png") {
        const TPngLayout layout = PngLayout(data);
        checked.Valid = layout.Whole && !checked.Size.isEmpty();
        checked.Alpha = layout.Alpha;
        return checked;
    }
    if (checked.Size.isValid())
        reader.setScaledSize(QSize(1, 1));
    const QImage image = reader.read();
    if (image.isNull())
        return checked;
    if (!checked.Size.isValid()) {
        checked.Size = image.size();
        CheckImageSize(QStringLiteral("Image"), checked.Size.width(), checked.Size.height());
    }
    checked.Valid = true;
    checked.Alpha = image.hasAlphaChannel();
    return checked;
}

} // namespace

// Only the signature is checked here; the chunks are checked after the reader is set up.
bool TPngImage::Acceptable(const QByteArray& data) const { return PngLayout(data).Signed; }

bool TIcon::Acceptable(const QByteArray& data) const
{
    // An icon header is 6 bytes: a reserved 0, a type (1 or 2) and an entry count, each 2 bytes.
    if (data.size() < 6 || Little(data, 0, 2) != 0)
        return false;
    const quint32 type = Little(data, 2, 2);
    const quint32 count = Little(data, 4, 2);
    // This is computed in 64 bits, so even a count of 65535 gives 6 + 16 * 65535 = 1048566 without
    // overflow. Because it is checked against data.size() first, every entry read in the loop lies
    // inside the data.
    const qint64 directoryEnd = 6 + 16 * qint64(count);
    if ((type != 1 && type != 2) || count == 0 || directoryEnd > data.size())
        return false;
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = 6 + 16 * qsizetype(i);
        const qint64 bytes = Little(data, entry + 8, 4);
        const qint64 offset = Little(data, entry + 12, 4);
        // Each 16-byte entry holds its data length at +8 and its data offset at +12. With count 2
        // the directory ends at 38, so each image must start at 38 or later and end within the
        // data. The sum is 64-bit and cannot wrap.
        if (bytes == 0 || offset < directoryEnd || offset + bytes > data.size())
            return false;
    }
    return true;
}

TRasterImage::TRasterImage() = default;

TRasterImage::~TRasterImage() = default;

// A default QSize is -1 x -1, which counts as empty, so a picture that has never been loaded is
// empty.
bool TRasterImage::Empty() const { return FSize.isEmpty(); }

int TRasterImage::Width() const { return FSize.width(); }

int TRasterImage::Height() const { return FSize.height(); }

void TRasterImage::Assign(const TPersistent* source)
{
    const auto* image = dynamic_cast<const TRasterImage*>(source);
    // Copies directly only from an object of exactly this class. A subclass or another graphic is
    // left to TGraphic::Assign.
    if (!image || &image->ClassType() != &ClassType()) {
        TGraphic::Assign(source);
        return;
    }
    // Returns early so that assigning a picture to itself does not signal Changed.
    if (image == this)
        return;
    FData = image->FData;
    FSize = image->FSize;
    SetTransparent(image->Transparent());
    Changed();
}

void TRasterImage::LoadFromStream(TStream& stream)
{
    // Takes everything from the current position to the end. When that is 0 bytes the data stays
    // empty, and the checks below decide whether that is accepted.
    const qint64 count = stream.Size() - stream.Position();
    QByteArray data;
    if (count > 0) {
        data.resize(qsizetype(count));
        stream.ReadBuffer(data.data(), count);
    }
    if (!Acceptable(data))
        throw EInvalidGraphic(InvalidMessage());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    SetUpRasterReader(reader, Format());
    const TCheckedData checked = CheckWithoutPixels(reader, data, Format().isEmpty());
    if (!checked.Valid)
        throw EInvalidGraphic(InvalidMessage());
    // Nothing is stored until every check has passed, so a refused stream leaves the previous
    // picture and its size as they were.
    FData = std::move(data);
    FSize = checked.Size;
    SetTransparent(checked.Alpha);
    Changed();
}

// Writes the loaded bytes unchanged; an empty picture writes nothing.
void TRasterImage::SaveToStream(TStream& stream) { stream.WriteBuffer(FData.constData(), FData.size()); }

QImage TRasterImage::Image() const
{
    if (Empty())
        return QImage();
    const QRect whole(QPoint(0, 0), FSize);
    // Passing the whole area at its own size decodes every pixel at full scale.
    return DecodeRasterArea({FData, Format(), FSize}, whole, FSize);
}

void TRasterImage::Draw(TCanvas& canvas, const TRect& rect)
{
    if (Empty())
        return;
    HDC dc = canvas.Handle();
    // The previous stretch mode is kept so it can be restored after the stretch.
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    const TStoredRaster picture{FData, Format(), FSize};
    // The bytes were checked without their pixels when loaded: pixels that do not decode
    // draw nothing, and then fail the draw as a picture that was not valid would.
    bool undecodable = false;
    GdiStretchPicture(dc, rect.left, rect.top, RectWidth(rect), RectHeight(rect), FSize,
        [&](const std::vector<int>& columns, const std::vector<int>& rows) {
            try {
                // Decodes only the columns and rows the stretch samples, not the whole picture.
                return DecodeRasterSamples(picture, columns, rows);
            } catch (const EInvalidGraphic&) {
                undecodable = true;
                throw;
            }
        });
    SetStretchBltMode(dc, previousMode);
    if (undecodable)
        throw EInvalidGraphic(InvalidMessage());
}

void TJPEGImage::ReadData(TStream& stream)
{
    const quint32 size = ReadDataLength(stream);
    // A length of 0 clears the picture by assigning a fresh empty instance. Since both are of the
    // same class, Assign copies the empty data and invalid size and signals Changed.
    if (size == 0) {
        const TJPEGImage empty;
        Assign(&empty);
        return;
    }
    // Reads exactly size bytes into their own stream, because LoadFromStream takes everything up
    // to the end of its stream.
    TBytesStream file(ReadDataBlock(stream, size));
    LoadFromStream(file);
}

void TJPEGImage::WriteData(TStream& stream)
{
    // Writes the same length-then-bytes layout that ReadData reads. An empty picture writes length
    // 0, which ReadData reads back as empty.
    WriteDataLength(stream, quint32(Data().size()));
    stream.WriteBuffer(Data().constData(), Data().size());
}
