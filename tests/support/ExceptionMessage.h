// The message of the exception an action raises, as tests compare it.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <QString>

template <class F>
QString MessageOf(F&& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// The message of the exception of kind E an action raises; one of another kind goes on
// to fail the test.
template <class E, class F>
QString MessageOfKind(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}
