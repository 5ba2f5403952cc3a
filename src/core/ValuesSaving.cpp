/*
 * Turns the facts a save has gathered into decisions the platform layer then carries out. PlanSave
 * chooses between a replacing new file and writing in place, and what the new file carries over.
 * CreatedFileMode sets a new file's mode, and UndoShortWrite says what to put back after a write
 * in place stops short. IsTemporaryName and IsLeftover decide which temporary files of earlier
 * saves may be removed. Every function here is pure and keeps no state.
 */
#include "core/ValuesSaving.h"

#include <algorithm>

#include "core/ValuesFile.h"

namespace vantrel {

SavePlan PlanSave(const SaveFacts& facts)
{
    // Only a file that UseOfExistingFile lets load and save may be written in place; root's
    // leftover (LoadAndReplace) and another account's file never are.
    const bool inPlaceAllowed = facts.filePresent && facts.use == FileUse::LoadAndSave;
    SavePlan plan;
    // A folder that is append-only keeps every temporary file and forbids the rename, so a present
    // file that may not be written in place is refused.
    if (facts.folderAppendOnly) {
        plan.method = !facts.filePresent ? SaveMethod::CreateInPlace
                      : inPlaceAllowed   ? SaveMethod::OverwriteInPlace
                                         : SaveMethod::Refuse;
        return plan;
    }
    plan.method = SaveMethod::NewFile;
    plan.fallback = inPlaceAllowed ? SaveMethod::OverwriteInPlace : SaveMethod::Refuse;
    if (inPlaceAllowed) {
        plan.carry = CarryOver::Sharing;
        plan.keepOwner = facts.superUser;
        // Writing in place needs no extra room only when the old file is already at least a whole
        // record long; a shorter one would have to grow.
        if (facts.existingSize >= kValuesFileSize)
            plan.whenFull = SaveMethod::OverwriteInPlace;
    } else if (facts.filePresent) {
        plan.carry = CarryOver::ModeOnly;
    } else if (facts.folderHasDefaultAccessList) {
        plan.carry = CarryOver::DefaultAccessList;
    }
    return plan;
}

std::uint32_t CreatedFileMode(std::uint32_t umask)
{
    // For example, umask 0277 gives 0666 & ~0277 = 0400, then | 0600 = 0600, and umask 022 gives
    // 0644.
    return (0666 & ~umask) | 0600;
}

ShortWriteUndo UndoShortWrite(const ShortWriteFacts& facts)
{
    // For example, if 100 bytes went in but only 80 old bytes were read, 80 go back; if 120 went
    // in over a 90-byte file, it is cut back to 90.
    ShortWriteUndo undo{.restoreBytes = std::min(facts.written, facts.oldRead)};
    if (facts.written > facts.oldSize)
        undo.cutBackTo = facts.oldSize;
    return undo;
}

bool IsTemporaryName(std::string_view name, std::string_view target)
{
    // The length is checked first, so the name must be the target, ".saving-" and exactly six more
    // characters.
    if (name.size() != target.size() + kTemporaryInfix.size() + kTemporarySuffixLength || !name.starts_with(target)
        || name.substr(target.size(), kTemporaryInfix.size()) != kTemporaryInfix)
        return false;
    const std::string_view suffix = name.substr(target.size() + kTemporaryInfix.size());
    return std::all_of(suffix.begin(), suffix.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool IsLeftover(std::string_view name, std::string_view target, const LeftoverFacts& facts)
{
    // Requiring one link means no other name shares the file, so deleting this name loses nothing
    // else.
    return IsTemporaryName(name, target) && facts.regularFile && facts.usersOwn && facts.links == 1
           && facts.size <= kValuesFileSize && facts.ageSeconds > kLeftoverAgeSeconds;
}

}  // namespace vantrel
