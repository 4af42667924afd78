// The programs as a teacher meets them, measured from the other side of a
// pseudo-terminal: idle cost on the main menu, clock freshness, key latency,
// bytes written, hand-overs, each start of a program, a reset against dd, and
// peak memory. Prints the figures and the mark each should reach; it asserts
// nothing.
//
// Usage: tallywick_pty_bench [samples]   (the programs are looked for beside it)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "common/program/run_state.h"
#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/record_file.h"

namespace {

using Steady = std::chrono::steady_clock;

double msBetween(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Milliseconds into the current wall-clock second, as the on-screen clock counts them.
double msIntoSecond(const timespec& at) { return static_cast<double>(at.tv_nsec) / 1e6; }
timespec wallNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
double maximum(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// Keys as an xterm sends them with the keypad in application mode (curses turns it on).
namespace key {
const std::string F1 = "\033OP", F2 = "\033OQ", F3 = "\033OR", F4 = "\033OS";
const std::string Up = "\033OA", Down = "\033OB", Right = "\033OC", Left = "\033OD";
const std::string Esc = "\033";
}  // namespace key

// What the program wrote after one key: when the first byte came, when the
// last one came before the output went quiet, and all of the bytes.
struct Response {
  bool any = false;
  double firstMs = 0;
  double lastMs = 0;
  std::string bytes;
};

class PtyProgram {
 public:
  PtyProgram(const std::string& path, const std::string& folder, bool handedOver) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      unsetenv("TALLYWICK_LOCK_FD");
      // Started as from inside the chain, the run-state file is trusted and
      // kelo opens its main menu without the password.
      if (handedOver)
        setenv(tw::kHandOverVariable, "tty:", 1);
      else
        unsetenv(tw::kHandOverVariable);
      std::string name = path.substr(path.rfind('/') + 1);
      char* arguments[] = {name.data(), nullptr};
      execv(path.c_str(), arguments);
      _exit(127);
    }
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      drainFor(50);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  pid_t pid() const { return pid_; }

  // Reads for a while and gives what came; every chunk's arrival is passed on.
  std::string drainFor(double ms, const std::function<void(const std::string&, const timespec&)>& onChunk = {}) {
    std::string all;
    auto end = Steady::now() + std::chrono::microseconds(static_cast<long>(ms * 1000));
    for (;;) {
      double left = msBetween(Steady::now(), end);
      if (left <= 0) break;
      pollfd pfd{master_, POLLIN, 0};
      int ready = poll(&pfd, 1, static_cast<int>(left) + 1);
      if (ready <= 0) continue;
      char buffer[65536];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;  // the program ended
      timespec at = wallNow();
      std::string chunk(buffer, static_cast<size_t>(n));
      if (onChunk) onChunk(chunk, at);
      all += chunk;
    }
    return all;
  }

  // Waits until the output holds one of the markers (any output at all when
  // there are none) and then until it has been quiet for quietMs.
  Response collect(Steady::time_point since, const std::vector<std::string>& markers, double quietMs = 30,
                   double timeoutMs = 3000) {
    Response r;
    bool marked = markers.empty();
    auto deadline = since + std::chrono::milliseconds(static_cast<long>(timeoutMs));
    for (;;) {
      double wait = marked && r.any ? quietMs : msBetween(Steady::now(), deadline);
      if (wait <= 0) break;
      pollfd pfd{master_, POLLIN, 0};
      int ready = poll(&pfd, 1, static_cast<int>(wait) + 1);
      if (ready == 0) {
        if (marked && r.any) break;
        continue;
      }
      if (ready < 0) continue;
      char buffer[65536];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      auto now = Steady::now();
      if (!r.any) r.firstMs = msBetween(since, now);
      r.any = true;
      r.lastMs = msBetween(since, now);
      r.bytes.append(buffer, static_cast<size_t>(n));
      if (!marked)
        for (const std::string& m : markers) marked = marked || r.bytes.find(m) != std::string::npos;
      if (!marked && Steady::now() > deadline) break;
    }
    return r;
  }

  // Presses a key at a moment well clear of the clock's change of second, so
  // that what comes back is the answer to the key alone.
  Response press(const std::string& keys, const std::vector<std::string>& markers = {}, double quietMs = 30,
                 double timeoutMs = 3000) {
    for (;;) {
      double ms = msIntoSecond(wallNow());
      if (ms >= 100 && ms <= 650) break;
      drainFor(ms < 100 ? 100 - ms : 1100 - ms);
    }
    drainFor(2);  // anything still on its way belongs to the previous key
    auto since = Steady::now();
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::perror("write");
    return collect(since, markers, quietMs, timeoutMs);
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
};

// /proc figures of a process.
std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
double fieldAfter(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  at = text.find_first_of("-0123456789.", at + label.size());
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at);
}
// CPU time used so far in milliseconds (the scheduler's own count where the
// kernel gives it, else the clock ticks of /proc/<pid>/stat).
double cpuMs(pid_t pid) {
  double exact = fieldAfter(procFile(pid, "sched"), "se.sum_exec_runtime");
  if (exact >= 0) return exact;
  std::string stat = procFile(pid, "stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atol(field.c_str());
  return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}
double voluntarySwitches(pid_t pid) { return fieldAfter(procFile(pid, "status"), "voluntary_ctxt_switches:"); }
double peakRssKiB(pid_t pid) { return fieldAfter(procFile(pid, "status"), "VmHWM:"); }

// The figures table.
struct Figure {
  std::string name;
  std::string value;
  std::string mark;
  bool met;
};
std::vector<Figure> g_figures;
std::string fixed(double value, int decimals = 2) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}
void figure(const std::string& name, const std::string& value, const std::string& mark, bool met) {
  g_figures.push_back({name, value, mark, met});
  std::printf("  %-52s %-26s %-22s %s\n", name.c_str(), value.c_str(), mark.c_str(), met ? "ok" : "MISSED");
  std::fflush(stdout);
}

struct Moves {
  std::vector<double> latency;
  std::vector<double> bytes;
  std::vector<double> baseline;  // the minimal curses program's moves, taken in turn with these
  double ratio() const { return median(latency) / median(baseline); }
};

// The minimal curses program, run beside the programs so that each of their
// moves is timed next to one of its own under the same load.
PtyProgram* g_baseline = nullptr;

Moves moveAround(PtyProgram& program, int samples) {
  static const std::string* kCycle[] = {&key::Right, &key::Down, &key::Left, &key::Up};
  Moves moves;
  for (int i = 0; i < samples; ++i) {
    Response r = program.press(*kCycle[i % 4], {}, 30, 300);  // a move that would leave the grid stays
    if (!r.any) continue;
    moves.latency.push_back(r.firstMs);
    moves.bytes.push_back(static_cast<double>(r.bytes.size()));
    Response b = g_baseline->press(*kCycle[i % 4], {}, 30, 300);
    if (b.any) moves.baseline.push_back(b.firstMs);
  }
  return moves;
}

// A busy-polling loop, as a program that asks for a key without waiting
// would run: its CPU time over the same seconds is the yardstick.
double busyPollingCpuMs(double seconds) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 0;
  pid_t child = fork();
  if (child == 0) {
    auto end = Steady::now() + std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    pollfd pfd{pipeFds[0], POLLIN, 0};
    while (Steady::now() < end) poll(&pfd, 1, 0);
    _exit(0);
  }
  close(pipeFds[0]);
  close(pipeFds[1]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_usec) / 1000;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double forkExecMs(const char* path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto start = Steady::now();
  pid_t child = fork();
  if (child == 0) {
    execv(path, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return msBetween(start, Steady::now());
}

std::string g_bin;
double g_worstMoveRatio = 0;

// A program's start as each hand-over pays it: "<program> --version" from
// spawn to exit (the loader, the libraries and their constructors, main),
// with the page faults the kernel counts for the child. (Its peak RSS is not
// told apart from this program's: a spawned child shares our memory until
// its exec.)
struct Start {
  double ms, faults;
};
Start startOf(std::string program, int runs) {
  std::vector<double> ms, faults;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string path = g_bin + "/" + program;
  std::string version = "--version";
  for (int i = 0; i < runs; ++i) {
    char* argv[] = {program.data(), version.data(), nullptr};
    auto start = Steady::now();
    pid_t child;
    if (posix_spawn(&child, path.c_str(), &quiet, nullptr, argv, environ) != 0) break;
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    ms.push_back(msBetween(start, Steady::now()));
    faults.push_back(static_cast<double>(usage.ru_minflt + usage.ru_majflt));
  }
  posix_spawn_file_actions_destroy(&quiet);
  return {median(ms), median(faults)};
}

void startFigures() {
  for (const char* program : {"kelo", "kelo1", "kelodb"}) {
    Start start = startOf(program, 200);
    figure(std::string(program) + " --version, spawn to exit, median of 200",
           fixed(start.ms, 2) + " ms, " + fixed(start.faults, 0) + " faults", "", true);
  }
}

void moveFigure(const std::string& list, const Moves& moves) {
  figure("cursor move, " + list + ", median/max",
         fixed(median(moves.latency), 3) + " / " + fixed(maximum(moves.latency), 3) + " ms", "< 2 ms",
         median(moves.latency) < 2);
  figure("  beside the minimal curses program", fixed(median(moves.baseline), 3) + " ms, " + fixed(moves.ratio()) + "x",
         "<= 1.5x", moves.ratio() <= 1.5);
}

void mainProgramFigures(const std::string& folder, int samples, double& handOverF3, double& handOverEsc) {
  std::printf("kelo, kelo1 and kelodb in a pty (%s)\n", folder.c_str());
  PtyProgram kelo(g_bin + "/kelo", folder, /*handedOver=*/true);
  Response start = kelo.collect(Steady::now(), {"Exit"}, 100);
  figure("bytes: main menu, first screen (with curses start)", std::to_string(start.bytes.size()) + " B", "< 6 KB",
         start.bytes.size() < 6144);

  // Idle on the main menu, with the live clock.
  const double idleSeconds = 10;
  double cpu0 = cpuMs(kelo.pid()), wakes0 = voluntarySwitches(kelo.pid());
  std::vector<double> offsets;
  int fresh = 0, ticks = 0;
  double busyCpu = 0;
  {
    // The busy loop runs in a child for the same 10 seconds while this process drains kelo's output.
    int done[2];
    if (pipe(done) != 0) std::exit(1);
    pid_t measurer = fork();
    if (measurer == 0) {
      double ms = busyPollingCpuMs(idleSeconds);
      ssize_t ignored = write(done[1], &ms, sizeof ms);
      (void)ignored;
      _exit(0);
    }
    Steady::time_point lastChunk{};
    kelo.drainFor(idleSeconds * 1000, [&](const std::string& chunk, const timespec& at) {
      auto now = Steady::now();
      bool newBurst = msBetween(lastChunk, now) > 20;
      lastChunk = now;
      if (!newBurst) return;
      ++ticks;
      double ms = msIntoSecond(at);
      time_t shownSecond = at.tv_sec;
      if (ms > 500) {  // before the second began: early
        ms -= 1000;
        shownSecond += 1;
      }
      offsets.push_back(ms);
      std::tm local{};
      localtime_r(&shownSecond, &local);
      if (chunk.find(static_cast<char>('0' + local.tm_sec % 10)) != std::string::npos) ++fresh;
    });
    if (read(done[0], &busyCpu, sizeof busyCpu) != sizeof busyCpu) busyCpu = 0;
    waitpid(measurer, nullptr, 0);
    close(done[0]);
    close(done[1]);
  }
  double idleCpu = cpuMs(kelo.pid()) - cpu0;
  double wakes = voluntarySwitches(kelo.pid()) - wakes0;
  double share = idleCpu / (idleSeconds * 1000) * 100;
  figure("idle CPU on the main menu over 10 s", fixed(idleCpu, 1) + " ms = " + fixed(share, 3) + "%", "<= 1% of a core",
         share <= 1);
  figure("  against a busy-polling loop", fixed(busyCpu, 0) + " ms, ratio " + fixed(idleCpu / busyCpu, 5), "", true);
  figure("wake-ups per idle second (voluntary switches)", fixed(wakes / idleSeconds, 2), "<= 2",
         wakes / idleSeconds <= 2);
  std::vector<double> lateness;
  for (double o : offsets) lateness.push_back(std::abs(o));
  figure("clock: change after the second begins, median/max",
         fixed(median(offsets), 2) + " / " + fixed(maximum(lateness), 2) + " ms", "within 20 ms",
         maximum(lateness) <= 20);
  figure("clock: changes showing the new second", std::to_string(fresh) + " of " + std::to_string(ticks), "all",
         fresh == ticks && ticks > 0);

  // Menu keys: F1 opens roster maintenance, ESC comes back; F2 attendance.
  std::vector<double> menuKeys, escapes;
  size_t menuBytes = 0;
  for (int i = 0; i < samples; ++i) {
    const std::string& k = i % 2 ? key::F2 : key::F1;
    Response in = kelo.press(k);
    menuKeys.push_back(in.firstMs);
    menuBytes = std::max(menuBytes, in.bytes.size());
    Response out = kelo.press(key::Esc);
    escapes.push_back(out.firstMs);
  }
  figure("menu key (F1, F2 on the main menu), median/max",
         fixed(median(menuKeys)) + " / " + fixed(maximum(menuKeys)) + " ms", "< 2 ms", median(menuKeys) < 2);
  figure("ESC back to the main menu, median/max", fixed(median(escapes)) + " / " + fixed(maximum(escapes)) + " ms",
         "< 30 ms", median(escapes) < 30);
  figure("bytes: a menu screen, whole", std::to_string(menuBytes) + " B", "< 6 KB", menuBytes < 6144);

  // The two student lists of roster maintenance.
  kelo.press(key::F1);
  Response list = kelo.press(key::F1);
  figure("bytes: the student list (36 names), whole", std::to_string(list.bytes.size()) + " B", "< 6 KB",
         list.bytes.size() < 6144);
  Moves display = moveAround(kelo, samples);
  kelo.press(key::Esc);
  kelo.press(key::F3);
  Moves alter = moveAround(kelo, samples);
  kelo.press(key::Esc);
  kelo.press(key::Esc);

  // The attendance screens: the date grid of the update, the display pages
  // and the summary (the screens with the most on them).
  kelo.press(key::F2);
  Response datePage = kelo.press(key::F2);
  Moves dates = moveAround(kelo, samples);
  kelo.press(key::Esc);
  kelo.press(key::F1);
  Response displayPage = kelo.press(key::F1);
  Response nextPage = kelo.press("F");
  Response summary = kelo.press(key::F2);
  kelo.press(key::Esc);
  kelo.press(key::Esc);
  kelo.press(key::Esc);
  kelo.press(key::Esc);
  size_t busiest =
      std::max({datePage.bytes.size(), displayPage.bytes.size(), nextPage.bytes.size(), summary.bytes.size()});
  figure("bytes: attendance date page, display page, summary",
         std::to_string(datePage.bytes.size()) + ", " + std::to_string(displayPage.bytes.size()) + ", " +
             std::to_string(summary.bytes.size()) + " B",
         "< 6 KB", busiest < 6144);
  figure("attendance display: next page (F7), summary (F2) drawn",
         fixed(nextPage.lastMs) + ", " + fixed(summary.lastMs) + " ms", "< 2 ms",
         nextPage.lastMs < 2 && summary.lastMs < 2);
  double keloPeak = peakRssKiB(kelo.pid());

  // Hand-overs: F3 to the grade program and ESC back.
  std::vector<double> toGrades, backToMain;
  double gradePeak = 0;
  Moves categories, items;
  Response itemScreen, summaryReport, studentReport;
  std::vector<double> summaryDrawn, studentDrawn;
  for (int i = 0; i < samples; ++i) {
    Response f3 = kelo.press(key::F3, {"kelo1", "Grade"}, 50);
    toGrades.push_back(f3.lastMs);
    if (i == 0) {
      // Once: the grade program's grids and reports.
      kelo.press(key::F1);
      categories = moveAround(kelo, samples);
      kelo.press(key::Esc);
      kelo.press(key::F1);
      kelo.press(key::Right, {}, 30, 300);
      itemScreen = kelo.press(key::F1);
      items = moveAround(kelo, samples);
      kelo.press(key::Esc);
      kelo.press(key::Esc);
      kelo.press(key::F2);
      for (int r = 0; r < 7; ++r) {
        summaryReport = kelo.press(key::F1);
        summaryDrawn.push_back(summaryReport.lastMs);
        kelo.press(key::Esc);
      }
      kelo.press(key::F3);
      for (int r = 0; r < 7; ++r) {
        studentReport = kelo.press(key::F1);
        studentDrawn.push_back(studentReport.lastMs);
        kelo.press(key::Esc);
      }
      kelo.press(key::Esc);
      kelo.press(key::Esc);
    }
    gradePeak = std::max(gradePeak, peakRssKiB(kelo.pid()));
    Response esc = kelo.press(key::Esc, {"Exit"}, 50);
    backToMain.push_back(esc.lastMs);
  }
  handOverF3 = median(toGrades);
  handOverEsc = median(backToMain);

  // The reset through kelodb, up to its last message.
  kelo.press(key::F4, {"continue"});
  kelo.press("Y", {"default"});
  kelo.press("\r", {"return."}, 100);
  double resetPeak = peakRssKiB(kelo.pid());

  std::printf("\n");
  moveFigure("Display Roster list", display);
  moveFigure("Alter Student list", alter);
  moveFigure("attendance date page", dates);
  moveFigure("grade category cells", categories);
  moveFigure("grade item grid", items);
  double mostBytes = 0;
  for (const Moves* m : {&display, &alter, &dates, &categories, &items}) {
    mostBytes = std::max(mostBytes, maximum(m->bytes));
    g_worstMoveRatio = std::max(g_worstMoveRatio, m->ratio());
  }
  figure("bytes: one selection move, max over the lists", fixed(mostBytes, 0) + " B", "< 200 B", mostBytes < 200);
  size_t gradeBytes = std::max({itemScreen.bytes.size(), summaryReport.bytes.size(), studentReport.bytes.size()});
  figure("bytes: item grid, F1 report, F3 report",
         std::to_string(itemScreen.bytes.size()) + ", " + std::to_string(summaryReport.bytes.size()) + ", " +
             std::to_string(studentReport.bytes.size()) + " B",
         "< 6 KB", gradeBytes < 6144);
  figure("F1 report, F3 report: key to drawn, first/median",
         fixed(summaryDrawn.at(0)) + "/" + fixed(median(summaryDrawn)) + ", " + fixed(studentDrawn.at(0)) + "/" +
             fixed(median(studentDrawn)) + " ms",
         "", true);
  figure("peak RSS: kelo (roster, attendance screens)", fixed(keloPeak / 1024, 2) + " MiB", "< 8 MiB",
         keloPeak < 8 * 1024);
  figure("peak RSS: kelo1 (grids, reports)", fixed(gradePeak / 1024, 2) + " MiB", "< 8 MiB", gradePeak < 8 * 1024);
  figure("peak RSS: kelodb (after a reset)", fixed(resetPeak / 1024, 2) + " MiB", "< 8 MiB", resetPeak < 8 * 1024);
}

// kelo through its password (the yescrypt check has its own 16 MiB), and
// kelo2 on its form, in a folder with a free slot.
void passwordAndAddStudentFigures(const std::string& folder) {
  PtyProgram kelo(g_bin + "/kelo", folder, /*handedOver=*/false);
  kelo.collect(Steady::now(), {}, 200);
  kelo.press(" ", {}, 100);  // the splash screen
  Response login = kelo.press(std::string(tw::bench::kPassword) + "\r", {"Exit"}, 50);
  double withPassword = peakRssKiB(kelo.pid());
  kelo.press(key::F1, {"ESC"});
  Response add = kelo.press(key::F2, {"ESC"}, 100);
  double addPeak = peakRssKiB(kelo.pid());
  figure("peak RSS: kelo after the password check", fixed(withPassword / 1024, 2) + " MiB", "yescrypt's own 16 MiB",
         true);
  figure("  password typed to main menu drawn", fixed(login.lastMs, 1) + " ms", "", true);
  figure("peak RSS: kelo2 (add-student form)", fixed(addPeak / 1024, 2) + " MiB", "< 8 MiB", addPeak < 8 * 1024);
  figure("  hand-over to kelo2, form drawn", fixed(add.lastMs, 2) + " ms", "", true);
}

void highlightBaselineFigures(PtyProgram& baseline, const Response& start) {
  Moves moves = moveAround(baseline, 9);
  figure("minimal curses program: bytes for a move, whole screen",
         fixed(maximum(moves.bytes), 0) + " B, " + std::to_string(start.bytes.size()) + " B", "", true);
}

// Files of the same sizes as a reset writes, by dd with an fsync each.
double ddMs(const std::string& sources, const std::string& target) {
  double total = 0;
  for (const tw::DataFile& file : tw::dataFiles()) {
    std::string in = "if=" + sources + "/" + file.name, out = "of=" + target + "/" + file.name;
    total += forkExecMs("/bin/dd", {"dd", in, out, "bs=1M", "conv=fsync", "status=none"});
  }
  return total;
}

void resetFigures(int samples) {
  tw::FileSystem& fs = tw::realFileSystem();
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  int year = tw::currentSchoolYear(today);
  std::string sources = tw::bench::makeTemporaryFolder("dd-sources");
  for (const tw::DataFile& file : tw::dataFiles()) {
    std::ofstream(sources + "/" + file.name, std::ios::binary) << tw::initialContents(file, year);
  }
  char here[4096];
  if (!getcwd(here, sizeof here)) std::exit(1);
  std::vector<double> resets, dds;
  for (int i = 0; i < samples; ++i) {
    std::string folder = tw::bench::makeTemporaryFolder("reset");
    if (chdir(folder.c_str()) != 0) std::exit(1);
    auto start = Steady::now();
    tw::ResetOutcome outcome = tw::resetDataFiles(fs, year, today);
    resets.push_back(msBetween(start, Steady::now()));
    if (outcome.result != tw::ResetOutcome::Result::Replaced) std::fprintf(stderr, "reset failed\n");
    if (chdir(here) != 0) std::exit(1);
    tw::bench::removeFolder(folder);
    std::string target = tw::bench::makeTemporaryFolder("dd");
    dds.push_back(ddMs(sources, target));
    tw::bench::removeFolder(target);
  }
  tw::bench::removeFolder(sources);
  double ratio = median(resets) / median(dds);
  figure("reset (four files, syncs, renames), median", fixed(median(resets), 2) + " ms", "", true);
  figure("  dd conv=fsync of the same bytes, median", fixed(median(dds), 2) + " ms", "", true);
  figure("  ratio reset / dd", fixed(ratio, 2) + "x", "<= 1.5x", ratio <= 1.5);
}

}  // namespace

int main(int argc, char** argv) {
  int samples = argc > 1 ? std::max(5, std::atoi(argv[1])) : 31;
  g_bin = tw::programFolder().value_or(".");
  std::printf("%-54s %-26s %-22s\n", "figure", "measured", "mark");

  // The class folder: 36 students, a year of attendance, a full grade book.
  std::string classFolder = tw::bench::makeTemporaryFolder("class");
  std::string freeSlotFolder = tw::bench::makeTemporaryFolder("free-slot");
  char here[4096];
  if (!getcwd(here, sizeof here)) return 1;
  for (auto [folder, students] : {std::pair{classFolder, 36}, std::pair{freeSlotFolder, 35}}) {
    if (chdir(folder.c_str()) != 0) return 1;
    tw::bench::prepareClassFolder(students);
  }
  if (chdir(here) != 0) return 1;

  double handOverF3 = 0, handOverEsc = 0;
  {
    PtyProgram baseline(g_bin + "/tallywick_highlight_baseline", "/", false);
    Response start = baseline.collect(Steady::now(), {"Student"}, 100);
    g_baseline = &baseline;
    mainProgramFigures(classFolder, samples, handOverF3, handOverEsc);
    highlightBaselineFigures(baseline, start);
    g_baseline = nullptr;
  }
  passwordAndAddStudentFigures(freeSlotFolder);
  tw::bench::removeFolder(classFolder);
  tw::bench::removeFolder(freeSlotFolder);
  figure("cursor move: the slowest list against the minimal program", fixed(g_worstMoveRatio, 2) + "x", "<= 1.5x",
         g_worstMoveRatio <= 1.5);

  std::vector<double> forkExec;
  for (int i = 0; i < 3 * samples; ++i) forkExec.push_back(forkExecMs("/bin/true", {"true"}));
  double bare = median(forkExec);
  figure("fork + exec of /bin/true, median", fixed(bare, 3) + " ms", "", true);
  startFigures();
  figure("hand-over F3: main menu to grade menu drawn, median",
         fixed(handOverF3, 2) + " ms = " + fixed(handOverF3 / bare, 1) + "x fork+exec", "< 10 ms", handOverF3 < 10);
  figure("hand-over ESC: grade menu to main menu drawn, median",
         fixed(handOverEsc, 2) + " ms = " + fixed(handOverEsc / bare, 1) + "x fork+exec", "< 35 ms (10 + ESC delay)",
         handOverEsc < 35);

  resetFigures(std::max(5, samples / 4));

  int missed = 0;
  for (const Figure& f : g_figures) missed += f.met ? 0 : 1;
  std::printf("\n%d figure(s) missed their mark\n", missed);
  return 0;
}
