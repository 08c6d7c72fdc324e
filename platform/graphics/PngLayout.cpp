// The chunk layout of a PNG file, read without decoding its pixels.
#include "platform/graphics/PngLayout_p.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr char Signature[] = "\x89PNG\r\n\x1a\n";
// Only these eight bytes are compared; the literal's trailing zero is not part of the signature.
constexpr qsizetype SignatureSize = 8;

// Builds the standard CRC-32 table in reflected form; the constexpr use below makes it once, at
// compile time.
constexpr std::array<quint32, 256> CrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The CRC-32 of PNG chunks, over the type and the data.
quint32 Crc(const uchar* bytes, qsizetype size)
{
    static constexpr std::array<quint32, 256> table = CrcTable();
    // Starts at all ones and inverts the result, as the CRC-32 used by PNG requires.
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A clear bit 5 in the first type byte, that is an uppercase letter, marks a critical chunk;
// ancillary chunks skip the checksum test.
bool Critical(const uchar* type) { return (type[0] & 0x20) == 0; }

} // namespace

TPngLayout PngLayout(const QByteArray& data)
{
    TPngLayout layout;
    layout.Signed = data.size() >= SignatureSize && std::memcmp(data.constData(), Signature, SignatureSize) == 0;
    if (!layout.Signed)
        return layout;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    bool header = false;
    bool pixels = false;
    // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC. An IHDR at offset 8
    // with length 13 has end 29, a CRC at 29 to 32, and the next chunk at 33.
    for (qsizetype at = SignatureSize; at + 8 <= size;) {
        // The unsigned length is widened to 64 bits, so end cannot overflow.
        const qint64 length = qFromBigEndian<quint32>(bytes + at);
        const uchar* type = bytes + at + 4;
        const qint64 end = at + 8 + length;
        const bool last = std::memcmp(type, "IEND", 4) == 0;
        // Image readers take an IEND without its checksum at the very end.
        if (last && length == 0 && end == size) {
            layout.Whole = header && pixels;
            return layout;
        }
        // A chunk or CRC running past the data leaves Whole false.
        if (end + 4 > size)
            return layout;
        if (Critical(type) && Crc(type, 4 + length) != qFromBigEndian<quint32>(bytes + end))
            return layout;
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        // IHDR comes first, and only there.
        if (isHeader == header || (isHeader && length < 13))
            return layout;
        if (isHeader) {
            // The colour type is byte 9 of the IHDR data; bit 4 is set for the grey-with-alpha and
            // RGBA types.
            const uchar colourType = type[4 + 9];
            layout.Alpha = (colourType & 4) != 0;
            header = true;
        }
        if (std::memcmp(type, "tRNS", 4) == 0)
            layout.Alpha = true;
        if (std::memcmp(type, "IDAT", 4) == 0)
            pixels = true;
        // Bytes after IEND are ignored.
        if (last) {
            layout.Whole = pixels;
            return layout;
        }
        at = end + 4;
    }
    // Data that ends without an IEND leaves Whole false, though Alpha may already be set.
    return layout;
}
