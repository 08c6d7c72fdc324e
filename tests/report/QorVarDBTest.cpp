/*
 * Tests TQorDBVar, the report variable bound to a dataset field through a data source. The tests
 * cover how each field type maps to a value class, how values, nulls and memos are read, and how
 * the variable follows its dataset. TValueAndNull supplies an in-memory field with a value record
 * followed by a null record, and TSampleQuery supplies a query on a changed copy of the sample
 * SQLite database. The QorVarDB fixture makes variables on a report page and drives them with
 * Update. Update moves the previous value to the last one, marks the variable for update and reads
 * the current record.
 */
#include "report/QorVar.h"

#include "output/KemMemoU.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/BinaryFields.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/NumericFields.h"
#include "platform/data/Table.h"
#include "platform/rtl/StringList.h"
#include "report/KemDS.h"
#include "report/QorConst.h"
#include "report/QorFloat.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/report/QorRepFixture.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

namespace {

// A table class of its own: the null rule of ASCII tables holds for TTable alone.
class TSampleTable : public TTable {
    KEM_CLASS(TSampleTable, TTable)
public:
    explicit TSampleTable(TComponent* owner) : TTable(owner) {}
};

} // namespace

KEM_CLASS_IMPL(TSampleTable) {}

namespace {

// Fields of types that no field class of the data layer stands for.
class TOtherField : public TField {
public:
    // Sets the data type directly, so the field can carry a type that has no field class of its
    // own.
    TOtherField(TComponent* owner, TFieldType type) : TField(owner) { SetDataType(type); }
};

class TOtherBlobField : public TBlobField {
public:
    // Passes the type on to TBlobField, giving a blob field of a kind that no blob subclass stands
    // for.
    TOtherBlobField(TComponent* owner, TFieldType type) : TBlobField(owner, type) {}
};

} // namespace

namespace {

// A query on a copy of the sample database, after statements that change the copy.
struct TSampleQuery {
    // Runs each change statement on the copy before setting the query's SQL and binding the
    // source. The query is left closed, so each test opens it after making its variables.
    TSampleQuery(std::initializer_list<const char*> changes, const char* select)
    {
        for (const char* change : changes)
            Sample.Database->Execute(QString::fromLatin1(change));
        Query.SetDatabase(Sample.Database.get());
        Query.SQL()->SetText(QString::fromLatin1(select));
        Source.SetDataSet(&Query);
    }

    // Declared first, so the database is made before the query and the source that refer to it and
    // is freed after them.
    TSampleDatabase Sample;
    TQuery Query{nullptr};
    TDataSource Source{nullptr};
};

// A dataset of one field "F" with two records, value and null, at the first.
struct TValueAndNull {
    // Size matters for types that take one, such as fixed characters and bytes. The dataset ends
    // on the first record, so a variable reads the value first and the null after one Next.
    TValueAndNull(TFieldType type, int size, const QVariant& value)
    {
        Data.FieldDefs()->Add(QStringLiteral("F"), type, size);
        Data.Open();
        Data.AppendRecord({value});
        Data.AppendRecord({QVariant()});
        Data.First();
        Source.SetDataSet(&Data);
    }

    // Declared before Source, so the data source is destroyed before the dataset it shows.
    TMemDataSet Data{nullptr};
    TDataSource Source{nullptr};
};

TEST(GetKemDataType, MapsEveryFieldTypeOrdinal)
{
    // Ordinal by ordinal, and past the last one.
    const TQorDataTypes expected[]
        = {dtypeUnknown, dtypeString, dtypeInteger, dtypeInteger, dtypeInteger, dtypeBoolean, dtypeFloat,     // 0-6
            dtypeCurrency, dtypeFloat, dtypeDateTime, dtypeDateTime, dtypeDateTime, dtypeBlob, dtypeBlob,     // 7-13
            dtypeInteger, dtypeBlob, dtypeMemo, dtypeGraphic, dtypeBlob, dtypeBlob, dtypeBlob, dtypeBlob,     // 14-21
            dtypeBlob, dtypeString, dtypeString, dtypeInteger, dtypeBlob, dtypeBlob, dtypeBlob, dtypeBlob,    // 22-29
            dtypeBlob, dtypeBlob, dtypeBlob, dtypeBlob, dtypeBlob, dtypeBlob, dtypeDateTime, dtypeFloat,      // 30-37
            dtypeString, dtypeString, dtypeDateTime, dtypeUnknown, dtypeInteger, dtypeInteger,                // 38-43
            dtypeInteger, dtypeUnknown, dtypeBlob, dtypeBlob, dtypeBlob, dtypeUnknown, dtypeBlob, dtypeFloat, // 44-51
            dtypeUnknown, dtypeUnknown};                                                                      // 52, 53
    for (int ordinal = 0; ordinal < int(std::size(expected)); ++ordinal) {
        SCOPED_TRACE(ordinal);
        // Comparing enum names makes a failure show which data type came back instead of a bare
        // number.
        EXPECT_EQ(EnumName(GetKemDataType(TFieldType(ordinal))), EnumName(expected[ordinal]));
    }
    // The flag must start false. It is set only for the two checks below, and the guard resets it
    // even when one fails, so later tests see the default.
    ASSERT_FALSE(qorvarFmtBCDUseCurrency);
    qorvarFmtBCDUseCurrency = true;
    const auto restore = qScopeGuard([] { qorvarFmtBCDUseCurrency = false; });
    // With the flag set, only FMTBcd turns into currency; plain BCD stays a float.
    EXPECT_EQ(GetKemDataType(ftFMTBcd), dtypeCurrency);
    EXPECT_EQ(GetKemDataType(ftBCD), dtypeFloat);
}

class QorVarDB : public QorRepTest {
protected:
    void SetUp() override
    {
        // Each test gets a new form and a report whose Page holds the variables that MakeVar
        // creates.
        QorRepTest::SetUp();
        Form = NewForm();
        Parts = MakeReport(Form.get());
    }

    TQorDBVar* MakeVar(TDataSource* source, const QString& field)
    {
        // Names come from a per-test counter (Var1, Var2 and on), so several variables in one test
        // never clash.
        auto* var = Make<TQorDBVar>(Form.get(), Parts.Page, QStringLiteral("Var%1").arg(++FVarCount));
        var->SetDataSource(source);
        var->SetDataField(field);
        return var;
    }

    // The page's update of the variable's level.
    static void Update(TQorVar* var)
    {
        // UpdateLast first moves the value of the previous update into the last value. The mode
        // then asks for a fresh read, and UpdateData takes the current record.
        var->UpdateLast();
        var->SetUpdateMode(umNeedUpdate);
        var->UpdateData();
    }

    static QByteArray StreamBytes(TQorVar* var)
    {
        // Copies as many bytes as the stream reports into a byte array, giving the value's raw
        // content for blob and memo checks.
        TStream* stream = var->AsStream();
        QByteArray bytes(int(stream->Size()), '\0');
        stream->ReadBuffer(bytes.data(), bytes.size());
        return bytes;
    }

    TFormPtr Form;
    TReportParts Parts{};

private:
    int FVarCount = 0;
};

TEST_F(QorVarDB, ValuesAndNullsPerFieldType)
{
    struct Case {
        TFieldType Type;
        QVariant Value;
        const char* ValueClass;
        const char* Text;     // AsString of the value; for blobs the stream's bytes
        const char* NullText; // AsString of a null; for blobs the stream's bytes
    };
    // A plain memo's stream gets CR LF breaks and a final break, while a wide memo stays a string
    // with its own breaks. Blob values compare as the hex of their bytes, so 01020003 is the four
    // bytes given.
    const Case cases[] = {
        {ftString, QStringLiteral("abc"), "TQorString", "abc", ""},
        {ftFixedChar, QStringLiteral("ab"), "TQorString", "ab", ""},
        {ftWideString, QStringLiteral("Zürich"), "TQorString", "Zürich", ""},
        {ftFixedWideChar, QStringLiteral("Ωx"), "TQorString", "Ωx", ""},
        {ftSmallint, -12, "TQorInteger", "-12", "0"},
        {ftInteger, 123456, "TQorInteger", "123456", "0"},
        {ftWord, 65535, "TQorInteger", "65535", "0"},
        {ftShortint, -5, "TQorInteger", "-5", "0"},
        {ftByte, 200, "TQorInteger", "200", "0"},
        {ftLargeint, qint64(3000000000), "TQorInteger", "3000000000", "0"},
        {ftLongWord, qint64(4294967295), "TQorInteger", "4294967295", "0"},
        {ftBoolean, true, "TQorBoolean", "True", "False"},
        {ftFloat, 1.5, "TQorFloat", "1.5", "0"},
        {ftSingle, 0.25, "TQorFloat", "0.25", "0"},
        {ftCurrency, 12.34, "TQorCurrency", "12.34", "0"},
        {ftBCD, QStringLiteral("99.5"), "TQorFloat", "99.5", "0"},
        {ftFMTBcd, QStringLiteral("12345678901234.5"), "TQorFloat", "12345678901234.5", "0"},
        {ftMemo, QStringLiteral("line 1\nline 2"), "TQorMemo", "line 1\r\nline 2\r\n", ""},
        {ftWideMemo, QStringLiteral("wide\nmemo"), "TQorString", "wide\nmemo", ""},
        {ftBlob, QByteArray("\x01\x02\x00\x03", 4), "TQorBlob", "01020003", ""},
        {ftGraphic, QByteArray("\x89PNG", 4), "TQorGraphic", "89504e47", ""},
        {ftBytes, QByteArray("\x00\xff\x10\x20", 4), "TQorBlob", "00ff1020", ""},
        {ftVarBytes, QByteArray("\x7f\x00", 2), "TQorBlob", "7f00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.Type).toStdString());
        // Fixed-width types get their value's exact size, 2 characters and 4 bytes, so the value
        // fills the field; the other types get 20.
        TValueAndNull data(c.Type, c.Type == ftFixedChar ? 2 : c.Type == ftBytes ? 4 : 20, c.Value);
        TQorDBVar* var = MakeVar(&data.Source, QStringLiteral("F"));
        var->Initialize();
        // Initialize binds the variable to field F of the open dataset, and Active must hold
        // before any value is read.
        ASSERT_TRUE(var->Active());
        EXPECT_EQ(var->Field()->DataType(), c.Type);
        EXPECT_EQ(var->FieldDataType(), c.Type);
        // Graphic maps to its own data type, not to blob, yet its value is bytes, so it is
        // compared through the stream too.
        const bool blob = GetKemDataType(c.Type) == dtypeBlob || c.Type == ftGraphic;
        const auto text = [&] { return blob ? QString::fromLatin1(StreamBytes(var).toHex()) : var->AsString(); };
        // The value comes first, then the null: the dataset starts on the value record, and Next
        // at the end of each pass moves to the null one.
        for (bool null : {false, true}) {
            SCOPED_TRACE(null ? "null" : "value");
            Update(var);
            EXPECT_EQ(var->DataNow()->ClassName(), QString::fromLatin1(c.ValueClass));
            EXPECT_EQ(text(), QString::fromUtf8(null ? c.NullText : c.Text));
            EXPECT_EQ(var->IsNull(), null);
            // The variable's display text must match the field's at the same record, for values
            // and nulls alike.
            EXPECT_EQ(var->DisplayText(), var->Field()->DisplayText());
            data.Data.Next();
        }
        // The variable is freed while its data still exists; data goes at the end of this pass.
        Free(var);
    }
}

// A memo's value holds the bytes a string list of its lines saves: every line break
// as CR LF, one after the last line, ANSI unless a character needs UTF-8.
TEST_F(QorVarDB, MemoValuesHoldTheBytesOfTheirSavedLines)
{
    // A paragraph is 700 characters and a break. Three hundred such paragraphs, and a single line
    // of 200000 characters, give memos far longer than the short cases.
    const QString paragraph = QString(700, u'x') + QStringLiteral("\r\n");
    const QStringList texts{
        "",
        "a",
        "line 1\nline 2",
        "a\r\nb\rc\n",
        "a\n\rb",
        "\r\n",
        "\r\n\r\n\r",
        QStringLiteral("Zürich – 5 €"),
        QStringLiteral("ÿþ starts like a byte-order mark"),
        QStringLiteral("中文\nsecond line"),
        QString(QChar(0xD800)) + "\nlone surrogate",
        QStringLiteral("a pair \U0001F600 at the end"),
        paragraph.repeated(300),
        paragraph.repeated(300) + QStringLiteral("ä then ☃ past the first piece"),
        QString(200000, u'y'),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        TStringList lines;
        lines.SetText(text);
        TMemoryStream saved;
        lines.SaveToStream(saved);
        // The expected bytes come from a string list saving the same text, so each case checks the
        // value against that rule rather than against hand-written bytes.
        const QByteArray expected(static_cast<const char*>(saved.Memory()), qsizetype(saved.Size()));

        TValueAndNull data(ftMemo, 20, text);
        TQorDBVar* var = MakeVar(&data.Source, QStringLiteral("F"));
        var->Initialize();
        Update(var);
        EXPECT_EQ(StreamBytes(var), expected);
        Free(var);
    }
}

// Memo text read from SQLite in its UTF-8 bytes becomes the same saved lines, whether
// the value shares the text or saves it anew; a memo laid out from the value as the memo
// label lays it out has the text's lines, and keeps them when later records replace the
// value.
TEST_F(QorVarDB, SqliteMemosGiveTheSavedLinesAndLaterRecordsLeaveALaidOutMemo)
{
    // Shared: the value holds the field's own bytes, text already in saved form but
    // perhaps for its byte-order mark and its last line's break.
    struct Case {
        QString Text;
        bool Shared;
    };
    // The table expects a fresh save for texts with lone CR or LF breaks and for text that fits
    // ANSI but not ASCII. Plain ASCII, UTF-8 text with CR LF breaks, and the empty and null values
    // share the field's bytes.
    const Case cases[] = {
        {QStringLiteral("first record\r\nends with its break\r\n"), true},
        {QStringLiteral("no break\r\nat the end"), true},
        {QStringLiteral("lone\nfeeds\rand returns"), false},
        {QStringLiteral("Zürich ÿ € in ANSI\r\n"), false},
        {QStringLiteral("中文 ☃\r\n\U0001F600 in UTF-8"), true},
        {QStringLiteral("☃ UTF-8 with\nlone breaks\r"), false},
        {QStringLiteral("☃ then a line\r\n\uFEFFthat starts with a mark\r\n"), true},
        {QStringLiteral("\uFEFF☃ starts with a mark\r\n"), true},
        {QString(""), true},
        {QString(), true},
    };
    // The Id column keeps the rows in the order of the cases, so the query visits them as the loop
    // runs.
    TSampleQuery sample({"CREATE TABLE memos (Id INTEGER, Body TEXT)"}, "SELECT Body FROM memos ORDER BY Id");
    int id = 0;
    // A null Text is bound as a null QVariant, so the last row is a SQL NULL, not an empty string.
    for (const Case& c : cases)
        sample.Sample.Database->Execute(
            QStringLiteral("INSERT INTO memos VALUES (?, ?)"), {++id, c.Text.isNull() ? QVariant() : QVariant(c.Text)});
    // Bound text would lose a U+FEFF at its start, which SQLite takes for a byte-order mark.
    sample.Sample.Database->Execute(
        QStringLiteral("UPDATE memos SET Body = char(65279) || Body WHERE Body LIKE '☃ s%'"));
    TQorDBVar* var = MakeVar(&sample.Source, QStringLiteral("Body"));
    sample.Query.Open();
    var->Initialize();
    ASSERT_EQ(var->DataType(), dtypeMemo);
    // Lays the current value out as the memo label would, from the saved bytes and the flag for an
    // owed UTF-8 mark. The width is far wider than any line here, so only the text's own breaks
    // split lines.
    const auto layOut = [&](TKemMemo& memo) {
        auto* data = QorCast<TQorMemo>(var->DataNow());
        memo.SetWidth(100000);
        memo.SetMemoBytes(data->SavedLines(), data->Utf8MarkOwed());
        memo.UpdateMemo();
        QStringList lines;
        for (int i = 0; i < memo.MemoLines(); ++i)
            lines.append(memo.MemoStrings()->Strings(i));
        return lines;
    };
    TKemMemo first;
    for (const Case& c : cases) {
        const QString& text = c.Text;
        SCOPED_TRACE(text.toStdString());
        Update(var);
        auto* field = static_cast<TBlobField*>(sample.Query.FieldByName(QStringLiteral("Body")));
        EXPECT_EQ(field->AsString(), text);
        // This compares data pointers, so Shared means the value holds the field's very buffer,
        // not a copy with the same bytes.
        EXPECT_EQ(
            QorCast<TQorMemo>(var->DataNow())->SavedLines().constData() == field->AsBytes().constData(), c.Shared);
        TStringList lines;
        lines.SetText(text);
        // The expected lines are those a string list reads from the same text.
        QStringList expected;
        for (int i = 0; i < lines.Count(); ++i)
            expected.append(lines.Strings(i));
        TKemMemo memo;
        // The first case is laid out into first, which outlives the loop; the other cases each use
        // a fresh memo.
        EXPECT_EQ(layOut(&c == cases ? first : memo), expected);
        TMemoryStream saved;
        lines.SaveToStream(saved);
        EXPECT_EQ(StreamBytes(var), saved.Bytes());
        EXPECT_EQ(var->AsStrings()->Text(), lines.Text());
        sample.Query.Next();
    }
    // The loop ends on the null row, so the variable is left null.
    EXPECT_TRUE(var->IsNull());
    // first must still hold the first record's two lines after every later record has replaced the
    // value it was laid out from.
    ASSERT_EQ(first.MemoLines(), 2);
    EXPECT_EQ(first.MemoStrings()->Strings(0), QStringLiteral("first record"));
    EXPECT_EQ(first.MemoStrings()->Strings(1), QStringLiteral("ends with its break"));
}

// A memo of megabytes read from SQLite, in ANSI and in UTF-8, lays out from the value's
// shared bytes in the lines and paragraph ends that its saved lines read from a stream
// give.
TEST_F(QorVarDB, AMemoOfMegabytesLaysOutFromItsSharedBytesAsFromItsSavedLines)
{
    QString paragraph;
    for (int i = 0; i < 80; ++i)
        paragraph += QStringLiteral("word%1 ").arg(i * 7919 % 1000);
    // Paragraphs ended by CR LF but the last: the saved lines share the text.
    paragraph += QStringLiteral("\r\n");
    // The count is 2 * 1024 * 1024 divided by the paragraph's length, plus one, which yields more
    // than 2 MiB of characters. chop(2) then drops the last CR LF.
    QString text = paragraph.repeated(2 * 1024 * 1024 / int(paragraph.size()) + 1);
    text.chop(2);
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        // A leading snowman cannot be held in ANSI, so the wide pass stores UTF-8 and the value
        // owes a UTF-8 mark, as checked below.
        const QString value = wide ? QStringLiteral("☃") + text : text;
        TSampleQuery sample({"CREATE TABLE memos (Body TEXT)"}, "SELECT Body FROM memos");
        sample.Sample.Database->Execute(QStringLiteral("INSERT INTO memos VALUES (?)"), {value});
        TQorDBVar* var = MakeVar(&sample.Source, QStringLiteral("Body"));
        sample.Query.Open();
        var->Initialize();
        Update(var);
        auto* data = QorCast<TQorMemo>(var->DataNow());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Utf8MarkOwed(), wide);
        TStringList lines;
        lines.SetText(value);
        TMemoryStream saved;
        lines.SaveToStream(saved);
        TKemMemo shared;
        TKemMemo streamed;
        // Both memos get the same width and justification, so any difference can come only from
        // where their lines are read.
        for (TKemMemo* memo : {&shared, &streamed}) {
            memo->SetWidth(300);
            memo->SetMemoAlignment(maJustify);
        }
        // shared reads the value's bytes in place, and streamed reads the saved lines from a
        // stream. Their layouts must match line by line and in paragraph ends.
        shared.SetMemoBytes(data->SavedLines(), data->Utf8MarkOwed());
        streamed.SetMemoStream(&saved);
        shared.UpdateMemo();
        streamed.UpdateMemo();
        // More than 20000 lines shows that the whole text was laid out.
        ASSERT_GT(streamed.MemoLines(), 20000);
        ASSERT_EQ(shared.MemoLines(), streamed.MemoLines());
        int different = 0;
        for (int i = 0; i < streamed.MemoLines(); ++i)
            different += shared.MemoStrings()->Strings(i) != streamed.MemoStrings()->Strings(i);
        EXPECT_EQ(different, 0);
        EXPECT_EQ(shared.CarriageReturns(), streamed.CarriageReturns());
        Free(var);
    }
}

TEST_F(QorVarDB, TypesWithoutAValueClassStayUnknownAndOtherBlobKindsKeepTheirBytes)
{
    struct Case {
        TFieldType Type;
        bool Blob;
    };
    // The first three types have no value class and stay unknown; the rest are blob kinds and must
    // keep the raw bytes of ole.
    const Case cases[] = {{ftExtended, false}, {ftOraInterval, false}, {ftTimeStampOffset, false}, {ftParadoxOle, true},
        {ftADT, true}, {ftVariant, true}, {ftStream, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.Type).toStdString());
        TMemDataSet data(nullptr);
        data.FieldDefs()->Add(QStringLiteral("F"), c.Type);
        TField* field
            = c.Blob ? static_cast<TField*>(new TOtherBlobField(&data, c.Type)) : new TOtherField(&data, c.Type);
        field->SetFieldName(QStringLiteral("F"));
        field->SetDataSet(&data);
        data.Open();
        // The same three bytes go into every type; only the blob kinds are expected to hand them
        // back.
        data.AppendRecord({QByteArray("ole")});
        TDataSource source(nullptr);
        source.SetDataSet(&data);
        TQorDBVar* var = MakeVar(&source, QStringLiteral("F"));
        var->Initialize();
        Update(var);
        if (c.Blob) {
            EXPECT_EQ(var->DataType(), dtypeBlob);
            EXPECT_EQ(StreamBytes(var), QByteArray("ole"));
        } else {
            EXPECT_EQ(var->DataType(), dtypeUnknown);
            // An unknown type leaves the variable uninitialized and its text at the unknown
            // marker.
            EXPECT_FALSE(var->Initialized());
            EXPECT_EQ(var->AsString(), QString::fromLatin1(SQorUnknownAsString));
            EXPECT_EQ(StreamBytes(var), QByteArray()) << "the value never changes";
        }
        Free(var);
    }
}

TEST_F(QorVarDB, FmtBcdFieldsGiveCurrencyValuesWhenAsked)
{
    // The amount has eighteen significant digits, more than a double holds exactly, so only the
    // currency path can keep it whole.
    const QString amount = QStringLiteral("12345678901234.5678");
    for (bool useCurrency : {false, true}) {
        SCOPED_TRACE(useCurrency ? "currency" : "float");
        // The flag is set per pass and reset by the guard, so a failing check cannot leave
        // currency on for other tests.
        qorvarFmtBCDUseCurrency = useCurrency;
        const auto restore = qScopeGuard([] { qorvarFmtBCDUseCurrency = false; });
        TValueAndNull data(ftFMTBcd, 0, amount);
        TQorDBVar* var = MakeVar(&data.Source, QStringLiteral("F"));
        var->Initialize();
        Update(var);
        EXPECT_EQ(
            var->DataNow()->ClassName(), useCurrency ? QStringLiteral("TQorCurrency") : QStringLiteral("TQorFloat"));
        if (useCurrency) {
            // Raw is the amount times 10000: 12345678901234.5678 gives 123456789012345678, with
            // all four decimals kept.
            EXPECT_EQ(var->AsCurrency().Raw(), 123456789012345678) << "the exact amount";
        }
        Free(var);
    }
}

TEST_F(QorVarDB, DateTimesAreStoredAsTheirNumbersAndNullAsEmpty)
{
    for (TFieldType type : {ftDate, ftTime, ftDateTime, ftTimeStamp}) {
        SCOPED_TRACE(EnumName(type).toStdString());
        // The date has only a whole part, the time only a fraction, and the other two types both.
        const TDateTime value = type == ftDate ? TDateTime(45000.0)
            : type == ftTime                   ? TDateTime(0.5)
                                               : TDateTime(45000.25);
        // The value is bound as its number, so the dataset stores the same double that the
        // variable must return.
        TValueAndNull data(type, 0, double(value));
        TQorDBVar* var = MakeVar(&data.Source, QStringLiteral("F"));
        var->Initialize();
        Update(var);
        EXPECT_EQ(var->DataType(), dtypeDateTime);
        EXPECT_DOUBLE_EQ(double(var->AsDateTime()), double(value));
        // The second record is null, and its text must be empty.
        data.Data.Next();
        Update(var);
        EXPECT_TRUE(var->IsNull());
        EXPECT_EQ(var->AsString(), QString());
        Free(var);
    }
}

TEST_F(QorVarDB, SampleDatabaseMemosGraphicsNullsAndFailedReads)
{
    // A value that does not fit its SMALLINT column fails to read.
    TSampleQuery sample({"UPDATE products SET InStock = 70000 WHERE ProductNo = 102"},
        "SELECT ProductNo, Notes, Picture, InStock FROM products ORDER BY ProductNo");
    TQuery& query = sample.Query;
    TDataSource& source = sample.Source;
    TQorDBVar* notes = MakeVar(&source, QStringLiteral("Notes"));
    TQorDBVar* picture = MakeVar(&source, QStringLiteral("Picture"));
    TQorDBVar* inStock = MakeVar(&source, QStringLiteral("InStock"));
    // The query has no field of this name, so its variable stays unknown and uninitialized.
    TQorDBVar* missing = MakeVar(&source, QStringLiteral("NoSuchField"));
    // The query is opened before Initialize, so each variable finds its field and its type at
    // once.
    query.Open();
    for (TQorDBVar* var : {notes, picture, inStock, missing})
        var->Initialize();
    EXPECT_EQ(notes->DataType(), dtypeMemo);
    EXPECT_EQ(picture->DataType(), dtypeGraphic);
    EXPECT_EQ(inStock->DataType(), dtypeInteger);
    EXPECT_EQ(missing->DataType(), dtypeUnknown);
    EXPECT_FALSE(missing->Initialized());

    // 101: the memo's lines keep their hard line break; nothing is wrapped.
    for (TQorDBVar* var : {notes, picture, inStock, missing})
        Update(var);
    EXPECT_EQ(
        notes->AsStrings()->Text(), QStringLiteral("Dive Mask for the diving range.\r\nShips within two days.\r\n"));
    EXPECT_EQ(notes->AsStrings()->Count(), 2);
    EXPECT_EQ(StreamBytes(picture).left(4), QByteArray("\x89PNG", 4));
    // The stream must hold the whole picture: as many bytes as the field's string has characters.
    EXPECT_EQ(StreamBytes(picture).size(), query.FieldByName(QStringLiteral("Picture"))->AsString().size());
    EXPECT_EQ(inStock->AsString(), QStringLiteral("0"));
    // A 0 here is a value, not a null.
    EXPECT_FALSE(inStock->IsNull());
    EXPECT_EQ(missing->AsString(), QString::fromLatin1(SQorUnknownAsString));

    // 102: the failed read empties the value.
    query.Next();
    // Only inStock is updated, so the other variables keep record 101's values.
    Update(inStock);
    EXPECT_EQ(inStock->AsString(), QStringLiteral("0"));
    EXPECT_FALSE(inStock->IsNull());

    // 104: a null memo.
    query.MoveBy(2);
    Update(notes);
    EXPECT_TRUE(notes->IsNull());
    EXPECT_EQ(notes->AsStrings()->Count(), 0);
}

TEST_F(QorVarDB, NullsReadAsValuesOnlyInAnAsciiTTable)
{
    // Each case opens its own dataset on this one database.
    TSampleDatabase sample;
    struct Case {
        const char* What;
        std::function<TDBDataSet*()> Make;
        bool Null;
    };
    // keep owns every dataset a case makes, so the datasets live to the end of the test while each
    // pass frees only its variables.
    std::vector<std::unique_ptr<TDBDataSet>> keep;
    const auto table = [&](TTable* t, TTableType type) {
        // Every table case reads customers in CustNo order, so record positions match those of the
        // query.
        t->SetTableName(QStringLiteral("customers"));
        t->SetIndexFieldNames(QStringLiteral("CustNo"));
        t->SetTableType(type);
        keep.emplace_back(t);
        return t;
    };
    // Only the plain TTable of the ASCII type reads nulls as values; the derived class of that
    // same type and every other dataset report them as nulls.
    const Case cases[] = {
        {"TTable of the default type", [&] { return table(new TTable(nullptr), ttDefault); }, true},
        {"TTable of the ASCII type", [&] { return table(new TTable(nullptr), ttASCII); }, false},
        {"TTable of the dBase type", [&] { return table(new TTable(nullptr), ttDBase); }, true},
        {"a class derived from TTable", [&] { return table(new TSampleTable(nullptr), ttASCII); }, true},
        {"TQuery",
            [&] {
                auto* q = new TQuery(nullptr);
                q->SQL()->SetText(QStringLiteral("SELECT * FROM customers ORDER BY CustNo"));
                keep.emplace_back(q);
                return q;
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Made inside the loop, so each case builds a new dataset that keep then owns.
        TDBDataSet* data = c.Make();
        data->SetDatabase(sample.Database.get());
        TDataSource source(nullptr);
        source.SetDataSet(data);
        TQorDBVar* limit = MakeVar(&source, QStringLiteral("CreditLimit"));
        TQorDBVar* contact = MakeVar(&source, QStringLiteral("Phone"));
        data->Open();
        limit->Initialize();
        contact->Initialize();
        // 1007 has no credit limit, 1012 no phone.
        data->MoveBy(6);
        Update(limit);
        EXPECT_EQ(limit->IsNull(), c.Null);
        // Whether reported as null or not, the missing credit limit reads as 0.
        EXPECT_EQ(limit->AsFloat(), 0.0);
        data->Last();
        Update(contact);
        EXPECT_EQ(contact->IsNull(), c.Null);
        // The missing phone reads as an empty string either way.
        EXPECT_EQ(contact->AsString(), QString());
        // The dataset is closed before its variables are freed and itself stays in keep.
        data->Close();
        Free(limit);
        Free(contact);
    }
}

TEST_F(QorVarDB, FollowsItsDatasetOpeningAndClosing)
{
    // A memory dataset of two rows, still closed.
    TRows rows(Backend::Memory, 2);
    TDataSource source(nullptr);
    source.SetDataSet(rows.DataSet.get());
    TQorDBVar* var = MakeVar(&source, QStringLiteral("Id"));
    var->Initialize();
    // Initialize on a closed dataset leaves the variable inactive with an unknown data type, yet
    // the field type comes from the field definitions.
    EXPECT_FALSE(var->Active());
    EXPECT_EQ(var->DataType(), dtypeUnknown);
    EXPECT_EQ(var->FieldDataType(), ftInteger) << "from the field definitions of the closed dataset";

    // Opening the dataset activates the variable without another Initialize.
    rows.DataSet->Open();
    EXPECT_TRUE(var->Active());
    EXPECT_EQ(var->DataType(), dtypeInteger);
    Update(var);
    EXPECT_EQ(var->AsInteger(), 1);

    // Closing drops the field, and the integer then reads 0.
    rows.DataSet->Close();
    EXPECT_FALSE(var->Active());
    EXPECT_EQ(var->Field(), nullptr);
    EXPECT_EQ(var->AsInteger(), 0);

    // While running, the page's data-source manager opens the dataset once for the run.
    var->SetRunning(true);
    var->Initialize();
    EXPECT_TRUE(var->Active());
    EXPECT_TRUE(rows.DataSet->Active());
    // Closing through the manager closes the dataset and also deactivates the variable.
    Parts.Page->DataSourceManager()->CloseDataSources();
    EXPECT_FALSE(rows.DataSet->Active());
    EXPECT_FALSE(var->Active());

    // Freeing the data source unbinds the variable.
    auto* other = new TDataSource(nullptr);
    var->SetDataSource(other);
    DestroyObject(other);
    EXPECT_EQ(var->DataSource(), nullptr);
}

TEST_F(QorVarDB, LargeIntegersKeepTheirSixtyFourBits)
{
    // BIGINT values beyond 32 bits on both sides, and a small one.
    TSampleQuery sample({"CREATE TABLE amounts (Id INTEGER, Amount BIGINT)",
                            "INSERT INTO amounts VALUES (1, 3000000000), (2, -5000000000), (3, 7)"},
        "SELECT Amount FROM amounts ORDER BY Id");
    TQuery& query = sample.Query;
    TDataSource& source = sample.Source;
    TQorDBVar* amount = MakeVar(&source, QStringLiteral("Amount"));
    auto* total = Make<TQorTotalvar>(Form.get(), Parts.Page, QStringLiteral("AmountTotal"));
    total->SetVariable(amount);
    // Each level gets its index as its level number, so the detail's update level below names a
    // level the total keeps.
    for (std::size_t i = 0; i < Parts.Page->Levels()->size(); ++i)
        (*Parts.Page->Levels())[i]->SetLevel(int(i));
    query.Open();
    amount->Initialize();
    total->Initialize();
    EXPECT_EQ(amount->FieldDataType(), ftLargeint);

    const char* const texts[] = {"3000000000", "-5000000000", "7"};
    for (const char* text : texts) {
        Update(amount);
        EXPECT_EQ(amount->AsString(), QString::fromLatin1(text));
        EXPECT_EQ(amount->AsFloat(), QString::fromLatin1(text).toDouble());
        // 3000000000 and -5000000000 are outside Integer, so AsInteger must raise for them; 7 is
        // not checked here.
        if (amount->AsFloat() > 2147483647.0 || amount->AsFloat() < -2147483648.0) {
            EXPECT_THROW(amount->AsInteger(), EInvalidOp) << "an Integer cannot hold it";
        }
        // The total is updated after the amount, so it takes in the value just read.
        Update(total);
        query.Next();
    }
    const int level = Parts.Detail->Updatelevel()->Level();
    // The sum is 3000000000 - 5000000000 + 7 = -1999999993; the sum and the maximum of 3000000000
    // both need 64 bits.
    EXPECT_EQ(total->GetLevelNow(level, ttSum)->AsFloat(), -1999999993.0);
    EXPECT_EQ(total->GetLevelNow(level, ttMax)->AsFloat(), 3000000000.0);

    // The last value keeps all 64 bits too.
    amount->UpdateLast();
    // UpdateLast copied the value of the latest update, 7.
    EXPECT_EQ(amount->DataLast()->AsString(), QStringLiteral("7"));
    query.First();
    // Back on the first record, the last value must now hold 3000000000 exactly.
    Update(amount);
    amount->UpdateLast();
    EXPECT_EQ(amount->DataLast()->AsString(), QStringLiteral("3000000000"));
}

} // namespace

// The display text is the field's at the last update, also when it is asked for after a
// forward-only dataset has read the next record over it, after the field's display format
// changed and after the dataset closed and freed its fields.
TEST_F(QorVarDB, DisplayTextIsTheFieldsAtTheLastUpdate)
{
    // Record 2 puts 70000 into a SMALLINT, which the field cannot show. Record 3 is null in every
    // column but Id.
    TSampleQuery sample({"CREATE TABLE shown (Id INTEGER, Born DATE, Amount NUMERIC(12,2), Name VARCHAR(20), "
                         "Small SMALLINT)",
                            "INSERT INTO shown VALUES (1, '1850-02-28', -12.5, 'First', 1), "
                            "(2, '2024-12-31', 0, 'Second', 70000), (3, NULL, NULL, NULL, NULL), "
                            "(4, '1999-01-02', 1234.56, 'Fourth', 4), (5, '2000-01-01', 1, 'Fifth', 5)"},
        "SELECT Id, Born, Amount, Name, Small FROM shown ORDER BY Id");
    TQuery& query = sample.Query;
    // The query is forward-only, so after Next the field shows the next record. Any text the
    // variable gives must therefore have been taken at the update.
    query.SetUniDirectional(true);
    std::vector<TQorDBVar*> vars;
    for (const char* name : {"Id", "Born", "Amount", "Name", "Small"})
        vars.push_back(MakeVar(&sample.Source, QString::fromLatin1(name)));
    query.Open();
    for (TQorDBVar* var : vars)
        var->Initialize();
    As<TDateTimeField>(query.FieldByName(QStringLiteral("Born")))->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
    As<TNumericField>(query.FieldByName(QStringLiteral("Amount")))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    // Updates every variable and takes each field's display text at once as the expected text. A
    // field that raises while displaying gives an empty text.
    const auto updateAll = [&] {
        QStringList shown;
        for (TQorDBVar* var : vars) {
            Update(var);
            try {
                shown << var->Field()->DisplayText();
            } catch (const Exception&) {
                shown << QString();
            }
        }
        return shown;
    };
    // Asks only the variables, after the dataset may have moved on.
    const auto texts = [&] {
        QStringList shown;
        for (TQorDBVar* var : vars)
            shown << var->DisplayText();
        return shown;
    };

    // Records 1 and 2 (whose SMALLINT the field cannot show), asked for after the move.
    for (const QStringList& expected : {QStringList{"1", "28.02.1850", "-12.50", "First", "1"},
             QStringList{"2", "31.12.2024", "0.00", "Second", ""}}) {
        EXPECT_EQ(updateAll(), expected);
        query.Next();
        EXPECT_EQ(texts(), expected);
        EXPECT_EQ(texts(), expected) << "a second read gives the same";
    }

    // Record 3: nulls show as nothing.
    EXPECT_EQ(updateAll(), QStringList({"3", "", "", "", ""}));
    query.Next();
    EXPECT_EQ(texts(), QStringList({"3", "", "", "", ""}));

    // Record 4: the formats change before the text is asked for; it keeps the old ones.
    EXPECT_EQ(updateAll(), QStringList({"4", "02.01.1999", "1,234.56", "Fourth", "4"}));
    As<TDateTimeField>(query.FieldByName(QStringLiteral("Born")))->SetDisplayFormat(QStringLiteral("yyyy"));
    As<TNumericField>(query.FieldByName(QStringLiteral("Amount")))->SetDisplayFormat(QString());
    TField* name = query.FieldByName(QStringLiteral("Name"));
    // The edit mask changes the field's display to FOURTH but not the text that the variable kept.
    name->SetEditMask(QStringLiteral(">LLLLLL;0;_"));
    EXPECT_EQ(name->DisplayText(), QStringLiteral("FOURTH"));
    EXPECT_EQ(texts(), QStringList({"4", "02.01.1999", "1,234.56", "Fourth", "4"}));
    // The mask is removed before moving, so record 5 shows the name as stored.
    name->SetEditMask(QString());
    query.Next();
    // Record 5 is read with the new formats: yyyy gives 2000, and no format gives 1.
    EXPECT_EQ(updateAll(), QStringList({"5", "2000", "1", "Fifth", "5"}));

    // Record 5: the dataset closes, its fields go; the text stays.
    query.Close();
    EXPECT_EQ(texts(), QStringList({"5", "2000", "1", "Fifth", "5"}));
    for (TQorDBVar* var : vars)
        Free(var);
}

// A field freed while its data source already shows another dataset still makes the text
// it owes; one deleted outright leaves none rather than a dangling read.
TEST_F(QorVarDB, DisplayTextOutlivesTheFieldsDataset)
{
    // Kept on the heap so the first dataset, with its fields, can be freed while the variable
    // still refers to it.
    auto first = std::make_unique<TValueAndNull>(ftInteger, 0, 41);
    TValueAndNull second(ftInteger, 0, 42);
    TDataSource source(nullptr);
    source.SetDataSet(&first->Data);
    TQorDBVar* var = MakeVar(&source, QStringLiteral("F"));
    var->Initialize();
    Update(var);
    // The source is switched first and first is freed after, yet the variable must still give the
    // text of its last update.
    source.SetDataSet(&second.Data);
    first.reset();
    EXPECT_EQ(var->DisplayText(), QStringLiteral("41"));

    TMemDataSet persistent(nullptr);
    persistent.FieldDefs()->Add(QStringLiteral("F"), ftInteger);
    // A field with no owner, added before Open so the dataset uses it. The test then takes the
    // field out of the dataset and deletes it itself.
    auto* field = new TIntegerField(nullptr);
    field->SetFieldName(QStringLiteral("F"));
    field->SetDataSet(&persistent);
    persistent.Open();
    persistent.AppendRecord({43});
    source.SetDataSet(&persistent);
    var->Initialize();
    Update(var);
    persistent.Close();
    field->SetDataSet(nullptr);
    delete field;
    EXPECT_EQ(var->DisplayText(), QStringLiteral("43")) << "made when the field left its dataset";
    Free(var);
}
