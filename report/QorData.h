// Typed data values of variables and their display formats.
#pragma once

#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <typeinfo>

class TComponent;
class TQorRootFormat;

KEM_ENUM(TQorDataTypes, dtypeUnknown, dtypeString, dtypeFloat, dtypeInteger, dtypeBoolean, dtypeDateTime, dtypeBlob,
    dtypeMemo, dtypeGraphic, dtypeCurrency)
KEM_ENUM(TQorTotalType, ttSum, ttCount, ttMax, ttMin, ttAverage, ttValue)
KEM_ENUM(TQorTextCase, tcNone, tcUpper, tcLower)
// Streamed by the display formats.
KEM_ENUM_INFO(TFloatFormat, ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency)

// The value truncated toward zero; EInvalidOp when it does not fit an Integer.
int QorTruncToInteger(double value);

class TQorData;

// data as a T, null when it is none: values are copied and stored for every record, and
// a value is nearly always of exactly the class asked for, which one type comparison
// tells; the cast searches the classes only for the others.
template <class T>
T* QorCast(std::conditional_t<std::is_const_v<T>, const TQorData, TQorData>* data)
{
    if (data && typeid(*data) == typeid(T))
        return static_cast<T*>(data);
    return dynamic_cast<T*>(data);
}

// A typed value: one stored value of a data type, readable and writable as every access
// type. A conversion that the class does not support raises EAbstractError.
class TQorData : public TObject {
    KEM_CLASS(TQorData, TObject)
public:
    TQorData();
    ~TQorData() override;

    TQorDataTypes DataType() const { return FDataType; }
    bool IsNull() const { return FIsNull; }
    void SetIsNull(bool value) { FIsNull = value; }

    QString AsString() const { return GetAsString(); }
    int AsInteger() const { return GetAsInteger(); }
    double AsFloat() const { return GetAsFloat(); }
    Currency AsCurrency() const { return GetAsCurrency(); }
    TDateTime AsDateTime() const { return GetAsDateTime(); }
    bool AsBoolean() const { return GetAsBoolean(); }
    // The stream and the list belong to the value and are refilled by every read.
    TStream* AsStream() { return GetAsStream(); }
    TStrings* AsStrings() { return GetAsStrings(); }

    virtual QString GetAsString() const;
    virtual int GetAsInteger() const;
    virtual double GetAsFloat() const;
    virtual Currency GetAsCurrency() const;
    virtual TDateTime GetAsDateTime() const;
    virtual bool GetAsBoolean() const;
    virtual TStream* GetAsStream();
    virtual TStrings* GetAsStrings();
    virtual void SetAsString(const QString& value);
    virtual void SetAsInteger(int value);
    virtual void SetAsFloat(double value);
    virtual void SetAsCurrency(Currency value);
    virtual void SetAsDateTime(TDateTime value);
    virtual void SetAsBoolean(bool value);
    virtual void SetAsStream(TStream* value);
    virtual void SetAsStrings(TStrings* value);
    // Value points to a value of the class's own type (a stream pointer for blobs).
    virtual void SetValue(const void* Value);
    // Copies another value of the same kind, null flag included.
    virtual void SetData(const TQorData* Data);
    virtual void Reset();
    virtual QString AsFormat(const TQorRootFormat& format) const;

protected:
    TQorDataTypes FDataType = dtypeUnknown;
    bool FIsNull = false;
    std::unique_ptr<TStringList> FStrings;

private:
    std::unique_ptr<TMemoryStream> FReturnStream;
};

class TQorString : public TQorData {
    KEM_CLASS(TQorString, TQorData)
public:
    TQorString();

    const QString& ValueString() const { return FValueString; }
    void SetValueString(const QString& value) { FValueString = value; }

    QString GetAsString() const override;
    int GetAsInteger() const override;
    double GetAsFloat() const override;
    TDateTime GetAsDateTime() const override;
    bool GetAsBoolean() const override;
    void SetAsString(const QString& value) override;
    void SetAsInteger(int value) override;
    void SetAsFloat(double value) override;
    void SetAsDateTime(TDateTime value) override;
    void SetAsBoolean(bool value) override;
    void SetValue(const void* Value) override;
    void SetData(const TQorData* Data) override;
    void Reset() override;

private:
    QString FValueString;
};

// An integer of up to 64 bits, so that large integer fields keep their values; reading
// one outside 32 bits as an Integer raises EInvalidOp.
class TQorInteger : public TQorData {
    KEM_CLASS(TQorInteger, TQorData)
public:
    TQorInteger();

    int ValueInteger() const { return GetAsInteger(); }
    void SetValueInteger(int value) { FValueInteger = value; }
    qint64 ValueLargeInt() const { return FValueInteger; }
    void SetValueLargeInt(qint64 value) { FValueInteger = value; }

    QString GetAsString() const override;
    int GetAsInteger() const override;
    double GetAsFloat() const override;
    bool GetAsBoolean() const override;
    void SetAsString(const QString& value) override;
    void SetAsInteger(int value) override;
    void SetAsFloat(double value) override;
    void SetAsBoolean(bool value) override;
    void SetValue(const void* Value) override;
    void SetData(const TQorData* Data) override;
    void Reset() override;

private:
    qint64 FValueInteger = 0;
};

class TQorDateTime : public TQorData {
    KEM_CLASS(TQorDateTime, TQorData)
public:
    TQorDateTime();

    TDateTime ValueDateTime() const { return FValueDateTime; }
    void SetValueDateTime(TDateTime value) { FValueDateTime = value; }

    QString GetAsString() const override;
    double GetAsFloat() const override;
    TDateTime GetAsDateTime() const override;
    void SetAsString(const QString& value) override;
    void SetAsFloat(double value) override;
    void SetAsDateTime(TDateTime value) override;
    void SetValue(const void* Value) override;
    void SetData(const TQorData* Data) override;
    void Reset() override;

private:
    TDateTime FValueDateTime = 0.0;
};

class TQorBoolean : public TQorData {
    KEM_CLASS(TQorBoolean, TQorData)
public:
    TQorBoolean();

    bool ValueBoolean() const { return FValueBoolean; }
    void SetValueBoolean(bool value) { FValueBoolean = value; }

    QString GetAsString() const override;
    int GetAsInteger() const override;
    double GetAsFloat() const override;
    bool GetAsBoolean() const override;
    void SetAsString(const QString& value) override;
    void SetAsInteger(int value) override;
    void SetAsFloat(double value) override;
    void SetAsBoolean(bool value) override;
    void SetValue(const void* Value) override;
    void SetData(const TQorData* Data) override;
    void Reset() override;

private:
    bool FValueBoolean = false;
};

// Bytes of a blob field. Turning graphic bytes into a picture is the graphic loader's
// business; the value only keeps the bytes.
class TQorBlob : public TQorData {
    KEM_CLASS(TQorBlob, TQorData)
public:
    TQorBlob();
    ~TQorBlob() override;

    // The stream of the value's bytes.
    TMemoryStream* ValueStream() const;

    QString GetAsString() const override;
    TStream* GetAsStream() override;
    void SetAsString(const QString& value) override;
    void SetAsStream(TStream* value) override;
    void SetValue(const void* Value) override;
    void SetData(const TQorData* Data) override;
    void Reset() override;

protected:
    // The stream, for contents that replace the value's whole.
    TMemoryStream& ReplacedStream();
    // Takes bytes shared. The value is markOwed, bytes and, with breakOwed, CR LF: what
    // is owed is added once the value's bytes are asked for.
    void SetBytes(const QByteArray& bytes, const QByteArray& markOwed, bool breakOwed);
    // The bytes, shared, without what is owed.
    QByteArray Bytes() const { return FValueStream->Bytes(); }
    bool MarkOwed() const { return !FMarkOwed.isEmpty(); }

private:
    void PayOwed() const;

    std::unique_ptr<TMemoryStream> FValueStream;
    mutable QByteArray FMarkOwed;
    mutable bool FBreakOwed = false;
};

class TQorMemo : public TQorBlob {
    KEM_CLASS(TQorMemo, TQorBlob)
public:
    TQorMemo();

    QString GetAsString() const override;
    TStrings* GetAsStrings() override;
    void SetAsStrings(TStrings* value) override;

    // Takes text saved as a string list saves it, shared rather than copied, perhaps
    // without what its lines read the same without: with utf8MarkOwed, UTF-8 lines
    // without their byte-order mark; with lastBreakOwed, lines whose last one lacks its
    // CR LF. Both are added only when the value's bytes are asked for.
    void SetSavedLines(const QByteArray& lines, bool utf8MarkOwed, bool lastBreakOwed);
    // The saved lines, shared, without what they owe: the text a memo lays out, UTF-8
    // without its byte-order mark when Utf8MarkOwed.
    QByteArray SavedLines() const { return Bytes(); }
    bool Utf8MarkOwed() const { return MarkOwed(); }
};

class TQorGraphic : public TQorBlob {
    KEM_CLASS(TQorGraphic, TQorBlob)
public:
    TQorGraphic();
};

class TQorUnknown : public TQorBlob {
    KEM_CLASS(TQorUnknown, TQorBlob)
public:
    TQorUnknown();

    QString GetAsString() const override;
};

// The settings that turn a typed value into the text a label prints. A changed setting
// repaints the owning label.
class TQorRootFormat : public TPersistent {
    KEM_CLASS(TQorRootFormat, TPersistent)
public:
    TQorRootFormat();
    ~TQorRootFormat() override;

    void Assign(const TPersistent* source) override;

    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& value);
    TQorTextCase TextCase() const { return FTextCase; }
    void SetTextCase(TQorTextCase value);
    TFloatFormat FloatFormat() const { return FFloatFormat; }
    void SetFloatFormat(TFloatFormat value);
    int Width() const { return FWidth; }
    void SetWidth(int value);
    int Digits() const { return FDigits; }
    void SetDigits(int value);
    bool SuppressNulls() const { return FSuppressNulls; }
    void SetSuppressNulls(bool value);
    bool UseCurrencyDecimals() const { return FUseCurrencyDecimals; }
    void SetCurrencyDecimals(bool value);
    TComponent* QorLabel() const { return FQorLabel; }
    void SetQorLabel(TComponent* value) { FQorLabel = value; }

    QString FormatAsString(const TQorData& Data) const;
    // UTF-16LE text with the byte-order mark, positioned at 0; owned by the format.
    TStream* FormatAsStream(const TQorData& Data);

protected:
    // Stores a setting that differs from the current one.
    template <typename T>
    void Change(T& field, const T& value);
    // Digits of the float text: the currency decimals when asked for.
    int FloatDigits() const;

    QString FDisplayFormat;
    TQorTextCase FTextCase = tcNone;
    TFloatFormat FFloatFormat = ffGeneral;
    int FWidth = 15;
    int FDigits = 0;
    TComponent* FQorLabel = nullptr;
    bool FSuppressNulls = false;
    bool FUseCurrencyDecimals = false;

private:
    std::unique_ptr<TMemoryStream> FReturnStream;
};

class TQorFormat : public TQorRootFormat {
    KEM_CLASS(TQorFormat, TQorRootFormat)
public:
    TQorFormat() = default;
};

class TQorFloatFormat : public TQorRootFormat {
    KEM_CLASS(TQorFloatFormat, TQorRootFormat)
public:
    TQorFloatFormat();
};
