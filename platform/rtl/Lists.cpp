// A list of untyped pointers.
#include "platform/rtl/Lists.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MergeSort.h"

#include <algorithm>

namespace {

const char* const SListCapacityError = "List capacity out of bounds (%1)";
const char* const SListCountError = "List count out of bounds (%1)";

// Every index failure in this file goes through here, so each throws EListError with the bad index
// put in place of %1.
[[noreturn]] void RaiseIndexError(int index) { throw EListError(QString::fromLatin1(SListIndexError).arg(index)); }

} // namespace

int TList::Add(void* item)
{
    FItems.push_back(item);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    // Unlike CheckIndex, Insert also accepts index == Count(), which appends at the end.
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    FItems.insert(FItems.begin() + index, item);
}

void TList::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
}

int TList::Remove(void* item)
{
    const int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

int TList::IndexOf(void* item) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TList::Clear()
{
    FItems.clear();
    // shrink_to_fit asks for the storage back too, so Capacity() may fall to zero after Clear.
    FItems.shrink_to_fit();
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(FItems[index1], FItems[index2]);
}

void TList::Move(int curIndex, int newIndex)
{
    // Returning before the checks lets Move(i, i) succeed even for an index out of range.
    if (curIndex == newIndex)
        return;
    CheckIndex(curIndex);
    // newIndex is checked against the count before the erase, which equals the count after the
    // insert; e.g. [a,b,c] with Move(0, 2) erases a, leaving [b,c], then inserts it at 2, giving
    // [b,c,a].
    CheckIndex(newIndex);
    void* item = FItems[curIndex];
    FItems.erase(FItems.begin() + curIndex);
    FItems.insert(FItems.begin() + newIndex, item);
}

void* TList::First() const { return Items(0); }

// On an empty list this is Items(-1), so it raises EListError with -1; First raises with 0.
void* TList::Last() const { return Items(Count() - 1); }

void TList::Sort(const TListSortCompare& compare)
{
    // Sorting a copy keeps a comparison that changes the list from invalidating the sort.
    std::vector<void*> items = FItems;
    MergeSort<void*>(items, [&](void* const& a, void* const& b) { return compare(a, b); });
    FItems.swap(items);
}

void* TList::Items(int index) const
{
    CheckIndex(index);
    return FItems[index];
}

void TList::SetItems(int index, void* item)
{
    CheckIndex(index);
    FItems[index] = item;
}

void TList::SetCount(int count)
{
    if (count < 0)
        throw EListError(QString::fromLatin1(SListCountError).arg(count));
    // New slots are filled with nullptr; shrinking drops items from the end.
    FItems.resize(static_cast<std::size_t>(count), nullptr);
}

void TList::SetCapacity(int capacity)
{
    // Building a fresh vector reserved to capacity lets the capacity shrink as well as grow, which
    // reserve on FItems alone cannot do.
    if (capacity < Count())
        throw EListError(QString::fromLatin1(SListCapacityError).arg(capacity));
    std::vector<void*> items;
    items.reserve(static_cast<std::size_t>(capacity));
    items.assign(FItems.begin(), FItems.end());
    FItems.swap(items);
}

void TList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
}
