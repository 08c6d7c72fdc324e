// The value of an environment variable.
#include "platform/rtl/Environment.h"

#include <cstdlib>

QString GetEnvironmentVariable(const QString& name)
{
    // '=' cannot be part of a name and a NUL would look up a different one.
    if (name.isEmpty() || name.contains(u'=') || name.contains(QChar(0)))
        return {};
    const char* value = std::getenv(name.toLocal8Bit().constData());
    return value ? QString::fromLocal8Bit(value) : QString();
}
