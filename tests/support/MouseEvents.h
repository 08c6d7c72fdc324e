// Mouse events sent to the widgets of controls as a user's mouse makes them.
#pragma once

#include "platform/controls/Controls.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// A mouse event on a widget at a point given on the screen: buttons are those held,
// button the one pressed or released.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint global, Qt::MouseButtons buttons = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint local = w->mapFromGlobal(global);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button,
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

// The screen point of a client point of a windowed control.
inline QPoint ScreenOf(TWinControl* control, QPoint client)
{
    return control->Widget()->mapToGlobal(client + QPoint(control->ClientOrigin().x, control->ClientOrigin().y));
}

inline void Click(TWinControl* control, QPoint client, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint at = ScreenOf(control, client);
    SendMouse(control->Widget(), QEvent::MouseButtonPress, at, button, {}, button);
    SendMouse(control->Widget(), QEvent::MouseButtonRelease, at, button, {}, button);
}
