// Controls: the base of everything on a form, with dragging, messages and mouse input.
#include "platform/controls/Controls.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ControlWidget_p.h"
#include "platform/controls/DragControl.h"
#include "platform/controls/Menus.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <QWidget>
#include <algorithm>

KEM_CLASS_IMPL(TDragObject) {}
KEM_CLASS_IMPL(TDragControlObject) {}

// A control drag object is replaced by its control, so drag handlers see the control itself; any
// other drag object is passed on unchanged.
TObject* DragSourceOf(TDragObject* source)
{
    if (auto* object = dynamic_cast<TDragControlObject*>(source))
        return object->Control();
    return source;
}

namespace {

// Empty until SetDesignMouseHandler sets it. While it is empty, mouse messages dropped at design
// time reach nothing.
TDesignMouseHandler& DesignMouseHandler()
{
    static TDesignMouseHandler handler;
    return handler;
}

// WM_MOUSEWHEEL is not listed, so wheel messages skip the design hit test and the mouse handling
// below.
bool IsMouseMessage(unsigned msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: return true;
    default: return false;
    }
}

} // namespace

TDesignMouseHandler SetDesignMouseHandler(TDesignMouseHandler handler)
{
    // Returns the previous handler so a caller can put it back later.
    TDesignMouseHandler old = std::move(DesignMouseHandler());
    DesignMouseHandler() = std::move(handler);
    return old;
}

// Every widget mouse event reaches the control through Perform, so it passes through WndProc and
// the design check.
void DispatchMouseMessage(TControl& control, unsigned msg, WPARAM wParam, LPARAM lParam)
{
    control.Perform(msg, wParam, lParam);
}

KEM_CLASS_IMPL(TControl)
{
    p.Enum("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    p.Integer("Left", &TControl::Left, &TControl::SetLeft);
    p.Integer("Top", &TControl::Top, &TControl::SetTop);
    p.Integer("Width", &TControl::Width, &TControl::SetWidth);
    p.Integer("Height", &TControl::Height, &TControl::SetHeight);
    p.Integer("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
    p.String("Hint", &TControl::Hint, &TControl::SetHint).Default("");
    p.Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Default(false);
    p.Boolean("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    p.Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    p.Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
    p.Integer("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
    p.Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
    // Font is stored only when it differs from the parent's, which is when ParentFont is false;
    // Color follows the same rule through ParentColor.
    p.Object("Font", &TControl::Font, &TControl::SetFont).Stored([](TControl& c) { return !c.ParentFont(); });
    p.Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
    p.Integer("Color", &TControl::Color, &TControl::SetColor)
        .Idents(ColorIdentTable())
        .Default(clWindow)
        .Stored([](TControl& c) { return !c.ParentColor(); });
    p.Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
    p.Event("OnClick", &TControl::FOnClick);
    p.Event("OnDblClick", &TControl::FOnDblClick);
    p.Event("OnMouseDown", &TControl::FOnMouseDown);
    p.Event("OnMouseMove", &TControl::FOnMouseMove);
    p.Event("OnMouseUp", &TControl::FOnMouseUp);
    p.Event("OnDragOver", &TControl::FOnDragOver);
    p.Event("OnDragDrop", &TControl::FOnDragDrop);
    p.Event("OnEndDrag", &TControl::FOnEndDrag);
    p.Event("OnResize", &TControl::FOnResize);
}

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>())
{
    // By default a control captures the mouse, gets clicks and double clicks, and has its text
    // follow its name.
    FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Any change to the font object arrives in FontChanged.
    FFont->SetOnChange(TNotifyEvent(this, &TControl::FontChanged));
}

TControl::~TControl()
{
    // The handler is detached first so no font change reaches this control while it is being
    // destroyed.
    FFont->SetOnChange(nullptr);
    if (FParent)
        FParent->RemoveControl(this);
    // Removed from any drag in progress so the drag never refers to a freed control.
    TDragControl::Forget(this);
}

void TControl::Unparent()
{
    TDragControl::Forget(this);
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == FParent)
        return;
    // Walks up from the new parent. Reaching this control means the change would make a cycle. For
    // example, with A the parent of B, A->SetParent(B) throws.
    for (TWinControl* p = parent; p; p = p->Parent())
        if (p == this)
            throw EInvalidOperation(QStringLiteral("A control cannot have itself or a child as its parent"));
    // The control leaves the old parent's list before it joins the new one, so it is never in two
    // lists.
    if (FParent)
        FParent->RemoveControl(this);
    if (parent)
        parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* parent)
{
    // A null parent is ignored and does not unparent the control.
    if (!parent)
        return;
    auto* win = dynamic_cast<TWinControl*>(parent);
    if (!win)
        throw EInvalidOperation(QStringLiteral("%1 cannot be the parent of %2").arg(parent->ClassName(), ClassName()));
    SetParent(win);
}

void TControl::Loaded()
{
    TComponent::Loaded();
    // Parent font and color are taken here because during loading the parent may not yet have been
    // set, or may not have its own values yet.
    if (FParentFont)
        TakeParentFont();
    if (FParentColor)
        TakeParentColor();
    // The parent's alignment places only its aligned controls, each of which asks for
    // it here: an unaligned one asking too would make loading a parent of many
    // controls grow with the square of their number.
    if (FAlign != alNone)
        RequestAlign();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes are clamped to 0. Unchanged bounds are a no-op, so no alignment or repaint
    // happens.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight)
        return;
    // The parent is invalidated while the old bounds are still set, so the area the control leaves
    // gets repainted.
    if (FParent && FVisible)
        FParent->Invalidate();
    const bool resized = width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    RequestAlign();
    Invalidate();
    // A windowed control resizes through WM_SIZE.
    if (resized && !dynamic_cast<TWinControl*>(this) && !ComponentState().Contains(csLoading))
        Resize();
}

TRect TControl::ClientRect() const { return Rect(0, 0, FWidth, FHeight); }

// Keeps the difference between outer and client size. For example, with Width 100 and ClientWidth
// 96, SetClientWidth(200) gives Width 204. With the ClientRect shown here the difference is 0.
void TControl::SetClientWidth(int value) { SetWidth(value + (FWidth - ClientWidth())); }

void TControl::SetClientHeight(int value) { SetHeight(value + (FHeight - ClientHeight())); }

void TControl::SetAlign(TAlign value)
{
    if (value == FAlign)
        return;
    FAlign = value;
    RequestAlign();
}

void TControl::RequestAlign()
{
    // Skipped while loading; Loaded asks again for aligned controls.
    if (FParent && !ComponentState().Contains(csLoading))
        FParent->AlignControls(this);
}

void TControl::SetVisible(bool value)
{
    if (value == FVisible)
        return;
    // VisibleChanging runs before anything changes, and the parent is invalidated only while the
    // control is still shown.
    VisibleChanging();
    if (FParent && FVisible)
        FParent->Invalidate();
    FVisible = value;
    // WParam is 1 when shown and 0 when hidden.
    Perform(CM_VISIBLECHANGED, value ? 1 : 0);
    RequestAlign();
}

bool TControl::Showing() const
{
    // A designed control shows whatever its Visible, unless its style says otherwise.
    const bool designVisible = ComponentState().Contains(csDesigning) && !FControlStyle.Contains(csNoDesignVisible);
    // A hidden control still counts as shown while designed, unless csNoDesignVisible is set.
    if (!FVisible && !designVisible)
        return false;
    if (FParent)
        return FParent->Showing();
    // Without a parent, ShowsWithoutParent decides whether the control shows.
    return ShowsWithoutParent();
}

void TControl::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetText(const QString& value)
{
    if (value == FText)
        return;
    FText = value;
    TextChanged();
    Perform(CM_TEXTCHANGED);
}

void TControl::FontChanged(TObject*)
{
    // A font change that comes from anywhere but TakeParentFont or ChangeScale ends ParentFont.
    if (!FTakingFont)
        FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value)
{
    if (value == FParentFont)
        return;
    FParentFont = value;
    if (value)
        TakeParentFont();
}

void TControl::TakeParentFont()
{
    if (!FParentFont || !FParent)
        return;
    // The flag keeps FontChanged from treating the copied font as a change of the control's own.
    FTakingFont = true;
    FFont->Assign(FParent->Font());
    FTakingFont = false;
}

void TControl::SetColor(TColor value)
{
    if (value == FColor)
        return;
    FColor = value;
    // An explicit color ends ParentColor, but setting the same value leaves ParentColor as it is.
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value)
{
    if (value == FParentColor)
        return;
    FParentColor = value;
    if (value)
        TakeParentColor();
}

void TControl::TakeParentColor()
{
    // An equal color sends no CM_COLORCHANGED and triggers no repaint.
    if (!FParentColor || !FParent || FColor == FParent->Color())
        return;
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED);
}

void TControl::SetCursor(TCursor value)
{
    if (value == FCursor)
        return;
    FCursor = value;
    Perform(CM_CURSORCHANGED);
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    if (FPopupMenu == menu)
        return;
    // Free notification makes Notification clear FPopupMenu when the menu is freed.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu)
        menu->FreeNotification(this);
}

void TControl::Invalidate()
{
    // A non-windowed control has no surface of its own, so the whole parent is repainted. Nothing
    // happens when the control is hidden or has no parent.
    if (FParent && FVisible)
        FParent->Invalidate();
}

void TControl::InvalidateRect(const TRect& rect)
{
    if (FParent && FVisible)
        FParent->InvalidateRect(Rect(rect.left + FLeft, rect.top + FTop, rect.right + FLeft, rect.bottom + FTop));
}

// NOLINTNEXTLINE(bugprone-virtual-near-miss): paints now; unrelated to TComponent::Updated.
void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

TPoint TControl::ClientToScreen(TPoint point) const
{
    const TPoint origin = ClientOrigin();
    // Adds the control's own client origin and its position in the parent, then repeats this in
    // each parent up to the top.
    TPoint inParent = Point(point.x + origin.x + FLeft, point.y + origin.y + FTop);
    return FParent ? FParent->ClientToScreen(inParent) : inParent;
}

TPoint TControl::ScreenToClient(TPoint point) const
{
    // Inverse of ClientToScreen: subtracts the screen position of client point (0,0).
    const TPoint zero = ClientToScreen(Point(0, 0));
    return Point(point.x - zero.x, point.y - zero.y);
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    // The end of the parent's list is the front. The control must be in that list.
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    Invalidate();
    // A windowed control also raises its widget, since Qt stacks widgets itself.
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->FWidget)
        win->Widget()->raise();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    Invalidate();
    if (auto* win = dynamic_cast<TWinControl*>(this); win && win->FWidget)
        win->Widget()->lower();
}

LRESULT TControl::Perform(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // Result starts at 0, so a message no handler answers returns 0.
    TMessage message{msg, wParam, lParam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message)
{
    if (IsMouseMessage(message.Msg)) {
        // A designed control keeps only the mouse messages its design hit test claims.
        if (ComponentState().Contains(csDesigning) && Perform(CM_DESIGNHITTEST, message.WParam, message.LParam) == 0) {
            if (DesignMouseHandler())
                DesignMouseHandler()(*this, message);
            return;
        }
        HandleMouseMessage(message);
        return;
    }
    switch (message.Msg) {
    case CM_DRAG: HandleDragMessage(message); return;
    // A nonzero LParam marks painting through PaintTo.
    case WM_PAINT: WMPaint(reinterpret_cast<HDC>(message.WParam), message.LParam != 0); return;
    case CM_PARENTFONTCHANGED: TakeParentFont(); return;
    case CM_PARENTCOLORCHANGED: TakeParentColor(); return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    // These repaint the control and then still fall through to the base handler.
    case CM_ENABLEDCHANGED: Invalidate(); break;
    // Answers 1 to every hit test.
    case CM_HITTEST: message.Result = 1; return;
    default: break;
    }
    TMessageTarget::WndProc(message);
}

namespace {

// MK_ flags have no Alt bit, so ssAlt never comes from mouse messages.
TShiftState KeysToShift(WPARAM keys)
{
    TShiftState shift;
    if (keys & MK_SHIFT)
        shift.Include(ssShift);
    if (keys & MK_CONTROL)
        shift.Include(ssCtrl);
    if (keys & MK_LBUTTON)
        shift.Include(ssLeft);
    if (keys & MK_RBUTTON)
        shift.Include(ssRight);
    if (keys & MK_MBUTTON)
        shift.Include(ssMiddle);
    return shift;
}

} // namespace

void TControl::HandleMouseMessage(TMessage& message)
{
    const int x = LParamX(message.LParam);
    const int y = LParamY(message.LParam);
    TShiftState shift = KeysToShift(message.WParam);
    // A handler may free the control, so after each call that can run user code, the code checks
    // the handle through alive() before touching members.
    const TMessageHandle self = MessageHandle();
    auto alive = [self] { return TMessageTarget::FromHandle(self) != nullptr; };
    switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A double click sets ssDouble, fires DblClick and then also MouseDown. FMouseDown stays
        // false, so the release after a double click fires no OnClick.
        if (message.Msg == WM_LBUTTONDBLCLK) {
            shift.Include(ssDouble);
            if (FControlStyle.Contains(csDoubleClicks))
                DblClick();
            if (!alive())
                return;
        } else {
            FMouseDown = true;
        }
        // An automatic drag starts on the press, but not while designing.
        if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning))
            BeginDrag(false);
        MouseDown(mbLeft, shift + TShiftState{ssLeft}, x, y);
        break;
    case WM_LBUTTONUP: {
        MouseUp(mbLeft, shift, x, y);
        if (!alive())
            return;
        // A press that became a drag is no click.
        const bool dragged = TDragControl::Source() == this && TDragControl::Active();
        if (TDragControl::Source() == this) {
            TDragControl::Drop(ClientToScreen(Point(x, y)), TDragControl::Active());
            if (!alive())
                return;
        }
        if (dragged)
            FMouseDown = false;
        if (FMouseDown) {
            FMouseDown = false;
            // The release must fall inside the control. With capture, a release at x=60 on a
            // control 50 wide gives no Click.
            if (FControlStyle.Contains(csClickEvents) && x >= 0 && y >= 0 && x < FWidth && y < FHeight)
                Click();
        }
        break;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift + TShiftState{ssRight}, x, y); break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, shift, x, y);
        // The popup opens at the release point in screen coordinates, with this control recorded
        // as its popup component.
        if (alive() && FPopupMenu && FPopupMenu->AutoPopup()) {
            const TPoint at = ClientToScreen(Point(x, y));
            FPopupMenu->SetPopupComponent(this);
            FPopupMenu->Popup(at.x, at.y);
        }
        break;
    case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift + TShiftState{ssMiddle}, x, y); break;
    case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
    case WM_MOUSEMOVE:
        // The drag moves before OnMouseMove runs.
        if (TDragControl::Source() == this)
            TDragControl::Move(ClientToScreen(Point(x, y)));
        if (alive())
            MouseMove(shift, x, y);
        break;
    default: break;
    }
}

void TControl::HandleDragMessage(TMessage& message)
{
    // LParam holds a TDragRec pointer whose Pos is in screen coordinates. A null record is
    // ignored.
    auto* rec = reinterpret_cast<TDragRec*>(message.LParam);
    if (!rec)
        return;
    const TPoint p = ScreenToClient(rec->Pos);
    TObject* source = DragSourceOf(rec->Source);
    switch (TDragMessage(message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        // Enter, leave and move share DragOver, with WParam passed on as the drag state. Result is
        // 1 only when the target accepts.
        bool accept = false;
        DragOver(source, p.x, p.y, TDragState(message.WParam), accept);
        message.Result = accept ? 1 : 0;
        break;
    }
    case dmDragDrop: DragDrop(source, p.x, p.y); break;
    default: break;
    }
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    FOnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { FOnMouseMove(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { FOnMouseUp(this, button, shift, x, y); }

void TControl::Click() { FOnClick(this); }

void TControl::DblClick() { FOnDblClick(this); }

void TControl::Resize() { FOnResize(this); }

void TControl::BeginDrag(bool immediate, int threshold)
{
    // A negative threshold means the default of 5.
    TDragControl::Begin(this, immediate, threshold < 0 ? 5 : threshold);
}

void TControl::DragTo(TPoint screenPoint) { TDragControl::Move(screenPoint); }

// Ends at the last drag point; false cancels instead of dropping.
void TControl::EndDrag(bool drop) { TDragControl::Drop(TDragControl::LastPoint(), drop); }

bool TControl::Dragging() const { return TDragControl::Source() == this; }

TControl* TControl::DragTarget() { return TDragControl::Target(); }

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept)
{
    // A control with an OnDragOver handler accepts by default, and the handler may change that.
    accept = FOnDragOver.Assigned();
    FOnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) { FOnDragDrop(this, source, x, y); }

void TControl::DoEndDrag(TObject* target, int x, int y) { FOnEndDrag(this, target, x, y); }

void TControl::ChangeScale(int m, int d)
{
    // Equal factors change nothing, and a zero divisor is refused.
    if (m == d || d == 0)
        return;
    auto scale = [m, d](int v) { return MulDiv(v, m, d); };
    // Edges are scaled rather than sizes, so controls that touch keep touching after rounding. For
    // example, m=3 and d=2 turn Left 10, Width 20 into Left 15, Width 30.
    SetBounds(scale(FLeft), scale(FTop), scale(FLeft + FWidth) - scale(FLeft), scale(FTop + FHeight) - scale(FTop));
    // A font taken from the parent is left alone, since the parent scales its own.
    if (!FParentFont) {
        FTakingFont = true;
        FFont->SetHeight(scale(FFont->Height()));
        FTakingFont = false;
    }
}

// LParam 1 reaches WMPaint as its second argument.
void TControl::PaintTo(HDC dc) { Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 1); }

void TControl::SetName(const QString& name)
{
    // Decided before the name changes. For example, with Name and Text both "Button1", renaming to
    // "OK" sets Text to "OK", while text that differs from the name is kept.
    const bool changeText
        = FControlStyle.Contains(csSetCaption) && !ComponentState().Contains(csLoading) && FText == Name();
    TComponent::SetName(name);
    if (changeText)
        SetText(name);
}

void TControl::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Clears the pointer to a freed popup menu, so it is not used after the menu is gone.
    if (operation == opRemove && component == FPopupMenu)
        FPopupMenu = nullptr;
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TGraphicControl) {}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), FCanvas(std::make_unique<TControlCanvas>())
{
    // The canvas draws for this control.
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WMPaint(HDC dc, bool)
{
    // Releases any handle the canvas got outside painting before it takes the paint device
    // context.
    FCanvas->FreeHandle();
    FCanvas->SetHandle(dc);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    FCanvas->Brush()->SetStyle(bsSolid);
    try {
        Paint();
    } catch (...) {
        // The canvas drops the device context even when Paint throws, so it never keeps one after
        // painting.
        FCanvas->SetHandle(nullptr);
        throw;
    }
    FCanvas->SetHandle(nullptr);
}

KEM_CLASS_IMPL(TCustomControl) {}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), FCanvas(std::make_unique<TControlCanvas>())
{
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC dc)
{
    // The base window painting runs first, then Paint draws on the canvas with the control's font
    // and color.
    TWinControl::PaintWindow(dc);
    FCanvas->FreeHandle();
    FCanvas->SetHandle(dc);
    FCanvas->Font()->Assign(Font());
    FCanvas->Brush()->SetColor(Color());
    FCanvas->Brush()->SetStyle(bsSolid);
    try {
        Paint();
    } catch (...) {
        FCanvas->SetHandle(nullptr);
        throw;
    }
    FCanvas->SetHandle(nullptr);
}
