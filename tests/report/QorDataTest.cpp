/*
 * Tests the report value classes: string, integer, float, currency, date-time, boolean and the
 * four blob kinds. Table rows name a maker, an operation from Op and an expected Outcome, which is
 * either a value or the kind of error raised; Read and Write dispatch an Op to the matching getter
 * or setter. A getter must not change the stored value, a setter that raises must leave the value
 * as it was, and no setter may touch the null flag. A coverage test makes sure the tables pair
 * every class with every Op. Further tests cover streams, string lists, memo decoding, null
 * handling and copies between classes.
 */
#include "tests/report/ValueOutcome.h"

#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// Built with an explicit length of four, so the CR LF pair is kept byte for byte.
const QByteArray kMemoBytes("a\r\nb", 4);

// Getter ops come first and setter ops after them; opCount must stay last because the coverage
// test counts up to it.
enum Op {
    opAsString,
    opAsInteger,
    opAsFloat,
    opAsCurrency,
    opAsDateTime,
    opAsBoolean,
    opSetAsString,
    opSetAsInteger,
    opSetAsFloat,
    opSetAsCurrency,
    opSetAsDateTime,
    opSetAsBoolean,
    opSetAsStream,
    opSetAsStrings,
    opCount
};

// For a getter row, expected is what the getter returns; for a setter row, it is the stored value
// afterwards or the raise.
struct Case {
    const char* name;
    Maker make;
    Op op;
    Outcome expected;
    // The argument of a setter; unused by the getters.
    Outcome argument = 0;
};

// Meant only for the six getter ops; any other op falls into the default and reads AsBoolean.
Outcome Read(TQorData& v, Op op)
{
    switch (op) {
    case opAsString: return v.AsString();
    case opAsInteger: return v.AsInteger();
    case opAsFloat: return v.AsFloat();
    case opAsCurrency: return v.AsCurrency();
    case opAsDateTime: return v.AsDateTime();
    default: return v.AsBoolean();
    }
}

// The argument must hold the alternative its op unpacks, for example a double for opSetAsDateTime
// and a QByteArray for opSetAsStream.
void Write(TQorData& v, Op op, const Outcome& a)
{
    switch (op) {
    case opSetAsString: v.SetAsString(std::get<QString>(a)); break;
    case opSetAsInteger: v.SetAsInteger(std::get<int>(a)); break;
    case opSetAsFloat: v.SetAsFloat(std::get<double>(a)); break;
    case opSetAsCurrency: v.SetAsCurrency(std::get<Currency>(a)); break;
    case opSetAsDateTime: v.SetAsDateTime(std::get<double>(a)); break;
    case opSetAsBoolean: v.SetAsBoolean(std::get<bool>(a)); break;
    case opSetAsStream: {
        // Read from the start even though the source stands at its end.
        TBytesStream source(std::get<QByteArray>(a));
        source.SetPosition(source.Size());
        v.SetAsStream(&source);
        break;
    }
    // The default case serves opSetAsStrings; TStringList splits the argument text into lines
    // before the value receives them.
    default: {
        TStringList list;
        list.SetText(std::get<QString>(a));
        v.SetAsStrings(&list);
        break;
    }
    }
}

// Every class is filled with a value whose conversions are distinguishable.
const std::vector<Case>& Getters()
{
    // Notable rows: a string reads as an integer only when the whole text is an integer, so 3.5
    // and empty text raise, while a float read of letters or empty text gives 0. A currency read
    // gives 0 for every class but currency itself. Float and currency reads as integers truncate
    // toward zero, so 2.75 gives 2 and -2.75 gives -2, and 3e10 lies beyond Integer and raises.
    // The string-to-boolean rows agree with only the first character counting, as t or y in either
    // case, which is why " yes" is false.
    static const std::vector<Case> cases = {
        {"string digits", Str("42"), opAsString, QStringLiteral("42")},
        {"string digits", Str("42"), opAsInteger, 42},
        {"string digits", Str("42"), opAsFloat, 42.0},
        {"string digits", Str("42"), opAsCurrency, Cur(0)},
        {"string digits", Str("42"), opAsDateTime, Raises::Convert},
        {"string digits", Str("42"), opAsBoolean, false},
        {"string letters", Str("abc"), opAsInteger, Raises::Convert},
        {"string letters", Str("abc"), opAsFloat, 0.0},
        {"string empty", Str(""), opAsInteger, Raises::Convert},
        {"string empty", Str(""), opAsFloat, 0.0},
        {"string empty", Str(""), opAsDateTime, Raises::Convert},
        {"string decimal", Str("3.5"), opAsFloat, 3.5},
        {"string decimal", Str("3.5"), opAsInteger, Raises::Convert},
        {"string date", Str("1/2/2020"), opAsDateTime, 43832.0},
        {"string yes", Str("yes"), opAsBoolean, true},
        {"string Yes", Str("Yes"), opAsBoolean, true},
        {"string true", Str("true"), opAsBoolean, true},
        {"string Tom", Str("Tom"), opAsBoolean, true},
        {"string no", Str("no"), opAsBoolean, false},
        {"string 1", Str("1"), opAsBoolean, false},
        {"string empty", Str(""), opAsBoolean, false},
        {"string blank yes", Str(" yes"), opAsBoolean, false},

        {"integer 7", Int(7), opAsString, QStringLiteral("7")},
        {"integer -3", Int(-3), opAsString, QStringLiteral("-3")},
        {"integer 7", Int(7), opAsInteger, 7},
        {"integer 7", Int(7), opAsFloat, 7.0},
        {"integer 7", Int(7), opAsCurrency, Cur(0)},
        {"integer 7", Int(7), opAsDateTime, Raises::Abstract},
        {"integer 7", Int(7), opAsBoolean, true},
        {"integer 0", Int(0), opAsBoolean, false},

        {"date-time", Date(43831.75), opAsString, QStringLiteral("1/1/2020")},
        {"date-time 0", Date(0.0), opAsString, QString()},
        {"date-time null", With<TQorDateTime>([](TQorDateTime& v) {
             // A date that holds a value but is flagged null still reads as empty text.
             v.SetValueDateTime(43831.75);
             v.SetIsNull(true);
         }),
            opAsString, QString()},
        {"date-time", Date(43831.75), opAsInteger, Raises::Abstract},
        {"date-time", Date(43831.75), opAsFloat, 43831.75},
        {"date-time", Date(43831.75), opAsCurrency, Cur(0)},
        {"date-time", Date(43831.75), opAsDateTime, 43831.75},
        {"date-time", Date(43831.75), opAsBoolean, false},

        {"boolean true", Bool(true), opAsString, QStringLiteral("True")},
        {"boolean false", Bool(false), opAsString, QStringLiteral("False")},
        {"boolean true", Bool(true), opAsInteger, 1},
        {"boolean false", Bool(false), opAsInteger, 0},
        {"boolean true", Bool(true), opAsFloat, 1.0},
        {"boolean false", Bool(false), opAsFloat, 0.0},
        {"boolean true", Bool(true), opAsCurrency, Cur(0)},
        {"boolean true", Bool(true), opAsDateTime, Raises::Abstract},
        {"boolean true", Bool(true), opAsBoolean, true},
        {"boolean false", Bool(false), opAsBoolean, false},

        {"blob", BlobOf<TQorBlob>("xyz"), opAsString, Raises::BlobText},
        {"blob", BlobOf<TQorBlob>("xyz"), opAsInteger, Raises::Abstract},
        {"blob", BlobOf<TQorBlob>("xyz"), opAsFloat, 0.0},
        {"blob", BlobOf<TQorBlob>("xyz"), opAsCurrency, Cur(0)},
        {"blob", BlobOf<TQorBlob>("xyz"), opAsDateTime, Raises::Abstract},
        {"blob", BlobOf<TQorBlob>("xyz"), opAsBoolean, false},
        {"graphic", BlobOf<TQorGraphic>("xyz"), opAsString, Raises::BlobText},
        {"graphic", BlobOf<TQorGraphic>("xyz"), opAsInteger, Raises::Abstract},
        {"graphic", BlobOf<TQorGraphic>("xyz"), opAsFloat, 0.0},
        {"graphic", BlobOf<TQorGraphic>("xyz"), opAsCurrency, Cur(0)},
        {"graphic", BlobOf<TQorGraphic>("xyz"), opAsDateTime, Raises::Abstract},
        {"graphic", BlobOf<TQorGraphic>("xyz"), opAsBoolean, false},
        {"memo", BlobOf<TQorMemo>(kMemoBytes), opAsString, QStringLiteral("a\r\nb")},
        {"memo", BlobOf<TQorMemo>(kMemoBytes), opAsInteger, Raises::Abstract},
        {"memo", BlobOf<TQorMemo>(kMemoBytes), opAsFloat, 0.0},
        {"memo", BlobOf<TQorMemo>(kMemoBytes), opAsCurrency, Cur(0)},
        {"memo", BlobOf<TQorMemo>(kMemoBytes), opAsDateTime, Raises::Abstract},
        {"memo", BlobOf<TQorMemo>(QByteArray("1")), opAsBoolean, false},
        {"unknown", BlobOf<TQorUnknown>("xyz"), opAsString,
            QStringLiteral("Unknown type, check to see if field exists.")},
        {"unknown", BlobOf<TQorUnknown>("xyz"), opAsInteger, Raises::Abstract},
        {"unknown", BlobOf<TQorUnknown>("xyz"), opAsFloat, 0.0},
        {"unknown", BlobOf<TQorUnknown>("xyz"), opAsCurrency, Cur(0)},
        {"unknown", BlobOf<TQorUnknown>("xyz"), opAsDateTime, Raises::Abstract},
        {"unknown", BlobOf<TQorUnknown>("xyz"), opAsBoolean, false},

        {"float 2.75", Flt(2.75), opAsString, QStringLiteral("2.75")},
        {"float 2.75", Flt(2.75), opAsInteger, 2},
        {"float -2.75", Flt(-2.75), opAsInteger, -2},
        {"float beyond Integer", Flt(3e10), opAsInteger, Raises::InvalidOp},
        {"float 2.75", Flt(2.75), opAsFloat, 2.75},
        {"float 2.75", Flt(2.75), opAsCurrency, Cur(0)},
        {"float 2.75", Flt(2.75), opAsDateTime, Raises::Abstract},
        {"float 2.75", Flt(2.75), opAsBoolean, true},
        {"float 0", Flt(0.0), opAsBoolean, false},

        {"currency 1.5", Curr(15000), opAsString, QStringLiteral("1.5")},
        {"currency 1.5", Curr(15000), opAsInteger, 1},
        {"currency -2.5", Curr(-25000), opAsInteger, -2},
        {"currency 1.5", Curr(15000), opAsFloat, 1.5},
        {"currency 1.5", Curr(15000), opAsCurrency, Cur(15000)},
        {"currency largest", Curr(INT64_MAX), opAsCurrency, Cur(INT64_MAX)},
        {"currency 1.5", Curr(15000), opAsDateTime, Raises::Abstract},
        {"currency 1.5", Curr(15000), opAsBoolean, true},
        {"currency 0", Curr(0), opAsBoolean, false},
    };
    return cases;
}

// Each setter starts from a value that differs from what it stores, so that a failure
// can be seen to leave the value alone.
const std::vector<Case>& Setters()
{
    // Each setter stores the argument in its class's own form. An integer truncates 2.9 to 2 and
    // raises on 3e9. Currency keeps four decimals, so 1.23456 stores raw 12346, 0.12345 stores
    // 1234 and 0.12355 stores 1236. A boolean is set true from text only by "true" in any case, so
    // Yes gives false, while any nonzero number gives true. A memo stores its text as UTF-16 with
    // a mark, stores no bytes for empty text, and ends each stored line, the last included, with
    // CR LF.
    static const std::vector<Case> cases = {
        {"string", Str("old"), opSetAsString, QStringLiteral("new"), QStringLiteral("new")},
        {"string", Str("old"), opSetAsInteger, QStringLiteral("-12"), -12},
        {"string", Str("old"), opSetAsFloat, QStringLiteral("2.5"), 2.5},
        {"string", Str("old"), opSetAsFloat, QStringLiteral("1E20"), 1e20},
        {"string", Str("old"), opSetAsCurrency, Raises::Abstract, Cur(10000)},
        {"string", Str("old"), opSetAsDateTime, QStringLiteral("1/1/2020"), 43831.75},
        {"string", Str("old"), opSetAsBoolean, QStringLiteral("True"), true},
        {"string", Str("old"), opSetAsBoolean, QStringLiteral("False"), false},
        {"string", Str("old"), opSetAsStream, Raises::Abstract, QByteArray("x")},
        {"string", Str("old"), opSetAsStrings, Raises::Abstract, QStringLiteral("x")},

        {"integer", Int(99), opSetAsString, 12, QStringLiteral("12")},
        {"integer", Int(99), opSetAsString, Raises::Convert, QStringLiteral("x")},
        {"integer", Int(99), opSetAsString, Raises::Convert, QStringLiteral("2.5")},
        {"integer", Int(99), opSetAsInteger, 5, 5},
        {"integer", Int(99), opSetAsFloat, 2, 2.9},
        {"integer", Int(99), opSetAsFloat, -2, -2.9},
        {"integer", Int(99), opSetAsFloat, Raises::InvalidOp, 3e9},
        {"integer", Int(99), opSetAsCurrency, Raises::Abstract, Cur(10000)},
        {"integer", Int(99), opSetAsDateTime, Raises::Abstract, 1.0},
        {"integer", Int(99), opSetAsBoolean, 1, true},
        {"integer", Int(99), opSetAsBoolean, 0, false},
        {"integer", Int(99), opSetAsStream, Raises::Abstract, QByteArray("x")},
        {"integer", Int(99), opSetAsStrings, Raises::Abstract, QStringLiteral("x")},

        {"date-time", Date(9.0), opSetAsString, 43832.0, QStringLiteral("1/2/2020")},
        {"date-time", Date(9.0), opSetAsString, Raises::Convert, QStringLiteral("bad")},
        {"date-time", Date(9.0), opSetAsInteger, Raises::Abstract, 1},
        {"date-time", Date(9.0), opSetAsFloat, 1.25, 1.25},
        {"date-time", Date(9.0), opSetAsCurrency, Raises::Abstract, Cur(10000)},
        {"date-time", Date(9.0), opSetAsDateTime, 2.5, 2.5},
        {"date-time", Date(9.0), opSetAsBoolean, Raises::Abstract, true},
        {"date-time", Date(9.0), opSetAsStream, Raises::Abstract, QByteArray("x")},
        {"date-time", Date(9.0), opSetAsStrings, Raises::Abstract, QStringLiteral("x")},

        {"boolean", Bool(false), opSetAsString, true, QStringLiteral("TRUE")},
        {"boolean", Bool(true), opSetAsString, false, QStringLiteral("Yes")},
        {"boolean", Bool(true), opSetAsString, false, QString()},
        {"boolean", Bool(false), opSetAsInteger, true, 2},
        {"boolean", Bool(true), opSetAsInteger, false, 0},
        {"boolean", Bool(false), opSetAsFloat, true, 0.1},
        {"boolean", Bool(true), opSetAsFloat, false, 0.0},
        {"boolean", Bool(false), opSetAsCurrency, Raises::Abstract, Cur(10000)},
        {"boolean", Bool(false), opSetAsDateTime, Raises::Abstract, 1.0},
        {"boolean", Bool(false), opSetAsBoolean, true, true},
        {"boolean", Bool(false), opSetAsStream, Raises::Abstract, QByteArray("x")},
        {"boolean", Bool(false), opSetAsStrings, Raises::Abstract, QStringLiteral("x")},

        {"float", Flt(9.0), opSetAsString, 2.5, QStringLiteral("2.5")},
        {"float", Flt(9.0), opSetAsString, Raises::Convert, QStringLiteral("x")},
        {"float", Flt(9.0), opSetAsInteger, 3.0, 3},
        {"float", Flt(9.0), opSetAsFloat, 1.25, 1.25},
        {"float", Flt(9.0), opSetAsCurrency, Raises::Abstract, Cur(10000)},
        {"float", Flt(9.0), opSetAsDateTime, Raises::Abstract, 1.0},
        {"float", Flt(9.0), opSetAsBoolean, 1.0, true},
        {"float", Flt(9.0), opSetAsBoolean, 0.0, false},
        {"float", Flt(9.0), opSetAsStream, Raises::Abstract, QByteArray("x")},
        {"float", Flt(9.0), opSetAsStrings, Raises::Abstract, QStringLiteral("x")},

        {"currency", Curr(90000), opSetAsString, Cur(12346), QStringLiteral("1.23456")},
        {"currency", Curr(90000), opSetAsString, Raises::Convert, QStringLiteral("x")},
        {"currency", Curr(90000), opSetAsInteger, Cur(30000), 3},
        {"currency", Curr(90000), opSetAsFloat, Cur(1234), 0.12345},
        {"currency", Curr(90000), opSetAsFloat, Cur(1236), 0.12355},
        {"currency", Curr(90000), opSetAsFloat, Raises::Overflow, 1e300},
        {"currency", Curr(90000), opSetAsCurrency, Cur(-12345), Cur(-12345)},
        {"currency empty", With<TQorCurrency>([](TQorCurrency&) {}), opSetAsCurrency, Cur(INT64_MAX), Cur(INT64_MAX)},
        // The running sum would leave the range.
        {"currency", Curr(90000), opSetAsCurrency, Raises::Overflow, Cur(INT64_MAX)},
        {"currency", Curr(90000), opSetAsDateTime, Raises::Abstract, 1.0},
        {"currency", Curr(90000), opSetAsBoolean, Cur(10000), true},
        {"currency", Curr(90000), opSetAsStream, Raises::Abstract, QByteArray("x")},
        {"currency", Curr(90000), opSetAsStrings, Raises::Abstract, QStringLiteral("x")},

        {"memo", BlobOf<TQorMemo>("old"), opSetAsString, Utf16WithMark(QStringLiteral("ab")), QStringLiteral("ab")},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsString, QByteArray(), QString()},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsInteger, Raises::Abstract, 1},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsFloat, Raises::Abstract, 1.0},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsCurrency, Raises::Abstract, Cur(10000)},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsDateTime, Raises::Abstract, 1.0},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsBoolean, Raises::Abstract, true},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsStream, QByteArray("xyz"), QByteArray("xyz")},
        {"memo", BlobOf<TQorMemo>("old"), opSetAsStrings, QByteArray("a\r\nb\r\n"), QStringLiteral("a\nb")},
    };
    return cases;
}

// The three plain blob kinds share every setter.
std::vector<Case> BlobSetters()
{
    // Returned by value, unlike the other tables, so the matrix test can move its rows out.
    std::vector<Case> cases;
    // Blob, graphic and unknown store text as UTF-16 with a mark and store streamed bytes
    // unchanged, a zero byte and 0xFF included; every other setter raises abstract on them.
    const std::pair<const char*, Maker> kinds[] = {
        {"blob", BlobOf<TQorBlob>("old")},
        {"graphic", BlobOf<TQorGraphic>("old")},
        {"unknown", BlobOf<TQorUnknown>("old")},
    };
    for (const auto& [name, make] : kinds) {
        cases.push_back(
            {name, make, opSetAsString, Utf16WithMark(QStringLiteral("a\u00e9")), QStringLiteral("a\u00e9")});
        cases.push_back({name, make, opSetAsString, QByteArray(), QString()});
        cases.push_back({name, make, opSetAsInteger, Raises::Abstract, 1});
        cases.push_back({name, make, opSetAsFloat, Raises::Abstract, 1.0});
        cases.push_back({name, make, opSetAsCurrency, Raises::Abstract, Cur(10000)});
        cases.push_back({name, make, opSetAsDateTime, Raises::Abstract, 1.0});
        cases.push_back({name, make, opSetAsBoolean, Raises::Abstract, true});
        cases.push_back({name, make, opSetAsStream, QByteArray("\x00\x01\xFF", 3), QByteArray("\x00\x01\xFF", 3)});
        cases.push_back({name, make, opSetAsStrings, Raises::Abstract, QStringLiteral("x")});
    }
    return cases;
}

TEST(QorDataMatrix, GettersConvertOrRaiseByClass)
{
    for (const Case& c : Getters()) {
        auto v = c.make();
        // Stored reads the raw held value before and after each getter, so a getter that converts
        // by changing what is held is caught.
        const Outcome before = Stored(*v);
        const Outcome got = Capture([&] { return Read(*v, c.op); });
        EXPECT_EQ(got, c.expected) << c.name << " op " << c.op << ": got " << Describe(got) << ", want "
                                   << Describe(c.expected);
        EXPECT_EQ(Stored(*v), before) << c.name << " op " << c.op << " changed the value";
    }
}

TEST(QorDataMatrix, SettersStoreOrRaiseLeavingTheValue)
{
    std::vector<Case> cases = Setters();
    // Moving is possible because BlobSetters builds a fresh vector on each call.
    for (Case& c : BlobSetters())
        cases.push_back(std::move(c));
    for (const Case& c : cases) {
        auto v = c.make();
        const Outcome before = Stored(*v);
        // The lambda returns a dummy 0 only so that the capture yields an Outcome; only a raise
        // from the setter matters.
        const Outcome thrown = Capture([&] {
            Write(*v, c.op, c.argument);
            return Outcome(0);
        });
        // When the setter raised, the raise is the result compared; otherwise the stored value is.
        const Outcome got = std::holds_alternative<Raises>(thrown) ? thrown : Stored(*v);
        EXPECT_EQ(got, c.expected) << c.name << " op " << c.op << " with " << Describe(c.argument) << ": got "
                                   << Describe(got) << ", want " << Describe(c.expected);
        if (std::holds_alternative<Raises>(thrown)) {
            EXPECT_EQ(Stored(*v), before) << c.name << " op " << c.op << " changed the value before raising";
        }
        // Every maker builds a value that is not null, so this checks that no setter, whether it
        // raises or not, sets the null flag.
        EXPECT_FALSE(v->IsNull()) << c.name << " op " << c.op << " changed the null flag";
    }
}

TEST(QorDataMatrix, TablesCoverEveryClassAndOperation)
{
    std::map<QString, std::set<int>> seen;
    std::vector<Case> cases = Getters();
    for (const Case& c : Setters())
        cases.push_back(c);
    for (const Case& c : BlobSetters())
        cases.push_back(c);
    // Groups ops by the class name of each row's made value, so a maker that builds the wrong
    // class shows up as a gap.
    for (const Case& c : cases)
        seen[c.make()->ClassName()].insert(c.op);
    const char* const classes[] = {"TQorString", "TQorInteger", "TQorFloat", "TQorCurrency", "TQorDateTime",
        "TQorBoolean", "TQorBlob", "TQorMemo", "TQorGraphic", "TQorUnknown"};
    // Requires all ten listed classes to be paired with every op from 0 to opCount - 1.
    for (const char* name : classes)
        for (int op = 0; op < opCount; ++op) {
            EXPECT_TRUE(seen[QString::fromLatin1(name)].count(op)) << name << " lacks op " << op;
        }
}

TEST(QorData, EachClassCarriesItsTypeCode)
{
    const std::pair<Maker, TQorDataTypes> cases[] = {
        {Str(""), dtypeString},
        {Int(0), dtypeInteger},
        {Flt(0), dtypeFloat},
        {Curr(0), dtypeCurrency},
        {Date(0), dtypeDateTime},
        {Bool(false), dtypeBoolean},
        {BlobOf<TQorBlob>(""), dtypeBlob},
        {BlobOf<TQorMemo>(""), dtypeMemo},
        {BlobOf<TQorGraphic>(""), dtypeGraphic},
        {BlobOf<TQorUnknown>(""), dtypeUnknown},
    };
    // Every maker yields a value that is not null and carries the type code listed for its class.
    for (const auto& [make, type] : cases) {
        auto v = make();
        EXPECT_EQ(v->DataType(), type) << v->ClassName().toStdString();
        EXPECT_FALSE(v->IsNull());
    }
}

// Drops the first two bytes, the mark that Utf16WithMark puts in front, leaving the bare UTF-16
// units.
QByteArray Utf16(const QString& s) { return Utf16WithMark(s).mid(2); }

// Reads a stream whole from position 0; the check confirms that AsStream hands its stream out
// rewound.
QByteArray ReadAll(TStream* stream)
{
    EXPECT_EQ(stream->Position(), 0);
    QByteArray bytes(int(stream->Size()), '\0');
    stream->ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

// Copies a string list's items in order so they can be compared as one list.
QStringList Items(TStrings* list)
{
    QStringList items;
    for (int i = 0; i < list->Count(); ++i)
        items << list->Strings(i);
    return items;
}

TEST(QorDataStreams, PlainValuesStreamTheirTextWithoutMark)
{
    // Long text with two characters outside ASCII in the middle, checking that the stream is
    // written whole at two bytes per character.
    const QString longText = QString(150, u'x') + QStringLiteral("\u00e9\u20ac") + QString(150, u'y');
    // Plain values stream their AsString text as UTF-16 little-endian without a mark, so empty
    // text and the zero date give no bytes; 42 gives '4', 0, '2', 0.
    const std::pair<Maker, QByteArray> cases[] = {
        {Str("42"),
            QByteArray("4\0"
                       "2\0",
                4)},
        {Str(longText), Utf16(longText)},
        {Str(""), QByteArray()},
        {Str("a\r\nb"), Utf16(QStringLiteral("a\r\nb"))},
        {Int(-7),
            QByteArray("-\0"
                       "7\0",
                4)},
        {Bool(true), Utf16(QStringLiteral("True"))},
        {Flt(2.5), Utf16(QStringLiteral("2.5"))},
        {Curr(15000), Utf16(QStringLiteral("1.5"))},
        {Date(43831.75), Utf16(QStringLiteral("1/1/2020"))},
        {Date(0.0), QByteArray()},
    };
    for (const auto& [make, bytes] : cases) {
        auto v = make();
        EXPECT_EQ(ReadAll(v->AsStream()), bytes) << Describe(Stored(*v));
    }
    // 150 + 2 + 150 = 302 characters at two bytes each.
    EXPECT_EQ(Utf16(longText).size(), 2 * 302);
}

TEST(QorDataStreams, ReturnStreamIsOwnedAndRefilled)
{
    TQorString v;
    v.SetAsString(QStringLiteral("long text"));
    // AsStream hands out one stream owned by the value and refills it on each call, so the pointer
    // kept from the first call shows only the newer, shorter text, with nothing left over from the
    // longer one.
    TStream* first = v.AsStream();
    v.SetAsString(QStringLiteral("ab"));
    TStream* second = v.AsStream();
    EXPECT_EQ(first, second);
    EXPECT_EQ(ReadAll(second), Utf16(QStringLiteral("ab")));

    TQorString lines;
    lines.SetAsString(QStringLiteral("a\r\nb"));
    // A string's list holds its whole text as one item, line break included, unlike a memo, which
    // splits its text into lines.
    EXPECT_EQ(Items(lines.AsStrings()), QStringList{QStringLiteral("a\r\nb")});
    lines.SetAsString(QStringLiteral("c"));
    EXPECT_EQ(Items(lines.AsStrings()), QStringList{QStringLiteral("c")});
    TQorInteger number;
    number.SetAsInteger(12);
    // A number's list likewise holds its text form as a single item.
    EXPECT_EQ(Items(number.AsStrings()), QStringList{QStringLiteral("12")});
}

TEST(QorDataStreams, BlobKindsHandOutTheirOwnStreamAtTheStart)
{
    for (const Maker& make :
        {BlobOf<TQorBlob>("xyz"), BlobOf<TQorMemo>("xyz"), BlobOf<TQorGraphic>("xyz"), BlobOf<TQorUnknown>("xyz")}) {
        auto v = make();
        // Every blob kind derives from TQorBlob, so the cast reaches the stream each one stores.
        auto* blob = dynamic_cast<TQorBlob*>(v.get());
        TStream* stream = v->AsStream();
        // A blob kind returns the very stream it stores rather than a copy, rewound to 0 on each
        // call.
        EXPECT_EQ(stream, blob->ValueStream()) << v->ClassName().toStdString();
        EXPECT_EQ(ReadAll(stream), QByteArray("xyz")) << v->ClassName().toStdString();
        EXPECT_EQ(ReadAll(v->AsStream()), QByteArray("xyz")) << "position back at 0";
        // Handing the value its own stream keeps the bytes.
        v->SetAsStream(v->AsStream());
        EXPECT_EQ(Stored(*v), Outcome(QByteArray("xyz"))) << v->ClassName().toStdString();
    }
    TQorGraphic graphic;
    // Graphic and blob have no text, so asking for lines raises as AsString does; unknown gives
    // its fixed message as one line.
    EXPECT_EQ(Capture([&] { return Outcome(Items(graphic.AsStrings()).join(u'|')); }), Outcome(Raises::BlobText));
    TQorBlob blob;
    EXPECT_EQ(Capture([&] { return Outcome(Items(blob.AsStrings()).join(u'|')); }), Outcome(Raises::BlobText));
    TQorUnknown unknown;
    EXPECT_EQ(Items(unknown.AsStrings()), QStringList{QString::fromLatin1(SQorUnknownAsString)});
}

TEST(QorDataStreams, MemoDecodesLikeTheStringList)
{
    // Memo bytes are decoded by their mark: no mark means ANSI, FF FE means UTF-16 and EF BB BF
    // means UTF-8. Lines split at CR LF or LF, and a trailing break adds no empty line.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
        QStringList lines;
    } cases[] = {
        {"ANSI lines", QByteArray("a\r\nb"), QStringLiteral("a\r\nb"), {"a", "b"}},
        {"ANSI accents", QByteArray("\xE9\x80"), QStringLiteral("\u00e9\u20ac"), {QStringLiteral("\u00e9\u20ac")}},
        {"UTF-16 with mark", Utf16WithMark(QStringLiteral("a\nb\u0416")), QStringLiteral("a\nb\u0416"),
            {"a", QStringLiteral("b\u0416")}},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n"), QStringLiteral("\u00e9\r\n"),
            {QStringLiteral("\u00e9")}},
        {"empty", QByteArray(), QString(), {}},
    };
    for (const auto& c : cases) {
        auto v = BlobOf<TQorMemo>(c.bytes)();
        EXPECT_EQ(v->AsString(), c.text) << c.name;
        EXPECT_EQ(Items(v->AsStrings()), c.lines) << c.name;
        // Decoding works on a read, so the stored bytes stay exactly as given.
        EXPECT_EQ(Stored(*v), Outcome(c.bytes)) << c.name << ": reading changed the bytes";
    }
}

TEST(QorDataStreams, MemoTextRoundTrips)
{
    TQorMemo memo;
    memo.SetAsString(QStringLiteral("x\ny\u0416"));
    EXPECT_EQ(memo.AsString(), QStringLiteral("x\ny\u0416"));
    // The text is stored with a non-ANSI letter and reads back unchanged, and its LF break splits
    // the list into two lines.
    EXPECT_EQ(Items(memo.AsStrings()), (QStringList{"x", QStringLiteral("y\u0416")}));

    TStringList lines;
    lines.Add(QStringLiteral("one"));
    lines.Add(QStringLiteral("two"));
    memo.SetAsStrings(&lines);
    // The stored text ends each line with CR LF, the last line too.
    EXPECT_EQ(memo.AsString(), QStringLiteral("one\r\ntwo\r\n"));
    // The value's own list as the source.
    memo.SetAsStrings(memo.AsStrings());
    EXPECT_EQ(Items(memo.AsStrings()), (QStringList{"one", "two"}));

    // A line that ANSI cannot hold is saved in a form that keeps it.
    lines.Add(QStringLiteral("\u0416"));
    memo.SetAsStrings(&lines);
    // The non-ANSI line comes back intact together with the lines before it.
    EXPECT_EQ(memo.AsString(), QStringLiteral("one\r\ntwo\r\n\u0416\r\n"));
}

TEST(QorData, BaseGivesNeutralValuesOrRaisesAbstract)
{
    // The base class stores nothing: getters give 0.0, Cur(0) and false where a neutral answer
    // exists and raise abstract otherwise, and every setter raises abstract.
    TQorData base;
    EXPECT_EQ(base.DataType(), dtypeUnknown);
    const std::pair<Op, Outcome> reads[] = {
        {opAsString, Raises::Abstract},
        {opAsInteger, Raises::Abstract},
        {opAsFloat, 0.0},
        {opAsCurrency, Cur(0)},
        {opAsDateTime, Raises::Abstract},
        {opAsBoolean, false},
    };
    for (const auto& [op, expected] : reads)
        EXPECT_EQ(Capture([&] { return Read(base, op); }), expected) << "op " << op;
    const std::pair<Op, Outcome> writes[] = {
        {opSetAsString, QString()},
        {opSetAsInteger, 1},
        {opSetAsFloat, 1.0},
        {opSetAsCurrency, Cur(1)},
        {opSetAsDateTime, 1.0},
        {opSetAsBoolean, true},
        {opSetAsStream, QByteArray()},
        {opSetAsStrings, QString()},
    };
    for (const auto& [op, argument] : writes)
        EXPECT_EQ(Capture([&] {
            Write(base, op, argument);
            return Outcome(0);
        }),
            Outcome(Raises::Abstract))
            << "op " << op;
    // Even AsStream raises on the base, before any size can be read.
    EXPECT_EQ(Capture([&] { return Outcome(QString::number(base.AsStream()->Size())); }), Outcome(Raises::Abstract));
    TQorString other;
    // On the base, SetData and SetValue neither raise nor clear the null flag, even with a null
    // pointer; only Reset clears the flag.
    base.SetIsNull(true);
    base.SetData(&other);
    base.SetValue(nullptr);
    EXPECT_TRUE(base.IsNull());
    base.Reset();
    EXPECT_FALSE(base.IsNull());
}

// One maker per class, none of them null, in the same order as the empty values of the Reset test.
const Maker kEveryClass[] = {Str("s"), Int(3), Flt(1.5), Curr(15000), Date(2.0), Bool(true), BlobOf<TQorBlob>("b"),
    BlobOf<TQorMemo>("m"), BlobOf<TQorGraphic>("g"), BlobOf<TQorUnknown>("u")};

TEST(QorDataNull, ResetEmptiesTheValueAndClearsNull)
{
    // The empty value per class in kEveryClass order; all four blob kinds empty to no bytes.
    const Outcome empty[]
        = {QString(), 0, 0.0, Cur(0), 0.0, false, QByteArray(), QByteArray(), QByteArray(), QByteArray()};
    int i = 0;
    for (const Maker& make : kEveryClass) {
        auto v = make();
        v->SetIsNull(true);
        v->Reset();
        EXPECT_FALSE(v->IsNull()) << v->ClassName().toStdString();
        // i advances in step with kEveryClass, so the two arrays must keep the same order.
        EXPECT_EQ(Stored(*v), empty[i++]) << v->ClassName().toStdString();
    }
}

TEST(QorDataNull, SetDataCopiesNullAndSetValueLeavesIt)
{
    for (const Maker& make : kEveryClass) {
        for (const bool null : {true, false}) {
            auto source = make();
            source->SetIsNull(null);
            auto copy = make();
            copy->Reset();
            // The copy starts with the opposite flag, so a SetData that left the flag alone would
            // fail.
            copy->SetIsNull(!null);
            copy->SetData(source.get());
            EXPECT_EQ(copy->IsNull(), null) << copy->ClassName().toStdString();
            EXPECT_EQ(Stored(*copy), Stored(*source)) << copy->ClassName().toStdString();
        }
    }

    const QString s = QStringLiteral("text");
    const int i = -4;
    const TDateTime d = 3.5;
    const bool b = true;
    TBytesStream bytes(QByteArray("raw"));
    // The source stands at position 2, yet all three bytes are stored, so SetValue reads the
    // stream from its start.
    bytes.SetPosition(2);
    TStream* stream = &bytes;
    // SetValue takes an untyped pointer to the class's own storage type: a QString, an int, a
    // TDateTime or a bool, and for every blob kind a pointer to a TStream pointer.
    const std::tuple<Maker, const void*, Outcome> values[] = {
        {Str(""), &s, s},
        {Int(0), &i, i},
        {Date(0), &d, d},
        {Bool(false), &b, b},
        {BlobOf<TQorBlob>(""), &stream, QByteArray("raw")},
        {BlobOf<TQorMemo>(""), &stream, QByteArray("raw")},
        {BlobOf<TQorGraphic>(""), &stream, QByteArray("raw")},
        {BlobOf<TQorUnknown>(""), &stream, QByteArray("raw")},
    };
    for (const auto& [make, pointer, expected] : values) {
        for (const bool null : {true, false}) {
            auto v = make();
            v->SetIsNull(null);
            v->SetValue(pointer);
            // SetValue keeps the null flag as it was, unlike SetData, which copies the source's
            // flag.
            EXPECT_EQ(v->IsNull(), null) << v->ClassName().toStdString();
            EXPECT_EQ(Stored(*v), expected) << v->ClassName().toStdString();
        }
    }
}

TEST(QorDataNull, MissingOrMismatchedSourcesRaise)
{
    for (const Maker& make : kEveryClass) {
        auto v = make();
        const Outcome before = Stored(*v);
        EXPECT_EQ(Capture([&] {
            // A null source raises invalid-argument for every class and leaves the value as it
            // was.
            v->SetData(nullptr);
            return Outcome(0);
        }),
            Outcome(Raises::InvalidArgument))
            << v->ClassName().toStdString();
        EXPECT_EQ(Capture([&] {
            v->SetValue(nullptr);
            return Outcome(0);
        }),
            Outcome(Raises::InvalidArgument))
            << v->ClassName().toStdString();
        EXPECT_EQ(Stored(*v), before);
    }
    TQorBlob blob;
    TQorMemo memo;
    TQorString text;
    // A blob refuses a string source but accepts a memo, which derives from it, copying the memo's
    // UTF-16 bytes with their mark.
    EXPECT_THROW(blob.SetData(&text), EInvalidCast);
    EXPECT_THROW(blob.SetAsStream(nullptr), EInvalidArgument);
    EXPECT_THROW(memo.SetAsStrings(nullptr), EInvalidArgument);
    TStream* none = nullptr;
    // A pointer to a null stream pointer also counts as a missing source.
    EXPECT_THROW(memo.SetValue(&none), EInvalidArgument);
    memo.SetAsString(QStringLiteral("m"));
    blob.SetData(&memo);
    EXPECT_EQ(Stored(blob), Outcome(Utf16WithMark(QStringLiteral("m"))));
}

TEST(QorData, StringDateKeepsTheDayAlone)
{
    TQorString v;
    // Storing a date-time in a string keeps only the day, so 43831.75 comes back as 43831.0.
    v.SetAsDateTime(43831.75);
    EXPECT_EQ(v.AsString(), QStringLiteral("1/1/2020"));
    EXPECT_EQ(v.AsDateTime(), 43831.0);
}

// Copies between values find the exact class by a type comparison and derived classes
// by the cast; a value of another class is refused as before.
TEST(QorData, CopiesFromTheExactClassDerivedClassesAndNoOther)
{
    struct TDerivedFloat : TQorFloat {};
    struct TDerivedCurrency : TQorCurrency {};
    struct TDerivedInteger : TQorInteger {};
    TQorFloat plain;
    TDerivedFloat derived;
    TQorInteger integer;
    // QorCast yields the pointer for the exact class or a derived one, and null for another class
    // or for a null input.
    EXPECT_EQ(QorCast<const TQorFloat>(&plain), &plain);
    EXPECT_EQ(QorCast<TQorFloat>(static_cast<TQorData*>(&derived)), &derived);
    EXPECT_EQ(QorCast<const TQorFloat>(&integer), nullptr);
    EXPECT_EQ(QorCast<const TQorFloat>(nullptr), nullptr);

    derived.SetAsFloat(2.5);
    derived.SetIsNull(true);
    plain.SetData(&derived);
    EXPECT_EQ(plain.AsFloat(), 2.5);
    EXPECT_TRUE(plain.IsNull());
    // A float refuses an integer source even though both hold numbers.
    EXPECT_THROW(plain.SetData(&integer), EInvalidCast);

    TDerivedCurrency derivedAmount;
    derivedAmount.SetAsCurrency(Currency::FromRaw(12345));
    TQorCurrency amount;
    amount.SetData(&derivedAmount);
    EXPECT_EQ(amount.AsCurrency().Raw(), 12345);
    EXPECT_THROW(amount.SetData(&plain), EInvalidCast);

    TDerivedInteger big;
    // 5000000000 does not fit in 32 bits, so keeping it whole shows that the copy took the derived
    // integer's large value directly.
    big.SetValueLargeInt(5000000000);
    integer.SetData(&big);
    EXPECT_EQ(integer.ValueLargeInt(), 5000000000);
    TQorString text;
    text.SetAsString(QStringLiteral("42"));
    integer.SetData(&text);
    EXPECT_EQ(integer.ValueLargeInt(), 42) << "another class is read as an Integer";

    // A string copies the text a derived class shows, not the one it holds.
    struct TShoutingString : TQorString {
        QString GetAsString() const override { return TQorString::GetAsString().toUpper(); }
    };
    TShoutingString shouting;
    shouting.SetAsString(QStringLiteral("loud"));
    TQorString copy;
    // The copy reads the source through its virtual GetAsString, so an override's text is what
    // gets stored.
    copy.SetData(&shouting);
    EXPECT_EQ(copy.AsString(), QStringLiteral("LOUD"));
    // Copying a plain string afterwards replaces the text and leaves no trace of the upper-casing.
    copy.SetData(&text);
    EXPECT_EQ(copy.AsString(), QStringLiteral("42"));
}

} // namespace
