// Labels: printing a label on the output job.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "platform/app/Screen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

#include <QScopeGuard>

#include <cstdlib>

namespace {

constexpr TColor BorderSilver = 0xC0C0C0;

// Fills with whatever brush the canvas currently holds.
void Bar(TKemCanvas* canvas, int left, int top, int width, int height)
{
    canvas->FillRect(Bounds(left, top, width, height));
}

void SolidBrush(TKemCanvas* canvas, TColor color)
{
    TBrush* brush = canvas->Brush();
    brush->SetColor(color);
    brush->SetStyle(bsSolid);
}

// Gives the brush a label prints with its colour and style; the same ones as at the
// label's last print leave it untouched, so most prints change nothing.
void SetPrintBrush(TBrush& brush, TColor color, TBrushStyle style)
{
    // A brush already matching colour and style is left alone.
    if (brush.Color() == color && brush.Style() == style)
        return;
    brush.SetStyle(bsSolid);
    brush.SetColor(color);
    brush.SetStyle(style);
}

} // namespace

// In design mode, every border type but single gets a one-pixel pen in black mode. Every type but
// single and small also gets a dotted outline of the rectangle. The border type's bars are then
// filled with a solid brush.
void QorDrawBorder(TKemCanvas* canvas, const TRect& rect, TQorBorderType borderType, bool design)
{
    const int left = rect.left;
    const int top = rect.top;
    const int right = rect.right;
    const int bottom = rect.bottom;
    if (design && borderType != btSingle) {
        TPen* pen = canvas->Pen();
        pen->SetWidth(1);
        pen->SetMode(pmBlack);
        if (borderType != btSmall) {
            pen->SetStyle(psDot);
            canvas->Brush()->SetStyle(bsClear);
            canvas->MoveTo(left, top);
            canvas->LineTo(right, top);
            canvas->LineTo(right, bottom);
            canvas->LineTo(left, bottom);
            canvas->LineTo(left, top);
        }
    }
    switch (borderType) {
    case btSingle:
        SolidBrush(canvas, clBlack);
        // Single draws the top, right and left bars, then falls through to the bottom bar that
        // underline also draws. The sides are bottom − top high, so the bottom bar closes the
        // corners.
        Bar(canvas, left, top, right - left + 1, 1);
        Bar(canvas, right, top, 1, bottom - top);
        Bar(canvas, left, top, 1, bottom - top);
        [[fallthrough]];
    case btUnderLine:
        SolidBrush(canvas, clBlack);
        Bar(canvas, left, bottom, right - left + 1, 1);
        // The brush is left clear, so later drawing does not paint a background.
        canvas->Brush()->SetStyle(bsClear);
        break;
    // The small frame is silver: the right bar lies at left + w − 1 and the bottom bar at top + h.
    case btSmall: {
        const int w = right - left;
        const int h = bottom - top;
        canvas->Pen()->SetStyle(psSolid);
        SolidBrush(canvas, BorderSilver);
        Bar(canvas, left, top, w, 1);
        Bar(canvas, left + w - 1, top, 1, h);
        Bar(canvas, left, top + h, w, 1);
        Bar(canvas, left, top, 1, h);
        break;
    }
    case btNone: break;
    }
}

QString TQorLabel::GetDataNow() { return DisplayText(); }

QString TQorLabel::GetDisplayText() { return Caption(); }

bool TQorLabel::GetPrintOk()
{
    const bool result = FIsVisible && !FEndPrint;
    // The PrintWhen condition is consulted only when the label is visible and not ended; without
    // one, that first result stands.
    return result && FLabelPrintWhen ? QorAskPrintWhen(FLabelPrintWhen, this) : result;
}

void TQorLabel::BeforePrint() { QorFirePrintEvent(FOnBeforePrint, this); }

void TQorLabel::AfterPrint() { QorFirePrintEvent(FOnAfterPrint, this); }

// FEndPrint has to be cleared first because PrintOk reads it.
void TQorLabel::StartPrint()
{
    // A label ended by the previous print of its band starts afresh.
    FEndPrint = false;
    FEndPrint = !PrintOk();
}

void TQorLabel::Print(TQorPage* page, int space)
{
    FEndPrint = false;
    // The guard marks the label ended on every way out, the early return included, so Print prints
    // at most once per start.
    auto ended = qScopeGuard([this] { FEndPrint = true; });
    if (!PrintOk())
        return;
    TKemCanvas* canvas = QorPrintCanvas(page, this);
    BeforePrint();
    // The label's rectangle in page coordinates: the page position plus the label's offset.
    PrintLabel(canvas, Bounds(page->XPos() + Left(), page->YPos() + Top(), Width(), Height()), space);
    AfterPrint();
}

// Returns the extent below the band's top (Top + Height), or 0 when nothing printed; the label is
// ended either way.
int TQorLabel::PrintHeight(TQorPage* page, int space, int)
{
    int used = 0;
    if (PrintOk()) {
        Print(page, space);
        used = Top() + Height();
    }
    FEndPrint = true;
    return used;
}

// Reports the same extent as PrintHeight without printing.
int TQorLabel::SpendHeight(TQorPage*, int) { return PrintOk() ? Top() + Height() : 0; }

// The text anchor used together with AlignFlags: left and right are inset by the border margin,
// centre lies at half the Width.
int TQorLabel::GetXSpot(const TRect& rect) const
{
    switch (FHorizontalAlign) {
    case laCenter: return rect.left + Width() / 2;
    case laRight: return rect.left + Width() - FBorderMargin;
    case laLeft: break;
    }
    return rect.left + FBorderMargin;
}

int TQorLabel::GetYSpot(const TRect& rect) const
{
    switch (FVerticalAlign) {
    case laTop: return rect.top + FBorderMargin;
    case laMiddle: return rect.top + Height() / 2;
    case laCenterVert:
        // The text box is taken as 4/3 of the font height.
        return rect.top + (Height() - (4 * std::abs(Font()->Height())) / 3) / 2;
    case laBottom: break;
    }
    return rect.top + Height() - FBorderMargin;
}

// Middle aligns on the baseline, while top and centre-vertical both anchor the text's top at the
// spot from GetYSpot.
std::uint16_t TQorLabel::GetAlignFlags() const
{
    std::uint16_t flags = 0;
    switch (FVerticalAlign) {
    case laMiddle: flags = TA_BASELINE; break;
    case laBottom: flags = TA_BOTTOM; break;
    case laTop:
    case laCenterVert: flags = TA_TOP; break;
    }
    switch (FHorizontalAlign) {
    case laCenter: return flags | TA_CENTER;
    case laRight: return flags | TA_RIGHT;
    case laLeft: break;
    }
    return flags | TA_LEFT;
}

// ctDefault defers to the page's ClipLabels setting and gives false without a page.
bool TQorLabel::GetClipRect() const
{
    switch (FClipType) {
    case ctClip: return true;
    case ctNoClip: return false;
    case ctDefault: break;
    }
    const TQorPage* page = Page();
    return page && page->ClipLabels();
}

// A point in the label's own coordinates: 1 pixel in from the left or right edge, or half the
// Width for centre.
int TQorLabel::GetXPos() const
{
    switch (FHorizontalAlign) {
    case laCenter: return Left() + Width() / 2;
    case laRight: return Left() + Width() - 1;
    case laLeft: break;
    }
    return Left() + 1;
}

// Top is 1 pixel below the top edge, bottom 1 pixel above the bottom edge, and middle or
// centre-vertical at half the Height.
int TQorLabel::GetYPos() const
{
    switch (FVerticalAlign) {
    case laTop: return Top() + 1;
    case laMiddle:
    case laCenterVert: return Top() + Height() / 2;
    case laBottom: break;
    }
    return Top() + Height() - 1;
}

// A transparent label only selects a clear brush. Otherwise the background is shaded or filled in
// the label's Color, and the style is then set to clear so that text drawn afterwards has no
// background. The label's own FBrushSet is always the brush selected.
void TQorLabel::InitPrint(TKemCanvas* canvas, const TRect& rect)
{
    if (Transparent()) {
        SetPrintBrush(*FBrushSet, clWhite, bsClear);
        canvas->SetBrush(FBrushSet.get());
        return;
    }
    if (FShade != spNone) {
        SetPrintBrush(*FBrushSet, clWhite, bsSolid);
        canvas->SetBrush(FBrushSet.get());
        canvas->ShadeRect(rect, FShade);
    } else {
        SetPrintBrush(*FBrushSet, Color(), bsSolid);
        canvas->SetBrush(FBrushSet.get());
        canvas->FillRect(rect);
    }
    canvas->Brush()->SetStyle(bsClear);
}

void TQorLabel::PrintBorder(TKemCanvas* canvas, const TRect& rect)
{
    QorDrawBorder(canvas, rect, FBorderType, FPainting);
}

void TQorLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int) { PrintText(canvas, rect, DataNow()); }

void TQorLabel::PrintText(TKemCanvas* canvas, const TRect& rect, const QString& text)
{
    const int x = GetXSpot(rect);
    const int y = GetYSpot(rect);
    InitPrint(canvas, rect);
    canvas->SetFont(Font());
    // In the designer the font size is changed to its design size.
    if (QorDesigning(this))
        canvas->Font()->SetSize(QorDesignFontSize(canvas->Font()->Size()));
    canvas->SetTextAlign(AlignFlags());
    canvas->SetFontAngle(FRotateFont);
    // TextRect keeps the text inside the rectangle; Textout lets it run past.
    if (ClipRect())
        canvas->TextRect(rect, x, y, text);
    else
        canvas->Textout(x, y, text);
    PrintBorder(canvas, rect);
}

// FPainting is set for the duration, so design-only drawing applies, and the guard resets it. The
// temporary canvas borrows the control's handle and lets go of it before it is destroyed. The
// rectangle is inclusive, and the whole Height is passed as space.
void TQorLabel::Paint()
{
    FPainting = true;
    auto painted = qScopeGuard([this] { FPainting = false; });
    TKemCanvas canvas;
    canvas.SetHandle(Canvas()->Handle());
    PrintLabel(&canvas, Rect(0, 0, Width() - 1, Height() - 1), Height());
    canvas.SetHandle(nullptr);
}

// Clears the end flag, then ends the label and returns false when it may not print or when the
// output is rich text and RtfPrint is off.
bool QorBeginLabelPrint(TQorLabel* label)
{
    label->SetEndPrint(false);
    const TQorPage* page = label->Page();
    if (!label->PrintOk() || (!label->RtfPrint() && page && page->OutputType() == otRichText)) {
        label->SetEndPrint(true);
        return false;
    }
    return true;
}

// Without a variable the placeholder prompt is shown instead of a name.
QString QorVariableText(const TQorVar* var) { return var ? var->Name() : QStringLiteral("Fill in variable."); }

// Initialises the variable if needed and returns it only when it is active and initialised;
// otherwise returns null.
TQorVar* QorDesignVariable(TQorVar* var)
{
    if (!var)
        return nullptr;
    if (!var->Initialized())
        var->Initialize();
    return var->Active() && var->Initialized() ? var : nullptr;
}
