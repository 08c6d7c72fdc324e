// The registries of a report, its pages and bands: the parts of each kind in the order
// they joined.
#pragma once

#include <QSet>

#include <utility>
#include <vector>

template <class T>
using TQorList = std::vector<T*>;

// A list that shows as absent (null) while it holds nothing. A set of its items answers
// whether one is in it, and the search for one that leaves starts at the end, where the
// last joined are: a form's parts are freed the last made first.
template <class T>
class TQorRegistry {
public:
    explicit operator bool() const { return !FItems.empty(); }
    const TQorList<T>* get() const { return FItems.empty() ? nullptr : &FItems; }
    const TQorList<T>* operator->() const { return &FItems; }
    const TQorList<T>& operator*() const { return FItems; }

    bool Has(const T* item) const { return FSet.contains(item); }
    void AddOnce(T* item)
    {
        if (!FSet.contains(item)) {
            FSet.insert(item);
            FItems.push_back(item);
        }
    }
    void Remove(const T* item)
    {
        if (!FSet.remove(item))
            return;
        for (auto it = FItems.end(); it != FItems.begin();)
            if (*--it == item) {
                FItems.erase(it);
                return;
            }
    }

    // Takes items (each once) for the list, as when it is put in another order.
    void Assign(TQorList<T> items)
    {
        FItems = std::move(items);
        FSet = QSet<const T*>(FItems.begin(), FItems.end());
    }

private:
    TQorList<T> FItems;
    QSet<const T*> FSet;
};

// Adds item unless it is in the list already.
template <class T>
void QorListAddOnce(TQorRegistry<T>& list, T* item)
{
    list.AddOnce(item);
}

template <class T>
void QorListRemove(TQorRegistry<T>& list, const T* item)
{
    list.Remove(item);
}

template <class T>
bool QorListHas(const TQorRegistry<T>& list, const T* item)
{
    return list.Has(item);
}
