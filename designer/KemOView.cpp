/*
 * Fills the variables of a report that documents the page GP, with one master record for each of
 * GP's bands. ReportPageDataStart and ReportPageDataSkip step BandSpot through those bands and set
 * Band and ReportGroup. ReportPageAfterDataSkip copies that band's properties into expression
 * variables found by component name, and the print-when handlers read the same Band and
 * ReportGroup. A second loop counts Spot over the same bands for the band list. Var throws when a
 * named variable is missing, so each name used here must exist in the form resource.
 */
#include "designer/KemOView.h"

#include "output/KemUtil.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Exceptions.h"

// Names the fields and handlers so that the form resource binds them by these strings.
KEM_CLASS_IMPL(TKemOverview)
{
    p.Field("QorReport1", &TKemOverview::QorReport1);
    p.Field("LabelsBand", &TKemOverview::LabelsBand);
    p.Method("ReportPageDataStart", &TKemOverview::ReportPageDataStart);
    p.Method("ReportPageDataSkip", &TKemOverview::ReportPageDataSkip);
    p.Method("ReportPageAfterDataSkip", &TKemOverview::ReportPageAfterDataSkip);
    p.Method("GroupsPrintWhen", &TKemOverview::GroupsPrintWhen);
    p.Method("SetupPrintWhen", &TKemOverview::SetupPrintWhen);
    p.Method("LabelsDataStart", &TKemOverview::LabelsDataStart);
    p.Method("LabelsDataSkip", &TKemOverview::LabelsDataSkip);
    p.Method("LabelsAfterDataSkip", &TKemOverview::LabelsAfterDataSkip);
    p.Method("LabelsAfterPrint", &TKemOverview::LabelsAfterPrint);
    p.Method("DetailBandPrintWhen", &TKemOverview::DetailBandPrintWhen);
    p.Method("DetailBandAfterPrint", &TKemOverview::DetailBandAfterPrint);
    p.Method("varlabel11LabelPrintWhen", &TKemOverview::varlabel11LabelPrintWhen);
    p.Method("lblContinuedLabelPrintWhen", &TKemOverview::lblContinuedLabelPrintWhen);
    p.Method("QorCustomLabel1Draw", &TKemOverview::QorCustomLabel1Draw);
    p.Method("BandListDataStart", &TKemOverview::BandListDataStart);
    p.Method("BandListDataSkip", &TKemOverview::BandListDataSkip);
    p.Method("QorReport1BeforePrint", &TKemOverview::QorReport1BeforePrint);
}

namespace {

// The first group of page whose header is band; null when none.
TQorGroup* HeaderGroup(const TQorPage* page, const TQorBand* band)
{
    if (band && page->Groups())
        for (TQorGroup* group : *page->Groups())
            if (group->Header() == band)
                return group;
    return nullptr;
}

} // namespace

TKemOverview::TKemOverview(TComponent* owner) : TForm(owner) { ReadFormResource(this); }

// A missing component, or one of another class, throws, so a misspelt name stops the report
// instead of writing nowhere.
TQorExprVar& TKemOverview::Var(const char* name) const
{
    auto* var = dynamic_cast<TQorExprVar*>(FindComponent(QString::fromLatin1(name)));
    if (!var)
        throw Exception(QStringLiteral("The overview report has no variable %1").arg(QString::fromLatin1(name)));
    return *var;
}

QString TKemOverview::NameOr(const TComponent* component, const QString& none)
{
    return component ? component->Name() : none;
}

TQorBand* TKemOverview::BandAt(int index) const
{
    const TQorList<TQorBand>* bands = GP ? GP->Bands() : nullptr;
    // Null without GP or bands, or for an index outside them: with 3 bands, index 3 gives null.
    return bands && index >= 0 && index < int(bands->size()) ? (*bands)[size_t(index)] : nullptr;
}

TQorLabel* TKemOverview::LabelAt(int index) const
{
    const TQorList<TQorLabel>* labels = Band ? Band->Labels() : nullptr;
    return labels && index >= 0 && index < int(labels->size()) ? (*labels)[size_t(index)] : nullptr;
}

// --- the master records: the documented page's bands ---

void TKemOverview::ReportPageDataStart(TObject* sender)
{
    auto* page = static_cast<TQorPage*>(sender);
    BandSpot = 0;
    // BandCount is taken once here, and later skips compare against it.
    BandCount = GP && GP->Bands() ? int(GP->Bands()->size()) : 0;
    Band = BandAt(0);
    ReportGroup = GP ? HeaderGroup(GP, Band) : nullptr;
    // A page without bands documents nothing.
    page->SetDataIsFinished(!Band);
    // The version is filled even without GP; every other variable needs GP.
    Var("KemVersion").SetAsString(KemVersion());
    if (!GP)
        return;
    Var("ReportDesc").SetAsString(GP->Description());
    Var("ReportOwner").SetAsString(NameOr(GP->Owner(), QString()));
    GetPageSetupVars(GP->PageSetup());
    Var("DetailDataSource").SetAsString(NameOr(GP->DataSource(), QStringLiteral("Empty")));
}

void TKemOverview::ReportPageDataSkip(TObject* sender)
{
    auto* page = static_cast<TQorPage*>(sender);
    ++BandSpot;
    // When the loop ends, Band and ReportGroup keep the last band.
    if (BandSpot >= BandCount) {
        page->SetDataIsFinished(true);
        return;
    }
    Band = BandAt(BandSpot);
    ReportGroup = HeaderGroup(GP, Band);
}

void TKemOverview::ReportPageAfterDataSkip(TQorGrouppage*)
{
    if (!Band)
        return;
    // SubDataSource is written only for sub data bands.
    if (const auto* dataBand = dynamic_cast<const TQorSubDataBand*>(Band))
        Var("SubDataSource").SetAsString(NameOr(dataBand->DataSource(), QStringLiteral("Empty")));
    Var("BandName").SetAsString(Band->Name());
    Var("BandStretch").SetAsBoolean(Band->Stretch());
    Var("BandNewPage").SetAsBoolean(Band->NewPage());
    Var("BandRepeat").SetAsBoolean(Band->NewPageRepeat());
    Var("BandVisible").SetAsBoolean(Band->Visible());
    Var("BandHeight").SetAsInteger(Band->Height());
    Var("BandBorder").SetAsString(EnumName(Band->BorderType()));
    Var("BandColor").SetAsString(ColorToString(Band->Color()));
    // Without a group, only GroupName is cleared.
    if (ReportGroup) {
        Var("GroupName").SetAsString(ReportGroup->Name());
        Var("GroupVarName").SetAsString(NameOr(ReportGroup->Variable(), QStringLiteral("Not assigned")));
    } else {
        Var("GroupName").SetAsString(QString());
    }
}

// The group band prints only for a band that heads a group.
void TKemOverview::GroupsPrintWhen(TQorBand*, bool& printBand) { printBand = ReportGroup != nullptr; }

void TKemOverview::SetupPrintWhen(TQorBand*, bool& printBand)
{
    auto* page = dynamic_cast<TQorVar*>(FindComponent(QStringLiteral("svarPage")));
    // A missing svarPage counts as not 1, so the band is left out.
    printBand = page && page->AsInteger() == 1;
}

// Repeated on a new page only above label rows of its band still to come: a page that
// gets no more than the record's label count needs no continued head.
void TKemOverview::DetailBandPrintWhen(TQorBand* band, bool& printBand)
{
    printBand = !band->Continued() || !LabelsBand->DataIsFinished();
}

// LabelsBand goes back to white after each detail band prints.
void TKemOverview::DetailBandAfterPrint(TQorBand*) { LabelsBand->SetColor(clWhite); }

void TKemOverview::varlabel11LabelPrintWhen(TQorLabel*, bool& printLabel)
{
    // Prints only when the current band is a sub data band; a null Band fails the cast.
    printLabel = dynamic_cast<const TQorSubDataBand*>(Band) != nullptr;
}

void TKemOverview::lblContinuedLabelPrintWhen(TQorLabel* label, bool& printLabel)
{
    // Prints only on a continued band, and a label with no band does not print.
    printLabel = label->Band() && label->Band()->Continued();
}

void TKemOverview::QorReport1BeforePrint(TQorReport*) {}

// --- the band tree ---

void TKemOverview::BandListDataStart(TObject* sender)
{
    // The list starts unfinished so that it gets its first record, and Spot counts records from 0.
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(false);
    Spot = 0;
}

void TKemOverview::BandListDataSkip(TObject* sender)
{
    ++Spot;
    // The count is read again from GP on each skip, not taken from BandCount.
    const int count = GP && GP->Bands() ? int(GP->Bands()->size()) : 0;
    if (Spot >= count)
        static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(true);
}

// Draws through DrawBand in the label's rectangle; the label itself is not passed on.
void TKemOverview::QorCustomLabel1Draw(TQorLabel*, TObject* canvas, TRect rect) { DrawBand(canvas, rect); }
