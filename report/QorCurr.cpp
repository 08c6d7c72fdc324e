// A currency value that accumulates what is written to it.
#include "report/QorCurr.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Parse.h"
#include "report/QorData_p.h"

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

QString TQorCurrency::GetAsString() const { return FloatToStr(ValueFloat()); }
int TQorCurrency::GetAsInteger() const { return QorTruncToInteger(ValueFloat()); }
double TQorCurrency::GetAsFloat() const { return ValueFloat(); }
// The amount itself: the same as rounding its double to four decimals, but exact for
// amounts beyond the precision of a double.
Currency TQorCurrency::GetAsCurrency() const { return ValueCurrency(); }
bool TQorCurrency::GetAsBoolean() const { return ValueFloat() != 0.0; }
void TQorCurrency::SetAsString(const QString& value) { SetValueFloat(StrToFloat(value)); }
void TQorCurrency::SetAsInteger(int value) { SetValueFloat(value); }
void TQorCurrency::SetAsFloat(double value) { SetValueFloat(value); }
// Stored directly: the round trip through a double would lose large amounts.
void TQorCurrency::SetAsCurrency(Currency value) { SetValueCurrency(value); }
void TQorCurrency::SetAsBoolean(bool value) { SetValueFloat(value ? 1.0 : 0.0); }

void TQorCurrency::SetValue(const void* Value)
{
    SetValueCurrency(Checked(static_cast<const Currency*>(Value), "SetValue"));
}

void TQorCurrency::SetData(const TQorData* Data)
{
    const TQorCurrency* cast = QorCast<const TQorCurrency>(Data);
    const TQorCurrency& source = Checked(cast ? cast : As<TQorCurrency>(Data), "SetData");
    if (&source == this)
        return;
    const TQorCurrCalc& from = source.FCalc;
    FCalc.SetValue(from.Value());
    FCalc.SetSum(from.Sum());
    FCalc.SetCount(from.Count());
    FCalc.SetMin(from.Min());
    FCalc.SetMax(from.Max());
    FIsNull = source.IsNull();
}

void TQorCurrency::Reset()
{
    FCalc.Reset();
    FIsNull = false;
}
