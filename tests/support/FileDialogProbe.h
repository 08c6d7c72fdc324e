#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs open, which shows a real file dialog, and answers the file types that dialog
// lists; the dialog is cancelled as soon as it runs its own loop.
inline QStringList ShownNameFilters(const std::function<void()>& open)
{
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible()) {
                shown = files->nameFilters();
                files->reject();
            }
    });
    open();
    return shown;
}
