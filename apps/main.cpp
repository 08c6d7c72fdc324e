// kemreport: the command-line program's entry point.
#include "apps/CommandLine.h"

#include "platform/app/GuiApplication.h"
#include "platform/app/HeapSettings.h"
#include "platform/app/OpenFilesLimit.h"
#include "platform/rtl/FileCalls.h"
#include "platform/rtl/SystemFileNames.h"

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
    // Decoded so that a file name reaches the file system as it was given, UTF-8 or not.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << FileNameFromSystem(QByteArray(argv[i]));
    return RunCommandLine(arguments, out, err, app.Headless(), isatty(fileno(stderr)) == 1);
}
