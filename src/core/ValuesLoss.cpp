#include "core/ValuesLoss.h"

namespace vantrel {

bool IsLoss(const ValuesLoss& loss)
{
    return loss.problem != ValuesProblem::None && loss.problem != ValuesProblem::ReadOnly;
}

std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment)
{
    const std::string path = "\"" + loss.path + "\"";
    std::string reason;
    switch (loss.problem) {
    case ValuesProblem::None:
    case ValuesProblem::ReadOnly: return {};
    case ValuesProblem::NoHome: reason = "no home folder is known for this account"; break;
    case ValuesProblem::DoesNotExist: reason = path + " does not exist"; break;
    case ValuesProblem::CannotMake: reason = path + " could not be made"; break;
    case ValuesProblem::OthersMayWrite: reason = "another user may write " + path; break;
    case ValuesProblem::GroupNotPrivate:
        reason = "the group \"" + loss.group + "\" is not yours alone, and it may write " + path;
        break;
    case ValuesProblem::BelongsToRoot: reason = path + " belongs to root"; break;
    case ValuesProblem::BelongsToAnotherUser: reason = path + " belongs to another user"; break;
    case ValuesProblem::ForeignLink: reason = path + " is another user's link"; break;
    case ValuesProblem::NotAFile: reason = path + " is not a file"; break;
    case ValuesProblem::CannotUse: reason = "you may not read and write " + path; break;
    case ValuesProblem::FolderGone: reason = "the folder of " + path + " was removed while Vantrel ran"; break;
    case ValuesProblem::CannotWrite: reason = path + " could not be written"; break;
    }
    if (!loss.detail.empty())
        reason += " (" + loss.detail + ")";
    return (moment == LossMoment::AtStart ? "Your prices will not be kept: " : "Your prices were not saved: ") + reason;
}

}  // namespace vantrel
