/*
 * Decides whether a folder another account made in the data folder's place may be moved aside,
 * names it after its owner, and words what the user is told about it. MayTakeBack decides,
 * AsideName gives a name for each attempt, and both notices name the owner through AccountWords,
 * so root is always called "root".
 */
#include "core/FolderTakeBack.h"

#include "core/ValuesTrust.h"

namespace vantrel {

bool MayTakeBack(const StandingFolderFacts& facts, std::uint32_t user, bool making)
{
    // All four must hold: a link, or a folder the user already owns, stays where it is, and the
    // parent must be the user's, so the move stays inside the user's own folder.
    return making && facts.isFolder && facts.owner != user && facts.parentOwner == user;
}

std::string AsideName(std::string_view name, std::uint32_t owner, int attempt)
{
    std::string aside(name);
    // With name "Vantrel", owner 1001 on attempt 3 gives "Vantrel.made-by-uid-1001.3"; attempt 1
    // adds no number.
    aside += owner == kSuperUser ? ".made-by-root" : ".made-by-uid-" + std::to_string(owner);
    if (attempt > 1)
        aside += '.' + std::to_string(attempt);
    return aside;
}

std::string AccountWords(std::uint32_t owner, std::string_view name)
{
    if (owner == kSuperUser)
        return "root";
    return name.empty() ? "the account numbered " + std::to_string(owner) : "the account \"" + std::string(name) + "\"";
}

std::string TakeBackNotice(std::string_view path, std::uint32_t owner, std::string_view ownerName,
                           std::string_view asidePath, bool pricesLoaded)
{
    std::string notice = "\"" + std::string(path) + "\" belonged to " + AccountWords(owner, ownerName)
                         + " and was moved aside to \"" + std::string(asidePath) + "\"";
    // For any owner but root, the notice says the prices were not loaded, whatever pricesLoaded
    // says.
    if (owner != kSuperUser)
        return notice +=
               "; its prices were not loaded, since that account may have chosen them. Enter your prices "
               "again: they are kept in a new folder of your own.";
    return notice += pricesLoaded ? "; its prices were loaded." : "; it held no prices that could be loaded.";
}

std::string SetAsideNotice(std::string_view path, std::uint32_t owner, std::string_view ownerName,
                           std::string_view asidePath)
{
    return "\"" + std::string(path) + "\" was made by " + AccountWords(owner, ownerName)
           + " and was moved aside to \"" + std::string(asidePath)
           + "\"; its prices were not loaded, since that account may have chosen them. Enter your prices again: they "
             "are kept in a new file of your own.";
}

}  // namespace vantrel
