#include "apps/ViewCommand.h"

#include "output/KemUtilView.h"
#include "platform/rtl/Exceptions.h"

#include <QTextStream>

int ViewCommand(const QStringList& arguments, QTextStream&, QTextStream& err)
{
    if (arguments.size() != 1) {
        err << "usage: kemreport view FILE.kem\n";
        return 2;
    }
    try {
        KemFileView(arguments.first());
    } catch (const Exception& e) {
        err << arguments.first() << ": " << e.Message() << '\n';
        return 1;
    }
    return 0;
}
