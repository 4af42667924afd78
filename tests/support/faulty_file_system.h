// A FileSystem for tests that passes calls to the real one and, on request,
// makes the k-th changing call (open for writing, write, sync, truncate,
// rename, link, unlink, mkdir, rmdir) fail with an errno, or stops dead there
// as a crash would, by throwing SimulatedCrash before the call is made.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "common/records/record_file.h"

namespace tw::test {

struct SimulatedCrash {
  std::string call;
};

class FaultyFileSystem final : public FileSystem {
 public:
  enum class Fault { None, Fail, Crash };

  // Counting starts again from 1 with every call of these.
  void failAt(int call, int errorNumber = EIO) { arm(Fault::Fail, call, errorNumber); }
  void crashAt(int call) { arm(Fault::Crash, call, 0); }
  // Every write from now on writes at most half of what it is given (until reset()).
  void shortWrites() { shortWrites_ = true; }
  // Every open of the path fails with the errno, as a file of mode 000 does
  // even where the tests run as root; an empty path ends it.
  void refuseOpen(const std::string& path, int errorNumber = EACCES) {
    refusedPath_ = path;
    refusedErrno_ = errorNumber;
  }
  void reset() {
    shortWrites_ = false;
    arm(Fault::None, 0, 0);
  }

  // Changing calls seen since the last arm, and their names ("pwrite roster.dat", ...).
  int changingCalls() const { return count_; }
  const std::vector<std::string>& log() const { return log_; }
  bool faultHappened() const { return triggered_; }

  int open(const std::string& path, int flags, mode_t mode) override;
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override;
  ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) override;
  int fdatasync(int fd) override;
  int fsync(int fd) override;
  int ftruncate(int fd, off_t length) override;
  int fstat(int fd, struct stat* info) override;
  int close(int fd) override;
  int stat(const std::string& path, struct stat* info) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int mkdir(const std::string& path, mode_t mode) override;
  int rmdir(const std::string& path) override;
  std::optional<std::vector<std::string>> listFolder(const std::string& path) override;

 private:
  void arm(Fault fault, int call, int errorNumber);
  // True when this changing call must fail (errno is then set); throws on a crash.
  bool strike(const std::string& what);

  FileSystem& real_ = realFileSystem();
  Fault fault_ = Fault::None;
  int target_ = 0;
  int errorNumber_ = 0;
  int count_ = 0;
  bool triggered_ = false;
  bool shortWrites_ = false;
  std::string refusedPath_;
  int refusedErrno_ = 0;
  std::vector<std::string> log_;
};

}  // namespace tw::test
