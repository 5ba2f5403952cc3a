/*
 * Checks how ErrorBoxText ends a message for display, and which message each FloatingPointError
 * kind carries.
 */
#include <gtest/gtest.h>

#include "core/Errors.h"

using namespace vantrel;

// A full stop follows only a last character coded above '.'. The characters ')' and '!' lie below
// it and leave the text alone. The final byte of the non-ASCII text counts as above.
TEST(ErrorBoxText, AppendsAFullStopAfterCharactersAboveIt)
{
    EXPECT_EQ(ErrorBoxText("Floating point overflow"), "Floating point overflow.");
    EXPECT_EQ(ErrorBoxText("Done."), "Done.");
    EXPECT_EQ(ErrorBoxText("Oops!"), "Oops!");
    EXPECT_EQ(ErrorBoxText("(x)"), "(x)");
    EXPECT_EQ(ErrorBoxText("a/"), "a/.");  // "/" comes right after "."
    EXPECT_EQ(ErrorBoxText(""), "");
    EXPECT_EQ(ErrorBoxText("Fehler \xC3\xA4"), "Fehler \xC3\xA4.");
}

TEST(Errors, CarryTheirTexts)
{
    EXPECT_STREQ(FloatingPointError(FloatingPointError::Kind::Overflow).what(), "Floating point overflow");
    EXPECT_STREQ(FloatingPointError(FloatingPointError::Kind::DivisionByZero).what(),
                 "Floating point division by zero");
    EXPECT_STREQ(FloatingPointError(FloatingPointError::Kind::InvalidOperation).what(),
                 "Invalid floating point operation");
}
