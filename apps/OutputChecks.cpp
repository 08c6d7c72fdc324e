// Refuses an output that is one of the command's own inputs.
#include "apps/OutputChecks.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemFileNames.h"

#include <sys/stat.h>

namespace {

// The name is converted to the system's file name encoding first; false when stat fails, for
// example for a file that is not there.
bool Stat(const QString& name, struct stat& st) { return ::stat(SystemFileName(name).constData(), &st) == 0; }

} // namespace

void RefuseOutputOverInputs(const QString& subject, const QString& output, const std::vector<TCommandInput>& inputs)
{
    struct stat out {};
    // An output that does not exist yet cannot be an input, so nothing is refused.
    if (!Stat(output, out))
        return;
    for (const TCommandInput& input : inputs) {
        struct stat in {};
        // An input that cannot be stat'ed is passed over.
        if (Stat(input.File, in) && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw Exception(QStringLiteral("%1: --output %2 is %3; an output never replaces an input")
                                .arg(subject, output, input.Named));
    }
}
