// A dataset held in memory.
#pragma once

#include "platform/data/DataSet.h"

#include <QVariantList>
#include <initializer_list>

// A dataset held in memory: define FieldDefs, open, append records. The records
// stay when the dataset closes, so a report may close and reopen it; changing
// FieldDefs while records are held raises on the next Open.
class TMemDataSet : public TDataSet {
    KEM_CLASS(TMemDataSet, TDataSet)
public:
    explicit TMemDataSet(TComponent* owner);

    // Values in field-definition order; missing trailing values are null. Each value
    // is checked against its field's type (EDatabaseError "'x' is not a valid value
    // for field 'F'"). An auto-increment field given null takes the next number.
    // The new record becomes current.
    void AppendRecord(const QVariantList& values);
    // Removes every record.
    void EmptyDataSet();

protected:
    void InternalOpen() override;
    void InternalClose() override {}
    void InternalInitFieldDefs() override {}
    int InternalFetch(int) override { return int(FRecords.size()); }
    int InternalRecordCount() const override { return int(FRecords.size()); }
    QVariant InternalValue(int record, int column) const override;

private:
    QVariant Normalize(const TFieldDef& def, const QVariant& value);

    std::vector<std::vector<QVariant>> FRecords;
    int FWidth = -1;
    qint64 FNextAutoInc = 1;
};
