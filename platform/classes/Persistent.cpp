// An object that can be assigned from another and streamed.
#include "platform/classes/Persistent.h"

#include "platform/classes/PropertyBuilder.h"

KEM_CLASS_IMPL(TPersistent) {}

void TPersistent::Assign(const TPersistent* source)
{
    // AssignError is noreturn, so a null source raises EConvertError "Cannot assign a nil to a
    // <class>" and the next line is not reached.
    if (!source)
        AssignError(nullptr);
    // The base AssignTo reports the failure from the destination's side, naming the source class
    // and the destination class.
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const
{
    const QString from = source ? source->ClassName() : QStringLiteral("nil");
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(from, ClassName()));
}

QString TPersistent::GetNamePath() const
{
    QString result = ClassName();
    // The owner's path is built recursively and joined with a dot, e.g. "TForm1.TFont". An owner
    // whose path is empty leaves only the class name.
    if (const TPersistent* owner = GetOwner()) {
        const QString path = owner->GetNamePath();
        if (!path.isEmpty())
            result = path + QLatin1Char('.') + result;
    }
    return result;
}

void TPersistent::DefineProperties(TFiler&) {}
