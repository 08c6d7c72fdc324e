/*
 * RAII wrappers over GDI contexts for drawing tests. TImageDC selects a white 32-bit bitmap into a
 * memory context and reads pixels and ink boxes back from it. TRecordingDC records drawing calls
 * on a 1000-by-1000 device at a chosen resolution.
 */
#pragma once

#include "platform/gdi/GdiDevice.h"

#include <QImage>
#include <QRect>
#include <QStringList>

// A memory context on a white 32-bit bitmap, released with the fixture.
class TImageDC {
public:
    TImageDC(int width, int height)
    {
        QImage white(width, height, QImage::Format_RGB32);
        white.fill(Qt::white);
        Bitmap = GdiCreateBitmapFromImage(white);
        DC = CreateCompatibleDC(nullptr);
        // The previous object is kept so the destructor can select it back before the bitmap is
        // freed.
        Previous = SelectObject(DC, Bitmap);
    }
    ~TImageDC()
    {
        // The bitmap is selected out before the context and then the bitmap itself are deleted.
        SelectObject(DC, Previous);
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    TImageDC(const TImageDC&) = delete;
    TImageDC& operator=(const TImageDC&) = delete;

    QImage Image() const { return GdiSelectedBitmapImage(DC); }
    // The alpha byte is masked off, so results compare as 0xRRGGBB.
    QRgb Pixel(int x, int y) const { return Image().pixel(x, y) & 0xFFFFFF; }
    bool IsWhite(int x, int y) const { return Pixel(x, y) == 0xFFFFFF; }

    // The bounding box of every pixel that is not white.
    QRect Ink() const
    {
        return Box([](QRgb pixel) { return pixel != 0xFFFFFF; });
    }
    // The bounding box of the pixels of one colour (0xRRGGBB).
    QRect InkOf(QRgb color) const
    {
        return Box([color](QRgb pixel) { return pixel == (color & 0xFFFFFF); });
    }

    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr;

private:
    template <class Match>
    QRect Box(Match match) const
    {
        const QImage image = Image();
        // Starts empty, so an image with no matching pixel gives an empty rectangle. Matches at
        // (2,3) and (5,4) give QRect(2,3,4,2).
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (match(image.pixel(x, y) & 0xFFFFFF))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

// A recording context with deterministic font metrics.
class TRecordingDC {
public:
    explicit TRecordingDC(int pixelsPerInch = 96)
    {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = pixelsPerInch;
        info.Width = 1000;
        info.Height = 1000;
        DC = GdiCreateRecordingDC(info, true);
    }
    ~TRecordingDC() { DeleteDC(DC); }
    TRecordingDC(const TRecordingDC&) = delete;
    TRecordingDC& operator=(const TRecordingDC&) = delete;

    QStringList Calls() const { return GdiRecordedCalls(DC); }
    void Clear() { GdiClearRecordedCalls(DC); }

    HDC DC = nullptr;
};
