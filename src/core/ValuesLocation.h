#pragma once

// Where a run keeps its prices: beside the executable wherever that folder
// can hold the values file, otherwise in the user's own data folder. The
// platform layer finds out the facts about the file and its folder once at
// start-up; this rule alone decides.

namespace vantrel {

// What lies at the values file's path beside the executable, through any
// symbolic links.
enum class ValuesEntry {
    Missing,      // nothing, not even a link
    RegularFile,  // a file, directly or through links
    Other,        // a folder, pipe, device, or a link that leads to no file (a loop, a dangling link)
};

struct ValuesFileFacts {
    ValuesEntry entry = ValuesEntry::Missing;
    bool isTheExecutable = false;    // the path names the running program itself
    bool folderWritable = false;     // this user may create a file in the executable's folder
    bool anyoneMayWriteFile = false; // some write permission is set on the file
    bool userMayWriteFile = false;   // this user may write the file
};

enum class ValuesLocation { BesideExecutable, UserDataFolder };

// The executable's folder cannot hold the file when it is not writable and
// holds no values file, or holds one that others may write but this user
// may not (left there by another user, the super-user say). The program
// itself is never its own values file. A file that nobody may write stays
// beside the executable, where it is neither loaded nor replaced.
ValuesLocation ChooseValuesLocation(const ValuesFileFacts& facts);

}  // namespace vantrel
