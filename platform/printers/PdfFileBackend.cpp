// The built-in printer "PDF file".
#include "platform/printers/PdfFileBackend.h"

#include "platform/printers/StandardPapers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

class TPdfFileJob : public TPrintJob {
public:
    explicit TPdfFileJob(const QString& fileName)
    {
        // A device or pipe is written as it is: the save file would rename a new file
        // onto it, replacing it.
        const QFileInfo target(fileName);
        if (target.exists() && !target.isFile() && !target.isDir())
            FDirect = std::make_unique<QFile>(fileName);
        else
            FSave = std::make_unique<QSaveFile>(fileName);
        if (!File().open(QIODevice::WriteOnly))
            throw EPrinter(CannotWriteText(fileName, File().errorString()));
    }

    QIODevice* Output() override { return &File(); }
    void StartPage(int, const TPageSetup&) override {}
    void EndPage() override {}

    void EndDoc() override
    {
        const bool written = FSave ? FSave->commit() : FDirect->flush() && FDirect->error() == QFileDevice::NoError;
        if (!written)
            throw EPrinter(CannotWriteText(File().fileName(), File().errorString()));
    }

    void Abort() override
    {
        if (FSave)
            FSave->cancelWriting();
    }

private:
    QFileDevice& File() const { return FSave ? static_cast<QFileDevice&>(*FSave) : *FDirect; }

    std::unique_ptr<QSaveFile> FSave;
    std::unique_ptr<QFile> FDirect;
};

void CheckName(const QString& printer)
{
    if (printer != TPdfFileBackend::PrinterName)
        throw EPrinter(QStringLiteral("Printer \"%1\" is not installed").arg(printer));
}

} // namespace

QStringList TPdfFileBackend::PrinterNames() { return {PrinterName}; }

QString TPdfFileBackend::DefaultPrinter() { return PrinterName; }

QString TPdfFileBackend::DriverName(const QString& printer)
{
    CheckName(printer);
    return QStringLiteral("PDF");
}

QString TPdfFileBackend::PortName(const QString& printer)
{
    CheckName(printer);
    return FPort;
}

void TPdfFileBackend::SetPortName(const QString& printer, const QString& port)
{
    CheckName(printer);
    FPort = port;
}

TPrinterCapabilities TPdfFileBackend::Capabilities(const QString& printer)
{
    CheckName(printer);
    TPrinterCapabilities caps;
    // A file takes any sheet: every paper the back ends know, so a page prints on its own.
    for (const TStandardPaper& paper : StandardPapers())
        caps.Papers.push_back({paper.Code, QString::fromLatin1(paper.Name), paper.Size(), {}});
    caps.Papers.push_back({DMPAPER_USER, QStringLiteral("Custom"), {}, {}});
    caps.Resolutions = {{300, 300}, {600, 600}, {1200, 1200}};
    caps.DefaultResolution = {600, 600};
    return caps;
}

TDeviceMode TPdfFileBackend::DefaultDeviceMode(const QString& printer)
{
    CheckName(printer);
    const TStandardPaper* a4 = StandardPaperByCode(DMPAPER_A4);
    TDeviceMode mode;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES
        | DM_PRINTQUALITY | DM_COLOR | DM_YRESOLUTION | DM_FORMNAME;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmPaperLength = int16_t(a4->Height);
    mode.dmPaperWidth = int16_t(a4->Width);
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmPrintQuality = 600;
    mode.dmColor = DMCOLOR_COLOR;
    mode.dmYResolution = 600;
    mode.SetFormName(QString::fromLatin1(a4->Name));
    return mode;
}

std::unique_ptr<TPrintJob> TPdfFileBackend::StartDoc(const QString& printer, const QString&, const TDeviceMode&)
{
    CheckName(printer);
    if (FPort.isEmpty())
        throw EPrinter(SNoOutputFile);
    return std::make_unique<TPdfFileJob>(FPort);
}
