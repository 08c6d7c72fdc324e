// Page files: their records and headers, the base class, the recorder and the filer.
#pragma once

#include "output/KemSetup.h"
#include "output/KemStr.h"
#include "output/KemUtil.h"
#include "platform/classes/Persistent.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Geometry.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

class TBrush;
class TFont;
class TGraphic;
class TKemExportFilter;
class TPen;

static_assert(std::endian::native == std::endian::little, "page-file records are little-endian");

inline constexpr std::int32_t KemFileKey = 101071;
inline constexpr float KemFileVersion = 5.0f;

// Record types of the record stream.
enum : std::uint16_t {
    KemRecSelectObject = 4,
    KemRecPageStart = 5,
    KemRecPageEnd = 6,
    KemRecTextAlign = 20,
    KemRecTextOut = 21,
    KemRecMoveTo = 23,
    KemRecLineTo = 24,
    KemRecPTextOut = 25,
    KemRecExtTextOut = 26,
    KemRecTextRect = 27,
    KemRecFillRect = 28,
    KemRecRectangle = 29,
    KemRecRoundRect = 30,
    KemRecEllipse = 31,
    KemRecDraw = 32,
    KemRecStretchDraw = 33,
    KemRecShadeRect = 34,
    KemRecBkColor = 35,
    KemRecTextJustify = 37,
    KemRecDrawBitmap = 38,
    KemRecStretchDrawBitmap = 39,
    KemRecRtfDraw = 40,
    KemRecCheckBox = 41,
    KemRecShapeType = 42,
    KemRecPolyDrawType = 43,
    KemRec3of9Barcode = 44,
    KemRec2of5Barcode = 45,
    KemRecPrinterInfo = 100,
    KemRecPrinterSetup = 101,
};

#pragma pack(push, 1)
struct TKemFileHeader {
    char Name[3];
    std::int32_t Key;
    float Version;
    std::int32_t HeaderLen;
    std::uint8_t Description[202]; // 101 UTF-16LE characters
};
struct TKemAnsiFileHeader {
    char Name[3];
    std::int32_t Key;
    float Version;
    std::int32_t HeaderLen;
    char Description[101];
};
struct TKemFileInfo {
    std::int32_t Pages;
    std::uint16_t Objects;
    std::uint16_t PixelsPerInchX;
    std::uint16_t PixelsPerInchY;
};
struct TKemLogFont {
    std::int32_t Color;
    std::uint16_t Size;
    std::uint8_t Italic;
    std::uint8_t Underline;
    std::uint8_t StrikeOut;
    std::uint16_t Escapement;
    std::uint16_t Weight;
    std::uint8_t CharSet;
    std::uint8_t OutPrecision;
    std::uint8_t ClipPrecision;
    std::uint8_t Quality;
    std::uint8_t PitchAndFamily;
    std::uint8_t Name[64]; // 32 UTF-16LE characters
};
struct TKemAnsiLogFont {
    std::int32_t Color;
    std::uint16_t Size;
    std::uint8_t Italic;
    std::uint8_t Underline;
    std::uint8_t StrikeOut;
    std::uint16_t Escapement;
    std::uint16_t Weight;
    std::uint8_t CharSet;
    std::uint8_t OutPrecision;
    std::uint8_t ClipPrecision;
    std::uint8_t Quality;
    std::uint8_t PitchAndFamily;
    char Name[32];
};
struct TKemLogPen {
    std::int32_t Color;
    std::uint8_t Style;
    std::uint16_t Width;
    std::uint8_t Mode;
};
struct TKemLogBrush {
    std::int32_t Color;
    std::uint8_t Style;
};
#pragma pack(pop)
static_assert(sizeof(TKemFileHeader) == 217);
static_assert(sizeof(TKemAnsiFileHeader) == 116);
static_assert(sizeof(TKemFileInfo) == 10);
static_assert(sizeof(TKemLogFont) == 82);
static_assert(sizeof(TKemAnsiLogFont) == 50);
static_assert(sizeof(TKemLogPen) == 8);
static_assert(sizeof(TKemLogBrush) == 5);

// Text of the zero-terminated UTF-16LE fields of packed records, which may lie at any
// address: at most maxChars characters read; written cut to maxChars, the rest zero.
QString KemWideText(const std::uint8_t* field, int maxChars);
void KemSetWideText(std::uint8_t* field, int fieldChars, const QString& text, int maxChars);

// Bytes of a font record before its face name.
inline constexpr int KemLogFontNameOffset = 18;

// Texts of the page-file readers.
inline constexpr const char* SKemNotKemFile = "ERROR: not an KEM file";
inline constexpr const char* SKemVersionNotSupported = "This KEM File Version is not supported";
inline constexpr const char* SKemNoRecords = "The page file is not recording: drawing before BeginDoc";

// Offset of a page's first record within the record stream.
class TKemPagePosition : public TObject {
    KEM_CLASS(TKemPagePosition, TObject)
public:
    explicit TKemPagePosition(int pos = 0) : Pos(pos) {}
    int Pos;
};

// Everything that holds or consumes pages. Pages move by double dispatch: a source's
// Send... calls the sink's Load... with the source as argument.
class TKemFile : public TPersistent {
    KEM_CLASS(TKemFile, TPersistent)
public:
    TKemFile();
    ~TKemFile() override;

    virtual void LoadKemFile(TKemFile* kemFile);
    virtual void LoadPage(TKemFile* kemFile, int page);
    virtual void LoadPages(TKemFile* kemFile, int startPage, int endPage);
    virtual void LoadFromFile(const QString& fileName);
    virtual void LoadFromStream(TStream& stream);
    virtual void Send(TKemFile* kemFile);
    virtual void SendPage(TKemFile* kemFile, int page);
    virtual void SendPages(TKemFile* kemFile, int startPage, int endPage);
    virtual void SaveToFile(const QString& fileName);
    virtual void SaveToStream(TStream& stream);
    virtual void PlayPage(HDC dc, int page);
    virtual void Clear();

    // Whether the last page is still being recorded.
    virtual bool Running() const { return false; }

    TKemStream* Stream() const { return FStream.get(); }
    TKemList& Pages() { return FPages; }
    int PageCount() const { return FPages.Count(); }
    // The record-stream offset of page (1-based); raises EListError outside the index.
    int PagePos(int page) const;

    TKemPrinterSetup& KemPrinterSetup() const { return *FKemPrinterSetup; }
    void SetKemPrinterSetup(const TKemPrinterSetup& value) { FKemPrinterSetup->Assign(&value); }
    int HorzScale() const { return FHorzScale; }
    void SetHorzScale(int value) { FHorzScale = value; }
    int VertScale() const { return FVertScale; }
    void SetVertScale(int value) { FVertScale = value; }
    int OrgX() const { return FOrgX; }
    void SetOrgX(int value) { FOrgX = value; }
    int OrgY() const { return FOrgY; }
    void SetOrgY(int value) { FOrgY = value; }
    bool SetOrigin() const { return FSetOrigin; }
    void SetSetOrigin(bool value) { FSetOrigin = value; }
    bool IgnorePrinterSettings() const { return FIgnorePrinterSettings; }
    void SetIgnorePrinterSettings(bool value) { FIgnorePrinterSettings = value; }
    const QString& ExceptionText() const { return FExceptionText; }
    void SetExceptionText(const QString& value) { FExceptionText = value; }

protected:
    void AddPage(int pos);
    // The page a sink takes for page of source: clamped to the source's pages.
    static int ClampPage(TKemFile* source, int page);

    std::unique_ptr<TKemStream> FStream;
    TKemList FPages;
    std::unique_ptr<TKemPrinterSetup> FKemPrinterSetup;
    int FHorzScale = 100;
    int FVertScale = 100;
    int FOrgX = 0;
    int FOrgY = 0;
    bool FSetOrigin = false;
    bool FIgnorePrinterSettings = false;
    QString FExceptionText;
};

enum TKemKemFileObjectTypes { kotNone, kotBrush, kotFont, kotPen };

// One entry of the page file's table of fonts, pens and brushes.
class TKemKemFileObject : public TObject {
    KEM_CLASS(TKemKemFileObject, TObject)
public:
    TKemKemFileObject();
    ~TKemKemFileObject() override;

    bool FontSame(const TKemLogFont& logFont) const;
    bool PenSame(const TKemLogPen& logPen) const;
    bool BrushSame(const TKemLogBrush& logBrush) const;
    void Write(TStream& stream) const;
    // A 5.0 entry; an unknown tag leaves the entry empty and reads nothing more.
    void Read(TStream& stream);
    void CreateObject(int pixelsPerInch);
    void DeleteObject();

    TKemKemFileObjectTypes ObjectType = kotNone;
    // The tag an empty entry was read with; written back alone, so a re-saved table
    // holds the entries its count says.
    std::uint16_t UnknownTag = 0;
    TPen* Pen = nullptr;
    TBrush* Brush = nullptr;
    TFont* Font = nullptr;
    HFONT SelectFont = nullptr;
    HBRUSH SelectBrush = nullptr;
    HPEN SelectPen = nullptr;
    TKemLogPen LogPen{};
    TKemLogBrush LogBrush{};
    TKemLogFont LogFont{};
};

// The page file: records drawing as page runs of the record stream, keeps fonts, pens
// and brushes once in its object table, saves, loads and replays its pages.
class TKemKemFile : public TKemFile {
    KEM_CLASS(TKemKemFile, TKemFile)
public:
    TKemKemFile();
    ~TKemKemFile() override;

    void LoadKemFile(TKemFile*) override {}
    void LoadPage(TKemFile*, int) override {}
    void LoadPages(TKemFile*, int, int) override {}
    void LoadFromFile(const QString& fileName) override;
    void LoadFromStream(TStream& stream) override;
    void Send(TKemFile* kemFile) override;
    void SendPage(TKemFile* kemFile, int page) override;
    void SendPages(TKemFile* kemFile, int startPage, int endPage) override;
    void SaveToFile(const QString& fileName) override;
    void SaveToStream(TStream& stream) override;
    void PlayPage(HDC dc, int page) override;
    void Clear() override;
    bool Running() const override { return FRunning; }

    // Recording.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    bool GetPagePrinterInfo(TKemPrinterSetup& setup, int page);

    void SetFont(TFont* font);
    void SetLogFont(TFont* font, const LOGFONTW& logFont);
    void SetPen(TPen* pen);
    void SetBrush(TBrush* brush);

    void SetTextAlign(std::uint16_t flags);
    void Textout(int x, int y, const QString& text);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void PTextout(int x, int y, const QChar* text, int count);
    void ExtTextout(int x, int y, std::uint16_t options, const TRect& rect, const QChar* text, int count);
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    void FillRect(const TRect& rect);
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    void ShadeRect(const TRect& rect, TKemShadePercent shade);
    void SetBkColor(std::int32_t color);
    void TextJustify(const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect);
    void DrawBitmap(int x, int y, TStream& stream);
    void StretchDrawBitmap(const TRect& rect, TStream& stream);
    void RtfDraw(const TRect& rect, TStream& stream, int startPos, int endPos, bool setDefaultFont);
    void DrawCheckBox(const TRect& rect, TKemCheckStyle style, std::int32_t color, int thickness);
    void DrawShapeType(TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // points[0..lastIndex].
    void PolyDrawType(TKemPolyType kind, const TPoint* points, int lastIndex);
    void Print3of9Barcode(int left, int top, int width, int height, int narrow, int wide, bool inches, bool vertical,
        const QString& text);
    void Print2of5Barcode(int left, int top, int width, int height, int narrow, int wide, bool inches, bool vertical,
        const QString& text);
    void WritePrinterInfo(const TKemFilePrinterInfo& info);

    // Primitives at the record stream's position, for replay and custom records. Every
    // read is checked against what is left of the stream and raises EReadError.
    void WriteType(std::uint16_t value);
    void WriteWord(std::uint16_t value);
    void WriteSmallInt(std::int16_t value);
    void WriteLongInt(std::int32_t value);
    void WriteBoolean(bool value);
    void WriteRect(const TRect& rect);
    void WriteString(const QString& text);
    void WritePChar(const QChar* text, int count);
    void WriteStream(TStream& stream);
    std::uint16_t ReadType();
    std::uint16_t ReadWord();
    std::int16_t ReadSmallInt();
    std::int32_t ReadLongInt();
    bool ReadBoolean();
    TRect ReadRect();
    QString ReadString();
    // The text of records 25 and 26: its character count, then the characters.
    QString ReadPCharText();
    void ReadPChar(void* buffer, int count);
    void ReadStream(TStream& stream);
    void ReadPrinterInfo(TKemFilePrinterInfo& info);
    // Replays one record whose type word has just been read.
    // devX and devY: the device's pixels per inch with the file's scales applied.
    void PlayRecord(std::uint16_t recType, HDC dc, int devX, int devY);
    // A text record's string (a character text when pchar), read into a buffer that
    // replay keeps from record to record.
    const QString& ReadText(bool pchar);

    float Version() const { return FVersion; }
    // Where the record stream began in the stream the file was loaded from.
    qint64 RecordsOffset() const { return FRecordsOffset; }
    double PercentDone() const { return FPercentDone; }
    void SetPercentDone(double value) { FPercentDone = value; }
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInchX() const { return KemFileInfo.PixelsPerInchX; }
    // Raises EWriteError for a resolution that does not fit the file's 16-bit field.
    void SetPixelsPerInchX(int value);
    int PixelsPerInchY() const { return KemFileInfo.PixelsPerInchY; }
    void SetPixelsPerInchY(int value);
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& value) { FDescription = value; }
    TMemoryStream& UserStream() { return FUserStream; }
    void SetUserStream(TStream& value);
    bool CreateFile() const { return FCreateFile; }
    void SetCreateFile(bool value) { FCreateFile = value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const std::vector<std::unique_ptr<TKemKemFileObject>>& Objects() const { return FObjects; }
    int LastFont() const { return FLastFont; }
    int LastPen() const { return FLastPen; }
    int LastBrush() const { return FLastBrush; }
    int CurrFont() const { return FCurrFont; }
    int CurrPen() const { return FCurrPen; }
    int CurrBrush() const { return FCurrBrush; }
    bool Exporting() const { return FExporting; }
    void SetExporting(bool value) { FExporting = value; }
    TKemExportFilter* ExportFilter() const { return FExportFilter; }
    void SetExportFilter(TKemExportFilter* value) { FExportFilter = value; }

    TKemFileHeader KemFileHeader{};
    TKemFileInfo KemFileInfo{};
    TKemFilePrinterInfo KemFilePrinterInfo{};

private:
    // The record stream; raises EInvalidOperation before the first BeginDoc or load.
    TKemStream& Records() const;
    void ClearContents();
    void StartRecording();
    void ReadFile(TStream& stream);
    int FindOrAdd(TKemKemFileObjectTypes kind, const void* record);
    void WriteSelect(int index);
    void WriteGraphic(TGraphic* graphic);
    void CheckPagePosition(qint64 pos) const;
    void WriteFile(TStream& stream, const TKemPrinterSetup& setup);
    std::unique_ptr<TKemStream> ConvertedRecords(std::vector<int>& positions);
    qint64 Left() const;
    void Need(qint64 bytes) const;
    void SelectEntry(int index, HDC dc, int devY);
    // Forgets which entries the replayed device holds as their selection left it.
    void ForgetDeviceEntries();

    std::vector<std::unique_ptr<TKemKemFileObject>> FObjects;
    QString FFileName;
    QString FPlayText; // the text buffer of replay
    int FLastFont = -1;
    int FLastPen = -1;
    int FLastBrush = -1;
    int FCurrFont = -1;
    int FCurrPen = -1;
    int FCurrBrush = -1;
    // While a page replays: its device, and the entries whose selection (object and
    // colours) that device still holds, so that selecting one again changes nothing.
    HDC FDeviceDC = nullptr;
    int FDeviceFont = -1;
    int FDevicePen = -1;
    int FDeviceBrush = -1;
    bool FRunning = false;
    double FPercentDone = 0;
    QString FDescription;
    TMemoryStream FUserStream;
    bool FCreateFile = false;
    std::unique_ptr<TKemPrinterSetup> FKemStartPrinterSetup;
    bool FExporting = false;
    TKemExportFilter* FExportFilter = nullptr;
    float FVersion = KemFileVersion;
    qint64 FRecordsOffset = 0;
};

// The sink that draws one page on a given device context.
class TKemDeviceContext : public TKemFile {
    KEM_CLASS(TKemDeviceContext, TKemFile)
public:
    TKemDeviceContext() = default;

    void LoadKemFile(TKemFile*) override {}
    void LoadPage(TKemFile* kemFile, int page) override;
    void LoadPages(TKemFile*, int, int) override {}
    void LoadFromFile(const QString& fileName) override;
    void LoadFromStream(TStream&) override {}
    void Send(TKemFile*) override {}
    void SendPage(TKemFile*, int) override {}
    void SendPages(TKemFile*, int, int) override {}
    void SaveToFile(const QString&) override {}
    void SaveToStream(TStream&) override {}
    void PlayPage(HDC, int) override {}

    HDC DC() const { return FDC; }
    void SetDC(HDC value) { FDC = value; }

private:
    HDC FDC = nullptr;
};

// Owns one page container and loads any page file into it.
class TKemFiler : public TObject {
    KEM_CLASS(TKemFiler, TObject)
public:
    TKemFiler() = default;
    ~TKemFiler() override;

    TKemFile* KemFile() const { return FKemFile; }
    // Holds value, freeing a different container held before; nil forgets the held one
    // without freeing it.
    virtual void SetKemFile(TKemFile* value);
    virtual void LoadFromStream(TStream& stream);
    virtual void LoadFromFile(const QString& fileName);
    virtual void SaveToFile(const QString& fileName);
    virtual void SaveToStream(TStream& stream);
    virtual void Send(TKemFile* kemFile);
    virtual void SendPage(TKemFile* kemFile, int page);
    virtual void SendPages(TKemFile* kemFile, int startPage, int endPage);

private:
    TKemFile* FKemFile = nullptr;
};

// Replay of record types the system does not know.
using TKemRecordPrintEvent = void (*)(HDC handle, TKemKemFile* kemFile);

class TKemRecType : public TObject {
    KEM_CLASS(TKemRecType, TObject)
public:
    std::int16_t RecordType = 0;
    TKemRecordPrintEvent RecordPrintEvent = nullptr;
};

// Appends a handler; for a type registered more than once the first one is used.
void KemAddRecordType(std::int16_t recordType, TKemRecordPrintEvent event);
// The first handler of the type, or null.
TKemRecordPrintEvent KemFindRecordType(std::int16_t recordType);
