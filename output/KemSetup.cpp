// The printer setup a page file records with its pages.
#include "output/KemSetup.h"

#include "output/KemFileError.h"
#include "output/KemFileIO.h"
#include "output/KemUtilPaper.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Streams.h"

namespace {

// The longest form name a record carries.
constexpr int MaxFormName = 255;

const QString SBadSetupRecord = QStringLiteral("an invalid printer setup record");

// Inches to tenths of a millimetre, rounded: 8.5 gives 2159 and 11 gives 2794.
int TenthsOfMillimetre(double inches) { return int(Round(inches * 254.0)); }

// Only the two record layouts are accepted; the shorter one lacks the collate byte.
void CheckSize(int size)
{
    if (size != KemFilePrinterInfoSize && size != KemOldFilePrinterInfoSize)
        throw EInvalidArgument(QStringLiteral("Invalid printer record size (%1)").arg(size));
}

// Reads the items of one record, refusing to read beyond its end.
class TRecordReader {
public:
    // The end is fixed from the position at construction, so the reader must be made just after
    // the record's length field.
    TRecordReader(TStream& stream, qint64 length) : FStream(stream), FEnd(stream.Position() + length) {}

    bool AtEnd() { return FStream.Position() >= FEnd; }

    template <typename T>
    T Read()
    {
        // Each read first checks that it stays inside the record, so a truncated item raises
        // Damaged instead of reading into what follows.
        Need(qint64(sizeof(T)));
        return FStream.ReadData<T>();
    }

    QString ReadChars(int count)
    {
        // Characters are stored as two-byte UTF-16 code units, so count characters need twice as
        // many bytes.
        Need(qint64(count) * 2);
        QString text(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            text[i] = QChar(FStream.ReadData<uint16_t>());
        return text;
    }

    void SkipToEnd() { FStream.SetPosition(FEnd); }

private:
    void Need(qint64 bytes)
    {
        if (FStream.Position() + bytes > FEnd)
            throw EKemFileError::Damaged(SBadSetupRecord);
    }

    TStream& FStream;
    qint64 FEnd;
};

} // namespace

KEM_CLASS_IMPL(TKemPrinterSetup) {}

// Fields are read in a fixed order that KemWriteFilePrinterInfo must mirror; with the old size no
// collate byte is read and collated copies count as 1.
void KemReadFilePrinterInfo(TStream& stream, TKemFilePrinterInfo& info, int size)
{
    CheckSize(size);
    info.Orientation = stream.ReadData<uint16_t>();
    info.PaperSize = stream.ReadData<uint16_t>();
    info.Length = stream.ReadData<double>();
    info.Width = stream.ReadData<double>();
    info.Scale = stream.ReadData<uint16_t>();
    info.Copies = stream.ReadData<uint16_t>();
    info.Source = stream.ReadData<uint16_t>();
    info.PrintQuality = stream.ReadData<int16_t>();
    info.Color = stream.ReadData<uint16_t>();
    info.Duplex = stream.ReadData<uint16_t>();
    info.YResolution = stream.ReadData<uint16_t>();
    info.TTOption = stream.ReadData<uint16_t>();
    info.CollatedCopies = size == KemFilePrinterInfoSize ? stream.ReadData<uint8_t>() : 1;
}

// Writes in the same order as the read; the old size leaves the collate byte out.
void KemWriteFilePrinterInfo(TStream& stream, const TKemFilePrinterInfo& info, int size)
{
    CheckSize(size);
    stream.WriteData(info.Orientation);
    stream.WriteData(info.PaperSize);
    stream.WriteData(info.Length);
    stream.WriteData(info.Width);
    stream.WriteData(info.Scale);
    stream.WriteData(info.Copies);
    stream.WriteData(info.Source);
    stream.WriteData(info.PrintQuality);
    stream.WriteData(info.Color);
    stream.WriteData(info.Duplex);
    stream.WriteData(info.YResolution);
    stream.WriteData(info.TTOption);
    if (size == KemFilePrinterInfoSize)
        stream.WriteData(info.CollatedCopies);
}

TKemPrinterSetup::TKemPrinterSetup() : FPrinterSettings(std::make_unique<TKemPrinterSettings>()) {}

TKemPrinterSetup::~TKemPrinterSetup() = default;

// A setter flags its setting only when the value actually changes; setting the held value leaves
// the flag as it was.
template <typename T>
void TKemPrinterSetup::Change(T& field, T value, TKemPrintSettings setting)
{
    if (field == value)
        return;
    field = value;
    FPrintSet[setting] = true;
}

void TKemPrinterSetup::SetOrientation(int value) { Change(FOrientation, value, kpsOrientation); }
void TKemPrinterSetup::SetPaperSize(int value) { Change(FPaperSize, value, kpsPaperSize); }
void TKemPrinterSetup::SetLength(double value) { Change(FLength, value, kpsPaperLength); }
void TKemPrinterSetup::SetWidth(double value) { Change(FWidth, value, kpsPaperWidth); }
void TKemPrinterSetup::SetScale(int value) { Change(FScale, value, kpsScale); }
void TKemPrinterSetup::SetCopies(int value) { Change(FCopies, value, kpsCopies); }
void TKemPrinterSetup::SetSource(int value) { Change(FSource, value, kpsDefaultSource); }
void TKemPrinterSetup::SetPrintQuality(int value) { Change(FPrintQuality, value, kpsPrintQuality); }
void TKemPrinterSetup::SetColor(int value) { Change(FColor, value, kpsColor); }
void TKemPrinterSetup::SetDuplex(int value) { Change(FDuplex, value, kpsDuplex); }
void TKemPrinterSetup::SetYResolution(int value) { Change(FYResolution, value, kpsYResolution); }
void TKemPrinterSetup::SetTTOption(int value) { Change(FTTOption, value, kpsTTOption); }
void TKemPrinterSetup::SetCollatedCopies(bool value) { Change(FCollatedCopies, value, kpsCollate); }
void TKemPrinterSetup::SetFormName(const QString& value) { Change(FFormName, value, kpsFormName); }

// Copies the values, the flags and the nested printer settings; a source that is not a setup, or
// this object itself, changes nothing. The printable-area margins that GetData sets are not
// copied.
void TKemPrinterSetup::Assign(const TObject* source)
{
    const auto* other = dynamic_cast<const TKemPrinterSetup*>(source);
    if (!other || other == this)
        return;
    FOrientation = other->FOrientation;
    FPaperSize = other->FPaperSize;
    FLength = other->FLength;
    FWidth = other->FWidth;
    FScale = other->FScale;
    FCopies = other->FCopies;
    FSource = other->FSource;
    FPrintQuality = other->FPrintQuality;
    FColor = other->FColor;
    FDuplex = other->FDuplex;
    FYResolution = other->FYResolution;
    FTTOption = other->FTTOption;
    FCollatedCopies = other->FCollatedCopies;
    FFormName = other->FFormName;
    std::copy(std::begin(other->FPrintSet), std::end(other->FPrintSet), std::begin(FPrintSet));
    FPrinterSettings->Assign(other->FPrinterSettings.get());
}

// Clears only the flags; the values stay, but CopyToPrinterSettings then passes none of them on.
void TKemPrinterSetup::ClearSettings() { std::fill(std::begin(FPrintSet), std::end(FPrintSet), false); }

void TKemPrinterSetup::CopyToPrinterSettings()
{
    // The values are indexed by setting tag, so their order must follow the enum from
    // kpsOrientation (index 0) to kpsTTOption; length and width go as tenths of a millimetre.
    // Collate is not passed here.
    const int values[] = {FOrientation, FPaperSize, TenthsOfMillimetre(FLength), TenthsOfMillimetre(FWidth), FScale,
        FCopies, FSource, FPrintQuality, FColor, FDuplex, FYResolution, FTTOption};
    for (int i = kpsOrientation; i <= kpsTTOption; ++i)
        if (FPrintSet[i])
            FPrinterSettings->SetPSProperty(i, values[i]);
    if (FPrintSet[kpsFormName])
        FPrinterSettings->SetFormName(FFormName);
}

void TKemPrinterSetup::CopyFromPrinterSettings()
{
    const TKemPrinterSettings& s = *FPrinterSettings;
    FOrientation = s.Orientation();
    FPaperSize = s.PaperSize();
    // Tenths of a millimetre back to inches: 2794 gives 11.
    FLength = s.PaperLength() / 254.0;
    FWidth = s.PaperWidth() / 254.0;
    // A size that is not positive in either direction falls back to 8.5 by 11 inches for both.
    if (FLength <= 0 || FWidth <= 0) {
        FLength = 11.0;
        FWidth = 8.5;
    }
    FScale = s.Scale();
    FCopies = s.Copies();
    FSource = s.DefaultSource();
    FPrintQuality = s.PrintQuality();
    FColor = s.Color();
    FDuplex = s.Duplex();
    FYResolution = s.YResolution();
    FTTOption = s.TTOption();
    FFormName = s.FormName();
}

// Pushes the flagged values into the settings, applies them only when a printer exists, then reads
// back through GetData, so the setup holds what the printer took.
void TKemPrinterSetup::SetDataWithFlag(bool reset)
{
    CopyToPrinterSettings();
    if (KemGetPrinterCount() > 0)
        FPrinterSettings->SetValues(reset);
    GetData();
}

void TKemPrinterSetup::GetData()
{
    // With no printer nothing is read and every value stays as it was.
    if (KemGetPrinterCount() <= 0)
        return;
    FPrinterSettings->GetValues();
    CopyFromPrinterSettings();
    HDC dc = Printer().Handle();
    const RECT area = KemGetPrintableArea(dc);
    const POINT physical = KemGetPhysicalSize(dc);
    const POINT resolution = KemGetResolution(dc);
    // A zero resolution leaves the margins as they were, although the values above were already
    // read.
    if (resolution.x <= 0 || resolution.y <= 0)
        return;
    const double rx = resolution.x;
    const double ry = resolution.y;
    // Margins in inches from device pixels: area.left 150 at 600 dpi gives 0.25; the right and
    // bottom margins are the physical size less the printable area's right and bottom edges.
    FLeftPrintArea = area.left / rx;
    FTopPrintArea = area.top / ry;
    FRightPrintArea = (physical.x - area.right) / rx;
    FBottomPrintArea = (physical.y - area.bottom) / ry;
}

// Compares all fourteen values; flags and margins play no part.
bool TKemPrinterSetup::IsEqual(const TKemPrinterSetup& o) const
{
    return FOrientation == o.FOrientation && FPaperSize == o.FPaperSize && FLength == o.FLength && FWidth == o.FWidth
        && FScale == o.FScale && FCopies == o.FCopies && FSource == o.FSource && FPrintQuality == o.FPrintQuality
        && FColor == o.FColor && FDuplex == o.FDuplex && FYResolution == o.FYResolution && FTTOption == o.FTTOption
        && FCollatedCopies == o.FCollatedCopies && FFormName == o.FFormName;
}

// A narrower match: scale, print quality, colour, vertical resolution and TrueType option are left
// out.
bool TKemPrinterSetup::IsRunningEqual(const TKemPrinterSetup& o) const
{
    return FOrientation == o.FOrientation && FPaperSize == o.FPaperSize && FLength == o.FLength && FWidth == o.FWidth
        && FCopies == o.FCopies && FSource == o.FSource && FDuplex == o.FDuplex && FCollatedCopies == o.FCollatedCopies
        && FFormName == o.FFormName;
}

// Takes every value of a fixed-layout record and flags all settings, the form name included,
// although the record carries none, so the held form name is flagged too.
void TKemPrinterSetup::SetPrintInfo(const TKemFilePrinterInfo& info)
{
    FOrientation = info.Orientation;
    FPaperSize = info.PaperSize;
    FLength = info.Length;
    FWidth = info.Width;
    FScale = info.Scale;
    FCopies = info.Copies;
    FSource = info.Source;
    FPrintQuality = info.PrintQuality;
    FColor = info.Color;
    FDuplex = info.Duplex;
    FYResolution = info.YResolution;
    FTTOption = info.TTOption;
    FCollatedCopies = info.CollatedCopies != 0;
    std::fill(std::begin(FPrintSet), std::end(FPrintSet), true);
}

void TKemPrinterSetup::GetPrintInfo(TKemFilePrinterInfo& info) const
{
    using KemFileIO::WordField;
    // Each integer goes through WordField or, for print quality, SmallIntField, each with a label
    // naming the value.
    info.Orientation = WordField(FOrientation, "printer orientation");
    info.PaperSize = WordField(FPaperSize, "paper code");
    info.Length = FLength;
    info.Width = FWidth;
    info.Scale = WordField(FScale, "printer scale");
    info.Copies = WordField(FCopies, "number of copies");
    info.Source = WordField(FSource, "paper source");
    info.PrintQuality = KemFileIO::SmallIntField(FPrintQuality, "print quality");
    info.Color = WordField(FColor, "colour setting");
    info.Duplex = WordField(FDuplex, "duplex setting");
    info.YResolution = WordField(FYResolution, "vertical resolution");
    info.TTOption = WordField(FTTOption, "TrueType option");
    info.CollatedCopies = FCollatedCopies ? 1 : 0;
}

void TKemPrinterSetup::WriteToStream(TStream& stream) const
{
    // Every item is checked before the record starts, so a value that does not fit
    // leaves no part of a record behind.
    const struct {
        TKemPrintSettings Tag;
        int Value;
        const char* What;
        // clang-format off
    } items[] = {{kpsOrientation, FOrientation, "printer orientation"}, {kpsPaperSize, FPaperSize, "paper code"},
                 {kpsScale, FScale, "printer scale"},       {kpsCopies, FCopies, "number of copies"},
                 {kpsDefaultSource, FSource, "paper source"}, {kpsPrintQuality, FPrintQuality, "print quality"},
                 {kpsColor, FColor, "colour setting"},      {kpsDuplex, FDuplex, "duplex setting"},
                 {kpsYResolution, FYResolution, "vertical resolution"},
                 {kpsTTOption, FTTOption, "TrueType option"}};
    // clang-format on
    for (const auto& i : items)
        KemFileIO::SmallIntField(i.Value, i.What);
    // Record tag, then a four-byte length written as zero and patched once the items are out.
    stream.WriteData(KemPrinterSetupRecord);
    const qint64 lengthAt = stream.Position();
    stream.WriteData(int32_t(0));
    auto item = [&](TKemPrintSettings tag, int value) {
        stream.WriteData(int16_t(tag));
        stream.WriteData(int16_t(value));
    };
    auto flagged = [&](TKemPrintSettings tag) { return FPrintSet[tag]; };

    // Orientation, paper size, source and duplex are always written, every other item only when
    // flagged. Each item is a 16-bit tag and a 16-bit value unless noted.
    item(kpsOrientation, FOrientation);
    item(kpsPaperSize, FPaperSize);
    if (flagged(kpsPaperLength)) {
        // Length and width are written as 32-bit tenths of a millimetre, which ReadFromStream
        // divides by 254.
        stream.WriteData(int16_t(kpsPaperLength));
        stream.WriteData(int32_t(TenthsOfMillimetre(FLength)));
    }
    if (flagged(kpsPaperWidth)) {
        stream.WriteData(int16_t(kpsPaperWidth));
        stream.WriteData(int32_t(TenthsOfMillimetre(FWidth)));
    }
    if (flagged(kpsScale))
        item(kpsScale, FScale);
    if (flagged(kpsCopies))
        item(kpsCopies, FCopies);
    item(kpsDefaultSource, FSource);
    if (flagged(kpsPrintQuality))
        item(kpsPrintQuality, FPrintQuality);
    if (flagged(kpsColor))
        item(kpsColor, FColor);
    item(kpsDuplex, FDuplex);
    if (flagged(kpsYResolution))
        item(kpsYResolution, FYResolution);
    if (flagged(kpsTTOption))
        item(kpsTTOption, FTTOption);
    if (flagged(kpsCollate)) {
        stream.WriteData(int16_t(kpsCollate));
        // Collate is a single byte after its tag.
        stream.WriteData(uint8_t(FCollatedCopies ? 1 : 0));
    }
    if (flagged(kpsFormName)) {
        // Form name: cut to 255 characters, then a 16-bit count and one 16-bit code unit per
        // character.
        const QString name = FFormName.left(MaxFormName);
        stream.WriteData(int16_t(kpsFormName));
        stream.WriteData(int16_t(name.size()));
        for (QChar c : name)
            stream.WriteData(uint16_t(c.unicode()));
    }

    const qint64 end = stream.Position();
    stream.SetPosition(lengthAt);
    // The length excludes its own four bytes: lengthAt 100 and end 140 give 36.
    stream.WriteData(int32_t(end - lengthAt - 4));
    // Back to the end, so the next write follows the record.
    stream.SetPosition(end);
}

bool TKemPrinterSetup::ReadFromStream(TStream& stream)
{
    // Reads from the length field on: the record tag that WriteToStream writes must already have
    // been consumed before this call.
    const int32_t length = stream.ReadData<int32_t>();
    // A length that is not positive returns false with nothing changed and the stream just past
    // the length.
    if (length <= 0)
        return false;
    TRecordReader reader(stream, length);
    // The sheet a record states (orientation, paper and its size) is the page's, also
    // where it equals the value held: it is flagged, so that it reaches the printer.
    auto state = [this](TKemPrintSettings setting) { FPrintSet[setting] = true; };
    // sized and papered track whether the record gave the paper's size and its code, for the
    // fallback after the loop.
    bool sized = false;
    bool papered = false;
    while (!reader.AtEnd()) {
        const int16_t tag = reader.Read<int16_t>();
        bool known = true;
        switch (tag) {
        case kpsOrientation:
            FOrientation = reader.Read<int16_t>();
            state(kpsOrientation);
            break;
        case kpsPaperSize:
            FPaperSize = reader.Read<int16_t>();
            state(kpsPaperSize);
            papered = true;
            break;
        case kpsPaperLength:
            FLength = reader.Read<int32_t>() / 254.0;
            state(kpsPaperLength);
            sized = true;
            break;
        case kpsPaperWidth:
            FWidth = reader.Read<int32_t>() / 254.0;
            state(kpsPaperWidth);
            sized = true;
            break;
        // Other items go through the setters, so they are flagged only when they differ from the
        // held value.
        case kpsScale: SetScale(reader.Read<int16_t>()); break;
        case kpsCopies: SetCopies(reader.Read<int16_t>()); break;
        case kpsDefaultSource: SetSource(reader.Read<int16_t>()); break;
        case kpsPrintQuality: SetPrintQuality(reader.Read<int16_t>()); break;
        case kpsColor: SetColor(reader.Read<int16_t>()); break;
        case kpsDuplex: SetDuplex(reader.Read<int16_t>()); break;
        case kpsYResolution: SetYResolution(reader.Read<int16_t>()); break;
        case kpsTTOption: SetTTOption(reader.Read<int16_t>()); break;
        case kpsCollate:
            // Collate is flagged whenever it is recorded, like the sheet items.
            FCollatedCopies = reader.Read<uint8_t>() != 0;
            FPrintSet[kpsCollate] = true;
            break;
        case kpsFormName: {
            const int16_t count = reader.Read<int16_t>();
            // A negative count is damage; a count larger than the rest of the record raises
            // through ReadChars.
            if (count < 0)
                throw EKemFileError::Damaged(SBadSetupRecord);
            // Names longer than 255 characters are cut, as in WriteToStream.
            FFormName = reader.ReadChars(count).left(MaxFormName);
            FPrintSet[kpsFormName] = true;
            break;
        }
        default:
            // An item of an unknown kind ends what can be understood of the record.
            reader.SkipToEnd();
            // Items after an unknown one are lost; those before it keep their effect.
            known = false;
            break;
        }
        if (!known)
            break;
    }
    // A standard paper recorded without its size has the size of its code, never the
    // size held before (Letter's for a fresh setup).
    if (papered && !sized) {
        double width = 0;
        double height = 0;
        // Looks up the size for the code and orientation; a result that is not positive (a code
        // not known) keeps the held size.
        KemPaperSizeInch(FOrientation, FPaperSize, width, height);
        if (width > 0 && height > 0) {
            FWidth = width;
            FLength = height;
        }
    }
    // True even when an unknown item cut the record short.
    return true;
}

// No default printer gives 0 even where printers are listed.
int TKemPrinterSetup::PrinterCount() { return Printer().DefaultPrinter().isEmpty() ? 0 : KemGetPrinterCount(); }

// Resolutions are asked of the printer's device context.
int TKemPrinterSetup::PixelsPerInchX() { return GetDeviceCaps(Printer().Handle(), LOGPIXELSX); }

int TKemPrinterSetup::PixelsPerInchY() { return GetDeviceCaps(Printer().Handle(), LOGPIXELSY); }
