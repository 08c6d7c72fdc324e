/*
 * Tests TList, a list of untyped pointers: insertion, removal, reordering, count and capacity, and
 * sorting. Bad indexes must raise EListError naming the index. The four ints are used only for
 * their distinct addresses, and ItemsOf copies a list's contents so that a whole state can be
 * compared in one assertion.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

int a = 1, b = 2, c = 3, d = 4;

// Reads through operator[] for indexes 0 to Count()-1.
std::vector<void*> ItemsOf(const TList& list)
{
    std::vector<void*> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

// Fails the test if action returns; otherwise checks that the message embeds the offending index.
void ExpectIndexError(const std::function<void()>& action, int index)
{
    try {
        action();
        ADD_FAILURE() << "no exception for index " << index;
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
    }
}

} // namespace

TEST(List, AddInsertDeleteRemoveIndexOf)
{
    TList list;
    // Add returns the index of the new item; Insert at index Count(), here 3, appends and is
    // accepted.
    EXPECT_EQ(list.Add(&a), 0);
    EXPECT_EQ(list.Add(&c), 1);
    list.Insert(1, &b);
    list.Insert(3, &d);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&a, &b, &c, &d}));
    EXPECT_EQ(list.IndexOf(&c), 2);
    EXPECT_EQ(list.First(), &a);
    EXPECT_EQ(list.Last(), &d);

    list.Delete(0);
    // Remove returns the index the pointer had, which is 2 once index 0 is deleted, and -1 when
    // the pointer is absent.
    EXPECT_EQ(list.Remove(&d), 2);
    EXPECT_EQ(list.Remove(&d), -1);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&b, &c}));
    // Null is a legal item, and IndexOf finds it.
    list.SetItems(1, nullptr);
    EXPECT_EQ(list.IndexOf(nullptr), 1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(List, ExchangeAndMove)
{
    TList list;
    for (void* p : {&a, &b, &c, &d})
        list.Add(p);
    list.Exchange(0, 3);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&d, &b, &c, &a}));
    // Move takes the item out of its slot and reinserts it so that it ends at the target index:
    // d,b,c,a becomes b,c,d,a.
    list.Move(0, 2);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&b, &c, &d, &a}));
    list.Move(3, 0);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&a, &b, &c, &d}));
}

TEST(List, BadIndexesRaiseWithTheIndex)
{
    TList list;
    list.Add(&a);
    ExpectIndexError([&] { list.Items(1); }, 1);
    ExpectIndexError([&] { list.Items(-1); }, -1);
    ExpectIndexError([&] { list.SetItems(5, &b); }, 5);
    // Insert at 2 is past Count() of 1, so it fails, unlike an insert at Count().
    ExpectIndexError([&] { list.Insert(2, &b); }, 2);
    ExpectIndexError([&] { list.Delete(1); }, 1);
    ExpectIndexError([&] { list.Exchange(0, 1); }, 1);
    ExpectIndexError([&] { list.Move(0, 4); }, 4);
    TList empty;
    // An empty list reports 0 for First and -1, that is Count()-1, for Last. The final check
    // confirms that the failed calls left the list unchanged.
    ExpectIndexError([&] { empty.First(); }, 0);
    ExpectIndexError([&] { empty.Last(); }, -1);
    EXPECT_EQ(list.Count(), 1);
}

TEST(List, CountAndCapacity)
{
    TList list;
    list.SetCapacity(10);
    EXPECT_GE(list.Capacity(), 10);
    // Growing the count fills the new slots with null. A capacity below the count or a negative
    // count raises EListError.
    list.SetCount(3);
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{nullptr, nullptr, nullptr}));
    list.SetItems(2, &a);
    list.SetCount(2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_THROW(list.SetCapacity(1), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
}

TEST(List, SortIsStableAndSurvivesAnInconsistentComparison)
{
    int values[] = {3, 1, 2, 1, 3};
    TList list;
    for (int& v : values)
        list.Add(&v);
    // Equal values keep their insertion order, so values[1] stays before values[3] and values[0]
    // before values[4].
    list.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ(ItemsOf(list), (std::vector<void*>{&values[1], &values[3], &values[2], &values[0], &values[4]}));

    TList many;
    std::vector<int> data(1000);
    for (int& v : data)
        many.Add(&v);
    int calls = 0;
    // This comparison cycles through 0, 1 and -1 whatever its arguments, so it is inconsistent;
    // Sort must still finish and keep each of the 1000 pointers.
    many.Sort([&](void*, void*) { return (++calls % 3) - 1; });
    EXPECT_EQ(many.Count(), 1000);
    for (int& v : data)
        EXPECT_GE(many.IndexOf(&v), 0);
}
