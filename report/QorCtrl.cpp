// Labels: the base label's properties, placement and design-time behaviour.
#include "report/QorCtrl.h"

#include "platform/app/Screen.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"

#include <QScopeGuard>

#include <cstdlib>

// The range is symmetric around zero. The error names the property, its value and both limits.
void QorCheckExtent(const char* name, int value)
{
    if (value < -QorMaxExtent || value > QorMaxExtent)
        throw EPropertyError(QStringLiteral("%1 %2 is out of range (%3 to %4)")
                                 .arg(QLatin1String(name))
                                 .arg(value)
                                 .arg(-QorMaxExtent)
                                 .arg(QorMaxExtent));
}

// The checks run in the order Left, Top, Width, Height, so the first value out of range is the one
// reported.
void QorCheckBounds(int left, int top, int width, int height)
{
    QorCheckExtent("Left", left);
    QorCheckExtent("Top", top);
    QorCheckExtent("Width", width);
    QorCheckExtent("Height", height);
}

KEM_CLASS_IMPL(TQorLabel)
{
    p.Event("LabelPrintWhen", &TQorLabel::FLabelPrintWhen);
    p.Event("OnBeforePrint", &TQorLabel::FOnBeforePrint);
    p.Event("OnAfterPrint", &TQorLabel::FOnAfterPrint);
    p.Integer("Row", &TQorLabel::Row, &TQorLabel::SetRow).Default(0);
    p.Boolean("RtfPrint", &TQorLabel::RtfPrint, &TQorLabel::SetRtfPrint).Default(true);
}

TQorLabel::TQorLabel(TComponent* owner)
    : TGraphicControl(owner),
      FBrush(std::make_unique<TBrush>()),
      FBrushSet(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()),
      FPenSet(std::make_unique<TPen>()),
      FBorderPen(std::make_unique<TPen>())
{
    // Without csOpaque a new label starts transparent, since Transparent reads that flag. Without
    // csSetCaption the component's name is not copied into the caption.
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption, csOpaque});
    // One handler serves the brush, the pen and the border pen, so a change to any of them
    // repaints the label.
    const TNotifyEvent changed(this, &TQorLabel::LabelChanged);
    FBrush->SetOnChange(changed);
    FPen->SetOnChange(changed);
    FBorderPen->SetOnChange(changed);
    SetWidth(65);
    SetHeight(17);
}

TQorLabel::~TQorLabel()
{
    // The owner's removal notice tells the band of a freed label; an unowned label gets
    // none, so it leaves the band's and the page's lists itself.
    if (TQorBand* band = Band())
        band->RemoveLabel(this);
    // The handlers are cleared before the members are destroyed, so a late change notice cannot
    // call Invalidate on a label that is being torn down.
    FBrush->SetOnChange(nullptr);
    FPen->SetOnChange(nullptr);
    FBorderPen->SetOnChange(nullptr);
}

TQorBand* TQorLabel::Band() const { return dynamic_cast<TQorBand*>(Parent()); }

TQorPage* TQorLabel::getpage() const
{
    TQorBand* band = Band();
    return band ? band->Page() : nullptr;
}

int TQorLabel::GetPPI() const
{
    if (TQorBand* band = Band())
        return band->PixelsPerInch();
    return Screen->PixelsPerInch();
}

void TQorLabel::SetParent(TWinControl* parent)
{
    // Setting the same parent again returns early, so the label is not removed from its band and
    // inserted again.
    if (parent == Parent())
        return;
    auto* band = dynamic_cast<TQorBand*>(parent);
    // Abort raises a silent exception, so any non-band parent is refused and the label stays where
    // it was.
    if (parent && !band)
        Abort();
    // RemoveLabel must run before the base SetParent, because Band reads the current Parent and
    // would already return the new band.
    if (TQorBand* old = Band())
        old->RemoveLabel(this);
    if (band)
        band->InsertLabel(this);
    TGraphicControl::SetParent(parent);
}

void TQorLabel::Loaded()
{
    TGraphicControl::Loaded();
    // PixelsPerInch is the band's value, or the screen's when the label has no band.
    QorAdoptPixelsPerInch(this, PixelsPerInch());
}

void TQorLabel::LabelChanged(TObject*) { Invalidate(); }

void TQorLabel::SetAlignVertical(TQorVerticalAlign value)
{
    if (value == FVerticalAlign)
        return;
    FVerticalAlign = value;
    Invalidate();
}

void TQorLabel::SetAlignHorizontal(TQorHorizontalAlign value)
{
    if (value == FHorizontalAlign)
        return;
    FHorizontalAlign = value;
    Invalidate();
}

void TQorLabel::SetWrapText(bool value)
{
    if (value == FWrapText)
        return;
    FWrapText = value;
    // Turning wrap on also turns stretch on, except during loading, so a streamed Stretch value is
    // kept. Turning wrap off leaves stretch as it was.
    if (value && !ComponentState().Contains(csLoading))
        SetStretch(true);
    Invalidate();
}

void TQorLabel::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    Invalidate();
}

void TQorLabel::SetBorderType(TQorBorderType value)
{
    if (value == FBorderType)
        return;
    FBorderType = value;
    Invalidate();
}

void TQorLabel::SetRotateFont(TQorRotateFont value)
{
    if (value == FRotateFont)
        return;
    FRotateFont = value;
    Invalidate();
}

void TQorLabel::SetShade(TKemShadePercent value)
{
    if (value == FShade)
        return;
    FShade = value;
    // Any shade makes the label opaque. Going back to spNone does not make it transparent again.
    if (value != spNone)
        SetTransparent(false);
    Invalidate();
}

void TQorLabel::SetBorderMargin(int value)
{
    // The range check comes before the equality test, so an out-of-range value raises even when it
    // matches the current one.
    QorCheckExtent("BorderMargin", value);
    if (value == FBorderMargin)
        return;
    FBorderMargin = value;
    // An AutoSize label refits, because the margin counts twice in both its width and its height.
    if (FAutoSize)
        AdjustBounds();
    else
        Invalidate();
}

void TQorLabel::SetBounds(int left, int top, int width, int height)
{
    // All four values are checked before the base call, so one bad value leaves the bounds
    // unchanged.
    QorCheckBounds(left, top, width, height);
    TGraphicControl::SetBounds(left, top, width, height);
}

void TQorLabel::SetAutoSize(bool value)
{
    // There is no equality test, so setting AutoSize to true again still refits the label.
    FAutoSize = value;
    AdjustBounds();
}

void TQorLabel::WndProc(TMessage& message)
{
    // The base class handles the message first, so the new caption or font is in place before the
    // label is measured.
    TGraphicControl::WndProc(message);
    if (message.Msg == CM_TEXTCHANGED || message.Msg == CM_FONTCHANGED)
        AdjustBounds();
}

void TQorLabel::AdjustBounds()
{
    const TQorPage* page = Page();
    if (QorReading(this) || !FAutoSize || !QorDesigning(this) || !page || page->Printing())
        return;
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    // The guard deletes the measuring device context on every exit, including when an exception is
    // thrown.
    auto released = qScopeGuard([dc] { DeleteDC(dc); });
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font()->Assign(Font());
    // Measuring selects the font into the device.
    const int textWidth = canvas.TextWidth(Caption());
    TEXTMETRICW tm{};
    GetTextMetricsW(canvas.Handle(), &tm);
    // For example, a text width of 40, a margin of 2 and a widest character of 10 give a width of
    // 54. A cell height of 16 then gives a height of 20.
    const int width = textWidth + 2 * FBorderMargin + tm.tmMaxCharWidth;
    // The canvas is detached before the guard deletes the device context, so it never keeps a
    // deleted handle.
    canvas.SetHandle(nullptr);
    SetBounds(Left(), Top(), width, std::abs(int(tm.tmHeight)) + 2 * FBorderMargin);
}

bool TQorLabel::Transparent() const { return !ControlStyle().Contains(csOpaque); }

void TQorLabel::SetTransparent(bool value)
{
    if (value == Transparent())
        return;
    SetControlStyle(value ? ControlStyle() - TControlStyle{csOpaque} : ControlStyle() + TControlStyle{csOpaque});
    Invalidate();
}

void TQorLabel::SetBrush(const TBrush* value) { FBrush->Assign(value); }

void TQorLabel::SetPen(const TPen* value) { FPen->Assign(value); }

void TQorLabel::SetBorderPen(const TPen* value) { FBorderPen->Assign(value); }

void TQorLabel::SetParentComponent(TComponent* parent)
{
    QorReadParent(this, parent, [&] { TGraphicControl::SetParentComponent(parent); });
}

// The value is still read so that the reader moves on to the next property.
void TQorLabel::ReadAutoSize(TReader& reader) { reader.ReadBoolean(); }

void TQorLabel::WriteAutoSize(TWriter&) {}
