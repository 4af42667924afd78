// The only module that touches file descriptors. Everything the programs keep
// on disk goes through a FileSystem (the real one, or a test double that fails
// or "crashes" on chosen calls) and, for the data files, through RecordFile:
// fixed-length records addressed from 1, each read and written whole.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The system calls the programs use on files, errno-style: -1 (and errno set)
// on failure. One real implementation; tests wrap it to inject failures.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t pread(int fd, void* buffer, size_t count, off_t offset) = 0;
  virtual ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) = 0;
  virtual int fdatasync(int fd) = 0;
  virtual int fsync(int fd) = 0;
  virtual int ftruncate(int fd, off_t length) = 0;
  virtual int fstat(int fd, struct stat* info) = 0;
  // Not a change to any file's bytes: a new file is given the old one's mode.
  virtual int fchmod(int fd, mode_t mode);
  virtual int close(int fd) = 0;
  virtual int stat(const std::string& path, struct stat* info) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  virtual int link(const std::string& from, const std::string& to) = 0;
  virtual int unlink(const std::string& path) = 0;
  virtual int mkdir(const std::string& path, mode_t mode) = 0;
  virtual int rmdir(const std::string& path) = 0;
  // Names in a folder ("." and ".." left out); nullopt (errno set) on failure.
  virtual std::optional<std::vector<std::string>> listFolder(const std::string& path) = 0;
};

FileSystem& realFileSystem();

// What went wrong with a file: its name, what was being done, and errno.
struct IoError {
  std::string file;
  std::string action;  // "open", "read", "write", "sync", "rename", ...
  int errorNumber = 0;
  std::string detail;  // said instead of errno's text when set

  // "Cannot write attend.dat: No space left on device"
  std::string message() const;
};

// Empty when the operation worked. A result that is dropped unread does not
// compile: a failed write must be told or handled, never assumed to have worked.
class [[nodiscard]] IoResult : public std::optional<IoError> {
 public:
  using std::optional<IoError>::optional;
  using std::optional<IoError>::operator=;
  IoResult(const std::optional<IoError>& other) : std::optional<IoError>(other) {}
};

bool fileExists(FileSystem& fs, const std::string& path);
// Size in bytes, or nullopt when the file is missing (or cannot be looked at).
std::optional<long long> fileSize(FileSystem& fs, const std::string& path);

// The mode of every file the programs create: the roster holds addresses and
// telephone numbers, the setup file the password's hash.
constexpr mode_t kNewFileMode = 0600;

// Whole small files (the run state, the setup file): only a regular file of at
// most kLongestSmallFile bytes is read (a FIFO, a device or a huge file where a
// few bytes belong is a damaged file, never waited on or loaded whole).
// A missing file gives nullopt with error->errorNumber == ENOENT.
constexpr long long kLongestSmallFile = 64 * 1024;
std::optional<std::string> readWholeFile(FileSystem& fs, const std::string& path, IoError* error = nullptr);
// Writes the bytes to a temporary name beside the file, syncs them and renames
// the temporary over the file, so a crash leaves either the old or the new file.
// The new file keeps the old one's mode; where there was none it gets newFileMode.
IoResult replaceWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes,
                          mode_t newFileMode = kNewFileMode);
// Writes the bytes to a new temporary file beside the path, made with a name
// of its own (never an existing file, link or FIFO: created exclusively, links
// not followed), syncs it, gives it exactly `mode` and renames it over the
// path. For files written outside the data folder (an export, a report),
// where anyone may have left anything at any name. On failure the temporary
// is removed and the path left as it was.
IoResult writeFreshFile(FileSystem& fs, const std::string& path, std::string_view bytes, mode_t mode = kNewFileMode);
// Creates a new file at the path for writing, exclusively and without
// following a link; a name left there (by a run cut short) is removed first,
// never what it points to. -1 (errno set) on failure.
int createExclusive(FileSystem& fs, const std::string& path, mode_t mode = kNewFileMode);
// The permission bits a file that replaces `path` is to have.
mode_t modeForReplacing(FileSystem& fs, const std::string& path, mode_t newFileMode = kNewFileMode);

// Writes all of the bytes at the offset, carrying on after short writes, then
// (unless told not to) syncs the data. Used by RecordFile and whole-file writers.
enum class Sync { Data, None };
IoResult writeFully(FileSystem& fs, int fd, const std::string& name, std::string_view bytes, off_t offset,
                    Sync sync = Sync::Data);
// Syncs a folder so that renames and new names in it survive a power cut.
IoResult syncFolder(FileSystem& fs, const std::string& folder);

// One program of the set at a time per data folder: a flock on the folder
// itself (a lock on a file in it would go with the file's name), held until
// the process ends. The descriptor survives the exec of a hand-over, so the
// lock covers the whole chain of programs; a program that was handed over
// finds the lock already its own.
//   Taken: this process holds it.  HeldElsewhere: another program runs here.
//   Failed: no lock could be taken (errorNumber says why); running unlocked
//     is safe only where nothing in the folder can be changed.
enum class FolderLock { Taken, HeldElsewhere, Failed };
struct FolderLockResult {
  FolderLock outcome = FolderLock::Failed;
  int errorNumber = 0;
};
FolderLockResult lockDataFolder(const std::string& folder = ".");

// Whether this process could change the file or folder at the path (its
// permissions and a read-only file system both count).
bool mayChange(const std::string& path);

// A file of fixed-length records, numbered from 1. Reads and writes are whole
// records at the record's offset; a record number outside the file is refused,
// so a damaged number read from another file can never make the program read
// or write elsewhere, or grow the file. Every write is followed by fdatasync.
class RecordFile {
 public:
  enum class Mode {
    ReadOnly,        // the file must exist
    ReadWrite,       // the file must exist
    CreateIfMissing  // an absent file is created empty
  };

  // Opens the file; nullopt (and *error filled) when it cannot be opened, or
  // when it is no regular file. With ReadWrite and CreateIfMissing, a file
  // that exists but may not be written (a read-only folder) is opened for
  // reading only (isReadOnly()).
  static std::optional<RecordFile> open(FileSystem& fs, const std::string& path, size_t recordLength, Mode mode,
                                        IoError* error = nullptr);

  RecordFile(RecordFile&& other) noexcept;
  RecordFile& operator=(RecordFile&& other) noexcept;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  const std::string& path() const { return path_; }
  size_t recordLength() const { return recordLength_; }
  // The file's size in bytes as it is now (-1 when it cannot be looked at).
  long long sizeInBytes() const;
  // Number of whole records in the file.
  int recordCount() const;
  // True when the file is exactly this many records long, no byte more or less.
  bool holdsExactly(int records) const;

  // Reads record n (1 to recordCount()) into out, recordLength() bytes.
  IoResult read(int n, std::string& out) const;
  // Reads records first to first + count - 1 into out in one sequential read
  // (count x recordLength() bytes); every record must lie inside the file.
  IoResult readRange(int first, int count, std::string& out) const;
  // Writes record n (1 to recordCount()) from exactly recordLength() bytes. A
  // write that fails part-way is undone where the disk allows, so the record
  // is either the old or the new one.
  IoResult write(int n, std::string_view record);
  // Adds a record after the last one (used only when a file is first built).
  // Not synced record by record: call sync() once the file is complete.
  IoResult append(std::string_view record);
  IoResult sync();
  // Syncs and closes; further calls fail. Also done by the destructor.
  IoResult close();
  bool isOpen() const { return fd_ >= 0; }
  // Opened for reading only, because the file could not be opened for
  // writing (a read-only folder): every write is refused.
  bool isReadOnly() const { return readOnly_; }

 private:
  RecordFile(FileSystem& fs, std::string path, size_t recordLength, int fd, bool readOnly = false);
  IoError errorFor(const std::string& action, int errorNumber) const;

  FileSystem* fs_;
  std::string path_;
  size_t recordLength_;
  int fd_;
  bool readOnly_ = false;
};

}  // namespace tw
