/*
 * Checks the words the user and the log get when the prices file cannot be kept or saved.
 * ValuesLossText turns a ValuesLoss and a LossMoment into one sentence: an opening chosen by the
 * moment, then what went wrong with the quoted path, then advice chosen by the problem and, for a
 * failed make or write, by the SystemCause. ValuesLossLogLine is that same sentence with the
 * system's detail and errno number added in brackets. MayTryAgain says when trying again is
 * offered, and IsLoss tells real losses from a file left read-only on purpose, whose text is
 * empty.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/ValuesLoss.h"

using namespace vantrel;

namespace {

// --- What the user is told --------------------------------------------------------

TEST(ValuesLossText, NamesThePlaceTheReasonAndWhatToDoInPlainWords)
{
    // Each row holds the whole expected sentence, which has no closing full stop, so any change to
    // wording or punctuation fails here. The DoesNotExist row carries a detail that must stay out
    // of the text, because the detail goes to the log line. The two NotAFile rows show that the
    // moment changes both the opening and the end of the advice.
    const struct {
        ValuesLoss loss;
        LossMoment moment;
        std::string text;
    } cases[] = {
        {{.problem = ValuesProblem::OthersMayWrite, .path = "/home/ann/.local", .detail = ""},
         LossMoment::AtStart,
         "Your prices will not be kept: another user may write \"/home/ann/.local\". Start Vantrel from a folder of "
         "your own, or ask whoever looks after this computer to let only you write that folder"},
        {{.problem = ValuesProblem::GroupNotPrivate,
          .path = "/home/ann/.local/share",
          .detail = "",
          .group = "domain users"},
         LossMoment::AtStart,
         "Your prices will not be kept: the group \"domain users\" is not yours alone, and it may write "
         "\"/home/ann/.local/share\". Start Vantrel from a folder of your own, or ask whoever looks after this "
         "computer to let only you write that folder"},
        {{.problem = ValuesProblem::BelongsToRoot, .path = "/home/ann/.local/share/Vantrel", .detail = ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ann/.local/share/Vantrel\" belongs to root. Start Vantrel from a "
         "folder of your own, or ask whoever looks after this computer to give that folder to you"},
        {{.problem = ValuesProblem::DoesNotExist, .path = "/home/ghost/.local", .detail = "\"/home\" belongs to root"},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ghost/.local\" does not exist. Start Vantrel from a folder of your "
         "own, or ask whoever looks after this computer to make that folder for you"},
        {{.problem = ValuesProblem::NoHome, .path = "", .detail = ""},
         LossMoment::AtStart,
         "Your prices will not be kept: no home folder is known for this account. Ask whoever looks after this "
         "computer to give your account a home folder"},
        {{.problem = ValuesProblem::NotAFile, .path = "/opt/v/vantrel.dat", .detail = ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/opt/v/vantrel.dat\" is not a file. Move what stands there out of the "
         "way, then start Vantrel again"},
        {{.problem = ValuesProblem::NotAFile, .path = "/opt/v/vantrel.dat", .detail = ""},
         LossMoment::AtEnd,
         "Your prices were not saved: \"/opt/v/vantrel.dat\" is not a file. Move what stands there out of the way, "
         "then try again"},
        {{.problem = ValuesProblem::CannotWrite,
          .path = "/opt/v/vantrel.dat",
          .detail = "No space left on device",
          .group = "",
          .errorNumber = 28,
          .cause = SystemCause::NoRoom},
         LossMoment::AtEnd,
         "Your prices were not saved: \"/opt/v/vantrel.dat\" could not be written: the disk or your quota is full. "
         "Make room on the disk, then try again"},
        {{.problem = ValuesProblem::FolderGone, .path = "/opt/v/vantrel.dat", .detail = ""},
         LossMoment::AtEnd,
         "Your prices were not saved: the folder of \"/opt/v/vantrel.dat\" was removed while Vantrel ran. Note down "
         "your prices before you close Vantrel"},
    };
    // EXPECT_EQ rather than ASSERT, so every wrong row is reported in one run.
    for (const auto& row : cases)
        EXPECT_EQ(ValuesLossText(row.loss, row.moment), row.text);
}

// The advice of a failed make or write follows the system's reason.
TEST(ValuesLossText, AdvisesByTheSystemsReason)
{
    // The loss holds the bare path, but the expected text has it in double quotes, so
    // ValuesLossText adds the quotes.
    const std::string path = "\"/media/stick/vantrel.dat\"";
    // In these rows the cause picks the advice, the problem picks "could not be made" or "could
    // not be written", and the moment picks the opening. ReadOnlyPlace gives the same advice at
    // start and at end. NoRoom ends its advice by starting again at start and with "try again" at
    // end.
    const struct {
        SystemCause cause;
        ValuesProblem problem;
        LossMoment moment;
        std::string text;
    } cases[] = {
        {SystemCause::ReadOnlyPlace, ValuesProblem::CannotMake, LossMoment::AtStart,
         "Your prices will not be kept: " + path
             + " could not be made: the place is read-only. Start Vantrel from a folder of your own, or copy it to "
               "one"},
        {SystemCause::ReadOnlyPlace, ValuesProblem::CannotWrite, LossMoment::AtEnd,
         "Your prices were not saved: " + path
             + " could not be written: the place is read-only. Start Vantrel from a folder of your own, or copy it to "
               "one"},
        {SystemCause::NoPermission, ValuesProblem::CannotWrite, LossMoment::AtEnd,
         "Your prices were not saved: " + path
             + " could not be written: you may not write there. Whoever looks after this computer can give you the "
               "right to write there, or start Vantrel from a folder of your own"},
        {SystemCause::NoRoom, ValuesProblem::CannotWrite, LossMoment::AtEnd,
         "Your prices were not saved: " + path
             + " could not be written: the disk or your quota is full. Make room on the disk, then try again"},
        {SystemCause::NoRoom, ValuesProblem::CannotMake, LossMoment::AtStart,
         "Your prices will not be kept: " + path
             + " could not be made: the disk or your quota is full. Make room on the disk, then start Vantrel again"},
        {SystemCause::PlaceAway, ValuesProblem::CannotWrite, LossMoment::AtEnd,
         "Your prices were not saved: " + path
             + " could not be written: the place cannot be reached. If it is on a disk or share that was removed, "
               "bring it back, then try again"},
        {SystemCause::Other, ValuesProblem::CannotWrite, LossMoment::AtEnd,
         "Your prices were not saved: " + path
             + " could not be written: Too many levels of symbolic links. Start Vantrel from a folder of your own"},
    };
    // Every row gets the same detail and errno. Only the SystemCause::Other row lets that detail
    // into the sentence, after the reason. So the rows above also prove that a cause with advice
    // of its own drops the system's words.
    for (const auto& row : cases) {
        const ValuesLoss loss{.problem = row.problem,
                              .path = "/media/stick/vantrel.dat",
                              .detail = "Too many levels of symbolic links",
                              .group = "",
                              .errorNumber = 40,
                              .cause = row.cause};
        EXPECT_EQ(ValuesLossText(loss, row.moment), row.text);
    }
    // Where the system gave no words, the advice stands alone.
    EXPECT_EQ(ValuesLossText({.problem = ValuesProblem::CannotWrite, .path = "/v.dat", .detail = ""},
                             LossMoment::AtEnd),
              "Your prices were not saved: \"/v.dat\" could not be written. Start Vantrel from a folder of your own");
}

// Every problem, whatever its place in the list, is a loss told with what to
// do, in a sentence of its own, or no loss and told nothing; only a failed
// make or write shows the system's words, and only where no advice fits the
// reason better.
TEST(ValuesLossText, EveryLossEndsWithWhatToDo)
{
    // Every problem in kEveryValuesProblem is crossed with all five causes and both moments, so a
    // problem added to that list is held to these rules with no new row.
    for (const ValuesProblem problem : kEveryValuesProblem) {
        for (const SystemCause cause : {SystemCause::Other, SystemCause::ReadOnlyPlace, SystemCause::NoPermission,
                                        SystemCause::NoRoom, SystemCause::PlaceAway}) {
            // The detail has no ". " or "(" in it, so the checks below find only what
            // ValuesLossText itself wrote.
            const ValuesLoss loss{.problem = problem,
                                  .path = "/x",
                                  .detail = "Input/output error",
                                  .group = "",
                                  .errorNumber = 5,
                                  .cause = cause};
            for (const LossMoment moment : {LossMoment::AtStart, LossMoment::AtEnd}) {
                const std::string text = ValuesLossText(loss, moment);
                SCOPED_TRACE(testing::Message() << int(problem) << " " << int(cause) << ": " << text);
                // A problem that is no loss, such as ReadOnly, must give empty text. The sentence
                // checks after it would fail on empty text.
                if (!IsLoss(loss)) {
                    EXPECT_EQ(text, "");
                    continue;
                }
                // The first ". " ends the statement, and the advice after it must start with a
                // capital letter. For CannotWrite with Other, the stop falls after "Input/output
                // error", so the system's words come before it. ASSERT ends the test when no stop
                // is found, because text[stop + 2] would then be out of range.
                const std::size_t stop = text.find(". ");
                ASSERT_NE(stop, std::string::npos);
                EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[stop + 2])));
                // Only a failed make or write whose cause has no advice of its own may show the
                // system's detail.
                const bool systemWords = (problem == ValuesProblem::CannotMake || problem == ValuesProblem::CannotWrite)
                                         && cause == SystemCause::Other;
                EXPECT_EQ(text.find("Input/output") != std::string::npos, systemWords);
                // There is no bracket in the user's text, because the bracketed detail and errno
                // belong to the log line alone.
                EXPECT_EQ(text.find('('), std::string::npos);
            }
        }
    }
}

// The session's log has the system's own words and number, which the box
// leaves out.
TEST(ValuesLossLogLine, EndsWithTheSystemsWordsAndNumber)
{
    // This cause has advice, so the detail is absent from the text but present in the log line,
    // written after it as " (detail, errno number)".
    const ValuesLoss readOnly{.problem = ValuesProblem::CannotWrite,
                              .path = "/media/stick/vantrel.dat",
                              .detail = "Read-only file system",
                              .group = "",
                              .errorNumber = 30,
                              .cause = SystemCause::ReadOnlyPlace};
    EXPECT_EQ(ValuesLossLogLine(readOnly, LossMoment::AtEnd),
              ValuesLossText(readOnly, LossMoment::AtEnd) + " (Read-only file system, errno 30)");
    // With no errorNumber given, the bracket holds the detail alone, with no errno part.
    const ValuesLoss ownWords{.problem = ValuesProblem::DoesNotExist,
                              .path = "/home/ghost/.local",
                              .detail = "\"/home\" belongs to root"};
    EXPECT_EQ(ValuesLossLogLine(ownWords, LossMoment::AtStart),
              ValuesLossText(ownWords, LossMoment::AtStart) + " (\"/home\" belongs to root)");
    // With an empty detail the log line equals the text, with no empty brackets.
    const ValuesLoss none{.problem = ValuesProblem::FolderGone, .path = "/v.dat", .detail = ""};
    EXPECT_EQ(ValuesLossLogLine(none, LossMoment::AtEnd), ValuesLossText(none, LossMoment::AtEnd));
}

// Try again is offered where it can work while the program waits: room
// made, a stick put back, a thing moved out of the way.
TEST(MayTryAgain, OnlyWhereTryingAgainCanHelp)
{
    // The expected value is the rule under test: NotAFile always, or a failed make or write whose
    // cause is NoRoom or PlaceAway. So CannotWrite with NoRoom gives true, CannotWrite with
    // NoPermission gives false, and NotAFile with Other gives true.
    for (const ValuesProblem problem : kEveryValuesProblem) {
        for (const SystemCause cause : {SystemCause::Other, SystemCause::ReadOnlyPlace, SystemCause::NoPermission,
                                        SystemCause::NoRoom, SystemCause::PlaceAway}) {
            const bool system = problem == ValuesProblem::CannotMake || problem == ValuesProblem::CannotWrite;
            const bool expected = problem == ValuesProblem::NotAFile
                                  || (system && (cause == SystemCause::NoRoom || cause == SystemCause::PlaceAway));
            EXPECT_EQ(
                MayTryAgain(
                    {.problem = problem, .path = "/x", .detail = "", .group = "", .errorNumber = 1, .cause = cause}),
                expected)
                << int(problem) << " " << int(cause);
        }
    }
}

// A default-built ValuesLoss is no loss. ReadOnly is no loss either, while NotAFile on the same
// path is one.
TEST(IsLoss, AFileLeftReadOnlyOnPurposeIsNone)
{
    EXPECT_FALSE(IsLoss({}));
    EXPECT_FALSE(IsLoss({.problem = ValuesProblem::ReadOnly, .path = "/opt/v/vantrel.dat", .detail = ""}));
    EXPECT_TRUE(IsLoss({.problem = ValuesProblem::NotAFile, .path = "/opt/v/vantrel.dat", .detail = ""}));
}

}  // namespace
