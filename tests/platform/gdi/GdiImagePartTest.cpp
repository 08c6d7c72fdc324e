/*
 * Checks StretchBlt from a memory context through a painter context. On a PDF page, only the part
 * of a picture that shows is stored, at no more pixels than the page shows it with. On a bitmap, a
 * clipped transfer draws the same pixels as an unclipped one inside the clip and leaves the rest
 * white. PdfImageSizes reads the stored image sizes back with pdfimages. TSourceDC keeps the
 * source bitmap selected for the length of a case, and Numbered fills it.
 */
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/PdfTools.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

// A4 at 600 dpi is 4960 x 7016 device pixels: 210 mm / 25.4 x 600 ≈ 4960 and 297 mm / 25.4 x 600 ≈
// 7016.
constexpr int PageDpi = 600;

// The width and height of every image a PDF file holds, as pdfimages lists them.
QList<QSize> PdfImageSizes(const QString& file)
{
    QList<QSize> sizes;
    // Each row of the listing starts with page, number and type, then width and height. Those two
    // are captured, and header lines fail to match.
    const QString list = PdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    static const QRegularExpression row(
        QStringLiteral("^\\s*\\d+\\s+\\d+\\s+\\w+\\s+(\\d+)\\s+(\\d+)\\s"), QRegularExpression::MultilineOption);
    for (auto it = row.globalMatch(list); it.hasNext();) {
        const auto m = it.next();
        sizes << QSize(m.captured(1).toInt(), m.captured(2).toInt());
    }
    return sizes;
}

// A memory context with a bitmap of the image selected, released with the fixture.
class TSourceDC {
public:
    // The members are initialised in declaration order: Bitmap, then DC, then Previous. Previous
    // needs both, so that order must stay.
    explicit TSourceDC(const QImage& image)
        : Bitmap(GdiCreateBitmapFromImage(image)),
          DC(CreateCompatibleDC(nullptr)),
          Previous(SelectObject(DC, Bitmap))
    {
    }
    ~TSourceDC()
    {
        // The original bitmap goes back in first, so the context is deleted holding its own bitmap
        // and the picture's bitmap is no longer selected when deleted.
        SelectObject(DC, Previous);
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    TSourceDC(const TSourceDC&) = delete;
    TSourceDC& operator=(const TSourceDC&) = delete;

    HBITMAP Bitmap;
    HDC DC;
    HGDIOBJ Previous;
};

// Every pixel a colour of its own, so that a pixel drawn from the wrong place shows.
QImage Numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 5 % 256, y * 7 % 256, (x + y) * 3 % 256));
    return image;
}

} // namespace

TEST(GdiImagePartTest, APdfPageHoldsNoMorePixelsOfAPictureThanItShows)
{
    struct TCase {
        const char* Name;
        QSize Image;
        QRect Dest;                // device pixels of the 600-dpi page
        std::optional<QRect> Clip; // left, top, right, bottom as IntersectClipRect takes them
        QSize Most;                // the largest image the file may hold
    };
    const TCase cases[] = {
        // 8 device pixels a source pixel: the 80 x 16 pixels seen show 10 x 2 of them,
        // which the PDF writer keeps at no less than 75 pixels per inch.
        {"a magnified picture clipped to a small label", QSize(512, 512), QRect(100, 100, 4096, 4096),
            QRect(100, 100, 180, 116), QSize(32, 32)},
        {"a large picture in a small place", QSize(2048, 2048), QRect(100, 100, 100, 20), std::nullopt, QSize(100, 20)},
        {"a small photo in a large place", QSize(64, 48), QRect(100, 100, 4000, 3000), std::nullopt, QSize(64, 48)},
        {"a picture mostly off the page", QSize(1000, 1000), QRect(4900, 6900, 1000, 1000), std::nullopt,
            QSize(61, 117)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.pdf"));
        {
            QPdfWriter writer(file);
            writer.setResolution(PageDpi);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            TGdiDeviceInfo info;
            info.PixelsPerInchX = info.PixelsPerInchY = PageDpi;
            info.Width = info.PhysicalWidth = 4960;
            info.Height = info.PhysicalHeight = 7016;
            HDC dc = GdiCreatePainterDC(&painter, info);
            if (c.Clip)
                IntersectClipRect(dc, c.Clip->left(), c.Clip->top(), c.Clip->right(), c.Clip->bottom());
            TSourceDC source(Numbered(c.Image.width(), c.Image.height()));
            EXPECT_TRUE(StretchBlt(dc, c.Dest.x(), c.Dest.y(), c.Dest.width(), c.Dest.height(), source.DC, 0, 0,
                c.Image.width(), c.Image.height(), SRCCOPY));
            // The context is deleted while the painter is still active, before the block ends the
            // painter.
            DeleteDC(dc);
        }
        const QList<QSize> images = PdfImageSizes(file);
        // The whole transfer must land as exactly one image.
        ASSERT_EQ(images.size(), 1)
            << PdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).toStdString();
        EXPECT_LE(images[0].width(), c.Most.width())
            << PdfToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).toStdString();
        EXPECT_LE(images[0].height(), c.Most.height());
    }
}

TEST(GdiImagePartTest, AClippedTransferDrawsWhatTheWholeOneDrawsWhereItIsSeen)
{
    const QImage picture = Numbered(37, 23);
    TSourceDC source(picture);
    struct TCase {
        const char* Name;
        QRect Dest; // a negative width or height mirrors
        DWORD Rop;
    };
    const TCase cases[] = {
        {"magnified", QRect(5, 7, 150, 90), SRCCOPY},
        {"magnified and mirrored both ways", QRect(160, 100, -150, -90), SRCCOPY},
        {"shrunk", QRect(30, 20, 20, 15), SRCCOPY},
        {"shrunk and mirrored across", QRect(60, 20, -25, 17), SRCCOPY},
        {"at an uneven scale", QRect(3, 4, 91, 67), SRCCOPY},
        {"with a raster operation", QRect(3, 4, 91, 67), SRCINVERT},
        {"shrunk with a raster operation", QRect(30, 20, 20, 15), SRCINVERT},
    };
    // The QRect is x, y, width, height, so its right() and bottom() are inclusive.
    const QRect clip(33, 24, 41, 31); // pixels 33..73 across, 24..54 down
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageDC whole(200, 200), clipped(200, 200);
        for (HDC dc : {whole.DC, clipped.DC}) {
            if (dc == clipped.DC)
                IntersectClipRect(dc, clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
            // Both contexts use the same stretch mode, so the only difference between them is the
            // clip.
            SetStretchBltMode(dc, COLORONCOLOR);
            StretchBlt(dc, c.Dest.x(), c.Dest.y(), c.Dest.width(), c.Dest.height(), source.DC, 0, 0, 37, 23, c.Rop);
        }
        const QImage expected = whole.Image();
        const QImage drawn = clipped.Image();
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                // Outside the clip the clipped bitmap must keep its white.
                const QRgb want = clip.contains(x, y) ? expected.pixel(x, y) : qRgb(255, 255, 255);
                // Only the colour bytes are compared; the alpha byte is ignored.
                wrong += (drawn.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
            }
        EXPECT_EQ(wrong, 0);
        // Without this check, two images that drew nothing would match trivially.
        EXPECT_FALSE(clipped.Ink().isEmpty()) << "nothing was drawn";
    }
}
