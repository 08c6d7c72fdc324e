// Glyph images of the controls and the designer, by name.
#pragma once

#include "platform/graphics/Colors.h"

#include <QString>

class TBitmap;

// Glyph images: the system's own SVG pictures, embedded in the libraries
// (resources/glyphs/<subsystem>/<name>.svg, see cmake/KemFormResources.cmake) and
// found by name without regard to case (OPEN for open.svg).

bool GlyphResourceExists(const QString& name);
// Draws the glyph at its own size onto the background colour and puts the picture into
// bitmap; a speed button takes the background, its lower-left pixel, as transparent.
// Raises EResNotFound "Resource <NAME> not found", EInvalidGraphic for a picture that
// does not draw.
void LoadGlyphResource(TBitmap& bitmap, const QString& name, TColor background);
