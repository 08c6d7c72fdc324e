// A dataset held in memory.
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/MemDataSet.h"

#include "platform/data/DBConsts.h"
#include "platform/data/DataConvert.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <limits>

// No properties are registered beyond the base dataset's.
KEM_CLASS_IMPL(TMemDataSet) {}

TMemDataSet::TMemDataSet(TComponent* owner) : TDataSet(owner) {}

// FWidth holds the column count that the held records were built with. With no records, any count
// is accepted. For example, 3 records of 4 columns against 5 definitions raise. Only the count is
// compared, not the types.
void TMemDataSet::InternalOpen()
{
    if (!FRecords.empty() && FWidth != FieldDefs()->Count())
        throw EDatabaseError(QString::fromLatin1(SDefsChanged));
    FWidth = FieldDefs()->Count();
}

QVariant TMemDataSet::InternalValue(int record, int column) const
{
    const auto& row = FRecords[std::size_t(record)];
    // A column past the end of a stored row reads as null.
    return column >= 0 && column < int(row.size()) ? row[std::size_t(column)] : QVariant();
}

void TMemDataSet::EmptyDataSet()
{
    FRecords.clear();
    // The auto-increment counter restarts, so the next null auto-increment value is 1 again.
    FNextAutoInc = 1;
    if (Active())
        RecordsReplaced();
}

QVariant TMemDataSet::Normalize(const TFieldDef& def, const QVariant& value)
{
    // Only an auto-increment column turns null into a number: it takes the counter and then
    // advances it.
    if (value.isNull()) {
        if (def.DataType() == ftAutoInc)
            return QVariant(qint64(FNextAutoInc++));
        return {};
    }
    // The lambda is declared to return QVariant so that it can stand in the conditional
    // expressions below; it never returns.
    const auto invalid = [&]() -> QVariant {
        throw EDatabaseError(QString::fromLatin1(SFieldValueError).arg(value.toString(), def.Name()));
    };
    switch (def.DataType()) {
    case ftSmallint:
    case ftShortint:
    case ftByte:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
    case ftLongWord: {
        const auto n = DataConvert::ToInt64(value);
        if (!n)
            return invalid();
        // An explicit value at or above the counter moves the counter past it. For example, with
        // the counter at 1, storing 10 makes the next null take 11. A smaller value leaves the
        // counter alone.
        if (def.DataType() == ftAutoInc && *n >= FNextAutoInc)
            FNextAutoInc = *n + 1;
        return QVariant(*n);
    }
    case ftFloat:
    case ftSingle:
    // Currency columns are stored as doubles, in line with TCurrencyField being a float field.
    case ftCurrency: {
        const auto d = DataConvert::ToDouble(value);
        return d ? QVariant(*d) : invalid();
    }
    case ftBCD: {
        const auto c = DataConvert::ToCurrency(value);
        return c ? QVariant::fromValue(*c) : invalid();
    }
    // FMTBcd values are kept as decimal text, so they keep every digit.
    case ftFMTBcd: {
        const auto t = DataConvert::ToDecimalText(value);
        return t ? QVariant(*t) : invalid();
    }
    case ftBoolean: {
        const auto b = DataConvert::ToBoolean(value);
        return b ? QVariant(*b) : invalid();
    }
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
        const auto d = DataConvert::ToDateTime(value);
        return d ? QVariant(*d) : invalid();
    }
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    // Binary columns keep byte arrays as they are; any other value is stored as its text in UTF-8.
    case ftGraphic: return value.typeId() == QMetaType::QByteArray ? value : QVariant(value.toString().toUtf8());
    default:
        // String, memo and any other type are stored as QString, with byte arrays decoded as
        // UTF-8.
        return value.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(value.toByteArray()))
                                                       : QVariant(value.toString());
    }
}

void TMemDataSet::AppendRecord(const QVariantList& values)
{
    CheckActive();
    const int width = FieldDefs()->Count();
    if (values.size() > width)
        throw EDatabaseError(QString::fromLatin1(SRecordValueCount).arg(width));
    std::vector<QVariant> row;
    row.reserve(std::size_t(width));
    // Normalize can advance the counter before a later column fails. Restoring it means a rejected
    // row uses up no numbers: if column 0 took 5 and column 2 is invalid, the next row gets 5
    // again.
    const qint64 autoInc = FNextAutoInc;
    try {
        for (int i = 0; i < width; ++i)
            row.push_back(Normalize(*FieldDefs()->Items(i), i < values.size() ? values[i] : QVariant()));
    } catch (...) {
        FNextAutoInc = autoInc;
        throw;
    }
    // The row is added only after every value has been normalized, so a failure leaves the records
    // unchanged.
    FRecords.push_back(std::move(row));
    RecordsChanged(int(FRecords.size()) - 1);
}
