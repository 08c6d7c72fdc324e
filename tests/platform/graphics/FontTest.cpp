/*
 * Tests TFont, TPen and TBrush: how their properties map to the LOGFONTW, LOGPEN and LOGBRUSH of
 * the GDI handle each one makes, when that handle is made, kept or deleted, how OnChange fires,
 * and how Assign and SetHandle copy a description in. Font size and height are linked through
 * PixelsPerInch, and a height set through the published-property path is range-checked. A handle
 * is made on the first Handle() call and replaced after a change to the description. An adopted
 * handle becomes the object's own, except that a stock object survives its release.
 */
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Numbers.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// Reads the face name up to its terminating zero, but never past LF_FACESIZE characters, since a
// full array need not hold a terminator.
QString Face(const LOGFONTW& log)
{
    int n = 0;
    while (n < LF_FACESIZE && log.lfFaceName[n])
        ++n;
    return QString::fromUtf16(log.lfFaceName, n);
}

// Fails the test unless GetObjectW fills a whole LOGFONTW, which shows that the handle is a live
// font.
LOGFONTW HandleLog(HFONT handle)
{
    LOGFONTW log;
    EXPECT_EQ(GetObjectW(handle, sizeof log, &log), int(sizeof log));
    return log;
}

// Counts OnChange notifications. The event captures this, so the counter must stay in place for as
// long as the event is installed.
struct TChangeCounter {
    int Count = 0;
    TNotifyEvent Event()
    {
        return TNotifyEvent([this](TObject*) { ++Count; });
    }
};

} // namespace

TEST(Font, SizeAndHeightFollowTheResolution)
{
    struct Case {
        int PixelsPerInch;
        int Size;
        int Height;
    };
    // Height is minus the size scaled from 72 points per inch and rounded: 10 pt at 96 dpi is 10 *
    // 96 / 72 = 13.3, giving -13; at 120 dpi it is 16.7, giving -17.
    const Case cases[] = {{96, 8, -11}, {96, 10, -13}, {96, 12, -16}, {600, 10, -83}, {72, 9, -9}, {120, 10, -17}};
    for (const Case& c : cases) {
        TFont font;
        font.SetPixelsPerInch(c.PixelsPerInch);
        font.SetSize(c.Size);
        EXPECT_EQ(font.Height(), c.Height) << c.PixelsPerInch << " " << c.Size;
        EXPECT_EQ(font.Size(), c.Size);
    }
    // A new resolution keeps the pixel height, so the point size follows.
    TFont font;
    font.SetPixelsPerInch(96);
    font.SetHeight(-16);
    // The height stays at -16 pixels, and the size becomes 16 * 72 / 192 = 6 points.
    font.SetPixelsPerInch(192);
    EXPECT_EQ(font.Height(), -16);
    EXPECT_EQ(font.Size(), 6);
    EXPECT_THROW(font.SetPixelsPerInch(0), EInvalidArgument);
}

// A positive height is the cell height of the face: its size is that of its characters,
// the cell less the internal leading, as for the em height that makes the same cell.
TEST(Font, APositiveHeightIsACellAndItsSizeThatOfItsCharacters)
{
    TImageDC dc(4, 4);
    for (const char* name : {"Liberation Sans", "Liberation Serif", "DejaVu Sans"}) {
        for (int size : {6, 8, 12, 36, 200}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            TFont em;
            em.SetName(QLatin1String(name));
            em.SetPixelsPerInch(96);
            em.SetSize(size);
            // The em font is selected only long enough to read its metrics, and then the previous
            // object goes back, so dc is unchanged for the next face.
            const HGDIOBJ previous = SelectObject(dc.DC, em.Handle());
            TEXTMETRICW metrics{};
            ASSERT_TRUE(GetTextMetricsW(dc.DC, &metrics));
            SelectObject(dc.DC, previous);
            ASSERT_GT(metrics.tmInternalLeading, 0);
            TFont cell;
            cell.SetName(QLatin1String(name));
            cell.SetPixelsPerInch(96);
            // A positive height is the full cell, tmHeight, so the resulting size should equal the
            // em size to within a point of rounding.
            cell.SetHeight(metrics.tmHeight);
            EXPECT_NEAR(cell.Size(), size, 1);
        }
    }
    // The smallest and largest cells that forms hold keep characters of some size.
    for (int height : {1, 5, 10000}) {
        TFont font;
        font.SetPixelsPerInch(96);
        font.SetHeight(height);
        EXPECT_GT(font.Size(), 0) << height;
        EXPECT_LE(font.Size(), MulDiv(height, 72, 96)) << height;
    }
}

// A height set as a property (read from a form, typed into an inspector) is kept at a
// point size that 16 bits hold.
TEST(Font, APublishedHeightBeyondSixteenBitsOfPointsIsRefused)
{
    struct Case {
        int PixelsPerInch;
        int Height;
        QString Message; // empty: taken
    } cases[] = {
        {96, -87380, {}},
        {96, 87380, {}},
        {96, 10000, {}},
        {96, 5, {}},
        {96, -87381, QStringLiteral("Height -87381 is out of range (-87380 to 87380)")},
        {96, 87381, QStringLiteral("Height 87381 is out of range (-87380 to 87380)")},
        {96, -2147483647 - 1, QStringLiteral("Height -2147483648 is out of range (-87380 to 87380)")},
        {600, -546125, {}},
        {600, -546126, QStringLiteral("Height -546126 is out of range (-546125 to 546125)")},
    };
    // The bound is 65535 points turned into pixels: 65535 * 96 / 72 = 87380 at 96 dpi and 65535 *
    // 600 / 72 = 546125 at 600 dpi, and one pixel beyond either sign is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Height);
        TFont font;
        font.SetPixelsPerInch(c.PixelsPerInch);
        const int before = font.Height();
        // SetOrdProp goes through the published-property path, and a refused height leaves the
        // previous value in place.
        const QString message = MessageOf([&] { SetOrdProp(&font, QStringLiteral("Height"), c.Height); });
        if (c.Message.isEmpty()) {
            EXPECT_EQ(message, QStringLiteral("<no exception>"));
            EXPECT_EQ(font.Height(), c.Height);
            EXPECT_LE(font.Size(), 65535);
        } else {
            EXPECT_EQ(message, c.Message);
            EXPECT_EQ(font.Height(), before);
        }
    }
}

TEST(Font, HandleDescribesEveryProperty)
{
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetHeight(-20);
    font.SetStyle({fsBold, fsItalic, fsUnderline, fsStrikeOut});
    font.SetCharset(GREEK_CHARSET);
    font.SetPitch(fpFixed);
    // One orientation value fills both lfEscapement and lfOrientation.
    font.SetOrientation(900);
    const LOGFONTW log = HandleLog(font.Handle());
    EXPECT_EQ(log.lfHeight, -20);
    EXPECT_EQ(log.lfWidth, 0);
    EXPECT_EQ(log.lfEscapement, 900);
    EXPECT_EQ(log.lfOrientation, 900);
    EXPECT_EQ(log.lfWeight, FW_BOLD);
    EXPECT_EQ(log.lfItalic, 1);
    EXPECT_EQ(log.lfUnderline, 1);
    EXPECT_EQ(log.lfStrikeOut, 1);
    EXPECT_EQ(log.lfCharSet, GREEK_CHARSET);
    EXPECT_EQ(log.lfPitchAndFamily, FIXED_PITCH);
    EXPECT_EQ(Face(log), QStringLiteral("Arial"));

    // With the style cleared and the pitch variable, the next handle must reset weight, italic and
    // pitch.
    font.SetStyle({});
    font.SetPitch(fpVariable);
    const LOGFONTW plain = HandleLog(font.Handle());
    EXPECT_EQ(plain.lfWeight, FW_NORMAL);
    EXPECT_EQ(plain.lfItalic, 0);
    EXPECT_EQ(plain.lfPitchAndFamily, VARIABLE_PITCH);
}

TEST(Font, LongNamesAreCutToTheFaceField)
{
    TFont font;
    font.SetName(QString(40, QLatin1Char('x')));
    // Forty characters are cut to LF_FACESIZE - 1, which leaves the last slot for the terminator.
    EXPECT_EQ(Face(HandleLog(font.Handle())), QString(LF_FACESIZE - 1, QLatin1Char('x')));
}

TEST(Font, HandleIsMadeOnceAndRemadeAfterADescriptionChange)
{
    TFont font;
    EXPECT_FALSE(font.HandleAllocated());
    HFONT first = font.Handle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(font.Handle(), first);
    // The colour is not part of the device font.
    font.SetColor(clRed);
    EXPECT_EQ(font.Handle(), first);
    // A size change alters the description, so the old handle is deleted and a new one is made on
    // the next Handle().
    font.SetSize(20);
    EXPECT_EQ(GetObjectType(first), 0u) << "the replaced device font is deleted";
    EXPECT_NE(font.Handle(), first);
}

TEST(Font, ChangeIsReportedOnlyForRealChanges)
{
    TFont font;
    TChangeCounter changes;
    font.SetOnChange(changes.Event());
    // Setting each property to its current value, or setting an empty name, reports nothing.
    font.SetName(font.Name());
    font.SetHeight(font.Height());
    font.SetColor(font.Color());
    font.SetStyle(font.Style());
    font.SetName(QString());
    EXPECT_EQ(changes.Count, 0);
    // Each of the seven setters below changes one value and reports it once.
    font.SetName(QStringLiteral("Courier New"));
    font.SetColor(clBlue);
    font.SetStyle({fsBold});
    font.SetCharset(SYMBOL_CHARSET);
    font.SetOrientation(450);
    font.SetPitch(fpFixed);
    font.SetSize(30);
    EXPECT_EQ(changes.Count, 7);
}

TEST(Font, AdoptedHandleGivesTheDescriptionAndIsOwned)
{
    LOGFONTW log;
    log.lfHeight = -27;
    log.lfEscapement = 1800;
    log.lfWeight = FW_HEAVY;
    log.lfItalic = 1;
    log.lfCharSet = RUSSIAN_CHARSET;
    log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    const QString name = QStringLiteral("Courier New");
    for (int i = 0; i < name.size(); ++i)
        log.lfFaceName[i] = name.at(i).unicode();
    HFONT adopted = CreateFontIndirectW(&log);

    TFont font;
    TChangeCounter changes;
    font.SetOnChange(changes.Event());
    HFONT own = font.Handle();
    // Adopting reports one change, deletes the font's own handle and reads every property back
    // from the adopted LOGFONTW: FW_HEAVY counts as bold, and FIXED_PITCH with FF_MODERN counts as
    // fpFixed.
    font.SetHandle(adopted);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(GetObjectType(own), 0u);
    EXPECT_EQ(font.Handle(), adopted);
    EXPECT_EQ(font.Name(), name);
    EXPECT_EQ(font.Height(), -27);
    EXPECT_EQ(font.Orientation(), 1800);
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(font.Charset(), RUSSIAN_CHARSET);
    EXPECT_EQ(font.Pitch(), fpFixed);
    // A later change to the description deletes the adopted handle, because it now belongs to the
    // font.
    font.SetHeight(-10);
    EXPECT_EQ(GetObjectType(adopted), 0u) << "an adopted handle is the font's own";

    // A stock font may be adopted: releasing it later leaves it intact.
    HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    font.SetHandle(static_cast<HFONT>(stock));
    font.SetSize(9);
    EXPECT_EQ(GetObjectType(stock), OBJ_FONT);

    // A handle that is not a font is refused and leaves a font made from the properties.
    font.SetHandle(reinterpret_cast<HFONT>(CreateSolidBrush(0)));
    EXPECT_EQ(GetObjectType(font.Handle()), OBJ_FONT);
}

TEST(Font, AssignKeepsThePointSizeAcrossResolutions)
{
    TFont source;
    source.SetPixelsPerInch(96);
    source.SetName(QStringLiteral("Arial"));
    source.SetSize(10);
    source.SetColor(clRed);
    source.SetStyle({fsItalic});
    TFont target;
    target.SetPixelsPerInch(600);
    TChangeCounter changes;
    target.SetOnChange(changes.Event());
    // Assign copies the point size, not the pixel height. The target keeps 600 dpi, so 10 pt
    // becomes -83 pixels (10 * 600 / 72 = 83.3), and all the copied values raise a single change.
    target.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(target.PixelsPerInch(), 600);
    EXPECT_EQ(target.Height(), -83);
    EXPECT_EQ(target.Size(), 10);
    EXPECT_EQ(target.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(target.Color(), clRed);
    EXPECT_EQ(target.Style(), TFontStyles{fsItalic});
    target.Assign(&source);
    EXPECT_EQ(changes.Count, 1) << "assigning an equal font changes nothing";

    TPen pen;
    // Assigning from a different kind of object throws EConvertError.
    EXPECT_THROW(target.Assign(&pen), EConvertError);
}

TEST(Font, PublishedPropertiesAndCharsetNames)
{
    TFont font;
    QStringList names;
    for (const TPropInfo* prop : GetPropList(&font))
        names << prop->Name;
    EXPECT_EQ(names, QStringList({"Charset", "Color", "Height", "Name", "Orientation", "Pitch", "Size", "Style"}));
    // Size is published but not stored; Height is the stored form of the same value.
    EXPECT_FALSE(GetPropInfo(&font, QStringLiteral("Size"))->IsStored(font));
    SetOrdProp(&font, QStringLiteral("Height"), -30);
    EXPECT_EQ(font.Height(), -30);
    // The set property takes the bracketed, comma-separated text form.
    SetSetProp(&font, QStringLiteral("Style"), QStringLiteral("[fsBold,fsUnderline]"));
    EXPECT_EQ(font.Style(), (TFontStyles{fsBold, fsUnderline}));

    bool found = false;
    // Searching the charset name table for DEFAULT_CHARSET checks that the name maps to the
    // platform constant.
    for (const auto& [value, name] : CharsetIdentTable())
        if (name == QStringLiteral("DEFAULT_CHARSET")) {
            EXPECT_EQ(value, DEFAULT_CHARSET);
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST(Pen, HandleDescribesStyleWidthAndColour)
{
    struct Case {
        TPenStyle Style;
        UINT Device;
    };
    const Case cases[] = {{psSolid, PS_SOLID}, {psDash, PS_DASH}, {psDot, PS_DOT}, {psDashDot, PS_DASHDOT},
        {psDashDotDot, PS_DASHDOTDOT}, {psClear, PS_NULL}, {psInsideFrame, PS_INSIDEFRAME}};
    for (const Case& c : cases) {
        TPen pen;
        pen.SetStyle(c.Style);
        pen.SetWidth(3);
        pen.SetColor(clBtnShadow);
        LOGPEN log;
        ASSERT_EQ(GetObjectW(pen.Handle(), sizeof log, &log), int(sizeof log));
        EXPECT_EQ(log.lopnStyle, c.Device);
        EXPECT_EQ(log.lopnWidth.x, 3);
        // A system colour is resolved through ColorToRGB before it reaches the LOGPEN.
        EXPECT_EQ(log.lopnColor, ColorToRGB(clBtnShadow));
    }
}

TEST(Pen, ModesMapToMixModesAndDoNotRemakeTheHandle)
{
    // Each pen mode maps onto its own R2 mixing code.
    EXPECT_EQ(PenModeToRop2(pmCopy), R2_COPYPEN);
    EXPECT_EQ(PenModeToRop2(pmXor), R2_XORPEN);
    EXPECT_EQ(PenModeToRop2(pmNotXor), R2_NOTXORPEN);
    EXPECT_EQ(PenModeToRop2(pmBlack), R2_BLACK);
    EXPECT_EQ(PenModeToRop2(pmMask), R2_MASKPEN);
    TPen pen;
    TChangeCounter changes;
    pen.SetOnChange(changes.Event());
    HPEN handle = pen.Handle();
    // A mode change counts as a change but keeps the handle.
    pen.SetMode(pmXor);
    EXPECT_EQ(pen.Handle(), handle);
    pen.SetWidth(-1);
    EXPECT_EQ(pen.Width(), 1) << "negative widths are ignored";
    pen.SetWidth(2);
    EXPECT_NE(pen.Handle(), handle);
    // The two changes are the mode and the width of 2; the ignored -1 reports nothing.
    EXPECT_EQ(changes.Count, 2);
}

TEST(Pen, AssignAndAdopt)
{
    TPen source;
    source.SetColor(clRed);
    source.SetWidth(4);
    source.SetStyle(psDot);
    source.SetMode(pmNot);
    TPen pen;
    TChangeCounter changes;
    pen.SetOnChange(changes.Event());
    pen.Assign(&source);
    // Assigning the same source a second time reports nothing more.
    pen.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(pen.Color(), clRed);
    EXPECT_EQ(pen.Width(), 4);
    EXPECT_EQ(pen.Style(), psDot);
    EXPECT_EQ(pen.Mode(), pmNot);

    // Adopting reads style, width and colour back from the handle: the stock NULL_PEN reads as
    // psClear.
    pen.SetHandle(static_cast<HPEN>(GetStockObject(NULL_PEN)));
    EXPECT_EQ(pen.Style(), psClear);
    pen.SetHandle(CreatePen(PS_DASH, 5, RGB(1, 2, 3)));
    EXPECT_EQ(pen.Style(), psDash);
    EXPECT_EQ(pen.Width(), 5);
    EXPECT_EQ(pen.Color(), TColor(RGB(1, 2, 3)));
}

TEST(Brush, HandleDescribesStyleAndColour)
{
    struct Case {
        TBrushStyle Style;
        UINT Device;
        ULONG_PTR Hatch;
    };
    const Case cases[] = {{bsSolid, BS_SOLID, 0}, {bsClear, BS_HOLLOW, 0}, {bsHorizontal, BS_HATCHED, HS_HORIZONTAL},
        {bsVertical, BS_HATCHED, HS_VERTICAL}, {bsFDiagonal, BS_HATCHED, HS_FDIAGONAL},
        {bsBDiagonal, BS_HATCHED, HS_BDIAGONAL}, {bsCross, BS_HATCHED, HS_CROSS},
        {bsDiagCross, BS_HATCHED, HS_DIAGCROSS}};
    for (const Case& c : cases) {
        TBrush brush;
        brush.SetColor(clTeal);
        brush.SetStyle(c.Style);
        LOGBRUSH log;
        ASSERT_EQ(GetObjectW(brush.Handle(), sizeof log, &log), int(sizeof log));
        EXPECT_EQ(log.lbStyle, c.Device) << int(c.Style);
        EXPECT_EQ(log.lbHatch, c.Hatch);
        // Only the style of a hollow brush is checked, not its colour.
        if (c.Style != bsClear) {
            EXPECT_EQ(log.lbColor, COLORREF(clTeal));
        }
    }
}

TEST(Brush, ColouringAClearBrushMakesItSolid)
{
    TBrush brush;
    brush.SetStyle(bsClear);
    TChangeCounter changes;
    brush.SetOnChange(changes.Event());
    // Setting any colour, even the current one, turns a clear brush solid and reports a change; a
    // hatched style is kept.
    brush.SetColor(brush.Color());
    EXPECT_EQ(brush.Style(), bsSolid);
    EXPECT_EQ(changes.Count, 1);
    brush.SetStyle(bsCross);
    brush.SetColor(clRed);
    EXPECT_EQ(brush.Style(), bsCross);
}

TEST(Brush, AssignAndAdopt)
{
    TBrush source;
    source.SetColor(clYellow);
    source.SetStyle(bsVertical);
    TBrush brush;
    brush.Assign(&source);
    EXPECT_EQ(brush.Color(), clYellow);
    EXPECT_EQ(brush.Style(), bsVertical);

    // Adopted brushes map back the same way: NULL_BRUSH to bsClear, a hatch index to its style,
    // and a solid brush to bsSolid.
    brush.SetHandle(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(brush.Style(), bsClear);
    brush.SetHandle(CreateHatchBrush(HS_DIAGCROSS, RGB(9, 8, 7)));
    EXPECT_EQ(brush.Style(), bsDiagCross);
    EXPECT_EQ(brush.Color(), TColor(RGB(9, 8, 7)));
    brush.SetHandle(CreateSolidBrush(RGB(1, 1, 1)));
    EXPECT_EQ(brush.Style(), bsSolid);
}
