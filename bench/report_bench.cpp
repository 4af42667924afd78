// The printed reports of a full class: 36 students, a code for every day,
// every item of the grade book dated and graded. Runs the real
// `kelo --report` in the prepared folder several times and prints the wall
// time and the peak resident memory of each run (from wait4), beside the
// marks. Prints figures; asserts nothing.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_data.h"

namespace {

struct Run {
  double seconds = 0;
  double peakMiB = 0;
  int status = -1;
};

Run runReport(const std::string& kelo, const std::string& folder) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execl(kelo.c_str(), kelo.c_str(), "--report", folder.c_str(), "--paper", "a4", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kelo = std::filesystem::canonical("/proc/self/exe").parent_path() / "kelo";
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::string folder = tw::bench::makeTemporaryFolder("report");
  std::filesystem::current_path(folder);
  tw::bench::prepareClassFolder(36);
  std::vector<Run> results;
  for (int k = 0; k < runs; ++k) {
    std::string out = folder + "/reports-" + std::to_string(k);
    results.push_back(runReport(kelo, out));
  }
  size_t files = 0, bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder + "/reports-0")) {
    ++files;
    bytes += entry.file_size();
  }
  std::vector<double> times, peaks;
  for (const Run& run : results) {
    times.push_back(run.seconds);
    peaks.push_back(run.peakMiB);
    if (run.status != 0) std::printf("a run ended with status %d\n", run.status);
  }
  std::sort(times.begin(), times.end());
  std::printf("kelo --report, 36 students, coded year, full grade book (%d runs): %zu PDFs, %.1f MiB\n", runs, files,
              static_cast<double>(bytes) / (1024.0 * 1024.0));
  std::printf("  wall time: median %.2f s, best %.2f s, worst %.2f s   (mark: at most 2 s)\n", times[times.size() / 2],
              times.front(), times.back());
  std::printf("  peak RSS:  at most %.1f MiB                          (mark: at most 64 MiB)\n",
              *std::max_element(peaks.begin(), peaks.end()));
  tw::bench::removeFolder(folder);
  return 0;
}
