/*
 * Tests printer information and settings against fake printers. TKemPrinterInfo turns paper and
 * bin codes into names, matches names word by word and caches each printer's driver capabilities.
 * It also looks up papers, bins and resolutions. TKemPrinterSettings keeps a set of flagged
 * settings: GetValues fills it from the selected printer's device mode, and SetValues writes the
 * flagged ones back. On that write, paper and bin codes the driver does not list are mapped to
 * listed ones by name, and unflagged fields take the printer's first-read values. The fixture's
 * Mode() exposes the device mode of the selected printer, so tests write it directly and read back
 * what SetValues stored.
 */
#include "output/KemPSet.h"

#include "FakePrinterFixture.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

TEST(KemPrinterInfoNames, StandardPaperAndBinNames)
{
    struct Case {
        int Code;
        const char* Name;
    };
    // clang-format off
    const Case papers[] = {{9, "A4"},     {48, "Letter"},         {256, "Custom"}, {1, "Letter"},
                           {20, "ENV 10"}, {27, "ENV_DL"},        {70, "A6"},      {71, "Letter"},
                           {118, "PENV_10_ROTATED"}, {0, "Letter"}, {300, "Letter"}};
    // clang-format on
    for (const Case& c : papers)
        EXPECT_EQ(TKemPrinterInfo::GetPaperName(c.Code), QString::fromLatin1(c.Name)) << c.Code;
    // A bin code without a standard name is named "Override Bin #" followed by the code itself, as
    // 12 and 300 show.
    const Case bins[] = {{1, "Upper"}, {7, "Auto"}, {11, "Large Capacity"}, {14, "Cassette"}, {15, "Form Source"},
        {12, "Override Bin #12"}, {300, "Override Bin #300"}};
    for (const Case& c : bins)
        EXPECT_EQ(TKemPrinterInfo::GetBinName(c.Code), QString::fromLatin1(c.Name)) << c.Code;
}

TEST(KemPrinterInfoNames, WordMatch)
{
    struct Case {
        const char* A;
        const char* B;
        bool Match;
    };
    // Matching ignores case and allows extra words in the second string. An empty first string
    // never matches. A leading or doubled space fails, while a trailing space passes. A final
    // number must match in full, so #300 does not match #30.
    const Case cases[] = {
        {"ENV 10", "Envelope #10", true},
        {"A4 SMALL", "A4 Small", true},
        {"Form Source", "Automatic Form Source", true},
        {" A4", "A4", false},
        {"", "A4", false},
        {"A4 ", "A4", true},
        {"A4  SMALL", "A4 Small", false},
        {"Override Bin #300", "override BIN #300 tray", true},
        {"Override Bin #300", "Override Bin #30", false},
        {"LETTER", "A4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKemPrinterInfo::CompareStrings(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Match)
            << c.A << " / " << c.B;
}

class KemPrinterInfoTest : public FakePrinterTest {};

TEST_F(KemPrinterInfoTest, CapabilitiesComeFromTheDriverOncePerPrinter)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Caps"));
    // Names longer than the buffers: the 40-character bin name is cut to 24 characters and the
    // 80-character paper name to 64.
    p.Capabilities.Bins.push_back({DMBIN_FORMSOURCE, QString(40, u'b')});
    p.Capabilities.Papers.push_back({300, QString(80, u'p'), {1000, 2000}, {}});
    Install(p);
    const int before = Fake->CallCount(QStringLiteral("Capabilities"));
    TKemPrinterInfo first;
    const int asked = Fake->CallCount(QStringLiteral("Capabilities")) - before;
    // The first object for a printer asks the driver; the second object for the same printer must
    // be served from the cache with no further calls.
    EXPECT_GT(asked, 0);
    TKemPrinterInfo second;
    EXPECT_EQ(Fake->CallCount(QStringLiteral("Capabilities")) - before, asked);

    for (const TKemPrinterInfo* info : {&first, &second}) {
        EXPECT_EQ(info->Copies(), 99);
        EXPECT_TRUE(info->Duplex());
        // The standard printer's two bins plus the one added here make three; its four papers plus
        // one make five.
        ASSERT_EQ(info->BinList().size(), 3u);
        EXPECT_EQ(info->BinList()[0].binName, QStringLiteral("Upper Tray"));
        EXPECT_EQ(info->BinList()[2].binName, QString(24, u'b'));
        EXPECT_EQ(info->BinList()[2].binNumber, DMBIN_FORMSOURCE);
        ASSERT_EQ(info->PaperList().size(), 5u);
        EXPECT_EQ(info->PaperList()[1].PaperName, QStringLiteral("A4"));
        EXPECT_EQ(info->PaperList()[1].PaperNum, DMPAPER_A4);
        // Paper sizes are in tenths of a millimetre: A4 is 210 × 297 mm.
        EXPECT_EQ(info->PaperList()[1].PaperSize, QPoint(2100, 2970));
        EXPECT_EQ(info->PaperList()[4].PaperName, QString(64, u'p'));
        ASSERT_EQ(info->Resolutions().size(), 3u);
        EXPECT_EQ(info->Resolutions()[1].HorzRes, 600);
        EXPECT_EQ(info->TrueType(), 0);
        EXPECT_FALSE(info->PrinterChanged());
    }
    // The first-read values were read while the cache entry was being made: without papers.
    EXPECT_TRUE(first.PrinterSettings().IsSet(kpsOrientation));
    EXPECT_EQ(first.PrinterSettings().PaperSize(), DMPAPER_A4);
}

TEST_F(KemPrinterInfoTest, BinBuffersHold256Bins)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Bins"));
    p.Capabilities.Bins.clear();
    // Three hundred bins are offered by the driver, but the list stops at 256, keeping them in
    // order so index 255 is "Tray 255".
    for (int i = 0; i < 300; ++i)
        p.Capabilities.Bins.push_back({int16_t(DMBIN_USER + i), QStringLiteral("Tray %1").arg(i)});
    Install(p);
    TKemPrinterInfo info;
    ASSERT_EQ(info.BinList().size(), 256u);
    EXPECT_EQ(info.BinList()[255].binName, QStringLiteral("Tray 255"));
}

TEST_F(KemPrinterInfoTest, LookupsOfPapersBinsAndResolutions)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Lookups"));
    p.Capabilities.Papers = {{300, QStringLiteral("A4 Small"), {2100, 2970}, {}},
        {DMPAPER_A4, QStringLiteral("A4"), {2100, 2970}, {}}, {301, QStringLiteral("Envelope #10"), {1048, 2413}, {}}};
    p.Capabilities.Bins = {{260, QStringLiteral("Override Bin #300")}, {261, QStringLiteral("Automatic Form Source")}};
    p.Capabilities.Resolutions = {{300, 300}, {600, 600}, {1200, 1200}};
    Install(p);
    TKemPrinterInfo info;
    // GetPaperByName matches the whole name ignoring case, so "a4" finds A4 and not "A4 Small".
    ASSERT_NE(info.GetPaperByName(QStringLiteral("a4")), nullptr);
    EXPECT_EQ(info.GetPaperByName(QStringLiteral("a4"))->PaperNum, DMPAPER_A4);
    // FindPaperByName uses word matching and takes the first listed hit, so "A4" finds "A4 Small"
    // with code 300 ahead of A4.
    EXPECT_EQ(info.FindPaperByName(QStringLiteral("A4"))->PaperNum, 300);
    EXPECT_EQ(info.GetPaperByName(QStringLiteral("Legal")), nullptr);
    EXPECT_EQ(info.GetPaperByNum(301)->PaperName, QStringLiteral("Envelope #10"));
    EXPECT_EQ(info.GetPaperByNum(5), nullptr);

    // Code 300 is not a listed bin, so FindBinByNum falls back to its override name and finds
    // "Override Bin #300" at 260. DMBIN_FORMSOURCE finds 261 through its standard name "Form
    // Source". 261 is found directly by code.
    EXPECT_EQ(info.FindBinByNum(300)->binNumber, 260);
    EXPECT_EQ(info.FindBinByNum(DMBIN_FORMSOURCE)->binNumber, 261);
    EXPECT_EQ(info.FindBinByNum(261)->binNumber, 261);
    EXPECT_EQ(info.FindBinByNum(DMBIN_LOWER), nullptr);
    // GetBinByNum accepts only a listed code, so 300 gives null.
    EXPECT_EQ(info.GetBinByNum(300), nullptr);

    struct Case {
        std::vector<TPrinterResolution> List;
        int X, Y;
        int Expected; // -1: none
    };
    // In every case with entries, the result is the one with the largest horizontal resolution,
    // even above the 600 asked for; an empty list gives null.
    const Case cases[] = {
        {{{300, 300}, {600, 600}, {1200, 1200}}, 600, 600, 1200},
        {{{1200, 1200}, {300, 300}}, 600, 600, 1200},
        {{{300, 300}}, 600, 600, 300},
        {{{300, 300}, {600, 1200}}, 600, 600, 600},
        {{}, 600, 600, -1},
    };
    for (const Case& c : cases) {
        TFakePrinter r = TFakePrinter::Standard(QStringLiteral("Resolutions"));
        r.Capabilities.Resolutions = c.List;
        Install(r);
        TKemPrinterInfo resolutions;
        const TKemResolution* found = resolutions.GetResolution(c.X, c.Y);
        if (c.Expected < 0)
            EXPECT_EQ(found, nullptr);
        else
            EXPECT_EQ(found ? found->HorzRes : 0, c.Expected);
    }
}

TEST_F(KemPrinterInfoTest, PrinterChangedFollowsTheSelection)
{
    const QString first = InstallStandard();
    TKemPrinterInfo info;
    EXPECT_FALSE(info.PrinterChanged());
    InstallStandard();
    // Installing another printer selects it, which counts as a change; selecting the first again
    // clears the change.
    EXPECT_TRUE(info.PrinterChanged());
    Printer().SetPrinter(first, QString(), QString(), nullptr);
    EXPECT_FALSE(info.PrinterChanged());
}

TEST_F(KemPrinterInfoTest, WithoutPrintersNothingIsReadOrWritten)
{
    // Only the empty fake backend is registered, so no printer exists.
    Printer().SetBackends({Fake});
    EXPECT_EQ(KemGetPrinterCount(), 0);
    TKemPrinterInfo info;
    info.GetDeviceMode(false);
    EXPECT_EQ(info.DeviceMode, nullptr);
    EXPECT_TRUE(info.PaperList().empty());
    EXPECT_FALSE(info.PrinterChanged());
    TKemPrinterSettings settings;
    settings.GetValues();
    settings.SetValues(true);
    for (int i = 0; i < KemPrintSettingCount; ++i)
        EXPECT_FALSE(settings.IsSet(TKemPrintSettings(i)));
    // Resetting with no printer must not throw.
    KemResetPrinter();
}

TEST_F(KemPrinterInfoTest, DeviceModeIsHeldBetweenGetAndRelease)
{
    const QString name = InstallStandard();
    TKemPrinterInfo info;
    EXPECT_EQ(info.DeviceMode, nullptr);
    info.GetDeviceMode(false);
    ASSERT_NE(info.DeviceMode, nullptr);
    // DeviceMode points at the selected printer's own device mode, not a copy, so writes through
    // it reach the printer.
    EXPECT_EQ(info.DeviceMode, &Mode());
    EXPECT_EQ(info.Device, name);
    EXPECT_EQ(info.Driver, QStringLiteral("Fake driver"));
    EXPECT_EQ(info.Port, QStringLiteral("FAKE:"));
    EXPECT_EQ(info.Handle, Printer().Handle());
    info.ReleaseDeviceMode();
    EXPECT_EQ(info.DeviceMode, nullptr);
    EXPECT_EQ(info.Handle, nullptr);
}

TEST_F(KemPrinterInfoTest, ResetPrinterLoadsTheDriverDefaultsAndKeepsTheSelection)
{
    const QString first = InstallStandard();
    const QString second = InstallStandard();
    Printer().SetPrinter(first, QString(), QString(), nullptr);
    // dmCopies is raised so the reset's reload of driver defaults can be seen as the return to 1.
    Mode().dmCopies = 7;
    KemResetPrinter();
    EXPECT_EQ(Printer().Printers().at(Printer().PrinterIndex()), first);
    EXPECT_EQ(Mode().dmCopies, 1);

    // With no default printer set, the reset still keeps the current selection.
    Fake->SetDefault(QString());
    Mode().dmCopies = 7;
    KemResetPrinter();
    EXPECT_EQ(Printer().Printers().at(Printer().PrinterIndex()), first);
    EXPECT_EQ(Mode().dmCopies, 1);

    Printer().BeginDoc();
    Mode().dmCopies = 7;
    KemResetPrinter();
    // While a document is open the reset changes nothing.
    EXPECT_EQ(Mode().dmCopies, 7) << "the printer is left alone while it prints";
    Printer().EndDoc();
    (void)second;
}

TEST(KemPrinterSettings, SetPSPropertyAndFormNameAlwaysFlag)
{
    TKemPrinterSettings settings;
    // Setters flag their setting even for a zero or empty value.
    settings.SetCopies(0);
    EXPECT_TRUE(settings.IsSet(kpsCopies));
    settings.SetFormName(QString());
    EXPECT_TRUE(settings.IsSet(kpsFormName));
    EXPECT_FALSE(settings.IsSet(kpsScale));
    // Indexes outside the property range throw, both above the top and below zero.
    EXPECT_THROW(settings.SetPSProperty(13, 1), EInvalidArgument);
    EXPECT_THROW(settings.GetPSProperty(-1), EInvalidArgument);

    settings.SetCustomPaperSize(true);
    TKemPrinterSettings copy;
    // Assign copies the set flags and the custom paper state; Assign(nullptr) leaves the target as
    // it was.
    copy.Assign(&settings);
    EXPECT_TRUE(copy.IsSet(kpsCopies));
    EXPECT_TRUE(copy.IsSet(kpsFormName));
    EXPECT_TRUE(copy.CustomPaperSize());
    TKemPrinterSettings untouched;
    untouched.Assign(nullptr);
    EXPECT_FALSE(untouched.IsSet(kpsCopies));
}

class KemPrinterSettingsTest : public FakePrinterTest {};

TEST_F(KemPrinterSettingsTest, GetValuesReadsEveryMarkedFieldButTheFormNameFlag)
{
    InstallStandard();
    Mode().dmOrientation = DMORIENT_LANDSCAPE;
    Mode().dmPaperSize = DMPAPER_LEGAL;
    Mode().SetFormName(QStringLiteral("Legal"));
    Mode().dmPrintQuality = DMRES_MEDIUM;
    TKemPrinterSettings settings;
    settings.GetValues();
    // Every setting index up to kpsCollate is flagged by GetValues.
    for (int i = 0; i <= kpsCollate; ++i)
        EXPECT_TRUE(settings.IsSet(TKemPrintSettings(i))) << i;
    // The form name is read but its flag stays clear.
    EXPECT_FALSE(settings.IsSet(kpsFormName));
    EXPECT_EQ(settings.FormName(), QStringLiteral("Legal"));
    EXPECT_EQ(settings.Orientation(), DMORIENT_LANDSCAPE);
    EXPECT_EQ(settings.PrintQuality(), DMRES_MEDIUM);
    EXPECT_EQ(settings.DefaultSource(), DMBIN_UPPER);
    // Legal is 2159 x 3556; in landscape the length is the paper's width.
    EXPECT_EQ(settings.PaperLength(), 2159);
    EXPECT_EQ(settings.PaperWidth(), 3556);
    EXPECT_FALSE(settings.CustomPaperSize());

    // With only copies marked in the device mode, GetValues reads copies alone and leaves the
    // other settings and flags as they were.
    Mode().dmFields = DM_COPIES;
    Mode().dmCopies = 4;
    TKemPrinterSettings partial;
    partial.SetScale(55);
    partial.GetValues();
    EXPECT_EQ(partial.Copies(), 4);
    EXPECT_EQ(partial.Scale(), 55) << "settings the device mode does not mark keep their values";
    EXPECT_FALSE(partial.IsSet(kpsOrientation));
}

TEST_F(KemPrinterSettingsTest, GetValuesOfAUserDefinedPaper)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Custom"));
    p.Capabilities.Papers.push_back({DMPAPER_USER, QStringLiteral("Custom size"), {}, {}});
    Install(p);
    Mode().dmPaperSize = DMPAPER_USER;
    // The form-name mark is cleared so the paper is taken from the user code and its length and
    // width fields.
    Mode().dmFields &= ~DM_FORMNAME;
    Mode().dmPaperLength = 1500;
    Mode().dmPaperWidth = 1000;
    TKemPrinterSettings settings;
    settings.GetValues();
    EXPECT_TRUE(settings.CustomPaperSize());
    EXPECT_EQ(settings.PaperLength(), 1500);
    EXPECT_EQ(settings.PaperWidth(), 1000);
}

namespace {

struct TModeCase {
    // Name for the trace, the settings to apply, and the check on the device mode that SetValues
    // produced.
    const char* Name;
    std::function<void(TKemPrinterSettings&)> Set;
    std::function<void(const TDeviceMode&)> Check;
};

} // namespace

TEST_F(KemPrinterSettingsTest, SetValuesWritesWhatTheDriverCanTake)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("Mapping"));
    // A driver paper whose name word-matches the standard name of code 20, which this printer
    // otherwise lacks.
    p.Capabilities.Papers.push_back({301, QStringLiteral("Envelope #10 Driver"), {1048, 2413}, {}});
    p.Capabilities.Papers.erase(p.Capabilities.Papers.begin() + 3); // no paper 20
    p.Capabilities.Bins.push_back({262, QStringLiteral("Override Bin #300")});
    p.Capabilities.Bins.push_back({263, QStringLiteral("Automatic Form Source")});
    Install(p);
    // Snapshot of the driver's device mode, restored before each case so cases do not affect one
    // another.
    const TDeviceMode defaults = Mode();

    // Values the code rejects leave the default in place: orientation 3 leaves 1, colour 0 leaves
    // 2, quality −5 leaves 600. An unmatched paper falls back to the first-read A4 with the form
    // name unmarked. A form name selects the paper and stores the driver's own spelling.
    const TModeCase cases[] = {
        {"orientation 2", [](auto& s) { s.SetOrientation(2); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmOrientation, 2); }},
        {"orientation 3 is not written", [](auto& s) { s.SetOrientation(3); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmOrientation, 1); }},
        {"colour 0 is not written", [](auto& s) { s.SetColor(0); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmColor, 2); }},
        {"colour 1", [](auto& s) { s.SetColor(1); }, [](const TDeviceMode& m) { EXPECT_EQ(m.dmColor, 1); }},
        {"quality 600 is not written", [](auto& s) { s.SetPrintQuality(600); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmPrintQuality, 600); }},
        {"quality -2", [](auto& s) { s.SetPrintQuality(-2); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmPrintQuality, -2); }},
        {"quality -5 is not written", [](auto& s) { s.SetPrintQuality(-5); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmPrintQuality, 600); }},
        {"listed paper by code", [](auto& s) { s.SetPaperSize(DMPAPER_LEGAL); },
            [](const TDeviceMode& m) {
                EXPECT_EQ(m.dmPaperSize, DMPAPER_LEGAL);
                EXPECT_TRUE(m.Has(DM_PAPERSIZE));
                EXPECT_FALSE(m.Has(DM_FORMNAME));
            }},
        {"unlisted paper found by its standard name", [](auto& s) { s.SetPaperSize(20); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmPaperSize, 301); }},
        {"unlisted paper without a match falls back to the first-read form", [](auto& s) { s.SetPaperSize(8); },
            [](const TDeviceMode& m) {
                EXPECT_EQ(m.dmPaperSize, DMPAPER_A4);
                EXPECT_FALSE(m.Has(DM_FORMNAME));
            }},
        {"form name selects the paper by name", [](auto& s) { s.SetFormName(QStringLiteral("letter")); },
            [](const TDeviceMode& m) {
                EXPECT_EQ(m.dmPaperSize, DMPAPER_LETTER);
                EXPECT_TRUE(m.Has(DM_FORMNAME));
                EXPECT_EQ(m.FormName(), QStringLiteral("Letter"));
            }},
        {"listed bin", [](auto& s) { s.SetDefaultSource(DMBIN_MANUAL); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmDefaultSource, DMBIN_MANUAL); }},
        {"bin found by its override name", [](auto& s) { s.SetDefaultSource(300); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmDefaultSource, 262); }},
        {"bin found by its standard name", [](auto& s) { s.SetDefaultSource(DMBIN_FORMSOURCE); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmDefaultSource, 263); }},
        {"bin without a match is not written", [](auto& s) { s.SetDefaultSource(DMBIN_LOWER); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmDefaultSource, DMBIN_UPPER); }},
        {"scale, copies, duplex and collation",
            [](auto& s) {
                s.SetScale(80);
                s.SetCopies(3);
                s.SetDuplex(3);
                s.SetCollate(0);
            },
            [](const TDeviceMode& m) {
                EXPECT_EQ(m.dmScale, 80);
                EXPECT_EQ(m.dmCopies, 3);
                EXPECT_EQ(m.dmDuplex, 3);
                EXPECT_EQ(m.dmCollate, 0);
            }},
        {"Y resolution is never written", [](auto& s) { s.SetYResolution(300); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmYResolution, 600); }},
        {"TrueType option needs the printer's TrueType value", [](auto& s) { s.SetTTOption(DMTT_BITMAP); },
            [](const TDeviceMode& m) { EXPECT_EQ(m.dmTTOption, DMTT_DOWNLOAD); }},
    };
    for (const TModeCase& c : cases) {
        Mode() = defaults;
        TKemPrinterSettings settings;
        c.Set(settings);
        // SetValues(false) writes onto the current device mode rather than starting from driver
        // defaults.
        settings.SetValues(false);
        SCOPED_TRACE(c.Name);
        c.Check(Mode());
    }
}

TEST_F(KemPrinterSettingsTest, AnUnmatchedPaperLeavesNeitherPaperNorFormMarked)
{
    TFakePrinter p = TFakePrinter::Standard(QStringLiteral("No forms"));
    // The printer does not mark form names, and A3 is not among its papers.
    p.Defaults.dmFields &= ~DM_FORMNAME;
    Install(p);
    TKemPrinterSettings settings;
    settings.SetPaperSize(DMPAPER_A3);
    settings.SetValues(false);
    EXPECT_FALSE(Mode().Has(DM_PAPERSIZE));
    EXPECT_FALSE(Mode().Has(DM_FORMNAME));
}

TEST_F(KemPrinterSettingsTest, UnflaggedSettingsTakeThePrintersFirstReadValues)
{
    InstallStandard();
    // Creating printer info before Mode() is altered fills the cache with the driver's first-read
    // values.
    TKemPrinterInfo cacheFiller;
    const TDeviceMode defaults = Mode();
    Mode().dmCopies = 9;
    Mode().dmOrientation = DMORIENT_LANDSCAPE;
    TKemPrinterSettings settings;
    settings.SetOrientation(DMORIENT_LANDSCAPE);
    settings.SetValues(false);
    EXPECT_EQ(Mode().dmOrientation, DMORIENT_LANDSCAPE);
    // Copies were not flagged, so SetValues writes the first-read value and the 9 set above is
    // lost.
    EXPECT_EQ(Mode().dmCopies, defaults.dmCopies);
    EXPECT_EQ(Mode().dmPaperSize, defaults.dmPaperSize);

    Mode().dmCopies = 9;
    TKemPrinterSettings reset;
    // With reset true, every field of the device mode returns to the driver's defaults.
    reset.SetValues(true);
    EXPECT_EQ(Mode(), defaults) << "a reset starts from the driver's defaults";
}

TEST_F(KemPrinterSettingsTest, WhilePrintingTheContextIsReset)
{
    InstallStandard();
    Printer().BeginDoc();
    HDC dc = Printer().Handle();
    // A4 at 600 dpi in portrait is 4961 px wide; after switching to landscape it is 7016.
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);
    TKemPrinterSettings settings;
    settings.SetOrientation(DMORIENT_LANDSCAPE);
    settings.SetValues(false);
    // The same device context is kept and reset, not replaced.
    EXPECT_EQ(Printer().Handle(), dc);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 7016);
    Printer().NewPage();
    Printer().EndDoc();
    const TFakeDocument& doc = Fake->Documents().back();
    ASSERT_EQ(doc.Pages.size(), 2u);
    // The change reaches the fake only from the next page: page 1 stays portrait and page 2 is
    // landscape.
    EXPECT_EQ(doc.Pages[0].Mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(doc.Pages[1].Mode.dmOrientation, DMORIENT_LANDSCAPE);
}
