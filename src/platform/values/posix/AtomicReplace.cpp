/*
 * Creates the values file's replacement and swaps it in for the target. The constructor prefers an
 * unnamed file and falls back to a fresh temporary name; commit syncs the bytes, names or renames
 * the file into place, then syncs the folder. name_ is non-empty only while a temporary name
 * exists on disk, and the destructor removes that name.
 */
#include "platform/values/posix/AtomicReplace.h"

#include <cerrno>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "core/ValuesSaving.h"
#include "platform/values/posix/FolderSync.h"
#include "platform/values/posix/KernelFeatures.h"

namespace vantrel {

namespace {

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    return suffix;
}

}  // namespace

AtomicReplace::AtomicReplace(int folder, const std::string& target, mode_t mode) : folder_(folder), target_(target)
{
    file_ = OpenUnnamedFile(folder, mode);
    if (file_.valid())
        return;
    for (int attempt = 0; attempt < 100 && !file_.valid(); ++attempt) {
        std::string name = target + std::string(kTemporaryInfix) + RandomSuffix();
        file_ = Descriptor(
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
        if (file_.valid())
            name_ = std::move(name);
        else if (errno != EEXIST)
            return;
    }
}

AtomicReplace::~AtomicReplace()
{
    if (!name_.empty())
        ::unlinkat(folder_, name_.c_str(), 0);
}

bool AtomicReplace::commit()
{
    if (::fsync(file_.get()) != 0)
        return false;
    if (name_.empty()) {
        // Naming the file as the target directly works only where no target exists yet.
        if (NameUnnamedFile(file_.get(), folder_, target_))
            return file_.close() && SyncFolder(folder_);
        for (int attempt = 0; attempt < 100 && name_.empty(); ++attempt) {
            std::string name = target_ + std::string(kTemporaryInfix) + RandomSuffix();
            if (NameUnnamedFile(file_.get(), folder_, name))
                name_ = std::move(name);
            else if (errno != EEXIST)
                return false;
        }
    }
    // A failed close stops the replace before the target is touched.
    if (!file_.close() || ::renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0)
        return false;
    // After the rename the temporary name no longer exists; clearing it keeps the destructor from
    // unlinking it.
    name_.clear();
    return SyncFolder(folder_);
}

bool FolderTakesNewFiles(const Place& place)
{
    if (FolderIsAppendOnly(place.folder.get()))
        return ::faccessat(place.folder.get(), ".", W_OK | X_OK, 0) == 0;
    return AtomicReplace(place.folder.get(), place.name).valid();
}

}  // namespace vantrel
