// The chunk layout of a PNG file, read without decoding its pixels.
#pragma once

#include <QByteArray>

// What the chunks of a PNG file tell without its pixels being decoded.
struct TPngLayout {
    // The file starts with the PNG signature.
    bool Signed = false;
    // The signature, then IHDR first, an IDAT and IEND, each chunk within the data and
    // every critical chunk with its checksum: a file cut short or damaged is refused
    // before it is drawn.
    bool Whole = false;
    // A colour type with alpha, or a tRNS chunk.
    bool Alpha = false;
};

TPngLayout PngLayout(const QByteArray& data);
