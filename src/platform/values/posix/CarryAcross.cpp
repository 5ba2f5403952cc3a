#include "platform/values/posix/CarryAcross.h"

#include <cstdint>

#include <unistd.h>

#include "platform/values/posix/Descriptor.h"
#include "platform/values/posix/KernelFeatures.h"
#include "platform/values/posix/Umask.h"

namespace vantrel {

namespace {

// The old file's group, mode, access control list and user attributes, and
// its owner where the plan keeps it.
bool TakeOverSharing(int newFile, const Place& place, const struct stat& old, bool keepOwner)
{
    // A failed change of owner counts too: the user's file must not become
    // one of root's (a root-squashed share, an unmapped user).
    const bool owned = ::fchown(newFile, keepOwner ? old.st_uid : uid_t(-1), old.st_gid) == 0;
    const Descriptor oldFile = OpenForReading(place, old);
    return CarryModeAndAttributes(newFile, oldFile, old) && owned;
}

}  // namespace

bool CarryAcross(int newFile, const Place& place, const struct stat& old, const SavePlan& plan)
{
    switch (plan.carry) {
    case CarryOver::CreatedMode: (void)::fchmod(newFile, CreatedFileMode(std::uint32_t(UmaskAtStart()))); break;
    case CarryOver::ModeOnly: (void)::fchmod(newFile, old.st_mode & 07777); break;
    case CarryOver::Sharing: return TakeOverSharing(newFile, place, old, plan.keepOwner);
    case CarryOver::DefaultAccessList: break;
    }
    return true;
}

}  // namespace vantrel
