// A progress bar on a paint box.
#pragma once

#include "platform/controls/ExtCtrls.h"

KEM_ENUM(TKemMeterStyle, msHorizontal)

// A progress bar on a paint box: the share of the way from Min to Max that Progress
// has reached is filled in MeterColor, with the percentage written across it. Every
// setter repaints only when the value changes, so feeding the same progress again
// costs nothing.
class TKemMeter : public TPaintBox {
    KEM_CLASS(TKemMeter, TPaintBox)
public:
    explicit TKemMeter(TComponent* owner);

    TColor MeterColor() const { return FMeterColor; }
    void SetMeterColor(TColor value);
    TColor BackGroundColor() const { return FBackGroundColor; }
    void SetBackgroundColor(TColor value);
    // bsSingle draws a one-pixel frame; any other value none.
    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    TKemMeterStyle Style() const { return FStyle; }
    void SetStyle(TKemMeterStyle value);
    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Progress() const { return FProgress; }
    void SetProgress(int value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value);

protected:
    void Paint() override;

private:
    template <class T>
    void Change(T& field, T value);

    TColor FMeterColor = clRed;
    TColor FBackGroundColor = clWhite;
    TFormBorderStyle FBorderStyle = bsSingle;
    TKemMeterStyle FStyle = msHorizontal;
    int FMax = 100;
    int FMin = 0;
    int FProgress = 0;
    bool FShowText = true;
};
