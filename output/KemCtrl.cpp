// Bar codes drawn on a canvas: Code 39 and 2 of 5.
#include "output/KemCtrl.h"

#include "output/KemOut.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Numbers.h"

#include <algorithm>
#include <climits>

const QString Bar3of9Char = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%");
const std::uint8_t Bar3of9Code[44] = {0x90, 0x30, 0xB0, 0x18, 0x98, 0x38, 0x12, 0x92, 0x32, 0x1A, 0x84, 0x24, 0xA4,
    0x0C, 0x8C, 0x2C, 0x06, 0x86, 0x26, 0x0E, 0x81, 0x21, 0xA1, 0x09, 0x89, 0x29, 0x03, 0x83, 0x23, 0x0B, 0xC0, 0x60,
    0xE0, 0x48, 0xC8, 0x68, 0x42, 0xC2, 0x62, 0x4A, 0x54, 0x51, 0x45, 0x15};
const QString Bar2of5Char = QStringLiteral("0123456789");
const std::uint8_t Bar2of5Code[10] = {0x30, 0x88, 0x48, 0xC0, 0x28, 0xA0, 0x60, 0x18, 0x90, 0x50};

namespace {

// Element 0 is the most significant bit: element 2 tests 0x80 >> 2 = 0x20.
bool WideBit(std::uint8_t pattern, int element) { return (pattern & (0x80 >> element)) != 0; }

// Widths come from page files and forms: a long code of wide elements may pass the end of
// the coordinate range, where it stops.
int Saturated(long long value) { return int(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Counts the wide elements among a pattern's eight.
int WideCount(std::uint8_t pattern)
{
    int n = 0;
    for (int e = 0; e < 8; ++e)
        n += WideBit(pattern, e) ? 1 : 0;
    return n;
}

} // namespace

KEM_CLASS_IMPL(TKemBarCode) {}
KEM_CLASS_IMPL(TKem3of9BarCode) {}
KEM_CLASS_IMPL(TKem2of5BarCode) {}

// Values are device pixels unless the inch flag is set; then thousandths of an inch become pixels
// at the device's resolution along the code, e.g. 5 at 600 pixels per inch gives MulDiv(5, 600,
// 1000) = 3.
int TKemBarCode::Scaled(HDC handle, int value) const
{
    if (!FWidthInInches_1000)
        return value;
    const int resolution = GetDeviceCaps(handle, FVertical ? LOGPIXELSY : LOGPIXELSX);
    return MulDiv(value, resolution, 1000);
}

void TKemBarCode::Print(TKemCanvas& kemCanvas, int x, int y, const QString& text)
{
    PrintDC(kemCanvas.Handle(), kemCanvas.SelectBrush(), x, y, text);
}

int TKemBarCode::Narrow(HDC handle) const { return Scaled(handle, FNarrowWidth); }

int TKemBarCode::Wide(HDC handle) const { return Scaled(handle, FWideWidth); }

// Only the coordinate along the code advances, so elements abut; a bar spans FWidth across a
// vertical code and FHeight across a horizontal one.
void TKemBarCode::Element(HDC handle, HBRUSH brushHandle, int& x, int& y, int width, bool bar) const
{
    if (FVertical) {
        const int end = Saturated(static_cast<long long>(y) + width);
        if (bar) {
            const RECT rect{x, y, Saturated(static_cast<long long>(x) + FWidth), end};
            FillRect(handle, &rect, brushHandle);
        }
        y = end;
    } else {
        const int end = Saturated(static_cast<long long>(x) + width);
        if (bar) {
            const RECT rect{x, y, end, Saturated(static_cast<long long>(y) + FHeight)};
            FillRect(handle, &rect, brushHandle);
        }
        x = end;
    }
}

int TKem3of9BarCode::BarCodeLength(HDC handle, const QString& code)
{
    // Counts every character of code plus the two '*' guards at 3 wide and 7 narrow elements each,
    // e.g. 'AB' with narrow 1 and wide 3 gives 4 × (9 + 7) = 64.
    return Saturated((static_cast<long long>(code.size()) + 2) * (3LL * Wide(handle) + 7LL * Narrow(handle)));
}

void TKem3of9BarCode::PrintDC(HDC handle, HBRUSH brushHandle, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    const int narrow = Narrow(handle);
    const int wide = Wide(handle);
    const QString wrapped = QLatin1Char('*') + text + QLatin1Char('*');
    for (const QChar c : wrapped) {
        // One character at a time: a full case mapping would turn one character into
        // several ("ß" into "SS") and the bars would no longer match BarCodeLength.
        const qsizetype index = Bar3of9Char.indexOf(c.toUpper());
        // A character missing from the table draws nothing.
        if (index < 0)
            continue;
        const std::uint8_t pattern = Bar3of9Code[index];
        for (int e = 0; e < 8; ++e)
            Element(handle, brushHandle, x, y, WideBit(pattern, e) ? wide : narrow, e % 2 == 0);
        // The ninth element is a bar, wide when fewer than three of the eight are wide; a narrow
        // space then separates characters.
        Element(handle, brushHandle, x, y, WideCount(pattern) < 3 ? wide : narrow, true);
        Element(handle, brushHandle, x, y, narrow, false);
    }
}

int TKem2of5BarCode::BarCodeLength(HDC handle, const QString& code)
{
    // An odd count is rounded up for the leading 0 that PrintDC adds: 3 characters count as 4
    // digits.
    const long long digits = code.size() + code.size() % 2;
    const long long wide = Wide(handle);
    const long long narrow = Narrow(handle);
    // Start (four narrow) and stop (wide and two narrow) plus 2 wide and 3 narrow per digit: '123'
    // with narrow 1 and wide 3 gives 3 + 6 + 4 × 9 = 45.
    return Saturated(wide + 6 * narrow + digits * (2 * wide + 3 * narrow));
}

void TKem2of5BarCode::PrintDC(HDC handle, HBRUSH brushHandle, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return;
    const QString digits = text.size() % 2 ? QLatin1Char('0') + text : text;
    const int narrow = Narrow(handle);
    const int wide = Wide(handle);
    for (int i = 0; i < 4; ++i)
        Element(handle, brushHandle, x, y, narrow, i % 2 == 0);
    // Each pair interleaves: the first digit's pattern sets the widths of five bars, the second's
    // the widths of the five spaces between them.
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const std::uint8_t bars = Bar2of5Code[digits.at(i).unicode() - '0'];
        const std::uint8_t spaces = Bar2of5Code[digits.at(i + 1).unicode() - '0'];
        for (int e = 0; e < 5; ++e) {
            Element(handle, brushHandle, x, y, WideBit(bars, e) ? wide : narrow, true);
            Element(handle, brushHandle, x, y, WideBit(spaces, e) ? wide : narrow, false);
        }
    }
    // Stop pattern: wide bar, narrow space, narrow bar.
    Element(handle, brushHandle, x, y, wide, true);
    Element(handle, brushHandle, x, y, narrow, false);
    Element(handle, brushHandle, x, y, narrow, true);
}
