// The limit of the process's address space, and the words for memory that ran out.
#include "platform/rtl/MemoryLimit.h"

#include <sys/resource.h>

std::optional<std::uint64_t> AddressSpaceLimit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    return std::uint64_t(limit.rlim_cur);
}

QString NotEnoughMemoryText()
{
    const std::optional<std::uint64_t> limit = AddressSpaceLimit();
    if (!limit)
        return QStringLiteral("Not enough memory");
    return QStringLiteral("Not enough memory (the address space is limited to %1 MB, ulimit -v)").arg(*limit >> 20);
}
