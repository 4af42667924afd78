// The data folder as a whole: the data files the programs share, and the
// replacement of all of them at once by a database reset.
#pragma once

#include <array>
#include <ctime>
#include <functional>
#include <string>

#include "common/records/record_file.h"

namespace tw {

struct DataFile {
  const char* name;
  size_t recordLength;
  int records;
  long long size() const { return static_cast<long long>(recordLength) * records; }
};

// The four data files, in the order a reset writes them: roster, attendance,
// grade index, grade items.
const std::array<DataFile, 4>& dataFiles();

// The bytes of a data file in its initial state; the attendance calendar is
// that of the school year beginning in September of firstYear.
std::string initialContents(const DataFile& file, int firstYear);

// A reset writes every new file completely under a temporary name beside the
// old one and syncs it; then it writes the marker, which says that the new
// files are complete; then it renames them over the old files, and removes the
// marker once the last rename is made. A reset cut short before the marker
// leaves the old files; one cut short after it is completed by the next start
// of any program (finishInterruptedReset), so the files are all old or all new.
constexpr const char* kResetMarker = "tallywick.reset";
std::string resetTemporaryName(const DataFile& file);  // "roster.dat.reset"

// "backup-YYYYMMDD-HHMMSS"
std::string backupFolderName(const std::tm& now);

struct ResetOutcome {
  enum class Result {
    Replaced,         // every file is new
    NothingReplaced,  // every file is as it was; `error` says why
    Unfinished        // the marker is in place: the next start completes the reset; `error` says why
  };
  Result result = Result::NothingReplaced;
  // The folder that keeps the old files (hard links), when there were any and
  // the files were replaced; empty otherwise.
  std::string backupFolder;
  // With Replaced: set when a rename failed at first and the reset was
  // completed on a second attempt.
  IoResult error;
};

// Completes a reset that an earlier marker says was under way, then keeps the
// existing data files in a new backup folder, then replaces all four with
// their initial contents, all or nothing. New files keep the old ones' modes. beforeEachFile is called
// before each new file is written (the progress lines).
ResetOutcome resetDataFiles(FileSystem& fs, int firstYear, const std::tm& now,
                            const std::function<void(const DataFile&)>& beforeEachFile = {});

// A reset that a crash interrupted part-way is finished (or undone) so that
// the data files are all old or all new. Run before any program reads a file.
// Fails when the marker stays, even with every file in place.
IoResult finishInterruptedReset(FileSystem& fs);

// True when nothing in the current folder can be changed: the folder may not
// be written (or is on a read-only file system) and neither may any data file
// in it, as on an archive of an earlier year.
bool folderIsReadOnly();

}  // namespace tw
