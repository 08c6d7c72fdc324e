// The design host's Report menu: the report toolbar's buttons as menu entries.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TFormDesigner;
class TSpeedButton;
class TWinControl;

// The Report menu of the design host. The report designer gives every designed report
// a toolbar of its own; each entry presses one of its buttons (the band manager, the
// data control center, the overview and the diagnostic report) for the report that
// holds the selection, else for the form's first report, so that the menu does just
// what the button does. The entries are disabled while the form holds no report.
class TReportMenu {
public:
    // The menu, made on parent; designer answers the form being designed (or null).
    TReportMenu(QWidget* parent, std::function<TFormDesigner*()> designer);

    QMenu* Menu() const { return FMenu; }
    // Enables the entries when there is a report to act on.
    void Update();
    // The report the entries act on now; null when the form holds none.
    TWinControl* Target() const;

    // Whether control carries a report's toolbar: buttons without an owner among its
    // child controls, put there by the designer rather than by the form.
    static bool HasToolbar(const TWinControl& control);
    // The toolbar button of report with that hint; null when it has none.
    static TSpeedButton* ToolbarButton(const TWinControl& report, const QString& hint);

private:
    // A left click on the button of the chosen report, as the mouse gives it.
    void Press(const QString& hint);

    QMenu* FMenu;
    std::function<TFormDesigner*()> FDesigner;
    std::vector<QAction*> FEntries;
};
