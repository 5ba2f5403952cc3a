#include "platform/values/posix/Umask.h"

#include <optional>

#include <sys/stat.h>

#include "platform/values/posix/KernelFeatures.h"

namespace vantrel {

namespace {

mode_t ReadUmask()
{
    if (const std::optional<mode_t> mask = UmaskFromKernel())
        return *mask;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Before the main routine: no thread of the program's or Qt's runs yet.
const mode_t kUmaskAtStart = ReadUmask();

}  // namespace

mode_t UmaskAtStart()
{
    return kUmaskAtStart;
}

}  // namespace vantrel
