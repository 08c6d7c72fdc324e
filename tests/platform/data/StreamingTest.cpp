#include "DataTestSupport.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/Table.h"
#include "platform/rtl/StringList.h"

namespace {

class TDataForm : public TComponent {
    KEM_CLASS(TDataForm, TComponent)
public:
    using TComponent::TComponent;
};

KEM_CLASS_IMPL(TDataForm) {}

TEST(DataStreamingTest, DatabasesDatasetsAndSourcesStreamWithTheirForm)
{
    RegisterClasses({&TDataForm::StaticClass(), &TDatabase::StaticClass(), &TTable::StaticClass(),
        &TQuery::StaticClass(), &TDataSource::StaticClass()});
    TSampleDatabase sample;
    const QString path = sample.Database->DatabaseName();
    sample.Database.reset();

    QString text;
    {
        TDataForm form(nullptr);
        form.SetName(QStringLiteral("DataForm"));
        auto* db = new TDatabase(&form);
        db->SetName(QStringLiteral("Db"));
        db->SetDatabaseName(path);
        db->SetPassword(QStringLiteral("not-in-the-file"));
        auto* customers = new TTable(&form);
        customers->SetName(QStringLiteral("Customers"));
        customers->SetDatabase(db);
        customers->SetTableName(QStringLiteral("customers"));
        customers->SetIndexFieldNames(QStringLiteral("Company"));
        customers->SetTableType(ttASCII);
        customers->Open();
        auto* source = new TDataSource(&form);
        source->SetName(QStringLiteral("CustomerSource"));
        source->SetDataSet(customers);
        auto* orders = new TQuery(&form);
        orders->SetName(QStringLiteral("Orders"));
        orders->SetDatabase(db);
        orders->SQL()->SetText(QStringLiteral("SELECT * FROM orders WHERE CustNo = :CustNo"));
        orders->SetDataSource(source);
        text = WriteComponentText(&form);
    }
    EXPECT_FALSE(text.contains(QStringLiteral("not-in-the-file")));
    EXPECT_FALSE(text.contains(QStringLiteral("Password")));
    EXPECT_TRUE(text.contains(QStringLiteral("TableType = ttASCII"))) << text.toStdString();

    std::unique_ptr<TComponent> read(ReadComponentText(text));
    ASSERT_NE(read, nullptr);
    auto* customers = dynamic_cast<TTable*>(read->FindComponent(QStringLiteral("Customers")));
    auto* source = dynamic_cast<TDataSource*>(read->FindComponent(QStringLiteral("CustomerSource")));
    auto* orders = dynamic_cast<TQuery*>(read->FindComponent(QStringLiteral("Orders")));
    ASSERT_TRUE(customers && source && orders);
    EXPECT_TRUE(customers->Active());
    EXPECT_EQ(customers->RecordCount(), 12);
    EXPECT_EQ(customers->FieldByName(QStringLiteral("Company"))->AsString(), QStringLiteral("Alpine Gear AG"));
    EXPECT_EQ(customers->TableType(), ttASCII);
    EXPECT_EQ(source->DataSet(), customers);
    EXPECT_EQ(orders->DataSource(), source);
    EXPECT_EQ(orders->ParamCount(), 1);
    orders->Open();
    EXPECT_EQ(orders->RecordCount(), 4); // Alpine Gear AG, customer 1005
}

} // namespace
