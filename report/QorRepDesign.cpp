// The report model: the report at design time and its design companion.
#include "report/QorRep.h"

#include "output/KemUtil.h"
#include "platform/app/Application.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "report/QorRep_p.h"
#include "report/QorVar.h"

#include <QScopeGuard>
#include <QStringList>

namespace {

// The size of a minimized report at design time.
constexpr int MinimizedWidth = 82;
constexpr int MinimizedHeight = 44;

// Where a designed page sits in its report, and how much smaller than it it is.
constexpr int PageLeft = 35;
// For example, a report 600 by 400 puts its page at (35,55) with a size of 545 by 325.
constexpr int PageTop = 55;
constexpr int PageWidthGap = 55;
constexpr int PageHeightGap = 75;

// Sets a page-state guard for the lifetime of the object, whatever leaves the scope.
class TPageStateGuard {
public:
    // The flag is changed on a copy of the state and written back. The destructor clears it even
    // if it was already set before the guard, so callers test Contains before creating one.
    TPageStateGuard(TQorPage* page, TQorPageStateItem item) : FPage(page), FItem(item)
    {
        TQorPageState state = page->PageState();
        state.Include(item);
        page->SetPageState(state);
    }
    ~TPageStateGuard()
    {
        TQorPageState state = FPage->PageState();
        state.Exclude(FItem);
        FPage->SetPageState(state);
    }
    TPageStateGuard(const TPageStateGuard&) = delete;
    TPageStateGuard& operator=(const TPageStateGuard&) = delete;

private:
    TQorPage* FPage;
    TQorPageStateItem FItem;
};

// A new component that is freed again unless it is kept, so that a failure while it is
// being set up leaves nothing behind.
template <class T>
struct TNewPart {
    // Keep hands over ownership, after which operator-> yields null; the part must be used before
    // Keep.
    TObjectPtr<T> Part;

    explicit TNewPart(TComponent* owner) : Part(new T(owner)) {}
    T* operator->() const { return Part.get(); }
    T* Keep() { return Part.release(); }
};

// The class written after "object Name: " on a line of form text; empty when the line
// declares no object.
QString DeclaredClass(const QString& line)
{
    // Takes the first word after the first colon: "  object R1: TQorReport" gives "TQorReport".
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {};
    return line.mid(colon + 1).trimmed().section(QLatin1Char(' '), 0, 0);
}

} // namespace

// --- report ---

void TQorReport::SetRepDesign(TQorRptDsgn* value)
{
    // The report owns its companion. Passing the current one changes nothing; any other value
    // frees the old companion.
    if (value != FRepDesign.get())
        FRepDesign.reset(value);
}

void TQorReport::PrepareDestroy() noexcept
{
    // The flag is set first, so PositionButtons ignores calls made while the companion and the box
    // are torn down.
    FKemDestroying = true;
    FRepDesign.reset();
    TScrollBox::PrepareDestroy();
}

void TQorReport::SetParent(TWinControl* parent)
{
    TScrollBox::SetParent(parent);
    // Page creation is posted so that it runs from the message loop after parenting completes.
    if (QorDesigning(this) && parent)
        PostMessage(this, RM_CREATEPAGE, 0, 0);
}

void TQorReport::QorCreatePage()
{
    if (!FPage)
        ToolAddPage(this);
}

// The page is owned by the report's owner, and its order is the current page count. If naming or
// setup throws, TNewPart frees it.
void TQorReport::ToolAddPage(TObject*)
{
    TNewPart<TQorGrouppage> page(Owner());
    page->SetParent(this);
    QorAutoSetComponentName(page.Part.get(), QStringLiteral("ReportPage"), false);
    page->SetCaption(QStringLiteral(" "));
    page->SetOrder(FPages ? int(FPages->size()) : 0);
    page.Keep();
}

// Throws on any clipboard line that declares an object whose text contains ": TQorReport", unless
// the declared class is TQorReportButton. "object Rep1: TQorReport" clears the clipboard and
// throws; "object B: TQorReportButton" is passed over.
void TQorReport::NoCopyReport()
{
    const QStringList lines = Clipboard().AsText().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.contains(QLatin1String(": TQorReport")) || !line.contains(QLatin1String("object")))
            continue;
        if (DeclaredClass(line) == QLatin1String("TQorReportButton"))
            continue;
        Clipboard().Clear();
        throw Exception(QStringLiteral("You cannot copy a report."));
    }
}

void TQorReport::PositionButtons()
{
    if (FKemDestroying || QorDestroying(this))
        return;
    if (FPage)
        FPage->SetBounds(FPage->Left(), FPage->Top(), FPage->Width(), FPage->Height());
    if (QorDesigning(this)) {
        if (FRepDesign)
            FRepDesign->RepositionButtons();
        HorzScrollBar()->SetVisible(false);
        VertScrollBar()->SetVisible(false);
    }
}

void TQorReport::Redraw()
{
    if (QorDesigning(this))
        Invalidate();
}

void TQorReport::SetPixelsPerInchR(int value)
{
    if (value == FPixelsPerInch)
        return;
    FPixelsPerInch = value;
    Invalidate();
    if (FPage)
        FPage->Redraw();
    Redraw();
}

// While the report is being read, only the flag is stored. The expanded bounds are saved only on a
// change from expanded to minimized.
void TQorReport::SetMinimized(bool value)
{
    const bool wasMinimized = FMinimized;
    FMinimized = value;
    if (QorReading(this))
        return;
    if (FRepDesign)
        FRepDesign->SetMinMax();
    if (value) {
        // Minimizing twice keeps the expanded bounds of the first time.
        if (!wasMinimized) {
            FSLeft = Left();
            FSTop = Top();
            FSWidth = Width();
            FSHeight = Height();
            FSAlign = Align();
        }
        // The alignment goes first, so that the parent does not lay the box out again.
        SetAlign(alNone);
        // The minimized box goes to the last minimized position, at the fixed 82 by 44.
        SetBounds(FMLeft, FMTop, MinimizedWidth, MinimizedHeight);
        HorzScrollBar()->SetVisible(false);
        VertScrollBar()->SetVisible(false);
        PositionButtons();
    } else {
        SetBounds(FSLeft, FSTop, FSWidth, FSHeight);
        SetAlign(FSAlign);
        HorzScrollBar()->SetVisible(false);
        VertScrollBar()->SetVisible(false);
    }
    if (FPage)
        FPage->DesignerModified();
    PositionButtons();
}

void TQorReport::SetBounds(int left, int top, int width, int height)
{
    if (QorReading(this)) {
        TScrollBox::SetBounds(left, top, width, height);
        return;
    }
    // A minimized report keeps 82 by 44 whatever size is asked and records the position as its
    // minimized spot. SetBounds(10,10,500,300) then gives 10,10,82,44 with FMLeft 10. An expanded
    // report records the asked bounds, so restoring returns to them.
    if (FMinimized) {
        TScrollBox::SetBounds(left, top, MinimizedWidth, MinimizedHeight);
        FMLeft = left;
        FMTop = top;
    } else {
        TScrollBox::SetBounds(left, top, width, height);
        FSLeft = left;
        FSTop = top;
        FSWidth = width;
        FSHeight = height;
    }
    PositionButtons();
}

void TQorReport::ChangeScale(int m, int d)
{
    // The box is scaled only at design time; at run time scaling is ignored.
    if (QorDesigning(this))
        TScrollBox::ChangeScale(m, d);
}

// --- page ---

void TQorPage::SetBounds(int left, int top, int width, int height)
{
    // At run time the bounds are applied as given. At design time they are ignored while reading,
    // and otherwise fixed by the parent report's size and the gaps above.
    if (!QorDesigning(this)) {
        TScrollBox::SetBounds(left, top, width, height);
        return;
    }
    if (QorReading(this))
        return;
    if (TWinControl* report = Parent())
        TScrollBox::SetBounds(PageLeft, PageTop, report->Width() - PageWidthGap, report->Height() - PageHeightGap);
    else
        TScrollBox::SetBounds(PageLeft, PageTop, width, height);
}

void TQorPage::WndProc(TMessage& message)
{
    TScrollBox::WndProc(message);
    // A horizontal scroll moves the buttons and re-lays the bands, since the bands are placed at
    // the negative scroll offset. A vertical scroll only moves the buttons, and a resize only
    // re-lays the bands.
    switch (message.Msg) {
    case WM_HSCROLL:
        if (FReport && Parent())
            FReport->PositionButtons();
        ArrangeBands();
        break;
    case WM_VSCROLL:
        if (FReport && Parent())
            FReport->PositionButtons();
        break;
    case WM_SIZE: ArrangeBands(); break;
    default: break;
    }
}

void TQorPage::ArrangeBands()
{
    // Does nothing while arranging or inserting, while reading, or while the page has fewer than
    // five bands.
    if (!QorDesigning(this) || !FBandHeads || FPageState.Contains(psArrangeBands) || FPageState.Contains(psInsertBand)
        || QorReading(this) || !FBands || FBands->size() < 5)
        return;
    TPageStateGuard arranging(this, psArrangeBands);
    const int x = -HorzScrollBar()->Position();
    int y = -VertScrollBar()->Position();
    const int pageWidth = PageWidth();
    // Bands span the wider of the page width and the visible width past the scroll offset, plus
    // 50. With Width 600 at x 0 and a page width of 700 that is 750; with Width 900 it is 950.
    const int bandWidth = (Width() - x <= pageWidth ? pageWidth : Width() - x) + 50;
    int lastBottom = -1;
    // A copy: moving a band may make its handlers change the lists.
    const std::vector<TQorBand*> bands = *FBands;
    const std::vector<TControl*> heads = *FBandHeads;
    // Each band is placed at y with its head directly below it. A band with no valid head advances
    // y by its own height only.
    for (size_t i = 0; i < bands.size() && i < heads.size(); ++i) {
        TQorBand* band = bands[i];
        auto* head = dynamic_cast<TQorBandHead*>(heads[i]);
        band->SetBounds(x, y, bandWidth, band->Height());
        if (!head) {
            y += band->Height();
            continue;
        }
        head->NameLabel()->SetCaption(band->BandName());
        head->SetBounds(x, y + band->Height(), bandWidth, head->Height());
        y += band->Height() + head->Height();
        lastBottom = head->Top() + head->Height();
    }
    // The page grows so that 10 pixels stay below the last head.
    if (lastBottom >= 0 && lastBottom > Height() - 10)
        SetHeight(lastBottom + 10);
}

void TQorPage::Redraw()
{
    if (!QorDesigning(this))
        return;
    Invalidate();
    if (FBands)
        for (TQorBand* band : *FBands)
            band->Invalidate();
}

void TQorPage::DesignerModified()
{
    TComponent* owner = Owner();
    // A page in a frame reports to the frame's owner; the designer of that form is then told of
    // the change.
    if (auto* frame = dynamic_cast<TFrame*>(owner))
        owner = frame->Owner();
    if (auto* form = dynamic_cast<TCustomForm*>(owner))
        if (TDesignerHook* designer = form->Designer())
            designer->Modified();
}

void TQorPage::QORAddBands()
{
    if (!QorDesigning(this) || QorReading(this) || FBands)
        return;
    // The handle is recorded before ProcessMessages, so that a page freed meanwhile is detected
    // without touching it.
    const TMessageHandle self = MessageHandle();
    Application->ProcessMessages();
    // The messages processed may have freed the page or given it its bands already.
    if (TMessageTarget::FromHandle(self) != this || FBands || QorDestroying(this))
        return;
    AddMainBands();
}

// Creates five bands top to bottom, each with its own level named after the band plus "level". The
// report header is hidden and 5 high. top advances by height plus 15, giving tops 20, 40, 75, 110
// and 145. Each band is kept only once it is fully set up, so a failure frees it.
void TQorPage::AddMainBands()
{
    struct TMainBand {
        void (TQorPage::*Set)(TQorBand*);
        const char* BandName;
        const char* Name;
        int Height;
        bool IsHeader;
        bool Visible;
    };
    static constexpr TMainBand mains[] = {
        {&TQorPage::SetHead, "Report Header", "ReportHeaderBand", 5, true, false},
        {&TQorPage::SetPageHead, "Page Header", "PageHeaderBand", 20, true, true},
        {&TQorPage::SetDetail, "Detail", "DetailBand", 20, false, true},
        {&TQorPage::SetPageFoot, "Page Footer", "PageFooterBand", 20, false, true},
        {&TQorPage::SetFoot, "Report Footer", "ReportFooterBand", 20, false, true},
    };
    FPageSetup->FollowPrinterPaper();
    int top = 20;
    for (const TMainBand& main : mains) {
        TNewPart<TQorBand> band(Owner());
        band->SetParent(this);
        QorAutoSetComponentName(band.Part.get(), QString::fromLatin1(main.Name), false);
        TNewPart<TQorLevel> level(band->Owner());
        level->SetParent(this);
        QorAutoSetComponentName(level.Part.get(), band->Name() + QStringLiteral("level"), false);
        level->SetIsHeader(main.IsHeader);
        // The band takes the level; from then on the level is no longer freed with the TNewPart.
        band->SetUpdatelevel(level.Keep());
        band->SetCaption(QStringLiteral(" "));
        band->SetBandName(QString::fromLatin1(main.BandName));
        band->SetVisible(main.Visible);
        band->SetBounds(band->Left(), top, Width() - 3, main.Height);
        top += main.Height + 15;
        (this->*main.Set)(band.Keep());
    }
    RefreshBandHeads();
    ArrangeBands();
}

void TQorPage::RefreshBandHeads()
{
    if (!FBands || !FBandHeads)
        return;
    for (TQorBand* band : *FBands)
        if (TQorBandHead* head = BandHead(band)) {
            SetBandLabels(band, head);
            head->ShowFlags(band);
        }
}

void TQorPage::Loaded()
{
    TScrollBox::Loaded();
    // At run time only the pixel density is adopted. At design time the bounds are reapplied and
    // the bands are ordered and arranged before the rulers and heads are refreshed.
    if (!QorDesigning(this)) {
        QorAdoptPixelsPerInch(this, PixelsPerInch());
        return;
    }
    SetBounds(Left(), Top(), Width(), Height());
    FPageSetup->FollowPrinterPaper();
    OrderBands();
    ArrangeBands();
    if (FReport && FReport->RepDesign())
        FReport->RepDesign()->RulerUpdate();
    RefreshBandHeads();
    // The companion's rulers were made before the page was read: they go beside it now.
    if (FReport && Parent() == FReport)
        FReport->PositionButtons();
}

void TQorPage::UpdatePageManager()
{
    if (QorDesigning(this) && !QorReading(this) && !QorDestroying(this) && FPageManager)
        PostMessage(FPageManager, PM_UPDATEFORM, 0, 0);
}

void TQorPage::UpdateDataLists()
{
    // Re-entry returns at once. The guard clears the flag on every exit, including the early
    // return when updates are not allowed.
    if (FInUpdateDataLists)
        return;
    FInUpdateDataLists = true;
    auto done = qScopeGuard([this] { FInUpdateDataLists = false; });
    if (!FLetUpdateDataList)
        return;
    FFullDSList->Clear();
    FFullDSNames->Clear();
    if (FReport && FReport->RepDesign())
        FReport->RepDesign()->CreatePageManager();
    // The page manager gets PM_SETDATALISTS synchronously, after the companion has made it.
    if (FPageManager)
        SendMessage(FPageManager, PM_SETDATALISTS, 0, 0);
}

void TQorPage::PostUpdateVarlist()
{
    if (QorDesigning(this) && !QorReading(this))
        PostMessage(this, GPM_UPDATEVARLIST, 0, 0);
}

void TQorPage::GPUpdateVarList()
{
    // Posted by PostUpdateVarlist; the state is checked again because the page may be reading or
    // be destroyed by the time the message arrives.
    if (QorDesigning(this) && !QorReading(this) && !QorDestroying(this))
        UpdateVarList();
}

void TQorPage::VarChanged()
{
    if (!QorDestroying(this) && FPageManager)
        SendMessage(FPageManager, PM_VARCHANGED, 0, 0);
}

void TQorPage::AddDataSource(TDataSource* source)
{
    if (!QorDesigning(this) || QorReading(this))
        return;
    // The guide is named after its class and tied to the detail band's level, or to none without a
    // detail band.
    TNewPart<TQorDataSourceGuide> guide(Owner());
    guide->SetParent(this);
    QorAutoSetComponentName(guide.Part.get(), TQorDataSourceGuide::StaticClass().ClassName(), true);
    guide->SetDataSource(source);
    guide->SetUpdateLevel(FDetail ? FDetail->Updatelevel() : nullptr);
    guide.Keep();
    UpdatePageManager();
}

void TQorPage::UpdateVarList()
{
    // Skipped while already running or during UpdateDataLists. The steps are: ensure the date-time
    // and page auto variables exist, and refresh the data lists. Then free guides without a
    // source, add guides for sources that lack one, and free auto data variables whose source lost
    // its dataset.
    if (FPageState.Contains(psUpdateVarList) || FInUpdateDataLists)
        return;
    TPageStateGuard updating(this, psUpdateVarList);

    auto hasKind = [this](TQorVarId id) {
        return FVars && std::any_of(FVars->begin(), FVars->end(), [id](const TQorVar* v) { return v->Id() == id; });
    };
    // The part is taken by value and kept only after it has been named and parented.
    auto addAutoVar = [this](auto part, const char* name) {
        QorAutoSetComponentName(part.Part.get(), QString::fromLatin1(name), false);
        part->SetParent(this);
        part->SetAutoVar(true);
        return part.Keep();
    };
    if (!hasKind(vidDateTimeVar))
        addAutoVar(TNewPart<TQorDateTimeVar>(Owner()), "svarDateTime");
    if (!hasKind(vidPageVar)) {
        TQorVar* var = addAutoVar(TNewPart<TQorPageVar>(Owner()), "svarPage");
        var->SetUpdateLevel(FPageHead ? FPageHead->Updatelevel() : nullptr);
    }

    UpdateDataLists();

    if (FDataSourceList) {
        // Copies, because freeing a guide or variable may change the live list.
        const std::vector<TQorDataSourceGuide*> guides = *FDataSourceList;
        for (TQorDataSourceGuide* guide : guides)
            if (!guide->DataSource() && !KemIsAncestor(guide)) {
                guide->SetParent(nullptr);
                Free(guide);
            }
    }

    // The two lists are paired by index, so only the common length is walked.
    const int count = std::min(FFullDSList->Count(), FFullDSNames->Count());
    for (int i = 0; i < count; ++i) {
        auto* source = static_cast<TDataSource*>(FFullDSList->Items(i));
        if (!source)
            continue;
        const bool guided = FDataSourceList
            && std::any_of(FDataSourceList->begin(), FDataSourceList->end(),
                [source](const TQorDataSourceGuide* g) { return g->DataSource() == source; });
        // A source listed by name in FNoDsgList gets no guide.
        if (!guided && FNoDsgList->IndexOf(FFullDSNames->Strings(i)) < 0)
            AddDataSource(source);
    }

    if (FVars) {
        const std::vector<TQorVar*> vars = *FVars;
        for (TQorVar* var : vars) {
            auto* dbVar = dynamic_cast<TQorDBVar*>(var);
            if (!dbVar || dbVar->Id() != vidAutoDataVar || KemIsAncestor(dbVar))
                continue;
            // An auto data variable is kept while its source still has a dataset; inherited
            // variables are never freed here.
            if (dbVar->DataSource() && dbVar->DataSource()->DataSet())
                continue;
            dbVar->SetParent(nullptr);
            Free(dbVar);
        }
    }

    if (FPageManager)
        SendMessage(FPageManager, PM_DATAUPDATEVARS, 0, 0);
}
