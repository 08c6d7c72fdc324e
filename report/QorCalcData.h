// What the floating-point and the currency value share.
#pragma once

#include "report/QorData.h"

// A value over an accumulator: every write is one step of it, and reads give the
// quantity its total type selects, through the value class's GetValueFloat. TSelf is
// the value class (a copy takes only another of its kind), TCalc its accumulator.
template <class TSelf, class TCalc>
class TQorCalcData : public TQorData {
public:
    TCalc& Calc() { return FCalc; }
    const TCalc& Calc() const { return FCalc; }
    TQorTotalType TotalType() const { return FTotalType; }
    void SetTotalType(TQorTotalType value) { FTotalType = value; }
    double ValueFloat() const { return GetValueFloat(); }

    QString GetAsString() const override;
    int GetAsInteger() const override;
    double GetAsFloat() const override;
    bool GetAsBoolean() const override;
    void SetAsString(const QString& value) override;
    void SetAsInteger(int value) override;
    void SetAsFloat(double value) override;
    void SetAsBoolean(bool value) override;
    // The source must be a TSelf; its accumulator is copied exactly.
    void SetData(const TQorData* Data) override;
    void Reset() override;

    virtual double GetValueFloat() const = 0;
    virtual void SetValueFloat(double value) = 0;

protected:
    TCalc FCalc;
    TQorTotalType FTotalType = ttValue;
};
