// Panels, paint boxes, images and bevels.
#pragma once

#include "platform/controls/Controls.h"

#include <memory>

class TPicture;

KEM_ENUM(TPanelBevel, bvNone, bvLowered, bvRaised, bvSpace)
using TBevelWidth = int;

// A container with optional bevels and a centred caption. The client area left for
// aligned children loses the border width and both bevels.
class TCustomPanel : public TCustomControl {
    KEM_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel value);
    TBevelWidth BevelWidth() const { return FBevelWidth; }
    // Raises EInvalidArgument for a width below 1.
    void SetBevelWidth(TBevelWidth value);
    bool ParentBackground() const { return FParentBackground; }
    void SetParentBackground(bool value) { FParentBackground = value; }

protected:
    void AdjustClientRect(TRect& rect) const override;
    void Paint() override;

private:
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    TBevelWidth FBevelWidth = 1;
    bool FParentBackground = true;
};

class TPanel : public TCustomPanel {
    KEM_CLASS(TPanel, TCustomPanel)
public:
    explicit TPanel(TComponent* owner);
};

// A surface the application paints in OnPaint through the canvas.
class TPaintBox : public TGraphicControl {
    KEM_CLASS(TPaintBox, TGraphicControl)
public:
    explicit TPaintBox(TComponent* owner);

    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent e) { FOnPaint = std::move(e); }

protected:
    void Paint() override;

private:
    TNotifyEvent FOnPaint;
};

KEM_ENUM(TBevelShape, bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer)
KEM_ENUM(TBevelStyle, bsLowered, bsRaised)

// A 3-D line or frame.
class TBevel : public TGraphicControl {
    KEM_CLASS(TBevel, TGraphicControl)
public:
    explicit TBevel(TComponent* owner);

    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle value);

protected:
    void Paint() override;

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

// Shows a picture: at its natural size from the top left (or centred with Center),
// or stretched to the control with Stretch. With AutoSize the control takes the
// picture's size whenever the picture changes.
class TImage : public TGraphicControl {
    KEM_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture* Picture() const { return FPicture.get(); }
    // Copies the picture.
    void SetPicture(const TPicture* picture);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);

    // Where the picture is drawn, in client coordinates; empty without a picture.
    TRect DestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged(TObject*);

    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FAutoSize = false;
};

// Draws a 3-D frame of the given width inside rect and shrinks rect by it.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
