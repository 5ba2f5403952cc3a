#pragma once

// When the prices cannot be kept: why, where, and what the user is told.

#include <array>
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

// Every problem, in the order above; ValuesLoss.cpp fails to compile while
// one is missing.
inline constexpr std::array kEveryValuesProblem = {
    ValuesProblem::None,
    ValuesProblem::ReadOnly,
    ValuesProblem::NoHome,
    ValuesProblem::DoesNotExist,
    ValuesProblem::CannotMake,
    ValuesProblem::OthersMayWrite,
    ValuesProblem::GroupNotPrivate,
    ValuesProblem::BelongsToRoot,
    ValuesProblem::BelongsToAnotherUser,
    ValuesProblem::ForeignLink,
    ValuesProblem::NotAFile,
    ValuesProblem::CannotUse,
    ValuesProblem::FolderGone,
    ValuesProblem::CannotWrite,
};

// The system's reason for a failed make or write, in the kinds that call for
// different advice; the platform sorts its own error numbers into them.
enum class SystemCause {
    Other,          // anything else: the system's own words are shown
    ReadOnlyPlace,  // a read-only file system: a stick, a share, a live system
    NoPermission,   // the system does not let this user write there
    NoRoom,         // a full disk or a quota
    PlaceAway,      // a place that may come back: a removed stick, a share that dropped
};

// Why the prices are not kept, and where: `path` is the file system's bytes
// of the folder or file concerned; `detail` the system's own words, if any,
// with its error number and the kind of reason; `group` the group's name for
// GroupNotPrivate.
struct ValuesLoss {
    ValuesProblem problem = ValuesProblem::None;
    std::string path{};
    std::string detail{};
    std::string group{};
    int errorNumber = 0;
    SystemCause cause = SystemCause::Other;
};

// Whether the user must be told: anything but a success or a file left
// read-only on purpose.
bool IsLoss(const ValuesLoss& loss);

// What the user is told, in plain words, at start (the prices of this run
// will not be kept) or at the end (they were not saved): what is wrong, then
// what to do about it. Without a full stop at the end.
enum class LossMoment { AtStart, AtEnd };
std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment);

// The line for the session's log: the text, then the system's words and
// error number where there are any: "... (Read-only file system, errno 30)".
std::string ValuesLossLogLine(const ValuesLoss& loss, LossMoment moment);

// Whether saving once more can succeed without the user's leaving the
// program: room made, a stick put back, a thing moved out of the way.
bool MayTryAgain(const ValuesLoss& loss);

}  // namespace vantrel
