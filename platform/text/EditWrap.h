// The line breaking of a word-wrapping multi-line edit control.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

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

// One line of a wrapped text: where it starts in the text and how many characters it has
// (its line break not included).
struct TEditLine {
    qsizetype Start = 0;
    qsizetype Length = 0;
    bool operator==(const TEditLine&) const = default;
};

// The line breaking of EditWrapText as positions in the text, for a text taken piece by
// piece: a piece ends after a line break, a CR LF pair whole (or at the text's end), so
// that wrapping the pieces in turn gives the lines of the whole text. The advances measured stay for the
// next piece.
class TEditWrapper {
public:
    TEditWrapper(HDC dc, int width, int tabStop = 0);
    ~TEditWrapper();
    TEditWrapper(const TEditWrapper&) = delete;
    TEditWrapper& operator=(const TEditWrapper&) = delete;

    // Appends the lines of piece, which starts at offset in the whole text.
    void Wrap(QStringView piece, qsizetype offset, std::vector<TEditLine>& lines);

    // The advances of the context's font, measured once each.
    class TMeasure;

private:
    std::unique_ptr<TMeasure> FMeasure;
    int FWidth;
};

// The distance between the control's tab stops for the font selected into dc.
int EditTabStop(HDC dc);
