// Decoding pictures in compressed raster formats from the bytes they are stored in.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <vector>

class QImageReader;

// A picture as it is stored: its file, the image reader's name of its format (empty
// tells it by content) and the size its header gives.
struct TStoredRaster {
    QByteArray Data;
    QByteArray Format;
    QSize Size;
};

// Sets a reader up as every picture of a format is read (empty tells it by content):
// with the format alone, and within the memory that the largest image allowed takes.
void SetUpRasterReader(QImageReader& reader, const QByteArray& format);

// The area of a picture decoded at size (the area's own size decodes every pixel), 32
// bits a pixel: ARGB32 where the picture has alpha, else RGB32. Raises EInvalidGraphic
// when the bytes do not decode, EOutOfMemory "Not enough memory for an image of W x H
// pixels" when the reader's image cannot be had.
QImage DecodeRasterArea(const TStoredRaster& picture, const QRect& area, const QSize& size);

// The pixels that a draw samples, as DecodeDib answers those of a bitmap: pixel (i, j)
// is the picture's (columns[i], rows[j]), 0 outside it. Only the area holding them is
// decoded, and a large area with fewer samples than pixels is shrunk to them as it is
// decoded. The last few areas decoded are kept, for pictures drawn again and again.
QImage DecodeRasterSamples(const TStoredRaster& picture, const std::vector<int>& columns, const std::vector<int>& rows);
