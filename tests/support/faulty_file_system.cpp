/*
 * Changing calls go through strike(), which counts and logs them and decides whether each one
 * fails, throws or goes on to real_; reads, stats, closes and listings go straight through. The
 * count starts from zero at each arm(), so a fault is aimed relative to the last arming. Since
 * strike() runs before the real call, a struck call changes nothing on disk.
 */
#include "tests/support/faulty_file_system.h"

#include <fcntl.h>

#include <cerrno>

namespace tw::test {

// Leaves shortWrites_ and refusedPath_ as they are, so arming a fault can be combined with either.
void FaultyFileSystem::arm(Fault fault, int call, int errorNumber) {
  fault_ = fault;
  target_ = call;
  errorNumber_ = errorNumber;
  count_ = 0;
  triggered_ = false;
  log_.clear();
}

bool FaultyFileSystem::strike(const std::string& what) {
  ++count_;
  log_.push_back(what);
  // The match is exact, so a fault hits once: with target_ 3, calls 1 and 2 pass, call 3 is struck
  // and call 4 passes again.
  if (count_ != target_ || fault_ == Fault::None) return false;
  triggered_ = true;
  if (fault_ == Fault::Crash) throw SimulatedCrash{what};
  errno = errorNumber_;
  return true;
}

int FaultyFileSystem::open(const std::string& path, int flags, mode_t mode) {
  // Returning before strike() keeps a refused open out of the count and the log, so it does not
  // shift the numbers of later calls.
  if (!refusedPath_.empty() && path == refusedPath_) {
    errno = refusedErrno_;
    return -1;
  }
  bool changing = (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
  if (changing && strike("open " + path)) return -1;
  return real_.open(path, flags, mode);
}

ssize_t FaultyFileSystem::pread(int fd, void* buffer, size_t count, off_t offset) {
  return real_.pread(fd, buffer, count, offset);
}

ssize_t FaultyFileSystem::pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  if (strike("pwrite")) return -1;
  // Rounds down, so 5 bytes become 2; a single byte goes whole, since halving it would give 0 and
  // a caller looping over the remainder would never advance.
  if (shortWrites_ && count > 1) count /= 2;
  return real_.pwrite(fd, buffer, count, offset);
}

int FaultyFileSystem::fdatasync(int fd) { return strike("fdatasync") ? -1 : real_.fdatasync(fd); }
int FaultyFileSystem::fsync(int fd) { return strike("fsync") ? -1 : real_.fsync(fd); }
int FaultyFileSystem::ftruncate(int fd, off_t length) { return strike("ftruncate") ? -1 : real_.ftruncate(fd, length); }
int FaultyFileSystem::fstat(int fd, struct stat* info) { return real_.fstat(fd, info); }
int FaultyFileSystem::close(int fd) { return real_.close(fd); }
int FaultyFileSystem::stat(const std::string& path, struct stat* info) { return real_.stat(path, info); }
int FaultyFileSystem::rename(const std::string& from, const std::string& to) {
  return strike("rename " + from + " " + to) ? -1 : real_.rename(from, to);
}
int FaultyFileSystem::link(const std::string& from, const std::string& to) {
  return strike("link " + from + " " + to) ? -1 : real_.link(from, to);
}
int FaultyFileSystem::unlink(const std::string& path) { return strike("unlink " + path) ? -1 : real_.unlink(path); }
int FaultyFileSystem::mkdir(const std::string& path, mode_t mode) {
  return strike("mkdir " + path) ? -1 : real_.mkdir(path, mode);
}
int FaultyFileSystem::rmdir(const std::string& path) { return strike("rmdir " + path) ? -1 : real_.rmdir(path); }
std::optional<std::vector<std::string>> FaultyFileSystem::listFolder(const std::string& path) {
  return real_.listFolder(path);
}

}  // namespace tw::test
