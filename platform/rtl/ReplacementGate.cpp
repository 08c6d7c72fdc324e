// The step that puts a replacement file in place, which a command may hold back.
#include "platform/rtl/ReplacementGate.h"

#include <atomic>

namespace {

std::atomic<TReplacementGate> Gate{nullptr};

} // namespace

TReplacementGate SetReplacementGate(TReplacementGate gate) { return Gate.exchange(gate); }

bool PassReplacementGate()
{
    const TReplacementGate gate = Gate.load();
    return !gate || gate();
}
