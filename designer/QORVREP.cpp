/*
 * Runs the data control center's summary report. Its sub-data bands take their records from
 * in-memory lists, not from datasets: totals, expression variables and DB variables share the
 * DataSpot cursor, and the page's guides use dsgSpot. For each guide, Data3AfterDataSkip fills
 * dsgvarlist and UnusedFieldList; Data4 then walks those variables and removes each used field
 * from UnusedFieldList, and lbUnused prints whatever remains. Each after-skip handler copies the
 * current row into the template's expression variables, which the labels print, and sets the band
 * in bold when the row is used.
 */
#include "designer/QORVREP.h"

#include "report/KemPage.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

// The names are those the form resource and the template use; renaming a member here without
// changing the resource leaves it unbound.
KEM_CLASS_IMPL(TQORVREPForm)
{
    p.Field("QORVRpt", &TQORVREPForm::QORVRpt);
    p.Field("lbForm", &TQORVREPForm::lbForm);
    p.Field("lbRep", &TQORVREPForm::lbRep);
    p.Field("lbPage", &TQORVREPForm::lbPage);
    p.Field("lbUnused", &TQORVREPForm::lbUnused);
    p.Field("DsgTitle", &TQORVREPForm::DsgTitle);
    p.Field("TotalTitle", &TQORVREPForm::TotalTitle);
    p.Field("ExprTitle", &TQORVREPForm::ExprTitle);
    p.Field("DBTitle", &TQORVREPForm::DBTitle);
    p.Method("DataDataStart", &TQORVREPForm::DataDataStart);
    p.Method("DataDataSkip", &TQORVREPForm::DataDataSkip);
    p.Method("DataAfterDataSkip", &TQORVREPForm::DataAfterDataSkip);
    p.Method("Data1DataStart", &TQORVREPForm::Data1DataStart);
    p.Method("Data1DataSkip", &TQORVREPForm::Data1DataSkip);
    p.Method("Data1AfterDataSkip", &TQORVREPForm::Data1AfterDataSkip);
    p.Method("Data2DataStart", &TQORVREPForm::Data2DataStart);
    p.Method("Data2DataSkip", &TQORVREPForm::Data2DataSkip);
    p.Method("Data2AfterDataSkip", &TQORVREPForm::Data2AfterDataSkip);
    p.Method("Data3DataStart", &TQORVREPForm::Data3DataStart);
    p.Method("Data3DataSkip", &TQORVREPForm::Data3DataSkip);
    p.Method("Data3AfterDataSkip", &TQORVREPForm::Data3AfterDataSkip);
    p.Method("Data4DataStart", &TQORVREPForm::Data4DataStart);
    p.Method("Data4DataSkip", &TQORVREPForm::Data4DataSkip);
    p.Method("Data4AfterDataSkip", &TQORVREPForm::Data4AfterDataSkip);
    p.Method("Data3Sub1PrintWhen", &TQORVREPForm::Data3Sub1PrintWhen);
    p.Method("Qorvarlabel11LabelPrintWhen", &TQORVREPForm::Qorvarlabel11LabelPrintWhen);
    p.Method("lbUnusedBeforePrint", &TQORVREPForm::lbUnusedBeforePrint);
}

namespace {

// A list-fed sub-data band: records 0 .. count - 1 at spot.
void StartRecords(TObject* sender, int& spot, size_t count)
{
    // An empty list finishes the band before any record; otherwise records start at index 0.
    spot = 0;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(count == 0);
}

void SkipRecord(TObject* sender, int& spot, size_t count)
{
    ++spot;
    // With count 3, the cursor runs 0, 1, 2; the third skip brings it to 3 and finishes the band.
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(spot >= int(count));
}

// The entry at spot of a copied row list; null past its end.
template <class T>
const T* RowAt(const std::vector<T>& list, int spot)
{
    // Null for a cursor outside the list, so an after-skip call on a finished band writes nothing.
    return spot >= 0 && spot < int(list.size()) ? &list[size_t(spot)] : nullptr;
}

// A guide without a data source or update level prints an empty name.
QString NameOf(const TComponent* component) { return component ? component->Name() : QString(); }

} // namespace

// The string list exists before the body runs; ReadFormResource then sets the fields bound in
// KEM_CLASS_IMPL.
TQORVREPForm::TQORVREPForm(TComponent* owner) : TForm(owner), UnusedFieldList(std::make_unique<TStringList>())
{
    ReadFormResource(this);
}

TQORVREPForm::~TQORVREPForm() = default;

TQorExprVar& TQORVREPForm::Var(const char* name) const
{
    // The component is looked up by name on every call; a missing or wrongly typed one throws an
    // exception that names it, instead of returning null.
    auto* var = dynamic_cast<TQorExprVar*>(FindComponent(QString::fromLatin1(name)));
    if (!var)
        throw Exception(QStringLiteral("The summary report has no variable %1").arg(QString::fromLatin1(name)));
    return *var;
}

// Zero when there is no page or the page has no guide list, so Data3 finishes at once.
int TQORVREPForm::GuideCount() const { return pg && pg->DataSourceList() ? int(pg->DataSourceList()->size()) : 0; }

TQorDataSourceGuide* TQORVREPForm::GuideAt(int index) const
{
    return index >= 0 && index < GuideCount() ? (*pg->DataSourceList())[size_t(index)] : nullptr;
}

void TQORVREPForm::SetBandBold(TQorBand* band, bool setBold)
{
    // The band's own font object is changed in place, so the style carries over to the next record
    // unless it is set again, which each after-skip handler does.
    TFont* font = band->Font();
    TFontStyles style = font->Style();
    if (setBold)
        style.Include(fsBold);
    else
        style.Exclude(fsBold);
    font->SetStyle(style);
}

// --- totals ---

void TQORVREPForm::DataDataStart(TObject* sender) { StartRecords(sender, DataSpot, totallist.size()); }

void TQORVREPForm::DataDataSkip(TObject* sender) { SkipRecord(sender, DataSpot, totallist.size()); }

void TQORVREPForm::DataAfterDataSkip(TQorSubDataBand* sender)
{
    // Copies the total row under the cursor into the template's variables; used totals print in
    // bold.
    const TTotalItem* item = RowAt(totallist, DataSpot);
    if (!item)
        return;
    Var("TotalNameVar").SetAsString(item->TotalName);
    Var("TotalLevelVar").SetAsString(item->TotalLevelName);
    Var("TotalVarNameVar").SetAsString(item->TotalVarName);
    Var("TotalUsedVar").SetAsBoolean(item->Used);
    SetBandBold(sender, item->Used);
    Var("TotalLevelMatchVar").SetAsBoolean(item->LevelMatch);
}

// --- expression variables ---

void TQORVREPForm::Data1DataStart(TObject* sender) { StartRecords(sender, DataSpot, exprList.size()); }

void TQORVREPForm::Data1DataSkip(TObject* sender) { SkipRecord(sender, DataSpot, exprList.size()); }

void TQORVREPForm::Data1AfterDataSkip(TQorSubDataBand* sender)
{
    // As for totals, for the expression-variable rows.
    const TExprItem* item = RowAt(exprList, DataSpot);
    if (!item)
        return;
    Var("ExprNameVar").SetAsString(item->ExprName);
    Var("ExprLevelVar").SetAsString(item->ExprLevelName);
    Var("ExprEventVar").SetAsString(item->ExprEventName);
    Var("ExprTypeVar").SetAsString(item->ExprTypeName);
    Var("ExprUsedVar").SetAsBoolean(item->Used);
    SetBandBold(sender, item->Used);
}

// --- manual DB variables ---

void TQORVREPForm::Data2DataStart(TObject* sender) { StartRecords(sender, DataSpot, dblist.size()); }

void TQORVREPForm::Data2DataSkip(TObject* sender) { SkipRecord(sender, DataSpot, dblist.size()); }

void TQORVREPForm::Data2AfterDataSkip(TQorSubDataBand* sender)
{
    // As for totals, for the DB-variable rows, with the level-match flag written last.
    const TDBItem* item = RowAt(dblist, DataSpot);
    if (!item)
        return;
    Var("DBNameVar").SetAsString(item->DBName);
    Var("DBDataSourceVar").SetAsString(item->DataSourceName);
    Var("DBDataFieldVar").SetAsString(item->DataField);
    Var("DBLevelVar").SetAsString(item->LevelName);
    Var("DBUsedVar").SetAsBoolean(item->Used);
    SetBandBold(sender, item->Used);
    Var("DBLevelMatchVar").SetAsBoolean(item->LevelMatch);
}

// --- the page's guides and the fields of the current one ---

void TQORVREPForm::Data3DataStart(TObject* sender)
{
    // Guides get a cursor of their own because Data4 walks each guide's variables on DataSpot.
    dsgSpot = 0;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(GuideCount() == 0);
}

void TQORVREPForm::Data3DataSkip(TObject* sender)
{
    ++dsgSpot;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(dsgSpot >= GuideCount());
}

void TQORVREPForm::Data3AfterDataSkip(TQorSubDataBand*)
{
    const TQorDataSourceGuide* guide = GuideAt(dsgSpot);
    if (!guide)
        return;
    // NameOf keeps a guide without a data source or update level from faulting.
    Var("DSNameVar").SetAsString(NameOf(guide->DataSource()));
    Var("CreateVarsVar").SetAsBoolean(guide->CreateVariables());
    Var("UpdLevelVar").SetAsString(NameOf(guide->UpdateLevel()));
    // These two calls fill the lists that Data4 walks and that lbUnused prints for this guide.
    FillDsgVarList(guide, dsgvarlist);
    FillDsgFieldList(guide, *UnusedFieldList);
}

void TQORVREPForm::Data4DataStart(TObject* sender) { StartRecords(sender, DataSpot, dsgvarlist.size()); }

void TQORVREPForm::Data4DataSkip(TObject* sender) { SkipRecord(sender, DataSpot, dsgvarlist.size()); }

void TQORVREPForm::Data4AfterDataSkip(TQorSubDataBand* sender)
{
    // dsgvarlist holds pointers rather than copied rows, so the bounds are checked here instead of
    // through RowAt.
    if (DataSpot < 0 || DataSpot >= int(dsgvarlist.size()))
        return;
    const TQorDBVar* var = dsgvarlist[size_t(DataSpot)];
    Var("dsFieldNameVar").SetAsString(var->DataField());
    Var("dsVarNameVar").SetAsString(var->Name());
    // Without a page, every variable counts as unused and prints in the normal style.
    const bool used = pg && pg->VarUsed(var);
    Var("dsVarUsedVar").SetAsBoolean(used);
    SetBandBold(sender, used);
    // A field the dataset no longer lists is printed all the same.
    if (const int at = UnusedFieldList->IndexOf(var->DataField()); at >= 0)
        UnusedFieldList->Delete(at);
}

// This band and label 11 read the same CreateVarsVar, set per guide in Data3AfterDataSkip: the
// band prints only when the guide creates no variables, and the label only when it does.
void TQORVREPForm::Data3Sub1PrintWhen(TQorBand*, bool& printBand) { printBand = !Var("CreateVarsVar").AsBoolean(); }

void TQORVREPForm::Qorvarlabel11LabelPrintWhen(TQorLabel*, bool& printLabel)
{
    printLabel = Var("CreateVarsVar").AsBoolean();
}

void TQORVREPForm::lbUnusedBeforePrint(TQorLabel* label)
{
    // The label is cast to a text label without a check; commas become three spaces, so "A,B"
    // prints as "A   B".
    static_cast<TQorTextLabel*>(label)->SetCaption(
        UnusedFieldList->CommaText().replace(QLatin1Char(','), QStringLiteral("   ")));
}
