// A currency value that accumulates what is written to it.
#pragma once

#include "report/QorCalc.h"
#include "report/QorData.h"

// A currency value: every write is one step of its accumulator, and reads give the
// quantity its total type selects (the last value by default).
class TQorCurrency : public TQorData {
    KEM_CLASS(TQorCurrency, TQorData)
public:
    TQorCurrency();

    TQorCurrCalc& Calc() { return FCalc; }
    const TQorCurrCalc& Calc() const { return FCalc; }
    TQorTotalType TotalType() const { return FTotalType; }
    void SetTotalType(TQorTotalType value) { FTotalType = value; }
    double ValueFloat() const { return GetValueFloat(); }
    Currency ValueCurrency() const { return GetValueCurrency(); }

    QString GetAsString() const override;
    int GetAsInteger() const override;
    double GetAsFloat() const override;
    Currency GetAsCurrency() const override;
    bool GetAsBoolean() const override;
    void SetAsString(const QString& value) override;
    void SetAsInteger(int value) override;
    void SetAsFloat(double value) override;
    void SetAsCurrency(Currency value) override;
    void SetAsBoolean(bool value) override;
    // Value points to a Currency.
    void SetValue(const void* Value) override;
    // The source must be a TQorCurrency; its accumulator is copied exactly.
    void SetData(const TQorData* Data) override;
    void Reset() override;

    virtual double GetValueFloat() const;
    // Rounded to four decimals, halves to even.
    virtual void SetValueFloat(double value);
    virtual Currency GetValueCurrency() const;
    virtual void SetValueCurrency(Currency value);

private:
    TQorCurrCalc FCalc;
    TQorTotalType FTotalType = ttValue;
};
