// The report model: the heads that name bands at design time.
#include "report/QorRep.h"

#include "output/KemUtilDraw.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"
#include "report/QorRep_p.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

namespace {

// The height of every head strip. Build makes the arrow, the label and the check boxes one pixel
// shorter (14), so a head placed under a band at top 100 and 20 high spans 120 to 135.
constexpr int HeadHeight = 15;

// The design companion of the band's report; null when there is none.
TQorRptDsgn* CompanionOf(const TQorBand* band)
{
    // Each link may be missing: a band without a page, or a page without a report, gives null
    // rather than a dereference.
    const TQorPage* page = band->Page();
    const TQorReport* report = page ? page->Report() : nullptr;
    return report ? report->RepDesign() : nullptr;
}

// Each box is 75 pixels wide at the given left, and Build spaces them 100 apart (175, 275, 375,
// 475), which leaves a 25 pixel gap between them. The box height is read from the head, so the
// head's bounds must be set before this is called.
TCheckBox* MakeCheck(TQorBandHead* head, const QString& caption, int left, bool checked, TNotifyEvent onClick)
{
    auto* check = new TCheckBox(nullptr);
    check->SetParent(head);
    check->SetBounds(left, 0, 75, head->Height() - 1);
    check->SetCaption(caption);
    check->Font()->SetName(QStringLiteral("Arial"));
    check->Font()->SetSize(7);
    check->SetChecked(checked);
    check->SetOnClick(std::move(onClick));
    return check;
}

} // namespace

// --- band head ---

KEM_CLASS_IMPL(TQorBandHead) {}

TQorBandHead::TQorBandHead(TComponent* owner) : TPanel(owner) {}

// Scaling is ignored, so the fixed 15 pixel strip and the control positions chosen in Build stay
// as they were built.
void TQorBandHead::ChangeScale(int, int) {}

// Puts the head directly under the band (band top plus band height) and keeps its current left and
// width; ArrangeBands sets the final bounds later. Every handler wired here is a page method. The
// page finds the band a control belongs to through the head's index in FBandHeads.
void TQorBandHead::Build(TQorPage* page, TQorBand* band)
{
    SetParentBackground(false);
    // The bounds come before any child is made, because MakeCheck sizes each box from Height().
    SetBounds(Left(), band->Top() + band->Height(), Width(), HeadHeight);
    SetParent(page);
    SetAlign(alNone);
    SetCaption(QStringLiteral(" "));
    SetBevelOuter(bvNone);
    const int height = HeadHeight - 1;

    FArrow = new TPaintBox(nullptr);
    FArrow->SetParent(this);
    FArrow->SetBounds(25, 0, height, height);
    // The page draws the arrow from the paint box's own size, here 14 by 14.
    FArrow->SetOnPaint(TNotifyEvent(page, &TQorPage::PaintArrow));

    Fnamelabel = new TLabel(nullptr);
    Fnamelabel->SetParent(this);
    Fnamelabel->SetBounds(50, 0, 100, height);
    Fnamelabel->Font()->SetName(QStringLiteral("Arial"));
    Fnamelabel->Font()->SetSize(7);
    // This is only placeholder text; ArrangeBands replaces it with the band's BandName.
    Fnamelabel->SetCaption(QStringLiteral("Band Label"));
    Fnamelabel->SetTransparent(true);

    Fvisiblecheck
        = MakeCheck(this, QStringLiteral("Visible"), 175, band->Visible(), TNotifyEvent(page, &TQorPage::FlipVisible));
    FNewPageCheck
        = MakeCheck(this, QStringLiteral("New Page"), 275, band->NewPage(), TNotifyEvent(page, &TQorPage::FlipNewPage));
    FNewPageRepeatCheck = MakeCheck(
        this, QStringLiteral("Repeat"), 375, band->NewPageRepeat(), TNotifyEvent(page, &TQorPage::FlipNewPageRepeat));
    FStretchCheck
        = MakeCheck(this, QStringLiteral("Stretch"), 475, band->Stretch(), TNotifyEvent(page, &TQorPage::FlipStretch));
}

// Only the checked states are changed here; which boxes are shown is decided by SetBandLabels. If
// setting a state fires the click handler, Flip finds the band's flag already equal to the box and
// returns without a change.
void TQorBandHead::ShowFlags(const TQorBand* band)
{
    Fvisiblecheck->SetChecked(band->Visible());
    FNewPageCheck->SetChecked(band->NewPage());
    FNewPageRepeatCheck->SetChecked(band->NewPageRepeat());
    FStretchCheck->SetChecked(band->Stretch());
}

// --- the page's band heads ---

void TQorPage::InsertBand(TQorBand* band)
{
    // A nested InsertBand, reached while Enlist runs, returns at once. The scope guard clears the
    // flag on every exit, an exception included.
    if (FPageState.Contains(psInsertBand))
        return;
    FPageState.Include(psInsertBand);
    auto inserted = qScopeGuard([this] { FPageState.Exclude(psInsertBand); });
    // The membership test comes before Enlist, so inserting a band that is already listed never
    // adds a second head. A head is added only at design time and only when the head list exists.
    const bool known = QorListHas(FBands, band);
    Enlist(FBands, band);
    if (QorDesigning(this) && !known && FBandHeads)
        AddBandHead(band);
}

void TQorPage::AddBandHead(TQorBand* band)
{
    // The smart pointer frees the head if Build or push_back throws. It is released only once the
    // head sits in FBandHeads, at the end of the list; BandHead, RemoveBand and FlipTarget pair
    // that list with FBands by index.
    TObjectPtr<TQorBandHead> head(new TQorBandHead(nullptr));
    head->Build(this, band);
    FBandHeads->push_back(head.get());
    SetBandLabels(band, head.release());
}

void TQorPage::RemoveBand(TQorBand* band)
{
    // The band's position is taken before QorListRemove shifts the list, so the head at that same
    // index can be removed to keep the lists paired. For example, removing B from [A, B, C] gives
    // index 1, and the second head is erased.
    const auto at = FBands ? std::find(FBands->begin(), FBands->end(), band) : std::vector<TQorBand*>::iterator();
    const bool known = FBands && at != FBands->end();
    const size_t index = known ? size_t(at - FBands->begin()) : 0;
    QorListRemove(FBands, band);
    // The band always leaves FBands. Its head is removed only at design time, not while the page
    // is being destroyed, and only when the index falls inside the head list.
    if (!known || !QorDesigning(this) || QorDestroying(this) || !FBandHeads || index >= FBandHeads->size())
        return;
    TControl* head = (*FBandHeads)[index];
    FBandHeads->erase(FBandHeads->begin() + std::ptrdiff_t(index));
    // The head is detached from the page before it is destroyed.
    head->SetParent(nullptr);
    DestroyObject(head);
}

TQorBandHead* TQorPage::BandHead(const TQorBand* band) const
{
    if (!FBands || !FBandHeads)
        return nullptr;
    const auto at = std::find(FBands->begin(), FBands->end(), band);
    // For a band that is not listed, the index equals the list size; the end test below rejects
    // that case before any indexing.
    const size_t index = size_t(at - FBands->begin());
    if (at == FBands->end() || index >= FBandHeads->size())
        return nullptr;
    // This yields null when the entry at that index is not a TQorBandHead.
    return dynamic_cast<TQorBandHead*>((*FBandHeads)[index]);
}

// Chooses which flag boxes a band's head shows; the Visible box is always shown. A page header
// hides New Page and Repeat, and the report header hides New Page. A page footer or an overlay
// band hides all three, and a sub-data band hides Repeat. Every other band shows all of them.
// FPageHead is compared first, so it takes precedence.
void TQorPage::SetBandLabels(TQorBand* band, TQorBandHead* head)
{
    bool newPage = true;
    bool repeat = true;
    bool stretch = true;
    if (band == FPageHead) {
        newPage = repeat = false;
    } else if (band == FHead) {
        newPage = false;
    } else if (band == FPageFoot || dynamic_cast<TQorOverlayBand*>(band)) {
        newPage = repeat = stretch = false;
    } else if (dynamic_cast<TQorSubDataBand*>(band)) {
        repeat = false;
    }
    head->NewPagecheck()->SetVisible(newPage);
    head->NewPageRepeatcheck()->SetVisible(repeat);
    head->StretchCheck()->SetVisible(stretch);
}

// Draws a filled triangle pointing up, with its base on the bottom row. In a 14 by 14 box the
// points are (1,13), (7,1) and (13,13).
void TQorPage::PaintArrow(TObject* sender)
{
    auto* box = dynamic_cast<TPaintBox*>(sender);
    if (!box)
        return;
    TCanvas* canvas = box->Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetWidth(1);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlack);
    const int width = box->Width();
    const int height = box->Height();
    canvas->Polygon({Point(1, height - 1), Point(width / 2, 1), Point(width - 1, height - 1)});
}

// The clicked box's parent is its head. The head's position in FBandHeads selects the band at the
// same position in FBands. The result is null when the head is not listed or has no band to pair
// with.
TQorBand* TQorPage::FlipTarget(TObject* sender) const
{
    auto* check = dynamic_cast<TControl*>(sender);
    if (!check || !FBandHeads || !FBands)
        return nullptr;
    const auto at = std::find(FBandHeads->begin(), FBandHeads->end(), check->Parent());
    const size_t index = size_t(at - FBandHeads->begin());
    if (at == FBandHeads->end() || index >= FBands->size())
        return nullptr;
    return (*FBands)[index];
}

// The four click handlers share this method; get and set select the flag. When the band already
// holds the box's state, nothing is written and the designer is not told of a change.
void TQorPage::Flip(TObject* sender, bool (TQorBand::*get)() const, void (TQorBand::*set)(bool))
{
    TQorBand* band = FlipTarget(sender);
    auto* check = dynamic_cast<TCheckBox*>(sender);
    if (!band || !check || (band->*get)() == check->Checked())
        return;
    const bool wanted = check->Checked();
    (band->*set)(wanted);
    // A flag the band refused (repeat on a sub-data band) changed nothing.
    if ((band->*get)() == wanted)
        DesignerModified();
}

void TQorPage::FlipVisible(TObject* sender) { Flip(sender, &TQorBand::Visible, &TQorBand::SetVisible); }

void TQorPage::FlipNewPage(TObject* sender) { Flip(sender, &TQorBand::NewPage, &TQorBand::SetNewPage); }

void TQorPage::FlipNewPageRepeat(TObject* sender)
{
    Flip(sender, &TQorBand::NewPageRepeat, &TQorBand::SetNewPageRepeat);
}

void TQorPage::FlipStretch(TObject* sender) { Flip(sender, &TQorBand::Stretch, &TQorBand::SetStretch); }

// --- the band's design behaviour ---

void TQorBand::Paint()
{
    // The inherited panel paints first. The shading, the page-width line and the border are drawn
    // on top of it only at design time.
    TCustomPanel::Paint();
    if (!QorDesigning(this))
        return;
    TCanvas* canvas = Canvas();
    if (FShade != spNone)
        KemShadeRect(canvas->Handle(), ClientRect(), FShade);
    // A dotted vertical line at x equal to the page's PageWidth marks the right edge of the
    // printing area inside the band. The pen is set back to solid afterwards.
    if (FPage) {
        const int x = FPage->PageWidth();
        TPen* pen = canvas->Pen();
        pen->SetColor(clBlack);
        pen->SetWidth(1);
        pen->SetStyle(psDot);
        canvas->MoveTo(x, 0);
        canvas->LineTo(x, ClientHeight());
        pen->SetStyle(psSolid);
    }
    // A TKemCanvas wraps the same device handle so QorDrawBorder can draw on it. The handle is
    // cleared afterwards so that the wrapper does not keep it. The rectangle ends at Width()-1 and
    // Height()-1, so the right and bottom lines fall inside the band.
    TKemCanvas border;
    border.SetHandle(canvas->Handle());
    QorDrawBorder(&border, Rect(0, 0, Width() - 1, Height() - 1), FBorderType, true);
    border.SetHandle(nullptr);
}

void TQorBand::WndProc(TMessage& message)
{
    // At design time a drag message is handled entirely here and never reaches the inherited
    // WndProc. LParam carries the drag record, and a null record is ignored. The screen position
    // is converted to band coordinates.
    if (message.Msg == CM_DRAG && QorDesigning(this)) {
        auto* rec = reinterpret_cast<TDragRec*>(message.LParam);
        if (!rec)
            return;
        TObject* source = DragSourceOf(rec->Source);
        const TPoint p = ScreenToClient(rec->Pos);
        switch (TDragMessage(message.WParam)) {
        case dmDragEnter:
        case dmDragLeave:
        case dmDragMove: {
            bool accept = false;
            BandDragOver(this, source, p.x, p.y, TDragState(message.WParam), accept);
            // A result of 1 tells the sender that the band accepts the drag, and 0 refuses it.
            message.Result = accept ? 1 : 0;
            break;
        }
        case dmDragDrop: BandDragDrop(this, source, p.x, p.y); break;
        default: break;
        }
        return;
    }
    TCustomPanel::WndProc(message);
    // After normal handling, a band that moves at design time while parented makes its report
    // reposition the companion's buttons.
    if (message.Msg == WM_MOVE && QorDesigning(this) && Parent())
        if (TQorReport* report = Report())
            report->PositionButtons();
}

// Default handling runs first; then the companion's rulers follow the pointer. The y value is
// shifted by the band's Top into page coordinates, so y 7 in a band at top 40 shows as 47.
void TQorBand::MouseMovement(TMessage& message)
{
    DefaultHandler(message);
    if (TQorRptDsgn* companion = CompanionOf(this))
        companion->RulerXY(LParamX(message.LParam), Top() + LParamY(message.LParam));
}

// The drag is accepted only at design time, with a companion present, when that companion accepts
// the source. An accepted drag is fed back as a synthetic mouse move so that the rulers track it.
void TQorBand::BandDragOver(TObject*, TObject* source, int x, int y, TDragState, bool& accept)
{
    TQorRptDsgn* companion = CompanionOf(this);
    accept = QorDesigning(this) && companion && companion->QorDropOK(source);
    if (!accept)
        return;
    TMessage move{WM_MOUSEMOVE, 0, MakeLParam(x, y), 0};
    MouseMovement(move);
}

void TQorBand::BandDragDrop(TObject* sender, TObject* source, int x, int y)
{
    if (!QorDesigning(this))
        return;
    if (TQorRptDsgn* companion = CompanionOf(this))
        companion->QorDroplabels(source, sender, x, y);
}

// Keeps one pending entry per label handle. A second call before BDM_MODIFYLABEL is handled only
// updates the stored name, so a single message is posted per label.
void TQorBand::PostModifyLabel(const TQorTextLabel* label)
{
    const TMessageHandle handle = label->MessageHandle();
    for (auto& [pending, name] : FModifiedLabels)
        if (pending == handle) {
            name = label->Name();
            return;
        }
    FModifiedLabels.emplace_back(handle, label->Name());
    PostMessage(this, BDM_MODIFYLABEL, 0, LPARAM(handle));
}

// Prefers the name queued by PostModifyLabel and drops that entry. Otherwise it uses the current
// name of the label, if the handle still resolves to a TQorTextLabel. With no name, or no text on
// the clipboard, nothing happens.
void TQorBand::ModifyLabel(TMessage& message)
{
    const auto handle = TMessageHandle(message.LParam);
    QString name;
    const auto pending = std::find_if(
        FModifiedLabels.begin(), FModifiedLabels.end(), [handle](const auto& entry) { return entry.first == handle; });
    if (pending != FModifiedLabels.end()) {
        name = pending->second;
        FModifiedLabels.erase(pending);
    } else if (auto* label = dynamic_cast<TQorTextLabel*>(TMessageTarget::FromHandle(handle))) {
        name = label->Name();
    }
    if (name.isEmpty() || !Clipboard().HasText())
        return;
    const QString text = Clipboard().AsText();
    // The text is split and later joined with the same separator, so CRLF text stays CRLF and LF
    // text stays LF.
    const QString separator = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(separator);
    // The whole declaration, so that the label Label1 leaves TextLabel1 alone.
    const QRegularExpression declaration(
        QStringLiteral("^(\\s*)object\\s+%1\\s*:\\s*TQorTextLabel\\s*$").arg(QRegularExpression::escape(name)),
        QRegularExpression::CaseInsensitiveOption);
    bool changed = false;
    for (QString& line : lines) {
        const QRegularExpressionMatch match = declaration.match(line);
        if (!match.hasMatch())
            continue;
        // The leading whitespace is kept, and only the class is replaced: "  object Label1:
        // TQorTextLabel" becomes "  object Label1: TQorvarlabel". The match ignores case, but the
        // name is written as the label holds it.
        line = match.captured(1) + QStringLiteral("object ") + name + QStringLiteral(": TQorvarlabel");
        changed = true;
    }
    // The clipboard is rewritten only when at least one declaration matched.
    if (changed)
        Clipboard().SetAsText(lines.join(separator));
}
