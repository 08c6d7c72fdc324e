/*
 * Tests the page setup's values outside streaming: its published defaults and their order, the
 * paper sizes SetSize looks up and converts into the setup's units, orientation and printer paper,
 * unit conversion, density rounding, the range of copies, and what Assign copies. PropText turns
 * any published property into text by its kind. ExpectDefaults checks listed properties against
 * the full published list, so a new property cannot go unlisted. SizeTable holds each known size
 * in its own unit, and the size test converts every row into every unit, portrait and landscape.
 * Whether a page is set decides whether SetUnits converts lengths, which several tests rely on.
 */
#include "PSetupTest.h"

#include "output/KemSetup.h"
#include "platform/classes/Component.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using enum TQorPaperOrientation;

// The text of a published property's value.
QString PropText(const TObject& obj, const TPropInfo& prop)
{
    switch (prop.Kind) {
    // QString::number drops a zero fraction, so Height prints as 11 and Width as 8.5.
    case pkFloat: return QString::number(prop.GetFloat(obj));
    case pkInteger: return QString::number(prop.GetOrd(obj));
    case pkEnumeration:
    // Enumerations and booleans print their names, so Color gives True rather than 1.
    case pkBoolean: return GetEnumName(*prop.EnumType, int(prop.GetOrd(obj)));
    // Quotes are added without doubling any inside, so this text serves only for comparison.
    case pkString: return QLatin1Char('\'') + prop.GetStr(obj) + QLatin1Char('\'');
    // A sub-object prints just its class name; the preview settings' own values get a second
    // ExpectDefaults call.
    case pkPersistent: return prop.GetObj(obj)->ClassName();
    // Kinds not handled above give ?, which no expected value uses.
    default: return QStringLiteral("?");
    }
}

// One expected row: a property's name, its value as PropText writes it, and whether IsDefaultValue
// should report true.
struct TDefaultCase {
    const char* Property;
    const char* Value;
    // Whether the value is the declared default, so that a writer leaves it out.
    bool Declared;
};

// Checks each row in turn, then that the row names equal the published names in the same order, so
// a property added, removed or moved must be mirrored in the rows.
void ExpectDefaults(const TObject& obj, std::initializer_list<TDefaultCase> cases)
{
    std::vector<QString> listed;
    for (const TDefaultCase& c : cases) {
        SCOPED_TRACE(c.Property);
        const TPropInfo* prop = GetPropInfo(&obj, QString::fromLatin1(c.Property));
        // ASSERT_NE returns from ExpectDefaults on a missing property, which also skips the order
        // check below.
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(PropText(obj, *prop), QString::fromLatin1(c.Value));
        EXPECT_EQ(prop->IsDefaultValue(obj), c.Declared);
        listed.push_back(prop->Name);
    }
    std::vector<QString> published;
    for (const TPropInfo* prop : GetPropList(&obj))
        published.push_back(prop->Name);
    EXPECT_EQ(listed, published) << "every published property, in its order";
}

TEST_F(PageSetupTest, DefaultsOfEveryPublishedProperty)
{
    TQorPageSetup setup;
    // Height, Width, the margins and PreviewSettings report no declared default, so IsDefaultValue
    // is false for them even at their starting values; the stream tests show the margins still
    // left out at 0.5, so the writer decides those by value.
    ExpectDefaults(setup,
        {
            {"Orientation", "poUseCurrent", true},
            {"Size", "psUseCurrent", true},
            {"Source", "ppsUseCurrent", true},
            {"SourceNum", "0", true},
            {"Duplex", "pdUseCurrent", true},
            {"Copies", "1", true},
            {"Height", "11", false},
            {"Width", "8.5", false},
            {"PrintQuality", "pqUseCurrent", true},
            {"TrueTypeOption", "ttUseCurrent", true},
            {"LeftMargin", "0.5", false},
            {"RightMargin", "0.5", false},
            {"TopMargin", "0.5", false},
            {"BottomMargin", "0.5", false},
            {"Color", "True", true},
            {"Units", "unitInches", true},
            {"RangeStart", "0", true},
            {"RangeEnd", "0", true},
            {"Destination", "destScreen", true},
            {"AdjustMargin", "True", true},
            {"PreviewSettings", "TQorPreviewSettings", false},
            {"TextDriverCompatibility", "False", true},
            {"DirectPrinter", "False", true},
            {"CollatedCopies", "True", true},
            {"FormName", "''", true},
        });
    // The preview settings are their own object with their own published list; WindowState starts
    // maximised and Zoom at kz100.
    ExpectDefaults(*setup.PreviewSettings(),
        {
            {"ModalPreview", "mpDefault", true},
            {"PreviewOwner", "poDefault", true},
            {"FormStyle", "pfsDefault", true},
            {"WindowState", "wsMaximized", true},
            {"Zoom", "kz100", true},
        });
}

TEST_F(PageSetupTest, ANewSetupHasLetterWithHalfInchMargins)
{
    TQorPageSetup setup;
    // No page until SetPage, and SetUnits converts nothing without one.
    EXPECT_EQ(setup.Page(), nullptr);
    // The printable size is the paper less both margins: 8.5 - 0.5 - 0.5 = 7.5 wide and 11 - 0.5 -
    // 0.5 = 10 high.
    EXPECT_DOUBLE_EQ(setup.PrintWidth(), 7.5);
    EXPECT_DOUBLE_EQ(setup.PrintHeight(), 10.0);
    EXPECT_DOUBLE_EQ(setup.PixelsPerUnit(), 300.0);
    EXPECT_EQ(setup.PixelsPerInch(), 300);
    EXPECT_EQ(setup.SourceNum(), 0);
    EXPECT_EQ(setup.PreviewStream(), psFile);
    EXPECT_FALSE(setup.StoreHW());
    for (double print : {setup.LeftPrint(), setup.TopPrint(), setup.RightPrint(), setup.BottomPrint()})
        EXPECT_EQ(print, 0.0);
    ASSERT_NE(setup.KemPrinterSetup(), nullptr);
    EXPECT_NE(setup.UM(), nullptr);

    // The stored value is ignored: with no printer installed the answer stays false until the
    // fixture's Install600 adds one.
    setup.SetAnyPrinters(true);
    EXPECT_FALSE(setup.AnyPrinters()) << "answered by the printers installed, not by the stored value";
    Install600();
    EXPECT_TRUE(setup.AnyPrinters());
}

// One known size: its width and height as defined, and whether those are inches rather than
// millimetres.
struct TSizeRow {
    TQorPaperSize Size;
    double Width;
    double Height;
    bool Inches;
};

// The sizes that SetSize knows, portrait, in the unit each is defined in.
const TSizeRow SizeTable[] = {
    {psLetter, 8.5, 11, true},
    {psLetterSmall, 8.5, 11, true},
    {psTabloid, 11, 17, true},
    {psLedger, 17, 11, true},
    {psLegal, 8.5, 14, true},
    {psStatement, 5.5, 8.5, true},
    {psExecutive, 7.25, 10.5, true},
    {psA3, 297, 420, false},
    {psA4, 210, 297, false},
    {psA4Small, 210, 297, false},
    {psA5, 148, 210, false},
    {psB4, 250, 354, false},
    {psB5, 182, 257, false},
    {psFolio, 8.5, 13, true},
    {psQuarto, 215, 275, false},
    {ps10x14, 10, 14, true},
    {ps11x17, 11, 17, true},
    {psNote, 8.5, 11, true},
    {psEnv_9, 3.875, 8.875, true},
    {psEnv_10, 4.125, 9.5, true},
    {psEnv_11, 4.5, 10.375, true},
    {psEnv_12, 4.75, 11, true},
    {psEnv_14, 5, 11.5, true},
    {psCSheet, 17, 22, true},
    {psDSheet, 22, 34, true},
    {psESheet, 34, 44, true},
};

TEST_F(PageSetupTest, SetSizeTakesTheTableSizeInTheSetupsUnits)
{
    // The three arrays run in step: index u is inches, millimetres, centimetres, and perInch and
    // perMM give the factors from inches and from millimetres into that unit; for example A4's 210
    // mm in centimetres is 210 * 0.1 = 21.
    const TQorUnits units[] = {unitInches, unitMiliMeters, unitCentiMeters};
    const double perInch[] = {1, 25.4, 2.54};
    const double perMM[] = {1 / 25.4, 1, 0.1};
    for (int u = 0; u < 3; ++u)
        for (bool landscape : {false, true})
            for (const TSizeRow& row : SizeTable) {
                SCOPED_TRACE(testing::Message()
                    << EnumName(row.Size).toStdString() << " unit " << u << " landscape " << landscape);
                // A fresh setup per row, with the unit and orientation set before the size, so
                // SetSize must convert and turn the table's values itself.
                TQorPageSetup setup;
                setup.SetUnits(units[u]);
                if (landscape)
                    setup.SetOrientation(poLandscape);
                setup.SetSize(row.Size);
                const double factor = row.Inches ? perInch[u] : perMM[u];
                const double width = row.Width * factor;
                const double height = row.Height * factor;
                // Landscape swaps the expected sides: legal in inches is 8.5 by 14 portrait and 14
                // by 8.5 landscape.
                EXPECT_NEAR(setup.Width(), landscape ? height : width, 1e-9);
                EXPECT_NEAR(setup.Height(), landscape ? width : height, 1e-9);
                EXPECT_EQ(setup.Size(), row.Size);
                // A size taken from the table leaves StoreHW off.
                EXPECT_FALSE(setup.StoreHW());
            }
}

TEST_F(PageSetupTest, SetSizeOfA4)
{
    TQorPageSetup setup;
    setup.SetSize(psA4);
    // A4 in inches is 210 / 25.4 ≈ 8.2677 by 297 / 25.4 ≈ 11.6929; in millimetres the table values
    // come through exactly.
    EXPECT_NEAR(setup.Width(), 8.2677, 5e-5);
    EXPECT_NEAR(setup.Height(), 11.6929, 5e-5);
    TQorPageSetup mm;
    mm.SetUnits(unitMiliMeters);
    mm.SetSize(psA4);
    EXPECT_DOUBLE_EQ(mm.Width(), 210);
    EXPECT_DOUBLE_EQ(mm.Height(), 297);
}

TEST_F(PageSetupTest, SizesOutsideTheTableKeepTheirWidthAndHeight)
{
    // None of these sizes is in SizeTable, so SetSize records the size but keeps legal's height of
    // 14 and the width of 3.25 set after it.
    for (TQorPaperSize size : {psCustom, psUseCurrent, psENV_DL, psA2, psPENV_10_ROTATED}) {
        SCOPED_TRACE(EnumName(size).toStdString());
        TQorPageSetup setup;
        setup.SetSize(psLegal);
        setup.SetWidth(3.25);
        setup.SetSize(size);
        EXPECT_EQ(setup.Size(), size);
        EXPECT_DOUBLE_EQ(setup.Width(), 3.25);
        EXPECT_DOUBLE_EQ(setup.Height(), 14);
        // Only psCustom turns StoreHW on.
        EXPECT_EQ(setup.StoreHW(), size == psCustom);
    }
    TQorPageSetup landscape;
    // Turning a new letter setup gives 11 by 8.5, and later sizes outside the table, psCustom
    // twice included, keep that without swapping back.
    landscape.SetOrientation(poLandscape);
    for (TQorPaperSize size : {psCustom, psENV_DL, psCustom}) {
        landscape.SetSize(size);
        EXPECT_DOUBLE_EQ(landscape.Width(), 11) << "a size outside the table is not turned again";
        EXPECT_DOUBLE_EQ(landscape.Height(), 8.5);
    }
}

TEST_F(PageSetupTest, SetOrientationTakesThePrinterSetupsPaper)
{
    struct TCase {
        int PrinterOrientation;
        TQorPaperOrientation Value;
        bool Swapped;
    };
    // With a printer orientation of 1 only poLandscape swaps the printer's sheet, with 2 only
    // poPortrait does, and poUseCurrent does not swap.
    const TCase cases[] = {
        {1, poLandscape, true},
        {1, poPortrait, false},
        {1, poUseCurrent, false},
        {2, poPortrait, true},
        {2, poLandscape, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PrinterOrientation << " " << EnumName(c.Value).toStdString());
        TQorPageSetup setup;
        setup.SetUnits(unitMiliMeters);
        // Start from the other orientation so the SetOrientation under test is a change.
        setup.SetOrientation(c.Value == poPortrait ? poLandscape : poPortrait);
        setup.KemPrinterSetup()->SetOrientation(c.PrinterOrientation);
        // The printer's 10 by 5 comes out as 254 by 127 in this millimetre setup, that is 10 *
        // 25.4 and 5 * 25.4.
        setup.KemPrinterSetup()->SetLength(10);
        setup.KemPrinterSetup()->SetWidth(5);
        setup.SetOrientation(c.Value);
        EXPECT_EQ(setup.Orientation(), c.Value);
        EXPECT_DOUBLE_EQ(setup.Height(), c.Swapped ? 127 : 254);
        EXPECT_DOUBLE_EQ(setup.Width(), c.Swapped ? 254 : 127);
    }
    TQorPageSetup custom;
    // A custom size ignores the printer's sheet: the width of 3 and letter's height of 11 stay as
    // they are, unswapped.
    custom.SetSize(psCustom);
    custom.SetWidth(3);
    custom.SetOrientation(poLandscape);
    EXPECT_DOUBLE_EQ(custom.Width(), 3) << "a custom size keeps its own";
    EXPECT_DOUBLE_EQ(custom.Height(), 11);
}

// The paper a run prints on when the setup keeps the printer's: the printer's (A4 here),
// turned for a set orientation; a size of its own, or no printer, keeps the setup's.
TEST_F(PageSetupTest, FollowPrinterPaperTakesTheCurrentPrintersSheet)
{
    struct TCase {
        const char* Name;
        bool Printer;
        TQorPaperSize Size;
        TQorPaperOrientation Orientation;
        TQorUnits Units;
        double Width;
        double Height;
    };
    // A4 in inches, the sheet of the printer that Install600 installs in these cases.
    const double a4Width = 210 / 25.4;
    const double a4Height = 297 / 25.4;
    // With no printer, or with a size of its own, the setup keeps the 8.5 by 11 set below; only
    // the psUseCurrent rows with a printer follow the printer.
    const TCase cases[] = {
        {"no printer", false, psUseCurrent, poUseCurrent, unitInches, 8.5, 11},
        {"the printer's paper", true, psUseCurrent, poUseCurrent, unitInches, a4Width, a4Height},
        {"portrait", true, psUseCurrent, poPortrait, unitInches, a4Width, a4Height},
        {"landscape", true, psUseCurrent, poLandscape, unitInches, a4Height, a4Width},
        {"in millimetres", true, psUseCurrent, poUseCurrent, unitMiliMeters, 210, 297},
        {"a size of its own", true, psLetter, poUseCurrent, unitInches, 8.5, 11},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Printer)
            Install600();
        TQorPageSetup setup;
        if (c.Size != psUseCurrent)
            setup.SetSize(c.Size);
        if (c.Orientation != poUseCurrent)
            setup.SetOrientation(c.Orientation);
        // Sides are set before the unit, and with no page SetUnits does not convert them, so each
        // setup starts at 8.5 by 11 whatever its unit.
        setup.SetWidth(8.5);
        setup.SetHeight(11);
        setup.SetUnits(c.Units);
        setup.FollowPrinterPaper();
        EXPECT_NEAR(setup.Width(), c.Width, 1e-6);
        EXPECT_NEAR(setup.Height(), c.Height, 1e-6);
        // The size stays what it was; only width and height follow the printer.
        EXPECT_EQ(setup.Size(), c.Size);
    }
}

TEST_F(PageSetupTest, SetUnitsConvertsLengthsAndTheDensity)
{
    // SetUnits converts only when a page is set; a bare TComponent is enough.
    TComponent page(nullptr);
    TQorPageSetup setup;
    setup.SetPage(&page);
    setup.SetLeftMargin(1);
    // Letter in centimetres is 8.5 * 2.54 = 21.59 by 11 * 2.54 = 27.94, and the 1 inch left margin
    // becomes 2.54; the density drops to 300 / 2.54 ≈ 118.11 pixels per centimetre while
    // PixelsPerInch stays 300.
    setup.SetUnits(unitCentiMeters);
    EXPECT_NEAR(setup.Width(), 21.59, 1e-9);
    EXPECT_NEAR(setup.Height(), 27.94, 1e-9);
    EXPECT_NEAR(setup.LeftMargin(), 2.54, 1e-9);
    EXPECT_NEAR(setup.TopMargin(), 1.27, 1e-9);
    EXPECT_NEAR(setup.RightMargin(), 1.27, 1e-9);
    EXPECT_NEAR(setup.BottomMargin(), 1.27, 1e-9);
    EXPECT_NEAR(setup.PixelsPerUnit(), 118.11, 5e-3);
    EXPECT_EQ(setup.PixelsPerInch(), 300);
    // From centimetres to millimetres, lengths are multiplied by 10 and the density divided by 10,
    // to about 11.811.
    setup.SetUnits(unitMiliMeters);
    EXPECT_NEAR(setup.Width(), 215.9, 1e-9);
    EXPECT_NEAR(setup.PixelsPerUnit(), 11.811, 5e-4);
    EXPECT_EQ(setup.PixelsPerInch(), 300);
    setup.SetUnits(unitInches);
    EXPECT_NEAR(setup.Width(), 8.5, 1e-9);
    EXPECT_NEAR(setup.PixelsPerUnit(), 300, 1e-9);
}

TEST_F(PageSetupTest, PixelsPerInchRoundsHalvesToEven)
{
    // Halves go to the even neighbour, 300.5 to 300 and 301.5 to 302; NaN and densities far
    // outside the int range give 0.
    const std::pair<double, int> cases[]
        = {{300.5, 300}, {301.5, 302}, {299.4, 299}, {std::nan(""), 0}, {1e300, 0}, {-1e300, 0}};
    for (const auto& [density, pixels] : cases) {
        SCOPED_TRACE(density);
        TQorPageSetup setup;
        setup.SetPixelsPerUnit(density);
        EXPECT_EQ(setup.PixelsPerInch(), pixels);
    }
}

TEST_F(PageSetupTest, SetUnitsWithoutAPageOnlyChangesTheUnit)
{
    // With no page only the unit changes, and the inch values stay as they were.
    TQorPageSetup alone;
    alone.SetUnits(unitCentiMeters);
    EXPECT_EQ(alone.Units(), unitCentiMeters);
    EXPECT_DOUBLE_EQ(alone.Width(), 8.5);
    EXPECT_DOUBLE_EQ(alone.LeftMargin(), 0.5);
    EXPECT_DOUBLE_EQ(alone.PixelsPerUnit(), 300);
}

TEST_F(PageSetupTest, CopiesRunFromZeroTo9999)
{
    TQorPageSetup setup;
    setup.SetCopies(0);
    EXPECT_EQ(setup.Copies(), 0);
    setup.SetCopies(QorMaxCopies);
    EXPECT_EQ(setup.Copies(), 9999);
    // Out-of-range values throw EPropertyError naming the value, and the copies stay at the last
    // accepted 9999.
    for (int bad : {-1, 10000}) {
        SCOPED_TRACE(bad);
        try {
            setup.SetCopies(bad);
            ADD_FAILURE() << "accepted";
        } catch (const EPropertyError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Value %1 out of range").arg(bad));
        }
        EXPECT_EQ(setup.Copies(), 9999);
    }
}

TEST_F(PageSetupTest, AssignCopiesTheChosenValuesAfterThePrinterSetup)
{
    // The source has a page, which Assign passes on; the target has none of its own.
    TComponent sourcePage(nullptr);
    TQorPageSetup source;
    source.SetPage(&sourcePage);
    // The printer setup's paper, length and duplex are set first and must arrive in the target's
    // printer setup.
    source.KemPrinterSetup()->SetPaperSize(DMPAPER_LEGAL);
    source.KemPrinterSetup()->SetLength(14);
    source.KemPrinterSetup()->SetDuplex(2);
    source.SetOrientation(poLandscape);
    source.SetSize(psA4);
    source.SetWidth(9); // after the size: the copy must not take A4's width from the table
    source.SetSource(psOverride);
    source.SetSourceNum(20);
    source.SetCopies(3);
    source.SetDuplex(pdDuplexShortEdge);
    source.SetPrintQuality(pqDraft);
    source.SetColor(false);
    source.SetPixelsPerUnit(150);
    source.SetLeftMargin(0.25);
    source.SetTopMargin(0.75);
    source.SetBottomMargin(1);
    source.SetRightMargin(1.25);
    source.SetRangeStart(2);
    source.SetRangeEnd(5);
    source.SetDestination(destFile);
    source.SetCollatedCopies(false);
    source.SetDirectPrinter(true);
    source.SetFormName(QStringLiteral("Form A"));
    source.SetTrueTypeOption(ttSubDev);
    source.SetAdjustMargin(false);
    source.SetTextDriverCompatibility(true);
    source.SetPreviewStream(psMemory);
    source.PreviewSettings()->SetModalPreview(mpModal);
    source.PreviewSettings()->SetZoom(kz50);

    TQorPageSetup target;
    // Assign copies the printer setup and then the chosen values, so the size of A4 does not
    // overwrite the width of 9 set after it.
    target.Assign(&source);
    EXPECT_EQ(target.KemPrinterSetup()->PaperSize(), DMPAPER_LEGAL);
    EXPECT_EQ(target.KemPrinterSetup()->Duplex(), 2);
    EXPECT_EQ(target.Orientation(), poLandscape);
    EXPECT_EQ(target.Size(), psA4);
    EXPECT_DOUBLE_EQ(target.Width(), 9);
    EXPECT_DOUBLE_EQ(target.Height(), source.Height());
    EXPECT_EQ(target.Source(), psOverride);
    EXPECT_EQ(target.Copies(), 3);
    EXPECT_EQ(target.Duplex(), pdDuplexShortEdge);
    EXPECT_EQ(target.PrintQuality(), pqDraft);
    EXPECT_FALSE(target.Color());
    EXPECT_DOUBLE_EQ(target.PixelsPerUnit(), 150);
    EXPECT_DOUBLE_EQ(target.LeftMargin(), 0.25);
    EXPECT_DOUBLE_EQ(target.TopMargin(), 0.75);
    EXPECT_DOUBLE_EQ(target.BottomMargin(), 1);
    EXPECT_DOUBLE_EQ(target.RightMargin(), 1.25);
    EXPECT_EQ(target.RangeStart(), 2);
    EXPECT_EQ(target.RangeEnd(), 5);
    EXPECT_EQ(target.Destination(), destFile);
    EXPECT_FALSE(target.CollatedCopies());
    EXPECT_TRUE(target.DirectPrinter());
    EXPECT_EQ(target.FormName(), QStringLiteral("Form A"));
    EXPECT_EQ(target.PreviewSettings()->ModalPreview(), mpModal);
    EXPECT_EQ(target.Page(), &sourcePage);
    // Not copied.
    EXPECT_EQ(target.SourceNum(), 0);
    EXPECT_EQ(target.TrueTypeOption(), ttUseCurrent);
    EXPECT_TRUE(target.AdjustMargin());
    EXPECT_FALSE(target.TextDriverCompatibility());
    EXPECT_EQ(target.PreviewStream(), psFile);
    EXPECT_EQ(target.PreviewSettings()->Zoom(), kz100);
}

// A run switches the page setup to inches and restores it from a copy afterwards.
TEST_F(PageSetupTest, AssignBetweenUnitsKeepsTheSourcesValues)
{
    // The saved copy has no page, so copying into it and back must carry the centimetre values as
    // they are rather than converting them.
    TComponent page(nullptr);
    TQorPageSetup setup;
    setup.SetPage(&page);
    setup.SetUnits(unitCentiMeters);
    TQorPageSetup saved;
    saved.Assign(&setup);
    setup.SetUnits(unitInches);
    EXPECT_NEAR(setup.Width(), 8.5, 1e-9);
    // Assign brings back the unit together with the centimetre lengths and density, so they are
    // not converted a second time.
    setup.Assign(&saved);
    EXPECT_EQ(setup.Units(), unitCentiMeters);
    EXPECT_NEAR(setup.Width(), 21.59, 1e-9);
    EXPECT_NEAR(setup.Height(), 27.94, 1e-9);
    EXPECT_NEAR(setup.LeftMargin(), 1.27, 1e-9);
    EXPECT_NEAR(setup.PixelsPerUnit(), 300 / 2.54, 1e-9);
}

TEST_F(PageSetupTest, AssignFromAnotherClassRaises)
{
    TQorPageSetup setup;
    TQorPreviewSettings settings;
    // Assign raises EConvertError between the setup and its preview settings in either direction.
    EXPECT_THROW(setup.Assign(&settings), EConvertError);
    EXPECT_THROW(settings.Assign(&setup), EConvertError);
}

TEST_F(PageSetupTest, PreviewSettingsAssignLeavesTheZoom)
{
    TQorPreviewSettings source;
    source.SetModalPreview(mpNonModal);
    source.SetPreviewOwner(TQorPreviewOwner::poAppOwned);
    source.SetFormStyle(pfsStayOnTop);
    source.SetWindowState(wsNormal);
    source.SetZoom(kz200);
    TQorPreviewSettings target;
    // The target's kz25 must survive Assign, while the other four settings take the source's.
    target.SetZoom(kz25);
    target.Assign(&source);
    EXPECT_EQ(target.ModalPreview(), mpNonModal);
    EXPECT_EQ(target.PreviewOwner(), TQorPreviewOwner::poAppOwned);
    EXPECT_EQ(target.FormStyle(), pfsStayOnTop);
    EXPECT_EQ(target.WindowState(), wsNormal);
    EXPECT_EQ(target.Zoom(), kz25);
}

} // namespace
