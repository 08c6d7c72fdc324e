// A page's setup: exchanging settings with the current printer.
#include "report/PSetup_p.h"

#include "output/KemSetup.h"
#include "platform/printers/DeviceMode.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <utility>

// The page setup's side of the printer: its values to and from the device-mode codes that
// the printer setup holds.

namespace {

// One enumeration's device-mode codes; a code without a value reads as the fallback.
template <typename E, size_t N>
struct TCodeMap {
    // Value and code pairs searched in order, so when two pairs share a value or a code, the first
    // pair wins.
    std::pair<E, int> Pairs[N];

    // Returns 0 for a value without a pair, as for the UseCurrent values. Callers skip those
    // before asking.
    int Code(E value) const
    {
        for (const auto& [v, code] : Pairs)
            if (v == value)
                return code;
        return 0;
    }
    // An unlisted code gives fallback. This lets ReadFromKPS keep an unknown bin as psOverride.
    E Value(int code, E fallback) const
    {
        for (const auto& [v, c] : Pairs)
            if (c == code)
                return v;
        return fallback;
    }
};

// The array size N is the count of pairs given, so each table is sized by its own initializer.
template <typename E, typename... P>
TCodeMap(std::pair<E, int>, P...) -> TCodeMap<E, 1 + sizeof...(P)>;

using enum TQorPaperOrientation;

constexpr TCodeMap OrientationCodes{
    std::pair{poPortrait, int(DMORIENT_PORTRAIT)}, std::pair{poLandscape, int(DMORIENT_LANDSCAPE)}};

constexpr TCodeMap BinCodes{std::pair{psUpper, int(DMBIN_UPPER)}, std::pair{psLower, int(DMBIN_LOWER)},
    std::pair{psMiddle, int(DMBIN_MIDDLE)}, std::pair{psManual, int(DMBIN_MANUAL)},
    std::pair{psEnvelope, int(DMBIN_ENVELOPE)}, std::pair{psEnvelopeManual, int(DMBIN_ENVMANUAL)},
    std::pair{psAuto, int(DMBIN_AUTO)}, std::pair{psTractor, int(DMBIN_TRACTOR)},
    std::pair{psSmallFmt, int(DMBIN_SMALLFMT)}, std::pair{psLargeFmt, int(DMBIN_LARGEFMT)},
    std::pair{psLargeCapacity, int(DMBIN_LARGECAPACITY)}, std::pair{psCassette, int(DMBIN_CASSETTE)}};

constexpr TCodeMap DuplexCodes{std::pair{pdSimplex, int(DMDUP_SIMPLEX)},
    std::pair{pdDuplexLongEdge, int(DMDUP_VERTICAL)}, std::pair{pdDuplexShortEdge, int(DMDUP_HORIZONTAL)}};

// pqCustom is the only value with code 0. A device-mode quality of 0 therefore reads back as
// pqCustom, as does any unlisted code through ReadFromKPS's fallback.
constexpr TCodeMap QualityCodes{std::pair{pqHigh, int(DMRES_HIGH)}, std::pair{pqMedium, int(DMRES_MEDIUM)},
    std::pair{pqLow, int(DMRES_LOW)}, std::pair{pqDraft, int(DMRES_DRAFT)}, std::pair{pqCustom, 0}};

// Keyed by bool, so FColor picks its code directly. ReadFromKPS compares against DMCOLOR_COLOR
// instead, so any other code reads as monochrome.
constexpr TCodeMap ColorCodes{std::pair{false, int(DMCOLOR_MONOCHROME)}, std::pair{true, int(DMCOLOR_COLOR)}};

constexpr TCodeMap TrueTypeCodes{std::pair{ttBitmap, int(DMTT_BITMAP)}, std::pair{ttDownLoad, int(DMTT_DOWNLOAD)},
    std::pair{ttSubDev, int(DMTT_SUBDEV)}, std::pair{ttDownLoadOutline, int(DMTT_DOWNLOAD_OUTLINE)}};

// Sizes that follow each other with consecutive paper codes.
struct TPaperRun {
    TQorPaperSize First;
    TQorPaperSize Last;
    int FirstCode;
};

// Runs follow the enumeration's order and must not overlap in sizes or codes. psA4 lies four
// places after psLegal in the third run, so its code is 5 + 4 = 9. psUseCurrent lies in no run.
constexpr TPaperRun PaperRuns[] = {
    {psLetter, psLedger, 1},
    {psCustom, psCustom, DMPAPER_USER},
    {psLegal, psESheet, 5},
    {psENV_DL, psENV_INVITE, 27},
    {psLETTER_EXTRA, psA6, 50},
    {psLETTER_ROTATED, psA6_ROTATED, 75},
    {psB6_JIS, ps12X11, 88},
    {psP16K, psPENV_10, 93},
    {psPENV_1_ROTATED, psPENV_10_ROTATED, 109},
};

// psOverride names its bin by number; without a number it takes the automatic bin.
int BinCode(TQorPaperSource source, int sourceNum)
{
    // Every other source goes through BinCodes, where ppsUseCurrent has no pair and gives 0.
    if (source != psOverride)
        return BinCodes.Code(source);
    return sourceNum > 0 ? sourceNum : DMBIN_AUTO;
}

} // namespace

int QorPaperCode(TQorPaperSize size)
{
    // Adds the offset of size within its run to the run's first code. psUseCurrent is the only
    // size in no run, and it gives 0.
    for (const TPaperRun& run : PaperRuns)
        if (size >= run.First && size <= run.Last)
            return run.FirstCode + (size - run.First);
    return 0;
}

TQorPaperSize QorPaperSizeOf(int code)
{
    // A code within a run's Last - First + 1 codes gives the size at the same offset, so 9 gives
    // psA4.
    for (const TPaperRun& run : PaperRuns)
        if (code >= run.FirstCode && code <= run.FirstCode + (run.Last - run.First))
            return TQorPaperSize(run.First + (code - run.FirstCode));
    return psUseCurrent;
}

namespace {

// The longest side a device mode holds: 32767 tenths of a millimetre.
constexpr double MaxPaperInches = 32767 / 254.0;

// A custom paper side the printer setup can hold, which a page can be laid out on (more
// than 0), else EPropertyError naming it with the range in the page's units.
void CheckPaperSide(const char* name, double value, TQorUnitMaster& um, TQorUnits units)
{
    // The limit in the page's units, about 129 when Units are inches. The test is negated so that
    // a NaN side also fails.
    const double most = um.InTo(MaxPaperInches, units);
    if (!(value > 0 && value <= most))
        throw EPropertyError(QStringLiteral("PageSetup.%1 %2 is out of range (more than 0, up to %3)")
                                 .arg(QLatin1String(name))
                                 .arg(value)
                                 .arg(most));
}

} // namespace

void TQorPageSetup::WriteToKPS()
{
    TKemPrinterSetup& kps = *FKemPrinterSetup;
    const bool noPrinter = TKemPrinterSetup::PrinterCount() == 0;
    // Without a printer, psUseCurrent has nothing to follow. The field itself becomes psLetter and
    // stays so after the write.
    if (noPrinter && FSize == psUseCurrent)
        FSize = psLetter;
    // Each UseCurrent value, like Copies 0 or an empty form name, leaves the printer setup's own
    // value in place.
    if (FOrientation != poUseCurrent)
        kps.SetOrientation(OrientationCodes.Code(FOrientation));
    if (FSize != psUseCurrent) {
        kps.SetPaperSize(QorPaperCode(FSize));
        if (FSize != psCustom && noPrinter) {
            // No driver gives the paper its size: passing through 1 inch marks length and
            // width as chosen even when the printer setup already holds them.
            kps.SetLength(1.0);
            kps.SetWidth(1.0);
        }
        // Both sides are checked before either is written. A bad Width therefore throws with the
        // paper code already set but the sides not yet written.
        if (FSize == psCustom || noPrinter) {
            CheckPaperSide("Height", FHeight, *FUM, FUnits);
            CheckPaperSide("Width", FWidth, *FUM, FUnits);
            kps.SetLength(FUM->ToIn(FHeight, FUnits));
            kps.SetWidth(FUM->ToIn(FWidth, FUnits));
        }
    }
    if (FCopies != 0)
        kps.SetCopies(FCopies);
    if (FSource != ppsUseCurrent)
        kps.SetSource(BinCode(FSource, FSourceNum));
    if (FTrueTypeOption != ttUseCurrent)
        kps.SetTTOption(TrueTypeCodes.Code(FTrueTypeOption));
    // Collation and colour are written on every call, since they have no UseCurrent value.
    kps.SetCollatedCopies(FCollatedCopies);
    if (!FFormName.isEmpty())
        kps.SetFormName(FFormName);
    if (FPrintQuality != pqUseCurrent)
        kps.SetPrintQuality(QualityCodes.Code(FPrintQuality));
    kps.SetColor(ColorCodes.Code(FColor));
    if (FDuplex != pdUseCurrent)
        kps.SetDuplex(DuplexCodes.Code(FDuplex));
}

void TQorPageSetup::ReadFromKPS()
{
    const TKemPrinterSetup& kps = *FKemPrinterSetup;
    const bool anyPrinter = TKemPrinterSetup::PrinterCount() > 0;
    if (!anyPrinter && FSize == psUseCurrent)
        FSize = psLetter;
    // An orientation code other than portrait or landscape reads as poPortrait. poUseCurrent is
    // never replaced.
    if (FOrientation != poUseCurrent)
        FOrientation = OrientationCodes.Value(kps.Orientation(), poPortrait);
    if (FSize != psUseCurrent) {
        const TQorPaperSize size = QorPaperSizeOf(kps.PaperSize());
        if (size != psUseCurrent)
            FSize = size;
    }
    // Every size but psCustom, psUseCurrent included, takes its sides from the printer setup. Only
    // a custom paper keeps the page's own Height and Width.
    if (FSize != psCustom) {
        FHeight = FUM->InTo(kps.Length(), FUnits);
        FWidth = FUM->InTo(kps.Width(), FUnits);
    }
    if (FSource != ppsUseCurrent) {
        // A bin below 1 turns the source to ppsUseCurrent, so later writes and reads leave the bin
        // alone.
        if (kps.Source() < 1) {
            FSource = ppsUseCurrent;
        } else {
            // A bin without a value of its own is kept by its number.
            FSource = BinCodes.Value(kps.Source(), psOverride);
            if (FSource == psOverride)
                FSourceNum = kps.Source();
        }
    }
    if (FDuplex != pdUseCurrent)
        FDuplex = DuplexCodes.Value(kps.Duplex(), pdSimplex);
    if (FPrintQuality != pqUseCurrent)
        FPrintQuality = QualityCodes.Value(kps.PrintQuality(), pqCustom);
    if (anyPrinter) {
        // A device mode without a resolution leaves it to the device context.
        const int dpi = kps.YResolution() > 0 ? kps.YResolution() : TKemPrinterSetup::PixelsPerInchY();
        // Dots per inch over units per inch: with Units in inches and 600 dpi, this gives 600.
        // Without a printer, the old value stays.
        FPixelsPerUnit = dpi / FUM->InTo(1.0, FUnits);
    }
    FColor = kps.Color() == DMCOLOR_COLOR;
    // A count above 9999 becomes 9999 and a negative one becomes 0. After that, FCopies 0 makes
    // both writes and reads skip copies.
    if (FCopies != 0)
        FCopies = std::clamp(kps.Copies(), 0, QorMaxCopies);
    if (FTrueTypeOption != ttUseCurrent)
        FTrueTypeOption = TrueTypeCodes.Value(kps.TTOption(), ttDownLoad);
    FCollatedCopies = kps.CollatedCopies();
    FFormName = kps.FormName();
    FLeftPrint = FUM->InTo(kps.LeftPrintArea(), FUnits);
    FTopPrint = FUM->InTo(kps.TopPrintArea(), FUnits);
    FRightPrint = FUM->InTo(kps.RightPrintArea(), FUnits);
    FBottomPrint = FUM->InTo(kps.BottomPrintArea(), FUnits);
    // Margins below the printer's unprintable margins are raised to them through the setters.
    // Larger margins, and all margins of a custom paper, stay.
    if (FAdjustMargin && FSize != psCustom) {
        if (FLeftMargin < FLeftPrint)
            SetLeftMargin(FLeftPrint);
        if (FRightMargin < FRightPrint)
            SetRightMargin(FRightPrint);
        if (FTopMargin < FTopPrint)
            SetTopMargin(FTopPrint);
        if (FBottomMargin < FBottomPrint)
            SetBottomMargin(FBottomPrint);
    }
}

void TQorPageSetup::LoadSettings()
{
    // The fields go into the printer setup first, so SetData hands the printer the page's values
    // rather than the previous ones.
    WriteToKPS();
    FKemPrinterSetup->SetData();
}

void TQorPageSetup::CopySettings()
{
    FKemPrinterSetup->GetData();
    ReadFromKPS();
}

void TQorPageSetup::FollowPrinterPaper()
{
    // Only a page following the printer's paper, with a printer to ask, takes its size.
    if (FSize != psUseCurrent || TKemPrinterSetup::PrinterCount() == 0)
        return;
    // A separate printer setup is read, so the owned one and every other field stay as they are.
    TKemPrinterSetup current;
    current.GetData();
    double height = FUM->InTo(current.Length(), FUnits);
    double width = FUM->InTo(current.Width(), FUnits);
    // The sides swap when a fixed orientation differs from the printer's. A portrait Letter of 11
    // by 8.5 becomes 8.5 by 11 for poLandscape.
    if (FOrientation != poUseCurrent && (FOrientation == poLandscape) != (current.Orientation() == DMORIENT_LANDSCAPE))
        std::swap(height, width);
    if (height == FHeight && width == FWidth)
        return;
    FHeight = height;
    FWidth = width;
    PageRefresh();
}

void TQorPageSetup::SetKemPrinterSetup(const TKemPrinterSetup* setup)
{
    // ReadFromKPS follows the assignment, so the fields, including any margins it raises, match
    // the new printer setup.
    FKemPrinterSetup->Assign(setup);
    ReadFromKPS();
}

void TQorPageSetup::GetKemPrinterSetup(TKemPrinterSetup* setup) const { setup->Assign(FKemPrinterSetup.get()); }
