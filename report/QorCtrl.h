#pragma once

#include "output/KemUtil.h"
#include "platform/graphics/Geometry.h"
#include "platform/controls/Controls.h"

#include <cstdint>
#include <memory>

class TBrush;
class TKemCanvas;
class TPen;
class TQorBand;
class TQorPage;
class TQorRtfFile;

KEM_ENUM(TQorClipTypes, ctDefault, ctClip, ctNoClip)
KEM_ENUM(TQorVerticalAlign, laTop, laMiddle, laBottom, laCenterVert)
KEM_ENUM(TQorHorizontalAlign, laLeft, laCenter, laRight)
KEM_ENUM(TQorBorderType, btNone, btSingle, btUnderLine, btSmall)
// Bands and labels stream their shading by these names.
KEM_ENUM_INFO(TKemShadePercent, spNone, spVeryDark, spDark, spMedDark, spMedium, spMedLight, spLight)

// Text angle in degrees, 0 to 360.
using TQorRotateFont = std::int16_t;

// Draws a border of the given type round rect with 1-pixel bars; in design mode a
// rectangle without a full frame gets a dotted outline.
void QorDrawBorder(TKemCanvas* canvas, const TRect& rect, TQorBorderType borderType, bool design);

class TQorLabel;
using TQorLabelPrintWhenEvent = TEvent<TQorLabel*, bool&>;
using TQorLabelPrintEvent = TEvent<TQorLabel*>;

// The base of every printable label: a graphic control whose parent is a band. The
// label registers with its band and, through it, with the band's page.
class TQorLabel : public TGraphicControl {
    KEM_CLASS(TQorLabel, TGraphicControl)
public:
    explicit TQorLabel(TComponent* owner);
    ~TQorLabel() override;

    // The parent band's page; null without a band or when the band has no page.
    TQorPage* Page() const { return getpage(); }
    void SetPage(TWinControl* page) { FPage = page; }
    TQorBand* Band() const;

    TQorClipTypes ClipType() const { return FClipType; }
    void SetClipType(TQorClipTypes value) { FClipType = value; }
    TQorVerticalAlign AlignVertical() const { return FVerticalAlign; }
    void SetAlignVertical(TQorVerticalAlign value);
    TQorHorizontalAlign AlignHorizontal() const { return FHorizontalAlign; }
    void SetAlignHorizontal(TQorHorizontalAlign value);
    bool EndPrint() const { return FEndPrint; }
    void SetEndPrint(bool value) { FEndPrint = value; }
    bool FirstTime() const { return FFirstTime; }
    void SetFirstTime(bool value) { FFirstTime = value; }
    bool WrapText() const { return FWrapText; }
    virtual void SetWrapText(bool value);
    bool Stretch() const { return FStretch; }
    virtual void SetStretch(bool value);
    TQorBorderType BorderType() const { return FBorderType; }
    virtual void SetBorderType(TQorBorderType value);
    TBrush* Brush() const { return FBrush.get(); }
    void SetBrush(const TBrush* value);
    TPen* Pen() const { return FPen.get(); }
    void SetPen(const TPen* value);
    TPen* BorderPen() const { return FBorderPen.get(); }
    void SetBorderPen(const TPen* value);
    // The band's pixels per inch; the screen's without a band.
    int PixelsPerInch() const { return GetPPI(); }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }
    int Row() const { return FRow; }
    void SetRow(int value) { FRow = value; }
    bool RtfPrint() const { return FRtfPrint; }
    void SetRtfPrint(bool value) { FRtfPrint = value; }
    TQorRotateFont RotateFont() const { return FRotateFont; }
    virtual void SetRotateFont(TQorRotateFont value);
    TKemShadePercent Shade() const { return FShade; }
    virtual void SetShade(TKemShadePercent value);
    int BorderMargin() const { return FBorderMargin; }
    void SetBorderMargin(int value);
    bool IsVisible() const { return FIsVisible; }
    void SetIsVisible(bool value) { FIsVisible = value; }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool value) { FAutoSize = value; }
    // True while the control is not opaque.
    bool Transparent() const;
    void SetTransparent(bool value);

    const TQorLabelPrintWhenEvent& LabelPrintWhen() const { return FLabelPrintWhen; }
    void SetLabelPrintWhen(TQorLabelPrintWhenEvent e) { FLabelPrintWhen = std::move(e); }
    const TQorLabelPrintEvent& OnBeforePrint() const { return FOnBeforePrint; }
    void SetOnBeforePrint(TQorLabelPrintEvent e) { FOnBeforePrint = std::move(e); }
    const TQorLabelPrintEvent& OnAfterPrint() const { return FOnAfterPrint; }
    void SetOnAfterPrint(TQorLabelPrintEvent e) { FOnAfterPrint = std::move(e); }

    // The print protocol bands drive; heights and spaces are pixels from the band's top.
    // Visible, not yet ended, and the print-when handler (if any) agrees; a handler that
    // raises means no print, without a message.
    bool PrintOk() { return GetPrintOk(); }
    virtual void Print(TQorPage* page, int space);
    virtual void StartPrint();
    // Prints the next chunk and answers the height used; taking is the band's chunk height.
    virtual int PrintHeight(TQorPage* page, int space, int taking);
    // Measures without printing.
    virtual int SpendHeight(TQorPage* page, int space);
    virtual void PrintRtf(TQorPage* page, TQorRtfFile* rtf, int printRow);
    virtual void PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow);
    // Draws the label into rect (device pixels); space is the height available below its top.
    virtual void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space);

    QString DataNow() { return GetDataNow(); }
    QString DisplayText() { return GetDisplayText(); }
    // Windows text-alignment flags of the two alignments.
    std::uint16_t AlignFlags() const { return GetAlignFlags(); }
    bool ClipRect() const { return GetClipRect(); }
    // The alignment point inside the label's bounds, for alignment tools.
    int XPos() const { return GetXPos(); }
    int YPos() const { return GetYPos(); }
    // Where the text is drawn in rect.
    int GetXSpot(const TRect& rect) const;
    int GetYSpot(const TRect& rect) const;

    // Only a band (or nothing) is accepted; anything else aborts silently.
    void SetParent(TWinControl* parent) override;
    void Loaded() override;
    void SetParentComponent(TComponent* parent) override;

protected:
    virtual QString GetDataNow();
    virtual QString GetDisplayText();
    virtual void LabelChanged(TObject* sender);
    // Draws through a temporary canvas on the control's device context, so that the
    // designer shows what generation records.
    void Paint() override;
    bool GetPrintOk();
    // Both run the handler under a guard that shows an exception and goes on.
    void BeforePrint();
    void AfterPrint();
    // The background: clear for a transparent label, else the shade or the colour.
    void InitPrint(TKemCanvas* canvas, const TRect& rect);
    void PrintBorder(TKemCanvas* canvas, const TRect& rect);
    bool Painting() const { return FPainting; }
    int GetPPI() const;
    TQorPage* getpage() const;
    std::uint16_t GetAlignFlags() const;
    bool GetClipRect() const;
    int GetXPos() const;
    int GetYPos() const;

private:
    TWinControl* FPage = nullptr;
    TQorClipTypes FClipType = ctDefault;
    TQorVerticalAlign FVerticalAlign = laBottom;
    TQorHorizontalAlign FHorizontalAlign = laLeft;
    bool FEndPrint = false;
    bool FFirstTime = false;
    bool FWrapText = false;
    bool FStretch = false;
    TQorBorderType FBorderType = btNone;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TBrush> FBrushSet;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TPen> FPenSet;
    std::unique_ptr<TPen> FBorderPen;
    int FPixelsPerInch = 0;
    TQorLabelPrintWhenEvent FLabelPrintWhen;
    TQorLabelPrintEvent FOnBeforePrint;
    TQorLabelPrintEvent FOnAfterPrint;
    int FRow = 0;
    bool FRtfPrint = true;
    TQorRotateFont FRotateFont = 0;
    TKemShadePercent FShade = spNone;
    bool FPainting = false;
    int FBorderMargin = 2;
    bool FIsVisible = true;
    bool FAutoSize = false;
};

// --- bar-code and rich-text labels ---

class TKemRtfDraw;
class TQorVar;

KEM_ENUM(TQorBarCodeType, bct3of9, bct2of5)
KEM_ENUM(TQorDirection, bdVertical, bdHorizontal)

// Prints the current value of a variable as a Code 39 or Interleaved 2 of 5 bar code,
// placed inside the label by its alignment. Without an active variable it prints like a
// plain label. Bar codes are absent from RTF output.
class TQorBarCodeLabel : public TQorLabel {
    KEM_CLASS(TQorBarCodeLabel, TQorLabel)
public:
    explicit TQorBarCodeLabel(TComponent* owner);
    ~TQorBarCodeLabel() override;

    TQorVar* Variable() const { return FVariable; }
    void SetVariable(TQorVar* value);
    TQorDirection Direction() const { return FDirection; }
    void SetDirection(TQorDirection value);
    // Element widths: device pixels, or thousandths of an inch with WidthInInches_1000.
    int NarrowWidth() const { return FNarrowWidth; }
    void SetNarrowWidth(int value);
    int WideWidth() const { return FWideWidth; }
    void SetWideWidth(int value);
    TBrush* BarCodeBrush() const { return FBarCodeBrush.get(); }
    void SetBarCodeBrush(const TBrush* value);
    TQorBarCodeType BarCodeType() const { return FBarCodeType; }
    void SetBarCodeType(TQorBarCodeType value);
    bool WidthInInches_1000() const { return FWidthInInches_1000; }
    void SetWidthInInches_1000(bool value);

    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    void PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void PrintRtf(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    // The variable's name, or "Fill in variable.".
    QString GetDisplayText() override;

private:
    TQorVar* FVariable = nullptr;
    TQorDirection FDirection = bdHorizontal;
    int FNarrowWidth = 1;
    int FWideWidth = 3;
    std::unique_ptr<TBrush> FBarCodeBrush;
    TQorBarCodeType FBarCodeType = bct3of9;
    bool FWidthInInches_1000 = false;
};

// Prints the rich text a variable's stream holds, measured chunk by chunk so that a
// stretching label continues it across band chunks and pages. BottomMargin pixels at
// the bottom of every chunk stay free. The label is absent from RTF output.
class TQorRichTextLabel : public TQorLabel {
    KEM_CLASS(TQorRichTextLabel, TQorLabel)
public:
    explicit TQorRichTextLabel(TComponent* owner);
    ~TQorRichTextLabel() override;

    TQorVar* Variable() const { return FVariable; }
    // Also makes the variable's name (or "Fill in variable.") the caption.
    void SetVariable(TQorVar* value);
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int value);
    // Apply the label's font to the rich text's default character attributes.
    bool SetDefaultFont() const { return FSetDefaultFont; }
    void SetSetDefaultFont(bool value);
    // The measurer of the current print; its Position is the next character to print.
    TKemRtfDraw* RtfDraw() const { return FRtfDraw.get(); }

    void Print(TQorPage* page, int space) override;
    void StartPrint() override;
    int PrintHeight(TQorPage* page, int space, int taking) override;
    int SpendHeight(TQorPage* page, int space) override;
    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    void PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void PrintRtf(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;

protected:
    QString GetDataNow() override;
    // The variable's name, or "Fill in variable.".
    QString GetDisplayText() override;
    void Paint() override;

private:
    // What fits of the text from the measurer's Position into a text rectangle.
    struct TChunk {
        int Count;
        int Height;
        // False when not even the first line fits, which the measurer takes regardless.
        bool Fits;
    };

    // A fresh measurer with the label's font, loaded from the variable when it is active.
    void NewRtfDraw();
    TChunk Measure(const TRect& textRect);
    // Prints the next chunk into rect and answers its height; unless mayOverflow, a chunk
    // whose first line does not fit prints nothing and takes the whole space.
    int PrintMemo(TKemCanvas* canvas, const TRect& rect, int space, bool mayOverflow);

    TQorVar* FVariable = nullptr;
    std::unique_ptr<TKemRtfDraw> FRtfDraw;
    int FBottomMargin = 20;
    bool FSetDefaultFont = false;
};
