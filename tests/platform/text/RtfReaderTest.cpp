/*
 * Checks that TRichEditText::LoadRtf turns RTF bytes into a QTextDocument: plain text, character
 * formats on fragments, paragraph formats on blocks, table-row properties on the row's block, and
 * pictures as image resources. Each test loads one input and reads it back through Text(), the
 * QTextDocument API and the RichText property keys. Paragraph ends show as '\r' in the text.
 * Malformed, deeply nested and oversized input is expected to give back the text that could be
 * read.
 */
#include "platform/text/RichEdit.h"
#include "platform/text/RichTextFormat_p.h"
#include "platform/text/RtfReader.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A fresh TRichEditText per call, so no state from an earlier load reaches a case.
QString TextOf(const QByteArray& rtf)
{
    TRichEditText edit;
    edit.LoadRtf(rtf);
    return edit.Text();
}

// The format of the character at a position.
QTextCharFormat FormatAt(const QTextDocument& doc, int pos)
{
    // Fragments are runs that share one character format, so the fragment of the block that
    // contains pos holds the answer.
    QTextBlock block = doc.findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextFragment f = it.fragment();
        if (f.contains(pos))
            return f.charFormat();
    }
    // A position that no fragment contains, such as one past the end, gives a default format in
    // which every property reads as absent.
    return {};
}

TEST(RtfReaderTest, DocumentsGiveTheirText)
{
    const std::vector<std::pair<QByteArray, QString>> cases{
        {"{\\rtf1\\ansi Hello\\par World}", "Hello\rWorld"},
        {"{\\rtf1 a{\\*\\unknown skip {nested} me}b}", "ab"},
        {"{\\rtf1 {\\fonttbl{\\f0\\fswiss "
         "Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{x}}{\\info{\\title t}}x}",
            "x"},
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", u"caf\u00e9 \u20ac"_qs},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0}", u"\u0410"_qs},
        {"{\\rtf1{\\fonttbl{\\f0 A;}{\\f1\\fcharset238 B;}}\\'e8{\\f1\\'e8}}", u"\u00e8\u010d"_qs},
        {"{\\rtf1 \\uc1\\u8364?x\\uc2\\u8364\\'80\\'80y}", u"\u20acx\u20acy"_qs},
        {"{\\rtf1 \\u-3913?}", QString(QChar(0xF0B7))},
        {"{\\rtf1 a\\~b\\-c\\_d\\{\\}\\\\}", u"a\u00a0b\u00adc\u2011d{}\\"_qs},
        {"{\\rtf1 a\\tab b\\line c\\emdash}", u"a\tb\vc\u2014"_qs},
        {"{\\rtf1 a\\unknownword12 b\\zz c}", "abc"},
        {"{\\rtf1 one\r\ntwo}", "onetwo"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", "shown"},
        {"{\\rtf1\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row c}", "a\tb\rc"},
        {"{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\cellx4\\cell\\cell c\\cell\\cell\\row}", "\t\tc\r"},
        {"{\\rtf1\\trowd\\cellx1000\\intbl a\\par b\\cell\\row\\pard c\\par d}", "a\vb\rc\rd"},
        {"plain text\r\nsecond\rthird\nfourth", "plain text\rsecond\rthird\rfourth"},
        {"\xEF\xBB\xBFutf \xE2\x82\xAC", u"utf \u20ac"_qs},
        {"", ""},
        // Malformed input gives what can be read.
        {"{\\rtf1 abc", "abc"},
        {"{\\rtf1 a}}}b", "a"},
        {"{\\rtf1 x\\'4", "x"},
        {"{\\rtf1 x\\'zzy}", "xzzy"},
        {"{\\rtf1 x\\", "x"},
        {"{\\rtf1 \\fs99999999999999999999 \\li-99999999999 big}", "big"},
        {"{\\rtf1 \\u99999999?\\u-99999?ok}", "ok"},
        {"{\\rtf1 \\averyveryveryveryverylongcontrolwordthatgoesonandon x}", "x"},
    };
    for (const auto& [rtf, text] : cases) {
        SCOPED_TRACE(rtf.toStdString());
        EXPECT_EQ(TextOf(rtf), text);
    }
}

TEST(RtfReaderTest, DeepNestingStaysBounded)
{
    // 200000 nested groups around b, then all of them closed; the expected "abc" shows that
    // nesting this deep neither loses text nor stops the read.
    QByteArray rtf = "{\\rtf1 a";
    rtf += QByteArray(200000, '{') + "b" + QByteArray(200000, '}') + "c}";
    EXPECT_EQ(TextOf(rtf), "abc");
    // With 100000 groups never closed, the text inside still counts, as with the single unclosed
    // group above.
    EXPECT_EQ(TextOf("{\\rtf1 a" + QByteArray(100000, '{') + "b"), "ab");
}

TEST(RtfReaderTest, RunsCarryTheirFormats)
{
    TRichEditText edit;
    edit.LoadRtf(
        "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}{\\f1\\froman\\fcharset238 Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "a{\\b b}{\\i\\f1\\fs20 c}{\\ul\\cf1 d\\ulnone e}{\\super f\\nosupersub g}{\\sub h}{\\strike i}{\\highlight2 "
        "j}\\b k\\plain l"
        "{\\cb1 m}}");
    const QTextDocument& doc = edit.Document();
    ASSERT_EQ(edit.Text(), "abcdefghijklm");
    struct TExpect {
        int Pos;
        QString Face;
        bool Bold, Italic, Underline, Strike;
        int HalfPoints; // 0: not stated
        int Color;      // -1: not stated
        QTextCharFormat::VerticalAlignment Vertical;
    };
    const auto N = QTextCharFormat::AlignNormal;
    const std::vector<TExpect> expected{
        {0, "Arial", false, false, false, false, 0, -1, N},
        {1, "Arial", true, false, false, false, 0, -1, N},
        {2, "Times New Roman", false, true, false, false, 20, -1, N},
        {3, "Arial", false, false, true, false, 0, int(RGB(255, 0, 0)), N},
        {4, "Arial", false, false, false, false, 0, int(RGB(255, 0, 0)), N},
        {5, "Arial", false, false, false, false, 0, -1, QTextCharFormat::AlignSuperScript},
        {6, "Arial", false, false, false, false, 0, -1, N},
        {7, "Arial", false, false, false, false, 0, -1, QTextCharFormat::AlignSubScript},
        {8, "Arial", false, false, false, true, 0, -1, N},
        {10, "Arial", true, false, false, false, 0, -1, N},
        {11, "Arial", false, false, false, false, 0, -1, N},
    };
    for (const TExpect& e : expected) {
        SCOPED_TRACE(e.Pos);
        QTextCharFormat f = FormatAt(doc, e.Pos);
        EXPECT_EQ(f.stringProperty(RichText::Face), e.Face);
        EXPECT_EQ(f.fontWeight() >= QFont::Bold, e.Bold);
        EXPECT_EQ(f.fontItalic(), e.Italic);
        EXPECT_EQ(f.fontUnderline(), e.Underline);
        EXPECT_EQ(f.fontStrikeOut(), e.Strike);
        // An absent property maps to 0 or -1, so that "not stated" differs from any stated value.
        EXPECT_EQ(f.hasProperty(RichText::HalfPoints) ? f.intProperty(RichText::HalfPoints) : 0, e.HalfPoints);
        EXPECT_EQ(f.hasProperty(RichText::Color) ? f.intProperty(RichText::Color) : -1, e.Color);
        EXPECT_EQ(f.verticalAlignment(), e.Vertical);
    }
    EXPECT_EQ(FormatAt(doc, 2).intProperty(RichText::Charset), 238);
    // The \fswiss family ORed with the \fprq2 pitch.
    EXPECT_EQ(FormatAt(doc, 0).intProperty(RichText::PitchAndFamily), FF_SWISS | 2);
    EXPECT_EQ(FormatAt(doc, 9).intProperty(RichText::Highlight), int(RGB(0, 0, 255)));
    // \cb1 is read into the same Highlight property as \highlight, here the red of entry 1.
    EXPECT_EQ(FormatAt(doc, 12).intProperty(RichText::Highlight), int(RGB(255, 0, 0)));
    // l sits outside the group that set \highlight2, so the highlight ended with that group.
    EXPECT_FALSE(FormatAt(doc, 11).hasProperty(RichText::Highlight));

    // Text that names no font takes the \deff font.
    edit.LoadRtf("{\\rtf1\\deff1{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern Courier New;}}x}");
    // \deff1 picks font 1, and its \fmodern family comes along as FF_MODERN with no pitch.
    EXPECT_EQ(FormatAt(edit.Document(), 0).stringProperty(RichText::Face), "Courier New");
    EXPECT_EQ(FormatAt(edit.Document(), 0).intProperty(RichText::PitchAndFamily), FF_MODERN);
}

TEST(RtfReaderTest, ParagraphsCarryTheirFormats)
{
    TRichEditText edit;
    // Values are twips and come through unchanged, and \fi-360 becomes a negative first-line
    // indent. A negative \sl gives a fixed height of its absolute value, while \sl360 with
    // \slmult1 gives 360 / 240 = 1.5, that is 150 percent proportional.
    edit.LoadRtf("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\sl-300\\tx2880\\tx1440 x\\par"
                 "\\pard\\qj\\sl360\\slmult1 y\\par\\qr\\sl400 z\\par\\pard w}");
    const QTextDocument& doc = edit.Document();
    ASSERT_EQ(doc.blockCount(), 4);
    QTextBlockFormat a = doc.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(a.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(a.leftMargin(), 720);
    EXPECT_EQ(a.rightMargin(), 360);
    EXPECT_EQ(a.textIndent(), -360);
    EXPECT_EQ(a.topMargin(), 120);
    EXPECT_EQ(a.bottomMargin(), 240);
    EXPECT_EQ(a.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_EQ(a.lineHeight(), 300);
    ASSERT_EQ(a.tabPositions().size(), 2);
    // Tab stops written as 2880 then 1440 come back sorted by position.
    EXPECT_EQ(a.tabPositions()[0].position, 1440);
    EXPECT_EQ(a.tabPositions()[1].position, 2880);
    QTextBlockFormat b = doc.findBlockByNumber(1).blockFormat();
    EXPECT_EQ(b.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(b.leftMargin(), 0);
    EXPECT_EQ(b.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(b.lineHeight(), 150);
    QTextBlockFormat c = doc.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(c.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(c.lineHeightType(), QTextBlockFormat::ProportionalHeight); // \slmult stays until \pard
    QTextBlockFormat d = doc.findBlockByNumber(3).blockFormat();
    EXPECT_EQ(d.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(d.lineHeightType(), QTextBlockFormat::SingleHeight);
}

TEST(RtfReaderTest, TableRowsCarryTheirCells)
{
    TRichEditText edit;
    // \trgaph and \trleft give CellGap 108 and RowLeft -108, each \cellx adds one right edge, and
    // each cell's \qc or \qr becomes its entry in CellAligns.
    edit.LoadRtf("{\\rtf1\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\pard\\intbl\\qc a\\tab x\\cell"
                 "\\pard\\intbl\\qr b\\cell\\row\\pard after}");
    const QTextDocument& doc = edit.Document();
    // The last cell ends with \row and gives '\r' instead of a tab; a is at 0, the tab inside the
    // cell at 1 and the cell-closing tab at 3.
    ASSERT_EQ(edit.Text(), "a\tx\tb\rafter");
    // Row properties sit on the block format of the row's own block.
    QTextBlockFormat row = doc.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(row.property(RichText::CellEdges).value<QList<int>>(), (QList<int>{2000, 4000}));
    EXPECT_EQ(row.property(RichText::CellAligns).value<QList<int>>(),
        (QList<int>{int(Qt::AlignHCenter), int(Qt::AlignRight)}));
    EXPECT_EQ(row.intProperty(RichText::CellGap), 108);
    EXPECT_EQ(row.intProperty(RichText::RowLeft), -108);
    // Only the tab that closes a cell is marked; a tab in the cell's text is text.
    EXPECT_FALSE(FormatAt(doc, 1).boolProperty(RichText::CellEnd));
    EXPECT_TRUE(FormatAt(doc, 3).boolProperty(RichText::CellEnd));
    EXPECT_FALSE(doc.findBlockByNumber(1).blockFormat().hasProperty(RichText::CellEdges));
}

QByteArray Hex(const QByteArray& bytes) { return bytes.toHex(); }

// A solid red w by h image, encoded as PNG into memory through a QBuffer.
QByteArray Png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(RtfReaderTest, PicturesBecomeImagesOfTheirGoalSize)
{
    TRichEditText edit;
    // The first width is 1440 twips halved by \picscalex50 to 720, and its height stays 720 since
    // no \picscaley is given. The second has no goal size and takes 15 twips per pixel, so 3 by 5
    // pixels give 45 by 75. The third holds only 40 hex digits of a PNG and asks for an oversized
    // width.
    edit.LoadRtf("{\\rtf1 a{\\pict\\pngblip\\picw4\\pich2\\picwgoal1440\\pichgoal720\\picscalex50 " + Hex(Png(4, 2))
        + "}b"
          "{\\pict\\pngblip "
        + Hex(Png(3, 5))
        + "}"
          "{\\pict\\pngblip\\picwgoal999999999\\pichgoal720 "
        + Hex(Png(3, 5)).left(40) + "}}");
    // Each picture stands in the text as the object character U+FFFC.
    ASSERT_EQ(edit.Text(), u"a\ufffcb\ufffc\ufffc"_qs);
    const QTextDocument& doc = edit.Document();
    QTextImageFormat first = FormatAt(doc, 1).toImageFormat();
    EXPECT_EQ(first.width(), 720);
    EXPECT_EQ(first.height(), 720);
    QImage image = doc.resource(QTextDocument::ImageResource, QUrl(first.name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(4, 2));
    QTextImageFormat second = FormatAt(doc, 3).toImageFormat();
    EXPECT_EQ(second.width(), 3 * 15);
    EXPECT_EQ(second.height(), 5 * 15);
    // A cut-off picture keeps its place and a bounded size, without an image.
    QTextImageFormat third = FormatAt(doc, 4).toImageFormat();
    // The requested 999999999 is cut down to 31680.
    EXPECT_EQ(third.width(), 31680);
    EXPECT_TRUE(doc.resource(QTextDocument::ImageResource, QUrl(third.name())).value<QImage>().isNull());
    EXPECT_EQ(third.intProperty(RichText::PictureKind), RichText::NoPicture);
    EXPECT_EQ(first.intProperty(RichText::PictureKind), RichText::RasterPicture);
}

TEST(RtfReaderTest, JpegPicturesAreRead)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    TRichEditText edit;
    // The goal size is taken as it is, and the decoded JPEG keeps its 6 by 4 pixels.
    edit.LoadRtf("{\\rtf1{\\pict\\jpegblip\\picwgoal600\\pichgoal400 " + Hex(jpeg) + "}}");
    QTextImageFormat f = FormatAt(edit.Document(), 0).toImageFormat();
    EXPECT_EQ(f.width(), 600);
    EXPECT_EQ(f.height(), 400);
    EXPECT_EQ(
        edit.Document().resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().size(), QSize(6, 4));
}

TEST(RtfReaderTest, TextLengthCountsParagraphEndsOnce)
{
    TRichEditText edit;
    edit.LoadRtf("{\\rtf1 ab\\par cd\\par}");
    // The text is ab, '\r', cd, '\r': 6 characters, and GTL_USECRLF counts each paragraph end as
    // two, giving 8.
    EXPECT_EQ(edit.GetTextLengthEx({GTL_PRECISE, 0}), 6);
    EXPECT_EQ(edit.GetTextLengthEx({GTL_PRECISE | GTL_USECRLF, 0}), 8);
    edit.Clear();
    EXPECT_EQ(edit.GetTextLengthEx({GTL_PRECISE, 0}), 0);
}

} // namespace
