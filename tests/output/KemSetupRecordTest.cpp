/*
 * Checks how TKemPrinterSetup writes and reads its tagged record 101, and how it converts the
 * fixed-size file printer record. Also covers how its setters, flags, comparisons and Assign
 * behave. Helpers write a setup into a TBytesStream, read the record back after checking its type,
 * and list the flags one per setting. Record items carry a 16-bit tag and a value; lengths go as
 * 32-bit tenths of a millimetre, and the form name as a count of UTF-16 code units. Setters flag a
 * setting only when its value changes, and malformed records raise EReadError or read as no setup.
 */
#include "output/KemSetup.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

QByteArray Record101(const TKemPrinterSetup& setup)
{
    TBytesStream stream;
    setup.WriteToStream(stream);
    // The writer must leave the stream at its end, so nothing follows the record.
    EXPECT_EQ(stream.Position(), stream.Size());
    return stream.Bytes();
}

// Reads a record 101 (its type included) into a fresh setup.
bool ReadRecord(const QByteArray& bytes, TKemPrinterSetup& setup, qint64* endPosition = nullptr)
{
    TBytesStream stream(bytes);
    // The type is consumed here, so ReadFromStream starts at the item length.
    EXPECT_EQ(stream.ReadData<uint16_t>(), KemPrinterSetupRecord);
    const bool result = setup.ReadFromStream(stream);
    if (endPosition)
        *endPosition = stream.Position();
    return result;
}

// One entry per TKemPrintSettings value in order, so the flags of two setups compare as plain
// vectors.
std::vector<bool> Flags(const TKemPrinterSetup& setup)
{
    std::vector<bool> flags;
    for (int i = 0; i < KemPrintSettingCount; ++i)
        flags.push_back(setup.IsSet(TKemPrintSettings(i)));
    return flags;
}

} // namespace

TEST(KemSetupRecord, WritesTheItemsByteForByte)
{
    struct Case {
        const char* Name;
        std::function<void(TKemPrinterSetup&)> Change;
        const char* Bytes;
    };
    // Type 101, the length of the items, then tag and value per item.
    const Case cases[] = {
        {"fresh", [](TKemPrinterSetup&) {},
            "6500"
            "10000000"
            "00000100"
            "01000100"
            "06000100"
            "09000100"},
        {"landscape legal from the lower bin, duplex",
            [](TKemPrinterSetup& s) {
                s.SetOrientation(2);
                s.SetPaperSize(5);
                s.SetSource(2);
                s.SetDuplex(3);
            },
            "6500"
            "10000000"
            "00000200"
            "01000500"
            "06000200"
            "09000300"},
        {"length 8.47 in and width 8.5 in",
            [](TKemPrinterSetup& s) {
                // 8.47 in × 254 = 2151.38, written as 2151 tenths of a millimetre.
                s.SetLength(8.47);
                s.SetWidth(8.4);
                // Only the last width, 8.5 in, is written; the earlier 8.4 leaves no trace.
                s.SetWidth(8.5);
            },
            "6500"
            "1c000000"
            "00000100"
            "01000100"
            "020067080000"
            "03006f080000"
            "06000100"
            "09000100"},
        {"scale, copies, quality, colour, resolution, TrueType",
            [](TKemPrinterSetup& s) {
                s.SetScale(75);
                s.SetCopies(3);
                // A negative quality code goes out as a signed 16-bit value.
                s.SetPrintQuality(-3);
                s.SetColor(1);
                s.SetYResolution(600);
                s.SetTTOption(3);
            },
            "6500"
            "28000000"
            "00000100"
            "01000100"
            "04004b00"
            "05000300"
            "06000100"
            "0700fdff"
            "08000100"
            "09000100"
            "0a005802"
            "0b000300"},
        {"uncollated copies and a form name",
            [](TKemPrinterSetup& s) {
                s.SetCollatedCopies(false);
                // The form name is written as its character count, followed by each character's
                // UTF-16 code unit.
                s.SetFormName(QStringLiteral("Abc"));
            },
            "6500"
            "1d000000"
            "00000100"
            "01000100"
            "06000100"
            "09000100"
            "0c0000"
            "0d000300410062006300"},
    };
    for (const Case& c : cases) {
        TKemPrinterSetup setup;
        c.Change(setup);
        // Comparing hex on both sides makes a mismatch print readable bytes.
        EXPECT_EQ(Record101(setup).toHex(), Hex(c.Bytes).toHex()) << c.Name;
    }
}

TEST(KemSetupRecord, ReadsBackWhatWasWritten)
{
    struct Case {
        const char* Name;
        std::function<void(TKemPrinterSetup&)> Change;
    };
    const Case cases[] = {
        {"fresh", [](TKemPrinterSetup&) {}},
        {"everything",
            [](TKemPrinterSetup& s) {
                s.SetOrientation(2);
                s.SetPaperSize(9);
                // 297 mm and 210 mm are given in inches, so they travel as 2970 and 2100 tenths.
                s.SetLength(297 / 25.4);
                s.SetWidth(210 / 25.4);
                s.SetScale(90);
                s.SetCopies(4);
                s.SetSource(15);
                s.SetPrintQuality(-1);
                s.SetColor(1);
                s.SetDuplex(2);
                s.SetYResolution(1200);
                s.SetTTOption(4);
                s.SetCollatedCopies(false);
                s.SetFormName(QStringLiteral("A4"));
            }},
        {"negative print quality", [](TKemPrinterSetup& s) { s.SetPrintQuality(-2); }},
    };
    for (const Case& c : cases) {
        TKemPrinterSetup written;
        c.Change(written);
        TKemPrinterSetup read;
        ASSERT_TRUE(ReadRecord(Record101(written), read)) << c.Name;
        EXPECT_EQ(read.Orientation(), written.Orientation()) << c.Name;
        EXPECT_EQ(read.PaperSize(), written.PaperSize()) << c.Name;
        // Lengths travel as whole tenths of a millimetre, so a value read back may differ by up to
        // half a tenth, 0.5 / 254 in.
        EXPECT_NEAR(read.Length(), written.Length(), 0.5 / 254) << c.Name;
        EXPECT_NEAR(read.Width(), written.Width(), 0.5 / 254) << c.Name;
        EXPECT_EQ(read.PrintQuality(), written.PrintQuality()) << c.Name;
        EXPECT_EQ(read.CollatedCopies(), written.CollatedCopies()) << c.Name;
        EXPECT_EQ(read.FormName(), written.FormName()) << c.Name;
        // Writing the read setup again must give the same bytes.
        EXPECT_EQ(Record101(read), Record101(written)) << c.Name;
    }
}

// The sheet a record states is flagged whatever the value held; the other items only
// when they change it, but for the last two tags.
TEST(KemSetupRecord, ReadingFlagsTheSheetChangedValuesAndTheLastTwoTags)
{
    TKemPrinterSetup fresh;
    TKemPrinterSetup read;
    ASSERT_TRUE(ReadRecord(Record101(fresh), read));
    // Reading a fresh record flags orientation and paper size only.
    std::vector<bool> sheet(KemPrintSettingCount, false);
    sheet[kpsOrientation] = true;
    sheet[kpsPaperSize] = true;
    EXPECT_EQ(Flags(read), sheet);
    EXPECT_EQ(Record101(read), Record101(fresh)) << "read and written again, the record is the same";

    TKemPrinterSetup written;
    written.SetOrientation(2);
    written.SetCopies(1); // equal to the default: not flagged, not written
    written.SetScale(80);
    written.SetScale(100); // back to the default but flagged: written, equal on reading
    written.SetCollatedCopies(false);
    // Collation is back at its default but flagged, so it is written, and reading flags it as one
    // of the last two tags.
    written.SetCollatedCopies(true);
    written.SetFormName(QStringLiteral("x"));
    // Likewise for the emptied form name, the other of the last two tags.
    written.SetFormName(QString());
    TKemPrinterSetup again;
    ASSERT_TRUE(ReadRecord(Record101(written), again));
    std::vector<bool> expected = sheet;
    expected[kpsCollate] = true;
    expected[kpsFormName] = true;
    EXPECT_EQ(Flags(again), expected);
}

// A record gives its paper's size: its own items 2 and 3 when it has them, else the
// standard size of its paper code in its orientation; a code without one keeps the
// size held.
TEST(KemSetupRecord, ThePaperCodeGivesTheSizeTheRecordLeavesOut)
{
    struct Case {
        int Orientation;
        int Paper;
        double Width; // given when not 0
        double Length;
        double ExpectedWidth;
        double ExpectedLength;
    };
    const double a4w = 210 / 25.4;
    const double a4l = 297 / 25.4;
    const Case cases[] = {
        {1, 9, 0, 0, a4w, a4l}, {2, 9, 0, 0, a4l, a4w}, {1, 1, 0, 0, 8.5, 11}, {1, 5, 0, 0, 8.5, 14},
        {1, 256, 0, 0, 5, 7},                       // user-defined without a size: the held one
        {1, 256, 4, 6, 4, 6}, {1, 9, 8, 10, 8, 10}, // a stated size wins
    };
    for (const Case& c : cases) {
        TKemPrinterSetup written;
        written.SetOrientation(c.Orientation);
        written.SetPaperSize(c.Paper);
        if (c.Width > 0) {
            written.SetWidth(c.Width);
            written.SetLength(c.Length);
        }
        TKemPrinterSetup read;
        // Holds 5 by 7 in, unflagged after ClearSettings: the size a paper code without a standard
        // size leaves in place.
        read.SetWidth(5);
        read.SetLength(7);
        read.ClearSettings();
        ASSERT_TRUE(ReadRecord(Record101(written), read));
        EXPECT_NEAR(read.Width(), c.ExpectedWidth, 1e-9) << c.Paper << ' ' << c.Orientation;
        EXPECT_NEAR(read.Length(), c.ExpectedLength, 1e-9) << c.Paper << ' ' << c.Orientation;
        // The width is flagged only when the record states it.
        EXPECT_EQ(read.IsSet(kpsPaperWidth), c.Width > 0) << c.Paper;
    }
}

TEST(KemSetupRecord, LengthsInTenthsOfAMillimetre)
{
    struct Case {
        double Inches;
        int32_t Written;
        double ReadBack;
    };
    // 8.5 × 254 = 2159 is exact; 8.47 × 254 = 2151.38 becomes 2151, so it reads back as 2151 / 254
    // in rather than 8.47.
    const Case cases[] = {{8.5, 2159, 8.5}, {8.47, 2151, 2151 / 254.0}, {11.69, 2969, 2969 / 254.0}};
    for (const Case& c : cases) {
        TKemPrinterSetup setup;
        setup.SetLength(c.Inches);
        TBytesStream stream(Record101(setup));
        // Skips the type (2 bytes), the item length (4) and the 8 bytes of items ahead of the
        // length's tag.
        stream.SetPosition(2 + 4 + 8);
        EXPECT_EQ(stream.ReadData<int16_t>(), kpsPaperLength);
        EXPECT_EQ(stream.ReadData<int32_t>(), c.Written);
        TKemPrinterSetup read;
        // ReadRecord builds a new stream from the bytes, so the position moved above does not
        // matter.
        ASSERT_TRUE(ReadRecord(stream.Bytes(), read));
        EXPECT_DOUBLE_EQ(read.Length(), c.ReadBack);
    }
}

TEST(KemSetupRecord, EmptyLyingAndUnknownRecords)
{
    struct Case {
        const char* Name;
        const char* Bytes;
        bool Raises;
        bool Result;
    };
    const Case cases[] = {
        {"length 0 reads as no setup",
            "6500"
            "00000000"
            "00000200",
            false, false},
        {"negative length reads as no setup",
            "6500"
            "fbffffff",
            false, false},
        {"value beyond the length",
            "6500"
            "06000000"
            "00000200"
            "020067080000",
            true, false},
        {"tag cut by the length",
            "6500"
            "05000000"
            "00000200"
            "01000900",
            true, false},
        {"form name count beyond the record",
            "6500"
            "06000000"
            "0d00e8034100",
            true, false},
        {"negative form name count",
            "6500"
            "04000000"
            "0d00ffff",
            true, false},
        {"length beyond the stream",
            "6500"
            "40000000"
            "00000200",
            true, false},
        {"unknown tag ends the record",
            "6500"
            "0c000000"
            "00000200"
            "63000000"
            "01000900",
            false, true},
    };
    for (const Case& c : cases) {
        TKemPrinterSetup setup;
        if (c.Raises) {
            // Every malformed case must raise EReadError rather than return false.
            EXPECT_THROW(ReadRecord(Hex(c.Bytes), setup), EReadError) << c.Name;
            continue;
        }
        qint64 end = 0;
        EXPECT_EQ(ReadRecord(Hex(c.Bytes), setup, &end), c.Result) << c.Name;
        if (c.Result) {
            // An unknown tag stops parsing the items, yet the reader still skips to the end that
            // the length gives.
            EXPECT_EQ(end, Hex(c.Bytes).size()) << c.Name << ": the stream stands behind the record";
            EXPECT_EQ(setup.Orientation(), 2) << c.Name;
            EXPECT_EQ(setup.PaperSize(), 1) << c.Name << ": items after the unknown tag are not read";
        } else {
            // 6 is the 2-byte type plus the 4-byte length; none of the items are taken.
            EXPECT_EQ(end, 6) << c.Name;
            // Orientation keeps its default of 1.
            EXPECT_EQ(setup.Orientation(), 1) << c.Name;
        }
    }
}

TEST(KemSetupRecord, FormNamesAreHeldUpTo255Characters)
{
    // 300 characters, more than the 255 a setup holds.
    const QString longName(300, u'F');
    QByteArray bytes = Hex("6500");
    TBytesStream stream(bytes);
    stream.SetPosition(2);
    // The item length is a 2-byte tag, a 2-byte count and 300 two-byte UTF-16 code units: 4 + 600.
    stream.WriteData(int32_t(4 + 600));
    stream.WriteData(int16_t(kpsFormName));
    stream.WriteData(int16_t(300));
    for (QChar ch : longName)
        stream.WriteData(uint16_t(ch.unicode()));
    TKemPrinterSetup read;
    qint64 end = 0;
    ASSERT_TRUE(ReadRecord(stream.Bytes(), read, &end));
    EXPECT_EQ(read.FormName(), QString(255, u'F'));
    // All 300 characters are consumed, so the stream stands at its end even though only 255 were
    // kept.
    EXPECT_EQ(end, stream.Size());

    TKemPrinterSetup written;
    // Setting the long name directly and writing it also reads back as 255 characters.
    written.SetFormName(longName);
    TKemPrinterSetup back;
    ASSERT_TRUE(ReadRecord(Record101(written), back));
    EXPECT_EQ(back.FormName(), QString(255, u'F'));
}

TEST(KemFilePrinterRecord, ThirtySevenAndThirtySixBytes)
{
    // Each field gets a distinct value, so a misplaced field shows up in the bytes.
    TKemFilePrinterInfo info;
    info.Orientation = 2;
    info.PaperSize = 9;
    info.Length = 11.0;
    info.Width = 8.5;
    info.Scale = 100;
    info.Copies = 2;
    info.Source = 7;
    info.PrintQuality = -4;
    info.Color = 2;
    info.Duplex = 1;
    info.YResolution = 600;
    info.TTOption = 2;
    info.CollatedCopies = 0;
    // 37 bytes in all; the last one is CollatedCopies, the byte that the old 36-byte form leaves
    // out.
    const QByteArray expected = Hex("0200"
                                    "0900"
                                    "0000000000002640"
                                    "0000000000002140"
                                    "6400"
                                    "0200"
                                    "0700"
                                    "fcff"
                                    "0200"
                                    "0100"
                                    "5802"
                                    "0200"
                                    "00");

    TBytesStream full;
    KemWriteFilePrinterInfo(full, info);
    EXPECT_EQ(full.Bytes().toHex(), expected.toHex());
    TBytesStream old;
    KemWriteFilePrinterInfo(old, info, KemOldFilePrinterInfoSize);
    EXPECT_EQ(old.Bytes(), expected.left(36));

    TKemFilePrinterInfo back;
    full.SetPosition(0);
    KemReadFilePrinterInfo(full, back);
    // memcmp compares every byte of the struct, padding included if any, so the round trip must
    // restore it whole.
    EXPECT_EQ(std::memcmp(&back, &info, sizeof info), 0);
    old.SetPosition(0);
    KemReadFilePrinterInfo(old, back, KemOldFilePrinterInfoSize);
    // The old form has no collation byte, so reading it sets CollatedCopies to 1.
    EXPECT_EQ(back.CollatedCopies, 1);
    EXPECT_EQ(old.Position(), 36);

    TBytesStream shortRecord(expected.left(20));
    // 20 bytes are too few for the full record.
    EXPECT_THROW(KemReadFilePrinterInfo(shortRecord, back), EReadError);
    EXPECT_THROW(KemReadFilePrinterInfo(full, back, 38), EInvalidArgument);
}

TEST(KemFilePrinterRecord, SetupTakesAndGivesTheRecord)
{
    TBytesStream stream(Hex("0100"
                            "0500"
                            "0000000000002c40"
                            "0000000000002140"
                            "6400"
                            "0100"
                            "0100"
                            "fcff"
                            "0100"
                            "0200"
                            "2c01"
                            "0100"
                            "01"));
    TKemFilePrinterInfo info;
    KemReadFilePrinterInfo(stream, info);
    TKemPrinterSetup setup;
    // Taking the file record flags every setting, including those equal to the defaults.
    setup.SetPrintInfo(info);
    EXPECT_EQ(setup.PrintQuality(), -4);
    EXPECT_EQ(setup.PaperSize(), 5);
    EXPECT_DOUBLE_EQ(setup.Length(), 14.0);
    EXPECT_EQ(setup.Color(), 1);
    EXPECT_EQ(setup.Duplex(), 2);
    EXPECT_EQ(setup.YResolution(), 300);
    EXPECT_TRUE(setup.CollatedCopies());
    EXPECT_EQ(Flags(setup), std::vector<bool>(KemPrintSettingCount, true));

    TKemFilePrinterInfo out;
    setup.GetPrintInfo(out);
    // GetPrintInfo must give back exactly the record that was read.
    EXPECT_EQ(std::memcmp(&out, &info, sizeof info), 0);

    // 65537 is past the 16-bit range of the record's copies field.
    setup.SetCopies(65537);
    EXPECT_THROW(setup.GetPrintInfo(out), EWriteError) << "a value is never cut to 16 bits";
}

TEST(KemPrinterSetup, SettersFlagOnlyChangesAndComparisonsPickTheirValues)
{
    TKemPrinterSetup setup;
    // Each of these calls sets a value equal to the default, so no flag is raised.
    setup.SetOrientation(1);
    setup.SetLength(11.0);
    setup.SetFormName(QString());
    EXPECT_EQ(Flags(setup), std::vector<bool>(KemPrintSettingCount, false));
    setup.SetFormName(QStringLiteral("a"));
    setup.SetFormName(QStringLiteral("A"));
    EXPECT_TRUE(setup.IsSet(kpsFormName));
    // ClearSettings drops the flags but keeps the values.
    setup.ClearSettings();
    EXPECT_EQ(Flags(setup), std::vector<bool>(KemPrintSettingCount, false));
    EXPECT_EQ(setup.FormName(), QStringLiteral("A"));

    struct Case {
        const char* Name;
        std::function<void(TKemPrinterSetup&)> Change;
        // Whether IsRunningEqual still holds after the change: scale, quality, colour, resolution
        // and TrueType do not count in it.
        bool Running;
    };
    const Case cases[] = {
        {"scale", [](TKemPrinterSetup& s) { s.SetScale(50); }, true},
        {"quality", [](TKemPrinterSetup& s) { s.SetPrintQuality(-1); }, true},
        {"colour", [](TKemPrinterSetup& s) { s.SetColor(1); }, true},
        {"resolution", [](TKemPrinterSetup& s) { s.SetYResolution(300); }, true},
        {"TrueType", [](TKemPrinterSetup& s) { s.SetTTOption(1); }, true},
        {"orientation", [](TKemPrinterSetup& s) { s.SetOrientation(2); }, false},
        {"paper", [](TKemPrinterSetup& s) { s.SetPaperSize(9); }, false},
        {"length", [](TKemPrinterSetup& s) { s.SetLength(12); }, false},
        {"width", [](TKemPrinterSetup& s) { s.SetWidth(8); }, false},
        {"copies", [](TKemPrinterSetup& s) { s.SetCopies(2); }, false},
        {"source", [](TKemPrinterSetup& s) { s.SetSource(4); }, false},
        {"duplex", [](TKemPrinterSetup& s) { s.SetDuplex(2); }, false},
        {"collation", [](TKemPrinterSetup& s) { s.SetCollatedCopies(false); }, false},
        {"form name", [](TKemPrinterSetup& s) { s.SetFormName(QStringLiteral("B")); }, false},
    };
    for (const Case& c : cases) {
        TKemPrinterSetup a, b;
        c.Change(b);
        EXPECT_FALSE(a.IsEqual(b)) << c.Name;
        EXPECT_EQ(a.IsRunningEqual(b), c.Running) << c.Name;
        b.ClearSettings();
        EXPECT_FALSE(a.IsEqual(b)) << c.Name << ": flags are not compared";
    }
}

TEST(KemPrinterSetup, AssignCopiesValuesAndFlagsButNotMargins)
{
    TKemPrinterSetup source;
    source.SetOrientation(2);
    source.SetFormName(QStringLiteral("Legal"));
    source.SetCollatedCopies(false);
    // Sets copies in the held printer settings only, to check that Assign carries them too.
    source.PrinterSettings().SetCopies(5);

    TKemPrinterSetup target;
    target.Assign(&source);
    EXPECT_TRUE(target.IsEqual(source));
    EXPECT_EQ(Flags(target), Flags(source));
    EXPECT_EQ(target.PrinterSettings().Copies(), 5);
    EXPECT_TRUE(target.PrinterSettings().IsSet(kpsCopies));
    // Margins are not copied; they stay 0, as in any setup never read from a printer.
    EXPECT_EQ(target.LeftPrintArea(), 0);

    TKemPrinterSettings notASetup;
    TKemPrinterSetup untouched;
    // An object that is not a setup, and null, both leave the target as it was.
    untouched.Assign(&notASetup);
    untouched.Assign(nullptr);
    EXPECT_TRUE(untouched.IsEqual(TKemPrinterSetup()));
}
