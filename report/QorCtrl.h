#pragma once

#include "output/KemUtil.h"
#include "platform/controls/Controls.h"

#include <cstdint>
#include <memory>

class TBrush;
class TPen;
class TQorBand;
class TQorPage;

KEM_ENUM(TQorClipTypes, ctDefault, ctClip, ctNoClip)
KEM_ENUM(TQorVerticalAlign, laTop, laMiddle, laBottom, laCenterVert)
KEM_ENUM(TQorHorizontalAlign, laLeft, laCenter, laRight)
KEM_ENUM(TQorBorderType, btNone, btSingle, btUnderLine, btSmall)
// Bands and labels stream their shading by these names.
KEM_ENUM_INFO(TKemShadePercent, spNone, spVeryDark, spDark, spMedDark, spMedium, spMedLight, spLight)

// Text angle in degrees, 0 to 360.
using TQorRotateFont = std::int16_t;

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

    // Only a band (or nothing) is accepted; anything else aborts silently.
    void SetParent(TWinControl* parent) override;
    void Loaded() override;
    void SetParentComponent(TComponent* parent) override;

protected:
    virtual void LabelChanged(TObject* sender);
    int GetPPI() const;
    TQorPage* getpage() const;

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
