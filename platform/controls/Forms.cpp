// Forms, frames, scrolling controls and scroll boxes.
#include "platform/controls/Forms.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ControlWidget_p.h"
#include "platform/controls/MenuBar_p.h"
#include "platform/controls/Menus.h"
#include "platform/controls/OwnScrollBars.h"
#include "platform/controls/StdCtrls.h"
#include "platform/controls/WindowPlacement.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>

namespace {

// The one process-wide handler sits in a function-local static. While it is empty, ShowModal and
// WaitUntilClosed run their own event loops.
TModalHandler& ModalHandler()
{
    static TModalHandler handler;
    return handler;
}

} // namespace

// Returns the previous handler so the caller can put it back. An empty handler brings back the
// built-in loops.
TModalHandler SetModalHandler(TModalHandler handler)
{
    TModalHandler old = std::move(ModalHandler());
    ModalHandler() = std::move(handler);
    return old;
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TControlScrollBar)
{
    p.Integer("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
    p.Integer("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
    p.Boolean("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
    p.Boolean("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

// The bar only points at its control and does not own it; the control owns its two bars.
TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control),
      FKind(kind)
{
}

// Range is set before position, through the setters, so the copied position is clamped against the
// copied range and the control actually scrolls to it.
void TControlScrollBar::Assign(const TPersistent* source)
{
    if (auto* bar = dynamic_cast<const TControlScrollBar*>(source)) {
        FIncrement = bar->FIncrement;
        FTracking = bar->FTracking;
        FVisible = bar->FVisible;
        SetRange(bar->FRange);
        SetPosition(bar->FPosition);
        return;
    }
    TPersistent::Assign(source);
}

// The page is the control's client width or height in the bar's direction.
int TControlScrollBar::PageSize() const
{
    return FKind == sbHorizontal ? FControl->ClientWidth() : FControl->ClientHeight();
}

// With a range of 500 and a page of 200, the position can go up to 300. A range no larger than the
// page gives 0.
int TControlScrollBar::MaxPosition() const { return std::max(FRange - PageSize(), 0); }

// Being shown depends on ShownBars, not only on Visible: a visible bar whose range fits the client
// area is not shown.
bool TControlScrollBar::IsScrollBarVisible() const
{
    bool horizontal = false;
    bool vertical = false;
    FControl->ShownBars(horizontal, vertical);
    return FKind == sbHorizontal ? horizontal : vertical;
}

// Negative ranges become 0. After the realign, the current position is clamped again against the
// new maximum, so a range that shrinks scrolls the children back.
void TControlScrollBar::SetRange(int value)
{
    value = std::max(value, 0);
    if (value == FRange)
        return;
    FRange = value;
    FControl->Realign();
    SetPosition(FPosition);
    FControl->UpdateScrollBars();
}

// delta is old minus new. Going from 0 to 50 gives -50, which moves every child 50 pixels left or
// up.
void TControlScrollBar::SetPosition(int value)
{
    value = std::clamp(value, 0, MaxPosition());
    if (value == FPosition)
        return;
    const int delta = FPosition - value;
    FPosition = value;
    if (FKind == sbHorizontal)
        FControl->ScrollBy(delta, 0);
    else
        FControl->ScrollBy(0, delta);
    FControl->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    FVisible = value;
    FControl->Realign();
    FControl->UpdateScrollBars();
}

void TControlScrollBar::ScrollMessage(int code, int position)
{
    switch (code) {
    // Line steps use Increment and page steps use the page size. SB_BOTTOM asks for FRange, which
    // SetPosition clamps to MaxPosition.
    case SB_LINEUP: SetPosition(FPosition - FIncrement); break;
    case SB_LINEDOWN: SetPosition(FPosition + FIncrement); break;
    case SB_PAGEUP: SetPosition(FPosition - PageSize()); break;
    case SB_PAGEDOWN: SetPosition(FPosition + PageSize()); break;
    case SB_THUMBPOSITION: SetPosition(position); break;
    // Positions from dragging the thumb are applied only when Tracking is set.
    case SB_THUMBTRACK:
        if (FTracking)
            SetPosition(position);
        break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(FRange); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TScrollingWinControl)
{
    p.Boolean("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll).Default(true);
    // Ranges computed from the children are not stored.
    p.Object("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar)
        .Stored([](TScrollingWinControl& c) { return !c.AutoScroll(); });
    p.Object("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar)
        .Stored([](TScrollingWinControl& c) { return !c.AutoScroll(); });
}

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical))
{
}

// The children and the handle are destroyed here, while the scroll bar members still exist,
// because alignment and scroll bar updates read those members.
TScrollingWinControl::~TScrollingWinControl()
{
    DestroyChildControls();
    DestroyHandle();
}

// Turning AutoScroll off zeroes both ranges; through SetRange this also brings both positions back
// to 0.
void TScrollingWinControl::SetAutoScroll(bool value)
{
    if (value == FAutoScroll)
        return;
    FAutoScroll = value;
    if (value)
        CalcAutoRange();
    else {
        FHorzScrollBar->SetRange(0);
        FVertScrollBar->SetRange(0);
    }
}

// Each bar is needed when its range exceeds the client extent. A horizontal range of 190 in an
// area 200 wide needs no bar on its own, but once a vertical bar takes ScrollBarSize from the
// width, it needs one whenever ScrollBarSize exceeds 10.
void TScrollingWinControl::ShownBars(bool& horizontal, bool& vertical) const
{
    const TRect inner = TWinControl::ClientRect();
    const TControlScrollBar& h = *FHorzScrollBar;
    const TControlScrollBar& v = *FVertScrollBar;
    horizontal = h.Visible() && h.Range() > RectWidth(inner);
    vertical = v.Visible() && v.Range() > RectHeight(inner);
    // One bar takes room from the other's direction and may make it needed too.
    if (vertical && !horizontal)
        horizontal = h.Visible() && h.Range() > RectWidth(inner) - ScrollBarSize;
    if (horizontal && !vertical)
        vertical = v.Visible() && v.Range() > RectHeight(inner) - ScrollBarSize;
}

TRect TScrollingWinControl::ClientRect() const
{
    TRect r = TWinControl::ClientRect();
    // Without both bars the plain client rect is returned, since ShownBars reads both.
    if (!FHorzScrollBar || !FVertScrollBar)
        return r;
    bool horizontal = false;
    bool vertical = false;
    ShownBars(horizontal, vertical);
    // The clamp keeps a control narrower than a bar from getting a negative client extent.
    if (vertical)
        r.right = std::max(r.right - ScrollBarSize, 0);
    if (horizontal)
        r.bottom = std::max(r.bottom - ScrollBarSize, 0);
    return r;
}

// Children are aligned in an area at least as large as the scroll range and shifted by the
// positions. A 200 wide rect with a range of 500 and a position of 100 becomes left -100, width
// 500.
void TScrollingWinControl::AdjustClientRect(TRect& rect) const
{
    TWinControl::AdjustClientRect(rect);
    const int w = std::max(RectWidth(rect), FHorzScrollBar->Range());
    const int h = std::max(RectHeight(rect), FVertScrollBar->Range());
    rect = Bounds(rect.left - FHorzScrollBar->Position(), rect.top - FVertScrollBar->Position(), w, h);
}

void TScrollingWinControl::AlignControls(TControl* control)
{
    TWinControl::AlignControls(control);
    CalcAutoRange();
}

void TScrollingWinControl::CalcAutoRange()
{
    // FUpdatingRange stops re-entry, since SetRange realigns and AlignControls calls back here.
    // Ranges are also left alone while loading or destroying.
    if (!FAutoScroll || FUpdatingRange || ComponentState().Contains(csLoading)
        || ComponentState().Contains(csDestroying))
        return;
    FUpdatingRange = true;
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // A designed control shows whatever its Visible, unless its style says otherwise.
        const bool designVisible
            = c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible);
        if (!c->Visible() && !designVisible)
            continue;
        // The position is added back to get unscrolled extents: a child at Left 50 and 100 wide,
        // scrolled by 100, reaches 250. Controls aligned to follow the client width do not widen
        // the horizontal range, and likewise for height.
        if (c->Align() != alRight && c->Align() != alClient && c->Align() != alTop && c->Align() != alBottom)
            right = std::max(right, c->Left() + c->Width() + FHorzScrollBar->Position());
        if (c->Align() != alBottom && c->Align() != alClient && c->Align() != alLeft && c->Align() != alRight)
            bottom = std::max(bottom, c->Top() + c->Height() + FVertScrollBar->Position());
    }
    FHorzScrollBar->SetRange(right);
    // Extra room below the controls is added only when there is some content.
    FVertScrollBar->SetRange(bottom > 0 ? bottom + RoomBelowControls() : 0);
    FUpdatingRange = false;
}

// Aligning is held off while every child moves. FUpdatingRange is set around EnableAlign so the
// realign it sets off does not recompute the ranges from children that were only shifted.
void TScrollingWinControl::ScrollBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    FUpdatingRange = true;
    EnableAlign();
    FUpdatingRange = false;
    Invalidate();
    Scrolled();
}

void TScrollingWinControl::ScrollInView(TControl* control)
{
    // Only direct children can be scrolled into view.
    if (!control || control->Parent() != this)
        return;
    const TRect client = ClientRect();
    // Overflow on the right is scrolled by the smaller of Left and the overflow, so a control
    // wider than the client area keeps its left edge in view. With client.right 200 and a control
    // at 150 that is 100 wide, the scroll is 50.
    if (control->Left() < 0)
        FHorzScrollBar->SetPosition(FHorzScrollBar->Position() + control->Left());
    else if (control->Left() + control->Width() > client.right)
        FHorzScrollBar->SetPosition(
            FHorzScrollBar->Position() + std::min(control->Left(), control->Left() + control->Width() - client.right));
    if (control->Top() < 0)
        FVertScrollBar->SetPosition(FVertScrollBar->Position() + control->Top());
    else if (control->Top() + control->Height() > client.bottom)
        FVertScrollBar->SetPosition(
            FVertScrollBar->Position() + std::min(control->Top(), control->Top() + control->Height() - client.bottom));
}

void TScrollingWinControl::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_HSCROLL:
        // The low word of WParam holds the scroll code and the high word holds the thumb position.
        FHorzScrollBar->ScrollMessage(int(message.WParam & 0xFFFF), int((message.WParam >> 16) & 0xFFFF));
        message.Result = 0;
        return;
    case WM_VSCROLL:
        FVertScrollBar->ScrollMessage(int(message.WParam & 0xFFFF), int((message.WParam >> 16) & 0xFFFF));
        message.Result = 0;
        return;
    case WM_MOUSEWHEEL:
        // Without a shown vertical bar, the wheel goes to the base handler.
        if (!FVertScrollBar->IsScrollBarVisible())
            break;
        TOwnScrollBars::WheelToLines(*this, message);
        return;
    case WM_SIZE:
        // After a resize, the range is recomputed and both positions are clamped against the new
        // page size. The message then also reaches the base handler.
        CalcAutoRange();
        FHorzScrollBar->SetPosition(FHorzScrollBar->Position());
        FVertScrollBar->SetPosition(FVertScrollBar->Position());
        UpdateScrollBars();
        break;
    default: break;
    }
    TWinControl::WndProc(message);
}

void TScrollingWinControl::CreateWidgetParts(QWidget* widget)
{
    // The Qt scroll bars are children of the control's widget. Their moves come back as WM_HSCROLL
    // or WM_VSCROLL messages with the SB_THUMBPOSITION code.
    auto* horizontal = new QScrollBar(Qt::Horizontal, widget);
    auto* vertical = new QScrollBar(Qt::Vertical, widget);
    FHorzWidget = horizontal;
    FVertWidget = vertical;
    const TMessageHandle self = MessageHandle();
    TOwnScrollBars::Connect(horizontal, self, WM_HSCROLL, SB_THUMBPOSITION);
    TOwnScrollBars::Connect(vertical, self, WM_VSCROLL, SB_THUMBPOSITION);
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars()
{
    // Before the widget exists there is nothing to place; CreateWidgetParts calls this again once
    // it does.
    if (!Widget())
        return;
    const TPoint origin = ClientOrigin();
    const TRect client = ClientRect();
    auto place = [](QScrollBar* bar, const TControlScrollBar& state, const QRect& geometry) {
        if (!bar)
            return;
        const bool shown = state.IsScrollBarVisible();
        bar->setVisible(shown);
        if (!shown)
            return;
        // Signals are blocked so that setting the range and value does not come back as a scroll
        // message.
        QSignalBlocker block(bar);
        bar->setGeometry(geometry);
        bar->setRange(0, state.MaxPosition());
        bar->setPageStep(std::max(state.PageSize(), 1));
        bar->setSingleStep(state.Increment());
        bar->setValue(state.Position());
        // Raised so that the bar lies above the child widgets.
        bar->raise();
    };
    // The horizontal bar goes just below the client area and the vertical bar just to its right,
    // both in the widget's coordinates from ClientOrigin.
    place(static_cast<QScrollBar*>(FHorzWidget.data()), *FHorzScrollBar,
        QRect(origin.x, origin.y + client.bottom, client.right, ScrollBarSize));
    place(static_cast<QScrollBar*>(FVertWidget.data()), *FVertScrollBar,
        QRect(origin.x + client.right, origin.y, ScrollBarSize, client.bottom));
}

KEM_CLASS_IMPL(TScrollBox)
{
    p.Enum("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
    p.Integer("Color", &TScrollBox::Color, &TScrollBox::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TScrollBox& c) { return !c.ParentColor(); });
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetColor(clBtnFace);
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 185, 41);
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TCustomForm)
{
    p.Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    p.Set("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    p.Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    p.String("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption).Default("");
    // Form files may give the client area instead of the size; the size is stored.
    p.Integer("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight).Stored(false);
    p.Integer("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth).Stored(false);
    p.Integer("Color", &TCustomForm::Color, &TCustomForm::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TCustomForm& c) { return !c.ParentColor(); });
    p.Enum("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    p.Boolean("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    p.Component("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    p.Integer("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
    p.Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    p.Boolean("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
    p.Boolean("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible).Default(false);
    p.Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
    p.Event("OnClose", &TCustomForm::FOnClose);
    p.Event("OnCloseQuery", &TCustomForm::FOnCloseQuery);
    p.Event("OnCreate", &TCustomForm::FOnCreate);
    p.Event("OnDestroy", &TCustomForm::FOnDestroy);
    p.Event("OnHide", &TCustomForm::FOnHide);
    p.Event("OnShow", &TCustomForm::FOnShow);
}

// The resolution is taken from the screen at creation. Loaded rescales the form when the loaded
// PixelsPerInch differs.
TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner),
      FPixelsPerInch(Screen->PixelsPerInch()),
      FCanvas(std::make_unique<TControlCanvas>())
{
    FCanvas->SetControl(this);
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetVisible(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
}

TCustomForm::~TCustomForm()
{
    DestroyChildControls();
    DestroyHandle();
}

// OnDestroy runs at most once, and an exception from it is handed to the application so that
// unparenting still goes ahead.
void TCustomForm::Unparent()
{
    if (!FDestroyFired) {
        FDestroyFired = true;
        try {
            FOnDestroy(this);
        } catch (...) {
            Application->HandleException(this);
        }
    }
    TScrollingWinControl::Unparent();
}

// Extra room below the controls is given only while a designer works on the form.
int TCustomForm::RoomBelowControls()
{
    return FDesigner && ComponentState().Contains(csDesigning) ? FDesigner->RoomBelowControls() : 0;
}

void TCustomForm::Scrolled()
{
    if (FDesigner && ComponentState().Contains(csDesigning))
        FDesigner->Scrolled();
}

void TCustomForm::Loaded()
{
    TScrollingWinControl::Loaded();
    const int screenPpi = Screen->PixelsPerInch();
    // A form stored at 96 and loaded on a 144 screen is scaled by ChangeScale(144, 96). Recording
    // the new resolution keeps a later Loaded from scaling it again. A stored value of 0 turns
    // scaling off.
    if (FScaled && FPixelsPerInch > 0 && FPixelsPerInch != screenPpi && !ComponentState().Contains(csDesigning)) {
        ChangeScale(screenPpi, FPixelsPerInch);
        FPixelsPerInch = screenPpi;
    }
    Realign();
    if (!FCreated && !ComponentState().Contains(csDesigning)) {
        FCreated = true;
        // OnCreate may destroy the form. A handle taken beforehand tells whether it still exists
        // without touching members.
        const TMessageHandle self = MessageHandle();
        FOnCreate(this);
        if (!TMessageTarget::FromHandle(self))
            return;
    }
    if (Visible())
        UpdateShowing();
}

// A form shows without a parent, except while it is being loaded.
bool TCustomForm::ShowsWithoutParent() const { return !ComponentState().Contains(csLoading); }

void TCustomForm::UpdateShowing()
{
    const bool shown = Widget() && !Widget()->isHidden();
    // A designed form stays where it was designed.
    if (Showing() && !shown && (FPosition == poScreenCenter || FPosition == poDesktopCenter)
        && !ComponentState().Contains(csDesigning))
        SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(), Height());
    TScrollingWinControl::UpdateShowing();
}

void TCustomForm::SetPixelsPerInch(int value)
{
    // Zero is accepted and means no scaling in Loaded.
    if (value < 0)
        throw EInvalidArgument(QStringLiteral("Invalid PixelsPerInch %1").arg(value));
    FPixelsPerInch = value;
}

void TCustomForm::SetFormStyle(TFormStyle value)
{
    FFormStyle = value;
    ApplyWindowFrame();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value)
{
    FFormBorderStyle = value;
    ApplyWindowFrame();
}

void TCustomForm::SetBorderIcons(TBorderIcons value)
{
    FBorderIcons = value;
    ApplyWindowFrame();
}

bool TCustomForm::Sizeable() const { return FFormBorderStyle == bsSizeable || FFormBorderStyle == bsSizeToolWin; }

// The window flags follow from the border style, border icons and form style. Nothing happens
// before the widget exists; CreateWidgetParts applies the frame once it does.
void TCustomForm::ApplyWindowFrame()
{
    QWidget* w = Widget();
    if (!w)
        return;
    Qt::WindowFlags flags = Qt::Window;
    if (FFormBorderStyle == bsDialog)
        flags = Qt::Dialog;
    else if (FFormBorderStyle == bsToolWindow || FFormBorderStyle == bsSizeToolWin)
        flags = Qt::Tool;
    if (FFormBorderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // The other buttons come with the system menu; dialogs and tool windows have
        // only the close button, and help shows where minimise and maximise do not.
        if (FBorderIcons.Contains(biSystemMenu)) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            const bool plain = FFormBorderStyle == bsSingle || FFormBorderStyle == bsSizeable;
            if (plain && FBorderIcons.Contains(biMinimize))
                flags |= Qt::WindowMinimizeButtonHint;
            if (plain && FBorderIcons.Contains(biMaximize))
                flags |= Qt::WindowMaximizeButtonHint;
            if (FBorderIcons.Contains(biHelp)
                && !(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)))
                flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    if (FFormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (flags != w->windowFlags()) {
        if (!w->isHidden() && w->windowHandle()) {
            // A shown window takes its new flags in place: hidden and shown again, a modal
            // window would come to block the modal windows shown after it.
            w->overrideWindowFlags(flags);
            w->windowHandle()->setFlags(flags);
        } else {
            // A hidden widget can take the flags directly.
            w->setWindowFlags(flags);
        }
    }
    // A form the user cannot size is fixed at its current size, at least 1 by 1.
    if (Sizeable()) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        w->setFixedSize(std::max(Width(), 1), std::max(Height(), 1));
    }
}

void TCustomForm::SetBounds(int left, int top, int width, int height)
{
    // A window the user cannot size keeps its size fixed, so its size is freed while
    // code changes it.
    QWidget* w = Widget();
    const bool fixed = w && !Sizeable();
    if (fixed) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TScrollingWinControl::SetBounds(left, top, width, height);
    // The size is fixed again only if the base call left the same widget in place.
    if (fixed && Widget() == w)
        w->setFixedSize(std::max(Width(), 1), std::max(Height(), 1));
}

// Changing the stays-on-top flag can hide the window. The window is shown again without taking
// activation, its geometry is put back, and the attribute returns to its earlier value.
void TCustomForm::SetTopMost(bool value)
{
    QWidget* w = Widget();
    if (!w || TopMost() == value)
        return;
    const bool shown = !w->isHidden();
    const bool quiet = w->testAttribute(Qt::WA_ShowWithoutActivating);
    const QRect geometry = w->geometry();
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, value);
    w->setGeometry(geometry);
    if (shown)
        w->show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
}

bool TCustomForm::TopMost() const
{
    QWidget* w = Widget();
    return w && (w->windowFlags() & Qt::WindowStaysOnTopHint);
}

void TCustomForm::SetWindowState(TWindowState value)
{
    if (value == FWindowState)
        return;
    FWindowState = value;
    // A form that is not showing gets its state later, when ShowingChanged calls ApplyWindowState.
    ApplyWindowState();
}

void TCustomForm::ApplyWindowState()
{
    QWidget* w = Widget();
    if (!w || !Showing())
        return;
    switch (FWindowState) {
    case wsNormal: w->showNormal(); break;
    case wsMinimized: w->showMinimized(); break;
    case wsMaximized: w->showMaximized(); break;
    }
}

void TCustomForm::SetActiveControl(TWinControl* control)
{
    if (control == FActiveControl)
        return;
    // The active control must lie inside this form. The free notification lets Notification clear
    // the pointer when that control is freed.
    if (control && !ContainsControl(control))
        throw EInvalidOperation(QStringLiteral("Invalid active control"));
    if (FActiveControl)
        FActiveControl->RemoveFreeNotification(this);
    FActiveControl = control;
    if (control) {
        control->FreeNotification(this);
        // A form that is not showing yet focuses the control in ShowingChanged instead.
        if (Showing() && control->CanFocus())
            control->SetFocus();
    }
}

void TCustomForm::SetMenu(TMainMenu* menu)
{
    if (menu == FMenu)
        return;
    if (FMenu)
        FMenu->RemoveFreeNotification(this);
    FMenu = menu;
    if (menu)
        menu->FreeNotification(this);
    // The menu bar reserves MenuBarHeight in AdjustClientRect, so the bar is rebuilt and the
    // children realigned.
    RecreateMenuBar();
    Realign();
}

void TCustomForm::RecreateMenuBar()
{
    // The old bar is deleted even when no new one is made, as happens when the menu or the widget
    // is missing.
    delete FMenuBar.data();
    if (QWidget* w = Widget(); w && FMenu)
        FMenuBar = new TMenuBarWidget(FMenu, w);
}

void TCustomForm::CreateWidgetParts(QWidget* widget)
{
    TScrollingWinControl::CreateWidgetParts(widget);
    if (FMenu)
        FMenuBar = new TMenuBarWidget(FMenu, widget);
    ApplyWindowFrame();
}

void TCustomForm::AdjustClientRect(TRect& rect) const
{
    TScrollingWinControl::AdjustClientRect(rect);
    if (HasMenuBar(FMenu))
        rect.top += TMenuBarWidget::MenuBarHeight;
}

void TCustomForm::Notification(TComponent* component, TOperation operation)
{
    TScrollingWinControl::Notification(component, operation);
    // The designer hears about components this form owns, except while the form is being
    // destroyed.
    if (FDesigner && component->Owner() == this && !ComponentState().Contains(csDestroying))
        FDesigner->Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == FActiveControl)
        FActiveControl = nullptr;
    if (component == FMenu) {
        FMenu = nullptr;
        RecreateMenuBar();
        if (!ComponentState().Contains(csDestroying))
            Realign();
    }
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): owned components without a parent, then the controls.
    TComponent::GetChildren(proc, root);
    TScrollingWinControl::GetChildren(proc, root);
}

QWidget* TCustomForm::CreateWidget(QWidget*)
{
    // The base widget is made with no parent, so a form is always its own top-level window.
    QWidget* w = TScrollingWinControl::CreateWidget(nullptr);
    w->setWindowTitle(Caption());
    KeepFrameOnScreen(w);
    // A form made by ShowModal is modal from its first showing.
    if (FModal)
        w->setWindowModality(Qt::ApplicationModal);
    return w;
}

void TCustomForm::TextChanged()
{
    if (QWidget* w = Widget())
        w->setWindowTitle(Caption());
}

void TCustomForm::Show()
{
    SetVisible(true);
    if (QWidget* w = Widget())
        w->raise();
}

void TCustomForm::ShowingChanged()
{
    if (Showing()) {
        ApplyWindowState();
        FOnShow(this);
        // Focus goes to ActiveControl after OnShow, so OnShow can still change it.
        if (FActiveControl && FActiveControl->CanFocus())
            FActiveControl->SetFocus();
    } else {
        FOnHide(this);
    }
}

bool TCustomForm::CloseQuery()
{
    // Closing is allowed unless the OnCloseQuery handler sets canClose to false.
    bool canClose = true;
    FOnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& action) { FOnClose(this, action); }

void TCustomForm::Close()
{
    // For a modal form, Close only sets mrCancel. The modal loop then sees the result and runs
    // CloseModal, which does the query and OnClose.
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    // An MDI child without an MDI main form is an ordinary window, so it hides too.
    TCloseAction action = caHide;
    DoClose(action);
    switch (action) {
    case caNone: return;
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    case caFree: Release(); break;
    }
    // The main form ends the application after any action but caNone, which returns earlier.
    if (Application->MainForm() == this)
        Application->Terminate();
}

// Destruction is posted, so the form outlives the handler that asked for it; WndProc destroys it
// on CM_RELEASE.
void TCustomForm::Release() { PostMessage(this, CM_RELEASE, 0, 0); }

// A refused query or a caNone action resets the result to mrNone, so the modal loop goes on.
// Otherwise the action is kept and carried out once the loop ends.
void TCustomForm::CloseModal()
{
    TCloseAction action = caHide;
    if (!CloseQuery())
        action = caNone;
    else
        DoClose(action);
    if (action == caNone)
        FModalResult = mrNone;
    else
        FModalAction = action;
}

TModalResult TCustomForm::ShowModal()
{
    // A visible form, or one that is already modal, is rejected.
    if (Visible() || FModal)
        throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    FModal = true;
    FModalResult = mrNone;
    FModalAction = caHide;
    // The handle lets the code notice that the form was destroyed during the loop without touching
    // this.
    const TMessageHandle self = MessageHandle();
    auto alive = [self] { return TMessageTarget::FromHandle(self) != nullptr; };
    // Modality takes effect when a window is shown and ends when it is hidden: set on a
    // visible window, it would block nothing until the window shows again, and cleared
    // there it would block every other window for good once the window hides.
    const auto endModality = [this] {
        Hide();
        if (QWidget* w = Widget())
            w->setWindowModality(Qt::NonModal);
    };
    try {
        if (QWidget* w = Widget())
            w->setWindowModality(Qt::ApplicationModal);
        Show();
        // An installed handler runs once and must set a modal result. A form left unanswered
        // raises EInvalidOperation.
        if (ModalHandler()) {
            ModalHandler()(*this);
            if (!alive())
                return mrCancel;
            if (FModalResult != mrNone)
                CloseModal();
            if (FModalResult == mrNone)
                throw EInvalidOperation(QStringLiteral("Modal form %1 was not answered").arg(Name()));
        } else {
            // Sleeps until an event comes: a time limit would make processEvents return
            // at once whenever nothing is queued, and the loop would spin. Whatever sets
            // the modal result runs as an event, so the loop wakes to see it.
            QEventLoop loop;
            while (alive() && FModalResult == mrNone) {
                loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
                DispatchPostedMessages();
                if (alive() && FModalResult != mrNone)
                    CloseModal();
            }
            if (!alive())
                return mrCancel;
        }
    } catch (...) {
        // On an exception the form is no longer modal and is hidden, if it still exists, before
        // the exception is passed on.
        if (alive()) {
            FModal = false;
            endModality();
        }
        throw;
    }
    FModal = false;
    endModality();
    // caFree is honoured only after modality has ended.
    if (FModalAction == caFree)
        Release();
    return FModalResult;
}

// Returns once the form is hidden or destroyed. With a handler installed, a form still shown
// afterwards raises EInvalidOperation.
void TCustomForm::WaitUntilClosed()
{
    const TMessageHandle self = MessageHandle();
    auto shown = [this, self] { return TMessageTarget::FromHandle(self) != nullptr && Visible(); };
    if (ModalHandler()) {
        ModalHandler()(*this);
        // A form closed with caFree goes with its release message.
        DispatchPostedMessages();
        if (shown())
            throw EInvalidOperation(QStringLiteral("Form %1 was not closed").arg(Name()));
        return;
    }
    QEventLoop loop;
    while (shown()) {
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        DispatchPostedMessages();
    }
}

void TCustomForm::WndProc(TMessage& message)
{
    switch (message.Msg) {
    // The release posted by Release ends here with the form's destruction.
    case CM_RELEASE: DestroyObject(this); return;
    case WM_CLOSE:
        // At design time the designer may claim WM_CLOSE. Otherwise it goes through Close with its
        // query and OnClose.
        if (ComponentState().Contains(csDesigning) && FDesigner && FDesigner->IsDesignMsg(this, message))
            return;
        Close();
        return;
    default: break;
    }
    TScrollingWinControl::WndProc(message);
}

KEM_CLASS_IMPL(TForm) {}

TForm::TForm(TComponent* owner) : TCustomForm(owner) {}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TFrame)
{
    p.Integer("Color", &TFrame::Color, &TFrame::SetColor)
        .Idents(ColorIdentTable())
        .Default(clBtnFace)
        .Stored([](TFrame& c) { return !c.ParentColor(); });
}

TFrame::TFrame(TComponent* owner) : TScrollingWinControl(owner)
{
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
}

// Only an inline frame owns the components read for it. Otherwise null is returned.
TComponent* TFrame::GetChildOwner() { return ComponentState().Contains(csInline) ? this : nullptr; }

void TFrame::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): owned components without a parent, then the controls.
    TComponent::GetChildren(proc, root);
    TScrollingWinControl::GetChildren(proc, root);
}

// Climbs to the topmost parent and returns it only when it is a form, and null for a null control.
TCustomForm* GetParentForm(const TControl* control)
{
    const TControl* c = control;
    while (c && c->Parent())
        c = c->Parent();
    return const_cast<TCustomForm*>(dynamic_cast<const TCustomForm*>(c));
}

namespace {

// The first visible, enabled button below control that has the flag.
TButton* FindButton(TWinControl* control, bool (TButton::*flag)() const)
{
    // The search is depth first in child order. A hidden or disabled control is skipped together
    // with everything below it.
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* child = control->Controls(i);
        if (!child->Visible() || !child->Enabled())
            continue;
        if (auto* button = dynamic_cast<TButton*>(child); button && (button->*flag)())
            return button;
        if (auto* win = dynamic_cast<TWinControl*>(child))
            if (TButton* found = FindButton(win, flag))
                return found;
    }
    return nullptr;
}

} // namespace

// Tab moves the focus forwards, and Shift+Tab backwards, but is left alone with Ctrl or Alt.
// Starting from the form itself means starting from nothing. Return clicks a focused button or
// else the first Default button. Any other key looks for the first Cancel button.
bool TCustomForm::DialogKey(WORD key, TShiftState shift, TWinControl* from)
{
    if (key == VK_TAB) {
        if (shift.Contains(ssCtrl) || shift.Contains(ssAlt))
            return false;
        SelectNext(from == this ? nullptr : from, !shift.Contains(ssShift), true);
        return true;
    }
    TButton* button = nullptr;
    if (key == VK_RETURN)
        button = dynamic_cast<TButton*>(from);
    if (!button)
        button = FindButton(this, key == VK_RETURN ? &TButton::Default : &TButton::Cancel);
    if (!button)
        return false;
    button->Click();
    return true;
}
