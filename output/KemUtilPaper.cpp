// Paper sizes, printer device metrics and the question whether to abort a report.
#include "output/KemUtilPaper.h"

#include "output/KemConst.h"
#include "platform/app/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/StringTable.h"

namespace {

// The abort question's texts.
[[maybe_unused]] const bool KemUtilPaperStringsRegistered
    = (RegisterStringTable({
           {SKemAbortDiscard, u"Yes      - Discard Report"},
           {SKemAbortRetain, u"No       - Retain partial report"},
           {SKemAbortContinue, u"Cancel - Continue generating report"},
           {SKemAbortCaption, u"Abort Report?"},
       }),
        true);

// One standard paper: its device-mode code, its portrait width and height, and whether those are
// inches or millimetres.
struct TPaperSize {
    int Code;
    double Width;
    double Height;
    bool Inches;
};

// Unit tags that keep the table's rows short.
constexpr bool In = true;
constexpr bool Mm = false;

// Portrait sizes as the platform documents its paper codes.
constexpr TPaperSize PaperSizes[] = {
    // clang-format off
    {1, 8.5, 11, In},      {2, 8.5, 11, In},      {3, 11, 17, In},        {4, 17, 11, In},
    {5, 8.5, 14, In},      {6, 5.5, 8.5, In},     {7, 7.25, 10.5, In},    {8, 297, 420, Mm},
    {9, 210, 297, Mm},     {10, 210, 297, Mm},    {11, 148, 210, Mm},     {12, 250, 354, Mm},
    {13, 182, 257, Mm},    {14, 8.5, 13, In},     {15, 215, 275, Mm},     {16, 10, 14, In},
    {17, 11, 17, In},      {18, 8.5, 11, In},     {19, 3.875, 8.875, In}, {20, 4.125, 9.5, In},
    {21, 4.5, 10.375, In}, {22, 4.75, 11, In},    {23, 5, 11.5, In},      {24, 17, 22, In},
    {25, 22, 34, In},      {26, 34, 44, In},      {27, 110, 220, Mm},     {28, 162, 229, Mm},
    {29, 324, 458, Mm},    {30, 229, 324, Mm},    {31, 114, 162, Mm},     {32, 114, 229, Mm},
    {33, 250, 353, Mm},    {34, 176, 250, Mm},    {35, 176, 125, Mm},     {36, 110, 230, Mm},
    {37, 3.875, 7.5, In},  {38, 3.625, 6.5, In},  {39, 14.875, 11, In},   {40, 8.5, 12, In},
    {41, 8.5, 13, In},     {42, 250, 353, Mm},    {43, 100, 148, Mm},     {44, 9, 11, In},
    {45, 10, 11, In},      {46, 15, 11, In},      {47, 220, 220, Mm},     {50, 9.5, 12, In},
    {51, 9.5, 15, In},     {52, 11.69, 18, In},   {53, 9.27, 12.69, In},  {54, 8.5, 11, In},
    {55, 210, 297, Mm},    {56, 9.5, 12, In},     {57, 227, 356, Mm},     {58, 305, 487, Mm},
    {59, 8.5, 12.69, In},  {60, 210, 330, Mm},    {61, 148, 210, Mm},     {62, 182, 257, Mm},
    {63, 322, 445, Mm},    {64, 174, 235, Mm},    {65, 201, 276, Mm},     {66, 420, 594, Mm},
    {67, 297, 420, Mm},    {68, 322, 445, Mm},    {69, 200, 148, Mm},     {70, 105, 148, Mm},
    {75, 11, 8.5, In},     {76, 420, 297, Mm},    {77, 297, 210, Mm},     {78, 210, 148, Mm},
    {79, 364, 257, Mm},    {80, 257, 182, Mm},    {81, 148, 100, Mm},     {82, 148, 200, Mm},
    {83, 148, 105, Mm},    {88, 128, 182, Mm},    {89, 182, 128, Mm},     {90, 12, 11, In},
    {93, 146, 215, Mm},    {94, 97, 151, Mm},     {95, 97, 151, Mm},      {96, 102, 165, Mm},
    {97, 102, 176, Mm},    {98, 125, 176, Mm},    {99, 110, 208, Mm},     {100, 110, 220, Mm},
    {101, 120, 230, Mm},   {102, 160, 230, Mm},   {103, 120, 309, Mm},    {104, 229, 324, Mm},
    {105, 324, 458, Mm},   {109, 165, 102, Mm},   {110, 176, 102, Mm},    {111, 176, 125, Mm},
    {112, 208, 110, Mm},   {113, 220, 110, Mm},   {114, 230, 120, Mm},    {115, 230, 160, Mm},
    {116, 309, 120, Mm},   {117, 324, 229, Mm},   {118, 458, 324, Mm},    {256, 0, 0, Mm},
    // clang-format on
};
// Codes are not contiguous and some sizes repeat, so lookups search by Code rather than by index,
// and this count must change with the table. Code 256 has no size and gives 0 and 0, as an unknown
// code does.
static_assert(std::size(PaperSizes) == 104);

// Entry i is the form of paper code i + 1, which limits KemGetForm to codes 1 to 26.
constexpr const char16_t* FormNames[] = {
    u"LETTER",
    u"LETTERSMALL",
    u"TABLOID",
    u"LEDGER",
    u"LEGAL",
    u"STATEMENT",
    u"EXECUTIVE",
    u"A3",
    u"A4",
    u"A4SMALL",
    u"A5",
    u"B4",
    u"B5",
    u"FOLIO",
    u"QUARTO",
    u"10X14",
    u"11X17",
    u"NOTE",
    u"ENV_9",
    u"ENV_10",
    u"ENV_11",
    u"ENV_12",
    u"ENV_14",
    u"CSHEET",
    u"DSHEET",
    u"ESHEET",
};

// The longest form name KemGetForm looks at.
constexpr int MaxFormName = 256;

// Recurses before appending, so the most significant digit comes first: 305 appends '3', then '0',
// then '5'. value must not be negative.
void AppendDigits(QString& text, int value)
{
    if (value >= 10)
        AppendDigits(text, value / 10);
    text += QChar(u"0123456789"[value % 10]);
}

} // namespace

// 25.4 millimetres to the inch.
double KemInchToMM(double value) { return value * 25.4; }

double KemMMtoInch(double value) { return value / 25.4; }

void KemPaperSizeUnit(int orientation, int paperSize, double& width, double& height, uint16_t units)
{
    // Zeroed first, so a code missing from the table answers 0 and 0, which landscape swaps to no
    // effect.
    width = 0;
    height = 0;
    for (const TPaperSize& paper : PaperSizes) {
        if (paper.Code != paperSize)
            continue;
        width = paper.Width;
        height = paper.Height;
        // Converts only when the requested unit differs from the paper's own. Example: code 9 (210
        // x 297 mm) with units 0 gives about 8.27 x 11.69 inches, and orientation 2 then makes the
        // width 11.69.
        if (paper.Inches && units == 1) {
            width = KemInchToMM(width);
            height = KemInchToMM(height);
        } else if (!paper.Inches && units == 0) {
            width = KemMMtoInch(width);
            height = KemMMtoInch(height);
        }
        // Stops at the first row with the code.
        break;
    }
    if (orientation == 2)
        std::swap(width, height);
}

void KemPaperSizeMM(int orientation, int paperSize, double& width, double& height)
{
    KemPaperSizeUnit(orientation, paperSize, width, height, 1);
}

void KemPaperSizeInch(int orientation, int paperSize, double& width, double& height)
{
    KemPaperSizeUnit(orientation, paperSize, width, height, 0);
}

int KemGetForm(const char16_t* name)
{
    if (!name)
        return -1;
    // Counts at most 257 characters, so a name is never read past that point.
    int length = 0;
    while (length <= MaxFormName && name[length] != u'\0')
        ++length;
    if (length > MaxFormName)
        return -1;
    // Compared in upper case, so "a4" matches "A4" and answers 8.
    const QString upper = QString::fromUtf16(name, length).toUpper();
    for (int i = 0; i < int(std::size(FormNames)); ++i)
        if (upper == QString::fromUtf16(FormNames[i]))
            return i;
    return -1;
}

POINT KemGetResolution(HDC dc) { return {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)}; }

POINT KemGetPhysicalSize(HDC dc) { return {GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT)}; }

POINT KemGetPhysicalOffset(HDC dc) { return {GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)}; }

POINT KemGetPrintableSize(HDC dc) { return {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)}; }

// In device pixels from the paper's top-left corner; right and bottom lie one past the last
// printable pixel.
RECT KemGetPrintableArea(HDC dc)
{
    const POINT offset = KemGetPhysicalOffset(dc);
    const POINT size = KemGetPrintableSize(dc);
    return {offset.x, offset.y, offset.x + size.x, offset.y + size.y};
}

RECT KemScaleRect(HDC dc, int pixelsPerInchX, int pixelsPerInchY, const RECT& rect, int scaleX, int scaleY)
{
    // dx and dy are the device's pixels per inch scaled by the percentages, and coordinates are
    // converted from the stated resolution to those. Example, 96 pixels per inch in, a 600-dpi
    // device, 50 %: dx = 300, and a rect from 96 to 191 becomes 300 to 599, its 96 pixels (both
    // edges counted) giving 300.
    const int dx = MulDiv(GetDeviceCaps(dc, LOGPIXELSX), scaleX, 100);
    const int dy = MulDiv(GetDeviceCaps(dc, LOGPIXELSY), scaleY, 100);
    RECT result;
    result.left = MulDiv(rect.left, dx, pixelsPerInchX);
    result.top = MulDiv(rect.top, dy, pixelsPerInchY);
    const int width = MulDiv(rect.right - rect.left + 1, dx, pixelsPerInchX);
    const int height = MulDiv(rect.bottom - rect.top + 1, dy, pixelsPerInchY);
    result.right = result.left + width - 1;
    result.bottom = result.top + height - 1;
    return result;
}

QString KemIntToStr(int value)
{
    QString text;
    if (value < 0) {
        text += u'-';
        // The smallest integer has no positive counterpart: its last digit goes separately.
        if (value == INT_MIN) {
            // For -2147483648, value / 10 is -214748364 and value % 10 is -8, so 214748364 and
            // then '8' follow the sign.
            AppendDigits(text, -(value / 10));
            text += QChar(u"0123456789"[-(value % 10)]);
            return text;
        }
        value = -value;
    }
    AppendDigits(text, value);
    return text;
}

// Answers what GetObjectW answers: the bytes written into buffer, or 0 on failure.
int KemGetObject(HGDIOBJ handle, int size, void* buffer) { return GetObjectW(handle, size, buffer); }

int KemAskAbort()
{
    // The three answers go on separate lines; the texts are looked up at the time of the call.
    const QString text
        = LoadStr(SKemAbortDiscard) + u'\r' + LoadStr(SKemAbortRetain) + u'\r' + LoadStr(SKemAbortContinue);
    // Answers the id of the pressed button.
    return MessageBox(text, LoadStr(SKemAbortCaption), MB_YESNOCANCEL);
}
