// Accumulators of a series of values: last, sum, count, minimum and maximum.
#pragma once

#include "platform/rtl/Currency.h"

// Accumulator of a series of values: the last value set and the sum, count, minimum and
// maximum of all values set since the last reset. TQorCalc works in Double, TQorCurrCalc
// in Currency; both share the accumulation rule.
template <typename T>
class TQorAccumulator {
public:
    TQorAccumulator() { Reset(); }
    virtual ~TQorAccumulator() = default;

    T Value() const { return FValue; }
    // Setting the value is one accumulation step.
    void SetValue(T value) { NewVal(value); }
    T Sum() const { return FSum; }
    void SetSum(T value) { FSum = value; }
    T Min() const { return FMin; }
    void SetMin(T value) { FMin = value; }
    T Max() const { return FMax; }
    void SetMax(T value) { FMax = value; }
    int Count() const { return FCount; }
    void SetCount(int value) { FCount = value; }

    void Reset()
    {
        FValue = T();
        FSum = T();
        FMin = T();
        FMax = T();
        FCount = 0;
    }

protected:
    // A step that fails (a sum out of range) leaves the accumulator as it was.
    void NewVal(T value)
    {
        const T previous = FValue;
        FValue = value;
        try {
            Update();
        } catch (...) {
            FValue = previous;
            throw;
        }
    }

    virtual void Update()
    {
        FSum = FSum + FValue;
        if (FCount == 0) {
            FMin = FValue;
            FMax = FValue;
        }
        if (FValue > FMax)
            FMax = FValue;
        if (FValue < FMin)
            FMin = FValue;
        ++FCount;
    }

    T FValue;
    T FSum;
    T FMin;
    T FMax;
    int FCount;
};

class TQorCalc : public TQorAccumulator<double> {
public:
    // 0 for an empty series.
    double Average() const;
};

class TQorCurrCalc : public TQorAccumulator<Currency> {
public:
    // 0 for an empty series; the quotient is rounded to four decimals, ties to even.
    Currency Average() const;
};
