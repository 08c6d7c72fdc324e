/*
 * Gives labels bound to a variable their display text and, for painting, the variable to read,
 * initializing it first when needed.
 */
#include "report/QorCtrlGraphic_p.h"

#include "report/QorVar.h"

namespace {

const QString FillInVariable = QStringLiteral("Fill in variable.");

} // namespace

QString QorVariableText(const TQorVar* var)
{
    return var ? var->Name() : FillInVariable;
}

TQorVar* QorDesignVariable(TQorVar* var)
{
    if (!var)
        return nullptr;
    if (!var->Initialized())
        var->Initialize();
    return var->Active() && var->Initialized() ? var : nullptr;
}
