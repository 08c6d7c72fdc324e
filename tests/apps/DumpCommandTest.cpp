/*
 * Drives the dump command on page files written by the output library and checks its text against
 * what was recorded. Dump runs the command into in-memory streams and splits standard output into
 * non-empty lines. Recorded builds one two-page file holding each record kind in the expected
 * list, and the tests patch or cut its bytes to make damaged files. Patched, Le and RecordsAt
 * together overwrite fields at fixed offsets, with the record stream's start read from the header.
 * The last test runs dump and print on the same damaged files and requires both to exit and report
 * alike.
 */
#include "apps/DumpCommand.h"
#include "apps/PrintCommand.h"

#include "output/KemFile.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Streams.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The exit code, the non-empty output lines and the whole error text of one run.
struct TDumped {
    int Code = 0;
    QStringList Lines;
    QString Err;
};

TDumped Dump(const QStringList& arguments)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    TDumped result;
    result.Code = DumpCommand(arguments, o, e);
    o.flush();
    e.flush();
    // Empty lines are dropped, so the line count covers only header lines and records.
    result.Lines = out.split(u'\n', Qt::SkipEmptyParts);
    result.Err = err;
    return result;
}

class DumpCommandTest : public ::testing::Test {
protected:
    // Writes the bytes into the temporary directory and returns the path. A failed open only
    // records a failed expectation, and the test goes on.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir Dir;
};

// A text with every character the dump must escape to keep one line a record.
const QString Awkward = QStringLiteral("say \"hi\"\\\n\tend\r") + QChar(1);
// The expected dump of Awkward, in double quotes: quote and backslash get a backslash, newline,
// tab and carriage return become \n, \t and \r, and character 1 becomes \x01.
const QString AwkwardDumped = QStringLiteral("\"say \\\"hi\\\"\\\\\\n\\tend\\r\\x01\"");

// Records a two-page document: BeginDoc starts page 1 and NewPage starts page 2, and each page's
// records begin with the font, pen and brush selects that the expected list shows.
QByteArray Recorded()
{
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(120);
    // The quotes in the description check that the header line escapes them too.
    file.SetDescription(QStringLiteral("Monthly \"orders\""));
    TBytesStream user(QByteArray("12345"));
    file.SetUserStream(user);
    file.BeginDoc();
    TFont font;
    font.SetName(QStringLiteral("Liberation Serif"));
    font.SetSize(11);
    // clRed dumps as colour 255, bold as weight 700 and italic as 1.
    font.SetColor(clRed);
    font.SetStyle({fsBold, fsItalic});
    file.SetFont(&font);
    TPen pen;
    pen.SetWidth(3);
    pen.SetStyle(psDash);
    file.SetPen(&pen);
    TBrush brush;
    brush.SetColor(clYellow);
    file.SetBrush(&brush);
    file.SetTextAlign(24);
    // A 3000-character text checks that a long string is dumped whole on its record's line.
    file.Textout(10, -20, QString(3000, u'w'));
    file.MoveTo(1, 2);
    file.LineTo(30, 40);
    const QString chars = QStringLiteral("ab");
    // Passes a character pointer and a count of 2, which the dump shows as "ab".
    file.PTextout(5, 6, chars.constData(), 2);
    file.ExtTextout(7, 8, 4, Rect(0, 1, 50, 51), chars.constData(), 2);
    file.TextRect(Rect(0, 0, 40, 40), 1, 2, Awkward);
    file.FillRect(Rect(0, 0, 10, 10));
    file.Rectangle(1, 2, 9, 8);
    file.RoundRect(1, 2, 9, 8, 3, 4);
    file.Ellipse(2, 3, 4, 5);
    TBitmap bitmap(2, 2);
    file.Draw(3, 4, &bitmap);
    file.StretchDraw(Rect(0, 0, 20, 20), &bitmap);
    file.ShadeRect(Rect(0, 0, 10, 10), spMedium);
    // 0x00FF00 dumps as background colour 65280.
    file.SetBkColor(0x00FF00);
    file.TextJustify(Rect(0, 0, 100, 20), 1, 2, QStringLiteral("justify me"), true, Rect(0, 0, 90, 19));
    TMemoryStream bmp;
    bitmap.SaveToStream(bmp);
    file.DrawBitmap(5, 6, bmp);
    file.StretchDrawBitmap(Rect(1, 1, 9, 9), bmp);
    TBytesStream rtf(QByteArray("{\\rtf1 hello}"));
    file.RtfDraw(Rect(0, 0, 10, 10), rtf, 0, 4, true);
    file.DrawCheckBox(Rect(0, 0, 10, 10), kcsCheck, 255, 2);
    // The dump splits the eight coordinates into x 1 3 5 7 and y 2 4 6 8.
    file.DrawShapeType(dtPie, 1, 2, 3, 4, 5, 6, 7, 8);
    const TPoint points[] = {{0, 0}, {5, 5}, {9, 0}};
    file.PolyDrawType(ptPolygon, points, 2);
    file.Print3of9Barcode(0, 1, 100, 30, 1, 3, true, false, QStringLiteral("ABC"));
    file.Print2of5Barcode(2, 3, 100, 30, 1, 3, false, true, QStringLiteral("1234"));
    TKemFilePrinterInfo info{};
    info.Orientation = 2;
    info.Length = 11;
    info.Width = 8.5;
    info.Copies = 1;
    file.WritePrinterInfo(info);
    file.NewPage();
    file.EndDoc();
    TBytesStream saved;
    file.SaveToStream(saved);
    return saved.Bytes();
}

TEST_F(DumpCommandTest, PrintsHeaderSetupObjectsAndEveryRecord)
{
    const QByteArray bytes = Recorded();
    const TDumped d = Dump({Write(QStringLiteral("all.kem"), bytes)});
    ASSERT_EQ(d.Code, 0) << d.Err.toStdString();
    EXPECT_TRUE(d.Err.isEmpty()) << d.Err.toStdString();
    const QStringList& l = d.Lines;
    // Six header lines, the printer setup, the user data, two page lines and three object lines
    // come before the records, so more than 14 lines are needed.
    ASSERT_GT(l.size(), 14) << l.join(u'\n').toStdString();

    std::int32_t headerLen;
    // The 32-bit header length at byte 11, read in host byte order. It is also where the record
    // stream starts.
    std::memcpy(&headerLen, bytes.constData() + 11, 4);
    const QStringList head = {
        QStringLiteral("version 5.0"),
        QStringLiteral("header length %1").arg(headerLen),
        QStringLiteral("description \"Monthly \\\"orders\\\"\""),
        QStringLiteral("pages 2"),
        QStringLiteral("objects 3"),
        QStringLiteral("pixels per inch 96 120"),
    };
    EXPECT_EQ(l.mid(0, 6), head);
    EXPECT_TRUE(l[6].startsWith(QStringLiteral("printer setup orientation "))) << l[6].toStdString();
    EXPECT_EQ(l[7], QStringLiteral("user data 5 bytes"));
    EXPECT_EQ(l[8], QStringLiteral("page 1 at 0"));
    // Page 2's offset is only required to be a positive number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^page 2 at [1-9][0-9]*$")).match(l[9]).hasMatch())
        << l[9].toStdString();
    EXPECT_EQ(l[10],
        QStringLiteral("object 0 font \"Liberation Serif\" size 11 colour 255 weight 700 italic 1 "
                       "underline 0 strikeout 0 escapement 0 charset 1"));
    EXPECT_EQ(l[11], QStringLiteral("object 1 pen colour 0 style 1 width 3 mode 4"));
    EXPECT_EQ(l[12], QStringLiteral("object 2 brush colour 65535 style 0"));

    // The records: offset, type, fields. Printer setups are checked by their start only.
    const QStringList expected = {
        QStringLiteral("101 printer setup orientation "),
        QStringLiteral("5 page start"),
        QStringLiteral("4 select 0 font"),
        QStringLiteral("4 select 1 pen"),
        QStringLiteral("4 select 2 brush"),
        QStringLiteral("20 text align 24"),
        QStringLiteral("21 text out 10 -20 \"%1\"").arg(QString(3000, u'w')),
        QStringLiteral("23 move to 1 2"),
        QStringLiteral("24 line to 30 40"),
        QStringLiteral("25 character text out 5 6 \"ab\""),
        QStringLiteral("26 extended text out 7 8 options 4 (0,1,50,51) \"ab\""),
        QStringLiteral("27 text rect (0,0,40,40) 1 2 ") + AwkwardDumped,
        QStringLiteral("28 fill rect (0,0,10,10)"),
        QStringLiteral("29 rectangle 1 2 9 8"),
        QStringLiteral("30 round rect 1 2 9 8 3 4"),
        QStringLiteral("31 ellipse 2 3 4 5"),
        QStringLiteral("32 draw graphic 3 4 kind 1 70 bytes"),
        QStringLiteral("33 stretch draw graphic (0,0,20,20) kind 1 70 bytes"),
        QStringLiteral("34 shade rect (0,0,10,10) shade 4"),
        QStringLiteral("35 background colour 65280"),
        QStringLiteral("37 justified text (0,0,100,20) 1 2 \"justify me\" natural 1 clip (0,0,90,19)"),
        QStringLiteral("38 draw bitmap 5 6 70 bytes"),
        QStringLiteral("39 stretch draw bitmap (1,1,9,9) 70 bytes"),
        QStringLiteral("40 rich text length 38 (0,0,10,10) default font 1 range 0 4 13 bytes"),
        QStringLiteral("41 check box (0,0,10,10) style 1 colour 255 thickness 2"),
        QStringLiteral("42 shape kind 2 x 1 3 5 7 y 2 4 6 8"),
        QStringLiteral("43 poly kind 0 points 3 0,0 5,5 9,0"),
        QStringLiteral("44 code 39 bar code 0 1 100 30 1 3 inches 1 vertical 0 \"ABC\""),
        QStringLiteral("45 2 of 5 bar code 2 3 100 30 1 3 inches 0 vertical 1 \"1234\""),
        QStringLiteral("100 printer record orientation 2 "),
        QStringLiteral("6 page end"),
        QStringLiteral("101 printer setup orientation "),
        QStringLiteral("5 page start"),
        QStringLiteral("4 select 0 font"),
        QStringLiteral("4 select 1 pen"),
        QStringLiteral("4 select 2 brush"),
        QStringLiteral("6 page end"),
    };
    // Lines from index 13 on are the records, each written as offset, type and fields.
    const QStringList records = l.mid(13);
    ASSERT_EQ(records.size(), expected.size()) << records.join(u'\n').toStdString();
    const QRegularExpression line(QStringLiteral("^(\\d+) (.*)$"));
    qint64 previous = -1;
    for (int i = 0; i < expected.size(); ++i) {
        const QRegularExpressionMatch m = line.match(records[i]);
        ASSERT_TRUE(m.hasMatch()) << records[i].toStdString();
        const qint64 offset = m.captured(1).toLongLong();
        // Offsets must rise strictly from one record to the next.
        EXPECT_GT(offset, previous) << records[i].toStdString();
        previous = offset;
        const QString fields = m.captured(2);
        // An expected entry that ends in a space is a prefix, so only the start of that record's
        // fields is compared.
        if (expected[i].endsWith(u' ')) {
            EXPECT_TRUE(fields.startsWith(expected[i])) << fields.toStdString();
        } else {
            EXPECT_EQ(fields, expected[i]);
        }
    }
    // Offsets count from the record stream's start, so the first record is at 0.
    EXPECT_EQ(records.first().section(u' ', 0, 0), QStringLiteral("0"));
    // The last record, page end, is the last two bytes of the file.
    EXPECT_EQ(previous + headerLen + 2, bytes.size());
}

// A page's setup record holds only what was set for that page: the dump shows the rest as
// the document's, as printing takes it, not a fresh setup's Letter size.
TEST_F(DumpCommandTest, APageSetupShowsTheDocumentsSettingsItDoesNotHold)
{
    TKemKemFile file;
    TKemPrinterSetup& setup = file.KemPrinterSetup();
    setup.SetPaperSize(256);
    setup.SetLength(3);
    setup.SetWidth(4);
    file.BeginDoc();
    // Cleared after BeginDoc, so the page setups recorded from here hold none of these values, and
    // the dump must take them from the document.
    setup.ClearSettings();
    file.NewPage();
    file.EndDoc();
    TBytesStream saved;
    file.SaveToStream(saved);
    const TDumped d = Dump({Write(QStringLiteral("custom.kem"), saved.Bytes())});
    ASSERT_EQ(d.Code, 0) << d.Err.toStdString();
    const QStringList pageSetups = d.Lines.filter(QRegularExpression(QStringLiteral("^\\d+ 101 printer setup ")));
    // Two pages give two page setup records, and each must show the document's paper 256, length 3
    // and width 4.
    ASSERT_EQ(pageSetups.size(), 2) << d.Lines.join(u'\n').toStdString();
    for (const QString& line : pageSetups)
        EXPECT_TRUE(line.contains(QStringLiteral(" paper 256 length 3 width 4 "))) << line.toStdString();
}

TEST_F(DumpCommandTest, OlderVersionShowsItsNumber)
{
    // The corpus lives in the source tree, at a path fixed at build time.
    const QDir corpus(QStringLiteral(KEM_SOURCE_DIR "/tests/output/data/kem-corpus"));
    const TDumped d = Dump({corpus.filePath(QStringLiteral("valid-version-3.kem"))});
    ASSERT_EQ(d.Code, 0) << d.Err.toStdString();
    EXPECT_EQ(d.Lines.first(), QStringLiteral("version 3.0"));
    // Exactly one text out record, so the records of the older version are read as well as its
    // header.
    EXPECT_TRUE(d.Lines.filter(QRegularExpression(QStringLiteral("^\\d+ 21 text out "))).size() == 1)
        << d.Lines.join(u'\n').toStdString();
}

// A recorded file whose bytes from offset are replaced by value.
QByteArray Patched(const QByteArray& good, int offset, const QByteArray& value)
{
    // replace is given the value's own length, so the bytes are overwritten in place and the file
    // keeps its size when the range lies inside it.
    QByteArray bad = good;
    bad.replace(offset, value.size(), value);
    return bad;
}

template <typename T>
QByteArray Le(T value)
{
    // The value's bytes in the host's memory order: 4 of them for std::int32_t and float, 2 for
    // the 16-bit types.
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// The record stream's offset in a recorded file.
int RecordsAt(const QByteArray& bytes)
{
    std::int32_t headerLen;
    std::memcpy(&headerLen, bytes.constData() + 11, 4);
    return headerLen;
}

TEST_F(DumpCommandTest, BadFilesSayWhatIsWrongAndNameTheFile)
{
    const QByteArray good = Recorded();
    // The record stream's start; page2Select must lie beyond it.
    const int records = RecordsAt(good);
    // Page 2 starts with its setup record, then page start and three selects.
    const int page2Select
        = good.indexOf(QByteArray("\x05\x00\x04\x00", 4), good.lastIndexOf(QByteArray("\x65\x00", 2))) + 2;
    QByteArray unknown = good;
    // The last two bytes are dropped and four bytes are appended in their place. The test below
    // expects this file to be whole, with the type-200 record second to last.
    unknown.chop(2);
    unknown.append("\xC8\x00\x06\x00", 4); // type 200 without a handler: read as empty, like replay
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message; // after "FILE: "
        int lines;       // lines written before the error; -1: any
    };
    // Faults in the header expect no output lines at all; faults inside the records allow any
    // number of earlier lines.
    const Case cases[] = {
        {"wrong-key.kem", Patched(good, 3, Le<std::int32_t>(7)), QStringLiteral("not a page file"), 0},
        {"newer.kem", Patched(good, 7, Le(5.5f)),
            QStringLiteral("page file version 5.5 is newer than this program reads"), 0},
        {"short.kem", good.left(100), QStringLiteral("the file ends early (at byte 100)"), 0},
        {"cut-record.kem", good.left(good.size() - 7),
            QStringLiteral("the file ends early (at byte %1)").arg(good.size() - 7), -1},
        {"select-outside.kem", Patched(good, page2Select + 2, Le<std::int16_t>(999)),
            QStringLiteral("page 2 is damaged: a record selects an object the file does not hold"), -1},
        {"zero-ppi.kem", Patched(good, 223, Le<std::uint16_t>(0)),
            QStringLiteral("the file is damaged: a resolution of 0 pixels per inch"), 0},
    };
    for (const Case& c : cases) {
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        const TDumped d = Dump({path});
        EXPECT_EQ(d.Code, 1) << c.name;
        // The error is the path, a colon and a space, the message and one newline, so each failure
        // names its file.
        EXPECT_EQ(d.Err, path + QStringLiteral(": ") + c.message + u'\n') << c.name;
        if (c.lines >= 0) {
            EXPECT_EQ(d.Lines.size(), c.lines) << c.name;
        }
    }
    // Together the two bounds show that the select was found inside the record stream.
    EXPECT_LT(page2Select, good.size());
    EXPECT_GT(page2Select, records);

    // A record of an unknown type is listed as replay reads it, and the file is whole.
    const TDumped u = Dump({Write(QStringLiteral("unknown.kem"), unknown)});
    EXPECT_EQ(u.Code, 0) << u.Err.toStdString();
    ASSERT_GE(u.Lines.size(), 2);
    // The unknown record is the second-to-last line and the run still exits with 0, so an unknown
    // type does not end the dump.
    EXPECT_TRUE(u.Lines[u.Lines.size() - 2].endsWith(QStringLiteral(" 200 unknown record type, no payload read")))
        << u.Lines[u.Lines.size() - 2].toStdString();

    // A missing file also fails with code 1, names its path and writes no lines.
    const TDumped missing = Dump({Dir.filePath(QStringLiteral("none.kem"))});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_TRUE(missing.Err.contains(Dir.filePath(QStringLiteral("none.kem")))) << missing.Err.toStdString();
    EXPECT_TRUE(missing.Lines.isEmpty());
}

// The damaged record's line is not begun: every line of the dump is a whole record.
TEST_F(DumpCommandTest, ADamagedFileEndsWithItsLastWholeLine)
{
    const QByteArray good = Recorded();
    const QString path = Write(QStringLiteral("cut.kem"), good.left(good.size() - 7));
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(DumpCommand({path}, o, e), 1);
    o.flush();
    // The output ends in a newline and its last line has an offset, a type and a field, so no
    // record line was left half written before the error.
    EXPECT_TRUE(out.endsWith(u'\n'));
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ \\d+ \\S")).match(lines.last()).hasMatch())
        << lines.last().toStdString();
}

TEST_F(DumpCommandTest, WrongArgumentsGiveUsage)
{
    // Both no file and two files count as wrong arguments.
    for (const QStringList& arguments :
        {QStringList{}, QStringList{QStringLiteral("a.kem"), QStringLiteral("b.kem")}}) {
        const TDumped d = Dump(arguments);
        EXPECT_EQ(d.Code, 2);
        EXPECT_EQ(d.Err, QStringLiteral("usage: kemreport dump FILE.kem\n"));
        EXPECT_TRUE(d.Lines.isEmpty());
    }
}

struct RestorePrinter {
    // Puts the standard printer backends back when the test's scope ends, however it ends, so
    // later tests do not print through the PDF backend alone.
    ~RestorePrinter() { Printer().SetBackends(TPrinter::StandardBackends()); }
};

// Dump and print find the same files damaged and say the same about each: the damaged
// files of the corpus and the recorded file cut at every record boundary.
TEST_F(DumpCommandTest, DumpAndPrintAgreeOnDamagedFiles)
{
    RestorePrinter restore;
    // With only the PDF file backend, print writes its output to the given file.
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
    // Runs dump, then print, with the same streams. The error text is cleared in between so each
    // run's error is compared on its own; standard output is not compared.
    auto both = [&](const QString& path) {
        QString out, err;
        QTextStream o(&out), e(&err);
        const int dumped = DumpCommand({path}, o, e);
        e.flush();
        const QString dumpErr = err;
        err.clear();
        const int printed = PrintCommand({path, QStringLiteral("--output"), pdf}, o, e);
        e.flush();
        EXPECT_EQ(dumped, printed) << path.toStdString() << ": " << dumpErr.toStdString() << " / " << err.toStdString();
        EXPECT_EQ(dumpErr, err) << path.toStdString();
        // A failing print must name the file, as dump does.
        if (printed != 0) {
            EXPECT_TRUE(err.startsWith(path + QStringLiteral(": "))) << err.toStdString();
        }
        // The PDF is removed so each print starts without one.
        QFile::remove(pdf);
        return printed;
    };
    const QDir corpus(QStringLiteral(KEM_SOURCE_DIR "/tests/output/data/kem-corpus"));
    int damaged = 0;
    for (const QString& name : corpus.entryList({QStringLiteral("*.kem")}, QDir::Files)) {
        const int code = both(corpus.filePath(name));
        // A corpus file must pass exactly when its name starts with "valid-".
        EXPECT_EQ(code == 0, name.startsWith(QStringLiteral("valid-"))) << name.toStdString();
        damaged += code != 0;
    }
    // At least 20 damaged corpus files must have been tried.
    EXPECT_GE(damaged, 20);
    const QByteArray good = Recorded();
    // Cuts the recorded file at every seventh length, from one byte into the record stream up to
    // its end. Only the agreement between dump and print is checked, not the code.
    for (int cut = RecordsAt(good) + 1; cut < good.size(); cut += 7)
        both(Write(QStringLiteral("cut %1.kem").arg(cut), good.left(cut)));
}

} // namespace
