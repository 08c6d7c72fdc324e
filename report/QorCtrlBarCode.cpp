// Labels: the bar-code label.
#include "report/QorCtrl.h"

#include "output/KemCtrl.h"
#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// Registers the class as a side effect of initializing this constant during static initialization;
// the value itself is never read, hence maybe_unused.
[[maybe_unused]] const bool QorCtrlBarCodeClassRegistered = (RegisterClasses({&TQorBarCodeLabel::StaticClass()}), true);

} // namespace

// Each property pairs a getter with the setter that writes it, so a property write runs that
// setter's checks and invalidation below.
KEM_CLASS_IMPL(TQorBarCodeLabel)
{
    p.Component("Variable", &TQorBarCodeLabel::Variable, &TQorBarCodeLabel::SetVariable);
    p.Enum("Direction", &TQorBarCodeLabel::Direction, &TQorBarCodeLabel::SetDirection).Default(bdHorizontal);
    p.Integer("NarrowWidth", &TQorBarCodeLabel::NarrowWidth, &TQorBarCodeLabel::SetNarrowWidth).Default(1);
    p.Integer("WideWidth", &TQorBarCodeLabel::WideWidth, &TQorBarCodeLabel::SetWideWidth).Default(3);
    p.Object("BarCodeBrush", &TQorBarCodeLabel::BarCodeBrush, &TQorBarCodeLabel::SetBarCodeBrush);
    p.Enum("BarCodeType", &TQorBarCodeLabel::BarCodeType, &TQorBarCodeLabel::SetBarCodeType).Default(bct3of9);
    p.Boolean("WidthInInches_1000", &TQorBarCodeLabel::WidthInInches_1000, &TQorBarCodeLabel::SetWidthInInches_1000)
        .Default(false);
    QorPublishLabelFrame(p);
}

// The brush is owned by the label, and its change handler forwards to LabelChanged, so edits to
// the brush's colour or style reach the label like its other changes.
TQorBarCodeLabel::TQorBarCodeLabel(TComponent* owner) : TQorLabel(owner), FBarCodeBrush(std::make_unique<TBrush>())
{
    SetParentColor(true);
    FBarCodeBrush->SetColor(clBlack);
    FBarCodeBrush->SetStyle(bsSolid);
    FBarCodeBrush->SetOnChange(TNotifyEvent([this](TObject* sender) { LabelChanged(sender); }));
}

// The handler captures this, so it is detached before the unique_ptr destroys the brush after this
// body ends.
TQorBarCodeLabel::~TQorBarCodeLabel() { FBarCodeBrush->SetOnChange(nullptr); }

// Registering for the variable's removal notice lets Notification below clear the pointer; a null
// value simply unbinds.
void TQorBarCodeLabel::SetVariable(TQorVar* value)
{
    FVariable = value;
    if (value)
        value->FreeNotification(this);
    Invalidate();
}

void TQorBarCodeLabel::SetDirection(TQorDirection value)
{
    if (value == FDirection)
        return;
    FDirection = value;
    Invalidate();
}

void TQorBarCodeLabel::SetNarrowWidth(int value)
{
    // Validated before it is stored; an unchanged value returns without a repaint.
    QorCheckExtent("NarrowWidth", value);
    if (value == FNarrowWidth)
        return;
    FNarrowWidth = value;
    Invalidate();
}

void TQorBarCodeLabel::SetWideWidth(int value)
{
    QorCheckExtent("WideWidth", value);
    if (value == FWideWidth)
        return;
    FWideWidth = value;
    Invalidate();
}

// Assigns into the owned brush instead of replacing it, so the change handler set in the
// constructor stays attached.
void TQorBarCodeLabel::SetBarCodeBrush(const TBrush* value) { FBarCodeBrush->Assign(value); }

void TQorBarCodeLabel::SetBarCodeType(TQorBarCodeType value)
{
    if (value == FBarCodeType)
        return;
    FBarCodeType = value;
    Invalidate();
}

void TQorBarCodeLabel::SetWidthInInches_1000(bool value)
{
    if (value == FWidthInInches_1000)
        return;
    FWidthInInches_1000 = value;
    Invalidate();
}

// The label shows the bound variable's name as its text, not its value.
QString TQorBarCodeLabel::GetDisplayText() { return QorVariableText(FVariable); }

void TQorBarCodeLabel::Notification(TComponent* component, TOperation operation)
{
    TQorLabel::Notification(component, operation);
    if (operation == opRemove && component == FVariable)
        FVariable = nullptr;
}

// A bar code adds nothing to tab-separated output.
void TQorBarCodeLabel::PrintTab(TQorPage*, TQorRtfFile*, int) {}

// In RTF output the label marks itself finished at once and writes nothing to the file.
void TQorBarCodeLabel::PrintRtf(TQorPage*, TQorRtfFile*, int) { SetEndPrint(true); }

void TQorBarCodeLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int space)
{
    // While painting, an uninitialized variable is initialized on demand so that the Active test
    // below sees its real state.
    if (FVariable && Painting() && !FVariable->Initialized())
        FVariable->Initialize();
    // The base draws the background, the text and the border itself.
    if (!FVariable || !FVariable->Active()) {
        TQorLabel::PrintLabel(canvas, rect, space);
        return;
    }
    InitPrint(canvas, rect);
    // This object only measures the code; the bars are drawn by the canvas calls below. Any type
    // other than bct2of5 is treated as 3 of 9.
    std::unique_ptr<TKemBarCode> code;
    if (FBarCodeType == bct2of5)
        code = std::make_unique<TKem2of5BarCode>();
    else
        code = std::make_unique<TKem3of9BarCode>();
    const bool vertical = FDirection == bdVertical;
    // Given the same widths, unit and direction as the canvas call, so the measured length matches
    // the bars drawn.
    code->SetNarrowWidth(FNarrowWidth);
    code->SetWideWidth(FWideWidth);
    code->SetWidthInInches_1000(FWidthInInches_1000);
    code->SetVertical(vertical);
    // Upper-cased because the Code 39 character set has no lowercase letters.
    const QString data = FVariable->AsString().toUpper();
    // A code longer than the coordinate range starts where the range does.
    const long long length = code->BarCodeLength(Canvas()->Handle(), data);
    const int margin = BorderMargin();
    long long x = margin;
    long long y = margin;
    // Vertical: bottom gives Height minus length minus margin, top keeps the margin, any other
    // value centres and ignores the margin; for Height 100, length 60 and margin 2, bottom gives
    // 38 and centre gives 20. Horizontal: right and centre work the same way on Width, and every
    // other value keeps the left margin.
    if (vertical) {
        if (AlignVertical() == laBottom)
            y = Height() - length - margin;
        else if (AlignVertical() != laTop)
            y = (Height() - length) / 2;
    } else {
        if (AlignHorizontal() == laRight)
            x = Width() - length - margin;
        else if (AlignHorizontal() == laCenter)
            x = (Width() - length) / 2;
    }
    const int left = int(std::clamp<long long>(rect.left + x, INT_MIN, INT_MAX));
    const int top = int(std::clamp<long long>(rect.top + y, INT_MIN, INT_MAX));
    // Bars span the label across the code, less a margin on each side; the dimension along the
    // code is passed as 0.
    const int barWidth = vertical ? Width() - 2 * margin : 0;
    const int barHeight = vertical ? 0 : Height() - 2 * margin;
    // The bars are painted with the label's own brush, not with the label's colour.
    canvas->SetBrush(FBarCodeBrush.get());
    if (FBarCodeType == bct2of5)
        canvas->Print2of5Barcode(
            left, top, barWidth, barHeight, FNarrowWidth, FWideWidth, FWidthInInches_1000, vertical, data);
    else
        canvas->Print3of9Barcode(
            left, top, barWidth, barHeight, FNarrowWidth, FWideWidth, FWidthInInches_1000, vertical, data);
    // Drawn last so the border lies on top of the bars.
    PrintBorder(canvas, rect);
}
