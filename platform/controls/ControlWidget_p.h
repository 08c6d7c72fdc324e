// The widget that realises a windowed control, private to the controls layer.
#pragma once

#include "platform/controls/Controls.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

// The widget that realises a windowed control, private to the controls layer. It
// forwards painting (through a device context on the widget), mouse and key input
// and size changes to its control as messages. Either side may go first: the control
// deletes its widget, and a widget deleted by Qt clears the control's pointer.
class TControlWidget : public QWidget {
public:
    TControlWidget(TWinControl* control, QWidget* parent);
    ~TControlWidget() override;

    TWinControl* Control() const { return FControl; }
    void Detach() { FControl = nullptr; }

    // What the screen shows of the control: painted where it is marked dirty, drawn on
    // by canvases outside painting, copied to the screen for every paint event. A new
    // surface (first use, other size) is wholly dirty.
    QImage& Surface();
    // Marks a part (widget coordinates) for painting and asks for a paint event.
    void MarkDirty(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // WM_MOUSEWHEEL; a control that does not take it leaves the wheel to its parent.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    // Tab and Shift+Tab reach the controls as keys; the forms move the focus.
    bool focusNextPrevChild(bool) override { return false; }

private:
    // The control a mouse message at a widget point goes to: a non-windowed child
    // there, else the control itself; point becomes that control's client point.
    TControl* MouseTarget(QPoint& point) const;
    void SendMouse(unsigned msg, QMouseEvent* event);

    TWinControl* FControl;
    QImage FSurface;
    QRegion FDirty;
    // The control that took the mouse at the last press, by message handle so that a
    // control freed by its own mouse handler is never reached.
    TMessageHandle FCapture = 0;
};

// Windows key codes of Qt keys (0 for keys without one) and the shift state of Qt
// modifiers and buttons.
WORD VirtualKeyOf(int qtKey);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
// The shift state of the key event being handled, else the keyboard's.
TShiftState KeyboardShiftState();
// Shows the control's cursor on a widget.
void ApplyCursor(QWidget* widget, TCursor cursor);
