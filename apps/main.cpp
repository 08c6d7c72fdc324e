// kemreport: the command-line program's entry point.
#include "apps/CommandLine.h"

#include "platform/app/GuiApplication.h"
#include "platform/app/HeapSettings.h"
#include "platform/app/OpenFilesLimit.h"
#include "platform/rtl/FileCalls.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv)
{
    RequireOpenFiles("kemreport");
    FailWritesBeyondFileSizeLimit();
    KeepFreedHeap();
    TGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    // Drops the program's own name; the remaining arguments go to the command line unchanged.
    arguments.removeFirst();
    // Also passes whether the application runs headless and whether stderr is a terminal.
    return RunCommandLine(arguments, out, err, app.Headless(), isatty(fileno(stderr)) == 1);
}
