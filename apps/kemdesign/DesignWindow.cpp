// The design host's main window.
#include "apps/kemdesign/DesignWindow.h"

#include "apps/kemdesign/ComponentPalette.h"
#include "apps/kemdesign/PropertyList.h"
#include "apps/kemdesign/ReportMenu.h"
#include "platform/app/Dialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/WindowPlacement.h"
#include "platform/data/StoredData.h"
#include "platform/ide/FormDesigner.h"
#include "platform/rtl/Exceptions.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Room kept for the title bar and borders of a window the window system has not framed yet.
constexpr int FrameAllowance = 40;

// Room left between the main window and a designed form placed beside it.
constexpr int FormGap = 10;
// The least distance below the main window's top at which PlaceBeside puts a moved form.
constexpr int FormTop = 40;

// Qt's filter format: descriptions with patterns, separated by ";;".
const QString FormFilter = QStringLiteral("Form files (*.dfm);;All files (*)");

} // namespace

TDesignWindow::TDesignWindow()
{
    setObjectName(QStringLiteral("DesignWindow"));
    FPalette = new TComponentPalette(this);
    FPalette->Reload();
    // A choice made with no form open is ignored.
    FPalette->OnChoose = [this](const TClassInfo* cls) {
        if (FDesigner)
            FDesigner->SetPlaceClass(cls);
    };
    // The palette above the inspector; a long palette page scrolls.
    FPalette->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    FInspector = new TPropertyList;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPalette);
    layout->addWidget(FInspector, 1);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    // The New, Open and Save actions are collected so that Design can add them to the designed
    // form's window; Save As, Close and Exit are not.
    FFileKeys << file->addAction(QStringLiteral("&New Form"), QKeySequence::New, this, [this] { NewForm(); });
    FFileKeys << file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(), FormFilter);
        // CloseQuery is asked only after a name is chosen, so cancelling the dialog never prompts
        // to save. If the open then fails, the previous form stays open, because the designer is
        // replaced only after FromFile succeeds.
        if (!name.isEmpty() && CloseQuery())
            OpenFile(name);
    });
    FFileKeys << file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] {
        // Saving with no form does nothing; an untitled form goes through Save As.
        if (!FDesigner)
            return;
        if (FFileName.isEmpty())
            SaveAs();
        else
            SaveFile(FFileName);
    });
    file->addAction(QStringLiteral("Save &As..."), this, [this] { SaveAs(); });
    file->addAction(QStringLiteral("&Close"), this, [this] { CloseForm(); });
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // Every Edit action goes through Run, which does nothing without a designer and shows an
    // exception instead of letting it leave the slot.
    edit->addAction(
        QStringLiteral("Cu&t"), QKeySequence::Cut, this, [this] { Run([this] { FDesigner->CutSelection(); }); });
    edit->addAction(
        QStringLiteral("&Copy"), QKeySequence::Copy, this, [this] { Run([this] { FDesigner->CopySelection(); }); });
    edit->addAction(
        QStringLiteral("&Paste"), QKeySequence::Paste, this, [this] { Run([this] { FDesigner->PasteClipboard(); }); });
    edit->addAction(QStringLiteral("&Delete"), this, [this] { Run([this] { FDesigner->DeleteSelection(); }); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addAction(QStringLiteral("&Inspector"), QKeySequence(Qt::Key_F11), this, [this] { ShowInspector(); });
    // The report menu is given a getter, not a designer, so it always sees the current one, null
    // included.
    FReportMenu = std::make_unique<TReportMenu>(this, [this] { return FDesigner.get(); });
    menuBar()->addMenu(FReportMenu->Menu());

    // Wide enough for every palette page's name, as tall as the screen's free area lets
    // it be, and placed by its frame: its title bar at the area's top left.
    const QRect area = screen()->availableGeometry();
    // The width is at least 330, or the tab bar's wanted width plus 8. The height is at most 640,
    // or the free height less FrameAllowance: a 600-pixel area gives 560.
    resize(std::max(330, FPalette->tabBar()->sizeHint().width() + 8), std::min(640, area.height() - FrameAllowance));
    move(area.topLeft());
    KeepFrameOnScreen(this);
    // The earlier handlers are kept and restored by the destructor.
    FPreviousInspector = SetInspectorHandler(
        [this](TComponent* component, const QString& propertyName) { Inspect(component, propertyName); });
    FPreviousFormFile = SetFormFileHandler([this](const TComponent* component) {
        // A component is walked up to its top owner, the form; only the designed form gets
        // FFileName, which is empty while it is untitled. Any other component gets an empty name.
        while (component && component->Owner())
            component = component->Owner();
        return FDesigner && component == FDesigner->Form() ? FFileName : QString();
    });
    // With no designer yet, the CloseQuery in NewForm passes at once.
    NewForm();
}

TDesignWindow::~TDesignWindow()
{
    // The handlers are restored first so that nothing calls back into this window. The inspector
    // lets go of the designer before the members, FDesigner among them, are destroyed.
    SetInspectorHandler(std::move(FPreviousInspector));
    SetFormFileHandler(std::move(FPreviousFormFile));
    FInspector->SetDesigner(nullptr);
}

void TDesignWindow::Run(const std::function<void()>& action)
{
    if (!FDesigner)
        return;
    try {
        action();
    } catch (const Exception& e) {
        ShowException(e);
    }
}

void TDesignWindow::Design(std::unique_ptr<TFormDesigner> designer, const QString& fileName)
{
    // The inspector lets go of the old designer before the move assignment destroys it, so it
    // never holds a destroyed one.
    FInspector->SetDesigner(nullptr);
    FDesigner = std::move(designer);
    FFileName = fileName;
    TFormDesigner* d = FDesigner.get();
    d->OnModified = [this] {
        FInspector->RefreshValues();
        UpdateTitle();
    };
    d->OnSelectionChanged = [this] {
        FInspector->Rebuild();
        FReportMenu->Update();
    };
    d->OnComponentsChanged = [this] {
        FInspector->RefreshValues();
        FReportMenu->Update();
    };
    d->OnShowInspector = [this] { ShowInspector(); };
    d->OnCloseRequest = [this] { CloseForm(); };
    // Once a component is placed, the palette button is let go, so the next click on the form
    // selects instead of placing.
    d->OnPlaced = [this](TComponent*) { FPalette->Release(); };
    d->OnContextMenu
        = [this](TComponent* component, TPoint at) { BuildContextMenu(component)->popup(QPoint(at.x, at.y)); };
    // A button still pressed for the previous form is let go.
    FPalette->Release();
    FInspector->SetDesigner(d);
    d->ShowForm();
    // The form's own window is where the document is worked on: the File keys the menu
    // shows work there too (the designer takes the Edit keys itself).
    if (QWidget* window = d->Form()->Widget())
        window->addActions(FFileKeys);
    UpdateTitle();
    FReportMenu->Update();
}

void TDesignWindow::NewForm()
{
    if (!CloseQuery())
        return;
    auto designer = TFormDesigner::CreateNew(TForm::StaticClass());
    PlaceBeside(designer->Form());
    Design(std::move(designer), QString());
}

bool TDesignWindow::OpenFile(const QString& fileName)
{
    std::unique_ptr<TFormDesigner> designer;
    try {
        // A file that does not read leaves the current form and designer as they were.
        designer = TFormDesigner::FromFile(fileName);
    } catch (const Exception& e) {
        ShowException(e);
        return false;
    }
    PlaceBeside(designer->Form());
    Design(std::move(designer), fileName);
    // Stored data is opened after the designer is in place. Its problems only warn, and the form
    // stays open.
    const QStringList problems = OpenStoredData(FDesigner->Form(), fileName);
    if (!problems.isEmpty())
        MessageDlg(problems.join(u'\n')
                + QStringLiteral("\n\nThe form is open: point DatabaseName at the database in the inspector."),
            mtWarning, {mbOK});
    return true;
}

void TDesignWindow::PlaceBeside(TCustomForm* form) const
{
    const QRect window = frameGeometry();
    const QMargins frame = ExpectedFrame(form->Widget());
    const QRect bounds(form->Left(), form->Top(), form->Width(), form->Height());
    // A form whose framed bounds do not overlap the main window keeps its place.
    if (!bounds.marginsAdded(frame).intersects(window))
        return;
    // To the right of the window at the form's own height, as far as the screen has
    // room; where that would hide it under the window, on whichever side has room.
    const QRect area = AvailableArea(this);
    // For example, a window whose frame ends at x 329, with a form frame left of 5, gives x = 329
    // + 1 + 10 + 5 = 345, and a top at least 40 below the window's. FitFrameInside keeps it in the
    // free area; if it still overlaps, BesideFrame picks a side. Only the position changes.
    QRect placed(window.right() + 1 + FormGap + frame.left(), std::max(bounds.top(), window.top() + FormTop),
        bounds.width(), bounds.height());
    placed = FitFrameInside(placed, frame, area);
    if (placed.marginsAdded(frame).intersects(window))
        placed = BesideFrame(window, bounds.size(), frame, area);
    form->SetBounds(placed.left(), placed.top(), form->Width(), form->Height());
}

bool TDesignWindow::SaveFile(const QString& fileName)
{
    try {
        // Answering No to overwriting a file changed on disk saves nothing and answers false,
        // which also cancels a CloseQuery that asked for the save.
        if (FDesigner->ChangedOnDisk(fileName)
            && MessageDlg(QStringLiteral("%1 was changed by another program since it was read. Save over it?")
                              .arg(QFileInfo(fileName).fileName()),
                   mtWarning, {mbYes, mbNo})
                != mrYes)
            return false;
        FDesigner->SaveToFile(fileName);
    } catch (const Exception& e) {
        ShowException(e);
        return false;
    }
    // The file name changes only after a save succeeded.
    FFileName = fileName;
    UpdateTitle();
    return true;
}

void TDesignWindow::SaveAs()
{
    if (!FDesigner)
        return;
    QFileDialog dialog(this, QStringLiteral("Save As"), FFileName, FormFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension is a form file's, so that Open lists it.
    dialog.setDefaultSuffix(QStringLiteral("dfm"));
    // A cancelled dialog saves nothing, and the form stays modified.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveFile(dialog.selectedFiles().constFirst());
}

bool TDesignWindow::CloseQuery()
{
    if (!FDesigner || !FDesigner->IsModified())
        return true;
    const TModalResult answer = MessageDlg(
        QStringLiteral("Save changes to %1?").arg(DocumentName()), mtConfirmation, {mbYes, mbNo, mbCancel});
    if (answer == mrCancel)
        return false;
    if (answer == mrNo)
        return true;
    // SaveAs answers nothing, so whether it saved is judged by the modified flag afterwards.
    if (FFileName.isEmpty()) {
        SaveAs();
        return !FDesigner->IsModified();
    }
    return SaveFile(FFileName);
}

bool TDesignWindow::CloseForm()
{
    if (!CloseQuery())
        return false;
    // The inspector lets go of the designer before the designer is destroyed.
    FInspector->SetDesigner(nullptr);
    FDesigner.reset();
    FFileName.clear();
    FReportMenu->Update();
    UpdateTitle();
    return true;
}

void TDesignWindow::closeEvent(QCloseEvent* event)
{
    // A Cancel to the save question keeps the main window open.
    if (!CloseForm()) {
        event->ignore();
        return;
    }
    event->accept();
}

QString TDesignWindow::DocumentName() const
{
    // An untitled form is named by its component name; a saved one by its bare file name.
    return FFileName.isEmpty() ? FDesigner->Form()->Name() : QFileInfo(FFileName).fileName();
}

void TDesignWindow::UpdateTitle()
{
    QString title = QStringLiteral("kemdesign");
    if (FDesigner) {
        // For example "kemdesign - report.dfm*" while there are unsaved changes.
        title += QStringLiteral(" - ") + DocumentName();
        if (FDesigner->IsModified())
            title += QLatin1Char('*');
    }
    setWindowTitle(title);
}

void TDesignWindow::ShowInspector()
{
    FInspector->show();
    show();
    raise();
    activateWindow();
    FInspector->Properties()->setFocus();
}

void TDesignWindow::Inspect(TComponent* component, const QString& propertyName)
{
    // A component from another designer, or from none, is ignored.
    if (!FDesigner || !component || DesignerOf(component) != FDesigner.get())
        return;
    FDesigner->SelectComponent(component);
    ShowInspector();
    if (!propertyName.isEmpty())
        FInspector->ShowProperty(propertyName);
}

QMenu* TDesignWindow::BuildContextMenu(TComponent* component)
{
    // A menu left from an earlier popup is deleted once control is back in the event loop.
    if (FContextMenu)
        FContextMenu->deleteLater();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QStringList verbs = FDesigner->Verbs(component);
    // Each verb's action keeps its index, and ExecuteVerb runs the verb at that place in the
    // designer's list.
    for (int i = 0; i < verbs.size(); ++i)
        menu->addAction(verbs[i], this,
            [this, component, i] { Run([this, component, i] { FDesigner->ExecuteVerb(component, i); }); });
    if (!verbs.isEmpty())
        menu->addSeparator();
    menu->addAction(QStringLiteral("Cut"), this, [this] { Run([this] { FDesigner->CutSelection(); }); });
    menu->addAction(QStringLiteral("Copy"), this, [this] { Run([this] { FDesigner->CopySelection(); }); });
    menu->addAction(QStringLiteral("Paste"), this, [this] { Run([this] { FDesigner->PasteClipboard(); }); });
    menu->addAction(QStringLiteral("Delete"), this, [this] { Run([this] { FDesigner->DeleteSelection(); }); });
    FContextMenu = menu;
    return menu;
}

QImage TDesignWindow::Screenshot()
{
    // The image covers the main window's frame and, when a form is open, the form too; gaps show
    // dark gray.
    QRect area = frameGeometry();
    QWidget* form = FDesigner ? FDesigner->Form()->Widget() : nullptr;
    if (form)
        area = area.united(form->geometry());
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    // grab draws only the client area, placed at its offset inside the image, so the window's
    // frame area stays gray.
    painter.drawPixmap(geometry().topLeft() - area.topLeft(), grab());
    if (form)
        painter.drawImage(form->geometry().topLeft() - area.topLeft(), FDesigner->Form()->GrabImage());
    return image;
}
