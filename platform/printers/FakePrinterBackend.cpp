// A scripted printing system for tests.
#include "platform/printers/FakePrinterBackend.h"

#include "platform/rtl/Exceptions.h"

#include <QBuffer>

namespace {

// Builds the one-line text that the log entries carry for a mode. Scale, Y resolution, TrueType
// option, collate and dmFields are not part of it, so modes that differ only there log the same.
QString Describe(const TDeviceMode& mode)
{
    return QStringLiteral("orientation=%1 paper=%2 length=%3 width=%4 copies=%5 source=%6 quality=%7 "
                          "color=%8 duplex=%9 form=%10")
        .arg(mode.dmOrientation)
        .arg(mode.dmPaperSize)
        .arg(mode.dmPaperLength)
        .arg(mode.dmPaperWidth)
        .arg(mode.dmCopies)
        .arg(mode.dmDefaultSource)
        .arg(mode.dmPrintQuality)
        .arg(mode.dmColor)
        .arg(mode.dmDuplex)
        .arg(mode.FormName());
}

} // namespace

// A job records into the backend's document list, looking its entry up by index through Document()
// on each call. Everything it does also goes into the backend's FLog.
class TFakePrintJob : public TPrintJob {
public:
    TFakePrintJob(TFakePrinterBackend& backend, size_t document) : FBackend(backend), FDocument(document)
    {
        // The buffer collects whatever is written through Output(); EndDoc copies those bytes into
        // the document's Pdf.
        FBuffer.open(QIODevice::WriteOnly);
    }

    QIODevice* Output() override { return &FBuffer; }

    void StartPage(int pageNumber, const TPageSetup& page) override
    {
        FBackend.FLog << QStringLiteral("StartPage %1 %2").arg(pageNumber).arg(Describe(page.Mode));
        // The whole page setup is kept, mode included, so a test can inspect each page's settings.
        Document().Pages.push_back(page);
    }

    void EndPage() override { FBackend.FLog << QStringLiteral("EndPage"); }

    void ResetDC(const TDeviceMode& mode) override
    {
        FBackend.FLog << QStringLiteral("ResetDC %1").arg(Describe(mode));
        // Resets counts the ResetDC calls made for this one document.
        ++Document().Resets;
    }

    void EndDoc() override
    {
        FBackend.FLog << QStringLiteral("EndDoc");
        // When failing on purpose, the EndDoc log entry is already written, but Pdf and Finished
        // are left unset.
        if (FBackend.FFailEndDoc)
            throw EPrinter(TFakePrinterBackend::EndDocMessage);
        Document().Pdf = FBuffer.data();
        Document().Finished = true;
    }

    void Abort() override
    {
        FBackend.FLog << QStringLiteral("Abort");
        // Abort keeps the pages gathered so far and does not touch Pdf or Finished.
        Document().Aborted = true;
    }

private:
    TFakeDocument& Document() { return FBackend.FDocuments[FDocument]; }

    TFakePrinterBackend& FBackend;
    size_t FDocument;
    QBuffer FBuffer;
};

TFakePrinter TFakePrinter::Standard(const QString& name)
{
    TFakePrinter printer;
    printer.Name = name;
    TPrinterCapabilities& caps = printer.Capabilities;
    // Every paper gets the same margin of 42 on each side.
    const QMargins margins(42, 42, 42, 42);
    // Sizes are in tenths of a millimetre, width first; Letter is 2159 by 2794.
    caps.Papers = {{DMPAPER_LETTER, QStringLiteral("Letter"), {2159, 2794}, margins},
        {DMPAPER_A4, QStringLiteral("A4"), {2100, 2970}, margins},
        {DMPAPER_LEGAL, QStringLiteral("Legal"), {2159, 3556}, margins},
        {DMPAPER_ENV_10, QStringLiteral("Envelope #10"), {1048, 2413}, margins}};
    caps.Bins = {{DMBIN_UPPER, QStringLiteral("Upper Tray")}, {DMBIN_MANUAL, QStringLiteral("Manual Feed")}};
    caps.Resolutions = {{300, 300}, {600, 600}, {1200, 1200}};
    caps.DefaultResolution = {600, 600};
    caps.MaxCopies = 99;
    caps.Duplex = true;
    caps.Collate = true;

    // Every dmFields bit defined in the header is set, so each field below counts.
    TDeviceMode& mode = printer.Defaults;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE | DM_COPIES
        | DM_DEFAULTSOURCE | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_TTOPTION | DM_COLLATE
        | DM_FORMNAME;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmPaperLength = 2970;
    mode.dmPaperWidth = 2100;
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmDefaultSource = DMBIN_UPPER;
    mode.dmPrintQuality = 600;
    mode.dmColor = DMCOLOR_COLOR;
    mode.dmDuplex = DMDUP_SIMPLEX;
    mode.dmYResolution = 600;
    mode.dmTTOption = DMTT_DOWNLOAD;
    mode.dmCollate = DMCOLLATE_TRUE;
    mode.SetFormName(QStringLiteral("A4"));
    return printer;
}

void TFakePrinterBackend::AddPrinter(const TFakePrinter& printer) { FPrinters.push_back(printer); }

// Matching is by prefix: "StartPage" counts every page started, while "Start" also counts StartDoc
// entries.
int TFakePrinterBackend::CallCount(const QString& prefix) const
{
    int count = 0;
    for (const QString& entry : FLog)
        if (entry.startsWith(prefix))
            ++count;
    return count;
}

// The search is linear on the exact name, so with duplicate names the first printer added wins.
TFakePrinter& TFakePrinterBackend::Find(const QString& printer)
{
    for (TFakePrinter& p : FPrinters)
        if (p.Name == printer)
            return p;
    throw EPrinter(QStringLiteral("Printer \"%1\" is not installed").arg(printer));
}

QStringList TFakePrinterBackend::PrinterNames()
{
    FLog << QStringLiteral("PrinterNames");
    QStringList names;
    for (const TFakePrinter& p : FPrinters)
        names << p.Name;
    return names;
}

QString TFakePrinterBackend::DefaultPrinter()
{
    FLog << QStringLiteral("DefaultPrinter");
    return FDefault;
}

// DriverName and PortName leave no log entry, unlike most queries.
QString TFakePrinterBackend::DriverName(const QString& printer) { return Find(printer).Driver; }

QString TFakePrinterBackend::PortName(const QString& printer) { return Find(printer).Port; }

void TFakePrinterBackend::SetPortName(const QString& printer, const QString& port)
{
    FLog << QStringLiteral("SetPortName %1 %2").arg(printer, port);
    Find(printer).Port = port;
}

TPrinterCapabilities TFakePrinterBackend::Capabilities(const QString& printer)
{
    FLog << QStringLiteral("Capabilities %1").arg(printer);
    return Find(printer).Capabilities;
}

TDeviceMode TFakePrinterBackend::DefaultDeviceMode(const QString& printer)
{
    FLog << QStringLiteral("DefaultDeviceMode %1").arg(printer);
    return Find(printer).Defaults;
}

std::unique_ptr<TPrintJob> TFakePrinterBackend::StartDoc(
    const QString& printer, const QString& title, const TDeviceMode& mode)
{
    // The lookup comes before logging, so an unknown printer throws without a StartDoc entry. The
    // busy check comes after, so a refused StartDoc is still logged but adds no document.
    Find(printer);
    FLog << QStringLiteral("StartDoc %1 %2").arg(printer, title);
    if (FBusy)
        throw EPrinter(BusyMessage);
    FDocuments.push_back({printer, title, mode, {}, {}, false, false});
    // The job gets the index of the entry just appended, which is size - 1.
    return std::make_unique<TFakePrintJob>(*this, FDocuments.size() - 1);
}
