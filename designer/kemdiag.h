#pragma once

#include "platform/controls/Forms.h"

#include <QString>

class IDesigner;
class TComponent;
class TDataSource;
class TQorDataSourceGuide;
class TQorExprVar;
class TQorBand;
class TQorGrouppage;
class TQorLabel;
class TQorReport;
class TQorVar;

// The diagnostic report of a report's first group page: a report template of its own
// (form resource TKEMDIAGFORM) whose sub-data bands walk the checked page's sub-data
// bands and labels; each band's filter prints a record only for a finding. The label
// sections print their header and footer also without a finding.
class TKemDiagForm : public TForm {
    KEM_CLASS(TKemDiagForm, TForm)
public:
    explicit TKemDiagForm(TComponent* owner);

    // Reads which event handlers are assigned.
    IDesigner* PageDesigner = nullptr;

    // The template's report.
    TQorReport* QorReport1 = nullptr;

    // Checks report's first group page and runs the template report over it.
    void DiagProc(TQorReport* report);

    // The guide of RPage's data-source list for source; null when none.
    TQorDataSourceGuide* GetDSG(const TDataSource* source) const;

    // Handlers bound by name from the template.
    void ReportPageDataStart(TObject* sender);
    void BlankDataStart(TObject* sender);
    void BlankDataSkip(TObject* sender);
    void BlankDataFilter(TObject* sender, bool& found);
    void UpdateDataStart(TObject* sender);
    void UpdateDataSkip(TObject* sender);
    void UpdateDataFilter(TObject* sender, bool& found);
    void BlankLabelsDataStart(TObject* sender);
    void BlankLabelsDataSkip(TObject* sender);
    void BlankLabelsDataFilter(TObject* sender, bool& found);
    void BlankLabelsPrintWhen(TQorBand* band, bool& print);
    void MiscDataStart(TObject* sender);
    void MiscDataSkip(TObject* sender);
    void MiscDataFilter(TObject* sender, bool& found);
    void MiscPrintWhen(TQorBand* band, bool& print);
    void blanklabsumGetData(TQorVar* var);

private:
    TQorExprVar& Var(const char* name) const;
    int LabelCount() const;
    TQorLabel* LabelAt(int index) const;
    // Whether a label section's walk stands past its last label.
    bool AtSectionEnd(int position) const;
    // Whether obj has no handler for one or both of OnDataStart and OnDataSkip.
    bool MissesDataEvents(const TObject* obj) const;

    TQorReport* Report = nullptr;
    TQorGrouppage* RPage = nullptr;
    int Spot = 0;
    int bl = 0;
    int m = 0;
    TQorDataSourceGuide* DSG = nullptr;
    bool MiscError = false;
    bool BlankLabError = false;
};
