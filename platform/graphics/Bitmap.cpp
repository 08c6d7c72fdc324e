// A device-independent raster picture with a canvas to draw on.
#include "platform/graphics/Bitmap.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Streams.h"

#include <QPainter>

#include <cstring>

namespace {

// Size of the BMP file header that comes before the device-independent bitmap: the 'BM' signature,
// the file size at byte 2 and the bits offset at byte 10. Offsets kept in FInfoEnd and FBitsAt
// count from the file's start, so this is subtracted to address the DIB itself.
constexpr int FileHeaderSize = 14;

QString Invalid() { return QStringLiteral("Bitmap image is not valid"); }

// QImage yields a null image when it cannot allocate its pixels, so this turns that into
// EOutOfMemory naming the requested size instead of letting a null image through.
QImage Allocated(QImage image, int width, int height)
{
    if (image.isNull())
        throw EOutOfMemory(QStringLiteral("Not enough memory for a bitmap of %1 x %2 pixels").arg(width).arg(height));
    return image;
}

// Reads a little-endian 32-bit value whatever the host byte order; bytes 36 04 00 00 give 0x436
// (1078).
quint32 Dword(const unsigned char* p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Low byte first, as every BMP field is stored little-endian.
void PutWord(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }

void PutDword(QByteArray& out, quint32 v)
{
    PutWord(out, quint16(v & 0xFFFF));
    PutWord(out, quint16(v >> 16));
}

// New pixels of a resized or assigned bitmap start white.
QImage WhiteImage(int width, int height)
{
    QImage image = Allocated(QImage(width, height, QImage::Format_RGB32), width, height);
    image.fill(Qt::white);
    return image;
}

// Pixels a run-length bitmap skips are white; the others are opaque already.
QImage SkippedWhite(QImage image)
{
    // Without an alpha channel no pixel can be marked as skipped, so the image is returned as
    // decoded.
    if (!image.hasAlphaChannel())
        return image;
    // Converting to ARGB32 gives one known 32-bit layout, so each pixel can be read and written as
    // a QRgb.
    image = Allocated(image.convertToFormat(QImage::Format_ARGB32), image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = 0xFFFFFFFFu;
    }
    // Relabels the same bytes as RGB32 without copying; from here on the alpha byte is ignored.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

// The canvas of a bitmap: a memory context with the bitmap's device bitmap selected,
// made when first drawn on and dropped when the bitmap replaces its device bitmap.
class TBitmapCanvas : public TCanvas {
public:
    // The bitmap owns this canvas through FCanvas, so the reference stays valid for the canvas's
    // whole life.
    explicit TBitmapCanvas(TBitmap& bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { Release(); }

    // The context is first taken from the base canvas, which selects the stock tools back while it
    // is still valid; then the object selected before the device bitmap is restored and the memory
    // context is deleted, so the device bitmap is selected nowhere and may be deleted or replaced.
    void Release()
    {
        // HandleAllocated is tested because Handle() would create a context just to drop it.
        HDC dc = HandleAllocated() ? Handle() : nullptr;
        SetHandle(nullptr);
        if (dc) {
            SelectObject(dc, FPrevious);
            DeleteDC(dc);
        }
        FPrevious = nullptr;
    }

protected:
    void CreateHandle() override
    {
        // A canvas is handed out to draw on: the loaded file no longer tells the pixels.
        FBitmap.Realize();
        if (!FBitmap.FReading)
            FBitmap.FFile.clear();
        HDC dc = CreateCompatibleDC(nullptr);
        // An empty bitmap has no device bitmap: nothing is selected and FPrevious stays null.
        FPrevious = FBitmap.FHandle ? SelectObject(dc, FBitmap.FHandle) : nullptr;
        SetHandle(dc);
    }

private:
    TBitmap& FBitmap;
    HGDIOBJ FPrevious = nullptr;
};

KEM_CLASS_IMPL(TBitmap) {}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

// The canvas goes first so its Release takes the device bitmap out of the memory context before
// DeleteObject.
TBitmap::~TBitmap()
{
    FCanvas.reset();
    if (FHandle)
        DeleteObject(FHandle);
}

// Keeps the canvas object and its font, pen and brush settings but drops its context; the next
// drawing calls CreateHandle again.
void TBitmap::ReleaseCanvasHandle()
{
    if (FCanvas)
        FCanvas->Release();
}

// The canvas context is released before the device bitmap is deleted, since it may still be
// selected there. The size is taken from the image only if the device bitmap was made, so a null
// image or a failed creation leaves 0 x 0.
void TBitmap::Replace(const QImage& image)
{
    ReleaseCanvasHandle();
    FFile.clear();
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = image.isNull() ? nullptr : GdiCreateBitmapFromImage(image);
    FWidth = FHandle ? image.width() : 0;
    FHeight = FHandle ? image.height() : 0;
    Changed();
}

// No device bitmap is made here; Realize makes one from the held file when pixels are first asked
// for.
void TBitmap::Hold(const QByteArray& file, qsizetype infoEnd, qsizetype bitsAt, const QSize& size)
{
    ReleaseCanvasHandle();
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
    FFile = file;
    FInfoEnd = infoEnd;
    FBitsAt = bitsAt;
    FWidth = size.width();
    FHeight = size.height();
    Changed();
}

// Const but fills the mutable FHandle. The info part starts after the file header; with a 40-byte
// header and a 256-entry colour table FInfoEnd is 14 + 40 + 1024 = 1078, giving an info length of
// 1064, and the bits run from FBitsAt to the end of the file.
void TBitmap::Realize() const
{
    if (FHandle || FFile.isEmpty() || Empty())
        return;
    const char* file = FFile.constData();
    const QImage image = SkippedWhite(DecodeDib(file + FileHeaderSize, std::size_t(FInfoEnd - FileHeaderSize),
        file + FBitsAt, std::size_t(FFile.size() - FBitsAt)));
    FHandle = GdiCreateBitmapFromImage(image);
}

HBITMAP TBitmap::Handle() const
{
    Realize();
    return FHandle;
}

// The size is validated before it is compared, so a negative size throws even when nothing would
// change.
void TBitmap::SetSize(int width, int height)
{
    if (width < 0 || height < 0)
        throw EInvalidGraphic(Invalid());
    CheckImageSize(QStringLiteral("Bitmap"), width, height);
    if (width == FWidth && height == FHeight)
        return;
    // Replace(QImage()) sets the size to 0 x 0, so the requested size is restored afterwards:
    // SetSize(5, 0) keeps a width of 5 while Empty() reports true.
    if (width == 0 || height == 0) {
        Replace(QImage());
        FWidth = width;
        FHeight = height;
        return;
    }
    // Handle() is read before Replace deletes it. Growing 10 x 10 to 20 x 5 keeps the top 10 x 5
    // of the old pixels; the right half is white.
    QImage image = WhiteImage(width, height);
    if (HBITMAP previous = Handle()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, GdiBitmapImage(previous));
    }
    Replace(image);
}

// Made on first request; it gets no context until a drawing needs one.
TCanvas* TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(*this);
    return FCanvas.get();
}

QImage TBitmap::Image() const
{
    HBITMAP handle = Handle();
    return handle ? GdiBitmapImage(handle) : QImage();
}

// The RGB32 copy drops alpha from the stored pixels; Allocated catches a conversion that could not
// get memory.
void TBitmap::SetImage(const QImage& image)
{
    if (!image.isNull())
        CheckImageSize(QStringLiteral("Bitmap"), image.width(), image.height());
    Replace(image.isNull() ? QImage()
                           : Allocated(image.convertToFormat(QImage::Format_RGB32), image.width(), image.height()));
}

void TBitmap::Assign(const TPersistent* source)
{
    // The file is copied after SetImage because Replace clears it; a realized but unchanged source
    // thus still saves its original file. A source held only as its file is shared without being
    // decoded.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        if (bitmap == this)
            return;
        if (bitmap->FHandle || bitmap->FFile.isEmpty()) {
            SetImage(bitmap->Image());
            FFile = bitmap->FFile;
        } else {
            // A bitmap still held as its file is copied as that file.
            Hold(bitmap->FFile, bitmap->FInfoEnd, bitmap->FBitsAt, QSize(bitmap->FWidth, bitmap->FHeight));
        }
        return;
    }
    // const_cast because drawing takes a non-const graphic. The canvas context opened by Draw is
    // released straight away so no memory context lingers after the copy.
    if (auto* graphic = const_cast<TGraphic*>(dynamic_cast<const TGraphic*>(source))) {
        if (graphic->Empty()) {
            SetImage(QImage());
            return;
        }
        Replace(WhiteImage(graphic->Width(), graphic->Height()));
        Canvas()->Draw(0, 0, graphic);
        ReleaseCanvasHandle();
        return;
    }
    TGraphic::Assign(source);
}

// The stream position is restored on every failure after the header is read, and Hold runs only
// after every check, so bad data leaves both the stream position and the bitmap unchanged.
void TBitmap::LoadFromStream(TStream& stream)
{
    const qint64 start = stream.Position();
    const qint64 available = stream.Size() - start;
    unsigned char header[FileHeaderSize];
    if (available < FileHeaderSize)
        throw EInvalidGraphic(Invalid());
    stream.ReadBuffer(header, FileHeaderSize);
    const quint32 fileSize = Dword(header + 2);
    const quint32 bitsOffset = Dword(header + 10);
    // A file size of 0 is common in files written by careless tools: the file is then
    // taken to run to the end of the stream.
    const qint64 size = fileSize == 0 ? available : qint64(fileSize);
    if (header[0] != 'B' || header[1] != 'M' || size <= FileHeaderSize || size > available) {
        stream.SetPosition(start);
        throw EInvalidGraphic(Invalid());
    }
    // The file header is left out, so the DIB functions see the info header at offset 0.
    QByteArray packed(qsizetype(size - FileHeaderSize), Qt::Uninitialized);
    stream.ReadBuffer(packed.data(), packed.size());
    std::size_t infoSize = 0;
    std::size_t bitsAt = 0;
    QSize dimensions;
    try {
        infoSize = DibInfoSize(packed.constData(), std::size_t(packed.size()));
        bitsAt = infoSize;
        // A bits offset of 0 means the bits follow the info part directly. Otherwise, with
        // infoSize 1064, an offset below 1078 or beyond the file is refused, and 1078 gives bitsAt
        // 1064 within the packed data.
        if (bitsOffset != 0) {
            if (bitsOffset < FileHeaderSize + infoSize || qint64(bitsOffset) > size)
                throw EInvalidGraphic(Invalid());
            bitsAt = bitsOffset - FileHeaderSize;
        }
        dimensions = DibSize(packed.constData(), infoSize);
        // The bits are checked whole, decoding a single pixel: a damaged file is refused
        // here, not when it is first drawn.
        DecodeDib(packed.constData(), infoSize, packed.constData() + bitsAt, std::size_t(packed.size()) - bitsAt,
            QRect(0, 0, 1, 1));
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
    // The offsets are shifted back to count from the file's start.
    Hold(QByteArray(reinterpret_cast<const char*>(header), FileHeaderSize) + packed,
        qsizetype(FileHeaderSize + infoSize), qsizetype(FileHeaderSize + bitsAt), dimensions);
}

// Without a held file a 24-bit uncompressed file is written: 54 = 14 file-header bytes + 40
// info-header bytes. Rows are padded to 4 bytes: width 5 gives (120 + 31) / 32 * 4 = 16 bytes. A
// null image writes a header-only 0 x 0 file.
void TBitmap::SaveToStream(TStream& stream)
{
    if (!FFile.isEmpty()) {
        stream.WriteBuffer(FFile.constData(), FFile.size());
        return;
    }
    const QImage image = Image();
    const int width = image.isNull() ? 0 : FWidth;
    const int height = image.isNull() ? 0 : FHeight;
    const int stride = ((width * 24 + 31) / 32) * 4;
    const quint32 bitsSize = quint32(stride) * quint32(height);
    QByteArray out;
    out.reserve(54 + int(bitsSize));
    out.append("BM");
    // After the file size come the reserved dword and the bits offset; after the info header size
    // come width, height, planes and bit count, then compression 0, the image size, and zero
    // resolutions and colour counts.
    PutDword(out, 54 + bitsSize);
    PutDword(out, 0);
    PutDword(out, 54);
    PutDword(out, 40);
    PutDword(out, quint32(width));
    PutDword(out, quint32(height));
    PutWord(out, 1);
    PutWord(out, 24);
    PutDword(out, 0);
    PutDword(out, bitsSize);
    PutDword(out, 0);
    PutDword(out, 0);
    PutDword(out, 0);
    PutDword(out, 0);
    // A positive height stores rows bottom-up, so the last image row is written first.
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // Zero-filled, so the padding bytes past 3 * width are 0.
        QByteArray line(stride, '\0');
        for (int x = 0; x < width; ++x) {
            line[3 * x] = char(qBlue(row[x]));
            line[3 * x + 1] = char(qGreen(row[x]));
            line[3 * x + 2] = char(qRed(row[x]));
        }
        out.append(line);
    }
    stream.WriteBuffer(out.constData(), out.size());
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect)
{
    if (Empty())
        return;
    // A bitmap held only as its file draws straight from the file in SRCCOPY mode, decoding only
    // what it shows; any other mode needs a source context, so the canvas path makes the device
    // bitmap.
    if (!FHandle && canvas.CopyMode() == SRCCOPY) {
        const char* file = FFile.constData();
        GdiStretchPackedDib(canvas.Handle(), rect.left, rect.top, RectWidth(rect), RectHeight(rect),
            file + FileHeaderSize, std::size_t(FInfoEnd - FileHeaderSize), file + FBitsAt,
            std::size_t(FFile.size() - FBitsAt));
        return;
    }
    TCanvas* own = Canvas();
    // A context made only to draw from must not outlive the drawing: the next drawing
    // on the canvas makes a new one, which tells the bitmap that its pixels change.
    const bool madeHere = !own->HandleAllocated();
    // Tells CreateHandle that copying from the canvas leaves the pixels unchanged, so the held
    // file is kept; it is cleared on both the normal and the exception path.
    FReading = true;
    try {
        canvas.CopyRect(rect, own, Rect(0, 0, FWidth, FHeight));
    } catch (...) {
        FReading = false;
        if (madeHere)
            ReleaseCanvasHandle();
        throw;
    }
    FReading = false;
    if (madeHere)
        ReleaseCanvasHandle();
}

// A length of 0 stands for an empty bitmap; any other block goes through LoadFromStream and gets
// its checks.
void TBitmap::ReadData(TStream& stream)
{
    const quint32 size = ReadDataLength(stream);
    if (size == 0) {
        SetImage(QImage());
        return;
    }
    TBytesStream file(ReadDataBlock(stream, size));
    LoadFromStream(file);
}

// An empty bitmap writes a length of 0 and no data, which ReadData reads back as empty.
void TBitmap::WriteData(TStream& stream)
{
    TBytesStream file;
    if (!Empty())
        SaveToStream(file);
    WriteDataLength(stream, quint32(file.Size()));
    stream.WriteBuffer(file.Memory(), file.Size());
}
