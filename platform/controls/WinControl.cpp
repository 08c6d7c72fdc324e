// Windowed controls: their children, top-level windows and the keyboard focus.
#include "platform/app/Application.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ControlWidget_p.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/rtl/Exceptions.h"

#include <QGuiApplication>
#include <algorithm>

namespace {

// Shown top-level windows, the last shown last.
std::vector<TWinControl*>& TopLevels()
{
    // Function-local static list shared by all windowed controls. UpdateShowing removes a control
    // before appending it, so each control appears once and the most recently shown one is at the
    // back. FindDragTarget walks the list from the back, so a later-shown window wins where
    // windows overlap.
    static std::vector<TWinControl*> list;
    return list;
}

// Does nothing when the control is not listed. The erase-remove idiom drops every copy of the
// pointer.
void RemoveTopLevel(TWinControl* control)
{
    auto& list = TopLevels();
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

TMessageHandle& FocusedHandle()
{
    // One handle is shared by every windowed control, and 0 means that nothing is focused. Focused
    // compares against it, SetFocus replaces it, and the destructor clears it when it names the
    // control being destroyed.
    static TMessageHandle handle = 0;
    return handle;
}

void FillWithColor(HDC dc, const TRect& rect, TColor color)
{
    // A new brush is created for each call and deleted after the fill, so no GDI object outlives
    // the call.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The rectangle is half-open: right and bottom are excluded. For example, the rect (0,0,10,10)
// contains (9,9) but not (10,5).
bool Contains(const TRect& r, TPoint p) { return p.x >= r.left && p.y >= r.top && p.x < r.right && p.y < r.bottom; }

// The width of a single border.
constexpr int kBorder = 2;

} // namespace

KEM_CLASS_IMPL(TWinControl)
{
    // The tab order is written out only for controls that have a parent. Without one, TabOrder
    // returns -1 and SetTabOrder ignores the value.
    p.Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Stored([](TWinControl& c) {
        return c.Parent() != nullptr;
    });
    p.Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
    p.Event("OnKeyDown", &TWinControl::FOnKeyDown);
    p.Event("OnKeyPress", &TWinControl::FOnKeyPress);
    p.Event("OnKeyUp", &TWinControl::FOnKeyUp);
    p.Event("OnEnter", &TWinControl::FOnEnter);
    p.Event("OnExit", &TWinControl::FOnExit);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// The order matters. Children go first, and each one leaves FControls through RemoveControl. Then
// the control's own widget is destroyed, and the control leaves the top-level list so that
// FindDragTarget never meets it. Last, the shared focus handle is cleared if it still names this
// control.
TWinControl::~TWinControl()
{
    DestroyChildControls();
    DestroyHandle();
    RemoveTopLevel(this);
    if (FocusedHandle() == MessageHandle())
        FocusedHandle() = 0;
}

void TWinControl::Unparent()
{
    // Tears down the same things as the destructor, but leaves the focus handle alone, before the
    // base class detaches the control.
    DestroyChildControls();
    DestroyHandle();
    RemoveTopLevel(this);
    TControl::Unparent();
}

void TWinControl::DestroyChildControls() noexcept
{
    // Always takes the last child. RemoveControl erases it from FControls, so the loop ends once
    // the list is empty. Working from the back also matches the reverse search in RemoveControl.
    while (!FControls.empty()) {
        TControl* child = FControls.back();
        RemoveControl(child);
        DestroyObject(child);
    }
}

TControl* TWinControl::Controls(int index) const
{
    // Any index outside 0..ControlCount()-1 throws EListError, with the index in its message.
    if (index < 0 || index >= ControlCount())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FControls[size_t(index)];
}

void TWinControl::InsertControl(TControl* control)
{
    // The parent link is set first, because TakeParentFont and TakeParentColor read from the
    // parent. A windowed child is appended to the tab list, so its TabOrder starts as the number
    // of windowed siblings before it.
    control->SetParentFields(this);
    FControls.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control))
        FTabList.push_back(win);
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): not null, SetParentFields used it.
    if (!control->ComponentState().Contains(csLoading)) {
        // Skipped while the child is loading, so that its streamed font and color are not
        // overwritten.
        control->TakeParentFont();
        control->TakeParentColor();
    }
    // Children are placed before the new child is shown. A windowed child gets a widget only when
    // this control is already showing.
    AlignControls(control);
    if (auto* win = dynamic_cast<TWinControl*>(control); win && Showing())
        win->UpdateShowing();
    control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control)
{
    // Children leave mostly from the end (the last created is freed first): search there.
    const auto found = std::find(FControls.rbegin(), FControls.rend(), control);
    // A control that is not a child is ignored.
    if (found == FControls.rend())
        return;
    // Invalidating before the erase repaints the area the child covered.
    if (control->Visible())
        Invalidate();
    FControls.erase(std::next(found).base());
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), win), FTabList.end());
        // The child's widget is destroyed here, because it was created inside this control's
        // widget.
        win->DestroyHandle();
    }
    control->SetParentFields(nullptr);
    // No realign happens while this control is being destroyed, because its remaining children are
    // about to go too.
    if (!ComponentState().Contains(csDestroying))
        Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const
{
    // Walks up the parent chain starting at control itself, so a control counts as containing
    // itself. A null control gives false.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this)
            return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const
{
    // Searches from the last child to the first, so the child inserted last, which PaintControls
    // draws last, wins an overlap.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        // A designed control is on its form whatever its Visible, as Showing has it.
        const bool designVisible
            = c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible);
        if ((!c->Visible() && !designVisible) || (!allowDisabled && !c->Enabled()))
            continue;
        if (!Contains(c->BoundsRect(), point))
            continue;
        // The hit test gets the point relative to the child's top-left corner. A child answering 0
        // is passed over, so the search continues with the children below it.
        if (c->Perform(CM_HITTEST, 0, MakeLParam(point.x - c->Left(), point.y - c->Top())) != 0)
            return c;
    }
    return nullptr;
}

int TWinControl::TabOrder() const
{
    if (!Parent())
        return -1;
    const auto& list = Parent()->FTabList;
    // The position of this control in the parent's tab list. InsertControl appends every windowed
    // child to that list.
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value)
{
    if (!Parent())
        return;
    // Clamped to the siblings read so far, a stored order would depend on the order the
    // siblings are read in: the parent applies it once all of them are there.
    if (Parent()->ComponentState().Contains(csReading)) {
        // While the parent is streaming in, the value is only held, with negatives raised to 0.
        // ReadState applies it once all siblings exist.
        FReadTabOrder = std::max(value, 0);
        return;
    }
    MoveInTabList(value);
}

void TWinControl::MoveInTabList(int value)
{
    // Callers need a parent, and this control must be in its tab list.
    auto& list = Parent()->FTabList;
    list.erase(std::find(list.begin(), list.end(), this));
    // The clamp is done after the removal. For example, with 3 siblings and a value of 7, the list
    // holds 2 after the erase, so the control lands at index 2, the end.
    value = std::clamp(value, 0, int(list.size()));
    list.insert(list.begin() + value, this);
}

void TWinControl::ReadState(TReader& reader)
{
    // The base class reads the children first, so every child that has a pending order is already
    // in FTabList.
    TControl::ReadState(reader);
    std::vector<TWinControl*> waiting;
    for (TWinControl* child : FTabList)
        if (child->FReadTabOrder >= 0)
            waiting.push_back(child);
    // In rising order each child lands on its stored place.
    std::stable_sort(waiting.begin(), waiting.end(),
        [](const TWinControl* a, const TWinControl* b) { return a->FReadTabOrder < b->FReadTabOrder; });
    // Example: children A, B and C with stored orders 2, 0 and 1 sort to B, C, A. Moving B to 0
    // gives B, A, C. C to 1 gives B, C, A. A to 2 keeps B, C, A. The exchange resets each pending
    // order to -1.
    for (TWinControl* child : waiting)
        child->MoveInTabList(std::exchange(child->FReadTabOrder, -1));
}

bool TWinControl::CanFocus() const
{
    // Every control from this one up to the top must be both visible and enabled.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled())
            return false;
    const TControl* top = this;
    while (top->Parent())
        top = top->Parent();
    // The topmost ancestor, which may be this control itself, must be showing.
    return top->Showing();
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation(QStringLiteral("Cannot focus a disabled or invisible window"));
    // Focusing the control that already has focus sends no notices.
    const TMessageHandle old = FocusedHandle();
    if (old == MessageHandle())
        return;
    // The shared handle is switched before the old control hears WM_KILLFOCUS and OnExit, so
    // Focused() is already false for it inside those handlers. An old handle that resolves to no
    // windowed control gets no notice.
    FocusedHandle() = MessageHandle();
    if (auto* previous = dynamic_cast<TWinControl*>(TMessageTarget::FromHandle(old))) {
        previous->Perform(WM_KILLFOCUS);
        previous->FOnExit(previous);
    }
    Perform(WM_SETFOCUS);
    FOnEnter(this);
    // The widget's focus follows only when this control has a widget.
    if (FWidget)
        FWidget->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const { return FocusedHandle() == MessageHandle(); }

void TWinControl::SetBorderStyle(TBorderStyle value)
{
    // Every style other than bsNone is stored as bsSingle.
    value = value == bsNone ? bsNone : bsSingle;
    if (value == FBorderStyle)
        return;
    FBorderStyle = value;
    // The client rect depends on the border, so the children are placed again.
    Realign();
    Invalidate();
}

void TWinControl::SetBorderWidth(int value)
{
    // A negative width is treated as 0.
    value = std::max(value, 0);
    if (value == FBorderWidth)
        return;
    FBorderWidth = value;
    Realign();
    Invalidate();
}

TRect TWinControl::ClientRect() const
{
    // A single border takes kBorder on each side. For example, 100x50 gives a 96x46 client rect,
    // and a control 3 pixels wide gives width 0 rather than -1.
    const int b = FBorderStyle == bsSingle ? kBorder : 0;
    return Rect(0, 0, std::max(Width() - 2 * b, 0), std::max(Height() - 2 * b, 0));
}

TPoint TWinControl::ClientOrigin() const
{
    // The client area starts this far inside the bounds. Widget geometry and invalidation both add
    // this offset.
    const int b = FBorderStyle == bsSingle ? kBorder : 0;
    return Point(b, b);
}

void TWinControl::AdjustClientRect(TRect& rect) const
{
    // BorderWidth insets only the area that AlignControls uses, not ClientRect.
    rect.left += FBorderWidth;
    rect.top += FBorderWidth;
    rect.right -= FBorderWidth;
    rect.bottom -= FBorderWidth;
}

void TWinControl::EnableAlign()
{
    // Works as a counter for nested disables. Only the enable that undoes the last disable
    // realigns, and extra enables are ignored.
    if (FAlignLevel > 0 && --FAlignLevel == 0)
        Realign();
}

void TWinControl::AlignControls(TControl* control)
{
    // Nothing is aligned while alignment is disabled, loading or destroying, and FAligning stops
    // re-entry while the children are being moved.
    if (FAligning || FAlignLevel > 0 || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    FAligning = true;
    TRect rect = ClientRect();
    AdjustClientRect(rect);
    // The order of the passes decides the shape. Top and bottom bands take the full width, and
    // left and right ones the height that remains. For example, in a 200x100 client area, a
    // 20-high top band gets (0,0,200,20), a 50-wide left band gets (0,20,50,80), and a client
    // control gets (50,20,150,80).
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->Align() == align && c->Visible())
                list.push_back(c);
        // The order within one alignment follows the positions; the control being
        // placed wins a tie, so a dropped band lands where it was put.
        auto key = [align](TControl* c) {
            switch (align) {
            case alTop: return c->Top();
            // Bottom and right keys are negated, so the control nearest the far edge sorts first
            // and takes the outermost slot.
            case alBottom: return -(c->Top() + c->Height());
            case alLeft: return c->Left();
            case alRight: return -(c->Left() + c->Width());
            default: return 0;
            }
        };
        std::stable_sort(list.begin(), list.end(), [&](TControl* a, TControl* b) {
            const int ka = key(a), kb = key(b);
            if (ka != kb)
                return ka < kb;
            // On equal keys the control being placed sorts first. Otherwise the stable sort keeps
            // the FControls order.
            return a == control && b != control;
        });
        for (TControl* c : list) {
            // Floored at 0 once earlier bands have used up the area.
            const int w = std::max(RectWidth(rect), 0);
            const int h = std::max(RectHeight(rect), 0);
            switch (align) {
            case alTop:
                c->SetBounds(rect.left, rect.top, w, c->Height());
                rect.top += c->Height();
                break;
            case alBottom:
                c->SetBounds(rect.left, rect.bottom - c->Height(), w, c->Height());
                rect.bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(rect.left, rect.top, c->Width(), h);
                rect.left += c->Width();
                break;
            case alRight:
                c->SetBounds(rect.right - c->Width(), rect.top, c->Width(), h);
                rect.right -= c->Width();
                break;
            // Every visible alClient control receives the same remaining rect.
            case alClient: c->SetBounds(rect.left, rect.top, w, h); break;
            default: break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    const TRect old = BoundsRect();
    // The old bounds are captured first, so that the move and size notices fire only for what
    // actually changed.
    TControl::SetBounds(left, top, width, height);
    UpdateWidgetBounds();
    if (Left() != old.left || Top() != old.top)
        Perform(WM_MOVE, 0, MakeLParam(Left(), Top()));
    if (Width() != RectWidth(old) || Height() != RectHeight(old))
        Resized();
}

// NOLINTNEXTLINE(bugprone-virtual-near-miss): the widget's notice, not an override of Resize.
void TWinControl::Resized()
{
    // The children are realigned before WM_SIZE reports the new client size.
    Realign();
    Perform(WM_SIZE, 0, MakeLParam(ClientWidth(), ClientHeight()));
}

void TWinControl::Invalidate()
{
    // Does nothing before a widget exists.
    if (FWidget)
        FWidget->MarkDirty(FWidget->rect());
}

void TWinControl::InvalidateRect(const TRect& rect)
{
    if (!FWidget)
        return;
    // rect is in client coordinates, so it is shifted by the border offset into widget
    // coordinates.
    const TPoint origin = ClientOrigin();
    FWidget->MarkDirty(QRect(origin.x + rect.left, origin.y + rect.top, RectWidth(rect), RectHeight(rect)));
}

void TWinControl::Update()
{
    // Paints at once, and only when the widget is visible.
    if (FWidget && FWidget->isVisible())
        FWidget->repaint();
}

void TWinControl::ChangeScale(int m, int d)
{
    // Alignment stays off while every child rescales, so the children are placed once, by
    // EnableAlign, at the end. The loop iterates a copy of FControls.
    DisableAlign();
    for (TControl* c : std::vector<TControl*>(FControls))
        c->ChangeScale(m, d);
    TControl::ChangeScale(m, d);
    EnableAlign();
}

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Passes on only the children whose owner is root.
    for (TControl* c : std::vector<TControl*>(FControls))
        if (c->Owner() == root)
            proc(c);
}

void TWinControl::WndProc(TMessage& message)
{
    const bool key = message.Msg == WM_KEYDOWN || message.Msg == WM_KEYUP || message.Msg == WM_CHAR;
    // During design, key messages go to the form's designer first. If it claims one, the control
    // never sees it.
    if (key && ComponentState().Contains(csDesigning))
        if (TCustomForm* form = GetParentForm(this);
            form && form->Designer() && form->Designer()->IsDesignMsg(this, message))
            return;
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // Fills the client rect, not the border, with Color. Result 1 reports the background as
        // erased.
        FillWithColor(reinterpret_cast<HDC>(message.WParam), ClientRect(), Color());
        message.Result = 1;
        return;
    // A control answering 0 asks for no keys, so Tab, Return and Escape reach DialogKey through
    // DoKeyDown.
    case WM_GETDLGCODE: message.Result = 0; return;
    case WM_KEYDOWN: {
        WORD key = WORD(message.WParam);
        DoKeyDown(key, KeyboardShiftState());
        // Result 1 tells the sender that a handler consumed the key by zeroing it.
        message.Result = key == 0 ? 1 : 0;
        return;
    }
    case WM_KEYUP: {
        WORD key = WORD(message.WParam);
        KeyUp(key, KeyboardShiftState());
        return;
    }
    case WM_CHAR: {
        QChar ch(char16_t(message.WParam));
        KeyPress(ch);
        return;
    }
    case CM_FONTCHANGED:
        // The control's own font is handled before each child is told that the parent font
        // changed. The children are iterated over a copy.
        TControl::WndProc(message);
        for (TControl* c : std::vector<TControl*>(FControls))
            c->Perform(CM_PARENTFONTCHANGED);
        return;
    case CM_COLORCHANGED:
        TControl::WndProc(message);
        for (TControl* c : std::vector<TControl*>(FControls))
            c->Perform(CM_PARENTCOLORCHANGED);
        return;
    // The widget is shown or hidden before the base class handles the message.
    case CM_VISIBLECHANGED: UpdateShowing(); break;
    case WM_SIZE:
        TControl::WndProc(message);
        if (!ComponentState().Contains(csLoading))
            Resize();
        return;
    case CM_CURSORCHANGED: ApplyCursor(FWidget, Cursor()); break;
    default: break;
    }
    TControl::WndProc(message);
}

void TWinControl::DoKeyDown(WORD& key, TShiftState shift)
{
    TWinControl* top = this;
    while (top->Parent())
        top = top->Parent();
    // The handles are kept because handlers may destroy this control or the top one. Each later
    // step checks that they still resolve.
    const TMessageHandle self = MessageHandle();
    const TMessageHandle topHandle = top->MessageHandle();
    // A top-level window with key preview sees the key first. Zeroing the key there stops this
    // control from seeing it at all.
    if (top != this && top->KeyPreviewActive()) {
        top->KeyDown(key, shift);
        if (key == 0)
            return;
    }
    if (!TMessageTarget::FromHandle(self))
        return;
    KeyDown(key, shift);
    // Only Tab, Return and Escape go on to dialog handling.
    if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE)
        return;
    if (!TMessageTarget::FromHandle(self) || !TMessageTarget::FromHandle(topHandle))
        return;
    const LRESULT code = Perform(WM_GETDLGCODE);
    // The control keeps the key if WM_GETDLGCODE asks for all keys, or for Tab when the key is
    // Tab.
    if ((code & DLGC_WANTALLKEYS) || (key == VK_TAB && (code & DLGC_WANTTAB)))
        return;
    // A top window that handles the key zeroes it, and WndProc then reports the key as consumed.
    if (top->DialogKey(key, shift, this))
        key = 0;
}

// The base class declines every dialog key.
bool TWinControl::DialogKey(WORD, TShiftState, TWinControl*) { return false; }

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const
{
    // Depth-first, pre-order: each child is followed by all of its descendants, in the order of
    // each tab list.
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const
{
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty())
        return nullptr;
    const int count = int(list.size());
    const auto found = std::find(list.begin(), list.end(), current);
    // When current is not listed, the start sits just before the first candidate. Forward starts
    // at count-1, so step 1 lands on 0. Backward starts at 0, so step 1 lands on count-1.
    int start = found == list.end() ? (goForward ? count - 1 : 0) : int(found - list.begin());
    for (int step = 1; step <= count; ++step) {
        // The added count keeps the index non-negative when going back. For example, with count 4,
        // start 0 and step 1 backward, (-1 % 4 + 4) % 4 gives 3. Step count reaches start itself,
        // so current is tried last.
        const int i = ((start + (goForward ? step : -step)) % count + count) % count;
        TWinControl* c = list[size_t(i)];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()))
            return c;
    }
    // No listed control can take focus, or none of the focusable ones has a tab stop when
    // checkTabStop is set.
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop)
{
    // Does nothing when no control qualifies.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop))
        next->SetFocus();
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) { FOnKeyDown(this, key, shift); }

void TWinControl::KeyUp(WORD& key, TShiftState shift) { FOnKeyUp(this, key, shift); }

void TWinControl::KeyPress(QChar& key)
{
    TWinControl* top = this;
    while (top->Parent())
        top = top->Parent();
    // As in DoKeyDown, a previewing top window gets the character first. Setting it to null there
    // stops it.
    if (top != this && top->KeyPreviewActive()) {
        top->FOnKeyPress(top, key);
        if (key.isNull())
            return;
    }
    FOnKeyPress(this, key);
}

void TWinControl::WMPaint(HDC dc, bool allChildren)
{
    // Paints the control's own border, client area and non-windowed children.
    PaintHandler(dc);
    if (!allChildren)
        return;
    const TPoint origin = ClientOrigin();
    // Each visible windowed child paints at the client origin plus its position, clipped to its
    // own size. The DC state is saved and restored around it, so the offsets never add up across
    // children.
    for (TControl* c : std::vector<TControl*>(FControls)) {
        auto* win = dynamic_cast<TWinControl*>(c);
        if (!win || !win->Visible())
            continue;
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, origin.x + win->Left(), origin.y + win->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, win->Width(), win->Height());
        win->PaintTo(dc);
        RestoreDC(dc, saved);
    }
}

void TWinControl::PaintHandler(HDC dc)
{
    // Three nested fills: the whole rect in shadow, then (1,1,W-1,H-1) in highlight, then
    // (1,1,W-2,H-2) in dark shadow. This leaves an outer ring in shadow, a highlight line inside
    // its right and bottom edges, and dark shadow elsewhere. The client area is drawn over the
    // inside from offset 2.
    if (FBorderStyle == bsSingle) {
        const TRect outer = Rect(0, 0, Width(), Height());
        FillWithColor(dc, outer, clBtnShadow);
        FillWithColor(dc, Rect(1, 1, Width() - 1, Height() - 1), clBtnHighlight);
        FillWithColor(dc, Rect(1, 1, Width() - 2, Height() - 2), cl3DDkShadow);
    }
    const TPoint origin = ClientOrigin();
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
    // The background goes first so that non-windowed children draw over it.
    PaintWindow(dc);
    PaintControls(dc);
    RestoreDC(dc, saved);
}

// Erases through a message, so WndProc's WM_ERASEBKGND handling decides the fill, which by default
// is Color.
void TWinControl::PaintWindow(HDC dc) { Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)); }

void TWinControl::PaintControls(HDC dc)
{
    for (TControl* c : std::vector<TControl*>(FControls)) {
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): a parent lists no null control.
        if (dynamic_cast<TWinControl*>(c) || !c->Visible())
            continue;
        const int saved = SaveDC(dc);
        OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->PaintTo(dc);
        RestoreDC(dc, saved);
    }
}

QWidget* TWinControl::Widget() const { return FWidget; }

// Overrides must return a TControlWidget, because HandleNeeded casts the result to one.
QWidget* TWinControl::CreateWidget(QWidget* parentWidget) { return new TControlWidget(this, parentWidget); }

void TWinControl::HandleNeeded()
{
    if (FWidget)
        return;
    QWidget* parentWidget = nullptr;
    if (Parent()) {
        // The parent's widget is created first, so that the new widget is created inside it. A
        // control without a parent becomes a top-level widget.
        Parent()->HandleNeeded();
        parentWidget = Parent()->FWidget;
    }
    QWidget* widget = CreateWidget(parentWidget);
    FWidget = static_cast<TControlWidget*>(widget);
    UpdateWidgetBounds();
    ApplyCursor(widget, Cursor());
    CreateWidgetParts(widget);
}

void TWinControl::UpdateWidgetBounds()
{
    if (!FWidget)
        return;
    // A child's widget is offset by the parent's border. A top-level widget is kept at least 1x1.
    if (Parent()) {
        const TPoint origin = Parent()->ClientOrigin();
        FWidget->setGeometry(origin.x + Left(), origin.y + Top(), Width(), Height());
    } else {
        // A window's bounds place its client area on the screen.
        FWidget->setGeometry(Left(), Top(), std::max(Width(), 1), std::max(Height(), 1));
    }
}

void TWinControl::UpdateShowing()
{
    const bool showing = Showing();
    const bool wasShown = FWidget && !FWidget->isHidden();
    // A showing control gets a widget and moves to the back of the top-level list as the most
    // recently shown. Then each windowed child updates, so children that are showing get widgets
    // too.
    if (showing) {
        HandleNeeded();
        if (!Parent()) {
            RemoveTopLevel(this);
            TopLevels().push_back(this);
        }
        FWidget->show();
        for (TControl* c : std::vector<TControl*>(FControls))
            if (auto* win = dynamic_cast<TWinControl*>(c))
                win->UpdateShowing();
    } else if (FWidget) {
        FWidget->hide();
        if (!Parent())
            RemoveTopLevel(this);
    }
    // ShowingChanged fires only when the new state differs from whether a widget was shown before.
    if (showing != wasShown)
        ShowingChanged();
}

void TWinControl::DestroyHandle()
{
    // Children's widgets are destroyed before this control's widget.
    for (TControl* c : FControls)
        if (auto* win = dynamic_cast<TWinControl*>(c))
            win->DestroyHandle();
    if (!FWidget)
        return;
    TControlWidget* widget = FWidget;
    // FWidget is cleared before the widget is detached and deleted, so calls reached during
    // deletion find no widget.
    FWidget = nullptr;
    widget->Detach();
    delete widget;
}

QImage TWinControl::GrabImage()
{
    // Gives an empty image when there is no widget or the control is not showing.
    if (!FWidget || !Showing())
        return {};
    return FWidget->grab().toImage();
}

TControl* FindDragTarget(TPoint screenPoint, bool allowDisabled)
{
    const auto& list = TopLevels();
    // The most recently shown window under the point wins. Hidden windows are skipped, and the
    // bounds are compared in screen coordinates.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TWinControl* top = *it;
        if (!top->Showing() || !Contains(top->BoundsRect(), screenPoint))
            continue;
        TControl* found = top;
        // Descends while the hit is windowed. The deepest control that accepts the point is
        // returned, or the top window itself when no child accepts it.
        while (auto* win = dynamic_cast<TWinControl*>(found)) {
            TControl* child = win->ControlAtPos(win->ScreenToClient(screenPoint), allowDisabled);
            if (!child)
                break;
            found = child;
        }
        return found;
    }
    return nullptr;
}
