/*
 * Tests the string helpers: single-byte Ansi encoding and decoding, case mapping, the four
 * comparison variants, trimming, one-based Pos and Copy, integer formatting, identifier checks,
 * quoting and StringReplace. Most tests loop over tables of inputs and expected results, printing
 * the input when a check fails.
 */
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

#include <limits>

TEST(Strings, AnsiRoundTripsEveryByte)
{
    QByteArray all;
    // Every byte value decodes to one character and encodes back to the same byte, so Ansi text
    // round-trips losslessly.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = AnsiDecode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiEncode(text), all);
}

TEST(Strings, AnsiMapsTheWindowsCharacters)
{
    const struct {
        char16_t ch;
        unsigned char byte;
    } cases[] = {
        {u'A', 0x41},
        {0x20AC, 0x80},
        {0x201A, 0x82},
        {0x2026, 0x85},
        {0x0152, 0x8C},
        {0x017D, 0x8E},
        {0x2018, 0x91},
        {0x2014, 0x97},
        {0x2122, 0x99},
        {0x0178, 0x9F},
        {0x00A0, 0xA0},
        {0x00E9, 0xE9},
        {0x00FF, 0xFF},
        {0x0081, 0x81},
        {0x009D, 0x9D},
    };
    // Each pair is checked in both directions.
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiEncode(QString(QChar(c.ch))), QByteArray(1, static_cast<char>(c.byte))) << int(c.ch);
        EXPECT_EQ(AnsiDecode(QByteArray(1, static_cast<char>(c.byte))), QString(QChar(c.ch))) << int(c.byte);
    }
}

TEST(Strings, AnsiReplacesWhatItCannotHold)
{
    // U+0080 is not the euro byte's character; a surrogate pair is one character.
    EXPECT_EQ(AnsiEncode(QStringLiteral("a\u0080b\u4e2dc\U0001F600d")), QByteArray("a?b?c?d"));
    // A lone surrogate also becomes a single '?'.
    EXPECT_EQ(AnsiEncode(QString(QChar(0xD800)) + "x"), QByteArray("?x"));
    EXPECT_EQ(AnsiEncode(QString()), QByteArray());
}

TEST(Strings, CaseMapping)
{
    const QString mixed = QStringLiteral("abc\u00e4\u00c4 XyZ 1");
    // UpperCase and LowerCase map only ASCII letters, while the Ansi forms also map the umlaut.
    EXPECT_EQ(UpperCase(mixed), QStringLiteral("ABC\u00e4\u00c4 XYZ 1"));
    EXPECT_EQ(LowerCase(mixed), QStringLiteral("abc\u00e4\u00c4 xyz 1"));
    EXPECT_EQ(AnsiUpperCase(mixed), QStringLiteral("ABC\u00c4\u00c4 XYZ 1"));
    EXPECT_EQ(AnsiLowerCase(mixed), QStringLiteral("abc\u00e4\u00e4 xyz 1"));
}

TEST(Strings, Comparisons)
{
    // Results are normalised to -1, 0 or 1. CompareStr orders by code unit, so lower case sorts
    // after upper; AnsiCompareStr puts lower case first; both Text forms ignore case, but
    // CompareText folds only ASCII letters.
    const struct {
        const char16_t* a;
        const char16_t* b;
        int str, text, ansiStr, ansiText;
    } cases[] = {
        {u"abc", u"abc", 0, 0, 0, 0},
        {u"abc", u"ABC", 1, 0, -1, 0},
        {u"a", u"B", 1, -1, -1, -1},
        {u"ab", u"abc", -1, -1, -1, -1},
        {u"", u"", 0, 0, 0, 0},
        {u"\u00e4", u"\u00c4", 1, 1, -1, 0},
        // '[' lies between 'Z' and 'a': CompareText folds to upper case, the Ansi forms to lower.
        {u"[", u"a", -1, 1, -1, -1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(CompareStr(a, b), c.str) << a.toStdString() << " " << b.toStdString();
        EXPECT_EQ(CompareText(a, b), c.text) << a.toStdString() << " " << b.toStdString();
        EXPECT_EQ(AnsiCompareStr(a, b), c.ansiStr) << a.toStdString() << " " << b.toStdString();
        EXPECT_EQ(AnsiCompareText(a, b), c.ansiText) << a.toStdString() << " " << b.toStdString();
        // SameText and AnsiSameText agree with the matching Text comparison returning 0.
        EXPECT_EQ(SameText(a, b), c.text == 0);
        EXPECT_EQ(AnsiSameText(a, b), c.ansiText == 0);
    }
}

TEST(Strings, TrimRemovesControlsAndSpaces)
{
    // Trim drops control characters and spaces from the chosen ends; a no-break space is kept.
    const QString s = QStringLiteral("\t\r\n x y \x01\x1f");
    EXPECT_EQ(Trim(s), "x y");
    EXPECT_EQ(TrimLeft(s), QStringLiteral("x y \x01\x1f"));
    EXPECT_EQ(TrimRight(s), QStringLiteral("\t\r\n x y"));
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(QStringLiteral("\u00a0x")), QStringLiteral("\u00a0x"));
}

TEST(Strings, PosAndCopy)
{
    // Pos returns a one-based position, and 0 for no match or for an empty needle or haystack.
    EXPECT_EQ(Pos("lo", "hello lo"), 4);
    EXPECT_EQ(Pos("x", "hello"), 0);
    EXPECT_EQ(Pos("", "hello"), 0);
    EXPECT_EQ(Pos("h", ""), 0);

    // Copy takes a one-based start: starts below 1 act as 1, a start past the end or a count of
    // zero or less gives an empty string, and the largest qint64 values are clamped without
    // overflow.
    const struct {
        qint64 index, count;
        const char* result;
    } cases[] = {
        {1, 2, "he"},
        {2, 100, "ello"},
        {0, 2, "he"},
        {-5, 1, "h"},
        {5, 1, "o"},
        {6, 1, ""},
        {3, 0, ""},
        {3, -1, ""},
        {1, std::numeric_limits<qint64>::max(), "hello"},
        {std::numeric_limits<qint64>::max(), 5, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Copy("hello", c.index, c.count), c.result) << c.index << "," << c.count;
}

TEST(Strings, IntegerText)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The most negative 64-bit value is formatted without overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<qint64>::min()), "-9223372036854775808");
    // IntToHex pads to the given digit count but never truncates, and negative values print in the
    // full width of their type: 8 digits for int, 16 for a 64-bit value, 4 for short.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0xABCDEF, 2), "ABCDEF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(qint64(-1), 2), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(static_cast<short>(-2), 1), "FFFE");
}

TEST(Strings, IsValidIdent)
{
    for (const char* good : {"a", "_", "Band1", "_x_9", "QRLabel"})
        EXPECT_TRUE(IsValidIdent(good)) << good;
    // Only ASCII letters, digits and underscore pass, a digit may not come first, and an empty
    // string fails.
    for (const char* bad : {"", "1a", "a b", "a.b", "a-b", "\xc3\xa4"})
        EXPECT_FALSE(IsValidIdent(QString::fromUtf8(bad))) << bad;
}

TEST(Strings, Quoting)
{
    // The quote character is doubled inside and wrapped around the text.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("a\"b", u'"'), "\"a\"\"b\"");
}

TEST(Strings, StringReplace)
{
    // Without rfReplaceAll only the first match is replaced; rfIgnoreCase lets "X" match; replaced
    // text is not rescanned, so "aaa" grows to six; an empty search string leaves the text
    // unchanged.
    const struct {
        const char* s;
        const char* from;
        const char* to;
        TReplaceFlags flags;
        const char* result;
    } cases[] = {
        {"aXbxc", "x", "-", 0, "aXb-c"},
        {"aXbxc", "x", "-", rfIgnoreCase, "a-bxc"},
        {"aXbxc", "x", "-", rfReplaceAll | rfIgnoreCase, "a-b-c"},
        {"aaa", "a", "aa", rfReplaceAll, "aaaaaa"},
        {"abab", "ab", "", rfReplaceAll, ""},
        {"abc", "", "z", rfReplaceAll, "abc"},
        {"", "a", "b", rfReplaceAll, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.result) << c.s << " " << c.from;
}
