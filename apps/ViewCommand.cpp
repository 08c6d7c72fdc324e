// kemreport view FILE.kem: opens a page file in the viewer window.
#include "apps/ViewCommand.h"

#include "apps/CommandArguments.h"

#include "output/KemFileError.h"
#include "output/KemUtilView.h"
#include "platform/rtl/Exceptions.h"

#include <QTextStream>

int ViewCommand(const QStringList& arguments, QTextStream&, QTextStream& err)
{
    TCommandArguments parsed;
    // A wrong argument's text goes to CommandUsageError with the view synopsis, and its answer is
    // the exit code.
    if (const std::optional<QString> wrong = ParseCommandArguments(arguments, {}, parsed))
        return CommandUsageError(QStringLiteral("view"), QString::fromLatin1(ViewSynopsis), *wrong, err);
    try {
        // Only an Exception becomes a message naming the file and exit code 1; anything else
        // leaves the command.
        KemFileView(parsed.File);
    } catch (const Exception& e) {
        err << KemFileErrorText(parsed.File, e.Message()) << '\n';
        return 1;
    }
    return 0;
}
