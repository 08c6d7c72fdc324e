#pragma once

#include "platform/data/DataSet.h"
#include "platform/data/SqlCursor.h"

class TDatabase;

// A dataset whose records come from an SQL database. Opening connects the database
// when needed and fetches every record, so navigation is free in both directions
// and the record count is exact.
class TDBDataSet : public TDataSet {
    KEM_CLASS(TDBDataSet, TDataSet)
public:
    explicit TDBDataSet(TComponent* owner);
    ~TDBDataSet() override;

    TDatabase* Database() const { return FDatabase; }
    // Closes the dataset when the database changes.
    void SetDatabase(TDatabase* database);

protected:
    // The statement and its values that give the records.
    virtual void BuildSelect(QString& sql, QVariantList& values) = 0;

    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    int InternalRecordCount() const override { return int(FRows.size()); }
    QVariant InternalValue(int record, int column) const override;
    void Notification(TComponent* component, TOperation operation) override;

    // Fetches the records again for the current values, keeping the fields (a
    // detail following its master); the first record becomes current.
    void Requery();
    // The connected database's connection; raises when there is no database.
    QString ConnectionName();

private:
    friend class TDatabase;

    void DatabaseGone() noexcept;
    void FillFieldDefs(const std::vector<TSqlColumn>& columns);

    TDatabase* FDatabase = nullptr;
    std::vector<std::vector<QVariant>> FRows;
};
