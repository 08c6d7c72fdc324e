// The form designer of one designed form.
#include "platform/ide/FormDesigner.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormFile.h"
#include "platform/classes/FormParser.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/Forms.h"
#include "platform/controls/WindowPlacement.h"
#include "platform/data/DatabaseFiles.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/ide/ComponentIcons_p.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/GrabHandles_p.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementFile.h"
#include "platform/rtl/StringList.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QWidget>
#include <algorithm>

// Keeps the selection free of components freed behind the designer's back.
class TSelectionWatch : public TComponent {
public:
    // Created with no owner, so it lives as long as the designer's unique_ptr; SetSelections
    // registers it for the free notification of each selected component except the form.
    explicit TSelectionWatch(TFormDesigner& designer) : TComponent(nullptr), FDesigner(designer) {}

    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        // The base class does its own bookkeeping first; on opRemove, Forget drops the component
        // from the selection, and Forget falls back to the form when nothing is left.
        if (operation == opRemove)
            FDesigner.Forget(component);
    }

private:
    TFormDesigner& FDesigner;
};

// Tells the designer after the designed form's window was moved or sized (by the
// window system or by the user): the form's bounds follow the window only once the
// window has handled the event.
class TFormWindowWatch : public QObject {
public:
    // ShowForm installs this as an event filter on the form's window, once per designer.
    explicit TFormWindowWatch(TFormDesigner& designer) : FDesigner(designer) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event returns false, so the window still handles it; only Move and Resize are
        // passed on.
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
            return false;
        // What the window system does while it places a window just shown is no change.
        const bool placed = WindowPlaced(static_cast<QWidget*>(watched));
        // The call is queued so it runs after the window has applied the move or resize and the
        // form's bounds show it. The WindowPlaced result is taken now, while the event is current,
        // and becomes FormBoundsChanged's byUser flag: false only records the bounds, true marks a
        // change when they differ.
        QMetaObject::invokeMethod(
            this, [this, placed] { FDesigner.FormBoundsChanged(placed); }, Qt::QueuedConnection);
        return false;
    }

private:
    TFormDesigner& FDesigner;
};

namespace {

std::vector<TFormDesigner*>& Designers()
{
    // Every live designer, in construction order: the constructor appends and the destructor
    // erases.
    static std::vector<TFormDesigner*> designers;
    return designers;
}

// The design mouse handler the designers replaced while any of them lives.
TDesignMouseHandler& PreviousMouseHandler()
{
    // Keeps the handler that was installed before the first designer replaced it, so the
    // destructor of the last designer can put it back.
    static TDesignMouseHandler handler;
    return handler;
}

QString ClassStem(const TClassInfo& cls)
{
    QString stem = cls.ClassName();
    // Drops a leading T or t only when more characters follow: TButton gives Button, while a class
    // named just T stays T.
    if (stem.size() > 1 && stem.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        stem.remove(0, 1);
    return stem;
}

// The value of a property copied from a new object of the same class.
void CopyPropValue(TPersistent& target, const TPersistent& source, const TPropInfo& prop, TComponent* root)
{
    // Each kind copies through its own accessor only when the property is writable; read-only
    // ordinal, float and string properties keep their current values.
    switch (prop.Kind) {
    case pkInteger:
    case pkInt64:
    case pkEnumeration:
    case pkSet:
    case pkBoolean:
        if (prop.SetOrd)
            prop.SetOrd(target, prop.GetOrd(source));
        return;
    case pkFloat:
        if (prop.SetFloat)
            prop.SetFloat(target, prop.GetFloat(source));
        return;
    case pkString:
        // Name is skipped, so reverting never renames the component to the fresh object's name.
        if (prop.SetStr && prop.Name != QLatin1String("Name"))
            prop.SetStr(target, prop.GetStr(source));
        return;
    case pkPersistent:
        // Object-valued properties are assigned into the target's existing sub-object rather than
        // replaced.
        if (auto* sub = dynamic_cast<TPersistent*>(prop.GetObj(target)))
            sub->Assign(dynamic_cast<TPersistent*>(prop.GetObj(source)));
        return;
    case pkComponent:
        // A component reference reverts to nothing instead of pointing at anything the fresh
        // object holds.
        if (prop.SetObj)
            prop.SetObj(target, nullptr);
        return;
    // Event handlers are cleared, with the form given as root.
    case pkMethod: prop.SetMethod(target, nullptr, root); return;
    case pkStrings:
        // The list is assigned only when both target and source return one.
        if (TStrings* lines = prop.GetStrings(target); lines && prop.GetStrings(source))
            lines->Assign(*prop.GetStrings(source));
        return;
    }
}

} // namespace

const std::vector<TFormDesigner*>& FormDesigners() { return Designers(); }

TFormDesigner::TFormDesigner(TCustomForm* form)
    : FForm(form),
      FSelection(CreateSelectionList()),
      FWatch(std::make_unique<TSelectionWatch>(*this)),
      FHandles(std::make_unique<TGrabHandles>(*this)),
      FIcons(std::make_unique<TComponentIcons>(*this)),
      FQueue(std::make_unique<QObject>())
{
    // The form is checked before anything is registered, so rejecting it changes no shared state.
    if (!form || !form->ComponentState().Contains(csDesigning))
        throw EInvalidOperation(QStringLiteral("Only a designed form can be given to a form designer"));
    // The first designer installs the global design mouse handler, which routes each mouse message
    // to the designer of the control's form; the handler it replaces is kept for the last
    // destructor.
    if (Designers().empty())
        PreviousMouseHandler() = SetDesignMouseHandler([](TControl& control, TMessage& message) {
            if (auto* designer = dynamic_cast<TFormDesigner*>(DesignerOf(&control)))
                designer->DesignMouse(control, message);
        });
    // From here the designer owns the form: its destructor destroys it. The form starts as the
    // only selected item.
    Designers().push_back(this);
    FForm->SetDesigner(this);
    FSelection->Add(FForm);
    NotifyDesignerOpened(this);
}

TFormDesigner::~TFormDesigner()
{
    NotifyDesignerClosed(this);
    // Destroying FQueue first drops any queued ComponentsChanged or close-request call, so none of
    // them runs on a destroyed designer.
    FQueue.reset();
    FWindowWatch.reset();
    FIcons.reset();
    FHandles.reset();
    // The form stops naming this designer before it is destroyed; by now FIcons is already reset,
    // and Notification would use it.
    FForm->SetDesigner(nullptr);
    FWatch.reset();
    DestroyObject(FForm);
    auto& list = Designers();
    // Once the last designer is gone, the previous mouse handler is restored.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (list.empty())
        SetDesignMouseHandler(std::move(PreviousMouseHandler()));
}

std::unique_ptr<TFormDesigner> TFormDesigner::CreateNew(const TClassInfo& formClass)
{
    if (!formClass.InheritsFrom(TCustomForm::StaticClass()))
        throw EInvalidArgument(QStringLiteral("%1 is not a form class").arg(formClass.ClassName()));
    auto* form = static_cast<TCustomForm*>(TComponent::CreateDesigning(formClass, nullptr));
    // The guard destroys the form if naming it or building the designer throws; it is dismissed
    // only once the designer owns the form.
    auto guard = qScopeGuard([form] { DestroyObject(form); });
    // Candidate names are checked case-insensitively against the forms of the existing designers;
    // the new form is not among them yet. With Form1 already designed, TForm yields Form2.
    for (int n = 1;; ++n) {
        const QString name = ClassStem(formClass) + QString::number(n);
        const auto& list = Designers();
        if (std::none_of(list.begin(), list.end(),
                [&](const TFormDesigner* d) { return d->FForm->Name().compare(name, Qt::CaseInsensitive) == 0; })) {
            form->SetName(name);
            break;
        }
    }
    form->SetCaption(form->Name());
    // Width 400 and height 300; the created left and top are kept.
    form->SetBounds(form->Left(), form->Top(), 400, 300);
    auto designer = std::make_unique<TFormDesigner>(form);
    guard.dismiss();
    return designer;
}

std::unique_ptr<TFormDesigner> TFormDesigner::FromText(const QString& text)
{
    // Only the first parsed object is checked here, so a class that is not a form is rejected
    // before anything is created; ReadComponentText then reads the whole text into the form.
    const std::vector<TFormObject> nodes = ParseFormText(text);
    const TFormObject& node = nodes.front();
    const TClassInfo* cls = GetClass(node.ClassName);
    if (!cls)
        throw EReadError(QStringLiteral("Class %1 not found on line %2").arg(node.ClassName).arg(node.Line));
    if (!cls->InheritsFrom(TCustomForm::StaticClass()) || !cls->CanCreate())
        throw EReadError(QStringLiteral("%1 is not a form class on line %2").arg(node.ClassName).arg(node.Line));
    auto* form = static_cast<TCustomForm*>(TComponent::CreateDesigning(*cls, nullptr));
    // If reading or the designer's constructor throws, the guard destroys the half-read form, so
    // nothing of it is left.
    auto guard = qScopeGuard([form] { DestroyObject(form); });
    ReadComponentText(text, form);
    auto designer = std::make_unique<TFormDesigner>(form);
    guard.dismiss();
    return designer;
}

std::unique_ptr<TFormDesigner> TFormDesigner::FromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file %1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = ReadFormFile(file, fileName);
    std::unique_ptr<TFormDesigner> designer;
    try {
        // Errors from decoding or reading come back as EReadError prefixed with the file name; a
        // file that will not open raises EFOpenError instead.
        designer = FromText(DecodeFormText(bytes));
    } catch (const Exception& e) {
        throw EReadError(QStringLiteral("%1: %2").arg(fileName, e.Message()));
    }
    // The stamp records the file and the bytes read; SaveToFile and ChangedOnDisk compare against
    // it.
    designer->FFileStamp = TFileStamp::Of(fileName, bytes);
    return designer;
}

QString TFormDesigner::FormText() const { return WriteComponentText(FForm); }

void TFormDesigner::SaveToFile(const QString& fileName)
{
    QByteArray bytes;
    {
        // Names the form stores relative to its file are relative to this one.
        const TFormFileWriting writing(FForm, fileName);
        // The text is produced while the writing object exists, so relative names are computed for
        // the target file; that object is gone before the write.
        bytes = FormText().toUtf8();
    }
    // A form opened through a link is saved to the file the link points to; a link put
    // there since is replaced like any other file there.
    const bool throughLink
        = FFileStamp.FileName() == QFileInfo(fileName).absoluteFilePath() && FFileStamp.StillTheSameLink();
    TReplacementFile file(fileName, throughLink ? TReplacementFile::WriteThroughLink : TReplacementFile::ReplaceLink);
    file.Stream().WriteBuffer(bytes.constData(), bytes.size());
    // If Commit throws, the stamp and FModified stay as they were, so the form still counts as
    // modified.
    file.Commit();
    FFileStamp = TFileStamp::Of(fileName, bytes);
    FModified = false;
}

bool TFormDesigner::ChangedOnDisk(const QString& fileName) const
{
    // False for any file other than the stamped one, whatever has happened to it.
    return FFileStamp.FileName() == QFileInfo(fileName).absoluteFilePath() && FFileStamp.Changed();
}

void TFormDesigner::ShowForm()
{
    FForm->UpdateControlState();
    // The filter is installed once, on the first call that finds a window.
    if (QWidget* window = FForm->Widget(); window && !FWindowWatch) {
        FWindowWatch = std::make_unique<TFormWindowWatch>(*this);
        window->installEventFilter(FWindowWatch.get());
    }
    // Recording the bounds now means that a queued window event which finds the same bounds counts
    // as no change.
    FKnownBounds = FForm->BoundsRect();
    FHandles->Update();
    FIcons->Update();
}

void TFormDesigner::FormBoundsChanged(bool byUser)
{
    // Example: the user drags the window from (10,10) to (50,10). The queued call sees bounds that
    // differ from FKnownBounds and calls Modified, which records the new bounds, so a second event
    // with the same bounds is no change.
    if (!byUser)
        FKnownBounds = FForm->BoundsRect();
    else if (!(FForm->BoundsRect() == FKnownBounds))
        Modified();
}

// The icon strip's height, or 0 once FIcons is gone during destruction.
int TFormDesigner::RoomBelowControls() { return FIcons ? FIcons->Height() : 0; }

void TFormDesigner::Scrolled()
{
    FHandles->Update();
    FIcons->Update();
}

void TFormDesigner::Modified()
{
    // Recording the bounds here keeps a later window event with the same bounds from counting as a
    // second change.
    FKnownBounds = FForm->BoundsRect();
    FModified = true;
    FHandles->Update();
    FIcons->Update();
    if (OnModified)
        OnModified();
}

// ---------------------------------------------------------------------------------

void TFormDesigner::SelectComponent(TPersistent* instance)
{
    auto list = CreateSelectionList();
    // Null selects the form.
    list->Add(instance ? instance : FForm);
    SetSelections(*list);
}

void TFormDesigner::SetSelections(const IDesignerSelections& list)
{
    // An identical selection changes nothing and fires no OnSelectionChanged.
    if (list.Equals(*FSelection))
        return;
    // Free notifications for the old selection are removed first. The form is never watched, since
    // the designer outlives it.
    for (TPersistent* old : FSelection->List())
        if (auto* c = dynamic_cast<TComponent*>(old); c && c != FForm)
            FWatch->RemoveFreeNotification(c);
    FSelection->Clear();
    for (TPersistent* item : list.List()) {
        // Null items are skipped, and an empty result falls back to the form.
        if (!item)
            continue;
        FSelection->Add(item);
        if (auto* c = dynamic_cast<TComponent*>(item); c && c != FForm)
            FWatch->FreeNotification(c);
    }
    if (FSelection->Count() == 0)
        FSelection->Add(FForm);
    SelectionChanged();
}

void TFormDesigner::GetSelections(IDesignerSelections& list) const
{
    list.Clear();
    for (TPersistent* item : FSelection->List())
        list.Add(item);
}

const std::vector<TPersistent*>& TFormDesigner::Selection() const { return FSelection->List(); }

void TFormDesigner::SelectionChanged()
{
    FHandles->Update();
    FIcons->Update();
    if (OnSelectionChanged)
        OnSelectionChanged();
}

void TFormDesigner::Forget(TComponent* component)
{
    // A component that is not selected returns without firing SelectionChanged.
    if (!FSelection->Contains(component))
        return;
    FSelection->Remove(component);
    if (FSelection->Count() == 0)
        FSelection->Add(FForm);
    SelectionChanged();
}

void TFormDesigner::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove) {
        FIcons->BeginRemove(component);
        // The guard pairs BeginRemove with EndRemove even if Forget throws.
        auto done = qScopeGuard([this] { FIcons->EndRemove(); });
        Forget(component);
    }
    // Once for a whole operation, which names and places what it creates only after
    // the insertion.
    if (FComponentsPending)
        return;
    // The flag absorbs further notifications until the queued call runs: ten components inserted
    // in one operation give one ComponentsChanged.
    FComponentsPending = true;
    QMetaObject::invokeMethod(
        FQueue.get(),
        [this] {
            // A direct ComponentsChanged call in between clears the flag, and then the queued call
            // does nothing.
            if (FComponentsPending)
                ComponentsChanged();
        },
        Qt::QueuedConnection);
}

void TFormDesigner::ComponentsChanged()
{
    FComponentsPending = false;
    FHandles->Update();
    FIcons->Update();
    if (OnComponentsChanged)
        OnComponentsChanged();
}

bool TFormDesigner::ShownAsIcon(const TComponent& component)
{
    if (auto* control = dynamic_cast<const TControl*>(&component))
        return !dynamic_cast<const TWinControl*>(control) && !dynamic_cast<const TGraphicControl*>(control);
    return !component.HasParent();
}

TComponentIconWidget* TFormDesigner::IconOf(const TComponent* component) const { return FIcons->IconOf(component); }

void TFormDesigner::GetComponentNames(const TClassInfo& type, const TGetStrProc& proc) const
{
    // The form's own first, then those of the others.
    std::vector<const TFormDesigner*> order{this};
    for (const TFormDesigner* designer : Designers())
        if (designer != this)
            order.push_back(designer);
    for (const TFormDesigner* designer : order) {
        TCustomForm* root = designer->FForm;
        // Only components owned by each form and with a non-empty name are listed, under the name
        // GetComponentName gives them: Button1 on this form, Form2.Button1 on another.
        for (int i = 0; i < root->ComponentCount(); ++i)
            if (const TComponent* c = root->Components(i); c->InheritsFrom(type) && !c->Name().isEmpty())
                proc(GetComponentName(c));
    }
}

TComponent* TFormDesigner::GetComponent(const QString& name) const
{
    // Without a dot, the name is this form or one of its components. With a dot, the part before
    // it picks another designer's form: Form2.Button1 finds Button1 on Form2. A dotted name never
    // resolves against this designer's own form.
    const int dot = int(name.indexOf(QLatin1Char('.')));
    if (dot < 0) {
        if (name.compare(FForm->Name(), Qt::CaseInsensitive) == 0)
            return FForm;
        return FForm->FindComponent(name);
    }
    const QString rootName = name.left(dot);
    for (const TFormDesigner* designer : Designers())
        if (designer != this && designer->FForm->Name().compare(rootName, Qt::CaseInsensitive) == 0)
            return designer->FForm->FindComponent(name.mid(dot + 1));
    return nullptr;
}

QString TFormDesigner::GetComponentName(const TComponent* component) const
{
    if (!component)
        return {};
    if (component == FForm || component->Owner() == FForm)
        return component->Name();
    // A component of another designed form gets that form's name as a prefix, and a designed form
    // gets its bare name; anything not owned by a designed form gets an empty name and so is not
    // linkable.
    for (const TFormDesigner* designer : Designers()) {
        if (component == designer->FForm)
            return component->Name();
        if (component->Owner() == designer->FForm)
            return designer->FForm->Name() + QLatin1Char('.') + component->Name();
    }
    return {};
}

TComponent* TFormDesigner::GetRoot() const { return FForm; }

bool TFormDesigner::IsComponentLinkable(const TComponent* component) const
{
    return !GetComponentName(component).isEmpty();
}

void TFormDesigner::Revert(TPersistent* instance, const TPropInfo& prop)
{
    const TClassInfo& cls = instance->ClassType();
    // A class that cannot be instantiated leaves the property alone and reports no change.
    if (!cls.CanCreate())
        return;
    // A fresh unowned instance supplies the default value; TObjectPtr frees it on return.
    TObjectPtr<TObject> fresh(cls.CreateInstance(nullptr));
    CopyPropValue(*instance, *static_cast<TPersistent*>(fresh.get()), prop, FForm);
    Modified();
}

QString TFormDesigner::UniqueName(const QString& stem) const
{
    // Tries stem1, stem2 and so on until neither a component of the form nor the form itself has
    // that name: Button, with Button1 taken, gives Button2.
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n);
        if (!FForm->FindComponent(name) && name.compare(FForm->Name(), Qt::CaseInsensitive) != 0)
            return name;
    }
}

// ---------------------------------------------------------------------------------

TComponent* TFormDesigner::PlaceComponent(const TClassInfo& cls, TWinControl* parent, TPoint at)
{
    TComponent* component = CreateComponent(cls, FForm);
    // If naming or parenting throws, the guard destroys the new component.
    auto guard = qScopeGuard([component] { DestroyObject(component); });
    component->SetName(UniqueName(ClassStem(cls)));
    if (auto* control = dynamic_cast<TControl*>(component)) {
        control->SetParent(parent ? parent : FForm);
        // Only the position is set; the width and height stay as the class created them.
        control->SetBounds(at.x, at.y, control->Width(), control->Height());
    }
    // Selecting, Modified and OnPlaced run only after the guard is dismissed, so an exception from
    // OnPlaced leaves the component in place.
    guard.dismiss();
    SelectComponent(component);
    Modified();
    if (OnPlaced)
        OnPlaced(component);
    return component;
}

std::vector<TControl*> TFormDesigner::TopSelectedControls() const
{
    std::vector<TControl*> list;
    for (TPersistent* item : FSelection->List()) {
        auto* control = dynamic_cast<TControl*>(item);
        if (!control || control == FForm)
            continue;
        bool parentSelected = false;
        // All ancestors are checked, not just the parent: with a panel, a group box inside it and
        // a button in the box all selected, only the panel is kept.
        for (TControl* p = control->Parent(); p && !parentSelected; p = p->Parent())
            parentSelected = FSelection->Contains(p);
        if (!parentSelected)
            list.push_back(control);
    }
    return list;
}

std::vector<TComponent*> TFormDesigner::TopSelectedComponents() const
{
    std::vector<TComponent*> list;
    const std::vector<TControl*> controls = TopSelectedControls();
    for (TPersistent* item : FSelection->List()) {
        auto* c = dynamic_cast<TComponent*>(item);
        // Only components the form owns are kept. A control is kept only when TopSelectedControls
        // kept it; other components pass as they are.
        if (!c || c == FForm || c->Owner() != FForm)
            continue;
        if (auto* control = dynamic_cast<TControl*>(c);
            control && std::find(controls.begin(), controls.end(), control) == controls.end())
            continue;
        list.push_back(c);
    }
    return list;
}

void TFormDesigner::DeleteSelection()
{
    const std::vector<TComponent*> doomed = TopSelectedComponents();
    if (doomed.empty())
        return;
    // The guard selects the form and marks a change even when a Free throws partway, since some
    // components may already be gone.
    auto done = qScopeGuard([this] {
        SelectComponent(FForm);
        Modified();
    });
    for (TComponent* c : doomed)
        Free(c);
}

QString TFormDesigner::SelectionText() const { return ComponentsToText(TopSelectedComponents()); }

void TFormDesigner::CopySelection()
{
    // If the selection holds no deletable component (for example only the form), the clipboard is
    // left unchanged.
    if (!TopSelectedComponents().empty())
        Clipboard().SetAsText(SelectionText());
}

void TFormDesigner::CutSelection()
{
    // The cut removes the same TopSelectedComponents that were copied.
    CopySelection();
    DeleteSelection();
}

TWinControl* TFormDesigner::ContainerOf(TControl& control)
{
    // A windowed control is the container when it accepts controls or has no parent, as the form
    // does; otherwise its parent is. A click on a button inside a panel therefore places into the
    // panel.
    if (auto* win = dynamic_cast<TWinControl*>(&control);
        win && (!win->Parent() || win->ControlStyle().Contains(csAcceptsControls)))
        return win;
    return control.Parent();
}

TWinControl* TFormDesigner::PasteParent() const
{
    // Only a single selected control decides; several items, or one that is not a control, give
    // the form.
    if (FSelection->Count() == 1)
        if (auto* control = dynamic_cast<TControl*>(FSelection->Items(0)))
            return ContainerOf(*control);
    return FForm;
}

std::vector<TComponent*> TFormDesigner::PasteClipboard()
{
    const QString text = Clipboard().AsText();
    // Blank clipboard text pastes nothing, and both the selection and the modified state stay as
    // they are.
    if (text.trimmed().isEmpty())
        return {};
    std::vector<TComponent*> pasted = ComponentsFromText(text, FForm, PasteParent());
    auto list = CreateSelectionList();
    for (TComponent* c : pasted)
        list->Add(c);
    // If nothing was pasted, SetSelections falls back to the form.
    SetSelections(*list);
    Modified();
    return pasted;
}

void TFormDesigner::NudgeSelection(int dx, int dy, bool resize)
{
    std::vector<TControl*> controls = TopSelectedControls();
    // An icon's place is not the control's.
    std::erase_if(controls, [](const TControl* c) { return ShownAsIcon(*c); });
    if (controls.empty())
        return;
    for (TControl* c : controls) {
        if (resize)
            c->SetBounds(c->Left(), c->Top(), std::max(c->Width() + dx, 1), std::max(c->Height() + dy, 1));
        else
            c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    Modified();
}

void TFormDesigner::HandleDrag(int handle, int dx, int dy, bool done)
{
    if (FSelection->Count() != 1)
        return;
    auto* control = dynamic_cast<TControl*>(FSelection->Items(0));
    if (!control || control == FForm)
        return;
    // The first call of a drag records the starting bounds. Later calls apply dx and dy to
    // FSizeStart, not to the current bounds, so they are totals since the drag began.
    if (!FSizing) {
        FSizing = true;
        FSized = false;
        FSizeStart = control->BoundsRect();
    }
    TRect r = FSizeStart;
    // Handles clockwise from the top-left corner: which edges each one moves.
    const bool left = handle == 0 || handle == 6 || handle == 7;
    const bool top = handle == 0 || handle == 1 || handle == 2;
    const bool right = handle == 2 || handle == 3 || handle == 4;
    const bool bottom = handle == 4 || handle == 5 || handle == 6;
    // Each moved edge stops one pixel short of the opposite edge: with left 10 and right 50, dx =
    // 60 on the left handle gives left 49.
    if (left)
        r.left = std::min(r.left + dx, r.right - 1);
    if (right)
        r.right = std::max(r.right + dx, r.left + 1);
    if (top)
        r.top = std::min(r.top + dy, r.bottom - 1);
    if (bottom)
        r.bottom = std::max(r.bottom + dy, r.top + 1);
    // The bounds are set and the handles redrawn only when the bounds actually differ.
    if (r.left != control->Left() || r.top != control->Top() || r.right != control->BoundsRect().right
        || r.bottom != control->BoundsRect().bottom) {
        control->SetBoundsRect(r);
        FSized = true;
        FHandles->Update();
    }
    if (done) {
        FSizing = false;
        // Modified is called only if some step of the drag changed the bounds.
        if (FSized)
            Modified();
    }
}

// Each call gets a new editor from GetComponentEditor; it is released after the call.
void TFormDesigner::EditComponent(TComponent* component) { GetComponentEditor(component, this)->Edit(); }

QStringList TFormDesigner::Verbs(TComponent* component)
{
    std::unique_ptr<TComponentEditor> editor = GetComponentEditor(component, this);
    QStringList verbs;
    for (int i = 0; i < editor->GetVerbCount(); ++i)
        verbs.append(editor->GetVerb(i));
    return verbs;
}

void TFormDesigner::ExecuteVerb(TComponent* component, int index)
{
    // index follows the order in which Verbs lists the verbs.
    GetComponentEditor(component, this)->ExecuteVerb(index);
}
