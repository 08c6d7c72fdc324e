/*
 * Test helpers for drawing tests: a memory device context over a white 32-bit bitmap whose pixels
 * can be read back and searched, and a recording device context whose GDI calls can be listed and
 * cleared. Each helper owns its handles for its lifetime, and copying is deleted so no handle is
 * released twice.
 */
#pragma once

#include "platform/gdi/GdiDevice.h"

#include <QImage>
#include <QString>
#include <ostream>

// Prints a QString in quotes when a test assertion on it fails.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A memory context on a white 32-bit bitmap, released with the fixture.
class TWhiteImageDC {
public:
    TWhiteImageDC(int width, int height)
    {
        // The bitmap starts all white, so any pixel that is not white was drawn by the test.
        QImage white(width, height, QImage::Format_RGB32);
        white.fill(Qt::white);
        FBitmap = GdiCreateBitmapFromImage(white);
        DC = CreateCompatibleDC(nullptr);
        FPrevious = SelectObject(DC, FBitmap);
    }
    ~TWhiteImageDC()
    {
        // The original object goes back into the context before the context and the bitmap are
        // deleted, so the bitmap is no longer selected when it is freed.
        SelectObject(DC, FPrevious);
        DeleteDC(DC);
        DeleteObject(FBitmap);
    }
    TWhiteImageDC(const TWhiteImageDC&) = delete;
    TWhiteImageDC& operator=(const TWhiteImageDC&) = delete;

    QImage Image() const { return GdiSelectedBitmapImage(DC); }
    // Masks off the alpha byte so results compare as 0xRRGGBB.
    QRgb Pixel(int x, int y) const { return Image().pixel(x, y) & 0xFFFFFF; }
    // The bounding box of the pixels of one colour (0xRRGGBB).
    QRect InkOf(QRgb color) const
    {
        const QImage image = Image();
        // Each match is united as a 1 x 1 rectangle, so no match leaves the box empty (isEmpty is
        // true).
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    QRect Ink() const
    {
        const QImage image = Image();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    HDC DC = nullptr;

private:
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FPrevious = nullptr;
};

// A recording context at 96 pixels per inch with deterministic font metrics.
class TRecordingDC {
public:
    explicit TRecordingDC(int pixelsPerInch = 96)
    {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = pixelsPerInch;
        info.Width = 1000;
        info.Height = 1000;
        // The context is 1000 x 1000 at the given resolution.
        DC = GdiCreateRecordingDC(info, true);
    }
    ~TRecordingDC() { DeleteDC(DC); }
    TRecordingDC(const TRecordingDC&) = delete;
    TRecordingDC& operator=(const TRecordingDC&) = delete;

    QStringList Calls() const { return GdiRecordedCalls(DC); }
    void Clear() { GdiClearRecordedCalls(DC); }

    HDC DC = nullptr;
};
