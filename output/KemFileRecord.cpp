// Page files: recording a job's drawing, reading and writing the file.
#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemFileIO.h"
#include "output/KemUtilFile.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Pen.h"
#include "platform/graphics/RasterImage.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/Exceptions.h"

#include <QScopeGuard>
#include <array>
#include <cmath>
#include <cstring>

using namespace KemFileIO;

namespace {

// The fixed fields of one record, little-endian, gathered so that the record stream takes
// them in one write: every label records several short records, and each write costs.
class TRecordFields {
public:
    // Every record begins with its type word, so the type is always the first two bytes of the
    // buffer.
    explicit TRecordFields(std::uint16_t type) { Word(type); }

    // Appends the value low byte first, so 0x1234 is stored as 0x34 then 0x12 whatever the host's
    // byte order. The assertion guards the 24-byte buffer; the longest record built here, a
    // TextRect, needs 2 + 8 + 4 + 4 = 18 bytes.
    TRecordFields& Word(std::uint16_t value)
    {
        Q_ASSERT(FCount + 2 <= FBytes.size());
        FBytes[FCount++] = static_cast<unsigned char>(value & 0xFF);
        FBytes[FCount++] = static_cast<unsigned char>(value >> 8);
        return *this;
    }
    // Narrows through int16 so that a negative value such as -1 is stored as 0xFFFF. Callers
    // range-check coordinates with CheckSmallInts before building the record.
    TRecordFields& SmallInt(int value) { return Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    // Stores left, top, right and bottom as four small ints, 8 bytes in all. This is the size
    // ConvertRecord copies for FillRect, Rectangle and Ellipse.
    TRecordFields& Rect(const TRect& rect)
    {
        return SmallInt(rect.left).SmallInt(rect.top).SmallInt(rect.right).SmallInt(rect.bottom);
    }

    // Writes only the FCount bytes filled so far, not the whole array.
    void WriteTo(TStream& stream) const { stream.WriteBuffer(FBytes.data(), static_cast<qint64>(FCount)); }
    // The fields, then text as a string field: its length in bytes and its characters,
    // in the same write where they fit a short buffer, as a label's text does.
    void WriteTo(TStream& stream, const QString& text)
    {
        // The length counts bytes, two per UTF-16 unit: five characters give 10. It is stored as
        // two words, low half first, which forms a little-endian 32-bit value.
        const auto length = static_cast<std::uint32_t>(text.size() * 2);
        Word(static_cast<std::uint16_t>(length & 0xFFFF));
        Word(static_cast<std::uint16_t>(length >> 16));
        // A TextOut holds 10 bytes of fields (type, x, y and the length). With 100 characters that
        // is 10 + 200 = 210 bytes and fits one write. With 124 characters it is 258, past 256, so
        // the fields and the text go out in two writes, the text taken straight from the string's
        // buffer.
        if (FCount + length > ShortRecord) {
            WriteTo(stream);
            stream.WriteBuffer(text.utf16(), length);
            return;
        }
        // Fields and text are joined in a stack buffer so that the short record costs a single
        // WriteBuffer call.
        std::array<unsigned char, ShortRecord> record;
        std::memcpy(record.data(), FBytes.data(), FCount);
        std::memcpy(record.data() + FCount, text.utf16(), length);
        const std::size_t size = FCount + length;
        stream.WriteBuffer(record.data(), static_cast<qint64>(size));
    }

private:
    // The largest record, fields and text together, that is still joined into one write.
    static constexpr std::size_t ShortRecord = 256;
    std::array<unsigned char, 24> FBytes{};
    // The number of bytes of FBytes filled so far; each Word call adds two.
    std::size_t FCount = 0;
};

// Writes the description into the header's wide-character field with the sizes 101 and 100.
// ReadFile reads it back with KemWideText(…, 101).
void FillDescription(TKemFileHeader& header, const QString& description)
{
    KemSetWideText(header.Description, 101, description, 100);
}

// Stamps the header with the current key and version. HeaderLen stays 0 until WriteFile knows
// where the records begin and writes the header again.
void StartHeader(TKemFileHeader& header)
{
    std::memcpy(header.Name, "KEM", 3);
    header.Key = KemFileKey;
    header.Version = KemFileVersion;
    header.HeaderLen = 0;
}

// Copies one record's payload from an older file into the 5.0 layout.
void ConvertRecord(std::uint16_t type, TStream& in, TStream& out, float version)
{
    // copy moves n payload bytes unchanged. text reads a string in the old version's form and
    // writes it in the current one.
    auto copy = [&](qint64 n) { out.CopyFrom(in, n); };
    auto text = [&] { WriteString(out, ReadString(in, version)); };
    // The type word goes out first, then each case copies that type's payload field by field. Any
    // type not listed stops the conversion with EWriteError rather than guessing its length.
    out.WriteData(type);
    switch (type) {
    case KemRecSelectObject: copy(2); break;
    case KemRecPageStart:
    case KemRecPageEnd: break;
    case KemRecTextAlign: copy(2); break;
    // x and y (4 bytes), then the text, whose form depends on the version.
    case KemRecTextOut:
        copy(4);
        text();
        break;
    case KemRecMoveTo:
    case KemRecLineTo: copy(4); break;
    // x and y, then the character text, read in the old form and rewritten in the current one.
    case KemRecPTextOut: {
        copy(4);
        const QString s = ReadPCharText(in, version);
        WritePCharText(out, s.constData(), s.size());
        break;
    }
    case KemRecExtTextOut: {
        // x and y (4), the options word (2) and the rect (8), in the order ExtTextout writes them.
        copy(14);
        const QString s = ReadPCharText(in, version);
        WritePCharText(out, s.constData(), s.size());
        break;
    }
    case KemRecTextRect:
        // The rect (8) and x, y (4), then the text.
        copy(12);
        text();
        break;
    case KemRecFillRect:
    case KemRecRectangle:
    case KemRecEllipse: copy(8); break;
    // The rect (8), then x3 and y3 (4).
    case KemRecRoundRect: copy(12); break;
    case KemRecDraw:
        // x, y and the graphic-kind word, then the graphic's stream.
        copy(6);
        ReadStream(in, out);
        break;
    case KemRecStretchDraw:
        // The rect (8) and the kind word (2), then the stream.
        copy(10);
        ReadStream(in, out);
        break;
    // The rect (8) and the shade as a small int (2).
    case KemRecShadeRect: copy(10); break;
    case KemRecBkColor: copy(4); break;
    // Files of version 1.0 and earlier have no clip rect. For them the layout rect read first is
    // written a second time as the clip rect. Between the two come x, y (4 bytes), the text and
    // the natural-width boolean (1 byte).
    case KemRecTextJustify: {
        const TRect rect = ReadRect(in);
        WriteRect(out, rect);
        copy(4);
        text();
        copy(1);
        WriteRect(out, version > 1.0f ? ReadRect(in) : rect);
        break;
    }
    case KemRecDrawBitmap:
        // x and y, then the bitmap data passed through a memory stream and written in the current
        // stream form.
        copy(4);
        {
            TMemoryStream data;
            ReadStream(in, data);
            WriteStream(out, data);
        }
        break;
    case KemRecStretchDrawBitmap:
        // The rect (8), then the bitmap data.
        copy(8);
        {
            TMemoryStream data;
            ReadStream(in, data);
            WriteStream(out, data);
        }
        break;
    case KemRecRtfDraw: {
        // The length longint (4), the rect (8), the default-font boolean (1) and the start and end
        // positions (8), matching what RtfDraw writes.
        copy(4 + 8 + 1 + 8);
        TMemoryStream data;
        ReadStream(in, data);
        WriteStream(out, data);
        break;
    }
    // The rect (8), style (2), color (4) and thickness (2).
    case KemRecCheckBox: copy(8 + 2 + 4 + 2); break;
    // The kind (2), then eight longints (32).
    case KemRecShapeType: copy(2 + 32); break;
    // After the kind word comes a point count, then 8 bytes per point. A count of 10 needs 80
    // bytes, which Need checks before copying; a negative count marks the file as damaged.
    case KemRecPolyDrawType: {
        copy(2);
        const std::int16_t n = in.ReadData<std::int16_t>();
        if (n < 0)
            throw EKemFileError::Damaged(QStringLiteral("a polygon of %1 points").arg(n));
        out.WriteData(n);
        Need(in, qint64(n) * 8, "a polygon");
        copy(qint64(n) * 8);
        break;
    }
    // Six small ints (12) and two booleans (2), then the text, as WriteBarcode lays them out.
    case KemRec3of9Barcode:
    case KemRec2of5Barcode:
        copy(12 + 2);
        text();
        break;
    case KemRecPrinterInfo: copy(KemFilePrinterInfoSize); break;
    case KemRecPrinterSetup: {
        // The record's layout has not changed since 4.0: copied as it stands, so every
        // item a page states survives, also one equal to a fresh setup's value.
        const std::int32_t length = in.ReadData<std::int32_t>();
        // The length is copied even when it is zero or negative; only a positive length is
        // followed by payload bytes.
        out.WriteData(length);
        if (length > 0) {
            Need(in, length, "a printer setup");
            copy(length);
        }
        break;
    }
    default:
        throw EWriteError(QStringLiteral("A page file of version %1 holding records of type %2 cannot be saved")
                              .arg(double(version))
                              .arg(type));
    }
}

} // namespace

TKemKemFile::TKemKemFile()
{
    // A new file defaults to the screen's resolution, stored as 16-bit values.
    const TGdiDeviceInfo screen = GdiScreenDeviceInfo();
    KemFileInfo.PixelsPerInchX = static_cast<std::uint16_t>(screen.PixelsPerInchX);
    KemFileInfo.PixelsPerInchY = static_cast<std::uint16_t>(screen.PixelsPerInchY);
}

TKemKemFile::~TKemKemFile() { ClearContents(); }

void TKemKemFile::Clear() { ClearContents(); }

// -1 marks that no font, pen or brush is selected; NewPage selects again only the ones that are
// not -1. The object table and user data are emptied along with the base contents.
void TKemKemFile::ClearContents()
{
    TKemFile::Clear();
    FCurrFont = FCurrPen = FCurrBrush = -1;
    FLastFont = FLastPen = FLastBrush = -1;
    FObjects.clear();
    FUserStream.Clear();
}

// Copies from the source's current position to its end and so advances it. A source already at its
// end leaves the user data empty.
void TKemKemFile::SetUserStream(TStream& value)
{
    FUserStream.Clear();
    const qint64 n = value.Size() - value.Position();
    if (n > 0)
        FUserStream.CopyFrom(value, n);
}

void TKemKemFile::SetPixelsPerInchX(int value) { KemFileInfo.PixelsPerInchX = WordField(value, "resolution"); }

void TKemKemFile::SetPixelsPerInchY(int value) { KemFileInfo.PixelsPerInchY = WordField(value, "resolution"); }

// The setup's width times horizontal pixels per inch, rounded: a width of 8.5 at 96 pixels per
// inch gives 816. PageHeight does the same with the length and the vertical resolution.
int TKemKemFile::PageWidth() const
{
    return static_cast<int>(std::nearbyint(KemPrinterSetup().Width() * KemFileInfo.PixelsPerInchX));
}

int TKemKemFile::PageHeight() const
{
    return static_cast<int>(std::nearbyint(KemPrinterSetup().Length() * KemFileInfo.PixelsPerInchY));
}

// ---- recording ----

void TKemKemFile::StartRecording()
{
    // A new, empty record stream. Earlier objects are dropped because their indices would not
    // match the new records.
    FStream = std::make_unique<TKemStream>();
    FObjects.clear();
}

void TKemKemFile::BeginDoc()
{
    // The setup's record is made first: a value that does not fit changes nothing.
    TMemoryStream setup;
    KemPrinterSetup().WriteToStream(setup);
    // From here the file is changed; the setup record is already built, so a failure above left
    // the file untouched.
    FPercentDone = 0;
    StartHeader(KemFileHeader);
    // A file left over from an earlier recording or a load is cleared first, which also resets the
    // selections and the user data.
    if (FStream || !FObjects.empty())
        ClearContents();
    StartRecording();
    FVersion = KemFileVersion;
    FRecordsOffset = 0;
    // A copy of the setup as the run begins. EndDoc writes it as the file's setup, or puts it back
    // when no file is created.
    FKemStartPrinterSetup = std::make_unique<TKemPrinterSetup>();
    FKemStartPrinterSetup->Assign(&KemPrinterSetup());
    // The first page starts at offset 0, and its setup record comes ahead of its PageStart.
    AddPage(0);
    FStream->CopyFrom(setup, 0);
    WriteType(KemRecPageStart);
    // While FRunning is set, SaveToStream and SaveToFile do nothing, and GetPagePrinterInfo treats
    // the last page as still open.
    FRunning = true;
}

void TKemKemFile::CheckPagePosition(qint64 pos) const
{
    // Page offsets are stored as 32-bit values in the page index, so no page can start past
    // INT32_MAX.
    if (pos > INT32_MAX)
        throw EWriteError(
            QStringLiteral("The page file's records pass %1 bytes; no page can start there").arg(INT32_MAX));
}

// The setup record is built before anything is written, as in BeginDoc. The next page's offset is
// that of its setup record, which precedes its PageStart.
void TKemKemFile::NewPage()
{
    TMemoryStream setup;
    KemPrinterSetup().WriteToStream(setup);
    WriteType(KemRecPageEnd);
    const qint64 pos = FStream->Position();
    CheckPagePosition(pos);
    AddPage(static_cast<int>(pos));
    FStream->CopyFrom(setup, 0);
    WriteType(KemRecPageStart);
    // Selects the current font, pen and brush again, so that each page can be played on its own
    // without the pages before it.
    for (int index : {FCurrFont, FCurrPen, FCurrBrush})
        if (index != -1)
            WriteSelect(index);
}

void TKemKemFile::WriteFile(TStream& stream, const TKemPrinterSetup& setup)
{
    const qint64 start = stream.Position();
    // The counts are refreshed from the live file before the info block goes out.
    KemFileInfo.Pages = PageCount();
    KemFileInfo.Objects = static_cast<std::uint16_t>(FObjects.size());
    // Works on a copy of the header, so the file's own header keeps its key, version and length.
    TKemFileHeader header = KemFileHeader;
    StartHeader(header);
    FillDescription(header, FDescription);
    stream.WriteBuffer(&header, sizeof header);
    stream.WriteBuffer(&KemFileInfo, sizeof KemFileInfo);
    setup.WriteToStream(stream);
    stream.WriteData(static_cast<std::int32_t>(FUserStream.Size()));
    FUserStream.SaveToStream(stream);

    std::vector<int> positions;
    std::unique_ptr<TKemStream> converted;
    // Records of an older version are converted first, because their page offsets shift. Otherwise
    // the stored offsets are written unchanged.
    if (FVersion < KemFileVersion && FStream)
        converted = ConvertedRecords(positions);
    else
        for (int page = 1; page <= PageCount(); ++page)
            positions.push_back(PagePos(page));
    // Each offset is written as a 4-byte value, one per page.
    for (int pos : positions)
        stream.WriteData(static_cast<std::int32_t>(pos));
    for (const auto& object : FObjects)
        object->Write(stream);

    const qint64 end = stream.Position();
    // HeaderLen is the number of bytes from the start to the first record: if the records begin
    // 5000 bytes after start, it is 5000. The header is then written again in place.
    header.HeaderLen = static_cast<std::int32_t>(end - start);
    stream.SetPosition(start);
    stream.WriteBuffer(&header, sizeof header);
    stream.SetPosition(end);
    TKemStream* records = converted ? converted.get() : FStream.get();
    // The records' position is restored after the copy, so a recording that goes on appends where
    // it left off.
    if (records) {
        const qint64 kept = records->Position();
        stream.CopyFrom(*records, 0);
        records->SetPosition(kept);
    }
}

// The record stream of an older file in the 5.0 layout; positions receives the new
// page offsets.
std::unique_ptr<TKemStream> TKemKemFile::ConvertedRecords(std::vector<int>& positions)
{
    auto out = std::make_unique<TKemStream>();
    // Conversion reads from the start; the stream's position is restored at the end.
    const qint64 kept = FStream->Position();
    FStream->SetPosition(0);
    int page = 1;
    while (FStream->Position() < FStream->Size()) {
        // Every page whose old offset is at or before the current read position gets the converted
        // stream's current position. A page at old offset 120 whose record lands at 130 after
        // conversion gets 130.
        while (page <= PageCount() && PagePos(page) <= FStream->Position()) {
            CheckPagePosition(out->Position());
            positions.push_back(static_cast<int>(out->Position()));
            ++page;
        }
        ConvertRecord(FStream->ReadData<std::uint16_t>(), *FStream, *out, FVersion);
    }
    // Pages whose offsets lie past the last record get the end of the converted records.
    while (static_cast<int>(positions.size()) < PageCount())
        positions.push_back(static_cast<int>(out->Position()));
    FStream->SetPosition(kept);
    return out;
}

void TKemKemFile::EndDoc()
{
    // Closes the last page; BeginDoc and NewPage each opened one with a PageStart.
    WriteType(KemRecPageEnd);
    // When a file is being created, it is written with the setup from the run's start. Otherwise
    // the setup is put back to that start state, undoing changes made while recording.
    if (FCreateFile) {
        KemReplaceFile(FFileName, [this](TStream& file) { WriteFile(file, *FKemStartPrinterSetup); });
    } else {
        KemPrinterSetup().Assign(FKemStartPrinterSetup.get());
    }
    KemFileInfo.Pages = PageCount();
    KemFileInfo.Objects = static_cast<std::uint16_t>(FObjects.size());
    FillDescription(KemFileHeader, FDescription);
    // The start copy is released and recording ends, which allows saving again.
    FKemStartPrinterSetup.reset();
    FRunning = false;
    FPercentDone = 100;
}

// Does nothing while recording. Otherwise it writes the file with its current setup.
void TKemKemFile::SaveToStream(TStream& stream)
{
    if (FRunning)
        return;
    WriteFile(stream, KemPrinterSetup());
}

void TKemKemFile::SaveToFile(const QString& fileName)
{
    if (FRunning)
        return;
    KemReplaceFile(fileName, [this](TStream& file) { SaveToStream(file); });
}

void TKemKemFile::LoadFromFile(const QString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    // Errors about the page file get the file's name attached; any other exception passes
    // unchanged.
    try {
        LoadFromStream(file);
    } catch (EKemFileError& e) {
        e.SetFileName(fileName);
        throw;
    }
}

void TKemKemFile::LoadFromStream(TStream& stream)
{
    try {
        // Only EReadError is translated; a page-file error raised during the read passes through
        // as it is.
        ReadFile(stream);
    } catch (const EKemFileError&) {
        throw;
    } catch (const EReadError&) {
        // A block of fixed size read past the end.
        throw EKemFileError::EndsEarly(stream.Size());
    }
}

void TKemKemFile::ReadFile(TStream& stream)
{
    // The common part of both header forms first, so a short old file is not read past
    // its end.
    TKemAnsiFileHeader ansi;
    // The ANSI header is read first, so the key and version can be checked before the rest of the
    // header is read.
    stream.ReadBuffer(&ansi, sizeof ansi);
    if (ansi.Key != KemFileKey)
        throw EKemFileError::NotPageFile();
    // Written as a negation so that a version that is not a number fails the test as well.
    if (!(ansi.Version <= KemFileVersion))
        throw EKemFileError::NewerVersion(ansi.Version);
    TKemFileHeader header;
    // The fields before the description have the same layout in both header forms.
    std::memcpy(&header, &ansi, offsetof(TKemFileHeader, Description));
    // Older files keep the description as 8-bit text of at most 101 bytes, decoded as ANSI.
    // Current files keep it in wide characters, and only the part beyond the ANSI field's size is
    // still to be read.
    if (ansi.Version < KemFileVersion) {
        FillDescription(
            header, DecodeText(QByteArray(ansi.Description, qstrnlen(ansi.Description, 101)), TEncoding::Ansi));
    } else {
        std::memcpy(header.Description, ansi.Description, sizeof ansi.Description);
        stream.ReadBuffer(reinterpret_cast<char*>(header.Description) + sizeof ansi.Description,
            sizeof header.Description - sizeof ansi.Description);
    }
    const float version = ansi.Version;

    TKemFileInfo info;
    stream.ReadBuffer(&info, sizeof info);
    // A resolution of zero is rejected as damage, since page sizes are scaled by it.
    if (info.PixelsPerInchX == 0 || info.PixelsPerInchY == 0)
        throw EKemFileError::Damaged(QStringLiteral("a resolution of 0 pixels per inch"));

    auto setup = std::make_unique<TKemPrinterSetup>();
    // Before 4.0 the setup is a fixed printer-info block, of the smaller old size below 3.0. From
    // 4.0 on it is a PrinterSetup record that must carry its type word.
    if (version < 4.0f) {
        TKemFilePrinterInfo printer;
        KemReadFilePrinterInfo(stream, printer, version < 3.0f ? KemOldFilePrinterInfoSize : KemFilePrinterInfoSize);
        setup->SetPrintInfo(printer);
    } else {
        if (stream.ReadData<std::uint16_t>() != KemRecPrinterSetup)
            throw EKemFileError::Damaged(QStringLiteral("the printer setup record is missing"));
        setup->ReadFromStream(stream);
    }

    const std::int32_t userSize = stream.ReadData<std::int32_t>();
    // Checks that the stream still holds the stated user data before it is copied.
    KemFileIO::Need(stream, userSize, "the user data");
    TMemoryStream user;
    if (userSize > 0)
        user.CopyFrom(stream, userSize);

    if (info.Pages < 0)
        throw EKemFileError::Damaged(QStringLiteral("it counts %1 pages").arg(info.Pages));
    // 4 bytes of index per page must remain; with 3 pages, 12.
    KemFileIO::Need(stream, qint64(info.Pages) * 4, "the page index");
    std::vector<std::int32_t> positions(info.Pages);
    if (info.Pages > 0)
        stream.ReadBuffer(positions.data(), qint64(info.Pages) * 4);

    // Each object takes at least 2 bytes, so the table is rejected early when the stream is too
    // short for it.
    KemFileIO::Need(stream, qint64(info.Objects) * 2, "the object table");
    std::vector<std::unique_ptr<TKemKemFileObject>> objects;
    for (int i = 0; i < info.Objects; ++i) {
        auto object = std::make_unique<TKemKemFileObject>();
        if (version < KemFileVersion) {
            const std::uint16_t tag = stream.ReadData<std::uint16_t>();
            // In older files a tag of 1 marks a font with an 8-bit name. Any other tag is stepped
            // back over so that the object reads it itself.
            if (tag == 1) {
                TKemAnsiLogFont old;
                stream.ReadBuffer(&old, sizeof old);
                // The fields before the name are copied as they are. The name is decoded from ANSI
                // and stored in wide form, at most 31 characters in a field of 32.
                std::memcpy(&object->LogFont, &old, KemLogFontNameOffset);
                KemSetWideText(object->LogFont.Name, 32,
                    DecodeText(QByteArray(old.Name, qstrnlen(old.Name, 32)), TEncoding::Ansi), 31);
                object->ObjectType = kotFont;
            } else {
                stream.Seek(-2, soCurrent);
                object->Read(stream);
            }
        } else {
            object->Read(stream);
        }
        objects.push_back(std::move(object));
    }

    auto records = std::make_unique<TKemStream>();
    const qint64 recordsOffset = stream.Position();
    // Everything after the object table is the record stream; its offset within the file is kept
    // in FRecordsOffset.
    const qint64 recordSize = KemFileIO::Left(stream);
    if (recordSize > 0)
        records->CopyFrom(stream, recordSize);
    records->SetPosition(0);
    for (int i = 0; i < info.Pages; ++i) {
        // Each page must start inside the records: with 500 bytes of records, an offset of 500 or
        // -1 is damage.
        if (positions[i] < 0 || positions[i] >= recordSize)
            throw EKemFileError::Damaged(QStringLiteral("page %1 starts outside the records").arg(i + 1));
    }

    // Everything read: take it over. A failure before this point keeps what was loaded.
    ClearContents();
    // Only from here on is the object changed, so the file loaded earlier survives any failure
    // above.
    FRunning = false;
    KemFileHeader = header;
    KemFileInfo = info;
    FVersion = version;
    FDescription = KemWideText(header.Description, 101);
    KemPrinterSetup().Assign(setup.get());
    FUserStream.Clear();
    if (user.Size() > 0)
        FUserStream.CopyFrom(user, 0);
    for (std::int32_t pos : positions)
        AddPage(pos);
    FObjects = std::move(objects);
    FStream = std::move(records);
    FRecordsOffset = recordsOffset;
    FPercentDone = 100;
}

// The target does the work with this file as the source; for a TKemPrinter, SendPages ends in
// LoadPages, which prints.
void TKemKemFile::Send(TKemFile* kemFile) { kemFile->LoadKemFile(this); }

void TKemKemFile::SendPage(TKemFile* kemFile, int page) { kemFile->LoadPage(this, page); }

void TKemKemFile::SendPages(TKemFile* kemFile, int startPage, int endPage)
{
    kemFile->LoadPages(this, startPage, endPage);
}

bool TKemKemFile::GetPagePrinterInfo(TKemPrinterSetup& setup, int page)
{
    // With no pages, or a recording whose only page is still open, the file's own setup is given
    // and the result is false.
    if (PageCount() == 0 || (FRunning && PageCount() < 2)) {
        setup.Assign(&KemPrinterSetup());
        return false;
    }
    const qint64 kept = FStream->Position();
    if (page < 1)
        page = 1;
    // While recording, the last page is still open and is left out: with 5 pages, page 9 becomes
    // 4. Page numbers below 1 become 1, and those above the page count become the last page.
    if (FRunning && page > PageCount() - 1)
        page = PageCount() - 1;
    if (page > PageCount())
        page = PageCount();
    bool result = false;
    // The stream position is restored on every path, including an exception while reading.
    const auto restore = qScopeGuard([&] { FStream->SetPosition(kept); });
    FStream->SetPosition(PagePos(page));
    // Only a page whose first record is printer info or a setup changes the setup. A page that
    // starts with anything else leaves it as it was and returns false.
    const std::uint16_t type = ReadType();
    if (type == KemRecPrinterInfo) {
        TKemFilePrinterInfo info;
        ReadPrinterInfo(info);
        setup.SetPrintInfo(info);
        result = true;
    } else if (type == KemRecPrinterSetup) {
        result = setup.ReadFromStream(*FStream);
    }
    return result;
}

// ---- state objects ----

int TKemKemFile::FindOrAdd(TKemKemFileObjectTypes kind, const void* record)
{
    Records(); // nothing enters the table of a file that is not recording
    const auto same = [&](int index) {
        const TKemKemFileObject& o = *FObjects[index];
        return o.ObjectType == kind
            && ((kind == kotFont && o.FontSame(*static_cast<const TKemLogFont*>(record)))
                || (kind == kotPen && o.PenSame(*static_cast<const TKemLogPen*>(record)))
                || (kind == kotBrush && o.BrushSame(*static_cast<const TKemLogBrush*>(record))));
    };
    // Recording adds no entry equal to one the table holds, so the selected entry, when
    // it matches, is the only match; most selections repeat it.
    const int current = kind == kotFont ? FCurrFont : kind == kotPen ? FCurrPen : FCurrBrush;
    // The selected entry is tried first, then the whole table is searched from its start.
    if (current >= 0 && current < static_cast<int>(FObjects.size()) && same(current))
        return current;
    for (std::size_t i = 0; i < FObjects.size(); ++i)
        if (same(static_cast<int>(i)))
            return static_cast<int>(i);
    // Indices are written as small ints, so the table is capped at 32767 entries.
    if (FObjects.size() >= 32767)
        throw EWriteError(QStringLiteral("A page file holds at most 32767 fonts, pens and brushes"));
    auto object = std::make_unique<TKemKemFileObject>();
    object->ObjectType = kind;
    if (kind == kotFont)
        object->LogFont = *static_cast<const TKemLogFont*>(record);
    else if (kind == kotPen)
        object->LogPen = *static_cast<const TKemLogPen*>(record);
    else
        object->LogBrush = *static_cast<const TKemLogBrush*>(record);
    FObjects.push_back(std::move(object));
    // A new entry takes the next index, its place at the end of the table.
    return static_cast<int>(FObjects.size()) - 1;
}

void TKemKemFile::WriteSelect(int index)
{
    // The type and the index, 4 bytes, go out in one write.
    TRecordFields(KemRecSelectObject).SmallInt(static_cast<std::int16_t>(index)).WriteTo(Records());
}

void TKemKemFile::SetFont(TFont* font)
{
    LOGFONTW lf;
    // Reads the font's LOGFONTW through its handle; SetLogFont takes it from there.
    GetObjectW(font->Handle(), sizeof lf, &lf);
    SetLogFont(font, lf);
}

void TKemKemFile::SetLogFont(TFont* font, const LOGFONTW& logFont)
{
    TKemLogFont record{};
    record.Color = font->Color();
    // Color, size and name come from the font object; the remaining fields come from the LOGFONTW.
    record.Size = WordField(font->Size(), "font size");
    record.Italic = logFont.lfItalic;
    record.Underline = logFont.lfUnderline;
    record.StrikeOut = logFont.lfStrikeOut;
    // An angle: stored as the same angle within one turn, so -90 degrees is 270.
    record.Escapement = static_cast<std::uint16_t>(((logFont.lfEscapement % 3600) + 3600) % 3600);
    record.Weight = WordField(logFont.lfWeight, "font weight");
    record.CharSet = logFont.lfCharSet;
    record.OutPrecision = logFont.lfOutPrecision;
    record.ClipPrecision = logFont.lfClipPrecision;
    record.Quality = logFont.lfQuality;
    record.PitchAndFamily = logFont.lfPitchAndFamily;
    KemSetWideText(record.Name, 32, font->Name(), 31);
    // The chosen index is kept as the current font, so NewPage selects it again on the next page.
    FCurrFont = FindOrAdd(kotFont, &record);
    WriteSelect(FCurrFont);
}

void TKemKemFile::SetPen(TPen* pen)
{
    TKemLogPen record{};
    record.Color = pen->Color();
    // Style and mode are stored as single bytes.
    record.Style = static_cast<std::uint8_t>(pen->Style());
    record.Width = WordField(pen->Width(), "pen width");
    record.Mode = static_cast<std::uint8_t>(pen->Mode());
    FCurrPen = FindOrAdd(kotPen, &record);
    WriteSelect(FCurrPen);
}

void TKemKemFile::SetBrush(TBrush* brush)
{
    TKemLogBrush record{};
    record.Color = brush->Color();
    record.Style = static_cast<std::uint8_t>(brush->Style());
    // As with fonts and pens, the brush's index is remembered so NewPage can select it again.
    FCurrBrush = FindOrAdd(kotBrush, &record);
    WriteSelect(FCurrBrush);
}

// ---- drawing writers ----

void TKemKemFile::SetTextAlign(std::uint16_t flags) { TRecordFields(KemRecTextAlign).Word(flags).WriteTo(Records()); }

void TKemKemFile::Textout(int x, int y, const QString& text)
{
    // The coordinates are checked before the record's first byte is written, so a value out of
    // range leaves no partial record.
    CheckSmallInts({x, y}, "coordinate");
    TRecordFields(KemRecTextOut).SmallInt(x).SmallInt(y).WriteTo(Records(), text);
}

void TKemKemFile::MoveTo(int x, int y)
{
    CheckSmallInts({x, y}, "coordinate");
    // Written field by field; the stream takes each write separately.
    WriteType(KemRecMoveTo);
    WriteSmallInt(x);
    WriteSmallInt(y);
}

void TKemKemFile::LineTo(int x, int y)
{
    CheckSmallInts({x, y}, "coordinate");
    WriteType(KemRecLineTo);
    WriteSmallInt(x);
    WriteSmallInt(y);
}

void TKemKemFile::PTextout(int x, int y, const QChar* text, int count)
{
    CheckSmallInts({x, y}, "coordinate");
    WriteType(KemRecPTextOut);
    WriteSmallInt(x);
    WriteSmallInt(y);
    // The character text follows x and y; ConvertRecord reads it back with ReadPCharText.
    WritePChar(text, count);
}

void TKemKemFile::ExtTextout(int x, int y, std::uint16_t options, const TRect& rect, const QChar* text, int count)
{
    CheckSmallInts({x, y}, "coordinate");
    CheckRect(rect);
    // The field order here, x, y, options, rect and text, is the one ConvertRecord copies as 14
    // bytes plus text.
    WriteType(KemRecExtTextOut);
    WriteSmallInt(x);
    WriteSmallInt(y);
    WriteWord(options);
    WriteRect(rect);
    WritePChar(text, count);
}

void TKemKemFile::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    CheckSmallInts({x, y}, "coordinate");
    CheckRect(rect);
    TRecordFields(KemRecTextRect).Rect(rect).SmallInt(x).SmallInt(y).WriteTo(Records(), text);
}

void TKemKemFile::FillRect(const TRect& rect)
{
    CheckRect(rect);
    TRecordFields(KemRecFillRect).Rect(rect).WriteTo(Records());
}

void TKemKemFile::Rectangle(int x1, int y1, int x2, int y2)
{
    CheckSmallInts({x1, y1, x2, y2}, "coordinate");
    WriteType(KemRecRectangle);
    WriteRect(::Rect(x1, y1, x2, y2));
}

void TKemKemFile::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    CheckSmallInts({x1, y1, x2, y2, x3, y3}, "coordinate");
    WriteType(KemRecRoundRect);
    WriteRect(::Rect(x1, y1, x2, y2));
    WriteSmallInt(x3);
    WriteSmallInt(y3);
}

void TKemKemFile::Ellipse(int x1, int y1, int x2, int y2)
{
    CheckSmallInts({x1, y1, x2, y2}, "coordinate");
    WriteType(KemRecEllipse);
    WriteRect(::Rect(x1, y1, x2, y2));
}

namespace {

std::uint16_t GraphicKind(TGraphic* graphic)
{
    // Kind codes written into the record: a bitmap is 1, an icon 0, a metafile 2 and any other
    // graphic 3.
    if (dynamic_cast<TBitmap*>(graphic))
        return 1;
    if (dynamic_cast<TIcon*>(graphic))
        return 0;
    if (dynamic_cast<TMetafile*>(graphic))
        return 2;
    return 3;
}

} // namespace

void TKemKemFile::Draw(int x, int y, TGraphic* graphic)
{
    CheckSmallInts({x, y}, "coordinate");
    // A missing graphic, or one that saves no bytes, records nothing at all.
    if (!graphic)
        return;
    TMemoryStream data;
    graphic->SaveToStream(data);
    if (data.Size() == 0)
        return;
    WriteType(KemRecDraw);
    WriteSmallInt(x);
    WriteSmallInt(y);
    WriteWord(GraphicKind(graphic));
    WriteStream(data);
}

void TKemKemFile::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    CheckRect(rect);
    if (!graphic)
        return;
    TMemoryStream data;
    graphic->SaveToStream(data);
    if (data.Size() == 0)
        return;
    WriteType(KemRecStretchDraw);
    WriteRect(rect);
    WriteWord(GraphicKind(graphic));
    WriteStream(data);
}

void TKemKemFile::ShadeRect(const TRect& rect, TKemShadePercent shade)
{
    CheckRect(rect);
    WriteType(KemRecShadeRect);
    WriteRect(rect);
    WriteSmallInt(shade);
}

void TKemKemFile::SetBkColor(std::int32_t color)
{
    WriteType(KemRecBkColor);
    WriteLongInt(color);
}

void TKemKemFile::TextJustify(
    const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect)
{
    CheckSmallInts({x, y}, "coordinate");
    CheckRect(rect);
    CheckRect(clipRect);
    WriteType(KemRecTextJustify);
    WriteRect(rect);
    WriteSmallInt(x);
    WriteSmallInt(y);
    WriteString(text);
    WriteBoolean(naturalWidth);
    // The clip rect comes last; files of version 1.0 and earlier lack it, and ConvertRecord
    // supplies it.
    WriteRect(clipRect);
}

void TKemKemFile::DrawBitmap(int x, int y, TStream& stream)
{
    CheckSmallInts({x, y}, "coordinate");
    WriteType(KemRecDrawBitmap);
    WriteSmallInt(x);
    WriteSmallInt(y);
    WriteStream(stream);
}

void TKemKemFile::StretchDrawBitmap(const TRect& rect, TStream& stream)
{
    CheckRect(rect);
    WriteType(KemRecStretchDrawBitmap);
    WriteRect(rect);
    WriteStream(stream);
}

void TKemKemFile::RtfDraw(const TRect& rect, TStream& stream, int startPos, int endPos, bool setDefaultFont)
{
    CheckRect(rect);
    const qint64 size = stream.Size();
    // The recorded length is the stream's size plus 25, so it must still fit a 32-bit value: 1000
    // bytes are recorded as 1025.
    if (size > INT32_MAX - 25)
        throw EWriteError(QStringLiteral("Rich text of %1 bytes is too large for a page file").arg(size));
    WriteType(KemRecRtfDraw);
    WriteLongInt(static_cast<std::int32_t>(size + 25));
    WriteRect(rect);
    WriteBoolean(setDefaultFont);
    WriteLongInt(startPos);
    WriteLongInt(endPos);
    WriteStream(stream);
}

void TKemKemFile::DrawCheckBox(const TRect& rect, TKemCheckStyle style, std::int32_t color, int thickness)
{
    CheckRect(rect);
    // The thickness is checked before writing, because it is stored as a small int.
    SmallIntField(thickness, "check-box line thickness");
    WriteType(KemRecCheckBox);
    WriteRect(rect);
    WriteSmallInt(style);
    WriteLongInt(color);
    WriteSmallInt(static_cast<std::int16_t>(thickness));
}

void TKemKemFile::DrawShapeType(TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    WriteType(KemRecShapeType);
    WriteSmallInt(kind);
    // All x values come first, then all y values, each as a longint, so no small-int check
    // applies.
    for (int v : {x1, x2, x3, x4, y1, y2, y3, y4})
        WriteLongInt(v);
}

void TKemKemFile::PolyDrawType(TKemPolyType kind, const TPoint* points, int lastIndex)
{
    // Counted in 64 bits so that lastIndex = INT_MAX does not overflow. A lastIndex of -1 gives
    // zero points, and anything lower is rejected. points must hold count entries.
    const std::int64_t count = std::int64_t(lastIndex) + 1;
    if (count < 0)
        throw EWriteError(QStringLiteral("A polygon of %1 points does not fit a page file").arg(count));
    SmallIntField(count, "polygon's number of points");
    WriteType(KemRecPolyDrawType);
    WriteSmallInt(kind);
    WriteSmallInt(static_cast<std::int16_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        WriteLongInt(points[i].x);
        WriteLongInt(points[i].y);
    }
}

namespace {

void WriteBarcode(TKemKemFile& file, std::uint16_t type, int left, int top, int width, int height, int narrow, int wide,
    bool inches, bool vertical, const QString& text)
{
    // Every position and size is checked before the type is written, so a failure leaves no
    // partial record.
    CheckSmallInts({left, top, width, height, narrow, wide}, "bar-code position or size");
    file.WriteType(type);
    // Six small ints, two booleans and the text: the layout ConvertRecord copies as 12 + 2 bytes
    // plus text.
    for (int v : {left, top, width, height, narrow, wide})
        file.WriteSmallInt(static_cast<std::int16_t>(v));
    file.WriteBoolean(inches);
    file.WriteBoolean(vertical);
    file.WriteString(text);
}

} // namespace

void TKemKemFile::Print3of9Barcode(
    int left, int top, int width, int height, int narrow, int wide, bool inches, bool vertical, const QString& text)
{
    WriteBarcode(*this, KemRec3of9Barcode, left, top, width, height, narrow, wide, inches, vertical, text);
}

void TKemKemFile::Print2of5Barcode(
    int left, int top, int width, int height, int narrow, int wide, bool inches, bool vertical, const QString& text)
{
    WriteBarcode(*this, KemRec2of5Barcode, left, top, width, height, narrow, wide, inches, vertical, text);
}

void TKemKemFile::WritePrinterInfo(const TKemFilePrinterInfo& info)
{
    WriteType(KemRecPrinterInfo);
    // The block is written with the same routine ReadFile and GetPagePrinterInfo read it with.
    KemWriteFilePrinterInfo(Records(), info);
}

// ---- primitives ----

TKemStream& TKemKemFile::Records() const
{
    // Throws when the file has no record stream, before any byte is written. Every Write helper
    // goes through here.
    if (!FStream)
        throw EInvalidOperation(QString::fromLatin1(SKemNoRecords));
    return *FStream;
}

void TKemKemFile::WriteType(std::uint16_t value) { Records().WriteData(value); }
void TKemKemFile::WriteWord(std::uint16_t value) { Records().WriteData(value); }
void TKemKemFile::WriteSmallInt(std::int16_t value) { Records().WriteData(value); }
void TKemKemFile::WriteLongInt(std::int32_t value) { Records().WriteData(value); }
void TKemKemFile::WriteBoolean(bool value) { Records().WriteData<std::uint8_t>(value ? 1 : 0); }
void TKemKemFile::WriteRect(const TRect& rect) { KemFileIO::WriteRect(Records(), rect); }
void TKemKemFile::WriteString(const QString& text) { KemFileIO::WriteString(Records(), text); }
void TKemKemFile::WritePChar(const QChar* text, int count) { WritePCharText(Records(), text, count); }
void TKemKemFile::WriteStream(TStream& stream) { KemFileIO::WriteStream(Records(), stream); }
// The readers use the stream directly without that check; they are called on files that already
// hold records.
std::uint16_t TKemKemFile::ReadType() { return FStream->ReadValueFast<std::uint16_t>(); }
std::uint16_t TKemKemFile::ReadWord() { return FStream->ReadValueFast<std::uint16_t>(); }
std::int16_t TKemKemFile::ReadSmallInt() { return FStream->ReadValueFast<std::int16_t>(); }
std::int32_t TKemKemFile::ReadLongInt() { return FStream->ReadValueFast<std::int32_t>(); }
// Any nonzero byte reads as true; WriteBoolean writes only 0 or 1.
bool TKemKemFile::ReadBoolean() { return FStream->ReadData<std::uint8_t>() != 0; }
TRect TKemKemFile::ReadRect() { return KemFileIO::ReadRect(*FStream); }
// The file's version decides the text form, so records of older files are read in their own
// format.
QString TKemKemFile::ReadString() { return KemFileIO::ReadString(*FStream, FVersion); }
QString TKemKemFile::ReadPCharText() { return KemFileIO::ReadPCharText(*FStream, FVersion); }
void TKemKemFile::ReadPChar(void* buffer, int count) { FStream->ReadBuffer(buffer, count); }
void TKemKemFile::ReadStream(TStream& stream) { KemFileIO::ReadStream(*FStream, stream); }
void TKemKemFile::ReadPrinterInfo(TKemFilePrinterInfo& info) { KemReadFilePrinterInfo(*FStream, info); }
// The number of bytes left in the records after the current position.
qint64 TKemKemFile::Left() const { return KemFileIO::Left(*FStream); }
// Checks that the records still hold the given number of bytes, naming "a record" in the error.
void TKemKemFile::Need(qint64 bytes) const { KemFileIO::Need(*FStream, bytes, "a record"); }
