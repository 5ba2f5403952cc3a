#pragma once

// When the prices cannot be kept: why, where, and what the user is told.

#include <string>

namespace vantrel {

enum class ValuesProblem {
    None,
    ReadOnly,              // a values file nobody may write: left alone on purpose, no loss
    NoHome,                // no home folder is known
    DoesNotExist,          // a folder on the way does not exist and cannot be made there
    CannotMake,            // a folder or the file could not be made
    OthersMayWrite,        // another user may write a folder on the way or the data folder
    GroupNotPrivate,       // ... through its group, which is not the owner's alone
    BelongsToRoot,         // a folder on the way, or the data folder, is the super-user's
    BelongsToAnotherUser,  // ... or another user's
    ForeignLink,           // another user's symbolic link
    NotAFile,              // a folder, pipe or device where the file belongs
    CannotUse,             // a file this user may not read and write
    FolderGone,            // the folder was removed while the program ran
    CannotWrite,           // the save itself failed (a full disk, say)
};

// Why the prices are not kept, and where: `path` is the file system's bytes
// of the folder or file concerned; `detail` the system's own words, if any;
// `group` the group's name for GroupNotPrivate.
struct ValuesLoss {
    ValuesProblem problem = ValuesProblem::None;
    std::string path{};
    std::string detail{};
    std::string group{};
};

// Whether the user must be told: anything but a success or a file left
// read-only on purpose.
bool IsLoss(const ValuesLoss& loss);

// What the user is told, in plain words, at start (the prices of this run
// will not be kept) or at the end (they were not saved): what is wrong, then
// what to do about it. Without a full stop at the end.
enum class LossMoment { AtStart, AtEnd };
std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment);

}  // namespace vantrel
