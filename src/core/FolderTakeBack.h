#pragma once

// A folder that another account made where the user's data folder belongs
// (a run as the super-user with the user's environment) is moved aside,
// inside the user's own folder, so that the user gets the place back and the
// other account's files stay whole.

#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// What stands where the user's data folder belongs.
struct StandingFolderFacts {
    bool isFolder = false;          // a folder, not a link to one
    std::uint32_t owner = 0;        // its owner
    std::uint32_t parentOwner = 0;  // the owner of the folder it stands in
};

// Taken back only by a run that may make the data folder (the save), only
// from another account, and only inside a folder of the user's own.
bool MayTakeBack(const StandingFolderFacts& facts, std::uint32_t user, bool making);

// How many names are tried for the folder moved aside.
inline constexpr int kAsideAttempts = 100;

// The name the folder goes under, saying whose it is: "Vantrel.made-by-root",
// "Vantrel.made-by-uid-1001"; from the second attempt on with ".2", ".3"...
std::string AsideName(std::string_view name, std::uint32_t owner, int attempt = 1);

// Whose an entry is, as the user is told: "root", the account "ann", or the
// account's number where it has no name.
std::string AccountWords(std::uint32_t owner, std::string_view name);

// What the user is told at start when a folder went aside: whose it was,
// where it went, and whether its prices came along (root's leftover alone,
// UseOfExistingFile); `ownerName` as the account databases give it.
std::string TakeBackNotice(std::string_view path, std::uint32_t owner, std::string_view ownerName,
                           std::string_view asidePath, bool pricesLoaded);

// What the user is told at start when another account's values file went
// aside (FileUse::SetAside): whose it was, where it went, that its prices
// were not loaded, and what to do.
std::string SetAsideNotice(std::string_view path, std::uint32_t owner, std::string_view ownerName,
                           std::string_view asidePath);

}  // namespace vantrel
