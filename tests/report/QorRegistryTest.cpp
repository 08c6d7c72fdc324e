#include "report/QorRegistry.h"

#include <gtest/gtest.h>

namespace {

struct TItem {};

} // namespace

TEST(QorRegistry, HoldsEachItemOnceInJoiningOrderAndIsAbsentWhenEmpty)
{
    TItem a, b, c;
    TQorRegistry<TItem> list;
    EXPECT_FALSE(list);
    EXPECT_EQ(list.get(), nullptr);

    QorListAddOnce(list, &a);
    QorListAddOnce(list, &b);
    QorListAddOnce(list, &a);
    QorListAddOnce(list, &c);
    EXPECT_EQ(*list, (TQorList<TItem>{&a, &b, &c}));

    QorListRemove(list, &b); // from the middle: the others keep their order
    EXPECT_EQ(*list, (TQorList<TItem>{&a, &c}));
    EXPECT_FALSE(QorListHas(list, &b));
    QorListRemove(list, &b);
    QorListAddOnce(list, &b); // joins again at the end
    EXPECT_EQ(*list, (TQorList<TItem>{&a, &c, &b}));

    QorListRemove(list, &a);
    QorListRemove(list, &c);
    QorListRemove(list, &b);
    EXPECT_FALSE(list);
    EXPECT_EQ(list.get(), nullptr);
}

TEST(QorRegistry, ANewOrderIsWhatTheListHoldsFromThenOn)
{
    TItem a, b, c;
    TQorRegistry<TItem> list;
    for (TItem* item : {&a, &b, &c})
        QorListAddOnce(list, item);
    list.Assign({&c, &a});
    EXPECT_EQ(*list, (TQorList<TItem>{&c, &a}));
    EXPECT_TRUE(QorListHas(list, &a));
    EXPECT_FALSE(QorListHas(list, &b));
    QorListAddOnce(list, &b);
    QorListAddOnce(list, &c);
    EXPECT_EQ(*list, (TQorList<TItem>{&c, &a, &b}));
}
