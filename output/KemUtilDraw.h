// Drawing routines that work straight on a device context.
#pragma once

#include "output/KemUtil.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <QString>

class TGraphic;

// Drawing routines that work straight on a device context.

// A graphic with its top-left corner at (x, y): a metafile stretched to its own size,
// any other graphic reloaded by the image readers and drawn at its size. The context's
// state is saved and restored around the drawing; nothing for a null graphic.
void KemDrawBitMap(HDC dc, int x, int y, TGraphic* graphic);
// The same, stretched into rect.
void KemStretchDrawBitMap(HDC dc, const TRect& rect, TGraphic* graphic);
// A metafile (or any graphic) stretched into rect, as KemStretchDrawBitMap draws it.
void KemDrawMetaFile(HDC dc, const TRect& rect, TGraphic* metafile);

// Draws text character by character from (x, y) so that its inner spaces grow to
// fill width pixels; right and centred alignments walk from the last character.
// The context's text alignment is restored.
void KemSetTextJustify(HDC dc, int x, int y, const QString& text, int width);
// One line without its trailing spaces: at its natural width by the context's
// alignment and kept within clipRect (naturalWidth, or no inner space), otherwise
// justified from x to rect's right. A centred line leaves the context left-aligned.
void KemTextJustify(
    HDC dc, const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect);

// Fills rect with the shade's 8 x 8 pattern: 0 bits in the text colour, 1 bits in the
// background colour. Leaves the background mode transparent.
void KemShadeRect(HDC dc, const TRect& rect, TKemShadePercent shade);
// A cross or a tick in rect with a solid pen; leaves the mix mode R2_COPYPEN.
void KemDrawCheckBox(HDC dc, const TRect& rect, TKemCheckStyle style, TColor color, int thickness);
void KemDrawShapeType(HDC dc, TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
void KemPolyDrawType(HDC dc, TKemPolyType kind, const TPoint* points, int count);
