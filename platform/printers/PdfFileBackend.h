#pragma once

#include "platform/printers/PrinterBackend.h"

// The built-in printer "PDF file": writes each document to a PDF file. Its port is the
// output file; with an empty port the file is named after the document's title in the
// current directory.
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
    std::unique_ptr<TPrintJob> StartDoc(const QString& printer, const QString& title,
                                        const TDeviceMode& mode) override;

    // The file a document of the given title goes to.
    QString OutputFileName(const QString& title) const;

private:
    QString FPort;
};
