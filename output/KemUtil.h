// A chunked pointer list and small helpers of the output engine.
#pragma once

#include "output/KemTypes.h"
#include "platform/classes/Object.h"
#include "platform/gdi/GdiTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TComponent;
class TList;
class TStream;

enum TKemShadePercent { spNone, spVeryDark, spDark, spMedDark, spMedium, spMedLight, spLight };
enum TKemCheckStyle { kcsCross, kcsCheck };
enum TKemDrawType { dtArc, dtChord, dtPie };
enum TKemPolyType { ptPolygon, ptPolyLine };

// A pointer list kept in chunks of KemListChunk items, so that a very long list never
// needs one large block. It does not own its items.
class TKemList : public TObject {
    KEM_CLASS(TKemList, TObject)
public:
    static constexpr int KemListChunk = 1000;

    TKemList();
    ~TKemList() override;

    int Count() const { return FCount; }
    // Appends item and answers its index.
    int Add(void* item);
    // Raises EListError "List index out of bounds (i)" outside 0..Count-1.
    void* Items(int index) const;
    // Drops the chunks (not the items).
    void Clear();

private:
    int FCount = 0;
    std::vector<std::unique_ptr<TList>> FLists;
};

// Makes s unique and answers its characters, followed by a zero character.
QChar* KemStrToPChar(QString& s);
// Creates a new, empty, uniquely named file in the user's temporary directory whose
// name begins with the first three characters of prefix; answers its full name.
QString KemGetTempFile(const QString& prefix);
// True when the first len bytes of a and b are equal (always for len <= 0).
// Raises EInvalidArgument for a missing buffer when len > 0.
bool KemIsPCharEqual(const std::uint8_t* a, const std::uint8_t* b, int len);
// True when s is empty or holds spaces (code 32) only.
bool KemEmpty(const QString& s);
// s without its trailing spaces (code 32 only).
QString KemRightTrim(const QString& s);

// Completes a header whose BBox and Inch are set: key, zeros and checksum.
void KemFillPlaceHead(TKemPlaceMetaHeader& header);
// Reads the first 22 bytes of stream (from position 0) and tells whether they begin
// with the placeable-metafile key; the checksum is not tested. The stream is left
// after what was read.
bool KemIsPlaceableMetaFile(TStream& stream);

// Sets MM_ANISOTROPIC and, unless window and viewport are equal at 100 % in both
// directions, the window extent and the viewport extent scaled by the percentages.
void KemScale(HDC dc, int windowX, int windowY, int viewportX, int viewportY, int scaleX, int scaleY);
// Sets the viewport origin to (x, y), given at the stated resolution, in device pixels.
// A resolution that is not positive raises EInvalidArgument.
void KemSetOrigin(HDC dc, int pixelsPerInchX, int pixelsPerInchY, int x, int y);
// True for raster displays, raster cameras and metafiles; false for printers and
// plotters (and for no device).
bool KemIsScreen(HDC dc);

// Whether the component was inherited from an ancestor form or frame; false for none.
bool KemIsAncestor(const TComponent* component);

// The component set's version.
QString KemVersion();
