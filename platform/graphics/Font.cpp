// A font description and the device font made from it.
#include "platform/graphics/Font.h"

#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// The family and point size a new font starts with; the constructor turns the size into Height at
// the screen's resolution.
constexpr const char* DefaultFontName = "Tahoma";
constexpr int DefaultFontSize = 8;

// The largest point size a font is kept at: what a 16-bit size field holds, as in the
// page file.
constexpr int MaxFontPoints = 65535;

// The published Height (read from a form, set in an inspector) refuses a height whose
// point size cannot be kept.
void SetCheckedHeight(TFont& font, int height)
{
    // Worked out in 64 bits so that a large PixelsPerInch cannot overflow the product. At 96
    // pixels per inch the limit is 65535 * 96 / 72 = 87380, so heights from -87380 to 87380 pass.
    const int limit = int(std::int64_t(MaxFontPoints) * font.PixelsPerInch() / 72);
    if (height < -limit || height > limit)
        throw EPropertyError(QStringLiteral("Height %1 is out of range (%2 to %3)").arg(height).arg(-limit).arg(limit));
    font.SetHeight(height);
}

// The character height of a font whose height is a cell height: the cell less the
// internal leading of the face that draws it.
int CharacterHeight(const LOGFONTW& log)
{
    // A memory DC compatible with the screen is enough to measure the face. No drawing takes
    // place.
    const HDC dc = CreateCompatibleDC(nullptr);
    const HFONT font = CreateFontIndirectW(&log);
    const HGDIOBJ previous = SelectObject(dc, font);
    // The guard puts the DC's previous font back before it deletes the temporary one, so the font
    // is never deleted while it is still selected. It runs on both return paths.
    auto release = qScopeGuard([&] {
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
    });
    TEXTMETRICW metrics{};
    // If the metrics cannot be read, the cell height itself is returned, so Size still gets a
    // number.
    if (!GetTextMetricsW(dc, &metrics))
        return log.lfHeight;
    return metrics.tmHeight - metrics.tmInternalLeading;
}

} // namespace

// Height is stored and Size is not, because Size is derived from Height and PixelsPerInch. Height
// goes through SetCheckedHeight, so a value read from a form is checked for range. Charset and
// Color are written as identifiers where the tables have a name for them.
KEM_CLASS_IMPL(TFont)
{
    p.Integer("Charset", &TFont::Charset, &TFont::SetCharset).Idents(CharsetIdentTable());
    p.Integer("Color", &TFont::Color, &TFont::SetColor).Idents(ColorIdentTable());
    p.Integer("Height", &TFont::Height, &SetCheckedHeight);
    p.String("Name", &TFont::Name, &TFont::SetName);
    p.Integer("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
    p.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
    p.Integer("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    p.Set("Style", &TFont::Style, &TFont::SetStyle);
}

// FHeight is set in the body and not in the initialiser list. It is declared before FPixelsPerInch
// and would be initialised first.
TFont::TFont() : FName(QString::fromLatin1(DefaultFontName)), FPixelsPerInch(Screen->PixelsPerInch())
{
    // At 144 pixels per inch the 8-point default becomes -MulDiv(8, 144, 72) = -16, a negative em
    // height.
    FHeight = -MulDiv(DefaultFontSize, FPixelsPerInch, 72);
}

TFont::~TFont() { ReleaseHandle(); }

// Anything other than a TFont goes to the base class. PixelsPerInch is not copied: the source's
// size in points is kept at this font's own resolution.
void TFont::Assign(const TPersistent* source)
{
    const auto* font = dynamic_cast<const TFont*>(source);
    if (!font) {
        TGraphicsObject::Assign(source);
        return;
    }
    if (font == this)
        return;
    // Example: a source at -16 and 96 ppi has a Size of 12 points. Copied into a font at 144 ppi,
    // this gives -MulDiv(12, 144, 72) = -24. A positive cell height is measured through Size and
    // comes back as a negative em height.
    const int height
        = font->FPixelsPerInch == FPixelsPerInch ? font->FHeight : -MulDiv(font->Size(), FPixelsPerInch, 72);
    // If nothing differs, the device font is kept and no change is announced.
    const bool same = FName == font->FName && FHeight == height && FStyle == font->FStyle && FColor == font->FColor
        && FPitch == font->FPitch && FCharset == font->FCharset && FOrientation == font->FOrientation;
    if (same)
        return;
    FName = font->FName;
    FHeight = height;
    FStyle = font->FStyle;
    FColor = font->FColor;
    FPitch = font->FPitch;
    FCharset = font->FCharset;
    FOrientation = font->FOrientation;
    DescriptionChanged();
}

LOGFONTW TFont::LogFont() const
{
    LOGFONTW log;
    log.lfHeight = FHeight;
    log.lfEscapement = FOrientation;
    log.lfOrientation = FOrientation;
    // Only two weights come out of the description: bold or normal.
    log.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    log.lfItalic = FStyle.Contains(fsItalic) ? 1 : 0;
    log.lfUnderline = FStyle.Contains(fsUnderline) ? 1 : 0;
    log.lfStrikeOut = FStyle.Contains(fsStrikeOut) ? 1 : 0;
    log.lfCharSet = FCharset;
    log.lfOutPrecision = OUT_DEFAULT_PRECIS;
    log.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    const int length = std::min<int>(int(FName.size()), LF_FACESIZE - 1);
    for (int i = 0; i < length; ++i)
        log.lfFaceName[i] = FName.at(i).unicode();
    return log;
}

// The device font is created on first use and cached. Every setter except SetColor releases it
// through DescriptionChanged, so the next call builds a font from the current properties.
HFONT TFont::Handle()
{
    if (!FHandle) {
        const LOGFONTW log = LogFont();
        FHandle = CreateFontIndirectW(&log);
    }
    return FHandle;
}

void TFont::SetHandle(HFONT handle)
{
    if (handle == FHandle)
        return;
    LOGFONTW log;
    // A handle whose full LOGFONTW cannot be read is treated as null. The current device font is
    // then released, the description stays as it was, and Changed still fires.
    if (handle && GetObjectW(handle, sizeof log, &log) != int(sizeof log))
        handle = nullptr;
    ReleaseHandle();
    if (handle) {
        FName = LogFontFaceName(log);
        FHeight = log.lfHeight;
        FOrientation = log.lfEscapement;
        FStyle = {};
        // Only a weight of FW_BOLD or more counts as bold, so lighter non-normal weights are read
        // as normal.
        if (log.lfWeight >= FW_BOLD)
            FStyle.Include(fsBold);
        if (log.lfItalic)
            FStyle.Include(fsItalic);
        if (log.lfUnderline)
            FStyle.Include(fsUnderline);
        if (log.lfStrikeOut)
            FStyle.Include(fsStrikeOut);
        FCharset = log.lfCharSet;
        // Only the low four bits hold the pitch; the family bits are dropped. Any value other than
        // fixed or variable becomes fpDefault.
        const BYTE pitch = log.lfPitchAndFamily & 0x0F;
        FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
        // The handle is adopted after the description has been taken from it, and ReleaseHandle
        // will delete it later. Changed is used instead of DescriptionChanged, which would delete
        // the font that was just adopted.
        FHandle = handle;
    }
    Changed();
}

void TFont::ReleaseHandle()
{
    if (FHandle)
        DeleteObject(FHandle);
    FHandle = nullptr;
}

// The font is released before listeners hear of the change, so a listener that calls Handle gets a
// font made from the new description.
void TFont::DescriptionChanged()
{
    ReleaseHandle();
    Changed();
}

void TFont::SetName(const QString& name)
{
    // An empty name is ignored, so the font always keeps a face name.
    if (name.isEmpty() || name == FName)
        return;
    FName = name;
    DescriptionChanged();
}

void TFont::SetHeight(int height)
{
    if (height == FHeight)
        return;
    FHeight = height;
    DescriptionChanged();
}

// A zero or negative resolution yields 0 instead of dividing by it.
int TFont::Size() const
{
    if (FPixelsPerInch <= 0)
        return 0;
    // A positive (cell) height is measured by creating a temporary device font on every call.
    if (FHeight > 0)
        return MulDiv(CharacterHeight(LogFont()), 72, FPixelsPerInch);
    // Example: a Height of -16 at 96 ppi gives -MulDiv(-16, 72, 96) = 12 points.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int size) { SetHeight(-MulDiv(size, FPixelsPerInch, 72)); }

void TFont::SetPixelsPerInch(int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        throw EInvalidArgument(QStringLiteral("Invalid pixels per inch: %1").arg(pixelsPerInch));
    // No change is announced: the device font is built from Height alone, and Height stays the
    // same.
    FPixelsPerInch = pixelsPerInch;
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    DescriptionChanged();
}

void TFont::SetColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    // Colour is not part of LOGFONTW, so the device font is kept and only listeners are told.
    Changed();
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch == FPitch)
        return;
    FPitch = pitch;
    DescriptionChanged();
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset == FCharset)
        return;
    FCharset = charset;
    DescriptionChanged();
}

void TFont::SetOrientation(int orientation)
{
    if (orientation == FOrientation)
        return;
    FOrientation = orientation;
    DescriptionChanged();
}

// This feeds the Charset property's identifiers. The values are plain integers, so a charset that
// is not listed is written as a number.
std::vector<std::pair<std::int64_t, QString>> CharsetIdentTable()
{
    static const std::pair<int, const char*> names[] = {{ANSI_CHARSET, "ANSI_CHARSET"},
        {DEFAULT_CHARSET, "DEFAULT_CHARSET"}, {SYMBOL_CHARSET, "SYMBOL_CHARSET"}, {MAC_CHARSET, "MAC_CHARSET"},
        {SHIFTJIS_CHARSET, "SHIFTJIS_CHARSET"}, {HANGEUL_CHARSET, "HANGEUL_CHARSET"}, {JOHAB_CHARSET, "JOHAB_CHARSET"},
        {GB2312_CHARSET, "GB2312_CHARSET"}, {CHINESEBIG5_CHARSET, "CHINESEBIG5_CHARSET"},
        {GREEK_CHARSET, "GREEK_CHARSET"}, {TURKISH_CHARSET, "TURKISH_CHARSET"},
        {VIETNAMESE_CHARSET, "VIETNAMESE_CHARSET"}, {HEBREW_CHARSET, "HEBREW_CHARSET"},
        {ARABIC_CHARSET, "ARABIC_CHARSET"}, {BALTIC_CHARSET, "BALTIC_CHARSET"}, {RUSSIAN_CHARSET, "RUSSIAN_CHARSET"},
        {THAI_CHARSET, "THAI_CHARSET"}, {EASTEUROPE_CHARSET, "EASTEUROPE_CHARSET"}, {OEM_CHARSET, "OEM_CHARSET"}};
    std::vector<std::pair<std::int64_t, QString>> table;
    for (const auto& [value, name] : names)
        table.emplace_back(value, QString::fromLatin1(name));
    return table;
}
