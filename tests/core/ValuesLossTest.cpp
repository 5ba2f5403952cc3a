#include <gtest/gtest.h>

#include <string>

#include "core/ValuesLoss.h"

using namespace vantrel;

namespace {

// --- What the user is told --------------------------------------------------------

TEST(ValuesLossText, NamesThePlaceAndTheReasonInPlainWords)
{
    const struct {
        ValuesLoss loss;
        LossMoment moment;
        std::string text;
    } cases[] = {
        {{ValuesProblem::OthersMayWrite, "/home/ann/.local", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: another user may write \"/home/ann/.local\""},
        {{ValuesProblem::GroupNotPrivate, "/home/ann/.local/share", "", "domain users"},
         LossMoment::AtStart,
         "Your prices will not be kept: the group \"domain users\" is not yours alone, and it may write "
         "\"/home/ann/.local/share\""},
        {{ValuesProblem::BelongsToRoot, "/home/ann/.local/share/Vantrel", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ann/.local/share/Vantrel\" belongs to root"},
        {{ValuesProblem::DoesNotExist, "/home/ghost", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: \"/home/ghost\" does not exist"},
        {{ValuesProblem::NoHome, "", ""},
         LossMoment::AtStart,
         "Your prices will not be kept: no home folder is known for this account"},
        {{ValuesProblem::CannotWrite, "/opt/v/vantrel.dat", "No space left on device"},
         LossMoment::AtEnd,
         "Your prices were not saved: \"/opt/v/vantrel.dat\" could not be written (No space left on device)"},
        {{ValuesProblem::FolderGone, "/opt/v/vantrel.dat", ""},
         LossMoment::AtEnd,
         "Your prices were not saved: the folder of \"/opt/v/vantrel.dat\" was removed while Vantrel ran"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(ValuesLossText(row.loss, row.moment), row.text);
}

TEST(IsLoss, AFileLeftReadOnlyOnPurposeIsNone)
{
    EXPECT_FALSE(IsLoss({}));
    EXPECT_FALSE(IsLoss({ValuesProblem::ReadOnly, "/opt/v/vantrel.dat", ""}));
    EXPECT_TRUE(IsLoss({ValuesProblem::NotAFile, "/opt/v/vantrel.dat", ""}));
}

}  // namespace
