// Page files: the base class and the filer that loads and saves them.
#include "output/KemFile.h"
#include "output/KemFileError.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Numbers.h"

#include <cstring>

// These classes are registered with no named fields or methods.
KEM_CLASS_IMPL(TKemPagePosition) {}
KEM_CLASS_IMPL(TKemFile) {}
KEM_CLASS_IMPL(TKemKemFileObject) {}
KEM_CLASS_IMPL(TKemKemFile) {}
KEM_CLASS_IMPL(TKemDeviceContext) {}
KEM_CLASS_IMPL(TKemFiler) {}
KEM_CLASS_IMPL(TKemRecType) {}

namespace {

// The base TKemFile operations raise this error, so a class that does not override an operation
// fails at the call instead of silently doing nothing.
[[noreturn]] void Abstract() { throw EAbstractError(QString::fromLatin1(SAbstractError)); }

// A function-local static, so the handler list is built on first use whatever the static
// initialisation order. Its entries live until program exit.
std::vector<std::unique_ptr<TKemRecType>>& RecordTypes()
{
    static std::vector<std::unique_ptr<TKemRecType>> types;
    return types;
}

} // namespace

// Each character is assembled from two bytes, low byte first, so the field may lie at any address.
// Reading stops at the first zero or after maxChars. For example, bytes 41 00 42 00 00 00 give
// "AB".
QString KemWideText(const std::uint8_t* field, int maxChars)
{
    QString text;
    for (int i = 0; i < maxChars; ++i) {
        const char16_t c = static_cast<char16_t>(field[2 * i] | (field[2 * i + 1] << 8));
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

// The whole field is zeroed first, then at most fieldChars-1 characters are written, so a
// terminator always remains. For example, with fieldChars 32 and maxChars 31, a 40-character text
// keeps its first 31.
void KemSetWideText(std::uint8_t* field, int fieldChars, const QString& text, int maxChars)
{
    std::memset(field, 0, std::size_t(fieldChars) * 2);
    const int n = std::min<int>(std::min(maxChars, fieldChars - 1), static_cast<int>(text.size()));
    for (int i = 0; i < n; ++i) {
        field[2 * i] = static_cast<std::uint8_t>(text[i].unicode() & 0xFF);
        field[2 * i + 1] = static_cast<std::uint8_t>(text[i].unicode() >> 8);
    }
}

// ---- TKemFile ----

TKemFile::TKemFile() : FKemPrinterSetup(std::make_unique<TKemPrinterSetup>()) {}

// Inside a destructor a virtual call would reach only this class anyway; the qualification makes
// that explicit.
TKemFile::~TKemFile() { TKemFile::Clear(); }

// Subclasses override only the operations they support; the rest raise EAbstractError.
void TKemFile::LoadKemFile(TKemFile*) { Abstract(); }
void TKemFile::LoadPage(TKemFile*, int) { Abstract(); }
void TKemFile::LoadPages(TKemFile*, int, int) { Abstract(); }
void TKemFile::LoadFromFile(const QString&) { Abstract(); }
void TKemFile::LoadFromStream(TStream&) { Abstract(); }
void TKemFile::Send(TKemFile*) { Abstract(); }
void TKemFile::SendPage(TKemFile*, int) { Abstract(); }
void TKemFile::SendPages(TKemFile*, int, int) { Abstract(); }
void TKemFile::SaveToFile(const QString&) { Abstract(); }
void TKemFile::SaveToStream(TStream&) { Abstract(); }
void TKemFile::PlayPage(HDC, int) { Abstract(); }

// FPages holds raw position objects, so each is deleted before the list is emptied. The record
// stream is released too.
void TKemFile::Clear()
{
    FStream.reset();
    for (int i = 0; i < FPages.Count(); ++i)
        delete static_cast<TKemPagePosition*>(FPages.Items(i));
    FPages.Clear();
}

// The new position object is owned by FPages until Clear deletes it.
void TKemFile::AddPage(int pos) { FPages.Add(new TKemPagePosition(pos)); }

// Pages are 1-based, so page 1 is item 0.
int TKemFile::PagePos(int page) const { return static_cast<TKemPagePosition*>(FPages.Items(page - 1))->Pos; }

// While the source is still recording, its last page is unfinished, so the highest page allowed is
// count-1. For example, with 5 pages a request for page 9 gives 4 while running and 5 afterwards.
// Anything below 1, including every request on an empty source, becomes 1.
int TKemFile::ClampPage(TKemFile* source, int page)
{
    const int count = source->PageCount();
    if (source->Running()) {
        if (page >= count)
            page = count - 1;
    } else if (page > count) {
        page = count;
    }
    return page < 1 ? 1 : page;
}

// ---- TKemKemFileObject ----

TKemKemFileObject::TKemKemFileObject() = default;

// Frees the wrapper objects and then the separate GDI handles made for selection. Each handle is
// freed only if it was created.
TKemKemFileObject::~TKemKemFileObject()
{
    delete Pen;
    delete Brush;
    delete Font;
    if (SelectFont)
        ::DeleteObject(SelectFont);
    if (SelectBrush)
        ::DeleteObject(SelectBrush);
    if (SelectPen)
        ::DeleteObject(SelectPen);
}

namespace {

// Whether two wide-text fields hold the same text up to their first null character,
// compared in place: every recorded label asks, so no strings are built.
bool SameWideText(const std::uint8_t* a, const std::uint8_t* b, int maxChars)
{
    for (int i = 0; i < maxChars; ++i) {
        const char16_t ca = static_cast<char16_t>(a[2 * i] | (a[2 * i + 1] << 8));
        const char16_t cb = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
        if (ca != cb)
            return false;
        // Both fields ended together, so any bytes after the terminators are ignored.
        if (ca == 0)
            break;
    }
    return true;
}

} // namespace

// The 18 bytes before the name (colour through pitch) are compared raw. The name is compared only
// up to its terminator.
bool TKemKemFileObject::FontSame(const TKemLogFont& logFont) const
{
    return std::memcmp(&LogFont, &logFont, KemLogFontNameOffset) == 0 && SameWideText(LogFont.Name, logFont.Name, 32);
}

// The records are packed, so no padding bytes can make equal pens differ.
bool TKemKemFileObject::PenSame(const TKemLogPen& logPen) const
{
    return std::memcmp(&LogPen, &logPen, sizeof logPen) == 0;
}

bool TKemKemFileObject::BrushSame(const TKemLogBrush& logBrush) const
{
    return std::memcmp(&LogBrush, &logBrush, sizeof logBrush) == 0;
}

// Writes a tag word (1 font, 2 pen, 3 brush) followed by the packed record. An empty entry writes
// back only the tag it was read with.
void TKemKemFileObject::Write(TStream& stream) const
{
    switch (ObjectType) {
    case kotFont:
        stream.WriteData<std::uint16_t>(1);
        stream.WriteBuffer(&LogFont, sizeof LogFont);
        break;
    case kotPen:
        stream.WriteData<std::uint16_t>(2);
        stream.WriteBuffer(&LogPen, sizeof LogPen);
        break;
    case kotBrush:
        stream.WriteData<std::uint16_t>(3);
        stream.WriteBuffer(&LogBrush, sizeof LogBrush);
        break;
    case kotNone: stream.WriteData(UnknownTag); break;
    }
}

void TKemKemFileObject::Read(TStream& stream)
{
    const std::uint16_t tag = stream.ReadData<std::uint16_t>();
    switch (tag) {
    case 1:
        stream.ReadBuffer(&LogFont, sizeof LogFont);
        // Bytes 62 and 63 hold the last UTF-16 character. Zeroing them guarantees a terminator
        // inside the 32-character name.
        LogFont.Name[62] = LogFont.Name[63] = 0;
        ObjectType = kotFont;
        break;
    case 2:
        stream.ReadBuffer(&LogPen, sizeof LogPen);
        ObjectType = kotPen;
        break;
    case 3:
        stream.ReadBuffer(&LogBrush, sizeof LogBrush);
        ObjectType = kotBrush;
        break;
    default:
        ObjectType = kotNone;
        UnknownTag = tag;
        break;
    }
}

// Each kind is built only once: if the wrapper already exists, nothing is rebuilt.
void TKemKemFileObject::CreateObject(int pixelsPerInch)
{
    switch (ObjectType) {
    case kotFont: {
        if (Font)
            return;
        LOGFONTW lf;
        // Converts points to pixels, negative so the value selects character height. For example,
        // Size 10 at 96 ppi gives -MulDiv(10, 96, 72) = -13.
        lf.lfHeight = -MulDiv(LogFont.Size, pixelsPerInch, 72);
        lf.lfWidth = 0;
        lf.lfEscapement = LogFont.Escapement;
        lf.lfOrientation = 0;
        lf.lfWeight = LogFont.Weight;
        lf.lfItalic = LogFont.Italic;
        lf.lfUnderline = LogFont.Underline;
        lf.lfStrikeOut = LogFont.StrikeOut;
        lf.lfCharSet = LogFont.CharSet;
        lf.lfOutPrecision = LogFont.OutPrecision;
        lf.lfClipPrecision = LogFont.ClipPrecision;
        lf.lfQuality = LogFont.Quality;
        lf.lfPitchAndFamily = LogFont.PitchAndFamily;
        // At most 31 characters are taken, one fewer than a LOGFONTW face name holds.
        const QString name = KemWideText(LogFont.Name, 31);
        std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), name.size(), lf.lfFaceName);
        // Two distinct handles are created from the same LOGFONTW: one kept in SelectFont, the
        // other owned by the TFont.
        SelectFont = CreateFontIndirectW(&lf);
        Font = new TFont;
        Font->SetHandle(CreateFontIndirectW(&lf));
        Font->SetName(name);
        Font->SetPixelsPerInch(pixelsPerInch);
        Font->SetColor(LogFont.Color);
        Font->SetSize(LogFont.Size);
        Font->SetHeight(lf.lfHeight);
        Font->SetPitch(fpDefault);
        TFontStyles style;
        // A weight of 700 or more counts as bold.
        if (LogFont.Weight >= 700)
            style.Include(fsBold);
        if (LogFont.Italic)
            style.Include(fsItalic);
        if (LogFont.Underline)
            style.Include(fsUnderline);
        if (LogFont.StrikeOut)
            style.Include(fsStrikeOut);
        Font->SetStyle(style);
        break;
    }
    case kotPen: {
        if (Pen)
            return;
        Pen = new TPen;
        Pen->SetColor(LogPen.Color);
        Pen->SetWidth(LogPen.Width);
        // Mode or Style values beyond the enum's range are ignored, leaving the TPen's defaults.
        if (LogPen.Mode <= pmNotXor)
            Pen->SetMode(static_cast<TPenMode>(LogPen.Mode));
        if (LogPen.Style <= psInsideFrame)
            Pen->SetStyle(static_cast<TPenStyle>(LogPen.Style));
        // SelectPen is built from the TPen's own LOGPEN, so it matches the wrapper's colour, width
        // and style.
        const LOGPEN lp = Pen->LogPen();
        SelectPen = CreatePenIndirect(&lp);
        break;
    }
    case kotBrush: {
        if (Brush)
            return;
        Brush = new TBrush;
        Brush->SetColor(LogBrush.Color);
        if (LogBrush.Style <= bsDiagCross)
            Brush->SetStyle(static_cast<TBrushStyle>(LogBrush.Style));
        LOGBRUSH lb;
        // If GetObjectW fails, SelectBrush stays null.
        SelectBrush = GetObjectW(Brush->Handle(), sizeof lb, &lb) ? CreateBrushIndirect(&lb) : nullptr;
        break;
    }
    case kotNone: break;
    }
}

// Frees only this entry's kind of object. The log record stays, so CreateObject can rebuild it
// later.
void TKemKemFileObject::DeleteObject()
{
    switch (ObjectType) {
    case kotFont:
        delete Font;
        Font = nullptr;
        if (SelectFont)
            ::DeleteObject(SelectFont);
        SelectFont = nullptr;
        break;
    case kotPen:
        delete Pen;
        Pen = nullptr;
        if (SelectPen)
            ::DeleteObject(SelectPen);
        SelectPen = nullptr;
        break;
    case kotBrush:
        delete Brush;
        Brush = nullptr;
        if (SelectBrush)
            ::DeleteObject(SelectBrush);
        SelectBrush = nullptr;
        break;
    case kotNone: break;
    }
}

// ---- TKemDeviceContext ----

void TKemDeviceContext::LoadPage(TKemFile* kemFile, int page) { kemFile->PlayPage(FDC, ClampPage(kemFile, page)); }

// The file is opened read-only with writers denied, and the stream is handed to LoadFromStream.
void TKemDeviceContext::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

// ---- TKemFiler ----

TKemFiler::~TKemFiler() { delete FKemFile; }

// Assigning the same container again does not free it. The held container is deleted by the
// destructor or by a later different value.
void TKemFiler::SetKemFile(TKemFile* value)
{
    if (FKemFile && value && value != FKemFile)
        delete FKemFile;
    FKemFile = value;
}

// Only Name, Key, Version and HeaderLen are checked, and these lie in the shorter 116-byte ANSI
// header.
void TKemFiler::LoadFromStream(TStream& stream)
{
    // The part both header forms share: an old file may be shorter than a 5.0 header.
    TKemAnsiFileHeader header;
    try {
        // A stream shorter than 116 bytes is reported as ending early, with the stream's size.
        stream.ReadBuffer(&header, sizeof header);
    } catch (const EReadError&) {
        throw EKemFileError::EndsEarly(stream.Size());
    }
    if (header.Key != KemFileKey)
        throw EKemFileError::NotPageFile();
    // Held in a unique_ptr until loading succeeds. A failed load frees the new file and keeps the
    // previously held container.
    auto file = std::make_unique<TKemKemFile>();
    // The header is read again by the page file itself, so the stream is rewound.
    stream.SetPosition(0);
    file->LoadFromStream(stream);
    SetKemFile(file.release());
}

void TKemFiler::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    try {
        LoadFromStream(stream);
    } catch (EKemFileError& e) {
        // The file name is attached to the exception and the same object is rethrown, keeping its
        // type. Other exceptions pass through unchanged.
        e.SetFileName(fileName);
        throw;
    }
}

// This method and those below forward to the held container and do nothing when none is held.
void TKemFiler::SaveToFile(const QString& fileName)
{
    if (FKemFile)
        FKemFile->SaveToFile(fileName);
}

void TKemFiler::SaveToStream(TStream& stream)
{
    if (FKemFile)
        FKemFile->SaveToStream(stream);
}

void TKemFiler::Send(TKemFile* kemFile)
{
    if (FKemFile)
        FKemFile->Send(kemFile);
}

void TKemFiler::SendPage(TKemFile* kemFile, int page)
{
    if (FKemFile)
        FKemFile->SendPage(kemFile, page);
}

void TKemFiler::SendPages(TKemFile* kemFile, int startPage, int endPage)
{
    if (FKemFile)
        FKemFile->SendPages(kemFile, startPage, endPage);
}

// ---- custom record types ----

void KemAddRecordType(std::int16_t recordType, TKemRecordPrintEvent event)
{
    // No duplicate check is made: entries are appended in call order, which is the order
    // KemFindRecordType scans.
    auto entry = std::make_unique<TKemRecType>();
    entry->RecordType = recordType;
    entry->RecordPrintEvent = event;
    RecordTypes().push_back(std::move(entry));
}

// A linear scan that returns the first match.
TKemRecordPrintEvent KemFindRecordType(std::int16_t recordType)
{
    for (const auto& entry : RecordTypes())
        if (entry->RecordType == recordType)
            return entry->RecordPrintEvent;
    return nullptr;
}
