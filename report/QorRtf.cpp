// The RTF document of a run: its font table, colour table and body.
#include "report/QorRtf_p.h"

#include "output/KemSetup.h"
#include "output/KemUtilFile.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "report/PSetup.h"

#include <algorithm>

namespace {

// The high nibble of the pitch-and-family byte selects the RTF family word, and an unknown family
// gives "nil".
QString FamilyWord(std::uint8_t pitchAndFamily)
{
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN: return QStringLiteral("roman");
    case FF_SWISS: return QStringLiteral("swiss");
    case FF_MODERN: return QStringLiteral("modern");
    case FF_SCRIPT: return QStringLiteral("script");
    case FF_DECORATIVE: return QStringLiteral("decor");
    default: return QStringLiteral("nil");
    }
}

int PitchCode(std::uint8_t pitchAndFamily)
{
    // The low two bits become the number written after \fprq: 1 for fixed pitch, 2 for variable
    // pitch, and 0 otherwise.
    switch (pitchAndFamily & 0x03) {
    case FIXED_PITCH: return 1;
    case VARIABLE_PITCH: return 2;
    default: return 0;
    }
}

QString FaceName(const LOGFONTW& log)
{
    int length = 0;
    // Stops at the first null or after LF_FACESIZE characters, so a full array with no terminator
    // is still read within bounds.
    while (length < LF_FACESIZE && log.lfFaceName[length])
        ++length;
    return QString::fromUtf16(log.lfFaceName, length);
}

// A character of text as the document holds it: the ANSI byte, an escaped brace or
// backslash, a line break or tab as its control word, or a Unicode word (a signed 16-bit
// value) with "?" as its fallback. Other control characters have no place in a document
// and are left out.
void AppendTextChar(QByteArray& out, QChar c)
{
    const char16_t code = c.unicode();
    if (code == u'\\' || code == u'{' || code == u'}') {
        out.append('\\').append(char(code));
        return;
    }
    if (code == u'\n' || code == u'\r') {
        out.append("\\line ");
        return;
    }
    if (code == u'\t') {
        out.append("\\tab ");
        return;
    }
    if (code < 0x20 || code == 0x7F)
        return;
    if (code < 0x80) {
        out.append(char(code));
        return;
    }
    // A non-ASCII character is written as its ANSI bytes when the code page has it. A result of
    // exactly "?" marks a character that could not be encoded; a real "?" is below 0x80 and never
    // reaches this point.
    const QByteArray ansi = AnsiEncode(QString(c));
    if (ansi != "?") {
        out.append(ansi);
        return;
    }
    out.append("\\u").append(QByteArray::number(std::int16_t(code))).append('?');
}

} // namespace

KEM_CLASS_IMPL(TQorRtfFont) {}

KEM_CLASS_IMPL(TQorRtfFile) {}

TQorRtfFont::TQorRtfFont() : FFont(std::make_unique<TFont>()) {}

TQorRtfFont::~TQorRtfFont() = default;

void TQorRtfFont::SetFont(const TFont* font)
{
    FFont->Assign(font);
    LOGFONTW log;
    // The font's LOGFONT supplies the pitch and family, the character set and the face name that
    // the font table needs.
    GetObjectW(FFont->Handle(), sizeof log, &log);
    FPitchAndFamily = log.lfPitchAndFamily;
    FCharSet = log.lfCharSet;
    FName = FaceName(log);
}

void TQorRtfFont::Assign(const TObject* source)
{
    if (const auto* other = dynamic_cast<const TQorRtfFont*>(source))
        SetFont(other->Font());
}

bool TQorRtfFont::FontSame(const TFont* font) const
{
    // FontSame requires the whole appearance to match. DefinitionSame below checks only pitch and
    // name, which is all a font-table entry holds.
    return FFont->Style() == font->Style() && FFont->Size() == font->Size() && FFont->Color() == font->Color()
        && FFont->Pitch() == font->Pitch() && FFont->Name() == font->Name();
}

bool TQorRtfFont::DefinitionSame(const TFont* font) const
{
    return FFont->Pitch() == font->Pitch() && FFont->Name() == font->Name();
}

void TQorRtfFont::WriteHeader(TStream& stream) const
{
    // For example, font 2 in the swiss family with variable pitch writes
    // {\f2\fswiss\fcharset0\fprq2 Name;}. The charset word is always 0.
    const QString group = QStringLiteral("{\\f%1\\f%2\\fcharset0\\fprq%3 %4;}")
                              .arg(FNumber)
                              .arg(FamilyWord(FPitchAndFamily))
                              .arg(PitchCode(FPitchAndFamily))
                              .arg(FName);
    const QByteArray bytes = AnsiEncode(group);
    stream.WriteBuffer(bytes.constData(), bytes.size());
}

QString TQorRtfFont::FontWords(bool styled) const
{
    // \fs counts half-points, so a 10-point font writes \fs20.
    QString words = QStringLiteral("\\f%1\\fs%2").arg(FNumber).arg(FFont->Size() * 2);
    if (styled) {
        const TFontStyles style = FFont->Style();
        if (style.Contains(fsBold))
            words += QStringLiteral("\\b");
        if (style.Contains(fsItalic))
            words += QStringLiteral("\\i");
        if (style.Contains(fsUnderline))
            words += QStringLiteral("\\ul");
    }
    // The trailing space ends the last control word, so the text that follows is not read as part
    // of it.
    return words + QLatin1Char(' ');
}

void TQorRtfFont::WriteFont(TQorRtfFile& rtfFile) const { rtfFile.Write(FontWords(true)); }

TQorRtfFile::TQorRtfFile(const QString& fileName)
    : FFileName(fileName),
      FFont(std::make_unique<TFont>()),
      FPageSetup(std::make_unique<TQorPageSetup>())
{
    // The default font becomes font 1, current and first in the table, and the body opens with a
    // plain paragraph in that font.
    AddFont(std::make_unique<TQorRtfFont>());
    FRtfFont->SetFont(FFont.get());
    Write(QStringLiteral("\\pard\\plain "));
    FRtfFont->WriteFont(*this);
}

TQorRtfFile::~TQorRtfFile() = default;

void TQorRtfFile::SetRtfFont(TQorRtfFont* font) { FRtfFont = font; }

void TQorRtfFile::AddFont(std::unique_ptr<TQorRtfFont> font)
{
    FFontList.push_back(std::move(font));
    // Numbers are 1-based positions in the list, and the newly added font becomes the current one.
    FFontList.back()->SetNumber(int(FFontList.size()));
    SetRtfFont(FFontList.back().get());
}

void TQorRtfFile::StartBorder() { FBorder = true; }

void TQorRtfFile::EndBorder()
{
    FBorder = false;
    // A bottom border leaves the paragraph open. Any other border type closes it with default
    // settings and starts a new paragraph.
    if (FBorderType != rbtBottom) {
        ParagraphDefault();
        NewParagraph();
    }
}

void TQorRtfFile::TextOut(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // CR LF is one line break, as CR or LF alone is.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue;
        AppendTextChar(FStream, text[i]);
    }
    KeepBodySmall();
}

void TQorRtfFile::TextOutStream(TStream& stream)
{
    // The whole stream is copied from its start, byte for byte and without escaping, so it must
    // already be RTF.
    stream.SetPosition(0);
    const qint64 size = stream.Size();
    const qsizetype start = FStream.size();
    FStream.resize(start + size);
    stream.ReadBuffer(FStream.data() + start, size);
    KeepBodySmall();
}

void TQorRtfFile::WriteFile(TStream& stream)
{
    // Twips are inches times 1440. A 1-inch margin writes \margl1440, while 0.0003 inch rounds to
    // 0 and writes a bare \margl.
    const auto twips
        = [this](double value) { return Round(FPageSetup->UM()->ToIn(value, FPageSetup->Units()) * 1440); };
    // A length that rounds to 0 gives the bare control word.
    const auto word = [&](const char* name, double value) {
        const std::int64_t length = twips(value);
        return QLatin1String(name) + (length == 0 ? QString() : QString::number(length));
    };
    const QByteArray start = AnsiEncode(QStringLiteral("{\\rtf1\\ansi {\\fonttbl"));
    stream.WriteBuffer(start.constData(), start.size());
    for (const auto& font : FFontList)
        font->WriteHeader(stream);
    QString header = QStringLiteral("}");
    const int paperCode = FPageSetup->KemPrinterSetup()->PaperSize();
    // A custom size always writes its width and height. A standard size writes them through word,
    // and psUseCurrent writes no paper words at all.
    if (FPageSetup->Size() == psCustom) {
        header += QStringLiteral("\\paperw%1\\paperh%2\\psz%3")
                      .arg(twips(FPageSetup->Width()))
                      .arg(twips(FPageSetup->Height()))
                      .arg(paperCode);
    } else if (FPageSetup->Size() != psUseCurrent) {
        header += word("\\paperh", FPageSetup->Height()) + word("\\paperw", FPageSetup->Width())
            + QStringLiteral("\\psz%1").arg(paperCode);
    }
    header += word("\\margl", FPageSetup->LeftMargin()) + word("\\margr", FPageSetup->RightMargin())
        + word("\\margt", FPageSetup->TopMargin()) + word("\\margb", FPageSetup->BottomMargin());
    if (FPageSetup->Orientation() == TQorPaperOrientation::poLandscape)
        header += QStringLiteral("\\landscape");
    // The "}" that opens the header closes the font table, and the space ends the last control
    // word before the body.
    header += QLatin1Char(' ');
    const QByteArray bytes = AnsiEncode(header);
    stream.WriteBuffer(bytes.constData(), bytes.size());
    WriteBody(stream);
}

void TQorRtfFile::NewParagraph() { Write(QStringLiteral("\\par ")); }

void TQorRtfFile::PushBrace()
{
    ++FBraceCount;
    Write(QStringLiteral("{"));
}

void TQorRtfFile::PopBrace()
{
    // With no group open, PopBrace writes nothing, so the braces in the body stay balanced.
    if (FBraceCount <= 0)
        return;
    --FBraceCount;
    Write(QStringLiteral("}"));
}

void TQorRtfFile::DefineTab(int xPos, TQorTabAlignment alignment)
{
    // Left alignment writes only the \tx word. A position of 0 is written as \tx1.
    if (alignment == TQorTabAlignment::taCenter)
        Write(QStringLiteral("\\tqc"));
    else if (alignment == TQorTabAlignment::taRight)
        Write(QStringLiteral("\\tqr"));
    // A tab from the start of a line moves to the first stop beyond it, so a stop at the
    // left edge would send a label there into the next label's column.
    Write(QStringLiteral("\\tx%1 ").arg(std::max(xPos, 1)));
}

void TQorRtfFile::Tab() { Write(QStringLiteral("\\tab ")); }

void TQorRtfFile::Write(const QString& text)
{
    FStream.append(AnsiEncode(text));
    KeepBodySmall();
}

// The call is skipped only when styles are in effect and the whole font matches. Otherwise it
// reuses the entry with the same pitch and name, or adds a new one. It then closes the open group
// and opens another holding the font's words, styles included.
void TQorRtfFile::SetFont(const TFont* font)
{
    if (FStylesInEffect && FRtfFont->FontSame(font))
        return;
    TQorRtfFont* shared = nullptr;
    for (const auto& entry : FFontList) {
        if (entry->DefinitionSame(font)) {
            shared = entry.get();
            break;
        }
    }
    if (shared)
        SetRtfFont(shared);
    else
        AddFont(std::make_unique<TQorRtfFont>());
    FFont->Assign(font);
    FRtfFont->SetFont(font);
    PopBrace();
    PushBrace();
    FRtfFont->WriteFont(*this);
    FStylesInEffect = true;
}

void TQorRtfFile::SetPageSetup(const TQorPageSetup* pageSetup) { FPageSetup->Assign(pageSetup); }

void TQorRtfFile::ParagraphDefault()
{
    PopBrace();
    Write(QStringLiteral("\\pard"));
    if (FPageBreak)
        Write(QStringLiteral(" \\page"));
    if (FBorder)
        Write(FBorderType == rbtBox ? QStringLiteral("\\box\\brdrs ") : QStringLiteral("\\brdrb\\brdrs "));
    SetRtfFont(FFontList.front().get());
    // Outside any group: bold, italic or underline written here would carry into every
    // later group of the paragraph that does not switch them off.
    Write(FRtfFont->FontWords(false));
    // Styles count as in effect only when font 1 has no bold, italic or underline. Otherwise a
    // later SetFont with that same styled font would be skipped and lose its styles.
    FStylesInEffect = (FRtfFont->Font()->Style() * TFontStyles{fsBold, fsItalic, fsUnderline}).Empty();
}

void TQorRtfFile::StartFrame(int x, int y, int w, int h)
{
    ParagraphDefault();
    QString words = QStringLiteral("\\posyt\\phmrg\\posx%1\\posy%2").arg(x).arg(y);
    // A width or height of 0 or less leaves that control word out.
    if (w > 0)
        words += QStringLiteral("\\absw%1").arg(w);
    if (h > 0)
        words += QStringLiteral("\\absh%1").arg(h);
    Write(words + QStringLiteral("\\dxfrtext180\\dfrmtxtx180\\dfrmtxty0 "));
}

void TQorRtfFile::EndFrame()
{
    NewParagraph();
    ParagraphDefault();
}

void TQorRtfFile::Finish()
{
    // Open groups and the document's outer brace are closed only once. Later calls rewrite the
    // file from the same body without adding braces again.
    if (!FClosed) {
        while (FBraceCount > 0)
            PopBrace();
        Write(QStringLiteral("}"));
        FClosed = true;
    }
    KemReplaceFile(FFileName, [this](TStream& stream) { WriteFile(stream); });
    FBodyFile.reset();
}
