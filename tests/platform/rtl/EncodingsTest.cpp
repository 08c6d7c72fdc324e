/*
 * Tests EncodeText and DecodeText for four TEncoding values. It also tests DetectEncoding, which
 * reads a byte-order mark at the start of data, returns its encoding and reports the mark's length
 * through an out parameter.
 */
#include "platform/rtl/Encodings.h"

#include <gtest/gtest.h>

TEST(Encodings, EncodeAndDecode)
{
    // The string holds one ASCII character, one Latin-1 character and one beyond Latin-1, so each
    // width shows. Ansi uses one byte each, Utf8 uses one, two and three bytes, and both Unicode
    // forms use two bytes each in opposite order.
    const QString text = QStringLiteral("A\u00e9\u20ac");
    const struct {
        TEncoding encoding;
        QByteArray bytes;
    } cases[] = {
        {TEncoding::Ansi, QByteArray("A\xE9\x80")},
        {TEncoding::Utf8, QByteArray("A\xC3\xA9\xE2\x82\xAC")},
        {TEncoding::Unicode, QByteArray("A\0\xE9\0\xAC\x20", 6)},
        {TEncoding::BigEndianUnicode, QByteArray("\0A\0\xE9\x20\xAC", 6)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeText(text, c.encoding), c.bytes) << int(c.encoding);
        EXPECT_EQ(DecodeText(c.bytes, c.encoding), text) << int(c.encoding);
    }
}

TEST(Encodings, DecodingKeepsAByteOrderMarkInsideTheData)
{
    // DecodeText does not strip a leading mark; it comes back as the first character.
    const QString decoded = DecodeText(QByteArray("\xEF\xBB\xBFx"), TEncoding::Utf8);
    EXPECT_EQ(decoded, QStringLiteral("\uFEFFx"));
    // Malformed input decodes to replacement characters, not to nothing.
    EXPECT_EQ(DecodeText(QByteArray("a\xFF"
                                    "b"),
                  TEncoding::Utf8),
        QStringLiteral("a\uFFFDb"));
}

TEST(Encodings, DetectByteOrderMarks)
{
    const struct {
        QByteArray bytes;
        TEncoding expected;
        int preamble;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBFtext"), TEncoding::Utf8, 3},
        {QByteArray("\xFF\xFEt\0", 4), TEncoding::Unicode, 2},
        {QByteArray("\xFE\xFF\0t", 4), TEncoding::BigEndianUnicode, 2},
        {QByteArray("\xEF\xBB"), TEncoding::Ansi, 0},
        {QByteArray("plain"), TEncoding::Ansi, 0},
        {QByteArray(), TEncoding::Ansi, 0},
    };
    for (const auto& c : cases) {
        // Starting at -1 shows that the length is written on every path, including when there is
        // no mark.
        int preamble = -1;
        EXPECT_EQ(DetectEncoding(c.bytes, TEncoding::Ansi, preamble), c.expected) << c.bytes.toHex().constData();
        EXPECT_EQ(preamble, c.preamble);
    }
    int preamble = -1;
    // Without a mark, the given default comes back.
    EXPECT_EQ(DetectEncoding("abc", TEncoding::Utf8, preamble), TEncoding::Utf8);
    EXPECT_TRUE(EncodingPreamble(TEncoding::Ansi).isEmpty());
}
