/*
 * Turns a ValuesLoss into the sentence shown to the user, the session's log line and the try-again
 * answer. A table holds one row per ValuesProblem, in the enum's order, and gives each problem a
 * reason pattern, a kind of advice and, for the kinds that ask someone, a task. RowOf finds a
 * problem's row, and a static_assert keeps the table, kEveryValuesProblem and RowOf in step.
 * ValuesLossText fills in the pattern and builds the advice from its kind; problems caused by the
 * system are passed to BySystemCause, which picks by loss.cause.
 */
#include "core/ValuesLoss.h"

#include <string_view>

namespace vantrel {
namespace {

// What a problem's text goes on with after its reason.
enum class Advice {
    OwnFolderOrAsk,  // start from a folder of your own, or ask for `task`
    Ask,             // ask for `task`
    MoveAside,       // move what stands there, then try again
    NoteDown,        // nothing to try: note the prices down
    BySystemCause,   // as the system's reason calls for
};

// `reason` names the place as {path} and the group as {group}.
struct ProblemText {
    ValuesProblem problem;
    std::string_view reason;
    Advice advice;
    std::string_view task;
};

// The None and ReadOnly rows are never read, because ValuesLossText returns before the lookup when
// IsLoss is false.
constexpr std::string_view kLeftAlone = "";
// The rows must stay in the order of kEveryValuesProblem, since ValuesLossText indexes the table
// by RowOf. Only the OwnFolderOrAsk and Ask kinds read `task`.
constexpr ProblemText kProblemTexts[] = {
    {ValuesProblem::None, kLeftAlone, Advice::NoteDown, {}},
    {ValuesProblem::ReadOnly, kLeftAlone, Advice::NoteDown, {}},
    {ValuesProblem::NoHome, "no home folder is known for this account", Advice::Ask, "give your account a home folder"},
    {ValuesProblem::DoesNotExist, "{path} does not exist", Advice::OwnFolderOrAsk, "make that folder for you"},
    {ValuesProblem::CannotMake, "{path} could not be made", Advice::BySystemCause, {}},
    {ValuesProblem::OthersMayWrite, "another user may write {path}", Advice::OwnFolderOrAsk,
     "let only you write that folder"},
    {ValuesProblem::GroupNotPrivate, "the group {group} is not yours alone, and it may write {path}",
     Advice::OwnFolderOrAsk, "let only you write that folder"},
    {ValuesProblem::BelongsToRoot, "{path} belongs to root", Advice::OwnFolderOrAsk, "give that folder to you"},
    {ValuesProblem::BelongsToAnotherUser, "{path} belongs to another user", Advice::OwnFolderOrAsk,
     "give that folder to you"},
    {ValuesProblem::ForeignLink, "{path} is another user's link", Advice::OwnFolderOrAsk, "remove that link"},
    {ValuesProblem::NotAFile, "{path} is not a file", Advice::MoveAside, {}},
    {ValuesProblem::CannotUse, "you may not read and write {path}", Advice::OwnFolderOrAsk,
     "let you read and write that file"},
    {ValuesProblem::FolderGone, "the folder of {path} was removed while Vantrel ran", Advice::NoteDown, {}},
    {ValuesProblem::CannotWrite, "{path} could not be written", Advice::BySystemCause, {}},
};

// Where a problem stands in kEveryValuesProblem. A problem added to the enum
// must have its case here (the engine builds with -Werror=switch), and one
// added at its end without a row fails the check below.
constexpr std::size_t RowOf(ValuesProblem problem)
{
    switch (problem) {
    case ValuesProblem::None: return 0;
    case ValuesProblem::ReadOnly: return 1;
    case ValuesProblem::NoHome: return 2;
    case ValuesProblem::DoesNotExist: return 3;
    case ValuesProblem::CannotMake: return 4;
    case ValuesProblem::OthersMayWrite: return 5;
    case ValuesProblem::GroupNotPrivate: return 6;
    case ValuesProblem::BelongsToRoot: return 7;
    case ValuesProblem::BelongsToAnotherUser: return 8;
    case ValuesProblem::ForeignLink: return 9;
    case ValuesProblem::NotAFile: return 10;
    case ValuesProblem::CannotUse: return 11;
    case ValuesProblem::FolderGone: return 12;
    case ValuesProblem::CannotWrite: return 13;
    }
    // This is reached only for a value outside the listed enumerators. The check below relies on
    // it returning the list's size.
    return kEveryValuesProblem.size();
}

constexpr bool EveryProblemHasItsRow()
{
    // The table must have one row per listed problem, RowOf must map each listed problem to its
    // own index, and each row must name that same problem; together these make
    // kProblemTexts[RowOf(p)] p's own row.
    if (std::size(kProblemTexts) != kEveryValuesProblem.size())
        return false;
    for (std::size_t row = 0; row < kEveryValuesProblem.size(); ++row)
        if (RowOf(kEveryValuesProblem[row]) != row || kProblemTexts[row].problem != kEveryValuesProblem[row])
            return false;
    return RowOf(ValuesProblem(kEveryValuesProblem.size())) == kEveryValuesProblem.size();
}
static_assert(EveryProblemHasItsRow());

// Copies the pattern one character at a time, putting the quoted path in place of {path} and the
// quoted group in place of {group}. For example, "another user may write {path}" with path /srv/x
// gives: another user may write "/srv/x". A brace that starts neither placeholder is copied as it
// is.
std::string Filled(std::string_view pattern, const ValuesLoss& loss)
{
    std::string text;
    for (std::size_t at = 0; at < pattern.size();) {
        if (pattern.substr(at).starts_with("{path}")) {
            text += "\"" + loss.path + "\"";
            at += 6;
        } else if (pattern.substr(at).starts_with("{group}")) {
            text += "\"" + loss.group + "\"";
            at += 7;
        } else {
            text += pattern[at++];
        }
    }
    return text;
}

struct ReasonAndAdvice {
    std::string reason;
    std::string advice;
};

ReasonAndAdvice BySystemCause(const ValuesLoss& loss, const std::string& then)
{
    constexpr std::string_view kOwnFolder = "Start Vantrel from a folder of your own";
    switch (loss.cause) {
    case SystemCause::ReadOnlyPlace: return {"the place is read-only", std::string(kOwnFolder) + ", or copy it to one"};
    case SystemCause::NoPermission:
        return {"you may not write there",
                "Whoever looks after this computer can give you the right to write "
                "there, or start Vantrel from a folder of your own"};
    case SystemCause::NoRoom: return {"the disk or your quota is full", "Make room on the disk" + then};
    case SystemCause::PlaceAway:
        return {"the place cannot be reached", "If it is on a disk or share that was removed, bring it back" + then};
    case SystemCause::Other: break;
    }
    // For Other, the reason is the system's own detail, and the caller appends it only when it is
    // not empty.
    return {loss.detail, std::string(kOwnFolder)};
}

}  // namespace

bool IsLoss(const ValuesLoss& loss)
{
    return loss.problem != ValuesProblem::None && loss.problem != ValuesProblem::ReadOnly;
}

std::string ValuesLossText(const ValuesLoss& loss, LossMoment moment)
{
    if (!IsLoss(loss))
        return {};
    const ProblemText& row = kProblemTexts[RowOf(loss.problem)];
    const std::string then = moment == LossMoment::AtStart ? ", then start Vantrel again" : ", then try again";
    // This is built for every row but used only by the two asking kinds; for the other rows,
    // row.task is empty.
    const std::string ask = "whoever looks after this computer to " + std::string(row.task);
    std::string reason = Filled(row.reason, loss);
    std::string advice;
    switch (row.advice) {
    case Advice::OwnFolderOrAsk: advice = "Start Vantrel from a folder of your own, or ask " + ask; break;
    case Advice::Ask: advice = "Ask " + ask; break;
    case Advice::MoveAside: advice = "Move what stands there out of the way" + then; break;
    case Advice::NoteDown: advice = "Note down your prices before you close Vantrel"; break;
    case Advice::BySystemCause: {
        ReasonAndAdvice byCause = BySystemCause(loss, then);
        if (!byCause.reason.empty())
            reason += ": " + byCause.reason;
        advice = std::move(byCause.advice);
        break;
    }
    }
    // For example, OthersMayWrite at start with path /srv/x gives: Your prices will not be kept:
    // another user may write "/srv/x". Start Vantrel from a folder of your own, or ask whoever
    // looks after this computer to let only you write that folder
    return (moment == LossMoment::AtStart ? "Your prices will not be kept: " : "Your prices were not saved: ") + reason
           + ". " + advice;
}

std::string ValuesLossLogLine(const ValuesLoss& loss, LossMoment moment)
{
    std::string line = ValuesLossText(loss, moment);
    // An error number is shown even without the system's words, as " (error, errno 28)" when
    // detail is empty; words without a number are shown alone.
    if (loss.errorNumber != 0)
        line += " (" + (loss.detail.empty() ? std::string("error") : loss.detail) + ", errno "
                + std::to_string(loss.errorNumber) + ")";
    else if (!loss.detail.empty())
        line += " (" + loss.detail + ")";
    return line;
}

bool MayTryAgain(const ValuesLoss& loss)
{
    switch (loss.problem) {
    // Moving the thing out of the way is all that is needed, so the user may save again from
    // inside the program.
    case ValuesProblem::NotAFile: return true;
    case ValuesProblem::CannotMake:
    // Of the causes, only room being made or a place coming back can change while the program
    // runs; every other cause gives false.
    case ValuesProblem::CannotWrite: return loss.cause == SystemCause::NoRoom || loss.cause == SystemCause::PlaceAway;
    // Every other problem gives false, whatever its cause.
    default: return false;
    }
}

}  // namespace vantrel
