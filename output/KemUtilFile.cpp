// One-call entry points for applications on saved page files.
#include "output/KemUtilFile.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemFilePrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementFile.h"

void KemFilePrint(const QString& fileName)
{
    TKemKemFile kemFile;
    kemFile.LoadFromFile(fileName);
    TKemPrinter printer;
    try {
        printer.LoadPages(&kemFile, 1, kemFile.PageCount());
    } catch (EKemFileError& e) {
        e.SetFileName(fileName);
        throw;
    }
    if (!printer.ExceptionText().isEmpty())
        throw EPrinter(printer.ExceptionText());
}

void KemReplaceFile(const QString& fileName, const std::function<void(TStream&)>& write)
{
    TReplacementFile file(fileName);
    write(file.Stream());
    file.Commit();
}
