// Variables: the database variable.
#include "report/QorVar.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/BinaryFields.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"
#include "report/KemDS.h"
#include "report/QorConst.h"
#include "report/QorCurr.h"
#include "report/QorRep.h"

#include <algorithm>

bool qorvarFmtBCDUseCurrency = false;

namespace {

[[maybe_unused]] const bool QorVarDBClassesRegistered = (RegisterClasses({&TQorDBVar::StaticClass()}), true);

// Kept in the string table for applications; the engine itself raises neither.
[[maybe_unused]] const bool QorVarDBStringsRegistered
    = (RegisterStringTable({
           {SQorDbVarNoField, u"Fill in the database field for TQorDbVAr: %s"},
           {SQorVarNotSetUp,
               u"Data for variable: %s is not setup correctly.  Make sure all the properties are filled in "
               u"correctly."},
       }),
        true);

// A long memo is checked and encoded this many bytes at a time.
constexpr qsizetype MemoPiece = 64 * 1024;

// Calls f(start, length) for each line of UTF-8 text, as a string list splits its
// text: at CR, LF or CR LF, which are single bytes in UTF-8.
template <class F>
void ForEachLine(const QByteArray& utf8, F&& f)
{
    const qsizetype n = utf8.size();
    const char* bytes = utf8.constData();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        f(start, end - start);
        if (end < n && bytes[end] == '\r')
            ++end;
        if (end < n && bytes[end] == '\n')
            ++end;
        start = end;
    }
}

// Calls f(piece, bytes) for the text of utf8 from start to end decoded a piece at a
// time, bytes the piece's own; the pieces end after an ASCII byte, so that no character
// is split.
template <class F>
void ForEachPiece(const QByteArray& utf8, qsizetype start, qsizetype end, F&& f)
{
    while (start < end) {
        qsizetype stop = std::min(end, start + MemoPiece);
        while (stop < end && uchar(utf8[stop - 1]) >= 0x80)
            ++stop;
        const QByteArray bytes = QByteArray::fromRawData(utf8.constData() + start, stop - start);
        f(DecodeText(bytes, TEncoding::Utf8), bytes);
        start = stop;
    }
}

bool IsAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Text saved as a string list saves it, made from its UTF-8 form: each line (ended by CR,
// LF or CR LF) followed by CR LF, in ANSI where that keeps every character, else in UTF-8
// behind its byte-order mark. Text already in that form but for the mark or the last
// line's break is answered itself, shared rather than copied, with what it owes; no copy
// of the whole text is made in UTF-16.
struct TSavedLines {
    QByteArray Bytes;
    bool Utf8MarkOwed = false;
    bool LastBreakOwed = false;
};

TSavedLines SavedLines(const QByteArray& utf8)
{
    const qsizetype n = utf8.size();
    const bool ascii = IsAscii(utf8);
    bool ansi = true;
    // Whether the text comes back as the same bytes from its characters.
    bool wellFormed = true;
    // A character ANSI cannot hold does not come back the same.
    if (!ascii)
        ForEachPiece(utf8, 0, n, [&](const QString& piece, const QByteArray& bytes) {
            ansi = ansi && AnsiDecode(AnsiEncode(piece)) == piece;
            wellFormed = wellFormed && EncodeText(piece, TEncoding::Utf8) == bytes;
        });
    qsizetype size = 0;
    // Whether every line so far is followed by CR LF, each straight after the last.
    bool saved = true;
    qsizetype end = 0;
    // In ANSI a line has a byte for each character: each byte that continues none.
    const auto ansiLength = [&](qsizetype start, qsizetype length) {
        return qsizetype(std::count_if(
            utf8.begin() + start, utf8.begin() + start + length, [](char c) { return (uchar(c) & 0xC0) != 0x80; }));
    };
    bool lastBroken = true;
    ForEachLine(utf8, [&](qsizetype start, qsizetype length) {
        size += (ansi && !ascii ? ansiLength(start, length) : length) + 2;
        saved = saved && start == end;
        end = start + length;
        lastBroken = end + 2 <= n && utf8[end] == '\r' && utf8[end + 1] == '\n';
        if (lastBroken)
            end += 2;
    });
    if (saved && end == n && (ascii || (!ansi && wellFormed)))
        return {utf8, !ascii, !lastBroken};
    const TEncoding encoding = ansi ? TEncoding::Ansi : TEncoding::Utf8;
    QByteArray out = EncodingPreamble(encoding);
    // UTF-8 is as long as the text unless it was malformed.
    out.reserve(out.size() + size);
    ForEachLine(utf8, [&](qsizetype start, qsizetype length) {
        if (ascii)
            out.append(utf8.constData() + start, length);
        else
            ForEachPiece(utf8, start, start + length,
                [&](const QString& piece, const QByteArray&) { out += EncodeText(piece, encoding); });
        out += "\r\n";
    });
    return {out, false, false};
}

// The table type whose null fields read as values.
constexpr std::int64_t AsciiTableType = 4;

// A null field counts as a value only in a TTable (exactly that class) of the ASCII type.
bool NullReadsAsValue(const TDataSet* dataSet)
{
    if (!dataSet || dataSet->ClassName() != QLatin1String("TTable"))
        return false;
    const TPropInfo* prop = dataSet->ClassType().FindProperty(QStringLiteral("TableType"));
    return prop && prop->GetOrd && prop->GetOrd(*dataSet) == AsciiTableType;
}

} // namespace

// The variable's field data link, which also hears when a field goes or changes how it
// shows values, so that the variable makes the display text it still owes first.
class TQorDBVarLink final : public TFieldDataLink {
public:
    explicit TQorDBVarLink(const TQorDBVar& var) : FVar(var) {}

protected:
    void FieldRemoved(TField* field) noexcept override
    {
        FVar.MakeDisplayText(field);
        TFieldDataLink::FieldRemoved(field);
    }
    void FieldDisplayChanging(TField* field) override { FVar.MakeDisplayText(field); }

private:
    const TQorDBVar& FVar;
};

TQorDataTypes GetKemDataType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftWideMemo: return dtypeString;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord:
    case ftShortint:
    case ftByte: return dtypeInteger;
    case ftBoolean: return dtypeBoolean;
    case ftFloat:
    case ftBCD:
    case ftSingle: return dtypeFloat;
    case ftFMTBcd: return qorvarFmtBCDUseCurrency ? dtypeCurrency : dtypeFloat;
    case ftCurrency: return dtypeCurrency;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp: return dtypeDateTime;
    case ftMemo: return dtypeMemo;
    case ftGraphic: return dtypeGraphic;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
    case ftADT:
    case ftArray:
    case ftReference:
    case ftDataSet:
    case ftOraBlob:
    case ftOraClob:
    case ftVariant:
    case ftInterface:
    case ftIDispatch:
    case ftGuid:
    case ftConnection:
    case ftParams:
    case ftStream:
    case ftObject: return dtypeBlob;
    case ftUnknown:
    case ftOraInterval:
    case ftExtended:
    case ftTimeStampOffset: break;
    }
    return dtypeUnknown;
}

KEM_CLASS_IMPL(TQorDBVar)
{
    p.String("DataField", &TQorDBVar::GetDataField, &TQorDBVar::SetDataField).Default("");
    p.Component("DataSource", &TQorDBVar::GetDataSource, &TQorDBVar::SetDataSource);
}

TQorDBVar::TQorDBVar(TComponent* owner) : TQorVar(owner), FDataLink(std::make_unique<TQorDBVarLink>(*this))
{
    SetId(vidDBVar);
    SetActive(false);
    FDataLink->SetControl(this);
    FDataLink->SetOnActiveChange(TNotifyEvent(this, &TQorDBVar::ActiveChange));
}

TQorDBVar::~TQorDBVar()
{
    FDataLink->SetOnActiveChange(nullptr);
    FDataLink.reset();
}

TDataSource* TQorDBVar::GetDataSource() const { return FDataLink->DataSource(); }

void TQorDBVar::SetDataSource(TDataSource* source)
{
    // The link no longer hears of the old source's fields.
    if (source != GetDataSource())
        MakeDisplayText();
    FDataLink->SetDataSource(source);
    if (source)
        source->FreeNotification(this);
}

void TQorDBVar::SetDataField(const QString& name)
{
    FDataField = name;
    FDataLink->SetFieldName(name);
}

TField* TQorDBVar::GetField() const { return FFieldNo != -1 ? FDataLink->Field() : nullptr; }

void TQorDBVar::Notification(TComponent* component, TOperation operation)
{
    TQorVar::Notification(component, operation);
    if (operation == opRemove && component != this && component == GetDataSource())
        SetDataSource(nullptr);
    if (operation == opRemove && component != nullptr && component == FWatchedField) {
        FWatchedField = nullptr;
        // Freed by its owner or dataset the field is whole yet and makes the text; deleted
        // outright it is no field any more, and the text it owed is lost.
        if (auto* field = dynamic_cast<TField*>(component))
            MakeDisplayText(field);
        else if (FDisplayField == component) {
            FDisplayField = nullptr;
            FDisplayText.clear();
            FDisplayValue = QVariant();
        }
    }
}

TQorDataTypes TQorDBVar::GetDataType() const
{
    const TField* field = GetField();
    return field ? GetKemDataType(field->DataType()) : dtypeUnknown;
}

TFieldType TQorDBVar::GetFieldDataType() const
{
    if (const TField* field = GetField())
        return field->DataType();
    TDataSource* source = GetDataSource();
    if (FDataField.isEmpty() || !source || !source->DataSet())
        return ftUnknown;
    try {
        const TFieldDef* def = source->DataSet()->FieldDefs()->FindDef(FDataField);
        if (!def) {
            source->DataSet()->FieldDefs()->Update();
            def = source->DataSet()->FieldDefs()->FindDef(FDataField);
        }
        return def ? def->DataType() : ftUnknown;
    } catch (const Exception&) {
        return ftUnknown;
    }
}

// Follows the link's own state rather than flipping Active, so that a variable whose
// Active was out of step with its dataset cannot end up inverted.
void TQorDBVar::ActiveChange(TObject*)
{
    MakeDisplayText();
    if (FDataLink->Active()) {
        SetActive(true);
        Initialize();
        return;
    }
    SetActive(false);
    FFieldNo = -1;
    if (TQorVar::DataNow() != nullptr)
        Reset();
}

void TQorDBVar::Initialize()
{
    SetActive(false);
    TDataSource* source = GetDataSource();
    if (TDataSet* dataSet = source ? source->DataSet() : nullptr) {
        try {
            auto* page = dynamic_cast<TQorPage*>(Parent());
            if (Running() && page && page->DataSourceManager())
                SetActive(page->DataSourceManager()->ActivateDataSource(source));
            else
                SetActive(dataSet->Active());
            if (Active()) {
                FFieldNo = -1;
                if (TField* field = dataSet->FindField(FDataField))
                    FFieldNo = field->Index();
            }
        } catch (const Exception&) {
            // A field that cannot be bound leaves the variable of the unknown type.
        }
    }
    TQorVar::Initialize();
}

void TQorDBVar::UpdateData()
{
    if (UpdateMode() != umNeedUpdate)
        return;
    SetUpdateMode(umUpdating);
    TQorData* now = TQorVar::DataNow();
    TField* field = GetField();
    if (now && !field)
        now->Reset();
    if (now && field) {
        // The kept value outlives the record, also where a forward-only dataset reuses it.
        FDisplayValue = field->StoredValue();
        FDisplayField = field;
        if (field != FWatchedField) {
            if (FWatchedField)
                RemoveFreeNotification(FWatchedField);
            FWatchedField = field;
            FreeNotification(field);
        }
        const bool isNull = FDisplayValue.isNull();
        if (isNull && !NullReadsAsValue(field->DataSet())) {
            now->Reset();
            now->SetIsNull(true);
        } else {
            now->SetIsNull(false);
            try {
                // The field reads the value just kept rather than the record again.
                field->ReadStored(FDisplayValue, [&] { StoreField(*field, *now, isNull); });
            } catch (const Exception&) {
                now->Reset();
            }
        }
    }
    SetUpdateMode(umNoUpdate);
}

const QString& TQorDBVar::DisplayText() const
{
    MakeDisplayText();
    return FDisplayText;
}

void TQorDBVar::MakeDisplayText(const TField* field) const
{
    if (!FDisplayField || (field && field != FDisplayField))
        return;
    const TField* shown = FDisplayField;
    FDisplayField = nullptr;
    // A value the field cannot show (out of its column's range) gives no text.
    try {
        FDisplayText = shown->DisplayTextOf(FDisplayValue);
    } catch (const Exception&) {
        FDisplayText.clear();
    }
    FDisplayValue = QVariant();
}

void TQorDBVar::StoreField(TField& field, TQorData& now, bool isNull)
{
    switch (field.DataType()) {
    case ftUnknown: now.Reset(); return;
    case ftString:
    case ftFixedChar:
    case ftWideString: now.SetAsString(field.AsString()); return;
    case ftLargeint:
    case ftLongWord:
        // 64-bit columns keep their whole value.
        if (auto* integer = now.DataType() == dtypeInteger ? QorCast<TQorInteger>(&now) : nullptr) {
            integer->SetValueLargeInt(field.AsLargeInt());
            return;
        }
        now.SetAsFloat(double(field.AsLargeInt()));
        return;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftShortint:
    case ftByte: now.SetAsInteger(field.AsInteger()); return;
    case ftBoolean: now.SetAsBoolean(field.AsBoolean()); return;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftSingle:
        // A currency value takes the field's exact amount rather than its double.
        if (auto* currency = now.DataType() == dtypeCurrency ? QorCast<TQorCurrency>(&now) : nullptr)
            currency->SetAsCurrency(isNull ? Currency() : field.AsCurrency());
        else
            now.SetAsFloat(isNull ? 0.0 : field.AsFloat());
        return;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp: now.SetAsDateTime(isNull ? TDateTime(0.0) : field.AsDateTime()); return;
    case ftMemo: {
        // The field's own text, saved as lines: hard line breaks stay, nothing is wrapped.
        // Text kept in its UTF-8 bytes is read as it is kept; a string is encoded as
        // the lines are saved, a lone surrogate as the replacement character.
        auto* blob = dynamic_cast<TBlobField*>(&field);
        const bool bytes = blob && field.StoredValue().typeId() == QMetaType::QByteArray;
        const TSavedLines lines = SavedLines(bytes ? blob->AsBytes() : EncodeText(field.AsString(), TEncoding::Utf8));
        now.Reset();
        if (auto* memo = QorCast<TQorMemo>(&now)) {
            memo->SetSavedLines(lines.Bytes, lines.Utf8MarkOwed, lines.LastBreakOwed);
            return;
        }
        TStream& stream = *now.AsStream();
        const QByteArray mark = lines.Utf8MarkOwed ? EncodingPreamble(TEncoding::Utf8) : QByteArray();
        stream.WriteBuffer(mark.constData(), mark.size());
        stream.WriteBuffer(lines.Bytes.constData(), lines.Bytes.size());
        if (lines.LastBreakOwed)
            stream.WriteBuffer("\r\n", 2);
        return;
    }
    case ftFixedWideChar:
    case ftWideMemo: now.SetAsString(field.AsVariant().toString()); return;
    case ftOraInterval:
    case ftExtended:
    case ftTimeStampOffset: return;
    default: break;
    }
    if (int(field.DataType()) > int(ftSingle))
        return;
    now.Reset();
    TStream& stream = *now.AsStream();
    if (auto* binary = dynamic_cast<TBinaryField*>(&field)) {
        const QByteArray bytes = binary->AsBytes();
        stream.WriteBuffer(bytes.constData(), bytes.size());
        return;
    }
    As<TBlobField>(&field)->SaveToStream(stream);
}
