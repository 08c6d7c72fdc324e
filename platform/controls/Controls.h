// Controls: the base of everything on a form, with dragging, messages and mouse input.
#pragma once

#include "platform/app/Cursors.h"
#include "platform/app/Messages.h"
#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/classes/TypInfo.h"
#include "platform/data/DataTypes.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

#include <QChar>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QWidget;
class TWinControl;
class TPopupMenu;
class TControlWidget;

// Messages beyond those of the application layer. WM_MOVE's LParam holds the new
// position in the parent's client area.
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SETFOCUS = 0x0007;
inline constexpr unsigned WM_KILLFOCUS = 0x0008;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_KEYUP = 0x0101;
inline constexpr unsigned WM_CHAR = 0x0102;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;
inline constexpr unsigned WM_RBUTTONUP = 0x0205;
inline constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
inline constexpr unsigned WM_MBUTTONDOWN = 0x0207;
inline constexpr unsigned WM_MBUTTONUP = 0x0208;
// The high word of WParam holds the wheel turn, 120 per notch, positive away from
// the user; a window that does not take it scrolls three lines per notch.
inline constexpr unsigned WM_MOUSEWHEEL = 0x020A;

// Key states in the WParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Scroll requests in the low word of WM_HSCROLL and WM_VSCROLL; the high word holds
// the position of SB_THUMBPOSITION and SB_THUMBTRACK.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINELEFT = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_LINERIGHT = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGELEFT = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_PAGERIGHT = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_LEFT = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_RIGHT = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Virtual keys that forms handle as dialog keys.
inline constexpr WORD VK_TAB = 0x09;
inline constexpr WORD VK_RETURN = 0x0D;
inline constexpr WORD VK_ESCAPE = 0x1B;
// Function keys F1 to F12 are VK_F1 + 0 to 11.
inline constexpr WORD VK_F1 = 0x70;
inline constexpr WORD VK_F11 = 0x7A;
inline constexpr WORD VK_F12 = 0x7B;

// Answers of WM_GETDLGCODE: which dialog keys a control keeps for itself.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Notifications among controls.
inline constexpr unsigned CM_BASE = 0xB000;
inline constexpr unsigned CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr unsigned CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr unsigned CM_HITTEST = CM_BASE + 10;
inline constexpr unsigned CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr unsigned CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr unsigned CM_COLORCHANGED = CM_BASE + 13;
inline constexpr unsigned CM_FONTCHANGED = CM_BASE + 14;
inline constexpr unsigned CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr unsigned CM_MOUSEENTER = CM_BASE + 19;
inline constexpr unsigned CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr unsigned CM_SHOWINGCHANGED = CM_BASE + 25;
// Asks a control at design time whether the mouse at (x, y) is for the control itself
// (Result 1) rather than the designer; LParam holds the point as for mouse messages.
inline constexpr unsigned CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr unsigned CM_RELEASE = CM_BASE + 33;
// A drag over or onto a control: WParam holds a TDragMessage, LParam a TDragRec*.
// For enter, leave and move the Result is 1 when the control accepts the drop.
inline constexpr unsigned CM_DRAG = CM_BASE + 36;

constexpr LPARAM MakeLParam(int low, int high)
{
    return LPARAM(std::uint32_t(std::uint16_t(low)) | (std::uint32_t(std::uint16_t(high)) << 16));
}
constexpr int LParamX(LPARAM l) { return std::int16_t(l & 0xFFFF); }
constexpr int LParamY(LPARAM l) { return std::int16_t((l >> 16) & 0xFFFF); }

KEM_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
// TAlignment is shared with the fields of data sets (platform/data/DataTypes.h).
KEM_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
KEM_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;
KEM_ENUM(TDragMode, dmManual, dmAutomatic)
KEM_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
// The drag messages of CM_DRAG; the first three match the drag states.
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel };
// Which scroll bars a list, grid or memo has.
KEM_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)
KEM_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
// Controls other than forms use the first two values.
using TBorderStyle = TFormBorderStyle;

KEM_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
    csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
    csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csParentBackground)
using TControlStyle = TSet<TControlStyleItem>;

using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject*, WORD&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, QChar&>;
// Sender, Source, X, Y, State, var Accept.
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
// Sender, Source, X, Y.
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
// Sender, Target (null when the drop was refused), X, Y.
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;

class TControl;

// What is being dragged. A drag started by a control carries a TDragControlObject.
class TDragObject : public TObject {
    KEM_CLASS(TDragObject, TObject)
public:
    TDragObject() = default;
};

class TDragControlObject : public TDragObject {
    KEM_CLASS(TDragControlObject, TDragObject)
public:
    explicit TDragControlObject(TControl* control) : FControl(control) {}
    // Null once the control is freed.
    TControl* Control() const { return FControl; }
    void ForgetControl() { FControl = nullptr; }

private:
    TControl* FControl;
};

// The record of CM_DRAG: the drag point on the screen, the drag object and the
// control the message is meant for.
struct TDragRec {
    TPoint Pos;
    TDragObject* Source = nullptr;
    TControl* Target = nullptr;
};

// The object a drag handler sees as Source: a control's drag object stands for the
// control itself.
TObject* DragSourceOf(TDragObject* source);

// A canvas drawing on the surface of a control. While the control paints it draws
// on the paint context. Outside painting it makes a context of its own on demand:
// on a shown control it draws straight onto what the screen shows (until that part
// is painted again), on any other it measures and draws on a scratch surface that is
// never shown. Such a context lasts until the next painting of any window.
class TControlCanvas : public TCanvas {
    KEM_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas();
    ~TControlCanvas() override;

    TControl* Control() const { return FControl; }
    void SetControl(TControl* control);
    // Gives up the context made outside painting, if any.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FOwnDC = nullptr;
    std::unique_ptr<QPainter> FPainter;
    std::unique_ptr<QImage> FScratch;
};

// Gives up the contexts that control canvases made outside painting.
void FreeControlCanvases();

// A visual component: bounds within its parent's client area, alignment, visibility,
// font and colour (possibly taken from the parent), mouse, key and drag events, and
// message dispatch. A control receives messages whether or not it is ever shown.
class TControl : public TComponent, public TMessageTarget {
    KEM_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    // Raises EInvalidOperation "A control cannot have itself or a child as its parent".
    virtual void SetParent(TWinControl* parent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
    void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
    void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
    void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
    // Negative sizes are taken as 0. Realigns the parent and repaints what moved.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.left, r.top, RectWidth(r), RectHeight(r)); }
    // The area children are laid out in, in the control's own coordinates.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return RectWidth(ClientRect()); }
    int ClientHeight() const { return RectHeight(ClientRect()); }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);
    // The offset of the client area within the control's bounds.
    virtual TPoint ClientOrigin() const { return Point(0, 0); }

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign value);

    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible (or designed) and every parent up to a shown form is visible.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);

    // Caption and Text are the same string.
    QString Caption() const { return FText; }
    void SetCaption(const QString& value) { SetText(value); }
    QString Text() const { return FText; }
    void SetText(const QString& value);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value) { FHint = value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool value) { FShowHint = value; }

    TFont* Font() const { return FFont.get(); }
    void SetFont(const TFont* font) { FFont->Assign(font); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle style) { FControlStyle = style; }
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode mode) { FDragMode = mode; }
    // The help topic of the control; 0 is none.
    int HelpContext() const { return FHelpContext; }
    void SetHelpContext(int value) { FHelpContext = value; }

    // Repainting: Invalidate marks the control for painting, Update paints what is
    // marked now, Repaint does both. InvalidateRect marks a part of the client area;
    // the rest of what the screen shows stays as it is.
    virtual void Invalidate();
    virtual void InvalidateRect(const TRect& rect);
    // NOLINTNEXTLINE(bugprone-virtual-near-miss): paints now; unrelated to TComponent::Updated.
    virtual void Update();
    void Repaint();
    void Refresh() { Repaint(); }

    TPoint ClientToScreen(TPoint point) const;
    TPoint ScreenToClient(TPoint point) const;
    // The point in the parent's client coordinates.
    TPoint ClientToParent(TPoint point) const { return Point(point.x + FLeft, point.y + FTop); }
    void BringToFront();
    void SendToBack();

    // Sends a message straight to WndProc and answers its Result.
    LRESULT Perform(unsigned msg, WPARAM wParam = 0, LPARAM lParam = 0);
    void WndProc(TMessage& message) override;

    // Drag and drop: BeginDrag starts a drag with this control as its source (at once,
    // or after the mouse has moved threshold pixels); DragTo moves it to a screen
    // point, EndDrag drops it there (or cancels it).
    void BeginDrag(bool immediate, int threshold = -1);
    static void DragTo(TPoint screenPoint);
    static void EndDrag(bool drop);
    bool Dragging() const;
    // The control a drag in progress is over; null when none accepts or no drag runs.
    static TControl* DragTarget();

    // Scales bounds and font by m / d (how forms follow PixelsPerInch).
    virtual void ChangeScale(int m, int d);

    // Events.
    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent e) { FOnDblClick = std::move(e); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent e) { FOnMouseDown = std::move(e); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent e) { FOnMouseUp = std::move(e); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent e) { FOnMouseMove = std::move(e); }
    const TDragOverEvent& OnDragOver() const { return FOnDragOver; }
    void SetOnDragOver(TDragOverEvent e) { FOnDragOver = std::move(e); }
    const TDragDropEvent& OnDragDrop() const { return FOnDragDrop; }
    void SetOnDragDrop(TDragDropEvent e) { FOnDragDrop = std::move(e); }
    const TEndDragEvent& OnEndDrag() const { return FOnEndDrag; }
    void SetOnEndDrag(TEndDragEvent e) { FOnEndDrag = std::move(e); }
    // After every change of the control's size (not while it is being read).
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent e) { FOnResize = std::move(e); }

    // Streaming: a control is written below its parent.
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void Loaded() override;

    // Paints the control (and, for windowed controls, all its children) onto a
    // context at the context's current origin, through WM_PAINT (LParam 1).
    void PaintTo(HDC dc);
    void Notification(TComponent* component, TOperation operation) override;
    // A control whose caption is still its name (csSetCaption) takes the new name as
    // caption too, except while it is being read.
    void SetName(const QString& name) override;

    // The mouse handling behind the events, also called by controls that forward
    // mouse input (a paint box's parent).
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();
    // Fires OnResize.
    virtual void Resize();

    // The drag-over test and the drop, also callable from code. The CM_DRAG handler
    // calls them with the drag source (see DragSourceOf) at the client point.
    virtual void DragOver(TObject* source, int x, int y, TDragState state, bool& accept);
    virtual void DragDrop(TObject* source, int x, int y);

protected:
    virtual void DoEndDrag(TObject* target, int x, int y);
    // WM_PAINT: paints on dc; allChildren also paints windowed children (a widget
    // paints only its own surface, the children's widgets paint themselves).
    virtual void WMPaint(HDC, bool) {}
    // Hooks of the property changes.
    virtual void TextChanged() {}
    virtual void VisibleChanging() {}
    // Asks the parent to lay out its aligned children again.
    void RequestAlign();
    // A control without a parent shows when visible only if it is a window of its own.
    virtual bool ShowsWithoutParent() const { return false; }
    // Font/colour taken from the parent.
    void TakeParentFont();
    void TakeParentColor();
    void Unparent() override;
    void SetParentFields(TWinControl* parent) { FParent = parent; }

    friend class TWinControl;
    friend class TDragControl;

private:
    void FontChanged(TObject*);
    void HandleMouseMessage(TMessage& message);
    void HandleDragMessage(TMessage& message);

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    QString FText;
    QString FHint;
    bool FShowHint = false;
    std::unique_ptr<TFont> FFont;
    bool FParentFont = true;
    bool FTakingFont = false;
    TColor FColor = clWindow;
    bool FParentColor = false;
    TCursor FCursor = crDefault;
    TPopupMenu* FPopupMenu = nullptr;
    TControlStyle FControlStyle;
    TDragMode FDragMode = dmManual;
    int FHelpContext = 0;
    bool FMouseDown = false;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TMouseEvent FOnMouseDown;
    TMouseEvent FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TDragOverEvent FOnDragOver;
    TDragDropEvent FOnDragDrop;
    TEndDragEvent FOnEndDrag;
    TNotifyEvent FOnResize;
};

// A control with a window of its own: it holds child controls in z-order, lays them
// out by alignment, takes the keyboard focus and, while shown, is realised as a
// widget (made on demand, destroyed when the control is).
class TWinControl : public TControl {
    KEM_CLASS(TWinControl, TControl)
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // Child controls, bottom of the z-order first.
    int ControlCount() const { return int(FControls.size()); }
    // Raises EListError "List index out of bounds (i)".
    TControl* Controls(int index) const;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;
    // The child (windowed or not) at a client point, topmost first; null when none.
    TControl* ControlAtPos(TPoint point, bool allowDisabled = false) const;

    int TabOrder() const;
    void SetTabOrder(int value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    bool CanFocus() const;
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window".
    virtual void SetFocus();
    bool Focused() const;
    // The windowed descendants in tab order: each child followed by its own.
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    // The next (or previous) descendant after current in tab order that can take the
    // focus (and is a tab stop when checkTabStop), wrapping round; null when none.
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
    // Focuses FindNextControl's answer.
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);

    // The window handle: the control's message handle. HandleAllocated tells whether
    // the control is realised as a widget.
    TMessageHandle Handle() const { return MessageHandle(); }
    bool HandleAllocated() const { return FWidget != nullptr; }
    void HandleNeeded();

    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);

    // Realises or hides the window after its Showing changed other than through
    // Visible (a designed form, shown whatever its Visible).
    void UpdateControlState() { UpdateShowing(); }

    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign() { AlignControls(nullptr); }
    // Lays out the aligned children: top, bottom, left, right, client, then custom.
    virtual void AlignControls(TControl* control);

    TRect ClientRect() const override;
    TPoint ClientOrigin() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void Invalidate() override;
    void InvalidateRect(const TRect& rect) override;
    void Update() override;
    void ChangeScale(int m, int d) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    // Applies the tab orders read for the children once all of them are read.
    void ReadState(TReader& reader) override;
    void WndProc(TMessage& message) override;
    // Paints the own surface and the non-windowed children (what WM_PAINT does).
    void PaintHandler(HDC dc);

    // A picture of the realised window as the screen shows it (null when not shown).
    QImage GrabImage();

    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent e) { FOnKeyDown = std::move(e); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent e) { FOnKeyUp = std::move(e); }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent e) { FOnKeyPress = std::move(e); }
    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent e) { FOnEnter = std::move(e); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent e) { FOnExit = std::move(e); }

    // Key handling behind the events; Key 0 after KeyDown stops further handling.
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(QChar& key);

    // The widget as the platform layer sees it; null when not realised.
    QWidget* Widget() const;

protected:
    void WMPaint(HDC dc, bool allChildren) override;
    // The top-level window's key preview: the keys of its children reach it first.
    virtual bool KeyPreviewActive() const { return false; }
    // A dialog key (Tab, Enter, Escape) that the focused control from left unhandled
    // and does not want (WM_GETDLGCODE); true when the window used it.
    virtual bool DialogKey(WORD key, TShiftState shift, TWinControl* from);
    // The client area left for aligned children (panels subtract their borders,
    // scroll boxes their scroll position).
    virtual void AdjustClientRect(TRect& rect) const;
    // Paints the control's own surface on dc (background, frame, contents); children
    // are painted afterwards. The base fills the client area with Color when opaque.
    virtual void PaintWindow(HDC dc);
    // Paints the non-windowed children in z-order.
    void PaintControls(HDC dc);
    // Called on a realised control after its widget was made; descendants add native
    // parts (scroll bars).
    virtual void CreateWidgetParts(QWidget*) {}
    // Realises or hides the widget after a change of Showing, children included.
    virtual void UpdateShowing();
    virtual QWidget* CreateWidget(QWidget* parentWidget);
    void DestroyHandle();
    void UpdateWidgetBounds();
    void Unparent() override;
    // Children are destroyed: used by the unparenting step and the destructor.
    void DestroyChildControls() noexcept;
    // Called when the widget becomes shown or hidden.
    virtual void ShowingChanged() {}
    // The widget was resized: WM_SIZE is sent after the realignment.
    // NOLINTNEXTLINE(bugprone-virtual-near-miss): the widget's notice, not an override of Resize.
    void Resized();
    void DoKeyDown(WORD& key, TShiftState shift);

    friend class TControl;
    friend class TControlWidget;

private:
    // Moves the control to a place of its parent's tab list, clamped to the list.
    void MoveInTabList(int value);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    // The tab order read while the parent is being read; -1 when none is waiting.
    int FReadTabOrder = -1;
    TControlWidget* FWidget = nullptr;
    bool FTabStop = false;
    TBorderStyle FBorderStyle = bsNone;
    int FBorderWidth = 0;
    int FAlignLevel = 0;
    bool FAligning = false;
    TKeyEvent FOnKeyDown;
    TKeyEvent FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
    TNotifyEvent FOnEnter;
    TNotifyEvent FOnExit;
};

// A control without a window: it paints on its parent's surface through its canvas.
class TGraphicControl : public TControl {
    KEM_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* owner);
    ~TGraphicControl() override;

    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    void WMPaint(HDC dc, bool allChildren) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowed control that paints itself through its canvas.
class TCustomControl : public TWinControl {
    KEM_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    TCanvas* Canvas() const { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// At design time a mouse message reaches a control only when it answers
// CM_DESIGNHITTEST with a nonzero result; the others, whether they come from the
// window system or are sent by code, go to the design handler (the form designer of
// the design host). Installs a handler (empty: such messages are dropped) and answers
// the one it replaces.
using TDesignMouseHandler = std::function<void(TControl& control, TMessage& message)>;
TDesignMouseHandler SetDesignMouseHandler(TDesignMouseHandler handler);
// Sends a mouse message to control (through the design hit test when it is designed).
void DispatchMouseMessage(TControl& control, unsigned msg, WPARAM wParam, LPARAM lParam);

// The shown control (windowed or not) deepest under the screen point, searched through
// every shown top-level window of the process, the last shown first; null when none.
TControl* FindDragTarget(TPoint screenPoint, bool allowDisabled);
