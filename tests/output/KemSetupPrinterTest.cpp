/*
 * Checks TKemPrinterSetup against fake printers installed through the FakePrinterFixture. GetData
 * reads the printer's mode, paper and margins without flagging anything. SetData and SetDataReset
 * push only the flagged values and then read the result back. Paper sizes and margins travel in
 * tenths of a millimetre and come back in inches. Mode() and Printer() expose what the fake
 * printer holds after each call, so the tests can check the driver side directly.
 */
#include "output/KemSetup.h"

#include "FakePrinterFixture.h"

#include <gtest/gtest.h>

class KemSetupPrinterTest : public FakePrinterTest {};

TEST_F(KemSetupPrinterTest, GetDataReadsValuesAndMeasuresTheMargins)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Margins"));
    p.Capabilities.Papers[1].Margins = QMargins(127, 254, 381, 508); // A4: 1/2, 1, 3/2 and 2 in
    Install(p);
    TKemPrinterSetup setup;
    setup.GetData();
    EXPECT_EQ(setup.Orientation(), 1);
    EXPECT_EQ(setup.PaperSize(), DMPAPER_A4);
    EXPECT_DOUBLE_EQ(setup.Length(), 2970 / 254.0);
    EXPECT_DOUBLE_EQ(setup.Width(), 2100 / 254.0);
    EXPECT_EQ(setup.Source(), DMBIN_UPPER);
    EXPECT_EQ(setup.PrintQuality(), 600);
    EXPECT_EQ(setup.FormName(), QStringLiteral("A4"));
    EXPECT_TRUE(setup.CollatedCopies());
    // Each margin is its tenths of a millimetre over 254, so 127 / 254 gives 0.5 in.
    EXPECT_DOUBLE_EQ(setup.LeftPrintArea(), 0.5);
    EXPECT_DOUBLE_EQ(setup.TopPrintArea(), 1.0);
    EXPECT_DOUBLE_EQ(setup.RightPrintArea(), 1.5);
    EXPECT_DOUBLE_EQ(setup.BottomPrintArea(), 2.0);
    EXPECT_EQ(TKemPrinterSetup::PixelsPerInchX(), 600);
    EXPECT_EQ(TKemPrinterSetup::PixelsPerInchY(), 600);
    for (int i = 0; i < KemPrintSettingCount; ++i)
        EXPECT_FALSE(setup.IsSet(TKemPrintSettings(i))) << "reading leaves the flags alone";
}

TEST_F(KemSetupPrinterTest, SetDataPushesTheFlaggedValuesOnly)
{
    InstallStandard();
    // Built before dmCopies changes, so the printer's first read holds the copy count that SetData
    // falls back to for the unflagged copies setting.
    TKemPrinterInfo firstRead;
    Mode().dmCopies = 5;
    TKemPrinterSetup setup;
    setup.SetOrientation(2);
    setup.SetPaperSize(DMPAPER_LEGAL);
    // -1 is the draft quality code, as the DMRES_DRAFT check below confirms.
    setup.SetPrintQuality(-1);
    setup.SetCollatedCopies(false);
    setup.SetData();
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Mode().dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(Mode().dmPrintQuality, DMRES_DRAFT);
    EXPECT_EQ(Mode().dmCollate, DMCOLLATE_TRUE) << "collation stays with the printing sink";
    EXPECT_EQ(Mode().dmCopies, 1) << "an unflagged setting takes the printer's first-read value";
    // Read back: Legal in landscape.
    EXPECT_DOUBLE_EQ(setup.Length(), 2159 / 254.0);
    // Landscape swaps Legal's sides, so the width takes the 3556-tenth side, 14 in.
    EXPECT_DOUBLE_EQ(setup.Width(), 3556 / 254.0);
    EXPECT_FALSE(setup.CollatedCopies());
    EXPECT_EQ(TKemPrinterSetup::PixelsPerInchX(), 600);

    TKemPrinterSetup again;
    again.SetCopies(3);
    // SetDataReset drops the earlier landscape mode and applies only this setup's single flag, the
    // copies.
    again.SetDataReset();
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_PORTRAIT) << "a reset starts from the driver's defaults";
    EXPECT_EQ(Mode().dmCopies, 3);
}

TEST_F(KemSetupPrinterTest, UserSizedPaperTravelsInTenthsOfAMillimetre)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("User size"));
    p.Capabilities.Papers.push_back({DMPAPER_USER, QStringLiteral("Custom"), {}, {}});
    Install(p);
    TKemPrinterSetup setup;
    setup.SetPaperSize(DMPAPER_USER);
    setup.SetLength(6.0);
    setup.SetWidth(4.0);
    setup.SetData();
    EXPECT_EQ(Mode().dmPaperSize, DMPAPER_USER);
    // 6.0 in × 254 = 1524 tenths of a millimetre; the width gives 4.0 × 254 = 1016.
    EXPECT_EQ(Mode().dmPaperLength, 1524);
    EXPECT_EQ(Mode().dmPaperWidth, 1016);
    EXPECT_DOUBLE_EQ(setup.Length(), 6.0);
    EXPECT_DOUBLE_EQ(setup.Width(), 4.0);
    // 4 in at the fake printer's 600 pixels per inch gives 2400.
    EXPECT_EQ(Printer().Metrics().PhysicalWidth, 2400);
}

TEST_F(KemSetupPrinterTest, WithoutPrintersTheSetupKeepsItsValues)
{
    // Only the fake backend, with no printer installed.
    Printer().SetBackends({Fake});
    EXPECT_EQ(TKemPrinterSetup::PrinterCount(), 0);
    TKemPrinterSetup setup;
    setup.SetPaperSize(DMPAPER_A4);
    setup.SetLength(2.5);
    setup.SetData();
    EXPECT_EQ(setup.PaperSize(), DMPAPER_A4);
    EXPECT_DOUBLE_EQ(setup.Length(), 2.5);
    EXPECT_EQ(setup.LeftPrintArea(), 0);
    EXPECT_EQ(setup.PrinterSettings().PaperSize(), DMPAPER_A4);
    // 2.5 in × 254 = 635 tenths, held even though no printer took it.
    EXPECT_EQ(setup.PrinterSettings().PaperLength(), 635);
    EXPECT_FALSE(setup.PrinterSettings().IsSet(kpsOrientation));
}

TEST_F(KemSetupPrinterTest, PrinterCountNeedsADefaultPrinter)
{
    InstallStandard();
    InstallStandard();
    EXPECT_EQ(TKemPrinterSetup::PrinterCount(), 2);
    // Clearing the default printer makes the count 0, even though two printers stay installed.
    Fake->SetDefault(QString());
    EXPECT_EQ(TKemPrinterSetup::PrinterCount(), 0);
}
