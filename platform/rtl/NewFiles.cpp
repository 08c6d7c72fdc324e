// New files that have no name where the file system allows.
#include "platform/rtl/NewFiles.h"

#include "platform/rtl/FileCalls.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>

int CreateNewFile(const QByteArray& folder, QByteArray& pattern)
{
    const int handle = FileCalls().OpenUnnamed(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // These say that the kernel or the file system has no files without a name.
    if (handle < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        return CreateNamedFile(pattern);
    const int error = errno;
    pattern.clear();
    errno = error;
    return handle;
}

int CreateNamedFile(QByteArray& pattern)
{
    const int handle = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (handle < 0) {
        const int error = errno;
        pattern.clear();
        errno = error;
    }
    return handle;
}
