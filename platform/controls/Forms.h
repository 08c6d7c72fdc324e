// Forms, frames, scrolling controls and scroll boxes.
#pragma once

#include "platform/app/ModalResult.h"
#include "platform/controls/Controls.h"

#include <QPointer>
#include <algorithm>
#include <functional>

class TScrollingWinControl;
class TMainMenu;

KEM_ENUM(TScrollBarKind, sbHorizontal, sbVertical)

// One scroll bar of a scrolling control. Position runs from 0 to Range minus the
// client extent; a change scrolls the children by the difference. The bar is shown
// when Visible and the range exceeds the client extent.
class TControlScrollBar : public TPersistent {
    KEM_CLASS(TControlScrollBar, TPersistent)
public:
    TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);

    TScrollBarKind Kind() const { return FKind; }
    int Range() const { return FRange; }
    void SetRange(int value);
    int Position() const { return FPosition; }
    void SetPosition(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = std::max(value, 1); }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);
    bool Tracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    // Shown now: visible and the range exceeds the client extent.
    bool IsScrollBarVisible() const;
    // The client extent the position moves over (one page).
    int PageSize() const;
    int MaxPosition() const;

    void Assign(const TPersistent* source) override;
    // Handles one WM_HSCROLL or WM_VSCROLL request (SB_...).
    void ScrollMessage(int code, int position);

private:
    TScrollingWinControl* FControl;
    TScrollBarKind FKind;
    int FRange = 0;
    int FPosition = 0;
    int FIncrement = 8;
    bool FVisible = true;
    bool FTracking = false;
};

// A windowed control whose children may extend beyond its client area, with a
// horizontal and a vertical scroll bar (each 17 pixels wide when shown).
class TScrollingWinControl : public TWinControl {
    KEM_CLASS(TScrollingWinControl, TWinControl)
public:
    static constexpr int ScrollBarSize = 17;

    explicit TScrollingWinControl(TComponent* owner);
    ~TScrollingWinControl() override;

    TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
    void SetHorzScrollBar(const TControlScrollBar* bar) { FHorzScrollBar->Assign(bar); }
    TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
    void SetVertScrollBar(const TControlScrollBar* bar) { FVertScrollBar->Assign(bar); }
    // The ranges follow the extent of the children.
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool value);

    // Moves every child by (dx, dy) without realigning.
    void ScrollBy(int dx, int dy);
    // Scrolls so that the child control is wholly in view, as far as it fits.
    void ScrollInView(TControl* control);

    TRect ClientRect() const override;
    void AlignControls(TControl* control) override;
    void WndProc(TMessage& message) override;

protected:
    void AdjustClientRect(TRect& rect) const override;
    void CreateWidgetParts(QWidget* widget) override;
    // Brings the native scroll bars in line with the two bars' state.
    void UpdateScrollBars();
    void CalcAutoRange();
    // Room below the children that the vertical range takes in.
    virtual int RoomBelowControls() { return 0; }
    // The children were scrolled.
    virtual void Scrolled() {}

private:
    // Which bars are shown now.
    void ShownBars(bool& horizontal, bool& vertical) const;
    friend class TControlScrollBar;

    std::unique_ptr<TControlScrollBar> FHorzScrollBar;
    std::unique_ptr<TControlScrollBar> FVertScrollBar;
    bool FAutoScroll = true;
    bool FUpdatingRange = false;
    // The native bars while realised (children of the widget, deleted with it).
    QPointer<QObject> FHorzWidget;
    QPointer<QObject> FVertWidget;
};

// A scroll box: a bordered scrolling container.
class TScrollBox : public TScrollingWinControl {
    KEM_CLASS(TScrollBox, TScrollingWinControl)
public:
    explicit TScrollBox(TComponent* owner);
};

KEM_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
KEM_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
KEM_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
    poMainFormCenter, poOwnerFormCenter)
KEM_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
KEM_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

// The form designer of a form being designed: the design host's. The form keeps it
// for the controls on it and does not own it.
class TDesignerHook {
public:
    virtual ~TDesignerHook() = default;
    // The designed form has changed.
    virtual void Modified() = 0;
    // Offered every key message and close request (WM_CLOSE) of a designed control
    // first; true when the designer took it (the control then never sees it).
    virtual bool IsDesignMsg(TControl*, TMessage&) { return false; }
    // A component joined (opInsert, while only its TComponent part exists) or is
    // leaving (opRemove) the components the designed form owns.
    virtual void Notification(TComponent*, TOperation) {}
    // The height the designer keeps below the designed form's controls for what it
    // shows there (the icons of components without a surface): the form's scroll range
    // takes it in.
    virtual int RoomBelowControls() { return 0; }
    // The designed form's controls were scrolled.
    virtual void Scrolled() {}
};

class TCustomForm;
// Called when a form goes modal, after it is shown: tests answer modal forms here
// (set ModalResult, click a button). A modal form still unanswered when the handler
// returns raises EInvalidOperation instead of waiting.
using TModalHandler = std::function<void(TCustomForm& form)>;
// Installs a handler (empty: modal forms wait in an event loop) and answers the one
// it replaces.
TModalHandler SetModalHandler(TModalHandler handler);

// A top-level window: a form. It is hidden when created; Show, ShowModal and Close
// drive its visibility. A form file's event handlers bind to the published methods
// of the form's class.
class TCustomForm : public TScrollingWinControl {
    KEM_CLASS(TCustomForm, TScrollingWinControl)
public:
    explicit TCustomForm(TComponent* owner);
    ~TCustomForm() override;

    // Shows the form and brings it to the front. A form read with Visible set shows
    // once it is loaded, after OnCreate. Centred positions apply whenever the form
    // becomes shown.
    void Show();
    // Shows the form modally and answers the modal result once it is set. Raises
    // EInvalidOperation "Cannot make a visible window modal" for a shown form.
    virtual TModalResult ShowModal();
    // Waits in an event loop until the shown form is hidden or freed, as a program
    // waits on a window it showed without making it modal. A modal handler answers it
    // as it answers a modal form; one that leaves it shown raises EInvalidOperation.
    void WaitUntilClosed();
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    bool Modal() const { return FModal; }
    // A modal form ends with mrCancel; any other form asks OnCloseQuery, then
    // OnClose decides: caHide hides, caFree frees later (Release), caNone keeps it.
    void Close();
    bool CloseQuery();
    // Frees the form once the messages pending now have been handled.
    void Release();

    TFormStyle FormStyle() const { return FFormStyle; }
    // A shown form stays shown when its style changes.
    void SetFormStyle(TFormStyle value);
    // Puts the realised window above other windows or takes it back among them,
    // without changing FormStyle, moving, sizing or activating it (so another window
    // can show above a stay-on-top form for a while).
    void SetTopMost(bool value);
    bool TopMost() const;
    TDesignerHook* Designer() const { return FDesigner; }
    void SetDesigner(TDesignerHook* designer) { FDesigner = designer; }
    // The window's frame: bsNone has none, bsDialog makes a dialog window, the tool
    // styles a tool window; only bsSizeable and bsSizeToolWin let the user size it.
    TFormBorderStyle BorderStyle() const { return FFormBorderStyle; }
    void SetBorderStyle(TFormBorderStyle value);
    // The title-bar buttons; minimise and maximise come with the system menu and only
    // on bsSingle and bsSizeable windows.
    TBorderIcons BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(TBorderIcons value);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition value) { FPosition = value; }
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool value) { FKeyPreview = value; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool value) { FScaled = value; }
    TWinControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TWinControl* control);
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    // Draws and measures on the form's client area (outside painting, see
    // TControlCanvas).
    TCanvas* Canvas() const { return FCanvas.get(); }

    const TNotifyEvent& OnCreate() const { return FOnCreate; }
    void SetOnCreate(TNotifyEvent e) { FOnCreate = std::move(e); }
    const TNotifyEvent& OnShow() const { return FOnShow; }
    void SetOnShow(TNotifyEvent e) { FOnShow = std::move(e); }
    const TNotifyEvent& OnHide() const { return FOnHide; }
    void SetOnHide(TNotifyEvent e) { FOnHide = std::move(e); }
    const TCloseEvent& OnClose() const { return FOnClose; }
    void SetOnClose(TCloseEvent e) { FOnClose = std::move(e); }
    const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
    void SetOnCloseQuery(TCloseQueryEvent e) { FOnCloseQuery = std::move(e); }
    const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
    void SetOnDestroy(TNotifyEvent e) { FOnDestroy = std::move(e); }

    void SetBounds(int left, int top, int width, int height) override;
    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;
    void WndProc(TMessage& message) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    // Not while it is being read.
    bool ShowsWithoutParent() const override;
    void UpdateShowing() override;
    bool KeyPreviewActive() const override { return FKeyPreview; }
    // Tab and Shift+Tab move the focus in tab order; Enter clicks the focused button,
    // else the Default button; Escape clicks the Cancel button.
    bool DialogKey(WORD key, TShiftState shift, TWinControl* from) override;
    QWidget* CreateWidget(QWidget* parentWidget) override;
    // The main menu's bar across the top of the form.
    void CreateWidgetParts(QWidget* widget) override;
    // Aligned controls share what the menu bar leaves.
    void AdjustClientRect(TRect& rect) const override;
    void ShowingChanged() override;
    void TextChanged() override;
    void Unparent() override;
    // What the designer of a designed form keeps below its controls, and hears of
    // scrolling.
    int RoomBelowControls() override;
    void Scrolled() override;
    virtual void DoClose(TCloseAction& action);

private:
    void CloseModal();
    void ApplyWindowState();
    bool Sizeable() const;
    // Brings the widget's window flags and size limits in line with BorderStyle,
    // BorderIcons and FormStyle.
    void ApplyWindowFrame();
    // Makes the bar of the menu anew (none without a menu) while realised.
    void RecreateMenuBar();

    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FCreated = false;
    bool FDestroyFired = false;
    TFormStyle FFormStyle = fsNormal;
    TFormBorderStyle FFormBorderStyle = bsSizeable;
    TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TWindowState FWindowState = wsNormal;
    TPosition FPosition = poDesigned;
    bool FKeyPreview = false;
    int FPixelsPerInch;
    bool FScaled = true;
    TWinControl* FActiveControl = nullptr;
    TMainMenu* FMenu = nullptr;
    // The bar of FMenu while realised (a child of the widget, deleted with it).
    QPointer<QObject> FMenuBar;
    std::unique_ptr<TControlCanvas> FCanvas;
    TDesignerHook* FDesigner = nullptr;
    TCloseAction FModalAction = caHide;
    TNotifyEvent FOnCreate;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnHide;
    TCloseEvent FOnClose;
    TCloseQueryEvent FOnCloseQuery;
    TNotifyEvent FOnDestroy;
};

class TForm : public TCustomForm {
    KEM_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* owner);
};

// A reusable group of controls designed like a form and placed on forms.
class TFrame : public TScrollingWinControl {
    KEM_CLASS(TFrame, TScrollingWinControl)
public:
    explicit TFrame(TComponent* owner);
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    // Placed on a form inline, the frame owns its components.
    TComponent* GetChildOwner() override;
};

// Moves form beside other, where neither hides the other and both frames are wholly
// on the screen's available area when it has room: right of other, else left of it,
// below it or above it.
void PlaceBeside(TCustomForm& form, const TCustomForm& other);

// The form that (indirectly) holds the control; null when it is on none.
TCustomForm* GetParentForm(const TControl* control);
