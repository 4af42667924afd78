// Preloaded (LD_PRELOAD) into one program of the set by the end-to-end fault
// tests: counts that program's file-changing calls (opens for writing,
// pwrite, syncs, truncates, renames, links, unlinks, mkdir, rmdir) and makes
// the k-th one fail with EIO or stop the program dead (SIGKILL, as a power
// cut would leave the disk).
//   TALLYWICK_FAULT_PROGRAM  the program's name ("kelo2"); others are left alone
//   TALLYWICK_FAULT_AT       k (0 or unset: only count)
//   TALLYWICK_FAULT_KIND     "fail" or "crash"
//   TALLYWICK_FAULT_LOG      a file that gets one line per call: "k call path"
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

int g_count = 0;

bool armed() {
  static int active = -1;
  if (active < 0) {
    const char* program = getenv("TALLYWICK_FAULT_PROGRAM");
    active = program && strcmp(program, program_invocation_short_name) == 0;
  }
  return active == 1;
}

void logCall(const char* call, const char* path) {
  const char* log = getenv("TALLYWICK_FAULT_LOG");
  if (!log) return;
  static auto realOpen = real<int (*)(const char*, int, ...)>("open");
  int fd = realOpen(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  char line[512];
  int length = snprintf(line, sizeof line, "%d %s %s\n", g_count, call, path ? path : "-");
  if (length > 0) {
    ssize_t ignored = write(fd, line, static_cast<size_t>(length) < sizeof line ? length : sizeof line - 1);
    (void)ignored;
  }
  close(fd);
}

// True when this call must fail (errno set); does not return on a crash.
bool strike(const char* call, const char* path) {
  if (!armed()) return false;
  int saved = errno;
  ++g_count;
  logCall(call, path);
  const char* at = getenv("TALLYWICK_FAULT_AT");
  errno = saved;
  if (!at || atoi(at) != g_count) return false;
  const char* kind = getenv("TALLYWICK_FAULT_KIND");
  if (kind && strcmp(kind, "crash") == 0) kill(getpid(), SIGKILL);
  errno = EIO;
  return true;
}

bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

bool isRegular(int fd) {
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list list;
  va_start(list, flags);
  mode_t mode = (flags & O_CREAT) ? va_arg(list, mode_t) : 0;
  va_end(list);
  if (writes(flags) && strike("open", path)) return -1;
  return real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list list;
  va_start(list, flags);
  mode_t mode = (flags & O_CREAT) ? va_arg(list, mode_t) : 0;
  va_end(list);
  if (writes(flags) && strike("open", path)) return -1;
  return real<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  if (isRegular(fd) && strike("pwrite", nullptr)) return -1;
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  if (isRegular(fd) && strike("pwrite", nullptr)) return -1;
  return real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64")(fd, buffer, count, offset);
}

int fdatasync(int fd) {
  if (strike("fdatasync", nullptr)) return -1;
  return real<int (*)(int)>("fdatasync")(fd);
}

int fsync(int fd) {
  if (strike("fsync", nullptr)) return -1;
  return real<int (*)(int)>("fsync")(fd);
}

int ftruncate(int fd, off_t length) {
  if (strike("ftruncate", nullptr)) return -1;
  return real<int (*)(int, off_t)>("ftruncate")(fd, length);
}

int rename(const char* from, const char* to) {
  if (strike("rename", to)) return -1;
  return real<int (*)(const char*, const char*)>("rename")(from, to);
}

int link(const char* from, const char* to) {
  if (strike("link", to)) return -1;
  return real<int (*)(const char*, const char*)>("link")(from, to);
}

int unlink(const char* path) {
  if (strike("unlink", path)) return -1;
  return real<int (*)(const char*)>("unlink")(path);
}

int mkdir(const char* path, mode_t mode) {
  if (strike("mkdir", path)) return -1;
  return real<int (*)(const char*, mode_t)>("mkdir")(path, mode);
}

int rmdir(const char* path) {
  if (strike("rmdir", path)) return -1;
  return real<int (*)(const char*)>("rmdir")(path);
}

}  // extern "C"
