// A list of untyped pointers.
#pragma once

#include <QString>

#include <functional>
#include <vector>

using TListSortCompare = std::function<int(void* item1, void* item2)>;

// A list of untyped pointers. A bad index raises EListError.
class TList {
public:
    TList() = default;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;
    virtual ~TList() = default;

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; answers its former index or -1.
    int Remove(void* item);
    int IndexOf(void* item) const;
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    void* First() const;
    void* Last() const;
    // Stable; compare answers <0, 0 or >0.
    void Sort(const TListSortCompare& compare);

    void* Items(int index) const;
    void SetItems(int index, void* item);
    void* operator[](int index) const { return Items(index); }

    int Count() const { return static_cast<int>(FItems.size()); }
    // Growing adds nil items; shrinking drops the last ones.
    void SetCount(int count);
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int capacity);

private:
    void CheckIndex(int index) const;

    std::vector<void*> FItems;
};
