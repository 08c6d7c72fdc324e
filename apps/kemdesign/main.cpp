// kemdesign: the design host's entry point.
#include "apps/kemdesign/DesignPackages.h"
#include "apps/kemdesign/DesignWindow.h"

#include "platform/app/GuiApplication.h"
#include "platform/app/OpenFilesLimit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileCalls.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

// kemdesign [--package FILE]... [FORM.dfm]
int main(int argc, char** argv)
{
    RequireOpenFiles("kemdesign");
    FailWritesBeyondFileSizeLimit();
    TGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // The first argument is the program itself, dropped before the parsing loop.
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The default packages come from the executable's folder; each --package FILE is appended
    // after them, so the defaults load first.
    QStringList packages = TDesignPackages::DefaultPackages(QCoreApplication::applicationDirPath());
    QString formFile;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        // A --package with nothing after it falls through to the usage message, as does any other
        // option or a second form file.
        if (argument == QLatin1String("--package") && !arguments.isEmpty())
            packages.append(arguments.takeFirst());
        else if (!argument.startsWith(QLatin1String("--")) && formFile.isEmpty())
            formFile = argument;
        else {
            err << "usage: kemdesign [--package FILE]... [FORM.dfm]\n";
            return 2;
        }
    }
    TDesignPackages loaded;
    for (const QString& package : packages) {
        // A package that throws is reported on stderr and skipped; the remaining packages still
        // load and the window still opens.
        try {
            loaded.Load(package);
        } catch (const Exception& e) {
            err << e.Message() << '\n';
        }
    }
    err.flush();
    TDesignWindow window;
    // With no form file given, the window opens empty.
    if (!formFile.isEmpty())
        window.OpenFile(formFile);
    window.show();
    return app.Run();
}
