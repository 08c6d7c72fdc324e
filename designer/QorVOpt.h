#pragma once

#include "platform/app/Messages.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Grids.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Geometry.h"

#include <QString>
#include <memory>
#include <vector>

class TButton;
class TDataSource;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TQorDBVar;
class TQorDataSourceGuide;
class TQorGrouppage;
class TQorPageManager;
class TQorVar;
class TSpeedButton;
class TStringList;

// Asks the data control center to rebuild its lists once the current message is done.
inline constexpr unsigned DCM_REFRESHVARLISTS = WM_USER;

// Row records of the data control center's lists; made and freed by the window only.
class TDsgItem {
public:
    bool CreateVariables = false;
    QString DataSourceName;
    QString UpdateLevelName;
    // Where the row's check box was last drawn, in grid client coordinates.
    TRect CheckRect{};
};

class TExprItem {
public:
    QString ExprName;
    QString ExprLevelName;
    QString ExprEventName;
    QString ExprTypeName;
    bool Used = false;
};

class TTotalItem {
public:
    QString TotalName;
    QString TotalLevelName;
    QString TotalVarName;
    bool Used = false;
    bool LevelMatch = false;
};

class TDBItem {
public:
    QString DBName;
    QString DataSourceName;
    QString DataField;
    QString LevelName;
    bool Used = false;
    bool LevelMatch = false;
};

KEM_ENUM(TKemDSOptionsStateItem, dsoUpdatingVars, dsoRefreshLists)
using TKemDSOptionsState = TSet<TKemDSOptionsStateItem>;

// The data control center: one group page's data-source guides and variables in six
// lists, with the page's automatic DB variables kept in line with the guides' datasets.
// Made by the band manager on first use; every page and designer operation goes
// through PageManager.
class TQorDSVariableOptions : public TForm {
    KEM_CLASS(TQorDSVariableOptions, TForm)
public:
    explicit TQorDSVariableOptions(TComponent* owner);
    ~TQorDSVariableOptions() override;

    // Set by the creator right after construction.
    TQorPageManager* PageManager = nullptr;

    // Brings every guide's automatic DB variables in line with its dataset. False when
    // 100 or more fields are missing: the guides that lack variables stop creating
    // them and the window has been shown modally.
    bool UpdateVars();
    void UpdateDSG(TQorDataSourceGuide* guide);
    // A new automatic DB variable for the field, unless the guide has one already.
    void AddDbVar(TQorDataSourceGuide* guide, const QString& fieldName);
    void DeleteVar(TQorVar* var);
    // Posts DCM_REFRESHVARLISTS to the window.
    void ObjectChanged();
    void RefreshLists();
    // The two field lists of the current guide.
    void UpdateCFList();

    // Lookups; each answers none (false, empty) without a band manager or page.
    TQorGrouppage* GetGroupPage() const;
    bool DsgOk() const;
    QString GetFullDSName() const;
    TQorDataSourceGuide* GetDataSourceGuide(const QString& fullDSName) const;
    TQorDBVar* GetDbVar(const TQorDataSourceGuide* guide, const QString& fieldName) const;
    TQorVar* GetVar(const QString& name) const;
    bool VarUsed(const TQorVar* var) const;
    void SelectComponent(TComponent* component) const;
    // The current guide: that of the selected grid row.
    TQorDataSourceGuide* CurrentGuide() const;

    TKemDSOptionsState DSOptionsState() const { return FDSOptionsState; }
    const std::vector<std::unique_ptr<TDsgItem>>& DsgList() const { return FDsgList; }
    const std::vector<std::unique_ptr<TExprItem>>& ExprList() const { return FExprList; }
    const std::vector<std::unique_ptr<TTotalItem>>& TotalList() const { return FTotalList; }
    const std::vector<std::unique_ptr<TDBItem>>& DBList() const { return FDBList; }
    bool DataSourceZoomed() const { return FDataSourceZoomed; }
    bool ExprZoomed() const { return FExprZoomed; }
    bool TotalZoomed() const { return FTotalZoomed; }
    bool DBVarZoomed() const { return FDBVarZoomed; }
    bool FieldZoomed() const { return FFieldZoomed; }
    bool VarZoomed() const { return FVarZoomed; }

    // The form's controls.
    TPanel* DataSourcePanel = nullptr;
    TPanel* DataSourceListPanel = nullptr;
    TLabel* AutoLabel = nullptr;
    TLabel* DataSourceLabel = nullptr;
    TLabel* LevelLabel = nullptr;
    TSpeedButton* DataSourceZoom = nullptr;
    TStringGrid* DataSourceList = nullptr;
    TPanel* ExprPanel = nullptr;
    TPanel* ExprVarPanel = nullptr;
    TLabel* ExprLabel = nullptr;
    TLabel* ExprLevelLabel = nullptr;
    TLabel* ExprEventLabel = nullptr;
    TLabel* ExprTypeLabel = nullptr;
    TSpeedButton* ExprZoom = nullptr;
    TListBox* ExprVarList = nullptr;
    TPanel* totalpanel = nullptr;
    TPanel* TotalVarPanel = nullptr;
    TLabel* TotalLabel = nullptr;
    TLabel* totalLevelLabel = nullptr;
    TLabel* TotalVariableLabel = nullptr;
    TSpeedButton* TotalZoom = nullptr;
    TListBox* TotalVarList = nullptr;
    TPanel* DBVarPanel = nullptr;
    TPanel* Panel5 = nullptr;
    TLabel* DBLabel = nullptr;
    TLabel* DBSourceLabel = nullptr;
    TLabel* DBFieldLabel = nullptr;
    TLabel* DBLevelLabel = nullptr;
    TSpeedButton* DbVarZoom = nullptr;
    TListBox* DBVarList = nullptr;
    TPanel* FieldsPanel = nullptr;
    TPanel* Panel1 = nullptr;
    TSpeedButton* FieldZoom = nullptr;
    TListBox* flist = nullptr;
    TPanel* VarPanel = nullptr;
    TPanel* Panel3 = nullptr;
    TSpeedButton* VarZoom = nullptr;
    TListBox* clist = nullptr;
    TPanel* ButtonPanel = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TSpeedButton* ZOOMIN = nullptr;
    TSpeedButton* ZOOMOUT = nullptr;
    TPopupMenu* DSListPopup = nullptr;
    TMenuItem* RevertDsgItem = nullptr;
    TMenuItem* DeleteDsgItem = nullptr;
    TMenuItem* AddDsgItem = nullptr;
    TPopupMenu* flistpopup = nullptr;
    TMenuItem* flistAdd = nullptr;
    TMenuItem* flistSelectAll = nullptr;
    TPopupMenu* clistPopup = nullptr;
    TMenuItem* Delete1 = nullptr;
    TMenuItem* SelectAllUnused1 = nullptr;
    TMenuItem* SelectAll1 = nullptr;
    TPopupMenu* ExprListPopup = nullptr;
    TMenuItem* ExprDelete = nullptr;
    TMenuItem* ExprUnused = nullptr;
    TMenuItem* ExprSelectAll = nullptr;
    TMenuItem* ExprAdd = nullptr;
    TMenuItem* String1 = nullptr;
    TMenuItem* Float1 = nullptr;
    TMenuItem* Integer1 = nullptr;
    TMenuItem* Boolean1 = nullptr;
    TMenuItem* DateTime1 = nullptr;
    TMenuItem* Blob1 = nullptr;
    TMenuItem* Memo1 = nullptr;
    TMenuItem* Graphic1 = nullptr;
    TMenuItem* Currency1 = nullptr;
    TPopupMenu* TotalListPopup = nullptr;
    TMenuItem* TotalDelete = nullptr;
    TMenuItem* TotalSelectAllUnused = nullptr;
    TMenuItem* TotalSelectAll = nullptr;
    TPopupMenu* DBListPopup = nullptr;
    TMenuItem* DBDelete = nullptr;
    TMenuItem* DBSelectUnused = nullptr;
    TMenuItem* DBSelectAll = nullptr;
    TMenuItem* Add1 = nullptr;

    // Form events, layout and drawing.
    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormShow(TObject* sender);
    void FormResize(TObject* sender);
    void DataSourcePanelResize(TObject* sender);
    void DataSourceZoomClick(TObject* sender);
    void FieldZoomClick(TObject* sender);
    void DataSourceListDrawCell(TObject* sender, int col, int row, TRect rect, TGridDrawState state);
    void flistDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void clistDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void ExprVarListDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void TotalVarListDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void DBVarListDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);

    // Selection.
    void DataSourceListClick(TObject* sender);
    void DataSourceListMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void flistClick(TObject* sender);
    void clistClick(TObject* sender);
    void ExprVarListClick(TObject* sender);
    void TotalVarListClick(TObject* sender);
    void DBVarListClick(TObject* sender);
    // Clears the selection of every variable and field list but sender.
    void UnSelectStuff(TObject* sender);

    // Drag and drop.
    void flistDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void flistDragDrop(TObject* sender, TObject* source, int x, int y);
    void clistDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void clistDragDrop(TObject* sender, TObject* source, int x, int y);
    void TotalVarListDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void TotalVarListDragDrop(TObject* sender, TObject* source, int x, int y);
    void DBVarListDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void DBVarListDragDrop(TObject* sender, TObject* source, int x, int y);

    // Popup menus: enabling, then the actions.
    void DSListPopupPopup(TObject* sender);
    void flistpopupPopup(TObject* sender);
    void clistPopupPopup(TObject* sender);
    void ExprListPopupPopup(TObject* sender);
    void TotalListPopupPopup(TObject* sender);
    void DBListPopupPopup(TObject* sender);
    void RevertDsgItemClick(TObject* sender);
    void DeleteDsgItemClick(TObject* sender);
    void AddDsgItemClick(TObject* sender);
    void flistAddClick(TObject* sender);
    void SelectAllClick(TObject* sender);
    void SelectUnusedClick(TObject* sender);
    void Delete1Click(TObject* sender);
    void DeleteClick(TObject* sender);
    void ExprTypeClick(TObject* sender);
    void Add1Click(TObject* sender);

    // Buttons.
    void Button1Click(TObject* sender);
    void Button2Click(TObject* sender);
    void Button3Click(TObject* sender);
    void Button4Click(TObject* sender);

    // The actions behind the gestures and menus.
    void FListDefine();
    void CListDelete();
    void AddTotal(TListBox* box);
    void AddManualDBVar(TListBox* box);
    void DeleteETList(TListBox* box);
    void SelectUnused(TListBox* box);
    void Optimize();

private:
    void KemRefreshVarLists(TMessage& message);
    void UpdateDsgList();
    void UpdateDBVarList();
    void UpdateExprList();
    void UpdateTotalList();
    void ArrangeGuideHeader();
    void Modified() const;
    // The page's variable list rebuilt, as after a change of its data sources.
    void PageUpdateVarList() const;
    // The item of the current guide's row; null for none.
    TDsgItem* CurrentItem() const;
    // The full name under which the page lists source; empty for none.
    QString FullNameOf(const TDataSource* source) const;
    // A new variable of class T owned by the page's owner, named from base and put on
    // the page.
    template <class T>
    T* NewVar(const QString& base) const;
    // The variable lists' mark rules: the used green, the unmatched red.
    void DrawColumns(TListBox* list, TRect rect, TOwnerDrawState state, const std::vector<TRect>& columns,
        const std::vector<QString>& texts, bool used, int unmatchedColumn, const std::vector<TLabel*>& captions);

    std::vector<std::unique_ptr<TDsgItem>> FDsgList;
    std::vector<std::unique_ptr<TExprItem>> FExprList;
    std::vector<std::unique_ptr<TTotalItem>> FTotalList;
    std::vector<std::unique_ptr<TDBItem>> FDBList;
    TKemDSOptionsState FDSOptionsState;
    bool FDataSourceZoomed = false;
    bool FExprZoomed = false;
    bool FTotalZoomed = false;
    bool FDBVarZoomed = false;
    bool FFieldZoomed = false;
    bool FVarZoomed = false;
};

// Fills list with the field names of the guide's dataset; empty without a guide, data
// source or dataset. A dataset that cannot list its fields leaves what it listed, and
// the answer says why (naming the database and its file when that did not open);
// otherwise the answer is empty.
QString FillDsgFieldList(const TQorDataSourceGuide* guide, TStringList& list);
// Fills list with the page's automatic DB variables of the guide's data source, in the
// page's variable order.
void FillDsgVarList(const TQorDataSourceGuide* guide, std::vector<TQorDBVar*>& list);
