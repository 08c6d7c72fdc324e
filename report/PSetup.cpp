// A page's setup: paper, margins, destination, copies and preview settings.
#include "report/PSetup_p.h"

#include "output/KemSetup.h"
#include "output/KemUtilPaper.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Controls.h"
#include "platform/rtl/Exceptions.h"
#include "report/QorRep.h"

#include <cmath>
#include <limits>
#include <utility>

// Holds a page's paper size, orientation, margins, units and print options; TQorPreviewSettings
// holds the preview window's settings. Most setters go through Change, which stores a value that
// differs and calls PageRefresh to rearrange and repaint the design page. Lengths are kept in the
// current unit: SetUnits converts them, while SetSize and SetOrientation fill width and height
// from the paper table or from the printer setup. DefineProperties streams the margins so that
// only those that differ from the default are written, and it skips an old pixel-density value.
KEM_ENUM_INFO(TQorUnits, unitInches, unitMiliMeters, unitCentiMeters)

namespace {

// A margin equal to this value is left out when streaming.
constexpr double DefaultMargin = 0.5;

// The last size whose width and height the size table of SetSize gives.
constexpr TQorPaperSize LastTableSize = psESheet;

// psCustom is excluded explicitly, whatever its place in the enum, because it has no table entry.
bool InSizeTable(TQorPaperSize size) { return size != psCustom && size <= LastTableSize; }

} // namespace

KEM_CLASS_IMPL(TQorPreviewSettings)
{
    p.Enum("ModalPreview", &TQorPreviewSettings::ModalPreview, &TQorPreviewSettings::SetModalPreview)
        .Default(mpDefault);
    p.Enum("PreviewOwner", &TQorPreviewSettings::PreviewOwner, &TQorPreviewSettings::SetPreviewOwner)
        .Default(TQorPreviewOwner::poDefault);
    p.Enum("FormStyle", &TQorPreviewSettings::FormStyle, &TQorPreviewSettings::SetFormStyle).Default(pfsDefault);
    p.Enum("WindowState", &TQorPreviewSettings::WindowState, &TQorPreviewSettings::SetWindowState).Default(wsMaximized);
    p.Enum("Zoom", &TQorPreviewSettings::Zoom, &TQorPreviewSettings::SetZoom).Default(kz100);
}

void TQorPreviewSettings::Assign(const TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TQorPreviewSettings*>(source)) {
        FModalPreview = other->FModalPreview;
        FPreviewOwner = other->FPreviewOwner;
        FFormStyle = other->FFormStyle;
        FWindowState = other->FWindowState;
        return;
    }
    // A source of any other class is passed to the base Assign.
    inherited::Assign(source);
}

KEM_CLASS_IMPL(TQorPageSetup)
{
    using S = TQorPageSetup;
    p.Enum("Orientation", &S::Orientation, &S::SetOrientation).Default(TQorPaperOrientation::poUseCurrent);
    p.Enum("Size", &S::Size, &S::SetSize).Default(psUseCurrent);
    p.Enum("Source", &S::Source, &S::SetSource).Default(ppsUseCurrent);
    p.Integer("SourceNum", &S::SourceNum, &S::FSourceNum).Default(0);
    p.Enum("Duplex", &S::Duplex, &S::SetDuplex).Default(pdUseCurrent);
    p.Integer("Copies", &S::Copies, &S::SetCopies).Default(1);
    // Always written: a new page setup holds a paper of its own, so 0 is no default.
    p.Float("Height", &S::Height, &S::SetHeight);
    p.Float("Width", &S::Width, &S::SetWidth);
    p.Enum("PrintQuality", &S::PrintQuality, &S::FPrintQuality).Default(pqUseCurrent);
    p.Enum("TrueTypeOption", &S::TrueTypeOption, &S::SetTrueTypeOption).Default(ttUseCurrent);
    // The margins travel as defined values, left out when 0.5.
    p.Float("LeftMargin", &S::LeftMargin, &S::SetLeftMargin).Stored(false);
    p.Float("RightMargin", &S::RightMargin, &S::SetRightMargin).Stored(false);
    p.Float("TopMargin", &S::TopMargin, &S::SetTopMargin).Stored(false);
    p.Float("BottomMargin", &S::BottomMargin, &S::SetBottomMargin).Stored(false);
    p.Boolean("Color", &S::Color, &S::SetColor).Default(true);
    p.Enum("Units", &S::Units, &S::SetUnits).Default(unitInches);
    p.Integer("RangeStart", &S::RangeStart, &S::SetRangeStart).Default(0);
    p.Integer("RangeEnd", &S::RangeEnd, &S::SetRangeEnd).Default(0);
    p.Enum("Destination", &S::Destination, &S::FDestination).Default(destScreen);
    p.Boolean("AdjustMargin", &S::AdjustMargin, &S::FAdjustMargin).Default(true);
    p.Object("PreviewSettings", &S::PreviewSettings);
    p.Boolean("TextDriverCompatibility", &S::TextDriverCompatibility, &S::FTextDriverCompatibility).Default(false);
    p.Boolean("DirectPrinter", &S::DirectPrinter, &S::FDirectPrinter).Default(false);
    p.Boolean("CollatedCopies", &S::CollatedCopies, &S::FCollatedCopies).Default(true);
    p.String("FormName", &S::FormName, &S::FFormName).Default("");
}

TQorPageSetup::TQorPageSetup()
    : FUM(std::make_unique<TQorUnitMaster>()),
      FPreviewSettings(std::make_unique<TQorPreviewSettings>()),
      FKemPrinterSetup(std::make_unique<TKemPrinterSetup>())
{
    // The printer setup is filled at once, because SetOrientation reads its length, width and
    // orientation.
    FKemPrinterSetup->GetData();
}

TQorPageSetup::~TQorPageSetup() = default;

void TQorPageSetup::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TQorPageSetup*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Assigning a setup to itself changes nothing.
    if (other == this)
        return;
    // The unit comes first and without conversion: the values below arrive in the source's
    // unit, and the printable area that the printer setup gives is measured in it.
    FUnits = other->FUnits;
    // The printer setup comes before the orientation, because SetOrientation measures from the
    // printer's paper.
    SetKemPrinterSetup(other->KemPrinterSetup());
    // Orientation comes before size, because SetSize swaps the table's width and height for
    // landscape. The Height and Width set afterwards then override both.
    SetOrientation(other->FOrientation);
    SetSize(other->FSize);
    SetSource(other->FSource);
    SetCopies(other->FCopies);
    SetDuplex(other->FDuplex);
    SetHeight(other->FHeight);
    SetWidth(other->FWidth);
    FPrintQuality = other->FPrintQuality;
    SetColor(other->FColor);
    SetPixelsPerUnit(other->FPixelsPerUnit);
    SetLeftMargin(other->FLeftMargin);
    SetTopMargin(other->FTopMargin);
    SetBottomMargin(other->FBottomMargin);
    SetRightMargin(other->FRightMargin);
    SetRangeStart(other->FRangeStart);
    SetRangeEnd(other->FRangeEnd);
    FDestination = other->FDestination;
    FCollatedCopies = other->FCollatedCopies;
    FDirectPrinter = other->FDirectPrinter;
    FFormName = other->FFormName;
    FPreviewSettings->Assign(other->PreviewSettings());
    // FPage is copied last, so the refreshes during Assign still go to this setup's old page.
    FPage = other->FPage;
}

void TQorPageSetup::DefineProperties(TFiler& filer)
{
    // Each margin gets a reader and a writer bound to its field, and it is written only when it is
    // not DefaultMargin.
    auto margin = [&filer](const QString& name, double& field) {
        filer.DefineProperty(
            name, [&field](TReader& reader) { field = reader.ReadFloat(); },
            [&field](TWriter& writer) { writer.WriteFloat(field); },
            // A margin that is not a number is written as well.
            !(field == DefaultMargin));
    };
    margin(QStringLiteral("LeftMargin"), FLeftMargin);
    margin(QStringLiteral("RightMargin"), FRightMargin);
    margin(QStringLiteral("TopMargin"), FTopMargin);
    margin(QStringLiteral("BottomMargin"), FBottomMargin);
    // Written by earlier versions; the value now comes from the printer.
    filer.DefineProperty(
        QStringLiteral("PixelsPerUnit"), [](TReader& reader) { reader.ReadFloat(); }, nullptr, false);
    inherited::DefineProperties(filer);
}

bool TQorPageSetup::PageReading() const
{
    // FPage must be set; each caller checks it first.
    const TComponentState state = FPage->ComponentState();
    return state.Contains(csReading) || state.Contains(csLoading);
}

void TQorPageSetup::PageRefresh()
{
    // Only a designing page that is not being read is refreshed.
    if (!FPage || !FPage->ComponentState().Contains(csDesigning) || PageReading())
        return;
    auto* page = dynamic_cast<TQorPage*>(FPage);
    if (!page) {
        // An owner that is not a TQorPage is only repainted.
        if (auto* control = dynamic_cast<TControl*>(FPage))
            control->Repaint();
        return;
    }
    TQorReport* report = page->Report();
    if (report)
        report->PositionButtons();
    page->ArrangeBands();
    page->Repaint();
    if (report && report->RepDesign())
        report->RepDesign()->RulerInvalid();
    if (page->Bands())
        for (TQorBand* band : *page->Bands())
            band->Repaint();
}

template <typename T>
void TQorPageSetup::Change(T& field, T value)
{
    // Equal values do nothing and repaint nothing. A NaN never compares equal, so setting NaN
    // stores it and refreshes every time.
    if (field == value)
        return;
    field = value;
    PageRefresh();
}

void TQorPageSetup::SetOrientation(TQorPaperOrientation value)
{
    if (FOrientation == value)
        return;
    // A custom size keeps its own width and height. Any other size starts from the printer's
    // paper, converted into the current unit.
    if (FSize != psCustom) {
        FHeight = FUM->InTo(FKemPrinterSetup->Length(), FUnits);
        FWidth = FUM->InTo(FKemPrinterSetup->Width(), FUnits);
        const bool printerLandscape = FKemPrinterSetup->Orientation() == 2;
        // The dimensions swap when the requested landscape differs from the printer's. For
        // example, a portrait printer with 8.5 x 11 paper and poLandscape gives width 11 and
        // height 8.5. poUseCurrent keeps the printer's order.
        if (value != TQorPaperOrientation::poUseCurrent
            && (value == TQorPaperOrientation::poLandscape) != printerLandscape)
            std::swap(FHeight, FWidth);
    }
    FOrientation = value;
    PageRefresh();
}

void TQorPageSetup::SetSize(TQorPaperSize value)
{
    if (FSize == value)
        return;
    FSize = value;
    // Sizes from the table fill width and height. psCustom and sizes past the table keep the
    // current values.
    if (InSizeTable(value)) {
        double width = 0;
        double height = 0;
        // The inch table serves inches directly; the other units come from the millimetre table
        // through MMTo.
        if (FUnits == unitInches) {
            KemPaperSizeInch(1, QorPaperCode(value), width, height);
        } else {
            KemPaperSizeMM(1, QorPaperCode(value), width, height);
            width = FUM->MMTo(width, FUnits);
            height = FUM->MMTo(height, FUnits);
        }
        // Only poLandscape swaps; poUseCurrent keeps the table's order.
        if (FOrientation == TQorPaperOrientation::poLandscape)
            std::swap(width, height);
        FWidth = width;
        FHeight = height;
    }
    FStoreHW = value == psCustom;
    // At design time the page then shows the printer's paper, as it prints.
    if (value == psUseCurrent && FPage && FPage->ComponentState().Contains(csDesigning) && !PageReading())
        FollowPrinterPaper();
    PageRefresh();
}

void TQorPageSetup::SetSource(TQorPaperSource value) { Change(FSource, value); }

void TQorPageSetup::SetDuplex(TQorPaperDuplex value) { Change(FDuplex, value); }

void TQorPageSetup::SetCopies(TQorPaperCopies value)
{
    // The allowed range is 0 to QorMaxCopies inclusive. A value outside it raises before anything
    // changes.
    if (value < 0 || value > QorMaxCopies)
        throw EPropertyError(QStringLiteral("Value %1 out of range").arg(value));
    Change(FCopies, value);
}

void TQorPageSetup::SetHeight(double value) { Change(FHeight, value); }

void TQorPageSetup::SetWidth(double value) { Change(FWidth, value); }

void TQorPageSetup::SetPixelsPerUnit(double value) { Change(FPixelsPerUnit, value); }

void TQorPageSetup::SetPrintQuality(TQorPrintQuality value) { Change(FPrintQuality, value); }

void TQorPageSetup::SetLeftMargin(double value) { Change(FLeftMargin, value); }

void TQorPageSetup::SetTopMargin(double value) { Change(FTopMargin, value); }

void TQorPageSetup::SetBottomMargin(double value) { Change(FBottomMargin, value); }

void TQorPageSetup::SetRightMargin(double value) { Change(FRightMargin, value); }

// Color and TrueTypeOption are stored without a page refresh.
void TQorPageSetup::SetColor(bool value) { FColor = value; }

void TQorPageSetup::SetTrueTypeOption(TQorTrueTypeOption value) { FTrueTypeOption = value; }

void TQorPageSetup::SetUnits(TQorUnits value)
{
    if (FUnits == value)
        return;
    // Without a page, or while the page is being read, the lengths are kept as they are and only
    // the unit changes.
    if (FPage && !PageReading()) {
        for (double* length : {&FWidth, &FHeight, &FLeftMargin, &FTopMargin, &FBottomMargin, &FRightMargin, &FLeftPrint,
                 &FTopPrint, &FBottomPrint, &FRightPrint})
            *length = TQorUnitMaster::UnitToUnit(*length, FUnits, value);
        // A density: pixels per old unit times old units per new unit.
        FPixelsPerUnit *= TQorUnitMaster::UnitToUnit(1.0, value, FUnits);
    }
    FUnits = value;
    PageRefresh();
}

int TQorPageSetup::PixelsPerInch() const
{
    // Pixels per unit times units per inch: 3.78 pixels per millimetre times 25.4 gives 96.
    const double pixels = std::nearbyint(FPixelsPerUnit * TQorUnitMaster::UnitToUnit(1.0, unitInches, FUnits));
    // A density set to something no device has (not a number, beyond any int) has no answer.
    if (!(std::abs(pixels) <= double(std::numeric_limits<int>::max())))
        return 0;
    return int(pixels);
}

bool TQorPageSetup::AnyPrinters() const { return TKemPrinterSetup::PrinterCount() > 0; }
