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
        // Literal text: SQLite would take a U+FEFF at the start of a bound value for
        // the byte-order mark of its UTF-16.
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

} // namespace
