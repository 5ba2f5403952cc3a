#include "ValuesLocation.h"

namespace vantrel {

namespace {

bool ExecutablesFolderCanHoldTheFile(const ValuesFileFacts& facts)
{
    if (facts.isTheExecutable)
        return false;
    if (facts.entry == ValuesEntry::RegularFile)
        return facts.userMayWriteFile || !facts.anyoneMayWriteFile;
    return facts.folderWritable;
}

}  // namespace

ValuesLocation ChooseValuesLocation(const ValuesFileFacts& facts)
{
    return ExecutablesFolderCanHoldTheFile(facts) ? ValuesLocation::BesideExecutable : ValuesLocation::UserDataFolder;
}

}  // namespace vantrel
