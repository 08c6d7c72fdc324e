// Small record structures of page files: rectangles and metafile headers.
#pragma once

#include <cstdint>

// Key of a placeable metafile header: its first four bytes.
inline constexpr std::int32_t KemPlaceHeadKey = static_cast<std::int32_t>(0x9AC6CDD7u);

struct TKemSmallRect {
    std::int16_t Left;
    std::int16_t Top;
    std::int16_t Right;
    std::int16_t Bottom;
};

#pragma pack(push, 1)
// The 22-byte header in front of a placeable metafile, as it lies in the file on a
// little-endian machine.
struct TKemPlaceMetaHeader {
    std::int32_t Key = 0;
    std::int16_t Hmf = 0;
    TKemSmallRect BBox = {0, 0, 0, 0}; // in metafile units
    std::uint16_t Inch = 0;            // metafile units per inch
    std::int32_t Reserved = 0;
    std::uint16_t CheckSum = 0; // XOR of the ten 16-bit words before it
};
#pragma pack(pop)

static_assert(sizeof(TKemPlaceMetaHeader) == 22);
