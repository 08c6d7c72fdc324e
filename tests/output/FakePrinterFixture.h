#pragma once

#include "platform/printers/FakePrinterBackend.h"
#include "platform/printers/Printers.h"

#include <gtest/gtest.h>

// Puts scripted printers behind the printer object for one test. Every printer gets a
// name of its own, because printer information is cached by name for the whole process.
class FakePrinterTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (Printer().Printing())
            Printer().Abort();
        Printer().SetBackends(TPrinter::StandardBackends());
    }

    // Installs the printer under a fresh name and selects it; answers the name.
    QString Install(TFakePrinter printer)
    {
        static int serial = 0;
        printer.Name = QStringLiteral("%1 %2").arg(printer.Name).arg(++serial);
        Fake->AddPrinter(printer);
        Fake->SetDefault(printer.Name);
        Printer().SetBackends({Fake});
        return printer.Name;
    }

    QString InstallStandard() { return Install(TFakePrinter::Standard(QStringLiteral("Fake"))); }

    // The printer object's own device mode.
    static TDeviceMode& Mode()
    {
        QString device, driver, port;
        TDeviceMode* mode = nullptr;
        Printer().GetPrinter(device, driver, port, mode);
        return *mode;
    }

    std::shared_ptr<TFakePrinterBackend> Fake = std::make_shared<TFakePrinterBackend>();
};
