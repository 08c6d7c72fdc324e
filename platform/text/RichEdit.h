// The rich-edit control's stand-in: rich text measured and drawn on device contexts.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QTextDocument;

// The character range and the format-range record of the rich-edit control. Lengths
// of rc and rcPage are twips; cpMax -1 means the end of the text.
struct CHARRANGE {
    LONG cpMin = 0;
    LONG cpMax = 0;
};

struct FORMATRANGE {
    HDC hdc = nullptr;       // the device rendered on
    HDC hdcTarget = nullptr; // the device whose font metrics lay the text out
    RECT rc{};
    RECT rcPage{};
    CHARRANGE chrg;
};

// The text-length request: GTL_PRECISE counts exactly; without GTL_USECRLF every
// paragraph end counts as one character.
inline constexpr DWORD GTL_DEFAULT = 0;
inline constexpr DWORD GTL_USECRLF = 1;
inline constexpr DWORD GTL_PRECISE = 2;

struct GETTEXTLENGTHEX {
    DWORD flags = GTL_DEFAULT;
    UINT codepage = 0;
};

// The rich-edit stand-in: rich text read from RTF (or plain text) into a text document,
// laid out with the font metrics of a target device. Character positions count every
// character, a paragraph end as one; the document's last paragraph end is not counted.
class TRichEditText {
public:
    TRichEditText();
    ~TRichEditText();
    TRichEditText(const TRichEditText&) = delete;
    TRichEditText& operator=(const TRichEditText&) = delete;

    // Replaces the content; see RtfReadDocument.
    void LoadRtf(const QByteArray& data);
    void Clear();

    int GetTextLengthEx(const GETTEXTLENGTHEX& request) const;
    // The characters by position: paragraph ends as CR, line breaks as VT, pictures as
    // U+FFFC. A table row is one paragraph whose cells are ended by tabs.
    QString Text() const;
    const QTextDocument& Document() const;

    // The default character attributes: what the text does not state itself takes them.
    void SetDefaultCharFormat(const QString& face, int halfPoints, BYTE charset, BYTE pitchAndFamily, COLORREF color);

    // Lays out chrg into rc at hdcTarget's resolution. At least the first line of a
    // non-empty range is taken even when it is higher than rc; a table row is taken
    // whole, its cells wrapped within their columns. Answers the position of
    // the first character that was not laid out and sets rc.bottom to the bottom used.
    // With render, the laid-out lines are drawn on hdc. A null range only releases
    // cached layout and answers 0. Never processes messages.
    LONG FormatRange(bool render, FORMATRANGE* range);

private:
    std::unique_ptr<QTextDocument> FDocument;
    QString FDefaultFace = QStringLiteral("Arial");
    int FDefaultHalfPoints = 24;
    BYTE FDefaultCharset = DEFAULT_CHARSET;
    BYTE FDefaultPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    COLORREF FDefaultColor = 0;
};
