#pragma once

#include "designer/QorVOpt.h"
#include "platform/controls/Forms.h"

#include <memory>
#include <vector>

class TQorBand;
class TQorDBVar;
class TQorExprVar;
class TQorLabel;
class TQorPage;
class TQorReport;
class TQorSubDataBand;
class TQorTextLabel;
class TStringList;

// The data control center's printed summary: a report template of its own (form
// resource TQORVREPFORM) without datasets, whose sub-data bands walk the documented
// page's guides and copies of the center's variable rows. Never shown; made and freed
// by RunVReport.
class TQORVREPForm : public TForm {
    KEM_CLASS(TQORVREPForm, TForm)
public:
    explicit TQORVREPForm(TComponent* owner);
    ~TQORVREPForm() override;

    // The template's report and the labels RunVReport fills in.
    TQorReport* QORVRpt = nullptr;
    TQorTextLabel* lbForm = nullptr;
    TQorTextLabel* lbRep = nullptr;
    TQorTextLabel* lbPage = nullptr;
    TQorTextLabel* lbUnused = nullptr;
    TQorTextLabel* DsgTitle = nullptr;
    TQorTextLabel* TotalTitle = nullptr;
    TQorTextLabel* ExprTitle = nullptr;
    TQorTextLabel* DBTitle = nullptr;

    // Handlers bound by name from the template.
    void DataDataStart(TObject* sender);
    void DataDataSkip(TObject* sender);
    void DataAfterDataSkip(TQorSubDataBand* sender);
    void Data1DataStart(TObject* sender);
    void Data1DataSkip(TObject* sender);
    void Data1AfterDataSkip(TQorSubDataBand* sender);
    void Data2DataStart(TObject* sender);
    void Data2DataSkip(TObject* sender);
    void Data2AfterDataSkip(TQorSubDataBand* sender);
    void Data3DataStart(TObject* sender);
    void Data3DataSkip(TObject* sender);
    void Data3AfterDataSkip(TQorSubDataBand* sender);
    void Data4DataStart(TObject* sender);
    void Data4DataSkip(TObject* sender);
    void Data4AfterDataSkip(TQorSubDataBand* sender);
    void Data3Sub1PrintWhen(TQorBand* band, bool& printBand);
    void Qorvarlabel11LabelPrintWhen(TQorLabel* label, bool& printLabel);
    void lbUnusedBeforePrint(TQorLabel* label);

    // Prints the band's labels, which take its font, in bold or in the normal style.
    void SetBandBold(TQorBand* band, bool setBold);

private:
    friend void RunVReport(TQorPage* page, const std::vector<std::unique_ptr<TDsgItem>>& dsgList,
        const std::vector<std::unique_ptr<TExprItem>>& exprList,
        const std::vector<std::unique_ptr<TTotalItem>>& totalList, const std::vector<std::unique_ptr<TDBItem>>& dbList);

    // The template's expression variable of that name; a template without it is broken.
    TQorExprVar& Var(const char* name) const;
    // The guide at index of the page's guide list; null past its end or without one.
    TQorDataSourceGuide* GuideAt(int index) const;
    int GuideCount() const;

    TQorPage* pg = nullptr;
    // Copies of the center's rows: the run never reads the center's own items.
    std::vector<TDsgItem> dsglist;
    std::vector<TExprItem> exprList;
    std::vector<TTotalItem> totallist;
    std::vector<TDBItem> dblist;
    std::vector<TQorDBVar*> dsgvarlist;
    std::unique_ptr<TStringList> UnusedFieldList;
    int dsgSpot = 0;
    int DataSpot = 0;
};

// Prints the summary of page and the data control center's four row lists: the user
// picks print or preview in the destination dialog. The lists are copied first.
void RunVReport(TQorPage* page, const std::vector<std::unique_ptr<TDsgItem>>& dsgList,
    const std::vector<std::unique_ptr<TExprItem>>& exprList, const std::vector<std::unique_ptr<TTotalItem>>& totalList,
    const std::vector<std::unique_ptr<TDBItem>>& dbList);
