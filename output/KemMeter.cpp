// A progress bar on a paint box.
#include "output/KemMeter.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Numbers.h"

#include <cstdint>

namespace {

// The share done, from 0 to 1: 0 at or below Min or for an empty range, 1 at or above
// Max. The differences are taken in 64 bits, as those of extreme bounds overflow an int.
float Fraction(int progress, int min, int max)
{
    if (progress <= min || max <= min)
        return 0.0f;
    if (progress >= max)
        return 1.0f;
    return float(double(std::int64_t(progress) - min) / double(std::int64_t(max) - min));
}

} // namespace

KEM_CLASS_IMPL(TKemMeter)
{
    p.Integer("MeterColor", &TKemMeter::MeterColor, &TKemMeter::SetMeterColor).Idents(ColorIdentTable());
    p.Integer("BackGroundColor", &TKemMeter::BackGroundColor, &TKemMeter::SetBackgroundColor).Idents(ColorIdentTable());
    p.Enum("BorderStyle", &TKemMeter::BorderStyle, &TKemMeter::SetBorderStyle);
    p.Enum("Style", &TKemMeter::Style, &TKemMeter::SetStyle);
    p.Integer("Min", &TKemMeter::Min, &TKemMeter::SetMin);
    p.Integer("Max", &TKemMeter::Max, &TKemMeter::SetMax);
    p.Integer("Progress", &TKemMeter::Progress, &TKemMeter::SetProgress);
    p.Boolean("ShowText", &TKemMeter::ShowText, &TKemMeter::SetShowText);
}

TKemMeter::TKemMeter(TComponent* owner) : TPaintBox(owner) {}

template <class T>
void TKemMeter::Change(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Invalidate();
}

void TKemMeter::SetMeterColor(TColor value) { Change(FMeterColor, value); }

void TKemMeter::SetBackgroundColor(TColor value) { Change(FBackGroundColor, value); }

void TKemMeter::SetBorderStyle(TFormBorderStyle value) { Change(FBorderStyle, value); }

void TKemMeter::SetStyle(TKemMeterStyle value) { Change(FStyle, value); }

void TKemMeter::SetMin(int value) { Change(FMin, value); }

void TKemMeter::SetMax(int value) { Change(FMax, value); }

void TKemMeter::SetProgress(int value) { Change(FProgress, value); }

void TKemMeter::SetShowText(bool value) { Change(FShowText, value); }

void TKemMeter::Paint()
{
    TPaintBox::Paint();
    const float fraction = Fraction(FProgress, FMin, FMax);
    TCanvas* canvas = Canvas();
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FBackGroundColor);
    if (FBorderStyle == bsSingle)
        canvas->Rectangle(0, 0, Width(), Height());
    else
        canvas->FillRect(ClientRect());
    const int barRight = int(Round(double(Width()) * fraction)) - 1;
    // A bar that ends left of where it starts (an empty range) is not drawn at all.
    if (FProgress > FMin && FStyle == msHorizontal && barRight > 1) {
        canvas->Brush()->SetColor(FMeterColor);
        canvas->FillRect(Rect(1, 1, barRight, Height() - 1));
    }
    if (FShowText) {
        SetTextAlign(canvas->Handle(), TA_CENTER | TA_TOP);
        canvas->Brush()->SetStyle(bsClear);
        canvas->SetFont(Font());
        const QString text = FloatToStrF(fraction * 100.0, ffNumber, 3, 1) + u'%';
        canvas->TextOut(Width() / 2, (Height() + canvas->Font()->Height()) / 2, text);
    }
}
