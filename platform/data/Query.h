// A dataset of the rows an SQL statement selects.
#pragma once

#include "platform/data/DBDataSet.h"
#include "platform/data/Params.h"

#include <memory>

class TDataSource;
class TStringList;
class TStrings;

// A dataset of the rows an SQL statement selects. ":name" in the statement is a
// parameter (Params), sent as a bound value. With DataSource set the query is a
// detail: parameters given no value take the master's current field of the same
// name, and the query runs again whenever the master moves or changes. A
// UniDirectional query walks its records forward in constant memory.
class TQuery : public TDBDataSet {
    KEM_CLASS(TQuery, TDBDataSet)
public:
    explicit TQuery(TComponent* owner);
    ~TQuery() override;

    // Changing the text closes the query and rebuilds Params, keeping the values of
    // parameters whose names remain.
    TStrings* SQL() const;
    TParams* Params() { return &FParams; }
    int ParamCount() const { return FParams.Count(); }
    TParam* ParamByName(const QString& name) const { return FParams.ParamByName(name); }

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    TDataSource* GetDataSource() const override { return DataSource(); }

    // Runs a statement that returns no rows; answers the number of rows affected.
    int ExecSQL();

    // Keep only the current record; set while closed.
    bool UniDirectional() const { return IsUniDirectional(); }
    void SetUniDirectional(bool value) { TDBDataSet::SetUniDirectional(value); }

protected:
    void BuildSelect(QString& sql, QVariantList& values) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    class TMasterLink;

    void SQLChanged();
    void MasterChanged();

    std::unique_ptr<TStringList> FSQL;
    TParsedSQL FParsed;
    TParams FParams;
    std::unique_ptr<TMasterLink> FMasterLink;
};
