// The names in a report registry, as tests compare them.
#pragma once

#include "report/QorRep.h"

#include <QStringList>

// Names of the components of a registry, in its order; "nil" when it does not exist.
template <class T>
QString Names(const TQorList<T>* list)
{
    if (!list)
        return QStringLiteral("nil");
    QStringList names;
    for (const T* item : *list)
        names << item->Name();
    return names.join(QLatin1Char(' '));
}
