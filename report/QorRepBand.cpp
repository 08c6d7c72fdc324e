// The report model: bands, reserved space and their labels.
#include "report/QorRep.h"

#include "platform/app/Dialogs.h"
#include "platform/app/Screen.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/DataSource.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/StringTable.h"
#include "report/QorConst.h"
#include "report/QorRep_p.h"

#include <algorithm>

namespace {

// Holds the report's band model: plain and attached bands, the space a band reserves, and the
// labels placed on a band. Each band keeps its page in FPage. SetParent moves the band into or out
// of that page's band lists, and label changes and layout requests go through the page the same
// way. Attached kinds hang off another band through Band, and GetMainBand walks that chain back to
// a non-attached band. The setters check their values, clear stale references through free
// notifications, and in the IDE update the band head or re-lay the page.
[[maybe_unused]] const bool QorRepBandStringsRegistered
    = (RegisterStringTable({
           {SQorDeleteBand, u"You are not allowed to delete a band outside of the page manager."},
       }),
        true);

// The attached kinds publish the band they belong to, and all but the data header and
// footer their place among the bands of their kind.
// Inside the IDE a flag's check box on the band's head follows the flag.
void ShowOnHead(const TQorBand* band, TCheckBox* (TQorBandHead::*check)() const, bool value)
{
    // Nothing is shown outside the designer, while streaming, or for a band not on a page.
    if (!QorDesigning(band) || QorReading(band) || !band->Page())
        return;
    // The member pointer picks which check box to set; a band without a head is skipped.
    if (TQorBandHead* head = band->Page()->BandHead(band))
        (head->*check)()->SetChecked(value);
}

// Inside the IDE (not while reading) a new place among attached bands re-orders and
// re-arranges the page.
void Reorder(TQorBand* band)
{
    // The page is ordered first and then arranged, so the layout uses the new sequence.
    if (TQorPage* page = band->Page(); page && QorDesigning(band) && !QorReading(band)) {
        page->OrderBands();
        page->ArrangeBands();
    }
}

// Every attached kind publishes Band; only the data header passes false and so has no Order.
template <class T>
void PublishAttachment(TPropertyBuilder<T>& p, bool withOrder)
{
    p.Component("Band", &T::Band, &T::SetBand);
    if (withOrder)
        p.Integer("Order", &T::Order, &T::SetOrder).Default(0);
}

} // namespace

// --- reserve space ---

KEM_CLASS_IMPL(TQorReserveSpace)
{
    p.Component("Band", &TQorReserveSpace::Band, &TQorReserveSpace::SetBand);
    p.Integer("BandCount", &TQorReserveSpace::BandCount, &TQorReserveSpace::SetBandCount).Default(1);
    p.Integer("Space", &TQorReserveSpace::Space, &TQorReserveSpace::SetSpace).Default(0);
}

// The owner is told when the band goes, and TQorBand::Notification then clears this reference.
// Without an owner nothing is registered.
void TQorReserveSpace::SetBand(TCustomPanel* band)
{
    FBand = band;
    if (band && FOwner)
        band->FreeNotification(FOwner);
}

void TQorReserveSpace::SetBandCount(int value)
{
    // The value is checked before it is stored.
    QorCheckExtent("BandCount", value);
    FBandCount = value;
}

void TQorReserveSpace::SetSpace(int value)
{
    QorCheckExtent("Space", value);
    FSpace = value;
}

// Space plus band height times BandCount, worked out in long long. For example, Space 20 with a
// 30-high band and BandCount 3 gives 20 + 90 = 110. With no band only Space counts.
int TQorReserveSpace::GetReserve() const
{
    // Many bands of a high band ask for more than any page holds: no more than that.
    const long long reserve = FSpace + (FBand ? static_cast<long long>(FBand->Height()) * FBandCount : 0);
    return int(std::clamp<long long>(reserve, -QorMaxExtent, QorMaxExtent));
}

void TQorReserveSpace::Assign(const TPersistent* source)
{
    if (auto* other = dynamic_cast<const TQorReserveSpace*>(source)) {
        // Goes through SetBand so that this object's owner gets the free notification for the
        // copied band.
        SetBand(other->FBand);
        FBandCount = other->FBandCount;
        FSpace = other->FSpace;
        return;
    }
    // Sources of any other type fall back to the base Assign.
    TPersistent::Assign(source);
}

TPersistent* TQorReserveSpace::GetOwner() const { return FOwner; }

// --- band ---

KEM_CLASS_IMPL(TQorBand)
{
    p.Boolean("Visible", &TQorBand::Visible, &TQorBand::SetVisible);
    p.Boolean("Stretch", &TQorBand::Stretch, &TQorBand::SetStretch);
    p.String("BandName", &TQorBand::BandName, &TQorBand::SetBandName);
    p.Component("Updatelevel", &TQorBand::Updatelevel, &TQorBand::SetUpdatelevel);
    p.Event("OnPrintWhen", &TQorBand::FOnPrintWhen);
    p.Boolean("NewPage", &TQorBand::NewPage, &TQorBand::SetNewPage);
    p.Boolean("NewPageRepeat", &TQorBand::NewPageRepeat, &TQorBand::SetNewPageRepeat);
    p.Enum("BorderType", &TQorBand::BorderType, &TQorBand::SetBorderType);
    p.Object("ReserveSpace", &TQorBand::ReserveSpace, &TQorBand::SetReserveSpace);
    p.Event("OnBeforePrint", &TQorBand::FOnBeforePrint);
    p.Event("OnAfterPrint", &TQorBand::FOnAfterPrint);
    p.Boolean("KeepTogether", &TQorBand::KeepTogether, &TQorBand::SetKeepTogether);
    p.Enum("Shade", &TQorBand::Shade, &TQorBand::SetShade);
    // Color is written only when ParentColor is false, so a band that takes its parent's color
    // stores no Color.
    p.Integer("Color", &TQorBand::Color, &TQorBand::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TQorBand& b) { return !b.ParentColor(); });
    p.Boolean("ParentColor", &TQorBand::ParentColor, &TQorBand::SetParentColor).Default(false);
    p.Boolean("ParentFont", &TQorBand::ParentFont, &TQorBand::SetParentFont).Default(true);
}

// Brush, pen and reserve space are owned by the band. The reserve space gets the band as owner, so
// removals of its band reach Notification here.
TQorBand::TQorBand(TComponent* owner)
    : TCustomPanel(owner),
      FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()),
      FReserveSpace(std::make_unique<TQorReserveSpace>(this))
{
    SetCaption(QStringLiteral(" "));
    // The published default for ParentColor is false, so a new band's true value is written out.
    SetParentColor(true);
    SetMessageHandler(CM_DESIGNHITTEST, [this](TMessage& message) { MouseMovement(message); });
    SetMessageHandler(BDM_MODIFYLABEL, [this](TMessage& message) { ModifyLabel(message); });
}

TQorBand::~TQorBand() = default;

// Deletion is allowed outside the designer, through SafeDelete, while the owner is being
// destroyed, for a band with no parent, or for an inherited one. In the designer a parented band
// can be deleted only through SafeDelete.
bool TQorBand::GetAllowDelete() const
{
    const TComponentState state = ComponentState();
    return !state.Contains(csDesigning) || FAllowDelete || (Owner() && Owner()->ComponentState().Contains(csDestroying))
        || !Parent() || state.Contains(csAncestor);
}

void TQorBand::BeforeDestruction()
{
    // Throwing here stops the destruction.
    if (!GetAllowDelete())
        throw Exception(LoadStr(SQorDeleteBand));
}

void TQorBand::SafeDelete()
{
    // The flag lets BeforeDestruction pass. If Free throws anyway, the flag is reset so later
    // deletes are checked again, and the exception is swallowed.
    FAllowDelete = true;
    try {
        Free(this);
    } catch (...) {
        FAllowDelete = false;
    }
}

void TQorBand::SetParentComponent(TComponent* parent)
{
    QorReadParent(this, parent, [&] { TCustomPanel::SetParentComponent(parent); });
}

void TQorBand::SetBounds(int left, int top, int width, int height)
{
    // The bounds are checked before they apply. The page is not re-arranged while it is already
    // arranging, so ArrangeBands setting bounds does not call itself again.
    QorCheckBounds(left, top, width, height);
    TCustomPanel::SetBounds(left, top, width, height);
    if (FPage && !FPage->PageState().Contains(psArrangeBands))
        FPage->ArrangeBands();
}

void TQorBand::SetParent(TWinControl* parent)
{
    // An unchanged parent would otherwise be unregistered and registered again.
    if (parent == Parent())
        return;
    // Attached kinds sit on group pages only, main bands on any page.
    if (parent && !(QorIsAttachedBand(this) ? dynamic_cast<TQorGrouppage*>(parent) : dynamic_cast<TQorPage*>(parent)))
        Abort();
    // A band moved straight to another page leaves the old page's lists first.
    if (FPage) {
        // The band leaves the kind list before the page's band list.
        QorRegisterBandKind(FPage, this, false);
        FPage->RemoveBand(this);
        FPage = nullptr;
    }
    // A parent that is not a page, or none, leaves FPage null.
    if (auto* page = dynamic_cast<TQorPage*>(parent)) {
        FPage = page;
        QorRegisterBandKind(page, this, true);
        page->InsertBand(this);
    }
    // The base parent change comes last, after the page lists are up to date.
    TCustomPanel::SetParent(parent);
}

void TQorBand::InsertLabel(TQorLabel* label)
{
    QorListAddOnce(FLabels, label);
    // A label owned elsewhere tells the band too when it goes.
    label->FreeNotification(this);
    // The page keeps its own list of labels, kept in step with the band's.
    if (FPage)
        FPage->InsertLabel(label);
}

void TQorBand::RemoveLabel(TQorLabel* label)
{
    QorListRemove(FLabels, label);
    if (FPage)
        FPage->RemoveLabel(label);
}

void TQorBand::Resize()
{
    TCustomPanel::Resize();
    // A band with no parent does nothing beyond the base resize.
    if (!Parent())
        return;
    if (FPage)
        FPage->ArrangeBands();
    if (FLabels)
        for (TQorLabel* label : std::vector<TQorLabel*>(*FLabels))
            if (auto* divider = dynamic_cast<TQorVerticalDivider*>(label))
                divider->SetHeight(Height());
    if (TQorReport* report = Report())
        report->PositionButtons();
}

void TQorBand::Notification(TComponent* component, TOperation operation)
{
    TCustomPanel::Notification(component, operation);
    // Only removals of other components matter. Each reference that points at the removed
    // component is then cleared.
    if (operation != opRemove || component == this)
        return;
    if (auto* label = dynamic_cast<TQorLabel*>(component); label && QorListHas(FLabels, label))
        RemoveLabel(label);
    if (component == FReserveSpace->Band())
        FReserveSpace->SetBand(nullptr);
    if (component == FUpdateLevel)
        FUpdateLevel = nullptr;
    if (component == FBand)
        FBand = nullptr;
}

void TQorBand::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    ShowOnHead(this, &TQorBandHead::VisibleCheck, value);
}

void TQorBand::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    ShowOnHead(this, &TQorBandHead::StretchCheck, value);
}

void TQorBand::SetNewPage(bool value)
{
    if (value == FNewPage)
        return;
    FNewPage = value;
    ShowOnHead(this, &TQorBandHead::NewPagecheck, value);
}

void TQorBand::SetNewPageRepeat(bool value)
{
    // In the designer a subdata band refuses repeat. This runs before the equality check, so the
    // check box is set back to the stored value even when nothing changes.
    if (value && QorDesigning(this) && dynamic_cast<TQorSubDataBand*>(this)) {
        ShowMessage(QStringLiteral("Look in the help on how to set repeat on a subdata band."));
        ShowOnHead(this, &TQorBandHead::NewPageRepeatcheck, FNewPageRepeat);
        return;
    }
    if (value == FNewPageRepeat)
        return;
    FNewPageRepeat = value;
    ShowOnHead(this, &TQorBandHead::NewPageRepeatcheck, value);
}

void TQorBand::SetBorderType(TQorBorderType value)
{
    if (value == FBorderType)
        return;
    FBorderType = value;
    Invalidate();
}

void TQorBand::SetShade(TKemShadePercent value)
{
    if (value == FShade)
        return;
    FShade = value;
    Invalidate();
}

void TQorBand::SetOrder(int value)
{
    if (value == FOrder)
        return;
    FOrder = value;
    Reorder(this);
}

void TQorBand::SetBand(TQorBand* band)
{
    if (band == FBand)
        return;
    // The walk follows FBand from the new band. For example, if A is attached to B and
    // B.SetBand(A) is called, the walk goes A, then A's band B, which is this, and throws.
    if (band == this)
        throw EPropertyError(QString::fromLatin1(SQorBandAttachedToItself).arg(Name()));
    for (const TQorBand* b = band; b; b = b->FBand)
        if (b == this)
            throw EPropertyError(QString::fromLatin1(SQorBandAttachLoop).arg(Name(), band->Name()));
    FBand = band;
    if (band)
        band->FreeNotification(this);
}

void TQorBand::SetUpdatelevel(TQorLevel* level)
{
    // There is no equality check, so a free notification is requested on every set.
    FUpdateLevel = level;
    if (level)
        level->FreeNotification(this);
}

void TQorBand::SetBandName(const QString& value)
{
    if (value == FBandName)
        return;
    FBandName = value;
    if (!FPage)
        return;
    // A band without a page skips these updates. Otherwise the page manager is refreshed, and in
    // the designer the head's name label follows.
    FPage->UpdatePageManager();
    if (QorDesigning(this))
        if (TQorBandHead* head = FPage->BandHead(this))
            head->NameLabel()->SetCaption(value);
}

void TQorBand::SetName(const QString& name)
{
    TCustomPanel::SetName(name);
    // The page manager shows component names too, so renaming refreshes it.
    if (FPage)
        FPage->UpdatePageManager();
}

TQorBand* TQorBand::GetMainBand() const
{
    // Loops are refused when a band is attached, so the walk ends; it runs as a loop so
    // that a long chain read from a file takes no stack.
    const TQorBand* band = this;
    // The result is the first non-attached band, or null when an attached band in the chain has no
    // Band.
    while (band && QorIsAttachedBand(band))
        band = band->FBand;
    return const_cast<TQorBand*>(band);
}

// A band without a page uses the screen's PixelsPerInch.
int TQorBand::PixelsPerInch() const { return FPage ? FPage->PixelsPerInch() : Screen->PixelsPerInch(); }

TQorReport* TQorBand::Report() const { return FPage ? As<TQorReport>(FPage->Parent()) : nullptr; }

// --- attached kinds ---

void QorAdoptPixelsPerInch(TControl* control, int pixelsPerInch)
{
    TFont* font = control->Font();
    // This applies only at run time, to a control with its own font whose PixelsPerInch differs.
    if (QorDesigning(control) || control->ParentFont() || font->PixelsPerInch() == pixelsPerInch)
        return;
    // The height is read before PixelsPerInch changes and set again after it, so the earlier pixel
    // height stays. CM_FONTCHANGED then tells the control.
    const int height = font->Height();
    font->SetPixelsPerInch(pixelsPerInch);
    font->SetHeight(height);
    control->Perform(CM_FONTCHANGED);
}

void TQorBand::Loaded()
{
    TCustomPanel::Loaded();
    // Runs after the base Loaded, once the streamed font is in.
    QorAdoptPixelsPerInch(this, PixelsPerInch());
}

bool QorIsAttachedBand(const TQorBand* band)
{
    // TQorDataFootBand derives from TQorDataHeadBand, so it counts as attached too.
    return dynamic_cast<const TQorSubBand*>(band) || dynamic_cast<const TQorOverlayBand*>(band)
        || dynamic_cast<const TQorSubDataBand*>(band) || dynamic_cast<const TQorDataHeadBand*>(band);
}

void QorRegisterBandKind(TQorPage* page, TQorBand* band, bool insert)
{
    // At most one list is touched, chosen in this order. Data footers go into the DataHF list, and
    // non-attached bands into none.
    if (auto* overlay = dynamic_cast<TQorOverlayBand*>(band))
        insert ? page->InsertOverLayBand(overlay) : page->RemoveOverLayBand(overlay);
    else if (auto* sub = dynamic_cast<TQorSubBand*>(band))
        insert ? page->InsertSubBand(sub) : page->RemoveSubBand(sub);
    else if (auto* subData = dynamic_cast<TQorSubDataBand*>(band))
        insert ? page->InsertSubDataBand(subData) : page->RemoveSubDataBand(subData);
    else if (auto* dataHF = dynamic_cast<TQorDataHeadBand*>(band))
        insert ? page->InsertDataHFBand(dataHF) : page->RemoveDataHFBand(dataHF);
}

KEM_CLASS_IMPL(TQorSubBand)
{
    PublishAttachment(p, true);
    p.Boolean("Above", &TQorSubBand::Above, &TQorSubBand::SetAbove);
}

TQorSubBand::TQorSubBand(TComponent* owner) : TQorBand(owner) {}

void TQorSubBand::SetAbove(bool value)
{
    if (value == FAbove)
        return;
    FAbove = value;
    Reorder(this);
}

KEM_CLASS_IMPL(TQorOverlayBand)
{
    PublishAttachment(p, true);
    // Overlays default to First and UseMargins with zero offsets.
    p.Boolean("First", &TQorOverlayBand::First, &TQorOverlayBand::SetFirst).Default(true);
    p.Integer("TopOffset", &TQorOverlayBand::TopOffset, &TQorOverlayBand::SetTopOffset).Default(0);
    p.Integer("LeftOffset", &TQorOverlayBand::LeftOffset, &TQorOverlayBand::SetLeftOffset).Default(0);
    p.Boolean("UseMargins", &TQorOverlayBand::UseMargins, &TQorOverlayBand::SetUseMargins).Default(true);
}

TQorOverlayBand::TQorOverlayBand(TComponent* owner) : TQorBand(owner) {}

void TQorOverlayBand::SetTopOffset(int value)
{
    // The offset is checked before it is stored.
    QorCheckExtent("TopOffset", value);
    FTopOffset = value;
}

void TQorOverlayBand::SetLeftOffset(int value)
{
    QorCheckExtent("LeftOffset", value);
    FLeftOffset = value;
}

void TQorOverlayBand::SetFirst(bool value)
{
    if (value == FFirst)
        return;
    FFirst = value;
    Reorder(this);
}

KEM_CLASS_IMPL(TQorSubDataBand)
{
    PublishAttachment(p, true);
    p.Component("DataSource", &TQorSubDataBand::DataSource, &TQorSubDataBand::SetDataSource);
    p.Enum("DataRange", &TQorSubDataBand::DataRange, &TQorSubDataBand::SetDataRange);
    p.Boolean("CloseDataSet", &TQorSubDataBand::CloseDataSet, &TQorSubDataBand::SetCloseDataSet);
    p.Event("OnDataStart", &TQorSubDataBand::FOnDataStart);
    p.Event("OnDataSkip", &TQorSubDataBand::FOnDataSkip);
    p.Event("OnDataFinish", &TQorSubDataBand::FOnDataFinish);
    p.Event("OnAfterDataSkip", &TQorSubDataBand::FOnAfterDataSkip);
    p.Event("OnDataFilter", &TQorSubDataBand::FOnDataFilter);
}

TQorSubDataBand::TQorSubDataBand(TComponent* owner) : TQorBand(owner), FDataLink(std::make_unique<TDataLink>()) {}

// The data link is released in the destructor body, before the base band's destructor runs.
TQorSubDataBand::~TQorSubDataBand() { FDataLink.reset(); }

TDataSource* TQorSubDataBand::DataSource() const { return FDataLink->DataSource(); }

void TQorSubDataBand::SetDataSource(TDataSource* source)
{
    FDataLink->SetDataSource(source);
    // Lets Notification clear the link when the source is removed.
    if (source)
        source->FreeNotification(this);
}

TDataSet* TQorSubDataBand::GetDataSet() const { return FDataLink->DataSet(); }

void TQorSubDataBand::Notification(TComponent* component, TOperation operation)
{
    TQorBand::Notification(component, operation);
    // The data source is cleared only when the removed component is the linked one.
    if (operation == opRemove && component && component == FDataLink->DataSource())
        SetDataSource(nullptr);
}

void TQorSubDataBand::DefineProperties(TFiler& filer)
{
    TQorBand::DefineProperties(filer);
    // Written by earlier versions; the data source replaced it.
    filer.DefineProperty(
        QStringLiteral("DataSet"), [](TReader& reader) { reader.ReadIdent(); }, nullptr, false);
}

KEM_CLASS_IMPL(TQorDataHeadBand) { PublishAttachment(p, false); }

TQorDataHeadBand::TQorDataHeadBand(TComponent* owner) : TQorBand(owner) {}

KEM_CLASS_IMPL(TQorDataFootBand) {}

// Deriving from the data header makes the footer an attached band with no Order, registered in the
// DataHF list.
TQorDataFootBand::TQorDataFootBand(TComponent* owner) : TQorDataHeadBand(owner) {}
