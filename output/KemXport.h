// Export filters: components that write recorded pages in another format.
#pragma once

#include "output/KemFile.h"
#include "platform/classes/Component.h"

#include <QString>

class TList;

// The filters registered while active, in registration order; null while none is.
extern TList* ExportFiltersList;

// The elaborated type name declares TKemExportFilter at this point, ahead of its class definition
// below, so both functions can take it.
void RegisterKemFilter(class TKemExportFilter* filter);
void UnRegisterKemFilter(TKemExportFilter* filter);

// The base of components that write recorded pages in another format. A filter that is
// not a graphic export receives the records of replayed pages as calls of the
// operations below, coordinates already scaled to the replay's resolution.
class TKemExportFilter : public TComponent {
    KEM_CLASS(TKemExportFilter, TComponent)
public:
    explicit TKemExportFilter(TComponent* owner);
    ~TKemExportFilter() override;

    // Active is true from construction until SetActive(false) is called. Each SetActive call adds
    // this filter to ExportFiltersList or removes it, whatever the previous value was.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    const QString& DisplayName() const { return FDisplayName; }
    void SetDisplayName(const QString& value) { FDisplayName = value; }
    const QString& FileExtension() const { return FFileExtension; }
    void SetFileExtension(const QString& value) { FFileExtension = value; }
    // Starts false, so a filter counts as a graphic export only when it sets this itself.
    bool IsGraphicExport() const { return FIsGraphicExport; }
    void SetIsGraphicExport(bool value) { FIsGraphicExport = value; }

    // The saved page file, the target file and the viewer's current page.
    virtual void GenerateToFile(TStream& kemFile, const QString& fileName, int currentPage) = 0;
    virtual void GenerateToStream(TStream& kemFile, TStream& target) = 0;
    // Each operation from here down is pure virtual, so a concrete filter must implement every one
    // of them, even those its format has no use for.
    virtual void BeginDoc() = 0;
    virtual void EndDoc() = 0;
    virtual void BeginPage() = 0;
    virtual void EndPage() = 0;
    virtual void SetFont(TFont* font) = 0;
    virtual void SetLogFont(TFont* font, const TKemLogFont& logFont) = 0;
    virtual void SetPen(TPen* pen) = 0;
    virtual void SetBrush(TBrush* brush) = 0;
    virtual void SetTextAlign(std::uint16_t flags) = 0;
    virtual void Textout(int x, int y, const QString& text) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // The text comes as a pointer plus a character count rather than as a QString, so only count
    // characters may be read from it.
    virtual void PTextout(int x, int y, const QChar* text, int count) = 0;
    // The count is 16-bit unsigned, so one call carries at most 65535 characters.
    virtual void ExtTextout(
        int x, int y, std::uint16_t options, const TRect& rect, const QChar* text, std::uint16_t count)
        = 0;
    virtual void TextRect(const TRect& rect, int x, int y, const QString& text) = 0;
    virtual void FillRect(const TRect& rect) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    virtual void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) = 0;
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Draw(int x, int y, TGraphic* graphic) = 0;
    virtual void StretchDraw(const TRect& rect, TGraphic* graphic) = 0;
    virtual void DrawBitmap(int x, int y, TStream& stream) = 0;
    virtual void StretchDrawBitmap(const TRect& rect, TStream& stream) = 0;
    virtual void ShadeRect(const TRect& rect, TKemShadePercent shade) = 0;
    // The colour is passed as a plain 32-bit integer rather than as a colour object.
    virtual void SetBkColor(std::int32_t color) = 0;
    virtual void TextJustify(
        const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect)
        = 0;
    virtual void RtfDraw(const TRect& rect, TStream& stream, int startPos, int endPos, bool setDefaultFont) = 0;
    virtual void DrawCheckBox(const TRect& rect, TKemCheckStyle style, std::int32_t color, int thickness) = 0;
    virtual void DrawShapeType(TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
    virtual void PolyDrawType(TKemPolyType kind, const TPoint* points, int count) = 0;
    virtual void Print3of9Barcode(int x, int y, int width, int height, int narrowWidth, int wideWidth, bool inches,
        bool vertical, const QString& text)
        = 0;
    virtual void Print2of5Barcode(int x, int y, int width, int height, int narrowWidth, int wideWidth, bool inches,
        bool vertical, const QString& text)
        = 0;

protected:
    // Protected so that derived filters can keep their output stream and target name here; the
    // stream stays null until one of them sets it.
    TStream* FMainStream = nullptr;
    QString FFileName;

private:
    // Starts false, but the constructor calls SetActive(true), so a new filter is active and
    // registered from the moment it exists.
    bool FActive = false;
    QString FDisplayName;
    QString FFileExtension;
    bool FIsGraphicExport = false;
};
