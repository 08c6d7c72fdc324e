#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The forms of examples/, each with the pages it makes over the sample database and
// texts its PDF holds: data from the queries and the totals.
struct TExample {
    const char* Name;
    int Pages;
    std::vector<const char*> Texts;
};

const TExample Examples[] = {
    {"customer-list", 2,
        {"Customer list", "Alpine Gear AG", "Lukas Meier", "Zürich", "+41 44 201 22 00", "30,000.00",
            "Tidewater Goods", "customer since 2016-10-08", "inactive"}},
    {"orders-by-customer", 3,
        {"Orders by customer", "Blue Ridge Trading", "5010", "2025-03-05", "Courier", "46.25",
            "Customer total", "All customers"}},
    {"open-invoices", 4,
        {"Open invoices", "Invoice", "5001", "Northwind Outfitters", "Rain Jacket", "129.50", "Freight",
            "Total of the lines"}},
    {"customer-notes", 4,
        {"Customer notes", "Alpine Gear AG", "Order 5015 was placed on 2025-01-21", "No orders yet.",
            "Climbing Rope 60m at 199.00"}},
};

QString ExampleForm(const TExample& example)
{
    return QStringLiteral(KEM_SOURCE_DIR "/examples/%1.dfm").arg(QLatin1String(example.Name));
}

QString ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

TEST(ExamplesTest, EveryFormIsTheTextTheWriterMakes)
{
    RegisterClasses({&TForm::StaticClass(), &TDatabase::StaticClass(), &TQuery::StaticClass(),
        &TDataSource::StaticClass()});
    for (const TExample& example : Examples) {
        SCOPED_TRACE(example.Name);
        const QString text = ReadText(ExampleForm(example));
        ASSERT_FALSE(text.isEmpty());
        TComponent* form = ReadComponentText(text);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(WriteComponentText(form), text);
        DestroyObject(form);
    }
}

} // namespace
