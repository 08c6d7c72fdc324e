// The widget that realises a windowed control: Qt events become the control's messages.
#include "platform/controls/ControlWidget_p.h"

#include "platform/app/Application.h"
#include "platform/controls/DragControl.h"
#include "platform/gdi/GdiDevice.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <optional>

namespace {

// Builds the MK_ flag word from the buttons Qt reports as held for the event, plus Shift and Ctrl.
// Alt has no MK_ flag and is left out. For a release, Qt's buttons() no longer includes the button
// just released.
WPARAM MouseKeys(QMouseEvent* event)
{
    WPARAM keys = 0;
    const Qt::MouseButtons b = event->buttons();
    if (b & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (b & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (b & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

// The control that takes the keys of a widget: the focused control of the same
// window when there is one, else the widget's own.
TWinControl* KeyTarget(TWinControl* own)
{
    // Climbs to the topmost control first, so the search covers the whole window and not just this
    // widget's subtree.
    TWinControl* top = own;
    while (top->Parent())
        top = top->Parent();
    // Depth-first search with an explicit stack over windowed controls only, since only
    // TWinControl children are pushed. Because it is a stack, later children are visited before
    // earlier ones. The first focused control found wins.
    std::vector<TWinControl*> pending{top};
    while (!pending.empty()) {
        TWinControl* c = pending.back();
        pending.pop_back();
        if (c->Focused())
            return c;
        for (int i = 0; i < c->ControlCount(); ++i)
            if (auto* win = dynamic_cast<TWinControl*>(c->Controls(i)))
                pending.push_back(win);
    }
    // No focused control anywhere in the window, so the widget's own control takes the key.
    return own;
}

std::optional<Qt::KeyboardModifiers>& KeyModifiers()
{
    // Shared by every widget. Empty means no key event is being handled, and KeyboardShiftState
    // then reads the live keyboard state instead.
    static std::optional<Qt::KeyboardModifiers> modifiers;
    return modifiers;
}

// Keeps the modifiers of the key event being handled for the key messages it sends.
struct TKeyModifiersScope {
    // The outer value is kept so that a key event handled inside another one restores the outer
    // event's modifiers when it ends, not an empty state.
    std::optional<Qt::KeyboardModifiers> Saved;
    explicit TKeyModifiersScope(Qt::KeyboardModifiers modifiers) : Saved(KeyModifiers()) { KeyModifiers() = modifiers; }
    ~TKeyModifiersScope() { KeyModifiers() = Saved; }
};

// The short part of a hint: the text before '|'.
QString ShortHint(const QString& hint)
{
    // For example, "Save|Saves the file" gives "Save". A hint without '|' is returned whole.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

Qt::CursorShape CursorShapeOf(TCursor cursor)
{
    // crDefault and any cursor not listed fall to the arrow. ApplyCursor handles crDefault itself
    // before reaching here.
    switch (cursor) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

TShiftState KeyboardShiftState()
{
    // Carries no mouse buttons, so ssLeft, ssRight and ssMiddle are never set through this path.
    return ShiftStateOf(KeyModifiers() ? *KeyModifiers() : QGuiApplication::keyboardModifiers());
}

void ApplyCursor(QWidget* widget, TCursor cursor)
{
    if (!widget)
        return;
    // Unsetting lets Qt show the parent widget's cursor, instead of forcing an arrow onto this
    // widget.
    if (cursor == crDefault)
        widget->unsetCursor();
    else
        widget->setCursor(CursorShapeOf(cursor));
}

TControlWidget::TControlWidget(TWinControl* control, QWidget* parent) : QWidget(parent), FControl(control)
{
    // paintEvent copies the whole event rectangle from the surface, so Qt need not clear the
    // background first. Mouse tracking makes moves without a pressed button arrive as
    // WM_MOUSEMOVE, which the cursor updates in SendMouse rely on.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

TControlWidget::~TControlWidget()
{
    // No canvas may keep drawing on the surface that goes now.
    FreeControlCanvases();
    // Clears the control's back-pointer so the control never reaches a deleted widget.
    if (FControl)
        FControl->FWidget = nullptr;
}

QImage& TControlWidget::Surface()
{
    const qreal ratio = devicePixelRatioF();
    // Surface size in device pixels, never below 1x1. For example, a 100x50 widget at ratio 1.5
    // gives a 150x75 image.
    const QSize pixels = (QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1));
    if (FSurface.size() != pixels) {
        // A new image starts white and wholly dirty, so the next paint event repaints everything
        // on it.
        FSurface = QImage(pixels, QImage::Format_RGB32);
        FSurface.setDevicePixelRatio(ratio);
        FSurface.fill(Qt::white);
        FDirty = QRegion(rect());
    }
    return FSurface;
}

void TControlWidget::MarkDirty(const QRect& rect)
{
    // Parts outside the widget are dropped, and a mark that lies wholly outside asks for no paint
    // event.
    const QRect r = rect.intersected(this->rect());
    if (r.isEmpty())
        return;
    FDirty += r;
    update(r);
}

void TControlWidget::paintEvent(QPaintEvent* event)
{
    // A detached widget paints nothing.
    if (!FControl)
        return;
    // Runs before Surface(), which may replace the image that any canvas is still drawing on.
    FreeControlCanvases();
    QImage& surface = Surface();
    if (!FDirty.isEmpty()) {
        // The region is copied and then cleared before the control paints, so marks made during
        // WM_PAINT survive for the next paint event.
        const QRegion dirty = FDirty;
        // Marks made while painting wait for the next paint event.
        FDirty = QRegion();
        QPainter painter(&surface);
        // The clip keeps the control's drawing inside the dirty region and leaves the rest of the
        // surface as it was.
        painter.setClipRegion(dirty);
        HDC dc = GdiCreatePainterDC(&painter, GdiScreenDeviceInfo());
        // On an exception the device context is deleted and the painter ended right away. The
        // painter is then inactive, so the cleanup below is skipped and nothing is released twice.
        try {
            FControl->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        } catch (...) {
            DeleteDC(dc);
            painter.end();
            // FControl is checked again because the painting may have detached the widget.
            if (FControl)
                Application->HandleException(FControl);
        }
        if (painter.isActive()) {
            DeleteDC(dc);
            painter.end();
        }
    }
    QPainter screen(this);
    // The source rectangle is in image pixels. For example, at ratio 2 an event rect of (10,10)
    // 20x20 reads (20,20) 40x40 from the surface.
    screen.drawImage(event->rect(), surface,
        QRectF(QPointF(event->rect().topLeft()) * surface.devicePixelRatio(),
            QSizeF(event->rect().size()) * surface.devicePixelRatio()));
}

TControl* TControlWidget::MouseTarget(QPoint& point) const
{
    // Windowed children have their own widgets and so are never chosen here. For example, with a
    // client origin of (0,0) and a child at Left 10, Top 20, the point (15,25) becomes (5,5) for
    // that child.
    const TPoint origin = FControl->ClientOrigin();
    const TPoint client = Point(point.x() - origin.x, point.y() - origin.y);
    TControl* child = FControl->ControlAtPos(client);
    if (child && !dynamic_cast<TWinControl*>(child)) {
        point = QPoint(client.x - child->Left(), client.y - child->Top());
        return child;
    }
    point = QPoint(client.x, client.y);
    return FControl;
}

void TControlWidget::SendMouse(unsigned msg, QMouseEvent* event)
{
    if (!FControl)
        return;
    QPoint point = event->position().toPoint();
    TControl* target = nullptr;
    // Presses include double clicks, because each double click also starts a capture.
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN
        || msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK;
    // Capture is looked up by handle, and the lookup yields null once the capturing control has
    // been freed.
    auto* captured = dynamic_cast<TControl*>(TMessageTarget::FromHandle(FCapture));
    // While a capture holds, moves and releases go to the capturing control even outside it. Its
    // coordinates may then be negative or beyond its size, which HandleMouseMessage checks before
    // a click.
    if (captured && !press) {
        const TPoint origin = FControl->ClientOrigin();
        const TPoint zero = captured == FControl ? Point(0, 0) : Point(captured->Left(), captured->Top());
        point = QPoint(point.x() - origin.x - zero.x, point.y() - origin.y - zero.y);
        target = captured;
    } else {
        target = MouseTarget(point);
    }
    // A press takes the capture, any release drops it, and moves leave it unchanged.
    if (press)
        FCapture = target->MessageHandle();
    else if (msg != WM_MOUSEMOVE)
        FCapture = 0;
    if (msg == WM_MOUSEMOVE) {
        // A non-windowed control shows its cursor on this widget.
        const TCursor cursor = target->Cursor() != crDefault ? target->Cursor() : FControl->Cursor();
        ApplyCursor(this, cursor);
    }
    try {
        // Exceptions from handlers go to the application's handler and never propagate into Qt's
        // event loop.
        DispatchMouseMessage(*target, msg, MouseKeys(event), MakeLParam(point.x(), point.y()));
    } catch (...) {
        Application->HandleException(target);
    }
}

void TControlWidget::mousePressEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: SendMouse(WM_LBUTTONDOWN, event); break;
    case Qt::RightButton: SendMouse(WM_RBUTTONDOWN, event); break;
    case Qt::MiddleButton: SendMouse(WM_MBUTTONDOWN, event); break;
    default: break;
    }
}

void TControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    switch (event->button()) {
    case Qt::LeftButton: SendMouse(WM_LBUTTONUP, event); break;
    case Qt::RightButton: SendMouse(WM_RBUTTONUP, event); break;
    case Qt::MiddleButton: SendMouse(WM_MBUTTONUP, event); break;
    default: break;
    }
}

void TControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // There is no middle-button double click, so that case is not forwarded.
    if (event->button() == Qt::LeftButton)
        SendMouse(WM_LBUTTONDBLCLK, event);
    else if (event->button() == Qt::RightButton)
        SendMouse(WM_RBUTTONDBLCLK, event);
}

void TControlWidget::mouseMoveEvent(QMouseEvent* event) { SendMouse(WM_MOUSEMOVE, event); }

void TControlWidget::wheelEvent(QWheelEvent* event)
{
    if (!FControl)
        return;
    // Qt's vertical angle delta, usually 120 per notch, is placed in the high word of WPARAM as 16
    // bits, so -120 keeps its sign bits. The key flags in the low word are 0.
    const int delta = event->angleDelta().y();
    const QPoint at = event->position().toPoint();
    LRESULT taken = 0;
    try {
        taken = FControl->Perform(WM_MOUSEWHEEL, WPARAM(std::uint16_t(delta)) << 16, MakeLParam(at.x(), at.y()));
    } catch (...) {
        Application->HandleException(FControl);
        // A handler that threw counts as having taken the wheel, so the parent does not scroll as
        // well.
        taken = 1;
    }
    if (!taken)
        event->ignore();
}

void TControlWidget::keyPressEvent(QKeyEvent* event)
{
    if (!FControl)
        return;
    // Escape cancels a drag in progress.
    if (event->key() == Qt::Key_Escape && TDragControl::Active()) {
        TControl::EndDrag(false);
        return;
    }
    // Keys go to the window's focused control, which may not be this widget's control.
    TWinControl* target = KeyTarget(FControl);
    // The handle is saved because the WM_KEYDOWN handler may free the target. In that case the
    // WM_CHAR messages are not sent.
    const TMessageHandle handle = target->MessageHandle();
    // Handlers that call KeyboardShiftState see this event's modifiers.
    const TKeyModifiersScope modifiers(event->modifiers());
    try {
        if (const WORD vk = VirtualKeyOf(event->key()))
            target->Perform(WM_KEYDOWN, vk);
        if (TMessageTarget::FromHandle(handle))
            for (QChar ch : event->text())
                if (ch.isPrint() || ch == QLatin1Char('\r') || ch == QLatin1Char('\b'))
                    target->Perform(WM_CHAR, ch.unicode());
    } catch (...) {
        Application->HandleException(target);
    }
}

void TControlWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!FControl)
        return;
    TWinControl* target = KeyTarget(FControl);
    const TKeyModifiersScope modifiers(event->modifiers());
    try {
        if (const WORD vk = VirtualKeyOf(event->key()))
            target->Perform(WM_KEYUP, vk);
    } catch (...) {
        Application->HandleException(target);
    }
}

void TControlWidget::resizeEvent(QResizeEvent*)
{
    // Only a control without a parent follows its widget's size. The comparison skips SetBounds
    // when the sizes already match.
    if (!FControl || FControl->Parent())
        return;
    if (width() != FControl->Width() || height() != FControl->Height())
        FControl->SetBounds(FControl->Left(), FControl->Top(), width(), height());
}

void TControlWidget::moveEvent(QMoveEvent*)
{
    // A window moved by the window system: its bounds are its client area's place.
    if (!FControl || FControl->Parent() || !isWindow())
        return;
    // Qt's geometry() excludes the window frame, so this is the place of the client area.
    const QRect g = geometry();
    if (g.x() != FControl->Left() || g.y() != FControl->Top())
        FControl->SetBounds(g.x(), g.y(), FControl->Width(), FControl->Height());
}

void TControlWidget::closeEvent(QCloseEvent* event)
{
    // Qt never closes the window by itself here; WM_CLOSE handling in the control decides.
    event->ignore();
    if (!FControl)
        return;
    try {
        FControl->Perform(WM_CLOSE);
    } catch (...) {
        Application->HandleException(FControl);
    }
}

bool TControlWidget::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !FControl)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    QPoint point = help->pos();
    // The hint comes from the control under the pointer, including a non-windowed child.
    TControl* target = MouseTarget(point);
    bool show = false;
    // ShowHint on the target or any of its parents enables the hint. For example, a label with
    // ShowHint false on a form with ShowHint true still shows its hint.
    for (const TControl* c = target; c && !show; c = c->Parent())
        show = c->ShowHint();
    if (show && !ShortHint(target->Hint()).isEmpty())
        QToolTip::showText(help->globalPos(), ShortHint(target->Hint()), this);
    else {
        QToolTip::hideText();
        // With no text to show, any visible tooltip is hidden and the event is marked ignored, but
        // it is still reported as handled.
        event->ignore();
    }
    return true;
}

void TControlWidget::focusInEvent(QFocusEvent*)
{
    // Widget focus gained by a click moves the control's focus, but only for a control that can
    // take focus and does not already have it.
    if (FControl && !FControl->Focused() && FControl->CanFocus())
        FControl->SetFocus();
}

// Returns standard Windows virtual-key codes. Letters and digits map to their uppercase ASCII
// codes.
WORD VirtualKeyOf(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return WORD('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return WORD('0' + (key - Qt::Key_0));
    // For example, F1 gives 0x70 and F12 gives 0x7B.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return WORD(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab, so both give the Tab code. The Shift part is carried by the
    // modifiers instead.
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    default: return 0;
    }
}

// There is no Meta or ssDouble mapping. Buttons default to none for callers that pass only
// keyboard modifiers.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier)
        shift.Include(ssShift);
    if (modifiers & Qt::AltModifier)
        shift.Include(ssAlt);
    if (modifiers & Qt::ControlModifier)
        shift.Include(ssCtrl);
    if (buttons & Qt::LeftButton)
        shift.Include(ssLeft);
    if (buttons & Qt::RightButton)
        shift.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        shift.Include(ssMiddle);
    return shift;
}
