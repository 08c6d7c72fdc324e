// The output job: where a report draws, and the canvas it draws on.
#pragma once

#include "output/KemUtil.h"
#include "platform/app/Messages.h"
#include "platform/classes/Object.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"

#include <QString>

#include <memory>
#include <span>

class TBrush;
class TFont;
class TGraphic;
class TKemKemFile;
class TKemOutput;
class TKemPrinterSetup;
class TKemViewer;
class TObject;
class TPen;
class TPrinter;
class TStream;

// Where the drawing of an output job goes; the ordinals are stored.
enum TKemDestination { kdPrinter, kdKemFile, kdPreview, kdNoWhere };

using TKemPrintOffsetEvent = void (*)();

// Shift of every printed page, in 1/300 inch.
extern int PrintOffsetX;
extern int PrintOffsetY;
// Called on every printed page just before the offsets are read, so that it can set them.
extern TKemPrintOffsetEvent OnPrintOffset;

// The drawing surface of the system: draws on a device context (kdPrinter), records into
// the page file of its output job (kdKemFile, kdPreview) or does nothing (kdNoWhere).
class TKemCanvas : public TObject {
    KEM_CLASS(TKemCanvas, TObject)
public:
    TKemCanvas();
    ~TKemCanvas() override;

    TKemOutput* KemOutput() const { return FKemOutput; }
    void SetKemOutput(TKemOutput* value) { FKemOutput = value; }
    TKemDestination Destination() const { return FDestination; }
    void SetDestination(TKemDestination value) { FDestination = value; }
    int PixelsPerInchX() const { return FPixelsPerInchX; }
    void SetPixelsPerInchX(int value) { FPixelsPerInchX = value; }
    int PixelsPerInchY() const { return FPixelsPerInchY; }
    void SetPixelsPerInchY(int value) { FPixelsPerInchY = value; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* value);
    TPen* Pen() const { return FPen.get(); }
    void SetPen(const TPen* value);
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(const TBrush* value);
    const LOGFONTW& LogFont() const { return FLogFont; }
    void SetLogFont(const LOGFONTW& value);
    const LOGPEN& LogPen() const { return FLogPen; }
    void SetLogPen(const LOGPEN& value);
    const LOGBRUSH& LogBrush() const { return FLogBrush; }
    void SetLogBrush(const LOGBRUSH& value);
    void SetFontAngle(int angle);

    // Binding to a device context releases every device object the canvas made.
    HDC Handle() const { return FHandle; }
    void SetHandle(HDC value);

    // Device objects made lazily from the descriptions; setting one releases the held one.
    HFONT SelectFont();
    void SetSelectFont(HFONT value);
    HBRUSH SelectBrush();
    void SetSelectBrush(HBRUSH value);
    HPEN SelectPen();
    void SetSelectPen(HPEN value);

    // Selects (kdPrinter) or records (kdKemFile, kdPreview) the current font.
    void FontChanged();

    void SetTextAlign(std::uint16_t flags);
    void Textout(int x, int y, const QString& text);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void PTextOut(int x, int y, const QChar* text, int count);
    void ExtTextout(int x, int y, std::uint16_t options, const TRect& rect, const QChar* text, std::uint16_t count);
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    void FillRect(const TRect& rect);
    void Rectangle(int x1, int y1, int x2, int y2);
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(int x1, int y1, int x2, int y2);
    void SetBkColor(std::int32_t color);
    // Graphics and streams that are null or empty draw and record nothing.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    void ShadeRect(const TRect& rect, TKemShadePercent shade);
    void TextJustify(const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect);
    // A BMP file: the whole stream.
    void DrawBitmap(int x, int y, TStream* stream);
    void StretchDrawBitmap(const TRect& rect, TStream* stream);
    // Rich text, the whole stream, from character startPos to endPos (-1: the end) in rect.
    void RtfDraw(const TRect& rect, TStream* stream, int startPos, int endPos, bool setDefaultFont);
    void DrawCheckBox(const TRect& rect, TKemCheckStyle style, TColor color, int thickness);
    void DrawShapeType(TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void PolyDrawType(TKemPolyType kind, std::span<const TPoint> points);
    void Polygon(std::span<const TPoint> points);
    void Polyline(std::span<const TPoint> points);
    void Print3of9Barcode(int left, int top, int width, int height, int narrowWidth, int wideWidth, bool inches,
        bool vertical, const QString& barData);
    void Print2of5Barcode(int left, int top, int width, int height, int narrowWidth, int wideWidth, bool inches,
        bool vertical, const QString& barData);

private:
    void UpdateFont(TObject* sender);
    void UpdatePen(TObject* sender);
    void UpdateBrush(TObject* sender);
    // Background colour from the brush and text colour from the font, as graphics and
    // bitmaps are drawn with.
    void GraphicColors();
    void AttachHandlers();
    void DetachHandlers();
    bool Drawing() const { return FDestination == kdPrinter; }
    bool Recording() const { return FDestination == kdKemFile || FDestination == kdPreview; }
    // A device context to draw on, or a page file to record into.
    bool HasTarget() const;
    // The page file drawing is recorded into; raises EInvalidOperation before BeginDoc.
    TKemKemFile& Recorder() const;

    TKemOutput* FKemOutput = nullptr;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    HDC FHandle = nullptr;
    // The font has reached the device or page file since the handle was bound.
    bool FFontCurrent = false;
    // The change handler ran during the current SetPen / SetBrush, which then records or
    // selects nothing more.
    bool FPenUpdated = false;
    bool FBrushUpdated = false;
    TKemDestination FDestination = kdPrinter;
    int FPixelsPerInchX = 96;
    int FPixelsPerInchY = 96;
    LOGFONTW FLogFont{};
    LOGPEN FLogPen{};
    LOGBRUSH FLogBrush{};
    HFONT FSelectFont = nullptr;
    HBRUSH FSelectBrush = nullptr;
    HPEN FSelectPen = nullptr;
};

// The output job of one document: drives the document and page life cycle on the
// printer, into a page file, or nowhere, and owns the canvas that the document is drawn on.
class TKemOutput : public TObject {
    KEM_CLASS(TKemOutput, TObject)
public:
    static inline const QString SUntitledReport = QStringLiteral("Untitled Report");
    static inline const QString SNotRecording
        = QStringLiteral("The output job has no page file: drawing before BeginDoc");

    TKemOutput();
    ~TKemOutput() override;

    TPrinter& Printer() const { return *FPrinter; }
    TKemDestination Destination() const { return FDestination; }
    void SetDestination(TKemDestination value);
    TKemCanvas& KemCanvas() const { return *FKemCanvas; }
    // The printer's device context for kdPrinter, otherwise the stored one.
    HDC Handle() const;
    void SetHandle(HDC value) { FHandle = value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    // The page file recorded into; null once the viewer it was handed to is freed.
    TKemKemFile* KemFile() const;
    // The viewer made for kdPreview, which owns the page file; null when none is alive.
    TKemViewer* KemViewer() const;
    // Takes the page file over from the job: the caller owns it from now on.
    TKemKemFile* ReleaseKemFile();
    TKemPrinterSetup& KemPrinterSetup() const { return *FKemPrinterSetup; }
    void SetKemPrinterSetup(const TKemPrinterSetup& value);
    int PixelsPerInchX() const { return FPixelsPerInchX; }
    void SetPixelsPerInchX(int value) { FPixelsPerInchX = value; }
    int PixelsPerInchY() const { return FPixelsPerInchY; }
    void SetPixelsPerInchY(int value) { FPixelsPerInchY = value; }
    double LoadPercent() const { return FLoadPercent; }
    void SetLoadPercent(double value) { FLoadPercent = value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& value) { FDescription = value; }
    bool CreateFile() const { return FCreateFile; }
    void SetCreateFile(bool value) { FCreateFile = value; }
    const QString& ExceptionText() const { return FExceptionText; }

    void FixupPage();
    void BeginDoc();
    void NewPage();
    void EndPage();
    void StartPage();
    void EndDoc();
    void Abort();

private:
    void FreeKemFile();

    TPrinter* FPrinter;
    TKemDestination FDestination = kdPrinter;
    std::unique_ptr<TKemCanvas> FKemCanvas;
    HDC FHandle = nullptr;
    QString FFileName;
    TKemKemFile* FKemFile = nullptr;
    TKemViewer* FKemViewer = nullptr;
    TMessageHandle FViewerHandle = 0; // tells whether FKemViewer is still alive
    std::unique_ptr<TKemPrinterSetup> FKemPrinterSetup;
    int FPixelsPerInchX = 96;
    int FPixelsPerInchY = 96;
    double FLoadPercent = 0;
    QString FDescription;
    bool FCreateFile = true;
    QString FExceptionText;
    bool FDocumentOpen = false; // a printer document begun by this job
};
