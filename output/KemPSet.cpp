// Printer settings and what the current printer can do.
#include "output/KemPSet.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/printers/DeviceCapabilities.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>

namespace {

// This pairs a driver code with a display name, for the lookups by code below.
struct TNamedCode {
    int Code;
    const char* Name;
};

// GetPaperName searches this table, and a code that is not listed yields "Letter".
constexpr TNamedCode PaperNames[] = {
    {1, "Letter"},
    {2, "LETTER SMALL"},
    {3, "TABLOID"},
    {4, "LEDGER"},
    {5, "Legal"},
    {6, "STATEMENT"},
    {7, "Executive"},
    {8, "A3"},
    {9, "A4"},
    {10, "A4 SMALL"},
    {11, "A5"},
    {12, "B4"},
    {13, "B5"},
    {14, "FOLIO"},
    {15, "QUARTO"},
    {16, "10 14"},
    {17, "11 17"},
    {18, "NOTE"},
    {19, "ENV 9"},
    {20, "ENV 10"},
    {21, "ENV 11"},
    {22, "ENV 12"},
    {23, "ENV 14"},
    {24, "C SHEET"},
    {25, "D SHEET"},
    {26, "E SHEET"},
    {27, "ENV_DL"},
    {28, "ENV_C5"},
    {29, "ENV_C3"},
    {30, "ENV_C4"},
    {31, "ENV_C6"},
    {32, "ENV_C65"},
    {33, "ENV_B4"},
    {34, "ENV_B5"},
    {35, "ENV_B6"},
    {36, "ENV_ITALY"},
    {37, "ENV_MONARCH"},
    {38, "ENV_PERSONAL"},
    {39, "FANFOLD_US"},
    {40, "FANFOLD_STD_GERMAN"},
    {41, "FANFOLD_LGL_GERMAN"},
    {42, "ISO_B4"},
    {43, "JAPANESE_POSTCARD"},
    {44, "9X11"},
    {45, "10X11"},
    {46, "15X11"},
    {47, "ENV_INVITE"},
    {50, "LETTER_EXTRA"},
    {51, "LEGAL_EXTRA"},
    {52, "TABLOID_EXTRA"},
    {53, "A4_EXTRA"},
    {54, "LETTER_TRANSVERSE"},
    {55, "A4_TRANSVERSE"},
    {56, "LETTER_EXTRA_TRANSVERSE"},
    {57, "A_PLUS"},
    {58, "B_PLUS"},
    {59, "LETTER_PLUS"},
    {60, "A4_PLUS"},
    {61, "A5_TRANSVERSE"},
    {62, "B5_TRANSVERSE"},
    {63, "A3_EXTRA"},
    {64, "A5_EXTRA"},
    {65, "B5_EXTRA"},
    {66, "A2"},
    {67, "A3_TRANSVERSE"},
    {68, "A3_EXTRA_TRANSVERSE"},
    {69, "DBL_JAPANESE_POSTCARD"},
    {70, "A6"},
    {75, "LETTER_ROTATED"},
    {76, "A3_ROTATED"},
    {77, "A4_ROTATED"},
    {78, "A5_ROTATED"},
    {79, "B4_JIS_ROTATED"},
    {80, "B5_JIS_ROTATED"},
    {81, "JAPANESE_POSTCARD_ROTATED"},
    {82, "DBL_JAPANESE_POSTCARD_ROTATED"},
    {83, "A6_ROTATED"},
    {88, "B6_JIS"},
    {89, "B6_JIS_ROTATED"},
    {90, "12X11"},
    {93, "P16K"},
    {94, "P32K"},
    {95, "P32KBIG"},
    {96, "PENV_1"},
    {97, "PENV_2"},
    {98, "PENV_3"},
    {99, "PENV_4"},
    {100, "PENV_5"},
    {101, "PENV_6"},
    {102, "PENV_7"},
    {103, "PENV_8"},
    {104, "PENV_9"},
    {105, "PENV_10"},
    {109, "PENV_1_ROTATED"},
    {110, "PENV_2_ROTATED"},
    {111, "PENV_3_ROTATED"},
    {112, "PENV_4_ROTATED"},
    {113, "PENV_5_ROTATED"},
    {114, "PENV_6_ROTATED"},
    {115, "PENV_7_ROTATED"},
    {116, "PENV_8_ROTATED"},
    {117, "PENV_9_ROTATED"},
    {118, "PENV_10_ROTATED"},
    {256, "Custom"},
};

// GetBinName searches this table, and an unlisted code yields "Override Bin #" and the number.
constexpr TNamedCode BinNames[] = {
    {1, "Upper"},
    {2, "Lower"},
    {3, "Middle"},
    {4, "Manual"},
    {5, "Envelope"},
    {6, "Envelope Manual"},
    {7, "Auto"},
    {8, "Tractor"},
    {9, "Small Format"},
    {10, "Large Format"},
    {11, "Large Capacity"},
    {14, "Cassette"},
    {15, "Form Source"},
};

// The driver's bin buffers hold this many bins; further bins are not listed.
constexpr int MaxBins = 256;
// Longest name the printer-name fields hold.
constexpr int MaxNameLength = 254;

// The device-mode field bit of each setting, by TKemPrintSettings ordinal.
constexpr std::array<uint32_t, KemPrintSettingCount> FieldBits = {
    DM_ORIENTATION,
    DM_PAPERSIZE,
    DM_PAPERLENGTH,
    DM_PAPERWIDTH,
    DM_SCALE,
    DM_COPIES,
    DM_DEFAULTSOURCE,
    DM_PRINTQUALITY,
    DM_COLOR,
    DM_DUPLEX,
    DM_YRESOLUTION,
    DM_TTOPTION,
    DM_COLLATE,
    DM_FORMNAME,
};

int16_t& FieldOf(TDeviceMode& mode, int index)
{
    // The cases follow the TKemPrintSettings ordinals in FieldBits. Any index not listed,
    // kpsCollate included, lands on dmCollate.
    switch (index) {
    case kpsOrientation: return mode.dmOrientation;
    case kpsPaperSize: return mode.dmPaperSize;
    case kpsPaperLength: return mode.dmPaperLength;
    case kpsPaperWidth: return mode.dmPaperWidth;
    case kpsScale: return mode.dmScale;
    case kpsCopies: return mode.dmCopies;
    case kpsDefaultSource: return mode.dmDefaultSource;
    case kpsPrintQuality: return mode.dmPrintQuality;
    case kpsColor: return mode.dmColor;
    case kpsDuplex: return mode.dmDuplex;
    case kpsYResolution: return mode.dmYResolution;
    case kpsTTOption: return mode.dmTTOption;
    default: return mode.dmCollate;
    }
}

// A fixed-width name from a driver: up to its terminator within the width.
QString FixedName(const QString& name, int width)
{
    // The text is cut to the width, then at the first terminator inside it. "Tray 1" followed by a
    // terminator and leftover bytes gives "Tray 1", and a name with no terminator is cut at the
    // width.
    const QString cut = name.left(width);
    const qsizetype end = cut.indexOf(QChar(u'\0'));
    return end < 0 ? cut : cut.left(end);
}

QString CurrentPrinterName()
{
    const TPrinter& printer = Printer();
    // An index of -1, meaning no printer is selected, gives an empty name.
    return printer.PrinterIndex() >= 0 ? printer.Printers().at(printer.PrinterIndex()) : QString();
}

std::vector<std::unique_ptr<TKemPrinterInfo>>& PrinterInfoCache()
{
    // This holds one entry per printer name, built on the first lookup. Entries are only added
    // here.
    static std::vector<std::unique_ptr<TKemPrinterInfo>> cache;
    return cache;
}

// This is set while the constructor fills the cache. A TKemPrinterInfo built meanwhile, such as
// the fresh entry or the one GetValues makes, skips the cache and stays blank, so the constructor
// does not recurse.
bool PrinterInfoLoading = false;

// Holds the device mode of a printer information until the scope ends.
class TDeviceModeLock {
public:
    // The device mode is taken in the constructor and released in the destructor, so it is
    // released even when the guarded code throws.
    TDeviceModeLock(TKemPrinterInfo& info, bool reset) : FInfo(info) { FInfo.GetDeviceMode(reset); }
    ~TDeviceModeLock() { FInfo.ReleaseDeviceMode(); }
    TDeviceModeLock(const TDeviceModeLock&) = delete;
    TDeviceModeLock& operator=(const TDeviceModeLock&) = delete;

private:
    TKemPrinterInfo& FInfo;
};

} // namespace

KEM_CLASS_IMPL(TKemPrinterInfo) {}
KEM_CLASS_IMPL(TKemPrinterSettings) {}

int KemGetPrinterCount() { return int(Printer().Printers().size()); }

// The result is constant, so in SetValues the form name is written whenever the settings' own form
// name is set.
TKemWinVersion KemWinVersion()
{
    // The platform is a multi-user system of the kind the NT family stands for: printer
    // forms are selected by name there.
    return kwvWinNT;
}

void KemResetPrinter()
{
    TPrinter& printer = Printer();
    // Nothing happens with no printers or while a document is printing.
    if (KemGetPrinterCount() <= 0 || printer.Printing())
        return;
    const int index = printer.PrinterIndex();
    try {
        // Going to -1 and back to the same index makes the printer object select it afresh. If -1
        // is refused, the old index is restored, and it is set again either way. The same device,
        // driver and port are then applied with no device mode.
        printer.SetPrinterIndex(-1);
    } catch (const Exception&) {
        printer.SetPrinterIndex(index);
    }
    printer.SetPrinterIndex(index);
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    printer.SetPrinter(device, driver, port, nullptr);
}

TKemPrinterInfo::TKemPrinterInfo() : FPrinterSettings(std::make_unique<TKemPrinterSettings>())
{
    if (PrinterInfoLoading)
        return;
    PrinterInfoLoading = true;
    // The flag is cleared even when Update or GetValues throws.
    const auto loaded = qScopeGuard([] { PrinterInfoLoading = false; });
    const QString name = CurrentPrinterName();
    // Only a printer not yet cached makes the driver calls. Its settings are read from the device
    // mode once, and later objects for that printer copy the cached entry.
    auto& cache = PrinterInfoCache();
    auto found
        = std::find_if(cache.begin(), cache.end(), [&](const auto& entry) { return entry->FPrinterName == name; });
    const TKemPrinterInfo* entry = found != cache.end() ? found->get() : nullptr;
    if (!entry) {
        auto fresh = std::make_unique<TKemPrinterInfo>();
        fresh->Update();
        entry = fresh.get();
        cache.push_back(std::move(fresh));
        entry->PrinterSettings().GetValues();
    }
    Assign(entry);
}

TKemPrinterInfo::~TKemPrinterInfo() = default;

void TKemPrinterInfo::Assign(const TObject* source)
{
    const auto* other = dynamic_cast<const TKemPrinterInfo*>(source);
    // Other types and self-assignment are ignored. Device-mode pointers and names are not copied,
    // only capability lists, the printer name and settings.
    if (!other || other == this)
        return;
    FBinList = other->FBinList;
    FCopies = other->FCopies;
    FDuplex = other->FDuplex;
    FResolutions = other->FResolutions;
    FPaperList = other->FPaperList;
    FPrinterName = other->FPrinterName;
    FTrueType = other->FTrueType;
    FPrinterSettings->Assign(other->FPrinterSettings.get());
}

void TKemPrinterInfo::GetPrinter(bool reset)
{
    if (reset)
        KemResetPrinter();
    TPrinter& printer = Printer();
    printer.Handle();
    QString device, driver, port;
    printer.GetPrinter(device, driver, port, DevHandle);
    // With no device mode, the same printer index is selected again and the query is repeated
    // once.
    if (!DevHandle) {
        printer.SetPrinterIndex(printer.PrinterIndex());
        printer.GetPrinter(device, driver, port, DevHandle);
    }
    if (DevHandle)
        Handle = printer.Handle();
    // Names longer than MaxNameLength are cut.
    Device = device.left(MaxNameLength);
    Driver = driver.left(MaxNameLength);
    Port = port.left(MaxNameLength);
}

void TKemPrinterInfo::GetDeviceMode(bool reset)
{
    // This does nothing while a mode is already held or when there are no printers. The mode is
    // the same pointer as DevHandle.
    if (DeviceMode || KemGetPrinterCount() <= 0)
        return;
    GetPrinter(reset);
    if (DevHandle)
        DeviceMode = DevHandle;
}

void TKemPrinterInfo::ReleaseDeviceMode()
{
    if (!DeviceMode)
        return;
    // Only the three pointers are cleared, and nothing is freed here.
    DeviceMode = nullptr;
    Handle = nullptr;
    DevHandle = nullptr;
}

void TKemPrinterInfo::Update()
{
    TDeviceModeLock lock(*this, false);
    // Without a device mode, the capability lists and name stay as they were.
    if (!DeviceMode)
        return;
    SetCopies();
    FillBinList();
    SetDuplex();
    SetResolutions();
    SetPapers();
    FPrinterName = CurrentPrinterName();
}

void TKemPrinterInfo::SetCopies() { FCopies = DeviceCapabilities(Device, DC_COPIES); }

void TKemPrinterInfo::FillBinList()
{
    FBinList.clear();
    const int count = DeviceCapabilities(Device, DC_BINS);
    if (count <= 0)
        return;
    TCapabilityOutput codes, names;
    DeviceCapabilities(Device, DC_BINS, &codes);
    DeviceCapabilities(Device, DC_BINNAMES, &names);
    // The list length is the smallest of the driver's count, MaxBins and the two lists returned.
    // With count 5, 5 codes and 4 names, 4 bins are listed.
    const int n = std::min({count, MaxBins, int(codes.Words.size()), int(names.Names.size())});
    for (int i = 0; i < n; ++i)
        FBinList.push_back({FixedName(names.Names[i], CCHBINNAME), codes.Words[size_t(i)]});
}

void TKemPrinterInfo::SetDuplex() { FDuplex = DeviceCapabilities(Device, DC_DUPLEX) == 1; }

void TKemPrinterInfo::SetResolutions()
{
    FResolutions.clear();
    TCapabilityOutput out;
    const int count = DeviceCapabilities(Device, DC_ENUMRESOLUTIONS, &out);
    // A negative count from the driver gives no resolutions.
    const int n = std::min(count, int(out.Resolutions.size()));
    for (int i = 0; i < n; ++i)
        FResolutions.push_back({out.Resolutions[size_t(i)].X, out.Resolutions[size_t(i)].Y});
}

void TKemPrinterInfo::SetPapers()
{
    FPaperList.clear();
    const int count = DeviceCapabilities(Device, DC_PAPERNAMES);
    if (count < 1)
        return;
    TCapabilityOutput names, codes, sizes;
    DeviceCapabilities(Device, DC_PAPERNAMES, &names);
    DeviceCapabilities(Device, DC_PAPERS, &codes);
    DeviceCapabilities(Device, DC_PAPERSIZE, &sizes);
    // Names, codes and sizes are parallel lists matched by index, cut to the shortest. Sizes come
    // as the driver reports them for DC_PAPERSIZE, in tenths of a millimetre.
    const int n = std::min({count, int(names.Names.size()), int(codes.Words.size()), int(sizes.Points.size())});
    for (int i = 0; i < n; ++i)
        FPaperList.push_back(
            {FixedName(names.Names[i], CCHPAPERNAME), codes.Words[size_t(i)], sizes.Points[size_t(i)]});
}

const TKemPaper* TKemPrinterInfo::GetPaperByNum(int number) const
{
    for (const TKemPaper& paper : FPaperList)
        if (paper.PaperNum == number)
            return &paper;
    return nullptr;
}

const TKemPaper* TKemPrinterInfo::GetPaperByName(const QString& name) const
{
    // The match is exact but ignores case, and the first match wins.
    const QString upper = name.toUpper();
    for (const TKemPaper& paper : FPaperList)
        if (paper.PaperName.toUpper() == upper)
            return &paper;
    return nullptr;
}

const TKemPaper* TKemPrinterInfo::FindPaperByName(const QString& name) const
{
    // This matches by words, so "A4" finds "A4 SMALL" if that comes first.
    for (const TKemPaper& paper : FPaperList)
        if (CompareStrings(name, paper.PaperName))
            return &paper;
    return nullptr;
}

QString TKemPrinterInfo::GetPaperName(int number)
{
    for (const TNamedCode& paper : PaperNames)
        if (paper.Code == number)
            return QString::fromLatin1(paper.Name);
    return QStringLiteral("Letter");
}

const TKemResolution* TKemPrinterInfo::GetResolution(int x, int y) const
{
    if (FResolutions.empty())
        return nullptr;
    // This starts from the first entry and keeps the last later entry meeting both minimums. For a
    // list of 300, 600 and 1200 and a request of 600 by 600, the 1200 entry is returned. The first
    // entry is returned when no later one qualifies.
    const TKemResolution* taken = &FResolutions.front();
    for (size_t i = 1; i < FResolutions.size(); ++i)
        if (FResolutions[i].HorzRes >= x && FResolutions[i].VertRes >= y)
            taken = &FResolutions[i];
    return taken;
}

QString TKemPrinterInfo::GetBinName(int number)
{
    for (const TNamedCode& bin : BinNames)
        if (bin.Code == number)
            return QString::fromLatin1(bin.Name);
    return QStringLiteral("Override Bin #") + QString::number(number);
}

const TKemBinInfo* TKemPrinterInfo::GetBinByNum(int number) const
{
    for (const TKemBinInfo& bin : FBinList)
        if (bin.binNumber == number)
            return &bin;
    return nullptr;
}

const TKemBinInfo* TKemPrinterInfo::FindBinByNum(int number) const
{
    if (const TKemBinInfo* bin = GetBinByNum(number))
        return bin;
    // If no code matches, the table name's words are matched against the driver's names. Code 4
    // gives "Manual", which would match a driver bin "Manual Feed".
    return FindBinByName(GetBinName(number));
}

const TKemBinInfo* TKemPrinterInfo::FindBinByName(const QString& name) const
{
    for (const TKemBinInfo& bin : FBinList)
        if (CompareStrings(name, bin.binName))
            return &bin;
    return nullptr;
}

bool TKemPrinterInfo::CompareStrings(const QString& a, const QString& b)
{
    // Every blank-separated word of a must occur, ignoring case, somewhere in b, in any order.
    // "Envelope Manual" matches "Manual Envelope Feed". An empty a, or a doubled blank that makes
    // an empty word, gives false.
    QString rest = a.toUpper();
    const QString target = b.toUpper();
    if (rest.isEmpty())
        return false;
    while (!rest.isEmpty()) {
        const qsizetype blank = rest.indexOf(u' ');
        const QString word = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
        if (word.isEmpty() || !target.contains(word))
            return false;
    }
    return true;
}

bool TKemPrinterInfo::PrinterChanged() const
{
    // This is false with no printers at all.
    return KemGetPrinterCount() > 0 && CurrentPrinterName() != FPrinterName;
}

TKemPrinterSettings::TKemPrinterSettings() = default;

void TKemPrinterSettings::Assign(const TObject* source)
{
    const auto* other = dynamic_cast<const TKemPrinterSettings*>(source);
    if (!other || other == this)
        return;
    // The numeric values stop one short, because the last setting, the form name, is held in
    // FFormName. Its set flag is still copied.
    std::copy_n(other->FPSProperties, FPropCount - 1, FPSProperties);
    std::copy_n(other->FPrintSet, FPropCount, FPrintSet);
    FFormName = other->FFormName;
    FCustomPaperSize = other->FCustomPaperSize;
}

int TKemPrinterSettings::GetPSProperty(int index) const
{
    // The valid range is 0 to FPropCount-2, since the form name has no numeric slot.
    if (index < 0 || index >= FPropCount - 1)
        throw EInvalidArgument(QStringLiteral("Printer setting index out of range (%1)").arg(index));
    return FPSProperties[index];
}

void TKemPrinterSettings::SetPSProperty(int index, int value)
{
    if (index < 0 || index >= FPropCount - 1)
        throw EInvalidArgument(QStringLiteral("Printer setting index out of range (%1)").arg(index));
    FPSProperties[index] = value;
    // Setting a value marks it, so SetValues writes it rather than falling back.
    FPrintSet[index] = true;
}

void TKemPrinterSettings::SetFormName(const QString& value)
{
    FFormName = value;
    FPrintSet[kpsFormName] = true;
}

void TKemPrinterSettings::GetValues()
{
    TKemPrinterInfo info;
    TDeviceModeLock lock(info, false);
    if (!info.DeviceMode)
        return;
    TDeviceMode& mode = *info.DeviceMode;
    const TKemPaper* paper = nullptr;
    for (int i = 0; i < FPropCount - 1; ++i) {
        // Only fields the driver marks present are read. Each read goes through SetPSProperty, so
        // it counts as set.
        if (!mode.Has(FieldBits[size_t(i)]))
            continue;
        SetPSProperty(i, FieldOf(mode, i));
        if (i == kpsPaperSize)
            paper = info.GetPaperByNum(mode.dmPaperSize);
    }
    // A form name overrides the paper chosen by number. It is stored without marking the form name
    // as set.
    if (mode.Has(DM_FORMNAME)) {
        FFormName = mode.FormName();
        paper = info.GetPaperByName(FFormName);
    }
    if (!paper)
        return;
    // For standard paper the sizes come from the driver's list, swapped for landscape. A size of
    // 2100 by 2970 gives length 2970 and width 2100 in portrait, and the reverse in landscape.
    if (paper->PaperNum != DMPAPER_USER) {
        const bool portrait = Orientation() == DMORIENT_PORTRAIT;
        SetPaperLength(portrait ? paper->PaperSize.y() : paper->PaperSize.x());
        SetPaperWidth(portrait ? paper->PaperSize.x() : paper->PaperSize.y());
    } else {
        FCustomPaperSize = true;
        if (mode.Has(DM_PAPERLENGTH))
            SetPaperLength(mode.dmPaperLength);
        if (mode.Has(DM_PAPERWIDTH))
            SetPaperWidth(mode.dmPaperWidth);
    }
}

bool TKemPrinterSettings::Resolve(const TKemPrinterSettings& fallback, int index, int& value) const
{
    // Own values come first, then the cached printer defaults. Otherwise this returns false and
    // leaves value unchanged.
    if (FPrintSet[index]) {
        value = FPSProperties[index];
        return true;
    }
    if (fallback.FPrintSet[index]) {
        value = fallback.FPSProperties[index];
        return true;
    }
    return false;
}

void TKemPrinterSettings::SetValues(bool reset)
{
    TKemPrinterInfo info;
    {
        TDeviceModeLock lock(info, reset);
        if (!info.DeviceMode)
            return;
        TDeviceMode& mode = *info.DeviceMode;
        const TKemPrinterSettings& fallback = info.PrinterSettings();
        // Each write stores the field and sets its bit, so the driver sees it as present.
        auto write = [&](int index, int value) {
            FieldOf(mode, index) = int16_t(value);
            mode.dmFields |= FieldBits[size_t(index)];
        };
        int value = 0;

        // Orientation is written only as portrait or landscape, and any other value is skipped.
        if (Resolve(fallback, kpsOrientation, value) && (value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE))
            write(kpsOrientation, value);

        if (FPrintSet[kpsPaperSize] || FPrintSet[kpsFormName]) {
            const QString name = FPrintSet[kpsFormName] ? FFormName : fallback.FFormName;
            int code = 0;
            const bool hasCode = Resolve(fallback, kpsPaperSize, code);
            const TKemPaper* paper = nullptr;
            // The lookup order is: own form name, then the code, then the code's table name
            // matched by words, then whichever form name applies.
            if (FPrintSet[kpsFormName] && !name.isEmpty())
                paper = info.GetPaperByName(name);
            if (!paper && hasCode)
                paper = info.GetPaperByNum(code);
            if (!paper && hasCode)
                paper = info.FindPaperByName(TKemPrinterInfo::GetPaperName(code));
            if (!paper && !name.isEmpty())
                paper = info.GetPaperByName(name);
            // Both bits are cleared first, so a failed lookup leaves neither size nor form in the
            // mode.
            mode.dmFields &= ~(DM_PAPERSIZE | DM_FORMNAME);
            if (paper) {
                if (FPrintSet[kpsFormName] && KemWinVersion() == kwvWinNT) {
                    mode.dmFields |= DM_FORMNAME;
                    mode.SetFormName(paper->PaperName);
                }
                write(kpsPaperSize, paper->PaperNum);
                // Length and width are written only for user paper, or when the settings were read
                // as custom.
                if (paper->PaperNum == DMPAPER_USER || FCustomPaperSize) {
                    if (Resolve(fallback, kpsPaperLength, value))
                        write(kpsPaperLength, value);
                    if (Resolve(fallback, kpsPaperWidth, value))
                        write(kpsPaperWidth, value);
                }
            }
        }

        if (Resolve(fallback, kpsScale, value))
            write(kpsScale, value);
        if (Resolve(fallback, kpsCopies, value))
            write(kpsCopies, value);
        if (Resolve(fallback, kpsDefaultSource, value))
            if (const TKemBinInfo* bin = info.FindBinByNum(value))
                write(kpsDefaultSource, bin->binNumber);
        // Print quality is written only within DMRES_HIGH (-4) to DMRES_DRAFT (-1).
        if (Resolve(fallback, kpsPrintQuality, value) && value >= DMRES_HIGH && value <= DMRES_DRAFT)
            write(kpsPrintQuality, value);
        if (Resolve(fallback, kpsColor, value) && (value == DMCOLOR_MONOCHROME || value == DMCOLOR_COLOR))
            write(kpsColor, value);
        if (Resolve(fallback, kpsDuplex, value))
            write(kpsDuplex, value);
        if (Resolve(fallback, kpsTTOption, value) && info.TrueType() > 0)
            write(kpsTTOption, value);
        if (Resolve(fallback, kpsCollate, value))
            write(kpsCollate, value);

        // Only mid-document is the live context reset to take the new mode. Then info.Handle is
        // read again, because ResetDC may return the context under a new handle.
        if (Printer().Printing()) {
            // The reset keeps no object selected in the context: select stock ones for it and
            // the caller's back afterwards.
            HGDIOBJ pen = SelectObject(info.Handle, GetStockObject(BLACK_PEN));
            HGDIOBJ brush = SelectObject(info.Handle, GetStockObject(NULL_BRUSH));
            HGDIOBJ font = SelectObject(info.Handle, GetStockObject(SYSTEM_FONT));
            Printer().ResetDC();
            info.Handle = Printer().Handle();
            SelectObject(info.Handle, pen);
            SelectObject(info.Handle, brush);
            SelectObject(info.Handle, font);
        }
    }
}
