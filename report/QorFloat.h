// A floating-point value that accumulates what is written to it.
#pragma once

#include "report/QorCalc.h"
#include "report/QorCalcData.h"

class TQorFloat;
extern template class TQorCalcData<TQorFloat, TQorCalc>;

// A floating-point value: every write is one step of its accumulator, and reads give the
// quantity its total type selects (the last value by default).
class TQorFloat : public TQorCalcData<TQorFloat, TQorCalc> {
    KEM_CLASS(TQorFloat, TQorData)
public:
    TQorFloat();

    // Value points to a double.
    void SetValue(const void* Value) override;

    double GetValueFloat() const override;
    void SetValueFloat(double value) override;
};
