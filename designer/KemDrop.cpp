// The drop window: its lists, buttons and the drop onto a band.
#include "designer/KemDrop.h"

#include "designer/PAGEMAN.h"
#include "designer/QorVOpt.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorUtil.h"
#include "report/QorVar.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/ide/DesignIntf.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

#include <algorithm>

namespace {

// Between the window's caption and why the data source chosen gives no fields.
const QString NoFields = QStringLiteral(" - no fields: ");

// The glyph of each speed button, by the button's field name.
const struct {
    // Holds a pointer to a member, so one loop in FormCreate can reach whichever button the form
    // resource bound to each field.
    TSpeedButton* TKemDropLabels::*Button;
    const char* Glyph;
} SpeedGlyphs[] = {
    {&TKemDropLabels::sbHoriz, "KEMDROPHORIZ"},
    {&TKemDropLabels::sbHorizdiv, "KEMDROPHORIZDIV"},
    {&TKemDropLabels::sbVert, "KEMDROPVERT"},
    {&TKemDropLabels::sbTop, "KEMDROPTOP"},
    {&TKemDropLabels::sbLeft, "KEMDROPLEFT"},
    {&TKemDropLabels::SpeedButton1, "KEMDROPUNDO"},
    {&TKemDropLabels::SpeedButton2, "KEMDROPMORE"},
    {&TKemDropLabels::SpeedButton3, "KEMDROPLESS"},
};

// Erases every entry that is the same object as component; a list that does not hold it stays
// unchanged.
void RemoveFrom(std::vector<TQorLabel*>& list, const TComponent* component)
{
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

} // namespace

// The form resource binds controls and event handlers by these names, so each name must match the
// resource exactly.
KEM_CLASS_IMPL(TKemDropLabels)
{
    p.Field("ToolPanel", &TKemDropLabels::ToolPanel);
    p.Field("Panel2", &TKemDropLabels::Panel2);
    p.Field("sbHoriz", &TKemDropLabels::sbHoriz);
    p.Field("sbHorizdiv", &TKemDropLabels::sbHorizdiv);
    p.Field("sbVert", &TKemDropLabels::sbVert);
    p.Field("VariableSelection", &TKemDropLabels::VariableSelection);
    p.Field("Panel1", &TKemDropLabels::Panel1);
    p.Field("sbTop", &TKemDropLabels::sbTop);
    p.Field("sbLeft", &TKemDropLabels::sbLeft);
    p.Field("TextBand", &TKemDropLabels::TextBand);
    p.Field("UndoPanel", &TKemDropLabels::UndoPanel);
    p.Field("SpeedButton1", &TKemDropLabels::SpeedButton1);
    p.Field("SpeedButton2", &TKemDropLabels::SpeedButton2);
    p.Field("SpeedButton3", &TKemDropLabels::SpeedButton3);
    p.Field("KemVariableList", &TKemDropLabels::KemVariableList);
    p.Method("FormCreate", &TKemDropLabels::FormCreate);
    p.Method("FormDestroy", &TKemDropLabels::FormDestroy);
    p.Method("VariableSelectionChange", &TKemDropLabels::VariableSelectionChange);
    p.Method("KemVariableListClick", &TKemDropLabels::KemVariableListClick);
    p.Method("SpeedButton1Click", &TKemDropLabels::SpeedButton1Click);
    p.Method("SpeedButton2Click", &TKemDropLabels::SpeedButton2Click);
    p.Method("SpeedButton3Click", &TKemDropLabels::SpeedButton3Click);
    p.Method("Button1Click", &TKemDropLabels::Button1Click);
    p.Method("Hide1Click", &TKemDropLabels::Hide1Click);
    p.Method("Stayontop1Click", &TKemDropLabels::Stayontop1Click);
}

TKemDropLabels::TKemDropLabels(TComponent* owner) : TForm(owner)
{
    // The control classes are registered before the resource is read, so that reading it can
    // create those controls.
    RegisterClasses(
        {&TPanel::StaticClass(), &TSpeedButton::StaticClass(), &TComboBox::StaticClass(), &TListBox::StaticClass()});
    ReadFormResource(this);
}

TKemDropLabels::~TKemDropLabels() = default;

void TKemDropLabels::FormCreate(TObject*)
{
    FPage = nullptr;
    // SList is another name for the variable list, and Notification clears both names together.
    SList = KemVariableList;
    // Holds row numbers of KemVariableList as strings, in the order the rows were selected.
    SelectedList = std::make_unique<TStringList>();
    VarLabelList.clear();
    TextLabelList.clear();
    VarDivList.clear();
    TextDivList.clear();
    for (const auto& g : SpeedGlyphs)
        LoadGlyphResource(*(this->*g.Button)->Glyph(), QString::fromLatin1(g.Glyph), clBtnFace);
    // Fits the client width to the right edge of UndoPanel plus 3 pixels, then places the window
    // at the top of the screen, centred across it.
    SetClientWidth(UndoPanel->Left() + UndoPanel->Width() + 3);
    SetTop(0);
    SetLeft((Screen->Width() - Width()) / 2);
}

void TKemDropLabels::FormDestroy(TObject*)
{
    // The labels named in the lists belong to the designed form and stay.
    SelectedList.reset();
    VarLabelList.clear();
    TextLabelList.clear();
    VarDivList.clear();
    TextDivList.clear();
}

void TKemDropLabels::SetPage(TQorPage* page)
{
    // Stops early when the page is unchanged, so the watch is not added a second time.
    if (page == FPage)
        return;
    // The old page must stop notifying this window before the new one is watched.
    if (FPage)
        FPage->RemoveFreeNotification(this);
    FPage = page;
    if (!FPage)
        return;
    FPage->FreeNotification(this);
    // Beside the report, where it hides none of the report's toolbar or bands.
    if (TCustomForm* report = GetParentForm(FPage))
        PlaceBeside(*this, *report);
}

void TKemDropLabels::Notification(TComponent* component, TOperation operation)
{
    TForm::Notification(component, operation);
    if (operation != opRemove)
        return;
    // The window's own controls go before it while it is being freed.
    if (component == KemVariableList)
        KemVariableList = SList = nullptr;
    if (component == VariableSelection)
        VariableSelection = nullptr;
    if (component == TextBand)
        TextBand = nullptr;
    if (component == FPage) {
        // The designed form is going: nothing of the last drop can be undone any more.
        FPage = nullptr;
        // The rows hold the page's variables, and SelectedList holds row numbers, so everything is
        // emptied together with the page.
        for (TStrings* rows : {KemVariableList ? KemVariableList->Items() : nullptr,
                 VariableSelection ? VariableSelection->Items() : nullptr, TextBand ? TextBand->Items() : nullptr}) {
            if (rows)
                rows->Clear();
        }
        if (SelectedList)
            SelectedList->Clear();
        PageDesigner.SetDesigner(nullptr);
    }
    // Runs for every removed component, including the window's own controls; ForgetRow returns at
    // once after the list itself has gone.
    Forget(component);
    ForgetRow(component);
}

void TKemDropLabels::ForgetRow(const TComponent* component)
{
    if (!KemVariableList)
        return;
    TStrings* rows = KemVariableList->Items();
    // Scans backwards so that deleting a row does not skip the one after it. For example, if row 3
    // is deleted, the selection "2","5","3" becomes "2","4".
    for (int row = rows->Count() - 1; row >= 0; --row) {
        if (rows->Objects(row) != component)
            continue;
        rows->Delete(row);
        // The rows below move up: so do their numbers in the selection order.
        for (int i = SelectedList ? SelectedList->Count() - 1 : -1; i >= 0; --i) {
            const int selected = StrToInt(SelectedList->Strings(i));
            if (selected == row)
                SelectedList->Delete(i);
            else if (selected > row)
                SelectedList->SetStrings(i, IntToStr(selected - 1));
        }
    }
}

void TKemDropLabels::Forget(TComponent* component)
{
    RemoveFrom(VarLabelList, component);
    RemoveFrom(TextLabelList, component);
    RemoveFrom(VarDivList, component);
    RemoveFrom(TextDivList, component);
    // The band watches set up by DropLabels are cleared as well, so a freed band is never
    // dereferenced.
    if (component == VarLabelBand)
        VarLabelBand = nullptr;
    if (component == TextLabelBand)
        TextLabelBand = nullptr;
}

int TKemDropLabels::PPI() const { return PixelsPerInch(); }

void TKemDropLabels::FillComboBoxes()
{
    // The old choice is kept by index and restored if it is still in range; otherwise category 0
    // is chosen.
    const int selection = VariableSelection->ItemIndex();
    TStrings* categories = VariableSelection->Items();
    categories->Clear();
    for (const char* name : {"All", "Expression", "Total", "System", "Manual DB"})
        categories->Add(QString::fromLatin1(name));
    // A guide is listed only when its source appears in FullDSList and its index also has a name;
    // FullDSList and FullDSNames run in parallel by index.
    if (FPage && FPage->DataSourceList() && FPage->FullDSList()) {
        for (TQorDataSourceGuide* guide : *FPage->DataSourceList()) {
            const int at = FPage->FullDSList()->IndexOf(guide->DataSource());
            if (guide->DataSource() && at >= 0 && at < FPage->FullDSNames()->Count())
                categories->Add(FPage->FullDSNames()->Strings(at));
        }
    }
    VariableSelection->SetItemIndex(selection >= 0 && selection < categories->Count() ? selection : 0);
    // Refills the variable list for the category that was restored.
    VariableSelectionChange(VariableSelection);

    const int band = TextBand->ItemIndex();
    TStrings* bands = TextBand->Items();
    bands->Clear();
    // Row 0 means no caption band, and GetTextBand treats any index of 0 or less as none; the
    // page's bands follow from row 1 onwards.
    bands->Add(QStringLiteral("No Text Label"));
    if (FPage && FPage->Bands()) {
        for (TQorBand* b : *FPage->Bands())
            bands->Add(b->Name());
    }
    TextBand->SetItemIndex(band >= 0 && band < bands->Count() ? band : 0);
}

void TKemDropLabels::VariableSelectionChange(TObject*)
{
    KemVariableList->Items()->Clear();
    // Removes a reason that FillAutoDB appended earlier: section keeps the text before the first
    // NoFields, and a caption without NoFields stays unchanged.
    SetCaption(Caption().section(NoFields, 0, 0));
    KemVariableList->SetHint(QString());
    // Indices 0 to 4 are the fixed categories added by FillComboBoxes; every higher index is the
    // name of a data source.
    switch (VariableSelection->ItemIndex()) {
    case 0: FillAll(); break;
    case 1: FillExpr(); break;
    case 2: FillTotal(); break;
    case 3: FillSystem(); break;
    case 4: FillDB(); break;
    default: FillAutoDB(); break;
    }
    const int columns = std::max(KemVariableList->Columns(), 1);
    // Uses 13 pixels per row, shared over the columns, plus one spare row: 25 rows in 2 columns
    // give 25*13/2 + 13 = 175. A column count of 0 counts as 1.
    KemVariableList->SetHeight(KemVariableList->Items()->Count() * 13 / columns + 13);
}

void TKemDropLabels::AddRow(const QString& text, TQorVar* var)
{
    // The variable is stored with its row so that ForgetRow can find it; the free notification
    // removes the row once the variable is freed.
    KemVariableList->Items()->AddObject(text, var);
    var->FreeNotification(this);
}

template <class F>
void TKemDropLabels::ListVars(const std::vector<TQorVar*>* vars, F&& take)
{
    // A page without the list lists nothing.
    if (!FPage || !vars)
        return;
    for (TQorVar* var : *vars) {
        if (take(var))
            AddRow(var->Name(), var);
    }
}

void TKemDropLabels::FillAll()
{
    if (FPage)
        ListVars(FPage->VarList(), [](TQorVar*) { return true; });
}

void TKemDropLabels::FillExpr()
{
    if (FPage)
        ListVars(FPage->VarList(), [](TQorVar* v) { return v->Id() == vidExprVar; });
}

void TKemDropLabels::FillTotal()
{
    if (FPage)
        ListVars(FPage->TotalVars(), [](TQorVar*) { return true; });
}

void TKemDropLabels::FillSystem()
{
    // The system category shows only date/time and page variables.
    if (FPage)
        ListVars(FPage->VarList(), [](TQorVar* v) { return v->Id() == vidDateTimeVar || v->Id() == vidPageVar; });
}

void TKemDropLabels::FillDB()
{
    if (FPage) {
        // Lists database variables other than the per-field automatic ones, which appear under
        // their own data source category instead.
        ListVars(FPage->VarList(),
            [](TQorVar* v) { return dynamic_cast<TQorDBVar*>(v) && v->Id() != vidAutoDataVar && !v->AutoVar(); });
    }
}

void TKemDropLabels::FillAutoDB()
{
    const int index = VariableSelection->ItemIndex();
    if (!FPage || index < 0 || !FPage->VarList() || !FPage->FullDSList())
        return;
    const QString text = VariableSelection->Items()->Strings(index);
    TStringList* names = FPage->FullDSNames();
    int at = -1;
    // The first name that matches without regard to case wins.
    for (int i = 0; i < names->Count() && at < 0; ++i) {
        if (SameText(names->Strings(i), text))
            at = i;
    }
    // The name's index is also used in FullDSList, so it must be in range there too.
    if (at < 0 || at >= FPage->FullDSList()->Count())
        return;
    const void* source = FPage->FullDSList()->Items(at);
    for (TQorVar* var : *FPage->VarList()) {
        auto* db = dynamic_cast<TQorDBVar*>(var);
        if (db && var->Id() == vidAutoDataVar && db->DataSource() == source)
            AddRow(db->DataField(), var);
    }
    // No variables because the data source gives no fields: the caption says why.
    if (KemVariableList->Items()->Count() > 0 || !FPage->DataSourceList())
        return;
    for (const TQorDataSourceGuide* guide : *FPage->DataSourceList()) {
        // Only the reason returned is used; each guide of this source that gives one appends it to
        // the caption and sets it as the hint.
        TStringList fields;
        if (guide->DataSource() != source)
            continue;
        if (const QString why = FillDsgFieldList(guide, fields); !why.isEmpty()) {
            SetCaption(Caption() + NoFields + why);
            KemVariableList->SetHint(why);
        }
    }
}

TQorBand* TKemDropLabels::GetTextBand() const
{
    const int index = TextBand->ItemIndex();
    if (index <= 0 || !FPage || !FPage->Bands())
        return nullptr;
    // Looked up by name, so the first band with that name wins; a band renamed since the list was
    // filled yields null.
    const QString name = TextBand->Items()->Strings(index);
    for (TQorBand* band : *FPage->Bands()) {
        if (band->Name() == name)
            return band;
    }
    return nullptr;
}

void TKemDropLabels::KemVariableListClick(TObject*)
{
    const int rows = KemVariableList->Items()->Count();
    // Having no selection resets the order.
    if (KemVariableList->SelCount() == 0) {
        SelectedList->Clear();
        return;
    }
    // Newly selected rows are appended and deselected rows are removed, while kept rows hold their
    // places, so selecting row 4 and then row 1 leaves "4","1".
    for (int i = 0; i < rows; ++i) {
        const QString row = IntToStr(i);
        const int at = SelectedList->IndexOf(row);
        if (KemVariableList->Selected(i) && at < 0)
            SelectedList->Add(row);
        else if (!KemVariableList->Selected(i) && at >= 0)
            SelectedList->Delete(at);
    }
    // Drops row numbers beyond the current row count, such as after the list was refilled with
    // fewer rows.
    for (int i = SelectedList->Count() - 1; i >= 0; --i) {
        if (StrToInt(SelectedList->Strings(i)) >= rows)
            SelectedList->Delete(i);
    }
}

void TKemDropLabels::DropLabels(TQorBand* band, int x, int y)
{
    if (!band || KemVariableList->SelCount() == 0 || !FPage)
        return;
    auto* manager = dynamic_cast<TQorPageManager*>(FPage->PageManager());
    // Prefers the designer of the page's band manager and falls back to the page's own designer.
    PageDesigner.SetDesigner(manager && manager->PageDesigner() ? manager->PageDesigner() : DesignerOf(FPage));
    // The watches on the previous drop's bands are removed before they are replaced, so each band
    // is watched at most once.
    if (VarLabelBand)
        VarLabelBand->RemoveFreeNotification(this);
    if (TextLabelBand)
        TextLabelBand->RemoveFreeNotification(this);
    VarLabelBand = band;
    VarLabelBand->FreeNotification(this);
    TextLabelBand = GetTextBand();
    if (TextLabelBand)
        TextLabelBand->FreeNotification(this);
    // Either horizontal button gives a horizontal drop, but dividers only come with sbHorizdiv;
    // captions go above only when sbTop is down.
    DropHorz = sbHoriz->Down() || sbHorizdiv->Down();
    TextAbove = sbTop->Down();
    Dividers = sbHorizdiv->Down();
    xDrop = x;
    yDrop = y;
    CreateLabels();
    const bool wrapped = ArrangeLabels();
    // Dividers are made only when ArrangeLabels did not wrap the labels onto further rows.
    if (!wrapped)
        CreateDividers();
    SelectComponents();
}

void TKemDropLabels::SelectComponents()
{
    if (!PageDesigner.Designer())
        return;
    auto selection = CreateSelectionList();
    for (TQorLabel* label : VarLabelList)
        selection->Add(label);
    for (TQorLabel* divider : VarDivList)
        selection->Add(divider);
    // Captions and their dividers join the selection only when they share the band of the values.
    if (TextLabelBand && TextLabelBand == VarLabelBand) {
        for (TQorLabel* label : TextLabelList)
            selection->Add(label);
        for (TQorLabel* divider : TextDivList)
            selection->Add(divider);
    }
    PageDesigner.Designer()->SetSelections(*selection);
}

void TKemDropLabels::SpeedButton1Click(TObject*)
{
    if (!FPage || !FPage->Labels())
        return;
    for (auto* list : {&VarLabelList, &TextLabelList, &VarDivList, &TextDivList}) {
        // Freeing a label takes it off the lists through its free notification.
        const std::vector<TQorLabel*> labels = *list;
        for (TQorLabel* label : labels) {
            const auto* pageLabels = FPage->Labels();
            // Only labels still on the page are unparented and freed; the others only leave the
            // list when it is cleared.
            if (pageLabels && std::find(pageLabels->begin(), pageLabels->end(), label) != pageLabels->end()) {
                label->SetParent(nullptr);
                DestroyObject(label);
            }
        }
        list->clear();
    }
}

void TKemDropLabels::SpeedButton2Click(TObject*)
{
    // Adding a column stops at 10 columns.
    if (KemVariableList->Columns() < 10)
        KemVariableList->SetColumns(KemVariableList->Columns() + 1);
}

void TKemDropLabels::SpeedButton3Click(TObject*)
{
    // Removing a column stops at 2, so the list never drops below two columns this way.
    if (KemVariableList->Columns() > 2) {
        KemVariableList->SetColumns(KemVariableList->Columns() - 1);
        SetHint(QStringLiteral("Decreasing the number of columns by one."));
    }
}

void TKemDropLabels::Button1Click(TObject*) { Close(); }

void TKemDropLabels::Hide1Click(TObject*) { Close(); }

void TKemDropLabels::Stayontop1Click(TObject* sender)
{
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (!item)
        return;
    SetFormStyle(FormStyle() == fsStayOnTop ? fsNormal : fsStayOnTop);
    // The check mark is flipped on its own rather than read from the form style, so it follows the
    // item's previous state.
    item->SetChecked(!item->Checked());
}

void TKemDropLabels::Place(TQorLabel* label, TQorBand* band)
{
    // Gives the label a name that is unique for its class before parenting it; the watch lets
    // Forget drop it from the lists once it is freed.
    QorAutoSetComponentName(label, label->ClassName(), true);
    label->SetParent(band);
    label->FreeNotification(this);
}
