// A floating-point value that accumulates what is written to it.
#include "report/QorFloat.h"

#include "platform/classes/PropertyBuilder.h"
#include "report/QorCalcData_p.h"

// Compiles the template's members here once, matching the extern declaration in the header.
template class TQorCalcData<TQorFloat, TQorCalc>;

KEM_CLASS_IMPL(TQorFloat) {}

TQorFloat::TQorFloat() { FDataType = dtypeFloat; }

double TQorFloat::GetValueFloat() const
{
    // Count comes back as a double; ttValue leaves the switch and gives the last written value.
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

// A null Value raises EInvalidArgument naming "SetValue".
void TQorFloat::SetValue(const void* Value) { SetValueFloat(Checked(static_cast<const double*>(Value), "SetValue")); }
