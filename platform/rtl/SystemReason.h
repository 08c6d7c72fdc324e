// The text of a failure the system reports by errno.
#pragma once

#include <QString>

// The C library's text for an errno value, decoded as the locale writes it.
QString SystemReason(int error);
