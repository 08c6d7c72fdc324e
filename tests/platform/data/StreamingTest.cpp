/*
 * Tests that a form of data components written to text and read back keeps its databases, tables,
 * queries, data sources and persistent fields, with their links and properties, and that fields
 * placed where they cannot go are refused. The fixture registers the classes the reader must
 * create, keeps the sample file's path and drops the sample's own connection, so only the forms'
 * connections use the file. Each test builds a form and writes it inside a block, so the form and
 * its open connection are destroyed before ReadComponentText builds a fresh copy. The checks then
 * run on that copy.
 */
#include "DataTestSupport.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/data/DataSource.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/NumericFields.h"
#include "platform/data/StringFields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/data/Query.h"
#include "platform/data/Table.h"
#include "platform/rtl/StringList.h"

namespace {

// Bare root component class for the streamed forms; the written text starts with "object DataForm:
// TDataForm", so the reader needs this class to create the root.
class TDataForm : public TComponent {
    KEM_CLASS(TDataForm, TComponent)
public:
    using TComponent::TComponent;
};

KEM_CLASS_IMPL(TDataForm) {}

// Forms over a copy of the sample database, which the forms connect to themselves.
class DataStreamingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reader creates each object from the class name in the text, so every class these
        // tests write must be registered first. That includes the field classes that CreateField
        // makes for the query's columns.
        RegisterClasses({&TDataForm::StaticClass(), &TDatabase::StaticClass(), &TTable::StaticClass(),
            &TQuery::StaticClass(), &TDataSource::StaticClass(), &TStringField::StaticClass(),
            &TLargeintField::StaticClass(), &TDateField::StaticClass(), &TBCDField::StaticClass()});
        // The path is taken before the reset, which drops the sample's connection object; the
        // forms then connect to the same file through their own TDatabase.
        Path = Sample.Database->DatabaseName();
        Sample.Database.reset();
    }

    // The sample database as "Db" of a form named "DataForm".
    TDatabase* AddDatabase(TDataForm& form) const
    {
        // The form's name becomes the root object's name in the text, which the failure cases in
        // the last test also use.
        form.SetName(QStringLiteral("DataForm"));
        // Owned by the form, so it is written as one of the form's objects and is freed with it.
        auto* db = new TDatabase(&form);
        db->SetName(QStringLiteral("Db"));
        db->SetDatabaseName(Path);
        return db;
    }

    // Supplies the copy of the sample database whose file name SetUp keeps in Path.
    TSampleDatabase Sample;
    QString Path;
};

TEST_F(DataStreamingTest, DatabasesDatasetsAndSourcesStreamWithTheirForm)
{
    QString text;
    {
        TDataForm form(nullptr);
        TDatabase* db = AddDatabase(form);
        // Set only so the test can show that the password is kept out of the written text.
        db->SetPassword(QStringLiteral("not-in-the-file"));
        auto* customers = new TTable(&form);
        customers->SetName(QStringLiteral("Customers"));
        customers->SetDatabase(db);
        customers->SetTableName(QStringLiteral("customers"));
        customers->SetIndexFieldNames(QStringLiteral("Company"));
        customers->SetTableType(ttASCII);
        // Opened before writing, so the read copy comes back active.
        customers->Open();
        auto* source = new TDataSource(&form);
        source->SetName(QStringLiteral("CustomerSource"));
        source->SetDataSet(customers);
        auto* orders = new TQuery(&form);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabase(db);
        orders->SQL()->SetText(QStringLiteral("SELECT * FROM orders WHERE CustNo = :CustNo"));
        orders->SetDataSource(source);
        // The block ends right after writing, so the original form and its connection are gone
        // before the text is read.
        text = WriteComponentText(&form);
    }
    EXPECT_FALSE(text.contains(QStringLiteral("not-in-the-file")));
    // Neither the value nor the property name appears, so the password is not written even as an
    // empty entry.
    EXPECT_FALSE(text.contains(QStringLiteral("Password")));
    EXPECT_TRUE(text.contains(QStringLiteral("TableType = ttASCII"))) << text.toStdString();

    // The reader returns a new root that owns everything read; the unique_ptr frees it at the end
    // of the test.
    std::unique_ptr<TComponent> read(ReadComponentText(text));
    ASSERT_NE(read, nullptr);
    auto* customers = dynamic_cast<TTable*>(read->FindComponent(QStringLiteral("Customers")));
    auto* source = dynamic_cast<TDataSource*>(read->FindComponent(QStringLiteral("CustomerSource")));
    auto* orders = dynamic_cast<TQuery*>(read->FindComponent(QStringLiteral("Orders")));
    ASSERT_TRUE(customers && source && orders);
    EXPECT_TRUE(customers->Active());
    EXPECT_EQ(customers->RecordCount(), 12);
    // The first record is the first company in "Company" index order, which shows the index field
    // names were read back.
    EXPECT_EQ(customers->FieldByName(QStringLiteral("Company"))->AsString(), QStringLiteral("Alpine Gear AG"));
    EXPECT_EQ(customers->TableType(), ttASCII);
    EXPECT_EQ(source->DataSet(), customers);
    EXPECT_EQ(orders->DataSource(), source);
    EXPECT_EQ(orders->ParamCount(), 1);
    // The parameter :CustNo takes its value from the current customers record through the data
    // source. The first customer, Alpine Gear AG, is customer 1005, and four orders carry that
    // number.
    orders->Open();
    EXPECT_EQ(orders->RecordCount(), 4); // Alpine Gear AG, customer 1005
}

TEST_F(DataStreamingTest, PersistentFieldsStreamInsideTheirQueryAndKeepTheirProperties)
{
    QString text;
    {
        TDataForm form(nullptr);
        TDatabase* db = AddDatabase(form);
        auto* q = new TQuery(&form);
        q->SetName(QStringLiteral("Customers"));
        q->SetDatabase(db);
        // Written as "UniDirectional = True" and checked again after reading.
        q->SetUniDirectional(true);
        q->SQL()->SetText(QStringLiteral("SELECT CustNo, Company, Since, CreditLimit FROM customers ORDER BY CustNo"));
        // Reads the column definitions, so each field can be created from its definition.
        // CreditLimit is given no field, so it is absent after reading.
        q->FieldDefs()->Update();
        // The cast assumes the CustNo column is defined as a large integer, which the
        // TLargeintField check after reading confirms.
        auto* no = static_cast<TLargeintField*>(q->FieldDefs()->Find(QStringLiteral("CustNo"))->CreateField(&form));
        no->SetName(QStringLiteral("CustomersCustNo"));
        no->SetDisplayLabel(QStringLiteral("Customer number"));
        no->SetDisplayFormat(QStringLiteral("#,##0"));
        auto* name = q->FieldDefs()->Find(QStringLiteral("Company"))->CreateField(&form);
        name->SetName(QStringLiteral("CustName"));
        name->SetDisplayLabel(QStringLiteral("Customer"));
        name->SetDisplayWidth(30);
        name->SetEditMask(QStringLiteral(">cccccccccc;0; "));
        auto* since = static_cast<TDateField*>(q->FieldDefs()->Find(QStringLiteral("Since"))->CreateField(&form));
        since->SetName(QStringLiteral("CustomersSince"));
        since->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        since->SetAlignment(taCenter);
        // Activated after the persistent fields exist, so the query opens with only those three
        // fields.
        q->SetActive(true);
        text = WriteComponentText(&form);
    }
    // The field is owned by the form but written nested inside the query object, at four spaces of
    // indent.
    EXPECT_TRUE(text.contains(QStringLiteral("    object CustName: TStringField\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("UniDirectional = True"))) << text.toStdString();

    std::unique_ptr<TComponent> read(ReadComponentText(text));
    ASSERT_NE(read, nullptr);
    // Writing the read copy again gives the same text, so nothing is lost or reordered on the
    // round trip.
    EXPECT_EQ(WriteComponentText(read.get()), text);
    auto* q = dynamic_cast<TQuery*>(read->FindComponent(QStringLiteral("Customers")));
    auto* name = dynamic_cast<TStringField*>(read->FindComponent(QStringLiteral("CustName")));
    auto* no = dynamic_cast<TLargeintField*>(read->FindComponent(QStringLiteral("CustomersCustNo")));
    auto* since = dynamic_cast<TDateField*>(read->FindComponent(QStringLiteral("CustomersSince")));
    ASSERT_TRUE(q && name && no && since);
    EXPECT_TRUE(q->Active());
    EXPECT_TRUE(q->IsUniDirectional());
    // Only the persistent fields, in their order, owned by the form and children of the query.
    ASSERT_EQ(q->FieldCount(), 3);
    EXPECT_EQ(q->Fields()->Fields(0), no);
    EXPECT_EQ(q->Fields()->Fields(1), name);
    EXPECT_EQ(name->Owner(), read.get());
    EXPECT_EQ(name->GetParentComponent(), q);
    EXPECT_EQ(q->FindField(QStringLiteral("CreditLimit")), nullptr);
    EXPECT_EQ(name->FieldName(), QStringLiteral("Company"));
    EXPECT_EQ(name->DisplayLabel(), QStringLiteral("Customer"));
    EXPECT_EQ(name->DisplayWidth(), 30);
    // The size of 40 is never set in this test; it comes from the column definition when the field
    // was created.
    EXPECT_EQ(name->Size(), 40);
    EXPECT_EQ(name->EditMask(), QStringLiteral(">cccccccccc;0; "));
    EXPECT_EQ(no->DisplayLabel(), QStringLiteral("Customer number"));
    EXPECT_EQ(no->DisplayFormat(), QStringLiteral("#,##0"));
    EXPECT_EQ(since->DisplayFormat(), QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(since->Alignment(), taCenter);
    // The format "#,##0" puts a thousands separator into customer 1001, giving "1,001".
    EXPECT_EQ(no->DisplayText(), QStringLiteral("1,001"));
    EXPECT_EQ(name->AsString(), QStringLiteral("Northwind Outfitters"));
    EXPECT_EQ(since->DisplayText(), QStringLiteral("01.01.2015"));

    // An open query without persistent fields keeps its columns out of the file.
    TQuery plain(nullptr);
    plain.SetDatabase(q->Database());
    plain.SQL()->SetText(QStringLiteral("SELECT CustNo FROM customers"));
    // Opening creates its fields on the fly; those fields are not persistent, so no field object
    // is written.
    plain.Open();
    EXPECT_FALSE(WriteComponentText(&plain).contains(QStringLiteral("TLargeintField")));

    // Freeing a field takes it out of its query.
    q->Close();
    Free(name);
    EXPECT_EQ(q->FieldCount(), 2);
    EXPECT_FALSE(WriteComponentText(read.get()).contains(QStringLiteral("CustName")));
}

TEST_F(DataStreamingTest, FieldsInTheWrongPlaceAreRefusedWithAMessage)
{
    // One text to read and a part of the message its refusal must contain.
    struct Case {
        const char* Name;
        const char* Body;
        const char* Message;
    };
    // A TDataSource is not a dataset and cannot hold a field. Two fields that name column A in one
    // query are refused as duplicates.
    const Case cases[] = {
        {"field outside a dataset",
            "  object Source: TDataSource\n    object Loose: TStringField\n      FieldName = 'A'\n    end\n  end\n",
            "TDataSource cannot hold the field Loose"},
        {"two fields of one column",
            "  object Q: TQuery\n    object A1: TStringField\n      FieldName = 'A'\n    end\n"
            "    object A2: TStringField\n      FieldName = 'A'\n    end\n  end\n",
            "Duplicate field name 'A'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each body is wrapped in a root form object, so that only the misplaced field makes the
        // read fail.
        const QString text
            = QStringLiteral("object DataForm: TDataForm\n") + QString::fromLatin1(c.Body) + QStringLiteral("end\n");
        try {
            std::unique_ptr<TComponent> read(ReadComponentText(text));
            // Reached only if reading did not throw; the unique_ptr frees whatever was read.
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // The check uses contains, not equality, so the message may carry more context around
            // the expected part.
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Message))) << e.Message().toStdString();
        }
    }
}

} // namespace
