// The members of TQorCalcData, instantiated by each value class's source.
#pragma once

#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Parse.h"
#include "report/QorCalcData.h"
#include "report/QorData_p.h"

// Every reading goes through ValueFloat, which calls the value class's GetValueFloat, so the
// label's total type decides which accumulated quantity is read.
template <class TSelf, class TCalc>
QString TQorCalcData<TSelf, TCalc>::GetAsString() const
{
    return FloatToStr(ValueFloat());
}

template <class TSelf, class TCalc>
int TQorCalcData<TSelf, TCalc>::GetAsInteger() const
{
    return QorTruncToInteger(ValueFloat());
}

template <class TSelf, class TCalc>
double TQorCalcData<TSelf, TCalc>::GetAsFloat() const
{
    return ValueFloat();
}

template <class TSelf, class TCalc>
bool TQorCalcData<TSelf, TCalc>::GetAsBoolean() const
{
    // Any nonzero value reads as true, so 0.5 and -1 both give true.
    return ValueFloat() != 0.0;
}

template <class TSelf, class TCalc>
void TQorCalcData<TSelf, TCalc>::SetAsString(const QString& value)
{
    // StrToFloat parses before anything is stored, so a string that fails to parse raises without
    // touching the accumulator.
    SetValueFloat(StrToFloat(value));
}

template <class TSelf, class TCalc>
void TQorCalcData<TSelf, TCalc>::SetAsInteger(int value)
{
    SetValueFloat(value);
}

template <class TSelf, class TCalc>
void TQorCalcData<TSelf, TCalc>::SetAsFloat(double value)
{
    SetValueFloat(value);
}

template <class TSelf, class TCalc>
void TQorCalcData<TSelf, TCalc>::SetAsBoolean(bool value)
{
    // Booleans are stored as the numbers 1.0 and 0.0, so each one is still an accumulation step.
    SetValueFloat(value ? 1.0 : 0.0);
}

template <class TSelf, class TCalc>
void TQorCalcData<TSelf, TCalc>::SetData(const TQorData* Data)
{
    const TSelf* cast = QorCast<const TSelf>(Data);
    const TSelf& source = Checked(cast ? cast : As<TSelf>(Data), "SetData");
    // Copying from itself returns early, because SetValue below is an accumulation step that would
    // already change the sum and count it then reads back.
    if (&source == this)
        return;
    const TCalc& from = source.Calc();
    // SetValue runs one accumulation step, and the setters after it overwrite that step's effect
    // with the source's figures. For example, a source with value 5, sum 12 and count 3 first
    // makes the target's sum 5 and count 1, then 12 and 3.
    FCalc.SetValue(from.Value());
    FCalc.SetSum(from.Sum());
    FCalc.SetCount(from.Count());
    FCalc.SetMin(from.Min());
    FCalc.SetMax(from.Max());
    FIsNull = source.IsNull();
}

template <class TSelf, class TCalc>
void TQorCalcData<TSelf, TCalc>::Reset()
{
    // After a reset the value reads as zero, not as null.
    FCalc.Reset();
    FIsNull = false;
}
