/*
 * Tests the RTF writer TQorRtfFile and its font entries TQorRtfFont. It covers the control words
 * for paragraphs, tabs, borders and frames, text escaping, font selection through the font table,
 * page-setup header words, and how Finish writes the file. Most checks compare the bytes added
 * after the fixed body start. Golden tests compare whole files with stored ones. Where soffice is
 * installed, the file is also converted to text or HTML to confirm that a real reader sees the
 * expected content. Nothing reaches the target before Finish: large bodies pass through an unnamed
 * file beside it, and a failed or unfinished run leaves any earlier file untouched.
 */
#include "report/QorRtf.h"

#include "output/KemSetup.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "report/PSetup.h"
#include "tests/output/FakePrinterFixture.h"
#include "tests/support/OfficeTools.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string_view>

using namespace std::string_view_literals;

namespace {

// An ASSERT in this void helper returns from the helper only; the caller carries on after a failed
// open.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Builds a font from face, point size, style and pitch; every other property keeps TFont's
// default.
std::unique_ptr<TFont> MakeFont(const QString& name, int size, TFontStyles style = {}, TFontPitch pitch = fpDefault)
{
    auto font = std::make_unique<TFont>();
    font->SetName(name);
    font->SetSize(size);
    font->SetStyle(style);
    font->SetPitch(pitch);
    return font;
}

// Text that may hold U+0000.
QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// Files in folder that this process holds open after their names were removed.
QStringList OpenUnnamedFiles(const QString& folder)
{
    // The path is made canonical because the link targets name the resolved path, and the
    // temporary folder may be reached through a symbolic link.
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u'/';
    QStringList files;
    // Each entry of /proc/self/fd is a link to what that descriptor has open; Linux ends the
    // target with " (deleted)" once the file's name has been removed.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(prefix) && target.endsWith(QStringLiteral(" (deleted)")))
            files << target;
    }
    return files;
}

// The body after the words that the writer starts every document with.
constexpr const char* BodyStart = "\\pard\\plain \\f1\\fs16 ";

// Page setups read the current printer when they are made: no printer is installed, so
// the header words come only from the values the tests set.
class QorRtfTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        Printer().SetBackends({Fake});
        // Every test writes into this temporary folder, so it must exist before any test starts.
        ASSERT_TRUE(Dir.isValid());
    }

    QString FilePath(const QString& name) const { return Dir.filePath(name); }

    // What the writer added to the body since it was made.
    static QByteArray Added(const TQorRtfFile& rtf) { return rtf.Stream().mid(int(qstrlen(BodyStart))); }

    // A real reader opens the file and finds text in it once the program's tests have run.
    static void ExpectReadsAs(const QString& file, const QString& text)
    {
        // GTEST_SKIP returns only from this helper, so a caller that goes on to use soffice must
        // check for it again.
        if (Soffice().isEmpty())
            GTEST_SKIP() << "soffice is not installed: the RTF file is not opened by a reader";
        // Converts the file to plain text and passes the converted text to the lambda for
        // comparison.
        ExpectOfficeReads(file, QStringLiteral("txt:Text"), QStringLiteral("txt"),
            [file, text](const QString& read) { EXPECT_EQ(read, text) << file.toStdString(); });
    }

    // Removed together with its contents when the fixture is destroyed after each test.
    QTemporaryDir Dir;
};

TEST_F(QorRtfTest, StartsWithThePlainParagraphAndTheDefaultFont)
{
    TQorRtfFile rtf(FilePath(QStringLiteral("a.rtf")));
    // A new writer's body holds only the plain paragraph words, with font 1 at \fs16 half-points,
    // which is 8 points.
    EXPECT_EQ(rtf.Stream(), QByteArray(BodyStart));
    ASSERT_EQ(rtf.FontList().size(), 1u);
    const TQorRtfFont& entry = *rtf.FontList().front();
    // The current entry is the default entry in the table.
    EXPECT_EQ(rtf.RtfFont(), &entry);
    EXPECT_EQ(entry.Number(), 1);
    EXPECT_EQ(entry.Name(), QStringLiteral("Tahoma"));
    EXPECT_EQ(entry.Font()->Size(), 8);
    EXPECT_EQ(rtf.BraceCount(), 0);
    EXPECT_FALSE(rtf.Border());
    EXPECT_FALSE(rtf.PageBreak());
    EXPECT_FALSE(QFileInfo::exists(rtf.FileName())) << "nothing is written before Finish";
}

// Control words as the bands and labels write them; each case starts on a new writer.
TEST_F(QorRtfTest, WritesParagraphsTabsBordersAndFrames)
{
    struct Case {
        const char* name;
        std::function<void(TQorRtfFile&)> write;
        const char* added;
    };
    // Tab stops at 0 or below are written at 1. PopBrace with no open group writes nothing.
    // ParagraphDefault first closes any open group. A frame with zero or negative width and height
    // leaves out \absw and \absh.
    const Case cases[] = {
        {"paragraph", [](TQorRtfFile& r) { r.NewParagraph(); }, "\\par "},
        {"tab", [](TQorRtfFile& r) { r.Tab(); }, "\\tab "},
        {"left tab stop", [](TQorRtfFile& r) { r.DefineTab(1440, TQorTabAlignment::taLeft); }, "\\tx1440 "},
        {"centred tab stop", [](TQorRtfFile& r) { r.DefineTab(720, TQorTabAlignment::taCenter); }, "\\tqc\\tx720 "},
        {"right tab stop", [](TQorRtfFile& r) { r.DefineTab(2880, TQorTabAlignment::taRight); }, "\\tqr\\tx2880 "},
        {"tab stop at the left edge", [](TQorRtfFile& r) { r.DefineTab(0, TQorTabAlignment::taLeft); }, "\\tx1 "},
        {"tab stop left of the edge", [](TQorRtfFile& r) { r.DefineTab(-30, TQorTabAlignment::taRight); },
            "\\tqr\\tx1 "},
        {"raw words", [](TQorRtfFile& r) { r.Write(QStringLiteral("\\b {x}")); }, "\\b {x}"},
        {"pop without a group", [](TQorRtfFile& r) { r.PopBrace(); }, ""},
        {"push and pop",
            [](TQorRtfFile& r) {
                r.PushBrace();
                r.PushBrace();
                r.PopBrace();
            },
            "{{}"},
        {"paragraph default", [](TQorRtfFile& r) { r.ParagraphDefault(); }, "\\pard\\f1\\fs16 "},
        {"paragraph default closes a group",
            [](TQorRtfFile& r) {
                r.PushBrace();
                r.ParagraphDefault();
            },
            "{}\\pard\\f1\\fs16 "},
        {"page break",
            [](TQorRtfFile& r) {
                // The page-break flag makes the next paragraph default write \page after \pard.
                r.SetPageBreak(true);
                r.ParagraphDefault();
            },
            "\\pard \\page\\f1\\fs16 "},
        {"box border",
            [](TQorRtfFile& r) {
                // StartBorder writes nothing by itself; the box words appear in the next paragraph
                // default, and EndBorder then writes a fresh default followed by \par.
                r.StartBorder();
                r.ParagraphDefault();
                r.EndBorder();
            },
            "\\pard\\box\\brdrs \\f1\\fs16 \\pard\\f1\\fs16 \\par "},
        {"bottom rule",
            [](TQorRtfFile& r) {
                // With a bottom rule, EndBorder adds nothing after the paragraph default.
                r.SetBorderType(rbtBottom);
                r.StartBorder();
                r.ParagraphDefault();
                r.EndBorder();
            },
            "\\pard\\brdrb\\brdrs \\f1\\fs16 "},
        {"frame",
            [](TQorRtfFile& r) {
                // Position and size are written as given, followed by fixed text-distance words;
                // EndFrame ends the paragraph and restores the default.
                r.StartFrame(100, 200, 300, 400);
                r.EndFrame();
            },
            "\\pard\\f1\\fs16 \\posyt\\phmrg\\posx100\\posy200\\absw300\\absh400\\dxfrtext180\\dfrmtxtx180\\dfrmtxty0 "
            "\\par \\pard\\f1\\fs16 "},
        {"frame of no size", [](TQorRtfFile& r) { r.StartFrame(1, 2, 0, -1); },
            "\\pard\\f1\\fs16 \\posyt\\phmrg\\posx1\\posy2\\dxfrtext180\\dfrmtxtx180\\dfrmtxty0 "},
    };
    // Each case starts on a new writer, so no open group or flag carries over from one case to the
    // next.
    for (const Case& c : cases) {
        TQorRtfFile rtf(FilePath(QStringLiteral("a.rtf")));
        c.write(rtf);
        EXPECT_EQ(Added(rtf), QByteArray(c.added)) << c.name;
    }
}

TEST_F(QorRtfTest, EscapesTextThatWouldBreakTheDocument)
{
    const struct {
        QString text;
        QByteArray added;
    } cases[] = {
        {QStringLiteral("Total 42: (a+b)/2 ?!"), "Total 42: (a+b)/2 ?!"},
        {QStringLiteral("{\\b1 x}"), "\\{\\\\b1 x\\}"},
        // In the code page: one byte each.
        {QStringLiteral("Zo\u00EB \u20AC5"),
            "Zo\xEB \x80"
            "5"},
        // Outside it: a signed 16-bit value per UTF-16 unit, "?" for readers without Unicode.
        {QStringLiteral("\u03A9\u4E2D\u0142"), "\\u937?\\u20013?\\u322?"},
        {QString::fromUtf8("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?"},
        // Line breaks of every kind break the line once; a tab is the tab word.
        {QStringLiteral("one\ntwo\r\nthree\rfour\n\nsix"), "one\\line two\\line three\\line four\\line \\line six"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        // Other control characters have no place in the document.
        {Text(u"nul\u0000 bell\u0007 esc\u001B del\u007F."sv), "nul bell esc del."},
    };
    for (const auto& c : cases) {
        TQorRtfFile rtf(FilePath(QStringLiteral("a.rtf")));
        rtf.TextOut(c.text);
        EXPECT_EQ(Added(rtf), c.added) << c.text.toStdString();
    }
}

TEST_F(QorRtfTest, ReaderGetsTheEscapedTextBack)
{
    // Mixes characters that must be escaped with text that looks like RTF words, so a reader that
    // shows it unchanged proves the escapes are undone exactly.
    const QString text = QString::fromUtf8("a{b}c\\d \\par {\\b} Zo\u00EB \u20AC \u03A9\u4E2D\u0142 \xF0\x9F\x98\x80");
    const QString file = FilePath(QStringLiteral("escaped.rtf"));
    TQorRtfFile rtf(file);
    rtf.TextOut(text);
    rtf.NewParagraph();
    rtf.Finish();
    // NewParagraph ends the text with a paragraph mark, which the text conversion shows as one
    // newline.
    ExpectReadsAs(file, text + QLatin1Char('\n'));
}

TEST_F(QorRtfTest, ReaderGetsTheLineBreaksOfAText)
{
    const QString file = FilePath(QStringLiteral("lines.rtf"));
    TQorRtfFile rtf(file);
    rtf.TextOut(Text(u"Total\r\n12\u0000 orders\nend"sv));
    rtf.NewParagraph();
    rtf.Finish();
    // The \r\n pair becomes one line break and U+0000 is dropped, so the reader sees exactly three
    // lines.
    ExpectReadsAs(file, QStringLiteral("Total\n12 orders\nend\n"));
}

TEST_F(QorRtfTest, CopiesARichTextStreamWholeAndRaw)
{
    TMemoryStream stream;
    const QByteArray rich = "{\\b bold}\\par ";
    stream.WriteBuffer(rich.constData(), rich.size());
    TQorRtfFile rtf(FilePath(QStringLiteral("a.rtf")));
    // The stream's bytes enter the body as they are; its braces and backslashes are not escaped.
    rtf.TextOutStream(stream);
    EXPECT_EQ(Added(rtf), rich);
}

TEST_F(QorRtfTest, SelectsFontsThroughTheFontTable)
{
    TQorRtfFile rtf(FilePath(QStringLiteral("a.rtf")));
    const auto arial = MakeFont(QStringLiteral("Arial"), 12, {fsBold}, fpVariable);
    rtf.SetFont(arial.get());
    // The first font other than the default gets entry 2, and 12 points are written as \fs24
    // half-points, with bold as \b, all inside a newly opened group.
    EXPECT_EQ(Added(rtf), QByteArray("{\\f2\\fs24\\b "));
    EXPECT_EQ(rtf.BraceCount(), 1);

    rtf.SetFont(arial.get());
    EXPECT_EQ(Added(rtf), QByteArray("{\\f2\\fs24\\b ")) << "the same font again writes nothing";

    // Same face and pitch, another size and style: the entry's number, a new group.
    const auto bigger = MakeFont(QStringLiteral("Arial"), 14, {fsItalic, fsUnderline, fsStrikeOut}, fpVariable);
    rtf.SetFont(bigger.get());
    // The previous group is closed before the new one opens; 14 points give \fs28, and strike-out
    // adds no word.
    EXPECT_EQ(Added(rtf), QByteArray("{\\f2\\fs24\\b }{\\f2\\fs28\\i\\ul "));
    ASSERT_EQ(rtf.FontList().size(), 2u);
    EXPECT_EQ(rtf.FontList()[1]->Font()->Size(), 14) << "the entry follows the last font that selected it";
    EXPECT_EQ(rtf.Font()->Size(), 14);

    // Another pitch or a name that differs in case is another entry.
    const auto fixed = MakeFont(QStringLiteral("Arial"), 14, {}, fpFixed);
    const auto lower = MakeFont(QStringLiteral("arial"), 14, {}, fpVariable);
    rtf.SetFont(fixed.get());
    rtf.SetFont(lower.get());
    ASSERT_EQ(rtf.FontList().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rtf.FontList()[i]->Number(), i + 1);
    EXPECT_EQ(rtf.RtfFont(), rtf.FontList()[3].get());
    // A fixed pitch gives pitch-and-family 1, against 2 for a variable pitch.
    EXPECT_EQ(rtf.FontList()[2]->PitchAndFamily(), 1);
    EXPECT_EQ(rtf.FontList()[3]->Name(), QStringLiteral("arial"));

    // Back to the default face: the first entry, which keeps its number.
    const auto tahoma = MakeFont(QStringLiteral("Tahoma"), 10);
    rtf.SetFont(tahoma.get());
    // Tahoma at 10 points matches the default entry by face and pitch, so it reuses \f1 and writes
    // \fs20.
    EXPECT_TRUE(rtf.Stream().endsWith("}{\\f1\\fs20 "));
    EXPECT_EQ(rtf.RtfFont(), rtf.FontList()[0].get());
}

TEST_F(QorRtfTest, FontEntryComparesAndCopies)
{
    TQorRtfFont entry;
    const auto arial = MakeFont(QStringLiteral("Arial"), 12, {fsBold}, fpVariable);
    entry.SetFont(arial.get());
    EXPECT_EQ(entry.Name(), QStringLiteral("Arial"));
    EXPECT_EQ(entry.PitchAndFamily(), 2);
    EXPECT_TRUE(entry.FontSame(arial.get()));

    const auto red = MakeFont(QStringLiteral("Arial"), 12, {fsBold}, fpVariable);
    red->SetColor(clRed);
    // FontSame also compares colour; DefinitionSame ignores colour but still compares pitch.
    EXPECT_FALSE(entry.FontSame(red.get()));
    EXPECT_TRUE(entry.DefinitionSame(red.get()));
    EXPECT_FALSE(entry.DefinitionSame(MakeFont(QStringLiteral("Arial"), 12, {fsBold}, fpFixed).get()));

    TQorRtfFont copy;
    copy.Assign(&entry);
    EXPECT_TRUE(copy.FontSame(arial.get()));
    // Assigning null leaves the copy as it was.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.FontSame(arial.get())) << "only another entry is taken";
}

TEST_F(QorRtfTest, FontTableGroupShowsPitchAndFace)
{
    const struct {
        TFontPitch pitch;
        const char* group;
    } cases[] = {
        {fpDefault, "{\\f1\\fnil\\fcharset0\\fprq0 Courier New;}"},
        {fpFixed, "{\\f1\\fnil\\fcharset0\\fprq1 Courier New;}"},
        {fpVariable, "{\\f1\\fnil\\fcharset0\\fprq2 Courier New;}"},
    };
    for (const auto& c : cases) {
        TQorRtfFont entry;
        entry.SetNumber(1);
        auto font = MakeFont(QStringLiteral("Courier New"), 10, {}, c.pitch);
        // A character set other than the default: the entry keeps it, while the expected groups
        // still show \fcharset0.
        font->SetCharset(ANSI_CHARSET + 2);
        entry.SetFont(font.get());
        EXPECT_EQ(entry.CharSet(), ANSI_CHARSET + 2);
        TMemoryStream stream;
        // Writes the entry's font-table group: number, family, charset, pitch, then the face
        // followed by a semicolon.
        entry.WriteHeader(stream);
        EXPECT_EQ(QByteArray(static_cast<const char*>(stream.Memory()), int(stream.Size())), QByteArray(c.group));
    }
}

// A bold label in one row, a plain label of the same face in the next: the paragraph
// default carries no style, so the plain label is not bold.
TEST_F(QorRtfTest, StylesDoNotCarryPastTheParagraphDefault)
{
    const QString file = FilePath(QStringLiteral("styles.rtf"));
    TQorRtfFile rtf(file);
    const auto bold = MakeFont(QStringLiteral("Tahoma"), 8, {fsBold});
    const auto plain = MakeFont(QStringLiteral("Tahoma"), 8);
    // Each row starts from the paragraph default, which closes the previous row's font group.
    rtf.ParagraphDefault();
    rtf.SetFont(bold.get());
    rtf.TextOut(QStringLiteral("heavy"));
    rtf.NewParagraph();
    rtf.ParagraphDefault();
    // Same face and size as the bold font but a different style, so a new group opens even though
    // it reuses entry \f1.
    rtf.SetFont(plain.get());
    rtf.TextOut(QStringLiteral("light"));
    rtf.NewParagraph();
    // A bold label after the default again opens its own group.
    rtf.ParagraphDefault();
    rtf.SetFont(bold.get());
    rtf.TextOut(QStringLiteral("heavy"));
    EXPECT_EQ(Added(rtf),
        QByteArray("\\pard\\f1\\fs16 {\\f1\\fs16\\b heavy\\par }\\pard\\f1\\fs16 {\\f1\\fs16 light\\par "
                   "}\\pard\\f1\\fs16 {\\f1\\fs16\\b heavy"));
    rtf.Finish();
    ExpectReadsAs(file, QStringLiteral("heavy\nlight\nheavy\n"));
    // ExpectReadsAs only skips itself when soffice is missing, so the HTML check below must test
    // for it again.
    if (Soffice().isEmpty())
        return;
    ExpectOfficeReads(file, QStringLiteral("html"), QStringLiteral("html"), [](const QString& html) {
        // Captures from a paragraph's start tag up to the word "light" without crossing a closing
        // </p>, so the capture holds only that paragraph's markup.
        static const QRegularExpression light(
            QStringLiteral("<p[^>]*>((?:(?!</p>).)*light)"), QRegularExpression::DotMatchesEverythingOption);
        const auto match = light.match(html);
        ASSERT_TRUE(match.hasMatch()) << html.toStdString();
        EXPECT_FALSE(match.captured(1).contains(QStringLiteral("<b>"))) << match.captured(1).toStdString();
        EXPECT_TRUE(html.contains(QStringLiteral("<b>heavy</b>"))) << html.toStdString();
    });
}

// Header words by page setup; lengths are rounded to whole twips, halves to even.
TEST_F(QorRtfTest, HeaderCarriesPaperMarginsAndOrientation)
{
    struct Case {
        const char* name;
        std::function<void(TQorPageSetup&)> set;
        const char* words;
    };
    // Sets the four margins in the order left, right, top, bottom, in the setup's current units.
    const auto margins = [](TQorPageSetup& s, double l, double r, double t, double b) {
        s.SetLeftMargin(l);
        s.SetRightMargin(r);
        s.SetTopMargin(t);
        s.SetBottomMargin(b);
    };
    // Worked values: 210 mm is 11905.5 twips, rounded to even as 11906; 297 mm is about 16837.8,
    // so 16838; 10 mm is about 566.9, so 567; 12.7 mm is 720 and 25.4 mm is 1440. A length of zero
    // is written as the bare word with no number, as \margb shows.
    const Case cases[] = {
        {"printer's paper", [](TQorPageSetup&) {}, "\\margl720\\margr720\\margt720\\margb720 "},
        {"custom in millimetres",
            [&](TQorPageSetup& s) {
                s.SetUnits(unitMiliMeters);
                s.SetSize(psCustom);
                s.SetWidth(210);
                s.SetHeight(297);
                margins(s, 10, 12.7, 25.4, 0);
                s.KemPrinterSetup()->SetPaperSize(256);
            },
            "\\paperw11906\\paperh16838\\psz256\\margl567\\margr720\\margt1440\\margb "},
        {"custom in centimetres, landscape, of no size",
            [&](TQorPageSetup& s) {
                s.SetUnits(unitCentiMeters);
                s.SetOrientation(TQorPaperOrientation::poLandscape);
                s.SetSize(psCustom);
                s.SetWidth(0);
                s.SetHeight(0);
                margins(s, 2.54, 1, 0, 0);
            },
            "\\paperw0\\paperh0\\psz1\\margl1440\\margr567\\margt\\margb\\landscape "},
        {"standard paper, halves to even",
            [&](TQorPageSetup& s) {
                // For a standard size the height word comes before the width word, and the \psz
                // number is the one set on the printer setup.
                s.SetSize(psA4);
                s.KemPrinterSetup()->SetPaperSize(9);
                // 1/64 inch is 22.5 twips, 3/64 is 67.5, 5/64 is 112.5.
                margins(s, 1.0 / 64, 3.0 / 64, 5.0 / 64, 0.0003);
            },
            "\\paperh16838\\paperw11906\\psz9\\margl22\\margr68\\margt112\\margb "},
        {"standard paper of no size",
            [&](TQorPageSetup& s) {
                // Width 0 and height 0.0001 inch both round to 0 twips, so both words are written
                // without a number.
                s.SetSize(psLetter);
                s.SetWidth(0);
                s.SetHeight(0.0001);
                s.KemPrinterSetup()->SetPaperSize(1);
            },
            "\\paperh\\paperw\\psz1\\margl720\\margr720\\margt720\\margb720 "},
    };
    for (const Case& c : cases) {
        TQorPageSetup setup;
        c.set(setup);
        TQorRtfFile rtf(FilePath(QStringLiteral("a.rtf")));
        rtf.SetPageSetup(&setup);
        TMemoryStream stream;
        // WriteFile writes the header, font table, page words and body without closing the
        // document, so the result ends with the body start.
        rtf.WriteFile(stream);
        const QByteArray document(static_cast<const char*>(stream.Memory()), int(stream.Size()));
        // The header and font table as they stand when the table holds only the default entry.
        const QByteArray start = "{\\rtf1\\ansi {\\fonttbl{\\f1\\fnil\\fcharset0\\fprq0 Tahoma;}}";
        EXPECT_EQ(document, start + c.words + BodyStart) << c.name;
    }
}

TEST_F(QorRtfTest, FinishClosesEveryGroupAndTheDocument)
{
    const QString file = FilePath(QStringLiteral("groups.rtf"));
    TQorRtfFile rtf(file);
    rtf.PushBrace();
    rtf.PushBrace();
    rtf.TextOut(QStringLiteral("inside"));
    rtf.Finish();
    EXPECT_EQ(rtf.BraceCount(), 0);
    // Two open groups and the document's own brace are closed, giving three closing braces.
    EXPECT_TRUE(ReadBytes(file).endsWith(QByteArray(BodyStart) + "{{inside}}}"));
    // A second Finish writes the same document again.
    rtf.Finish();
    EXPECT_TRUE(ReadBytes(file).endsWith(QByteArray(BodyStart) + "{{inside}}}"));
    ExpectReadsAs(file, QStringLiteral("inside\n"));
}

TEST_F(QorRtfTest, GoldenEmptyDocument)
{
    const QString file = FilePath(QStringLiteral("empty.rtf"));
    TQorRtfFile rtf(file);
    rtf.Finish();
    // The finished empty document must match the stored golden file byte for byte.
    EXPECT_EQ(ReadBytes(file), ReadBytes(QStringLiteral(KEM_TEST_DATA_DIR "/rtf-empty.rtf")));
    ExpectReadsAs(file, QStringLiteral("\n"));
}

// Two rows as a band writes them: a title in bold Arial, then a name and a number in two
// faces at tab stops, on a custom 210 mm paper.
TEST_F(QorRtfTest, GoldenSmallDocument)
{
    TQorPageSetup setup;
    setup.SetUnits(unitMiliMeters);
    setup.SetSize(psCustom);
    setup.SetWidth(210);
    setup.SetHeight(297);
    setup.SetLeftMargin(20);
    setup.SetRightMargin(20);
    setup.SetTopMargin(15);
    setup.SetBottomMargin(15);
    setup.KemPrinterSetup()->SetPaperSize(256);
    const auto title = MakeFont(QStringLiteral("Arial"), 14, {fsBold, fsUnderline}, fpVariable);
    const auto titleTab = MakeFont(QStringLiteral("Arial"), 14, {fsBold}, fpVariable);
    const auto courier = MakeFont(QStringLiteral("Courier New"), 10, {}, fpFixed);

    const QString file = FilePath(QStringLiteral("small.rtf"));
    TQorRtfFile rtf(file);
    rtf.SetPageSetup(&setup);
    rtf.SetBorderType(rbtBottom);
    rtf.StartBorder();
    rtf.ParagraphDefault();
    rtf.DefineTab(0, TQorTabAlignment::taLeft);
    rtf.SetFont(titleTab.get());
    rtf.Tab();
    rtf.SetFont(title.get());
    rtf.TextOut(QStringLiteral("Orders"));
    rtf.NewParagraph();
    rtf.EndBorder();

    rtf.ParagraphDefault();
    rtf.DefineTab(0, TQorTabAlignment::taLeft);
    rtf.DefineTab(4320, TQorTabAlignment::taRight);
    rtf.SetFont(titleTab.get());
    rtf.Tab();
    rtf.TextOut(QStringLiteral("Smith"));
    rtf.SetFont(courier.get());
    rtf.Tab();
    rtf.TextOut(QStringLiteral("42"));
    rtf.NewParagraph();
    rtf.Finish();

    const QByteArray document = ReadBytes(file);
    // A 210 × 297 mm paper gives 11906 by 16838 twips, and \psz256 comes from the printer setup.
    EXPECT_TRUE(document.contains("\\paperw11906\\paperh16838\\psz256"));
    EXPECT_EQ(document, ReadBytes(QStringLiteral(KEM_TEST_DATA_DIR "/rtf-small.rtf")));
    // Each row starts with a tab at the stop at 0, and the second row's number follows at the
    // right-aligned stop at 4320.
    ExpectReadsAs(file, QStringLiteral("\tOrders\n\tSmith\t42\n"));
}

TEST_F(QorRtfTest, FinishReportsAFolderThatDoesNotExist)
{
    const QString file = FilePath(QStringLiteral("missing/a.rtf"));
    TQorRtfFile rtf(file);
    try {
        // The folder does not exist, so Finish must raise EFCreateError with a message that names
        // the absolute path.
        rtf.Finish();
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Cannot write \"%1\": ").arg(QFileInfo(file).absoluteFilePath())))
            << e.Message().toStdString();
    }
    // Finish does not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(file).path()));
}

// A body of megabytes goes to a file without a name in the target's folder while the
// run writes it; the finished document holds the same bytes as one written in memory
// would, and only the document is left. A run that does not finish leaves nothing.
TEST_F(QorRtfTest, LargeBodyPassesThroughAnUnnamedFileBesideTheTarget)
{
    const QString emptyFile = FilePath(QStringLiteral("empty.rtf"));
    // An empty document's bytes supply the header and the closing brace that the large document
    // must share.
    TQorRtfFile(emptyFile).Finish();
    const QByteArray empty = ReadBytes(emptyFile);
    ASSERT_TRUE(empty.endsWith(QByteArray(BodyStart) + "}"));

    const auto fill = [](TQorRtfFile& rtf, QByteArray& body) {
        body = BodyStart;
        // Adds lines until the expected body reaches 3 << 20 = 3,145,728 bytes, building in body
        // the bytes the writer should add for each line.
        for (int i = 0; body.size() < (3 << 20); ++i) {
            const QString line = QStringLiteral("Customer %1 {Straße}").arg(i);
            rtf.TextOut(line);
            rtf.NewParagraph();
            // ß is written as one byte, braces are escaped, and NewParagraph adds \par after each
            // line.
            body += "Customer " + QByteArray::number(i)
                + " \\{Stra\xdf"
                  "e\\}\\par ";
        }
    };
    const QString file = FilePath(QStringLiteral("big.rtf"));
    QByteArray body;
    {
        TQorRtfFile rtf(file);
        fill(rtf, body);
        // Hidden files are included, and still no named temporary file shows in the folder while
        // the body is written.
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("empty.rtf")});
        // Exactly one file in the folder is held open with its name removed.
        EXPECT_EQ(OpenUnnamedFiles(Dir.path()).size(), 1) << OpenUnnamedFiles(Dir.path()).join(u' ').toStdString();
        EXPECT_EQ(rtf.BodySize(), body.size());
        // Stream still returns the whole body, read back from the unnamed file.
        EXPECT_EQ(rtf.Stream(), body);
        rtf.Finish();
    }
    // chopped removes the body start and the closing brace from the empty document, leaving its
    // header and font table; the large document is that, then the body, then one closing brace.
    EXPECT_EQ(ReadBytes(file), empty.chopped(qsizetype(qstrlen(BodyStart)) + 1) + body + "}");
    EXPECT_EQ(
        QDir(Dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("big.rtf"), QStringLiteral("empty.rtf")}));
    EXPECT_EQ(OpenUnnamedFiles(Dir.path()), QStringList());

    {
        // Dropped without Finish: no file of this name appears, and the unnamed file is closed
        // with the writer.
        TQorRtfFile rtf(FilePath(QStringLiteral("unfinished.rtf")));
        fill(rtf, body);
    }
    EXPECT_EQ(
        QDir(Dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("big.rtf"), QStringLiteral("empty.rtf")}));
    EXPECT_EQ(OpenUnnamedFiles(Dir.path()), QStringList());
}

// A run that fails before or while the file is written leaves an earlier file of that
// name whole and no temporary file beside it.
TEST_F(QorRtfTest, EarlierFileSurvivesAFailingRun)
{
    // Writes the document into the given stream and then fails, as a full disk would partway
    // through writing.
    class TFailingRtfFile : public TQorRtfFile {
    public:
        using TQorRtfFile::TQorRtfFile;
        void WriteFile(TStream& stream) override
        {
            TQorRtfFile::WriteFile(stream);
            throw EWriteError(QStringLiteral("No space left on device"));
        }
    };
    const QString file = FilePath(QStringLiteral("report.rtf"));
    const QByteArray earlier = "{\\rtf1\\ansi earlier}";
    WriteBytes(file, earlier);
    {
        // Dropped without Finish, this writer leaves the earlier file as it was.
        TQorRtfFile rtf(file);
        rtf.TextOut(QStringLiteral("never finished"));
    }
    EXPECT_EQ(ReadBytes(file), earlier);
    {
        TFailingRtfFile rtf(file);
        rtf.TextOut(QStringLiteral("disk full"));
        // Finish passes the write error on to the caller.
        EXPECT_THROW(rtf.Finish(), EWriteError);
    }
    EXPECT_EQ(ReadBytes(file), earlier);
    // No temporary file is left beside the target.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.rtf")});

    // A run that does finish replaces the earlier file.
    TQorRtfFile rtf(file);
    rtf.TextOut(QStringLiteral("replaced"));
    rtf.Finish();
    ExpectReadsAs(file, QStringLiteral("replaced\n"));
}

} // namespace
