// The form designer of one designed form.
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ide/DesignIntf.h"
#include "platform/rtl/FileStamp.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class TComponentIconWidget;
class TComponentIcons;
class TFormWindowWatch;
class TGrabHandles;
class TSelectionWatch;
class TCustomForm;
class TControl;
class TWinControl;
struct TMessage;

// The form designer of one designed form: it holds the form (designed from its
// constructor on) and frees it, keeps the selection with its grab handles, takes the
// mouse and keys of the designed controls (place, select, move, resize, delete, copy,
// cut, paste, double click, context menu, F11) and reports every change as Modified.
// The form's window does not close while it is designed (a request to close it goes
// to the host); moving or sizing it is a change too, unless the window system does it
// to place the window just shown. Components without a surface of their own show as
// icons on the form's window, below its controls. Components that code adds to the
// form or takes from it (a report making its page and bands) reach the host through
// OnComponentsChanged once the current operation is over; the registered design
// notifications hear of the designer's start and end.
class TFormDesigner : public IDesigner {
public:
    // Designs form, which must be designed already (see TComponent::CreateDesigning).
    explicit TFormDesigner(TCustomForm* form);
    ~TFormDesigner() override;
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    // A new form of formClass named Form1 (Form2... when another designed form has
    // that name), 400 by 300.
    static std::unique_ptr<TFormDesigner> CreateNew(const TClassInfo& formClass);
    // Reads form text into a new designed form. A text that does not read raises
    // EParserError or EReadError with the problem and its line (a class that is not
    // registered: "Class X not found on line n"); nothing of it is left.
    static std::unique_ptr<TFormDesigner> FromText(const QString& text);
    // The same from a form file; the message starts with the file name.
    static std::unique_ptr<TFormDesigner> FromFile(const QString& fileName);
    // The form text as the form writer writes it.
    QString FormText() const;
    // Writes the form text to the file (replacing it whole or not at all, a link there
    // too, unless it is the link the form was read or saved through: then the file it
    // points to) and clears IsModified; raises EFCreateError or EWriteError "Cannot write
    // "X": reason", "Permission denied" for a file the user may not write.
    void SaveToFile(const QString& fileName);
    // Whether fileName is the file the form was read from or last saved to and another
    // program has changed it since: replaced, rewritten or a link put in its place.
    bool ChangedOnDisk(const QString& fileName) const;
    bool IsModified() const { return FModified; }
    TCustomForm* Form() const { return FForm; }
    // Shows the form's window in designing state, whatever its Visible.
    void ShowForm();

    // IDesigner
    void Modified() override;
    bool IsDesignMsg(TControl* sender, TMessage& message) override;
    void Notification(TComponent* component, TOperation operation) override;
    int RoomBelowControls() override;
    void Scrolled() override;
    void SelectComponent(TPersistent* instance) override;
    void SetSelections(const IDesignerSelections& list) override;
    void GetSelections(IDesignerSelections& list) const override;
    void GetComponentNames(const TClassInfo& type, const TGetStrProc& proc) const override;
    TComponent* GetComponent(const QString& name) const override;
    QString GetComponentName(const TComponent* component) const override;
    TComponent* GetRoot() const override;
    bool IsComponentLinkable(const TComponent* component) const override;
    void Revert(TPersistent* instance, const TPropInfo& prop) override;
    QString UniqueName(const QString& stem) const override;

    const std::vector<TPersistent*>& Selection() const;

    // Whether the designer shows component (owned by its form) as an icon: a
    // component that is no control and has no parent component, or a control that is
    // neither windowed nor graphic and so has no surface to click on.
    static bool ShownAsIcon(const TComponent& component);
    // The icon's widget on the form's window; null when it has none.
    TComponentIconWidget* IconOf(const TComponent* component) const;
    // Brings what the host shows in line with the form's components now, instead of
    // once the current operation is over.
    void ComponentsChanged();

    // The class the next click on the form places (null: clicks select).
    void SetPlaceClass(const TClassInfo* cls) { FPlaceClass = cls; }
    const TClassInfo* PlaceClass() const { return FPlaceClass; }
    // A new component of cls owned by the form and named after its class (TButton:
    // Button1); a control goes on parent (null: the form) at the client point at.
    // It becomes the selection.
    TComponent* PlaceComponent(const TClassInfo& cls, TWinControl* parent, TPoint at);
    // Frees the selected components (never the form) and selects the form. A component
    // that refuses to be freed stops it, with its exception.
    void DeleteSelection();
    // The selected components in the text form of the clipboard, and on it.
    QString SelectionText() const;
    void CopySelection();
    void CutSelection();
    // Pastes the clipboard's components onto the selected container (the form when
    // none is), taken names changed to free ones; they become the selection.
    std::vector<TComponent*> PasteClipboard();
    // Moves (or, with resize, sizes) the selected controls by dx, dy.
    void NudgeSelection(int dx, int dy, bool resize);

    // The component's editor: Edit (what a double click does), its verbs and running
    // one of them.
    void EditComponent(TComponent* component);
    QStringList Verbs(TComponent* component);
    void ExecuteVerb(TComponent* component, int index);

    // What the host watches.
    std::function<void()> OnModified;
    std::function<void()> OnSelectionChanged;
    // The form gained or lost components (or their names changed).
    std::function<void()> OnComponentsChanged;
    std::function<void()> OnShowInspector;
    // The user asked to close the designed form's window (its close button).
    std::function<void()> OnCloseRequest;
    std::function<void(TComponent* component, TPoint screenPoint)> OnContextMenu;
    std::function<void(TComponent* component)> OnPlaced;

    // How the grab handles size the selected control: handle 0 to 7, clockwise from
    // the top-left corner, dragged by (dx, dy); done ends the drag.
    void HandleDrag(int handle, int dx, int dy, bool done);

private:
    friend class TSelectionWatch;
    friend class TFormWindowWatch;
    friend class TComponentIconWidget;
    // The form's window was moved or sized: a change unless the bounds are those
    // already reported, or the window system moved it to place it (not byUser).
    void FormBoundsChanged(bool byUser);
    void DesignMouse(TControl& control, TMessage& message);
    // A press (WM_LBUTTONDOWN, WM_RBUTTONDOWN) or double click on a component's icon.
    void IconMouse(TComponent& component, unsigned msg, bool shift, TPoint screenPoint);
    // Selects target on a press: alone, or added to the selection or taken from it
    // with Shift.
    void ClickSelect(TComponent* target, bool shift);
    void SelectionChanged();
    void Forget(TComponent* component);
    // The selected controls whose parents are not selected too.
    std::vector<TControl*> TopSelectedControls() const;
    std::vector<TComponent*> TopSelectedComponents() const;
    // The container a click on control places into, and pasting onto a selected
    // control goes to: the control when it takes children, else its parent.
    static TWinControl* ContainerOf(TControl& control);
    TWinControl* PasteParent() const;
    TPoint FormPoint(const TControl& control, TPoint client) const;

    TCustomForm* FForm;
    std::unique_ptr<IDesignerSelections> FSelection;
    std::unique_ptr<TSelectionWatch> FWatch;
    std::unique_ptr<TGrabHandles> FHandles;
    std::unique_ptr<TFormWindowWatch> FWindowWatch;
    std::unique_ptr<TComponentIcons> FIcons;
    // Receives the queued call of ComponentsChanged; gone with the designer, and the
    // call with it.
    std::unique_ptr<QObject> FQueue;
    bool FComponentsPending = false;
    TRect FKnownBounds;
    const TClassInfo* FPlaceClass = nullptr;
    bool FModified = false;
    TFileStamp FFileStamp; // of the file read or saved last
    // A move by mouse in progress: where it started (form client point) and the
    // bounds the moved controls had then.
    bool FDragging = false;
    bool FMoved = false;
    TPoint FDragStart;
    std::vector<std::pair<TControl*, TRect>> FDragBounds;
    // A sizing by a grab handle in progress: the bounds it started from.
    bool FSizing = false;
    bool FSized = false;
    TRect FSizeStart;
};

// The forms being designed now, in the order their designers were made.
const std::vector<TFormDesigner*>& FormDesigners();
