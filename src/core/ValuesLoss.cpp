#include "core/ValuesLoss.h"

namespace vantrel {

bool IsLoss(const ValuesLoss& loss)
{
    return loss.problem != ValuesProblem::None && loss.problem != ValuesProblem::ReadOnly;
}

std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment)
{
    const std::string path = "\"" + loss.path + "\"";
    const std::string admin = "ask whoever looks after this computer to ";
    const std::string then = moment == LossMoment::AtStart ? ", then start Vantrel again" : ", then try again";
    // The system's own words (loss.detail) stay out: the user is told what
    // to do instead.
    std::string reason;
    std::string advice;
    switch (loss.problem) {
    case ValuesProblem::None:
    case ValuesProblem::ReadOnly: return {};
    case ValuesProblem::NoHome:
        reason = "no home folder is known for this account";
        advice = "Ask whoever looks after this computer to give your account a home folder";
        break;
    case ValuesProblem::DoesNotExist:
        reason = path + " does not exist";
        advice = "Start Vantrel from a folder of your own, or " + admin + "make that folder for you";
        break;
    case ValuesProblem::CannotMake:
        reason = path + " could not be made";
        advice = "Make room on the disk, or start Vantrel from a folder of your own";
        break;
    case ValuesProblem::OthersMayWrite:
        reason = "another user may write " + path;
        advice = "Start Vantrel from a folder of your own, or " + admin + "let only you write that folder";
        break;
    case ValuesProblem::GroupNotPrivate:
        reason = "the group \"" + loss.group + "\" is not yours alone, and it may write " + path;
        advice = "Start Vantrel from a folder of your own, or " + admin + "let only you write that folder";
        break;
    case ValuesProblem::BelongsToRoot:
        reason = path + " belongs to root";
        advice = "Start Vantrel from a folder of your own, or " + admin + "give that folder to you";
        break;
    case ValuesProblem::BelongsToAnotherUser:
        reason = path + " belongs to another user";
        advice = "Start Vantrel from a folder of your own, or " + admin + "give that folder to you";
        break;
    case ValuesProblem::ForeignLink:
        reason = path + " is another user's link";
        advice = "Start Vantrel from a folder of your own, or " + admin + "remove that link";
        break;
    case ValuesProblem::NotAFile:
        reason = path + " is not a file";
        advice = "Move what stands there out of the way" + then;
        break;
    case ValuesProblem::CannotUse:
        reason = "you may not read and write " + path;
        advice = "Start Vantrel from a folder of your own, or " + admin + "let you read and write that file";
        break;
    case ValuesProblem::FolderGone:
        reason = "the folder of " + path + " was removed while Vantrel ran";
        advice = "Note down your prices before you close Vantrel";
        break;
    case ValuesProblem::CannotWrite:
        reason = path + " could not be written";
        advice = "Make room on the disk" + then;
        break;
    }
    return (moment == LossMoment::AtStart ? "Your prices will not be kept: " : "Your prices were not saved: ") + reason
           + ". " + advice;
}

}  // namespace vantrel
