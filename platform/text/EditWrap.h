// The line breaking of a word-wrapping multi-line edit control.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QStringList>

// The line breaking of a word-wrapping multi-line edit control, measured with the font
// selected into a device context (in its logical units).
//
// CR, LF and CRLF end a paragraph; a text ending in a break has no empty last line and
// an empty text has no line. Lines break after the last space or tab that fits; spaces
// at a line end are kept in the line but not counted against the width; a word wider
// than the line is broken between characters (at least one per line). Tabs advance to
// the control's stops, every 32 dialog units of the font, or every tabStop units when
// it is above 0 (for a caller that draws tabs at stops of its own).
QStringList EditWrapText(HDC dc, const QString& text, int width, int tabStop = 0);

// The distance between the control's tab stops for the font selected into dc.
int EditTabStop(HDC dc);
