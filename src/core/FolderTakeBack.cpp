#include "core/FolderTakeBack.h"

#include "core/ValuesTrust.h"

namespace vantrel {

bool MayTakeBack(const StandingFolderFacts& facts, std::uint32_t user, bool making)
{
    return making && facts.isFolder && facts.owner != user && facts.parentOwner == user;
}

std::string AsideName(std::string_view name, std::uint32_t owner, int attempt)
{
    std::string aside(name);
    aside += owner == kSuperUser ? ".made-by-root" : ".made-by-uid-" + std::to_string(owner);
    if (attempt > 1)
        aside += '.' + std::to_string(attempt);
    return aside;
}

std::string TakeBackNotice(std::string_view path, std::uint32_t owner, std::string_view asidePath, bool pricesLoaded)
{
    std::string notice = "\"" + std::string(path) + "\" belonged to " + OwnerWords(owner) + " and was moved aside to \""
                         + std::string(asidePath) + "\"";
    return notice += pricesLoaded ? "; its prices were loaded." : "; it held no prices that could be loaded.";
}

}  // namespace vantrel
