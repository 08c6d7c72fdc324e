// Typed data values of variables and their display formats.
#include "report/QorData.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Controls.h"
#include "platform/rtl/DateFormat.h"
#include "platform/rtl/EditMask.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/Strings.h"
#include "report/QorConst.h"
#include "report/QorData_p.h"

#include <limits>

namespace {

// Used by the base conversions that have no neutral value to give: string, integer and date-time
// reads, and every setter.
[[noreturn]] void RaiseAbstract() { throw EAbstractError(QString::fromLatin1(SAbstractError)); }

[[noreturn]] void RaiseBlobAsString() { throw Exception(QString::fromLatin1(SQorBlobAsString)); }

// UTF-16 little-endian code units, optionally after the byte-order mark.
void WriteUtf16(TMemoryStream& stream, const QString& text, bool byteOrderMark)
{
    // Clearing first keeps no tail of earlier, longer content in the reused stream.
    stream.Clear();
    if (byteOrderMark) {
        const QByteArray bom = EncodingPreamble(TEncoding::Unicode);
        stream.WriteBuffer(bom.constData(), bom.size());
    }
    const QByteArray units = EncodeText(text, TEncoding::Unicode);
    stream.WriteBuffer(units.constData(), units.size());
    // The stream is rewound so that callers read it from its first byte.
    stream.SetPosition(0);
}

// Copies the whole buffer, whatever the stream's current position is.
QByteArray Contents(const TCustomMemoryStream& stream)
{
    return QByteArray(static_cast<const char*>(stream.Memory()), stream.Size());
}

// Looks only at the first character, so "yes", "True" and "t" give true, while "1" and the empty
// string give false.
bool StartsWithYes(const QString& s)
{
    if (s.isEmpty())
        return false;
    const QChar c = s.at(0);
    return c == u'T' || c == u't' || c == u'Y' || c == u'y';
}

} // namespace

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2; a whole part outside the int range
// throws EInvalidOp rather than wrapping.
int QorTruncToInteger(double value)
{
    const int64_t whole = Trunc(value);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        throw EInvalidOp(QString::fromLatin1(SInvalidOp));
    return static_cast<int>(whole);
}

// ---- TQorData

KEM_CLASS_IMPL(TQorData) {}

// The list is created once and refilled by each GetAsStrings call.
TQorData::TQorData() : FStrings(std::make_unique<TStringList>()) {}

TQorData::~TQorData() = default;

// Of the base reads, float, currency and boolean give zero or false; string, integer and date-time
// throw.
QString TQorData::GetAsString() const { RaiseAbstract(); }
int TQorData::GetAsInteger() const { RaiseAbstract(); }
double TQorData::GetAsFloat() const { return 0.0; }
Currency TQorData::GetAsCurrency() const { return Currency(); }
TDateTime TQorData::GetAsDateTime() const { RaiseAbstract(); }
bool TQorData::GetAsBoolean() const { return false; }

// The returned stream belongs to the data and is overwritten by the next call; it holds the text
// as UTF-16 without a byte-order mark, rewound to the start.
TStream* TQorData::GetAsStream()
{
    const QString text = AsString();
    if (!FReturnStream)
        FReturnStream = std::make_unique<TMemoryStream>();
    WriteUtf16(*FReturnStream, text, false);
    return FReturnStream.get();
}

// Gives a one-item list holding the whole text, line breaks included, in a list reused by every
// call.
TStrings* TQorData::GetAsStrings()
{
    const QString text = AsString();
    FStrings->Clear();
    FStrings->Add(text);
    return FStrings.get();
}

// All base setters throw; only SetValue and SetData silently do nothing.
void TQorData::SetAsString(const QString&) { RaiseAbstract(); }
void TQorData::SetAsInteger(int) { RaiseAbstract(); }
void TQorData::SetAsFloat(double) { RaiseAbstract(); }
void TQorData::SetAsCurrency(Currency) { RaiseAbstract(); }
void TQorData::SetAsDateTime(TDateTime) { RaiseAbstract(); }
void TQorData::SetAsBoolean(bool) { RaiseAbstract(); }
void TQorData::SetAsStream(TStream*) { RaiseAbstract(); }
void TQorData::SetAsStrings(TStrings*) { RaiseAbstract(); }
void TQorData::SetValue(const void*) {}
void TQorData::SetData(const TQorData*) {}
// The base class holds no value, so a reset only clears the null flag.
void TQorData::Reset() { FIsNull = false; }

QString TQorData::AsFormat(const TQorRootFormat& format) const { return format.FormatAsString(*this); }

// ---- TQorString

KEM_CLASS_IMPL(TQorString) {}

TQorString::TQorString() { FDataType = dtypeString; }

QString TQorString::GetAsString() const { return FValueString; }
int TQorString::GetAsInteger() const { return StrToInt(FValueString); }

// Text that does not parse as a number reads as 0.0 rather than throwing.
double TQorString::GetAsFloat() const
{
    double value = 0.0;
    return TryStrToFloat(FValueString, value) ? value : 0.0;
}

TDateTime TQorString::GetAsDateTime() const { return StrToDateTime(FValueString); }
bool TQorString::GetAsBoolean() const { return StartsWithYes(FValueString); }
void TQorString::SetAsString(const QString& value) { FValueString = value; }
void TQorString::SetAsInteger(int value) { FValueString = IntToStr(value); }
void TQorString::SetAsFloat(double value) { FValueString = FloatToStr(value); }
void TQorString::SetAsDateTime(TDateTime value) { FValueString = DateToStr(value); }
void TQorString::SetAsBoolean(bool value) { FValueString = value ? QStringLiteral("True") : QStringLiteral("False"); }

void TQorString::SetValue(const void* Value) { FValueString = Checked(static_cast<const QString*>(Value), "SetValue"); }

void TQorString::SetData(const TQorData* Data)
{
    const TQorData& source = Checked(Data, "SetData");
    // A value of exactly this class gives its text without the virtual read, which a
    // derived class may answer otherwise.
    FValueString = typeid(source) == typeid(TQorString) ? static_cast<const TQorString&>(source).FValueString
                                                        : source.AsString();
    // The null flag is copied along with the text.
    FIsNull = source.IsNull();
}

void TQorString::Reset()
{
    FValueString.clear();
    FIsNull = false;
}

// ---- TQorInteger

KEM_CLASS_IMPL(TQorInteger) {}

TQorInteger::TQorInteger() { FDataType = dtypeInteger; }

QString TQorInteger::GetAsString() const { return IntToStr(FValueInteger); }
// The stored integer is wider than int; a value outside the int range throws EInvalidOp instead of
// being cut.
int TQorInteger::GetAsInteger() const
{
    if (FValueInteger < std::numeric_limits<int>::min() || FValueInteger > std::numeric_limits<int>::max())
        throw EInvalidOp(QString::fromLatin1(SInvalidOp));
    return int(FValueInteger);
}
double TQorInteger::GetAsFloat() const { return double(FValueInteger); }
bool TQorInteger::GetAsBoolean() const { return FValueInteger != 0; }
void TQorInteger::SetAsString(const QString& value) { FValueInteger = StrToInt(value); }
void TQorInteger::SetAsInteger(int value) { FValueInteger = value; }
// A float is truncated, so 3.7 stores 3, and one outside the int range throws.
void TQorInteger::SetAsFloat(double value) { FValueInteger = QorTruncToInteger(value); }
void TQorInteger::SetAsBoolean(bool value) { FValueInteger = value ? 1 : 0; }

void TQorInteger::SetValue(const void* Value) { FValueInteger = Checked(static_cast<const int*>(Value), "SetValue"); }

void TQorInteger::SetData(const TQorData* Data)
{
    const TQorData& source = Checked(Data, "SetData");
    // Another integer is copied directly; any other source goes through its AsInteger, so a string
    // source is parsed.
    const auto* integer = QorCast<const TQorInteger>(&source);
    FValueInteger = integer ? integer->FValueInteger : source.AsInteger();
    FIsNull = source.IsNull();
}

void TQorInteger::Reset()
{
    FValueInteger = 0;
    FIsNull = false;
}

// ---- TQorDateTime

KEM_CLASS_IMPL(TQorDateTime) {}

TQorDateTime::TQorDateTime() { FDataType = dtypeDateTime; }

QString TQorDateTime::GetAsString() const
{
    // A zero date or a null value reads as an empty string, so an unset date prints blank.
    if (FValueDateTime == 0.0 || FIsNull)
        return QString();
    return DateToStr(FValueDateTime);
}

double TQorDateTime::GetAsFloat() const { return FValueDateTime; }
TDateTime TQorDateTime::GetAsDateTime() const { return FValueDateTime; }
void TQorDateTime::SetAsString(const QString& value) { FValueDateTime = StrToDateTime(value); }
void TQorDateTime::SetAsFloat(double value) { FValueDateTime = value; }
void TQorDateTime::SetAsDateTime(TDateTime value) { FValueDateTime = value; }

void TQorDateTime::SetValue(const void* Value)
{
    FValueDateTime = Checked(static_cast<const TDateTime*>(Value), "SetValue");
}

void TQorDateTime::SetData(const TQorData* Data)
{
    const TQorData& source = Checked(Data, "SetData");
    // Goes through the source's AsDateTime, so copying from a TQorInteger throws, because that
    // class keeps the base read that raises.
    FValueDateTime = source.AsDateTime();
    FIsNull = source.IsNull();
}

void TQorDateTime::Reset()
{
    FValueDateTime = 0.0;
    FIsNull = false;
}

// ---- TQorBoolean

KEM_CLASS_IMPL(TQorBoolean) {}

TQorBoolean::TQorBoolean() { FDataType = dtypeBoolean; }

QString TQorBoolean::GetAsString() const { return FValueBoolean ? QStringLiteral("True") : QStringLiteral("False"); }
int TQorBoolean::GetAsInteger() const { return FValueBoolean ? 1 : 0; }
double TQorBoolean::GetAsFloat() const { return FValueBoolean ? 1.0 : 0.0; }
bool TQorBoolean::GetAsBoolean() const { return FValueBoolean; }
// Only a case-insensitive "True" gives true, so "yes" gives false here, unlike the first-letter
// rule of TQorString.
void TQorBoolean::SetAsString(const QString& value) { FValueBoolean = SameText(value, QStringLiteral("True")); }
void TQorBoolean::SetAsInteger(int value) { FValueBoolean = value != 0; }
void TQorBoolean::SetAsFloat(double value) { FValueBoolean = value != 0.0; }
void TQorBoolean::SetAsBoolean(bool value) { FValueBoolean = value; }

void TQorBoolean::SetValue(const void* Value) { FValueBoolean = Checked(static_cast<const bool*>(Value), "SetValue"); }

void TQorBoolean::SetData(const TQorData* Data)
{
    const TQorData& source = Checked(Data, "SetData");
    FValueBoolean = source.AsBoolean();
    FIsNull = source.IsNull();
}

void TQorBoolean::Reset()
{
    FValueBoolean = false;
    FIsNull = false;
}

// ---- TQorBlob and its kinds

KEM_CLASS_IMPL(TQorBlob) {}

TQorBlob::TQorBlob() : FValueStream(std::make_unique<TMemoryStream>()) { FDataType = dtypeBlob; }

TQorBlob::~TQorBlob() = default;

// Any owed bytes are settled before the stream is handed out, so every reader sees the complete
// content.
TMemoryStream* TQorBlob::ValueStream() const
{
    PayOwed();
    return FValueStream.get();
}

// An owed mark is put in front of the bytes by reloading the whole content, and an owed line break
// is appended: a 3-byte mark, "ab" and a break become the mark followed by "ab\r\n". Both debts
// are then cleared, so each is paid once.
void TQorBlob::PayOwed() const
{
    if (!FMarkOwed.isEmpty()) {
        FValueStream->LoadFromBytes(FMarkOwed + FValueStream->Bytes() + (FBreakOwed ? "\r\n" : ""));
    } else if (FBreakOwed) {
        FValueStream->SetPosition(FValueStream->Size());
        FValueStream->WriteBuffer("\r\n", 2);
    }
    FMarkOwed.clear();
    FBreakOwed = false;
}

// Callers that replace the content drop what is owed, because the mark and the break belonged to
// the old bytes.
TMemoryStream& TQorBlob::ReplacedStream()
{
    FMarkOwed.clear();
    FBreakOwed = false;
    return *FValueStream;
}

// The bytes are stored as given; the mark and the break are added only when the stream is first
// read through ValueStream.
void TQorBlob::SetBytes(const QByteArray& bytes, const QByteArray& markOwed, bool breakOwed)
{
    ReplacedStream().LoadFromBytes(bytes);
    FMarkOwed = markOwed;
    FBreakOwed = breakOwed;
}

QString TQorBlob::GetAsString() const { RaiseBlobAsString(); }

// Returns the blob's own stream, rewound, and does not give up ownership of it.
TStream* TQorBlob::GetAsStream()
{
    TMemoryStream* stream = ValueStream();
    stream->SetPosition(0);
    return stream;
}

// An empty string leaves an empty stream with no byte-order mark; other text is written as UTF-16
// behind a mark, which the memo's encoding detection recognises.
void TQorBlob::SetAsString(const QString& value)
{
    if (value.isEmpty())
        ReplacedStream().Clear();
    else
        WriteUtf16(ReplacedStream(), value, true);
}

void TQorBlob::SetAsStream(TStream* value)
{
    TStream& source = Checked(value, "SetAsStream");
    // The own stream already holds itself; loading it into itself would first empty it.
    if (&source == FValueStream.get())
        PayOwed();
    else
        ReplacedStream().LoadFromStream(source);
}

void TQorBlob::SetValue(const void* Value) { SetAsStream(Checked(static_cast<TStream* const*>(Value), "SetValue")); }

void TQorBlob::SetData(const TQorData* Data)
{
    const TQorBlob* source = As<TQorBlob>(&Checked(Data, "SetData"));
    // The bytes are shared, what they owe stays owed.
    if (source != this) {
        // The bytes and the owed state are copied without paying, so this copy pays them on its
        // own first read.
        FValueStream->LoadFromStream(*source->FValueStream);
        FMarkOwed = source->FMarkOwed;
        FBreakOwed = source->FBreakOwed;
    }
    FIsNull = source->IsNull();
}

void TQorBlob::Reset()
{
    // A reset empties the stream and drops anything owed.
    if (FValueStream)
        ReplacedStream().Clear();
    FIsNull = false;
}

KEM_CLASS_IMPL(TQorMemo) {}

TQorMemo::TQorMemo() { FDataType = dtypeMemo; }

QString TQorMemo::GetAsString() const
{
    // Reading through ValueStream pays any owed mark first, so an owed UTF-8 mark decides the
    // detected encoding; text with no mark is taken as Ansi, and the mark's bytes are skipped.
    const QByteArray bytes = Contents(*ValueStream());
    int preamble = 0;
    const TEncoding encoding = DetectEncoding(bytes, TEncoding::Ansi, preamble);
    return DecodeText(bytes.mid(preamble), encoding);
}

void TQorMemo::SetSavedLines(const QByteArray& lines, bool utf8MarkOwed, bool lastBreakOwed)
{
    // The UTF-8 mark and the final line break are recorded as owed rather than written now.
    SetBytes(lines, utf8MarkOwed ? EncodingPreamble(TEncoding::Utf8) : QByteArray(), lastBreakOwed);
}

TStrings* TQorMemo::GetAsStrings()
{
    FStrings->Clear();
    // The list is rebuilt from the start of the stream on each call.
    TMemoryStream& stream = *ValueStream();
    stream.SetPosition(0);
    FStrings->LoadFromStream(stream);
    return FStrings.get();
}

void TQorMemo::SetAsStrings(TStrings* value)
{
    const TStrings& source = Checked(value, "SetAsStrings");
    TMemoryStream& stream = ReplacedStream();
    // The stream is emptied before saving, so no old bytes follow the new lines.
    stream.Clear();
    source.SaveToStream(stream);
    // The own list may be the source; it is refilled by every read anyway.
    if (&source != FStrings.get())
        FStrings->Clear();
}

KEM_CLASS_IMPL(TQorGraphic) {}

TQorGraphic::TQorGraphic() { FDataType = dtypeGraphic; }

KEM_CLASS_IMPL(TQorUnknown) {}

TQorUnknown::TQorUnknown() { FDataType = dtypeUnknown; }

QString TQorUnknown::GetAsString() const { return QString::fromLatin1(SQorUnknownAsString); }

// ---- Display formats

namespace {

bool IsBlank(const QString& s)
{
    // Only spaces count, so the empty string is blank too.
    for (const QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

// Hours and minutes of a number of minutes, the hours at least two digits wide.
QString HoursAndMinutes(int64_t totalMinutes)
{
    // The sign is shown once, in front of the hours.
    const QString sign = totalMinutes < 0 ? QStringLiteral("-") : QString();
    // For -125 minutes the sign is "-", the magnitude 125 gives 2 hours and 5 minutes, and the
    // result is "-02:05".
    const int64_t magnitude = totalMinutes < 0 ? -totalMinutes : totalMinutes;
    const int64_t hours = magnitude / 60;
    const int64_t minutes = magnitude - 60 * hours;
    return sign + FormatFloat(QStringLiteral("###00"), static_cast<double>(hours)) + u':'
        + FormatFloat(QStringLiteral("00"), static_cast<double>(minutes));
}

QString BooleanText(const QString& pattern, bool value)
{
    // Pos is 1-based: "Yes;No" gives 4, so true copies "Yes" and false copies "No"; without a
    // semicolon true gives the whole pattern, up to 255 characters, and false gives an empty
    // string.
    const int semicolon = Pos(QStringLiteral(";"), pattern);
    if (semicolon == 0)
        return value ? Copy(pattern, 1, 255) : QString();
    return value ? Copy(pattern, 1, semicolon - 1) : Copy(pattern, semicolon + 1, 255);
}

} // namespace

KEM_CLASS_IMPL(TQorRootFormat)
{
    p.String("DisplayFormat", &TQorRootFormat::DisplayFormat, &TQorRootFormat::SetDisplayFormat).Default("");
    p.Enum("TextCase", &TQorRootFormat::TextCase, &TQorRootFormat::SetTextCase).Default(tcNone);
    p.Integer("Width", &TQorRootFormat::Width, &TQorRootFormat::SetWidth).Default(15);
    p.Boolean("SuppressNulls", &TQorRootFormat::SuppressNulls, &TQorRootFormat::SetSuppressNulls).Default(false);
    p.Boolean("UseCurrencyDecimals", &TQorRootFormat::UseCurrencyDecimals, &TQorRootFormat::SetCurrencyDecimals)
        .Default(false);
}

TQorRootFormat::TQorRootFormat() = default;

TQorRootFormat::~TQorRootFormat() = default;

void TQorRootFormat::Assign(const TPersistent* source)
{
    // A source that is not a root format goes to the base Assign; the others are copied through
    // the setters so that the label is invalidated.
    const auto* format = dynamic_cast<const TQorRootFormat*>(source);
    if (!format) {
        TPersistent::Assign(source);
        return;
    }
    SetDisplayFormat(format->FDisplayFormat);
    SetTextCase(format->FTextCase);
    SetFloatFormat(format->FFloatFormat);
    SetWidth(format->FWidth);
    SetDigits(format->FDigits);
    SetSuppressNulls(format->FSuppressNulls);
    SetCurrencyDecimals(format->FUseCurrencyDecimals);
}

template <typename T>
void TQorRootFormat::Change(T& field, const T& value)
{
    // Nothing happens unless the value really changes, and the label is invalidated only when it
    // is a control.
    if (field == value)
        return;
    field = value;
    // The designer shows the label with its new format at once.
    if (auto* label = dynamic_cast<TControl*>(FQorLabel))
        label->Invalidate();
}

void TQorRootFormat::SetDisplayFormat(const QString& value) { Change(FDisplayFormat, value); }
void TQorRootFormat::SetTextCase(TQorTextCase value) { Change(FTextCase, value); }
void TQorRootFormat::SetFloatFormat(TFloatFormat value) { Change(FFloatFormat, value); }
void TQorRootFormat::SetWidth(int value) { Change(FWidth, value); }
void TQorRootFormat::SetDigits(int value) { Change(FDigits, value); }
void TQorRootFormat::SetSuppressNulls(bool value) { Change(FSuppressNulls, value); }
void TQorRootFormat::SetCurrencyDecimals(bool value) { Change(FUseCurrencyDecimals, value); }

int TQorRootFormat::FloatDigits() const
{
    // Locale currency decimals replace FDigits only for the currency float format with
    // UseCurrencyDecimals set.
    if (FFloatFormat == ffCurrency && FUseCurrencyDecimals)
        return FormatSettings().CurrencyDecimals;
    return FDigits;
}

QString TQorRootFormat::FormatAsString(const TQorData& Data) const
{
    // A suppressed null prints as an empty string before any pattern is looked at.
    if (FSuppressNulls && Data.IsNull())
        return QString();
    // A pattern of only spaces counts as none; "HH:MM" must match exactly, case included.
    const bool patterned = !IsBlank(FDisplayFormat);
    const bool hoursAndMinutes = FDisplayFormat == QLatin1String("HH:MM");
    QString text;
    switch (Data.DataType()) {
    case dtypeString: text = patterned ? FormatMaskText(FDisplayFormat, Data.AsString()) : Data.AsString(); break;
    case dtypeFloat:
    case dtypeInteger:
        // With "HH:MM" the value is taken as days: 1.5 gives 2160 minutes, shown as "36:00".
        if (!patterned)
            text = FloatToStrF(Data.AsFloat(), FFloatFormat, FWidth, FloatDigits());
        else if (hoursAndMinutes)
            text = HoursAndMinutes(Round(Data.AsFloat() * MinsPerDay));
        else
            text = FormatFloat(FDisplayFormat, Data.AsFloat());
        break;
    // Currency goes through currency multiplication before rounding, and through the currency
    // formatting routines rather than the float ones.
    case dtypeCurrency:
        if (!patterned)
            text = CurrToStrF(Data.AsCurrency(), FFloatFormat, FloatDigits());
        else if (hoursAndMinutes)
            text = HoursAndMinutes(Round((Data.AsCurrency() * Currency::FromInt(MinsPerDay)).ToDouble()));
        else
            text = FormatCurr(FDisplayFormat, Data.AsCurrency());
        break;
    case dtypeBoolean: text = patterned ? BooleanText(FDisplayFormat, Data.AsBoolean()) : Data.AsString(); break;
    case dtypeDateTime: text = patterned ? FormatDateTime(FDisplayFormat, Data.AsDateTime()) : Data.AsString(); break;
    default: text = Data.AsString(); break;
    }
    // Upper or lower case is applied after formatting, to the pattern's literal text as well.
    switch (FTextCase) {
    case tcUpper: return UpperCase(text);
    case tcLower: return LowerCase(text);
    case tcNone: break;
    }
    return text;
}

TStream* TQorRootFormat::FormatAsStream(const TQorData& Data)
{
    const QString text = FormatAsString(Data);
    if (!FReturnStream)
        FReturnStream = std::make_unique<TMemoryStream>();
    // Unlike TQorData::GetAsStream, this stream starts with a byte-order mark; it is owned by the
    // format and overwritten by each call.
    WriteUtf16(*FReturnStream, text, true);
    return FReturnStream.get();
}

KEM_CLASS_IMPL(TQorFormat)
{
    // The plain format publishes the general float format and no digits.
    p.Enum("FloatFormat", &TQorFormat::FloatFormat, &TQorFormat::SetFloatFormat).Default(ffGeneral);
    p.Integer("Digits", &TQorFormat::Digits, &TQorFormat::SetDigits).Default(0);
}

KEM_CLASS_IMPL(TQorFloatFormat)
{
    p.Enum("FloatFormat", &TQorFloatFormat::FloatFormat, &TQorFloatFormat::SetFloatFormat).Default(ffNumber);
    p.Integer("Digits", &TQorFloatFormat::Digits, &TQorFloatFormat::SetDigits).Default(2);
}

// The constructor sets the same defaults that TQorFloatFormat publishes: number format, two
// digits.
TQorFloatFormat::TQorFloatFormat()
{
    FFloatFormat = ffNumber;
    FDigits = 2;
}
