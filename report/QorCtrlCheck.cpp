// Labels: the check-box label.
#include "report/QorCtrl.h"

#include "output/KemOut.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Pen.h"
#include "report/QorCtrl_p.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

namespace {

// Registers the class while this constant is initialized; the value is never read.
[[maybe_unused]] const bool QorCtrlCheckClassRegistered = (RegisterClasses({&TQorCheckLabel::StaticClass()}), true);

} // namespace

KEM_CLASS_IMPL(TQorCheckLabel)
{
    p.Component("Variable", &TQorCheckLabel::Variable, &TQorCheckLabel::SetVariable);
    p.Enum("CheckStyle", &TQorCheckLabel::CheckStyle, &TQorCheckLabel::SetCheckStyle).Default(csCross);
    p.Boolean("ParentColor", &TQorCheckLabel::ParentColor, &TQorCheckLabel::SetParentColor).Default(true);
    p.Boolean("Transparent", &TQorCheckLabel::Transparent, &TQorCheckLabel::SetTransparent).Default(true);
    p.Object("Pen", &TQorCheckLabel::Pen, &TQorCheckLabel::SetPen);
    p.Enum("BorderType", &TQorCheckLabel::BorderType, &TQorCheckLabel::SetBorderType).Default(btNone);
    p.Enum("Shade", &TQorCheckLabel::Shade, &TQorCheckLabel::SetShade).Default(spNone);
}

// A fresh check box is a 12 by 12 square.
TQorCheckLabel::TQorCheckLabel(TComponent* owner) : TQorLabel(owner)
{
    SetParentColor(true);
    SetWidth(12);
    SetHeight(12);
}

// The removal notice registered here is handled in Notification below, which clears the pointer.
void TQorCheckLabel::SetVariable(TQorVar* value)
{
    FVariable = value;
    if (value)
        value->FreeNotification(this);
    Invalidate();
}

void TQorCheckLabel::SetCheckStyle(TQorCheckStyle value)
{
    if (value == FCheckStyle)
        return;
    FCheckStyle = value;
    Invalidate();
}

void TQorCheckLabel::Notification(TComponent* component, TOperation operation)
{
    TQorLabel::Notification(component, operation);
    if (operation == opRemove && component == FVariable)
        FVariable = nullptr;
}

QString TQorCheckLabel::GetDisplayText() { return QorVariableText(FVariable); }

// Unbound, the box is always marked. When not painting, the variable's boolean decides. While
// painting, it is unmarked only when the variable is active, initialized and false; a variable
// that cannot be read shows as marked.
bool TQorCheckLabel::Marked()
{
    if (!FVariable)
        return true;
    if (!Painting())
        return FVariable->AsBoolean();
    TQorVar* var = QorDesignVariable(FVariable);
    return !var || var->AsBoolean();
}

void TQorCheckLabel::PrintLabel(TKemCanvas* canvas, const TRect& rect, int)
{
    const bool marked = Marked();
    InitPrint(canvas, rect);
    // csCheck draws a tick and any other style a cross, using the colour and width of the label's
    // pen.
    if (marked)
        canvas->DrawCheckBox(rect, FCheckStyle == csCheck ? kcsCheck : kcsCross, Pen()->Color(), Pen()->Width());
    PrintBorder(canvas, rect);
}

// Data output gives Y or N for a bound label and falls back to the base text when unbound.
QString TQorCheckLabel::GetDataNow()
{
    if (!FVariable)
        return TQorLabel::GetDataNow();
    return FVariable->AsBoolean() ? QStringLiteral("Y") : QStringLiteral("N");
}

// An unbound label ends at once and writes nothing; a bound one writes its base tab entry first,
// then its base RTF.
void TQorCheckLabel::PrintRtf(TQorPage* page, TQorRtfFile* rtf, int printRow)
{
    if (!FVariable) {
        SetEndPrint(true);
        return;
    }
    TQorLabel::PrintTab(page, rtf, printRow);
    TQorLabel::PrintRtf(page, rtf, printRow);
}
