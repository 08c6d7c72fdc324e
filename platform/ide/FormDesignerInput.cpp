// The form designer's mouse and keyboard: selecting, moving and sizing components.
#include "platform/ide/FormDesigner.h"

#include "platform/app/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/ControlWidget_p.h"
#include "platform/controls/Forms.h"
#include "platform/ide/GrabHandles_p.h"

#include <QWidget>

namespace {

// Key codes compared against the WParam of WM_KEYDOWN in IsDesignMsg.
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;

} // namespace

TPoint TFormDesigner::FormPoint(const TControl& control, TPoint client) const
{
    // Goes through screen coordinates, so it works for a control at any depth.
    return FForm->ScreenToClient(control.ClientToScreen(client));
}

void TFormDesigner::DesignMouse(TControl& control, TMessage& message)
{
    // The message carries the point in the clicked control's client coordinates; at is the same
    // point on the form.
    const TPoint client = Point(LParamX(message.LParam), LParamY(message.LParam));
    const TPoint at = FormPoint(control, client);
    TComponent* target = &control;
    const bool press = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_RBUTTONDOWN;
    // The keys that follow a click are for the designer: the form's window takes them,
    // whichever control (windowed or not) was clicked.
    if (QWidget* window = FForm->Widget(); press && window && !window->hasFocus())
        window->setFocus(Qt::MouseFocusReason);
    switch (message.Msg) {
    case WM_LBUTTONDOWN: {
        // The palette class is used by this one click. It is cleared before placing, so clicks
        // select again even if placing throws.
        if (FPlaceClass) {
            const TClassInfo* cls = FPlaceClass;
            FPlaceClass = nullptr;
            TWinControl* container = ContainerOf(control);
            // The click point is converted into the container's client coordinates, so a click
            // inside a panel places at that spot in the panel.
            PlaceComponent(*cls, container, container->ScreenToClient(control.ClientToScreen(client)));
            return;
        }
        ClickSelect(target, message.WParam & MK_SHIFT);
        // A Shift-click only changes the selection and starts no drag.
        if (message.WParam & MK_SHIFT)
            return;
        // A press on the form starts no drag. The bounds of each top-level selected control other
        // than icons are saved, so each move is computed from the press.
        FDragging = target != FForm;
        FMoved = false;
        FDragStart = at;
        FDragBounds.clear();
        for (TControl* c : TopSelectedControls())
            if (!ShownAsIcon(*c))
                FDragBounds.emplace_back(c, c->BoundsRect());
        return;
    }
    case WM_MOUSEMOVE:
        if (!FDragging || !(message.WParam & MK_LBUTTON))
            return;
        // Each control goes to its saved position plus the offset since the press: a start of
        // (10,10), a press at (100,100) and the mouse at (105,98) give (15,8).
        for (auto& [c, bounds] : FDragBounds)
            c->SetBounds(bounds.left + at.x - FDragStart.x, bounds.top + at.y - FDragStart.y, RectWidth(bounds),
                RectHeight(bounds));
        FMoved = FMoved || at.x != FDragStart.x || at.y != FDragStart.y;
        FHandles->Update();
        return;
    case WM_LBUTTONUP: {
        // A click without movement is no change.
        const bool moved = FDragging && FMoved;
        FDragging = false;
        if (moved)
            Modified();
        return;
    }
    case WM_LBUTTONDBLCLK:
        FDragging = false;
        SelectComponent(target);
        EditComponent(target);
        return;
    case WM_RBUTTONDOWN:
        // A right click on a component that is already selected keeps the whole selection for the
        // menu.
        if (!FSelection->Contains(target))
            SelectComponent(target);
        if (OnContextMenu)
            OnContextMenu(target, control.ClientToScreen(client));
        return;
    default: return;
    }
}

void TFormDesigner::ClickSelect(TComponent* target, bool shift)
{
    if (!shift) {
        // Without Shift, a click on a component that is already selected keeps the whole
        // selection, so a following drag moves all of it.
        if (!FSelection->Contains(target))
            SelectComponent(target);
        return;
    }
    auto list = CreateSelectionList();
    GetSelections(*list);
    // With Shift, the form is taken out of the list and never added, so toggling acts on the rest;
    // an emptied list falls back to the form in SetSelections.
    list->Remove(FForm);
    if (list->Contains(target))
        list->Remove(target);
    else if (target != FForm)
        list->Add(target);
    SetSelections(*list);
}

void TFormDesigner::IconMouse(TComponent& component, unsigned msg, bool shift, TPoint screenPoint)
{
    // The keys that follow are for the designer, as after a click on a control.
    if (QWidget* window = FForm->Widget(); window && !window->hasFocus())
        window->setFocus(Qt::MouseFocusReason);
    switch (msg) {
    case WM_LBUTTONDOWN:
        // An icon lies on the form: what the palette places goes there.
        if (FPlaceClass) {
            const TClassInfo* cls = FPlaceClass;
            FPlaceClass = nullptr;
            // An icon has no container of its own, so the point is converted into the form's
            // client coordinates.
            PlaceComponent(*cls, FForm, FForm->ScreenToClient(screenPoint));
            return;
        }
        ClickSelect(&component, shift);
        return;
    case WM_LBUTTONDBLCLK:
        SelectComponent(&component);
        EditComponent(&component);
        return;
    case WM_RBUTTONDOWN:
        if (!FSelection->Contains(&component))
            SelectComponent(&component);
        if (OnContextMenu)
            OnContextMenu(&component, screenPoint);
        return;
    default: return;
    }
}

bool TFormDesigner::IsDesignMsg(TControl*, TMessage& message)
{
    // Closing the designed form's window would hide the form and change its Visible:
    // the form stays as long as its designer, and the host decides what closing means,
    // once the message is over (it may free this designer).
    if (message.Msg == WM_CLOSE && OnCloseRequest)
        QMetaObject::invokeMethod(
            FQueue.get(),
            [this] {
                // OnCloseRequest is checked again when the queued call runs, since it may have
                // been cleared in the meantime.
                if (OnCloseRequest)
                    OnCloseRequest();
            },
            Qt::QueuedConnection);
    // Every message is reported as a design message; only WM_KEYDOWN is acted on further here.
    if (message.Msg != WM_KEYDOWN)
        return true;
    const TShiftState state = KeyboardShiftState();
    const bool ctrl = state.Contains(ssCtrl);
    const bool shift = state.Contains(ssShift);
    switch (WORD(message.WParam)) {
    case VK_F11:
        if (OnShowInspector)
            OnShowInspector();
        break;
    case VK_DELETE: DeleteSelection(); break;
    // With Shift, the arrow keys size the selected controls by one pixel instead of moving them.
    case VK_LEFT: NudgeSelection(-1, 0, shift); break;
    case VK_RIGHT: NudgeSelection(1, 0, shift); break;
    case VK_UP: NudgeSelection(0, -1, shift); break;
    case VK_DOWN: NudgeSelection(0, 1, shift); break;
    // A letter key's code equals its uppercase character, so 'C', 'X' and 'V' match those keys.
    case 'C':
        if (ctrl)
            CopySelection();
        break;
    case 'X':
        if (ctrl)
            CutSelection();
        break;
    case 'V':
        if (ctrl)
            PasteClipboard();
        break;
    default: break;
    }
    return true;
}
