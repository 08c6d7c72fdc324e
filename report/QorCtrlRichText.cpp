// Labels: the rich-text label.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "output/KemRtfP.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/graphics/Font.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

#include <algorithm>

namespace {

// Registers the rich-text label with the class registry during static initialisation.
[[maybe_unused]] const bool QorCtrlRichTextClassRegistered
    = (RegisterClasses({&TQorRichTextLabel::StaticClass()}), true);

// Height of the rectangle in which a chunk is measured on its own, in pixels.
constexpr int UnboundedHeight = 100000;

} // namespace

KEM_CLASS_IMPL(TQorRichTextLabel)
{
    p.Component("Variable", &TQorRichTextLabel::Variable, &TQorRichTextLabel::SetVariable);
    p.Integer("BottomMargin", &TQorRichTextLabel::BottomMargin, &TQorRichTextLabel::SetBottomMargin);
    p.Boolean("SetDefaultFont", &TQorRichTextLabel::SetDefaultFont, &TQorRichTextLabel::SetSetDefaultFont)
        .Default(false);
    // The shared frame properties and their defaults come from QorPublishLabelFrame.
    QorPublishLabelFrame(p);
    p.Enum("ClipType", &TQorRichTextLabel::ClipType, &TQorRichTextLabel::SetClipType).Default(ctDefault);
    p.Boolean("Stretch", &TQorRichTextLabel::Stretch, &TQorRichTextLabel::SetStretch).Default(false);
    p.Enum("Shade", &TQorRichTextLabel::Shade, &TQorRichTextLabel::SetShade).Default(spNone);
}

// A drawer exists from construction on, so Measure and PrintMemo have one to use before any
// StartPrint.
TQorRichTextLabel::TQorRichTextLabel(TComponent* owner) : TQorLabel(owner), FRtfDraw(std::make_unique<TKemRtfDraw>())
{
    SetParentColor(true);
}

TQorRichTextLabel::~TQorRichTextLabel() = default;

void TQorRichTextLabel::SetVariable(TQorVar* value)
{
    // There is no equality check, so the caption is refreshed to the variable's name or the
    // placeholder on every call.
    FVariable = value;
    if (value)
        value->FreeNotification(this);
    SetCaption(DisplayText());
}

void TQorRichTextLabel::SetBottomMargin(int value)
{
    // The value is checked before it is compared or stored.
    QorCheckExtent("BottomMargin", value);
    if (value == FBottomMargin)
        return;
    FBottomMargin = value;
    Invalidate();
}

void TQorRichTextLabel::SetSetDefaultFont(bool value)
{
    if (value == FSetDefaultFont)
        return;
    FSetDefaultFont = value;
    Invalidate();
}

QString TQorRichTextLabel::GetDataNow() { return DisplayText(); }

QString TQorRichTextLabel::GetDisplayText() { return QorVariableText(FVariable); }

// When the bound variable is removed, the pointer is cleared, and the caption is refreshed unless
// this label is itself being destroyed.
void TQorRichTextLabel::Notification(TComponent* component, TOperation operation)
{
    TQorLabel::Notification(component, operation);
    if (operation != opRemove || component != FVariable)
        return;
    FVariable = nullptr;
    if (!QorDestroying(this))
        SetCaption(DisplayText());
}

void TQorRichTextLabel::DefineProperties(TFiler& filer)
{
    TQorLabel::DefineProperties(filer);
    // Written by earlier versions; read and dropped.
    filer.DefineProperty(
        QStringLiteral("AutoSize"), [](TReader& reader) { reader.ReadBoolean(); }, nullptr, false);
}

// The rich-text label defines no tab, and PrintRtf just ends it, so it adds nothing to an RTF
// document.
void TQorRichTextLabel::PrintTab(TQorPage*, TQorRtfFile*, int) {}

void TQorRichTextLabel::PrintRtf(TQorPage*, TQorRtfFile*, int) { SetEndPrint(true); }

// Replacing the drawer starts it at the beginning of the text. The variable's stream is loaded
// only when the variable is active and yields a stream; otherwise the drawer stays empty.
void TQorRichTextLabel::NewRtfDraw()
{
    FRtfDraw = std::make_unique<TKemRtfDraw>();
    FRtfDraw->SetFont(Font());
    FRtfDraw->SetDefaultFont = FSetDefaultFont;
    FRtfDraw->SetPixelsPerInchX(PixelsPerInch());
    FRtfDraw->SetPixelsPerInchY(PixelsPerInch());
    if (FVariable && FVariable->Active())
        if (TStream* stream = FVariable->AsStream())
            FRtfDraw->LoadFromStream(*stream);
}

// Finds how much text from the drawer's current position fits in textRect, and its height. That
// range is then measured again in a rectangle of UnboundedHeight to decide whether it really fits.
// The range end and textRect are restored afterwards, and the position is kept.
TQorRichTextLabel::TChunk TQorRichTextLabel::Measure(const TRect& textRect)
{
    TKemRtfDraw& draw = *FRtfDraw;
    draw.SetFont(Font());
    draw.SetDefaultFont = FSetDefaultFont;
    draw.SetPixelsPerInchX(PixelsPerInch());
    draw.SetPixelsPerInchY(PixelsPerInch());
    // Setting the position again forgets the count and the height of another rectangle.
    draw.SetPosition(draw.Position());
    draw.SetOutRect(textRect);
    TChunk chunk{draw.PrintCount(), draw.Height(), true};
    if (chunk.Count > 0) {
        draw.SetRangeEnd(draw.Position() + chunk.Count);
        draw.SetOutRect(Rect(textRect.left, textRect.top, textRect.right, textRect.top + UnboundedHeight));
        draw.SetPosition(draw.Position());
        // Example: top 0 and bottom 99 leave 100 pixels, so a chunk 110 high does not fit.
        chunk.Fits = draw.Height() <= textRect.bottom - textRect.top + 1;
        draw.SetRangeEnd(-1);
        draw.SetOutRect(textRect);
        draw.SetPosition(draw.Position());
    }
    return chunk;
}

void TQorRichTextLabel::StartPrint()
{
    if (!QorBeginLabelPrint(this))
        return;
    SetFirstTime(true);
    if (FVariable) {
        NewRtfDraw();
        // The drawer is given an out rectangle the width of the label's text area.
        FRtfDraw->SetOutRect(Bounds(100, 100, Width() - 2 * BorderMargin(), 2000));
    }
}

// Printing is single-shot: a fresh drawer prints from the start of the text, with space measured
// from the label's top, and the label always ends.
void TQorRichTextLabel::Print(TQorPage* page, int space)
{
    SetEndPrint(false);
    if (PrintOk()) {
        BeforePrint();
        TKemCanvas* canvas = QorPrintCanvas(page, this);
        const TRect rect = Bounds(page->XPos() + Left(), page->YPos() + Top(), Width(), Height());
        SetFirstTime(true);
        NewRtfDraw();
        PrintLabel(canvas, rect, space - Top());
        AfterPrint();
    }
    SetEndPrint(true);
}

int TQorRichTextLabel::SpendHeight(TQorPage* page, int space)
{
    // Nothing is needed when the label cannot print or has no variable.
    if (!PrintOk() || !FVariable)
        return 0;
    if (!Stretch())
        return Top() + Height();
    const int margin = BorderMargin();
    if (FirstTime()) {
        const int avail = space - Top();
        if (avail < Height())
            return Top() + Height();
        // Measured at the label's place on the page, inside the margins, with the height left
        // below the label less both margins and BottomMargin.
        const TChunk chunk = Measure(Bounds(page->XPos() + Left() + margin, page->YPos() + Top() + margin,
            Width() - 2 * margin, avail - 2 * margin - FBottomMargin));
        // Not even a line fits below other bands: the band takes the rest of the page.
        if (!chunk.Fits && !QorAtPageTop(page))
            return space;
        const int h = Top() + chunk.Height + 2 * margin + FBottomMargin;
        // As with the memo, the designed extent wins when it is larger than the measured one and
        // within space.
        return Top() + Height() > h && Top() + Height() <= space ? Top() + Height() : h;
    }
    // A continuation is measured from the page position itself, without Top.
    const TChunk chunk = Measure(Bounds(page->XPos() + Left() + margin, page->YPos() + margin, Width() - 2 * margin,
        space - 2 * margin - FBottomMargin));
    if (!chunk.Fits && !QorAtPageTop(page))
        return space;
    // The extra pixel matches continuation chunks, which PrintHeight places one pixel below the
    // page position.
    return chunk.Height + 2 * margin + FBottomMargin + 1;
}

// BeforePrint fires only on the first chunk and AfterPrint only once the last chunk ends. The
// first chunk's height includes Top, and FirstTime is cleared after every call.
int TQorRichTextLabel::PrintHeight(TQorPage* page, int space, int)
{
    if (!PrintOk() || !FVariable) {
        SetEndPrint(true);
        return 0;
    }
    const bool first = FirstTime();
    if (first)
        BeforePrint();
    TKemCanvas* canvas = QorPrintCanvas(page, this);
    // At the top of a page a chunk that does not fit is printed anyway, since no later page has
    // more room.
    const bool atTop = QorAtPageTop(page);
    int h;
    if (first)
        h = Top()
            + PrintMemo(canvas, Bounds(page->XPos() + Left(), page->YPos() + Top(), Width(), space - Top()),
                space - Top(), atTop);
    else
        h = PrintMemo(canvas, Bounds(page->XPos() + Left(), page->YPos() + 1, Width(), space), space, atTop);
    if (EndPrint())
        AfterPrint();
    SetFirstTime(false);
    return h;
}

void TQorRichTextLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int space)
{
    PrintMemo(canvas, rect, space, true);
}

int TQorRichTextLabel::PrintMemo(TKemCanvas* canvas, const TRect& rect, int space, bool mayOverflow)
{
    const int margin = BorderMargin();
    // r is the text area: the rectangle less the border margin on each side and less BottomMargin
    // at the foot.
    TRect r = Bounds(rect.left + margin, rect.top + margin, rect.right - rect.left - 2 * margin,
        rect.bottom - rect.top - 2 * margin - FBottomMargin);
    TKemRtfDraw& draw = *FRtfDraw;
    int count = 0;
    int h = Height();
    if (Stretch()) {
        r.bottom = r.top + space - 2 * margin - FBottomMargin;
        const TChunk chunk = Measure(r);
        if (chunk.Fits || mayOverflow) {
            count = chunk.Count;
            h = chunk.Height + 2 * margin + FBottomMargin;
            // Printing ends when this chunk reaches the end of the text.
            if (draw.Position() + count >= draw.TextLength())
                SetEndPrint(true);
        } else {
            // The next line goes to the next page; this one keeps the rest of its space.
            h = space;
        }
        if (FirstTime())
            h = std::max(h, Height());
    } else {
        r.bottom = r.top + Height() - 2 * margin - FBottomMargin;
        // A fixed-height label prints what fits in its height and ends in one print.
        count = Measure(r).Count;
        SetEndPrint(true);
    }
    InitPrint(canvas, Bounds(rect.left, rect.top, Width(), h - 1));
    if (count > 0 && FVariable && FVariable->Active()) {
        const int position = draw.Position();
        canvas->SetFont(Font());
        // Draws the measured range straight from the variable's stream, then moves the drawer past
        // it, so the next Measure continues from there.
        canvas->RtfDraw(r, FVariable->AsStream(), position, position + count, FSetDefaultFont);
        draw.SetPosition(position + count);
    }
    PrintBorder(canvas, Painting() ? rect : Bounds(rect.left, rect.top, Width(), h));
    return h;
}

void TQorRichTextLabel::Paint()
{
    // Painting starts from the beginning of the text with a fresh drawer, initialising the
    // variable first if needed.
    SetFirstTime(true);
    if (FVariable && !FVariable->Initialized())
        FVariable->Initialize();
    NewRtfDraw();
    TQorLabel::Paint();
}
