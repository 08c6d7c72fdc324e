// The null check the typed data values share for their setters.
#pragma once

// The null check the typed data values share for their setters.

#include "platform/rtl/Exceptions.h"
#include "report/QorConst.h"

#include <QLatin1String>
#include <QString>

// The value behind a setter's pointer; a null one raises EInvalidArgument naming the operation.
template <typename T>
T& Checked(T* value, const char* operation)
{
    if (!value)
        throw EInvalidArgument(QString::fromLatin1(SQorNoValue).arg(QLatin1String(operation)));
    return *value;
}
