// Variables: the total variable.
#include "report/QorVar.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/StringTable.h"
#include "report/QorConst.h"
#include "report/QorCurr.h"
#include "report/QorFloat.h"
#include "report/QorRep.h"
#include "report/QorRep_p.h"

namespace {

// A total feeds another variable's value into one pair of accumulators, now and last, for each
// level of its parent page, and keeps a reset flag beside each. Initialize builds the pairs
// through AddLevels, as currency when the source is currency and as float otherwise. UpdateData
// reads the source once, applies any pending reset, and hands the amount to every level's now
// accumulator except header levels and ignored nulls. UpdateLast saves now into last and
// ReverseUpdate restores it. Reading the whole data raises an error, so values are read only
// through GetLevelNow and GetLevelLast.
[[maybe_unused]] const bool QorVarTotalStringsRegistered = (RegisterStringTable({
                                                                {SQorTotalAccess, u"Invalid access to totalvar: %s"},
                                                            }),
    true);

[[maybe_unused]] const bool QorVarTotalClassesRegistered = (RegisterClasses({&TQorTotalvar::StaticClass()}), true);

// The accumulator reading as totalType.
TQorData* WithTotalType(TQorData* data, TQorTotalType totalType)
{
    if (auto* f = dynamic_cast<TQorFloat*>(data))
        f->SetTotalType(totalType);
    else if (auto* c = dynamic_cast<TQorCurrency*>(data))
        c->SetTotalType(totalType);
    return data;
}

} // namespace

KEM_CLASS_IMPL(TQorTotalvar)
{
    p.Component("Variable", &TQorTotalvar::Variable, &TQorTotalvar::SetVariable);
    p.Boolean("IgnoreNulls", &TQorTotalvar::IgnoreNulls, &TQorTotalvar::SetIgnoreNulls).Default(false);
}

TQorTotalvar::TQorTotalvar(TComponent* owner) : TQorVar(owner) { SetId(vidTotalVar); }

TQorTotalvar::~TQorTotalvar() { DeleteLevels(); }

void TQorTotalvar::SetVariable(TQorVar* value)
{
    if (value == FVariable)
        return;
    // A total may sum a total, but a chain of totals that leads back here never ends.
    QString chain;
    // The walk follows the totals and stops at the first variable that is not a total. For
    // example, if A totals B and B totals C, setting C's variable to A builds the chain through A
    // and B, then reaches C and raises "C cannot total A, which totals B, which totals C".
    for (const TQorVar* source = value; source;) {
        if (source == this)
            throw EPropertyError(chain.isEmpty() ? QStringLiteral("%1 cannot total itself").arg(Name())
                                                 : QStringLiteral("%1 cannot total %2").arg(Name(), chain + Name()));
        chain += source->Name() + QStringLiteral(", which totals ");
        const auto* total = dynamic_cast<const TQorTotalvar*>(source);
        source = total ? total->Variable() : nullptr;
    }
    FVariable = value;
    if (value)
        value->FreeNotification(this);
    if (auto* page = dynamic_cast<TQorPage*>(Parent()))
        page->VarChanged();
}

void TQorTotalvar::Notification(TComponent* component, TOperation operation)
{
    TQorVar::Notification(component, operation);
    if (operation == opRemove && component != this && component == FVariable)
        SetVariable(nullptr);
}

// With no source variable the total is inactive.
bool TQorTotalvar::GetActive() const { return FVariable && FVariable->Active(); }

TQorDataTypes TQorTotalvar::GetDataType() const
{
    // Before initialisation the type follows the source. After it, the type fixed by AddLevels is
    // kept, so that it matches the accumulators.
    if (!Initialized() && FVariable)
        FIsCurrency = FVariable->DataType() == dtypeCurrency;
    return FIsCurrency ? dtypeCurrency : dtypeFloat;
}

TQorData* TQorTotalvar::GetDataNow() { throw Exception(QorVarMessage(SQorTotalAccess, this)); }

std::size_t TQorTotalvar::Index(int level) const
{
    // Valid levels run from 0 to one less than the number of accumulators. With no levels built,
    // every level raises the error.
    if (level < 0 || std::size_t(level) >= FDataNowList.size())
        throw EListError(QString::fromLatin1(SListIndexError).arg(level));
    return std::size_t(level);
}

void TQorTotalvar::DeleteLevels()
{
    FDataNowList.clear();
    FDataLastList.clear();
    FResetNowList.clear();
    FResetLastList.clear();
    FIsCurrency = false;
}

void TQorTotalvar::AddLevels()
{
    DeleteLevels();
    FIsCurrency = FVariable && FVariable->DataType() == dtypeCurrency;
    auto* page = dynamic_cast<TQorPage*>(Parent());
    // Without a page or its levels no accumulators are made, and updates then do nothing.
    const std::size_t count = page && page->Levels() ? page->Levels()->size() : 0;
    const TQorDataTypes type = FIsCurrency ? dtypeCurrency : dtypeFloat;
    for (std::size_t i = 0; i < count; ++i) {
        FDataNowList.push_back(QorCreateData(type));
        FDataLastList.push_back(QorCreateData(type));
    }
    FResetNowList.assign(count, false);
    FResetLastList.assign(count, false);
}

void TQorTotalvar::Initialize()
{
    AddLevels();
    for (std::size_t i = 0; i < FDataNowList.size(); ++i) {
        FDataNowList[i]->Reset();
        FDataLastList[i]->Reset();
    }
    // At design time, outside a run, the first level read makes the update itself.
    if (QorDesigning(this) && !Running())
        SetUpdateMode(umNeedUpdate);
    SetInitialized(true);
}

void TQorTotalvar::SourceValue(double& amount, Currency& currencyAmount, bool& isNull)
{
    amount = 0.0;
    currencyAmount = Currency();
    isNull = false;
    if (!FVariable)
        return;
    // At design time the source is initialised on demand, and an inactive source gives zero rather
    // than null.
    if (QorDesigning(this)) {
        if (!FVariable->Initialized())
            FVariable->Initialize();
        if (!FVariable->Active())
            return;
    }
    isNull = FVariable->IsNull();
    switch (FVariable->DataType()) {
    case dtypeFloat:
    case dtypeInteger:
    case dtypeCurrency:
        // Only the amount that the accumulators take is read: not every value converts
        // to both.
        if (FIsCurrency)
            currencyAmount = FVariable->AsCurrency();
        else
            amount = FVariable->AsFloat();
        break;
    // A boolean counts as 1 when true and 0 when false. Any other type gives 0.
    case dtypeBoolean: amount = FVariable->AsBoolean() ? 1.0 : 0.0; break;
    default: break;
    }
}

void TQorTotalvar::UpdateData()
{
    if (UpdateMode() == umUpdating)
        throw Exception(QorVarMessage(SQorCircularVar, this));
    // Any mode other than umNoUpdate, not only umNeedUpdate, makes the update.
    if (UpdateMode() == umNoUpdate)
        return;
    SetUpdateMode(umUpdating);
    double amount;
    Currency currencyAmount;
    bool isNull;
    SourceValue(amount, currencyAmount, isNull);
    auto* page = dynamic_cast<TQorPage*>(Parent());
    const TQorList<TQorLevel>* levels = page ? page->Levels() : nullptr;
    for (std::size_t i = 0; i < FDataNowList.size(); ++i) {
        TQorData& now = *FDataNowList[i];
        // A level marked for reset restarts before it takes this amount, so it starts again from
        // the current value.
        if (FResetNowList[i]) {
            now.Reset();
            FResetNowList[i] = false;
        }
        // Levels beyond the page's list count as non-header. Header levels still have their reset
        // applied but take no amount.
        const bool header = levels && i < levels->size() && (*levels)[i]->IsHeader();
        if (header || (FIgnoreNulls && isNull))
            continue;
        if (FIsCurrency)
            now.SetAsCurrency(currencyAmount);
        else
            now.SetAsFloat(amount);
    }
    SetUpdateMode(umNoUpdate);
}

void TQorTotalvar::UpdateLast()
{
    for (std::size_t i = 0; i < FDataNowList.size(); ++i) {
        // The flags are saved along with the values, so that ReverseUpdate restores both.
        FDataLastList[i]->SetData(FDataNowList[i].get());
        FResetLastList[i] = FResetNowList[i];
    }
}

void TQorTotalvar::ReverseUpdate()
{
    for (std::size_t i = 0; i < FDataNowList.size(); ++i) {
        FDataNowList[i]->SetData(FDataLastList[i].get());
        FResetNowList[i] = FResetLastList[i];
    }
}

// Only pending resets are applied here. No amount is read from the source.
void TQorTotalvar::ResetData()
{
    if (UpdateMode() != umNeedUpdate)
        return;
    SetUpdateMode(umUpdating);
    for (std::size_t i = 0; i < FDataNowList.size(); ++i)
        if (FResetNowList[i]) {
            FDataNowList[i]->Reset();
            FResetNowList[i] = false;
        }
    SetUpdateMode(umNoUpdate);
}

// The reset is only marked here. It is applied by the next UpdateData, ResetData or
// ResetMarkedLevel, whereas ResetAtlevel clears the accumulator at once.
void TQorTotalvar::ResetLevel(int level) { FResetNowList[Index(level)] = true; }

void TQorTotalvar::ResetAtlevel(int level) { FDataNowList[Index(level)]->Reset(); }

void TQorTotalvar::ResetMarkedLevel(int level)
{
    const std::size_t i = Index(level);
    if (!FResetNowList[i])
        return;
    FDataNowList[i]->Reset();
    FResetNowList[i] = false;
}

void TQorTotalvar::UpdateAtlevel(int level)
{
    const std::size_t i = Index(level);
    // Only this level's value is saved. Its last reset flag keeps whatever was saved before.
    FDataLastList[i]->SetData(FDataNowList[i].get());
}

TQorData* TQorTotalvar::GetLevelNow(int level, TQorTotalType totalType)
{
    // An owed update is made first, so the level reads the current amount. GetLevelLast makes no
    // update.
    if (UpdateMode() == umNeedUpdate)
        UpdateData();
    return WithTotalType(FDataNowList[Index(level)].get(), totalType);
}

TQorData* TQorTotalvar::GetLevelLast(int level, TQorTotalType totalType)
{
    return WithTotalType(FDataLastList[Index(level)].get(), totalType);
}
