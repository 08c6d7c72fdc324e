// A floating-point value that accumulates what is written to it.
#include "report/QorFloat.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Parse.h"
#include "report/QorData_p.h"

KEM_CLASS_IMPL(TQorFloat) {}

TQorFloat::TQorFloat() { FDataType = dtypeFloat; }

double TQorFloat::GetValueFloat() const
{
    switch (FTotalType) {
    case ttSum: return FCalc.Sum();
    case ttCount: return FCalc.Count();
    case ttMax: return FCalc.Max();
    case ttMin: return FCalc.Min();
    case ttAverage: return FCalc.Average();
    case ttValue: break;
    }
    return FCalc.Value();
}

void TQorFloat::SetValueFloat(double value) { FCalc.SetValue(value); }

QString TQorFloat::GetAsString() const { return FloatToStr(ValueFloat()); }
int TQorFloat::GetAsInteger() const { return QorTruncToInteger(ValueFloat()); }
double TQorFloat::GetAsFloat() const { return ValueFloat(); }
bool TQorFloat::GetAsBoolean() const { return ValueFloat() != 0.0; }
void TQorFloat::SetAsString(const QString& value) { SetValueFloat(StrToFloat(value)); }
void TQorFloat::SetAsInteger(int value) { SetValueFloat(value); }
void TQorFloat::SetAsFloat(double value) { SetValueFloat(value); }
void TQorFloat::SetAsBoolean(bool value) { SetValueFloat(value ? 1.0 : 0.0); }

void TQorFloat::SetValue(const void* Value) { SetValueFloat(Checked(static_cast<const double*>(Value), "SetValue")); }

void TQorFloat::SetData(const TQorData* Data)
{
    const TQorFloat* cast = QorCast<const TQorFloat>(Data);
    const TQorFloat& source = Checked(cast ? cast : As<TQorFloat>(Data), "SetData");
    if (&source == this)
        return;
    const TQorCalc& from = source.FCalc;
    FCalc.SetValue(from.Value());
    FCalc.SetSum(from.Sum());
    FCalc.SetCount(from.Count());
    FCalc.SetMin(from.Min());
    FCalc.SetMax(from.Max());
    FIsNull = source.IsNull();
}

void TQorFloat::Reset()
{
    FCalc.Reset();
    FIsNull = false;
}
