/*
 * Tests FormatMaskText, which lays a value into an edit mask written as mask;save;blank, and the
 * helpers that read those fields and classify mask characters. With save 1 the value also carries
 * the literals. A leading ! aligns to the right, > and < change case, and a backslash escapes the
 * next character. ':' and '/' take their separators from the settings.
 */
#include "platform/rtl/EditMask.h"

#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

TEST(EditMask, FormatMaskTextTable)
{
    // A value with more characters than places is written whole, as the eight-digit row shows.
    // Under save 1, a value of the wrong shape is padded stretch by stretch, as the "(55) 12-45"
    // row shows.
    const struct {
        const char* mask;
        const char* value;
        const char* text;
    } cases[] = {
        // Literals not saved: the value fills the places in order.
        {"999999;0", "123", "123   "},
        {"999999;0", "12345678", "12345678"},
        {"999999;0", "", "      "},
        {"!999999;0", "123", "   123"},
        {"!90:00;0;_", "930", " 9:30"},
        {"!90:00;0;_", "1230", "12:30"},
        {"!00:00;0", "12345", "123:45"},
        {"90:00;0;_", "930", "93:0 "},
        {"(999) 000-0000;0;_", "5551234567", "(555) 123-4567"},
        {"00/00/0000;0", "12152026", "12/15/2026"},
        // Literals saved: each stretch of the value is fitted to its places.
        {"!90:00;1;_", "9:30", " 9:30"},
        {"!90:00;1;_", "12:30", "12:30"},
        {"!90:00;1;_", "123:456", "23:56"}, // with ! the last characters stay
        {"90:00;1;_", "9:30", "9 :30"},
        {"(999) 000-0000;1;_", "(555) 123-4567", "(555) 123-4567"},
        {"(999) 000-0000;1;_", "(55) 12-45", "(55 ) 12 -45  "},
        {"(999) 000-0000;1;_", "5551234567", "(555) 123-4567"},
        {"000;1;*", "7", "7  "}, // unfilled places are blanks, not the mask's blank
        {"000", "12", "12 "},
        // Case, escapes and character classes.
        {">LL<ll;0", "aBcD", "ABcd"},
        {">L<>l;0", "ab", "Ab"},
        {">aaaa;1;_", "x1y", "X1Y "},
        {"\\A\\0-00;0", "12", "A0-12"},
        {"00\\;00;0", "1234", "12;34"},
        {"\\\\00;0", "12", "\\12"},
        {"LlAaCc09#;0", "abcdefghi", "abcdefghi"},
        {"", "abc", "abc"},
    };
    // The mask and value are read as Latin-1, and both are printed when a row fails.
    for (const auto& c : cases)
        EXPECT_EQ(
            FormatMaskText(QString::fromLatin1(c.mask), QString::fromLatin1(c.value)), QString::fromLatin1(c.text))
            << c.mask << " with " << c.value;
}

TEST(EditMask, SeparatorsComeFromTheSettings)
{
    TFormatSettings s = TFormatSettings::USEnglish();
    s.DateSeparator = u'.';
    s.TimeSeparator = u'h';
    // '/' in the mask writes DateSeparator and ':' writes TimeSeparator. Under save 1 the value
    // must already use the settings' separator, as "9h30" does.
    EXPECT_EQ(
        FormatMaskText(QStringLiteral("00/00/0000;0"), QStringLiteral("15122026"), s), QStringLiteral("15.12.2026"));
    EXPECT_EQ(FormatMaskText(QStringLiteral("!90:00;1;_"), QStringLiteral("9h30"), s), QStringLiteral(" 9h30"));
}

TEST(EditMask, FieldsOfTheMask)
{
    // MaskGetMaskSave reads the second field. A mask with no second field, or an empty one, counts
    // as saving literals.
    EXPECT_FALSE(MaskGetMaskSave(QStringLiteral("999999;0")));
    EXPECT_TRUE(MaskGetMaskSave(QStringLiteral("!90:00;1;_")));
    EXPECT_FALSE(MaskGetMaskSave(QStringLiteral("!90:00;0;_")));
    EXPECT_TRUE(MaskGetMaskSave(QStringLiteral("000")));
    EXPECT_TRUE(MaskGetMaskSave(QStringLiteral("000;")));
    EXPECT_TRUE(MaskGetMaskSave(QStringLiteral("0;0"))); // too short to hold fields
    // MaskGetMaskBlank reads the third field and falls back to '_' when it is missing.
    EXPECT_EQ(MaskGetMaskBlank(QStringLiteral("!90:00;1;_")), u'_');
    EXPECT_EQ(MaskGetMaskBlank(QStringLiteral("000;1;*")), u'*');
    EXPECT_EQ(MaskGetMaskBlank(QStringLiteral("000;0")), u'_');
    EXPECT_EQ(MaskGetMaskBlank(QStringLiteral("000")), u'_');

    // In "L\L" the first L is a mask place, the backslash a directive and the escaped L a literal.
    EXPECT_EQ(MaskGetCharType(QStringLiteral("L\\L"), 0), mcMask);
    EXPECT_EQ(MaskGetCharType(QStringLiteral("L\\L"), 1), mcDirective);
    EXPECT_EQ(MaskGetCharType(QStringLiteral("L\\L"), 2), mcLiteral);
    // ':' is an international literal because the time separator replaces it.
    EXPECT_EQ(MaskGetCharType(QStringLiteral("9:00"), 1), mcIntlLiteral);
    EXPECT_EQ(MaskGetCharType(QStringLiteral("000;0"), 3), mcFieldSeparator);
    EXPECT_EQ(MaskGetCharType(QStringLiteral("000;0"), 4), mcField);
    // Index 5 lies past the end of "000;0".
    EXPECT_EQ(MaskGetCharType(QStringLiteral("000;0"), 5), mcNone);
    // In "0;0" the ';' is a plain literal, since the mask is too short to hold fields, which
    // matches MaskGetMaskSave above.
    EXPECT_EQ(MaskGetCharType(QStringLiteral("0;0"), 1), mcLiteral);
}
