// What the commands of kelo that write outside the data folder (the export,
// the printed reports) need before they write: the data files known to be
// there and whole, and the folder the output goes to.
#pragma once

#include <string>
#include <string_view>

#include "common/records/record_file.h"

namespace tw {

// Refuses, naming the file, a data file that is missing or not of its whole
// size, and a folder in which a reset was cut short (its
// files are half old, half new until kelo's next start puts them right).
// In the last case the message says "Cannot <operation> this folder: ...;
// start kelo to finish it, then <doing>".
IoResult checkWholeDataFiles(FileSystem& fs, std::string_view operation, std::string_view doing);

// Makes the folder and any missing folders above it with `mode`, each new name
// synced into its parent. A folder that is there already is left as it is;
// an empty name is the current folder.
IoResult makeOutputFolder(FileSystem& fs, const std::string& folder, mode_t mode);

// The path of `name` in the folder ("" the current one).
std::string inFolder(const std::string& folder, std::string_view name);

}  // namespace tw
