// A currency value that accumulates what is written to it.
#include "report/QorCurr.h"

#include "platform/classes/PropertyBuilder.h"
#include "report/QorCalcData_p.h"

template class TQorCalcData<TQorCurrency, TQorCurrCalc>;

KEM_CLASS_IMPL(TQorCurrency) {}

TQorCurrency::TQorCurrency() { FDataType = dtypeCurrency; }

Currency TQorCurrency::GetValueCurrency() const
{
    switch (FTotalType) {
    case ttSum: return FCalc.Sum();
    case ttCount: return Currency::FromInt(FCalc.Count());
    case ttMax: return FCalc.Max();
    case ttMin: return FCalc.Min();
    case ttAverage: return FCalc.Average();
    case ttValue: break;
    }
    return FCalc.Value();
}

double TQorCurrency::GetValueFloat() const { return GetValueCurrency().ToDouble(); }

void TQorCurrency::SetValueCurrency(Currency value) { FCalc.SetValue(value); }
void TQorCurrency::SetValueFloat(double value) { SetValueCurrency(Currency::FromDouble(value)); }

// The amount itself: the same as rounding its double to four decimals, but exact for
// amounts beyond the precision of a double.
Currency TQorCurrency::GetAsCurrency() const { return ValueCurrency(); }
// Stored directly: the round trip through a double would lose large amounts.
void TQorCurrency::SetAsCurrency(Currency value) { SetValueCurrency(value); }

void TQorCurrency::SetValue(const void* Value)
{
    SetValueCurrency(Checked(static_cast<const Currency*>(Value), "SetValue"));
}
