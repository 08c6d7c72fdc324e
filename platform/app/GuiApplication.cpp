// The window-system application of a program.
#include "platform/app/GuiApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

void ChooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QtMessageHandler StartupHandler = nullptr;

// While the application starts, Qt looks for a Wayland socket in the runtime folder and,
// in a plain shell without XDG_RUNTIME_DIR, warns that it falls back to a folder of its
// own. The programs keep nothing there: that warning alone is dropped.
void DropRuntimeFolderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (StartupHandler)
        StartupHandler(type, context, message);
}

} // namespace

TGuiApplication::TGuiApplication(int& argc, char** argv)
{
    ChooseOffscreenWithoutDisplay();
    StartupHandler = qInstallMessageHandler(DropRuntimeFolderWarning);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(StartupHandler); });
    FApp = std::make_unique<QApplication>(argc, argv);
}

TGuiApplication::~TGuiApplication() = default;

bool TGuiApplication::Headless() const { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

int TGuiApplication::Run() { return FApp->exec(); }
