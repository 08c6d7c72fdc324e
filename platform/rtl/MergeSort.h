// A stable merge sort that stays in bounds even for an inconsistent comparison.
#pragma once

#include <functional>
#include <vector>

// A stable merge sort that stays within bounds even when the comparison is not a
// consistent ordering (user comparisons of report data may not be).
template <typename T>
void MergeSort(std::vector<T>& items, const std::function<int(const T&, const T&)>& compare)
{
    const std::size_t n = items.size();
    if (n < 2)
        return;
    std::vector<T> buffer(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = compare(items[j], items[i]) < 0 ? items[j++] : items[i++];
            while (i < mid)
                buffer[k++] = items[i++];
            while (j < hi)
                buffer[k++] = items[j++];
        }
        items.swap(buffer);
    }
}
