// The property inspector.
#include "apps/kemdesign/PropertyList.h"

#include "platform/app/Dialogs.h"
#include "platform/classes/Component.h"
#include "platform/ide/FormDesigner.h"
#include "platform/ide/PropertyEditors.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

// Ties a property editor to the tree item that shows it. The item holds this row's address in its
// UserRole data, so a TRow must live as long as its item. Rebuild drops both together: it clears
// the trees first and then FRows.
struct TPropertyList::TRow {
    std::unique_ptr<TPropertyEditor> Editor;
    QTreeWidgetItem* Item = nullptr;
};

namespace {

// The tree has a name column and a value column. Its root is decorated so that rows with
// sub-properties can fold.
QTreeWidget* MakeTree(QWidget* parent)
{
    auto* tree = new QTreeWidget(parent);
    tree->setColumnCount(2);
    tree->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    tree->header()->resizeSection(0, 130);
    tree->setRootIsDecorated(true);
    tree->setIndentation(12);
    tree->setUniformRowHeights(true);
    return tree;
}

// The height of a row: that of the tallest in-place editor, so that opening one moves
// no row.
int EditorRowHeight()
{
    // The measure comes from throwaway widgets of each in-place editor kind: a line edit, an
    // editable combo and a "..." button. The tallest of the three wins.
    QComboBox combo;
    combo.setEditable(true);
    QToolButton more;
    more.setText(QStringLiteral("..."));
    return std::max({QLineEdit().sizeHint().height(), combo.sizeHint().height(), more.sizeHint().height()});
}

// Keys that move between rows, passed from the editor to the tree.
class TRowKeys : public QObject {
public:
    TRowKeys(QTreeWidget* tree, QObject* parent) : QObject(parent), FTree(tree) {}

protected:
    // This filter is installed on the value's line edit and is parented to it, so it is freed with
    // that line edit.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: break;
        default: return false;
        }
        // Only plain keys or keypad arrows are passed on. For example, Down with KeypadModifier
        // masks to zero and goes to the tree, while Shift+Down stays with the editor.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // A fresh copy goes to the tree, and returning true keeps the line edit from acting on the
        // key. The tree's current row then changes, and through currentItemChanged that row's
        // editor opens.
        QKeyEvent copy(key->type(), key->key(), key->modifiers());
        QApplication::sendEvent(FTree, &copy);
        return true;
    }

private:
    QTreeWidget* FTree;
};

// A double click on a value with an editor opens the editor, as "..." does, instead of
// selecting a word of the value's text.
class TDialogClicks : public QObject {
public:
    TDialogClicks(std::function<void()> open, QObject* parent) : QObject(parent), FOpen(std::move(open)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every event other than a left double click passes through unchanged.
        if (event->type() != QEvent::MouseButtonDblClick
            || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        // The editor may rebuild the rows and so delete this filter: it runs once
        // the event is over.
        QMetaObject::invokeMethod(this, FOpen, Qt::QueuedConnection);
        return true;
    }

private:
    std::function<void()> FOpen;
};

QString PathOf(QTreeWidgetItem* item)
{
    // Joins the names from the top row down. For example, "fsBold" under "Style" under "Font"
    // gives "Font.Style.fsBold".
    QStringList parts;
    for (QTreeWidgetItem* i = item; i; i = i->parent())
        parts.prepend(i->text(0));
    return parts.join(QLatin1Char('.'));
}

} // namespace

TPropertyList::TPropertyList(QWidget* parent) : QWidget(parent), FRowHeight(EditorRowHeight())
{
    setObjectName(QStringLiteral("PropertyList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    FComponents = new QComboBox(this);
    layout->addWidget(FComponents);
    FPages = new QTabWidget(this);
    FProperties = MakeTree(FPages);
    FEvents = MakeTree(FPages);
    FPages->addTab(FProperties, QStringLiteral("Properties"));
    FPages->addTab(FEvents, QStringLiteral("Events"));
    layout->addWidget(FPages, 1);

    // The item data is the component address that FillComponents stored as a quintptr. FFilling
    // ignores any choice made while the list is being refilled.
    connect(FComponents, &QComboBox::activated, this, [this](int index) {
        if (!FDesigner || FFilling)
            return;
        auto* c = reinterpret_cast<TComponent*>(FComponents->itemData(index).value<quintptr>());
        FDesigner->SelectComponent(c);
    });
    for (QTreeWidget* tree : {FProperties, FEvents}) {
        // Making a row current opens its editor. Clearing or filling the trees also changes the
        // current item, and FFilling keeps that from opening editors on rows being built.
        connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
            if (!FFilling && item)
                BeginEdit(item);
        });
        connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { EditRow(item); });
    }
}

TPropertyList::~TPropertyList() = default;

void TPropertyList::SetDesigner(TFormDesigner* designer)
{
    FDesigner = designer;
    Rebuild();
}

void TPropertyList::Rebuild()
{
    FFilling = true;
    // FEditing points into the trees, so the editor is closed (and typed text set) before the
    // trees are cleared.
    EndEdit();
    // BeginEdit compares this count before and after EndEdit to see whether setting typed text
    // rebuilt the rows under it.
    ++FBuilds;
    FProperties->clear();
    FEvents->clear();
    FRows.clear();
    FillComponents();
    if (FDesigner) {
        const std::vector<TPersistent*> selection = FDesigner->Selection();
        // The first pass fills the Properties page and the second fills the Events page, from the
        // same selection.
        for (const bool events : {false, true})
            GetComponentProperties(FDesigner, selection, events, [&](std::unique_ptr<TPropertyEditor> editor) {
                AddRow(events ? FEvents : FProperties, nullptr, std::move(editor));
            });
    }
    FProperties->scrollToTop();
    FEvents->scrollToTop();
    FFilling = false;
}

void TPropertyList::FillComponents()
{
    FComponents->clear();
    if (!FDesigner)
        return;
    TComponent* root = FDesigner->GetRoot();
    auto add = [&](TComponent* c) {
        FComponents->addItem(QStringLiteral("%1: %2").arg(c->Name(), c->ClassName()), QVariant::fromValue(quintptr(c)));
    };
    // The root comes first, then its owned components; unnamed components are left out.
    add(root);
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (!root->Components(i)->Name().isEmpty())
            add(root->Components(i));
    const auto& selection = FDesigner->Selection();
    // A component is shown only for a selection of exactly one. If that one is not in the list,
    // findData gives -1, so the box is blank, just as for none or several.
    if (selection.size() == 1)
        FComponents->setCurrentIndex(FComponents->findData(QVariant::fromValue(quintptr(selection.front()))));
    else
        FComponents->setCurrentIndex(-1);
}

void TPropertyList::AddRow(QTreeWidget* tree, QTreeWidgetItem* parent, std::unique_ptr<TPropertyEditor> editor)
{
    // The function is recursive: sub-properties become children of this item, depth first, and
    // each gets its own TRow.
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, editor->GetName());
    item->setSizeHint(0, QSize(0, FRowHeight));
    auto row = std::make_unique<TRow>();
    row->Item = item;
    TPropertyEditor* e = editor.get();
    row->Editor = std::move(editor);
    // The address is taken before the row moves into FRows. Moving the unique_ptr keeps the TRow
    // where it is, so the stored address stays valid.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(row.get())));
    FRows.push_back(std::move(row));
    // A multi-selection whose values differ shows an empty value.
    item->setText(1, e->AllEqual() ? e->GetValue() : QString());
    if (e->GetAttributes().Contains(paSubProperties))
        e->GetProperties([&](std::unique_ptr<TPropertyEditor> sub) { AddRow(tree, item, std::move(sub)); });
}

TPropertyList::TRow* TPropertyList::RowOf(QTreeWidgetItem* item) const
{
    // An item without data gives 0 here, and so a null row.
    return item ? reinterpret_cast<TRow*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

void TPropertyList::RefreshValues()
{
    // The rows are kept; only their texts are read again from the editors.
    for (const auto& row : FRows)
        row->Item->setText(1, row->Editor->AllEqual() ? row->Editor->GetValue() : QString());
    // The previous FFilling is restored rather than cleared, so a call made during Rebuild leaves
    // Rebuild's guard in place.
    const bool filling = FFilling;
    FFilling = true;
    FillComponents();
    FFilling = filling;
    // The open editor then takes the stored value, replacing refused or changed text.
    ShowStoredValue();
}

void TPropertyList::ShowStoredValue()
{
    if (!FEditing || !FEditing->treeWidget())
        return;
    QWidget* box = FEditing->treeWidget()->itemWidget(FEditing, 1);
    if (auto* combo = box ? box->findChild<QComboBox*>() : nullptr) {
        // Its signals are blocked so that updating the shown text emits none of them.
        const QSignalBlocker quiet(combo);
        combo->setCurrentText(FEditing->text(1));
    } else if (FTyping) {
        FTyping->setText(FEditing->text(1));
    }
}

QTreeWidgetItem* TPropertyList::FindItem(const QString& path, bool events) const
{
    // The scan checks every row of the chosen page, compares the full dotted path
    // case-insensitively, and returns the first match.
    for (const auto& row : FRows)
        if (row->Item->treeWidget() == (events ? FEvents : FProperties)
            && PathOf(row->Item).compare(path, Qt::CaseInsensitive) == 0)
            return row->Item;
    return nullptr;
}

// The root always counts. Any other instance must be one of the root's owned components, and a
// single missing one makes the row dead. Without a designer, no row is alive.
bool TPropertyList::RowAlive(const TRow& row) const
{
    if (!FDesigner)
        return false;
    TComponent* root = FDesigner->GetRoot();
    for (TPersistent* instance : row.Editor->Instances()) {
        if (instance == root)
            continue;
        bool owned = false;
        for (int i = 0; i < root->ComponentCount() && !owned; ++i)
            owned = root->Components(i) == instance;
        if (!owned)
            return false;
    }
    return true;
}

void TPropertyList::CommitTyped()
{
    // Nothing is set while a commit is running, without an open line, or when the text is
    // unchanged since it was last set (isModified).
    if (FCommitting || !FEditing || !FTyping || !FTyping->isModified())
        return;
    // The message of a refused value takes the focus: that leaves the editor again.
    FCommitting = true;
    const auto done = qScopeGuard([this] { FCommitting = false; });
    // The flag is cleared before Commit. Then an editingFinished fired by the focus moving to an
    // error message finds nothing to set a second time.
    FTyping->setModified(false);
    Commit(FEditing, FTyping->text());
}

void TPropertyList::EndEdit()
{
    // A selection changed by freeing its components leaves nothing to set.
    if (const TRow* row = RowOf(FEditing); row && RowAlive(*row))
        CommitTyped();
    // Disconnecting keeps the old line's editingFinished, fired as it loses focus or is freed,
    // from setting text into another row.
    if (FTyping)
        FTyping->disconnect(this);
    FTyping = nullptr;
    if (FEditing && FEditing->treeWidget()) {
        // Freed later by the tree: out of sight now.
        if (QWidget* editor = FEditing->treeWidget()->itemWidget(FEditing, 1))
            editor->hide();
        FEditing->treeWidget()->removeItemWidget(FEditing, 1);
    }
    FEditing = nullptr;
}

QWidget* TPropertyList::BeginEdit(QTreeWidgetItem* item)
{
    TRow* row = RowOf(item);
    if (!row)
        return nullptr;
    // Taken before EndEdit, because EndEdit may commit typed text and cause a rebuild that frees
    // row and item.
    const int builds = FBuilds;
    EndEdit();
    // Setting what was typed may have rebuilt the rows.
    if (builds != FBuilds)
        return nullptr;
    TPropertyEditor& editor = *row->Editor;
    const TPropertyAttributes attributes = editor.GetAttributes();
    const bool valueList = attributes.Contains(paValueList);
    const bool dialog = attributes.Contains(paDialog);
    // A read-only row with neither values nor a dialog opens nothing; FEditing stays null after
    // EndEdit.
    if (attributes.Contains(paReadOnly) && !valueList && !dialog)
        return nullptr;
    // The box holds the editor and, for a dialog, the "..." button, at the same fixed height as
    // every row.
    auto* box = new QWidget;
    box->setFixedHeight(FRowHeight);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLineEdit* line = nullptr;
    if (valueList) {
        auto* combo = new QComboBox(box);
        // A read-only value list is not editable, so lineEdit() is null and a value can only be
        // chosen; activated sets it.
        combo->setEditable(!attributes.Contains(paReadOnly));
        combo->setInsertPolicy(QComboBox::NoInsert);
        QStringList values;
        try {
            editor.GetValues([&](const QString& v) { values.append(v); });
        } catch (const Exception& e) {
            // A list that cannot be made (a database that does not open): the value
            // can still be typed.
            values.clear();
            ShowException(e);
        }
        if (attributes.Contains(paSortList))
            values.sort(Qt::CaseInsensitive);
        combo->addItems(values);
        combo->setCurrentText(item->text(1));
        line = combo->lineEdit();
        // Choosing an entry from the list sets it at once.
        connect(combo, &QComboBox::activated, this, [this, item, combo](int) { Commit(item, combo->currentText()); });
        layout->addWidget(combo, 1);
    } else if (!attributes.Contains(paReadOnly)) {
        line = new QLineEdit(item->text(1), box);
        layout->addWidget(line, 1);
    } else {
        // A read-only row with a dialog gets only a stretch here, so the "..." button sits at the
        // right.
        layout->addStretch(1);
    }
    if (line) {
        line->setObjectName(QStringLiteral("ValueEdit"));
        line->installEventFilter(new TRowKeys(item->treeWidget(), line));
        connect(line, &QLineEdit::returnPressed, this, [this, item, line] {
            // The modified flag is cleared first, so the editingFinished that follows Enter does
            // not set the same text twice.
            line->setModified(false);
            Commit(item, line->text());
        });
        // Leaving the line by focus sets its text through CommitTyped, and only if it was changed.
        connect(line, &QLineEdit::editingFinished, this, [this] { CommitTyped(); });
    }
    if (dialog) {
        // The filter goes on the box and on each child present now (the line edit, or the combo
        // and its line), so a double click anywhere in the value opens the dialog. The "..."
        // button is added afterwards and keeps its own click.
        auto* clicks = new TDialogClicks([this, item] { EditRow(item); }, box);
        for (QWidget* w : box->findChildren<QWidget*>())
            w->installEventFilter(clicks);
        box->installEventFilter(clicks);
        auto* more = new QToolButton(box);
        more->setText(QStringLiteral("..."));
        more->setObjectName(QStringLiteral("ValueDialog"));
        connect(more, &QToolButton::clicked, this, [this, item] { EditRow(item); });
        layout->addWidget(more);
    }
    // The tree takes the box over; EndEdit removes it again.
    item->treeWidget()->setItemWidget(item, 1, box);
    FEditing = item;
    FTyping = line;
    if (line)
        line->setFocus(Qt::OtherFocusReason);
    return box;
}

bool TPropertyList::Commit(QTreeWidgetItem* item, const QString& text)
{
    TRow* row = RowOf(item);
    if (!row)
        return false;
    try {
        // Unchanged text skips SetValue, but the values are still refreshed.
        if (text != item->text(1))
            row->Editor->SetValue(text);
    } catch (const Exception& e) {
        // After a refusal, the refresh puts the stored value back into the row and its editor.
        ShowException(e);
        RefreshValues();
        return false;
    }
    RefreshValues();
    return true;
}

void TPropertyList::EditRow(QTreeWidgetItem* item)
{
    TRow* row = RowOf(item);
    if (!row)
        return;
    try {
        // Edit's errors are shown as a message, and the values are refreshed either way, since the
        // editor may have changed them.
        row->Editor->Edit();
    } catch (const Exception& e) {
        ShowException(e);
    }
    RefreshValues();
}

bool TPropertyList::ShowProperty(const QString& name)
{
    // The Properties page is searched first, then Events, with name used as a dotted path.
    QTreeWidgetItem* item = FindItem(name);
    if (!item)
        item = FindItem(name, true);
    if (!item)
        return false;
    QTreeWidget* tree = item->treeWidget();
    FPages->setCurrentWidget(tree);
    // When the row is already current, currentItemChanged would not fire, so the editor is opened
    // directly; otherwise setting the current item opens it through that signal.
    if (tree->currentItem() == item)
        BeginEdit(item);
    else
        tree->setCurrentItem(item);
    tree->scrollToItem(item);
    // A row that opened no editor gives the focus to its tree instead.
    if (!FEditing)
        tree->setFocus();
    return true;
}
