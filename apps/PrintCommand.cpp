#include "apps/PrintCommand.h"

#include "output/KemFileError.h"
#include "output/KemUtilFile.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"

#include <QFileInfo>
#include <QTextStream>

#include <exception>
#include <optional>

namespace {

const char* const Usage = "usage: kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]\n";

struct TPrintArguments {
    QString File;
    std::optional<QString> PrinterName;
    std::optional<QString> Output;
};

// The arguments, or nothing when they do not make a print command.
std::optional<TPrintArguments> Parse(const QStringList& arguments)
{
    TPrintArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--printer") || argument == QLatin1String("--output")) {
            std::optional<QString>& value = argument == QLatin1String("--printer") ? parsed.PrinterName
                                                                                   : parsed.Output;
            if (value || i + 1 == arguments.size() || arguments[i + 1].isEmpty())
                return std::nullopt;
            value = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--")) || !parsed.File.isEmpty() || argument.isEmpty()) {
            return std::nullopt;
        } else {
            parsed.File = argument;
        }
    }
    if (parsed.File.isEmpty())
        return std::nullopt;
    return parsed;
}

void SelectPrinter(const TPrintArguments& arguments)
{
    TPrinter& printer = Printer();
    if (arguments.Output) {
        if (arguments.PrinterName &&
            arguments.PrinterName->compare(TPdfFileBackend::PrinterName, Qt::CaseInsensitive) != 0)
            throw EPrinter(QStringLiteral("--output writes through the \"%1\" printer, not \"%2\"")
                               .arg(TPdfFileBackend::PrinterName, *arguments.PrinterName));
        printer.SetPrinter(TPdfFileBackend::PrinterName, QString(),
                           QFileInfo(*arguments.Output).absoluteFilePath(), nullptr);
    } else if (arguments.PrinterName) {
        printer.SetPrinter(*arguments.PrinterName, QString(), QString(), nullptr);
    } else if (printer.PrinterIndex() < 0) {
        throw EPrinter(TPrinter::SNoDefaultPrinter);
    }
}

} // namespace

int PrintCommand(const QStringList& arguments, QTextStream&, QTextStream& err)
{
    const std::optional<TPrintArguments> parsed = Parse(arguments);
    if (!parsed) {
        err << Usage;
        return 2;
    }
    try {
        SelectPrinter(*parsed);
        KemFilePrint(parsed->File);
        return 0;
    } catch (const EKemFileError& e) {
        err << e.UserText() << '\n';
        return 1;
    } catch (const Exception& e) {
        err << e.Message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
}
