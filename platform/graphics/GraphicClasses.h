// The built-in graphic classes, for code that must not see their image types.
#pragma once

#include "platform/graphics/Graphic.h"

// The built-in graphic classes, for code that must not see their image types.
TGraphicClass BitmapGraphicClass();
TGraphicClass MetafileGraphicClass();
TGraphicClass IconGraphicClass();
TGraphicClass PngGraphicClass();
TGraphicClass GifGraphicClass();
TGraphicClass JpegGraphicClass();
// Any format the image readers know.
TGraphicClass WicGraphicClass();
