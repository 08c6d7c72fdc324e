// The built-in printer "PDF file".
#pragma once

#include "platform/printers/PrinterBackend.h"

// The built-in printer "PDF file": writes each document to a PDF file, its port. It
// writes only where it is told: without a port a document does not start.
class TPdfFileBackend : public TPrinterBackend {
public:
    static inline const QString PrinterName = QStringLiteral("PDF file");

    QStringList PrinterNames() override;
    QString DefaultPrinter() override;
    QString DriverName(const QString& printer) override;
    QString PortName(const QString& printer) override;
    void SetPortName(const QString& printer, const QString& port) override;
    TPrinterCapabilities Capabilities(const QString& printer) override;
    TDeviceMode DefaultDeviceMode(const QString& printer) override;
    std::unique_ptr<TPrintJob> StartDoc(const QString& printer, const QString& title, const TDeviceMode& mode) override;

    static inline const QString SNoOutputFile = QStringLiteral("The \"PDF file\" printer has no output file");

private:
    QString FPort;
};
