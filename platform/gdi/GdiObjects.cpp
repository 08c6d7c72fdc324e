// The device layer's table of objects behind their handles, stock objects included.
#include "platform/gdi/GdiObjects_p.h"

#include "platform/gdi/GdiConstants.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>
#include <unordered_map>

namespace {

// The single handle table: live objects by handle value, the counter that hands out values, and
// one lazily created object per stock index from 0 to DEFAULT_GUI_FONT.
struct TObjectTable {
    // Holds one shared reference per handle; erasing an entry drops only that reference, so a
    // context that selected the object keeps it alive.
    std::unordered_map<std::uintptr_t, std::shared_ptr<TGdiObject>> Objects;
    // GdiNextHandleValue adds 4 before returning, so the first handle is 0x10004, then 0x10008;
    // the counter only grows.
    std::uintptr_t Next = 0x10000;
    std::shared_ptr<TGdiObject> Stock[DEFAULT_GUI_FONT + 1];
};

// Deliberately never destroyed: objects may hold fonts and images that must not be
// released after the application object is gone.
TObjectTable& Table()
{
    static auto* table = new TObjectTable;
    return *table;
}

std::shared_ptr<TGdiObject> StockPen(UINT style, COLORREF color)
{
    auto pen = std::make_shared<TGdiPen>();
    pen->Log.lopnStyle = style;
    pen->Log.lopnWidth.x = 0;
    pen->Log.lopnColor = color;
    return pen;
}

std::shared_ptr<TGdiObject> StockBrush(UINT style, COLORREF color)
{
    auto brush = std::make_shared<TGdiBrush>();
    brush->Log.lbStyle = style;
    brush->Log.lbColor = color;
    return brush;
}

// Family is filled through GdiResolveFamily from the face, pitch and family set just before, so it
// must run after those fields are written.
std::shared_ptr<TGdiObject> StockFont(LONG height, LONG weight, BYTE pitchAndFamily, const char16_t* face)
{
    auto font = std::make_shared<TGdiFont>();
    font->Log.lfHeight = height;
    font->Log.lfWeight = weight;
    font->Log.lfPitchAndFamily = pitchAndFamily;
    // Copies at most LF_FACESIZE - 1 characters, stopping at the face's terminator, so the last
    // slot of lfFaceName is never written.
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i)
        font->Log.lfFaceName[i] = face[i];
    font->Family = GdiResolveFamily(font->Log);
    return font;
}

// Builds a fresh object for a stock index. Indices sharing a case, such as the three fixed fonts,
// still get separate objects because GdiStock caches per index. Indices with no case give nullptr.
std::shared_ptr<TGdiObject> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return StockBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return StockBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return StockBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return StockBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return StockBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return StockBrush(BS_NULL, 0);
    case WHITE_PEN: return StockPen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return StockPen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return StockPen(PS_NULL, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return StockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier New");
    case ANSI_VAR_FONT: return StockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return StockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System");
    case DEFAULT_GUI_FONT: return StockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Shell Dlg");
    case DEFAULT_PALETTE: return std::make_shared<TGdiPalette>();
    default: return nullptr;
    }
}

} // namespace

// Counts up to the first zero or LF_FACESIZE characters, so a name filling the whole array without
// a terminator is read only within it.
QString LogFontFaceName(const LOGFONTW& log)
{
    int length = 0;
    while (length < LF_FACESIZE && log.lfFaceName[length])
        ++length;
    return QString::fromUtf16(log.lfFaceName, length);
}

std::uintptr_t GdiNextHandleValue()
{
    auto& table = Table();
    table.Next += 4;
    return table.Next;
}

// The handle is written into the object before it is stored, so an object found later knows its
// own handle. The value is always fresh, so emplace never meets an existing key.
HGDIOBJ GdiAddObject(std::shared_ptr<TGdiObject> object)
{
    auto value = GdiNextHandleValue();
    object->Handle = reinterpret_cast<HGDIOBJ>(value);
    Table().Objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

// Returns a copy of the shared pointer, which keeps the object alive for the caller even if the
// handle is removed meanwhile. An unknown handle gives nullptr.
std::shared_ptr<TGdiObject> GdiFindObject(HGDIOBJ handle)
{
    auto& objects = Table().Objects;
    auto it = objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == objects.end() ? nullptr : it->second;
}

// Returns false only for a handle not in the table. A stock object reports success but stays in
// the table, so its handle keeps working after removal is asked.
bool GdiRemoveObject(HGDIOBJ handle)
{
    auto& objects = Table().Objects;
    auto it = objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == objects.end())
        return false;
    if (it->second->Stock)
        return true;
    objects.erase(it);
    return true;
}

// Creates each stock object on first request and returns that same object afterwards. Indices in
// range with no MakeStock case give nullptr and are not cached, so they are retried on every call.
// Stock is set before the object enters the table, so GdiRemoveObject never erases it.
std::shared_ptr<TGdiObject> GdiStock(int index)
{
    auto& table = Table();
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    if (!table.Stock[index]) {
        auto object = MakeStock(index);
        if (!object)
            return nullptr;
        object->Stock = true;
        GdiAddObject(object);
        table.Stock[index] = object;
    }
    return table.Stock[index];
}

// The high nibble of lfPitchAndFamily picks a Qt style hint and the low two bits a fixed pitch. An
// empty face falls back to a generic name chosen from these: empty with FF_SWISS becomes
// sans-serif, with FF_MODERN monospace. The result is the family QFontInfo reports after matching.
QString GdiResolveFamily(const LOGFONTW& log)
{
    QString face = LogFontFaceName(log).trimmed();
    QFont font;
    switch (log.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: font.setStyleHint(QFont::Serif); break;
    case FF_SWISS: font.setStyleHint(QFont::SansSerif); break;
    case FF_MODERN: font.setStyleHint(QFont::Monospace); break;
    case FF_SCRIPT: font.setStyleHint(QFont::Cursive); break;
    case FF_DECORATIVE: font.setStyleHint(QFont::Fantasy); break;
    default: break;
    }
    if ((log.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        font.setFixedPitch(true);
    if (face.isEmpty()) {
        switch (font.styleHint()) {
        case QFont::Serif: face = QStringLiteral("serif"); break;
        case QFont::Monospace: face = QStringLiteral("monospace"); break;
        default: face = font.fixedPitch() ? QStringLiteral("monospace") : QStringLiteral("sans-serif"); break;
        }
    }
    font.setFamilies({face});
    return QFontInfo(font).family();
}

// Built from Font on first use and cached, so changing Font afterwards does not change the raw
// font.
const QRawFont& TGdiFontFace::Raw()
{
    if (!FRaw)
        FRaw = QRawFont::fromFont(Font);
    return *FRaw;
}

namespace {

// Characters whose drawing the text layout decides: alone they may draw nothing or
// take their shape from what stands around them.
bool LaidOut(char32_t c)
{
    // Marks, separators, controls, format characters, surrogates and unassigned code points always
    // go through layout. Any other character does unless its script is Latin, Common, Greek or
    // Cyrillic, so 'A' is drawn directly and an Arabic letter is not.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned: return true;
    default:
        return QChar::script(c) != QChar::Script_Latin && QChar::script(c) != QChar::Script_Common
            && QChar::script(c) != QChar::Script_Greek && QChar::script(c) != QChar::Script_Cyrillic;
    }
}

} // namespace

// Sets only Advance and Measured; Drawn is filled later by LookUp. A deterministic face gives
// every character half the em rounded up, so Em 13 gives 7; otherwise Qt's advance is rounded to
// the nearest pixel.
TGdiFontFace::TGlyph TGdiFontFace::Measure(uint codePoint)
{
    TGlyph glyph;
    glyph.Measured = true;
    if (Deterministic) {
        glyph.Advance = (Em + 1) / 2;
    } else {
        QFontMetricsF metrics(Font);
        const char32_t unit = char32_t(codePoint);
        glyph.Advance = int(std::lround(metrics.horizontalAdvance(QString::fromUcs4(&unit, 1))));
    }
    return glyph;
}

// Code points below 256 live in FLatin1 and are measured on first access; the rest are measured
// once and kept in FGlyphs.
TGdiFontFace::TGlyph& TGdiFontFace::Glyph(uint codePoint)
{
    if (codePoint < FLatin1.size()) {
        TGlyph& glyph = FLatin1[codePoint];
        if (!glyph.Measured)
            glyph = Measure(codePoint);
        return glyph;
    }
    auto it = FGlyphs.find(codePoint);
    if (it != FGlyphs.end())
        return *it;
    return *FGlyphs.insert(codePoint, Measure(codePoint));
}

const TGdiFontFace::TDrawn& TGdiFontFace::LookUp(uint codePoint)
{
    TGlyph& glyph = Glyph(codePoint);
    if (glyph.Looked)
        return glyph.Drawn;
    // Set before the lookup, so a character that yields no glyph is cached with Index 0 and not
    // looked up again.
    glyph.Looked = true;
    const char32_t unit = char32_t(codePoint);
    if (!LaidOut(unit) && Raw().isValid() && Raw().supportsCharacter(unit)) {
        const QString text = QString::fromUcs4(&unit, 1);
        quint32 index = 0;
        int count = 1;
        // Only a character that maps to exactly one glyph gets an index; otherwise Index stays 0
        // and the text layout draws it.
        if (Raw().glyphIndexesForChars(text.constData(), int(text.size()), &index, &count) && count == 1) {
            glyph.Drawn.Index = index;
            glyph.Drawn.Ink = Raw().boundingRect(index);
        }
    }
    return glyph.Drawn;
}

// Compares RGB only, ignoring alpha: with background RGB(255, 255, 255), even RGB(254, 255, 255)
// turns black.
QImage GdiToMonochrome(const QImage& image, COLORREF background)
{
    QImage result(image.size(), QImage::Format_RGB32);
    QRgb bk = qRgb(GetRValue(background), GetGValue(background), GetBValue(background));
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = (image.pixel(x, y) & 0xFFFFFF) == (bk & 0xFFFFFF) ? 0xFFFFFFFF : 0xFF000000;
    }
    return result;
}

// A pixel whose gray level is 128 or more counts as a one bit and anything darker as zero, so gray
// 127 takes `zero`.
QImage GdiColorizeMonochrome(const QImage& image, COLORREF zero, COLORREF one)
{
    QImage result(image.size(), QImage::Format_RGB32);
    QRgb z = qRgb(GetRValue(zero), GetGValue(zero), GetBValue(zero));
    QRgb o = qRgb(GetRValue(one), GetGValue(one), GetBValue(one));
    for (int y = 0; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out[x] = qGray(image.pixel(x, y)) >= 128 ? o : z;
    }
    return result;
}

// Works in place on 32-bit scan lines, as bitmap images here are RGB32; gray 128 or more becomes
// opaque white, below that opaque black.
void GdiThresholdMonochrome(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFF : 0xFF000000;
    }
}
