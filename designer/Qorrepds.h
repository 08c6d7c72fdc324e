// The design companion of a report: its toolbar and rulers.
#pragma once

#include "report/QorRep.h"

class TForm;
class TKemDropLabels;
class TQorRuler;
class TQorRulerContainer;
class TSpeedButton;

// The design companion of a report in the design host: a toolbar and two rulers on the
// report's own surface, kept beside the report's first group page. Its buttons and
// rulers are child controls of the report without an owner; the companion frees them.
class TQorReportDesign : public TQorRptDsgn {
    KEM_CLASS(TQorReportDesign, TQorRptDsgn)
public:
    explicit TQorReportDesign(TQorReport* report);
    ~TQorReportDesign() override;

    TQorReport* Report() const { return FRep; }
    TSpeedButton* MinMaxButton() const { return FMinMaxButton; }
    void SetMinMaxButton(TSpeedButton* value) { FMinMaxButton = value; }
    TSpeedButton* PageManButton() const { return FPageManButton; }
    void SetPageManButton(TSpeedButton* value) { FPageManButton = value; }
    TSpeedButton* AutoLabelButton() const { return FAutoLabelButton; }
    void SetAutoLabelButton(TSpeedButton* value) { FAutoLabelButton = value; }
    TSpeedButton* RunButton() const { return FRunButton; }
    void SetRunButton(TSpeedButton* value) { FRunButton = value; }
    TSpeedButton* SelectButton() const { return FSelectButton; }
    void SetSelectButton(TSpeedButton* value) { FSelectButton = value; }
    TSpeedButton* DataButton() const { return FDataButton; }
    void SetDataButton(TSpeedButton* value) { FDataButton = value; }
    TQorRuler* TopRuler() const { return FTopRuler; }
    void SetTopRuler(TQorRuler* value) { FTopRuler = value; }
    TQorRulerContainer* LeftRuler() const { return FLeftRuler; }
    void SetLeftRuler(TQorRulerContainer* value) { FLeftRuler = value; }
    // The label-dropping window; null until one is made.
    TForm* DropForm() const;

    // Puts the rulers beside the page and the large buttons back in their row.
    void RepositionButtons() override;
    // The minimize/maximize button offers what a click on it would do.
    void SetMinMax() override;
    // Has the design host make the page's band manager (hidden) when it has none.
    void CreatePageManager() override;
    // The rulers take the report's resolution and the page's units.
    void RedrawRuler() override;
    // Moves the cross-hairs to x on the top ruler and y on the left ones.
    void RulerXY(int x, int y) override;
    void RulerUpdate() override;
    void RulerInvalid() override;
    // Only the drop window's variable list may be dropped on a band.
    bool QorDropOK(TObject* source) override;
    void QorDroplabels(TObject* source, TObject* band, int x, int y) override;

    // The toolbar's mouse-up handlers.
    void AlignMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void PageManMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void AutoLabelMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void MinMaxMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void RunButtonMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void SelectButtonMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void DataMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ReportMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

private:
    TQorPage* Page() const { return FRep->Page(); }
    void CreateButtons();
    void PlaceRulers(TQorPage* page);
    void PlaceLargeButtons();
    // The page's band manager after CreatePageManager; null without a page or manager.
    TForm* PageManagerForm();

    TSpeedButton* FLeftAlignButton = nullptr;
    TSpeedButton* FCenterAlignButton = nullptr;
    TSpeedButton* FRightAlignButton = nullptr;
    TSpeedButton* FPageCenterButton = nullptr;
    TSpeedButton* FMinMaxButton = nullptr;
    TSpeedButton* FPageManButton = nullptr;
    TSpeedButton* FAutoLabelButton = nullptr;
    TSpeedButton* FRunButton = nullptr;
    TSpeedButton* FSelectButton = nullptr;
    TSpeedButton* FDataButton = nullptr;
    TSpeedButton* FRep1Button = nullptr;
    TSpeedButton* FRep2Button = nullptr;
    TQorRuler* FTopRuler = nullptr;
    TQorRulerContainer* FLeftRuler = nullptr;
    TKemDropLabels* FDropForm = nullptr;
    TQorReport* FRep;
};

// Makes the companion of report and hands it to the report; answers it.
TQorReportDesign* QorRepDesign(TQorReport* report);

// Has every report made from now on in the design host get its companion, for as long
// as the design package stays loaded. Called by the package's Register, once all of the
// package's own initialization has run; later calls change nothing.
void QorrepdsInitialize();
