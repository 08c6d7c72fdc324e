// The window that drops labels for a page's variables onto a band.
#pragma once

#include "platform/controls/Forms.h"
#include "platform/ide/DesignIntf.h"
#include "report/QorData.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TComboBox;
class TListBox;
class TPanel;
class TQorBand;
class TQorLabel;
class TQorPage;
class TQorVar;
class TSpeedButton;
class TStringList;
class TMyField;

KEM_ENUM(TQorDropStyle, dropVertDiffBand, dropVertLeft, dropVertAbove, dropHorzDiffBand, dropHorzLeft, dropHorzAbove)

// The floating window that drops labels for a page's variables onto a band: one value
// label per selected variable (in the order the rows were selected), optional caption
// labels and dividers, laid out from the drop point. Owned by the application object;
// the labels it makes belong to the designed form.
class TKemDropLabels : public TForm {
    KEM_CLASS(TKemDropLabels, TForm)
public:
    explicit TKemDropLabels(TComponent* owner);
    ~TKemDropLabels() override;

    // The page whose variables are listed; watched, so that it reads null once the
    // page is freed.
    TQorPage* Page() const { return FPage; }
    void SetPage(TQorPage* page);

    // Refills the categories from the page and the caption bands from its bands.
    void FillComboBoxes();
    // Makes labels for the selected rows on band, from (x, y) in band coordinates.
    void DropLabels(TQorBand* band, int x, int y);

    // The drag source bands accept: KemVariableList.
    TListBox* SList = nullptr;
    TQorDropStyle Style = dropVertDiffBand;
    bool WrapLine = false;
    // Taken from the page's band manager at every drop; cleared when that designer
    // closes, as the window outlives the designed form.
    TDesignerWatch PageDesigner;

    TPanel* ToolPanel = nullptr;
    TPanel* Panel2 = nullptr;
    TSpeedButton* sbHoriz = nullptr;
    TSpeedButton* sbHorizdiv = nullptr;
    TSpeedButton* sbVert = nullptr;
    TComboBox* VariableSelection = nullptr;
    TPanel* Panel1 = nullptr;
    TSpeedButton* sbTop = nullptr;
    TSpeedButton* sbLeft = nullptr;
    TComboBox* TextBand = nullptr;
    TPanel* UndoPanel = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TListBox* KemVariableList = nullptr;

    // Handlers the form resource binds.
    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void VariableSelectionChange(TObject* sender);
    void KemVariableListClick(TObject* sender);
    // Undo of the last drop.
    void SpeedButton1Click(TObject* sender);
    // One column more, one column less.
    void SpeedButton2Click(TObject* sender);
    void SpeedButton3Click(TObject* sender);
    // For menus of the application's own: close, and stay on top for a menu item.
    void Button1Click(TObject* sender);
    void Hide1Click(TObject* sender);
    void Stayontop1Click(TObject* sender);

    void Notification(TComponent* component, TOperation operation) override;

protected:
    void FillAll();
    void FillExpr();
    void FillTotal();
    void FillSystem();
    void FillDB();
    void FillAutoDB();
    // The caption band chosen in TextBand; null for "No Text Label".
    TQorBand* GetTextBand() const;

    void CreateLabels();
    TQorLabel* CreateVarLabel(TQorVar* var, TQorBand* band);
    TQorLabel* CreateLabel(TQorVar* var, TQorDataTypes dataType);
    void FormatTextLabel(TQorLabel* label, TQorVar* var);
    void FormatVarLabel(TQorLabel* label, TQorVar* var, TQorDataTypes dataType);
    void FormatLabelHW(TQorLabel* label, TQorVar* var, const TMyField* view);

    // Answers whether the labels were wrapped onto further rows.
    bool ArrangeLabels();
    void HorzNoText(bool wrap);
    // Lays caption and value labels out in rows from the drop point: need gives the width a
    // pair takes (a row wraps before it passes the page width), place puts a pair at x, y
    // and answers its bottom and the x of the next pair.
    using TRowWidth = std::function<int(TQorLabel* value, TQorLabel* caption)>;
    using TRowPlace = std::function<std::pair<int, int>(TQorLabel* value, TQorLabel* caption, int x, int y)>;
    void HorzRows(bool wrap, const TRowWidth& need, const TRowPlace& place);
    void HorzDiffBand(bool wrap);
    void HorzAbove(bool wrap);
    void HorzLeft(bool wrap);
    void VertNoText();
    void VertDiffBand();
    void VertAbove();
    void VertLeft();
    // The overflow question; answers true when the labels were wrapped.
    bool CheckWidth();
    void ShrinkLabels();
    // Frees the components of list from index from on.
    void DeleteRest(std::vector<TQorLabel*>& list, int from);
    void AdjustBandHeight();
    void CreateDividers();
    void SelectComponents();

private:
    // The horizontal arranger of the last drop's layout.
    void ArrangeHorz(bool wrap);
    // A label made by a drop: named from its class, parented to band, watched.
    void Place(TQorLabel* label, TQorBand* band);
    void Forget(TComponent* component);
    // A listed variable is freed: its row goes.
    void ForgetRow(const TComponent* component);
    void AddRow(const QString& text, TQorVar* var);
    template <class F>
    void ListVars(const std::vector<TQorVar*>* vars, F&& take);
    // The pixels per inch sizes are taken at: the window's.
    int PPI() const;

    TQorPage* FPage = nullptr;
    std::unique_ptr<TStringList> SelectedList;
    std::vector<TQorLabel*> VarLabelList;
    std::vector<TQorLabel*> TextLabelList;
    std::vector<TQorLabel*> VarDivList;
    std::vector<TQorLabel*> TextDivList;
    TQorBand* VarLabelBand = nullptr;
    TQorBand* TextLabelBand = nullptr;
    bool DropHorz = false;
    bool TextAbove = false;
    bool Dividers = false;
    int xDrop = 0;
    int yDrop = 0;
};
