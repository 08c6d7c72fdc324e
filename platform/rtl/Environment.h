// The value of an environment variable.
#pragma once

#include <QString>

// The value of an environment variable; empty when it is not set.
QString GetEnvironmentVariable(const QString& name);
