// A currency value that accumulates what is written to it.
#pragma once

#include "report/QorCalc.h"
#include "report/QorCalcData.h"

class TQorCurrency;
extern template class TQorCalcData<TQorCurrency, TQorCurrCalc>;

// A currency value: every write is one step of its accumulator, and reads give the
// quantity its total type selects (the last value by default).
class TQorCurrency : public TQorCalcData<TQorCurrency, TQorCurrCalc> {
    KEM_CLASS(TQorCurrency, TQorData)
public:
    TQorCurrency();

    Currency ValueCurrency() const { return GetValueCurrency(); }

    Currency GetAsCurrency() const override;
    void SetAsCurrency(Currency value) override;
    // Value points to a Currency.
    void SetValue(const void* Value) override;

    double GetValueFloat() const override;
    // Rounded to four decimals, halves to even.
    void SetValueFloat(double value) override;
    virtual Currency GetValueCurrency() const;
    virtual void SetValueCurrency(Currency value);
};
