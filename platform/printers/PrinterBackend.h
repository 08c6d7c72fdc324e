// The interface of a printing system: its printers, papers and jobs.
#pragma once

#include "platform/printers/DeviceMode.h"

#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

// A paper a printer offers: its code, its name, its portrait size and the unprintable
// margins of its sheet, in tenths of a millimetre.
struct TPrinterPaper {
    int16_t Code = 0;
    QString Name;
    QSize Size;
    QMargins Margins;
};

struct TPrinterBin {
    int16_t Code = 0;
    QString Name;
};

struct TPrinterResolution {
    int X = 0;
    int Y = 0;
    bool operator==(const TPrinterResolution&) const = default;
};

// What a printer can do. Papers and bins come in the driver's order.
struct TPrinterCapabilities {
    std::vector<TPrinterPaper> Papers;
    std::vector<TPrinterBin> Bins;
    std::vector<TPrinterResolution> Resolutions;
    TPrinterResolution DefaultResolution{600, 600};
    QMargins CustomMargins; // margins of a user-defined paper size
    int MaxCopies = 1;
    bool Duplex = false;
    bool Collate = false;
};

// The settings of one page as the page device sees them.
struct TPageSetup {
    TDeviceMode Mode; // the device mode the page was started with
    QSize PaperSize;  // sheet in the page's orientation, tenths of a millimetre
    QMargins Margins; // unprintable margins in the page's orientation
    TPrinterResolution Resolution;
};

// One open document of a back end. The printer object draws the document as PDF into
// Output(); StartPage announces each page before it is drawn, EndDoc delivers the finished
// document and Abort throws it away. Failures raise EPrinter.
class TPrintJob {
public:
    virtual ~TPrintJob() = default;
    virtual QIODevice* Output() = 0;
    virtual void StartPage(int pageNumber, const TPageSetup& page) = 0;
    virtual void EndPage() = 0;
    // The device mode changed while printing (the device context was reset); the next
    // StartPage carries it.
    virtual void ResetDC(const TDeviceMode&) {}
    virtual void EndDoc() = 0;
    virtual void Abort() = 0;
};

// A printing system offering printers by name.
class TPrinterBackend {
public:
    virtual ~TPrinterBackend() = default;
    virtual QStringList PrinterNames() = 0;
    // The system's default printer, empty when it has none.
    virtual QString DefaultPrinter() = 0;
    virtual QString DriverName(const QString& printer) = 0;
    virtual QString PortName(const QString& printer) = 0;
    // Raises EPrinter when the printer's port cannot be changed.
    virtual void SetPortName(const QString& printer, const QString& port) = 0;
    virtual TPrinterCapabilities Capabilities(const QString& printer) = 0;
    virtual TDeviceMode DefaultDeviceMode(const QString& printer) = 0;
    virtual std::unique_ptr<TPrintJob> StartDoc(const QString& printer, const QString& title, const TDeviceMode& mode)
        = 0;
};

// The message of a printer that no printing system offers.
QString PrinterNotInstalled(const QString& printer);
