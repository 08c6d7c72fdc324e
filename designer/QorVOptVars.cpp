/*
 * Keeps a page's automatically created database variables in step with its data source guides.
 * FillDsgFieldList reads a guide's dataset field names, and FillDsgVarList collects the page's
 * vidAutoDataVar variables bound to the guide's data source. UpdateVars sums the fields still
 * missing a variable across the creating guides: up to 99 it brings each guide in step through
 * UpdateDSG; above that it turns creation off for the out-of-step guides and shows this form
 * modally. UpdateDSG deletes variables whose field has gone, adds missing ones through NewVar and
 * AddDbVar, and aligns the flags and levels. It calls Modified only when something changed.
 */
#include "designer/QorVOpt.h"

#include "designer/PAGEMAN.h"
#include "output/KemUtil.h"
#include "report/QorRep.h"
#include "report/QorUtil.h"
#include "report/QorVar.h"
#include "platform/app/Dialogs.h"
#include "platform/data/DBDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <QScopeGuard>

namespace {

// The number of fields the guide's dataset reports.
int FieldCount(const TQorDataSourceGuide* guide)
{
    TStringList names;
    FillDsgFieldList(guide, names);
    return names.Count();
}

// Counts only the auto-created variables bound to the guide's data source.
int AutoVarCount(const TQorDataSourceGuide* guide)
{
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(guide, vars);
    return int(vars.size());
}

} // namespace

QString FillDsgFieldList(const TQorDataSourceGuide* guide, TStringList& list)
{
    // The list is cleared first, so every early return leaves it empty.
    list.Clear();
    if (!guide || !guide->DataSource() || !guide->DataSource()->DataSet())
        return {};
    TDataSet* dataSet = guide->DataSource()->DataSet();
    try {
        // Returns an empty string both on success and when there is no dataset to ask; a non-empty
        // result is the reason the fields could not be listed.
        dataSet->GetFieldNames(&list);
    } catch (const Exception& e) {
        // A dataset that cannot list its fields counts as one without fields.
        auto* sql = dynamic_cast<TDBDataSet*>(dataSet);
        // The message names the database only when the dataset is a TDBDataSet whose database is
        // not connected; otherwise it names the dataset.
        if (TDatabase* database = sql ? sql->Database() : nullptr; database && !database->Connected())
            return QStringLiteral("%1 does not open the database \"%2\": %3")
                .arg(database->Name(), database->DatabaseName(), e.Message());
        return QStringLiteral("%1 does not open: %2").arg(dataSet->Name(), e.Message());
    }
    return {};
}

void FillDsgVarList(const TQorDataSourceGuide* guide, std::vector<TQorDBVar*>& list)
{
    // Cleared first, so callers can refill the same vector again and again.
    list.clear();
    if (!guide || !guide->DataSource())
        return;
    // Variables are searched only on the page that is the guide's parent.
    const auto* page = dynamic_cast<const TQorPage*>(guide->Parent());
    if (!page || !page->VarList())
        return;
    for (TQorVar* var : *page->VarList())
        if (auto* dbVar = dynamic_cast<TQorDBVar*>(var))
            if (dbVar->Id() == vidAutoDataVar && dbVar->DataSource() == guide->DataSource())
                list.push_back(dbVar);
}

bool TQorDSVariableOptions::UpdateVars()
{
    // Returning true means no user action is needed; false means the form was shown for manual
    // creation.
    if (FDSOptionsState.Contains(dsoUpdatingVars))
        return true;
    FDSOptionsState.Include(dsoUpdatingVars);
    const auto done = qScopeGuard([this] { FDSOptionsState.Exclude(dsoUpdatingVars); });
    TQorGrouppage* page = GetGroupPage();
    if (!page || !page->DataSourceList())
        return true;
    // The guides are copied before any variable is created or deleted.
    const std::vector<TQorDataSourceGuide*> guides(page->DataSourceList()->begin(), page->DataSourceList()->end());
    int missing = 0;
    for (const TQorDataSourceGuide* guide : guides)
        if (guide->CreateVariables())
            missing += FieldCount(guide) - AutoVarCount(guide);
    // For example, one creating guide with 120 fields and 10 variables gives 110, which is over
    // the limit of 99.
    if (missing <= 99) {
        for (TQorDataSourceGuide* guide : guides)
            UpdateDSG(guide);
        return true;
    }
    ShowMessage(
        QStringLiteral("There is %1 fields.  You must manually create the db Variables when > 99.").arg(missing));
    // Only guides that are out of step lose CreateVariables; guides already in step keep it.
    for (TQorDataSourceGuide* guide : guides)
        if (guide->CreateVariables() && FieldCount(guide) != AutoVarCount(guide))
            guide->SetCreateVariables(false);
    // A window already shown non-modally is hidden for the modal show and comes back
    // as it was afterwards.
    const bool wasVisible = Visible();
    if (wasVisible)
        Hide();
    ShowModal();
    if (wasVisible)
        Show();
    return false;
}

void TQorDSVariableOptions::UpdateDSG(TQorDataSourceGuide* guide)
{
    if (!guide)
        return;
    // Only a change is told to the designer: looking at a form in sync leaves it unchanged.
    bool changed = false;
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(guide, vars);
    TStringList names;
    FillDsgFieldList(guide, names);
    // Deleting happens only when the dataset reported fields, so a dataset that fails to open
    // doesn't strip its variables; variables for which KemIsAncestor holds are kept.
    if (names.Count() > 0)
        for (TQorDBVar* var : vars)
            if (names.IndexOf(var->DataField()) < 0 && !KemIsAncestor(var)) {
                DeleteVar(var);
                changed = true;
            }
    // The vector is refilled, because the deleted variables it held have been freed.
    FillDsgVarList(guide, vars);
    const size_t kept = vars.size();
    // AddDbVar is called for every field but skips fields that already have a variable, so only
    // the missing ones get created.
    if (guide->CreateVariables() && names.Count() > int(vars.size()))
        for (int i = 0; i < names.Count(); ++i)
            AddDbVar(guide, names.Strings(i));
    FillDsgVarList(guide, vars);
    // Additions are detected by comparing the variable count before and after.
    changed = changed || vars.size() != kept;
    for (TQorDBVar* var : vars) {
        if (var->AutoVar() != guide->CreateVariables()) {
            var->SetAutoVar(guide->CreateVariables());
            changed = true;
        }
        if (var->UpdateLevel() != guide->UpdateLevel()) {
            var->SetUpdateLevel(guide->UpdateLevel());
            changed = true;
        }
    }
    if (changed)
        Modified();
}

template <class T>
T* TQorDSVariableOptions::NewVar(const QString& base) const
{
    TQorGrouppage* page = GetGroupPage();
    // The unique_ptr frees the variable if naming or parenting throws; once it is parented to the
    // page, the pointer is released to the page owner.
    auto var = std::make_unique<T>(page->Owner());
    QorAutoSetComponentName(var.get(), base, false);
    var->SetParent(page);
    return var.release();
}

// Explicit instantiations let other files call NewVar for these three types, because its body is
// only here.
template TQorDBVar* TQorDSVariableOptions::NewVar<TQorDBVar>(const QString&) const;
template TQorExprVar* TQorDSVariableOptions::NewVar<TQorExprVar>(const QString&) const;
template TQorTotalvar* TQorDSVariableOptions::NewVar<TQorTotalvar>(const QString&) const;

void TQorDSVariableOptions::AddDbVar(TQorDataSourceGuide* guide, const QString& fieldName)
{
    // A field that already has a variable on this guide is skipped, so repeated calls create no
    // duplicates.
    if (!guide || !GetGroupPage() || GetDbVar(guide, fieldName))
        return;
    const TDataSet* dataSet = guide->DataSource() ? guide->DataSource()->DataSet() : nullptr;
    const QString dataSetName = dataSet ? dataSet->Name().toLower() : QString();
    // The base name is the lower-cased dataset name, then the field name, then "Var": dataset
    // "Orders" and field "Id" give "ordersIdVar".
    TQorDBVar* var = NewVar<TQorDBVar>(dataSetName + fieldName + QStringLiteral("Var"));
    var->SetAutoVar(guide->CreateVariables());
    var->SetId(vidAutoDataVar);
    var->SetDataSource(guide->DataSource());
    var->SetDataField(fieldName);
    var->SetUpdateLevel(guide->UpdateLevel());
}

void TQorDSVariableOptions::DeleteVar(TQorVar* var)
{
    if (!var)
        return;
    // The variable is taken off its page before it is freed.
    var->SetParent(nullptr);
    Free(var);
}
