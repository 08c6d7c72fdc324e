/*
 * Runs a diagnostic template report over a report's first group page and supplies the template's
 * data events, which turn the checked page into records. DiagProc stores the report and its page
 * in members and starts the template. The template then calls the handlers registered below by
 * name. In each section, DataStart resets its counter (Spot, bl or m), DataSkip advances it and
 * marks its sub-data band finished past the end, and DataFilter decides whether the current
 * position prints, writing any finding into one of the template's named variables. All handlers
 * read RPage, so only a page set by DiagProc is ever checked.
 */
#include "designer/kemdiag.h"

#include "designer/PAGEMAN.h"
#include "output/KemUtil.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"

// Registers the template's report field and each handler under a name, so that reading the form
// resource in the constructor can bind them; these strings have to match the names the resource
// uses.
KEM_CLASS_IMPL(TKemDiagForm)
{
    p.Field("QorReport1", &TKemDiagForm::QorReport1);
    p.Method("ReportPageDataStart", &TKemDiagForm::ReportPageDataStart);
    p.Method("BlankDataStart", &TKemDiagForm::BlankDataStart);
    p.Method("BlankDataSkip", &TKemDiagForm::BlankDataSkip);
    p.Method("BlankDataFilter", &TKemDiagForm::BlankDataFilter);
    p.Method("UpdateDataStart", &TKemDiagForm::UpdateDataStart);
    p.Method("UpdateDataSkip", &TKemDiagForm::UpdateDataSkip);
    p.Method("UpdateDataFilter", &TKemDiagForm::UpdateDataFilter);
    p.Method("BlankLabelsDataStart", &TKemDiagForm::BlankLabelsDataStart);
    p.Method("BlankLabelsDataSkip", &TKemDiagForm::BlankLabelsDataSkip);
    p.Method("BlankLabelsDataFilter", &TKemDiagForm::BlankLabelsDataFilter);
    p.Method("BlankLabelsPrintWhen", &TKemDiagForm::BlankLabelsPrintWhen);
    p.Method("MiscDataStart", &TKemDiagForm::MiscDataStart);
    p.Method("MiscDataSkip", &TKemDiagForm::MiscDataSkip);
    p.Method("MiscDataFilter", &TKemDiagForm::MiscDataFilter);
    p.Method("MiscPrintWhen", &TKemDiagForm::MiscPrintWhen);
    p.Method("blanklabsumGetData", &TKemDiagForm::blanklabsumGetData);
}

TKemDiagForm::TKemDiagForm(TComponent* owner) : TForm(owner) { ReadFormResource(this); }

// Looks the template variable up among the form's components by name; a missing or differently
// typed component throws instead of answering null, so every handler can use the result directly.
TQorExprVar& TKemDiagForm::Var(const char* name) const
{
    auto* var = dynamic_cast<TQorExprVar*>(FindComponent(QString::fromLatin1(name)));
    if (!var)
        throw Exception(QStringLiteral("The diagnostic report has no variable %1").arg(QString::fromLatin1(name)));
    return *var;
}

// Zero when no group page is set or it has no label list, so every label walk stays empty instead
// of dereferencing null.
int TKemDiagForm::LabelCount() const { return RPage && RPage->Labels() ? int(RPage->Labels()->size()) : 0; }

// Answers null for any index outside 0..LabelCount()-1, such as the end position the label
// sections step onto.
TQorLabel* TKemDiagForm::LabelAt(int index) const
{
    return index >= 0 && index < LabelCount() ? (*RPage->Labels())[size_t(index)] : nullptr;
}

void TKemDiagForm::DiagProc(TQorReport* report)
{
    Report = report;
    // A report whose page is not a TQorGrouppage leaves RPage null; the filters then report
    // nothing and the label walks are empty.
    RPage = report ? dynamic_cast<TQorGrouppage*>(report->Page()) : nullptr;
    // Cleared before each run, since the Misc filter and summary read it and only ever set it to
    // true.
    MiscError = false;
    QorReport1->Run();
}

// Linear search of the page's data-source list; the first guide whose data source is source wins,
// and a page without that list answers null.
TQorDataSourceGuide* TKemDiagForm::GetDSG(const TDataSource* source) const
{
    if (RPage && RPage->DataSourceList())
        for (TQorDataSourceGuide* guide : *RPage->DataSourceList())
            if (guide->DataSource() == source)
                return guide;
    return nullptr;
}

// A handler counts as missing when the designer gives an empty method value for it; one missing
// event is enough.
bool TKemDiagForm::MissesDataEvents(const TObject* obj) const
{
    return KemGetMethodValue(obj, QStringLiteral("OnDataSkip"), PageDesigner).isEmpty()
        || KemGetMethodValue(obj, QStringLiteral("OnDataStart"), PageDesigner).isEmpty();
}

// Fills the template's version and owner variables; the owner stays blank when no page or page
// owner is set.
void TKemDiagForm::ReportPageDataStart(TObject* sender)
{
    Var("KemVersion").SetAsString(KemVersion());
    Var("ReportOwner").SetAsString(RPage && RPage->Owner() ? RPage->Owner()->Name() : QString());
    static_cast<TQorPage*>(sender)->SetDataIsFinished(true);
}

// --- "Blank": the data sources of the page and its sub-data bands ---

void TKemDiagForm::BlankDataStart(TObject* sender)
{
    // Position -1 stands for the checked page itself and 0 upward for its sub-data bands; with two
    // sub-data bands the filter sees -1, 0 and 1, and the skip to 2 finishes the band.
    Spot = -1;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(false);
}

void TKemDiagForm::BlankDataSkip(TObject* sender)
{
    ++Spot;
    const int count = RPage && RPage->SubDataBands() ? int(RPage->SubDataBands()->size()) : 0;
    if (Spot >= count)
        static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(true);
}

void TKemDiagForm::BlankDataFilter(TObject*, bool& found)
{
    found = false;
    if (!RPage)
        return;
    // At -1 the page itself is checked; a finding needs both a nil DataSource and at least one
    // missing data event.
    if (Spot == -1) {
        if (!RPage->DataSource() && MissesDataEvents(RPage)) {
            Var("BlankVar")
                .SetAsString(QStringLiteral("The TQorGroupPage, ") + RPage->Name() + QStringLiteral(", has a nil ")
                    + QStringLiteral(
                        "DataSource and one or both of the OnDataStart and OnDataSkip events are not filled in."));
            found = true;
        }
        return;
    }
    // Guards the index against a missing list or a position past its end.
    if (!RPage->SubDataBands() || Spot >= int(RPage->SubDataBands()->size()))
        return;
    const TQorSubDataBand* band = (*RPage->SubDataBands())[size_t(Spot)];
    if (!band->DataSource() && MissesDataEvents(band)) {
        Var("BlankVar")
            .SetAsString(QStringLiteral("The TQorSubDataBand, ") + band->Name() + QStringLiteral(", has a nil ")
                + QStringLiteral(
                    "DataSource and one or both of the OnDataStart and OnDataSkip events are not filled in."));
        found = true;
    }
}

// --- "Update": the update levels of the page's data source and of the labels' variables ---

void TKemDiagForm::UpdateDataStart(TObject* sender)
{
    // Finishes the section before its first record when the page has no labels; otherwise
    // positions run -1 for the page's data source, then 0..count-1 for the labels.
    Spot = -1;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(LabelCount() == 0);
}

void TKemDiagForm::UpdateDataSkip(TObject* sender)
{
    ++Spot;
    if (Spot >= LabelCount())
        static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(true);
}

namespace {

// The variable of a label kind whose level is checked against its band's.
TQorVar* CheckedVariable(const TQorLabel* label)
{
    // The first matching kind answers; labels of any other kind, total-variable labels included,
    // answer null and go on to the total check below.
    if (const auto* var = dynamic_cast<const TQorvarlabel*>(label))
        return var->Variable();
    if (const auto* check = dynamic_cast<const TQorCheckLabel*>(label))
        return check->Variable();
    if (const auto* barCode = dynamic_cast<const TQorBarCodeLabel*>(label))
        return barCode->Variable();
    if (const auto* image = dynamic_cast<const TQorImageLabel*>(label))
        return image->Variable();
    return nullptr;
}

} // namespace

void TKemDiagForm::UpdateDataFilter(TObject*, bool& found)
{
    found = false;
    if (!RPage)
        return;
    if (Spot == -1) {
        // The guide is kept in DSG; when no guide belongs to the page's data source there is
        // nothing to compare and no finding.
        DSG = GetDSG(RPage->DataSource());
        const TQorLevel* detailLevel = RPage->Detail() ? RPage->Detail()->Updatelevel() : nullptr;
        // Levels are compared by pointer identity; a page without a Detail band compares against
        // null, so any guide that has a level gives a finding.
        if (DSG && DSG->UpdateLevel() != detailLevel) {
            Var("UpdateVar")
                .SetAsString(
                    QStringLiteral("The DataSources updatelevel is different than the Detail bands updatelevel"));
            found = true;
        }
        return;
    }
    const TQorLabel* label = LabelAt(Spot);
    if (!label)
        return;
    const TQorBand* band = label->Band();
    const QString bandName = band ? band->Name() : QString();
    if (const TQorVar* var = CheckedVariable(label)) {
        const TQorLevel* bandLevel = band ? band->Updatelevel() : nullptr;
        // A variable updated on a header level is meant to differ from the bands it prints on.
        const bool headerLevel = var->UpdateLevel() && var->UpdateLevel()->IsHeader();
        const bool clockOrPage = dynamic_cast<const TQorDateTimeVar*>(var) || dynamic_cast<const TQorPageVar*>(var);
        // A label without a band compares its variable's level against null; date-time and page
        // variables are exempt, as are header levels.
        if (var->UpdateLevel() != bandLevel && !headerLevel && !clockOrPage) {
            Var("UpdateVar")
                .SetAsString(label->Name() + QStringLiteral("'s variable, ") + var->Name()
                    + QStringLiteral(", has a different UpdateLevel than ") + label->Name()
                    + QStringLiteral("'s parent, ") + bandName);
            found = true;
        }
        return;
    }
    // Only total-variable labels with both a total and a source variable are checked; any other
    // label yields no finding.
    const auto* totalLabel = dynamic_cast<const TQorTotalvarLabel*>(label);
    const TQorTotalvar* total = totalLabel ? totalLabel->TotalVariable() : nullptr;
    const TQorVar* source = total ? total->Variable() : nullptr;
    // Compares the source variable's update level with the total's own, by identity.
    if (source && source->UpdateLevel() != total->UpdateLevel()) {
        Var("UpdateVar")
            .SetAsString(label->Name() + QStringLiteral("'s TotalVariable, ") + total->Name()
                + QStringLiteral(", has a different UpdateLevel than ") + label->Name()
                + QStringLiteral("'s TotalVariable 's variable's UpdateLevel. ") + label->Name()
                + QStringLiteral("'s TotalVariable's variable is ") + source->Name());
        found = true;
    }
}
