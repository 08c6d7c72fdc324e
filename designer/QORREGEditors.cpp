// The report package's property editors.
#include "designer/QORREG.h"

#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include "platform/app/Dialogs.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"

#include <QScopeGuard>
#include <vector>

namespace {

// Every SetValue below raises this when a non-empty name matches none of its candidates; being
// noreturn, the callers need no branch after the call.
[[noreturn]] void InvalidProperty() { throw EPropertyError(QStringLiteral("Invalid Property")); }

// Raised when the inspected component is of a class without a page, and also when it is of a known
// class but stands on no page.
[[noreturn]] void NoPage() { throw Exception(QStringLiteral("variable property editor can not find page")); }

// A null value, or one that is no component, reads as the empty string, which is also the text
// that clears a reference in SetValue.
QString ReferenceName(const TObject* value)
{
    const auto* component = dynamic_cast<const TComponent*>(value);
    return component ? component->Name() : QString();
}

// The first candidate whose name equals name in upper case; null when none does.
template <class T>
T* FindByName(const std::vector<T*>& candidates, const QString& name)
{
    // Both sides are upper-cased, so "total1" finds a variable named "Total1"; the first match in
    // candidate order wins.
    const QString wanted = name.toUpper();
    for (T* candidate : candidates)
        if (candidate->Name().toUpper() == wanted)
            return candidate;
    return nullptr;
}

// The page of a variable reference: a group's, a label's (through its band) or a
// variable's parent. A component of another class, or one on no page, has none.
TQorPage* VariablePage(TPersistent* inspected)
{
    // The cast order decides the route to the page: a group asks its Page, a label its Page
    // (through its band), a variable its Parent.
    TQorPage* page = nullptr;
    if (auto* group = dynamic_cast<TQorGroup*>(inspected))
        page = dynamic_cast<TQorPage*>(group->Page());
    else if (auto* label = dynamic_cast<TQorLabel*>(inspected))
        page = label->Page();
    else if (auto* var = dynamic_cast<TQorVar*>(inspected))
        page = dynamic_cast<TQorPage*>(var->Parent());
    else
        NoPage();
    // A known class whose page is missing, or not a TQorPage, raises here rather than returning
    // null, so callers never test the result.
    if (!page)
        NoPage();
    return page;
}

// The page of a level reference: a label's, a variable's, a band's or a data-source
// guide's; groups have no level.
TQorPage* LevelPage(TPersistent* inspected)
{
    // Groups are not listed here and raise through the else branch, unlike VariablePage.
    TQorPage* page = nullptr;
    if (auto* label = dynamic_cast<TQorLabel*>(inspected))
        page = label->Page();
    else if (auto* var = dynamic_cast<TQorVar*>(inspected))
        page = dynamic_cast<TQorPage*>(var->Parent());
    else if (auto* band = dynamic_cast<TQorBand*>(inspected))
        page = band->Page();
    else if (auto* guide = dynamic_cast<TQorDataSourceGuide*>(inspected))
        page = dynamic_cast<TQorPage*>(guide->Parent());
    else
        NoPage();
    if (!page)
        NoPage();
    return page;
}

std::vector<TQorVar*> Variables(const TQorPage* page)
{
    // A page without a variable list yields an empty list, so lookups find nothing and raise
    // Invalid Property.
    const TQorList<TQorVar>* list = page->VarList();
    return list ? *list : std::vector<TQorVar*>();
}

// The named components of class T that the designed root owns and that keep accepts,
// in the root's order.
template <class T, class Keep>
std::vector<T*> RootComponents(const IDesigner* designer, Keep keep)
{
    // With no designer or no root the result is empty, which leaves only the empty string as a
    // valid value.
    std::vector<T*> found;
    TComponent* root = designer ? designer->GetRoot() : nullptr;
    if (!root)
        return found;
    for (int i = 0; i < root->ComponentCount(); ++i) {
        auto* item = dynamic_cast<T*>(root->Components(i));
        // Unnamed components are skipped because they could never be chosen or matched by name.
        if (item && !item->Name().isEmpty() && keep(item))
            found.push_back(item);
    }
    return found;
}

// withHeaders false drops every level whose IsHeader is true; the total-level editor passes false.
std::vector<TQorLevel*> PageLevels(const IDesigner* designer, const TQorPage* page, bool withHeaders)
{
    return RootComponents<TQorLevel>(
        designer, [&](const TQorLevel* level) { return level->Page() == page && (withHeaders || !level->IsHeader()); });
}

std::vector<TQorBand*> ReserveBands(const IDesigner* designer, TPersistent* inspected)
{
    // Anything other than a reserve-space setting raises EInvalidCast; an owner-less or
    // parent-less setting gives an empty list instead.
    auto* space = dynamic_cast<TQorReserveSpace*>(inspected);
    if (!space)
        throw EInvalidCast(QString::fromLatin1(SInvalidCast));
    TWinControl* parent = space->Owner() ? space->Owner()->Parent() : nullptr;
    if (!parent)
        return {};
    auto* page = dynamic_cast<TQorPage*>(parent);
    if (!page)
        throw EInvalidCast(QString::fromLatin1(SInvalidCast));
    // Only bands whose Parent is that very page qualify, so bands on other pages of the root are
    // left out.
    return RootComponents<TQorBand>(designer, [&](const TQorBand* band) { return band->Parent() == page; });
}

} // namespace

// --- variables ---

TQorPage* TQorVarProperty::GetPage() const { return VariablePage(GetComponent(0)); }

// Both lists are cleared before refilling, so FullDSNames[i] and FullDSList[i] stay paired; with
// no designer they stay empty.
void TQorVarProperty::SetDataLists()
{
    TQorPage* page = GetPage();
    page->FullDSList()->Clear();
    page->FullDSNames()->Clear();
    if (Designer())
        Designer()->GetComponentNames(TDataSource::StaticClass(), [this](const QString& name) { AddDataLists(name); });
}

// Called once for each name the designer reports; the class is checked again, and the name and
// source are appended together to keep the two lists aligned by index.
void TQorVarProperty::AddDataLists(const QString& name)
{
    auto* source = Designer() ? dynamic_cast<TDataSource*>(Designer()->GetComponent(name)) : nullptr;
    if (!source)
        return;
    TQorPage* page = GetPage();
    page->FullDSNames()->Add(name);
    page->FullDSList()->Add(source);
}

QString TQorVarProperty::GetValue() { return ReferenceName(GetObjValue()); }

// The data-source lists are refilled before the variable list is refreshed, and the page is kept
// from refilling them a second time during that refresh.
void TQorVarProperty::GetValues(const TGetStrProc& proc)
{
    TQorPage* page = GetPage();
    SetDataLists();
    // The data-source lists are fresh: the page is not to have them refilled again.
    page->SetLetUpdateDataList(false);
    {
        // The guard turns the flag back on even when UpdateVarList throws.
        const auto restore = qScopeGuard([page] { page->SetLetUpdateDataList(true); });
        page->UpdateVarList();
    }
    // Total variables are left out here; TQorTotalVarProperty lists only those.
    for (TQorVar* var : Variables(page))
        if (!dynamic_cast<TQorTotalvar*>(var))
            proc(var->Name());
}

void TQorVarProperty::SetValue(const QString& value)
{
    if (value.isEmpty())
        return SetObjValue(nullptr);
    // The lookup runs over every variable, totals included, so a total's name gets its own message
    // below instead of Invalid Property.
    TQorVar* var = FindByName(Variables(GetPage()), value);
    if (!var)
        InvalidProperty();
    if (dynamic_cast<TQorTotalvar*>(var))
        throw Exception(QStringLiteral("You cannot assign a Total Variable to a Variable Property"));
    SetObjValue(var);
}

QString TQorTotalVarProperty::GetValue() { return ReferenceName(GetObjValue()); }

// Unlike TQorVarProperty, the data-source lists are not refilled before the variable list is
// refreshed.
void TQorTotalVarProperty::GetValues(const TGetStrProc& proc)
{
    TQorPage* page = VariablePage(GetComponent(0));
    page->UpdateVarList();
    for (TQorVar* var : Variables(page))
        if (dynamic_cast<TQorTotalvar*>(var))
            proc(var->Name());
}

void TQorTotalVarProperty::SetValue(const QString& value)
{
    if (value.isEmpty())
        return SetObjValue(nullptr);
    // As in TQorVarProperty::SetValue, but with the test inverted: the name must be a total
    // variable.
    TQorVar* var = FindByName(Variables(VariablePage(GetComponent(0))), value);
    if (!var)
        InvalidProperty();
    if (!dynamic_cast<TQorTotalvar*>(var))
        throw Exception(QStringLiteral("You must assign a Total Variable."));
    SetObjValue(var);
}

// --- levels ---

QString TQorLevelProperty::GetValue() { return ReferenceName(GetObjValue()); }

void TQorLevelProperty::GetValues(const TGetStrProc& proc)
{
    // Header levels are included; the total-level editor passes false.
    for (TQorLevel* level : PageLevels(Designer(), LevelPage(GetComponent(0)), true))
        proc(level->Name());
}

void TQorLevelProperty::SetValue(const QString& value)
{
    if (value.isEmpty())
        return SetObjValue(nullptr);
    // The candidates are the ones GetValues lists, so any name offered in the drop-down is
    // accepted.
    TQorLevel* level = FindByName(PageLevels(Designer(), LevelPage(GetComponent(0)), true), value);
    if (!level)
        InvalidProperty();
    SetObjValue(level);
}

QString TQorTotalLevelProperty::GetValue() { return ReferenceName(GetObjValue()); }

void TQorTotalLevelProperty::GetValues(const TGetStrProc& proc)
{
    for (TQorLevel* level : PageLevels(Designer(), LevelPage(GetComponent(0)), false))
        proc(level->Name());
}

void TQorTotalLevelProperty::SetValue(const QString& value)
{
    if (value.isEmpty())
        return SetObjValue(nullptr);
    TQorLevel* level = FindByName(PageLevels(Designer(), LevelPage(GetComponent(0)), false), value);
    if (!level)
        InvalidProperty();
    SetObjValue(level);
}

// --- read-only sub-properties ---

TPropertyAttributes TQorReadOnlySubProperty::GetAttributes()
{
    // Sub-properties with read-only: the inspector expands the object, but its value cannot be
    // typed or chosen.
    return TPropertyAttributes{paSubProperties, paReadOnly};
}

TPropertyAttributes TQorDataSourceDSGProperty::GetAttributes()
{
    return TPropertyAttributes{paSubProperties, paReadOnly};
}

// --- data sets ---

QString TQorDataSetProperty::GetValue() { return ReferenceName(GetObjValue()); }

// Nothing is passed to proc, so the drop-down stays empty and the message appears every time the
// list is opened.
void TQorDataSetProperty::GetValues(const TGetStrProc&)
{
    ShowMessage(QStringLiteral("Dataset is no longer being supported, use the DataSource property instead"));
}

// Non-empty text raises nothing and changes nothing, so the old reference stays.
void TQorDataSetProperty::SetValue(const QString& value)
{
    if (value.isEmpty())
        SetObjValue(nullptr);
}

// --- reserve space ---

QString TQorReserveBandProperty::GetValue() { return ReferenceName(GetObjValue()); }

void TQorReserveBandProperty::GetValues(const TGetStrProc& proc)
{
    // The candidates are the named bands on the page of the band that owns the setting.
    for (TQorBand* band : ReserveBands(Designer(), GetComponent(0)))
        proc(band->Name());
}

void TQorReserveBandProperty::SetValue(const QString& value)
{
    if (value.isEmpty())
        return SetObjValue(nullptr);
    // An owner without a parent gives no candidates, so here any non-empty name raises Invalid
    // Property.
    TQorBand* band = FindByName(ReserveBands(Designer(), GetComponent(0)), value);
    if (!band)
        InvalidProperty();
    SetObjValue(band);
}
