// A scripted printing system for tests.
#pragma once

#include "platform/printers/PrinterBackend.h"

#include <QByteArray>

// A scripted printing system for tests: printers and capabilities are configured, every
// call is logged, and failures come on demand.
struct TFakePrinter {
    QString Name;
    QString Driver = QStringLiteral("Fake driver");
    QString Port = QStringLiteral("FAKE:");
    TPrinterCapabilities Capabilities;
    TDeviceMode Defaults;

    // A printer with Letter, A4, Legal and Envelope #10, two bins, three resolutions,
    // duplex and 99 copies; its defaults are A4 portrait from the upper bin at 600 dpi.
    static TFakePrinter Standard(const QString& name);
};

struct TFakeDocument {
    QString Printer;
    QString Title;
    TDeviceMode Mode;
    std::vector<TPageSetup> Pages;
    QByteArray Pdf;
    bool Finished = false;
    bool Aborted = false;
    // Device-mode changes pushed while the document was open.
    int Resets = 0;
};

class TFakePrinterBackend : public TPrinterBackend {
public:
    static inline const QString BusyMessage = QStringLiteral("The printer is busy");
    static inline const QString EndDocMessage = QStringLiteral("The printer failed to finish the document");

    void AddPrinter(const TFakePrinter& printer);
    void SetDefault(const QString& printer) { FDefault = printer; }
    // StartDoc raises BusyMessage while set.
    void SetBusy(bool busy) { FBusy = busy; }
    // EndDoc raises EndDocMessage while set.
    void SetFailEndDoc(bool fail) { FFailEndDoc = fail; }

    const QStringList& Log() const { return FLog; }
    // The number of logged calls whose entry starts with the given text.
    int CallCount(const QString& prefix) const;
    void ClearLog() { FLog.clear(); }
    const std::vector<TFakeDocument>& Documents() const { return FDocuments; }

    QStringList PrinterNames() override;
    QString DefaultPrinter() override;
    QString DriverName(const QString& printer) override;
    QString PortName(const QString& printer) override;
    void SetPortName(const QString& printer, const QString& port) override;
    TPrinterCapabilities Capabilities(const QString& printer) override;
    TDeviceMode DefaultDeviceMode(const QString& printer) override;
    std::unique_ptr<TPrintJob> StartDoc(const QString& printer, const QString& title, const TDeviceMode& mode) override;

private:
    friend class TFakePrintJob;
    TFakePrinter& Find(const QString& printer);

    std::vector<TFakePrinter> FPrinters;
    std::vector<TFakeDocument> FDocuments;
    QString FDefault;
    QStringList FLog;
    bool FBusy = false;
    bool FFailEndDoc = false;
};
