#pragma once

#include "report/PSetup.h"

#include "tests/output/FakePrinterFixture.h"
#include "tests/support/QStringPrinter.h"

// Page setups read the current printer when they are made: every test starts with no
// printer installed, and a test that needs one installs a scripted printer.
class PageSetupTest : public FakePrinterTest {
protected:
    void SetUp() override { Printer().SetBackends({Fake}); }

    // The standard scripted printer (A4 portrait, 600 dpi) with unprintable margins of
    // 0.5, 1, 1.5 and 2 inches on A4 (left, top, right, bottom).
    QString Install600()
    {
        TFakePrinter printer = TFakePrinter::Standard(QStringLiteral("Dpi600"));
        for (auto& paper : printer.Capabilities.Papers)
            paper.Margins = QMargins(127, 254, 381, 508);
        return Install(printer);
    }
};
