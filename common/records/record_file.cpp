/*
 * Stores data on disk through positioned reads and writes, syncs and renames issued through a
 * FileSystem. The whole-file writers fill a temporary, sync it, rename it over the target and then
 * sync the folder, and the crash guarantee rests on that order. RecordFile turns a record number
 * into a byte offset, checks it against the file's current size and moves whole records, sharing
 * one write loop with the whole-file writers. Failures travel up as an IoError holding the errno
 * of the failing call. The folder lock and the permission check call the system directly, and the
 * lock's descriptor number passes between programs in an environment variable.
 */
#include "common/records/record_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tw {

namespace {

// Retries open, pread and pwrite when a signal interrupts them, so callers of these three never
// see EINTR. The remaining calls are forwarded once, with their result and errno untouched.
class PosixFileSystem final : public FileSystem {
 public:
  int open(const std::string& path, int flags, mode_t mode) override {
    int fd;
    // O_CLOEXEC is added to whatever the caller asks for, so these descriptors do not leak into a
    // program started by exec.
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
  }
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override {
    ssize_t n;
    do n = ::pread(fd, buffer, count, offset);
    while (n < 0 && errno == EINTR);
    return n;
  }
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override {
    ssize_t n;
    do n = ::pwrite(fd, buffer, count, offset);
    while (n < 0 && errno == EINTR);
    return n;
  }
  int fdatasync(int fd) override { return ::fdatasync(fd); }
  int fsync(int fd) override { return ::fsync(fd); }
  int ftruncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int fstat(int fd, struct stat* info) override { return ::fstat(fd, info); }
  int fchmod(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
  // Not retried on EINTR: Linux frees the descriptor even then, and a second close could hit a
  // number already reused.
  int close(int fd) override { return ::close(fd); }
  int stat(const std::string& path, struct stat* info) override { return ::stat(path.c_str(), info); }
  int rename(const std::string& from, const std::string& to) override { return ::rename(from.c_str(), to.c_str()); }
  int link(const std::string& from, const std::string& to) override { return ::link(from.c_str(), to.c_str()); }
  int unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int mkdir(const std::string& path, mode_t mode) override { return ::mkdir(path.c_str(), mode); }
  int rmdir(const std::string& path) override { return ::rmdir(path.c_str()); }
  std::optional<std::vector<std::string>> listFolder(const std::string& path) override {
    DIR* folder = ::opendir(path.c_str());
    if (!folder) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(folder)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(folder);
    return names;
  }
};

// "data/a.dat" gives "data", "/a.dat" gives "/" and a bare "a.dat" gives ".", because an empty
// folder name could not be opened for syncing.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

// A default body rather than a pure virtual, so a FileSystem that does not override it still sets
// the mode on the real descriptor.
int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }

// Built on the first call and kept until the process exits, so a RecordFile may hold a pointer to
// it for its whole life.
FileSystem& realFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

std::string IoError::message() const {
  std::string reason = detail.empty() ? std::string(std::strerror(errorNumber)) : detail;
  return "Cannot " + action + " " + file + ": " + reason;
}

// False for every failure of stat, not just a missing name: a dangling link or an unsearchable
// parent folder also counts as absent.
bool fileExists(FileSystem& fs, const std::string& path) {
  struct stat info;
  return fs.stat(path, &info) == 0;
}

std::optional<long long> fileSize(FileSystem& fs, const std::string& path) {
  struct stat info;
  if (fs.stat(path, &info) != 0) return std::nullopt;
  return static_cast<long long>(info.st_size);
}

std::optional<std::string> readWholeFile(FileSystem& fs, const std::string& path, IoError* error) {
  // Takes the errno by value, so it must be captured before any close that could overwrite it.
  auto fail = [&](const char* action, int errorNumber, std::string detail = {}) -> std::optional<std::string> {
    if (error) *error = IoError{path, action, errorNumber, std::move(detail)};
    return std::nullopt;
  };
  // Non-blocking, so that a FIFO under the name is not waited on.
  int fd = fs.open(path, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0) return fail("open", errno);
  struct stat info;
  if (fs.fstat(fd, &info) != 0) {
    int saved = errno;
    fs.close(fd);
    return fail("read", saved);
  }
  // Checked on the open descriptor rather than the name, so the answer is about the very file that
  // will be read.
  if (!S_ISREG(info.st_mode)) {
    fs.close(fd);
    if (S_ISDIR(info.st_mode)) return fail("read", EISDIR);
    return fail("read", EINVAL, "it is not a regular file");
  }
  // Refuses an oversized file before reading any of it; exactly 65536 bytes still passes. The loop
  // checks again because the size can change after this.
  if (info.st_size > kLongestSmallFile) {
    fs.close(fd);
    return fail("read", EFBIG, "the file is damaged (far too long)");
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    // The bytes gathered so far are also the next offset, so short reads need no extra
    // bookkeeping. A 10000-byte file typically arrives as 4096, 4096 and 1808 bytes, then a 0 ends
    // the loop.
    ssize_t n = fs.pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
    if (n < 0) {
      int saved = errno;
      fs.close(fd);
      return fail("read", saved);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // Growing while being read: never more than the cap.
    if (static_cast<long long>(bytes.size()) > kLongestSmallFile) {
      fs.close(fd);
      return fail("read", EFBIG, "the file is damaged (far too long)");
    }
  }
  fs.close(fd);
  return bytes;
}

IoResult writeFully(FileSystem& fs, int fd, const std::string& name, std::string_view bytes, off_t offset, Sync sync) {
  size_t done = 0;
  while (done < bytes.size()) {
    // If 60 of 100 bytes were accepted, the next round sends the other 40 at offset + 60.
    ssize_t n = fs.pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) return IoError{name, "write", errno, {}};
    // A zero return sets no errno and would repeat forever, so it is reported as a full disk.
    if (n == 0) return IoError{name, "write", ENOSPC, {}};
    done += static_cast<size_t>(n);
  }
  if (sync == Sync::Data && fs.fdatasync(fd) != 0) return IoError{name, "write", errno, {}};
  return std::nullopt;
}

IoResult syncFolder(FileSystem& fs, const std::string& folder) {
  // Folders can only be opened for reading, which is enough for fsync; O_DIRECTORY makes any other
  // kind of file fail here.
  int fd = fs.open(folder, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) return IoError{folder, "open", errno, {}};
  int rc = fs.fsync(fd);
  int saved = errno;
  fs.close(fd);
  if (rc != 0) return IoError{folder, "sync", saved, {}};
  return std::nullopt;
}

mode_t modeForReplacing(FileSystem& fs, const std::string& path, mode_t newFileMode) {
  struct stat info;
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100644
  // becomes 0644.
  if (fs.stat(path, &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  return newFileMode;
}

int createExclusive(FileSystem& fs, const std::string& path, mode_t mode) {
  int fd = fs.open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd >= 0 || errno != EEXIST) return fd;
  // Left by a run that was cut short (or planted): the name itself goes, never
  // what a link there points to, and a new file is made in its place.
  if (fs.unlink(path) != 0) return -1;
  // Tried only once more. If the name has reappeared meanwhile, the caller gets -1 with EEXIST.
  return fs.open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

namespace {

// Writes the bytes into the open temporary, syncs it and renames it over the
// path; on any failure the temporary is removed and the path left as it was.
IoResult fillAndRename(FileSystem& fs, int fd, const std::string& temporary, const std::string& path,
                       std::string_view bytes, mode_t mode) {
  // The umask has no say: the file gets exactly this mode.
  IoResult result;
  if (fs.fchmod(fd, mode) != 0) result = IoError{path, "create", errno, {}};
  // Uses the default Sync::Data, so the content is on disk before the rename. Renaming first could
  // leave the path pointing at an incomplete file after a crash.
  if (!result) result = writeFully(fs, fd, path, bytes, 0);
  // Runs even after an earlier failure, so the descriptor is released on every path; the first
  // error is the one kept.
  if (fs.close(fd) != 0 && !result) result = IoError{path, "write", errno, {}};
  if (result) {
    fs.unlink(temporary);
    return result;
  }
  if (fs.rename(temporary, path) != 0) {
    // Built before the unlink, which may change errno. It names the final path, so the message
    // shows the file the caller asked for.
    IoError error{path, "replace", errno, {}};
    fs.unlink(temporary);
    return error;
  }
  return syncFolder(fs, folderOf(path));
}

std::string randomSuffix() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[8];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    // No entropy to be had: the exclusive create still refuses any name taken.
    unsigned long long mix = static_cast<unsigned long long>(::getpid()) * 6364136223846793005ULL ^
                             static_cast<unsigned long long>(std::time(nullptr));
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(mix >>= 7);
  }
  std::string suffix;
  // The array size includes the terminating zero, hence the - 1 that leaves 62 characters. A byte
  // of 65 gives index 3, which is 'D'.
  for (unsigned char byte : bytes) suffix += kLetters[byte % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

// The temporary's name is fixed, so a leftover is cleared by the next run instead of piling up.
// This relies on one writer per path at a time, since createExclusive removes whatever holds that
// name.
IoResult replaceWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes, mode_t newFileMode) {
  std::string temporary = path + ".new";
  mode_t mode = modeForReplacing(fs, path, newFileMode);
  int fd = createExclusive(fs, temporary, kNewFileMode);
  if (fd < 0) return IoError{path, "create", errno, {}};
  return fillAndRename(fs, fd, temporary, path, bytes, mode);
}

IoResult writeFreshFile(FileSystem& fs, const std::string& path, std::string_view bytes, mode_t mode) {
  // ".roster.csv.Xy3kQ9aB" beside "roster.csv": in the same folder, so the
  // rename is atomic, and hidden from a listing while it is written.
  size_t slash = path.rfind('/');
  // Keeps the slash: "out/a.csv" splits into "out/" and "a.csv", while a bare name gets an empty
  // prefix and stays in the current folder.
  std::string before = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temporary = before + "." + name + "." + randomSuffix();
    int fd = fs.open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    // Only a taken name is worth another suffix; any other error would just repeat.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return IoError{path, "create", errno, {}};
    return fillAndRename(fs, fd, temporary, path, bytes, mode);
  }
  return IoError{path, "create", EEXIST, {}};
}

FolderLockResult lockDataFolder(const std::string& folder) {
  static const char* kLockVariable = "TALLYWICK_LOCK_FD";
  struct stat named;
  if (::stat(folder.c_str(), &named) != 0) return {FolderLock::Failed, errno};
  // After a hand-over the descriptor of the previous program is still open
  // (and its lock ours): use it rather than piling up one more per hand-over.
  if (const char* inherited = std::getenv(kLockVariable)) {
    // Text that is not a number gives 0, which the fd > 2 test rejects together with the standard
    // streams.
    int fd = std::atoi(inherited);
    struct stat held;
    // The number alone proves nothing, as it may now belong to another file. Matching device and
    // inode shows that it is open on this folder.
    if (fd > 2 && ::fstat(fd, &held) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      // flock succeeds at once when this open folder already holds the lock, so the call both
      // confirms an inherited lock and takes a free one.
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {FolderLock::Taken, 0};
      // Other failures fall through to a fresh open of the folder below.
      if (errno == EWOULDBLOCK) return {FolderLock::HeldElsewhere, 0};
    }
  }
  // Deliberately without O_CLOEXEC and never closed: the lock belongs to this
  // open folder and goes with the last descriptor of it.
  int fd;
  do fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return {FolderLock::Failed, errno};
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  // The descriptor number goes into the environment, where the next program in the chain looks for
  // it before opening the folder itself.
  if (rc == 0) {
    ::setenv(kLockVariable, std::to_string(fd).c_str(), 1);
    return {FolderLock::Taken, 0};
  }
  int reason = errno;
  ::close(fd);
  if (reason == EWOULDBLOCK) return {FolderLock::HeldElsewhere, 0};
  return {FolderLock::Failed, reason};
}

bool mayChange(const std::string& path) {
  struct statvfs volume;
  // A failed statvfs is no refusal; access then decides alone, judging by the real user id rather
  // than the effective one.
  if (::statvfs(path.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY)) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

// RecordFile --------------------------------------------------------------

std::optional<RecordFile> RecordFile::open(FileSystem& fs, const std::string& path, size_t recordLength, Mode mode,
                                           IoError* error) {
  int flags = O_RDWR;
  if (mode == Mode::ReadOnly) flags = O_RDONLY;
  if (mode == Mode::CreateIfMissing) flags |= O_CREAT;
  // Non-blocking, so that a FIFO under the name is not waited on (it is
  // refused below); no effect on a regular file.
  int fd = fs.open(path, flags | O_NONBLOCK, kNewFileMode);
  bool readOnly = mode == Mode::ReadOnly;
  // Only refusals of permission lead to a second, read-only try. A missing file in ReadWrite mode
  // is reported straight away.
  if (fd < 0 && mode != Mode::ReadOnly && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A folder the teacher may only read: the records can still be shown.
    int reason = errno;
    fd = fs.open(path, O_RDONLY | O_NONBLOCK, 0);
    // Restores the first reason. For an absent file in a folder that may not be written, the
    // caller learns that creating it was denied, not merely that it is missing.
    if (fd < 0) errno = reason;
    readOnly = true;
  }
  if (fd < 0) {
    if (error) *error = IoError{path, "open", errno, {}};
    return std::nullopt;
  }
  // Zeroed so that the folder test below reads a defined value even when fstat fails.
  struct stat info {};
  if (fs.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    bool folder = S_ISDIR(info.st_mode);
    fs.close(fd);
    if (error) *error = IoError{path, "open", folder ? EISDIR : EINVAL, folder ? "" : "it is not a regular file"};
    return std::nullopt;
  }
  // From here the object owns the descriptor, and its destructor closes it.
  return RecordFile(fs, path, recordLength, fd, readOnly);
}

RecordFile::RecordFile(FileSystem& fs, std::string path, size_t recordLength, int fd, bool readOnly)
    : fs_(&fs), path_(std::move(path)), recordLength_(recordLength), fd_(fd), readOnly_(readOnly) {}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fs_(other.fs_),
      path_(std::move(other.path_)),
      recordLength_(other.recordLength_),
      fd_(other.fd_),
      readOnly_(other.readOnly_) {
  // Leaves the source closed, so its destructor does not close the descriptor that now belongs
  // here.
  other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  // Without this test, self-assignment would close the file and lose the descriptor.
  if (this != &other) {
    static_cast<void>(close());  // every write was synced when it was made
    fs_ = other.fs_;
    path_ = std::move(other.path_);
    recordLength_ = other.recordLength_;
    fd_ = other.fd_;
    readOnly_ = other.readOnly_;
    other.fd_ = -1;
  }
  return *this;
}

// A failed close cannot be reported from here; a caller who needs to know calls close() first.
RecordFile::~RecordFile() { static_cast<void>(close()); }

IoError RecordFile::errorFor(const std::string& action, int errorNumber) const {
  return IoError{path_, action, errorNumber, {}};
}

namespace {
IoError readOnlyError(const std::string& path) {
  return IoError{path, "write", EROFS, "changes cannot be saved in this folder"};
}
}  // namespace

long long RecordFile::sizeInBytes() const {
  struct stat info;
  if (fd_ < 0 || fs_->fstat(fd_, &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

// Asks for the size on each call, so it follows appends. Division drops a partial tail: 250 bytes
// at length 100 count as 2 records. An unreadable size or a zero length gives 0, which makes the
// range checks refuse every record.
int RecordFile::recordCount() const {
  long long size = sizeInBytes();
  if (size <= 0 || recordLength_ == 0) return 0;
  return static_cast<int>(size / static_cast<long long>(recordLength_));
}

bool RecordFile::holdsExactly(int records) const {
  // Unlike recordCount(), a partial tail counts here: 250 bytes at length 100 is not exactly 2
  // records. The product is taken in long long so that it does not overflow an int.
  return sizeInBytes() == static_cast<long long>(records) * static_cast<long long>(recordLength_);
}

IoResult RecordFile::read(int n, std::string& out) const {
  if (fd_ < 0) return errorFor("read", EBADF);
  if (n < 1 || n > recordCount()) {
    IoError error = errorFor("read", EINVAL);
    error.detail = "record " + std::to_string(n) + " is outside the file";
    return error;
  }
  return readRange(n, 1, out);
}

IoResult RecordFile::readRange(int first, int count, std::string& out) const {
  if (fd_ < 0) return errorFor("read", EBADF);
  // Written as a subtraction so that first + count cannot overflow in the test. With 10 records
  // and a count of 3, the last allowed first is 8.
  if (count < 1 || first < 1 || first > recordCount() - count + 1) {
    IoError error = errorFor("read", EINVAL);
    error.detail =
        "records " + std::to_string(first) + "-" + std::to_string(first + count - 1) + " are outside the file";
    return error;
  }
  size_t length = static_cast<size_t>(count) * recordLength_;
  // Sized in advance because pread fills it in place. After a failure it may hold a mix of data
  // and blanks, so use it only on success.
  out.assign(length, ' ');
  // Record 3 at length 100 starts at byte 200. The casts come before the multiplication, so it is
  // done in off_t.
  off_t offset = static_cast<off_t>(first - 1) * static_cast<off_t>(recordLength_);
  size_t done = 0;
  while (done < length) {
    ssize_t got = fs_->pread(fd_, out.data() + done, length - done, offset + static_cast<off_t>(done));
    if (got < 0) return errorFor("read", errno);
    // The range was inside the file a moment ago, so an early end means it shrank since. With
    // first 5, length 100 and 150 bytes done, the message names record 6.
    if (got == 0) {
      IoError error = errorFor("read", EIO);
      error.detail = "the file ended inside record " + std::to_string(first + static_cast<int>(done / recordLength_));
      return error;
    }
    done += static_cast<size_t>(got);
  }
  return std::nullopt;
}

IoResult RecordFile::write(int n, std::string_view record) {
  if (fd_ < 0) return errorFor("write", EBADF);
  if (readOnly_) return readOnlyError(path_);
  if (record.size() != recordLength_) {
    IoError error = errorFor("write", EINVAL);
    error.detail = "a record must be " + std::to_string(recordLength_) + " bytes";
    return error;
  }
  // pwrite beyond the end would grow the file, so only records that already exist may be written.
  if (n < 1 || n > recordCount()) {
    IoError error = errorFor("write", EINVAL);
    error.detail = "record " + std::to_string(n) + " is outside the file";
    return error;
  }
  // Keep the old content so that a write that fails part-way can be undone.
  std::string old;
  // If the old content cannot be read, nothing has been written yet and the record stays as it
  // was.
  if (IoResult failed = read(n, old)) return failed;
  off_t offset = static_cast<off_t>(n - 1) * static_cast<off_t>(recordLength_);
  // Syncs as well, and a failed sync also leads to the old content being put back.
  IoResult result = writeFully(*fs_, fd_, path_, record, offset);
  // Best effort: the disk may refuse this too, and the write's own failure is what is told.
  if (result) static_cast<void>(writeFully(*fs_, fd_, path_, old, offset));
  return result;
}

IoResult RecordFile::append(std::string_view record) {
  if (fd_ < 0) return errorFor("write", EBADF);
  if (readOnly_) return readOnlyError(path_);
  if (record.size() != recordLength_) {
    IoError error = errorFor("write", EINVAL);
    error.detail = "a record must be " + std::to_string(recordLength_) + " bytes";
    return error;
  }
  // Tells a failed size query from an empty file. recordCount() gives 0 for both, and the record
  // would then land on top of the first one.
  long long size = sizeInBytes();
  if (size < 0) return errorFor("write", errno);
  // Appending is only for building a file of whole records.
  off_t offset = static_cast<off_t>(recordCount()) * static_cast<off_t>(recordLength_);
  IoResult result = writeFully(*fs_, fd_, path_, record, offset, Sync::None);
  // Cuts off whatever part of the record was written, back to the end of the last whole one.
  if (result) fs_->ftruncate(fd_, offset);
  return result;
}

IoResult RecordFile::sync() {
  if (fd_ < 0) return errorFor("write", EBADF);
  if (readOnly_) return readOnlyError(path_);
  if (fs_->fdatasync(fd_) != 0) return errorFor("write", errno);
  return std::nullopt;
}

IoResult RecordFile::close() {
  if (fd_ < 0) return std::nullopt;
  int fd = fd_;
  // Cleared before the close, so a failed close is not attempted again and a second call simply
  // succeeds.
  fd_ = -1;
  if (fs_->close(fd) != 0) return errorFor("close", errno);
  return std::nullopt;
}

}  // namespace tw
