// A floating-point value that accumulates what is written to it.
#pragma once

#include "report/QorCalc.h"
#include "report/QorData.h"

// A floating-point value: every write is one step of its accumulator, and reads give the
// quantity its total type selects (the last value by default).
class TQorFloat : public TQorData {
    KEM_CLASS(TQorFloat, TQorData)
public:
    TQorFloat();

    TQorCalc& Calc() { return FCalc; }
    const TQorCalc& Calc() const { return FCalc; }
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
    // Value points to a double.
    void SetValue(const void* Value) override;
    // The source must be a TQorFloat; its accumulator is copied exactly.
    void SetData(const TQorData* Data) override;
    void Reset() override;

    virtual double GetValueFloat() const;
    virtual void SetValueFloat(double value);

private:
    TQorCalc FCalc;
    TQorTotalType FTotalType = ttValue;
};
