#include "common/records/data_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/records/attendance.h"
#include "common/records/grades.h"
#include "common/records/roster.h"

namespace tw {

namespace {

constexpr const char* kHere = ".";
constexpr std::string_view kBackupPrefix = "backup-";

std::string joined(const std::string& folder, const std::string& name) { return folder + "/" + name; }

// The marker as replaceWholeFile writes it before renaming it into place.
std::string markerTemporaryName() { return std::string(kResetMarker) + ".new"; }

std::optional<struct stat> statOf(FileSystem& fs, const std::string& path) {
  struct stat info;
  if (fs.stat(path, &info) != 0) return std::nullopt;
  return info;
}

bool isDataFileName(const std::string& name) {
  for (const DataFile& file : dataFiles())
    if (name == file.name) return true;
  return false;
}

// Renames every new file that is still under its temporary name over the old
// one, then removes the marker. Run only while the marker is in place: the
// new files are then complete, and renaming the rest is always right. Gives
// whether every file is now new, and what went wrong.
struct Completion {
  bool filesInPlace = false;
  IoResult error;
};

Completion completeReplacement(FileSystem& fs) {
  Completion done;
  for (const DataFile& file : dataFiles()) {
    std::string temporary = resetTemporaryName(file);
    if (!fileExists(fs, temporary)) continue;  // renamed already
    if (fs.rename(temporary, file.name) != 0) {
      done.error = IoError{file.name, "replace", errno, {}};
      return done;
    }
  }
  done.filesInPlace = true;
  // The marker goes only once the renames are on disk.
  if ((done.error = syncFolder(fs, kHere))) return done;
  if (fs.unlink(kResetMarker) != 0) {
    done.error = IoError{kResetMarker, "remove", errno, {}};
    return done;
  }
  done.error = syncFolder(fs, kHere);
  return done;
}

// Without a marker, new files under temporary names are the remains of a
// reset that never got as far as replacing anything: they go.
void removeUnusedTemporaries(FileSystem& fs) {
  for (const DataFile& file : dataFiles()) {
    std::string temporary = resetTemporaryName(file);
    if (fileExists(fs, temporary)) fs.unlink(temporary);
  }
  if (fileExists(fs, markerTemporaryName())) fs.unlink(markerTemporaryName());
}

// A backup folder whose every entry is the very file (the same inode) that is
// in use under that name is no copy of anything: it was made by a reset that
// then stopped before replacing the files, and would only change along with
// them. It goes, so that every backup folder that stays keeps what it says.
void removeBackupsOfFilesStillInUse(FileSystem& fs) {
  std::optional<std::vector<std::string>> names = fs.listFolder(kHere);
  if (!names) return;
  for (const std::string& folder : *names) {
    if (folder.compare(0, kBackupPrefix.size(), kBackupPrefix) != 0) continue;
    std::optional<struct stat> folderInfo = statOf(fs, folder);
    if (!folderInfo || !S_ISDIR(folderInfo->st_mode)) continue;
    std::optional<std::vector<std::string>> entries = fs.listFolder(folder);
    if (!entries) continue;
    bool allInUse = true;
    for (const std::string& entry : *entries) {
      std::optional<struct stat> kept = statOf(fs, joined(folder, entry));
      std::optional<struct stat> live = statOf(fs, entry);
      if (!isDataFileName(entry) || !kept || !live || kept->st_ino != live->st_ino || kept->st_dev != live->st_dev) {
        allInUse = false;
        break;
      }
    }
    if (!allInUse) continue;
    for (const std::string& entry : *entries) fs.unlink(joined(folder, entry));
    fs.rmdir(folder);
  }
}

// Makes the backup folder and links every existing data file into it. Gives
// the folder's name (empty when there was nothing to keep).
IoResult makeBackup(FileSystem& fs, const std::tm& now, std::string& folder) {
  folder.clear();
  std::vector<const DataFile*> existing;
  for (const DataFile& file : dataFiles())
    if (fileExists(fs, file.name)) existing.push_back(&file);
  if (existing.empty()) return std::nullopt;

  // Two resets within one second: the second folder gets a number.
  std::string base = backupFolderName(now);
  std::string name = base;
  // Only its owner may look inside: it keeps the roster too.
  for (int n = 2; fs.mkdir(name, 0700) != 0; ++n) {
    if (errno != EEXIST || n > 99) return IoError{name, "create the folder", errno, {}};
    name = base + "-" + std::to_string(n);
  }
  auto undo = [&](size_t linked) {
    for (size_t i = 0; i < linked; ++i) fs.unlink(joined(name, existing[i]->name));
    fs.rmdir(name);
  };
  for (size_t i = 0; i < existing.size(); ++i) {
    if (fs.link(existing[i]->name, joined(name, existing[i]->name)) != 0) {
      IoError error{existing[i]->name, "keep a copy of", errno, {}};
      undo(i);
      return error;
    }
  }
  IoResult synced = syncFolder(fs, name);
  if (!synced) synced = syncFolder(fs, kHere);
  if (synced) {
    undo(existing.size());
    return synced;
  }
  folder = name;
  return std::nullopt;
}

void removeBackup(FileSystem& fs, const std::string& folder) {
  if (folder.empty()) return;
  for (const DataFile& file : dataFiles()) {
    std::string kept = joined(folder, file.name);
    if (fileExists(fs, kept)) fs.unlink(kept);
  }
  fs.rmdir(folder);
}

IoResult writeNewFile(FileSystem& fs, const DataFile& file, const std::string& bytes) {
  mode_t mode = modeForReplacing(fs, file.name);
  int fd = createExclusive(fs, resetTemporaryName(file));
  if (fd < 0) return IoError{file.name, "create", errno, {}};
  IoResult result;
  if (fs.fchmod(fd, mode) != 0) result = IoError{file.name, "create", errno, {}};
  if (!result) result = writeFully(fs, fd, file.name, bytes, 0);
  if (fs.close(fd) != 0 && !result) result = IoError{file.name, "write", errno, {}};
  return result;
}

}  // namespace

const std::array<DataFile, 4>& dataFiles() {
  static const std::array<DataFile, 4> files = {{
      {kRosterFile, kRosterRecordLength, kRosterSlots},
      {kAttendanceFile, kAttendanceRecordLength, kAttendanceDays},
      {kGradeIndexFile, kGradeIndexRecordLength, kGradeIndexRecords},
      {kGradeItemFile, kGradeItemRecordLength, kGradeItemRecords},
  }};
  return files;
}

std::string initialContents(const DataFile& file, int firstYear) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(file.size()));
  std::string_view name = file.name;
  for (int n = 1; n <= file.records; ++n) {
    if (name == kRosterFile)
      bytes += RosterRecord::emptySlot(n).toBytes();
    else if (name == kAttendanceFile)
      bytes += AttendanceDayRecord::fresh(calendarDate(firstYear, n)).text;
    else if (name == kGradeIndexFile)
      bytes += GradeIndexRecord::initial(n).toBytes();
    else if (name == kGradeItemFile)
      bytes += GradeItemRecord::undated().toBytes();
  }
  return bytes;
}

std::string resetTemporaryName(const DataFile& file) { return std::string(file.name) + ".reset"; }

std::string backupFolderName(const std::tm& now) {
  char name[64];
  std::snprintf(name, sizeof name, "backup-%04d%02d%02d-%02d%02d%02d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                now.tm_hour, now.tm_min, now.tm_sec);
  return name;
}

namespace {

// The new files under their temporary names, synced, then the marker that
// lists them: once the marker is in place the reset goes ahead, whatever
// happens. Gives the failure that came before that point.
IoResult prepareNewFiles(FileSystem& fs, int firstYear, const std::function<void(const DataFile&)>& beforeEachFile) {
  for (const DataFile& file : dataFiles()) {
    if (beforeEachFile) beforeEachFile(file);
    if (IoResult failed = writeNewFile(fs, file, initialContents(file, firstYear))) return failed;
  }
  if (IoResult failed = syncFolder(fs, kHere)) return failed;

  std::string list;
  for (const DataFile& file : dataFiles()) list += resetTemporaryName(file) + " -> " + file.name + "\n";
  if (IoResult failed = replaceWholeFile(fs, kResetMarker, list)) {
    // The marker may be in place even so (only the last sync failed). The new
    // files may go only once it is gone for sure; if it cannot be taken
    // away, the reset goes ahead, which it then must.
    bool markerGone = !fileExists(fs, kResetMarker) || (fs.unlink(kResetMarker) == 0 && !syncFolder(fs, kHere));
    if (markerGone) return failed;
  }
  return std::nullopt;
}

// What a reset made before its marker was in place goes again; the old files
// stay as they are.
void abandonNewFiles(FileSystem& fs, const std::string& backup) {
  for (const DataFile& file : dataFiles()) {
    std::string temporary = resetTemporaryName(file);
    if (fileExists(fs, temporary)) fs.unlink(temporary);
  }
  removeBackup(fs, backup);
}

}  // namespace

ResetOutcome resetDataFiles(FileSystem& fs, int firstYear, const std::tm& now,
                            const std::function<void(const DataFile&)>& beforeEachFile) {
  ResetOutcome outcome;
  // A marker left by an earlier reset would, after a crash of this one, have
  // this reset's half-written files renamed into place: that reset is
  // completed first, or this one does not begin.
  if (fileExists(fs, kResetMarker)) {
    Completion earlier = completeReplacement(fs);
    if (earlier.error) {
      outcome.result = earlier.filesInPlace ? ResetOutcome::Result::NothingReplaced : ResetOutcome::Result::Unfinished;
      outcome.error = earlier.error;
      return outcome;
    }
  }
  std::string backup;
  if ((outcome.error = makeBackup(fs, now, backup))) return outcome;

  if (IoResult failed = prepareNewFiles(fs, firstYear, beforeEachFile)) {
    abandonNewFiles(fs, backup);
    outcome.result = ResetOutcome::Result::NothingReplaced;
    outcome.error = *failed;
    return outcome;
  }

  outcome.backupFolder = backup;
  Completion done = completeReplacement(fs);
  if (!done.filesInPlace) {
    // A rename failed part-way: the same completion as the next start would
    // run, tried once more now.
    outcome.error = done.error;
    done = completeReplacement(fs);
  }
  outcome.result = done.filesInPlace ? ResetOutcome::Result::Replaced : ResetOutcome::Result::Unfinished;
  if (!done.filesInPlace) outcome.error = done.error;
  return outcome;
}

bool folderIsReadOnly() {
  if (mayChange(kHere)) return false;
  for (const DataFile& file : dataFiles())
    if (mayChange(file.name)) return false;
  return true;
}

IoResult finishInterruptedReset(FileSystem& fs) {
  if (fileExists(fs, kResetMarker)) {
    // A marker that could not be removed is a failure too: a later reset
    // would otherwise start with it in place.
    return completeReplacement(fs).error;
  }
  removeUnusedTemporaries(fs);
  removeBackupsOfFilesStillInUse(fs);
  return std::nullopt;
}

}  // namespace tw
