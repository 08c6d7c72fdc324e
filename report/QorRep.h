// The report model: reports, group pages, bands, groups and data-source guides.
#pragma once

#include "output/KemOut.h"
#include "output/KemUtil.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataLink.h"
#include "platform/rtl/DateTime.h"
#include "report/KemPage.h"
#include "report/PSetup.h"
#include "report/QorCtrl.h"
#include "report/QorRegistry.h"
#include "report/QorUtil.h"
#include "report/QorVar.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class TBrush;
class TDataSet;
class TDataSource;
class TKemDataSourceManager;
class TKemPrintFileChoice;
class TKemPrinter;
class TKemViewer;
class TList;
class TPen;
class TQorBand;
class TQorDataHeadBand;
class TQorGroup;
class TQorGrouppage;
class TQorOverlayBand;
class TQorPage;
class TQorReport;
class TQorRtfFile;
class TQorSubBand;
class TQorSubDataBand;
class TQorTextLabel;
class TQorTotalvar;
class TCheckBox;
class TLabel;
class TQorBandHead;
class TStringList;

// Messages between the report engine and the designer.
inline constexpr unsigned GPM_UPDATEVARLIST = WM_USER;
inline constexpr unsigned PM_UPDATEFORM = WM_USER + 1;
inline constexpr unsigned PM_SETDATALISTS = WM_USER + 2;
inline constexpr unsigned RM_CREATEPAGE = WM_USER + 3;
inline constexpr unsigned GPM_ADDBANDS = WM_USER + 4;
inline constexpr unsigned PM_SELECTGROUPPAGE = WM_USER + 5;
inline constexpr unsigned PM_DATACONTROL = WM_USER + 8;
inline constexpr unsigned PM_DATAUPDATEVARS = WM_USER + 9;
inline constexpr unsigned PM_VARCHANGED = WM_USER + 10;
inline constexpr unsigned PM_RUNOVERVIEW = WM_USER + 11;
inline constexpr unsigned PM_RUNDIAGNOSTIC = WM_USER + 12;
inline constexpr unsigned BDM_MODIFYLABEL = WM_USER + 13;
inline constexpr unsigned RM_NOCOPYREPORT = WM_USER + 14;

KEM_ENUM(TQorOutputType, otNormal, otRichText)
KEM_ENUM(TQorStatus, ssBegin, ssEnd, ssPrinting, ssNoWhere, ssGenerating)
KEM_ENUM(TQorDataRange, drAllRecords, drSingleRecord)
KEM_ENUM(TQorPageStateItem, psArrangeBands, psUpdateVarList, psInsertBand)
using TQorPageState = TSet<TQorPageStateItem>;
KEM_ENUM(TQorGroupPageStateItem, gpsPrintHead, gpsPrintPageHead, gpsPrintDetail, gpsPrintPageFoot, gpsPrintFoot,
    gpsPrintRepeats, gpsPrintGroupHead, gpsPrintGroupFoot, gpsPrintOverLays)
using TQorGroupPageState = TSet<TQorGroupPageStateItem>;
KEM_ENUM(TQorBandStateItem, bsPrinting)
using TQorBandState = TSet<TQorBandStateItem>;
KEM_ENUM(TQorVersion, vKEM1_0)

using TQorOnUpdateStatus = TEvent<TQorPage*, TQorStatus>;
using TQorDataFilterEvent = TEvent<TObject*, bool&>;
using TQorReportPrintEvent = TEvent<TQorReport*>;
using TQorBandPrintEvent = TEvent<TQorBand*>;
using TQorPrintWhenEvent = TEvent<TQorBand*, bool&>;
using TQorPromptPrintEvent = TEvent<TQorPage*, bool&>;
using TQorOnNewPage = TEvent<TQorGrouppage*, TObject*, int>;
using TQorPageAfterSkipEvent = TEvent<TQorGrouppage*>;
using TQorOnBeforeNewPage = TEvent<TQorPage*, bool&>;
using TQorBandAfterSkipEvent = TEvent<TQorSubDataBand*>;

using TQorOverrideEvent = std::function<void(TQorPage* page)>;
using TQorOverridePromptEvent = std::function<void(TQorPage* page, bool& result)>;
using TQorDesignCreate = std::function<void(TQorReport* report)>;

// The design companion of a report. Every operation does nothing here; the designer's
// companion overrides them.
class TQorRptDsgn : public TObject {
    KEM_CLASS(TQorRptDsgn, TObject)
public:
    TQorRptDsgn() = default;
    // The report frees its companion while the report's child controls still exist.
    ~TQorRptDsgn() override = default;

    virtual void RepositionButtons() {}
    virtual void SetMinMax() {}
    virtual void CreatePageManager() {}
    virtual void RedrawRuler() {}
    virtual void RulerXY(int, int) {}
    virtual void RulerUpdate() {}
    virtual void RulerInvalid() {}
    virtual bool QorDropOK(TObject*) { return false; }
    virtual void QorDroplabels(TObject*, TObject*, int, int) {}
};

// Set by the designer: makes the companion of a report created inside the design host.
extern TQorDesignCreate QorDesignCreate;
extern TQorOverridePromptEvent CustomPrompt;
extern TQorOverrideEvent CustomStatus;
extern TQorOverrideEvent CustomPreview;

// The report: a hidden scroll box on a form or frame that holds the pages.
class TQorReport : public TScrollBox {
    KEM_CLASS(TQorReport, TScrollBox)
public:
    explicit TQorReport(TComponent* owner);
    ~TQorReport() override;

    TQorRptDsgn* RepDesign() const { return FRepDesign.get(); }
    // The report takes ownership of the companion and frees the one it had.
    void SetRepDesign(TQorRptDsgn* value);
    const TQorList<TQorPage>* Pages() const { return FPages.get(); }
    TQorPage* Page() const { return FPage; }
    void SetPage(TQorPage* value) { FPage = value; }
    bool Prompt() const { return FPrompt; }
    void SetPrompt(bool value) { FPrompt = value; }
    bool AutoRun() const { return FAutoRun; }
    void SetAutoRun(bool value) { FAutoRun = value; }
    int STop() const { return FSTop; }
    void SetSTop(int value) { FSTop = value; }
    int SLeft() const { return FSLeft; }
    void SetSLeft(int value) { FSLeft = value; }
    int SWidth() const { return FSWidth; }
    void SetSWidth(int value) { FSWidth = value; }
    int SHeight() const { return FSHeight; }
    void SetSHeight(int value) { FSHeight = value; }
    int MTop() const { return FMTop; }
    void SetMTop(int value) { FMTop = value; }
    int MLeft() const { return FMLeft; }
    void SetMLeft(int value) { FMLeft = value; }
    TAlign SAlign() const { return FSAlign; }
    void SetSAlign(TAlign value) { FSAlign = value; }
    bool Minimized() const { return FMinimized; }
    void SetMinimized(bool value);
    TQorVersion Version() const { return FVersion; }
    void SetVersion(TQorVersion value) { FVersion = value; }
    bool CancelPrintJob() const { return FCancelPrintJob; }
    void SetCancelPrintJob(bool value) { FCancelPrintJob = value; }
    bool DesignPreview() const { return FDesignPreview; }
    void SetDesignPreview(bool value) { FDesignPreview = value; }
    bool SuppressStatus() const { return FSuppressStatus; }
    void SetSuppressStatus(bool value) { FSuppressStatus = value; }
    bool Printing() const { return FPrinting; }
    void SetPrinting(bool value) { FPrinting = value; }
    const QString& ExceptionText() const { return FExceptionText; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInchR(int value);
    // Whether the report may go without asking (see the destructor's question).
    bool OkDelete() const { return GetAllowDelete(); }

    // The design surface. A designed report that gets a parent posts itself
    // RM_CREATEPAGE, whose handler gives it its first page.
    void QorCreatePage();
    // Adds a page named ReportPage (ReportPage1...) ordered after the report's pages.
    void ToolAddPage(TObject* sender);
    // Refuses a clipboard that holds a copied report: clears it and raises.
    void NoCopyReport();
    // Fits the page into the report and places the companion's buttons.
    void PositionButtons();
    void Redraw();
    void SetParent(TWinControl* parent) override;
    // At design time the report keeps its expanded and its minimized bounds apart.
    void SetBounds(int left, int top, int width, int height) override;
    // Scales at design time only.
    void ChangeScale(int m, int d) override;

    const TQorPromptPrintEvent& OnPromptPrint() const { return FOnPromptPrint; }
    void SetOnPromptPrint(TQorPromptPrintEvent e) { FOnPromptPrint = std::move(e); }
    const TQorReportPrintEvent& OnBeforePrint() const { return FOnBeforePrint; }
    void SetOnBeforePrint(TQorReportPrintEvent e) { FOnBeforePrint = std::move(e); }
    const TQorReportPrintEvent& OnAfterPrint() const { return FOnAfterPrint; }
    void SetOnAfterPrint(TQorReportPrintEvent e) { FOnAfterPrint = std::move(e); }

    void InsertPage(TQorPage* page);
    void RemovePage(TQorPage* page);

    // Runs the report to its end; raises the failure of a run that failed.
    void Run();
    // Stops a run in progress at the page's next check; the pages made so far stay.
    void AbortReport();
    // Called by the page at every status update: runs the message pump once unless
    // SuppressStatus.
    void UpdateStatus(int pageNumber);
    // The steps of a run, called by Run and by each other.
    bool InitReport();
    void ProcessReport();
    void Process();
    void EndReport();
    // The destination question: OnPromptPrint, else CustomPrompt, else the built-in
    // answer (see the definition).
    virtual bool PromptPrint(TQorPage* page);
    bool DoOnPromptPrint(TQorPage* page);
    virtual void BeforePrint();
    virtual void AfterPrint();
    int Pass() const { return FPass; }
    int PassCount() const { return FPassCount; }

    // A designed report deleted on its own asks first; any answer but Yes aborts.
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;
    // At run time an AutoRun report runs once its form has been read.
    void Loaded() override;

protected:
    bool GetAllowDelete() const;
    // Frees the companion first, while the controls it placed on the report still exist.
    void PrepareDestroy() noexcept override;

private:
    // The page hands over the printer's failure text.
    friend class TQorPage;

    // A run the prompt sent to the "PDF file" printer asks for the file to write, unless
    // one is set already; false when the user cancels.
    bool AskPrintFile();
    // Whether the pass about to start shows a status window.
    bool WantsStatus() const;
    void ShowStatus();
    // Frees the built-in status window when a failed pass leaves it open.
    void CloseStatusWindow();
    // Ends the report after a failure while a pass starts or ends, then lets it go on.
    template <class F>
    void EndingOnFailure(F step);

    TObjectPtr<TQorRptDsgn> FRepDesign;
    TQorRegistry<TQorPage> FPages;
    TQorPage* FPage = nullptr;
    bool FPrompt = true;
    bool FAutoRun = false;
    int FSTop = 0;
    int FSLeft = 0;
    int FSWidth = 800;
    int FSHeight = 400;
    int FMTop = 0;
    int FMLeft = 0;
    TAlign FSAlign = alNone;
    bool FMinimized = false;
    TQorVersion FVersion = vKEM1_0;
    TQorPromptPrintEvent FOnPromptPrint;
    bool FCancelPrintJob = false;
    bool FDesignPreview = false;
    TQorReportPrintEvent FOnBeforePrint;
    TQorReportPrintEvent FOnAfterPrint;
    bool FSuppressStatus = false;
    bool FPrinting = false;
    TQorGrouppage* FGroupPage = nullptr;
    bool FSavePrompt = false;
    TObjectPtr<TQorPageSetup> FSaveSetup;
    TObjectPtr<TKemOutput> FPrintTo;
    // The file chosen for this run; forgotten when the run ends.
    std::unique_ptr<TKemPrintFileChoice> FPrintFile;
    TForm* FStatusWin = nullptr;
    int FPassCount = 0;
    int FPass = 0;
    QString FExceptionText;
    bool FKemDestroying = false;
    int FPixelsPerInch = 96;
};

// The report page: a scroll box on a report holding the layout of one report. Its
// parts register with it when their parent is set.
class TQorPage : public TScrollBox {
    KEM_CLASS(TQorPage, TScrollBox)
public:
    explicit TQorPage(TComponent* owner);
    ~TQorPage() override;

    TQorReport* Report() const { return FReport; }
    void SetReport(TQorReport* value) { FReport = value; }

    const TQorList<TQorLabel>* Labels() const { return FLabels.get(); }
    const TQorList<TQorVar>* VarList() const { return FVars.get(); }
    const TQorList<TQorVar>* TotalVars() const { return FTotalVars.get(); }
    const TQorList<TQorBand>* Bands() const { return FBands.get(); }
    // Design time only: the heads in the order of Bands (see TQorBandHead).
    const TQorList<TControl>* BandHeads() const { return FBandHeads.get(); }
    // The head of band; null when it has none.
    TQorBandHead* BandHead(const TQorBand* band) const;
    const TQorList<TQorLevel>* Levels() const { return FLevels.get(); }
    const TQorList<TQorGroup>* Groups() const { return FGroups.get(); }
    const TQorList<TQorSubBand>* SubBands() const { return FSubBands.get(); }
    const TQorList<TQorSubDataBand>* SubDataBands() const { return FSubDataBands.get(); }
    const TQorList<TQorDataHeadBand>* DataHFBands() const { return FDataHFBands.get(); }
    const TQorList<TQorOverlayBand>* OverLayBands() const { return FOverLayBands.get(); }
    const TQorList<TQorDataSourceGuide>* DataSourceList() const { return FDataSourceList.get(); }
    // Whether a label of the page shows var, a total variable totals it or a group breaks on it.
    bool VarUsed(const TQorVar* var) const;

    void InsertLabel(TQorLabel* label);
    void RemoveLabel(TQorLabel* label);
    void InsertVar(TQorVar* var);
    void RemoveVar(TQorVar* var);
    void InsertLevel(TQorLevel* level);
    void RemoveLevel(TQorLevel* level);
    virtual void InsertBand(TQorBand* band);
    virtual void RemoveBand(TQorBand* band);
    virtual void InsertGroup(TQorGroup* group);
    virtual void RemoveGroup(TQorGroup* group);
    void InsertSubBand(TQorSubBand* band);
    void RemoveSubBand(TQorSubBand* band);
    void InsertOverLayBand(TQorOverlayBand* band);
    void RemoveOverLayBand(TQorOverlayBand* band);
    void InsertSubDataBand(TQorSubDataBand* band);
    void RemoveSubDataBand(TQorSubDataBand* band);
    void InsertDataHFBand(TQorDataHeadBand* band);
    void RemoveDataHFBand(TQorDataHeadBand* band);
    void InsertDataSourceGuide(TQorDataSourceGuide* guide);
    void RemoveDataSourceGuide(TQorDataSourceGuide* guide);

    // Puts the bands into print order and numbers groups and attached bands.
    virtual void OrderBands();
    // Frees every group through its safe delete.
    void DeleteAllGroups();
    // Frees the page past its delete guard; a failure keeps the page and is dropped.
    void SafeDelete();
    // The guide of the data source whose full name is name (any case); null when none.
    TQorDataSourceGuide* GetDataSourceGuide(const QString& name) const;

    // The band manager's and the design surface's hooks; they act at design time only.
    void UpdatePageManager();
    void PostUpdateVarlist();
    // Handler of GPM_UPDATEVARLIST.
    void GPUpdateVarList();
    void VarChanged();
    virtual void Redraw();
    // Stacks the bands with their heads at design time.
    virtual void ArrangeBands();
    // Tells the designer of the form holding the page (or its frame) that it changed.
    void DesignerModified();
    // Handler of GPM_ADDBANDS: a new designed page without bands gets the main bands.
    void QORAddBands();
    void AddMainBands();
    // Asks the band manager to refill FullDSList and FullDSNames.
    void UpdateDataLists();
    // Brings the automatic variables and the data-source guides in line with the form.
    virtual void UpdateVarList();
    virtual void AddDataSource(TDataSource* source);
    // Band heads: the arrow's painting, the check boxes' click handlers and which check
    // boxes a kind of band shows.
    virtual void PaintArrow(TObject* sender);
    virtual void FlipVisible(TObject* sender);
    void FlipNewPage(TObject* sender);
    void FlipNewPageRepeat(TObject* sender);
    void FlipStretch(TObject* sender);
    void SetBandLabels(TQorBand* band, TQorBandHead* head);

    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool value) { FAllowDelete = value; }
    bool OkDelete() const { return GetAllowDelete(); }
    bool ClipLabels() const { return FClipLabels; }
    void SetClipLabels(bool value) { FClipLabels = value; }
    const QString& PageName() const { return FPageName; }
    virtual void SetPageName(const QString& value);
    int Order() const { return FOrder; }
    virtual void SetOrder(int value);
    TForm* PageManager() const { return FPageManager; }
    // The page frees its band manager with itself.
    void SetPageManager(TForm* value);
    TQorPageSetup* PageSetup() const { return FPageSetup.get(); }
    void SetPageSetup(const TQorPageSetup* value);
    TDateTime StartDateTime() const { return FStartDateTime; }
    void SetStartDateTime(TDateTime value) { FStartDateTime = value; }
    bool AbortPrinting() const { return FAbortPrinting; }
    void SetAbortPrinting(bool value) { FAbortPrinting = value; }
    TQorPageState PageState() const { return FPageState; }
    void SetPageState(TQorPageState value) { FPageState = value; }
    TQorBorderType BorderType() const { return FBorderType; }
    void SetBorderType(TQorBorderType value) { FBorderType = value; }
    TQorOutputType OutputType() const { return FOutputType; }
    void SetOutputType(TQorOutputType value) { FOutputType = value; }
    float PercentDone() const { return FPercentDone; }
    void SetPercentDone(float value) { FPercentDone = value; }
    bool TwoPass() const { return FTwoPass; }
    void SetTwoPass(bool value) { FTwoPass = value; }
    const QString& KemFileName() const { return FKemFileName; }
    void SetKemFileName(const QString& value) { FKemFileName = value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& value) { FDescription = value; }
    int PageCount() const { return FPageCount; }
    void SetPageCount(int value) { FPageCount = value; }
    bool OmitLastPgFt() const { return FOmitLastPgFt; }
    void SetOmitLastPgFt(bool value) { FOmitLastPgFt = value; }
    TQorDataRange DataRange() const { return FDataRange; }
    void SetDataRange(TQorDataRange value) { FDataRange = value; }
    bool CloseDataSet() const { return FCloseDataSet; }
    void SetCloseDataSet(bool value) { FCloseDataSet = value; }
    bool Continuous() const { return FContinuous; }
    void SetContinuous(bool value) { FContinuous = value; }
    const QString& RtfFile() const { return FRtfFile; }
    void SetRtfFile(const QString& value) { FRtfFile = value; }
    bool NoDataQuit() const { return FNoDataQuit; }
    void SetNoDataQuit(bool value) { FNoDataQuit = value; }
    bool NoRecordCount() const { return FNoRecordCount; }
    void SetNoRecordCount(bool value) { FNoRecordCount = value; }
    bool CloseDataSources() const { return FCloseDataSources; }
    void SetCloseDataSources(bool value) { FCloseDataSources = value; }
    bool GroupPageBreaks() const { return FGroupPageBreaks; }
    void SetGroupPageBreaks(bool value) { FGroupPageBreaks = value; }
    bool LetUpdateDataList() const { return FLetUpdateDataList; }
    void SetLetUpdateDataList(bool value) { FLetUpdateDataList = value; }
    bool InUpdateDataLists() const { return FInUpdateDataLists; }
    bool Printing() const { return FPrinting; }
    void SetPrinting(bool value) { FPrinting = value; }
    bool DataIsFinished() const { return FDataIsFinished; }
    void SetDataIsFinished(bool value) { FDataIsFinished = value; }
    int XPos() const { return FxPos; }
    void SetXPos(int value) { FxPos = value; }
    int YPos() const { return FyPos; }
    void SetYPos(int value) { FyPos = value; }
    int PageNumber() const { return FPageNumber; }
    int PagesPrinted() const { return FPagesPrinted; }
    // The pages the last pass recorded into its page file (0 for rich-text output).
    int PagesRecorded() const { return FPagesRecorded; }
    int LastPagePos() const { return FLastPagePos; }
    int AtGroupLevel() const { return FAtGroupLevel; }
    int PFHeight() const { return FPFHeight; }
    TQorGroupPageState GroupPageState() const { return FGroupPageState; }
    int Records() const { return FRecords; }
    int Skipped() const { return FSkipped; }
    TQorUnits Units() const { return GetUnits(); }
    // The report's; the screen's without a report.
    int PixelsPerInch() const;

    // Geometry and drawing for bands and application handlers during a run.
    // The printable width and height in pixels.
    int PageWidth() const;
    int PageHeight() const;
    // The left and top margins in pixels.
    int LeftMarginPixels() const;
    int TopMarginPixels() const;
    // Inside the page range; past its end it sets AbortPrinting.
    bool PrintOk() { return GetPrintOk(); }
    bool GetPrintOk();
    // Puts the print position at (x, y) from the top-left corner of the printable area.
    void Position(int x, int y);
    // Draw on Canvas at the offset (XPos, YPos) while PrintOk holds.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void FillRect(const TRect& rect);
    void SetPrintTo(TKemOutput* value) { FPrintTo = value; }
    // No band but the page header has printed on the current page yet.
    bool IsFirstNewPage() const { return FirstNewPage; }
    void SetFirstNewPage(bool value) { FirstNewPage = value; }
    void SetLastPagePos(int value) { FLastPagePos = value; }
    int PgNum() const { return FPgNum; }
    void SetPgNum(int value) { FPgNum = value; }

    TQorBand* Head() const { return FHead; }
    void SetHead(TQorBand* band);
    TQorBand* Detail() const { return FDetail; }
    void SetDetail(TQorBand* band);
    TQorBand* Foot() const { return FFoot; }
    void SetFoot(TQorBand* band);
    TQorBand* PageHead() const { return FPageHead; }
    void SetPageHead(TQorBand* band);
    TQorBand* PageFoot() const { return FPageFoot; }
    void SetPageFoot(TQorBand* band);

    TDataSource* DataSource() const { return GetDataSource(); }
    void SetDataSource(TDataSource* source);
    // The master data: the data source's dataset when a data source is set, else the
    // dataset assigned directly.
    TDataSet* DataSet() const { return GetDataSet(); }
    void SetDataSet(TDataSet* dataSet);
    TDataLink* DataLink() const { return FDataLink.get(); }
    TPen* Pen() const { return FPen.get(); }
    TQorRtfFile* Rtf() const { return FRtf.get(); }
    TKemOutput* PrintTo() const { return FPrintTo; }
    // Ends the viewer (or the preview handler's hold) of a pass that is given up: the
    // viewer is freed with its page file, a handler's page file is detached from the job.
    void DiscardViewer();
    TKemViewer* KemViewer() const { return FKemViewer; }
    TKemCanvas* Canvas() const { return GetCanvas(); }
    TKemDataSourceManager* DataSourceManager() const { return FDataSourceManager.get(); }
    TList* FullDSList() const { return FFullDSList.get(); }
    TStringList* FullDSNames() const { return FFullDSNames.get(); }
    TStringList* NoDsgList() const { return FNoDsgList.get(); }
    std::vector<TQorSubDataBand*>& PrintDataList() { return FPrintDataList; }
    std::vector<TQorLevel*>& UpdateBandLevelList() { return FUpdateBandLevelList; }
    std::vector<TQorOverlayBand*>& OverLayList() { return FOverLayList; }
    // The bands whose lists are being printed, outermost first.
    const std::vector<TQorBand*>& PrintList() const { return FPrintList; }
    // From InitReport to UnInitReport, one band list per main, group, attached and
    // overlay band (a band's ListPos is its index) and the main bands in print order;
    // null otherwise.
    const std::vector<std::vector<TQorBand*>>* PageList() const { return FPageList.get(); }
    const std::vector<TQorBand*>* MainList() const { return FMainList.get(); }
    // Kept for application code that reads it; no run fills it, so it is always null.
    const std::vector<TQorBand*>* Grouplist() const { return FGroupList.get(); }

    const TQorOnUpdateStatus& OnUpdateStatus() const { return FOnUpdateStatus; }
    void SetOnUpdateStatus(TQorOnUpdateStatus e) { FOnUpdateStatus = std::move(e); }
    const TNotifyEvent& OnPreview() const { return FOnPreview; }
    void SetOnPreview(TNotifyEvent e) { FOnPreview = std::move(e); }
    const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TNotifyEvent e) { FOnUpdate = std::move(e); }
    const TNotifyEvent& OnDataStart() const { return FOnDataStart; }
    void SetOnDataStart(TNotifyEvent e) { FOnDataStart = std::move(e); }
    const TNotifyEvent& OnDataSkip() const { return FOnDataSkip; }
    void SetOnDataSkip(TNotifyEvent e) { FOnDataSkip = std::move(e); }
    const TNotifyEvent& OnDataFinish() const { return FOnDataFinish; }
    void SetOnDataFinish(TNotifyEvent e) { FOnDataFinish = std::move(e); }
    const TQorDataFilterEvent& OnDataFilter() const { return FOnDataFilter; }
    void SetOnDataFilter(TQorDataFilterEvent e) { FOnDataFilter = std::move(e); }
    const TQorPageAfterSkipEvent& OnAfterDataSkip() const { return FOnAfterDataSkip; }
    void SetOnAfterDataSkip(TQorPageAfterSkipEvent e) { FOnAfterDataSkip = std::move(e); }

    // Data navigation of the master data. Failures are shown through the application's
    // exception handler: in DataStart they end the data, in a skip the walk goes on.
    // Every skip runs the message pump once and moves PercentDone (never 100).
    void DataStart();
    void DataSkip();
    // One step to the next record: Next, or the OnDataSkip handler.
    void DoSkip();
    void DataFinish();
    void AfterDataSkip();
    // True without an OnDataFilter handler, else the handler's answer.
    bool DoOnDataFilter();

    const TQorOnNewPage& OnNewPage() const { return FOnNewPage; }
    void SetOnNewPage(TQorOnNewPage e) { FOnNewPage = std::move(e); }
    const TQorOnBeforeNewPage& OnBeforeNewPage() const { return FOnBeforeNewPage; }
    void SetOnBeforeNewPage(TQorOnBeforeNewPage e) { FOnBeforeNewPage = std::move(e); }
    const TNotifyEvent& OnNoData() const { return FOnNoData; }
    void SetOnNoData(TNotifyEvent e) { FOnNoData = std::move(e); }

    // The steps of a pass, called by the report's run.
    bool InitReport();
    void StartReport();
    // One master record; lets no exception out.
    void Process();
    void EndReport();
    void UnInitReport();

    // Layout. Positions are pixels on the output page, margins included.
    virtual void NewPage();
    void CheckHeight(int height);
    void CheckBandHeight(TQorBand* band);
    void PrintBand(TQorBand* band);
    void PrintBandList(TQorBand* band);
    void MakeList();
    void MakeBandList(TQorBand* band);
    int GetPageFootHeight() const;
    void PrintPageFoot();
    virtual void PrintOverLays(bool first);
    void PrintBorder();
    void PrintGroupHeads(int from);
    void PrintGroupFeet(int from);
    void BandListSaveNewPage(TQorBand* band, bool restore);
    int GetBandListHeight(TQorBand* band);
    // Repeated bands under the page header of a new page.
    void PrintNewPageRepeats();
    void PrintRepeats(TQorBand* band);
    void RepeatPrintBandList(TQorBand* band);
    void RepeatPrintBand(TQorBand* band);
    // Counts the page just made and moves to the top of the next; answers whether that
    // one lies inside the page range.
    bool AdvancePage();
    // A band in one piece: drawn, or written as rich text.
    void PrintWhole(TQorBand* band);
    // The band list of band (itself and its attached bands in print order).
    const std::vector<TQorBand*>& BandList(const TQorBand* band) const;

    // Level operations over the variables whose update level is level.
    virtual void UpdateVars(TQorLevel* level);
    void VarMarkUpdate(TQorLevel* level, TQorUpdateMode mode);
    void UpdateDataLevel(TQorLevel* level);
    void ResetDataLevel(TQorLevel* level);
    void ReverseUpdateDataLevel(TQorLevel* level);
    void ResetTotalLevel(TQorLevel* level);
    virtual void AddUpdateBand(TQorBand* band);
    void UpdateData();
    // Totals of the level restart and their last values are kept.
    void CloseLevel(TQorLevel* level);

    // The output side of a pass.
    void PageStart();
    void PageEnd();
    void BeginDoc();
    void EndDoc();
    void Preview();
    // The viewer's stop: generation ends, the pages made so far stay with the viewer.
    void AbortGeneration(TObject* sender);
    void PrintingStatus(TObject* sender);
    virtual void UpdateStatus(TQorStatus stat);

    // Accepts a report as parent (or none); anything else aborts silently.
    void SetParent(TWinControl* parent) override;
    void SetParentComponent(TComponent* parent) override;
    // At design time the page sits at 35, 55 in its report, 55 narrower and 75 lower.
    void SetBounds(int left, int top, int width, int height) override;
    // Scrolling and resizing keep the bands arranged and the buttons placed.
    void WndProc(TMessage& message) override;
    // At design time the page fits itself into its report, orders and arranges its bands
    // and sets the heads from them; at run time a font of the page's own takes the
    // report's resolution.
    void Loaded() override;
    // A designed page deleted outside SafeDelete raises string 56410.
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;

protected:
    bool GetAllowDelete() const;
    TDataSource* GetDataSource() const;
    TQorUnits GetUnits() const;
    TKemCanvas* GetCanvas() const;
    TDataSet* GetDataSet() const;
    void PrepareDestroy() noexcept override;

private:
    // The master walk needs no way back: the run opens and closes the query itself and
    // no sub-data band walks the same dataset.
    bool ForwardOnlyMaster(const TDataSet* dataSet) const;

    // The steps of OrderBands: a band with its sub-data bands, and a band with its
    // sub bands and data header and footer bands. Each band is placed once.
    struct TOrderLists;
    void AddBand(TQorBand* band, TOrderLists& lists);
    void AddSubBand(TQorBand* band, TOrderLists& lists);

    // Follows a registered part, so that its removal is heard also when the part has
    // another owner than the page.
    void Watch(TComponent* part);
    // Registers part in list and follows it.
    template <class T>
    void Enlist(TQorRegistry<T>& list, T* part)
    {
        QorListAddOnce(list, part);
        Watch(part);
    }
    // Creates the head of a band just inserted at design time.
    void AddBandHead(TQorBand* band);
    // SetBandLabels and the check boxes of every head from its band.
    void RefreshBandHeads();
    // The band whose head holds the check box sender; null when none.
    TQorBand* FlipTarget(TObject* sender) const;
    void Flip(TObject* sender, bool (TQorBand::*get)() const, void (TQorBand::*set)(bool));
    void SetMainBand(TQorBand*& field, TQorBand* band);

    TQorReport* FReport = nullptr;
    TQorRegistry<TQorLabel> FLabels;
    TQorRegistry<TQorVar> FVars;
    TQorRegistry<TQorVar> FTotalVars;
    TQorRegistry<TQorBand> FBands;
    std::unique_ptr<TQorList<TControl>> FBandHeads;
    TQorRegistry<TQorLevel> FLevels;
    TKemOutput* FPrintTo = nullptr;
    int FxPos = 0;
    int FyPos = 0;
    bool FAllowDelete = false;
    bool FClipLabels = false;
    QString FPageName;
    int FOrder = 0;
    TForm* FPageManager = nullptr;
    std::unique_ptr<TQorPageSetup> FPageSetup;
    TDateTime FStartDateTime;
    bool FAbortPrinting = false;
    int FPageNumber = 0;
    int FPagesPrinted = 0;
    int FPagesRecorded = 0;
    int FPgNum = 0;
    TQorPageState FPageState;
    TQorUnits SaveUnits = unitInches;
    TQorBorderType FBorderType = btNone;
    TQorOutputType FOutputType = otNormal;
    float FPercentDone = 0;
    TKemViewer* FKemViewer = nullptr;
    bool FTwoPass = false;
    TNotifyEvent FOnPreview;
    TNotifyEvent FOnUpdate;
    TQorOnUpdateStatus FOnUpdateStatus;
    QString FKemFileName;
    QString FDescription;
    int FPageCount = 0;
    TKemCanvas* FCanvas = nullptr;
    TKemPrinter* FKemPrinter = nullptr;
    TQorOnNewPage FOnNewPage;
    TQorOnBeforeNewPage FOnBeforeNewPage;
    TQorPageAfterSkipEvent FOnAfterDataSkip;
    TDataSet* FDataSet = nullptr;
    std::unique_ptr<TDataLink> FDataLink;
    TQorBand* FDetail = nullptr;
    TQorBand* FHead = nullptr;
    TQorBand* FFoot = nullptr;
    TQorBand* FPageHead = nullptr;
    TQorBand* FPageFoot = nullptr;
    TQorRegistry<TQorDataSourceGuide> FDataSourceList;
    TQorRegistry<TQorGroup> FGroups;
    bool FDataIsFinished = false;
    TNotifyEvent FOnDataStart;
    TNotifyEvent FOnDataSkip;
    TNotifyEvent FOnDataFinish;
    TQorDataFilterEvent FOnDataFilter;
    bool FOmitLastPgFt = false;
    TQorDataRange FDataRange = drAllRecords;
    bool FCloseDataSet = false;
    std::unique_ptr<std::vector<TQorBand*>> FGroupList;
    std::unique_ptr<std::vector<std::vector<TQorBand*>>> FPageList;
    std::unique_ptr<std::vector<TQorBand*>> FMainList;
    // A page file taken over by OnPreview or CustomPreview: the handler's to free.
    bool FPreviewTaken = false;
    // The application's status handlers are silent for the rest of a stopped pass.
    bool FStatusHandlersOff = false;
    int FPFHeight = 0;
    TQorRegistry<TQorSubBand> FSubBands;
    TQorRegistry<TQorSubDataBand> FSubDataBands;
    TQorRegistry<TQorDataHeadBand> FDataHFBands;
    TQorRegistry<TQorOverlayBand> FOverLayBands;
    std::vector<TQorOverlayBand*> FOverLayList;
    bool FirstNewPage = false;
    bool FirstBorder = false;
    bool PrintedHead = false;
    int FLastPagePos = 0;
    TQorGroupPageState FGroupPageState;
    int FAtGroupLevel = 0;
    std::vector<TQorSubDataBand*> FPrintDataList;
    std::vector<TQorBand*> FPrintList;
    std::vector<TQorLevel*> FUpdateBandLevelList;
    std::unique_ptr<TPen> FPen;
    bool FContinuous = false;
    TObjectPtr<TQorRtfFile> FRtf;
    QString FRtfFile;
    std::unique_ptr<TList> FFullDSList;
    std::unique_ptr<TStringList> FFullDSNames;
    std::unique_ptr<TStringList> FNoDsgList;
    bool FInUpdateDataLists = false;
    int FSkipped = 0;
    int FRecords = 0;
    bool FLetUpdateDataList = true;
    bool FPrinting = false;
    bool FFirstTime = true;
    bool FInProcess = false;
    bool FNoDataQuit = false;
    TNotifyEvent FOnNoData;
    bool FNoRecordCount = false;
    std::unique_ptr<TKemDataSourceManager> FDataSourceManager;
    bool FCloseDataSources = true;
    bool FGroupPageBreaks = false;
};

// The registered page class; every parent test that accepts a page asks for it.
class TQorGrouppage : public TQorPage {
    KEM_CLASS(TQorGrouppage, TQorPage)
public:
    explicit TQorGrouppage(TComponent* owner);
};

// Room a band keeps free below itself: Space plus BandCount times another band's height.
// The strip under a band at design time: the band's name and four check boxes that
// switch its flags. It has no owner, is never streamed and never scales.
class TQorBandHead : public TPanel {
    KEM_CLASS(TQorBandHead, TPanel)
public:
    explicit TQorBandHead(TComponent* owner);

    TLabel* NameLabel() const { return Fnamelabel; }
    TPaintBox* Arrow() const { return FArrow; }
    TCheckBox* VisibleCheck() const { return Fvisiblecheck; }
    TCheckBox* NewPagecheck() const { return FNewPageCheck; }
    TCheckBox* NewPageRepeatcheck() const { return FNewPageRepeatCheck; }
    TCheckBox* StretchCheck() const { return FStretchCheck; }

    // Made by the page for a band inserted at design time (see TQorPage::InsertBand).
    void Build(TQorPage* page, TQorBand* band);
    // The four check boxes from the band's flags.
    void ShowFlags(const TQorBand* band);

    void ChangeScale(int m, int d) override;

private:
    TLabel* Fnamelabel = nullptr;
    TPaintBox* FArrow = nullptr;
    TCheckBox* Fvisiblecheck = nullptr;
    TCheckBox* FNewPageCheck = nullptr;
    TCheckBox* FNewPageRepeatCheck = nullptr;
    TCheckBox* FStretchCheck = nullptr;
};

class TQorReserveSpace : public TPersistent {
    KEM_CLASS(TQorReserveSpace, TPersistent)
public:
    explicit TQorReserveSpace(TQorBand* owner) : FOwner(owner) {}

    TCustomPanel* Band() const { return FBand; }
    void SetBand(TCustomPanel* band);
    int BandCount() const { return FBandCount; }
    // Counts and spaces beyond any paper raise EPropertyError.
    void SetBandCount(int value);
    int Space() const { return FSpace; }
    void SetSpace(int value);
    TQorBand* Owner() const { return FOwner; }
    int Reserve() const { return GetReserve(); }

    void Assign(const TPersistent* source) override;
    TPersistent* GetOwner() const override;

protected:
    int GetReserve() const;

private:
    TCustomPanel* FBand = nullptr;
    int FBandCount = 1;
    int FSpace = 0;
    TQorBand* FOwner;
};

// A horizontal strip of the page holding labels that print as one unit.
class TQorBand : public TCustomPanel {
    KEM_CLASS(TQorBand, TCustomPanel)
public:
    explicit TQorBand(TComponent* owner);
    ~TQorBand() override;

    const TQorList<TQorLabel>* Labels() const { return FLabels.get(); }
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool value);
    bool Stretch() const { return FStretch; }
    virtual void SetStretch(bool value);
    const QString& BandName() const { return FBandName; }
    void SetBandName(const QString& value);
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool value) { FAllowDelete = value; }
    bool OkDelete() const { return GetAllowDelete(); }
    TQorPage* Page() const { return FPage; }
    TQorLevel* Updatelevel() const { return FUpdateLevel; }
    void SetUpdatelevel(TQorLevel* level);
    bool EndPrint() const { return FEndPrint; }
    void SetEndPrint(bool value) { FEndPrint = value; }
    bool FirstPass() const { return FFirstPass; }
    void SetFirstPass(bool value) { FFirstPass = value; }
    int ListPos() const { return FListPos; }
    void SetListPos(int value) { FListPos = value; }
    bool NewPage() const { return FNewPage; }
    virtual void SetNewPage(bool value);
    bool NewPageRepeat() const { return FNewPageRepeat; }
    virtual void SetNewPageRepeat(bool value);
    TQorBandState BandState() const { return FBandState; }
    void SetBandState(TQorBandState value) { FBandState = value; }
    bool Continued() const { return FContinued; }
    void SetContinued(bool value) { FContinued = value; }
    TBrush* Brush() const { return FBrush.get(); }
    TPen* Pen() const { return FPen.get(); }
    TQorBorderType BorderType() const { return FBorderType; }
    virtual void SetBorderType(TQorBorderType value);
    TQorReserveSpace* ReserveSpace() const { return FReserveSpace.get(); }
    void SetReserveSpace(const TQorReserveSpace* value) { FReserveSpace->Assign(value); }
    int Order() const { return FOrder; }
    virtual void SetOrder(int value);
    // Stores Order without re-ordering the page.
    void SetOrderDirect(int value) { FOrder = value; }
    TQorBand* Band() const { return FBand; }
    // Refuses a band that would close a loop of attachments.
    void SetBand(TQorBand* band);
    bool KeepTogether() const { return FKeepTogether; }
    void SetKeepTogether(bool value) { FKeepTogether = value; }
    TKemShadePercent Shade() const { return FShade; }
    virtual void SetShade(TKemShadePercent value);
    // The main band at the end of the attachment chain.
    TQorBand* MainBand() const { return GetMainBand(); }
    int PixelsPerInch() const;
    TQorReport* Report() const;
    // NewPage kept aside while group headers print.
    bool SaveNewPage() const { return FSaveNewPage; }
    void SetSaveNewPage(bool value) { FSaveNewPage = value; }
    // Stores NewPage without touching the head strip.
    void SetNewPageDirect(bool value) { FNewPage = value; }

    // The print protocol the page drives; heights and spaces are pixels.
    // Visible and (not continued or repeating), then the print-when handler's answer;
    // a handler that raises means no print, without a message.
    bool PrintOk() { return GetPrintOk(); }
    // Height when the band prints, else 0.
    int PHeight() { return GetPrintHeight(); }
    bool GetPrintOk();
    int GetPrintHeight();
    bool DoOnPrintWhen();
    // Fire OnBeforePrint / OnAfterPrint; an exception is shown and printing goes on.
    void BeforePrint();
    void AfterPrint();
    void StartPrint();
    void FinishedPrint();
    // Room the band needs in the current chunk; space -1 means no page bottom.
    int SpendHeight(TQorPage* page, int space);
    // Prints the band whole at the page's position.
    void Print(TQorPage* page);
    // Prints one chunk of a stretching band and answers the pixels used.
    virtual int PrintHeight(TQorPage* page, int space);
    // Writes the band as RTF rows.
    void PrintRtf(TQorPage* page, TQorRtfFile* rtf);
    // Between them labels record nothing for a page outside the page range.
    void PushDest();
    void PopDest();

    const TQorPrintWhenEvent& OnPrintWhen() const { return FOnPrintWhen; }
    void SetOnPrintWhen(TQorPrintWhenEvent e) { FOnPrintWhen = std::move(e); }
    const TQorBandPrintEvent& OnBeforePrint() const { return FOnBeforePrint; }
    void SetOnBeforePrint(TQorBandPrintEvent e) { FOnBeforePrint = std::move(e); }
    const TQorBandPrintEvent& OnAfterPrint() const { return FOnAfterPrint; }
    void SetOnAfterPrint(TQorBandPrintEvent e) { FOnAfterPrint = std::move(e); }

    void InsertLabel(TQorLabel* label);
    void RemoveLabel(TQorLabel* label);
    // Frees the band past its delete guard; a failure keeps the band and is dropped.
    void SafeDelete();

    // Design time: drags over the band go to the design companion.
    void BandDragOver(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept);
    void BandDragDrop(TObject* sender, TObject* source, int x, int y);
    // The design hit test: the rulers follow the mouse.
    void MouseMovement(TMessage& message);
    // A text label of the band was written (copied): posts BDM_MODIFYLABEL to the band
    // with the label's message handle, its name kept until the message is handled, so
    // that a label freed in between (a cut) is never touched.
    void PostModifyLabel(const TQorTextLabel* label);
    // Handler of BDM_MODIFYLABEL: the label's object line on the clipboard names the
    // variable label class.
    void ModifyLabel(TMessage& message);
    void WndProc(TMessage& message) override;

    void SetParent(TWinControl* parent) override;
    void SetParentComponent(TComponent* parent) override;
    void SetName(const QString& name) override;
    // Positions and sizes beyond any paper raise EPropertyError.
    void SetBounds(int left, int top, int width, int height) override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

protected:
    // Keeps the page arranged and its vertical dividers as tall as the band.
    void Resize() override;
    // At design time: shade, the end of the printable width and the border.
    void Paint() override;
    // A main band answers itself, an attached band the main band of its owner band.
    virtual TQorBand* GetMainBand() const;
    bool GetAllowDelete() const;

private:
    // The labels as they stand when an operation starts; handlers may add or free labels
    // while it runs, so each is called only while it is still one of the band's.
    std::vector<TQorLabel*> LabelSnapshot() const;
    void ForEachLabel(const std::vector<TQorLabel*>& labels, const std::function<void(TQorLabel*)>& f) const;
    bool AllLabelsEnded() const;
    // The largest SpendHeight of the labels not yet ended.
    int LabelsSpendHeight(TQorPage* page, int space);
    // Shade, pen, brush and colour fill of a print that is height pixels high.
    void DrawBackground(TQorPage* page, const TRect& shadeRect, int height);

private:
    TQorRegistry<TQorLabel> FLabels;
    bool FVisible = true;
    bool FStretch = false;
    QString FBandName;
    bool FAllowDelete = false;
    TQorPage* FPage = nullptr;
    TQorLevel* FUpdateLevel = nullptr;
    bool FEndPrint = false;
    bool FFirstPass = false;
    TQorPrintWhenEvent FOnPrintWhen;
    int FListPos = 0;
    bool FNewPage = false;
    bool FNewPageRepeat = false;
    TQorBandState FBandState;
    bool FContinued = false;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    TQorBorderType FBorderType = btNone;
    std::unique_ptr<TQorReserveSpace> FReserveSpace;
    TQorBandPrintEvent FOnBeforePrint;
    TQorBandPrintEvent FOnAfterPrint;
    int FOrder = 0;
    TQorBand* FBand = nullptr;
    bool FKeepTogether = false;
    bool FSaveNewPage = false;
    TKemDestination FSaveOutputDest = kdNoWhere;
    TKemShadePercent FShade = spNone;
    // Names of text labels written, by message handle, until BDM_MODIFYLABEL arrives.
    std::vector<std::pair<TMessageHandle, QString>> FModifiedLabels;
};

// Printed before its owner band (Above) or after it.
class TQorSubBand : public TQorBand {
    KEM_CLASS(TQorSubBand, TQorBand)
public:
    explicit TQorSubBand(TComponent* owner);

    bool Above() const { return FAbove; }
    virtual void SetAbove(bool value);

private:
    bool FAbove = false;
};

// Printed when a page begins (First) or ends, at an offset on the page.
class TQorOverlayBand : public TQorBand {
    KEM_CLASS(TQorOverlayBand, TQorBand)
public:
    explicit TQorOverlayBand(TComponent* owner);

    bool First() const { return FFirst; }
    virtual void SetFirst(bool value);
    int TopOffset() const { return FTopOffset; }
    // Offsets beyond any paper raise EPropertyError.
    void SetTopOffset(int value);
    int LeftOffset() const { return FLeftOffset; }
    void SetLeftOffset(int value);
    bool UseMargins() const { return FUseMargins; }
    void SetUseMargins(bool value) { FUseMargins = value; }

private:
    bool FFirst = true;
    int FTopOffset = 0;
    int FLeftOffset = 0;
    bool FUseMargins = true;
};

// Printed once per record of its own data source, between its data header and footer.
class TQorSubDataBand : public TQorBand {
    KEM_CLASS(TQorSubDataBand, TQorBand)
public:
    explicit TQorSubDataBand(TComponent* owner);
    ~TQorSubDataBand() override;

    TDataSet* DataSet() const { return GetDataSet(); }
    TDataLink* DataLink() const { return FDataLink.get(); }
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    bool DataIsFinished() const { return FDataIsFinished; }
    void SetDataIsFinished(bool value) { FDataIsFinished = value; }
    TQorDataRange DataRange() const { return FDataRange; }
    void SetDataRange(TQorDataRange value) { FDataRange = value; }
    bool CloseDataSet() const { return FCloseDataSet; }
    void SetCloseDataSet(bool value) { FCloseDataSet = value; }

    const TNotifyEvent& OnDataStart() const { return FOnDataStart; }
    void SetOnDataStart(TNotifyEvent e) { FOnDataStart = std::move(e); }
    const TNotifyEvent& OnDataSkip() const { return FOnDataSkip; }
    void SetOnDataSkip(TNotifyEvent e) { FOnDataSkip = std::move(e); }
    const TNotifyEvent& OnDataFinish() const { return FOnDataFinish; }
    void SetOnDataFinish(TNotifyEvent e) { FOnDataFinish = std::move(e); }
    const TQorDataFilterEvent& OnDataFilter() const { return FOnDataFilter; }
    void SetOnDataFilter(TQorDataFilterEvent e) { FOnDataFilter = std::move(e); }
    const TQorBandAfterSkipEvent& OnAfterDataSkip() const { return FOnAfterDataSkip; }
    void SetOnAfterDataSkip(TQorBandAfterSkipEvent e) { FOnAfterDataSkip = std::move(e); }

    // The band's records, started once for every record of its enclosing band list.
    // Failures are shown through the application's exception handler; every skip runs
    // the message pump once.
    void DataStart();
    void DataSkip();
    void DataFinish();
    void AfterDataSkip();
    // The OnDataFilter handler's answer; asked only when it is assigned.
    bool DoOnDataFilter();

    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;

protected:
    TDataSet* GetDataSet() const;

private:
    std::unique_ptr<TDataLink> FDataLink;
    bool FDataIsFinished = false;
    TQorDataRange FDataRange = drAllRecords;
    bool FCloseDataSet = false;
    TNotifyEvent FOnDataStart;
    TNotifyEvent FOnDataSkip;
    TNotifyEvent FOnDataFinish;
    TQorBandAfterSkipEvent FOnAfterDataSkip;
    TQorDataFilterEvent FOnDataFilter;
};

// Printed before the first record of its sub-data band.
class TQorDataHeadBand : public TQorBand {
    KEM_CLASS(TQorDataHeadBand, TQorBand)
public:
    explicit TQorDataHeadBand(TComponent* owner);
};

// Printed after the last record of its sub-data band.
class TQorDataFootBand : public TQorDataHeadBand {
    KEM_CLASS(TQorDataFootBand, TQorDataHeadBand)
public:
    explicit TQorDataFootBand(TComponent* owner);
};

// A group: a header and a footer band around every run of records that share one value
// of its break variable. An invisible control of a group page, always at 0, 0, 0, 0.
class TQorGroup : public TControl {
    KEM_CLASS(TQorGroup, TControl)
public:
    explicit TQorGroup(TComponent* owner);
    ~TQorGroup() override;

    TQorVar* Variable() const { return FVariable; }
    void SetVariable(TQorVar* var);
    TQorBand* Header() const { return FHeader; }
    void SetHeader(TQorBand* band);
    TQorBand* Footer() const { return FFooter; }
    void SetFooter(TQorBand* band);
    bool Broken() const { return FBroken; }
    void SetBroken(bool value) { FBroken = value; }
    int Level() const { return FLevel; }
    virtual void SetLevel(int value);
    const QString& GroupName() const { return FGroupName; }
    virtual void SetGroupName(const QString& value);
    bool AllowDelete() const { return FAllowDelete; }
    void SetAllowDelete(bool value) { FAllowDelete = value; }
    bool OkDelete() const { return GetAllowDelete(); }
    TWinControl* Page() const { return Parent(); }
    bool IsBroken() { return CheckBroken(); }

    const TNotifyEvent& OnCheckBroken() const { return FOnCheckBroken; }
    void SetOnCheckBroken(TNotifyEvent e) { FOnCheckBroken = std::move(e); }

    // The break test: the variable's current value differs from its last one, or the
    // OnCheckBroken handler says so.
    bool CheckBroken();
    // Creates the header and footer bands with their levels on parent.
    void AddBands(TWinControl* parent);
    // Print the header (then the group no longer counts as broken) or the footer band
    // whole at the page's position; a band the group lacks prints nothing. The page
    // prints group bands through its band lists; these serve application code.
    void PrintHead(TQorPage* page);
    void PrintFoot(TQorPage* page);
    // Removes and frees both bands with their levels.
    void DeleteBands();
    // Frees the group past its delete guard; a failure keeps the group and is dropped.
    void SafeDelete();

    void SetName(const QString& name) override;
    void SetParent(TWinControl* parent) override;
    void SetParentComponent(TComponent* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void BeforeDestruction() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DefineProperties(TFiler& filer) override;

protected:
    bool GetAllowDelete() const;
    void PrepareDestroy() noexcept override;

private:
    void NameBands();
    void Follow(TQorBand*& field, TQorBand* band);

    TQorVar* FVariable = nullptr;
    TQorBand* FHeader = nullptr;
    TQorBand* FFooter = nullptr;
    TNotifyEvent FOnCheckBroken;
    bool FShowHead = true;
    bool FShowFoot = true;
    bool FBroken = false;
    int FLevel = 0;
    QString FGroupName;
    bool FAllowDelete = false;
};

// The registered guide class.
class TQorDataSourceGuide : public TQorDSGuide {
    KEM_CLASS(TQorDataSourceGuide, TQorDSGuide)
public:
    explicit TQorDataSourceGuide(TComponent* owner);
};
