// The report model: the order in which the page prints its bands.
#include "report/QorRep.h"

#include <algorithm>

struct TQorPage::TOrderLists {
    TQorList<TQorBand> Bands;
    TQorList<TControl> Heads;
    bool WithHeads = false;
    // Bands already placed, and bands whose attachments were already walked: a band
    // reached twice is not walked again.
    std::vector<const TQorBand*> Placed;
    std::vector<const TQorBand*> Walked;
};

namespace {

// Hands the bands of set to place in Order, numbering them from 0; on equal Order the
// last of them (lastOnTie) or the first goes first.
template <class T, class F>
void PlaceInOrder(std::vector<T*> set, bool lastOnTie, F place)
{
    int next = 0;
    while (!set.empty()) {
        auto chosen = set.begin();
        for (auto it = set.begin(); it != set.end(); ++it)
            if ((*it)->Order() < (*chosen)->Order() || (lastOnTie && (*it)->Order() == (*chosen)->Order()))
                chosen = it;
        T* band = *chosen;
        set.erase(chosen);
        band->SetOrderDirect(next++);
        place(band);
    }
}

// The members of registry whose Band is owner, in registry order, that pass keep.
template <class T, class K>
std::vector<T*> AttachedTo(const TQorRegistry<T>& registry, const TQorBand* owner, K keep)
{
    std::vector<T*> result;
    if (registry)
        for (T* band : *registry)
            if (band->Band() == owner && keep(band))
                result.push_back(band);
    return result;
}

constexpr auto All = [](const auto*) { return true; };

bool Contains(const std::vector<const TQorBand*>& list, const TQorBand* band)
{
    return std::find(list.begin(), list.end(), band) != list.end();
}

} // namespace

void TQorPage::AddBand(TQorBand* band, TOrderLists& lists)
{
    if (Contains(lists.Placed, band))
        return;
    lists.Placed.push_back(band);
    const auto at = std::find(FBands->begin(), FBands->end(), band);
    if (at != FBands->end()) {
        lists.Bands.push_back(band);
        // Heads are parallel to the bands; a band without its head gets none.
        const size_t index = size_t(at - FBands->begin());
        if (lists.WithHeads && index < FBandHeads->size())
            lists.Heads.push_back((*FBandHeads)[index]);
    }
    PlaceInOrder(AttachedTo(FSubDataBands, band, All), false, [&](TQorSubDataBand* sub) { AddSubBand(sub, lists); });
}

void TQorPage::AddSubBand(TQorBand* band, TOrderLists& lists)
{
    if (Contains(lists.Walked, band))
        return;
    lists.Walked.push_back(band);
    const bool subData = dynamic_cast<TQorSubDataBand*>(band) != nullptr;
    auto isFooter = [](const TQorDataHeadBand* b) { return dynamic_cast<const TQorDataFootBand*>(b) != nullptr; };
    if (subData)
        for (TQorDataHeadBand* head : AttachedTo(FDataHFBands, band, [&](auto* b) { return !isFooter(b); }))
            AddSubBand(head, lists);
    const auto above = AttachedTo(FSubBands, band, [](const TQorSubBand* b) { return b->Above(); });
    const auto below = AttachedTo(FSubBands, band, [](const TQorSubBand* b) { return !b->Above(); });
    auto place = [&](TQorSubBand* sub) { AddBand(sub, lists); };
    PlaceInOrder(above, true, place);
    AddBand(band, lists);
    PlaceInOrder(below, true, place);
    if (subData)
        for (TQorDataHeadBand* foot : AttachedTo(FDataHFBands, band, isFooter))
            AddSubBand(foot, lists);
}

void TQorPage::OrderBands()
{
    const TComponentState state = ComponentState();
    if (state.Contains(csLoading) || state.Contains(csReading) || !FBands || FPageState.Contains(psInsertBand))
        return;

    if (FGroups) {
        std::vector<TQorGroup*> work = *FGroups;
        std::vector<TQorGroup*> ordered;
        int next = 0;
        while (!work.empty()) {
            auto chosen = std::min_element(work.begin(), work.end(),
                [](const TQorGroup* a, const TQorGroup* b) { return a->Level() < b->Level(); });
            TQorGroup* group = *chosen;
            work.erase(chosen);
            group->SetLevel(next++);
            ordered.push_back(group);
        }
        FGroups.Assign(std::move(ordered));
    }
    const std::vector<TQorGroup*> groups = FGroups ? *FGroups : std::vector<TQorGroup*>();

    TOrderLists lists;
    lists.WithHeads = state.Contains(csDesigning) && FBandHeads;
    // A stored form may lack main bands (a report header or footer): the others keep
    // their places.
    auto walk = [&](TQorBand* band) {
        if (band)
            AddSubBand(band, lists);
    };
    walk(FHead);
    walk(FPageHead);
    for (TQorGroup* group : groups)
        walk(group->Header());
    walk(FDetail);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        walk((*it)->Footer());
    walk(FPageFoot);
    walk(FFoot);

    std::vector<TQorOverlayBand*> first;
    std::vector<TQorOverlayBand*> last;
    if (FOverLayBands)
        for (TQorOverlayBand* b : *FOverLayBands)
            (b->First() ? first : last).push_back(b);
    auto placeOverlay = [&](TQorOverlayBand* b) { AddBand(b, lists); };
    PlaceInOrder(first, true, placeOverlay);
    PlaceInOrder(last, true, placeOverlay);

    FBands.Assign(std::move(lists.Bands));
    if (lists.WithHeads)
        *FBandHeads = std::move(lists.Heads);
}
