// The text of a failure the system reports by errno.
#include "platform/rtl/SystemReason.h"

#include <cstring>

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
