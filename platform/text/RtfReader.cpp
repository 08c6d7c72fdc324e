// Reads rich text into a document, as the rich-edit control loads a stream.
#include "platform/text/RtfReader.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Metafile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/text/RichTextFormat_p.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

// Bounds that keep hostile input from costing more than its own size.
constexpr int MaxDepth = 200;
// Control words are cut to one letter past this length when read, so a longer word can still be
// recognized and ignored whole instead of being mistaken for a shorter known word.
constexpr int MaxWordLength = 32;
constexpr int MaxTabs = 64;
constexpr int MaxCells = 64;
constexpr int MaxFaceLength = 256;
constexpr int MaxLength = 64000;       // twips: indents, spacing, tab and cell positions
constexpr int MaxPictureTwips = 31680; // 22 inches
// Passed to QImageReader::setAllocationLimit, which takes megabytes, so a PNG or JPEG that would
// decode larger than this yields a null image.
constexpr int PictureAllocationMegabytes = 64;

// The group's destination decides where bytes go: Text into the document, FontTable and ColorTable
// into the tables, Picture into hex-decoded picture bytes, and Skip nowhere, together with every
// control word inside.
enum class TDest { Text, Skip, FontTable, ColorTable, Picture };
enum class TPicture { None, Png, Jpeg, Emf, Wmf, Other };

// The character attributes as control words set them; Font, Color and Highlight are table indexes,
// and HalfPoints 0 means the size was not stated.
struct TCharState {
    int Font = -1;
    int HalfPoints = 0;
    int Color = 0;
    int Highlight = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    int Vertical = 0; // 1 superscript, -1 subscript
};

// Paragraph attributes; lengths are twips as the control words give them, Tabs keeps \tx positions
// in the order read (sorted only when applied).
struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0;
    int Right = 0;
    int First = 0;
    int Before = 0;
    int After = 0;
    int Spacing = 0;
    bool Multiple = false;
    std::vector<int> Tabs;
    bool InTable = false;
};

// Opening a group copies the enclosing one, so formatting and destination are inherited and
// restored when the group closes; only StarPending and OwnsPicture are reset in the copy.
struct TGroup {
    TDest Dest = TDest::Text;
    TCharState Char;
    TParaState Para;
    int UnicodeSkip = 1;
    bool StarPending = false;
    bool OwnsPicture = false;
};

// One font table entry; PitchAndFamily keeps the pitch in the low nibble and the family in the
// high nibble, as the \fprq and family words set them.
struct TFontEntry {
    QString Face;
    int PitchAndFamily = 0;
    int Charset = DEFAULT_CHARSET;
};

// Nibble is -1 when no half byte is waiting; ScaleX and ScaleY are percentages applied after the
// size is worked out.
struct TPictureData {
    TPicture Kind = TPicture::None;
    QByteArray Bytes;
    int Nibble = -1;
    int Width = 0, Height = 0, GoalWidth = 0, GoalHeight = 0;
    int ScaleX = 100, ScaleY = 100;
};

// Clamps in 64-bit before narrowing, so values far outside int such as saturated parameters land
// on the bound instead of wrapping.
int Clamp(long long v, int low, int high) { return int(std::clamp<long long>(v, low, high)); }

// Maps a LOGFONT character set to the code page its bytes decode with, or 0 for any set not
// listed, which makes CodePage fall back to the document's \ansicpg.
int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 161: return 1253;
    case 162: return 1254;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

using TByteTable = std::array<char16_t, 256>;

// Builds a 256-entry byte-to-UTF-16 table once per code page and keeps it for every later reader
// in this static map. 1252, an unknown code page or a decoder that does not return exactly 256
// characters uses AnsiDecode; if that also fails, each byte maps to the same code unit.
const TByteTable& ByteTable(int codePage)
{
    static std::map<int, std::unique_ptr<TByteTable>> tables;
    auto& table = tables[codePage];
    if (table)
        return *table;
    table = std::make_unique<TByteTable>();
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QString decoded;
    if (codePage != 1252) {
        QStringDecoder decoder(QByteArray("windows-" + QByteArray::number(codePage)).constData());
        if (decoder.isValid())
            decoded = decoder(all);
    }
    if (decoded.size() != 256)
        decoded = AnsiDecode(all);
    for (int i = 0; i < 256; ++i)
        (*table)[size_t(i)] = decoded.size() == 256 ? decoded.at(i).unicode() : char16_t(i);
    return *table;
}

// Reads a little-endian 16-bit word; the caller must ensure at + 1 is inside the data.
quint16 Word16At(const QByteArray& data, qsizetype at)
{
    return quint16(quint8(data.at(at)) | quint8(data.at(at + 1)) << 8);
}

void AppendWord(QByteArray& out, int v) { out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); }

// The placeable header that a Windows metafile of a picture lacks: its box is the
// window the metafile sets up (else the picture's own extent), and its units per inch
// make that box as large as the picture.
QByteArray PlaceableHeader(const QByteArray& wmf, const TPictureData& pict)
{
    // The box stays zero unless the metafile's own records state it; records start after the
    // 18-byte metafile header.
    int left = 0, top = 0, width = 0, height = 0;
    constexpr qsizetype HeaderSize = 18;
    qsizetype at = HeaderSize;
    while (at + 6 <= wmf.size()) {
        // The record size field is a 32-bit count of 16-bit words, so it is doubled to give bytes;
        // a 5-word record gives 10.
        const qint64 size = qint64(Word16At(wmf, at) | quint32(Word16At(wmf, at + 2)) << 16) * 2;
        const quint16 function = Word16At(wmf, at + 4);
        // Stops at a record too short to hold its own header, one running past the data, or
        // function 0, so a cut-off or garbled metafile ends the scan instead of looping.
        if (size < 6 || size > wmf.size() - at || function == 0)
            break;
        // Of these two record functions, 0x020B supplies the box origin and 0x020C its size; both
        // store y before x as signed 16-bit values.
        if ((function == 0x020B || function == 0x020C) && size >= 10) {
            const int y = qint16(Word16At(wmf, at + 6)), x = qint16(Word16At(wmf, at + 8));
            if (function == 0x020B) {
                left = x;
                top = y;
            } else {
                width = x;
                height = y;
            }
        }
        at += qsizetype(size);
    }
    // The picture width in twips, from \picwgoal or else \picw converted from hundredths of a
    // millimetre: 2540 becomes 1440.
    const int twipsWide = pict.GoalWidth > 0 ? pict.GoalWidth : int(pict.Width * 1440LL / 2540);
    if (width == 0 || height == 0) {
        width = std::max(1, pict.Width);
        height = std::max(1, pict.Height);
    }
    // Units per inch that make the box as wide as the picture: a box 2000 units wide shown 1440
    // twips wide gives 2000 units per inch; with no width it falls back to 1440.
    const long long inch = twipsWide > 0 ? std::abs(width) * 1440LL / twipsWide : 1440;
    QByteArray head;
    // These two words are written as the bytes D7 CD C6 9A, which is what ReadMetafile checks for,
    // followed by a zero handle.
    AppendWord(head, 0xCDD7);
    AppendWord(head, 0x9AC6);
    AppendWord(head, 0);
    for (long long v : {(long long)left, (long long)top, (long long)left + width, (long long)top + height})
        AppendWord(head, int(std::clamp<long long>(v, -32768, 32767)));
    // After the four clamped box coordinates comes units per inch, kept within 1 to 65535, then
    // two reserved zero words.
    AppendWord(head, int(std::clamp<long long>(inch, 1, 65535)));
    AppendWord(head, 0);
    AppendWord(head, 0);
    // The checksum is the XOR of the ten words written so far.
    quint16 sum = 0;
    for (qsizetype i = 0; i < head.size(); i += 2)
        sum ^= Word16At(head, i);
    AppendWord(head, sum);
    return head;
}

// The picture's metafile checked as TMetafile loads it, or nothing when it does not hold
// together (the picture then keeps its place but draws blank).
std::unique_ptr<TMetafile> ReadMetafile(const TPictureData& pict)
{
    QByteArray bytes = pict.Bytes;
    // Only a Windows metafile lacking the placeable key gets a header built from its records; an
    // enhanced metafile is loaded as it is.
    if (pict.Kind == TPicture::Wmf && !bytes.startsWith("\xD7\xCD\xC6\x9A"))
        bytes.prepend(PlaceableHeader(bytes, pict));
    auto metafile = std::make_unique<TMetafile>();
    try {
        TBytesStream stream(bytes);
        metafile->LoadFromStream(stream);
    } catch (const EInvalidGraphic&) {
        return nullptr;
    }
    return metafile;
}

// Parses the RTF bytes in one pass, keeping a stack of group states and writing text through one
// cursor at the document's end. Text is gathered into a run (FPending) and inserted only when the
// character format changes or a paragraph, cell or picture needs it. FData is a reference, so the
// data must outlive the reader.
class TRtfReader {
public:
    TRtfReader(const QByteArray& data, QTextDocument& document) : FData(data), FDocument(document), FCursor(&document)
    {
    }

    void Read();

private:
    TGroup& Top() { return FStack.back(); }
    void OpenGroup();
    void CloseGroup();
    void ControlWord(const QByteArray& word, bool hasParam, int param);
    void ControlSymbol(char symbol);
    void Byte(unsigned char c, bool literal);
    void Hex();
    void Character(char16_t c);
    void Flush();
    void EndParagraph();
    void WritePendingCells();
    void EndCell();
    void EndRow();
    void ApplyBlockFormat();
    void InsertPicture();
    bool Skipping();
    QTextCharFormat Format() const;
    int CodePage() const;
    int ColorRef(int index) const;

    const QByteArray& FData;
    qsizetype FPos = 0;
    QTextDocument& FDocument;
    QTextCursor FCursor;
    std::vector<TGroup> FStack;
    // Groups opened beyond MaxDepth are only counted here; their closing braces decrement this
    // count instead of popping, so the deepest kept group goes on absorbing their content.
    int FOverflow = 0;
    bool FDone = false;
    // The \ansicpg code page, used whenever the current font's character set does not give one.
    int FDocCodePage = 1252;
    int FDefaultFont = 0;
    std::map<int, TFontEntry> FFonts;
    // The font table entry that face bytes and font words go to; -1 while none is open, after a
    // ';' or when the table closes.
    int FFontEntry = -1;
    // Colors in table order; an entry with no components is -1, and ColorRef treats index 0 as
    // unstated as well.
    std::vector<int> FColors;
    // Components of the color entry being read; -1 means not given, which becomes 0 when the entry
    // ends with others given.
    int FRed = -1, FGreen = -1, FBlue = -1;
    int FUnicodeSkipLeft = 0;
    // The text run not yet inserted and the character state it was gathered under; Format uses
    // FPendingChar, not the current group's state.
    QString FPending;
    TCharState FPendingChar;
    // The row being read: cell edges from \cellx, the alignment of each closed cell,
    // cell ends not yet written (they are written before the next text of the row).
    std::vector<int> FCells;
    std::vector<int> FCellAligns;
    int FCellGap = 0;
    int FRowLeft = 0;
    bool FRowOpen = false;
    int FPendingCells = 0;
    bool FRowEnded = false;
    TPictureData FPicture;
    // Numbers the picture resources so each gets its own name within the document.
    int FPictureCount = 0;
};

bool TRtfReader::Skipping()
{
    if (FUnicodeSkipLeft > 0) {
        --FUnicodeSkipLeft;
        return true;
    }
    return false;
}

int TRtfReader::CodePage() const
{
    // The current group's font, else the \deff font; with \fcharset204 on that font, bytes decode
    // as 1251, otherwise through the document code page.
    int font = FStack.empty() || FStack.back().Char.Font < 0 ? FDefaultFont : FStack.back().Char.Font;
    auto found = FFonts.find(font);
    if (found != FFonts.end()) {
        int cp = CodePageOfCharset(found->second.Charset);
        if (cp)
            return cp;
    }
    return FDocCodePage;
}

int TRtfReader::ColorRef(int index) const
{
    // Index 0 and any index past the table give -1, so the format leaves the color to the document
    // default.
    if (index <= 0 || size_t(index) >= FColors.size())
        return -1;
    return FColors[size_t(index)];
}

QTextCharFormat TRtfReader::Format() const
{
    const TCharState& s = FPendingChar;
    QTextCharFormat f;
    auto font = FFonts.find(s.Font >= 0 ? s.Font : FDefaultFont);
    if (font != FFonts.end()) {
        // The font table entry of the run's font, else of \deff, supplies face, pitch and family,
        // and character set; trimming drops spaces left before the ';'.
        f.setProperty(RichText::Face, font->second.Face.trimmed());
        f.setProperty(RichText::PitchAndFamily, font->second.PitchAndFamily);
        f.setProperty(RichText::Charset, font->second.Charset);
    }
    // Size and colors are set only when stated, so unstated ones take the document's defaults at
    // layout; weight, italic, underline and strike are always set.
    if (s.HalfPoints > 0)
        f.setProperty(RichText::HalfPoints, s.HalfPoints);
    if (int color = ColorRef(s.Color); color >= 0)
        f.setProperty(RichText::Color, color);
    if (int color = ColorRef(s.Highlight); color >= 0)
        f.setProperty(RichText::Highlight, color);
    f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.Italic);
    f.setFontUnderline(s.Underline);
    f.setFontStrikeOut(s.Strike);
    if (s.Vertical)
        f.setVerticalAlignment(s.Vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    return f;
}

void TRtfReader::Flush()
{
    if (FPending.isEmpty())
        return;
    FCursor.insertText(FPending, Format());
    FPending.clear();
}

void TRtfReader::Character(char16_t c)
{
    // Characters outside Text destinations are dropped here, which covers symbols reached from
    // tables or skipped groups.
    if (Top().Dest != TDest::Text)
        return;
    // Cell ends waiting from earlier \cell words are written before this character, so they land
    // between the previous cell's text and this one.
    WritePendingCells();
    const TCharState& now = Top().Char;
    const TCharState& was = FPendingChar;
    bool same = now.Font == was.Font && now.HalfPoints == was.HalfPoints && now.Color == was.Color
        && now.Highlight == was.Highlight && now.Bold == was.Bold && now.Italic == was.Italic
        && now.Underline == was.Underline && now.Strike == was.Strike && now.Vertical == was.Vertical;
    // A change in any of the nine attributes ends the run under the old format before this
    // character starts a new one.
    if (!same) {
        Flush();
        FPendingChar = now;
    }
    FPending.append(QChar(c));
}

void TRtfReader::ApplyBlockFormat()
{
    const TParaState& p = Top().Para;
    // Sets the whole block format of the block the cursor is in, so a paragraph takes the state in
    // force when it ends, not when it began.
    QTextBlockFormat f;
    f.setAlignment(p.Align);
    f.setLeftMargin(p.Left);
    f.setRightMargin(p.Right);
    f.setTextIndent(p.First);
    f.setTopMargin(p.Before);
    f.setBottomMargin(p.After);
    // Positive \sl is a minimum height, negative an exact height; with \slmult it is a multiple of
    // 240, so \sl360\slmult1 gives 150 percent.
    if (p.Spacing != 0) {
        if (p.Multiple)
            f.setLineHeight(std::abs(p.Spacing) * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else
            f.setLineHeight(
                std::abs(p.Spacing), p.Spacing > 0 ? QTextBlockFormat::MinimumHeight : QTextBlockFormat::FixedHeight);
    }
    std::vector<int> tabs = p.Tabs;
    // For a row, the geometry goes on the block and the tab stops become every cell edge but the
    // last: \cellx2000\cellx4000\cellx6000 gives stops at 2000 and 4000, where the two cell-end
    // tabs fall.
    if (FRowEnded) {
        QList<int> edges(FCells.begin(), FCells.end());
        QList<int> aligns(FCellAligns.begin(), FCellAligns.end());
        f.setProperty(RichText::CellEdges, QVariant::fromValue(edges));
        f.setProperty(RichText::CellAligns, QVariant::fromValue(aligns));
        f.setProperty(RichText::CellGap, FCellGap);
        f.setProperty(RichText::RowLeft, FRowLeft);
        if (FCells.size() > 1)
            tabs.assign(FCells.begin(), FCells.end() - 1);
    }
    std::sort(tabs.begin(), tabs.end());
    QList<QTextOption::Tab> stops;
    for (int t : tabs)
        stops.append(QTextOption::Tab(t, QTextOption::LeftTab));
    f.setTabPositions(stops);
    FCursor.setBlockFormat(f);
}

void TRtfReader::EndParagraph()
{
    Flush();
    ApplyBlockFormat();
    // Cell ends not yet written and the row flag belong to the block just closed, so they are
    // cleared for the next one.
    FCursor.insertBlock();
    FPendingCells = 0;
    FRowEnded = false;
}

void TRtfReader::WritePendingCells()
{
    if (FPendingCells == 0)
        return;
    Flush();
    QTextCharFormat end = Format();
    end.setProperty(RichText::CellEnd, true);
    // All waiting cell ends go in as one string of tabs marked CellEnd, using the format of the
    // run before them.
    FCursor.insertText(QString(FPendingCells, u'\t'), end);
    FPendingCells = 0;
}

void TRtfReader::EndCell()
{
    Flush();
    // Past MaxCells a \cell records neither an alignment nor a cell end, so the row's text runs on
    // in its last cell.
    if (int(FCellAligns.size()) < MaxCells) {
        FCellAligns.push_back(int(Top().Para.Align));
        ++FPendingCells;
    }
}

void TRtfReader::EndRow()
{
    // Cells closed after the last text of the row end it and need no mark.
    FPendingCells = 0;
    FRowEnded = true;
    EndParagraph();
    FCellAligns.clear();
    FRowOpen = false;
}

void TRtfReader::OpenGroup()
{
    // At the depth limit nothing is pushed, so Top keeps pointing at the deepest kept group.
    if (int(FStack.size()) >= MaxDepth) {
        ++FOverflow;
        return;
    }
    TGroup group = Top();
    group.StarPending = false;
    group.OwnsPicture = false;
    FStack.push_back(group);
    FUnicodeSkipLeft = 0;
}

void TRtfReader::CloseGroup()
{
    FUnicodeSkipLeft = 0;
    if (FOverflow > 0) {
        --FOverflow;
        return;
    }
    // The group that declared \pict inserts the picture when it closes, after all its hex data and
    // size words have been read.
    if (Top().OwnsPicture)
        InsertPicture();
    if (Top().Dest == TDest::FontTable)
        FFontEntry = -1;
    // Size 2 means the closing group is the document's own, the first above the base pushed by
    // Read; popping it sets FDone and ends reading.
    if (FStack.size() == 2) {
        // The document's group ends: its last paragraph keeps the format in force.
        Flush();
        ApplyBlockFormat();
    }
    FStack.pop_back();
    if (FStack.size() <= 1)
        FDone = true; // the document's own group is closed
}

void TRtfReader::InsertPicture()
{
    TPictureData pict = std::move(FPicture);
    FPicture = {};
    // The picture is inserted only when the group around the \pict group is a Text destination;
    // the bytes are discarded in any other case.
    if (FStack.size() < 2 || FStack[FStack.size() - 2].Dest != TDest::Text)
        return;
    QImage image;
    std::unique_ptr<TMetafile> metafile;
    const bool vector = pict.Kind == TPicture::Emf || pict.Kind == TPicture::Wmf;
    if (pict.Kind == TPicture::Png || pict.Kind == TPicture::Jpeg) {
        QBuffer buffer(&pict.Bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, pict.Kind == TPicture::Png ? "png" : "jpeg");
        reader.setAllocationLimit(PictureAllocationMegabytes);
        image = reader.read();
    } else if (vector) {
        metafile = ReadMetafile(pict);
    }
    // Metafile extents are hundredths of a millimetre, bitmap extents pixels.
    long long picw = pict.Width, pich = pict.Height;
    // When \picw or \pich is missing, the metafile's own size stands in, in the same hundredths of
    // a millimetre.
    if (metafile && (picw <= 0 || pich <= 0)) {
        picw = metafile->MMWidth();
        pich = metafile->MMHeight();
    }
    long long w = pict.GoalWidth, h = pict.GoalHeight;
    // \picwgoal wins when given; otherwise metafiles convert hundredths of a millimetre to twips,
    // and bitmaps count 15 twips per pixel: 100 pixels become 1500 twips, and \picscalex50 then
    // makes 750.
    if (w <= 0)
        w = vector ? picw * 1440 / 2540 : (picw > 0 ? picw * 15 : image.width() * 15LL);
    if (h <= 0)
        h = vector ? pich * 1440 / 2540 : (pich > 0 ? pich * 15 : image.height() * 15LL);
    w = w * pict.ScaleX / 100;
    h = h * pict.ScaleY / 100;
    // A picture whose size works out to zero or less is dropped without a resource or a mark in
    // the text.
    if (w <= 0 || h <= 0)
        return;
    QTextImageFormat f;
    QString name = QStringLiteral("kem-picture-%1").arg(++FPictureCount);
    int kind = RichText::NoPicture;
    // A picture that decoded to neither an image nor a metafile still takes its place with
    // NoPicture.
    if (!image.isNull()) {
        FDocument.addResource(QTextDocument::ImageResource, QUrl(name), image);
        kind = RichText::RasterPicture;
    } else if (metafile) {
        FDocument.addResource(QTextDocument::UserResource, QUrl(name), metafile->Data());
        kind = RichText::MetafilePicture;
    }
    f.setName(name);
    f.setProperty(RichText::PictureKind, kind);
    f.setWidth(Clamp(w, 1, MaxPictureTwips));
    f.setHeight(Clamp(h, 1, MaxPictureTwips));
    // The run is flushed before and after the cell ends so text, cell-end tabs and the picture
    // stay in reading order.
    Flush();
    WritePendingCells();
    Flush();
    FCursor.insertImage(f);
}

void TRtfReader::Byte(unsigned char c, bool literal)
{
    TGroup& g = Top();
    switch (g.Dest) {
    case TDest::Skip: return;
    case TDest::FontTable:
        if (FFontEntry < 0)
            return;
        // A literal ';' from an escape or hex pair stays part of the face; only a plain one ends
        // the entry.
        if (c == ';' && !literal) {
            FFontEntry = -1;
            return;
        }
        // Face names are limited to MaxFaceLength characters and always decoded as 1252.
        if (FFonts[FFontEntry].Face.size() < MaxFaceLength)
            FFonts[FFontEntry].Face.append(QChar(ByteTable(1252)[c]));
        return;
    case TDest::ColorTable:
        // Only ';' matters in the color table; color values come through the red, green and blue
        // words.
        if (c == ';') {
            bool any = FRed >= 0 || FGreen >= 0 || FBlue >= 0;
            FColors.push_back(any ? int(RGB(std::max(0, FRed), std::max(0, FGreen), std::max(0, FBlue))) : -1);
            FRed = FGreen = FBlue = -1;
        }
        return;
    case TDest::Picture: {
        // Picture data is hex text; any byte that is not a hex digit, such as line breaks, is
        // ignored, and an odd last digit is dropped.
        int v = c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'   ? c - 'a' + 10
            : c >= 'A' && c <= 'F'   ? c - 'A' + 10
                                     : -1;
        if (v < 0)
            return;
        if (FPicture.Nibble < 0) {
            FPicture.Nibble = v;
        } else {
            FPicture.Bytes.append(char(FPicture.Nibble * 16 + v));
            FPicture.Nibble = -1;
        }
        return;
    }
    case TDest::Text:
        // NUL bytes never become text.
        if (Skipping() || c == 0)
            return;
        Character(ByteTable(CodePage())[c]);
        return;
    }
}

void TRtfReader::Hex()
{
    // The backslash and apostrophe are consumed; a cut-off or bad pair is dropped.
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'  ? c - 'a' + 10
            : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                    : -1;
    };
    // A digit consumed before a bad second character stays consumed, so only the bad character is
    // read again as ordinary input.
    int hi = FPos < FData.size() ? digit(FData.at(FPos)) : -1;
    if (hi < 0)
        return;
    ++FPos;
    int lo = FPos < FData.size() ? digit(FData.at(FPos)) : -1;
    if (lo < 0)
        return;
    ++FPos;
    // Decoded bytes count as literal, so an escaped ';' does not end a font entry.
    Byte((unsigned char)(hi * 16 + lo), true);
}

void TRtfReader::ControlSymbol(char symbol)
{
    switch (symbol) {
    case '*': Top().StarPending = true; return;
    case '\\':
    case '{':
    case '}':
        // Escaped backslash and braces become ordinary characters only in text and face names.
        if (Top().Dest == TDest::FontTable || Top().Dest == TDest::Text)
            Byte((unsigned char)symbol, true);
        return;
    case '~':
        if (!Skipping())
            Character(u'\u00A0');
        return;
    case '-':
        if (!Skipping())
            Character(u'\u00AD');
        return;
    case '_':
        if (!Skipping())
            Character(u'\u2011');
        return;
    // A backslash before a line end ends the paragraph, without the table check that \par makes.
    case '\r':
    case '\n':
        if (Top().Dest == TDest::Text)
            EndParagraph();
        return;
    default: return;
    }
}

void TRtfReader::ControlWord(const QByteArray& w, bool hasParam, int param)
{
    TGroup& g = Top();
    // After \*, only shppict is read; any other starred destination is skipped along with all of
    // its content.
    if (g.StarPending) {
        g.StarPending = false;
        if (w != "shppict") {
            g.Dest = TDest::Skip;
            return;
        }
    }
    if (g.Dest == TDest::Skip)
        return;
    TCharState& c = g.Char;
    TParaState& p = g.Para;
    // A word without a number or with a nonzero one switches an attribute on; \b0 switches it off.
    const bool on = !hasParam || param != 0;

    if (g.Dest == TDest::FontTable) {
        // \f starts a fresh entry, replacing any earlier one with the same number; other words
        // before the first \f are ignored.
        if (w == "f") {
            FFontEntry = Clamp(param, 0, 65535);
            FFonts[FFontEntry] = TFontEntry{};
        } else if (FFontEntry < 0) {
        } else if (w == "fcharset")
            FFonts[FFontEntry].Charset = Clamp(param, 0, 255);
        else if (w == "fprq")
            FFonts[FFontEntry].PitchAndFamily = (FFonts[FFontEntry].PitchAndFamily & 0xF0) | Clamp(param, 0, 2);
        else {
            static const QHash<QByteArray, int> families{{"fnil", FF_DONTCARE}, {"froman", FF_ROMAN},
                {"fswiss", FF_SWISS}, {"fmodern", FF_MODERN}, {"fscript", FF_SCRIPT}, {"fdecor", FF_DECORATIVE},
                {"ftech", FF_DONTCARE}, {"fbidi", FF_DONTCARE}};
            auto found = families.constFind(w);
            if (found != families.constEnd())
                FFonts[FFontEntry].PitchAndFamily = (FFonts[FFontEntry].PitchAndFamily & 0x0F) | *found;
        }
        return;
    }
    if (g.Dest == TDest::ColorTable) {
        if (w == "red")
            FRed = Clamp(param, 0, 255);
        else if (w == "green")
            FGreen = Clamp(param, 0, 255);
        else if (w == "blue")
            FBlue = Clamp(param, 0, 255);
        return;
    }
    if (g.Dest == TDest::Picture) {
        if (w == "pngblip")
            FPicture.Kind = TPicture::Png;
        else if (w == "jpegblip")
            FPicture.Kind = TPicture::Jpeg;
        else if (w == "emfblip")
            FPicture.Kind = TPicture::Emf;
        else if (w == "wmetafile")
            FPicture.Kind = TPicture::Wmf;
        else if (w == "dibitmap" || w == "wbitmap" || w == "macpict")
            FPicture.Kind = TPicture::Other;
        else if (w == "picw")
            FPicture.Width = Clamp(param, 0, 1000000);
        else if (w == "pich")
            FPicture.Height = Clamp(param, 0, 1000000);
        else if (w == "picwgoal")
            FPicture.GoalWidth = Clamp(param, 0, MaxPictureTwips);
        else if (w == "pichgoal")
            FPicture.GoalHeight = Clamp(param, 0, MaxPictureTwips);
        else if (w == "picscalex")
            FPicture.ScaleX = Clamp(param, 1, 1000);
        else if (w == "picscaley")
            FPicture.ScaleY = Clamp(param, 1, 1000);
        else if (w == "bin" && param > 0) {
            // Takes the binary bytes directly from the input, at most what is left, and moves past
            // them so they are not parsed as RTF.
            qsizetype n = std::min<qsizetype>(param, FData.size() - FPos);
            FPicture.Bytes.append(FData.mid(FPos, n));
            FPos += n;
        }
        return;
    }

    // Destinations.
    if (w == "fonttbl") {
        g.Dest = TDest::FontTable;
        FFontEntry = -1;
        return;
    }
    if (w == "colortbl") {
        g.Dest = TDest::ColorTable;
        FColors.clear();
        FRed = FGreen = FBlue = -1;
        return;
    }
    if (w == "pict") {
        // Text gathered so far is inserted before the group changes destination, keeping its place
        // ahead of the picture.
        Flush();
        g.Dest = TDest::Picture;
        g.OwnsPicture = true;
        FPicture = {};
        return;
    }
    // nonshppict is skipped because shppict carries the same picture, which would otherwise be
    // inserted twice.
    static const QList<QByteArray> skipped{"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "fldinst", "xe", "tc", "object", "nonshppict", "pntxta", "pntxtb",
        "private", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator"};
    if (skipped.contains(w)) {
        g.Dest = TDest::Skip;
        return;
    }

    // Document.
    if (w == "ansicpg") {
        FDocCodePage = Clamp(param, 0, 65535);
        if (FDocCodePage == 0)
            FDocCodePage = 1252;
        return;
    }
    if (w == "deff") {
        FDefaultFont = Clamp(param, 0, 65535);
        return;
    }
    if (w == "uc") {
        g.UnicodeSkip = Clamp(param, 0, 10);
        return;
    }
    if (w == "u") {
        int v = param < 0 ? param + 65536 : param;
        if (v >= 0 && v <= 0xFFFF) {
            FUnicodeSkipLeft = 0;
            Character(char16_t(v));
        }
        FUnicodeSkipLeft = g.UnicodeSkip;
        return;
    }
    if (Skipping())
        return;

    // Characters.
    static const QHash<QByteArray, char16_t> symbols{{"tab", u'\t'}, {"line", u'\u2028'}, {"emdash", u'\u2014'},
        {"endash", u'\u2013'}, {"bullet", u'\u2022'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'}};
    if (auto found = symbols.constFind(w); found != symbols.constEnd()) {
        Character(*found);
        return;
    }
    // A paragraph inside a table cell breaks the cell's line: the row stays one block.
    if (w == "par") {
        // Inside an open row or an \intbl paragraph, \par becomes a line separator, keeping the
        // row a single block.
        if (FRowOpen || p.InTable)
            Character(u'\u2028');
        else
            EndParagraph();
        return;
    }

    // Character formatting.
    if (w == "plain") {
        c = TCharState{};
        return;
    }
    if (w == "b") {
        c.Bold = on;
        return;
    }
    if (w == "i") {
        c.Italic = on;
        return;
    }
    if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth") {
        c.Underline = on;
        return;
    }
    if (w == "ulnone") {
        c.Underline = false;
        return;
    }
    if (w == "strike") {
        c.Strike = on;
        return;
    }
    if (w == "f") {
        c.Font = Clamp(param, 0, 65535);
        return;
    }
    if (w == "fs") {
        // \fs with no number clears the size back to the default; a number is kept within 1 to
        // 3276 half points.
        c.HalfPoints = hasParam ? Clamp(param, 1, 3276) : 0;
        return;
    }
    if (w == "cf") {
        c.Color = Clamp(param, 0, 65535);
        return;
    }
    if (w == "cb" || w == "highlight") {
        c.Highlight = Clamp(param, 0, 65535);
        return;
    }
    if (w == "super") {
        c.Vertical = on ? 1 : 0;
        return;
    }
    if (w == "sub") {
        c.Vertical = on ? -1 : 0;
        return;
    }
    if (w == "nosupersub") {
        c.Vertical = 0;
        return;
    }

    // Paragraph formatting.
    if (w == "pard") {
        p = TParaState{};
        return;
    }
    if (w == "ql") {
        p.Align = Qt::AlignLeft;
        return;
    }
    if (w == "qc") {
        p.Align = Qt::AlignHCenter;
        return;
    }
    if (w == "qr") {
        p.Align = Qt::AlignRight;
        return;
    }
    if (w == "qj") {
        p.Align = Qt::AlignJustify;
        return;
    }
    if (w == "li") {
        p.Left = Clamp(param, -MaxLength, MaxLength);
        return;
    }
    if (w == "ri") {
        p.Right = Clamp(param, -MaxLength, MaxLength);
        return;
    }
    if (w == "fi") {
        p.First = Clamp(param, -MaxLength, MaxLength);
        return;
    }
    if (w == "sb") {
        p.Before = Clamp(param, 0, MaxLength);
        return;
    }
    if (w == "sa") {
        p.After = Clamp(param, 0, MaxLength);
        return;
    }
    if (w == "sl") {
        p.Spacing = Clamp(param, -MaxLength, MaxLength);
        return;
    }
    if (w == "slmult") {
        p.Multiple = on;
        return;
    }
    if (w == "tx") {
        if (p.Tabs.size() < MaxTabs)
            p.Tabs.push_back(Clamp(param, 0, MaxLength));
        return;
    }

    // Simple tables: one block per row, its cells separated by cell-end tabs.
    if (w == "trowd") {
        // A row definition clears edges, gap and left offset; cell alignments are cleared only
        // when a row ends.
        FCells.clear();
        FCellGap = FRowLeft = 0;
        FRowOpen = true;
        return;
    }
    if (w == "trgaph") {
        FCellGap = Clamp(param, 0, MaxLength);
        return;
    }
    if (w == "trleft") {
        FRowLeft = Clamp(param, -MaxLength, MaxLength);
        return;
    }
    if (w == "cellx") {
        if (FCells.size() < MaxCells)
            FCells.push_back(Clamp(param, -MaxLength, MaxLength));
        return;
    }
    if (w == "intbl") {
        p.InTable = true;
        return;
    }
    if (w == "cell") {
        EndCell();
        return;
    }
    if (w == "row") {
        EndRow();
        return;
    }
}

void TRtfReader::Read()
{
    // The base group is Text with default state; the document's own group is pushed on top of it.
    FStack.push_back(TGroup{});
    const qsizetype n = FData.size();
    while (FPos < n && !FDone) {
        char ch = FData.at(FPos);
        if (ch == '{') {
            ++FPos;
            OpenGroup();
        } else if (ch == '}') {
            ++FPos;
            // A closing brace with only the base group left and no overflow is ignored.
            if (FStack.size() > 1 || FOverflow > 0)
                CloseGroup();
        } else if (ch == '\\') {
            ++FPos;
            if (FPos >= n)
                break;
            char next = FData.at(FPos);
            if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
                qsizetype start = FPos;
                while (FPos < n
                    && ((FData.at(FPos) >= 'a' && FData.at(FPos) <= 'z')
                        || (FData.at(FPos) >= 'A' && FData.at(FPos) <= 'Z')))
                    ++FPos;
                // A word is read to its last letter but keeps at most MaxWordLength + 1 of them,
                // so an over-long word is recognized below and skipped together with its number.
                QByteArray word = FData.mid(start, std::min<qsizetype>(FPos - start, MaxWordLength + 1));
                bool negative = FPos < n && FData.at(FPos) == '-';
                if (negative)
                    ++FPos;
                bool hasParam = false;
                long long value = 0;
                while (FPos < n && FData.at(FPos) >= '0' && FData.at(FPos) <= '9') {
                    hasParam = true;
                    // The number stops growing at 2 to the 40th, so long digit strings cannot
                    // overflow before clamping.
                    value = std::min<long long>(value * 10 + (FData.at(FPos) - '0'), 1LL << 40);
                    ++FPos;
                }
                // One space after a control word is its delimiter and is consumed: in \fs24 x only
                // x becomes text.
                if (FPos < n && FData.at(FPos) == ' ')
                    ++FPos;
                // Saturates to the int range; \li99999999999 becomes INT32_MAX here and 64000
                // after the clamp in ControlWord.
                int param = Clamp(negative ? -value : value, INT32_MIN + 1, INT32_MAX);
                if (word.size() > MaxWordLength)
                    continue;
                if (FStack.size() == 1 && word == "rtf")
                    continue;
                ControlWord(word, hasParam, param);
            } else if (next == '\'') {
                ++FPos;
                Hex();
            } else {
                ++FPos;
                ControlSymbol(next);
            }
        } else {
            ++FPos;
            // Bare line ends in the source are not text; paragraphs come from \par.
            if (ch != '\r' && ch != '\n')
                Byte((unsigned char)ch, false);
        }
    }
    // Input cut off before the document group closes still gives its last paragraph the format in
    // force, as CloseGroup does otherwise.
    if (!FDone) {
        Flush();
        ApplyBlockFormat();
    }
}

QString PlainText(const QByteArray& data)
{
    QString text;
    // A UTF-16 byte order mark reads the rest as UTF-16 with any odd last byte dropped; a UTF-8
    // mark reads UTF-8; anything else is decoded as ANSI.
    if (data.startsWith("\xFF\xFE"))
        text = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + 2), (data.size() - 2) / 2);
    else if (data.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(data.mid(3));
    else
        text = AnsiDecode(data);
    // CRLF and lone CR become LF, so each becomes one paragraph break in setPlainText; NULs are
    // removed.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    text.remove(QChar(u'\0'));
    return text;
}

} // namespace

void RtfReadDocument(const QByteArray& data, QTextDocument& document)
{
    document.clear();
    // With undo and redo off, loading records no undo steps.
    document.setUndoRedoEnabled(false);
    qsizetype start = 0;
    while (start < data.size()
        && (data.at(start) == ' ' || data.at(start) == '\t' || data.at(start) == '\r' || data.at(start) == '\n'))
        ++start;
    // The check is case-sensitive and comes after leading spaces, tabs and line ends; anything
    // else is loaded as plain text.
    if (data.mid(start, 5) != "{\\rtf") {
        document.setPlainText(PlainText(data));
        return;
    }
    // body is a local copy, and the reader holds a reference to it, so it must stay alive through
    // Read.
    QByteArray body = data.mid(start);
    TRtfReader(body, document).Read();
}
