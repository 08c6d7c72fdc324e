// Device contexts behind HDC handles: creation, state and coordinate mapping.
#include "platform/gdi/GdiContext_p.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QScreen>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace {

// Every live context, owned here and keyed by its handle value. The map is allocated once and
// never freed, so it stays valid while other statics are being torn down. DeleteDC is what erases
// an entry and destroys its context.
std::unordered_map<std::uintptr_t, std::unique_ptr<TGdiDC>>& Contexts()
{
    static auto* contexts = new std::unordered_map<std::uintptr_t, std::unique_ptr<TGdiDC>>;
    return *contexts;
}

// The context found last: a replay makes thousands of calls on one context in a row.
// Handles are never reused, so a handle seen before names the same context until
// DeleteDC forgets it.
struct TLastFound {
    HDC Handle = nullptr;
    TGdiDC* DC = nullptr;
};
TLastFound LastFound;

// The 1 x 1 monochrome bitmap a fresh memory context holds.
std::shared_ptr<TGdiBitmap> DefaultBitmap()
{
    // Built on the first call and shared by every memory context from then on. It is registered
    // with GdiAddObject so that it has a handle. Its Stock flag makes TGdiDC::Image return null,
    // so nothing is ever painted onto this shared bitmap.
    static std::shared_ptr<TGdiBitmap> bitmap = [] {
        auto b = std::make_shared<TGdiBitmap>();
        b->Image = QImage(1, 1, QImage::Format_RGB32);
        b->Image.fill(Qt::black);
        b->BitsPixel = 1;
        b->Stock = true;
        GdiAddObject(b);
        return b;
    }();
    return bitmap;
}

// Takes ownership of the context and gives it the next handle value. It selects the stock black
// pen, white brush, system font and default palette. A memory context also gets the shared default
// bitmap. Only after that is the context stored, and then its handle is returned.
HDC Register(std::unique_ptr<TGdiDC> dc)
{
    auto value = GdiNextHandleValue();
    HDC handle = reinterpret_cast<HDC>(value);
    dc->Handle = handle;
    dc->State.Pen = GdiFind<TGdiPen>(GdiStock(BLACK_PEN)->Handle, TGdiKind::Pen);
    dc->State.Brush = GdiFind<TGdiBrush>(GdiStock(WHITE_BRUSH)->Handle, TGdiKind::Brush);
    dc->State.Font = GdiFind<TGdiFont>(GdiStock(SYSTEM_FONT)->Handle, TGdiKind::Font);
    dc->State.Palette = GdiFind<TGdiPalette>(GdiStock(DEFAULT_PALETTE)->Handle, TGdiKind::Palette);
    if (dc->Target == TGdiTarget::Memory)
        dc->State.Bitmap = DefaultBitmap();
    Contexts().emplace(value, std::move(dc));
    return handle;
}

// Zero counts as positive, so a rebuilt extent keeps a sign even when the old one was zero.
int Sign(long v) { return v < 0 ? -1 : 1; }

// Extents of the fixed mapping modes: logical units per inch against device pixels
// per inch, y growing upwards.
bool FixedExtents(int mode, const TGdiDeviceInfo& info, SIZE& window, SIZE& viewport)
{
    // Example at 96 dpi with MM_LOMETRIC: the window extent is 254 x 254 and the viewport extent
    // is 96 x -96. So 254 tenths of a millimetre (one inch) map to 96 pixels, and the negative y
    // extent flips the axis. For any other mode nothing is written and false is returned.
    int perInch;
    switch (mode) {
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    default: return false;
    }
    window = {perInch, perInch};
    viewport = {info.PixelsPerInchX, -info.PixelsPerInchY};
    return true;
}

// Isotropic mode keeps one scale on both axes by shrinking the viewport extent of the
// axis whose scale is larger.
void AdjustIsotropic(TGdiState& s)
{
    // The arithmetic uses magnitudes, and the viewport's own sign is put back afterwards, so a
    // flipped axis stays flipped. Example: window 100 x 100 and viewport 400 x 200 give sx = 4 and
    // sy = 2. Then cx = 100 * 200 / 100 = 200, and the viewport becomes 200 x 200. The max with 1
    // keeps the extent from reaching zero.
    if (s.MapMode != MM_ISOTROPIC)
        return;
    double sx = std::fabs(double(s.ViewportExt.cx) / s.WindowExt.cx);
    double sy = std::fabs(double(s.ViewportExt.cy) / s.WindowExt.cy);
    if (sx > sy) {
        long cx = long(GdiMulDiv(std::labs(s.WindowExt.cx), std::labs(s.ViewportExt.cy), std::labs(s.WindowExt.cy)));
        s.ViewportExt.cx = LONG(Sign(s.ViewportExt.cx) * std::max(1L, cx));
    } else if (sy > sx) {
        long cy = long(GdiMulDiv(std::labs(s.WindowExt.cy), std::labs(s.ViewportExt.cx), std::labs(s.WindowExt.cx)));
        s.ViewportExt.cy = LONG(Sign(s.ViewportExt.cy) * std::max(1L, cy));
    }
}

int RegionKind(const QRegion& region)
{
    // An empty region is NULLREGION, a single rectangle is SIMPLEREGION, and anything more is
    // COMPLEXREGION.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRegion CurrentClip(TGdiDC& dc)
{
    // A stored clip is already in device coordinates and is returned as it is.
    if (dc.State.Clip)
        return *dc.State.Clip;
    QRect bounds = dc.Bounds();
    // An empty surface (no bitmap, or zero device size) is replaced by a square of plus or minus
    // 2^26. This lets intersect and exclude still produce a region, and the square sits inside
    // ClampDevice's range of 2^27.
    if (bounds.isEmpty())
        bounds = QRect(QPoint(-(1 << 26), -(1 << 26)), QPoint(1 << 26, 1 << 26));
    return QRegion(bounds);
}

// Looks up the handle and runs f on the context. For an unknown handle it returns failure instead.
// The type of failure is taken from f's result, so both branches return the same type.
template <class F>
auto WithDC(HDC hdc, decltype(std::declval<F>()(std::declval<TGdiDC&>())) failure, F f)
{
    TGdiDC* dc = GdiFindDC(hdc);
    return dc ? f(*dc) : failure;
}

} // namespace

// Computes value * numerator / denominator, rounded to the nearest integer with halves going away
// from zero. The product is held in 128 bits so it cannot overflow. Example: 7 * 1 / 2 gives (7 +
// 1) / 2 = 4, and -7 * 1 / 2 gives -4. A zero denominator yields 0, and results are clamped to
// plus or minus 2^62.
long long GdiMulDiv(long long value, long long numerator, long long denominator)
{
    if (denominator == 0)
        return 0;
    constexpr long long limit = 1LL << 62;
    // Equal scale factors skip the multiplication entirely; the value only has to be clamped.
    if (numerator == denominator)
        return std::clamp(value, -limit, limit);
    __int128 product = __int128(value) * numerator;
    __int128 divisor = denominator < 0 ? -__int128(denominator) : __int128(denominator);
    bool negative = (product < 0) != (denominator < 0);
    __int128 magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
    if (magnitude > limit)
        magnitude = limit;
    return negative ? -(long long)magnitude : (long long)magnitude;
}

namespace {

// Device coordinates are kept within a range where sizes and sums cannot overflow.
LONG ClampDevice(long long v)
{
    // The limit of 2^27 means a sum or a difference of two device coordinates still fits in 32
    // bits.
    constexpr long long limit = 1LL << 27;
    return LONG(std::clamp(v, -limit, limit));
}

} // namespace

TGdiDC::TGdiDC(TGdiTarget target, const TGdiDeviceInfo& info) : Target(target), Info(info) {}

// Device pixels per logical unit, kept as a double so fractional scales survive.
double TGdiDC::ScaleX() const { return double(State.ViewportExt.cx) / State.WindowExt.cx; }
double TGdiDC::ScaleY() const { return double(State.ViewportExt.cy) / State.WindowExt.cy; }

// The floating counterpart of ToDevice. It neither rounds nor clamps, so sub-pixel positions are
// kept.
QPointF TGdiDC::ToDeviceF(double x, double y) const
{
    return {(x - State.WindowOrg.x) * ScaleX() + State.ViewportOrg.x,
        (y - State.WindowOrg.y) * ScaleY() + State.ViewportOrg.y};
}

// Computes device = viewportOrg + (logical - windowOrg) * viewportExt / windowExt. Example: window
// origin 100, viewport origin 10, extents 1 : 2 and x = 150 give 10 + 50 * 2 = 110. The wide
// parameters keep the subtraction from overflowing.
POINT TGdiDC::ToDevice(long long x, long long y) const
{
    const auto& s = State;
    return {ClampDevice(s.ViewportOrg.x + GdiMulDiv(x - s.WindowOrg.x, s.ViewportExt.cx, s.WindowExt.cx)),
        ClampDevice(s.ViewportOrg.y + GdiMulDiv(y - s.WindowOrg.y, s.ViewportExt.cy, s.WindowExt.cy))};
}

// The inverse of ToDevice, with the two extents swapped. Results are clamped to the full 32-bit
// range rather than the device range, because logical coordinates may legitimately be much larger.
POINT TGdiDC::ToLogical(long long x, long long y) const
{
    const auto& s = State;
    auto clamp = [](long long v) { return LONG(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    return {clamp(s.WindowOrg.x + GdiMulDiv(x - s.ViewportOrg.x, s.WindowExt.cx, s.ViewportExt.cx)),
        clamp(s.WindowOrg.y + GdiMulDiv(y - s.ViewportOrg.y, s.WindowExt.cy, s.ViewportExt.cy))};
}

// The corners are reordered after mapping because a flipped axis can put the logical top below the
// bottom. Example under MM_LOMETRIC at 96 dpi: logical y values 0 and 100 map to device 0 and -38,
// which gives top -38 and bottom 0.
QRect TGdiDC::DeviceRect(long long left, long long top, long long right, long long bottom) const
{
    POINT a = ToDevice(left, top);
    POINT b = ToDevice(right, bottom);
    int l = std::min(a.x, b.x), r = std::max(a.x, b.x);
    int t = std::min(a.y, b.y), btm = std::max(a.y, b.y);
    return QRect(l, t, r - l, btm - t);
}

int TGdiDC::DeviceLengthX(int logical) const
{
    // The absolute value makes a length positive even on a flipped axis. Example: 254 logical
    // units under MM_LOMETRIC at 96 dpi become 96 pixels.
    return ClampDevice(std::llabs(GdiMulDiv(logical, State.ViewportExt.cx, State.WindowExt.cx)));
}

int TGdiDC::DeviceLengthY(int logical) const
{
    return ClampDevice(std::llabs(GdiMulDiv(logical, State.ViewportExt.cy, State.WindowExt.cy)));
}

int TGdiDC::LogicalLengthX(int device) const
{
    // The inverse of DeviceLengthX, capped at INT32_MAX rather than the device range.
    return int(std::min<long long>(INT32_MAX, std::llabs(GdiMulDiv(device, State.WindowExt.cx, State.ViewportExt.cx))));
}

int TGdiDC::LogicalLengthY(int device) const
{
    return int(std::min<long long>(INT32_MAX, std::llabs(GdiMulDiv(device, State.WindowExt.cy, State.ViewportExt.cy))));
}

QImage* TGdiDC::Image()
{
    // Only a memory context with a non-stock bitmap has pixels to draw on. A fresh memory context
    // still holds the stock 1 x 1 bitmap, so it yields null.
    if (Target != TGdiTarget::Memory || !State.Bitmap || State.Bitmap->Stock)
        return nullptr;
    return &State.Bitmap->Image;
}

QRect TGdiDC::Bounds()
{
    // A memory context's extent is its selected bitmap; every other kind of context uses the
    // device size from its info.
    if (Target == TGdiTarget::Memory)
        return State.Bitmap ? State.Bitmap->Image.rect() : QRect();
    return QRect(0, 0, Info.Width, Info.Height);
}

TGdiDC* GdiFindDC(HDC hdc)
{
    // A null handle skips the cache and falls through to a map lookup, which fails.
    if (hdc && hdc == LastFound.Handle)
        return LastFound.DC;
    auto& contexts = Contexts();
    auto it = contexts.find(reinterpret_cast<std::uintptr_t>(hdc));
    if (it == contexts.end())
        return nullptr;
    // Only successful lookups are cached. DeleteDC clears this cache before it destroys the
    // context.
    LastFound = {hdc, it->second.get()};
    return LastFound.DC;
}

namespace {

// Which context paints each image or caller's painter: one session at a time each.
std::unordered_map<const void*, TGdiDC*>& Sessions()
{
    // Maps each drawing device (an image, or a caller's painter) to the context whose session is
    // painting it. Because only one painter can be active on a device, a new session uses this map
    // to end any other context's session on the same device.
    static auto* sessions = new std::unordered_map<const void*, TGdiDC*>;
    return *sessions;
}

// Starts or continues the context's session; null when there is nothing to draw on.
QPainter* SessionPainter(TGdiDC& dc)
{
    // A painter context needs the caller's painter to be active. A memory context needs a real
    // image, and it keeps its own painter while the same bitmap stays selected and that painter is
    // still active. Any other target has nothing to draw on. If the device is unchanged, the
    // existing painter is reused. Otherwise the old session is ended, any session by another
    // context on this device is ended, and a new one is begun.
    TGdiSession& s = dc.Session;
    const void* device = nullptr;
    if (dc.Target == TGdiTarget::Painter) {
        if (!dc.Painter || !dc.Painter->isActive()) {
            dc.EndSession();
            return nullptr;
        }
        device = dc.Painter;
    } else if (dc.Target == TGdiTarget::Memory) {
        QImage* image = dc.Image();
        if (!image || image->isNull()) {
            dc.EndSession();
            return nullptr;
        }
        if (s.Painter && s.Bitmap == dc.State.Bitmap && s.Own->isActive())
            return s.Painter;
        device = image;
    } else {
        return nullptr;
    }
    if (s.Painter && s.Device == device)
        return s.Painter;
    dc.EndSession();
    auto& sessions = Sessions();
    if (auto other = sessions.find(device); other != sessions.end())
        other->second->EndSession();
    if (dc.Target == TGdiTarget::Painter) {
        s.Painter = dc.Painter;
        // Saving here lets EndSession restore the caller's painter to exactly how it was handed
        // over. The caller's own transform and clip become the base that every paint scope builds
        // on.
        s.Painter->save();
        s.Base = s.Painter->transform();
        if (s.Painter->hasClipping())
            s.OwnerClip = s.Painter->clipRegion();
    } else {
        s.Own = std::make_unique<QPainter>();
        // If begin fails, the session is left empty and the caller draws nothing.
        if (!s.Own->begin(static_cast<QImage*>(const_cast<void*>(device)))) {
            s.Own.reset();
            return nullptr;
        }
        s.Painter = s.Own.get();
        s.Bitmap = dc.State.Bitmap;
    }
    s.Device = device;
    // The cached clip starts out matching what the painter really has, so that ClipTo's comparison
    // stays correct.
    s.Clip = s.OwnerClip;
    sessions[device] = &dc;
    // Glyph runs are queued and drawn together only when the painter's engine is the PDF engine.
    // On every other engine they are drawn one call at a time.
    s.Batching = s.Painter->paintEngine() && s.Painter->paintEngine()->type() == QPaintEngine::Pdf;
    // These defaults apply to every new session: no antialiasing, no smooth pixmap scaling, and
    // brushes anchored at the device origin.
    s.Painter->setRenderHint(QPainter::Antialiasing, false);
    s.Painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    s.Painter->setBrushOrigin(0, 0);
    return s.Painter;
}

} // namespace

// Ending the session here means the context's own painter is ended, or the caller's painter
// restored, before the context goes away.
TGdiDC::~TGdiDC() { EndSession(); }

// Pending glyphs are drawn first, while the painter is still active. After that, an owned painter
// is ended and a caller's painter is restored, but only if it is still active. The session is then
// reset to its defaults.
void TGdiDC::EndSession()
{
    TGdiSession& s = Session;
    if (!s.Painter)
        return;
    FlushGlyphs();
    Sessions().erase(s.Device);
    if (s.Own)
        s.Own->end();
    else if (s.Painter->isActive())
        s.Painter->restore();
    // The glyph buffers keep their room for the next page.
    std::vector<quint32> indexes = std::move(s.PendingIndexes);
    std::vector<QPointF> positions = std::move(s.PendingPositions);
    Session = TGdiSession();
    Session.PendingIndexes = std::move(indexes);
    Session.PendingPositions = std::move(positions);
}

// Draws every queued glyph as one run at the origin, since the stored positions are already
// absolute. The run refers to the vectors' storage, so they are cleared only after drawing.
// Indexes and positions are expected to be the same length, because one position is read per
// index.
void TGdiDC::FlushGlyphs()
{
    TGdiSession& s = Session;
    if (s.PendingIndexes.empty())
        return;
    QGlyphRun run;
    run.setRawFont(s.PendingFont);
    run.setRawData(s.PendingIndexes.data(), s.PendingPositions.data(), int(s.PendingIndexes.size()));
    s.Painter->drawGlyphRun(QPointF(), run);
    s.PendingIndexes.clear();
    s.PendingPositions.clear();
}

// When no painter can be had, FPainter stays null and the destructor does nothing. GdiApplyMix may
// have left a raster-op composition mode behind from an earlier call. That mode is reset to
// SourceOver, but queued glyphs are flushed first so they are still drawn under the mode they were
// queued with. The transform is set before the clip is applied.
TGdiPaintScope::TGdiPaintScope(TGdiDC& dc, const std::optional<QRect>& clip) : FDC(dc)
{
    FPainter = SessionPainter(dc);
    if (!FPainter)
        return;
    if (dc.Target == TGdiTarget::Memory)
        FImage = dc.Image();
    if (FPainter->compositionMode() != QPainter::CompositionMode_SourceOver) {
        FDC.FlushGlyphs();
        FPainter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    SetTransform();
    ClipTo(clip);
}

// The wanted clip is the intersection of the owner's clip, the context's clip and the per-call
// rectangle. If none of these is present, clipping is switched off. The painter is touched, and
// pending glyphs flushed, only when the result differs from the cached clip.
void TGdiPaintScope::ClipTo(const std::optional<QRect>& clip)
{
    TGdiSession& s = FDC.Session;
    std::optional<QRegion> wanted = s.OwnerClip;
    auto meet = [&wanted](const QRegion& region) { wanted = wanted ? wanted->intersected(region) : region; };
    if (FDC.State.Clip)
        meet(*FDC.State.Clip);
    if (clip)
        meet(QRegion(*clip));
    if (wanted == s.Clip)
        return;
    FDC.FlushGlyphs();
    if (wanted)
        FPainter->setClipRegion(*wanted, Qt::ReplaceClip);
    else
        FPainter->setClipping(false);
    s.Clip = std::move(wanted);
}

// Ending the session releases the image so it can be thresholded. It also means the next call on a
// monochrome bitmap begins a fresh painter.
TGdiPaintScope::~TGdiPaintScope()
{
    if (!FPainter)
        return;
    // A monochrome bitmap is snapped to black and white after every call.
    if (FImage && FDC.State.Bitmap && FDC.State.Bitmap->BitsPixel == 1) {
        FDC.EndSession();
        GdiThresholdMonochrome(*FImage);
    }
}

// A caller may draw directly with the returned painter, so queued glyphs are drawn first to keep
// the drawing order.
QPainter& TGdiPaintScope::Painter()
{
    FDC.FlushGlyphs();
    return *FPainter;
}

void TGdiPaintScope::SetPen(const QPen& pen)
{
    // An unchanged pen returns early, so it does not flush and break up a glyph batch.
    if (FPainter->pen() == pen)
        return;
    FDC.FlushGlyphs();
    FPainter->setPen(pen);
}

// The session's text pen is reused, and only its colour is changed.
void TGdiPaintScope::SetTextPen(const QColor& color)
{
    QPen& pen = FDC.Session.TextPen;
    if (pen.color() != color)
        pen.setColor(color);
    SetPen(pen);
}

void TGdiPaintScope::SetBrush(const QBrush& brush)
{
    if (FPainter->brush() == brush)
        return;
    FDC.FlushGlyphs();
    FPainter->setBrush(brush);
}

void TGdiPaintScope::SetFont(const QFont& font)
{
    // The comparison is against the session's cached font, which is empty at the start of a
    // session, so the first call always sets the font.
    std::optional<QFont>& current = FDC.Session.Font;
    if (current && *current == font)
        return;
    FDC.FlushGlyphs();
    FPainter->setFont(font);
    current = font;
}

void TGdiPaintScope::SetRenderHint(QPainter::RenderHint hint, bool on)
{
    if (FPainter->testRenderHint(hint) == on)
        return;
    FDC.FlushGlyphs();
    FPainter->setRenderHint(hint, on);
}

// Starts from the session's base transform, then translates to origin and rotates about it.
// Example: origin (10, 20) with angle 90 draws local coordinates rotated a quarter turn about (10,
// 20). With no origin and no angle, the base transform alone is used.
void TGdiPaintScope::SetTransform(QPointF origin, double angle)
{
    QTransform t = FDC.Session.Base;
    if (!origin.isNull() || angle != 0) {
        t.translate(origin.x(), origin.y());
        t.rotate(angle);
    }
    if (FPainter->transform() == t)
        return;
    FDC.FlushGlyphs();
    FPainter->setTransform(t);
}

void TGdiPaintScope::Fill(const QRect& rect, const QBrush& brush)
{
    // With no pen, only the brush interior is drawn and no outline.
    SetPen(Qt::NoPen);
    SetBrush(brush);
    Painter().drawRect(rect);
}

void TGdiPaintScope::Fill(const QPainterPath& path, const QBrush& brush)
{
    SetPen(Qt::NoPen);
    SetBrush(brush);
    Painter().drawPath(path);
}

namespace {

// Appends plain values as one copy, not one by one.
template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from)
{
    static_assert(std::is_trivially_copyable_v<T>);
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

// With batching on and the same font as the queued glyphs, the glyphs are only appended. They are
// drawn later, when some state change flushes or when EndSession runs. A font change flushes the
// old batch first. Without batching, the glyphs are drawn straight away.
void TGdiPaintScope::DrawGlyphs(
    const QRawFont& font, const std::vector<quint32>& indexes, const std::vector<QPointF>& positions)
{
    if (indexes.empty())
        return;
    TGdiSession& s = FDC.Session;
    if (!s.Batching || !(s.PendingFont == font)) {
        FDC.FlushGlyphs();
        s.PendingFont = font;
    }
    Append(s.PendingIndexes, indexes);
    Append(s.PendingPositions, positions);
    if (!s.Batching)
        FDC.FlushGlyphs();
}

// Only the red, green and blue bytes are used; the high byte is ignored and the colour is opaque.
QColor GdiColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Returns false only for R2_NOP, meaning nothing is drawn. The black, white and not-copy modes
// just replace the colour, on any target. For example, (10, 20, 30) becomes (245, 235, 225). The
// remaining raster operations need a destination image; without one, the pen draws as a plain
// copy. The composition mode set here persists until the next paint scope resets it.
bool GdiApplyMix(TGdiDC& dc, QPainter& painter, bool hasImage, QColor& color)
{
    switch (dc.State.Rop2) {
    case R2_NOP: return false;
    case R2_BLACK: color = Qt::black; return true;
    case R2_WHITE: color = Qt::white; return true;
    case R2_NOTCOPYPEN: color = QColor(255 - color.red(), 255 - color.green(), 255 - color.blue()); return true;
    case R2_COPYPEN: return true;
    default: break;
    }
    if (!hasImage)
        return true;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (dc.State.Rop2) {
    case R2_NOTMERGEPEN: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MASKNOTPEN: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_MASKPENNOT: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTMASKPEN: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MERGENOTPEN: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    case R2_MERGEPENNOT: mode = QPainter::RasterOp_SourceOrNotDestination; break;
    case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
    default: break;
    }
    painter.setCompositionMode(mode);
    return true;
}

// Contexts.

HDC GdiCreatePainterDC(QPainter* painter, const TGdiDeviceInfo& info, TGdiPageEvents events)
{
    // The caller keeps ownership of the painter, and the context only stores the pointer. The page
    // events are called from StartPage and EndPage.
    if (!painter)
        return nullptr;
    auto dc = std::make_unique<TGdiDC>(TGdiTarget::Painter, info);
    dc->Painter = painter;
    dc->Events = std::move(events);
    return Register(std::move(dc));
}

// A recording context has no drawing surface, and SessionPainter yields null for it.
HDC GdiCreateRecordingDC(const TGdiDeviceInfo& info, bool deterministicMetrics)
{
    auto dc = std::make_unique<TGdiDC>(TGdiTarget::Recording, info);
    dc->Deterministic = deterministicMetrics;
    return Register(std::move(dc));
}

// The caller's painter gets its saved state back. The context stays registered, and a later
// drawing call begins a new session.
void GdiReleasePainter(HDC hdc)
{
    if (TGdiDC* dc = GdiFindDC(hdc))
        dc->EndSession();
}

BOOL GdiSetDeviceInfo(HDC hdc, const TGdiDeviceInfo& info)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        dc.Info = info;
        return 1;
    });
}

TGdiDeviceInfo GdiScreenDeviceInfo()
{
    // When there is no GUI application or no primary screen, the size falls back to 1024 x 768 and
    // the other fields keep their defaults.
    TGdiDeviceInfo info;
    info.Width = 1024;
    info.Height = 768;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The resolution is rounded and never reported below 96 dpi.
            int dpi = std::max(96, int(std::lround(screen->logicalDotsPerInch())));
            info.PixelsPerInchX = info.PixelsPerInchY = dpi;
            info.Width = screen->geometry().width();
            info.Height = screen->geometry().height();
        }
    }
    return info;
}

QStringList GdiRecordedCalls(HDC hdc)
{
    TGdiDC* dc = GdiFindDC(hdc);
    // A copy of the log is returned; an unknown handle gives an empty list.
    return dc ? dc->Log : QStringList();
}

void GdiClearRecordedCalls(HDC hdc)
{
    if (TGdiDC* dc = GdiFindDC(hdc))
        dc->Log.clear();
}

HDC CreateCompatibleDC(HDC hdc)
{
    // A null reference takes the screen's info. An unknown reference fails with null. The new
    // context starts out holding the stock 1 x 1 bitmap.
    TGdiDeviceInfo info;
    if (hdc) {
        TGdiDC* reference = GdiFindDC(hdc);
        if (!reference)
            return nullptr;
        info = reference->Info;
    } else {
        info = GdiScreenDeviceInfo();
    }
    return Register(std::make_unique<TGdiDC>(TGdiTarget::Memory, info));
}

BOOL DeleteDC(HDC hdc)
{
    // The cache is cleared before the context is destroyed, so GdiFindDC never hands out a freed
    // pointer. The destructor ends any session, and an unknown handle returns 0.
    if (hdc == LastFound.Handle)
        LastFound = {};
    return Contexts().erase(reinterpret_cast<std::uintptr_t>(hdc)) ? 1 : 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    // Contexts are checked before other objects, so a context handle reports OBJ_MEMDC or OBJ_DC.
    if (TGdiDC* dc = GdiFindDC(static_cast<HDC>(handle)))
        return dc->Target == TGdiTarget::Memory ? OBJ_MEMDC : OBJ_DC;
    auto object = GdiFindObject(handle);
    if (!object)
        return 0;
    switch (object->Kind) {
    case TGdiKind::Pen: return OBJ_PEN;
    case TGdiKind::Brush: return OBJ_BRUSH;
    case TGdiKind::Font: return OBJ_FONT;
    case TGdiKind::Bitmap: return OBJ_BITMAP;
    case TGdiKind::Region: return OBJ_REGION;
    case TGdiKind::Palette: return OBJ_PAL;
    }
    return 0;
}

int GetDeviceCaps(HDC hdc, int index)
{
    // On a memory context, the colour depth comes from the selected bitmap. Example: a width of
    // 816 at 96 dpi gives HORZSIZE = 816 * 25.4 / 96 = 215.9, which rounds to 216 mm. NUMCOLORS is
    // 20 with a palette, 2^bits up to 8 bits (so 256 at 8), and -1 above that. An unknown index
    // returns 0.
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        const TGdiDeviceInfo& i = dc.Info;
        bool palette = i.SizePalette > 0;
        int bits = i.BitsPerPixel;
        if (dc.Target == TGdiTarget::Memory && dc.State.Bitmap)
            bits = dc.State.Bitmap->BitsPixel;
        switch (index) {
        case DRIVERVERSION: return 0x4000;
        case TECHNOLOGY: return i.Technology;
        case HORZSIZE: return i.PixelsPerInchX > 0 ? int(std::lround(i.Width * 25.4 / i.PixelsPerInchX)) : 0;
        case VERTSIZE: return i.PixelsPerInchY > 0 ? int(std::lround(i.Height * 25.4 / i.PixelsPerInchY)) : 0;
        case HORZRES: return i.Width;
        case VERTRES: return i.Height;
        case BITSPIXEL: return bits;
        case PLANES: return 1;
        case NUMBRUSHES:
        case NUMPENS: return -1;
        case NUMCOLORS: return palette ? 20 : (bits <= 8 ? 1 << bits : -1);
        case CURVECAPS: return 0x01FF;
        case LINECAPS: return 0x00FE;
        case POLYGONALCAPS: return 0x00FF;
        case CLIPCAPS: return 1;
        case RASTERCAPS:
            return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT
                | RC_STRETCHDIB | (palette ? RC_PALETTE : 0);
        case ASPECTX: return i.PixelsPerInchY;
        case ASPECTY: return i.PixelsPerInchX;
        // Example: at 96 x 96 dpi the hypotenuse is 135.76, which rounds to 136.
        case ASPECTXY: return int(std::lround(std::hypot(i.PixelsPerInchX, i.PixelsPerInchY)));
        case LOGPIXELSX: return i.PixelsPerInchX;
        case LOGPIXELSY: return i.PixelsPerInchY;
        case SIZEPALETTE: return i.SizePalette;
        case NUMRESERVED: return palette ? 20 : 0;
        case COLORRES: return palette ? 18 : 24;
        case PHYSICALWIDTH: return i.PhysicalWidth ? i.PhysicalWidth : i.Width;
        case PHYSICALHEIGHT: return i.PhysicalHeight ? i.PhysicalHeight : i.Height;
        case PHYSICALOFFSETX: return i.PhysicalOffsetX;
        case PHYSICALOFFSETY: return i.PhysicalOffsetY;
        default: return 0;
        }
    });
}

int StartPage(HDC hdc)
{
    // The session is ended so that the page is painted by a fresh one. A missing callback counts
    // as success.
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (dc.Recording())
            dc.Record(QStringLiteral("StartPage()"));
        dc.EndSession();
        return !dc.Events.StartPage || dc.Events.StartPage() ? 1 : 0;
    });
}

int EndPage(HDC hdc)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (dc.Recording())
            dc.Record(QStringLiteral("EndPage()"));
        dc.EndSession();
        return !dc.Events.EndPage || dc.Events.EndPage() ? 1 : 0;
    });
}

// Mapping.

int SetMapMode(HDC hdc, int mode)
{
    // An out-of-range mode fails with 0 and leaves everything unchanged. MM_TEXT resets both
    // extents to 1 : 1. Entering MM_ISOTROPIC from a non-scaling mode seeds the metric extents,
    // while coming from MM_ANISOTROPIC keeps the current ones. MM_ANISOTROPIC itself keeps
    // whatever extents are current. Origins are never touched. The previous mode is returned.
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
            return 0;
        auto& s = dc.State;
        int previous = s.MapMode;
        if (dc.Recording())
            dc.Record(QStringLiteral("SetMapMode(%1)").arg(mode));
        if (mode == MM_TEXT) {
            s.WindowExt = {1, 1};
            s.ViewportExt = {1, 1};
        } else if (mode == MM_ISOTROPIC && previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
            FixedExtents(MM_LOMETRIC, dc.Info, s.WindowExt, s.ViewportExt);
        } else if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
            FixedExtents(mode, dc.Info, s.WindowExt, s.ViewportExt);
        }
        s.MapMode = mode;
        AdjustIsotropic(s);
        return previous;
    });
}

int GetMapMode(HDC hdc)
{
    return WithDC(hdc, 0, [](TGdiDC& dc) { return dc.State.MapMode; });
}

namespace {

// The old value is written out before any change. With offset set, x and y are added to the
// current origin instead of replacing it.
BOOL SetOrigin(HDC hdc, const char* name, POINT TGdiState::*field, int x, int y, POINT* previous, bool offset)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        POINT& origin = dc.State.*field;
        if (previous)
            *previous = origin;
        if (dc.Recording())
            dc.Record(QStringLiteral("%1(%2)").arg(QLatin1String(name), GdiArgs({x, y})));
        origin = offset ? POINT{LONG(origin.x + x), LONG(origin.y + y)} : POINT{x, y};
        return 1;
    });
}

// In a non-scaling mode, the previous value is reported and success returned, but nothing changes
// and nothing is recorded. A zero component fails after the previous value has already been
// written. In isotropic mode, each accepted extent triggers another readjustment of the viewport.
BOOL SetExtent(HDC hdc, const char* name, SIZE TGdiState::*field, int x, int y, SIZE* previous)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        SIZE& extent = dc.State.*field;
        if (previous)
            *previous = extent;
        if (dc.State.MapMode != MM_ISOTROPIC && dc.State.MapMode != MM_ANISOTROPIC)
            return 1;
        if (x == 0 || y == 0)
            return 0;
        if (dc.Recording())
            dc.Record(QStringLiteral("%1(%2)").arg(QLatin1String(name), GdiArgs({x, y})));
        extent = {x, y};
        AdjustIsotropic(dc.State);
        return 1;
    });
}

// A null output pointer fails with 0.
BOOL GetValue(HDC hdc, POINT TGdiState::*field, POINT* out)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (!out)
            return 0;
        *out = dc.State.*field;
        return 1;
    });
}

BOOL GetValue(HDC hdc, SIZE TGdiState::*field, SIZE* out)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (!out)
            return 0;
        *out = dc.State.*field;
        return 1;
    });
}

} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetOrigin(hdc, "SetWindowOrgEx", &TGdiState::WindowOrg, x, y, previous, false);
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    return SetOrigin(hdc, "OffsetWindowOrgEx", &TGdiState::WindowOrg, dx, dy, previous, true);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetOrigin(hdc, "SetViewportOrgEx", &TGdiState::ViewportOrg, x, y, previous, false);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* previous)
{
    return SetOrigin(hdc, "OffsetViewportOrgEx", &TGdiState::ViewportOrg, dx, dy, previous, true);
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous)
{
    return SetExtent(hdc, "SetWindowExtEx", &TGdiState::WindowExt, x, y, previous);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous)
{
    return SetExtent(hdc, "SetViewportExtEx", &TGdiState::ViewportExt, x, y, previous);
}
BOOL GetWindowOrgEx(HDC hdc, POINT* origin) { return GetValue(hdc, &TGdiState::WindowOrg, origin); }
BOOL GetViewportOrgEx(HDC hdc, POINT* origin) { return GetValue(hdc, &TGdiState::ViewportOrg, origin); }
BOOL GetWindowExtEx(HDC hdc, SIZE* extent) { return GetValue(hdc, &TGdiState::WindowExt, extent); }
BOOL GetViewportExtEx(HDC hdc, SIZE* extent) { return GetValue(hdc, &TGdiState::ViewportExt, extent); }
BOOL GetCurrentPositionEx(HDC hdc, POINT* position) { return GetValue(hdc, &TGdiState::Position, position); }

// Converts the points in place. A count of zero succeeds, and a negative count or a null array
// fails.
BOOL LPtoDP(HDC hdc, POINT* points, int count)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (!points || count < 0)
            return 0;
        for (int i = 0; i < count; ++i)
            points[i] = dc.ToDevice(points[i].x, points[i].y);
        return 1;
    });
}

BOOL DPtoLP(HDC hdc, POINT* points, int count)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        if (!points || count < 0)
            return 0;
        for (int i = 0; i < count; ++i)
            points[i] = dc.ToLogical(points[i].x, points[i].y);
        return 1;
    });
}

// Pushes a copy of the whole state and returns the new stack depth, starting from 1.
int SaveDC(HDC hdc)
{
    return WithDC(hdc, 0, [](TGdiDC& dc) {
        if (dc.Recording())
            dc.Record(QStringLiteral("SaveDC()"));
        dc.Saved.push_back(dc.State);
        return int(dc.Saved.size());
    });
}

// A positive level is absolute, and a negative level counts back from the newest entry. Example:
// with 3 saved states, -1 means level 3; Saved[2] is restored and the stack is cut to 2 entries.
// Level 1 restores the first saved state and empties the stack. Zero, or any level out of range,
// fails.
BOOL RestoreDC(HDC hdc, int saved)
{
    return WithDC(hdc, 0, [&](TGdiDC& dc) {
        int count = int(dc.Saved.size());
        int level = saved < 0 ? count + saved + 1 : saved;
        if (saved == 0 || level < 1 || level > count)
            return 0;
        if (dc.Recording())
            dc.Record(QStringLiteral("RestoreDC(%1)").arg(saved));
        dc.State = dc.Saved[size_t(level - 1)];
        dc.Saved.resize(size_t(level - 1));
        return 1;
    });
}

// Attributes.

namespace {

// The default describer simply writes the number.
template <class T>
QString DescribeNumber(T value)
{
    return QString::number(value);
}

// The trace text is made only when the context records: attributes are set for every
// text a page draws.
template <class T>
T SetAttribute(
    HDC hdc, const char* name, T TGdiState::*field, T value, T failure, QString (*describe)(T) = DescribeNumber<T>)
{
    // Returns the previous value, or failure for an unknown handle. The stored and recorded value
    // is the one the caller already masked.
    return WithDC(hdc, failure, [&](TGdiDC& dc) {
        T previous = dc.State.*field;
        if (dc.Recording())
            dc.Record(QStringLiteral("%1(%2)").arg(QLatin1String(name), describe(value)));
        dc.State.*field = value;
        return previous;
    });
}

template <class T>
T GetAttribute(HDC hdc, T TGdiState::*field, T failure)
{
    return WithDC(hdc, failure, [&](TGdiDC& dc) { return dc.State.*field; });
}

} // namespace

UINT SetTextAlign(HDC hdc, UINT align)
{
    // Bits outside TA_MASK are dropped before storing.
    return SetAttribute(hdc, "SetTextAlign", &TGdiState::TextAlign, align & TA_MASK, GDI_ERROR);
}
UINT GetTextAlign(HDC hdc) { return GetAttribute(hdc, &TGdiState::TextAlign, GDI_ERROR); }

COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    // Only the low 24 bits are kept.
    return SetAttribute(hdc, "SetTextColor", &TGdiState::TextColor, color & 0xFFFFFF, CLR_INVALID, GdiDescribeColor);
}
COLORREF GetTextColor(HDC hdc) { return GetAttribute(hdc, &TGdiState::TextColor, CLR_INVALID); }

COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    return SetAttribute(hdc, "SetBkColor", &TGdiState::BkColor, color & 0xFFFFFF, CLR_INVALID, GdiDescribeColor);
}
COLORREF GetBkColor(HDC hdc) { return GetAttribute(hdc, &TGdiState::BkColor, CLR_INVALID); }

int SetBkMode(HDC hdc, int mode)
{
    // An invalid mode returns 0 without looking up the context, the same result an unknown handle
    // gives.
    if (mode != OPAQUE && mode != TRANSPARENT)
        return 0;
    return SetAttribute(hdc, "SetBkMode", &TGdiState::BkMode, mode, 0);
}
int GetBkMode(HDC hdc) { return GetAttribute(hdc, &TGdiState::BkMode, 0); }

int SetROP2(HDC hdc, int mode)
{
    // Only modes from R2_BLACK through R2_WHITE are accepted.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return SetAttribute(hdc, "SetROP2", &TGdiState::Rop2, mode, 0);
}
int GetROP2(HDC hdc) { return GetAttribute(hdc, &TGdiState::Rop2, 0); }

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return SetAttribute(hdc, "SetStretchBltMode", &TGdiState::StretchMode, mode, 0);
}
int GetStretchBltMode(HDC hdc) { return GetAttribute(hdc, &TGdiState::StretchMode, 0); }

int SetPolyFillMode(HDC hdc, int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return SetAttribute(hdc, "SetPolyFillMode", &TGdiState::PolyFillMode, mode, 0);
}
int GetPolyFillMode(HDC hdc) { return GetAttribute(hdc, &TGdiState::PolyFillMode, 0); }

BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetOrigin(hdc, "SetBrushOrgEx", &TGdiState::BrushOrg, x, y, previous, false);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    return SetOrigin(hdc, "MoveToEx", &TGdiState::Position, x, y, previous, false);
}

// Clipping.

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    // The logical rectangle is mapped to device coordinates and intersected with the current clip,
    // which is the whole surface when none is set. The result is stored as the context's clip.
    // Example: a 100 x 100 bitmap in MM_TEXT with the rectangle (10, 10, 50, 50) gives QRect(10,
    // 10, 40, 40), which is SIMPLEREGION.
    return WithDC(hdc, RGN_ERROR, [&](TGdiDC& dc) {
        if (dc.Recording())
            dc.Record(QStringLiteral("IntersectClipRect(%1)").arg(GdiArgs({left, top, right, bottom})));
        QRegion clip = CurrentClip(dc).intersected(dc.DeviceRect(left, top, right, bottom));
        dc.State.Clip = clip;
        return RegionKind(clip);
    });
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return WithDC(hdc, RGN_ERROR, [&](TGdiDC& dc) {
        if (dc.Recording())
            dc.Record(QStringLiteral("ExcludeClipRect(%1)").arg(GdiArgs({left, top, right, bottom})));
        // Cutting a rectangle out of the middle of a single rectangle leaves several rectangles,
        // which is COMPLEXREGION.
        QRegion clip = CurrentClip(dc).subtracted(dc.DeviceRect(left, top, right, bottom));
        dc.State.Clip = clip;
        return RegionKind(clip);
    });
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    return WithDC(hdc, RGN_ERROR, [&](TGdiDC& dc) {
        // A null region removes the clip, so drawing is bounded only by the owner's clip and the
        // per-call clip.
        if (!region) {
            if (dc.Recording())
                dc.Record(QStringLiteral("SelectClipRgn(NULL)"));
            dc.State.Clip.reset();
            return SIMPLEREGION;
        }
        auto object = GdiFind<TGdiRegion>(region, TGdiKind::Region);
        if (!object)
            return RGN_ERROR;
        if (dc.Recording())
            dc.Record(QStringLiteral("SelectClipRgn(%1)").arg(GdiDescribe(*object)));
        // The region is taken in device coordinates with no mapping. QRegion is a value type, so
        // later changes to the region object do not alter this context's clip.
        dc.State.Clip = object->Region;
        return RegionKind(object->Region);
    });
}

int GetClipBox(HDC hdc, RECT* rect)
{
    return WithDC(hdc, RGN_ERROR, [&](TGdiDC& dc) {
        if (!rect)
            return RGN_ERROR;
        // The device bounding box is mapped back to logical units, and min and max reorder the
        // corners for flipped axes. Example: a 100 x 100 bitmap in MM_TEXT with no clip yields (0,
        // 0, 100, 100).
        QRegion clip = CurrentClip(dc);
        QRect box = clip.boundingRect();
        POINT a = dc.ToLogical(box.left(), box.top());
        POINT b = dc.ToLogical(box.left() + box.width(), box.top() + box.height());
        *rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        return RegionKind(clip);
    });
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // The corners are normalised, and right and bottom are exclusive. Example: (10, 10, 0, 0)
    // becomes QRect(0, 0, 10, 10).
    auto region = std::make_shared<TGdiRegion>();
    region->Region = QRegion(QRect(
        QPoint(std::min(left, right), std::min(top, bottom)), QSize(std::abs(right - left), std::abs(bottom - top))));
    return static_cast<HRGN>(GdiAddObject(region));
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    // The destination may also be one of the sources, because each result is computed before it is
    // assigned.
    auto dst = GdiFind<TGdiRegion>(destination, TGdiKind::Region);
    auto a = GdiFind<TGdiRegion>(source1, TGdiKind::Region);
    if (!dst || !a)
        return RGN_ERROR;
    // A copy needs only the first source, so the second handle is not looked up.
    if (mode == RGN_COPY) {
        dst->Region = a->Region;
        return RegionKind(dst->Region);
    }
    auto b = GdiFind<TGdiRegion>(source2, TGdiKind::Region);
    if (!b)
        return RGN_ERROR;
    switch (mode) {
    case RGN_AND: dst->Region = a->Region.intersected(b->Region); break;
    case RGN_OR: dst->Region = a->Region.united(b->Region); break;
    case RGN_XOR: dst->Region = a->Region.xored(b->Region); break;
    case RGN_DIFF: dst->Region = a->Region.subtracted(b->Region); break;
    // Any other mode fails and leaves the destination unchanged.
    default: return RGN_ERROR;
    }
    return RegionKind(dst->Region);
}

int GetRgnBox(HRGN region, RECT* rect)
{
    auto object = GdiFind<TGdiRegion>(region, TGdiKind::Region);
    if (!object || !rect)
        return RGN_ERROR;
    // Right and bottom are written as exclusive edges. An empty region gives a zero box and
    // NULLREGION.
    QRect box = object->Region.boundingRect();
    *rect = {box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return RegionKind(object->Region);
}
