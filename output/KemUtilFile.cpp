#include "output/KemUtilFile.h"

#include "output/KemFile.h"
#include "output/KemFilePrinter.h"
#include "platform/rtl/Exceptions.h"

void KemFilePrint(const QString& fileName)
{
    TKemKemFile kemFile;
    kemFile.LoadFromFile(fileName);
    TKemPrinter printer;
    printer.LoadPages(&kemFile, 1, kemFile.PageCount());
    if (!printer.ExceptionText().isEmpty())
        throw EPrinter(printer.ExceptionText());
}
