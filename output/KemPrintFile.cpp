// The file the "PDF file" printer writes, asked of the user.
#include "output/KemPrintFile.h"

#include "output/KemView.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/FileNames.h"

namespace {

// Keeps only the selected printer's port; the device, driver and mode that GetPrinter fills are
// dropped. Ask stores the chosen file name as this port.
QString SelectedPort()
{
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    Printer().GetPrinter(device, driver, port, mode);
    return port;
}

} // namespace

TKemPrintFileChoice::~TKemPrintFileChoice()
{
    // Puts back the port held before the first Ask that chose a file, so the chosen file does not
    // outlive this object.
    if (FChosen)
        Printer().SetPort(FPrevious);
}

bool TKemPrintFileChoice::FilePrinterSelected()
{
    TPrinter& printer = Printer();
    // An index of -1 (no printer selected) is refused before it indexes the list.
    return printer.PrinterIndex() >= 0 && printer.Printers()[printer.PrinterIndex()] == TPdfFileBackend::PrinterName;
}

bool TKemPrintFileChoice::FileMissing() { return FilePrinterSelected() && SelectedPort().isEmpty(); }

bool TKemPrintFileChoice::Ask(const QString& proposedName)
{
    if (!FilePrinterSelected())
        return true;
    TSaveDialog dialog(nullptr);
    dialog.SetTitle(QStringLiteral("Print To File"));
    dialog.SetFilter(QStringLiteral("PDF File (*.pdf)|*.pdf"));
    dialog.SetDefaultExt(QStringLiteral("pdf"));
    dialog.SetOptions(dialog.Options() + TOpenOptions{ofOverwritePrompt});
    dialog.SetInitialDir(KemViewerDir);
    dialog.SetFileName(proposedName);
    if (!dialog.Execute())
        return false;
    // Only the first choice records the earlier port: a second Ask on the same object keeps it, so
    // the destructor returns to the port from before both.
    if (!FChosen)
        FPrevious = SelectedPort();
    Printer().SetPort(dialog.FileName());
    FChosen = true;
    return true;
}

QString KemPrintFileName(const QString& fileName, const QString& description)
{
    if (!fileName.isEmpty())
        return ChangeFileExt(fileName, QStringLiteral(".pdf"));
    QString name = description.trimmed();
    // Example: the description " Q1/Q2 " gives "Q1_Q2.pdf".
    name.replace(u'/', u'_');
    return (name.isEmpty() ? QStringLiteral("KemFile") : name) + QStringLiteral(".pdf");
}
