// The grab handles around the form designer's selection, private to the designer.
#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class TFormDesigner;

// One grab handle: a small square on the designed form's window over a corner or an
// edge of the selected control. Dragging it sizes the control through the designer.
class TGrabHandleWidget : public QWidget {
public:
    TGrabHandleWidget(TFormDesigner& designer, int position, bool active, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TFormDesigner& FDesigner;
    int FPosition;
    bool FActive;
    bool FPressed = false;
    QPoint FStart;
};

// The handles of the selection: eight active ones around a single selected control,
// four inactive grey corners around each control of a larger selection.
class TGrabHandles {
public:
    static constexpr int Size = 6;

    explicit TGrabHandles(TFormDesigner& designer) : FDesigner(designer) {}
    ~TGrabHandles();
    TGrabHandles(const TGrabHandles&) = delete;
    TGrabHandles& operator=(const TGrabHandles&) = delete;

    // Puts the handles where the selection is now (none while the form is not shown).
    void Update();

private:
    void Clear();

    TFormDesigner& FDesigner;
    std::vector<QPointer<TGrabHandleWidget>> FHandles;
    bool FSingle = false;
};
