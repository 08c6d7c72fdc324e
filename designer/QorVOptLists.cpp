/*
 * Fills the item vectors and list controls that the drawing code paints, taking the data from the
 * group page's guides and variable lists. RefreshLists is the entry point: a state flag blocks
 * re-entry, and the five updates run only when there is a group page. Each Update function clears
 * its vector and its list box, then appends one item per matching source entry to both in the same
 * order, so a list index is also a vector index. Where data is missing, a "Fill in ..." prompt
 * takes the place of the name. Level-match flags are worked out here, and the drawers use them to
 * mark mismatched levels.
 */
#include "designer/QorVOpt.h"

#include "designer/PAGEMAN.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/app/Application.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"

#include <QScopeGuard>

namespace {

// A variable with no update level shows a prompt instead of a name.
QString LevelName(const TQorLevel* level) { return level ? level->Name() : QStringLiteral("Fill in UpdateLevel."); }

QString TypeName(TQorDataTypes type)
{
    static const char* const names[]
        = {"Unknown", "String", "Float", "Integer", "Boolean", "DateTime", "Blob", "Memo", "Graphic", "Currency"};
    // The enum's numeric value indexes the name table: 3 picks "Integer", and any value of 10 or
    // more gives "Unknown".
    const auto index = static_cast<unsigned>(type);
    return index < std::size(names) ? QLatin1String(names[index]) : QStringLiteral("Unknown");
}

} // namespace

void TQorDSVariableOptions::RefreshLists()
{
    if (FDSOptionsState.Contains(dsoRefreshLists))
        return;
    FDSOptionsState.Include(dsoRefreshLists);
    // The guard clears the flag on every way out, including an exception thrown by one of the
    // updates.
    const auto done = qScopeGuard([this] { FDSOptionsState.Exclude(dsoRefreshLists); });
    if (GetGroupPage()) {
        UpdateDsgList();
        UpdateCFList();
        UpdateDBVarList();
        UpdateExprList();
        UpdateTotalList();
    }
    // Pending messages run while the flag is still set, so a call that arrives from them returns
    // at once.
    Application->ProcessMessages();
}

void TQorDSVariableOptions::UpdateDsgList()
{
    FDsgList.clear();
    const TQorGrouppage* page = GetGroupPage();
    if (page->DataSourceList())
        for (const TQorDataSourceGuide* guide : *page->DataSourceList()) {
            // A guide is skipped when its data source is missing from the page's full list; the
            // display name comes from FullDSNames at the same index, so the two lists are read as
            // parallel.
            const int index = page->FullDSList()->IndexOf(guide->DataSource());
            if (index < 0 || !guide->DataSource())
                continue;
            auto item = std::make_unique<TDsgItem>();
            item->CreateVariables = guide->CreateVariables();
            item->DataSourceName = page->FullDSNames()->Strings(index);
            item->UpdateLevelName = guide->UpdateLevel() ? guide->UpdateLevel()->Name() : QString();
            FDsgList.push_back(std::move(item));
        }
    // The grid keeps at least one row; when there are no guides, that row is blanked just below.
    DataSourceList->SetRowCount(std::max<int>(1, int(FDsgList.size())));
    for (int row = 0; row < int(FDsgList.size()); ++row) {
        // Column 0 holds no text of its own, because the draw handler paints the check box there.
        DataSourceList->SetCells(0, row, QStringLiteral(" "));
        DataSourceList->SetCells(1, row, FDsgList[size_t(row)]->DataSourceName);
        DataSourceList->SetCells(2, row, FDsgList[size_t(row)]->UpdateLevelName);
    }
    if (FDsgList.empty())
        for (int col = 0; col < 3; ++col)
            DataSourceList->SetCells(col, 0, QString());
    // The header layout depends on whether any guides were found, so it is redone after each
    // refill.
    ArrangeGuideHeader();
}

void TQorDSVariableOptions::UpdateCFList()
{
    clist->Items()->Clear();
    flist->Items()->Clear();
    // The caption and hint are reset first, so a reason from an earlier guide doesn't stay on
    // screen.
    Panel1->SetCaption(QStringLiteral("Available Fields"));
    flist->SetHint(QString());
    const TQorDataSourceGuide* guide = CurrentGuide();
    if (!guide || !guide->DataSource())
        return;
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(guide, vars);
    QStringList defined;
    for (const TQorDBVar* var : vars)
        defined << var->DataField();
    TStringList names;
    // The field list's head says why a dataset gives no fields.
    if (const QString why = FillDsgFieldList(guide, names); !why.isEmpty()) {
        Panel1->SetCaption(QStringLiteral("No fields: ") + why);
        flist->SetHint(why);
    }
    // clist shows the fields that already have an auto variable, listed in variable order, even
    // when the dataset no longer reports them.
    for (const QString& field : defined)
        clist->Items()->Add(field);
    // flist gets only the dataset's other fields: with fields A, B and C and a variable for B,
    // clist shows B and flist shows A and C.
    for (int i = 0; i < names.Count(); ++i)
        if (!defined.contains(names.Strings(i)))
            flist->Items()->Add(names.Strings(i));
}

void TQorDSVariableOptions::UpdateDBVarList()
{
    FDBList.clear();
    DBVarList->Items()->Clear();
    const TQorGrouppage* page = GetGroupPage();
    if (!page->VarList())
        return;
    for (TQorVar* var : *page->VarList()) {
        const auto* dbVar = dynamic_cast<const TQorDBVar*>(var);
        // Auto-created and AutoVar variables are left out here; they belong to their guide and
        // appear in clist.
        if (!dbVar || dbVar->Id() == vidAutoDataVar || dbVar->AutoVar())
            continue;
        auto item = std::make_unique<TDBItem>();
        item->DBName = dbVar->Name();
        item->LevelName = LevelName(dbVar->UpdateLevel());
        item->Used = VarUsed(dbVar);
        const TDataSource* source = dbVar->DataSource();
        item->DataSourceName = source ? source->Name() : QStringLiteral("Fill in DataSource.");
        item->DataField = dbVar->DataField().isEmpty() ? QStringLiteral("Fill in Field.") : dbVar->DataField();
        // The level counts as matched unless the variable's source has a guide whose update level
        // is a different one; with no level, no source or no guide, it stays true.
        item->LevelMatch = true;
        if (dbVar->UpdateLevel() && source)
            if (const TQorDataSourceGuide* guide = GetDataSourceGuide(source->Name()))
                item->LevelMatch = guide->UpdateLevel() == dbVar->UpdateLevel();
        DBVarList->Items()->Add(item->DBName);
        FDBList.push_back(std::move(item));
    }
}

void TQorDSVariableOptions::UpdateExprList()
{
    FExprList.clear();
    ExprVarList->Items()->Clear();
    const TQorGrouppage* page = GetGroupPage();
    if (!page->VarList())
        return;
    for (TQorVar* var : *page->VarList()) {
        // Only variables with the vidExprVar id are listed.
        if (var->Id() != vidExprVar)
            continue;
        auto item = std::make_unique<TExprItem>();
        item->ExprName = var->Name();
        item->ExprLevelName = LevelName(var->UpdateLevel());
        // The event column shows the OnGetData method value as the page designer reports it.
        item->ExprEventName = KemGetMethodValue(var, QStringLiteral("OnGetData"), PageManager->PageDesigner());
        if (item->ExprEventName.isEmpty())
            item->ExprEventName = QStringLiteral("Fill in OnGetData event.");
        item->ExprTypeName = TypeName(var->DataType());
        item->Used = VarUsed(var);
        ExprVarList->Items()->Add(item->ExprName);
        FExprList.push_back(std::move(item));
    }
}

void TQorDSVariableOptions::UpdateTotalList()
{
    FTotalList.clear();
    TotalVarList->Items()->Clear();
    const TQorGrouppage* page = GetGroupPage();
    if (!page->TotalVars())
        return;
    for (TQorVar* entry : *page->TotalVars()) {
        const auto* total = dynamic_cast<const TQorTotalvar*>(entry);
        // Entries that are not TQorTotalvar are still listed, with the prompt as their variable
        // name.
        const TQorVar* source = total ? total->Variable() : nullptr;
        auto item = std::make_unique<TTotalItem>();
        item->TotalName = entry->Name();
        item->TotalLevelName = LevelName(entry->UpdateLevel());
        item->TotalVarName = source ? source->Name() : QStringLiteral("Fill in Variable.");
        item->Used = VarUsed(entry);
        // A mismatch needs all three conditions: the total has a level, its variable has a level,
        // and the two differ; if either level is missing, the row counts as matched.
        item->LevelMatch = !(
            entry->UpdateLevel() && source && source->UpdateLevel() && source->UpdateLevel() != entry->UpdateLevel());
        TotalVarList->Items()->Add(item->TotalName);
        FTotalList.push_back(std::move(item));
    }
}
