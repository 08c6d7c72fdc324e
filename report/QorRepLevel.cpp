// The report model: update levels and the variables they update.
#include "report/QorRep.h"

#include "report/QorVar.h"

// The variables of an update level move together: a level's values become current, go
// back to the previous record's, or restart, as the bands of that level print.

namespace {

template <class F>
void ForLevelVars(const TQorList<TQorVar>* vars, const TQorLevel* level, F f)
{
    if (!vars || !level)
        return;
    for (TQorVar* var : *vars)
        if (var->UpdateLevel() == level)
            f(var);
}

} // namespace

void TQorPage::UpdateVars(TQorLevel* level)
{
    ForLevelVars(FVars.get(), level, [](TQorVar* v) { v->UpdateLast(); });
}

void TQorPage::VarMarkUpdate(TQorLevel* level, TQorUpdateMode mode)
{
    ForLevelVars(FVars.get(), level, [mode](TQorVar* v) { v->SetUpdateMode(mode); });
}

void TQorPage::UpdateDataLevel(TQorLevel* level)
{
    UpdateVars(level);
    VarMarkUpdate(level, umNeedUpdate);
    ForLevelVars(FVars.get(), level, [](TQorVar* v) { v->UpdateData(); });
}

void TQorPage::ResetDataLevel(TQorLevel* level)
{
    UpdateVars(level);
    VarMarkUpdate(level, umNeedUpdate);
    ForLevelVars(FVars.get(), level, [](TQorVar* v) { v->ResetData(); });
}

void TQorPage::ReverseUpdateDataLevel(TQorLevel* level)
{
    ForLevelVars(FVars.get(), level, [](TQorVar* v) { v->ReverseUpdate(); });
}

void TQorPage::ResetTotalLevel(TQorLevel* level)
{
    if (!level || !FTotalVars)
        return;
    for (TQorVar* var : *FTotalVars)
        if (auto* total = dynamic_cast<TQorTotalvar*>(var))
            total->ResetLevel(level->Level());
}

void TQorPage::CloseLevel(TQorLevel* level)
{
    if (!level)
        return;
    ResetTotalLevel(level);
    // The total variables in the order of the page's variables, without looking at
    // every variable at every record.
    if (FTotalVars)
        for (TQorVar* var : *FTotalVars)
            if (auto* total = dynamic_cast<TQorTotalvar*>(var))
                total->UpdateAtlevel(level->Level());
}

void TQorPage::AddUpdateBand(TQorBand* band)
{
    FUpdateBandLevelList.push_back(band->Updatelevel());
    UpdateDataLevel(band->Updatelevel());
}

void TQorPage::UpdateData()
{
    if (FVars)
        for (TQorVar* var : *FVars)
            var->UpdateData();
}
