// The report model: one pass of a page, from InitReport to UnInitReport.
#include "report/QorRep.h"

#include "output/KemSetup.h"
#include "platform/app/Application.h"
#include "report/KemDS.h"
#include "report/QorRep_p.h"
#include "report/QorRtf.h"
#include "report/QorVar.h"

#include <QScopeGuard>

#include <cmath>
#include <utility>

namespace {

// Includes phase in the page's state for the lifetime of the guard.
class TPhase {
public:
    // The phase is included on construction and excluded on destruction, so it is set only while
    // the guarded band list prints and is cleared even if printing throws. Exclude runs
    // unconditionally, so nesting two guards for the same phase clears it when the inner one
    // closes.
    TPhase(TQorGroupPageState& state, TQorGroupPageStateItem phase) : FState(state), FPhase(phase)
    {
        FState.Include(FPhase);
    }
    ~TPhase() { FState.Exclude(FPhase); }
    TPhase(const TPhase&) = delete;
    TPhase& operator=(const TPhase&) = delete;

private:
    TQorGroupPageState& FState;
    TQorGroupPageStateItem FPhase;
};

bool IsOverlay(const TQorBand* band) { return dynamic_cast<const TQorOverlayBand*>(band) != nullptr; }

bool IsSubBand(const TQorBand* band) { return dynamic_cast<const TQorSubBand*>(band) != nullptr; }

// The bands that belong to the list of their owner band.
bool IsListedAttached(const TQorBand* band)
{
    // Sub bands, sub data bands and data heads are pulled into the list of the band that Band()
    // names; other kinds of band are never attached this way.
    return dynamic_cast<const TQorSubBand*>(band) || dynamic_cast<const TQorSubDataBand*>(band)
        || dynamic_cast<const TQorDataHeadBand*>(band);
}

template <class T>
void RemoveLast(std::vector<T*>& list, T* item)
{
    // Searching from the back means that when an item occurs more than once, only its latest entry
    // is erased. std::next(it).base() is the forward iterator to the same element. An absent item
    // leaves the list unchanged.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it == item) {
            list.erase(std::next(it).base());
            return;
        }
}

} // namespace

// Scans the whole list: with several heads or feet, the last of each wins, and a missing one stays
// null.
std::pair<TQorBand*, TQorBand*> QorDataHeadAndFoot(const std::vector<TQorBand*>& list)
{
    std::pair<TQorBand*, TQorBand*> result{nullptr, nullptr};
    for (TQorBand* b : list)
        if (dynamic_cast<TQorDataFootBand*>(b))
            result.second = b;
        else if (dynamic_cast<TQorDataHeadBand*>(b))
            result.first = b;
    return result;
}

// --- band lists ---

void TQorPage::MakeList()
{
    // Both lists are rebuilt from scratch. Main bands go in this order: report head, page head,
    // group headers by index, detail, group footers by index, page foot and report foot. Each main
    // band gets its own slot in FPageList.
    FPageList->clear();
    FMainList->clear();
    auto add = [&](TQorBand* band) {
        if (!band)
            return;
        FMainList->push_back(band);
        MakeBandList(band);
    };
    add(FHead);
    add(FPageHead);
    if (FGroups)
        for (TQorGroup* group : *FGroups)
            add(group->Header());
    add(FDetail);
    if (FGroups)
        for (TQorGroup* group : *FGroups)
            add(group->Footer());
    add(FPageFoot);
    add(FFoot);
    // Overlays stay out of the main list but still get slots in FPageList, so BandList works for
    // them.
    FOverLayList.clear();
    if (FBands)
        for (TQorBand* band : *FBands)
            if (auto* overlay = dynamic_cast<TQorOverlayBand*>(band)) {
                FOverLayList.push_back(overlay);
                MakeBandList(overlay);
            }
}

// The slot is reserved before any recursion, so a band's ListPos is its index and attached bands
// get later indices. The slot holds the band itself plus its attached bands, in FBands order. For
// example, a detail D with sub band S gives slot k = [D, S] and slot k+1 = [S] plus whatever is
// attached to S.
void TQorPage::MakeBandList(TQorBand* band)
{
    const std::size_t index = FPageList->size();
    FPageList->emplace_back();
    band->SetListPos(int(index));
    std::vector<TQorBand*> list;
    if (FBands)
        for (TQorBand* b : *FBands)
            if (b == band || (IsListedAttached(b) && b->Band() == band))
                list.push_back(b);
    (*FPageList)[index] = list;
    for (TQorBand* b : list)
        if (b != band)
            MakeBandList(b);
}

const std::vector<TQorBand*>& TQorPage::BandList(const TQorBand* band) const
{
    // Returns an empty list when there are no lists (UnInitReport resets them) or when ListPos is
    // negative or past the end.
    static const std::vector<TQorBand*> none;
    if (!FPageList || band->ListPos() < 0 || std::size_t(band->ListPos()) >= FPageList->size())
        return none;
    return (*FPageList)[std::size_t(band->ListPos())];
}

int TQorPage::GetBandListHeight(TQorBand* band)
{
    // The band counts its own print height; every other entry is an attached band, whose whole
    // list is summed recursively.
    int height = 0;
    for (TQorBand* b : BandList(band))
        height += b == band ? b->GetPrintHeight() : GetBandListHeight(b);
    return height;
}

// With restore false, each band in the tree remembers its NewPage flag and has it cleared; with
// restore true, the remembered flag is put back. Calls must pair, because a second save before a
// restore would remember false.
void TQorPage::BandListSaveNewPage(TQorBand* band, bool restore)
{
    for (TQorBand* b : BandList(band)) {
        if (b != band) {
            BandListSaveNewPage(b, restore);
            continue;
        }
        if (restore) {
            b->SetNewPageDirect(b->SaveNewPage());
        } else {
            b->SetSaveNewPage(b->NewPage());
            b->SetNewPageDirect(false);
        }
    }
}

// --- a pass ---

bool TQorPage::InitReport()
{
    // Readies one pass: clears the print stacks and counters, builds the band lists, measures the
    // page foot, initializes variables and opens the data. Returns false only when there is no
    // data and either FNoDataQuit is set or the OnNoData handler throws.
    FRtf.reset();
    // Rich-text output is continuous: CheckHeight never breaks a page, and non-stretch bands do
    // not advance FyPos.
    FContinuous = FOutputType == otRichText;
    if (FContinuous) {
        FRtf.reset(new TQorRtfFile(QorEmpty(FRtfFile) ? QStringLiteral("KemRtf.rtf") : FRtfFile));
        FRtf->SetPageSetup(FPageSetup.get());
    }
    FPrintList.clear();
    FPrintDataList.clear();
    FUpdateBandLevelList.clear();
    if (FBands)
        for (TQorBand* band : *FBands)
            band->SetContinued(false);
    FAtGroupLevel = -1;
    FLastPagePos = 0;
    FirstNewPage = true;
    FAbortPrinting = false;
    FGroupPageState = {};
    OrderBands();
    FPageSetup->SetUnits(unitInches);
    // The lists live until UnInitReport resets them, so they are built at most once per pass.
    if (!FPageList) {
        FPageList = std::make_unique<std::vector<std::vector<TQorBand*>>>();
        FMainList = std::make_unique<std::vector<TQorBand*>>();
        MakeList();
    }
    // FPFHeight sums only the visible bands of the page foot's list; PrintPageFoot starts drawing
    // that far above the page bottom.
    FPFHeight = 0;
    if (FPageFoot)
        for (TQorBand* band : BandList(FPageFoot))
            if (band->Visible())
                FPFHeight += band->Height();
    Position(0, 0);
    // Each level's index in FLevels becomes its level number, which PrintPageFoot passes to
    // ResetMarkedLevel.
    if (FLevels)
        for (std::size_t i = 0; i < FLevels->size(); ++i)
            (*FLevels)[i]->SetLevel(int(i));
    auto isDataVar = [](TQorVar* v) { return dynamic_cast<TQorDBVar*>(v) || dynamic_cast<TQorTotalvar*>(v); };
    // Every other variable runs whatever the previous run left behind.
    if (FVars)
        for (TQorVar* var : *FVars)
            if (!isDataVar(var)) {
                var->SetRunning(true);
                var->Initialize();
            }
    DataStart();
    if (FVars)
        for (TQorVar* var : *FVars)
            if (isDataVar(var)) {
                // With no data, database and total variables are still initialized but never set
                // running.
                if (!FDataIsFinished)
                    var->SetRunning(true);
                var->Initialize();
            }
    if (!FDataIsFinished)
        return true;
    bool result = true;
    if (FNoDataQuit) {
        result = false;
        FPrinting = false;
    }
    // The handler runs even when FNoDataQuit has already chosen false; if it throws, the exception
    // is shown and printing stops.
    if (FOnNoData)
        try {
            FOnNoData(this);
        } catch (...) {
            Application->HandleException(this);
            result = false;
            FPrinting = false;
        }
    return result;
}

bool TQorPage::AdvancePage()
{
    // GetPrintOk is read before FPgNum moves on, to count the ending page in FPagesPrinted, and
    // again after; that second reading is returned.
    if (GetPrintOk())
        ++FPagesPrinted;
    ++FPgNum;
    const bool printOk = GetPrintOk();
    if (!FAbortPrinting)
        ++FPageNumber;
    Position(0, 0);
    return printOk;
}

void TQorPage::StartReport()
{
    FirstBorder = true;
    PrintedHead = false;
    UpdateStatus(ssGenerating);
    // The UpdateDataLevel call here pairs with the ReverseUpdateDataLevel after the group heads
    // below.
    if (!FDataIsFinished && FDetail)
        UpdateDataLevel(FDetail->Updatelevel());
    if (FHead) {
        TPhase phase(FGroupPageState, gpsPrintHead);
        PrintBandList(FHead);
    }
    // PrintedHead is set by PrintBand only if some head band actually passed GetPrintOk.
    if (PrintedHead) {
        // The report header stands alone on the first page.
        const bool printOk = AdvancePage();
        // The job's first page is started by the document: a header page outside the page
        // range must not leave it empty in front of the first page inside it.
        if (!FAbortPrinting && FOutputType == otNormal && printOk && FPagesPrinted > 0 && FPrintTo)
            FPrintTo->NewPage();
        UpdateStatus(ssGenerating);
    }
    if (FAbortPrinting)
        return;
    // The head page may have cleared this flag; resetting it stops a NewPage band at the top of
    // the first body page from breaking again.
    FirstNewPage = true;
    PrintOverLays(true);
    PrintBorder();
    if (FPageHead) {
        TPhase phase(FGroupPageState, gpsPrintPageHead);
        PrintBandList(FPageHead);
    }
    // NewPage does nothing while FyPos has not moved past FLastPagePos, so a page holding only
    // heads is never ended.
    FLastPagePos = FyPos;
    PrintGroupHeads(0);
    if (FDetail)
        ReverseUpdateDataLevel(FDetail->Updatelevel());
    FGroupPageState.Include(gpsPrintDetail);
    // FFirstTime makes the first Process call skip the break check, since the group heads were
    // just printed for this record.
    FFirstTime = true;
    FPrinting = true;
    FInProcess = false;
}

// Called once per record until FPrinting turns false. The first broken group is found from the
// outermost inward. If group i is broken, feet print from the innermost down to i, then heads from
// i inward. With groups 0 and 1 where 0 breaks, the order is feet 1, feet 0, heads 0, heads 1.
// FInProcess makes a nested call return at once.
void TQorPage::Process()
{
    if (FInProcess)
        return;
    FInProcess = true;
    try {
        if (FFirstTime) {
            FFirstTime = false;
        } else if (FDetail) {
            TQorLevel* level = FDetail->Updatelevel();
            // CheckBroken runs between UpdateDataLevel and ReverseUpdateDataLevel; the feet print
            // only after the reverse.
            UpdateDataLevel(level);
            int broken = -1;
            if (FGroups)
                for (std::size_t i = 0; i < FGroups->size() && broken < 0; ++i)
                    if ((*FGroups)[i]->CheckBroken())
                        broken = int(i);
            ReverseUpdateDataLevel(level);
            if (broken >= 0) {
                PrintGroupFeet(broken);
                AddUpdateBand(FDetail);
                PrintGroupHeads(broken);
                // The detail's entry added just above is taken off FUpdateBandLevelList again once
                // the heads are printed.
                RemoveLast(FUpdateBandLevelList, level);
                ReverseUpdateDataLevel(level);
            }
        }
        if (!FDataIsFinished) {
            if (FOutputType == otRichText)
                UpdateStatus(ssGenerating);
            if (FDetail)
                PrintBandList(FDetail);
            if (!FAbortPrinting)
                DataSkip();
        }
        // Printing continues only while records remain and the pass has not been aborted.
        FPrinting = !FDataIsFinished && !FAbortPrinting;
        FInProcess = false;
    } catch (...) {
        // A failing record ends the data; the pass closes with what it has made. The
        // failure is shown, so that a cut report is never taken for a whole one.
        FInProcess = false;
        FPrinting = false;
        Application->HandleException(this);
    }
}

// After the last record, closes every group from the innermost, then prints the report foot, the
// final page foot unless FOmitLastPgFt, and the non-first overlays. An aborted pass prints none of
// these.
void TQorPage::EndReport()
{
    FGroupPageState.Exclude(gpsPrintDetail);
    if (FAbortPrinting)
        return;
    PrintGroupFeet(0);
    if (FFoot) {
        TPhase phase(FGroupPageState, gpsPrintFoot);
        PrintBandList(FFoot);
    }
    if (!FOmitLastPgFt)
        PrintPageFoot();
    PrintOverLays(false);
}

void TQorPage::UnInitReport()
{
    // The guard closes the data sources on every exit, even if DataFinish or Finish throws.
    auto closeSources = qScopeGuard([this] {
        if (FCloseDataSources && FDataSourceManager)
            FDataSourceManager->CloseDataSources();
    });
    DataFinish();
    if (FVars)
        for (TQorVar* var : *FVars)
            var->SetRunning(false);
    // Dropping the lists makes the next InitReport rebuild them from the bands as they then stand.
    FPageList.reset();
    FMainList.reset();
    // The rich-text document is written when the run ends, unless it was discarded.
    if (const TObjectPtr<TQorRtfFile> rtf = std::move(FRtf); rtf && !(FReport && FReport->CancelPrintJob()))
        rtf->Finish();
}

void TQorPage::PrintWhole(TQorBand* band)
{
    if (FRtf)
        band->PrintRtf(this, FRtf.get());
    else
        band->Print(this);
}

// --- printing bands ---

void TQorPage::PrintBandList(TQorBand* band)
{
    // FPrintList acts as a stack of the bands being printed, and the guard pops it on any exit.
    FPrintList.push_back(band);
    auto pop = qScopeGuard([this] { FPrintList.pop_back(); });
    const std::vector<TQorBand*> list = BandList(band);
    auto printSelf = [&](TQorBand* b) {
        // A NewPage band breaks the page unless FirstNewPage is still set; otherwise the page
        // breaks only if the band's print height does not fit.
        if (b->NewPage() && !FirstNewPage)
            NewPage();
        else
            CheckBandHeight(b);
        PrintBand(b);
    };
    // A sub data band runs its own records. The head prints once before the first record, the band
    // and its other attached bands print per record, and the foot prints once after the last. With
    // no records, the level is only reset and closed, so neither head nor foot prints.
    if (auto* sub = dynamic_cast<TQorSubDataBand*>(band)) {
        const auto [head, foot] = QorDataHeadAndFoot(list);
        TQorLevel* level = sub->Updatelevel();
        sub->DataStart();
        FPrintDataList.push_back(sub);
        auto popData = qScopeGuard([this] { FPrintDataList.pop_back(); });
        if (sub->DataIsFinished()) {
            ResetDataLevel(level);
            CloseLevel(level);
        } else {
            if (head) {
                UpdateDataLevel(level);
                PrintBandList(head);
                ReverseUpdateDataLevel(level);
            }
            while (!sub->DataIsFinished() && !FAbortPrinting) {
                AddUpdateBand(sub);
                for (TQorBand* e : list)
                    if (e == sub)
                        printSelf(sub);
                    else if (e != head && e != foot)
                        PrintBandList(e);
                CloseLevel(level);
                if (!FAbortPrinting)
                    sub->DataSkip();
            }
            if (foot)
                PrintBandList(foot);
        }
        sub->DataFinish();
        return;
    }
    // Sub bands add no update band of their own and close no level.
    const bool ownLevel = !IsSubBand(band);
    if (ownLevel)
        AddUpdateBand(band);
    for (TQorBand* e : list)
        if (e == band)
            printSelf(band);
        else
            PrintBandList(e);
    if (ownLevel)
        CloseLevel(band->Updatelevel());
}

void TQorPage::PrintBand(TQorBand* band)
{
    if (!band->GetPrintOk())
        return;
    // Anything printed during the report-head phase makes StartReport give the head its own page.
    if (FGroupPageState.Contains(gpsPrintHead))
        PrintedHead = true;
    if (FirstBorder)
        PrintBorder();
    // The page head does not count as content, so a NewPage band right after it does not break. In
    // rich text, the flag is cleared only after the band is written.
    if (band != FPageHead && !FRtf)
        FirstNewPage = false;
    TQorLevel* level = band->Updatelevel();
    // The level leaves the list once, whichever way the band's print ends.
    bool levelRemoved = false;
    // std::exchange makes the removal run at most once, whether it is called directly or by the
    // exit guard.
    auto removeLevel = [&] {
        if (!std::exchange(levelRemoved, true))
            RemoveLast(FUpdateBandLevelList, level);
    };
    auto removeOnExit = qScopeGuard(removeLevel);
    // reserve is the extra height ReserveSpace asks to keep; a fixed band needs reserve plus its
    // height to fit.
    const int reserve = band->ReserveSpace()->Reserve();
    const int top = TopMarginPixels();
    if (!band->Stretch()) {
        if (!IsOverlay(band))
            CheckHeight(reserve + band->Height());
        removeLevel();
        PrintWhole(band);
        if (FRtf && band != FPageHead)
            FirstNewPage = false;
        if (!FContinuous)
            FyPos += band->Height();
        return;
    }
    band->StartPrint();
    if (FRtf) {
        // A continuous document has no page bottom: the band goes out in one piece.
        removeLevel();
        band->PrintRtf(this, FRtf.get());
        if (band != FPageHead)
            FirstNewPage = false;
        band->FinishedPrint();
        return;
    }
    if (!IsOverlay(band)) {
        // A KeepTogether band is measured against a full page; any other band is measured against
        // the room left above the page foot. For example, PageHeight 1000, top 50, FyPos 700 and a
        // foot of 100 give 1000 + 50 − 800 − 1 = 249. A need of at most reserve plus height is
        // checked as reserve plus height.
        const int room = band->KeepTogether() ? PageHeight() : PageHeight() + top - (FyPos + GetPageFootHeight()) - 1;
        const int need = band->SpendHeight(this, room);
        CheckHeight(need <= reserve + band->Height() ? reserve + band->Height() : need);
    }
    removeLevel();
    // Each pass prints what fits above the page foot. CheckHeight(0) on the next pass breaks the
    // page once FyPos plus the foot reaches the bottom.
    do {
        CheckHeight(0);
        const bool atTop = FyPos <= FLastPagePos;
        const int space = PageHeight() + top - (FyPos + GetPageFootHeight());
        const int printed = band->PrintHeight(this, space);
        FyPos += printed;
        if (band->EndPrint() || printed > 0)
            continue;
        // A chunk that moved nothing: at the top of a page no later page has more room,
        // so the band ends here; lower down the rest goes to a new page.
        if (atTop)
            band->SetEndPrint(true);
        else {
            NewPage();
            // FyPos still lying below FLastPagePos means no new page began, so the band ends
            // rather than retrying.
            if (FyPos > FLastPagePos)
                band->SetEndPrint(true);
        }
    } while (!band->EndPrint() && !FAbortPrinting);
    band->FinishedPrint();
}

void TQorPage::CheckBandHeight(TQorBand* band)
{
    if (IsOverlay(band))
        return;
    const int height = band->GetPrintHeight();
    if (height > 0)
        CheckHeight(height);
}

// While the report head prints, no page foot shares its page, so no room is kept for one.
int TQorPage::GetPageFootHeight() const { return FGroupPageState.Contains(gpsPrintHead) ? 0 : FPFHeight; }

void TQorPage::CheckHeight(int height)
{
    if (FContinuous)
        return;
    const int top = TopMarginPixels();
    // Reaching the bottom exactly also breaks. For example, top 50, PageHeight 1000, a foot of 100
    // and FyPos 800 with height 150 give 1050 >= 1050, so a new page starts.
    if (FyPos + height + GetPageFootHeight() >= PageHeight() + top)
        NewPage();
}

void TQorPage::NewPage()
{
    // Nothing happens when nothing has been printed since the last page start, or while overlays
    // draw.
    if (FyPos <= FLastPagePos || FGroupPageState.Contains(gpsPrintOverLays))
        return;
    if (FOnBeforeNewPage) {
        const int before = FyPos;
        bool doNewPage = true;
        FOnBeforeNewPage(this, doNewPage);
        // A veto counts only when the handler made room by moving YPos up.
        if (!doNewPage && FyPos < before)
            return;
    }
    // Pending levels are reversed newest first before the page foot, then reapplied in list order
    // once the page has advanced.
    for (auto it = FUpdateBandLevelList.rbegin(); it != FUpdateBandLevelList.rend(); ++it)
        ReverseUpdateDataLevel(*it);
    PrintPageFoot();
    PrintOverLays(false);
    const bool printOk = AdvancePage();
    for (TQorLevel* level : FUpdateBandLevelList)
        UpdateDataLevel(level);
    if (printOk) {
        // The printer page changes only when an earlier page was printed; StartReport's header
        // branch uses the same count. OnNewPage settings are loaded into the printer before
        // StartPage.
        if (FPagesPrinted > 0 && FOutputType == otNormal && FPrintTo) {
            FPrintTo->EndPage();
            FPrintTo->KemPrinterSetup().ClearSettings();
            if (FOnNewPage)
                try {
                    FOnNewPage(dynamic_cast<TQorGrouppage*>(this), FPrintTo, FPageNumber);
                    FPageSetup->LoadSettings();
                    FPageSetup->GetKemPrinterSetup(&FPrintTo->KemPrinterSetup());
                    FPrintTo->KemPrinterSetup().SetData();
                } catch (const Exception&) {
                    // A handler or printer that fails to set up this page's paper leaves the
                    // page in the settings of the page before: the run goes on.
                }
            FPrintTo->StartPage();
            FPrintTo->SetLoadPercent(FPercentDone);
        }
        PrintOverLays(true);
        PrintBorder();
    }
    UpdateStatus(ssGenerating);
    // A break inside the page head prints no second page head and no repeats; a break inside the
    // report head also prints no page head.
    if (!FGroupPageState.Contains(gpsPrintPageHead)) {
        if (!FGroupPageState.Contains(gpsPrintHead) && FPageHead) {
            TPhase phase(FGroupPageState, gpsPrintPageHead);
            PrintBandList(FPageHead);
        }
        PrintNewPageRepeats();
    }
    FLastPagePos = FyPos;
}

void TQorPage::PrintPageFoot()
{
    // No page foot prints while the report head prints, or inside another page foot.
    if (FGroupPageState.Contains(gpsPrintHead) || FGroupPageState.Contains(gpsPrintPageFoot) || !FPageFoot)
        return;
    TPhase phase(FGroupPageState, gpsPrintPageFoot);
    TQorLevel* level = FPageFoot->Updatelevel();
    // Each total variable is asked to ResetMarkedLevel with the foot level's number before the
    // foot prints.
    if (level && FVars)
        for (TQorVar* var : *FVars)
            if (auto* total = dynamic_cast<TQorTotalvar*>(var))
                total->ResetMarkedLevel(level->Level());
    UpdateDataLevel(level);
    // Drawn at the bottom of the printable area whatever YPos is.
    int offset = 0;
    for (TQorBand* band : BandList(FPageFoot)) {
        // With PageHeight 1000 and visible bands of 40 and 20 (FPFHeight 60), the bands go to 940
        // and 980. Invisible bands add no offset, just as they added nothing to FPFHeight.
        Position(0, PageHeight() - FPFHeight + offset);
        PrintWhole(band);
        if (band->Visible())
            offset += band->Height();
    }
    CloseLevel(level);
}

void TQorPage::PrintOverLays(bool first)
{
    if (FGroupPageState.Contains(gpsPrintHead))
        return;
    TPhase phase(FGroupPageState, gpsPrintOverLays);
    // Every overlay moves the cursor, but only those whose First flag matches print: true ones at
    // page start, false ones at page end. Without UseMargins, the offsets are set directly instead
    // of through Position.
    for (TQorOverlayBand* overlay : FOverLayList) {
        if (overlay->UseMargins())
            Position(overlay->LeftOffset(), overlay->TopOffset());
        else {
            FxPos = overlay->LeftOffset();
            FyPos = overlay->TopOffset();
        }
        if (overlay->First() == first)
            PrintBandList(overlay);
        Position(0, 0);
    }
}

void TQorPage::PrintBorder()
{
    // The flag is cleared even when no border is drawn, so PrintBand does not try again.
    FirstBorder = false;
    if (FBorderType != btSingle || FOutputType != otNormal || !Canvas())
        return;
    const int left = LeftMarginPixels();
    const int top = TopMarginPixels();
    QorDrawBorder(Canvas(), TRect{left, top, left + PageWidth() - 1, top + PageHeight()}, btSingle, false);
}

void TQorPage::PrintGroupHeads(int from)
{
    if (!FGroups)
        return;
    TPhase phase(FGroupPageState, gpsPrintGroupHead);
    for (int i = from; i < int(FGroups->size()); ++i) {
        FAtGroupLevel = i;
        TQorBand* header = (*FGroups)[std::size_t(i)]->Header();
        if (!header)
            continue;
        // Only the outermost broken group's header may start a page.
        const bool quiet = !FGroupPageBreaks && i > from;
        if (quiet)
            BandListSaveNewPage(header, false);
        auto restore = qScopeGuard([&] {
            if (quiet)
                BandListSaveNewPage(header, true);
        });
        PrintBandList(header);
    }
}

void TQorPage::PrintGroupFeet(int from)
{
    if (!FGroups)
        return;
    TPhase phase(FGroupPageState, gpsPrintGroupFoot);
    // Footers run from the innermost group outward; FAtGroupLevel ends at from − 1.
    for (int i = int(FGroups->size()) - 1; i >= from; --i) {
        if (TQorBand* footer = (*FGroups)[std::size_t(i)]->Footer())
            PrintBandList(footer);
        FAtGroupLevel = i - 1;
    }
}
