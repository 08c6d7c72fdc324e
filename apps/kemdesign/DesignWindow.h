// The design host's main window.
#pragma once

#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include "platform/data/DatabaseFiles.h"
#include "platform/ide/DesignIntf.h"

#include <QString>
#include <functional>
#include <memory>

class QImage;
class TComponent;
class TComponentPalette;
class TCustomForm;
class TFormDesigner;
class TPropertyList;
class TReportMenu;

// The design host's main window: the File, Edit, View and Report menus, the component
// palette and the property inspector above each other, over one designed form whose
// own window shows beside it.
class TDesignWindow : public QMainWindow {
public:
    TDesignWindow();
    ~TDesignWindow() override;

    // A new form "Form1" (after asking whether to save a changed one).
    void NewForm();
    // Opens a form file; a file that does not read shows its message and leaves the
    // form being designed as it is. False when nothing was opened. A database or
    // dataset the form stores as open that does not open leaves the form open, with
    // one message that names each and says why.
    // The form's relative database names are found from the file (DatabaseFile).
    bool OpenFile(const QString& fileName);
    // Saves the form into the file; false (after showing the message) when that fails,
    // or when the file changed on disk since it was read or saved and the user keeps it.
    bool SaveFile(const QString& fileName);
    // Asks whether to save the changes of the designed form: false when the user
    // cancels (or saving fails).
    bool CloseQuery();
    // Closes the designed form (File, Close, or the form window's close button) after
    // CloseQuery; the window stays without a form until one is made or opened. False
    // when the user cancels.
    bool CloseForm();
    const QString& FileName() const { return FFileName; }

    TFormDesigner* Designer() const { return FDesigner.get(); }
    TComponentPalette* Palette() const { return FPalette; }
    TPropertyList* Inspector() const { return FInspector; }
    TReportMenu* ReportMenu() const { return FReportMenu.get(); }
    // Shows the property inspector and gives it the focus (F11).
    void ShowInspector();
    // The inspector service of this host (see InspectComponent): selects a component of
    // the designed form and shows the inspector on it, on the row of propertyName when
    // given. Components of other forms are left alone.
    void Inspect(TComponent* component, const QString& propertyName);
    // The context menu of component: its editor's verbs, then the edit commands. The
    // menu last shown, for tests.
    QMenu* ContextMenu() const { return FContextMenu; }
    QMenu* BuildContextMenu(TComponent* component);
    // The screen as the window and the designed form show it.
    QImage Screenshot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Design(std::unique_ptr<TFormDesigner> designer, const QString& fileName);
    // Moves a form that would show under this window beside it (to its right where the
    // screen has room), where the window hides none of it.
    void PlaceBeside(TCustomForm* form) const;
    void UpdateTitle();
    // The file's name, or the form's while it has none.
    QString DocumentName() const;
    void SaveAs();
    void Run(const std::function<void()>& action);

    std::unique_ptr<TFormDesigner> FDesigner;
    QString FFileName;
    TComponentPalette* FPalette;
    TPropertyList* FInspector;
    std::unique_ptr<TReportMenu> FReportMenu;
    // The File menu's entries with keys, which the designed form's window offers too.
    QList<QAction*> FFileKeys;
    QPointer<QMenu> FContextMenu;
    TInspectorHandler FPreviousInspector;
    TFormFileHandler FPreviousFormFile;
};
