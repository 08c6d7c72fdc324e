// A dataset of the rows an SQL statement selects.
#include "platform/data/Query.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

// Registers the published properties; UniDirectional defaults to false.
KEM_CLASS_IMPL(TQuery)
{
    p.Strings("SQL", &TQuery::SQL);
    p.Component("DataSource", &TQuery::DataSource, &TQuery::SetDataSource);
    p.Boolean("UniDirectional", &TQuery::UniDirectional, &TQuery::SetUniDirectional).Default(false);
}

// Follows the master: every move or change of its record runs the detail again.
class TQuery::TMasterLink : public TDataLink {
public:
    explicit TMasterLink(TQuery* query) : FQuery(query) {}

protected:
    void ActiveChanged() override
    {
        if (Active())
            FQuery->MasterChanged();
    }
    // A null field means the whole record changed, as on a move. An edit to a single field does
    // not rerun the detail.
    void RecordChanged(TField* field) override
    {
        if (!field)
            FQuery->MasterChanged();
    }
    TDataSet* DrivenDataSet() const override { return FQuery; }

private:
    TQuery* FQuery;
};

TQuery::TQuery(TComponent* owner)
    : TDBDataSet(owner),
      FSQL(std::make_unique<TStringList>()),
      FMasterLink(std::make_unique<TMasterLink>(this))
{
    // The destructor clears this callback so that the query is not called back once its
    // destruction begins.
    FSQL->SetOnChange([this](TStrings&) { SQLChanged(); });
}

TQuery::~TQuery() { FSQL->SetOnChange(nullptr); }

TStrings* TQuery::SQL() const { return FSQL.get(); }

// Closing first keeps open rows from outliving the statement that produced them. Rebuild then
// keeps the values of names that remain.
void TQuery::SQLChanged()
{
    Close();
    FParsed = ParseSQLParams(FSQL->Text());
    FParams.Rebuild(FParsed.Names);
}

TDataSource* TQuery::DataSource() const { return FMasterLink->DataSource(); }

// The old source's free notification is dropped before the new one is set, so Notification tracks
// only the current source.
void TQuery::SetDataSource(TDataSource* source)
{
    if (TDataSource* old = FMasterLink->DataSource())
        RemoveFreeNotification(old);
    FMasterLink->SetDataSource(source);
    if (source)
        FreeNotification(source);
}

void TQuery::Notification(TComponent* component, TOperation operation)
{
    TDBDataSet::Notification(component, operation);
    // Once the master source is removed, the query stops being a detail.
    if (operation == opRemove && component == FMasterLink->DataSource())
        SetDataSource(nullptr);
}

void TQuery::MasterChanged() { Requery(); }

void TQuery::BuildSelect(QString& sql, QVariantList& values)
{
    if (FParsed.Sql.trimmed().isEmpty())
        throw EDatabaseError(QString::fromLatin1(SEmptySQL));
    TDataSet* master = FMasterLink->Active() ? FMasterLink->DataSet() : nullptr;
    sql = FParsed.Sql;
    values.clear();
    // One value per placeholder, so a repeated name is sent once for each occurrence. An unbound
    // parameter with an active master takes the master's field of that name. A missing field or an
    // empty master gives null. The value passes through a temporary TParam so it gets the same
    // date and currency conversions.
    for (const QString& name : FParsed.Names) {
        const TParam* param = FParams.ParamByName(name);
        if (!param->Bound() && master) {
            TField* field = master->FindField(name);
            TParam value(name);
            value.SetValue(field && !master->IsEmpty() ? field->AsVariant() : QVariant());
            values.append(value.BindValue());
        } else
            values.append(param->BindValue());
    }
}

// The statement is built as for a select and run through SqlExecute on the dataset's connection.
int TQuery::ExecSQL()
{
    const QString connection = ConnectionName();
    QString sql;
    QVariantList values;
    BuildSelect(sql, values);
    return SqlExecute(connection, sql, values);
}
