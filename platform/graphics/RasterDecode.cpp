// Decoding pictures in compressed raster formats from the bytes they are stored in.
#include "platform/graphics/RasterDecode_p.h"

#include "platform/gdi/Dib.h"
#include "platform/rtl/Exceptions.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <optional>

namespace {

// Areas up to this many pixels are decoded whole and sampled pixel for pixel.
constexpr qint64 ExactAreaPixels = qint64(1) << 20;
// What a part of a picture decoded from the whole of it is grown to.
constexpr qint64 SurroundPixels = qint64(1) << 22;
// What the decoded areas kept may take.
constexpr qint64 KeptBytes = qint64(32) << 20;
constexpr std::size_t KeptAreas = 8;

[[noreturn]] void OutOfMemory(const QSize& size)
{
    throw EOutOfMemory(
        QStringLiteral("Not enough memory for an image of %1 x %2 pixels").arg(size.width()).arg(size.height()));
}

QImage NewImage(const QSize& size, QImage::Format format)
{
    QImage image(size, format);
    if (image.isNull())
        OutOfMemory(size);
    return image;
}

struct TKeptArea {
    TStoredRaster Picture;
    QRect Area;
    QSize Size;
    QImage Image;
};

// The areas decoded last, the latest first.
class TKeptAreas {
public:
    // The area decoded at size, or one holding it at every pixel (answered with the
    // area it holds); none when neither is kept.
    std::optional<TKeptArea> Find(const TStoredRaster& picture, const QRect& area, const QSize& size)
    {
        const std::lock_guard lock(FLock);
        const auto found = std::find_if(FAreas.begin(), FAreas.end(), [&](const TKeptArea& kept) {
            const bool holds = (kept.Area == area && kept.Size == size)
                || (size == area.size() && kept.Image.size() == kept.Area.size() && kept.Area.contains(area));
            return holds && kept.Picture.Size == picture.Size && kept.Picture.Format == picture.Format
                && kept.Picture.Data == picture.Data;
        });
        if (found == FAreas.end())
            return std::nullopt;
        TKeptArea hit = *found;
        FAreas.erase(found);
        FAreas.push_front(hit);
        return hit;
    }

    // The areas of one picture share its bytes; pixels and bytes count against the
    // budget, the latest kept first.
    void Keep(const TStoredRaster& picture, const QRect& area, const QSize& size, const QImage& image)
    {
        if (image.sizeInBytes() + picture.Data.size() > KeptBytes)
            return;
        const std::lock_guard lock(FLock);
        TKeptArea added{picture, area, size, image};
        const auto same = std::find_if(
            FAreas.begin(), FAreas.end(), [&](const TKeptArea& kept) { return kept.Picture.Data == picture.Data; });
        if (same != FAreas.end())
            added.Picture.Data = same->Picture.Data;
        FAreas.push_front(std::move(added));
        qint64 bytes = 0;
        std::size_t count = 0;
        std::vector<const char*> counted;
        for (const TKeptArea& kept : FAreas) {
            const char* data = kept.Picture.Data.constData();
            const bool newData = std::find(counted.begin(), counted.end(), data) == counted.end();
            const qint64 more = kept.Image.sizeInBytes() + (newData ? kept.Picture.Data.size() : 0);
            if (count == KeptAreas || bytes + more > KeptBytes)
                break;
            if (newData)
                counted.push_back(data);
            bytes += more;
            ++count;
        }
        FAreas.resize(count);
    }

private:
    std::mutex FLock;
    std::deque<TKeptArea> FAreas;
};

TKeptAreas& Kept()
{
    static TKeptAreas kept;
    return kept;
}

// The index in a decoded span of `decoded` pixels, standing for `length` picture
// pixels from `start`, nearest the middle of picture pixel `at`; -1 outside.
int DecodedIndex(int at, int start, int length, int decoded)
{
    if (at < start || at >= start + length)
        return -1;
    return std::min(decoded - 1, int((2 * qint64(at - start) + 1) * decoded / (2 * qint64(length))));
}

// Whether the picture's reader decodes only the part asked for.
bool ClipsAsItDecodes(const TStoredRaster& picture)
{
    QBuffer buffer;
    buffer.setData(picture.Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    SetUpRasterReader(reader, picture.Format);
    return reader.supportsOption(QImageIOHandler::ClipRect);
}

// The area grown by the same margin on every side to SurroundPixels, within whole.
QRect Surrounding(const QRect& area, const QRect& whole)
{
    const double w = area.width();
    const double h = area.height();
    // The margin m of (w + 2m)(h + 2m) = SurroundPixels.
    const double sides = w + h;
    const double m = (std::sqrt(sides * sides - 4 * (w * h - double(SurroundPixels))) - sides) / 4;
    const int margin = m > 0 ? int(m) : 0;
    return area.adjusted(-margin, -margin, margin, margin) & whole;
}

} // namespace

void SetUpRasterReader(QImageReader& reader, const QByteArray& format)
{
    reader.setFormat(format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoDetectImageFormat(format.isEmpty());
    reader.setAllocationLimit(int(MaxImagePixels * 8 / (1024 * 1024)));
}

QImage DecodeRasterArea(const TStoredRaster& picture, const QRect& area, const QSize& size)
{
    QBuffer buffer;
    buffer.setData(picture.Data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    SetUpRasterReader(reader, picture.Format);
    const QRect whole(QPoint(0, 0), picture.Size);
    // A reader that cannot clip as it decodes makes the whole picture: it is made at
    // the scale of the area asked for, and the area is taken from it.
    const bool clips = area == whole || reader.supportsOption(QImageIOHandler::ClipRect);
    const double scaleX = double(size.width()) / area.width();
    const double scaleY = double(size.height()) / area.height();
    const QSize made = clips
        ? size
        : QSize(int(std::ceil(picture.Size.width() * scaleX)), int(std::ceil(picture.Size.height() * scaleY)))
              .boundedTo(picture.Size);
    if (clips && area != whole)
        reader.setClipRect(area);
    if (made != (clips ? area.size() : picture.Size))
        reader.setScaledSize(made);
    QImage image = reader.read();
    if (image.isNull()) {
        // The bytes were checked when the picture was loaded: what fails now fails for
        // memory, unless an image of that size can be had.
        if (QImage(made, QImage::Format_ARGB32).isNull())
            OutOfMemory(made);
        throw EInvalidGraphic(QStringLiteral("Image is not valid"));
    }
    if (!clips) {
        const double madeX = double(image.width()) / picture.Size.width();
        const double madeY = double(image.height()) / picture.Size.height();
        const QPoint from(int(std::floor(area.left() * madeX)), int(std::floor(area.top() * madeY)));
        const QPoint to(int(std::ceil((area.right() + 1) * madeX)), int(std::ceil((area.bottom() + 1) * madeY)));
        image = image.copy(QRect(from, to - QPoint(1, 1)) & image.rect());
        if (image.isNull())
            OutOfMemory(size);
    }
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (image.format() == format)
        return image;
    const QSize decoded = image.size();
    image = image.convertToFormat(format);
    if (image.isNull())
        OutOfMemory(decoded);
    return image;
}

QImage DecodeRasterSamples(const TStoredRaster& picture, const std::vector<int>& columns, const std::vector<int>& rows)
{
    const QSize count(int(columns.size()), int(rows.size()));
    if (columns.empty() || rows.empty())
        return QImage(count, QImage::Format_RGB32);
    const auto [left, right] = std::minmax_element(columns.begin(), columns.end());
    const auto [top, bottom] = std::minmax_element(rows.begin(), rows.end());
    const QRect whole(QPoint(0, 0), picture.Size);
    QRect area = QRect(QPoint(*left, *top), QPoint(*right, *bottom)) & whole;
    if (area.isEmpty()) {
        QImage none = NewImage(count, QImage::Format_RGB32);
        none.fill(0);
        return none;
    }
    QSize size = area.size();
    if (qint64(size.width()) * size.height() > ExactAreaPixels && size.boundedTo(count) != size) {
        // Shrunk, each sample stands for the pixels half way to the next ones: the
        // area they stand for is decoded at one pixel a sample.
        auto pad = [](int length, int samples) {
            return samples > 1 && samples < length ? (length - 1) / (2 * (samples - 1)) : 0;
        };
        const int padX = pad(area.width(), count.width());
        const int padY = pad(area.height(), count.height());
        area = area.adjusted(-padX, -padY, padX, padY) & whole;
        size = area.size().boundedTo(count);
    }
    QImage decoded;
    if (const std::optional<TKeptArea> kept = Kept().Find(picture, area, size)) {
        area = kept->Area;
        decoded = kept->Image;
    } else {
        // A reader that makes the whole picture to give a part of it gives a wider part
        // at no cost: it is kept for the parts around it that are drawn next.
        if (size == area.size() && !ClipsAsItDecodes(picture))
            size = (area = Surrounding(area, whole)).size();
        decoded = DecodeRasterArea(picture, area, size);
        Kept().Keep(picture, area, size, decoded);
    }
    std::vector<int> across(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        across[i] = DecodedIndex(columns[i], area.left(), area.width(), decoded.width());
    QImage sampled = NewImage(count, decoded.format());
    sampled.fill(0);
    for (int j = 0; j < count.height(); ++j) {
        const int y = DecodedIndex(rows[std::size_t(j)], area.top(), area.height(), decoded.height());
        if (y < 0)
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(sampled.scanLine(j));
        for (int i = 0; i < count.width(); ++i)
            if (across[std::size_t(i)] >= 0)
                out[i] = in[across[std::size_t(i)]];
    }
    return sampled;
}
