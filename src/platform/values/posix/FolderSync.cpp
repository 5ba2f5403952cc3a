/*
 * Syncs a folder's entries through a descriptor opened on the folder itself.
 */
#include "platform/values/posix/FolderSync.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/values/posix/Descriptor.h"

namespace vantrel {

bool SyncFolder(int folder)
{
    const Descriptor readable(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Without a readable descriptor, sync() flushes everything and the result counts as success.
    if (!readable.valid()) {
        ::sync();
        return true;
    }
    return ::fsync(readable.get()) == 0 || errno == EINVAL;
}

}  // namespace vantrel
