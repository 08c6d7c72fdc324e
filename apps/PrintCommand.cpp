// kemreport print FILE.kem: prints a page file with its own page settings.
#include "apps/PrintCommand.h"

#include "apps/CommandArguments.h"
#include "apps/OutputChecks.h"

#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemFilePrinter.h"
#include "output/KemSetup.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryLimit.h"
#include "platform/rtl/ReplacementFile.h"

#include <QFileInfo>
#include <QTextStream>

#include <exception>
#include <new>

// Changes the global printer, so it must run before the pages are printed.
QString SelectPrinter(const TCommandArguments& arguments)
{
    TPrinter& printer = Printer();
    const std::optional<QString> name = arguments.Option(QStringLiteral("printer"));
    const std::optional<QString> output = arguments.Option(QStringLiteral("output"));
    const auto isPdfFile = [](const QString& printerName) {
        return printerName.compare(TPdfFileBackend::PrinterName, Qt::CaseInsensitive) == 0;
    };
    // With --output, --printer may name only "PDF file", compared ignoring case; the output's
    // absolute path becomes the printer's port.
    if (output) {
        if (name && !isPdfFile(*name))
            throw EPrinter(QStringLiteral("--output writes through the \"%1\" printer, not \"%2\"")
                               .arg(TPdfFileBackend::PrinterName, *name));
        printer.SetPrinter(TPdfFileBackend::PrinterName, QString(), QString(), nullptr);
        printer.SetPort(QFileInfo(*output).absoluteFilePath());
        // Answers the output name as given, not its absolute path, for the message of success.
        return *output;
    }
    if (name)
        printer.SetPrinter(*name, QString(), QString(), nullptr);
    else if (printer.PrinterIndex() < 0)
        throw EPrinter(TPrinter::SNoDefaultPrinter);
    const QString chosen = printer.Printers()[printer.PrinterIndex()];
    // The file printer writes only where it is told, and the command line tells it
    // with --output alone.
    if (isPdfFile(chosen))
        throw EPrinter(QStringLiteral("The \"%1\" printer needs --output FILE.pdf").arg(chosen));
    return chosen;
}

QString PrintedText(int pages, int copies, const QString& where)
{
    // Copies are named only above 1: (3, 2, "Office") gives "3 pages, 2 copies, to Office", and
    // (1, 1, "a.pdf") gives "1 page to a.pdf".
    QString text = pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages);
    if (copies > 1)
        text += QStringLiteral(", %1 copies,").arg(copies);
    return text + QStringLiteral(" to ") + where;
}

QTextStream& MadeStream(const std::optional<QString>& output, QTextStream& out, QTextStream& err)
{
    // When output names standard output, the message goes to err, so it does not mix with the
    // written pages.
    return output && IsStandardOutput(*output) ? err : out;
}

int PrintCommand(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    TCommandArguments parsed;
    if (const std::optional<QString> wrong
        = ParseCommandArguments(arguments, {QStringLiteral("printer"), QStringLiteral("output")}, parsed))
        return CommandUsageError(QStringLiteral("print"), QString::fromLatin1(PrintSynopsis), *wrong, err);
    try {
        // The printer is selected and the output checked before the page file is loaded, so a
        // wrong printer or an output over the input fails without reading the file.
        const QString where = SelectPrinter(parsed);
        if (const std::optional<QString> output = parsed.Option(QStringLiteral("output")))
            RefuseOutputOverInputs(
                parsed.File, *output, {{parsed.File, QStringLiteral("the page file being printed")}});
        TKemKemFile file;
        file.LoadFromFile(parsed.File);
        TKemPrinter printer;
        try {
            printer.LoadPages(&file, 1, file.PageCount());
        } catch (EKemFileError& e) {
            e.SetFileName(parsed.File);
            throw;
        }
        // TKemPrinter keeps a failure as text instead of throwing it; any non-empty text fails the
        // command.
        if (!printer.ExceptionText().isEmpty())
            throw EPrinter(printer.ExceptionText());
        MadeStream(parsed.Option(QStringLiteral("output")), out, err)
            << PrintedText(file.PageCount(), file.KemPrinterSetup().Copies(), where) << '\n';
        return 0;
    } catch (const EKemFileError& e) {
        err << e.UserText() << '\n';
        return 1;
    } catch (const Exception& e) {
        err << e.Message() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << parsed.File << ": " << NotEnoughMemoryText() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 1;
    }
}
