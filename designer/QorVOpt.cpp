/*
 * The data control center form edits the variables of a group page that it reaches through
 * PageManager. Four item lists, FDsgList, FExprList, FTotalList and FDBList, hold the rows behind
 * the grid and the list boxes, and the grid's current row selects a data-source item whose guide
 * and auto DB variables the lookups resolve. Every lookup goes through GetGroupPage and returns
 * null or empty when no page manager is set. ObjectChanged posts DCM_REFRESHVARLISTS, so
 * RefreshLists runs later from the message queue rather than inside the caller.
 */
#include "designer/QorVOpt.h"

#include "designer/PAGEMAN.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/ide/DesignIntf.h"
#include "platform/rtl/Lists.h"

// Binds the resource's component and handler names to members; these names must match those in the
// form resource.
KEM_CLASS_IMPL(TQorDSVariableOptions)
{
#define KEM_FIELD(name) p.Field(#name, &TQorDSVariableOptions::name)
    KEM_FIELD(DataSourcePanel);
    KEM_FIELD(DataSourceListPanel);
    KEM_FIELD(AutoLabel);
    KEM_FIELD(DataSourceLabel);
    KEM_FIELD(LevelLabel);
    KEM_FIELD(DataSourceZoom);
    KEM_FIELD(DataSourceList);
    KEM_FIELD(ExprPanel);
    KEM_FIELD(ExprVarPanel);
    KEM_FIELD(ExprLabel);
    KEM_FIELD(ExprLevelLabel);
    KEM_FIELD(ExprEventLabel);
    KEM_FIELD(ExprTypeLabel);
    KEM_FIELD(ExprZoom);
    KEM_FIELD(ExprVarList);
    KEM_FIELD(totalpanel);
    KEM_FIELD(TotalVarPanel);
    KEM_FIELD(TotalLabel);
    KEM_FIELD(totalLevelLabel);
    KEM_FIELD(TotalVariableLabel);
    KEM_FIELD(TotalZoom);
    KEM_FIELD(TotalVarList);
    KEM_FIELD(DBVarPanel);
    KEM_FIELD(Panel5);
    KEM_FIELD(DBLabel);
    KEM_FIELD(DBSourceLabel);
    KEM_FIELD(DBFieldLabel);
    KEM_FIELD(DBLevelLabel);
    KEM_FIELD(DbVarZoom);
    KEM_FIELD(DBVarList);
    KEM_FIELD(FieldsPanel);
    KEM_FIELD(Panel1);
    KEM_FIELD(FieldZoom);
    KEM_FIELD(flist);
    KEM_FIELD(VarPanel);
    KEM_FIELD(Panel3);
    KEM_FIELD(VarZoom);
    KEM_FIELD(clist);
    KEM_FIELD(ButtonPanel);
    KEM_FIELD(Label1);
    KEM_FIELD(Label2);
    KEM_FIELD(Button1);
    KEM_FIELD(Button2);
    KEM_FIELD(Button3);
    KEM_FIELD(Button4);
    KEM_FIELD(ZOOMIN);
    KEM_FIELD(ZOOMOUT);
    KEM_FIELD(DSListPopup);
    KEM_FIELD(RevertDsgItem);
    KEM_FIELD(DeleteDsgItem);
    KEM_FIELD(AddDsgItem);
    KEM_FIELD(flistpopup);
    KEM_FIELD(flistAdd);
    KEM_FIELD(flistSelectAll);
    KEM_FIELD(clistPopup);
    KEM_FIELD(Delete1);
    KEM_FIELD(SelectAllUnused1);
    KEM_FIELD(SelectAll1);
    KEM_FIELD(ExprListPopup);
    KEM_FIELD(ExprDelete);
    KEM_FIELD(ExprUnused);
    KEM_FIELD(ExprSelectAll);
    KEM_FIELD(ExprAdd);
    KEM_FIELD(String1);
    KEM_FIELD(Float1);
    KEM_FIELD(Integer1);
    KEM_FIELD(Boolean1);
    KEM_FIELD(DateTime1);
    KEM_FIELD(Blob1);
    KEM_FIELD(Memo1);
    KEM_FIELD(Graphic1);
    KEM_FIELD(Currency1);
    KEM_FIELD(TotalListPopup);
    KEM_FIELD(TotalDelete);
    KEM_FIELD(TotalSelectAllUnused);
    KEM_FIELD(TotalSelectAll);
    KEM_FIELD(DBListPopup);
    KEM_FIELD(DBDelete);
    KEM_FIELD(DBSelectUnused);
    KEM_FIELD(DBSelectAll);
    KEM_FIELD(Add1);
#undef KEM_FIELD
#define KEM_METHOD(name) p.Method(#name, &TQorDSVariableOptions::name)
    KEM_METHOD(FormCreate);
    KEM_METHOD(FormDestroy);
    KEM_METHOD(FormShow);
    KEM_METHOD(FormResize);
    KEM_METHOD(DataSourcePanelResize);
    KEM_METHOD(DataSourceZoomClick);
    KEM_METHOD(FieldZoomClick);
    KEM_METHOD(DataSourceListDrawCell);
    KEM_METHOD(flistDrawItem);
    KEM_METHOD(clistDrawItem);
    KEM_METHOD(ExprVarListDrawItem);
    KEM_METHOD(TotalVarListDrawItem);
    KEM_METHOD(DBVarListDrawItem);
    KEM_METHOD(DataSourceListClick);
    KEM_METHOD(DataSourceListMouseUp);
    KEM_METHOD(flistClick);
    KEM_METHOD(clistClick);
    KEM_METHOD(ExprVarListClick);
    KEM_METHOD(TotalVarListClick);
    KEM_METHOD(DBVarListClick);
    KEM_METHOD(flistDragOver);
    KEM_METHOD(flistDragDrop);
    KEM_METHOD(clistDragOver);
    KEM_METHOD(clistDragDrop);
    KEM_METHOD(TotalVarListDragOver);
    KEM_METHOD(TotalVarListDragDrop);
    KEM_METHOD(DBVarListDragOver);
    KEM_METHOD(DBVarListDragDrop);
    KEM_METHOD(DSListPopupPopup);
    KEM_METHOD(flistpopupPopup);
    KEM_METHOD(clistPopupPopup);
    KEM_METHOD(ExprListPopupPopup);
    KEM_METHOD(TotalListPopupPopup);
    KEM_METHOD(DBListPopupPopup);
    KEM_METHOD(RevertDsgItemClick);
    KEM_METHOD(DeleteDsgItemClick);
    KEM_METHOD(AddDsgItemClick);
    KEM_METHOD(flistAddClick);
    KEM_METHOD(SelectAllClick);
    KEM_METHOD(SelectUnusedClick);
    KEM_METHOD(Delete1Click);
    KEM_METHOD(DeleteClick);
    KEM_METHOD(ExprTypeClick);
    KEM_METHOD(Add1Click);
    KEM_METHOD(Button1Click);
    KEM_METHOD(Button2Click);
    KEM_METHOD(Button3Click);
    KEM_METHOD(Button4Click);
#undef KEM_METHOD
}

TQorDSVariableOptions::TQorDSVariableOptions(TComponent* owner) : TForm(owner)
{
    // The refresh handler is installed before the resource is read, so a posted refresh always
    // finds it.
    SetMessageHandler(DCM_REFRESHVARLISTS, [this](TMessage& message) { KemRefreshVarLists(message); });
    // The resource's control classes are registered so the reader can create them by class name.
    RegisterClasses({&TPanel::StaticClass(), &TLabel::StaticClass(), &TListBox::StaticClass(),
        &TStringGrid::StaticClass(), &TSpeedButton::StaticClass(), &TButton::StaticClass(), &TPopupMenu::StaticClass(),
        &TMenuItem::StaticClass()});
    ReadFormResource(this);
    // The controls align only once the form is read: lay them out again with their
    // final sizes.
    FormResize(this);
}

TQorDSVariableOptions::~TQorDSVariableOptions() = default;

void TQorDSVariableOptions::FormCreate(TObject*)
{
    // FormCreate resets every zoom flag, the page manager link and the four item lists, so a form
    // always starts unzoomed and unattached.
    FDataSourceZoomed = FExprZoomed = FTotalZoomed = FDBVarZoomed = false;
    FFieldZoomed = FVarZoomed = false;
    PageManager = nullptr;
    FDsgList.clear();
    FExprList.clear();
    FTotalList.clear();
    FDBList.clear();
    FDSOptionsState = {};
    LoadGlyphResource(*ZOOMIN->Glyph(), QStringLiteral("ZOOMIN"), clBtnFace);
    LoadGlyphResource(*ZOOMOUT->Glyph(), QStringLiteral("ZOOMOUT"), clBtnFace);
    // Screens at least 800 wide get a 700 by 500 client area; narrower ones get 600 by 450.
    if (Screen->Width() >= 800) {
        SetClientWidth(700);
        SetClientHeight(500);
    } else {
        SetClientWidth(600);
        SetClientHeight(450);
    }
    // Above 96 pixels per inch the font drops to size 7 so that the fixed client size still fits.
    if (Screen->PixelsPerInch() > 96)
        Font()->SetSize(7);
    // The zoom handlers run once with no sender to lay out the panels from the flags just reset.
    DataSourceZoomClick(nullptr);
    FieldZoomClick(nullptr);
}

void TQorDSVariableOptions::FormDestroy(TObject*)
{
    FDsgList.clear();
    FExprList.clear();
    FTotalList.clear();
    FDBList.clear();
}

void TQorDSVariableOptions::FormShow(TObject*)
{
    // The click runs after the refresh, so the lists tied to the selected row match the grid as
    // shown.
    RefreshLists();
    DataSourceListClick(DataSourceList);
}

void TQorDSVariableOptions::KemRefreshVarLists(TMessage&) { RefreshLists(); }

// A change only posts a message; each call adds one more refresh to the queue.
void TQorDSVariableOptions::ObjectChanged() { PostMessage(this, DCM_REFRESHVARLISTS, 0, 0); }

// --- lookups ---

TQorGrouppage* TQorDSVariableOptions::GetGroupPage() const { return PageManager ? PageManager->Page() : nullptr; }

bool TQorDSVariableOptions::DsgOk() const
{
    // True only for a grid row that indexes FDsgList; with 3 items, row 3 fails.
    const int row = DataSourceList->Row();
    return !FDsgList.empty() && row >= 0 && row < int(FDsgList.size());
}

QString TQorDSVariableOptions::GetFullDSName() const
{
    // The empty name resolves to no guide in the lookups below.
    return DsgOk() ? FDsgList[size_t(DataSourceList->Row())]->DataSourceName : QString();
}

TDsgItem* TQorDSVariableOptions::CurrentItem() const
{
    return DsgOk() ? FDsgList[size_t(DataSourceList->Row())].get() : nullptr;
}

TQorDataSourceGuide* TQorDSVariableOptions::GetDataSourceGuide(const QString& fullDSName) const
{
    const TQorGrouppage* page = GetGroupPage();
    return page ? page->GetDataSourceGuide(fullDSName) : nullptr;
}

TQorDataSourceGuide* TQorDSVariableOptions::CurrentGuide() const { return GetDataSourceGuide(GetFullDSName()); }

TQorDBVar* TQorDSVariableOptions::GetDbVar(const TQorDataSourceGuide* guide, const QString& fieldName) const
{
    // Only auto data variables match, and only when both the guide's data source and the field
    // name, compared case-sensitively, agree; the first in the page's list wins.
    const TQorGrouppage* page = GetGroupPage();
    if (!guide || !page || !page->VarList())
        return nullptr;
    for (TQorVar* var : *page->VarList())
        if (auto* dbVar = dynamic_cast<TQorDBVar*>(var))
            if (dbVar->Id() == vidAutoDataVar && dbVar->DataSource() == guide->DataSource()
                && dbVar->DataField() == fieldName)
                return dbVar;
    return nullptr;
}

TQorVar* TQorDSVariableOptions::GetVar(const QString& name) const
{
    // Names are compared exactly here, unlike the case-blind property editors.
    const TQorGrouppage* page = GetGroupPage();
    if (!page || !page->VarList())
        return nullptr;
    for (TQorVar* var : *page->VarList())
        if (var->Name() == name)
            return var;
    return nullptr;
}

bool TQorDSVariableOptions::VarUsed(const TQorVar* var) const
{
    const TQorGrouppage* page = GetGroupPage();
    return page && page->VarUsed(var);
}

void TQorDSVariableOptions::SelectComponent(TComponent* component) const
{
    // Without a page manager nothing is selected; a null component selects the group page itself.
    if (!PageManager)
        return;
    ComponentSelect(PageManager->PageDesigner(), component ? component : GetGroupPage());
}

void TQorDSVariableOptions::Modified() const
{
    if (PageManager && PageManager->PageDesigner())
        PageManager->PageDesigner()->Modified();
}

void TQorDSVariableOptions::PageUpdateVarList() const
{
    // Perform handles the message at once, unlike the posted refresh in ObjectChanged.
    if (TQorGrouppage* page = GetGroupPage())
        page->Perform(GPM_UPDATEVARLIST);
}

QString TQorDSVariableOptions::FullNameOf(const TDataSource* source) const
{
    const TQorGrouppage* page = GetGroupPage();
    if (!page || !source)
        return {};
    // FullDSList and FullDSNames are parallel, so the index found in one is checked against the
    // other's count before reading the name; an unknown source gives the empty string.
    const int index = page->FullDSList()->IndexOf(const_cast<TDataSource*>(source));
    return index >= 0 && index < page->FullDSNames()->Count() ? page->FullDSNames()->Strings(index) : QString();
}
