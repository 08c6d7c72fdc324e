// The labels of a report: text, variable, memo, total, check box, line, shape and others.
#pragma once

#include "output/KemUtil.h"
#include "platform/graphics/Geometry.h"
#include "platform/controls/Controls.h"
#include "report/QorData.h"

#include <cstdint>
#include <memory>

class TBrush;
class TGraphic;
class TKemBitmap;
class TKemCanvas;
class TKemMemo;
class TKemRtfDraw;
class TMemoryStream;
class TPen;
class TPicture;
class TQorBand;
class TQorLabel;
class TQorLevel;
class TQorPage;
class TQorRtfFile;
class TQorTotalvar;
class TQorVar;
class TReader;
class TStringList;
class TStrings;
class TWriter;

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
    // In the designer the label then fits its caption.
    virtual void SetAutoSize(bool value);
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
    // Positions and sizes beyond any paper raise EPropertyError.
    void SetBounds(int left, int top, int width, int height) override;
    // A changed caption or font refits an AutoSize label.
    void WndProc(TMessage& message) override;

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
    // One line of text with background and border: what PrintLabel draws for DataNow.
    void PrintText(TKemCanvas* canvas, const TRect& rect, const QString& text);
    // The legacy "AutoSize" stream value: read and dropped, never written.
    void ReadAutoSize(TReader& reader);
    void WriteAutoSize(TWriter& writer);
    // Fits the bounds to the caption, in the designer only and never while the page prints.
    void AdjustBounds();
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

// Memo line height in percent of the font height.
using TQorWrapHeightPercent = int;

// The text label: a variable's value through a display format, a caption or fixed lines,
// printed as one line or as a word-wrapped memo that stretches over band chunks and pages.
class TQorTVLabel : public TQorLabel {
    KEM_CLASS(TQorTVLabel, TQorLabel)
public:
    explicit TQorTVLabel(TComponent* owner);
    ~TQorTVLabel() override;

    TQorVar* Variable() const { return FVariable; }
    void SetVariable(TQorVar* value);
    // The next memo line to print.
    int DataRow() const { return FDataRow; }
    void SetDataRow(int value) { FDataRow = value; }
    TQorWrapHeightPercent WrapHeightPercent() const { return FWrapHeightPercent; }
    // 25 to 300; anything else raises EPropertyError.
    void SetWrapHeightPercent(TQorWrapHeightPercent value);
    TKemMemo* KemMemo() const { return FKemMemo.get(); }
    bool JustifyMemo() const { return FJustifyMemo; }
    void SetJustifyMemo(bool value);
    TQorFormat* DataFormat() const { return FDataFormat.get(); }
    void SetDataFormat(const TQorFormat* value);
    bool SuppressRepeats() const { return FSuppressRepeats; }
    void SetSuppressRepeats(bool value) { FSuppressRepeats = value; }
    TStrings* Lines() const;
    void SetLines(const TStrings* value);
    bool SuppressBlankLines() const { return FSuppressBlankLines; }
    void SetSuppressBlankLines(bool value) { FSuppressBlankLines = value; }
    bool SuppressWhiteSpace() const { return FSuppressWhiteSpace; }
    void SetSuppressWhiteSpace(bool value) { FSuppressWhiteSpace = value; }
    bool UseDisplayText() const { return FUseDisplayText; }
    void SetUseDisplayText(bool value) { FUseDisplayText = value; }

    // A variable label of a memo or blob variable, else WrapText.
    bool IsMemo() const;
    // Loads the label's text into its memo and re-wraps it.
    virtual void UpdateMemo();

    void Print(TQorPage* page, int space) override;
    void StartPrint() override;
    int PrintHeight(TQorPage* page, int space, int taking) override;
    int SpendHeight(TQorPage* page, int space) override;
    void PrintRtf(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void PrintTab(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;

    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;

protected:
    QString GetDataNow() override;
    QString GetDisplayText() override;
    // Shows the first lines of a memo.
    void Paint() override;
    // Prints the next run of memo lines into rect and answers the height drawn; at least
    // one line prints on the first chunk and at the top of a page.
    int PrintMemo(TKemCanvas* canvas, const TRect& rect, int space, bool pageTop);
    // The height the next memo chunk needs, measured from the band's top.
    int SpendMemo(TQorPage* page, int space);

private:
    // A variable label whose variable holds the value it printed for the previous record.
    bool IsRepeat() const;
    // The one-line text of a print: the field's display text or DataNow.
    QString PrintedText();

    TQorVar* FVariable = nullptr;
    int FDataRow = 0;
    TQorWrapHeightPercent FWrapHeightPercent = 100;
    std::unique_ptr<TKemMemo> FKemMemo;
    bool FJustifyMemo = false;
    std::unique_ptr<TQorFormat> FDataFormat;
    bool FSuppressRepeats = false;
    std::unique_ptr<TStringList> FLines;
    bool FSuppressBlankLines = false;
    bool FSuppressWhiteSpace = false;
    bool FUseDisplayText = false;
};

// The variable label.
class TQorvarlabel : public TQorTVLabel {
    KEM_CLASS(TQorvarlabel, TQorTVLabel)
public:
    explicit TQorvarlabel(TComponent* owner);
};

// The caption label. Streaming it tells its band, which turns a copied text label into
// a variable label on the clipboard.
class TQorTextLabel : public TQorTVLabel {
    KEM_CLASS(TQorTextLabel, TQorTVLabel)
public:
    explicit TQorTextLabel(TComponent* owner);

    void WriteState(TWriter& writer) override;

protected:
    QString GetDisplayText() override;
};

// One accumulated value of a total variable for an update level, by default the level
// of the label's band: a group subtotal in a group footer, a grand total in the report
// footer.
class TQorTotalvarLabel : public TQorLabel {
    KEM_CLASS(TQorTotalvarLabel, TQorLabel)
public:
    explicit TQorTotalvarLabel(TComponent* owner);
    ~TQorTotalvarLabel() override;

    TQorTotalvar* TotalVariable() const { return FTotalVariable; }
    void SetVariable(TQorTotalvar* value);
    bool AutoLevel() const { return FAutoLevel; }
    void SetAutoLevel(bool value) { FAutoLevel = value; }
    // Cleared when the level is freed.
    TQorLevel* Level() const { return FLevel; }
    void SetLevel(TQorLevel* value);
    TQorTotalType TotalType() const { return FTotalType; }
    void SetTotalType(TQorTotalType value) { FTotalType = value; }
    TQorFloatFormat* DataFormat() const { return FDataFormat.get(); }
    void SetDataFormat(const TQorFloatFormat* value);
    // The level whose total prints: the band's unless AutoLevel is off and Level is set.
    TQorLevel* PrintLevel() const;

    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;

protected:
    QString GetDataNow() override;
    QString GetDisplayText() override;

private:
    QString FormattedTotal(const TQorLevel* level);

    TQorTotalvar* FTotalVariable = nullptr;
    bool FAutoLevel = true;
    TQorLevel* FLevel = nullptr;
    TQorTotalType FTotalType = ttSum;
    std::unique_ptr<TQorFloatFormat> FDataFormat;
};

KEM_ENUM(TQorCheckStyle, csCross, csCheck)
KEM_ENUM(TQorLineType, ltHorizontal, ltVertical, ltDiagonalLeft, ltDiagonalRight)
KEM_ENUM(TQorShapeType, sstCircle, sstEllipse, sstRectangle, sstRoundRect, sstRoundSquare, sstSquare)

// The canvas is the TKemCanvas the label draws on.
using TQorOnDrawEvent = TEvent<TQorLabel*, TObject*, TRect>;

// A check box marked while a boolean variable is true; without a variable it is marked.
// In rich text it writes "Y" or "N".
class TQorCheckLabel : public TQorLabel {
    KEM_CLASS(TQorCheckLabel, TQorLabel)
public:
    explicit TQorCheckLabel(TComponent* owner);

    TQorVar* Variable() const { return FVariable; }
    void SetVariable(TQorVar* value);
    TQorCheckStyle CheckStyle() const { return FCheckStyle; }
    void SetCheckStyle(TQorCheckStyle value);

    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    // Defines its own tab stop and writes "Y" or "N"; without a variable there is no
    // value to write, and the label only ends.
    void PrintRtf(TQorPage* page, TQorRtfFile* rtf, int printRow) override;
    void PrintTab(TQorPage*, TQorRtfFile*, int) override {}
    void Notification(TComponent* component, TOperation operation) override;

protected:
    // "Y" or "N" by the variable.
    QString GetDataNow() override;
    QString GetDisplayText() override;

private:
    bool Marked();

    TQorVar* FVariable = nullptr;
    TQorCheckStyle FCheckStyle = csCross;
};

// A horizontal or vertical bar in the pen's colour and width, or a diagonal pen stroke.
class TQorLine : public TQorLabel {
    KEM_CLASS(TQorLine, TQorLabel)
public:
    explicit TQorLine(TComponent* owner);

    TQorLineType LineType() const { return FLineType; }
    void SetLineType(TQorLineType value);

    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    // Absent from rich text.
    void PrintRtf(TQorPage*, TQorRtfFile*, int) override { SetEndPrint(true); }
    void PrintTab(TQorPage*, TQorRtfFile*, int) override {}

private:
    TQorLineType FLineType = ltHorizontal;
};

// A figure filled with the label's brush and outlined with its pen.
class TQorShape : public TQorLabel {
    KEM_CLASS(TQorShape, TQorLabel)
public:
    explicit TQorShape(TComponent* owner);

    TQorShapeType ShapeType() const { return FShapeType; }
    void SetShapeType(TQorShapeType value);

    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    // Absent from rich text.
    void PrintRtf(TQorPage*, TQorRtfFile*, int) override { SetEndPrint(true); }
    void PrintTab(TQorPage*, TQorRtfFile*, int) override {}

private:
    TQorShapeType FShapeType = sstRectangle;
};

// A picture, fixed or from a graphic or blob variable, at its natural size (which sets
// the height the label takes) or stretched over the label, optionally keeping its
// aspect and centred.
class TQorImageLabel : public TQorLabel {
    KEM_CLASS(TQorImageLabel, TQorLabel)
public:
    explicit TQorImageLabel(TComponent* owner);
    ~TQorImageLabel() override;

    TQorVar* Variable() const { return FVariable; }
    void SetVariable(TQorVar* value);
    TPicture* Picture() const { return FPicture.get(); }
    void SetPicture(const TPicture* value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool KeepAspect() const { return FKeepAspect; }
    void SetAspect(bool value);
    bool KeepBorderAspect() const { return FKeepBorderAspect; }
    void SetBorderAspect(bool value);

    // Prepares the image from the variable or the picture; unreadable bytes, an empty
    // picture or one without size leave nothing prepared.
    void UpdateImage();

    void StartPrint() override;
    int PrintHeight(TQorPage* page, int space, int taking) override;
    int SpendHeight(TQorPage* page, int space) override;
    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    // Absent from rich text.
    void PrintRtf(TQorPage*, TQorRtfFile*, int) override { SetEndPrint(true); }
    void PrintTab(TQorPage*, TQorRtfFile*, int) override {}
    void Notification(TComponent* component, TOperation operation) override;

protected:
    QString GetDisplayText() override;

private:
    // The bytes to show: the variable's, past a graphic-field header, or the picture's.
    void FillImageStream();
    // The size of the prepared image; 0, 0 with nothing prepared.
    TSize ImageSize() const;
    int HeightTaken();
    void DrawImage(TKemCanvas* canvas, const TRect& target, bool stretched);

    TQorVar* FVariable = nullptr;
    std::unique_ptr<TPicture> FPicture;
    std::unique_ptr<TGraphic> FData;
    bool FCenter = false;
    bool FKeepAspect = false;
    bool FKeepBorderAspect = false;
    std::unique_ptr<TMemoryStream> FImageStream;
    std::unique_ptr<TKemBitmap> FKemBitmap;
};

// A vertical rule as tall as its band, drawn over the whole height the band takes for
// every chunk, also on the pages a stretching band runs on to. Only its left edge moves.
class TQorVerticalDivider : public TQorLabel {
    KEM_CLASS(TQorVerticalDivider, TQorLabel)
public:
    explicit TQorVerticalDivider(TComponent* owner);

    int DividerWidth() const { return FDividerWidth; }
    void SetDividerWidth(int value);
    TColor DividerColor() const { return FDividerColor; }
    void SetDividerColor(TColor value);

    // With a band: (left, 1, DividerWidth + 1, band height - 1); without: (left, 1, 2, 1000).
    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    // Prints over taking pixels, ends and asks for no height.
    int PrintHeight(TQorPage* page, int space, int taking) override;
    int SpendHeight(TQorPage* page, int space) override;
    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    // Absent from rich text.
    void PrintRtf(TQorPage*, TQorRtfFile*, int) override { SetEndPrint(true); }
    void PrintTab(TQorPage*, TQorRtfFile*, int) override {}

private:
    int FDividerWidth = 1;
    TColor FDividerColor = clBlack;
};

// Drawn by the application's OnDraw handler on the label's canvas and rectangle; an
// exception of the handler reaches the caller of the print or paint.
class TQorCustomLabel : public TQorLabel {
    KEM_CLASS(TQorCustomLabel, TQorLabel)
public:
    explicit TQorCustomLabel(TComponent* owner);

    const TQorOnDrawEvent& OnDraw() const { return FOnDraw; }
    void SetOnDraw(TQorOnDrawEvent e) { FOnDraw = std::move(e); }

    void PrintLabel(TKemCanvas* canvas, const TRect& rect, int space) override;
    // Absent from rich text.
    void PrintRtf(TQorPage*, TQorRtfFile*, int) override { SetEndPrint(true); }
    void PrintTab(TQorPage*, TQorRtfFile*, int) override {}

protected:
    virtual void DrawLabel(TKemCanvas* canvas, const TRect& rect, int space);

private:
    TQorOnDrawEvent FOnDraw;
};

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
