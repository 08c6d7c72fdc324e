// The limit of the process's address space, and the words for memory that ran out.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The limit of address space (ulimit -v) in bytes; none when there is no limit.
std::optional<std::uint64_t> AddressSpaceLimit();

// "Not enough memory", with the limit of address space when there is one.
QString NotEnoughMemoryText();
