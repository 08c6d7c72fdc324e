/*
 * The data control center's user actions. Clicks on the guide grid and the variable lists select
 * the matching component in the designer and clear the other lists' selections. Drags between
 * lists and popup items create DB and total variables or delete them, and the guide menu excludes,
 * restores or reverts data-source guides. Most changes end in RefreshLists and Modified, and
 * changes to the set of guides first rebuild the page's variable list and run UpdateVars.
 * Components introduced in an ancestor form are refused with a message or skipped.
 */
#include "designer/QorVOpt.h"

#include "designer/PAGEMAN.h"
#include "designer/QORVREP.h"
#include "designer/qorvhelp.h"
#include "output/KemUtil.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/controls/Menus.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"

#include <memory>

namespace {

// Shown by each delete path that meets a component introduced in an ancestor form.
const QString AncestorCannotDelete
    = QStringLiteral("Selection contains a component introduced in an ancestor form which cannot be deleted");

// The texts of the selected rows, in row order.
QStringList SelectedTexts(const TListBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->Items()->Count(); ++i)
        if (box->Selected(i))
            texts << box->Items()->Strings(i);
    return texts;
}

bool Ask(const QString& text, const QString& caption)
{
    // True only when the user answers Yes; closing the box counts as No.
    return MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Selects the rows from first on and makes the last one the focused row.
void SelectFrom(TListBox* box, int first)
{
    const int count = box->Items()->Count();
    // With 5 rows and first 3, rows 3 and 4 end selected and row 4 is the item index; a first of 5
    // or more leaves the list as it was, which happens when nothing was added.
    if (first >= count)
        return;
    box->SetItemIndex(count - 1);
    for (int i = 0; i < count; ++i)
        box->SetSelected(i, i >= first);
}

} // namespace

// --- selection ---

void TQorDSVariableOptions::DataSourceListClick(TObject*)
{
    // Order matters: the field lists are refilled for the newly selected guide before the other
    // lists lose their selection.
    SelectComponent(CurrentGuide());
    UpdateCFList();
    UnSelectStuff(DataSourceList);
}

void TQorDSVariableOptions::DataSourceListMouseUp(TObject*, TMouseButton, TShiftState, int x, int y)
{
    // Hit-tests each row's check box as last drawn, edges included; only the first hit is handled,
    // and a click outside every box does nothing.
    for (const auto& item : FDsgList) {
        const TRect& r = item->CheckRect;
        if (x < r.left || x > r.right || y < r.top || y > r.bottom)
            continue;
        TQorDataSourceGuide* guide = GetDataSourceGuide(item->DataSourceName);
        // Ancestor guides keep their mode; otherwise the toggle is applied at once by UpdateDSG,
        // which brings the guide's automatic variables in line, and the field lists are refilled.
        if (guide && !KemIsAncestor(guide)) {
            guide->SetCreateVariables(!guide->CreateVariables());
            UpdateDSG(guide);
            UpdateCFList();
        }
        return;
    }
}

void TQorDSVariableOptions::flistClick(TObject*)
{
    // Fields are not components, so the designer selection is cleared.
    SelectComponent(nullptr);
    UnSelectStuff(flist);
}

void TQorDSVariableOptions::clistClick(TObject*)
{
    const int index = clist->ItemIndex();
    const TQorDataSourceGuide* guide = CurrentGuide();
    if (index >= 0 && guide) {
        // The designer gets the DB variable of the first selected row, which may differ from
        // ItemIndex in a multi-select list; no selected row clears the designer selection.
        const QStringList rows = SelectedTexts(clist);
        SelectComponent(rows.isEmpty() ? nullptr : GetDbVar(guide, rows.first()));
    }
    UnSelectStuff(clist);
}

void TQorDSVariableOptions::ExprVarListClick(TObject*)
{
    const int index = ExprVarList->ItemIndex();
    // Rows map to FExprList by position; the bound check keeps a row index from reaching past the
    // list.
    if (index >= 0 && index < int(FExprList.size()))
        SelectComponent(GetVar(FExprList[size_t(index)]->ExprName));
    UnSelectStuff(ExprVarList);
}

void TQorDSVariableOptions::TotalVarListClick(TObject*)
{
    const int index = TotalVarList->ItemIndex();
    if (index >= 0 && index < int(FTotalList.size()))
        SelectComponent(GetVar(FTotalList[size_t(index)]->TotalName));
    UnSelectStuff(TotalVarList);
}

void TQorDSVariableOptions::DBVarListClick(TObject*)
{
    const int index = DBVarList->ItemIndex();
    if (index >= 0 && index < int(FDBList.size()))
        SelectComponent(GetVar(FDBList[size_t(index)]->DBName));
    UnSelectStuff(DBVarList);
}

void TQorDSVariableOptions::UnSelectStuff(TObject* sender)
{
    // Leaves sender's selection alone, so only one list carries a selection at a time.
    for (TListBox* list : {ExprVarList, TotalVarList, flist, clist, DBVarList})
        if (list != sender)
            for (int i = 0; i < list->Items()->Count(); ++i)
                list->SetSelected(i, false);
}

// --- drag and drop ---

void TQorDSVariableOptions::clistDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept)
{
    // Only fields dragged from flist can be defined as variables here.
    accept = source == flist;
}

void TQorDSVariableOptions::clistDragDrop(TObject*, TObject*, int, int) { FListDefine(); }

void TQorDSVariableOptions::flistDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept)
{
    const TDsgItem* item = CurrentItem();
    // Dropping variables back on the fields deletes them, allowed only while the current guide
    // does not create its variables automatically.
    accept = source == clist && CurrentGuide() && item && !item->CreateVariables;
}

void TQorDSVariableOptions::flistDragDrop(TObject*, TObject*, int, int) { CListDelete(); }

void TQorDSVariableOptions::TotalVarListDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept)
{
    // A total can be made from a guide's DB variable (clist), an expression variable or a listed
    // DB variable.
    accept = source == clist || source == ExprVarList || source == DBVarList;
}

void TQorDSVariableOptions::TotalVarListDragDrop(TObject*, TObject* source, int, int)
{
    // The cast keeps a source that is not a list box from reaching AddTotal.
    if (auto* box = dynamic_cast<TListBox*>(source))
        AddTotal(box);
}

void TQorDSVariableOptions::DBVarListDragOver(TObject*, TObject* source, int, int, TDragState, bool& accept)
{
    // The dropped rows are field names, which become the new variables' data fields.
    accept = source == clist || source == flist;
}

void TQorDSVariableOptions::DBVarListDragDrop(TObject*, TObject* source, int, int)
{
    if (auto* box = dynamic_cast<TListBox*>(source))
        AddManualDBVar(box);
}

// --- popup menus ---

void TQorDSVariableOptions::DSListPopupPopup(TObject*)
{
    RevertDsgItem->SetVisible(true);
    // The submenu is rebuilt on each popup, one item per data source name the page excludes; it
    // stays hidden without a page or when that list is empty.
    AddDsgItem->Clear();
    const TQorGrouppage* page = GetGroupPage();
    const TStringList* names = page ? page->NoDsgList() : nullptr;
    AddDsgItem->SetVisible(names && names->Count() > 0);
    if (!names)
        return;
    for (int i = 0; i < names->Count(); ++i) {
        auto* item = new TMenuItem(this);
        item->SetCaption(names->Strings(i));
        item->SetOnClick(
            TNotifyEvent(this, &TQorDSVariableOptions::AddDsgItemClick, QStringLiteral("AddDsgItemClick")));
        AddDsgItem->Add(item);
    }
}

void TQorDSVariableOptions::flistpopupPopup(TObject*)
{
    const TQorDataSourceGuide* guide = CurrentGuide();
    // Defining needs a guide not from an ancestor form and at least one selected field.
    flistAdd->SetEnabled(guide && !KemIsAncestor(guide) && flist->SelCount() > 0);
    flistSelectAll->SetEnabled(flist->Items()->Count() > 0);
}

void TQorDSVariableOptions::clistPopupPopup(TObject*)
{
    const TQorDataSourceGuide* guide = CurrentGuide();
    const TDsgItem* item = CurrentItem();
    // Same rule as flistDragOver, plus a guide not from an ancestor form and a selection.
    Delete1->SetEnabled(guide && !KemIsAncestor(guide) && item && !item->CreateVariables && clist->SelCount() > 0);
    SelectAllUnused1->SetEnabled(clist->Items()->Count() > 0);
    SelectAll1->SetEnabled(clist->Items()->Count() > 0);
}

void TQorDSVariableOptions::ExprListPopupPopup(TObject*)
{
    ExprDelete->SetEnabled(ExprVarList->SelCount() > 0);
    ExprUnused->SetEnabled(ExprVarList->Items()->Count() > 0);
    ExprSelectAll->SetEnabled(ExprVarList->Items()->Count() > 0);
    // Adding needs no selection, so it is always enabled.
    ExprAdd->SetEnabled(true);
}

void TQorDSVariableOptions::TotalListPopupPopup(TObject*)
{
    TotalDelete->SetEnabled(TotalVarList->SelCount() > 0);
    TotalSelectAllUnused->SetEnabled(TotalVarList->Items()->Count() > 0);
    TotalSelectAll->SetEnabled(TotalVarList->Items()->Count() > 0);
}

void TQorDSVariableOptions::DBListPopupPopup(TObject*)
{
    DBDelete->SetEnabled(DBVarList->SelCount() > 0);
    DBSelectUnused->SetEnabled(DBVarList->Items()->Count() > 0);
    DBSelectAll->SetEnabled(DBVarList->Items()->Count() > 0);
    Add1->SetEnabled(true);
}

namespace {

// The list a popup item acts on: the one whose menu holds it.
TListBox* ListOf(const TQorDSVariableOptions& form, const TObject* item)
{
    const auto* menuItem = dynamic_cast<const TMenuItem*>(item);
    if (!menuItem)
        return nullptr;
    const TMenuItem* root = menuItem;
    // Submenu items such as the expression types sit below the root; the root is compared with
    // each list's popup Items, and a menu attached to none of the five lists gives null, so the
    // handler does nothing.
    while (root->Parent())
        root = root->Parent();
    for (TListBox* list : {form.flist, form.clist, form.ExprVarList, form.TotalVarList, form.DBVarList})
        if (list->PopupMenu() && list->PopupMenu()->Items() == root)
            return list;
    return nullptr;
}

} // namespace

// Same as dropping the selected fields on clist.
void TQorDSVariableOptions::flistAddClick(TObject*) { FListDefine(); }

void TQorDSVariableOptions::SelectAllClick(TObject* sender)
{
    if (TListBox* list = ListOf(*this, sender))
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->SetSelected(i, true);
}

void TQorDSVariableOptions::SelectUnusedClick(TObject* sender)
{
    if (TListBox* list = ListOf(*this, sender))
        SelectUnused(list);
}

void TQorDSVariableOptions::Delete1Click(TObject*)
{
    SelectComponent(nullptr);
    CListDelete();
}

void TQorDSVariableOptions::DeleteClick(TObject* sender)
{
    if (TListBox* list = ListOf(*this, sender))
        DeleteETList(list);
}

void TQorDSVariableOptions::SelectUnused(TListBox* box)
{
    const TQorDataSourceGuide* guide = CurrentGuide();
    for (int i = 0; i < box->Items()->Count(); ++i) {
        const QString text = box->Items()->Strings(i);
        // clist rows are field names of the current guide and are looked up as its DB variables;
        // the other lists' rows are variable names.
        const TQorVar* var = box == clist ? GetDbVar(guide, text) : GetVar(text);
        box->SetSelected(i, !VarUsed(var));
    }
}

// --- creating variables ---

void TQorDSVariableOptions::FListDefine()
{
    TQorDataSourceGuide* guide = CurrentGuide();
    if (!guide)
        return;
    // Fields of an ancestor guide must be defined in that form, so nothing is added here.
    if (KemIsAncestor(guide)) {
        ShowMessage(
            QStringLiteral("Selection contains a component introduced in an ancestor form.  Define fields there."));
        return;
    }
    // AddDbVar skips fields that already have a variable, so selecting defined fields again adds
    // nothing.
    for (const QString& name : SelectedTexts(flist))
        AddDbVar(guide, name);
    RefreshLists();
    Modified();
}

void TQorDSVariableOptions::ExprTypeClick(TObject* sender)
{
    const auto* item = dynamic_cast<const TMenuItem*>(sender);
    TQorGrouppage* page = GetGroupPage();
    if (!PageManager || !page || !item)
        return;
    // The menu item's Tag is taken as the new variable's data type.
    auto* var = NewVar<TQorExprVar>(QStringLiteral("ExprVar"));
    var->SetId(vidExprVar);
    // The update level is the page detail band's, or none when the page has no detail band.
    var->SetUpdateLevel(page->Detail() ? page->Detail()->Updatelevel() : nullptr);
    var->SetDataType(static_cast<TQorDataTypes>(item->Tag()));
    Modified();
    RefreshLists();
    // The last row is selected and its click handler run so the designer selects it as well; this
    // takes the new variable to be listed last.
    const int count = ExprVarList->Items()->Count();
    if (count > 0) {
        ExprVarList->SetItemIndex(count - 1);
        ExprVarList->SetSelected(count - 1, true);
        ExprVarListClick(ExprVarList);
    }
}

void TQorDSVariableOptions::Add1Click(TObject*)
{
    TQorGrouppage* page = GetGroupPage();
    if (!PageManager || !page)
        return;
    // A blank manual DB variable: no data source or field until set in the designer.
    auto* var = NewVar<TQorDBVar>(QStringLiteral("DB"));
    var->SetUpdateLevel(page->Detail() ? page->Detail()->Updatelevel() : nullptr);
    Modified();
    RefreshLists();
}

void TQorDSVariableOptions::AddManualDBVar(TListBox* box)
{
    if (!box || box->SelCount() == 0 || !GetGroupPage())
        return;
    // The row count before adding marks where new rows start: 4 rows and 2 dropped fields select
    // rows 4 and 5 after the refresh.
    const int first = DBVarList->Items()->Count();
    const QStringList texts = SelectedTexts(box);
    const TQorDataSourceGuide* guide = CurrentGuide();
    for (const QString& text : texts) {
        // Empty row texts would give a variable with no field, so they are skipped.
        if (text.isEmpty())
            continue;
        // Named DB plus the field; data source and update level come from the current guide, or
        // none without one.
        auto* var = NewVar<TQorDBVar>(QStringLiteral("DB") + text);
        var->SetDataSource(guide ? guide->DataSource() : nullptr);
        var->SetUpdateLevel(guide ? guide->UpdateLevel() : nullptr);
        var->SetDataField(text);
    }
    Modified();
    RefreshLists();
    SelectFrom(DBVarList, first);
    DBVarListClick(DBVarList);
}

void TQorDSVariableOptions::AddTotal(TListBox* box)
{
    if (!box || box->SelCount() == 0 || !GetGroupPage())
        return;
    const int first = TotalVarList->Items()->Count();
    const QStringList texts = SelectedTexts(box);
    const TQorDataSourceGuide* guide = CurrentGuide();
    for (const QString& text : texts) {
        // Rows without a matching variable are skipped, and no total is made for them.
        TQorVar* source = box == ExprVarList || box == DBVarList ? GetVar(text) : GetDbVar(guide, text);
        if (!source)
            continue;
        const auto* dbSource = dynamic_cast<const TQorDBVar*>(source);
        auto* total
            = NewVar<TQorTotalvar>(QStringLiteral("TotalOf") + (dbSource ? dbSource->DataField() : source->Name()));
        total->SetUpdateLevel(source->UpdateLevel());
        total->SetVariable(source);
    }
    Modified();
    RefreshLists();
    SelectFrom(TotalVarList, first);
    TotalVarListClick(TotalVarList);
}

// --- deleting variables and guides ---

void TQorDSVariableOptions::CListDelete()
{
    const TQorDataSourceGuide* guide = CurrentGuide();
    if (!guide)
        return;
    if (KemIsAncestor(guide)) {
        ShowMessage(AncestorCannotDelete);
        return;
    }
    // Row texts are taken before any deletion; the refresh that changes the lists comes only after
    // the loop.
    const QStringList rows = SelectedTexts(clist);
    SelectComponent(nullptr);
    for (const QString& name : rows)
        DeleteVar(GetDbVar(guide, name));
    RefreshLists();
    Modified();
}

void TQorDSVariableOptions::DeleteETList(TListBox* box)
{
    SelectComponent(nullptr);
    // Ancestor variables are kept and the others deleted; a single message follows once the lists
    // are refreshed.
    bool kept = false;
    for (const QString& name : SelectedTexts(box)) {
        TQorVar* var = GetVar(name);
        if (KemIsAncestor(var))
            kept = true;
        else
            DeleteVar(var);
    }
    RefreshLists();
    Modified();
    if (kept)
        ShowMessage(AncestorCannotDelete);
}

void TQorDSVariableOptions::RevertDsgItemClick(TObject*)
{
    TQorDataSourceGuide* guide = CurrentGuide();
    if (!guide || !PageManager)
        return;
    // The guide is reverted and then each of its automatic DB variables, all through the page
    // designer; the lists are not refreshed here.
    IDesigner* designer = PageManager->PageDesigner();
    KemRevertToAncestor(guide, designer);
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(guide, vars);
    for (TQorDBVar* var : vars)
        KemRevertToAncestor(var, designer);
}

void TQorDSVariableOptions::DeleteDsgItemClick(TObject*)
{
    TQorDataSourceGuide* guide = CurrentGuide();
    TQorGrouppage* page = GetGroupPage();
    if (!guide || !page)
        return;
    if (KemIsAncestor(guide)) {
        ShowMessage(AncestorCannotDelete);
        return;
    }
    SelectComponent(nullptr);
    std::vector<TQorDBVar*> vars;
    FillDsgVarList(guide, vars);
    bool used = false;
    for (const TQorDBVar* var : vars)
        used = used || VarUsed(var);
    // Asks only when one of the guide's variables is used; unused variables go without a prompt.
    if (used
        && !Ask(QStringLiteral("There are variables that are being used from this DataSource."),
            QStringLiteral("Confirm Delete?")))
        return;
    // Listing the data source's name in NoDsgList puts it in the Add submenu, from which
    // AddDsgItemClick restores it.
    if (const QString name = FullNameOf(guide->DataSource()); !name.isEmpty())
        page->NoDsgList()->Add(name);
    // Variables are gathered and deleted while the guide still exists, since FillDsgVarList reads
    // its data source.
    for (TQorDBVar* var : vars)
        DeleteVar(var);
    guide->SetParent(nullptr);
    Free(guide);
    // The page variable list is rebuilt first, so UpdateVars and RefreshLists work on the page
    // without the guide.
    PageUpdateVarList();
    UpdateVars();
    RefreshLists();
    Modified();
}

void TQorDSVariableOptions::AddDsgItemClick(TObject* sender)
{
    const auto* item = dynamic_cast<const TMenuItem*>(sender);
    TQorGrouppage* page = GetGroupPage();
    if (!item || !page)
        return;
    // Caption matched without accelerator marks; a name not found is ignored, but the rebuild
    // still runs.
    const int index = page->NoDsgList()->IndexOf(item->StrippedCaption());
    if (index >= 0)
        page->NoDsgList()->Delete(index);
    Modified();
    PageUpdateVarList();
    UpdateVars();
    RefreshLists();
}

void TQorDSVariableOptions::Optimize()
{
    if (!Ask(QStringLiteral("This will delete any unused auto dbvars.  If you use any variables in code, I cannot "
                            "detect that.  Optimize?"),
            QStringLiteral("Confirm Optimize?")))
        return;
    TQorGrouppage* page = GetGroupPage();
    if (!page)
        return;
    SelectComponent(nullptr);
    // Two passes. The first puts each non-ancestor guide into manual mode and deletes its unused
    // automatic variables; the second frees those guides left with none. With 3 variables and 1
    // used, 2 are deleted and the guide is kept; with all 3 unused, the guide is excluded and
    // freed.
    std::vector<TQorDataSourceGuide*> remembered;
    if (page->DataSourceList()) {
        const std::vector<TQorDataSourceGuide*> guides(page->DataSourceList()->begin(), page->DataSourceList()->end());
        for (TQorDataSourceGuide* guide : guides) {
            if (KemIsAncestor(guide))
                continue;
            remembered.push_back(guide);
            // Manual mode keeps the closing UpdateVars from recreating the deleted variables.
            guide->SetCreateVariables(false);
            std::vector<TQorDBVar*> vars;
            FillDsgVarList(guide, vars);
            for (TQorDBVar* var : vars)
                if (!VarUsed(var))
                    DeleteVar(var);
        }
    }
    for (TQorDataSourceGuide* guide : remembered) {
        std::vector<TQorDBVar*> vars;
        FillDsgVarList(guide, vars);
        if (!vars.empty())
            continue;
        SelectComponent(nullptr);
        if (const QString name = FullNameOf(guide->DataSource()); !name.isEmpty())
            page->NoDsgList()->Add(name);
        guide->SetParent(nullptr);
        Free(guide);
    }
    PageUpdateVarList();
    UpdateVars();
    RefreshLists();
    Modified();
}

// --- buttons ---

void TQorDSVariableOptions::Button1Click(TObject*) { Close(); }

void TQorDSVariableOptions::Button2Click(TObject*)
{
    const TObjectPtr<TQorVarHelp> help(new TQorVarHelp(Application));
    help->ShowModal();
}

void TQorDSVariableOptions::Button3Click(TObject*) { Optimize(); }

void TQorDSVariableOptions::Button4Click(TObject*)
{
    // Reports on the four row-record lists as RefreshLists last built them.
    RunVReport(GetGroupPage(), FDsgList, FExprList, FTotalList, FDBList);
}
