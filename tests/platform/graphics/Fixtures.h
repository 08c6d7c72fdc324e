#pragma once

// Image files for the loading tests. The hand-built ones set every byte, so a test sees
// exactly what a header claims.

#include "platform/graphics/Geometry.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QRect>
#include <QtEndian>
#include <vector>

namespace fixtures {

inline void Word(QByteArray& out, unsigned v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

inline void Dword(QByteArray& out, quint32 v)
{
    Word(out, v & 0xFFFF);
    Word(out, v >> 16);
}

inline void SetDword(QByteArray& data, int at, quint32 v) { qToLittleEndian<quint32>(v, data.data() + at); }

inline void SetWord(QByteArray& data, int at, quint16 v) { qToLittleEndian<quint16>(v, data.data() + at); }

struct TBmp {
    int Width = 2;
    int Height = 2;
    int BitCount = 24;
    quint32 Compression = 0;
    quint32 ClrUsed = 0;
    qint32 PelsPerMeter = 0;
    std::vector<quint32> Colors; // 0x00RRGGBB, written as quads
    std::vector<quint32> Masks;  // bit-field masks after the header
    QByteArray Bits;             // rows bottom-up, padded
};

// "BM", file header with the true size and bits offset, a 40-byte info header, masks,
// colour table and bits.
inline QByteArray BuildBmp(const TBmp& bmp)
{
    QByteArray info;
    Dword(info, 40);
    Dword(info, quint32(bmp.Width));
    Dword(info, quint32(bmp.Height));
    Word(info, 1);
    Word(info, unsigned(bmp.BitCount));
    Dword(info, bmp.Compression);
    Dword(info, quint32(bmp.Bits.size()));
    Dword(info, quint32(bmp.PelsPerMeter));
    Dword(info, quint32(bmp.PelsPerMeter));
    Dword(info, bmp.ClrUsed);
    Dword(info, 0);
    for (quint32 m : bmp.Masks)
        Dword(info, m);
    for (quint32 c : bmp.Colors) {
        info.append(char(c & 0xFF)).append(char((c >> 8) & 0xFF)).append(char((c >> 16) & 0xFF)).append('\0');
    }
    QByteArray file("BM");
    Dword(file, quint32(14 + info.size() + bmp.Bits.size()));
    Dword(file, 0);
    Dword(file, quint32(14 + info.size()));
    return file + info + bmp.Bits;
}

// A 2 x 2 bitmap of 24 bits: bottom row blue, green; top row red, white.
inline QByteArray Bmp24()
{
    TBmp bmp;
    bmp.Bits = QByteArray::fromHex("ff0000"
                                   "00ff00"
                                   "0000"
                                   "0000ff"
                                   "ffffff"
                                   "0000");
    return BuildBmp(bmp);
}

// An 8-bit run-length bitmap of side x side pixels in a few bytes: two red runs of 10
// pixels in the bottom rows, every other pixel skipped.
inline QByteArray RunLengthBmp(int side)
{
    TBmp bmp;
    bmp.Width = bmp.Height = side;
    bmp.BitCount = 8;
    bmp.Compression = 1; // BI_RLE8
    bmp.ClrUsed = 2;
    bmp.Colors = {0x000000, 0xFF0000};
    bmp.Bits = QByteArray::fromHex("0A01"
                                   "0000"
                                   "0A01"
                                   "0001");
    return BuildBmp(bmp);
}

// A 1 x 1 GIF of one black pixel.
inline QByteArray Gif()
{
    return QByteArray::fromHex("474946383961010001008000000000"
                               "00ffffff2c00000000010001000002024401003b");
}

// An enhanced metafile 100 x 50 (hundredths of a millimetre frame 0,0-2540,1270) that
// fills its whole frame black: header, black stock brush selected, rectangle, end.
inline QByteArray Emf()
{
    QByteArray records;
    // EMR_SELECTOBJECT of BLACK_BRUSH (stock 4).
    Dword(records, 37);
    Dword(records, 12);
    Dword(records, 0x80000004);
    // EMR_RECTANGLE over 0,0-100,50.
    Dword(records, 43);
    Dword(records, 24);
    Dword(records, 0);
    Dword(records, 0);
    Dword(records, 100);
    Dword(records, 50);
    QByteArray eof;
    Dword(eof, 14);
    Dword(eof, 20);
    Dword(eof, 0);
    Dword(eof, 16);
    Dword(eof, 20);
    QByteArray header;
    Dword(header, 1);
    Dword(header, 108);
    for (qint32 v : {0, 0, 99, 49})
        Dword(header, quint32(v)); // bounds, device units
    for (qint32 v : {0, 0, 2540, 1270})
        Dword(header, quint32(v)); // frame, hundredths of a millimetre
    Dword(header, 0x464D4520);
    Dword(header, 0x10000);
    Dword(header, quint32(108 + records.size() + eof.size()));
    Dword(header, 4);
    Word(header, 1);
    Word(header, 0);
    Dword(header, 0);
    Dword(header, 0);
    Dword(header, 0);
    Dword(header, 96); // device size in pixels
    Dword(header, 96);
    Dword(header, 25); // device size in millimetres
    Dword(header, 25);
    Dword(header, 0); // no pixel format
    Dword(header, 0);
    Dword(header, 0); // no OpenGL records
    Dword(header, 25000);
    Dword(header, 25000);
    return header + records + eof;
}

// A placeable Windows metafile of 1 x 0.5 inches (1440 units per inch) filled black.
inline QByteArray PlaceableWmf()
{
    QByteArray records;
    auto record = [&records](unsigned function, std::vector<unsigned> params) {
        Dword(records, quint32(3 + params.size()));
        Word(records, function);
        for (unsigned p : params)
            Word(records, p);
    };
    record(0x020B, {0, 0});            // SetWindowOrg(y, x)
    record(0x020C, {720, 1440});       // SetWindowExt(y, x)
    record(0x02FC, {0, 0, 0, 0});      // CreateBrushIndirect: solid black
    record(0x012D, {0});               // SelectObject(0)
    record(0x041B, {720, 1440, 0, 0}); // Rectangle(bottom, right, top, left)
    record(0x0000, {});                // end of file
    QByteArray wmf;
    Word(wmf, 1);
    Word(wmf, 9);
    Word(wmf, 0x300);
    Dword(wmf, quint32((18 + records.size()) / 2));
    Word(wmf, 1);
    Dword(wmf, 7);
    Word(wmf, 0);
    wmf += records;
    QByteArray head;
    Dword(head, 0x9AC6CDD7);
    Word(head, 0);
    for (unsigned v : {0u, 0u, 1440u, 720u})
        Word(head, v);
    Word(head, 1440);
    Dword(head, 0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(head.constData() + i);
    Word(head, sum);
    return head + wmf;
}

// A picture of 4 096 x 4 096 pixels in a compressed format ("png", "jpeg") of a few
// kilobytes: white, with a red block of 64 x 16 pixels in its top-left corner. Its
// pixels take 64 MiB.
inline constexpr int BigSide = 4096;
inline QByteArray BigPicture(const char* format)
{
    QImage image(BigSide, BigSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return data;
}

// Draws of a BigPicture onto 256 x 256 pixels: shrunk whole, and at full size so that
// only its corner shows.
struct TBigPictureDraw {
    const char* Name;
    const char* Format;
    TRect Onto; // where the whole picture is drawn
    QRect Red;  // where its red block shows
    int Bleed;  // pixels the block's colour may reach beyond it
};
inline const TBigPictureDraw BigPictureDraws[] = {
    {"a PNG shrunk", "png", Rect(0, 0, 256, 256), QRect(0, 0, 4, 1), 0},
    {"a JPEG clipped", "jpeg", Rect(0, 0, BigSide, BigSide), QRect(0, 0, 64, 16), 2},
};
// Whether the ink of a draw is its red block.
inline bool ShowsTheRedBlock(const QRect& ink, const TBigPictureDraw& draw)
{
    return ink.contains(draw.Red) && draw.Red.adjusted(0, 0, draw.Bleed, draw.Bleed).contains(ink);
}

} // namespace fixtures
