// Numeric columns: integers, floats, currency and BCD.
#pragma once

#include "platform/data/Field.h"

#include <optional>

// Numbers; right-aligned, shown through DisplayFormat when one is set.
class TNumericField : public TField {
    KEM_CLASS(TNumericField, TField)
public:
    explicit TNumericField(TComponent* owner);

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format)
    {
        if (format != FDisplayFormat)
            DisplayChanging();
        FDisplayFormat = format;
    }

private:
    QString FDisplayFormat;
};

// Integers of every width. The stored value is range-checked against the field's
// type: a value that does not fit raises instead of being cut.
class TIntegerField : public TNumericField {
    KEM_CLASS(TIntegerField, TNumericField)
public:
    explicit TIntegerField(TComponent* owner);

    QString DisplayText() const override;
    QString AsString() const override;
    int AsInteger() const override;
    qint64 AsLargeInt() const override;
    double AsFloat() const override;
    Currency AsCurrency() const override;
    QVariant AsVariant() const override;

protected:
    TIntegerField(TComponent* owner, TFieldType type, qint64 minValue, qint64 maxValue);
    int DefaultWidth() const override { return 11; }

private:
    // The current value read once and range-checked; nullopt for null.
    std::optional<qint64> Read() const;
    qint64 Checked() const { return Read().value_or(0); }

    qint64 FMinValue;
    qint64 FMaxValue;
};

class TSmallintField : public TIntegerField {
    KEM_CLASS(TSmallintField, TIntegerField)
public:
    explicit TSmallintField(TComponent* owner);

protected:
    int DefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    KEM_CLASS(TWordField, TIntegerField)
public:
    explicit TWordField(TComponent* owner);

protected:
    int DefaultWidth() const override { return 5; }
};

class TAutoIncField : public TIntegerField {
    KEM_CLASS(TAutoIncField, TIntegerField)
public:
    explicit TAutoIncField(TComponent* owner);
};

// 64-bit integers; AsInteger raises for a value outside 32 bits.
class TLargeintField : public TIntegerField {
    KEM_CLASS(TLargeintField, TIntegerField)
public:
    explicit TLargeintField(TComponent* owner);

protected:
    int DefaultWidth() const override { return 20; }
};

// Double-precision numbers. Without a display format the text has Precision
// significant digits, as a currency amount when Currency is set.
class TFloatField : public TNumericField {
    KEM_CLASS(TFloatField, TNumericField)
public:
    explicit TFloatField(TComponent* owner);

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value)
    {
        if (value != FCurrency)
            DisplayChanging();
        FCurrency = value;
    }
    int Precision() const { return FPrecision; }
    void SetPrecision(int value);

    QString DisplayText() const override;
    QString AsString() const override;
    int AsInteger() const override;
    qint64 AsLargeInt() const override;
    double AsFloat() const override;
    ::Currency AsCurrency() const override;
    QVariant AsVariant() const override;

private:
    std::optional<double> Read() const;

    bool FCurrency = false;
    int FPrecision = 15;
};

// A float field that shows its value as money.
class TCurrencyField : public TFloatField {
    KEM_CLASS(TCurrencyField, TFloatField)
public:
    explicit TCurrencyField(TComponent* owner);
};

// Fixed-point numbers held exactly as Currency (four decimals). Size is the number
// of decimals, Precision the number of digits.
class TBCDField : public TNumericField {
    KEM_CLASS(TBCDField, TNumericField)
public:
    explicit TBCDField(TComponent* owner);

    bool Currency() const { return FCurrency; }
    void SetCurrency(bool value)
    {
        if (value != FCurrency)
            DisplayChanging();
        FCurrency = value;
    }
    int Precision() const { return FPrecision; }
    void SetPrecision(int value)
    {
        if (value != FPrecision)
            DisplayChanging();
        FPrecision = value;
    }

    QString DisplayText() const override;
    QString AsString() const override;
    int AsInteger() const override;
    qint64 AsLargeInt() const override;
    double AsFloat() const override;
    ::Currency AsCurrency() const override;
    QVariant AsVariant() const override;

protected:
    TBCDField(TComponent* owner, TFieldType type);

private:
    std::optional<::Currency> Read() const;

    bool FCurrency = false;
    int FPrecision = 18;
};

// Decimal numbers of any precision, read exactly as text by AsString; AsFloat and
// AsCurrency round to what their types hold.
class TFMTBCDField : public TBCDField {
    KEM_CLASS(TFMTBCDField, TBCDField)
public:
    explicit TFMTBCDField(TComponent* owner);

    QString AsString() const override;
    double AsFloat() const override;
    QVariant AsVariant() const override;
};
