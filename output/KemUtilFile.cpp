// One-call entry points for applications on saved page files.
#include "output/KemUtilFile.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemFilePrinter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReplacementFile.h"
#include "platform/rtl/TempFile.h"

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
    if (file.Seekable()) {
        write(file.Stream());
    } else {
        // The writers go back to fill in sizes and offsets: a pipe gets the file once whole.
        TTempFile whole(QStringLiteral("kem-output-"));
        write(whole.Stream());
        file.Stream().CopyFrom(whole.Stream(), 0);
    }
    file.Commit();
}
