#pragma once

#include "platform/gdi/GdiDevice.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A memory context on a white 32-bit bitmap, deleted with the fixture.
class TImageDC {
public:
    TImageDC(int width, int height)
    {
        QImage white(width, height, QImage::Format_RGB32);
        white.fill(Qt::white);
        Bitmap = GdiCreateBitmapFromImage(white);
        DC = CreateCompatibleDC(nullptr);
        Previous = SelectObject(DC, Bitmap);
    }
    ~TImageDC()
    {
        SelectObject(DC, Previous);
        DeleteDC(DC);
        DeleteObject(Bitmap);
    }
    TImageDC(const TImageDC&) = delete;
    TImageDC& operator=(const TImageDC&) = delete;

    QImage Image() const { return GdiSelectedBitmapImage(DC); }
    QRgb Pixel(int x, int y) const { return Image().pixel(x, y) & 0xFFFFFF; }
    bool IsWhite(int x, int y) const { return Pixel(x, y) == 0xFFFFFF; }

    // The bounding box of every pixel that is not white.
    QRect Ink() const
    {
        QImage image = Image();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
    // The bounding box of pixels of one colour.
    QRect InkOf(QRgb color) const
    {
        QImage image = Image();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Previous = nullptr;
};

inline LOGFONTW MakeLogFont(const char16_t* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0)
{
    LOGFONTW log;
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfEscapement = escapement;
    log.lfQuality = NONANTIALIASED_QUALITY;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        log.lfFaceName[i] = face[i];
    return log;
}

inline constexpr QRgb Red = 0xFF0000;
inline constexpr QRgb Blue = 0x0000FF;
inline constexpr QRgb Black = 0x000000;
