#pragma once

#include "platform/controls/Forms.h"
#include "platform/graphics/Geometry.h"

#include <QString>

class TQorBand;
class TQorExprVar;
class TQorGroup;
class TQorGrouppage;
class TQorLabel;
class TQorPageSetup;
class TQorReport;
class TQorSubDataBand;

// The overview report of one group page: a report template of its own (form resource
// TKEMOVERVIEW) without a dataset, whose data events walk the documented page's bands
// and their labels and write what they find into the template's expression variables.
class TKemOverview : public TForm {
    KEM_CLASS(TKemOverview, TForm)
public:
    explicit TKemOverview(TComponent* owner);

    // The documented report and group page.
    TQorReport* Report = nullptr;
    TQorGrouppage* GP = nullptr;

    // The template's report and the bands its handlers change.
    TQorReport* QorReport1 = nullptr;
    TQorSubDataBand* LabelsBand = nullptr;

    // Handlers bound by name from the template.
    void ReportPageDataStart(TObject* sender);
    void ReportPageDataSkip(TObject* sender);
    void ReportPageAfterDataSkip(TQorGrouppage* sender);
    void GroupsPrintWhen(TQorBand* band, bool& printBand);
    void SetupPrintWhen(TQorBand* band, bool& printBand);
    void LabelsDataStart(TObject* sender);
    void LabelsDataSkip(TObject* sender);
    void LabelsAfterDataSkip(TQorSubDataBand* sender);
    void LabelsAfterPrint(TQorBand* band);
    void DetailBandPrintWhen(TQorBand* band, bool& printBand);
    void DetailBandAfterPrint(TQorBand* band);
    void varlabel11LabelPrintWhen(TQorLabel* label, bool& printLabel);
    void lblContinuedLabelPrintWhen(TQorLabel* label, bool& printLabel);
    void QorCustomLabel1Draw(TQorLabel* label, TObject* canvas, TRect rect);
    void BandListDataStart(TObject* sender);
    void BandListDataSkip(TObject* sender);
    void QorReport1BeforePrint(TQorReport* report);

    // The band tree row of the band at Spot, drawn on a recording canvas.
    void DrawBand(TObject* canvas, const TRect& rect);
    // The page-setup variables from setup and its preview settings.
    void GetPageSetupVars(const TQorPageSetup* setup);

private:
    // The template's expression variable of that name; a template without it is broken.
    TQorExprVar& Var(const char* name) const;
    // The band at index of GP's bands; null past the list or without one.
    TQorBand* BandAt(int index) const;
    TQorLabel* LabelAt(int index) const;
    // The component's name, or none without one.
    static QString NameOr(const TComponent* component, const QString& none);

    int BandCount = 0;
    int BandSpot = 0;
    TQorBand* Band = nullptr;
    int LabelCount = 0;
    int LabelSpot = 0;
    TQorLabel* BandLabel = nullptr;
    TQorGroup* ReportGroup = nullptr;
    int Spot = 0;
};
