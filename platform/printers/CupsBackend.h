// The printers of the CUPS server the environment names.
#pragma once

#include "platform/printers/PrinterBackend.h"

// The printers of the CUPS server the environment names. Pages are submitted as PDF;
// runs of pages whose job options are equal go in one job each, because a job cannot change
// media, bin, sides or copies part way through.
class TCupsBackend : public TPrinterBackend {
public:
    QStringList PrinterNames() override;
    QString DefaultPrinter() override;
    QString DriverName(const QString& printer) override;
    QString PortName(const QString& printer) override;
    void SetPortName(const QString& printer, const QString& port) override;
    TPrinterCapabilities Capabilities(const QString& printer) override;
    TDeviceMode DefaultDeviceMode(const QString& printer) override;
    std::unique_ptr<TPrintJob> StartDoc(const QString& printer, const QString& title, const TDeviceMode& mode) override;
};
