#include "platform/ide/DesignIntf.h"

#include "platform/classes/Persistent.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

TPersistent* IDesignerSelections::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QString::fromLatin1(SListIndexError).arg(index));
    return FItems[size_t(index)];
}

int IDesignerSelections::Add(TPersistent* item)
{
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it != FItems.end())
        return int(it - FItems.begin());
    FItems.push_back(item);
    return Count() - 1;
}

bool IDesignerSelections::Contains(const TPersistent* item) const
{
    return std::find(FItems.begin(), FItems.end(), item) != FItems.end();
}

void IDesignerSelections::Remove(const TPersistent* item)
{
    FItems.erase(std::remove(FItems.begin(), FItems.end(), item), FItems.end());
}

std::unique_ptr<IDesignerSelections> CreateSelectionList()
{
    return std::make_unique<IDesignerSelections>();
}

IDesigner* DesignerOf(const TComponent* component)
{
    const TComponent* c = component;
    while (c && !dynamic_cast<const TCustomForm*>(c)) {
        if (auto* control = dynamic_cast<const TControl*>(c); control && control->Parent())
            c = control->Parent();
        else
            c = c->Owner();
    }
    auto* form = dynamic_cast<const TCustomForm*>(c);
    if (!form || !form->ComponentState().Contains(csDesigning))
        return nullptr;
    return dynamic_cast<IDesigner*>(form->Designer());
}
