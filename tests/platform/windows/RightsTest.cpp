// Who may change an entry, read from its owner and access list: descriptors
// made from the system's notation, so that every case runs wherever the
// calls that read them do, Wine included.

#include "platform/values/windows/Rights.h"

#include <gtest/gtest.h>

#include <string>

#include "WindowsFolder.h"

using namespace vantrel;

namespace {

// One access-list row. The SDDL text stands for the list, and "<user>" in it is replaced by the
// running user's SID when the descriptor is built.
struct ListCase {
    const char* name;
    const wchar_t* sddl;
    bool othersMayWrite;
};

class RightsTest : public testing::TestWithParam<ListCase> {};

// Every row is owned by the running user. The same yes-or-no answer about others writing must come
// out of RightsInDescriptor directly and through OwnershipOf and OthersMayWriteIn.
TEST_P(RightsTest, OthersMayWriteAsTheListSays)
{
    const ListCase& row = GetParam();
    const testing_support::Descriptor descriptor(row.sddl);
    // A null descriptor means the SDDL text failed to convert.
    ASSERT_TRUE(descriptor.get());
    const EntryRights rights = RightsInDescriptor(descriptor.get());
    EXPECT_EQ(rights.owner, Owner::TheUser);
    EXPECT_EQ(rights.othersMayWrite, row.othersMayWrite);
    EXPECT_EQ(OthersMayWriteIn(OwnershipOf(rights)), row.othersMayWrite);
}

// FA all, FR read, FW write; 0x4 appends (or makes folders), 0x40 deletes
// what a folder holds, SD the entry itself, WD changes the list, WO the owner.
const ListCase kLists[] = {
    {"user_alone", L"O:<user>D:P(A;;FA;;;<user>)", false},
    {"user_system_admins", L"O:<user>D:P(A;;FA;;;<user>)(A;;FA;;;SY)(A;;FA;;;BA)", false},
    {"everyone_reads", L"O:<user>D:P(A;;FA;;;<user>)(A;;FR;;;WD)", false},
    {"empty_list", L"O:<user>D:P", false},
    {"everyone_writes", L"O:<user>D:P(A;;FA;;;<user>)(A;;FW;;;WD)", true},
    {"users_append", L"O:<user>D:P(A;;FA;;;<user>)(A;;0x4;;;BU)", true},
    {"authenticated_delete_children", L"O:<user>D:P(A;;FA;;;<user>)(A;;0x40;;;AU)", true},
    {"everyone_deletes", L"O:<user>D:P(A;;FA;;;<user>)(A;;SD;;;WD)", true},
    {"everyone_changes_list", L"O:<user>D:P(A;;FA;;;<user>)(A;;WD;;;WD)", true},
    {"everyone_takes_owner", L"O:<user>D:P(A;;FA;;;<user>)(A;;WO;;;WD)", true},
    {"creator_owner_generic_all", L"O:<user>D:P(A;;FA;;;<user>)(A;;GA;;;CO)", true},
    {"everyone_writes_denied_first", L"O:<user>D:P(D;;FW;;;WD)(A;;FA;;;<user>)(A;;FW;;;WD)", true},
    {"everyone_writes_what_folders_hold", L"O:<user>D:P(A;;FA;;;<user>)(A;OICIIO;FW;;;WD)", false},
};

// The fourth argument names each generated test after the row's name field.
INSTANTIATE_TEST_SUITE_P(Lists, RightsTest, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// No list at all, as opposed to an empty one, lets everyone do everything.
TEST(NoListTest, NoListLetsEveryoneWrite)
{
    // Only the owner SID is taken from a descriptor made from text. It points into owned, which
    // therefore has to outlive descriptor.
    const testing_support::Descriptor owned(L"O:<user>");
    SECURITY_DESCRIPTOR descriptor{};
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ASSERT_TRUE(::GetSecurityDescriptorOwner(owned.get(), &owner, &defaulted));
    ASSERT_TRUE(::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(::SetSecurityDescriptorOwner(&descriptor, owner, FALSE));
    // Passing TRUE with a null list marks the list as present but null. Windows treats that as
    // granting everyone full access, unlike the empty list "D:P" in kLists, which grants nothing.
    ASSERT_TRUE(::SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
    const EntryRights rights = RightsInDescriptor(&descriptor);
    EXPECT_EQ(rights.owner, Owner::TheUser);
    EXPECT_TRUE(rights.othersMayWrite);
}

// A fixture giving the two tests below a fresh folder on disk. OwnersTest works on descriptors in
// memory only, so it needs no folder.
class OwnerTest : public testing_support::WindowsFolder {};

// Each owner maps to an Owner category and an account value. The user maps to kRunningAccount, SY
// and BA to kSuperUser, and the Users group and an unknown domain SID to kAnotherAccount. Only the
// user's own entry has accountsOwn set.
TEST(OwnersTest, OwnersAreTheUserTheSystemOrAnother)
{
    const struct {
        const wchar_t* owner;
        Owner expected;
        std::uint32_t account;
        bool accountsOwn;
    } kOwners[] = {
        {L"O:<user>", Owner::TheUser, kRunningAccount, true},
        {L"O:SY", Owner::SystemOrAdmins, kSuperUser, false},
        {L"O:BA", Owner::SystemOrAdmins, kSuperUser, false},
        {L"O:BU", Owner::Another, kAnotherAccount, false},
        {L"O:S-1-5-21-1-2-3-4242", Owner::Another, kAnotherAccount, false},
    };
    for (const auto& row : kOwners) {
        // The owner text is joined to one fixed list that grants the user full access, so only the
        // owner differs between rows.
        const testing_support::Descriptor descriptor(std::wstring(row.owner) + L"D:P(A;;FA;;;<user>)");
        ASSERT_TRUE(descriptor.get());
        const EntryRights rights = RightsInDescriptor(descriptor.get());
        EXPECT_EQ(rights.owner, row.expected);
        EXPECT_EQ(OwnershipOf(rights).owner, row.account);
        EXPECT_EQ(rights.accountsOwn, row.accountsOwn);
    }
}

// A file the test just wrote gets its rights from the test folder. The system must report it as
// the user's, owned by the account, and not writable by others.
TEST_F(OwnerTest, WhatTheSystemReportsOfTheUsersNewFileIsTheUsersAlone)
{
    const std::filesystem::path file = root() / L"file";
    testing_support::WriteBytes(file, "x");
    const EntryRights rights = RightsOf(file);
    EXPECT_EQ(rights.owner, Owner::TheUser);
    EXPECT_TRUE(rights.accountsOwn);
    EXPECT_FALSE(rights.othersMayWrite);
}

// A path that does not exist cannot be read. RightsOf then reports another owner who may write,
// and IsPrivateFolder rejects it for the running account.
TEST_F(OwnerTest, WhatCannotBeReadCountsAsAnyones)
{
    const EntryRights rights = RightsOf(root() / L"missing");
    EXPECT_EQ(rights.owner, Owner::Another);
    EXPECT_TRUE(rights.othersMayWrite);
    EXPECT_FALSE(IsPrivateFolder(OwnershipOf(rights), kRunningAccount));
}

}  // namespace
