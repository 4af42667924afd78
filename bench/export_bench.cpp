// kelo --export on a full book: 36 students, a code on every one of the 366
// days, every one of the 5,760 items in use dated and graded. Runs the real
// program (beside this one in bin/) as the teacher does, and prints the wall
// time of each whole export (all four CSV files and the workbook written) and
// the program's peak resident memory, from wait4.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_data.h"

namespace {

struct Run {
  double milliseconds;
  long peakKiB;
  int status;
};

Run exportOnce(const std::string& kelo, const std::string& target) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execl(kelo.c_str(), "kelo", "--export", target.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return {ms, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

}  // namespace

int main(int argc, char** argv) {
  int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  std::string self = argv[0];
  std::string bin = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
  char resolved[4096];
  std::string kelo = (realpath(bin.c_str(), resolved) ? std::string(resolved) : bin) + "/kelo";

  std::string folder = tw::bench::makeTemporaryFolder("export");
  if (chdir(folder.c_str()) != 0) return 1;
  tw::bench::prepareClassFolder(36);

  std::vector<double> times;
  long peak = 0;
  for (int i = 0; i < samples; ++i) {
    // Half the runs into a new folder, half over the files of the run before.
    Run run = exportOnce(kelo, i % 2 ? "out" : "out" + std::to_string(i));
    if (run.status != 0) {
      std::fprintf(stderr, "kelo --export ended with status %d\n", run.status);
      return 1;
    }
    times.push_back(run.milliseconds);
    peak = std::max(peak, run.peakKiB);
  }
  std::sort(times.begin(), times.end());
  std::printf("kelo --export, full book (36 students, 366 coded days, 5760 graded items), %d runs\n", samples);
  std::printf("  whole export (4 CSV files and the workbook): median %.0f ms, max %.0f ms (mark: at most 1000 ms)\n",
              times[times.size() / 2], times.back());
  std::printf("  peak RSS: %.1f MiB (mark: at most 32 MiB)\n", static_cast<double>(peak) / 1024.0);
  if (chdir("/") != 0) return 1;
  tw::bench::removeFolder(folder);
  return 0;
}
