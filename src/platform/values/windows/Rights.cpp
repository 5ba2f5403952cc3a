/*
 * Reads a file or folder's owner and access list and classifies them: the owner as the user, the
 * system or Administrators, or another account, and whether any untrusted account holds a write
 * right. The trusted SIDs are read once, on first use, and anything that cannot be read counts as
 * untrusted. OwnershipOf turns the result into the account number and Unix-style mode that the
 * engine's rules take. OwnedByTheUser builds the attributes that make new entries the user's own.
 */
#include "platform/values/windows/Rights.h"

#include <aclapi.h>
#include <sddl.h>

#include <memory>
#include <vector>

#include "platform/values/windows/LongPaths.h"

namespace vantrel {

namespace {

// What lets someone other than the user change what a folder holds or a
// file says, or take the entry over.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_DELETE_CHILD | DELETE | WRITE_DAC
                                     | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

// The SID a token holds of one kind (TokenUser, TokenOwner), copied out.
std::vector<BYTE> TokenSid(TOKEN_INFORMATION_CLASS kind)
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    // The first call only reports the size needed. The SID is copied out because it points into
    // the buffer, which is freed on return; an empty vector means the SID could not be read.
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    PSID sid = nullptr;
    if (size && ::GetTokenInformation(token, kind, buffer.data(), size, &size))
        sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    ::CloseHandle(token);
    if (!sid || !::IsValidSid(sid))
        return {};
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + ::GetLengthSid(sid));
}

std::vector<BYTE> WellKnownSid(WELL_KNOWN_SID_TYPE kind)
{
    // Allocated at the largest SID size, then trimmed to the size CreateWellKnownSid reports.
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = DWORD(sid.size());
    if (!::CreateWellKnownSid(kind, nullptr, sid.data(), &size))
        return {};
    sid.resize(size);
    return sid;
}

struct TrustedSids {
    std::vector<BYTE> user = TokenSid(TokenUser);
    std::vector<BYTE> newFilesOwner = TokenSid(TokenOwner);
    std::vector<BYTE> system = WellKnownSid(WinLocalSystemSid);
    std::vector<BYTE> administrators = WellKnownSid(WinBuiltinAdministratorsSid);
};

const TrustedSids& Trusted()
{
    // A function-local static, built on the first call and kept for the life of the process;
    // OwnedByTheUser descriptors point into its user SID.
    static const TrustedSids sids;
    return sids;
}

bool Same(PSID sid, const std::vector<BYTE>& known)
{
    // An empty known SID never matches, so a SID that could not be read trusts no one.
    return !known.empty() && sid && ::IsValidSid(sid) && ::EqualSid(sid, const_cast<BYTE*>(known.data()));
}

Owner OwnerOf(PSID owner)
{
    const TrustedSids& sids = Trusted();
    // The token's default owner for new files counts as the user here, but it is not among the
    // writers that OthersMayWrite accepts.
    if (Same(owner, sids.user) || Same(owner, sids.newFilesOwner))
        return Owner::TheUser;
    if (Same(owner, sids.system) || Same(owner, sids.administrators))
        return Owner::SystemOrAdmins;
    return Owner::Another;
}

bool OthersMayWrite(const ACL* list)
{
    // A missing list, or a size or entry that cannot be read, counts as others being able to
    // write.
    if (!list)
        return true;
    ACL_SIZE_INFORMATION size{};
    if (!::GetAclInformation(const_cast<ACL*>(list), &size, sizeof size, AclSizeInformation))
        return true;
    for (DWORD index = 0; index < size.AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(const_cast<ACL*>(list), index, &entry))
            return true;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Entries only for what the folder will hold say nothing of itself;
        // denying entries never let anyone in.
        if (header->AceFlags & INHERIT_ONLY_ACE)
            continue;
        if (header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE
            || header->AceType == SYSTEM_AUDIT_ACE_TYPE || header->AceType == SYSTEM_MANDATORY_LABEL_ACE_TYPE)
            continue;
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_ALLOWED_CALLBACK_ACE_TYPE)
            return true;  // a kind not known here: someone may be let in
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        // Entries whose mask holds none of kWriteRights grant nothing that matters here.
        if (!(allowed->Mask & kWriteRights))
            continue;
        // An allowing entry's SID begins at its SidStart field.
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        const TrustedSids& sids = Trusted();
        if (!Same(sid, sids.user) && !Same(sid, sids.system) && !Same(sid, sids.administrators))
            return true;
    }
    return false;
}

// Reads a descriptor the system allocated, and frees it.
EntryRights FromAllocated(DWORD status, PSECURITY_DESCRIPTOR descriptor)
{
    // The unique_ptr frees the descriptor on every return, including the failure one.
    std::unique_ptr<void, decltype(&::LocalFree)> held(descriptor, &::LocalFree);
    // An empty EntryRights reads as an owner who is another account, with others able to write.
    if (status != ERROR_SUCCESS || !descriptor)
        return {};
    return RightsInDescriptor(descriptor);
}

}  // namespace

EntryRights RightsInDescriptor(PSECURITY_DESCRIPTOR descriptor)
{
    PSID owner = nullptr;
    BOOL present = FALSE, defaulted = FALSE;
    ACL* list = nullptr;
    if (!descriptor || !::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)
        || !::GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted))
        return {};
    // No list at all (as opposed to an empty one) lets everyone in.
    return {.owner = OwnerOf(owner),
            .othersMayWrite = !present || OthersMayWrite(list),
            .accountsOwn = Same(owner, Trusted().user)};
}

EntryRights RightsOf(HANDLE entry)
{
    DWORD volumeFlags = 0;
    // If the volume query fails, the descriptor is read as on any other volume.
    if (::GetVolumeInformationByHandleW(entry, nullptr, 0, nullptr, nullptr, &volumeFlags, nullptr, 0)
        && !(volumeFlags & FILE_PERSISTENT_ACLS))
        return {.owner = Owner::TheUser, .othersMayWrite = false, .accountsOwn = true};
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = ::GetSecurityInfo(entry, SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                           nullptr, nullptr, &descriptor);
    return FromAllocated(status, descriptor);
}

EntryRights RightsOf(const std::filesystem::path& path)
{
    std::wstring name = SystemPath(path);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status = ::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT,
                                                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                                                 nullptr, nullptr, nullptr, &descriptor);
    return FromAllocated(status, descriptor);
}

std::uint32_t AccountOf(Owner owner)
{
    switch (owner) {
    case Owner::TheUser: return kRunningAccount;
    case Owner::SystemOrAdmins: return kSuperUser;
    case Owner::Another: break;
    }
    // Values outside the enum also fall to kAnotherAccount.
    return kAnotherAccount;
}

OwnedByTheUser::OwnedByTheUser()
{
    const std::vector<BYTE>& user = Trusted().user;
    // The owner pointer refers to the SID held by Trusted(), which outlives this object; the
    // descriptor sets only the owner and no list.
    valid_ = !user.empty() && ::InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION)
             && ::SetSecurityDescriptorOwner(&descriptor_, const_cast<BYTE*>(user.data()), FALSE);
    // attributes_ points at this object's own descriptor_, which is why copying is deleted.
    attributes_ = {.nLength = sizeof attributes_, .lpSecurityDescriptor = &descriptor_, .bInheritHandle = FALSE};
}

EntryOwnership OwnershipOf(const EntryRights& rights, bool readOnly)
{
    // Example: a read-only file that others may write gives 0500 | 0022 = 0522.
    return {.owner = AccountOf(rights.owner),
            .mode = (readOnly ? 0500u : 0700u) | (rights.othersMayWrite ? 0022u : 0u)};
}

}  // namespace vantrel
