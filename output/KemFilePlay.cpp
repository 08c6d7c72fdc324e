// Page files: replaying a recorded page on a device context.
#include "output/KemFile.h"
#include "output/KemFileIO.h"
#include "output/KemCtrl.h"
#include "output/KemImg.h"
#include "output/KemRtfP.h"
#include "output/KemUtilDraw.h"
#include "output/KemXport.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <QScopeGuard>
#include <cstdlib>
#include <cstring>

namespace {

// v * num / den in 64 bits, rounded half away from zero, saturated to 32 bits, so large
// sheets at high resolutions do not wrap.
int Scale(std::int64_t v, int num, int den)
{
    // A zero denominator scales every value to 0 rather than dividing by it.
    if (den == 0)
        return 0;
    std::int64_t p = v * num;
    // This rounds |p| / |den| half up. For v = 3, num = 1, den = 2: p = 3 and q = (6 + 2) / 4 = 2,
    // so 1.5 becomes 2, and -3 becomes -2 once the sign is put back.
    std::int64_t q = (std::llabs(p) * 2 + std::llabs(den)) / (2 * std::llabs(den));
    if ((p < 0) != (den < 0))
        q = -q;
    return static_cast<int>(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

// Selects a pen of scaled width for one shape and restores the entry's pen afterwards.
class TScaledPen {
public:
    // The temporary pen is built from the entry's LOGPEN, so its style and colour match the pen it
    // replaces.
    TScaledPen(HDC dc, TKemKemFileObject* entry, int width) : FDC(dc), FEntry(entry)
    {
        // Without an entry or its pen, or when the LOGPEN cannot be read, nothing is selected and
        // FPen stays null, so the destructor does nothing.
        if (!FEntry || !FEntry->SelectPen)
            return;
        LOGPEN lp;
        if (!GetObjectW(FEntry->SelectPen, sizeof lp, &lp))
            return;
        lp.lopnWidth.x = width;
        FPen = CreatePenIndirect(&lp);
        SelectObject(FDC, FPen);
    }
    ~TScaledPen()
    {
        if (!FPen)
            return;
        // The entry's pen goes back into the DC before the scaled pen is deleted, because a pen
        // still selected in a DC should not be deleted.
        SelectObject(FDC, FEntry->SelectPen);
        DeleteObject(FPen);
    }
    TScaledPen(const TScaledPen&) = delete;
    TScaledPen& operator=(const TScaledPen&) = delete;

private:
    HDC FDC;
    TKemKemFileObject* FEntry;
    HPEN FPen = nullptr;
};

} // namespace

void TKemKemFile::PlayPage(HDC dc, int page)
{
    // An empty file, or one without a stream, replays nothing and raises nothing.
    if (PageCount() == 0 || !FStream)
        return;
    // While FRunning is set, only pages 1 to PageCount() - 1 replay, so a file of fewer than two
    // pages replays none.
    if (FRunning && (PageCount() < 2 || page < 1 || page > PageCount() - 1))
        return;
    // finish restores this position, so replaying a page leaves the stream where the caller had
    // it.
    const qint64 kept = FStream->Position();
    // Each page starts without current objects: none of an earlier replay survives.
    FLastFont = FLastPen = FLastBrush = -1;
    ForgetDeviceEntries();
    // SelectEntry trusts the device cache only for this DC.
    FDeviceDC = dc;
    auto finish = [&] {
        FDeviceDC = nullptr;
        ForgetDeviceEntries();
        // Stock objects go into the DC first, so that none of the entries' objects deleted next is
        // still selected.
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        for (auto& object : FObjects)
            object->DeleteObject();
        FLastFont = FLastPen = FLastBrush = -1;
        FStream->SetPosition(kept);
    };
    // The device's scale is read once a page, and again after a printer record or one of
    // the application's own, which may have changed the device.
    int devX = 0, devY = 0;
    auto readScale = [&] {
        devX = GetDeviceCaps(dc, LOGPIXELSX);
        // FHorzScale and FVertScale are percentages: 600 dpi at 50 gives 300.
        if (FHorzScale != 100)
            devX = MulDiv(devX, FHorzScale, 100);
        devY = GetDeviceCaps(dc, LOGPIXELSY);
        if (FVertScale != 100)
            devY = MulDiv(devY, FVertScale, 100);
    };
    // The guard is declared before the first read, so finish also runs when PagePos, a record or a
    // handler throws.
    const auto finished = qScopeGuard(finish);
    FStream->SetPosition(PagePos(page));
    readScale();
    const qint64 size = FStream->Size();
    // A page without a page-end record stops at the end of the stream.
    while (FStream->Position() < size) {
        const std::uint16_t type = ReadType();
        if (type == KemRecPageEnd)
            break;
        PlayRecord(type, dc, devX, devY);
        if (type > KemRec2of5Barcode)
            readScale();
    }
}

void TKemKemFile::ForgetDeviceEntries() { FDeviceFont = FDevicePen = FDeviceBrush = -1; }

void TKemKemFile::SelectEntry(int index, HDC dc, int devY)
{
    // This is raised as EListError, which KemPageFault turns into its message about an object the
    // file does not hold.
    if (index < 0 || index >= static_cast<int>(FObjects.size()))
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    TKemKemFileObject& entry = *FObjects[index];
    // A non-graphic export filter receives the objects instead of dc, and such exports never use
    // the device cache.
    const bool exporting = FExporting && FExportFilter && !FExportFilter->IsGraphicExport();
    // A page selects the same font and brush again for every label; the device of the
    // replay still holds them as long as no record in between could have changed it.
    int* device = entry.ObjectType == kotBrush ? &FDeviceBrush
        : entry.ObjectType == kotFont          ? &FDeviceFont
        : entry.ObjectType == kotPen           ? &FDevicePen
                                               : nullptr;
    // The cache holds for one DC only; a different DC has nothing selected by this replay.
    if (exporting || dc != FDeviceDC)
        device = nullptr;
    if (device && *device == index) {
        (entry.ObjectType == kotBrush ? FLastBrush : entry.ObjectType == kotFont ? FLastFont : FLastPen) = index;
        return;
    }
    // The object is created for devY before it is selected. If this throws, the cache is
    // unchanged, since the cache is written only at the end.
    entry.CreateObject(devY);
    switch (entry.ObjectType) {
    case kotBrush:
        if (exporting) {
            FExportFilter->SetBrush(entry.Brush);
        } else {
            // An entry without a brush selects the hollow stock brush. A solid brush also paints
            // text backgrounds opaquely; any other style leaves them transparent.
            SelectObject(dc, entry.SelectBrush ? static_cast<HGDIOBJ>(entry.SelectBrush) : GetStockObject(NULL_BRUSH));
            ::SetBkColor(dc, ColorToRGB(entry.LogBrush.Color));
            SetBkMode(dc, entry.LogBrush.Style == bsSolid ? OPAQUE : TRANSPARENT);
        }
        FLastBrush = index;
        break;
    case kotFont:
        if (exporting) {
            FExportFilter->SetLogFont(entry.Font, entry.LogFont);
        } else {
            SelectObject(dc, entry.SelectFont);
            SetTextColor(dc, ColorToRGB(entry.LogFont.Color));
        }
        FLastFont = index;
        break;
    case kotPen:
        if (exporting)
            FExportFilter->SetPen(entry.Pen);
        else
            SelectObject(dc, entry.SelectPen);
        FLastPen = index;
        break;
    case kotNone: break;
    }
    if (device)
        *device = index;
}

const QString& TKemKemFile::ReadText(bool pchar)
{
    // FPlayText is reused, so the returned reference holds only until the next text is read.
    if (pchar)
        KemFileIO::ReadPCharTextInto(*FStream, FVersion, FPlayText);
    else
        KemFileIO::ReadStringInto(*FStream, FVersion, FPlayText);
    return FPlayText;
}

void TKemKemFile::PlayRecord(std::uint16_t recType, HDC dc, int devX, int devY)
{
    const int fileX = KemFileInfo.PixelsPerInchX;
    const int fileY = KemFileInfo.PixelsPerInchY;
    // This converts file units to device units: at 96 per inch in the file and 600 on the device,
    // 96 becomes 600.
    auto sx = [&](std::int64_t v) { return Scale(v, devX, fileX); };
    auto sy = [&](std::int64_t v) { return Scale(v, devY, fileY); };
    auto scaleRect = [&](const TRect& r) {
        TRect s;
        s.left = sx(r.left);
        s.top = sy(r.top);
        // Width and height are scaled from the 64-bit difference and added to the scaled corner,
        // so right - left cannot overflow before scaling.
        s.right = s.left + sx(std::int64_t(r.right) - r.left);
        s.bottom = s.top + sy(std::int64_t(r.bottom) - r.top);
        return s;
    };
    // X is read first, then Y, each a 16-bit file value scaled to the device.
    auto readXY = [&](int& x, int& y) {
        x = sx(ReadSmallInt());
        y = sy(ReadSmallInt());
    };
    TKemExportFilter* filter
        = (FExporting && FExportFilter && !FExportFilter->IsGraphicExport()) ? FExportFilter : nullptr;
    // These are the objects last chosen by a select record; each index stays -1 until one is
    // chosen, since PlayPage resets them for every page.
    TKemKemFileObject* pen = FLastPen >= 0 ? FObjects[FLastPen].get() : nullptr;
    TKemKemFileObject* brush = FLastBrush >= 0 ? FObjects[FLastBrush].get() : nullptr;
    // The selected pen's width in file units, scaled along X; it is 0 when no pen is selected, and
    // TScaledPen then selects nothing.
    auto penWidth = [&] { return pen ? sx(pen->LogPen.Width) : 0; };

    switch (recType) {
    case KemRecSelectObject:
    case KemRecPageStart:
    case KemRecPageEnd:
    case KemRecTextAlign:
    case KemRecTextOut:
    case KemRecPTextOut:
    case KemRecMoveTo:
    case KemRecLineTo: break; // these leave the selected objects and colours alone
    // Any other record may select objects or colours on dc, including the application's own
    // records, so the cached device entries are dropped before it runs.
    default: ForgetDeviceEntries(); break;
    }

    switch (recType) {
    case KemRecSelectObject: SelectEntry(ReadSmallInt(), dc, devY); break;
    case KemRecPageStart:
    case KemRecPageEnd: break;
    case KemRecTextAlign: {
        const std::uint16_t flags = ReadWord();
        if (filter)
            filter->SetTextAlign(flags);
        else
            ::SetTextAlign(dc, flags);
        break;
    }
    case KemRecTextOut: {
        int x, y;
        const QString* read = &FPlayText;
        if (FVersion >= 4.0f) {
            // The place and the text's byte count in one read: a page is mostly texts.
            unsigned char head[8];
            // The eight bytes hold X and Y as 16-bit values and then the 32-bit byte count, each
            // assembled low byte first.
            FStream->ReadFast(head, sizeof head);
            const auto word = [&](int at) { return std::int16_t(head[at] | (head[at + 1] << 8)); };
            x = sx(word(0));
            y = sy(word(2));
            const std::int32_t count = std::int32_t(std::uint32_t(head[4]) | (std::uint32_t(head[5]) << 8)
                | (std::uint32_t(head[6]) << 16) | (std::uint32_t(head[7]) << 24));
            // The fast copy needs UTF-16 and an even count. Otherwise, or when Peek gives no
            // bytes, the checked reader below takes the text; it rejects counts that pass the end
            // and, from 5.0, odd ones.
            const char* bytes = FVersion >= 5.0f && count % 2 == 0 ? FStream->Peek(count) : nullptr;
            if (bytes) {
                // The text is count / 2 units of UTF-16: a count of 12 copies 12 bytes into 6
                // characters, and Skip then moves past them.
                FPlayText.resize(count / 2);
                std::memcpy(FPlayText.data(), bytes, static_cast<std::size_t>(count));
                FStream->Skip(count);
            } else {
                KemFileIO::ReadTextInto(*FStream, FVersion, count, FPlayText);
            }
        } else {
            readXY(x, y);
            read = &ReadText(false);
        }
        const QString& text = *read;
        if (filter)
            filter->Textout(x, y, text);
        else
            TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(text.utf16()), static_cast<int>(text.size()));
        break;
    }
    case KemRecMoveTo:
    case KemRecLineTo: {
        int x, y;
        readXY(x, y);
        if (filter)
            recType == KemRecMoveTo ? filter->MoveTo(x, y) : filter->LineTo(x, y);
        else if (recType == KemRecMoveTo)
            MoveToEx(dc, x, y, nullptr);
        else
            ::LineTo(dc, x, y);
        break;
    }
    case KemRecPTextOut: {
        int x, y;
        readXY(x, y);
        const QString& text = ReadText(true);
        if (filter)
            filter->PTextout(x, y, text.constData(), static_cast<int>(text.size()));
        else
            TextOutW(dc, x, y, reinterpret_cast<LPCWSTR>(text.utf16()), static_cast<int>(text.size()));
        break;
    }
    case KemRecExtTextOut: {
        int x, y;
        readXY(x, y);
        const std::uint16_t options = ReadWord();
        const TRect rect = scaleRect(ReadRect());
        const QString& text = ReadText(true);
        if (filter)
            filter->ExtTextout(x, y, options, rect, text.constData(), static_cast<std::uint16_t>(text.size()));
        else
            ExtTextOutW(dc, x, y, options, &rect, reinterpret_cast<LPCWSTR>(text.utf16()),
                static_cast<UINT>(text.size()), nullptr);
        break;
    }
    case KemRecTextRect: {
        const TRect rect = scaleRect(ReadRect());
        int x, y;
        readXY(x, y);
        const QString& text = ReadText(false);
        if (filter) {
            filter->TextRect(rect, x, y, text);
        } else {
            // Text is always clipped to rect, and a selected brush that is not clear also fills
            // rect behind the text.
            UINT options = ETO_CLIPPED;
            if (brush) {
                brush->CreateObject(devY);
                if (brush->LogBrush.Style != bsClear)
                    options |= ETO_OPAQUE;
            }
            ExtTextOutW(dc, x, y, options, &rect, reinterpret_cast<LPCWSTR>(text.utf16()),
                static_cast<UINT>(text.size()), nullptr);
        }
        break;
    }
    case KemRecFillRect: {
        TRect rect = scaleRect(ReadRect());
        // The rect is read before this check, so the stream stays at the next record. Every record
        // below reads all its fields before it may be skipped.
        if (!brush)
            break;
        if (filter) {
            filter->FillRect(rect);
            break;
        }
        // On a screen an empty rect grows to one pixel: left 10 and right 10 become 10 and 11, so
        // a zero-width rect still paints.
        if (KemIsScreen(dc)) {
            if (rect.right <= rect.left)
                rect.right = rect.left + 1;
            if (rect.bottom <= rect.top)
                rect.bottom = rect.top + 1;
        }
        brush->CreateObject(devY);
        if (brush->SelectBrush)
            ::FillRect(dc, &rect, brush->SelectBrush);
        break;
    }
    case KemRecRectangle:
    case KemRecEllipse: {
        const TRect r = ReadRect();
        // Corners are scaled one by one here, not as a corner plus a size as scaleRect does.
        const int x1 = sx(r.left), y1 = sy(r.top), x2 = sx(r.right), y2 = sy(r.bottom);
        if (filter) {
            recType == KemRecRectangle ? filter->Rectangle(x1, y1, x2, y2) : filter->Ellipse(x1, y1, x2, y2);
            break;
        }
        // The scaled pen is selected for this shape only, with the pen's width scaled like the
        // coordinates.
        TScaledPen scaled(dc, pen, penWidth());
        if (recType == KemRecRectangle)
            ::Rectangle(dc, x1, y1, x2, y2);
        else
            ::Ellipse(dc, x1, y1, x2, y2);
        break;
    }
    case KemRecRoundRect: {
        const TRect r = ReadRect();
        const int x1 = sx(r.left), y1 = sy(r.top), x2 = sx(r.right), y2 = sy(r.bottom);
        // These are the width and height of the corner ellipse.
        const int x3 = sx(ReadSmallInt()), y3 = sy(ReadSmallInt());
        if (filter) {
            filter->RoundRect(x1, y1, x2, y2, x3, y3);
            break;
        }
        TScaledPen scaled(dc, pen, penWidth());
        ::RoundRect(dc, x1, y1, x2, y2, x3, y3);
        break;
    }
    case KemRecDraw:
    case KemRecStretchDraw: {
        TRect rect{};
        int x = 0, y = 0;
        if (recType == KemRecDraw)
            readXY(x, y);
        else
            rect = scaleRect(ReadRect());
        ReadWord(); // the kind: the bytes say what the graphic is
        TMemoryStream data;
        // The embedded bytes are copied out of the page stream into data, which is then read from
        // its start.
        ReadStream(data);
        data.SetPosition(0);
        // If KemGetGraphic makes no graphic, the record is skipped; its bytes are already read.
        std::unique_ptr<TGraphic> graphic = KemGetGraphic(&data);
        if (!graphic)
            break;
        if (recType == KemRecDraw)
            rect = Bounds(x, y, sx(graphic->Width()), sy(graphic->Height()));
        if (filter)
            filter->StretchDraw(rect, graphic.get());
        else
            KemStretchDrawBitMap(dc, rect, graphic.get());
        break;
    }
    case KemRecShadeRect: {
        const TRect rect = scaleRect(ReadRect());
        const std::int16_t shade = ReadSmallInt();
        // Values outside spNone to spLight draw nothing.
        if (shade < spNone || shade > spLight)
            break;
        if (filter)
            filter->ShadeRect(rect, static_cast<TKemShadePercent>(shade));
        else
            KemShadeRect(dc, rect, static_cast<TKemShadePercent>(shade));
        break;
    }
    case KemRecBkColor: {
        const std::int32_t color = ReadLongInt();
        if (filter)
            filter->SetBkColor(color);
        else
            ::SetBkColor(dc, static_cast<COLORREF>(color));
        break;
    }
    case KemRecTextJustify: {
        const TRect rect = scaleRect(ReadRect());
        int x, y;
        readXY(x, y);
        // This text is a copy of its own, not the reused FPlayText.
        const QString text = ReadString();
        const bool natural = ReadBoolean();
        // Files of version 1.0 and below hold no clip rect, so rect clips instead.
        const TRect clip = FVersion > 1.0f ? scaleRect(ReadRect()) : rect;
        // Nothing is justified before a font has been selected on this page.
        if (FLastFont < 0)
            break;
        if (filter)
            filter->TextJustify(rect, x, y, text, natural, clip);
        else
            KemTextJustify(dc, rect, x, y, text, natural, clip);
        break;
    }
    case KemRecDrawBitmap:
    case KemRecStretchDrawBitmap: {
        TRect rect{};
        int x = 0, y = 0;
        if (recType == KemRecDrawBitmap)
            readXY(x, y);
        else
            rect = scaleRect(ReadRect());
        TMemoryStream data;
        ReadStream(data);
        data.SetPosition(0);
        if (filter) {
            if (recType == KemRecDrawBitmap)
                filter->DrawBitmap(x, y, data);
            else
                filter->StretchDrawBitmap(rect, data);
            break;
        }
        TKemBitmap bitmap;
        bitmap.LoadFromStream(data);
        if (recType == KemRecDrawBitmap) {
            // With FVertScale 50 and 96 per inch in the file, the bitmap is given 192; a scale of
            // 0 or less keeps the file's 96.
            bitmap.SetPixelsPerInch(FVertScale > 0 ? MulDiv(fileX, 100, FVertScale) : fileX);
            bitmap.Draw(dc, x, y);
        } else {
            bitmap.SetPixelsPerInch(fileX);
            bitmap.StretchDraw(dc, rect);
        }
        break;
    }
    case KemRecRtfDraw: {
        ReadLongInt(); // record length, not needed to read the record
        const TRect rect = scaleRect(ReadRect());
        const bool setDefault = ReadBoolean();
        const std::int32_t startPos = ReadLongInt();
        const std::int32_t endPos = ReadLongInt();
        TMemoryStream data;
        ReadStream(data);
        data.SetPosition(0);
        if (FLastFont < 0)
            break;
        if (filter) {
            filter->RtfDraw(rect, data, startPos, endPos, setDefault);
            break;
        }
        // The page's last selected font, created for devY, becomes the starting font of the RTF
        // text, which lays out within rect at the device's resolution.
        TKemKemFileObject& font = *FObjects[FLastFont];
        font.CreateObject(devY);
        TKemRtfDraw rtf;
        rtf.SetFont(font.Font);
        rtf.SetDefaultFont = setDefault;
        rtf.SetHandle(dc);
        rtf.SetRangeStart(startPos);
        rtf.SetRangeEnd(endPos);
        rtf.SetPixelsPerInchX(devX);
        rtf.SetPixelsPerInchY(devY);
        rtf.SetOutRect(rect);
        rtf.LoadFromStream(data);
        rtf.Print();
        break;
    }
    case KemRecCheckBox: {
        const TRect rect = scaleRect(ReadRect());
        const std::int16_t style = ReadSmallInt();
        const std::int32_t color = ReadLongInt();
        const int thickness = sx(ReadSmallInt());
        // Styles other than a cross or a check mark draw nothing.
        if (style != kcsCross && style != kcsCheck)
            break;
        if (filter)
            filter->DrawCheckBox(rect, static_cast<TKemCheckStyle>(style), color, thickness);
        else
            KemDrawCheckBox(dc, rect, static_cast<TKemCheckStyle>(style), static_cast<TColor>(color), thickness);
        break;
    }
    case KemRecShapeType: {
        const std::int16_t kind = ReadSmallInt();
        int v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = i < 4 ? sx(ReadLongInt()) : sy(ReadLongInt());
        // v holds X1..X4, then Y1..Y4.
        if (kind < dtArc || kind > dtPie)
            break;
        if (filter) {
            filter->DrawShapeType(static_cast<TKemDrawType>(kind), v[0], v[4], v[1], v[5], v[2], v[6], v[3], v[7]);
            break;
        }
        TScaledPen scaled(dc, pen, penWidth());
        KemDrawShapeType(dc, static_cast<TKemDrawType>(kind), v[0], v[4], v[1], v[5], v[2], v[6], v[3], v[7]);
        break;
    }
    case KemRecPolyDrawType: {
        const std::int16_t kind = ReadSmallInt();
        // The count is read as a 16-bit value, so no polygon holds more than 32767 points.
        const std::int16_t count = ReadSmallInt();
        // This message carries the prefix that KemPageFault strips, so the user reads "a polygon
        // of -3 points".
        if (count < 0)
            throw EReadError(QStringLiteral("Page file damaged: a polygon of %1 points").arg(count));
        // Each point takes eight bytes, two LongInts, checked before the points are allocated:
        // 1000 points need 8000 bytes left.
        KemFileIO::Need(*FStream, qint64(count) * 8, "a polygon");
        std::vector<TPoint> points(count);
        for (TPoint& p : points) {
            p.x = sx(ReadLongInt());
            p.y = sy(ReadLongInt());
        }
        if (kind != ptPolygon && kind != ptPolyLine)
            break;
        if (filter) {
            filter->PolyDrawType(static_cast<TKemPolyType>(kind), points.data(), count);
            break;
        }
        TScaledPen scaled(dc, pen, penWidth());
        KemPolyDrawType(dc, static_cast<TKemPolyType>(kind), points.data(), count);
        break;
    }
    case KemRec3of9Barcode:
    case KemRec2of5Barcode: {
        int x, y;
        readXY(x, y);
        const int width = sx(ReadSmallInt());
        const int height = sy(ReadSmallInt());
        int narrow = ReadSmallInt();
        int wide = ReadSmallInt();
        const bool inches = ReadBoolean();
        const bool vertical = ReadBoolean();
        const QString text = ReadString();
        if (!brush)
            break;
        // With inches set on a device that is not a screen, narrow and wide pass on as recorded.
        // Otherwise they scale along Y for a vertical code and along X for a horizontal one.
        if (!inches || KemIsScreen(dc)) {
            narrow = vertical ? sy(narrow) : sx(narrow);
            wide = vertical ? sy(wide) : sx(wide);
        }
        if (filter) {
            if (recType == KemRec3of9Barcode)
                filter->Print3of9Barcode(x, y, width, height, narrow, wide, inches, vertical, text);
            else
                filter->Print2of5Barcode(x, y, width, height, narrow, wide, inches, vertical, text);
            break;
        }
        std::unique_ptr<TKemBarCode> code;
        if (recType == KemRec3of9Barcode)
            code = std::make_unique<TKem3of9BarCode>();
        else
            code = std::make_unique<TKem2of5BarCode>();
        code->SetWidth(width);
        code->SetHeight(height);
        code->SetNarrowWidth(narrow);
        code->SetWideWidth(wide);
        code->SetWidthInInches_1000(inches);
        code->SetVertical(vertical);
        // The bars are printed with the last selected brush; a brush entry without a handle prints
        // nothing.
        brush->CreateObject(devY);
        if (brush->SelectBrush)
            code->PrintDC(dc, brush->SelectBrush, x, y, text);
        break;
    }
    // This rewrites KemFilePrinterInfo from the record.
    case KemRecPrinterInfo: ReadPrinterInfo(KemFilePrinterInfo); break;
    case KemRecPrinterSetup: {
        // Read and checked only: the file's own setup stays as loaded or recorded, so
        // printing and saving do not depend on the page replayed last.
        TKemPrinterSetup pageSetup;
        pageSetup.ReadFromStream(*FStream);
        break;
    }
    default:
        // Types beyond the built-in ones go to the handler registered for them, which is given dc
        // and this file; a type with no handler is passed over.
        if (TKemRecordPrintEvent handler = KemFindRecordType(static_cast<std::int16_t>(recType)))
            handler(dc, this);
        break;
    }
}
