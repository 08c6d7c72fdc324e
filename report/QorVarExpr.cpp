// Variables: the expression variable.
#include "report/QorVar.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/StringTable.h"
#include "report/QorConst.h"
#include "report/QorRep_p.h"

namespace {

// The expression variable takes its value from its OnGetData handler, which runs once for each
// owed update after the current data is reset. A request that arrives while an update is already
// under way raises the circular-reference message. A variable with no current data raises the
// bad-data-type message and leaves its update owed.
[[maybe_unused]] const bool QorVarExprStringsRegistered
    = (RegisterStringTable({
           {SQorCircularVar, u"Circular variable reference for variable: %s"},
       }),
        true);

[[maybe_unused]] const bool QorVarExprClassesRegistered = (RegisterClasses({&TQorExprVar::StaticClass()}), true);

} // namespace

// Every "%s" in the loaded message becomes the component's name, so var must not be null.
QString QorVarMessage(int id, const TComponent* var) { return LoadStr(id).replace(QStringLiteral("%s"), var->Name()); }

KEM_CLASS_IMPL(TQorExprVar)
{
    p.Enum("DataType", &TQorVar::DataType, &TQorVar::SetDataType).Default(dtypeUnknown);
    p.Event("OnGetData", &TQorExprVar::FOnGetData);
}

TQorExprVar::TQorExprVar(TComponent* owner) : TQorVar(owner)
{
    SetId(vidExprVar);
    SetActive(!QorDesigning(this));
}

void TQorExprVar::UpdateData()
{
    // Being asked again while updating means the handler read this variable itself.
    if (UpdateMode() == umUpdating)
        throw Exception(QorVarMessage(SQorCircularVar, this));
    if (UpdateMode() != umNeedUpdate)
        return;
    SetUpdateMode(umUpdating);
    TQorData* now = TQorVar::DataNow();
    if (!now) {
        // The update is still owed: once the variable is initialised a read makes it.
        SetUpdateMode(umNeedUpdate);
        throw Exception(QorVarMessage(SQorBadDataType, this));
    }
    if (FOnGetData) {
        now->Reset();
        FOnGetData(this);
    }
    SetUpdateMode(umNoUpdate);
}
