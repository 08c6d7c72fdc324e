// The squares that stand for components without a surface on the designed form.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

class TComponent;
class TCustomForm;
class TFormDesigner;

// The small square that stands for a component without a surface of its own (a data
// set, a data source, an invisible part of a report page) on the designed form's
// window: a click selects it, a double click edits it, the right button shows its menu.
class TComponentIconWidget : public QWidget {
public:
    static constexpr int Size = 28;

    TComponentIconWidget(TFormDesigner& designer, TComponent* component, QWidget* parent);

    TComponent* Component() const { return FComponent; }
    // The component is going: the icon does nothing more.
    void Forget() { FComponent = nullptr; }
    void SetSelected(bool value);
    bool Selected() const { return FSelected; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TFormDesigner& FDesigner;
    TComponent* FComponent;
    // The class's glyph; null when it has none.
    QImage FGlyph;
    bool FSelected = false;
};

// The icons of the designed form: one per component that TFormDesigner::ShownAsIcon
// names, in the form's component order, in rows from the bottom-left corner of the
// form's client area upwards, or from below its lowest control where the controls
// reach further down (the form scrolls to them there), so that no icon hides a control.
class TComponentIcons {
public:
    static constexpr int Gap = 4;

    explicit TComponentIcons(TFormDesigner& designer) : FDesigner(designer) {}
    ~TComponentIcons();
    TComponentIcons(const TComponentIcons&) = delete;
    TComponentIcons& operator=(const TComponentIcons&) = delete;

    // Makes the icons match the form's components and the selection (none while the
    // form is not shown).
    void Update();
    // Drops the icon of a component that is leaving the form, at once; until EndRemove
    // no icon is made for it (it is still among the form's components meanwhile).
    void BeginRemove(const TComponent* component);
    void EndRemove() { FLeaving = nullptr; }
    // Null when the component has no icon.
    TComponentIconWidget* IconOf(const TComponent* component) const;
    // The height the rows of icons take, with the gap above them; 0 without icons.
    int Height() const;

private:
    void Drop(TComponentIconWidget* icon);
    // How many icons a row of the form's client area holds.
    static int PerRow(const TCustomForm& form);

    TFormDesigner& FDesigner;
    std::vector<QPointer<TComponentIconWidget>> FIcons;
    const TComponent* FLeaving = nullptr;
};
