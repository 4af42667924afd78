// kelo --import-roster as a teacher runs it: a class list of 36 students
// (names with accents, every column filled) into an empty roster, the whole
// program from fork to exit, and the same import in-process (read, plan,
// replace) to show where the time goes. Prints figures; asserts nothing.
//
// Usage: tallywick_import_bench [samples]   (kelo is looked for beside it)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "common/program/run_state.h"
#include "common/records/data_folder.h"
#include "main/roster_import.h"

namespace {

using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point from) {
  return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

// Works on its own copy: sorting the caller's vector would lose the run order that main needs for
// inProcess.front(). The values must not be empty, which main's minimum of five samples ensures.
// An even count gives the mean of the middle two.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Builds a header and 36 rows of eleven columns. The address is quoted because it contains a
// comma, and the number in the last name keeps rows apart when first names repeat, as in rows 1
// and 7.
std::string classList() {
  const char* firstNames[] = {"José", "Zoë", "Jürgen", "Ana", "Çağla", "Émile"};
  std::string csv =
      "Last name,First name,Middle name,Date of birth,Sex,Street address,City,State,Zip code,Telephone,"
      "Parent/Guardian\r\n";
  for (int i = 1; i <= 36; ++i) {
    std::string n = std::to_string(i);
    csv += "Müller-" + n + "," + firstNames[i % 6] + ",Ann,2015-03-" + (i < 10 ? "0" : "") +
           std::to_string(i % 28 + 1) + "," + (i % 2 ? "F" : "male") + ",\"" + n + " Elm Street, Apt " + n +
           "\",Dayton,OH,45402,(555) 010-" + n + ",Pat Müller\r\n";
  }
  return csv;
}

void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and so becomes 5 samples.
  int samples = argc > 1 ? std::max(5, std::atoi(argv[1])) : 31;
  std::string kelo = tw::programFolder().value_or(".") + "/kelo";
  const std::string emptyRoster = tw::initialContents(tw::dataFiles()[0], 2026);
  const std::string csv = classList();
  std::string folder = tw::bench::makeTemporaryFolder("import");
  if (chdir(folder.c_str()) != 0) return 1;
  write("class.csv", csv);

  std::vector<double> whole, inProcess;
  for (int i = 0; i < samples; ++i) {
    // Each run needs the empty roster back, or it would import into the previous run's result.
    // This happens before the clock starts, so it is not timed.
    write(tw::kRosterFile, emptyRoster);
    auto start = Steady::now();
    pid_t child = fork();
    if (child == 0) {
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      execl(kelo.c_str(), "kelo", "--import-roster", "class.csv", "--yes", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
      // unflushed, and the parent sees status 127.
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    whole.push_back(msSince(start));
    // Prints the raw wait status, not the exit code: on Linux, exit code 1 shows as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::fprintf(stderr, "the import failed (%d)\n", status);
  }
  // The same work without fork, exec or program loading, so the gap between the two medians is
  // roughly the cost of starting and ending a process.
  for (int i = 0; i < samples; ++i) {
    write(tw::kRosterFile, emptyRoster);
    std::string out, err;
    auto start = Steady::now();
    int status = tw::importRoster(tw::realFileSystem(), "class.csv", true, out, err);
    inProcess.push_back(msSince(start));
    if (status != 0) std::fprintf(stderr, "the import failed: %s", err.c_str());
  }
  // Steps out first, so that the process is not left standing in a deleted directory.
  if (chdir("/") != 0) return 1;
  tw::bench::removeFolder(folder);

  // The mark is tested on the full value, while the printed text is cut to five characters, not
  // rounded: 50.004 prints as "50.00" and still counts as MISSED.
  double figure = median(whole);
  std::printf("%-54s %-26s %-22s\n", "figure", "measured", "mark");
  std::printf("  %-52s %-26s %-22s %s\n", "import of 36 rows, kelo from fork to exit, median",
              (std::to_string(figure).substr(0, 5) + " ms").c_str(), "<= 50 ms", figure <= 50 ? "ok" : "MISSED");
  // The first run stands alone because it also pays one-time costs such as cold caches, which the
  // median hides. This row has no mark.
  std::printf(
      "  %-52s %-26s %-22s %s\n", "  the same import in-process (first, then median)",
      (std::to_string(inProcess.front()).substr(0, 5) + ", " + std::to_string(median(inProcess)).substr(0, 5) + " ms")
          .c_str(),
      "", "");
  return 0;
}
