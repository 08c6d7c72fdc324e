// The window-system application of a program.
#pragma once

#include <memory>

class QApplication;

// The window-system application of a program: fonts, painting and windows need it.
// Without a display (no DISPLAY or WAYLAND_DISPLAY and no platform chosen) it runs on
// the off-screen platform, so commands that only print or convert work headless.
class TGuiApplication {
public:
    TGuiApplication(int& argc, char** argv);
    ~TGuiApplication();
    TGuiApplication(const TGuiApplication&) = delete;
    TGuiApplication& operator=(const TGuiApplication&) = delete;

    // True when windows cannot be seen (the off-screen platform).
    bool Headless() const;
    // Runs the event loop until the last window closes or Application->Terminate.
    int Run();

private:
    std::unique_ptr<QApplication> FApp;
};
