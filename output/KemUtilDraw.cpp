// Drawing routines that work straight on a device context.
#include "output/KemUtilDraw.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/GraphicClasses.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Streams.h"

#include <memory>

namespace {

// Saves graphic into a memory stream and loads a new graphic of the class WicGraphicClass answers
// from it, which the caller owns. The rewind is needed because SaveToStream leaves the position at
// the end, where loading would find nothing.
std::unique_ptr<TGraphic> ReloadForImaging(TGraphic& graphic)
{
    TMemoryStream stream;
    graphic.SaveToStream(stream);
    stream.SetPosition(0);
    std::unique_ptr<TGraphic> image = NewGraphic(WicGraphicClass());
    image->LoadFromStream(stream);
    return image;
}

// Draws through a canvas wrapping the context, inside a saved state.
template <class F>
void OnCanvas(HDC dc, F draw)
{
    // The state is saved before the canvas takes the handle, so the pens, brushes and fonts the
    // canvas selects are undone by RestoreDC(-1), which returns to this most recent saved state.
    // The handle is detached inside the block, before the canvas is destroyed.
    SaveDC(dc);
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        draw(canvas);
        canvas.SetHandle(nullptr);
    }
    RestoreDC(dc, -1);
}

// Measures the first count characters in the context's logical units; a count of zero or less
// answers 0 without asking GDI.
int TextWidth(HDC dc, const QChar* text, int count)
{
    if (count <= 0)
        return 0;
    SIZE size;
    GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text), count, &size);
    return size.cx;
}

// Spaces between the first and the last character that is no space; negative for a
// text of spaces only.
int InnerSpaces(const QString& text)
{
    // Example: "  a b  " has 5 spaces, 2 leading and 2 trailing, giving 1; "   " gives 3 - 3 - 3 =
    // -3; an empty text gives 0.
    int all = 0;
    for (QChar c : text)
        all += c == QLatin1Char(' ') ? 1 : 0;
    int leading = 0;
    while (leading < text.size() && text.at(leading) == QLatin1Char(' '))
        ++leading;
    int trailing = 0;
    while (trailing < text.size() && text.at(text.size() - 1 - trailing) == QLatin1Char(' '))
        ++trailing;
    return all - leading - trailing;
}

// One row per shade from spVeryDark to spLight, picked with the shade's value minus one; each byte
// is one 8-pixel row of the pattern.
constexpr BYTE ShadePatterns[6][8] = {
    {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA},
    {0x55, 0xBB, 0x66, 0xDD, 0x55, 0xBB, 0x66, 0xDD},
    {0xBB, 0xEE, 0x77, 0xDD, 0xBB, 0xEE, 0x77, 0xDD},
    {0xFB, 0xF7, 0xBE, 0xDF, 0xFB, 0x7D, 0xEF, 0xBF},
    {0xFF, 0xFF, 0xBB, 0xFF, 0xFF, 0xFF, 0xDD, 0xFF},
    {0xFF, 0xBF, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF},
};

} // namespace

void KemDrawBitMap(HDC dc, int x, int y, TGraphic* graphic)
{
    if (!graphic)
        return;
    // Metafiles are stretched directly, with absolute width and height so that a negative
    // dimension still gives a positive box; only other graphics go through the reload.
    if (dynamic_cast<TMetafile*>(graphic)) {
        OnCanvas(dc, [&](TCanvas& canvas) {
            canvas.StretchDraw(Bounds(x, y, std::abs(graphic->Width()), std::abs(graphic->Height())), graphic);
        });
        return;
    }
    // The reloaded copy lives to the end of the function, past the drawing call that uses it.
    std::unique_ptr<TGraphic> image = ReloadForImaging(*graphic);
    OnCanvas(dc, [&](TCanvas& canvas) { canvas.Draw(x, y, image.get()); });
}

void KemStretchDrawBitMap(HDC dc, const TRect& rect, TGraphic* graphic)
{
    if (!graphic)
        return;
    if (dynamic_cast<TMetafile*>(graphic)) {
        OnCanvas(dc, [&](TCanvas& canvas) { canvas.StretchDraw(rect, graphic); });
        return;
    }
    std::unique_ptr<TGraphic> image = ReloadForImaging(*graphic);
    OnCanvas(dc, [&](TCanvas& canvas) { canvas.StretchDraw(rect, image.get()); });
}

void KemDrawMetaFile(HDC dc, const TRect& rect, TGraphic* metafile) { KemStretchDrawBitMap(dc, rect, metafile); }

void KemSetTextJustify(HDC dc, int x, int y, const QString& text, int width)
{
    const int n = InnerSpaces(text);
    int done = 0;
    const UINT align = GetTextAlign(dc);
    // With TA_UPDATECP each TextOutW ignores its (0, 0), draws at the current position and moves
    // it, so the loop only needs MoveToEx after a space to open the gap.
    if (!(align & TA_UPDATECP))
        SetTextAlign(dc, align | TA_UPDATECP);
    MoveToEx(dc, x, y, nullptr);
    int cur = x;
    // TA_CENTER includes the TA_RIGHT bit, so this test also holds for centred text.
    const bool backward = (align & TA_RIGHT) != 0;
    const int count = int(text.size());
    const QChar* chars = text.constData();
    for (int step = 0; step < count; ++step) {
        const int i = backward ? count - 1 - step : step;
        // cur follows the current position that GDI keeps, moved by each character's width.
        const int w = TextWidth(dc, chars + i, 1);
        cur += backward ? -w : w;
        TextOutW(dc, 0, 0, reinterpret_cast<LPCWSTR>(chars + i), 1);
        if (done < n && chars[i] == QLatin1Char(' ')) {
            // rest is what is still to be drawn: the characters before i when walking backward,
            // those after i otherwise. The free room left is split evenly among the spaces still
            // to come. Example, left-aligned "a b c" with 10-pixel characters and width 100: at
            // the first space cur = 20, rest 30, free 49, gap 24, so cur = 44; at the second cur =
            // 64, rest 10, free 25, gap 25, cur = 89; 'c' then ends at 99, the last pixel of the
            // width.
            const int rest = backward ? TextWidth(dc, chars, i) : TextWidth(dc, chars + i + 1, count - i - 1);
            const int used = backward ? x - cur : cur - x;
            const int free = width - used - rest - 1;
            const int gap = n - done == 0 ? 0 : free / (n - done);
            cur += backward ? -gap : gap;
            MoveToEx(dc, cur, y, nullptr);
            ++done;
        }
    }
    // Restores the original flags, dropping TA_UPDATECP if it was not set; the current position
    // stays after the last character.
    SetTextAlign(dc, align);
}

void KemTextJustify(
    HDC dc, const TRect& rect, int x, int y, const QString& text, bool naturalWidth, const TRect& clipRect)
{
    const QString s = KemRightTrim(text);
    const int w = TextWidth(dc, s.constData(), int(s.size()));
    int left = x;
    int right = rect.right;
    if (InnerSpaces(s) <= 0 || naturalWidth) {
        const UINT align = GetTextAlign(dc);
        if ((align & TA_CENTER) == TA_CENTER) {
            // Example, centred with x = 100 and w = 31: right = 116 and left = 85, so drawing
            // starts at 85 over 32 pixels; both bounds are kept within clipRect.
            right = std::min(x + w / 2 + w % 2, int(clipRect.right));
            left = std::max(x - w / 2, int(clipRect.left));
            x = left;
            SetTextAlign(dc, align & ~TA_CENTER);
        } else if (align & TA_RIGHT) {
            // For right alignment x is the right edge, where the backward walk ends.
            right = x;
            left = std::max(x - w, int(clipRect.left));
        } else {
            right = std::min(x + w, int(clipRect.right));
            left = x;
        }
    }
    // Both edges count, hence the + 1; with inner spaces and no naturalWidth the text spreads from
    // x to rect.right.
    KemSetTextJustify(dc, x, y, s, right - left + 1);
}

void KemShadeRect(HDC dc, const TRect& rect, TKemShadePercent shade)
{
    if (shade == spNone)
        return;
    // spVeryDark (1) maps to row 0 and spLight (6) to row 5; any value outside that range uses
    // spMedium's row.
    const int index = shade >= spVeryDark && shade <= spLight ? int(shade) - 1 : int(spMedium) - 1;
    // Rows of a monochrome bitmap are 16-bit words: the pattern byte, then padding.
    BYTE bits[16] = {};
    for (int row = 0; row < 8; ++row)
        bits[2 * row] = ShadePatterns[index][row];
    // An 8 x 8 bitmap of one plane and one bit per pixel, read from the padded rows.
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &rect, brush);
    // The brush is never selected into dc, so it and then the bitmap it was made from can be
    // deleted right after the fill.
    DeleteObject(brush);
    DeleteObject(bitmap);
}

void KemDrawCheckBox(HDC dc, const TRect& rect, TKemCheckStyle style, TColor color, int thickness)
{
    // Sizes count both edges. The margins are 10 % of each side and the tick's step 20 % of the
    // width, each at least 2. Example, a rect from (0, 0) to (19, 19): mx = my = 2 and t = 4; the
    // tick runs (16, 2) to (10, 18) to (6, 10), the cross (2, 2) to (18, 18) and (18, 2) to (2,
    // 18).
    const int w = rect.right - rect.left + 1;
    const int h = rect.bottom - rect.top + 1;
    const int mx = std::max(w * 10 / 100, 2);
    const int my = std::max(h * 10 / 100, 2);
    const int t = std::max(w * 20 / 100, 2);
    HPEN pen = CreatePen(int(PS_SOLID), thickness, ColorToRGB(color));
    HGDIOBJ previous = SelectObject(dc, pen);
    SetROP2(dc, R2_COPYPEN);
    if (style == kcsCheck) {
        MoveToEx(dc, rect.left + w - t, rect.top + my, nullptr);
        LineTo(dc, rect.left + 2 * t + mx, rect.top + h - my);
        LineTo(dc, rect.left + t + mx, rect.top + h / 2);
    } else {
        MoveToEx(dc, rect.left + mx, rect.top + my, nullptr);
        LineTo(dc, rect.left + w - mx, rect.top + h - my);
        MoveToEx(dc, rect.left + w - mx, rect.top + my, nullptr);
        LineTo(dc, rect.left + mx, rect.top + h - my);
    }
    // The previous pen goes back in before this one is deleted, so the pen deleted is no longer
    // selected.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void KemDrawShapeType(HDC dc, TKemDrawType kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    // (x1, y1) and (x2, y2) bound the ellipse, (x3, y3) and (x4, y4) mark where the curve starts
    // and ends; Chord and Pie fill with the current brush, Arc does not. A kind outside the three
    // draws nothing.
    switch (kind) {
    case dtArc: Arc(dc, x1, y1, x2, y2, x3, y3, x4, y4); break;
    case dtChord: Chord(dc, x1, y1, x2, y2, x3, y3, x4, y4); break;
    case dtPie: Pie(dc, x1, y1, x2, y2, x3, y3, x4, y4); break;
    }
}

void KemPolyDrawType(HDC dc, TKemPolyType kind, const TPoint* points, int count)
{
    // Polygon closes the figure and fills it with the current brush; Polyline draws only the open
    // line.
    if (kind == ptPolygon)
        Polygon(dc, points, count);
    else
        Polyline(dc, points, count);
}
