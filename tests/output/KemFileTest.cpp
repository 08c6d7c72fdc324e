/*
 * Tests the page-file container. Drawing calls are recorded as typed binary records between
 * BeginDoc and EndDoc, saved behind a header whose fields sit at fixed byte offsets, loaded back
 * (including hand-built files of older versions) and replayed onto a recording device context. The
 * replayed call log is compared with calls made on a device directly. The helpers at the top turn
 * a saved file, a printer setup record or the raw record stream into a QByteArray, and At reads a
 * value at any byte offset of it. The offsets used throughout are: key at 3, version at 7, header
 * length at 11, wide description from 15, page count at 217, object count at 221, pixels per inch
 * at 223, and the printer setup from 227. A running file saves nothing, so every save comes after
 * EndDoc, and several error cases check that a thrown EReadError or EWriteError leaves the file as
 * it was.
 */
#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemUtilDraw.h"
#include "output/KemXport.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Returns the whole saved file; on a running file SaveToStream writes nothing, so this gives an
// empty array before EndDoc.
QByteArray Saved(TKemKemFile& file)
{
    TBytesStream out;
    file.SaveToStream(out);
    return out.Bytes();
}

// Serializes a printer setup the way the file does, so tests can predict its length and bytes in
// the header and at the start of a page without hard-coding them.
QByteArray Record101(const TKemPrinterSetup& setup)
{
    TBytesStream out;
    setup.WriteToStream(out);
    return out.Bytes();
}

// Reads a value of type T at a byte offset with memcpy, so odd offsets such as 11 or 15 need no
// alignment; the caller keeps offset + sizeof(T) inside the array.
template <typename T>
T At(const QByteArray& bytes, int offset)
{
    T v;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

// Copies the record stream into memory, including a running file's current page; tests drop the
// BeginDoc part with mid(start).
QByteArray Records(TKemKemFile& file)
{
    TMemoryStream copy;
    copy.CopyFrom(*file.Stream(), 0);
    return QByteArray(static_cast<const char*>(copy.Memory()), copy.Size());
}

TEST(KemKemFile, EmptyOnePageDocumentByteForByte)
{
    TKemKemFile file;
    // Recording at 96 pixels per inch puts 96 into both fields of the info block built below.
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    file.EndDoc();
    const QByteArray bytes = Saved(file);
    const QByteArray setup = Record101(file.KemPrinterSetup());

    QByteArray expected;
    // Value-initialized, so every byte past name, key, version and length, the description
    // included, is zero in the expected image.
    TKemFileHeader header{};
    std::memcpy(header.Name, "KEM", 3);
    header.Key = 101071;
    header.Version = 5.0f;
    // The header length counts everything before the records: 217 header bytes, the 10-byte info
    // block, the setup, 4 bytes of user data length and one 4-byte page offset.
    header.HeaderLen = 217 + 10 + setup.size() + 4 + 4;
    expected.append(reinterpret_cast<const char*>(&header), 217);
    // Info block: one page, no objects, 96 by 96 pixels per inch.
    const TKemFileInfo info{1, 0, 96, 96};
    expected.append(reinterpret_cast<const char*>(&info), 10);
    expected += setup;
    expected.append(QByteArray(4, 0)); // user data
    expected.append(QByteArray(4, 0)); // page 1 at offset 0
    // The page's records open with their own copy of the printer setup.
    expected += setup;
    // BeginDoc's records end with type 5 and EndDoc adds type 6; RecordLayouts shows the 6 alone
    // after the last drawing record.
    expected.append("\x05\x00\x06\x00", 4);
    // Comparing hex strings makes a failure print the differing bytes readably.
    EXPECT_EQ(bytes.toHex(), expected.toHex());
}

TEST(KemKemFile, DescriptionAndFaceNameAreCut)
{
    TKemKemFile file;
    // 150 characters, more than the header keeps.
    file.SetDescription(QString(150, u'd'));
    file.BeginDoc();
    TFont font;
    font.SetName(QString(40, u'f'));
    file.SetFont(&font);
    file.EndDoc();
    const QByteArray bytes = Saved(file);
    // The description starts at byte 15 at two bytes per character: character 99 is the last kept
    // and character 100 is zero, so 100 of the 150 survive.
    EXPECT_EQ(At<char16_t>(bytes, 15 + 99 * 2), u'd');
    EXPECT_EQ(At<char16_t>(bytes, 15 + 100 * 2), 0);
    ASSERT_EQ(file.Objects().size(), 1u);
    // A 40-character face name keeps 31 characters, leaving room for a terminator in its
    // 32-character field.
    EXPECT_EQ(KemWideText(file.Objects()[0]->LogFont.Name, 32), QString(31, u'f'));
    // The one object entry ends the part before the records: tag 1, then 82 bytes.
    const int entry = At<std::int32_t>(bytes, 11) - 84;
    EXPECT_EQ(At<std::uint16_t>(bytes, entry), 1);
    // The face name begins 18 bytes into the entry and fills its last 64 bytes (18 + 32 * 2 = 82);
    // character 30 is the last 'f' and 31 the terminator.
    EXPECT_EQ(At<char16_t>(bytes, entry + 2 + 18 + 30 * 2), u'f');
    EXPECT_EQ(At<char16_t>(bytes, entry + 2 + 18 + 31 * 2), 0);
}

TEST(KemKemFile, RecordLayouts)
{
    TKemKemFile file;
    file.BeginDoc();
    // Position after BeginDoc, so the page's setup record and type 5 stay out of the comparison.
    const qint64 start = file.Stream()->Position();
    // An empty string still writes its 4-byte count.
    file.Textout(3, 4, QString());
    TBytesStream rtf(QByteArray(1000, 'r'));
    file.RtfDraw(Rect(1, 2, 3, 4), rtf, 0, 10, true);
    file.EndDoc();
    const QByteArray records = Records(file).mid(start);
    // Ten bytes of Textout, the 2-byte RtfDraw type, 1025 bytes counted from the RtfDraw length
    // field, and EndDoc's 2-byte type 6.
    ASSERT_EQ(records.size(), 12 + 1025 + 2);
    // type 21, X, Y, then the empty string: exactly four bytes of count.
    EXPECT_EQ(At<std::uint16_t>(records, 0), 21);
    EXPECT_EQ(At<std::int16_t>(records, 2), 3);
    EXPECT_EQ(At<std::int32_t>(records, 6), 0);
    // The RtfDraw record starts right after the 10-byte Textout record, with type 40.
    EXPECT_EQ(At<std::uint16_t>(records, 10), 40);
    // Its length field counts itself and everything up to the next record, so type 6 sits at 12 +
    // 1025.
    EXPECT_EQ(At<std::int32_t>(records, 12), 1025);
    EXPECT_EQ(At<std::uint16_t>(records, 12 + 1025), 6);
}

// The records every label writes, byte by byte: text that fits the record's short buffer
// and text that does not are laid out alike.
TEST(KemKemFile, LabelRecordLayouts)
{
    const QString longText(200, u'w');
    struct TCase {
        const char* Name;
        std::function<void(TKemKemFile&)> Record;
        QByteArray Expected;
    };
    // Builds the expected string encoding: an int32 byte count of two per UTF-16 unit, then the
    // units, so "Zürich" gets a count of 12.
    const auto text = [](const QString& s) {
        QByteArray bytes;
        const std::int32_t length = std::int32_t(s.size() * 2);
        bytes.append(reinterpret_cast<const char*>(&length), 4);
        bytes.append(reinterpret_cast<const char*>(s.utf16()), length);
        return bytes;
    };
    // Expected bytes are little-endian: -2 is fe ff, 300 is 2c 01, and SetTextAlign stores 0x1234
    // as 34 12 after type 0x14.
    const TCase cases[] = {
        {"text align", [](TKemKemFile& f) { f.SetTextAlign(0x1234); }, QByteArray("\x14\x00\x34\x12", 4)},
        {"text out", [](TKemKemFile& f) { f.Textout(-2, 300, QStringLiteral("Zürich")); },
            QByteArray("\x15\x00\xfe\xff\x2c\x01", 6) + text(QStringLiteral("Zürich"))},
        {"long text out", [&](TKemKemFile& f) { f.Textout(1, 2, longText); },
            QByteArray("\x15\x00\x01\x00\x02\x00", 6) + text(longText)},
        {"text rect", [&](TKemKemFile& f) { f.TextRect(Rect(1, 2, 3, 4), 5, 6, longText); },
            QByteArray("\x1b\x00\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00\x06\x00", 14) + text(longText)},
        {"fill rect", [](TKemKemFile& f) { f.FillRect(Rect(-1, 2, 3, 4)); },
            QByteArray("\x1c\x00\xff\xff\x02\x00\x03\x00\x04\x00", 10)},
        {"select",
            [](TKemKemFile& f) {
                // A fresh brush becomes object 0, so the select record is type 4 naming index 0.
                TBrush brush;
                f.SetBrush(&brush);
            },
            QByteArray("\x04\x00\x00\x00", 4)},
    };
    // Each case gets a new file, so object indexes and stream positions start alike.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKemKemFile file;
        file.BeginDoc();
        const qint64 start = file.Stream()->Position();
        c.Record(file);
        // Compared before EndDoc, so the closing type 6 is not part of the expected bytes.
        EXPECT_EQ(Records(file).mid(start).toHex(), c.Expected.toHex());
        file.EndDoc();
    }
}

TEST(KemKemFile, ObjectsAreStoredOncePerValue)
{
    TKemKemFile file;
    file.BeginDoc();
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    // Setting the same font three times keeps one object entry.
    for (int i = 0; i < 3; ++i)
        file.SetFont(&font);
    EXPECT_EQ(file.Objects().size(), 1u);
    const TColor first = font.Color();
    // A changed colour is a new value and gets a new entry, index 1.
    font.SetColor(clRed);
    file.SetFont(&font);
    EXPECT_EQ(file.Objects().size(), 2u);
    EXPECT_EQ(file.CurrFont(), 1);
    // Back to the first value: its entry is selected again, none is added.
    font.SetColor(first);
    file.SetFont(&font);
    EXPECT_EQ(file.Objects().size(), 2u);
    EXPECT_EQ(file.CurrFont(), 0);
    file.EndDoc();
}

TEST(KemKemFile, ReaderRefusesOtherKeysAndNewerVersions)
{
    TKemKemFile good;
    good.BeginDoc();
    good.EndDoc();
    QByteArray bytes = Saved(good);

    struct Case {
        int offset;
        QByteArray value;
        const char* message;
    };
    // Above the 5.0 the writer stores at byte 7.
    const float newer = 5.5f;
    // Offset 3 holds the key and offset 7 the version; each case corrupts one of them.
    const Case cases[] = {
        {3, QByteArray("\x01\x00\x00\x00", 4), SKemNotKemFile},
        {7, QByteArray(reinterpret_cast<const char*>(&newer), 4), SKemVersionNotSupported},
    };
    for (const Case& c : cases) {
        QByteArray bad = bytes;
        // The value has the field's size, so replace keeps the array length.
        bad.replace(c.offset, c.value.size(), c.value);
        TBytesStream in(bad);
        TKemKemFile file;
        try {
            file.LoadFromStream(in);
            // Reaching this line means the load accepted a corrupted file.
            ADD_FAILURE() << c.message;
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
        }
        TBytesStream again(bad);
        // TKemFiler must fail the same way and hold no container after the failure.
        TKemFiler filer;
        EXPECT_THROW(filer.LoadFromStream(again), EReadError);
        EXPECT_EQ(filer.KemFile(), nullptr);
    }
}

// Draws a scene straight on a recording device and through a page file; both logs must match.
TEST(KemKemFile, ReplayGivesTheSameDeviceCalls)
{
    // The page is recorded at 96 pixels per inch and replayed at 96 and 192; at 192, k = 2 doubles
    // every coordinate and the outline pen width.
    for (int dpi : {96, 192}) {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = dpi;
        info.Technology = DT_RASPRINTER;
        const int k = dpi / 96;

        TKemKemFile file;
        file.SetPixelsPerInchX(96);
        file.SetPixelsPerInchY(96);
        file.BeginDoc();
        TPen pen;
        pen.SetColor(clBlue);
        pen.SetWidth(1);
        file.SetPen(&pen);
        file.SetTextAlign(24);
        file.Textout(10, 20, QStringLiteral("abc"));
        file.MoveTo(1, 2);
        file.LineTo(30, 40);
        file.Rectangle(96, 96, 192, 192);
        file.SetBkColor(0x00FF00);
        const TPoint points[] = {{1, 1}, {5, 9}, {7, 3}};
        file.PolyDrawType(ptPolyLine, points, 2);
        file.EndDoc();

        TBytesStream saved(Saved(file));
        TKemFiler filer;
        filer.LoadFromStream(saved);
        // Replay goes through a TKemDeviceContext sink onto one recording DC; the other DC gets
        // the matching calls by hand.
        HDC replay = GdiCreateRecordingDC(info);
        TKemDeviceContext sink;
        sink.SetDC(replay);
        filer.SendPage(&sink, 1);

        HDC direct = GdiCreateRecordingDC(info);
        TPen same;
        same.SetColor(clBlue);
        same.SetWidth(1);
        // Both DCs get a pen built from the same LOGPEN, so the logged pen descriptions match.
        const LOGPEN lp = same.LogPen();
        HPEN linePen = CreatePenIndirect(&lp);
        SelectObject(direct, linePen);
        SetTextAlign(direct, 24);
        // 10 * k: at 192 pixels per inch the recorded 10 becomes 20.
        TextOutW(direct, 10 * k, 20 * k, u"abc", 3);
        MoveToEx(direct, 1 * k, 2 * k, nullptr);
        LineTo(direct, 30 * k, 40 * k);
        // Rectangle and Polyline are drawn with a pen whose width is scaled by k, then the
        // one-pixel line pen is selected again; LineTo keeps the recorded width.
        LOGPEN wide = lp;
        wide.lopnWidth.x = k;
        HPEN widePen = CreatePenIndirect(&wide);
        SelectObject(direct, widePen);
        Rectangle(direct, 96 * k, 96 * k, 192 * k, 192 * k);
        SelectObject(direct, linePen);
        SetBkColor(direct, 0x00FF00);
        // The replay draws all three points though 2 was passed when recording, so the direct call
        // passes 3.
        const POINT scaled[] = {{1 * k, 1 * k}, {5 * k, 9 * k}, {7 * k, 3 * k}};
        SelectObject(direct, widePen);
        Polyline(direct, scaled, 3);
        SelectObject(direct, linePen);
        // The replay ends the page by selecting these stock objects, so the direct log must end
        // the same way.
        SelectObject(direct, GetStockObject(SYSTEM_FONT));
        SelectObject(direct, GetStockObject(NULL_BRUSH));
        SelectObject(direct, GetStockObject(BLACK_PEN));

        // dpi is streamed to tell which resolution failed.
        EXPECT_EQ(GdiRecordedCalls(replay).join(u'\n'), GdiRecordedCalls(direct).join(u'\n')) << dpi;
        DeleteDC(replay);
        DeleteDC(direct);
        DeleteObject(linePen);
        DeleteObject(widePen);
    }
}

TEST(KemKemFile, ReplayScalesToTheDeviceAndTheZoom)
{
    // One recording at 96 pixels per inch serves both cases; only the device and the zoom change.
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    TPen pen;
    file.SetPen(&pen);
    TBrush brush;
    file.SetBrush(&brush);
    file.Rectangle(96, 96, 192, 192);
    file.LineTo(10, 10);
    // A fill zero pixels wide, to see how its edges come out after scaling.
    file.FillRect(Rect(5, 5, 5, 9));
    const QString text = QStringLiteral("x");
    // 0x1234 options, which must arrive unchanged as 4660 in the log.
    file.ExtTextout(1, 1, 0x1234, Rect(0, 0, 4, 4), text.constData(), 1);
    file.EndDoc();

    struct Case {
        int dpi;
        int scale;
        int technology;
        const char* rectangle;
        const char* pen;
        const char* fill;
    };
    // 600 pixels per inch at 100 percent scales by 6.25: 96 becomes 600, a 1-pixel pen 6, and the
    // fill's 5 and 9 (31.25 and 56.25) become 31 and 56. A 96-pixel display at 200 percent scales
    // by 2, giving 192 to 384 and a pen 2 wide; there the fill is expected as [10,10,11,18].
    const Case cases[] = {
        {600, 100, DT_RASPRINTER, "Rectangle(600,600,1200,1200)", "PEN(0,6,", "FillRect([31,31,31,56]"},
        {96, 200, DT_RASDISPLAY, "Rectangle(192,192,384,384)", "PEN(0,2,", "FillRect([10,10,11,18]"},
    };
    for (const Case& c : cases) {
        TGdiDeviceInfo info;
        info.PixelsPerInchX = info.PixelsPerInchY = c.dpi;
        info.Technology = c.technology;
        HDC dc = GdiCreateRecordingDC(info);
        // Scale is in percent and is set on the file before each PlayPage.
        file.SetHorzScale(c.scale);
        file.SetVertScale(c.scale);
        file.PlayPage(dc, 1);
        const QStringList calls = GdiRecordedCalls(dc);
        const QString all = calls.join(u'\n');
        // indexOf with an exact string: the rectangle call must match in full, and the call just
        // before it must select the scaled pen.
        const int rectangle = calls.indexOf(QString::fromLatin1(c.rectangle));
        ASSERT_GT(rectangle, 0) << all.toStdString();
        EXPECT_TRUE(calls[rectangle - 1].contains(QString::fromLatin1(c.pen))) << all.toStdString();
        // The line uses the recorded pen: one pixel wide.
        const int line = static_cast<int>(calls.indexOf(QRegularExpression(QStringLiteral("LineTo.*"))));
        ASSERT_GT(line, 0) << all.toStdString();
        EXPECT_TRUE(calls[line - 1].contains(QStringLiteral("PEN(0,1,"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QString::fromLatin1(c.fill))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral(",4660,"))) << all.toStdString(); // options kept
        DeleteDC(dc);
    }
}

TEST(KemKemFile, SaveLoadKeepsPagesObjectsAndUserData)
{
    TKemKemFile file;
    // The 5-byte user stream goes into the part before the records and comes back with the same
    // size.
    file.SetDescription(QStringLiteral("Orders"));
    TBytesStream user(QByteArray("hello"));
    file.SetUserStream(user);
    file.BeginDoc();
    TBrush brush;
    brush.SetColor(clYellow);
    file.SetBrush(&brush);
    // BeginDoc opened page 1, so three NewPage calls give four pages; pages 2 to 4 carry their
    // number as text, and page 1 holds only the brush selection.
    for (int page = 2; page <= 4; ++page) {
        file.NewPage();
        file.Textout(page, page, QStringLiteral("page %1").arg(page));
    }
    file.EndDoc();
    const QByteArray bytes = Saved(file);

    TBytesStream in(bytes);
    TKemKemFile loaded;
    loaded.LoadFromStream(in);
    EXPECT_EQ(loaded.PageCount(), 4);
    EXPECT_EQ(loaded.Description(), QStringLiteral("Orders"));
    EXPECT_EQ(loaded.UserStream().Size(), 5);
    ASSERT_EQ(loaded.Objects().size(), 1u);
    // The yellow brush is the single object.
    EXPECT_EQ(loaded.Objects()[0]->ObjectType, kotBrush);
    // Saving the loaded file reproduces the original bytes exactly.
    EXPECT_EQ(Saved(loaded), bytes);

    // Every later page starts with its current objects.
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    TKemDeviceContext sink;
    sink.SetDC(dc);
    // 0 clamps to page 1 and 9 to page 4; 3 is in range.
    for (int asked : {0, 9, 3}) {
        GdiClearRecordedCalls(dc);
        loaded.SendPage(&sink, asked);
        // Mirrors the clamping expected from SendPage.
        const int page = asked < 1 ? 1 : asked > 4 ? 4 : asked;
        const QString calls = GdiRecordedCalls(dc).join(u' ');
        // Pages after the first must show their text and select again the brush chosen on page 1.
        if (page > 1) {
            EXPECT_TRUE(calls.contains(QStringLiteral("\"page %1\"").arg(page))) << calls.toStdString();
            EXPECT_TRUE(calls.contains(QStringLiteral("BRUSH"))) << calls.toStdString();
        } else {
            // Page 1 has no text record.
            EXPECT_FALSE(calls.contains(QStringLiteral("TextOutW")));
        }
    }
    DeleteDC(dc);
}

TEST(KemKemFile, RunningFileReplaysOnlyFinishedPages)
{
    // Three pages, the third still being recorded when the first replays run.
    TKemKemFile file;
    file.BeginDoc();
    file.Textout(1, 1, QStringLiteral("one"));
    file.NewPage();
    file.Textout(1, 1, QStringLiteral("two"));
    file.NewPage();
    file.Textout(1, 1, QStringLiteral("three"));
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    // Page 3 is still being recorded, so its text is not drawn.
    file.PlayPage(dc, 3);
    EXPECT_FALSE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("three")));
    file.PlayPage(dc, 2);
    EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("two")));
    TBytesStream out;
    file.SaveToStream(out);
    EXPECT_EQ(out.Size(), 0);                   // nothing while running
    file.Textout(2, 2, QStringLiteral("more")); // recording goes on where it was
    file.EndDoc();
    // After EndDoc page 3 is finished and holds both "three" and "more".
    file.PlayPage(dc, 3);
    EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("more")));
    DeleteDC(dc);
}

// The device-context sink clamps to the pages that exist; on a running file the last one,
// still being recorded, is left out.
TEST(KemDeviceContext, LoadPageClampsToFinishedPages)
{
    TKemKemFile file;
    file.BeginDoc();
    for (int page = 1; page <= 4; ++page) {
        if (page > 1)
            file.NewPage();
        file.Textout(1, 1, QStringLiteral("page %1").arg(page));
    }
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    TKemDeviceContext sink;
    sink.SetDC(dc);
    struct Case {
        bool running;
        int asked;
        int drawn;
    };
    // Running cases come first because EndDoc cannot be undone; a running file's last finished
    // page is 3, a finished file's is 4, and asks below 1 give page 1.
    const Case cases[] = {{true, 4, 3}, {true, 9, 3}, {true, 0, 1}, {false, 0, 1}, {false, 9, 4}, {false, 4, 4}};
    for (const Case& c : cases) {
        // EndDoc runs only once, at the first finished case.
        if (!c.running && file.Running())
            file.EndDoc();
        GdiClearRecordedCalls(dc);
        file.SendPage(&sink, c.asked);
        const QString calls = GdiRecordedCalls(dc).join(u' ');
        EXPECT_TRUE(calls.contains(QStringLiteral("\"page %1\"").arg(c.drawn)))
            << c.running << ' ' << c.asked << ": " << calls.toStdString();
    }
    DeleteDC(dc);
}

// Counters shared by the handlers and the test, reset at the start of each run.
int firstCalls = 0;
int secondCalls = 0;
// Reads the 4-byte value its record carries, so replay goes on at the following Textout record.
void FirstHandler(HDC, TKemKemFile* file)
{
    ++firstCalls;
    file->ReadLongInt();
}
// Registered second for the same type; it must never be called.
void SecondHandler(HDC, TKemKemFile*) { ++secondCalls; }

TEST(KemKemFile, CustomRecordsUseTheFirstRegisteredHandler)
{
    // The registry lives as long as the program: register once, however often the test runs.
    static const bool registered = (KemAddRecordType(200, FirstHandler), KemAddRecordType(200, SecondHandler), true);
    ASSERT_TRUE(registered);
    firstCalls = secondCalls = 0;
    TKemKemFile file;
    file.BeginDoc();
    // A custom record: type 200, then a long int, written by the public writers.
    file.WriteType(200);
    file.WriteLongInt(77);
    file.Textout(0, 0, QStringLiteral("after"));
    file.EndDoc();
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    file.PlayPage(dc, 1);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
    // "after" being drawn shows the handler left the stream at the next record.
    EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("\"after\"")));
    DeleteDC(dc);
}

// A version-3.0 file built by hand: ANSI header, 37-byte printer record, Word-counted
// ANSI strings and a 50-byte font.
// The 116-byte header of a file of an older version, then its info block.
void WriteOldHead(TStream& out, float version, const TKemFileInfo& info, const char* description = "")
{
    // Value-initialized, so fields not set here are zero.
    TKemAnsiFileHeader header{};
    std::memcpy(header.Name, "KEM", 3);
    header.Key = 101071;
    header.Version = version;
    // Copying at most size - 1 bytes keeps a zero at the end of the field.
    std::strncpy(header.Description, description, sizeof header.Description - 1);
    out.WriteBuffer(&header, sizeof header);
    // The info block follows the old header directly.
    out.WriteBuffer(&info, sizeof info);
}

QByteArray OldFile(float version)
{
    TBytesStream out;
    // Info: one page, one object; the description ends in byte 0xE9, which loads as é.
    WriteOldHead(out, version, {1, 1, 96, 96}, "Alt\xe9");
    // Versions below 4.0 store the fixed printer info record, later ones the setup record of the
    // current format.
    if (version < 4.0f) {
        TKemFilePrinterInfo printer{};
        printer.Orientation = 2;
        printer.Length = 11;
        printer.Width = 8.5;
        printer.Copies = 1;
        KemWriteFilePrinterInfo(out, printer);
    } else {
        TKemPrinterSetup setup;
        setup.WriteToStream(out);
    }
    // User data length 0, then page 1 at record offset 0.
    out.WriteData<std::int32_t>(0);
    out.WriteData<std::int32_t>(0);
    // Object table: tag 1 marks a font entry, here the 50-byte ANSI font.
    out.WriteData<std::uint16_t>(1);
    TKemAnsiLogFont font{};
    font.Size = 10;
    font.Weight = 700;
    std::strcpy(font.Name, "Arial");
    out.WriteBuffer(&font, sizeof font);
    // Records: type 5, a type-4 select of object 0, a type-21 Textout at (5, 6), then type 6.
    out.WriteData<std::uint16_t>(5);
    out.WriteData<std::uint16_t>(4);
    out.WriteData<std::int16_t>(0);
    out.WriteData<std::uint16_t>(21);
    out.WriteData<std::int16_t>(5);
    out.WriteData<std::int16_t>(6);
    // 3.0 counts the string with a Word and 4.5 with an int32; both count 3 ANSI bytes.
    if (version < 4.0f)
        out.WriteData<std::uint16_t>(3);
    else
        out.WriteData<std::int32_t>(3);
    out.WriteBuffer("caf", 3);
    out.WriteData<std::uint16_t>(6);
    return out.Bytes();
}

TEST(KemKemFile, OlderVersionsLoadReplayAndSaveAs50)
{
    // 3.0 covers Word-counted strings and the printer info record, 4.5 int32 counts and the setup
    // record.
    for (float version : {3.0f, 4.5f}) {
        TBytesStream in(OldFile(version));
        TKemKemFile file;
        file.LoadFromStream(in);
        EXPECT_EQ(file.Description(), QStringLiteral("Alt\u00e9"));
        ASSERT_EQ(file.Objects().size(), 1u);
        EXPECT_EQ(KemWideText(file.Objects()[0]->LogFont.Name, 32), QStringLiteral("Arial"));
        HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
        file.PlayPage(dc, 1);
        EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("TextOutW(5,6,\"caf\")")))
            << GdiRecordedCalls(dc).join(u' ').toStdString();

        // Saved again, it is a correct 5.0 file.
        const QByteArray saved = Saved(file);
        // The version at byte 7 becomes 5.0 on saving.
        EXPECT_EQ(At<float>(saved, 7), 5.0f);
        // Wide header, one 82-byte font entry after its tag, wide strings in the records.
        EXPECT_EQ(At<std::int32_t>(saved, 11), 217 + 10 + Record101(file.KemPrinterSetup()).size() + 4 + 4 + 2 + 82);
        // Character 3 of the description is the converted é, at byte 15 + 3 * 2.
        EXPECT_EQ(At<char16_t>(saved, 15 + 3 * 2), u'\u00e9');
        // The Textout string is now a 6-byte count followed by three UTF-16 units.
        EXPECT_TRUE(saved.contains(QByteArray("\x06\x00\x00\x00"
                                              "c\0a\0f\0",
            10)));
        // The converted bytes must load and replay again the same way.
        TBytesStream again(saved);
        TKemKemFile reloaded;
        reloaded.LoadFromStream(again);
        GdiClearRecordedCalls(dc);
        reloaded.PlayPage(dc, 1);
        EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("TextOutW(5,6,\"caf\")")));
        EXPECT_EQ(reloaded.Description(), QStringLiteral("Alt\u00e9"));
        DeleteDC(dc);
    }
}

// A small but complete file of an old version: its whole is shorter than a 5.0 header.
QByteArray SmallOldFile(float version)
{
    // Header, info, printer info, user data length, one page offset and types 5 and 6, so loading
    // must not need a full 5.0 header's worth of bytes.
    TBytesStream out;
    WriteOldHead(out, version, {1, 0, 96, 96});
    TKemFilePrinterInfo printer{};
    printer.Orientation = 1;
    printer.PaperSize = 9;
    printer.Copies = 1;
    // Versions below 3.0 use the shorter old printer info record.
    KemWriteFilePrinterInfo(out, printer, version < 3.0f ? KemOldFilePrinterInfoSize : KemFilePrinterInfoSize);
    out.WriteData<std::int32_t>(0); // user data
    out.WriteData<std::int32_t>(0); // page 1
    out.WriteData<std::uint16_t>(5);
    out.WriteData<std::uint16_t>(6);
    return out.Bytes();
}

TEST(KemFiler, LoadsSmallFilesOfOldVersions)
{
    for (float version : {2.0f, 3.0f}) {
        const QByteArray bytes = SmallOldFile(version);
        // Holds the premise: the whole file is shorter than sizeof(TKemFileHeader).
        ASSERT_LT(bytes.size(), int(sizeof(TKemFileHeader)));
        TBytesStream in(bytes);
        TKemFiler filer;
        filer.LoadFromStream(in);
        ASSERT_NE(filer.KemFile(), nullptr) << version;
        EXPECT_EQ(filer.KemFile()->PageCount(), 1) << version;
        // Paper size 9 from the printer info record reaches the setup.
        EXPECT_EQ(filer.KemFile()->KemPrinterSetup().PaperSize(), 9) << version;
    }
}

// A file whose object table holds an entry of a kind this reader does not know before
// its font: the entry is kept, so select record 1 still names the font.
QByteArray UnknownEntryFile()
{
    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    file.SetFont(&font);
    file.Textout(5, 6, QStringLiteral("caf"));
    file.EndDoc();
    QByteArray bytes = Saved(file);
    // The font's object entry is the last 84 bytes before the records, as in
    // DescriptionAndFaceNameAreCut.
    const int headerLen = At<std::int32_t>(bytes, 11);
    const int fontEntry = headerLen - 84;
    // A bare tag 9 entry goes before the font, pushing the font to index 1.
    bytes.insert(fontEntry, QByteArray("\x09\x00", 2));
    const std::uint16_t objects = 2;
    // The object count at 221 goes from 1 to 2, and the header length at 11 grows by the 2
    // inserted bytes.
    bytes.replace(221, 2, QByteArray(reinterpret_cast<const char*>(&objects), 2));
    const std::int32_t newHeaderLen = headerLen + 2;
    bytes.replace(11, 4, QByteArray(reinterpret_cast<const char*>(&newHeaderLen), 4));
    // The select record of page 1 names the font, now entry 1.
    const QByteArray select("\x04\x00\x00\x00", 4);
    // The search starts at the records, so header bytes are not matched.
    const int at = bytes.indexOf(select, newHeaderLen);
    // The index follows the 2-byte type.
    bytes.replace(at + 2, 2, QByteArray("\x01\x00", 2));
    return bytes;
}

TEST(KemKemFile, UnknownObjectEntriesAreWrittenAndCounted)
{
    TBytesStream in(UnknownEntryFile());
    TKemKemFile file;
    file.LoadFromStream(in);
    ASSERT_EQ(file.Objects().size(), 2u);
    // The unknown entry is kept as kotNone and holds index 0.
    EXPECT_EQ(file.Objects()[0]->ObjectType, kotNone);
    const QByteArray saved = Saved(file);
    EXPECT_EQ(saved, UnknownEntryFile()) << "a 5.0 file is saved as it was read";
    TBytesStream again(saved);
    TKemKemFile reloaded;
    reloaded.LoadFromStream(again);
    ASSERT_EQ(reloaded.Objects().size(), 2u);
    // After a round trip the font is still entry 1, so select 1 draws with it.
    EXPECT_EQ(reloaded.Objects()[1]->ObjectType, kotFont);
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    reloaded.PlayPage(dc, 1);
    EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("TextOutW(5,6,\"caf\")")))
        << GdiRecordedCalls(dc).join(u' ').toStdString();
    DeleteDC(dc);
}

TEST(KemKemFile, AFailedLoadKeepsWhatWasLoaded)
{
    // A good file is loaded first; each bad input must then leave it unchanged.
    TBytesStream in(OldFile(4.5f));
    TKemKemFile file;
    file.LoadFromStream(in);
    const QByteArray before = Saved(file);
    const QByteArray good = before;
    // Three failures: too short for a header, one byte short of the header length, and bytes that
    // are not a page file.
    for (const QByteArray& bad : {good.left(100), good.left(At<std::int32_t>(good, 11) - 1), QByteArray(300, 'x')}) {
        TBytesStream badIn(bad);
        EXPECT_THROW(file.LoadFromStream(badIn), EReadError);
        EXPECT_EQ(file.PageCount(), 1);
        EXPECT_EQ(file.Objects().size(), 1u);
        EXPECT_EQ(file.Description(), QStringLiteral("Alt\u00e9"));
        // Saved bytes are unchanged, so nothing of the failed load was merged in.
        EXPECT_EQ(Saved(file), before);
    }
}

TEST(KemKemFile, RecordingBeforeBeginDocRaises)
{
    TKemKemFile file;
    TBrush brush;
    TFont font;
    TBytesStream data(QByteArray("xy"));
    // Every recording entry point, NewPage and EndDoc included, raises EInvalidOperation before
    // BeginDoc.
    const std::function<void()> steps[] = {
        [&] { file.Textout(1, 2, QStringLiteral("a")); },
        [&] { file.SetBrush(&brush); },
        [&] { file.SetFont(&font); },
        [&] { file.DrawBitmap(1, 2, data); },
        [&] { file.WritePrinterInfo(TKemFilePrinterInfo{}); },
        [&] { file.NewPage(); },
        [&] { file.EndDoc(); },
    };
    for (const auto& step : steps) {
        try {
            step();
            ADD_FAILURE() << "recorded without a record stream";
        } catch (const EInvalidOperation& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The page file is not recording: drawing before BeginDoc"));
        }
    }
    // None of the failed calls left an object or a page behind.
    EXPECT_TRUE(file.Objects().empty());
    EXPECT_EQ(file.PageCount(), 0);
}

TEST(KemKemFile, AFailedSaveLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kept.kem"));
    {
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // An existing file with known content, to see that a failed save leaves it alone.
        old.write("the previous file");
    }
    // An old file with a record the converter cannot carry over fails part way.
    QByteArray bytes = OldFile(4.5f);
    // Type 200 is inserted before the final type-6 record.
    bytes.insert(bytes.size() - 2, QByteArray("\xC8\x00", 2));
    TBytesStream in(bytes);
    TKemKemFile file;
    file.LoadFromStream(in);
    // Saving fails part way through conversion with EWriteError.
    EXPECT_THROW(file.SaveToFile(name), EWriteError);
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the previous file"));
    // The directory holds only the original name, so the failed save left no other file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.kem")});

    // A recorded document replaces it whole at EndDoc.
    TKemKemFile recorded;
    // With SetCreateFile the document is written under this name at EndDoc.
    recorded.SetFileName(name);
    recorded.SetCreateFile(true);
    recorded.BeginDoc();
    recorded.Textout(1, 2, QStringLiteral("new"));
    recorded.EndDoc();
    // Still one file, now holding the recorded document of one page.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.kem")});
    TKemKemFile loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.PageCount(), 1);
}

// An old file of an A4, 2-copy document whose one page asks for Letter and 1 copy.
QByteArray OldFileWithPageSetup(float version)
{
    TBytesStream out;
    WriteOldHead(out, version, {1, 0, 96, 96});
    // Document setup: A4 as paper size 9, 297 by 210 millimetres given in inches (about 11.69 by
    // 8.27), and two copies.
    TKemPrinterSetup document;
    document.SetPaperSize(9);
    document.SetLength(297 / 25.4);
    document.SetWidth(210 / 25.4);
    document.SetCopies(2);
    if (version < 4.0f) {
        TKemFilePrinterInfo printer;
        document.GetPrintInfo(printer);
        KemWriteFilePrinterInfo(out, printer);
    } else {
        document.WriteToStream(out);
    }
    // User data length 0, then page 1 at record offset 0.
    out.WriteData<std::int32_t>(0);
    out.WriteData<std::int32_t>(0);
    TKemPrinterSetup page;
    page.Assign(&document);
    // The page setup starts from the document's and, after ClearSettings, asks for Letter (paper
    // size 1, 11 by 8.5 inches) and one copy.
    page.ClearSettings();
    page.SetPaperSize(1);
    page.SetLength(11);
    page.SetWidth(8.5);
    page.SetCopies(1);
    // Written at the start of the records, where a page's own setup sits.
    page.WriteToStream(out);
    out.WriteData<std::uint16_t>(5);
    out.WriteData<std::uint16_t>(6);
    return out.Bytes();
}

TEST(KemKemFile, ResavedOldFilesKeepWhatPagesStateExplicitly)
{
    for (float version : {3.5f, 4.5f}) {
        TBytesStream in(OldFileWithPageSetup(version));
        TKemKemFile file;
        file.LoadFromStream(in);
        TBytesStream saved(Saved(file));
        TKemKemFile reloaded;
        reloaded.LoadFromStream(saved);
        // Checks both the converted file and its 5.0 re-save: the document keeps paper 9 and two
        // copies, page 1 keeps paper 1, 11 inches and one copy.
        for (TKemKemFile* f : {&file, &reloaded}) {
            EXPECT_EQ(f->KemPrinterSetup().PaperSize(), 9) << version;
            EXPECT_EQ(f->KemPrinterSetup().Copies(), 2) << version;
            TKemPrinterSetup page;
            page.Assign(&f->KemPrinterSetup());
            f->GetPagePrinterInfo(page, 1);
            EXPECT_EQ(page.PaperSize(), 1) << version << (f == &file ? " loaded" : " re-saved");
            EXPECT_EQ(page.Length(), 11.0) << version << (f == &file ? " loaded" : " re-saved");
            EXPECT_EQ(page.Copies(), 1) << version << (f == &file ? " loaded" : " re-saved");
        }
    }
}

// Every 16-bit field of the format takes only values of its range: anything else
// raises EWriteError before its record starts, and nothing is cut to 16 bits.
TEST(KemKemFile, ValuesBeyondTheirSixteenBitFieldsRaise)
{
    struct Case {
        const char* Name;
        std::function<void(TKemKemFile&)> Write;
    };
    TBytesStream bmp(QByteArray("BM"));
    TBytesStream rtf(QByteArray("{\\rtf1 x}"));
    // 40000 points, passed below as last index 39999.
    const std::vector<TPoint> many(40000);
    // Each case pushes one value just past -32768..32767 or well beyond it: 40000, -32769, 32768
    // or 70000.
    const Case cases[] = {
        {"text x", [](TKemKemFile& f) { f.Textout(40000, 0, QStringLiteral("a")); }},
        {"move y", [](TKemKemFile& f) { f.MoveTo(0, -32769); }},
        {"line", [](TKemKemFile& f) { f.LineTo(32768, 0); }},
        {"rectangle", [](TKemKemFile& f) { f.Rectangle(0, 0, 40000, 10); }},
        {"round corner", [](TKemKemFile& f) { f.RoundRect(0, 0, 10, 10, 70000, 3); }},
        {"ellipse", [](TKemKemFile& f) { f.Ellipse(0, 0, 10, 50000); }},
        {"fill", [](TKemKemFile& f) { f.FillRect(Rect(0, 0, 40000, 1)); }},
        {"text rect", [](TKemKemFile& f) { f.TextRect(Rect(0, 0, 1, 1), 0, 40000, QStringLiteral("a")); }},
        {"extended text", [](TKemKemFile& f) { f.ExtTextout(0, 0, 0, Rect(0, -40000, 1, 1), nullptr, 0); }},
        {"justified clip",
            [](TKemKemFile& f) {
                f.TextJustify(Rect(0, 0, 1, 1), 0, 0, QStringLiteral("a"), false, Rect(0, 0, 40000, 1));
            }},
        {"bitmap", [&](TKemKemFile& f) { f.DrawBitmap(40000, 0, bmp); }},
        {"stretched bitmap", [&](TKemKemFile& f) { f.StretchDrawBitmap(Rect(0, 0, 40000, 1), bmp); }},
        {"rich text", [&](TKemKemFile& f) { f.RtfDraw(Rect(0, 0, 1, 40000), rtf, 0, 1, false); }},
        {"shade", [](TKemKemFile& f) { f.ShadeRect(Rect(0, 0, 40000, 1), spLight); }},
        {"check box line", [](TKemKemFile& f) { f.DrawCheckBox(Rect(0, 0, 1, 1), kcsCheck, 0, 40000); }},
        {"bar code",
            [](TKemKemFile& f) { f.Print3of9Barcode(0, 0, 40000, 10, 1, 3, false, false, QStringLiteral("A")); }},
        {"polygon", [&](TKemKemFile& f) { f.PolyDrawType(ptPolygon, many.data(), int(many.size()) - 1); }},
        {"rectangle of a custom record", [](TKemKemFile& f) { f.WriteRect(Rect(0, 0, 0, 40000)); }},
        {"font size",
            [](TKemKemFile& f) {
                TFont font;
                font.SetSize(70000);
                f.SetFont(&font);
            }},
        {"pen width",
            [](TKemKemFile& f) {
                TPen pen;
                pen.SetWidth(70000);
                f.SetPen(&pen);
            }},
        {"copies of a page",
            [](TKemKemFile& f) {
                f.KemPrinterSetup().SetCopies(70000);
                f.NewPage();
            }},
    };
    for (const Case& c : cases) {
        TKemKemFile file;
        file.BeginDoc();
        // Stream size and object count before the call; neither may change, so the check must come
        // before any byte of the record is written.
        const qint64 size = file.Stream()->Size();
        const size_t objects = file.Objects().size();
        EXPECT_THROW(c.Write(file), EWriteError) << c.Name;
        EXPECT_EQ(file.Stream()->Size(), size) << c.Name << ": part of a record was written";
        EXPECT_EQ(file.Objects().size(), objects) << c.Name;
    }
    TKemKemFile file;
    // Pixels per inch are checked when set, outside recording.
    EXPECT_THROW(file.SetPixelsPerInchX(70000), EWriteError);
    EXPECT_THROW(file.SetPixelsPerInchY(-1), EWriteError);
    TKemPrinterSetup setup;
    // A scale of -40000 is refused when converted to the printer info record.
    setup.SetScale(-40000);
    TKemFilePrinterInfo info;
    EXPECT_THROW(setup.GetPrintInfo(info), EWriteError);

    // The ends of the ranges fit; an angle is kept within one turn.
    file.BeginDoc();
    file.Rectangle(-32768, 0, 32767, 0);
    TFont font;
    // An escapement of -900 tenths of a degree is stored as 2700, the same direction within 0 to
    // 3600.
    file.SetLogFont(&font, [&] {
        LOGFONTW lf = font.LogFont();
        lf.lfEscapement = -900;
        return lf;
    }());
    file.EndDoc();
    EXPECT_EQ(file.Objects().back()->LogFont.Escapement, 2700);
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    file.PlayPage(dc, 1);
    // The ends of the range replay unchanged.
    EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("Rectangle(-32768,0,32767,0)")))
        << GdiRecordedCalls(dc).join(u' ').toStdString();
    DeleteDC(dc);
}

// Loading faults say in a user's words what is wrong and name the file; the reader's own
// messages stay.
TEST(KemKemFile, LoadingFaultsNameTheFileAndSayWhatIsWrong)
{
    TKemKemFile good;
    good.BeginDoc();
    good.EndDoc();
    const QByteArray bytes = Saved(good);
    QByteArray newer = bytes;
    // 6.25 is printed back in the user text.
    const float version = 6.25f;
    newer.replace(7, 4, QByteArray(reinterpret_cast<const char*>(&version), 4));
    struct Case {
        const char* Name;
        QByteArray Bytes;
        EKemFileError::TFault Fault;
        QString Message;
        QString Text;
    };
    // Four faults: 300 bytes of 'x', a newer version, the first 120 bytes of a good file, and a
    // page count of -1 patched in at 217.
    const Case cases[] = {
        {"text.kem", QByteArray(300, 'x'), EKemFileError::kfNotPageFile, QString::fromLatin1(SKemNotKemFile),
            QStringLiteral("not a page file")},
        {"newer.kem", newer, EKemFileError::kfNewerVersion, QString::fromLatin1(SKemVersionNotSupported),
            QStringLiteral("page file version 6.25 is newer than this program reads")},
        {"short.kem", bytes.left(120), EKemFileError::kfEndsEarly,
            QStringLiteral("The page file ends early (at byte 120)"),
            QStringLiteral("the file ends early (at byte 120)")},
        {"pages.kem", bytes.left(217) + QByteArray("\xff\xff\xff\xff", 4) + bytes.mid(221), EKemFileError::kfDamaged,
            QStringLiteral("Page file damaged: it counts -1 pages"),
            QStringLiteral("the file is damaged: it counts -1 pages")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString name = dir.filePath(QString::fromLatin1(c.Name));
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Bytes);
        f.close();
        // Both TKemKemFile and TKemFiler must raise the same EKemFileError.
        for (bool filer : {false, true}) {
            try {
                if (filer) {
                    TKemFiler loader;
                    loader.LoadFromFile(name);
                } else {
                    TKemKemFile file;
                    file.LoadFromFile(name);
                }
                ADD_FAILURE() << c.Name << " loads";
            } catch (const EKemFileError& e) {
                EXPECT_EQ(e.Fault(), c.Fault) << c.Name;
                EXPECT_EQ(e.Message(), c.Message) << c.Name;
                // UserText is the file name, a colon and a space, then the fault in a user's
                // words.
                EXPECT_EQ(e.UserText(), name + QStringLiteral(": ") + c.Text) << c.Name << (filer ? " filer" : "");
            }
        }
    }
}

TEST(KemKemFile, LyingCountsRaiseReadErrors)
{
    TKemKemFile good;
    good.BeginDoc();
    good.EndDoc();
    const QByteArray bytes = Saved(good);
    const int setupSize = Record101(good.KemPrinterSetup()).size();
    // The user data length follows the 217-byte header, the 10-byte info block and the setup.
    const int user = 227 + setupSize;
    struct Case {
        int offset;
        std::int32_t value;
        int size;
    };
    const Case cases[] = {
        {217, 1000000, 4},     // pages
        {217, -1, 4},          // negative pages
        {221, 60000, 2},       // objects
        {223, 0, 2},           // 0 pixels per inch
        {user, 0x7FFFFFFF, 4}, // user data
        {user + 4, 5000, 4},   // page outside the records
    };
    for (const Case& c : cases) {
        QByteArray bad = bytes;
        bad.replace(c.offset, c.size, QByteArray(reinterpret_cast<const char*>(&c.value), c.size));
        TBytesStream in(bad);
        TKemKemFile file;
        EXPECT_THROW(file.LoadFromStream(in), EReadError) << c.offset;
    }
    const int headerLen = At<std::int32_t>(bytes, 11);
    // Every prefix of a good file: loading must raise up to the header length, and past it only
    // the records are cut.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        TBytesStream in(bytes.left(cut));
        TKemKemFile file;
        if (cut <= headerLen) {
            EXPECT_THROW(file.LoadFromStream(in), EReadError) << cut;
            continue;
        }
        // A cut inside the records loads; replaying the cut page fails cleanly or draws.
        file.LoadFromStream(in);
        HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
        try {
            file.PlayPage(dc, 1);
        } catch (const EReadError&) {
            // Failing cleanly is one of the two sound outcomes.
        }
        DeleteDC(dc);
    }
}

// A record stream that reports positions past 2 GiB, to reach the page index's limit
// without writing that much.
class TFarStream : public TKemStream {
public:
    // Positions are shifted by Far both ways: an absolute seek is moved back into the real stream
    // and every reported position moved forward, so relative seeks need no change.
    qint64 Seek(qint64 offset, TSeekOrigin origin) override
    {
        if (origin == soBeginning)
            offset -= Far;
        return TKemStream::Seek(offset, origin) + Far;
    }
    // INT32_MAX - 4, so any position past 4 real bytes is reported beyond 2147483647.
    static constexpr qint64 Far = qint64(INT32_MAX) - 4;
};

class TFarKemFile : public TKemKemFile {
public:
    // Replaces the protected record stream with a far one holding the same bytes, so recording
    // goes on with shifted positions.
    void MoveFar()
    {
        auto far = std::make_unique<TFarStream>();
        far->CopyFrom(*FStream, 0);
        FStream = std::move(far);
    }
};

TEST(KemKemFile, PagesPastTheIndexOffsetsRaise)
{
    TFarKemFile file;
    file.BeginDoc();
    // After BeginDoc the stream already holds the setup record and type 5, so the next page start
    // is reported past INT32_MAX.
    file.MoveFar();
    EXPECT_EQ(file.PageCount(), 1);
    try {
        file.NewPage();
        ADD_FAILURE() << "a page starting past 2 GiB was indexed";
    } catch (const EWriteError& e) {
        EXPECT_EQ(
            e.Message(), QStringLiteral("The page file's records pass 2147483647 bytes; no page can start there"));
    }
    // The failed NewPage adds no page.
    EXPECT_EQ(file.PageCount(), 1);
}

TEST(KemFiler, OwnsOneContainer)
{
    TKemKemFile source;
    source.BeginDoc();
    source.EndDoc();
    const QByteArray bytes = Saved(source);
    TBytesStream in(QByteArray("junk") + bytes);
    in.SetPosition(4);
    TKemFiler filer;
    TBytesStream plain(bytes);
    plain.SetPosition(0);
    filer.LoadFromStream(plain);
    TKemFile* first = filer.KemFile();
    ASSERT_NE(first, nullptr);
    // Passing the held container back keeps it alive and in place.
    filer.SetKemFile(first); // same one stays alive
    EXPECT_EQ(filer.KemFile(), first);
    TBytesStream second(bytes);
    // A second load replaces the container with a new one.
    filer.LoadFromStream(second);
    EXPECT_NE(filer.KemFile(), nullptr);
    TKemFiler empty;
    TKemDeviceContext sink;
    // A filer with no container must neither draw nor throw, and saving it must not throw either.
    empty.SendPage(&sink, 1);
    empty.SaveToFile(QStringLiteral("/nonexistent/x.kem"));
    TKemFile* held = filer.KemFile();
    // The container is detached from the filer before it is deleted below.
    filer.SetKemFile(nullptr);
    delete held;
}

TEST(KemExportFilterRegistry, ListLivesWhileFiltersAreActive)
{
    // Draws nothing; counts the calls it receives and keeps the Textout strings.
    class TNullFilter : public TKemExportFilter {
    public:
        using TKemExportFilter::TKemExportFilter;
        void GenerateToFile(TStream&, const QString&, int) override {}
        void GenerateToStream(TStream&, TStream&) override {}
        void BeginDoc() override {}
        void EndDoc() override {}
        void BeginPage() override {}
        void EndPage() override {}
        void SetFont(TFont*) override {}
        void SetLogFont(TFont*, const TKemLogFont&) override { ++Calls; }
        void SetPen(TPen*) override { ++Calls; }
        void SetBrush(TBrush*) override { ++Calls; }
        void SetTextAlign(std::uint16_t) override { ++Calls; }
        void Textout(int, int, const QString& t) override
        {
            ++Calls;
            Texts << t;
        }
        void MoveTo(int, int) override { ++Calls; }
        void LineTo(int, int) override { ++Calls; }
        void PTextout(int, int, const QChar*, int) override { ++Calls; }
        void ExtTextout(int, int, std::uint16_t, const TRect&, const QChar*, std::uint16_t) override { ++Calls; }
        void TextRect(const TRect&, int, int, const QString&) override { ++Calls; }
        void FillRect(const TRect&) override { ++Calls; }
        void Rectangle(int, int, int, int) override { ++Calls; }
        void RoundRect(int, int, int, int, int, int) override { ++Calls; }
        void Ellipse(int, int, int, int) override { ++Calls; }
        void Draw(int, int, TGraphic*) override {}
        void StretchDraw(const TRect&, TGraphic*) override { ++Calls; }
        void DrawBitmap(int, int, TStream&) override { ++Calls; }
        void StretchDrawBitmap(const TRect&, TStream&) override { ++Calls; }
        void ShadeRect(const TRect&, TKemShadePercent) override { ++Calls; }
        void SetBkColor(std::int32_t) override { ++Calls; }
        void TextJustify(const TRect&, int, int, const QString&, bool, const TRect&) override { ++Calls; }
        void RtfDraw(const TRect&, TStream&, int, int, bool) override { ++Calls; }
        void DrawCheckBox(const TRect&, TKemCheckStyle, std::int32_t, int) override { ++Calls; }
        void DrawShapeType(TKemDrawType, int, int, int, int, int, int, int, int) override { ++Calls; }
        void PolyDrawType(TKemPolyType, const TPoint*, int) override { ++Calls; }
        void Print3of9Barcode(int, int, int, int, int, int, bool, bool, const QString&) override { ++Calls; }
        void Print2of5Barcode(int, int, int, int, int, int, bool, bool, const QString&) override { ++Calls; }
        int Calls = 0;
        QStringList Texts;
    };
    // Constructed with no owner.
    auto* a = new TNullFilter(nullptr);
    auto* b = new TNullFilter(nullptr);
    ASSERT_NE(ExportFiltersList, nullptr);
    // Activation adds a to ExportFiltersList and deactivation takes it out again, as the counts 2
    // and 1 show.
    a->SetActive(true);
    EXPECT_EQ(ExportFiltersList->Count(), 2);
    a->SetActive(false);
    EXPECT_EQ(ExportFiltersList->Count(), 1);
    a->SetActive(true);

    TKemKemFile file;
    file.BeginDoc();
    file.Textout(1, 2, QStringLiteral("x"));
    file.EndDoc();
    HDC dc = GdiCreateRecordingDC(TGdiDeviceInfo{});
    // With exporting on, a non-graphic filter receives the replayed Textout.
    file.SetExporting(true);
    file.SetExportFilter(a);
    file.PlayPage(dc, 1);
    EXPECT_EQ(a->Texts, QStringList{QStringLiteral("x")});
    // Marked as a graphic export, b gets none of the replayed calls, while the device still draws
    // the text.
    b->SetIsGraphicExport(true);
    file.SetExportFilter(b);
    GdiClearRecordedCalls(dc);
    file.PlayPage(dc, 1);
    EXPECT_EQ(b->Calls, 0);
    EXPECT_TRUE(GdiRecordedCalls(dc).join(u' ').contains(QStringLiteral("TextOutW")));
    DeleteDC(dc);

    delete a;
    delete b;
    // Deleting the last filters frees the shared list and resets it to null.
    EXPECT_EQ(ExportFiltersList, nullptr);
}

} // namespace

// Shading, check boxes and arc shapes replay through the drawing routines, scaled to the device.
TEST(KemKemFile, ReplayDrawsShadesCheckBoxesAndShapes)
{
    // The device has 192 pixels per inch against a 96 recording, so every coordinate and the check
    // box's line width double.
    TGdiDeviceInfo info;
    info.PixelsPerInchX = info.PixelsPerInchY = 192;
    info.Technology = DT_RASPRINTER;

    TKemKemFile file;
    file.SetPixelsPerInchX(96);
    file.SetPixelsPerInchY(96);
    file.BeginDoc();
    file.ShadeRect(TRect{10, 10, 50, 30}, spMedium);
    file.DrawCheckBox(TRect{0, 0, 20, 20}, kcsCheck, 0x0000FF, 2);
    file.DrawShapeType(dtPie, 0, 0, 40, 40, 40, 20, 20, 0);
    file.EndDoc();

    TBytesStream saved(Saved(file));
    TKemFiler filer;
    filer.LoadFromStream(saved);
    HDC replay = GdiCreateRecordingDC(info);
    TKemDeviceContext sink;
    sink.SetDC(replay);
    filer.SendPage(&sink, 1);

    HDC direct = GdiCreateRecordingDC(info);
    // The expected calls come from the drawing routines themselves, given doubled coordinates.
    KemShadeRect(direct, TRect{20, 20, 100, 60}, spMedium);
    KemDrawCheckBox(direct, TRect{0, 0, 40, 40}, kcsCheck, static_cast<TColor>(0x0000FF), 4);
    KemDrawShapeType(direct, dtPie, 0, 0, 80, 80, 80, 40, 40, 0);
    const QStringList expected = GdiRecordedCalls(direct);
    const QString replayed = GdiRecordedCalls(replay).join(u'\n');
    // Each direct call must appear in the replay log; the replay may hold more calls, such as
    // object selections.
    for (const QString& call : expected)
        EXPECT_TRUE(replayed.contains(call)) << call.toStdString();
    // Checks that the pie is really drawn, not missing from both logs alike.
    EXPECT_TRUE(replayed.contains(QStringLiteral("Pie(")));
    DeleteDC(replay);
    DeleteDC(direct);
}
