#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "core/ValuesLoss.h"

using namespace vantrel;

namespace {

// --- What the user is told --------------------------------------------------------

TEST(ValuesLossText, NamesThePlaceTheReasonAndWhatToDoInPlainWords)
{
    const struct {
        ValuesLoss loss;
        LossMoment moment;
        std::string text;
    } cases[] = {
        {{ValuesProblem::OthersMayWrite, "/home/ann/.local", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: another user may write \"/home/ann/.local\". Start Vantrel from a folder of "
         "your own, or ask whoever looks after this computer to let only you write that folder"},
        {{ValuesProblem::GroupNotPrivate, "/home/ann/.local/share", "", "domain users"},
         LossMoment::AtStart,
         "Your prices will not be kept: the group \"domain users\" is not yours alone, and it may write "
         "\"/home/ann/.local/share\". Start Vantrel from a folder of your own, or ask whoever looks after this "
         "computer to let only you write that folder"},
        {{ValuesProblem::BelongsToRoot, "/home/ann/.local/share/Vantrel", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ann/.local/share/Vantrel\" belongs to root. Start Vantrel from a "
         "folder of your own, or ask whoever looks after this computer to give that folder to you"},
        {{ValuesProblem::DoesNotExist, "/home/ghost/.local", "\"/home\" belongs to root"},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ghost/.local\" does not exist. Start Vantrel from a folder of your "
         "own, or ask whoever looks after this computer to make that folder for you"},
        {{ValuesProblem::NoHome, "", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: no home folder is known for this account. Ask whoever looks after this "
         "computer to give your account a home folder"},
        {{ValuesProblem::NotAFile, "/opt/v/vantrel.dat", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/opt/v/vantrel.dat\" is not a file. Move what stands there out of the "
         "way, then start Vantrel again"},
        {{ValuesProblem::NotAFile, "/opt/v/vantrel.dat", ""},
         LossMoment::AtEnd,
         "Your prices were not saved: \"/opt/v/vantrel.dat\" is not a file. Move what stands there out of the way, "
         "then try again"},
        {{ValuesProblem::CannotWrite, "/opt/v/vantrel.dat", "No space left on device"},
         LossMoment::AtEnd,
         "Your prices were not saved: \"/opt/v/vantrel.dat\" could not be written. Make room on the disk, then try "
         "again"},
        {{ValuesProblem::FolderGone, "/opt/v/vantrel.dat", ""},
         LossMoment::AtEnd,
         "Your prices were not saved: the folder of \"/opt/v/vantrel.dat\" was removed while Vantrel ran. Note down "
         "your prices before you close Vantrel"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ValuesLossText(row.loss, row.moment), row.text);
}

// Every loss says what to do, in a sentence of its own, and never in the
// system's words.
TEST(ValuesLossText, EveryLossEndsWithWhatToDo)
{
    for (int problem = int(ValuesProblem::NoHome); problem <= int(ValuesProblem::CannotWrite); ++problem) {
        const ValuesLoss loss{ValuesProblem(problem), "/x", "Input/output error"};
        for (const LossMoment moment : {LossMoment::AtStart, LossMoment::AtEnd}) {
            const std::string text = ValuesLossText(loss, moment);
            SCOPED_TRACE(text);
            const std::size_t stop = text.find(". ");
            ASSERT_NE(stop, std::string::npos);
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[stop + 2])));
            EXPECT_EQ(text.find("Input/output"), std::string::npos);
            EXPECT_EQ(text.find('('), std::string::npos);
        }
    }
}

TEST(IsLoss, AFileLeftReadOnlyOnPurposeIsNone)
{
    EXPECT_FALSE(IsLoss({}));
    EXPECT_FALSE(IsLoss({ValuesProblem::ReadOnly, "/opt/v/vantrel.dat", ""}));
    EXPECT_TRUE(IsLoss({ValuesProblem::NotAFile, "/opt/v/vantrel.dat", ""}));
}

}  // namespace
