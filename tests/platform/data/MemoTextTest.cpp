#include "DataTestSupport.h"

#include "platform/data/BinaryFields.h"
#include "platform/data/SqlCursor.h"

namespace {

struct TMemoCase {
    const char* Name;
    QVariant Value; // invalid: NULL
};

const TMemoCase MemoCases[] = {
    {"ANSI", QStringLiteral("plain text\r\nsecond line")},
    {"Latin-1 high bytes", QStringLiteral("Zürich ÿ ñ © \u00A0")},
    {"ANSI beyond Latin-1", QStringLiteral("€ – “quoted” ‰")},
    {"UTF-8 multi-byte", QStringLiteral("中文 ☃ \U0001F600 end")},
    {"U+FEFF first", QStringLiteral("\uFEFFtext after a mark")},
    {"empty", QString("")},
    {"NULL", QVariant()},
};

class MemoTextTest : public testing::Test {
protected:
    void SetUp() override
    {
        SqlExecute(Connection(), QStringLiteral("CREATE TABLE memos (Id INTEGER, Body TEXT)"), {});
        int id = 0;
        // Literal text, so that what is read does not depend on how values are bound.
        for (const TMemoCase& c : MemoCases)
            SqlExecute(Connection(), QStringLiteral("INSERT INTO memos VALUES (?, %1)").arg(Literal(c.Value)), {++id});
    }
    static QString Literal(const QVariant& value)
    {
        if (!value.isValid())
            return QStringLiteral("NULL");
        QString text = value.toString();
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    QString Connection() const { return Sample.Database->ConnectionName(); }

    TSampleDatabase Sample;
};

// A memo column's text is kept in its UTF-8 bytes on every row, whether the row came
// from the cursor's own statement or (the first row of a statement with values) from
// the SQL driver; NULL stays null.
TEST_F(MemoTextTest, CursorRowsHoldMemoTextAsItsUtf8Bytes)
{
    const QString sql = QStringLiteral("SELECT Id, Body FROM memos WHERE Id > 0");
    for (bool withValues : {false, true}) {
        SCOPED_TRACE(withValues);
        TSqlCursor cursor(Connection(), withValues ? sql + QStringLiteral(" AND ? = 1") : sql,
            withValues ? QVariantList{1} : QVariantList{});
        ASSERT_EQ(cursor.Columns()[1].Type.Type, ftMemo);
        std::vector<QVariant> row;
        for (const TMemoCase& c : MemoCases) {
            SCOPED_TRACE(c.Name);
            ASSERT_TRUE(cursor.Next(row));
            if (!c.Value.isValid()) {
                EXPECT_FALSE(row[1].isValid());
                continue;
            }
            EXPECT_EQ(row[1].metaType(), QMetaType::fromType<QByteArray>());
            EXPECT_EQ(row[1].toByteArray(), c.Value.toString().toUtf8());
        }
        EXPECT_FALSE(cursor.Next(row));
    }
}

// Through the memo field the bytes read back as the strings that were stored, by every
// accessor, also when the value is kept and read after the record has gone. A text
// column of another type keeps a U+FEFF at its start as the memo does.
TEST_F(MemoTextTest, MemoFieldsReadBackTheStoredStrings)
{
    for (bool uniDirectional : {false, true}) {
        SCOPED_TRACE(uniDirectional);
        TQuery q(nullptr);
        q.SetDatabase(Sample.Database.get());
        q.SetUniDirectional(uniDirectional);
        q.SQL()->SetText(QStringLiteral("SELECT Id, Body, '' || Body AS Plain FROM memos ORDER BY Id"));
        q.Open();
        auto* body = dynamic_cast<TMemoField*>(q.FieldByName(QStringLiteral("Body")));
        ASSERT_NE(body, nullptr);
        TField* plain = q.FieldByName(QStringLiteral("Plain"));
        ASSERT_EQ(plain->DataType(), ftWideString);
        std::vector<std::pair<QVariant, QString>> kept;
        for (const TMemoCase& c : MemoCases) {
            SCOPED_TRACE(c.Name);
            ASSERT_FALSE(q.Eof());
            const QString text = c.Value.toString();
            EXPECT_EQ(body->IsNull(), !c.Value.isValid());
            EXPECT_EQ(body->AsString(), text);
            EXPECT_EQ(plain->AsString(), text);
            EXPECT_EQ(body->AsVariant(), c.Value.isValid() ? QVariant(text) : QVariant());
            EXPECT_EQ(body->AsBytes(), text.toUtf8());
            EXPECT_EQ(body->BlobSize(), text.toUtf8().size());
            EXPECT_EQ(body->DisplayText(), c.Value.isValid() ? QStringLiteral("(MEMO)") : QStringLiteral("(memo)"));
            kept.emplace_back(body->StoredValue(), text);
            q.Next();
        }
        EXPECT_TRUE(q.Eof());
        for (const auto& [stored, text] : kept)
            EXPECT_EQ(body->ReadStored(stored, [&] { return body->AsString(); }), text);
        q.Close();
    }
}

// Text bound as a value is stored and compared as it is, also when it starts with what
// UTF-16 takes for a byte-order mark: U+FEFF, or U+FFFE (the mark swapped). SQLite keeps
// no U+FFFE, a noncharacter, and stores U+FFFD in its place; the rest is not read
// in the swapped byte order.
TEST_F(MemoTextTest, BoundTextKeepsWhatStartsIt)
{
    const QString swapped = QChar(0xFFFE) + QStringLiteral("text after a swapped mark");
    const QString replaced = QChar(0xFFFD) + QStringLiteral("text after a swapped mark");
    const struct {
        QString Text;
        QString Stored;
    } cases[] = {
        {QStringLiteral("\uFEFFtext after a mark"), QStringLiteral("\uFEFFtext after a mark")},
        {QStringLiteral("\uFEFF"), QStringLiteral("\uFEFF")},
        {QStringLiteral("\uFEFF\uFEFFtwo marks"), QStringLiteral("\uFEFF\uFEFFtwo marks")},
        {swapped, replaced},
        {QStringLiteral("a mark \uFEFF inside"), QStringLiteral("a mark \uFEFF inside")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    SqlExecute(Connection(), QStringLiteral("CREATE TABLE bound (Id INTEGER, Body TEXT, Line VARCHAR(40))"), {});
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toUtf8().toHex(' ').toStdString());
        SqlExecute(Connection(), QStringLiteral("INSERT INTO bound VALUES (?, ?, ?)"), {++id, c.Text, c.Text});
        TSqlCursor cursor(
            Connection(), QStringLiteral("SELECT Id, Body, Line, length(Line) FROM bound WHERE Line = ?"), {c.Text});
        std::vector<QVariant> row;
        ASSERT_TRUE(cursor.Next(row));
        EXPECT_EQ(row[0].toInt(), id);
        EXPECT_EQ(row[1].toByteArray(), c.Stored.toUtf8());
        EXPECT_EQ(row[2].toString(), c.Stored);
        EXPECT_EQ(row[3].toInt(), c.Stored.size());
        EXPECT_FALSE(cursor.Next(row));
    }
}

} // namespace
