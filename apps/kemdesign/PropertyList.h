// The property inspector.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TFormDesigner;
class TPropertyEditor;

// The property inspector: the components of the designed form to choose from, and the
// properties and events of the selection as the registered property editors show
// them, sub-properties unfolding below their property. A value is edited in place:
// typed, or chosen from the editor's values, or through its dialog ("..."); a double
// click on a row does what the editor's Edit does. The editor of the current row has
// the keyboard focus and always shows the stored value; typed text is set when the
// editor is left (Enter, another row, the focus elsewhere), and a refused value shows
// the editor's message. Every row is as high as an open editor.
class TPropertyList : public QWidget {
public:
    explicit TPropertyList(QWidget* parent = nullptr);
    ~TPropertyList() override;

    // Null: shows nothing.
    void SetDesigner(TFormDesigner* designer);
    // Shows the designer's selection anew.
    void Rebuild();
    // Shows the values anew (after a change anywhere).
    void RefreshValues();

    QComboBox* Components() const { return FComponents; }
    QTabWidget* Pages() const { return FPages; }
    QTreeWidget* Properties() const { return FProperties; }
    QTreeWidget* Events() const { return FEvents; }
    // The row of a property by its path ("Font.Style.fsBold"); null when not shown.
    QTreeWidgetItem* FindItem(const QString& path, bool events = false) const;
    // Opens the in-place editor of a row with the focus (setting what was typed into the
    // editor left): a line edit, or an editable list of values; null for a read-only
    // row without values.
    QWidget* BeginEdit(QTreeWidgetItem* item);
    // Sets the row's value as if typed and confirmed; false when the editor refused it
    // (its message was shown).
    bool Commit(QTreeWidgetItem* item, const QString& text);
    // What a double click on the row does.
    void EditRow(QTreeWidgetItem* item);
    // Makes the row of a property or an event current, on its page, with its editor
    // open and the focus; false when the selection has no such row.
    bool ShowProperty(const QString& name);

private:
    struct TRow;
    void AddRow(QTreeWidget* tree, QTreeWidgetItem* parent, std::unique_ptr<TPropertyEditor> editor);
    TRow* RowOf(QTreeWidgetItem* item) const;
    void FillComponents();
    // Closes the editor, setting what was typed into it first.
    void EndEdit();
    // Sets what was typed into the open editor, once.
    void CommitTyped();
    // Whether the row's objects are still the designed root or its components.
    bool RowAlive(const TRow& row) const;
    void ShowStoredValue();

    TFormDesigner* FDesigner = nullptr;
    QComboBox* FComponents;
    QTabWidget* FPages;
    QTreeWidget* FProperties;
    QTreeWidget* FEvents;
    std::vector<std::unique_ptr<TRow>> FRows;
    QTreeWidgetItem* FEditing = nullptr;
    QPointer<QLineEdit> FTyping;
    int FRowHeight;
    int FBuilds = 0;
    bool FFilling = false;
    bool FCommitting = false;
};
