/*
 * Tests that the data files are complete, creates a folder path level by level, and joins folder
 * and file names. The functions share no state. The two that can fail stop at the first problem
 * and return it as an IoError; an empty result means success.
 */
#include "main/output_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "common/records/data_folder.h"

namespace tw {

IoResult checkWholeDataFiles(FileSystem& fs, std::string_view operation, std::string_view doing) {
  // The marker is looked for first because sizes alone do not tell old files from new ones.
  if (fileExists(fs, kResetMarker))
    return IoError{"this folder", std::string(operation), 0,
                   std::string("a database reset was interrupted (") + kResetMarker +
                       " is here); start kelo to finish it, then " + std::string(doing)};
  for (const DataFile& file : dataFiles()) {
    std::optional<long long> size = fileSize(fs, file.name);
    // errno is still the one fileSize left; another call in between could overwrite it.
    if (!size && errno == ENOENT)
      return IoError{file.name, "read", ENOENT, "there is no such file here (kelo creates the data files)"};
    if (!size) return IoError{file.name, "read", errno, {}};
    if (*size != file.size())
      return IoError{file.name, "read", 0,
                     "the file is damaged (" + std::to_string(*size) + " bytes where a whole one has " +
                         std::to_string(file.size()) + ")"};
  }
  return std::nullopt;
}

IoResult makeOutputFolder(FileSystem& fs, const std::string& folder, mode_t mode) {
  if (folder.empty()) return std::nullopt;
  std::string parent = folder[0] == '/' ? "/" : ".";
  // The search starts at 1 to pass over a leading slash. "a/b/c" gives "a", then "a/b" and, when
  // no slash is left, the whole name.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    std::string path = folder.substr(0, end);
    struct stat info;
    if (fs.stat(path, &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return IoError{path, "create folder", ENOTDIR, {}};
    } else if (fs.mkdir(path, mode) == 0) {
      if (IoResult failed = syncFolder(fs, parent)) return failed;
    } else if (errno != EEXIST) {
      // EEXIST is let pass: the name appeared after stat had looked for it.
      return IoError{path, "create folder", errno, {}};
    }
    if (end == std::string::npos) return std::nullopt;
    parent = path;
  }
}

std::string inFolder(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

}  // namespace tw
