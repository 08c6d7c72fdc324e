/*
 * Checks how TQorPageSetup exchanges its settings with its TKemPrinterSetup. WriteToKPS turns
 * paper size, orientation, bin, duplex, quality, color, TrueType option, copies and form name into
 * device-mode codes of the kind named by constants such as DMPAPER_LEGAL and DMBIN_MANUAL, and
 * ReadFromKPS maps them back with a fallback for codes outside the table. Use-current values leave
 * the printer's setting unset, and with no printer installed a psUseCurrent size becomes Letter.
 * The Install helpers set up a fake printer whose resolution, printable area and device mode,
 * reached through Mode(), feed ReadFromKPS, LoadSettings and CopySettings.
 */
#include "PSetupTest.h"

#include "output/KemSetup.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using enum TQorPaperOrientation;

// Adds nothing to the PageSetupTest fixture; tests that call no Install helper run with no
// printer.
class PageSetupPrinterTest : public PageSetupTest {};

// Writes setup into its printer setup and answers the printer setup.
TKemPrinterSetup& Written(TQorPageSetup& setup)
{
    // Answers the page setup's own printer setup, so the reference follows every later write and
    // read on setup.
    setup.WriteToKPS();
    return *setup.KemPrinterSetup();
}

TEST_F(PageSetupPrinterTest, PaperSizesFollowThePaperCodes)
{
    // 105 sizes, but psUseCurrent has no code of its own, so the round trip below expects 104
    // distinct codes.
    EXPECT_EQ(EnumTypeInfo<TQorPaperSize>().Count(), 105);
    EXPECT_EQ(int(psCustom), 4);
    EXPECT_EQ(int(psUseCurrent), 27);
    // Enum order and code differ: psCustom is enum 4 yet code 256, while psLedger takes code 4.
    const std::pair<TQorPaperSize, int> rows[] = {
        {psLetter, 1},
        {psLetterSmall, 2},
        {psTabloid, 3},
        {psLedger, 4},
        {psCustom, 256},
        {psLegal, 5},
        {psExecutive, 7},
        {psA4, 9},
        {psQuarto, 15},
        {psESheet, 26},
        {psENV_DL, 27},
        {psENV_C5, 28},
        {psFANFOLD_US, 39},
        {psENV_INVITE, 47},
        {psLETTER_EXTRA, 50},
        {psA4_EXTRA, 53},
        {psA2, 66},
        {psA6, 70},
        {psLETTER_ROTATED, 75},
        {psA6_ROTATED, 83},
        {psB6_JIS, 88},
        {ps12X11, 90},
        {psP16K, 93},
        {psPENV_10, 105},
        {psPENV_1_ROTATED, 109},
        {psPENV_10_ROTATED, 118},
    };
    for (const auto& [size, code] : rows) {
        SCOPED_TRACE(EnumName(size).toStdString());
        TQorPageSetup setup;
        setup.SetSize(size);
        EXPECT_EQ(Written(setup).PaperSize(), code);
    }

    // Every size travels to its own code and back.
    std::set<int> codes;
    for (int s = 0; s < EnumTypeInfo<TQorPaperSize>().Count(); ++s) {
        const auto size = TQorPaperSize(s);
        // psUseCurrent is skipped, having no code of its own to go to and come back from.
        if (size == psUseCurrent)
            continue;
        SCOPED_TRACE(EnumName(size).toStdString());
        TQorPageSetup setup;
        setup.SetSize(size);
        const int code = Written(setup).PaperSize();
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " taken twice";
        TQorPageSetup back;
        // Starting every read from psA5 makes a code the reader ignores show up as a mismatch for
        // every size but psA5 itself.
        back.SetSize(psA5);
        back.KemPrinterSetup()->SetPaperSize(code);
        back.ReadFromKPS();
        EXPECT_EQ(back.Size(), size);
    }
    EXPECT_EQ(codes.size(), 104u);
}

TEST_F(PageSetupPrinterTest, PaperCodesWithoutASizeKeepTheSize)
{
    // Gaps inside the code range, 0 and below, 119 to 255, and the codes on either side of 256 all
    // leave the size as it was.
    std::vector<int> sizeless = {-1, 0, 48, 49, 71, 72, 73, 74, 84, 85, 86, 87, 91, 92, 106, 107, 108, 255, 257, 300};
    for (int code = 119; code < 256; ++code)
        sizeless.push_back(code);
    for (int code : sizeless) {
        SCOPED_TRACE(code);
        TQorPageSetup setup;
        setup.SetSize(psA5);
        setup.KemPrinterSetup()->SetPaperSize(code);
        setup.ReadFromKPS();
        EXPECT_EQ(setup.Size(), psA5);
    }
}

TEST_F(PageSetupPrinterTest, WritingMapsEveryValueToItsCode)
{
    InstallStandard();
    struct TCase {
        const char* Name;
        std::function<void(TQorPageSetup&)> Set;
        std::function<int(const TKemPrinterSetup&)> Get;
        int Code;
    };
    auto orientation = [](const TKemPrinterSetup& k) { return k.Orientation(); };
    auto source = [](const TKemPrinterSetup& k) { return k.Source(); };
    auto duplex = [](const TKemPrinterSetup& k) { return k.Duplex(); };
    auto quality = [](const TKemPrinterSetup& k) { return k.PrintQuality(); };
    auto color = [](const TKemPrinterSetup& k) { return k.Color(); };
    auto trueType = [](const TKemPrinterSetup& k) { return k.TTOption(); };
    // A bin value with its SourceNum, which only the psOverride cases vary.
    auto bin = [](TQorPaperSource value, int number = 0) {
        return [value, number](TQorPageSetup& s) {
            s.SetSource(value);
            s.SetSourceNum(number);
        };
    };
    // psOverride with 20 writes 20 as the bin code, while 0 and -3 fall back to 7. Quality codes
    // run from -4 for high to -1 for draft, with 0 for pqCustom, and color writes 1 for false and
    // 2 for true.
    const TCase cases[] = {
        {"poPortrait", [](TQorPageSetup& s) { s.SetOrientation(poPortrait); }, orientation, 1},
        {"poLandscape", [](TQorPageSetup& s) { s.SetOrientation(poLandscape); }, orientation, 2},
        {"psUpper", bin(psUpper), source, 1},
        {"psLower", bin(psLower), source, 2},
        {"psMiddle", bin(psMiddle), source, 3},
        {"psManual", bin(psManual), source, 4},
        {"psEnvelope", bin(psEnvelope), source, 5},
        {"psEnvelopeManual", bin(psEnvelopeManual), source, 6},
        {"psAuto", bin(psAuto), source, 7},
        {"psTractor", bin(psTractor), source, 8},
        {"psSmallFmt", bin(psSmallFmt), source, 9},
        {"psLargeFmt", bin(psLargeFmt), source, 10},
        {"psLargeCapacity", bin(psLargeCapacity), source, 11},
        {"psCassette", bin(psCassette), source, 14},
        {"psOverride 20", bin(psOverride, 20), source, 20},
        {"psOverride 0", bin(psOverride, 0), source, 7},
        {"psOverride -3", bin(psOverride, -3), source, 7},
        {"pdSimplex", [](TQorPageSetup& s) { s.SetDuplex(pdSimplex); }, duplex, 1},
        {"pdDuplexLongEdge", [](TQorPageSetup& s) { s.SetDuplex(pdDuplexLongEdge); }, duplex, 2},
        {"pdDuplexShortEdge", [](TQorPageSetup& s) { s.SetDuplex(pdDuplexShortEdge); }, duplex, 3},
        {"pqHigh", [](TQorPageSetup& s) { s.SetPrintQuality(pqHigh); }, quality, -4},
        {"pqMedium", [](TQorPageSetup& s) { s.SetPrintQuality(pqMedium); }, quality, -3},
        {"pqLow", [](TQorPageSetup& s) { s.SetPrintQuality(pqLow); }, quality, -2},
        {"pqDraft", [](TQorPageSetup& s) { s.SetPrintQuality(pqDraft); }, quality, -1},
        {"pqCustom", [](TQorPageSetup& s) { s.SetPrintQuality(pqCustom); }, quality, 0},
        {"Color False", [](TQorPageSetup& s) { s.SetColor(false); }, color, 1},
        {"Color True", [](TQorPageSetup& s) { s.SetColor(true); }, color, 2},
        {"ttBitmap", [](TQorPageSetup& s) { s.SetTrueTypeOption(ttBitmap); }, trueType, 1},
        {"ttDownLoad", [](TQorPageSetup& s) { s.SetTrueTypeOption(ttDownLoad); }, trueType, 2},
        {"ttSubDev", [](TQorPageSetup& s) { s.SetTrueTypeOption(ttSubDev); }, trueType, 3},
        {"ttDownLoadOutline", [](TQorPageSetup& s) { s.SetTrueTypeOption(ttDownLoadOutline); }, trueType, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQorPageSetup setup;
        // A code that no value maps to, so that every expected code has been written.
        TKemPrinterSetup& kps = *setup.KemPrinterSetup();
        for (auto set : {&TKemPrinterSetup::SetOrientation, &TKemPrinterSetup::SetSource, &TKemPrinterSetup::SetDuplex,
                 &TKemPrinterSetup::SetPrintQuality, &TKemPrinterSetup::SetColor, &TKemPrinterSetup::SetTTOption})
            (kps.*set)(99);
        c.Set(setup);
        // Written runs WriteToKPS after c.Set, and Get reads back only the field under test.
        EXPECT_EQ(c.Get(Written(setup)), c.Code);
    }
}

TEST_F(PageSetupPrinterTest, ReadingMapsCodesBackWithTheirFallbacks)
{
    InstallStandard();
    struct TCase {
        const char* Name;
        std::function<void(TKemPrinterSetup&)> Code;
        std::function<QString(const TQorPageSetup&)> Value;
        const char* Expected;
    };
    auto orientation = [](int code) { return [code](TKemPrinterSetup& k) { k.SetOrientation(code); }; };
    auto bin = [](int code) { return [code](TKemPrinterSetup& k) { k.SetSource(code); }; };
    auto duplex = [](int code) { return [code](TKemPrinterSetup& k) { k.SetDuplex(code); }; };
    auto quality = [](int code) { return [code](TKemPrinterSetup& k) { k.SetPrintQuality(code); }; };
    auto color = [](int code) { return [code](TKemPrinterSetup& k) { k.SetColor(code); }; };
    auto trueType = [](int code) { return [code](TKemPrinterSetup& k) { k.SetTTOption(code); }; };
    auto orientationOf = [](const TQorPageSetup& s) { return EnumName(s.Orientation()); };
    // The bin is compared together with its number, so a case sees both whether the bin changed
    // and whether SourceNum did.
    auto sourceOf = [](const TQorPageSetup& s) {
        return EnumName(s.Source()) + QLatin1Char(' ') + QString::number(s.SourceNum());
    };
    auto duplexOf = [](const TQorPageSetup& s) { return EnumName(s.Duplex()); };
    auto qualityOf = [](const TQorPageSetup& s) { return EnumName(s.PrintQuality()); };
    auto colorOf = [](const TQorPageSetup& s) { return QString::fromLatin1(s.Color() ? "True" : "False"); };
    auto trueTypeOf = [](const TQorPageSetup& s) { return EnumName(s.TrueTypeOption()); };
    // Named bins keep the earlier SourceNum 5; the unnamed codes tried (12, 13, 15, 20, 256)
    // become psOverride with the code as number, while 0 and -2 give ppsUseCurrent. Orientation 0
    // and 3 fall back to portrait, duplex 0 and 4 to simplex, and quality 0, 600 and -5 to
    // pqCustom. Of color codes 0 to 3 only 2 reads as true, and TrueType codes 0 and 5 give
    // ttDownLoad.
    const TCase cases[] = {
        {"orientation 1", orientation(1), orientationOf, "poPortrait"},
        {"orientation 2", orientation(2), orientationOf, "poLandscape"},
        {"orientation 0", orientation(0), orientationOf, "poPortrait"},
        {"orientation 3", orientation(3), orientationOf, "poPortrait"},
        {"bin 1", bin(1), sourceOf, "psUpper 5"},
        {"bin 2", bin(2), sourceOf, "psLower 5"},
        {"bin 3", bin(3), sourceOf, "psMiddle 5"},
        {"bin 4", bin(4), sourceOf, "psManual 5"},
        {"bin 5", bin(5), sourceOf, "psEnvelope 5"},
        {"bin 6", bin(6), sourceOf, "psEnvelopeManual 5"},
        {"bin 7", bin(7), sourceOf, "psAuto 5"},
        {"bin 8", bin(8), sourceOf, "psTractor 5"},
        {"bin 9", bin(9), sourceOf, "psSmallFmt 5"},
        {"bin 10", bin(10), sourceOf, "psLargeFmt 5"},
        {"bin 11", bin(11), sourceOf, "psLargeCapacity 5"},
        {"bin 14", bin(14), sourceOf, "psCassette 5"},
        {"bin 12", bin(12), sourceOf, "psOverride 12"},
        {"bin 13", bin(13), sourceOf, "psOverride 13"},
        {"bin 15", bin(15), sourceOf, "psOverride 15"},
        {"bin 20", bin(20), sourceOf, "psOverride 20"},
        {"bin 256", bin(256), sourceOf, "psOverride 256"},
        {"bin 0", bin(0), sourceOf, "ppsUseCurrent 5"},
        {"bin -2", bin(-2), sourceOf, "ppsUseCurrent 5"},
        {"duplex 1", duplex(1), duplexOf, "pdSimplex"},
        {"duplex 2", duplex(2), duplexOf, "pdDuplexLongEdge"},
        {"duplex 3", duplex(3), duplexOf, "pdDuplexShortEdge"},
        {"duplex 0", duplex(0), duplexOf, "pdSimplex"},
        {"duplex 4", duplex(4), duplexOf, "pdSimplex"},
        {"quality -4", quality(-4), qualityOf, "pqHigh"},
        {"quality -3", quality(-3), qualityOf, "pqMedium"},
        {"quality -2", quality(-2), qualityOf, "pqLow"},
        {"quality -1", quality(-1), qualityOf, "pqDraft"},
        {"quality 0", quality(0), qualityOf, "pqCustom"},
        {"quality 600", quality(600), qualityOf, "pqCustom"},
        {"quality -5", quality(-5), qualityOf, "pqCustom"},
        {"color 2", color(2), colorOf, "True"},
        {"color 1", color(1), colorOf, "False"},
        {"color 0", color(0), colorOf, "False"},
        {"color 3", color(3), colorOf, "False"},
        {"tt 1", trueType(1), trueTypeOf, "ttBitmap"},
        {"tt 2", trueType(2), trueTypeOf, "ttDownLoad"},
        {"tt 3", trueType(3), trueTypeOf, "ttSubDev"},
        {"tt 4", trueType(4), trueTypeOf, "ttDownLoadOutline"},
        {"tt 0", trueType(0), trueTypeOf, "ttDownLoad"},
        {"tt 5", trueType(5), trueTypeOf, "ttDownLoad"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQorPageSetup setup;
        // Non-default starting values, so a fallback that merely kept the old value would show.
        setup.SetOrientation(poLandscape);
        setup.SetSource(psTractor);
        setup.SetSourceNum(5);
        setup.SetDuplex(pdDuplexShortEdge);
        setup.SetPrintQuality(pqHigh);
        setup.SetTrueTypeOption(ttSubDev);
        c.Code(*setup.KemPrinterSetup());
        setup.ReadFromKPS();
        EXPECT_EQ(c.Value(setup), QString::fromLatin1(c.Expected));
    }
}

TEST_F(PageSetupPrinterTest, UseCurrentLeavesThePrintersSettingInBothDirections)
{
    Install600();
    TQorPageSetup setup;
    TKemPrinterSetup& kps = *setup.KemPrinterSetup();
    // Copies 0 behaves like the use-current values: WriteToKPS marks none of the listed settings
    // as set.
    setup.SetCopies(0);
    setup.WriteToKPS();
    for (TKemPrintSettings s : {kpsOrientation, kpsPaperSize, kpsPaperLength, kpsPaperWidth, kpsCopies,
             kpsDefaultSource, kpsPrintQuality, kpsDuplex, kpsTTOption, kpsFormName}) {
        SCOPED_TRACE(int(s));
        EXPECT_FALSE(kps.IsSet(s));
    }
    EXPECT_EQ(setup.Size(), psUseCurrent) << "a printer is installed";

    kps.SetOrientation(2);
    kps.SetPaperSize(DMPAPER_LEGAL);
    kps.SetSource(4);
    kps.SetDuplex(3);
    kps.SetPrintQuality(-1);
    kps.SetTTOption(1);
    kps.SetCopies(4);
    // Reading keeps every use-current value and Copies 0 in place, whatever codes the printer
    // setup holds.
    setup.ReadFromKPS();
    EXPECT_EQ(setup.Orientation(), poUseCurrent);
    EXPECT_EQ(setup.Size(), psUseCurrent);
    EXPECT_EQ(setup.Source(), ppsUseCurrent);
    EXPECT_EQ(setup.Duplex(), pdUseCurrent);
    EXPECT_EQ(setup.PrintQuality(), pqUseCurrent);
    EXPECT_EQ(setup.TrueTypeOption(), ttUseCurrent);
    EXPECT_EQ(setup.Copies(), 0);
    EXPECT_DOUBLE_EQ(setup.Height(), kps.Length()) << "the paper is read even for the printer's own size";
}

TEST_F(PageSetupPrinterTest, WithoutAPrinterUseCurrentBecomesLetter)
{
    TQorPageSetup setup;
    setup.SetUnits(unitMiliMeters);
    setup.SetWidth(100);
    setup.SetHeight(200);
    // Without a printer, psUseCurrent is written as Letter, code 1, and the millimetre Width and
    // Height fields go out in inches: 100 / 25.4 and 200 / 25.4.
    TKemPrinterSetup& kps = Written(setup);
    EXPECT_EQ(setup.Size(), psLetter);
    EXPECT_DOUBLE_EQ(setup.Width(), 100) << "the field only, not the size table";
    EXPECT_EQ(kps.PaperSize(), 1);
    EXPECT_TRUE(kps.IsSet(kpsPaperLength));
    EXPECT_TRUE(kps.IsSet(kpsPaperWidth));
    EXPECT_DOUBLE_EQ(kps.Length(), 200 / 25.4);
    EXPECT_DOUBLE_EQ(kps.Width(), 100 / 25.4);

    // The paper size is marked even when it equals what the printer setup holds.
    TQorPageSetup letter;
    letter.SetSize(psLetter);
    TKemPrinterSetup& letterKps = Written(letter);
    EXPECT_TRUE(letterKps.IsSet(kpsPaperLength));
    // Letter's table size goes out in inches, 11 by 8.5.
    EXPECT_DOUBLE_EQ(letterKps.Length(), 11);
    EXPECT_DOUBLE_EQ(letterKps.Width(), 8.5);

    TQorPageSetup read;
    read.SetPixelsPerUnit(123);
    // Reading a printer setup with nothing set gives Letter, and with no printer the printable
    // area stays 0.
    read.ReadFromKPS();
    EXPECT_EQ(read.Size(), psLetter);
    EXPECT_DOUBLE_EQ(read.PixelsPerUnit(), 123) << "no printer to ask";
    EXPECT_DOUBLE_EQ(read.Height(), 11);
    EXPECT_DOUBLE_EQ(read.LeftPrint(), 0);
}

TEST_F(PageSetupPrinterTest, WithAPrinterOnlyACustomSizeSetsThePaperLength)
{
    Install600();
    TQorPageSetup legal;
    legal.SetSize(psLegal);
    TKemPrinterSetup& kps = Written(legal);
    EXPECT_EQ(kps.PaperSize(), DMPAPER_LEGAL);
    EXPECT_TRUE(kps.IsSet(kpsPaperSize));
    EXPECT_FALSE(kps.IsSet(kpsPaperLength));
    EXPECT_FALSE(kps.IsSet(kpsPaperWidth));

    TQorPageSetup custom;
    custom.SetUnits(unitCentiMeters);
    custom.SetSize(psCustom);
    custom.SetWidth(10);
    custom.SetHeight(15);
    TKemPrinterSetup& customKps = Written(custom);
    EXPECT_EQ(customKps.PaperSize(), DMPAPER_USER);
    // A custom size goes out as DMPAPER_USER with its centimetres turned into inches: 15 / 2.54 is
    // about 5.91.
    EXPECT_DOUBLE_EQ(customKps.Length(), 15 / 2.54);
    EXPECT_DOUBLE_EQ(customKps.Width(), 10 / 2.54);
}

TEST_F(PageSetupPrinterTest, FormNameCopiesAndCollationTravel)
{
    InstallStandard();
    TQorPageSetup setup;
    setup.SetCopies(7);
    setup.SetCollatedCopies(false);
    // Copies and collation are written, and collation is marked set even when it is off.
    TKemPrinterSetup& kps = Written(setup);
    EXPECT_EQ(kps.Copies(), 7);
    EXPECT_FALSE(kps.CollatedCopies());
    EXPECT_TRUE(kps.IsSet(kpsCollate));
    EXPECT_EQ(kps.FormName(), QStringLiteral("A4")) << "an empty form name is not written";
    setup.SetFormName(QStringLiteral("Legal"));
    EXPECT_EQ(Written(setup).FormName(), QStringLiteral("Legal"));

    // 12000 copies is more than the page setup accepts, so reading clamps it to QorMaxCopies; an
    // empty form name is read back as empty.
    kps.SetCopies(12000);
    kps.SetCollatedCopies(true);
    kps.SetFormName(QString());
    setup.ReadFromKPS();
    EXPECT_EQ(setup.Copies(), QorMaxCopies) << "kept within the copies' range";
    EXPECT_TRUE(setup.CollatedCopies());
    EXPECT_EQ(setup.FormName(), QString());
}

TEST_F(PageSetupPrinterTest, ReadingTakesResolutionAndPrintableAreaFromThePrinter)
{
    // Install600's printer offers 600 dpi, an A4 page and printable offsets of 0.5, 1, 1.5 and 2
    // inches for left, top, right and bottom, as these assertions show.
    Install600();
    TQorPageSetup inches;
    inches.ReadFromKPS();
    EXPECT_DOUBLE_EQ(inches.PixelsPerUnit(), 600);
    EXPECT_EQ(inches.PixelsPerInch(), 600);
    EXPECT_DOUBLE_EQ(inches.LeftPrint(), 0.5);
    EXPECT_DOUBLE_EQ(inches.TopPrint(), 1.0);
    EXPECT_DOUBLE_EQ(inches.RightPrint(), 1.5);
    EXPECT_DOUBLE_EQ(inches.BottomPrint(), 2.0);
    EXPECT_NEAR(inches.Height(), 297 / 25.4, 1e-9) << "the printer's A4";
    EXPECT_NEAR(inches.Width(), 210 / 25.4, 1e-9);

    TQorPageSetup mm;
    mm.SetUnits(unitMiliMeters);
    mm.ReadFromKPS();
    // In millimetres each length is scaled by 25.4, so 0.5 inch gives 12.7 and 2 inches 50.8,
    // while PixelsPerInch stays 600 whatever the units.
    EXPECT_NEAR(mm.PixelsPerUnit(), 600 / 25.4, 1e-9) << "pixels per millimetre";
    EXPECT_EQ(mm.PixelsPerInch(), 600);
    EXPECT_NEAR(mm.LeftPrint(), 12.7, 1e-9);
    EXPECT_NEAR(mm.BottomPrint(), 50.8, 1e-9);
    EXPECT_NEAR(mm.Height(), 297, 1e-9);
}

TEST_F(PageSetupPrinterTest, ADeviceModeWithoutResolutionGivesTheDevicesOwn)
{
    TFakePrinter printer = TFakePrinter::Standard(QStringLiteral("No resolution"));
    // Clearing DM_YRESOLUTION and zeroing dmYResolution leaves the printer setup with YResolution
    // 0, yet PixelsPerInch still comes out 600, so it is not taken from that field here.
    printer.Defaults.dmFields &= ~DM_YRESOLUTION;
    printer.Defaults.dmYResolution = 0;
    Install(printer);
    TQorPageSetup setup;
    setup.ReadFromKPS();
    EXPECT_EQ(setup.KemPrinterSetup()->YResolution(), 0);
    EXPECT_EQ(setup.PixelsPerInch(), 600);
}

TEST_F(PageSetupPrinterTest, ReadingRaisesMarginsToThePrintableArea)
{
    Install600();
    struct TCase {
        const char* Name;
        bool Adjust;
        TQorPaperSize Size;
        double Left;
        double Expected[4]; // left, top, right, bottom
    };
    // With AdjustMargin on, a margin below the printable offset is raised to it and a larger one
    // is kept; the other margins start at 0.5, as the AdjustMargin off case shows. A custom size
    // leaves the margins as set.
    const TCase cases[] = {
        {"0.5 kept, the rest raised", true, psUseCurrent, 0.5, {0.5, 1.0, 1.5, 2.0}},
        {"0.1 raised", true, psA4, 0.1, {0.5, 1.0, 1.5, 2.0}},
        {"larger kept", true, psA4, 0.75, {0.75, 1.0, 1.5, 2.0}},
        {"AdjustMargin off", false, psA4, 0.1, {0.1, 0.5, 0.5, 0.5}},
        {"custom size", true, psCustom, 0.1, {0.1, 0.5, 0.5, 0.5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQorPageSetup setup;
        setup.SetAdjustMargin(c.Adjust);
        setup.SetSize(c.Size);
        setup.SetLeftMargin(c.Left);
        // WriteToKPS before ReadFromKPS, so the size read back is the one just set.
        setup.WriteToKPS();
        setup.ReadFromKPS();
        EXPECT_EQ(setup.Size(), c.Size);
        EXPECT_DOUBLE_EQ(setup.LeftMargin(), c.Expected[0]);
        EXPECT_DOUBLE_EQ(setup.TopMargin(), c.Expected[1]);
        EXPECT_DOUBLE_EQ(setup.RightMargin(), c.Expected[2]);
        EXPECT_DOUBLE_EQ(setup.BottomMargin(), c.Expected[3]);
    }
}

TEST_F(PageSetupPrinterTest, LoadSettingsPushesIntoThePrinterAndReadsTheAnswer)
{
    Install600();
    TQorPageSetup setup;
    setup.SetOrientation(poLandscape);
    setup.SetSize(psLegal);
    setup.SetSource(psManual);
    setup.SetDuplex(pdDuplexLongEdge);
    setup.SetPrintQuality(pqDraft);
    setup.SetColor(false);
    setup.SetCopies(3);
    // LoadSettings writes into the printer's device mode; DMDUP_VERTICAL is the code for long-edge
    // duplex.
    setup.LoadSettings();
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(Mode().dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(Mode().dmDefaultSource, DMBIN_MANUAL);
    EXPECT_EQ(Mode().dmDuplex, DMDUP_VERTICAL);
    EXPECT_EQ(Mode().dmPrintQuality, DMRES_DRAFT);
    EXPECT_EQ(Mode().dmColor, DMCOLOR_MONOCHROME);
    EXPECT_EQ(Mode().dmCopies, 3);
    // The printer's answer is in the printer setup; the page setup reads it on CopySettings.
    setup.CopySettings();
    EXPECT_EQ(setup.Orientation(), poLandscape);
    EXPECT_EQ(setup.Size(), psLegal);
    // Landscape Legal reads back 8.5 high by 14 wide, the paper's dimensions turned.
    EXPECT_NEAR(setup.Height(), 8.5, 1e-9);
    EXPECT_NEAR(setup.Width(), 14, 1e-9);
    EXPECT_EQ(setup.Source(), psManual);
    EXPECT_EQ(setup.PixelsPerInch(), 600);
}

TEST_F(PageSetupPrinterTest, CopySettingsReadsTheCurrentPrinter)
{
    Install600();
    TQorPageSetup setup;
    setup.SetSize(psLetter);
    setup.SetOrientation(poPortrait);
    // The device mode is changed after the page setup was filled, and CopySettings picks the
    // change up. The envelope's dimensions are in tenths of a millimetre and become inches through
    // / 254, swapped for landscape.
    Mode().dmPaperSize = DMPAPER_ENV_10;
    Mode().SetFormName(QStringLiteral("Envelope #10"));
    Mode().dmOrientation = DMORIENT_LANDSCAPE;
    setup.CopySettings();
    EXPECT_EQ(setup.Size(), psEnv_10);
    EXPECT_EQ(setup.Orientation(), poLandscape);
    EXPECT_NEAR(setup.Height(), 1048 / 254.0, 1e-9);
    EXPECT_NEAR(setup.Width(), 2413 / 254.0, 1e-9);
    EXPECT_EQ(setup.FormName(), QStringLiteral("Envelope #10"));
}

TEST_F(PageSetupPrinterTest, ThePrinterSetupIsHandedOverBothWays)
{
    InstallStandard();
    TKemPrinterSetup other;
    other.SetPaperSize(DMPAPER_LEGAL);
    other.SetLength(14);
    other.SetWidth(8.5);
    TQorPageSetup setup;
    setup.SetSize(psA4);
    // Handing over another printer setup makes the page setup read it at once, replacing the psA4
    // set before.
    setup.SetKemPrinterSetup(&other);
    EXPECT_EQ(setup.Size(), psLegal) << "read back at once";
    EXPECT_DOUBLE_EQ(setup.Height(), 14);

    TKemPrinterSetup copy;
    // GetKemPrinterSetup fills copy so that it equals other and has the paper size marked set.
    setup.GetKemPrinterSetup(&copy);
    EXPECT_TRUE(copy.IsEqual(other));
    EXPECT_TRUE(copy.IsSet(kpsPaperSize));
}

} // namespace
