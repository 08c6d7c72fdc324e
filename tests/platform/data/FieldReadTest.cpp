#include "DataTestSupport.h"

#include "platform/data/BinaryFields.h"
#include "platform/data/DataConvert.h"
#include "platform/data/DataSource.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/NumericFields.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

TEST(DataConvertTest, DateAndTimeTextReadsTheIsoForms)
{
    // The date every dated case is built on; times add their fraction of a day to it.
    const TDateTime day = EncodeDate(2025, 3, 1);
    struct Case {
        const char* Text;
        std::optional<TDateTime> Value;
    };
    // Parsing accepts surrounding spaces, a space or T before the time, optional seconds, and 1 to
    // 6 fraction digits read to milliseconds (.5 gives 500 and .123456 gives 123). A zone of Z,
    // ±hh, ±hhmm or ±hh:mm is accepted after seconds and leaves the time as written. The
    // trailing-space case inside the refused block is accepted, as the padded form is.
    const Case cases[] = {
        {"2025-03-01", day},
        {" 2025-03-01 ", day},
        {"2025-03-01 14:05:30", day + EncodeTime(14, 5, 30, 0)},
        {"2025-03-01T14:05:30", day + EncodeTime(14, 5, 30, 0)},
        {"2025-03-01 14:05", day + EncodeTime(14, 5, 0, 0)},
        {"2025-03-01 14:05:30.250", day + EncodeTime(14, 5, 30, 250)},
        {"2025-03-01 14:05:30.5", day + EncodeTime(14, 5, 30, 500)},
        {"2025-03-01 14:05:30.123456", day + EncodeTime(14, 5, 30, 123)},
        {"2025-03-01 14:05:30Z", day + EncodeTime(14, 5, 30, 0)},
        {"2025-03-01 14:05:30+02", day + EncodeTime(14, 5, 30, 0)},
        {"2025-03-01 14:05:30-0530", day + EncodeTime(14, 5, 30, 0)},
        {"2025-03-01 14:05:30.250+02:00", day + EncodeTime(14, 5, 30, 250)},
        {"14:05:30", EncodeTime(14, 5, 30, 0)},
        {"14:05", EncodeTime(14, 5, 0, 0)},
        {"23:59:59.999", EncodeTime(23, 59, 59, 999)},
        {"2024-02-29", EncodeDate(2024, 2, 29)},
        // Refused: not a date, out of range, malformed, or a zone without seconds.
        {"", std::nullopt},
        {"soon", std::nullopt},
        {"2025-02-29", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-3-1", std::nullopt},
        {"20250301", std::nullopt},
        {"2025-03-01x", std::nullopt},
        {"2025-03-01 ", day},
        {"2025-03-01 25:00", std::nullopt},
        {"2025-03-01 14:60", std::nullopt},
        {"2025-03-01 14:05:30.", std::nullopt},
        {"2025-03-01 14:05:30.1234567", std::nullopt},
        {"2025-03-01 14:05Z", std::nullopt},
        {"2025-03-01 14:05:30+2", std::nullopt},
        {"14:05:30Z", std::nullopt},
        {"14:5", std::nullopt},
        {"١٤:٠٥", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const auto value = DataConvert::ToDateTime(QString::fromUtf8(c.Text));
        // Parsed and refused must match first; only then are the values compared.
        ASSERT_EQ(value.has_value(), c.Value.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.Value);
        }
    }
}

// A column value held as exactly a 64-bit integer or a double is read in place; it
// converts as the same number held as another type does, at the ends of each range.
TEST(DataConvertTest, NumbersConvertAlikeWhateverTypeHoldsThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 least = std::numeric_limits<qint64>::min();
    // Exact holds the number as qlonglong or double; Other holds the same number as int,
    // qulonglong or float, or is invalid and skipped. CurrencyRaw is the currency's raw value, the
    // amount times 10000: -1 gives -10000 and 0.5 gives 5000.
    struct Case {
        QVariant Exact;
        QVariant Other; // the same number as another type, or an invalid variant
        std::optional<qint64> Int64;
        std::optional<double> Double;
        std::optional<qint64> CurrencyRaw;
    };
    // Int64 exists only for whole values within range (0.5 and 9.3e18 give none). The largest
    // qint64 has no currency, while most / 10000 does, as most / 10000 * 10000.
    const Case cases[] = {
        {qlonglong(0), int(0), 0, 0.0, 0},
        {qlonglong(-1), int(-1), -1, -1.0, -10000},
        {qlonglong(2147483648LL), qulonglong(2147483648ULL), 2147483648LL, 2147483648.0, 21474836480000LL},
        {qlonglong(most), qulonglong(most), most, double(most), std::nullopt},
        {qlonglong(least), QVariant(), least, double(least), std::nullopt},
        {qlonglong(most / 10000), qulonglong(most / 10000), most / 10000, double(most / 10000), most / 10000 * 10000},
        {0.5, 0.5f, std::nullopt, 0.5, 5000},
        {-2.25, -2.25f, std::nullopt, -2.25, -22500},
        {-0.0, -0.0f, 0, -0.0, 0},
        {1e10, 1e10f, 10000000000LL, 1e10, 100000000000000LL},
        {0.00005, QVariant(), std::nullopt, 0.00005, 0},
        {0.00015, QVariant(), std::nullopt, 0.00015, 1},
        {919999999999999.0, QVariant(), 919999999999999LL, 919999999999999.0, 9199999999999989760LL},
        {9.2e14, QVariant(), 920000000000000LL, 9.2e14, std::nullopt},
        {-9.2e14, QVariant(), -920000000000000LL, -9.2e14, std::nullopt},
        {9.3e18, QVariant(), std::nullopt, 9.3e18, std::nullopt},
        {nan, QVariant::fromValue(float(nan)), std::nullopt, std::nullopt, std::nullopt},
        {inf, QVariant::fromValue(float(inf)), std::nullopt, inf, std::nullopt},
        {-inf, QVariant::fromValue(float(-inf)), std::nullopt, -inf, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const QVariant& value : {c.Exact, c.Other}) {
            if (!value.isValid())
                continue;
            SCOPED_TRACE(value.metaType().name());
            SCOPED_TRACE(c.Exact.toString().toStdString());
            EXPECT_EQ(DataConvert::ToInt64(value), c.Int64);
            const auto d = DataConvert::ToDouble(value);
            // A NaN still converts to a double, a NaN. Its Double entry is nullopt only because
            // NaN never compares equal, so its value check is skipped.
            ASSERT_EQ(d.has_value(), c.Double.has_value() || std::isnan(c.Exact.toDouble()));
            if (d && !std::isnan(*d)) {
                EXPECT_EQ(*d, *c.Double);
                // signbit is checked separately because -0.0 == 0.0 would pass without it.
                EXPECT_EQ(std::signbit(*d), std::signbit(*c.Double));
            }
            const auto currency = DataConvert::ToCurrency(value);
            ASSERT_EQ(currency.has_value(), c.CurrencyRaw.has_value());
            if (currency) {
                EXPECT_EQ(currency->Raw(), *c.CurrencyRaw);
            }
        }
    }
}

// Counts how often the fields ask for a stored value.
class TCountingDataSet : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;
    // Mutable because InternalValue is const; the test resets it before each accessor.
    mutable int Reads = 0;

protected:
    // Every stored-value read by a field passes through here, so each call is counted before
    // delegating unchanged.
    QVariant InternalValue(int record, int column) const override
    {
        ++Reads;
        return TMemDataSet::InternalValue(record, column);
    }
};

TEST(FieldReadTest, EveryAccessorReadsTheStoredValueOnce)
{
    TCountingDataSet ds(nullptr);
    // One field of each kind a field may convert from; only the string field needs a size, 10.
    const std::pair<const char*, TFieldType> columns[]
        = {{"D", ftDate}, {"T", ftTime}, {"DT", ftDateTime}, {"I", ftInteger}, {"L", ftLargeint}, {"F", ftFloat},
            {"C", ftCurrency}, {"B", ftBCD}, {"FB", ftFMTBcd}, {"OK", ftBoolean}, {"S", ftString}};
    for (const auto& [name, type] : columns)
        ds.FieldDefs()->Add(QString::fromLatin1(name), type, type == ftString ? 10 : 0);
    ds.Open();
    // Dates, times and both BCD values are given as text, so the stored value has to be converted
    // on each read.
    ds.AppendRecord({QStringLiteral("2025-03-01"), QStringLiteral("14:05:30"), QStringLiteral("2025-03-01 14:05:30"), 7,
        qint64(1) << 40, 2.5, 19.99, QStringLiteral("12.34"), QStringLiteral("1.5"), true, QStringLiteral("x")});
    const std::pair<const char*, std::function<void(TField*)>> accessors[]
        = {{"AsString", [](TField* f) { f->AsString(); }}, {"DisplayText", [](TField* f) { f->DisplayText(); }},
            {"AsVariant", [](TField* f) { f->AsVariant(); }}, {"IsNull", [](TField* f) { f->IsNull(); }}};
    for (const auto& [name, type] : columns) {
        TField* f = ds.FieldByName(QString::fromLatin1(name));
        for (const auto& [accessor, read] : accessors) {
            SCOPED_TRACE(std::string(name) + "." + accessor);
            // Reset per accessor: each of the four, IsNull included, must cost exactly one stored
            // read, never a second for conversion or a null check.
            ds.Reads = 0;
            read(f);
            EXPECT_EQ(ds.Reads, 1);
        }
    }
}

TEST(FieldReadTest, SixtyFourBitIntegersKeepEveryBit)
{
    const qint64 big = (qint64(1) << 32) + 5; // above 2^31 and 2^32
    TMemDataSet ds(nullptr);
    ds.FieldDefs()->Add(QStringLiteral("Large"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("LongWord"), ftLongWord);
    ds.Open();
    // The LongWord value arrives as text and must still read as the full unsigned 32-bit value.
    ds.AppendRecord({big, QStringLiteral("4294967295")});
    for (const char* name : {"Large", "LongWord"}) {
        SCOPED_TRACE(name);
        TField* f = ds.FieldByName(QString::fromLatin1(name));
        const qint64 expected = f->DataType() == ftLargeint ? big : qint64(4294967295LL);
        // Both the Largeint and the LongWord definition produce a TLargeintField.
        EXPECT_EQ(&f->ClassType(), &TLargeintField::StaticClass());
        EXPECT_EQ(f->AsLargeInt(), expected);
        EXPECT_EQ(f->AsVariant(), QVariant(expected));
        EXPECT_EQ(f->AsString(), QString::number(expected));
        EXPECT_EQ(f->DisplayText(), QString::number(expected));
        EXPECT_DOUBLE_EQ(f->AsFloat(), double(expected));
        EXPECT_THROW(f->AsInteger(), EDatabaseError); // a 32-bit read raises, never cuts
    }

    // A 64-bit master value reaches its detail's parameter whole.
    TSampleDatabase sample;
    sample.Database->Execute(QStringLiteral("CREATE TABLE wide (Id BIGINT, Name VARCHAR(10))"));
    // big is bound as a parameter, so it is stored with all its bits; the second row differs only
    // in the low bits.
    sample.Database->Execute(QStringLiteral("INSERT INTO wide VALUES (?, 'far'), (5, 'near')"), {big});
    TDataSource source(nullptr);
    source.SetDataSet(&ds);
    TQuery detail(nullptr);
    detail.SetDatabase(sample.Database.get());
    detail.SQL()->SetText(QStringLiteral("SELECT Id, Name FROM wide WHERE Id = :Large"));
    // The detail's :Large takes ds's Large field through source. Only the row holding big matches
    // it, and its Id reads back whole.
    detail.SetDataSource(&source);
    detail.Open();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Name"))->AsString(), QStringLiteral("far"));
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Id"))->AsLargeInt(), big);
}

// A memo's text as stored: every line break as it was written, and no breaks at
// any width (the field wraps nothing).
TEST(FieldReadTest, MemoTextKeepsItsLineBreaksAndAddsNoSoftWraps)
{
    // A 300-character unbroken run, then words, so any wrapping at some width would change the
    // text.
    const QString longLine = QString(300, QLatin1Char('w')) + QStringLiteral(" words that a narrow control would wrap");
    // CRLF, LF, an empty line, a lone CR and a final LF must all come back byte for byte.
    const QString text = QStringLiteral("first\r\nsecond\n\nfourth\r") + longLine + QStringLiteral("\n");
    TSampleDatabase sample;
    sample.Database->Execute(QStringLiteral("CREATE TABLE notes (Body TEXT, Wide NTEXT, Raw BLOB)"));
    sample.Database->Execute(QStringLiteral("INSERT INTO notes VALUES (?, ?, ?)"), {text, text, text.toUtf8()});
    sample.Database->Execute(QStringLiteral("INSERT INTO notes VALUES (NULL, '', NULL)"));
    TQuery q(nullptr);
    q.SetDatabase(sample.Database.get());
    q.SQL()->SetText(QStringLiteral("SELECT Body, Wide, CAST(Raw AS TEXT) AS Raw FROM notes"));
    q.Open();
    for (const char* name : {"Body", "Wide"}) {
        SCOPED_TRACE(name);
        TField* f = q.FieldByName(QString::fromLatin1(name));
        // Both TEXT and NTEXT columns come out as memo fields.
        EXPECT_TRUE(dynamic_cast<TMemoField*>(f));
        EXPECT_EQ(f->AsString(), text);
        EXPECT_EQ(f->AsVariant(), QVariant(text));
    }
    // The second row holds NULL in Body and an empty string in Wide.
    q.Next();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("Body"))->IsNull());
    // A null memo and an empty one both read as an empty QString.
    EXPECT_EQ(q.FieldByName(QStringLiteral("Body"))->AsString(), QString());
    EXPECT_EQ(q.FieldByName(QStringLiteral("Wide"))->AsString(), QString());

    // Memo bytes (UTF-8) read back as the same text.
    TMemDataSet mem(nullptr);
    mem.FieldDefs()->Add(QStringLiteral("Body"), ftMemo);
    mem.Open();
    // The memo is stored as UTF-8 bytes, not as a QString, and must still read back as the same
    // text.
    mem.AppendRecord({text.toUtf8()});
    EXPECT_EQ(mem.FieldByName(QStringLiteral("Body"))->AsString(), text);
}

} // namespace
