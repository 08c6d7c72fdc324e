// The printer object: the current printer, its job and its canvas.
#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/printers/PrinterBackend.h"

#include <QStringList>
#include <memory>
#include <vector>

class QPagedPaintDevice;

enum TPrinterOrientation { poPortrait, poLandscape };

// The device metrics of a page, in device pixels.
struct TPrinterMetrics {
    int LogPixelsX = 0;
    int LogPixelsY = 0;
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    int PhysicalOffsetX = 0;
    int PhysicalOffsetY = 0;
    int HorzRes = 0; // printable width
    int VertRes = 0; // printable height
    bool operator==(const TPrinterMetrics&) const = default;
};

// The printer object: the installed printers of every back end, the selected one with its
// device mode, and the document being printed. The device mode belongs to the printer
// object; changes made to it through GetPrinter reach an open document with ResetDC and
// take effect on the next page.
class TPrinter {
public:
    static inline const QString SPrinting = QStringLiteral("Printing in progress");
    static inline const QString SNotPrinting = QStringLiteral("Printer is not currently printing");
    static inline const QString SPrinterIndexError = QStringLiteral("Printer selected is not valid");
    static inline const QString SNoDefaultPrinter = QStringLiteral("There is no default printer currently selected");

    // The CUPS printers and the built-in "PDF file" printer.
    TPrinter();
    explicit TPrinter(std::vector<std::shared_ptr<TPrinterBackend>> backends);
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The printing systems of the product: CUPS, then the built-in PDF file printer.
    static std::vector<std::shared_ptr<TPrinterBackend>> StandardBackends();

    // Replaces the printing systems, reloads the printer list and selects the default.
    void SetBackends(std::vector<std::shared_ptr<TPrinterBackend>> backends);
    // Reloads the printer list, keeping the selected printer when it is still there.
    void Refresh();

    const QStringList& Printers() const { return FPrinters; }
    // The selected printer; -1 only when no printer is installed. Setting -1 selects the
    // default printer: the first back end's default, else the next one's.
    int PrinterIndex() const { return FIndex; }
    void SetPrinterIndex(int index);
    // The name of the default printer; empty when no printing system names one.
    QString DefaultPrinter() const;

    bool Printing() const { return FJob != nullptr; }
    bool Aborted() const { return FAborted; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }
    int Copies() const;
    void SetCopies(int copies);
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation orientation);
    // The printable area of the page in device pixels.
    int PageWidth() const { return Metrics().HorzRes; }
    int PageHeight() const { return Metrics().VertRes; }
    int PageNumber() const { return FPageNumber; }
    // The printer's device context: while printing it draws on the page in progress, with
    // (0, 0) at the corner of the printable area; otherwise it only answers the metrics.
    HDC Handle();

    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();

    // The selected printer's names and its device mode, which stays the printer object's.
    void GetPrinter(QString& device, QString& driver, QString& port, TDeviceMode*& deviceMode);
    // Selects a printer by its device name, sets its port and takes a copy of the device
    // mode; without a device mode the driver's defaults are loaded afresh. While printing
    // only the device mode of the printer in use can change, and it applies as by ResetDC.
    void SetPrinter(const QString& device, const QString& driver, const QString& port, const TDeviceMode* deviceMode);
    // Sets the selected printer's port ("PDF file": the file it writes); an empty port
    // clears it where the back end allows.
    void SetPort(const QString& port);
    // Makes the device context take the device mode as it now stands: its metrics at once,
    // the page from the next page on.
    void ResetDC();

    // The capabilities of the selected printer; EPrinter without one.
    const TPrinterCapabilities& Capabilities() const;
    // The device capabilities of any installed printer, asked of its driver.
    TPrinterCapabilities CapabilitiesOf(const QString& printer) const;

    // Metrics of the device context: the page in progress or, outside a document, the page
    // the device mode describes.
    TPrinterMetrics Metrics() const;
    // The page the device mode describes: paper, margins and resolution.
    TPageSetup PageSetupOf(const TDeviceMode& mode) const;
    // The page device of the document in progress, null outside one.
    QPagedPaintDevice* PageDevice() const;

private:
    struct TInstalled {
        QString Name;
        TPrinterBackend* Backend;
    };

    void CheckNotPrinting() const;
    void CheckPrinter() const;
    void Select(int index);
    void DeviceModeChanged();
    void StartPage();
    void FinishDocument();
    void StartPageTransform();

    std::vector<std::shared_ptr<TPrinterBackend>> FBackends;
    std::vector<TInstalled> FInstalled;
    QStringList FPrinters;
    int FIndex = -1;
    TDeviceMode FDeviceMode;
    TDeviceMode FDcMode; // the device mode the device context was last set up with
    TPrinterCapabilities FCapabilities;
    TPrinterMetrics FMetrics; // of the device context while printing
    HDC FInformationDC = nullptr;
    QString FTitle;
    bool FAborted = false;
    int FPageNumber = 0;
    std::unique_ptr<TPrintJob> FJob;
    struct TDocument;
    std::unique_ptr<TDocument> FDocument;
};

// The process-wide printer object.
TPrinter& Printer();
