// The RTF document of a run: its font table, colour table and body.
#pragma once

#include "platform/classes/Object.h"
#include "platform/classes/TypInfo.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFont;
class TQorPageSetup;
class TQorRtfFile;
class TStream;

KEM_ENUM(TQorRtfBorderType, rbtBox, rbtBottom)
// Scoped because the data layer's TAlignment already names taCenter.
enum class TQorTabAlignment { taLeft, taCenter, taRight };
KEM_ENUM_INFO(TQorTabAlignment, taLeft, taCenter, taRight)

// One entry of the document's font table: a face and pitch, with the settings of the
// font that selected it last.
class TQorRtfFont : public TObject {
    KEM_CLASS(TQorRtfFont, TObject)
public:
    TQorRtfFont();
    ~TQorRtfFont() override;

    // Takes the font's settings; pitch, family, character set and face come from its
    // device font.
    virtual void SetFont(const TFont* font);
    // From another entry's font; anything else is ignored.
    virtual void Assign(const TObject* source);
    // Style, size, colour, pitch and name (case-sensitive) as the entry's font.
    virtual bool FontSame(const TFont* font) const;
    // Pitch and name as the entry's font: the font shares this entry.
    virtual bool DefinitionSame(const TFont* font) const;
    // The entry's group of the font table.
    virtual void WriteHeader(TStream& stream) const;
    // The character words that select this entry in the document body.
    void WriteFont(TQorRtfFile& rtfFile) const;

    int Number() const { return FNumber; }
    void SetNumber(int value) { FNumber = value; }
    std::uint8_t PitchAndFamily() const { return FPitchAndFamily; }
    std::uint8_t CharSet() const { return FCharSet; }
    const QString& Name() const { return FName; }
    TFont* Font() const { return FFont.get(); }

private:
    // The words of WriteFont; styled false leaves out bold, italic and underline.
    QString FontWords(bool styled) const;

    friend class TQorRtfFile;

    int FNumber = 0;
    std::uint8_t FPitchAndFamily = 0;
    std::uint8_t FCharSet = 0;
    QString FName;
    std::unique_ptr<TFont> FFont;
};

// Writes a rich-text document: the body is collected while bands and labels write
// paragraphs, tab stops, fonts, borders and text, in memory up to a megabyte and then in
// a temporary file beside the target; Finish puts the font table, the paper and the
// margins in front of it and writes the file. Positions are in twips.
class TQorRtfFile : public TObject {
    KEM_CLASS(TQorRtfFile, TObject)
public:
    // Nothing is written to fileName before Finish; a large body goes to a temporary
    // file of its folder, made when it is needed (EFCreateError, EWriteError).
    explicit TQorRtfFile(const QString& fileName);
    // Writes nothing: a run that does not reach Finish leaves an earlier file alone, and
    // no temporary file.
    ~TQorRtfFile() override;

    virtual void SetRtfFont(TQorRtfFont* font);
    // Appends the entry to the font table, numbers it and makes it current.
    virtual void AddFont(std::unique_ptr<TQorRtfFont> font);
    virtual void StartBorder();
    virtual void EndBorder();
    // Label text: backslashes and braces are escaped, characters outside the ANSI code
    // page written as Unicode words with "?" for readers that cannot show them; a line
    // break (CR LF, CR or LF) is "\line", a tab "\tab", other control characters are left out.
    virtual void TextOut(const QString& text);
    // The stream's whole content, from its start, as rich text of its own.
    virtual void TextOutStream(TStream& stream);
    // The header, then the body, into stream.
    virtual void WriteFile(TStream& stream);
    virtual void NewParagraph();
    virtual void PushBrace();
    virtual void PopBrace();
    virtual void DefineTab(int xPos, TQorTabAlignment alignment);
    virtual void Tab();

    // Control words, appended as they are.
    void Write(const QString& text);
    void SetFont(const TFont* font);
    void SetPageSetup(const TQorPageSetup* pageSetup);
    void ParagraphDefault();
    void StartFrame(int x, int y, int w, int h);
    void EndFrame();
    // Closes every open group and the document, then writes the file through a temporary
    // file renamed over FileName; raises EFCreateError or EWriteError and leaves an
    // earlier file of that name as it was.
    void Finish();

    const QString& FileName() const { return FFileName; }
    // The body as collected so far (read back from the temporary file when it is there).
    QByteArray Stream() const;
    // Its length.
    qint64 BodySize() const;
    TFont* Font() const { return FFont.get(); }
    TQorRtfFont* RtfFont() const { return FRtfFont; }
    const std::vector<std::unique_ptr<TQorRtfFont>>& FontList() const { return FFontList; }
    int BraceCount() const { return FBraceCount; }
    TQorPageSetup* PageSetup() const { return FPageSetup.get(); }
    bool Border() const { return FBorder; }
    void SetBorder(bool value) { FBorder = value; }
    TQorRtfBorderType BorderType() const { return FBorderType; }
    void SetBorderType(TQorRtfBorderType value) { FBorderType = value; }
    bool PageBreak() const { return FPageBreak; }
    void SetPageBreak(bool value) { FPageBreak = value; }

private:
    struct TBodyFile;

    // Moves a body grown past its memory part to the body file.
    void KeepBodySmall();
    void WriteBody(TStream& stream) const;

    QString FFileName;
    QByteArray FStream; // the body's part in memory, after what the body file holds
    std::unique_ptr<TBodyFile> FBodyFile;
    std::unique_ptr<TFont> FFont;
    TQorRtfFont* FRtfFont = nullptr;
    std::vector<std::unique_ptr<TQorRtfFont>> FFontList;
    int FBraceCount = 0;
    std::unique_ptr<TQorPageSetup> FPageSetup;
    bool FBorder = false;
    TQorRtfBorderType FBorderType = rbtBox;
    bool FPageBreak = false;
    // Whether the current entry's styles are in effect, so selecting the same font again
    // may write nothing: the paragraph default carries no styles.
    bool FStylesInEffect = true;
    bool FClosed = false;
};
