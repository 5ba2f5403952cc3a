/*
 * Tests the choices and texts for a folder of prices found owned by another account. MayTakeBack
 * decides, from the standing folder's facts, the user's number and whether a folder is being made,
 * if that folder may be moved aside. AsideName builds the name it is moved to from its owner and
 * the attempt. TakeBackNotice and SetAsideNotice then tell the user where it went and whether its
 * prices came along, with AccountWords naming the owner.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/FolderTakeBack.h"

using namespace vantrel;

namespace {

// Owner 0 in the cases below is root, as AsideName and AccountWords spell it.
constexpr std::uint32_t kUser = 1000;
constexpr std::uint32_t kOtherUser = 1001;

TEST(MayTakeBack, OnlyAnotherAccountsFolderInsideTheUsersOwnAndOnlyWhenMaking)
{
    // In these rows a folder is taken back only when all of these hold: it is a folder, another
    // account owns it, the user owns its parent, and it is being made rather than loaded.
    const struct {
        const char* name;
        StandingFolderFacts standing;
        bool making;
        bool takenBack;
    } cases[] = {
        {.name = "roots_folder_in_the_users_own",
         .standing = {.isFolder = true, .owner = 0, .parentOwner = kUser},
         .making = true,
         .takenBack = true},
        {.name = "another_users_folder_in_the_users_own",
         .standing = {.isFolder = true, .owner = kOtherUser, .parentOwner = kUser},
         .making = true,
         .takenBack = true},
        {.name = "at_the_load_nothing_moves",
         .standing = {.isFolder = true, .owner = 0, .parentOwner = kUser},
         .making = false,
         .takenBack = false},
        {.name = "the_users_own_folder",
         .standing = {.isFolder = true, .owner = kUser, .parentOwner = kUser},
         .making = true,
         .takenBack = false},
        {.name = "a_link_or_a_file_of_roots",
         .standing = {.isFolder = false, .owner = 0, .parentOwner = kUser},
         .making = true,
         .takenBack = false},
        {.name = "inside_a_folder_of_roots",
         .standing = {.isFolder = true, .owner = 0, .parentOwner = 0},
         .making = true,
         .takenBack = false},
        {.name = "inside_another_users_folder",
         .standing = {.isFolder = true, .owner = kOtherUser, .parentOwner = kOtherUser},
         .making = true,
         .takenBack = false},
    };
    // Each row's name is streamed after its check, so a failure names its case.
    for (const auto& row : cases)
        EXPECT_EQ(MayTakeBack(row.standing, kUser, row.making), row.takenBack) << row.name;
}

TEST(AsideName, SaysWhoseTheFolderIsAndCountsFromTheSecondAttempt)
{
    // Root is written "root" and other owners "uid-" with their number; an attempt number, when
    // given, follows after a further dot.
    EXPECT_EQ(AsideName("Vantrel", 0), "Vantrel.made-by-root");
    EXPECT_EQ(AsideName("Vantrel", kOtherUser), "Vantrel.made-by-uid-1001");
    EXPECT_EQ(AsideName("Vantrel", 0, 2), "Vantrel.made-by-root.2");
    EXPECT_EQ(AsideName("Vantrel", kOtherUser, 99), "Vantrel.made-by-uid-1001.99");
}

TEST(TakeBackNotice, NamesBothPlacesWhoseAndWhetherThePricesCame)
{
    EXPECT_EQ(TakeBackNotice("/home/ann/.local/share/Vantrel", 0, "root", "/home/ann/.local/share/Vantrel.made-by-root",
                             true),
              "\"/home/ann/.local/share/Vantrel\" belonged to root and was moved aside to "
              "\"/home/ann/.local/share/Vantrel.made-by-root\"; its prices were loaded.");
    // Root's folder notice changes only with the last flag: prices loaded, or none that could be
    // loaded.
    EXPECT_EQ(TakeBackNotice("/d/Vantrel", 0, "root", "/d/Vantrel.made-by-root", false),
              "\"/d/Vantrel\" belonged to root and was moved aside to \"/d/Vantrel.made-by-root\"; it held no "
              "prices that could be loaded.");
    // Another account's prices never come along, whatever it held.
    EXPECT_EQ(TakeBackNotice("/d/Vantrel", kOtherUser, "bob", "/d/Vantrel.made-by-uid-1001.2", false),
              "\"/d/Vantrel\" belonged to the account \"bob\" and was moved aside to "
              "\"/d/Vantrel.made-by-uid-1001.2\"; its prices were not loaded, since that account may have chosen "
              "them. Enter your prices again: they are kept in a new folder of your own.");
}

TEST(SetAsideNotice, NamesTheAccountAndSaysWhatToDo)
{
    EXPECT_EQ(SetAsideNotice("/d/Vantrel/vantrel.dat", kOtherUser, "bob", "/d/Vantrel/vantrel.dat.made-by-uid-1001"),
              "\"/d/Vantrel/vantrel.dat\" was made by the account \"bob\" and was moved aside to "
              "\"/d/Vantrel/vantrel.dat.made-by-uid-1001\"; its prices were not loaded, since that account may have "
              "chosen them. Enter your prices again: they are kept in a new file of your own.");
    // Without a name the account is given by its number, and owner 0 is "root" whatever name comes
    // with it.
    EXPECT_EQ(AccountWords(kOtherUser, ""), "the account numbered 1001") << "an account without a name";
    EXPECT_EQ(AccountWords(0, "toor"), "root");
}

}  // namespace
