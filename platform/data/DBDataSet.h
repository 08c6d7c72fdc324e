// A dataset whose records come from an SQL database.
#pragma once

#include "platform/data/DataSet.h"
#include "platform/data/SqlCursor.h"

class EDatabaseError;
class TDatabase;

// A dataset whose records come from an SQL database. Opening connects the database
// when needed and runs the statement; records are fetched as navigation reaches
// them. RecordCount counts the records apart, without moving, until all have been
// reached.
class TDBDataSet : public TDataSet {
    KEM_CLASS(TDBDataSet, TDataSet)
public:
    explicit TDBDataSet(TComponent* owner);
    ~TDBDataSet() override;

    TDatabase* Database() const { return FDatabase; }
    // Closes the dataset when the database changes.
    void SetDatabase(TDatabase* database);

    // Compiles the statement Open would run, without running it (connecting the
    // database when needed); raises EDatabaseError as Open would for a statement that
    // does not compile or is refused. Answers the names of the columns it would give
    // where the database tells them without running it (SQLite), else nothing. A
    // database this connects is closed again, as after reading the field definitions.
    QStringList CheckSelect();

protected:
    // The statement and its values that give the records.
    virtual void BuildSelect(QString& sql, QVariantList& values) = 0;

    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    int InternalFetch(int upTo) override;
    int InternalRecordCount() const override;
    QVariant InternalValue(int record, int column) const override;
    void InternalRestart() override;
    void Notification(TComponent* component, TOperation operation) override;

    // Fetches the records again for the current values, keeping the fields (a
    // detail following its master); the first record becomes current.
    void Requery();
    // The connected database's connection; raises when there is no database.
    QString ConnectionName();

private:
    friend class TDatabase;

    void DatabaseGone() noexcept;
    // A failure of reading after the dataset opened, named by the dataset (when it has
    // a name): the statement runs again, or its rows are read, where nothing else
    // tells which.
    EDatabaseError Named(const EDatabaseError& e) const;
    void FillFieldDefs(const std::vector<TSqlColumn>& columns);
    std::unique_ptr<TSqlCursor> RunSelect();
    void StartCursor();

    TDatabase* FDatabase = nullptr;
    std::unique_ptr<TSqlCursor> FCursor;
    // The records reached so far; a unidirectional dataset keeps only the last one.
    std::vector<std::vector<QVariant>> FRows;
    std::vector<QVariant> FNextRow;
    int FFetched = 0;
    mutable int FCount = -1;
};
