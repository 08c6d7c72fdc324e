// The window-system application of a program.
#include "platform/app/GuiApplication.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

void ChooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

TGuiApplication::TGuiApplication(int& argc, char** argv)
{
    ChooseOffscreenWithoutDisplay();
    FApp = std::make_unique<QApplication>(argc, argv);
}

TGuiApplication::~TGuiApplication() = default;

bool TGuiApplication::Headless() const { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

int TGuiApplication::Run() { return FApp->exec(); }
