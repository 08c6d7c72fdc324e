/*
 * Tests how database columns become typed fields, and how those fields read, show and refuse
 * values. MapDeclaredType first maps declared SQL types to field types. A TQuery then reads a
 * SQLite table holding one row of values and one row of nulls, to check field classes, accessors
 * and conversion errors. TMemDataSet cases append records directly to check value checking,
 * auto-numbering, display formats, kept values and the notices links get before a display setting
 * changes. A closed TTable shows that field definitions can be read and persistent fields created
 * without opening it.
 */
#include "DataTestSupport.h"

#include "platform/data/BinaryFields.h"
#include "platform/data/BooleanField.h"
#include "platform/data/ColumnTypes.h"
#include "platform/data/DataLink.h"
#include "platform/data/DataSource.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/NumericFields.h"
#include "platform/data/Query.h"
#include "platform/data/StringFields.h"
#include "platform/data/Table.h"
#include "platform/rtl/DateFormat.h"
#include "platform/rtl/EditMask.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

#include <limits>

namespace {

TEST(ColumnTypesTest, DeclaredTypesMapToFieldTypes)
{
    // Size and Precision are what the mapping must report. For the BCD rows Size holds the scale,
    // so NUMERIC(12,2) expects Size 2 and Precision 12.
    struct Case {
        const char* Declared;
        TFieldType Type;
        int Size, Precision;
    };
    // The table expects NUMERIC(12,2) and DECIMAL(18, 4) to stay ftBCD, while NUMERIC(20,2),
    // NUMERIC(10,6) and a bare NUMERIC become ftFMTBcd. FLOATING POINT contains INT, so it expects
    // ftLargeint. An empty declaration maps to ftUnknown.
    const Case cases[] = {
        {"INTEGER", ftLargeint, 0, 0},
        {"bigint", ftLargeint, 0, 0},
        {"INT", ftInteger, 0, 0},
        {"MEDIUMINT", ftInteger, 0, 0},
        {"SMALLINT", ftSmallint, 0, 0},
        {"TINYINT", ftSmallint, 0, 0},
        {"BOOLEAN", ftBoolean, 0, 0},
        {"REAL", ftFloat, 0, 0},
        {"DOUBLE PRECISION", ftFloat, 0, 0},
        {"FLOAT", ftFloat, 0, 0},
        {"MONEY", ftCurrency, 0, 0},
        {"NUMERIC(12,2)", ftBCD, 2, 12},
        {"DECIMAL(18, 4)", ftBCD, 4, 18},
        {"NUMERIC(20,2)", ftFMTBcd, 2, 20},
        {"NUMERIC(10,6)", ftFMTBcd, 6, 10},
        {"NUMERIC", ftFMTBcd, 0, 0},
        {"DATE", ftDate, 0, 0},
        {"TIME", ftTime, 0, 0},
        {"DATETIME", ftDateTime, 0, 0},
        {"TIMESTAMP", ftTimeStamp, 0, 0},
        {"CHAR(3)", ftFixedChar, 3, 0},
        {"NCHAR(2)", ftFixedWideChar, 2, 0},
        {"VARCHAR(40)", ftString, 40, 0},
        {"NVARCHAR(10)", ftWideString, 10, 0},
        {"TEXT", ftMemo, 0, 0},
        {"NTEXT", ftWideMemo, 0, 0},
        {"BLOB", ftBlob, 0, 0},
        {"GRAPHIC", ftGraphic, 0, 0},
        {"IMAGE", ftGraphic, 0, 0},
        {"BINARY(8)", ftBytes, 8, 0},
        {"VARBINARY(16)", ftVarBytes, 16, 0},
        // Other names by SQLite's affinity rules.
        {"UNSIGNED INT8", ftLargeint, 0, 0},
        {"VARYING TEXT", ftWideString, 0, 0},
        {"LONGBLOB", ftBlob, 0, 0},
        {"FLOATING POINT", ftLargeint, 0, 0},
        {"JSON", ftWideString, 0, 0},
        {"", ftUnknown, 0, 0},
    };
    // SCOPED_TRACE adds the declared name to any failure, so one loop can report which row went
    // wrong.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Declared);
        const TColumnType t = MapDeclaredType(QString::fromLatin1(c.Declared));
        EXPECT_EQ(t.Type, c.Type);
        EXPECT_EQ(t.Size, c.Size);
        EXPECT_EQ(t.Precision, c.Precision);
    }
}

// Each ordinal is pinned, so a new or reordered enum member fails here. Gaps such as 18 to 23 and
// 45 to 49 are part of the expected numbering.
TEST(ColumnTypesTest, FieldTypeOrdinalsAreTheStoredNumbers)
{
    const std::pair<TFieldType, int> ordinals[]
        = {{ftUnknown, 0}, {ftString, 1}, {ftSmallint, 2}, {ftInteger, 3}, {ftWord, 4}, {ftBoolean, 5}, {ftFloat, 6},
            {ftCurrency, 7}, {ftBCD, 8}, {ftDate, 9}, {ftTime, 10}, {ftDateTime, 11}, {ftBytes, 12}, {ftVarBytes, 13},
            {ftAutoInc, 14}, {ftBlob, 15}, {ftMemo, 16}, {ftGraphic, 17}, {ftFmtMemo, 18}, {ftFixedChar, 23},
            {ftWideString, 24}, {ftLargeint, 25}, {ftGuid, 35}, {ftTimeStamp, 36}, {ftFMTBcd, 37},
            {ftFixedWideChar, 38}, {ftWideMemo, 39}, {ftOraTimeStamp, 40}, {ftOraInterval, 41}, {ftLongWord, 42},
            {ftShortint, 43}, {ftByte, 44}, {ftExtended, 45}, {ftTimeStampOffset, 49}, {ftObject, 50}, {ftSingle, 51}};
    for (const auto& [type, n] : ordinals)
        EXPECT_EQ(int(type), n) << EnumName(type).toStdString();
    // EnumName gives the member's identifier as text, which the loop above also uses to label
    // failures.
    EXPECT_EQ(EnumName(ftSingle), QStringLiteral("ftSingle"));
}

// One table with a column of every declared type, a row of values and a row of nulls.
class SqliteTypesTest : public testing::Test {
protected:
    // The columns cover the declared types from the mapping test. The first row puts values at
    // edges such as the largest qint64, the smallest int and -32768. The second row names only
    // seq, so every column of it is NULL. The SQL is only set here, and each test opens the query
    // itself.
    void SetUp() override
    {
        TDatabase& db = *Sample.Database;
        db.Execute(
            QStringLiteral("CREATE TABLE typed (i64 BIGINT, i32 INT, i16 SMALLINT, flag BOOLEAN, f REAL, money MONEY, "
                           "bcd NUMERIC(12,2), fmt NUMERIC(30,10), d DATE, t TIME, dt DATETIME, ts TIMESTAMP, "
                           "s VARCHAR(10), c CHAR(3), memo TEXT, raw BLOB, pic GRAPHIC, seq INTEGER)"));
        db.Execute(QStringLiteral("INSERT INTO typed VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {std::numeric_limits<qint64>::max(), -2147483647 - 1, -32768, 1, 2.5, 1234.5, QStringLiteral("12.34"),
                QStringLiteral("1234.5678901234"), QStringLiteral("2025-03-01"), QStringLiteral("14:05:30"),
                QStringLiteral("2025-03-01 14:05:30"), QStringLiteral("2025-03-01 14:05:30.250"),
                QStringLiteral("O'Brien"), QStringLiteral("abc"), QStringLiteral("line 1\nline 2"),
                QByteArray("\x00\x01\xFF", 3), QByteArray("\x89PNG", 4), qint64(1) << 40});
        db.Execute(QStringLiteral("INSERT INTO typed (seq) VALUES (NULL)"));
        Query.SetDatabase(&db);
        Query.SQL()->SetText(QStringLiteral("SELECT * FROM typed"));
    }

    // Looks up a field of the open query by name, so it is only used after Open.
    TField* F(const char* name) { return Query.FieldByName(QString::fromLatin1(name)); }

    TSampleDatabase Sample;
    TQuery Query{nullptr};
};

TEST_F(SqliteTypesTest, FieldClassesAndTypesFollowTheDeclarations)
{
    Query.Open();
    struct Case {
        const char* Name;
        TFieldType Type;
        const TClassInfo& Class;
    };
    const Case cases[]
        = {{"i64", ftLargeint, TLargeintField::StaticClass()}, {"i32", ftInteger, TIntegerField::StaticClass()},
            {"i16", ftSmallint, TSmallintField::StaticClass()}, {"flag", ftBoolean, TBooleanField::StaticClass()},
            {"f", ftFloat, TFloatField::StaticClass()}, {"money", ftCurrency, TCurrencyField::StaticClass()},
            {"bcd", ftBCD, TBCDField::StaticClass()}, {"fmt", ftFMTBcd, TFMTBCDField::StaticClass()},
            {"d", ftDate, TDateField::StaticClass()}, {"t", ftTime, TTimeField::StaticClass()},
            {"dt", ftDateTime, TDateTimeField::StaticClass()}, {"ts", ftTimeStamp, TSQLTimeStampField::StaticClass()},
            {"s", ftString, TStringField::StaticClass()}, {"c", ftFixedChar, TStringField::StaticClass()},
            {"memo", ftMemo, TMemoField::StaticClass()}, {"raw", ftBlob, TBlobField::StaticClass()},
            {"pic", ftGraphic, TGraphicField::StaticClass()}, {"seq", ftLargeint, TLargeintField::StaticClass()}};
    // Every column must get exactly one field. The CHAR column gets TStringField with ftFixedChar,
    // and the INTEGER seq column gets TLargeintField.
    ASSERT_EQ(Query.FieldCount(), int(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(F(c.Name)->DataType(), c.Type);
        EXPECT_EQ(&F(c.Name)->ClassType(), &c.Class);
    }
    EXPECT_EQ(F("s")->Size(), 10);
    // For a BCD field Precision is the declared total digit count, 12 here.
    EXPECT_EQ(static_cast<TBCDField*>(F("bcd"))->Precision(), 12);
}

TEST_F(SqliteTypesTest, AccessorsReadEveryTypeExactly)
{
    Query.Open();
    // The largest qint64 must read back exactly, all 19 digits, both as a number and as text.
    EXPECT_EQ(F("i64")->AsLargeInt(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(F("i64")->AsString(), QStringLiteral("9223372036854775807"));
    EXPECT_EQ(F("seq")->AsLargeInt(), qint64(1) << 40);
    EXPECT_EQ(F("i32")->AsInteger(), std::numeric_limits<int>::min());
    EXPECT_EQ(F("i16")->AsInteger(), -32768);
    EXPECT_EQ(F("i16")->AsFloat(), -32768.0);
    EXPECT_TRUE(F("flag")->AsBoolean());
    EXPECT_EQ(F("flag")->AsString(), QStringLiteral("True"));
    EXPECT_EQ(F("f")->AsFloat(), 2.5);
    EXPECT_EQ(F("f")->AsInteger(), 2); // halves to even
    // Currency keeps four decimal places in its raw integer: 1234.5 becomes 12345000 and 12.34
    // becomes 123400.
    EXPECT_EQ(F("money")->AsCurrency(), Currency::FromRaw(12345000));
    EXPECT_EQ(F("bcd")->AsCurrency(), Currency::FromRaw(123400));
    EXPECT_EQ(F("bcd")->AsString(), QStringLiteral("12.34"));
    // SQLite keeps a NUMERIC column's value as a double.
    EXPECT_EQ(F("fmt")->AsString(), QStringLiteral("1234.5678901234"));
    // 1234.5678901234 rounds to four decimals as 1234.5679, which is raw 12345679.
    EXPECT_EQ(F("fmt")->AsCurrency(), Currency::FromRaw(12345679));
    EXPECT_EQ(F("d")->AsDateTime(), EncodeDate(2025, 3, 1));
    EXPECT_EQ(F("d")->AsVariant(), QVariant(QDate(2025, 3, 1)));
    // Times are fractions of a day, so these comparisons allow for floating-point rounding.
    EXPECT_DOUBLE_EQ(F("t")->AsDateTime(), EncodeTime(14, 5, 30, 0));
    EXPECT_DOUBLE_EQ(F("dt")->AsDateTime(), EncodeDate(2025, 3, 1) + EncodeTime(14, 5, 30, 0));
    EXPECT_DOUBLE_EQ(F("ts")->AsDateTime(), EncodeDate(2025, 3, 1) + EncodeTime(14, 5, 30, 250));
    auto* dt = static_cast<TDateTimeField*>(F("dt"));
    EXPECT_EQ(F("d")->AsString(), DateToStr(EncodeDate(2025, 3, 1)));
    EXPECT_EQ(F("t")->AsString(), TimeToStr(EncodeTime(14, 5, 30, 0)));
    EXPECT_EQ(dt->AsString(), DateTimeToStr(dt->AsDateTime()));
    // DisplayText follows the format, and the seconds are dropped because the format has no
    // seconds part.
    dt->SetDisplayFormat(QStringLiteral("yyyy-mm-dd hh:nn"));
    EXPECT_EQ(dt->DisplayText(), QStringLiteral("2025-03-01 14:05"));
    EXPECT_EQ(F("s")->AsString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(F("c")->AsString(), QStringLiteral("abc"));
    EXPECT_EQ(F("memo")->AsString(), QStringLiteral("line 1\nline 2"));
    EXPECT_EQ(static_cast<TBlobField*>(F("raw"))->AsBytes(), QByteArray("\x00\x01\xFF", 3));
    // Blob, memo and graphic fields show a placeholder instead of their content. Non-null values
    // use the upper-case form.
    EXPECT_EQ(F("raw")->DisplayText(), QStringLiteral("(BLOB)"));
    EXPECT_EQ(F("memo")->DisplayText(), QStringLiteral("(MEMO)"));
    EXPECT_EQ(F("pic")->DisplayText(), QStringLiteral("(GRAPHIC)"));

    // SaveToStream writes the blob's bytes exactly as stored.
    TBytesStream out;
    static_cast<TBlobField*>(F("pic"))->SaveToStream(out);
    EXPECT_EQ(out.Bytes(), QByteArray("\x89PNG", 4));
}

TEST_F(SqliteTypesTest, NullsReadAsEmptyValuesOfTheirType)
{
    Query.Open();
    // Next moves to the second row, where every column is NULL.
    Query.Next();
    for (int i = 0; i < Query.FieldCount(); ++i) {
        TField* f = Query.Fields()->Fields(i);
        SCOPED_TRACE(f->FieldName().toStdString());
        EXPECT_TRUE(f->IsNull());
        EXPECT_FALSE(f->AsVariant().isValid());
        EXPECT_EQ(f->AsString(), QString());
    }
    // Typed accessors on a null give the type's zero value rather than raising.
    EXPECT_EQ(F("i64")->AsLargeInt(), 0);
    EXPECT_EQ(F("i32")->AsInteger(), 0);
    EXPECT_EQ(F("f")->AsFloat(), 0.0);
    EXPECT_EQ(F("bcd")->AsCurrency(), Currency());
    EXPECT_FALSE(F("flag")->AsBoolean());
    EXPECT_EQ(F("dt")->AsDateTime(), 0.0);
    // A null blob shows the lower-case placeholder, unlike the upper-case one for a stored value,
    // and saves no bytes.
    EXPECT_EQ(F("raw")->DisplayText(), QStringLiteral("(blob)"));
    TBytesStream out;
    static_cast<TBlobField*>(F("raw"))->SaveToStream(out);
    EXPECT_EQ(out.Size(), 0);
}

TEST_F(SqliteTypesTest, ValuesThatDoNotFitRaiseInsteadOfBeingCut)
{
    Query.Open();
    try {
        // The value does not fit an int, so AsInteger raises with the allowed range instead of
        // truncating.
        F("i64")->AsInteger();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("9223372036854775807 is not a valid value for field 'i64'. The "
                           "allowed range is -2147483648 to 2147483647"));
    }
    try {
        // A date field has no Boolean reading at all, which gives a different message from an
        // out-of-range value.
        F("d")->AsBoolean();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot access field 'd' as type Boolean"));
    }
    // s holds O'Brien, which is not a number.
    EXPECT_THROW(F("s")->AsInteger(), EDatabaseError);
    // A value stored against its column's declared type (SQLite allows it).
    Sample.Database->Execute(QStringLiteral("UPDATE typed SET i16 = 70000, d = 'soon' WHERE seq IS NOT NULL"));
    // Close and Open make the query read the updated row again.
    Query.Close();
    Query.Open();
    // 70000 is stored in a SMALLINT column and does not fit it, so reading it as an integer
    // raises.
    EXPECT_THROW(F("i16")->AsInteger(), EDatabaseError);
    try {
        F("d")->AsDateTime();
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'soon' is not a valid value for field 'd'"));
    }
}

TEST(MemDataSetFieldsTest, AppendedValuesAreCheckedAndReadBack)
{
    TMemDataSet ds(nullptr);
    // Id gets no value in the appended lists, because the auto-increment field numbers records
    // itself, starting at 1.
    ds.FieldDefs()->Add(QStringLiteral("Id"), ftAutoInc);
    ds.FieldDefs()->Add(QStringLiteral("Name"), ftWideString, 30);
    ds.FieldDefs()->Add(QStringLiteral("Price"), ftCurrency);
    // Size 2 is the scale and 10 the precision, as with the declared NUMERIC types.
    ds.FieldDefs()->Add(QStringLiteral("Amount"), ftBCD, 2, false, 10);
    ds.FieldDefs()->Add(QStringLiteral("Ok"), ftBoolean);
    ds.FieldDefs()->Add(QStringLiteral("When"), ftDateTime);
    ds.FieldDefs()->Add(QStringLiteral("Big"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("Notes"), ftWideMemo);
    ds.Open();
    // Values go in field-definition order and are converted to each field's type. The text 0.1
    // becomes a BCD of raw 1000, and the text of the smallest qint64 becomes that number.
    ds.AppendRecord({QVariant(), QStringLiteral("Ä widget"), 19.99, QStringLiteral("0.1"), true,
        QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), QStringLiteral("-9223372036854775808"),
        QStringLiteral("wide ✓")});
    // A shorter list leaves the remaining fields null, which the Price check on the second record
    // relies on.
    ds.AppendRecord({QVariant(), QStringLiteral("second")});
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.RecNo(), 2); // the appended record is current
    ds.First();
    const auto f = [&](const char* n) { return ds.FieldByName(QString::fromLatin1(n)); };
    EXPECT_EQ(f("Id")->AsInteger(), 1);
    EXPECT_EQ(&f("Id")->ClassType(), &TAutoIncField::StaticClass());
    EXPECT_EQ(f("Name")->AsString(), QStringLiteral("Ä widget"));
    EXPECT_DOUBLE_EQ(f("Price")->AsFloat(), 19.99);
    // ftCurrency gives a TFloatField with its Currency flag on, not a separate currency class.
    EXPECT_TRUE(static_cast<TFloatField*>(f("Price"))->Currency());
    EXPECT_EQ(f("Amount")->AsCurrency(), Currency::FromRaw(1000));
    EXPECT_TRUE(f("Ok")->AsBoolean());
    EXPECT_DOUBLE_EQ(f("When")->AsDateTime(), EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(f("Big")->AsLargeInt(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(f("Notes")->AsString(), QStringLiteral("wide ✓"));
    TBytesStream utf16;
    static_cast<TBlobField*>(f("Notes"))->SaveToStream(utf16);
    // The wide memo saves two bytes per character: 6 characters give the 12 bytes compared here.
    EXPECT_EQ(utf16.Bytes(), QByteArray("w\0i\0d\0e\0 \0\x13\x27", 12));
    ds.Next();
    EXPECT_EQ(f("Id")->AsInteger(), 2);
    EXPECT_TRUE(f("Price")->IsNull());

    try {
        // The text cheap cannot become a currency, so the whole record is refused and RecordCount
        // stays 2.
        ds.AppendRecord({QVariant(), QStringLiteral("x"), QStringLiteral("cheap")});
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'cheap' is not a valid value for field 'Price'"));
    }
    EXPECT_EQ(ds.RecordCount(), 2);
    // Nine values for eight fields are refused as well.
    EXPECT_THROW(ds.AppendRecord(QVariantList(9, QVariant(1))), EDatabaseError);
    // An empty list appends a record of nulls, apart from the auto-increment Id.
    ds.AppendRecord({});
    ds.Last();
    EXPECT_EQ(f("Id")->AsInteger(), 3); // a refused record takes no number
}

TEST(MemDataSetFieldsTest, DisplayTextFollowsFormatsAndLabels)
{
    TMemDataSet ds(nullptr);
    ds.FieldDefs()->Add(QStringLiteral("Qty"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("Price"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("Paid"), ftBoolean);
    ds.FieldDefs()->Add(QStringLiteral("Name"), ftString, 12);
    ds.Open();
    ds.AppendRecord({1234567, 1234.5, false, QStringLiteral("x")});
    auto* qty = static_cast<TIntegerField*>(ds.FieldByName(QStringLiteral("Qty")));
    auto* price = static_cast<TFloatField*>(ds.FieldByName(QStringLiteral("Price")));
    auto* paid = static_cast<TBooleanField*>(ds.FieldByName(QStringLiteral("Paid")));
    TField* name = ds.FieldByName(QStringLiteral("Name"));
    EXPECT_EQ(qty->DisplayText(), QStringLiteral("1234567"));
    // The #,##0 format groups thousands, so 1234567 shows as 1,234,567, while AsString keeps the
    // plain digits.
    qty->SetDisplayFormat(QStringLiteral("#,##0"));
    EXPECT_EQ(qty->DisplayText(), QStringLiteral("1,234,567"));
    EXPECT_EQ(qty->AsString(), QStringLiteral("1234567"));
    price->SetDisplayFormat(QStringLiteral("0.00"));
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1234.50"));
    // The display format is cleared first, so the currency setting alone decides the text.
    price->SetDisplayFormat(QString());
    price->SetCurrency(true);
    EXPECT_EQ(price->DisplayText(), QStringLiteral("$1,234.50"));
    EXPECT_EQ(paid->DisplayText(), QStringLiteral("False"));
    // DisplayValues holds the text for true and the text for false, separated by a semicolon. A
    // false field shows the second part.
    paid->SetDisplayValues(QStringLiteral("Yes;No"));
    EXPECT_EQ(paid->DisplayText(), QStringLiteral("No"));
    // A single part without a semicolon is refused.
    EXPECT_THROW(paid->SetDisplayValues(QStringLiteral("Yes")), EDatabaseError);

    // Numeric fields default to right alignment and string fields to left.
    EXPECT_EQ(qty->Alignment(), taRightJustify);
    EXPECT_EQ(name->Alignment(), taLeftJustify);
    name->SetEditMask(QStringLiteral(">L;0;_"));
    // DisplayText applies the edit mask through FormatMaskText, while AsString stays the raw
    // value.
    EXPECT_EQ(name->DisplayText(), FormatMaskText(QStringLiteral(">L;0;_"), QStringLiteral("x")));
    EXPECT_EQ(name->AsString(), QStringLiteral("x"));
    // DisplayLabel falls back to the field name until it is set. DisplayWidth for a string starts
    // at its size, 12.
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("Name"));
    name->SetDisplayLabel(QStringLiteral("Customer"));
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("Customer"));
    EXPECT_EQ(name->DisplayWidth(), 12);
    name->SetDisplayWidth(30);
    EXPECT_EQ(name->DisplayWidth(), 30);
}

// A value kept by StoredValue reads as it did, through every accessor and the display
// text, after the dataset has moved on; the field reads its current record again after.
TEST(MemDataSetFieldsTest, KeptValuesReadAsTheyWereAfterAMove)
{
    TMemDataSet ds(nullptr);
    ds.FieldDefs()->Add(QStringLiteral("Qty"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("When"), ftDate);
    ds.Open();
    // The second record has a null Qty, so a read that reached the current record instead of the
    // kept value would show as null.
    ds.AppendRecord({7, QDate(1850, 2, 28)});
    ds.AppendRecord({QVariant(), QDate(2024, 12, 31)});
    ds.First();
    TField* qty = ds.FieldByName(QStringLiteral("Qty"));
    auto* when = static_cast<TDateTimeField*>(ds.FieldByName(QStringLiteral("When")));
    when->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    // StoredValue captures the current record's raw value for the field.
    const QVariant keptQty = qty->StoredValue();
    const QVariant keptWhen = when->StoredValue();
    ds.Next();
    // DisplayTextOf formats a kept value with the field's settings, here the dd.mm.yyyy format set
    // above.
    EXPECT_EQ(qty->DisplayTextOf(keptQty), QStringLiteral("7"));
    // ReadStored runs the accessor as if the kept value were the current one.
    EXPECT_EQ(qty->ReadStored(keptQty, [&] { return qty->AsInteger(); }), 7);
    EXPECT_EQ(when->DisplayTextOf(keptWhen), QStringLiteral("28.02.1850"));
    EXPECT_EQ(when->ReadStored(keptWhen, [&] { return when->AsDateTime(); }), EncodeDate(1850, 2, 28));
    // The throwing reader checks that the field goes back to the current record when the read
    // fails.
    EXPECT_THROW(qty->ReadStored(keptQty, [&]() -> int { throw EDatabaseError(QStringLiteral("x")); }), EDatabaseError);
    EXPECT_TRUE(qty->IsNull()) << "the current record again, also after a failed read";
    EXPECT_EQ(when->DisplayText(), QStringLiteral("31.12.2024"));
    // A null kept value gives an empty display text.
    EXPECT_EQ(qty->DisplayTextOf(QVariant()), QString());
}

// Links hear of a display setting before it changes, once per real change.
TEST(MemDataSetFieldsTest, DisplaySettingChangesAreAnnouncedToTheLinks)
{
    struct TListener : TDataLink {
        // Records the name of each field whose display setting is about to change.
        void FieldDisplayChanging(TField* field) override { Heard << field->FieldName(); }
        QStringList Heard;
    };
    TMemDataSet ds(nullptr);
    ds.FieldDefs()->Add(QStringLiteral("Qty"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("Price"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("Amount"), ftBCD, 2, false, 10);
    ds.FieldDefs()->Add(QStringLiteral("Paid"), ftBoolean);
    ds.FieldDefs()->Add(QStringLiteral("Name"), ftString, 12);
    ds.FieldDefs()->Add(QStringLiteral("When"), ftDate);
    ds.Open();
    TDataSource source(nullptr);
    source.SetDataSet(&ds);
    TListener link;
    link.SetDataSource(&source);
    const auto f = [&](const char* n) { return ds.FieldByName(QString::fromLatin1(n)); };
    auto* price = static_cast<TFloatField*>(f("Price"));
    auto* amount = static_cast<TBCDField*>(f("Amount"));
    // Setting the same format twice gives only one notice.
    static_cast<TNumericField*>(f("Qty"))->SetDisplayFormat(QStringLiteral("0"));
    static_cast<TNumericField*>(f("Qty"))->SetDisplayFormat(QStringLiteral("0"));
    price->SetCurrency(true);
    // Setting a precision equal to the current one gives no notice.
    price->SetPrecision(price->Precision());
    price->SetPrecision(99); // cut to 15, which it is
    price->SetPrecision(4);
    // Amount's currency flag and precision each give one notice.
    amount->SetCurrency(true);
    amount->SetPrecision(12);
    static_cast<TBooleanField*>(f("Paid"))->SetDisplayValues(QStringLiteral("Yes;No"));
    f("Name")->SetEditMask(QStringLiteral(">L;0;_"));
    static_cast<TDateTimeField*>(f("When"))->SetDisplayFormat(QStringLiteral("yyyy"));
    // Eight notices: one each for Qty, Paid, Name and When, two for Price (currency, then
    // precision 4) and two for Amount.
    EXPECT_EQ(link.Heard, QStringList({"Qty", "Price", "Price", "Amount", "Amount", "Paid", "Name", "When"}));
    link.SetDataSource(nullptr);
}

TEST(FieldDefsTest, ClosedTableDescribesItsColumnsWithoutOpening)
{
    TSampleDatabase sample;
    TTable table(nullptr);
    table.SetDatabase(sample.Database.get());
    table.SetTableName(QStringLiteral("CUSTOMERS"));
    // Update reads the column definitions from the database while the table stays closed, so no
    // fields exist yet.
    table.FieldDefs()->Update();
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(table.FieldCount(), 0);
    ASSERT_EQ(table.FieldDefs()->Count(), 9);
    struct Case {
        const char* Name;
        TFieldType Type;
        int Size, Precision;
    };
    const Case cases[] = {{"CustNo", ftLargeint, 0, 0}, {"Company", ftString, 40, 0}, {"CreditLimit", ftBCD, 2, 12},
        {"Since", ftDate, 0, 0}, {"Active", ftBoolean, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Find is given the lower-case name and still returns the definition with its declared
        // spelling, so lookups ignore case.
        const TFieldDef* def = table.FieldDefs()->Find(QString::fromLatin1(c.Name).toLower());
        EXPECT_EQ(def->Name(), QString::fromLatin1(c.Name));
        EXPECT_EQ(def->DataType(), c.Type);
        EXPECT_EQ(def->Size(), c.Size);
        EXPECT_EQ(def->Precision(), c.Precision);
    }
    EXPECT_EQ(table.FieldDefs()->IndexOf(QStringLiteral("Phone")), 5);
    // FindDef returns null for a missing name, where Find raises, as the next block shows.
    EXPECT_EQ(table.FieldDefs()->FindDef(QStringLiteral("Fax")), nullptr);
    try {
        table.FieldDefs()->Find(QStringLiteral("Fax"));
        FAIL() << "no exception";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Fax' not found"));
    }

    TStringList names;
    // GetFieldNames works from the definitions while the table is closed and gives all nine names.
    table.GetFieldNames(&names);
    EXPECT_EQ(names.Count(), 9);
    EXPECT_EQ(names.Strings(1), QStringLiteral("Company"));

    // A field made from a definition joins the closed table as its only field.
    TField* company = table.FieldDefs()->Find(QStringLiteral("Company"))->CreateField(&table);
    // The field's class and size come from the definition: a string of 40.
    EXPECT_EQ(&company->ClassType(), &TStringField::StaticClass());
    EXPECT_EQ(company->Size(), 40);
    EXPECT_EQ(company->DataSet(), &table);
    // Ordering by Company makes the first row the one whose company sorts first.
    table.SetIndexFieldNames(QStringLiteral("Company"));
    table.Open();
    // With a persistent field present, Open creates no others, so only Company exists.
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(company->AsString(), QStringLiteral("Alpine Gear AG"));
    table.Close();
    EXPECT_EQ(table.FieldCount(), 1); // persistent fields stay
    // Freeing the field removes it from the table. The next Open then creates a default field for
    // each of the nine definitions.
    Free(company);
    EXPECT_EQ(table.FieldCount(), 0);
    table.Open();
    EXPECT_EQ(table.FieldCount(), 9);
}

} // namespace
