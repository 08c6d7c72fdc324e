// The band manager of a group page: its band tree, groups and actions.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Geometry.h"
#include "platform/ide/DesignIntf.h"

#include <QString>
#include <vector>

class IDesigner;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TQorBand;
class TQorGroup;
class TQorGrouppage;
class TQorPage;
class TQorDSVariableOptions;

// The band manager of one group page: its band tree, groups and the actions on them.
// Made hidden by the page's component editor, owned by the application object; the
// page frees it. The design surface and the toolbar reach it by window messages.
class TQorPageManager : public TForm {
    KEM_CLASS(TQorPageManager, TForm)
public:
    explicit TQorPageManager(TComponent* owner);

    TQorGrouppage* Page() const { return FPage; }
    void SetPage(TQorGrouppage* value) { FPage = value; }
    // The form designer of the page's form, kept current by the component editor;
    // null once that designer has closed (the manager may outlive it).
    IDesigner* PageDesigner() const { return FPageDesigner.Designer(); }
    void SetPageDesigner(IDesigner* value) { FPageDesigner.SetDesigner(value); }
    // The page's groups in the order of the rows of grouplist.
    const std::vector<TQorGroup*>& GroupPosList() const { return FGroupPosList; }

    // The form's controls.
    TPanel* BandPanel = nullptr;
    TPanel* Panel2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* dslabel = nullptr;
    TListBox* BandList = nullptr;
    TPanel* GroupPanel = nullptr;
    TPanel* Panel5 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* GroupLabel = nullptr;
    TLabel* VariableLabel = nullptr;
    TLabel* EventLabel = nullptr;
    TListBox* grouplist = nullptr;
    TPopupMenu* GroupListPopup = nullptr;
    TMenuItem* GroupAdd = nullptr;
    TMenuItem* GroupDelete = nullptr;
    TMenuItem* MoveUp = nullptr;
    TMenuItem* MoveDown = nullptr;
    TPopupMenu* BandListPopup = nullptr;
    TMenuItem* MoveUp1 = nullptr;
    TMenuItem* MoveDown1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* AddSubBand1 = nullptr;
    TMenuItem* Above1 = nullptr;
    TMenuItem* Below1 = nullptr;
    TMenuItem* AddDataBand1 = nullptr;
    TMenuItem* AddHeadFoot1 = nullptr;
    TMenuItem* DataHeader1 = nullptr;
    TMenuItem* DataFooter1 = nullptr;
    TMenuItem* AddOverlay1 = nullptr;
    TMenuItem* PrintFirst1 = nullptr;
    TMenuItem* PrintLast1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* Delete1 = nullptr;

    // Message handlers (PM_UPDATEFORM, PM_SETDATALISTS, PM_SELECTGROUPPAGE).
    void UpdateForm();
    // Appends the data sources the form designer can use to the page's FullDSNames and
    // FullDSList, leaving out those on another instance of an ancestor form.
    void SetDataLists();
    void SelectGroupPage();
    // PM_DATACONTROL, PM_DATAUPDATEVARS, PM_VARCHANGED: the data control center made on
    // first use, its variables synchronised (and the window shown), or told of a change.
    void DoDataControl();
    void DataUpdateVars();
    void VarChanged();
    // Asks the data control center, when there is one, to rebuild its lists.
    void RefreshVars();
    TQorDSVariableOptions* DataControl() const { return FDataControl; }
    // PM_RUNOVERVIEW and PM_RUNDIAGNOSTIC: the page's overview and diagnostic reports,
    // each on a form of its own that is freed when its run ends.
    void RunOverReport();
    void RunDiagReport();

    // Refill grouplist and GroupPosList from the page, then the band tree; each returns
    // at once while it runs already.
    void UpdateLists();
    void UpdateOutline();
    // The selected rows; -1 for none.
    int BandIndex() const;
    int GroupIndex() const;
    // The band of the selected row of the band tree; null for none.
    TQorBand* SelectedBand() const;
    // Whether the page's first guide of source binds it to the band's update level.
    bool IsSameLevel(const TComponent* source, const TQorBand* band) const;

    // Event handlers of the form and its controls.
    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormShow(TObject* sender);
    void BandListClick(TObject* sender);
    void BandListDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void BandListDragDrop(TObject* sender, TObject* source, int x, int y);
    void BandListDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);
    void grouplistClick(TObject* sender);
    void grouplistDrawItem(TWinControl* control, int index, TRect rect, TOwnerDrawState state);

    // The band menu: enabling, then the actions.
    void BandListPopupPopup(TObject* sender);
    void MoveUp1Click(TObject* sender);
    void addbandClick(TObject* sender);
    void subdataaddClick(TObject* sender);
    void addheadfootbandClick(TObject* sender);
    void AddOverLayClick(TObject* sender);
    void btnDeleteClick(TObject* sender);
    // The group menu.
    void GroupListPopupPopup(TObject* sender);
    void GroupAddClick(TObject* sender);
    void GroupDeleteClick(TObject* sender);
    void MoveUpClick(TObject* sender);
    void MoveDownClick(TObject* sender);

    void Notification(TComponent* component, TOperation operation) override;

    // Whether the band tree lets b be dragged onto t.
    bool ValidMove(const TQorBand* b, const TQorBand* t) const;

private:
    void Modified() const;
    // OrderBands then ArrangeBands of the page.
    void Rearrange() const;
    // The band tree refilled, with band's row selected and band the IDE's selection.
    void ShowNewBand(TQorBand* band);
    // A new update level of the page for band, named after it.
    void AddLevel(TQorBand* band, bool isHeader);
    void AddDataLists(const QString& name);
    // Drops band's attached bands of one kind, each with its own cascade.
    void DeleteSubBands(const TQorBand* owner);
    void DeleteSubDataBands(const TQorBand* owner);
    void DeleteHeadFootBands(const TQorBand* owner);
    void DeleteBand(TQorBand* band);
    void MoveBand(TQorBand* band, bool up);
    void MoveGroup(int delta);
    // The rows of the band tree, top to bottom.
    std::vector<TQorBand*> Rows() const;
    void CreateDataControl();

    TQorGrouppage* FPage = nullptr;
    std::vector<TQorGroup*> FGroupPosList;
    TDesignerWatch FPageDesigner;
    TQorDSVariableOptions* FDataControl = nullptr;
    bool InDataControl = false;
    bool InUpdateLists = false;
    bool InUpdateOutline = false;
};

// Makes component the form designer's selection (nothing without a designer).
void ComponentSelect(IDesigner* designer, TComponent* component);
// The name of the handler of the published method property of obj called exactly
// propertyName (case counts); empty when there is no such property or no handler.
QString KemGetMethodValue(const TObject* obj, const QString& propertyName, IDesigner* designer);
// Reverts every published property of obj to its ancestor's value, in property order.
void KemRevertToAncestor(TPersistent* obj, IDesigner* designer);

// The band tree, shared by the band manager and the overview report. Rows are the
// page's bands in band order. The owner of a band is its Band; a group band is the
// header or footer of a group (of the last such group of the page's Groups).
TQorGroup* QorBandGroup(const TQorPage* page, const TQorBand* band);
// The colour of band's row: green for group bands and data headers, blue for plain bands,
// maroon for sub-data bands, black for the rest.
TColor QorBandRowColour(const TQorPage* page, const TQorBand* band);
// The indentation step count of band in the tree.
int QorBandDepth(const TQorPage* page, const TQorBand* band);
// Whether band is the first (last) row of its family: the bands of its owner and
// the owner itself.
bool QorFirstInFamily(const std::vector<TQorBand*>& rows, const TQorBand* band);
bool QorLastInFamily(const std::vector<TQorBand*>& rows, const TQorBand* band);

// One line of the tree, drawn from (X1, Y1) to (X2, Y2) as by MoveTo and LineTo.
struct TQorTreeSegment {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    bool operator==(const TQorTreeSegment&) const = default;
};

// The connector lines of the row of rows[row] drawn in rect: its tick, its link to its
// siblings and the trunks of its ancestors that pass the row. itemHeight is the height
// of one row.
std::vector<TQorTreeSegment> QorBandTreeSegments(
    const TQorPage* page, const std::vector<TQorBand*>& rows, int row, const TRect& rect, int itemHeight);
