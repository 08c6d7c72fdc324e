// Text output and font metrics on a device context.
#include "platform/gdi/GdiContext_p.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace {

// lfEscapement is given in tenths of a degree, so multiplying by this gives degrees: 900 becomes
// 90 degrees in TextOutCore.
constexpr double DegreesPerTenth = 0.1;
// Longest text run and largest em height in device pixels, so that sums cannot overflow.
constexpr int MaxRun = 1 << 28;
// Caps every realised em and width at 32768 device pixels, whatever the logical font asks for.
constexpr int MaxEm = 1 << 15;

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v) { return int(std::lround(v)); }

// Builds the Qt font for a face at a pixel size of at least 1. FW_DONTCARE becomes FW_NORMAL, and
// any other weight is clamped to 100..900 and passed straight on as a QFont::Weight. Kerning is
// off, so each character keeps the advance that Offsets sums for it whatever its neighbour.
QFont BaseFont(const TGdiFont& font, int em)
{
    QFont f(font.Family);
    f.setPixelSize(std::max(1, em));
    LONG weight = font.Log.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<LONG>(font.Log.lfWeight, 100, 900);
    f.setWeight(QFont::Weight(weight));
    f.setItalic(font.Log.lfItalic != 0);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(font.Log.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
    return f;
}

// Each metric is rounded to whole pixels. InternalLeading is the part of the cell above the em and
// never negative: ascent 15, descent 4 and em 16 give 3. Widths, UnderlinePos and LineWidth are at
// least 1, and MaxCharWidth is at least AveCharWidth.
void Measure(TGdiFontFace& face)
{
    QFontMetricsF m(face.Font);
    face.Ascent = RoundToInt(m.ascent());
    face.Descent = RoundToInt(m.descent());
    face.InternalLeading = std::max(0, face.Ascent + face.Descent - face.Em);
    face.ExternalLeading = std::max(0, RoundToInt(m.leading()));
    face.AveCharWidth = std::max(1, RoundToInt(m.averageCharWidth()));
    face.MaxCharWidth = std::max(face.AveCharWidth, RoundToInt(m.maxWidth()));
    face.UnderlinePos = std::max(1, RoundToInt(m.underlinePos()));
    face.StrikeOutPos = RoundToInt(m.strikeOutPos());
    face.LineWidth = std::max(1, RoundToInt(m.lineWidth()));
    face.FixedPitch = QFontInfo(face.Font).fixedPitch();
}

// Metrics come from the em alone, with no font measured. For em 16: ascent 16, descent 4, internal
// leading 4, average width 8, maximum 16, underline 2, strike-out 5 and line width 1. The cell is
// always em plus em/4, which is why GdiRealizeFont takes 4/5 of a cell height as the em.
void MeasureDeterministic(TGdiFontFace& face)
{
    int e = face.Em;
    face.Ascent = e;
    face.Descent = e / 4;
    face.InternalLeading = e / 4;
    face.ExternalLeading = 0;
    face.AveCharWidth = (e + 1) / 2;
    face.MaxCharWidth = e;
    face.UnderlinePos = std::max(1, e / 8);
    face.StrikeOutPos = e / 3;
    face.LineWidth = std::max(1, e / 16);
    face.FixedPitch = true;
    face.Deterministic = true;
}

// Faces shared by every font object of the same description, so that fonts made anew
// for each call (as rich text does for each range) measure their characters once. The
// table is emptied when it grows large; fonts keep the faces they hold.
QHash<QByteArray, std::shared_ptr<TGdiFontFace>>& SharedFaces()
{
    // Made on first use and kept for the whole run, so every font object looks up the same table.
    static auto* faces = new QHash<QByteArray, std::shared_ptr<TGdiFontFace>>;
    return *faces;
}

// Once the table holds this many entries, the next newly built face empties it before being
// inserted.
constexpr qsizetype MaxSharedFaces = 512;

} // namespace

// The selected font realised at the device's pixel size: a height is a whole number of
// device pixels, negative for the em height, positive for the cell height. The selected
// font holds the face, and so keeps it while a call draws or measures with it.
TGdiFontFace& GdiRealizeFont(TGdiDC& dc)
{
    // A font must be selected in the device context; it is dereferenced here without a check.
    TGdiFont& font = *dc.State.Font;
    const LOGFONTW& log = font.Log;
    int height;
    // Height 0 asks for 16 pixels at 96 pixels per inch, scaled to the device: at 120 pixels per
    // inch it gives 20, taken as a cell height.
    if (log.lfHeight == 0)
        height = int(GdiMulDiv(16, dc.Info.PixelsPerInchY, 96));
    else
        height = (log.lfHeight < 0 ? -1 : 1)
            * std::clamp(dc.DeviceLengthY(std::abs(std::max(log.lfHeight, -INT32_MAX))), 1, MaxEm);
    // A width of 0 asks for no particular width; any other width is mapped and clamped like the
    // height.
    int width
        = log.lfWidth == 0 ? 0 : std::clamp(dc.DeviceLengthX(std::abs(std::max(log.lfWidth, -INT32_MAX))), 1, MaxEm);
    // The height sits in the upper 32 bits, the width shifted left by one below it, and the
    // deterministic flag in bit 0. Because the width is at most MaxEm, it never reaches the
    // height. Example: height -24, width 0, deterministic gives 0xFFFFFFE800000001.
    quint64 key = (quint64(quint32(height)) << 32) | (quint64(quint32(width)) << 1) | (dc.Deterministic ? 1 : 0);
    // The font's own table is tried first, so repeated calls on one font skip building the
    // description below.
    auto found = font.Faces.constFind(key);
    if (found != font.Faces.constEnd())
        return **found;
    // Two font objects whose logical-font bytes, key and family all match share one face. The
    // family is added because it need not match lfFaceName, as GetTextFaceW shows.
    QByteArray description(reinterpret_cast<const char*>(&log), sizeof log);
    description.append(reinterpret_cast<const char*>(&key), sizeof key);
    description.append(reinterpret_cast<const char*>(font.Family.utf16()), font.Family.size() * 2);
    auto& shared = SharedFaces();
    if (auto same = shared.constFind(description); same != shared.constEnd()) {
        // A shared face is also stored in this font, so the next call finds it in the cheaper
        // table.
        font.Faces.insert(key, *same);
        return **same;
    }

    auto face = std::make_shared<TGdiFontFace>();
    if (dc.Deterministic) {
        // A negative height is the em itself. A positive cell height gives 4/5 of it as the em,
        // with a minimum of 1: 20 gives 16, whose deterministic cell is 16 + 4 = 20 again.
        face->Em = height < 0 ? -height : std::max(1, RoundToInt(height * 4.0 / 5.0));
        face->Font = BaseFont(font, face->Em);
        MeasureDeterministic(*face);
        // Only the reported average width follows the requested width; the font itself is not
        // stretched.
        if (width)
            face->AveCharWidth = width;
    } else {
        // For a cell height, a 1000-pixel reference font gives the cell-per-em ratio. With ascent
        // plus descent of 1150 the ratio is 1.15, so a cell of 23 gives em 20. A ratio of 0 falls
        // back to 1.
        int em = -height;
        if (height > 0) {
            QFontMetricsF reference(BaseFont(font, 1000));
            double cellPerEm = (reference.ascent() + reference.descent()) / 1000.0;
            em = std::max(1, RoundToInt(height / (cellPerEm > 0 ? cellPerEm : 1.0)));
        }
        face->Em = em;
        face->Font = BaseFont(font, em);
        Measure(*face);
        // The stretch is the percentage that brings the average width to the requested one: 6
        // asked against 8 measured gives 75. The face is then measured again so that every metric
        // follows the stretch.
        if (width && face->AveCharWidth != width) {
            int stretch = std::clamp(RoundToInt(100.0 * width / face->AveCharWidth), 1, 4000);
            face->Font.setStretch(stretch);
            Measure(*face);
        }
    }
    // Clearing the shared table drops only its own references; fonts that hold a face keep it
    // through their shared_ptr.
    font.Faces.insert(key, face);
    if (shared.size() >= MaxSharedFaces)
        shared.clear();
    shared.insert(description, face);
    return *face;
}

namespace {

// Null text gives an empty view. A negative count means the text ends at its first NUL, found by
// scanning.
QStringView TextOf(LPCWSTR text, int count)
{
    if (!text)
        return {};
    if (count < 0) {
        count = 0;
        while (text[count])
            ++count;
    }
    return QStringView(text, count);
}

// Device offsets of every UTF-16 unit along the baseline, and the total as last entry.
void Offsets(TGdiDC& dc, TGdiFontFace& face, QStringView text, const INT* dx, std::vector<int>& offsets)
{
    // There is one entry per UTF-16 unit plus the total: "ab" with advances 7 and 5 gives {0, 7,
    // 12}.
    offsets.assign(size_t(text.size()) + 1, 0);
    long long logical = 0;
    int device = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[size_t(i)]
            = dx ? int(std::llabs(GdiMulDiv(logical, dc.State.ViewportExt.cx, dc.State.WindowExt.cx))) : device;
        if (dx) {
            logical += dx[i];
        } else {
            QChar c = text.at(i);
            // A surrogate pair advances once by its code point. The low unit gets the high unit's
            // offset, so it adds no width. Each sum is capped at MaxRun.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                device = std::min(device + face.Advance(QChar::surrogateToUcs4(c, text.at(i + 1))), MaxRun);
                offsets[size_t(i + 1)] = offsets[size_t(i)];
                ++i;
            } else {
                device = std::min(device + face.Advance(c.unicode()), MaxRun);
            }
        }
    }
    // The final entry is the run's whole width, computed the same way as the other entries.
    offsets.back() = dx ? int(std::llabs(GdiMulDiv(logical, dc.State.ViewportExt.cx, dc.State.WindowExt.cx))) : device;
}

// Device width of a line, tabs expanded to their stops where asked.
int LineWidth(TGdiFontFace& face, QStringView text, bool expandTabs, int tabWidth)
{
    // A tab moves to the next multiple of tabWidth: with tabWidth 64, x 70 gives 128, and x 64
    // also gives 128. Callers pass a tabWidth of at least 1.
    int x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('\t') && expandTabs)
            x = (x / tabWidth + 1) * tabWidth;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            x += face.Advance(QChar::surrogateToUcs4(c, text.at(++i)));
        else
            x += face.Advance(c.unicode());
        x = std::min(x, MaxRun);
    }
    return x;
}

// One line of text ready to paint, in device pixels.
struct TRun {
    QPoint Reference; // device pixels
    UINT Align = 0;   // horizontal and vertical alignment bits
    double Angle = 0; // degrees, counterclockwise
    QStringView Text;
    // Holds Text.size() + 1 entries as built by Offsets; the last entry is the width.
    std::vector<int> Offsets;
    std::vector<int> Underlined; // unit indexes drawn with an underline (prefix characters)
    std::optional<QRect> Opaque; // device rectangle filled with the background colour
    std::optional<QRect> Clip;
};

// Only the horizontal alignment bits are kept. A right-aligned run starts its width to the left of
// the reference, and a centred one starts half of it, so width 41 gives -20.
int StartOffset(UINT align, int width)
{
    switch (align & TA_CENTER) {
    case TA_RIGHT: return -width;
    case TA_CENTER: return -(width / 2);
    default: return 0;
    }
}

// Returns the distance from the reference point down to the baseline: 0 for baseline alignment,
// -Descent for bottom, and Ascent for every other case.
int BaselineOffset(UINT align, const TGdiFontFace& face)
{
    switch (align & TA_BASELINE) {
    case TA_BASELINE: return 0;
    case TA_BOTTOM: return -face.Descent;
    default: return face.Ascent;
    }
}

// A run's glyphs at their places, and the characters left to the text layout; kept
// from call to call.
struct TGlyphBuffer {
    // Indexes and Positions have one entry per glyph placed.
    std::vector<quint32> Indexes;
    std::vector<QPointF> Positions;
    std::vector<qsizetype> LaidOut; // unit indexes
    QPointF Origin;                 // of the run on the baseline
    QRectF Ink;                     // what the glyphs cover, for a clipped run
};

// Every Paint call refills this same buffer, so its vectors keep their capacity from call to call.
TGlyphBuffer& GlyphBuffer()
{
    static auto* buffer = new TGlyphBuffer;
    return *buffer;
}

// Places the run's characters at their offsets from the origin on the baseline; their
// ink only for a clipped run, which needs it.
void PlaceGlyphs(TGdiFontFace& face, const TRun& run, QPointF origin, TGlyphBuffer& buffer)
{
    buffer.Indexes.clear();
    buffer.Positions.clear();
    buffer.LaidOut.clear();
    buffer.Origin = origin;
    buffer.Ink = QRectF();
    const QStringView text = run.Text;
    // Sized once for every unit and cut to the glyphs placed: no growth check per glyph.
    buffer.Indexes.resize(size_t(text.size()));
    buffer.Positions.resize(size_t(text.size()));
    size_t placed = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The low half of a pair was taken with its high half; a low surrogate with no high half
        // is skipped as well.
        if (c.isLowSurrogate())
            continue;
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const TGdiFontFace::TDrawn& glyph = face.Drawn(pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode());
        const QPointF at(origin.x() + run.Offsets[size_t(i)], origin.y());
        // A zero index means the face has no glyph for the character, so it goes to the text
        // layout instead.
        if (glyph.Index) {
            buffer.Indexes[placed] = glyph.Index;
            buffer.Positions[placed] = at;
            ++placed;
            // The union of glyph boxes moved to their places is used only by Paint's test of
            // whether the clip is needed.
            if (run.Clip)
                buffer.Ink |= glyph.Ink.translated(at);
        } else {
            buffer.LaidOut.push_back(i);
        }
    }
    buffer.Indexes.resize(placed);
    buffer.Positions.resize(placed);
}

// Draws placed glyphs: one glyph run in the face's own font, and the characters left to
// the text layout one by one.
void DrawGlyphs(TGdiPaintScope& scope, TGdiFontFace& face, const TRun& run, const TGlyphBuffer& buffer)
{
    const QStringView text = run.Text;
    for (qsizetype i : buffer.LaidOut) {
        // A high surrogate that is not the last unit is drawn together with the next unit.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        scope.Painter().drawText(
            buffer.Origin + QPointF(run.Offsets[size_t(i)], 0), text.mid(i, pair ? 2 : 1).toString());
    }
    // Every glyph with an index is drawn in a single call, after the characters left to the text
    // layout.
    scope.DrawGlyphs(face.Raw(), buffer.Indexes, buffer.Positions);
}

void Paint(TGdiDC& dc, TGdiFontFace& face, const TRun& run)
{
    // When the scope is not active, nothing is drawn, not even the opaque rectangle.
    TGdiPaintScope scope(dc);
    if (!scope.Active())
        return;
    // The ETO_OPAQUE rectangle is filled before any clip is set, so it is never clipped.
    if (run.Opaque)
        scope.Fill(*run.Opaque, GdiColor(dc.State.BkColor));
    const LOGFONTW& log = dc.State.Font->Log;
    const int width = run.Offsets.back();
    const int start = StartOffset(run.Align, width);
    const int base = BaselineOffset(run.Align, face);
    // Unturned text is placed in the caller's own coordinates: no transform to push.
    const QPoint origin = run.Angle != 0 ? QPoint() : run.Reference;
    // The cell starts at the baseline minus Ascent. For a top-aligned run, base equals Ascent, so
    // the cell starts exactly at the reference.
    const QRect background(origin.x() + start, origin.y() + base - face.Ascent, width, face.Ascent + face.Descent);
    const bool opaque = dc.State.BkMode == OPAQUE && width > 0;
    // Centres a bar LineWidth thick at y below the baseline: LineWidth 3 and UnderlinePos 2 give a
    // top at base + 1.
    auto line = [&](int y) {
        return QRect(origin.x() + start, origin.y() + base + y - face.LineWidth / 2, width, face.LineWidth);
    };
    const QRect underline = line(face.UnderlinePos);
    // The strike-out lies above the baseline, hence the negated position.
    const QRect strikeOut = line(-face.StrikeOutPos);
    TGlyphBuffer& glyphs = GlyphBuffer();
    PlaceGlyphs(face, run, QPointF(origin.x() + start, origin.y() + base), glyphs);
    if (run.Clip) {
        // A text that lies wholly inside its clip rectangle draws the same without it,
        // and a PDF page then changes its clip only where a text is really cut.
        QRect drawn = glyphs.Ink.isEmpty() ? QRect() : glyphs.Ink.toAlignedRect().adjusted(-1, -1, 1, 1);
        if (opaque)
            drawn |= background;
        if (log.lfUnderline || !run.Underlined.empty())
            drawn |= underline;
        if (log.lfStrikeOut)
            drawn |= strikeOut;
        // Turned runs and runs with text-layout characters are always clipped. Their ink is either
        // placed around (0,0) or not known at all.
        if (run.Angle != 0 || !glyphs.LaidOut.empty() || !run.Clip->contains(drawn))
            scope.ClipTo(run.Clip);
    }
    if (run.Angle != 0)
        scope.SetTransform(run.Reference, -run.Angle);
    // The text colour is used for the glyphs and for every underline and strike-out bar.
    const QColor color = GdiColor(dc.State.TextColor);
    if (opaque)
        scope.Fill(background, GdiColor(dc.State.BkColor));
    scope.SetFont(face.Font);
    scope.SetTextPen(color);
    scope.SetRenderHint(QPainter::TextAntialiasing, log.lfQuality != NONANTIALIASED_QUALITY);
    DrawGlyphs(scope, face, run, glyphs);
    if (log.lfUnderline)
        scope.Fill(underline, color);
    if (log.lfStrikeOut)
        scope.Fill(strikeOut, color);
    // Each prefix underline spans one unit's offsets: offsets 7 and 12 give a bar 5 pixels wide.
    for (int index : run.Underlined) {
        const int x0 = run.Offsets[size_t(index)];
        const int x1 = run.Offsets[size_t(index) + 1];
        scope.Fill(QRect(underline.left() + x0, underline.top(), x1 - x0, underline.height()), color);
    }
    // Removes the turn so that later drawing on this context is not rotated.
    if (run.Angle != 0)
        scope.SetTransform();
}

// Formats a rectangle as "[left,top,right,bottom]", or NULL, for the recorded calls.
QString Rect(const RECT* r)
{
    return r ? QStringLiteral("[%1,%2,%3,%4]").arg(r->left).arg(r->top).arg(r->right).arg(r->bottom)
             : QStringLiteral("NULL");
}

BOOL TextOutCore(TGdiDC& dc, int x, int y, UINT options, const RECT* rect, QStringView text, const INT* dx)
{
    TGdiFontFace& face = GdiRealizeFont(dc);
    // One run at a time: its offsets keep their buffer from call to call.
    static auto* run = new TRun;
    run->Text = text;
    Offsets(dc, face, text, dx, run->Offsets);
    run->Align = dc.State.TextAlign;
    run->Angle = dc.State.Font->Log.lfEscapement * DegreesPerTenth;
    run->Opaque.reset();
    run->Clip.reset();
    // With TA_UPDATECP, the text starts at the current position and x and y are ignored.
    bool updateCP = dc.State.TextAlign & TA_UPDATECP;
    POINT origin = updateCP ? dc.State.Position : POINT{x, y};
    POINT device = dc.ToDevice(origin.x, origin.y);
    run->Reference = QPoint(device.x, device.y);
    if (rect) {
        QRect r = dc.DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_OPAQUE)
            run->Opaque = r;
        if (options & ETO_CLIPPED)
            run->Clip = r;
    }
    // While recording, nothing is painted, but the current position still moves.
    if (!dc.Recording())
        Paint(dc, face, *run);
    if (updateCP) {
        int width = run->Offsets.back();
        int along = 0;
        // Left alignment moves forward by the width, right alignment moves back by it, and centred
        // text does not move.
        switch (run->Align & TA_CENTER) {
        case TA_RIGHT: along = -width; break;
        case TA_CENTER: along = 0; break;
        default: along = width; break;
        }
        double radians = run->Angle * M_PI / 180.0;
        // The move follows the run's angle, with device y pointing down: width 100 at 90 degrees
        // leaves x alone and moves y up by 100.
        int ex = device.x + RoundToInt(along * std::cos(radians));
        int ey = device.y - RoundToInt(along * std::sin(radians));
        dc.State.Position = dc.ToLogical(ex, ey);
    }
    run->Text = {};
    return 1;
}

} // namespace

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    TGdiDC* dc = GdiFindDC(hdc);
    // Null text is refused unless the count is 0; a negative count is read up to the first NUL.
    if (!dc || (!text && count != 0))
        return 0;
    QStringView s = TextOf(text, count);
    if (dc->Recording())
        dc->Record(QStringLiteral("TextOutW(%1,%2,%3)").arg(x).arg(y).arg(GdiQuote(s.toString())));
    return TextOutCore(*dc, x, y, 0, nullptr, s, nullptr);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx)
{
    TGdiDC* dc = GdiFindDC(hdc);
    // Counts above 2^24 are refused, so int(count) is never negative and the text is never scanned
    // for a NUL. If dx is given, it must hold count entries.
    if (!dc || (!text && count != 0) || count > (1u << 24))
        return 0;
    QStringView s = TextOf(text, int(count));
    if (dc->Recording()) {
        QString spacing = QStringLiteral("NULL");
        if (dx) {
            QStringList values;
            // The spacing array is written into the record one value per unit.
            for (UINT i = 0; i < count; ++i)
                values << QString::number(dx[i]);
            spacing = QLatin1Char('[') + values.join(QLatin1Char(',')) + QLatin1Char(']');
        }
        dc->Record(QStringLiteral("ExtTextOutW(%1,%2,%3,%4,%5,%6)")
                       .arg(x)
                       .arg(y)
                       .arg(options)
                       .arg(Rect(rect), GdiQuote(s.toString()), spacing));
    }
    return TextOutCore(*dc, x, y, options, rect, s, dx);
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size)
{
    TGdiDC* dc = GdiFindDC(hdc);
    // A count of -1 asks for the text up to its first NUL.
    if (!dc || !size || count < -1 || (!text && count != 0))
        return 0;
    TGdiFontFace* face = &GdiRealizeFont(*dc);
    // Tabs are not expanded, so the tab width of 1 passed here is never used.
    size->cx = dc->LogicalLengthX(LineWidth(*face, TextOf(text, count), false, 1));
    // The height is the whole cell, ascent plus descent, in logical units.
    size->cy = dc->LogicalLengthY(face->Ascent + face->Descent);
    return 1;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc || !tm)
        return 0;
    TGdiFontFace* face = &GdiRealizeFont(*dc);
    const LOGFONTW& log = dc->State.Font->Log;
    *tm = TEXTMETRICW{};
    tm->tmAscent = dc->LogicalLengthY(face->Ascent);
    tm->tmDescent = dc->LogicalLengthY(face->Descent);
    tm->tmHeight = dc->LogicalLengthY(face->Ascent + face->Descent);
    tm->tmInternalLeading = dc->LogicalLengthY(face->InternalLeading);
    tm->tmExternalLeading = dc->LogicalLengthY(face->ExternalLeading);
    tm->tmAveCharWidth = dc->LogicalLengthX(face->AveCharWidth);
    tm->tmMaxCharWidth = dc->LogicalLengthX(face->MaxCharWidth);
    // The weight is reported as requested, without the clamp that BaseFont applies.
    tm->tmWeight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : log.lfWeight;
    tm->tmDigitizedAspectX = dc->Info.PixelsPerInchX;
    tm->tmDigitizedAspectY = dc->Info.PixelsPerInchY;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = log.lfItalic ? 1 : 0;
    tm->tmUnderlined = log.lfUnderline ? 1 : 0;
    tm->tmStruckOut = log.lfStrikeOut ? 1 : 0;
    // The upper four bits come from the logical font. The vector and TrueType bits are always set,
    // and TMPF_FIXED_PITCH is set only when the face is not fixed pitch.
    tm->tmPitchAndFamily
        = BYTE((log.lfPitchAndFamily & 0xF0) | TMPF_VECTOR | TMPF_TRUETYPE | (face->FixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = log.lfCharSet;
    return 1;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc)
        return 0;
    const LOGFONTW& log = dc->State.Font->Log;
    int length = 0;
    // The face name is read up to its first NUL or LF_FACESIZE units, whichever comes first. An
    // empty name falls back to the font's family.
    while (length < LF_FACESIZE && log.lfFaceName[length])
        ++length;
    QString name = length ? QString::fromUtf16(log.lfFaceName, length) : dc->State.Font->Family;
    if (!face)
        return int(name.size()) + 1;
    if (count <= 0)
        return 0;
    // At most count - 1 units are copied and then terminated: a 5-unit name with count 4 copies 3
    // units and returns 4.
    int n = std::min(int(name.size()), count - 1);
    for (int i = 0; i < n; ++i)
        face[i] = name.at(i).unicode();
    face[n] = 0;
    return n + 1;
}

// DrawText: layout in device pixels, so that every mapping mode lays lines out downwards
// on the page.
namespace {

// One line to draw, with the indexes of its units that carry a prefix underline.
struct TDrawLine {
    QString Text;
    std::vector<int> Underlined;
};

// Removes prefix characters: "&x" underlines x, "&&" gives "&".
TDrawLine StripPrefixes(const QString& text, bool hidden)
{
    TDrawLine line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&') && !hidden)
                line.Underlined.push_back(int(line.Text.size()));
        } else if (c == QLatin1Char('&')) {
            continue;
        }
        line.Text.append(text.at(i));
    }
    return line;
}

// Underline indexes are moved to the start of the slice, and those outside it are dropped.
TDrawLine Slice(const TDrawLine& line, qsizetype from, qsizetype to)
{
    TDrawLine part;
    part.Text = line.Text.mid(from, to - from);
    for (int index : line.Underlined)
        if (index >= from && index < to)
            part.Underlined.push_back(int(index - from));
    return part;
}

// A line grows one unit at a time, and breakAt records the last space that follows a non-space.
// The line breaks once it is wider than the limit at a non-space, if such a space exists. With
// 5-pixel characters and limit 20, "aa bb" becomes "aa" and "bb". A word with no earlier space
// stays whole, even past the limit.
std::vector<TDrawLine> Wrap(TGdiFontFace& face, const TDrawLine& paragraph, int limit, bool expandTabs, int tabWidth)
{
    std::vector<TDrawLine> lines;
    const QString& t = paragraph.Text;
    qsizetype start = 0;
    while (true) {
        qsizetype breakAt = -1;
        qsizetype end = start;
        while (end < t.size()) {
            if (t.at(end) == QLatin1Char(' ') && end > start && t.at(end - 1) != QLatin1Char(' '))
                breakAt = end;
            if (LineWidth(face, t.mid(start, end + 1 - start), expandTabs, tabWidth) > limit
                && t.at(end) != QLatin1Char(' ') && breakAt > start)
                break;
            ++end;
        }
        if (end >= t.size()) {
            lines.push_back(Slice(paragraph, start, t.size()));
            break;
        }
        lines.push_back(Slice(paragraph, start, breakAt));
        start = breakAt;
        // Spaces at the break are skipped, so the next line starts at a word.
        while (start < t.size() && t.at(start) == QLatin1Char(' '))
            ++start;
        // Trailing spaces end the paragraph and make no empty line.
        if (start >= t.size())
            break;
    }
    return lines;
}

} // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    TGdiDC* dc = GdiFindDC(hdc);
    if (!dc || !rect || (!text && count != 0))
        return 0;
    QString s = TextOf(text, count).toString();
    if (dc->Recording())
        dc->Record(QStringLiteral("DrawTextW(%1,%2,%3)").arg(GdiQuote(s), Rect(rect)).arg(format));
    TGdiFontFace* face = &GdiRealizeFont(*dc);
    // Layout is done in device pixels; results go back to logical units at each return.
    QRect box = dc->DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    bool single = format & DT_SINGLELINE;
    bool expandTabs = format & DT_EXPANDTABS;
    // Tab stops fall every eight average character widths.
    int tabWidth = std::max(1, 8 * face->AveCharWidth);
    int lineHeight = face->Ascent + face->Descent + ((format & DT_EXTERNALLEADING) ? face->ExternalLeading : 0);

    std::vector<TDrawLine> lines;
    QStringList paragraphs;
    if (single) {
        QString joined = s;
        // With DT_SINGLELINE, CR and LF are removed, not replaced by spaces.
        joined.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        paragraphs << joined;
    } else {
        QString normalised = s;
        // CRLF and a lone CR both become LF. A final line break adds no empty line: "a\nb\n" gives
        // "a" and "b".
        normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        paragraphs = normalised.split(QLatin1Char('\n'));
        if (!s.isEmpty() && normalised.endsWith(QLatin1Char('\n')))
            paragraphs.removeLast();
    }
    // Empty text gives no lines, so the result is 0.
    if (s.isEmpty())
        paragraphs.clear();
    for (const QString& paragraph : paragraphs) {
        TDrawLine line
            = (format & DT_NOPREFIX) ? TDrawLine{paragraph, {}} : StripPrefixes(paragraph, format & DT_HIDEPREFIX);
        if ((format & DT_WORDBREAK) && !single) {
            for (auto& wrapped : Wrap(*face, line, box.width(), expandTabs, tabWidth))
                lines.push_back(std::move(wrapped));
        } else {
            lines.push_back(std::move(line));
        }
    }

    int widest = 0;
    for (const auto& line : lines)
        widest = std::max(widest, LineWidth(*face, line.Text, expandTabs, tabWidth));
    int total = int(lines.size()) * lineHeight;

    // The top-left corner is kept, and the bottom-right becomes corner plus widest line and total
    // height, mapped back to logical units. Nothing is drawn.
    if (format & DT_CALCRECT) {
        POINT corner = dc->ToDevice(rect->left, rect->top);
        POINT far = dc->ToLogical(corner.x + widest, corner.y + total);
        rect->right = far.x;
        rect->bottom = far.y;
        return dc->LogicalLengthY(total);
    }

    int y = box.top();
    // Vertical placement applies only to single lines: box height 30 and line height 20 centre the
    // line at top + 5.
    if (single && (format & DT_VCENTER))
        y = box.top() + (box.height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = box.top() + box.height() - lineHeight;

    UINT savedAlign = dc->State.TextAlign;
    dc->State.TextAlign = TA_LEFT | TA_TOP;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TDrawLine& line = lines[i];
        int w = LineWidth(*face, line.Text, expandTabs, tabWidth);
        int x = box.left();
        // Centring puts the spare width on both sides: box width 100 and line width 41 give x at
        // left + 29.
        if (format & DT_CENTER)
            x = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT)
            x = box.left() + box.width() - w;
        // Tab-expanded lines are drawn part by part at their stops.
        QStringList parts = expandTabs ? line.Text.split(QLatin1Char('\t')) : QStringList{line.Text};
        int partX = 0;
        qsizetype unit = 0;
        for (qsizetype k = 0; k < parts.size(); ++k) {
            // Each tab jumps to the next stop, and unit skips the tab itself so underline indexes
            // stay aligned with the parts.
            if (k > 0) {
                partX = (partX / tabWidth + 1) * tabWidth;
                ++unit;
            }
            TRun run;
            run.Text = parts[k];
            Offsets(*dc, *face, run.Text, nullptr, run.Offsets);
            run.Align = TA_LEFT | TA_TOP;
            run.Reference = QPoint(x + partX, y + int(i) * lineHeight);
            // Underline indexes of the line are moved to the start of this part.
            for (int index : line.Underlined)
                if (index >= unit && index < unit + run.Text.size())
                    run.Underlined.push_back(int(index - unit));
            // Unless DT_NOCLIP is given, each part is clipped to the box.
            if (!(format & DT_NOCLIP))
                run.Clip = box;
            if (!dc->Recording())
                Paint(*dc, *face, run);
            partX += run.Offsets.back();
            unit += run.Text.size();
        }
    }
    dc->State.TextAlign = savedAlign;
    // For a centred or bottom single line, the height counts from the box top to the bottom of the
    // line: 5 + 20 gives 25.
    if (single && (format & (DT_VCENTER | DT_BOTTOM)))
        return dc->LogicalLengthY(y - box.top() + lineHeight);
    return dc->LogicalLengthY(total);
}
