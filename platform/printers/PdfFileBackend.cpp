// The built-in printer "PDF file".
#include "platform/printers/PdfFileBackend.h"

#include "platform/printers/StandardPapers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryLimit.h"
#include "platform/rtl/ReplacementFile.h"
#include "platform/rtl/Streams.h"

#include <QIODevice>

#include <exception>
#include <new>
#include <memory>

namespace {

// Runs action, raising its failure as the printer's.
template <typename F>
auto AsPrinterFailure(F action)
{
    try {
        return action();
    } catch (const EPrinter&) {
        throw;
    } catch (const Exception& e) {
        throw EPrinter(e.Message());
    }
}

// The PDF writer's device onto a replacement of the output file. Qt's writer carries on
// after a failed write, so the first failure is kept, fails every later write and is
// raised at the end of the document.
class TReplacementDevice : public QIODevice {
public:
    explicit TReplacementDevice(const QString& fileName)
        : FFile(AsPrinterFailure([&] { return std::make_unique<TReplacementFile>(fileName); }))
    {
        open(WriteOnly | Unbuffered);
    }

    void Commit()
    {
        if (!FFailure.isEmpty())
            throw EPrinter(FFailure);
        AsPrinterFailure([this] { FFile->Commit(); });
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }

    qint64 writeData(const char* data, qint64 count) override
    {
        if (!FFailure.isEmpty())
            return -1;
        // Nothing is thrown into Qt's writer, which does not unwind cleanly.
        try {
            FFile->Stream().WriteBuffer(data, count);
        } catch (const Exception& e) {
            FFailure = e.Message();
        } catch (const std::bad_alloc&) {
            FFailure = CannotWriteText(FFile->FileName(), NotEnoughMemoryText());
        } catch (const std::exception& e) {
            FFailure = CannotWriteText(FFile->FileName(), QString::fromUtf8(e.what()));
        }
        if (!FFailure.isEmpty()) {
            setErrorString(FFailure);
            return -1;
        }
        return count;
    }

private:
    std::unique_ptr<TReplacementFile> FFile;
    QString FFailure;
};

class TPdfFileJob : public TPrintJob {
public:
    explicit TPdfFileJob(const QString& fileName) : FDevice(fileName) {}

    QIODevice* Output() override { return &FDevice; }
    void StartPage(int, const TPageSetup&) override {}
    void EndPage() override {}
    void EndDoc() override { FDevice.Commit(); }
    // What was written is dropped with the job.
    void Abort() override {}

private:
    TReplacementDevice FDevice;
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
