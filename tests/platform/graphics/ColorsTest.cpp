/*
 * Checks the conversions between TColor values, RGB values and text. ColorToRGB resolves system
 * colours through GetSysColor and passes other values through unchanged. ColorToString and
 * StringToColor convert between colours and either identifier names or numbers. ColorIdents and
 * IdentToColor cover the name table that the round-trip test walks.
 */
#include "platform/graphics/Colors.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/ImageDC.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(Colors, SystemColorsMapToTheirSchemeValueOthersPassThrough)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(15));
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clWindowText), 0u);
    // clRed holds red in its low byte, so its RGB value reads 0x0000FF.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
    // The special values are not system colours and stay as they are.
    EXPECT_EQ(ColorToRGB(clNone), 0x1FFFFFFFu);
    // Indices outside the scheme give 0 rather than failing.
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(31), 0u);
}

TEST(Colors, ToStringUsesNamesOrEightHexDigits)
{
    struct Case {
        TColor Color;
        const char* Text;
    };
    // Named colours come back by name. Any other value, including a system colour index that has
    // no name, is written as $ followed by eight upper-case hex digits.
    const Case cases[] = {
        {clBtnFace, "clBtnFace"}, {clBlack, "clBlack"}, {clWhite, "clWhite"},
        {clSilver, "clSilver"}, // clLtGray is the same value and has no name of its own
        {clNone, "clNone"}, {clDefault, "clDefault"}, {0x00BBCCDD, "$00BBCCDD"}, {0x0012ab34, "$0012AB34"},
        {TColor(0xFF000019), "$FF000019"}, // index 25 has no colour and no name
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToString(c.Color), QString::fromLatin1(c.Text)) << c.Text;
}

TEST(Colors, StringToColorAcceptsNamesAndNumbers)
{
    struct Case {
        const char* Text;
        TColor Color;
    };
    const Case cases[] = {
        {"clBtnFace", clBtnFace},
        {"CLBTNFACE", clBtnFace},
        {"clWindowText", clWindowText},
        {"$00BBCCDD", 0x00BBCCDD},
        {"$ff", 0xFF},
        {"$FF000005", clWindow},
        {"255", 255},
        {"-16777201", clBtnFace},
        {"0x10", 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
}

TEST(Colors, StringToColorRejectsWhatIsNoColour)
{
    // Each rejected text, the empty one included, raises EConvertError with the integer-conversion
    // message quoting that text; nine hex digits exceed 32 bits.
    for (const char* text : {"", "clNothing", "$", "$123456789", "12x", "$GG"}) {
        try {
            StringToColor(QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(text)));
        }
    }
}

TEST(Colors, EveryNameRoundTrips)
{
    const QStringList names = ColorIdents();
    EXPECT_EQ(names.size(), int(ColorIdentTable().size()));
    for (const QString& name : names) {
        TColor color = 0;
        ASSERT_TRUE(IdentToColor(name, color)) << name.toStdString();
        EXPECT_EQ(ColorToString(color), name);
    }
}
