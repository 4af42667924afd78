/*
 * Runs a program inside a tmux server of its own, in a window of 80 by 25, types keys into it and
 * reads back the screen with its colours. Keys and captures go through the tmux command line, one
 * process per call. The program's end is told through files: the shell around it writes the
 * terminal settings and the exit status into a status folder, which waitForExit polls. cells
 * parses the captured screen, and row, screen and shows rest on it. The program draws at its own
 * pace, so after a key a test should wait for what it expects rather than look once.
 */
#include "tests/e2e/tmux_session.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace tw::e2e {

namespace {

// Returns what the command printed. Its exit status is dropped, so a command that fails shows up
// as empty or short output.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("popen failed: " + command);
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  ::pclose(pipe);
  return output;
}

// Makes one shell word of any text: inside single quotes only the quote itself is special, so it's
// becomes 'it'\''s'.
std::string quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out.push_back(c);
  }
  return out + "'";
}

std::string makeTempFolder(const char* kind) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string("tallywick-") + kind + "-XXXXXX")).string();
  // mkdtemp fills in the X's in place and creates the folder with mode 0700; removing it is up to
  // the caller.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// ANSI colour index (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
// 6 cyan, 7 white) to ours (0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 white).
int fromAnsi(int index) {
  static const int kOurs[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // Red and blue swap their bits between the two orders, so 1 becomes 4 and 3 becomes 6; bright
  // colours keep their 8, so 9 becomes 12.
  return kOurs[index & 7] + (index >= 8 ? 8 : 0);
}

}  // namespace

std::string binFolder() {
  // .ci/run sets it to run a test once with the programs inside a folder that
  // others cannot enter, as a checkout in a home folder of mode 0700 has them.
  const char* elsewhere = std::getenv("TALLYWICK_PROGRAM_FOLDER");
  return elsewhere && *elsewhere ? elsewhere : TALLYWICK_BIN_DIR;
}

DataFolder::DataFolder() : path_(makeTempFolder("data")) {}
DataFolder::~DataFolder() {
  std::error_code ignored;
  // A test may have taken rights away from the folder, and without them remove_all could not empty
  // it. Errors are ignored because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}
void DataFolder::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}
std::string DataFolder::read(const std::string& name) const { return slurp(file(name)); }
bool DataFolder::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

TmuxSession::TmuxSession(const std::string& folder, const std::string& program,
                         const std::vector<std::string>& environment) {
  static std::atomic<int> counter{0};
  // The pid separates test processes that run side by side, the counter the sessions within one
  // process.
  server_ = "tallywick-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  statusFolder_ = makeTempFolder("status");
  // A name with a slash is taken as a path, which is how a Script's file is started; a bare name
  // comes from the program folder.
  std::string path = program.find('/') == std::string::npos ? binFolder() + "/" + program : program;
  std::string env = "LANG=C.UTF-8 LC_ALL=C.UTF-8";
  // env applies its assignments in order, so an entry given by the test wins over the locale set
  // above.
  for (const std::string& entry : environment) env += " " + quote(entry);
  std::string status = statusFolder_;
  // The status is written under another name and renamed last, so once "status" exists it is
  // complete and "after" has been written too. The sleep keeps the pane open, so the last screen
  // can still be read after the program has ended.
  std::string script = "stty -g > " + quote(status + "/before") + "; env " + env + " " + quote(path) + "; echo $? > " +
                       quote(status + "/status.tmp") + "; stty -g > " + quote(status + "/after") + "; mv " +
                       quote(status + "/status.tmp") + " " + quote(status + "/status") + "; sleep 600";
  tmux("new-session -d -s t -x 80 -y 25 -c " + quote(folder) + " -- sh -c " + quote(script));
}

TmuxSession::~TmuxSession() {
  tmux("kill-server");
  std::error_code ignored;
  std::filesystem::remove_all(statusFolder_, ignored);
  const char* tmp = std::getenv("TMUX_TMPDIR");
  std::string socketFolder = std::string(tmp ? tmp : "/tmp") + "/tmux-" + std::to_string(::getuid());
  // The socket file can outlive its server, so it is removed from the folder where tmux keeps
  // sockets for this uid.
  std::filesystem::remove(socketFolder + "/" + server_, ignored);
}

std::string TmuxSession::tmux(const std::string& arguments) const {
  return run("tmux -L " + server_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::keys(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    tmux("send-keys -t t " + quote(name));
    // ESC must stand alone: give the program its ESC delay before the next key.
    if (name == "Escape") std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
}

// One tmux call sends the whole list, so the keys arrive without a gap, and Escape gets no pause
// as it does in keys.
void TmuxSession::keysAtOnce(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& name : names) all += " " + quote(name);
  tmux("send-keys -t t" + all);
}

void TmuxSession::text(const std::string& literal) {
  std::string hex;
  char byte[4];
  // Sent as hex bytes so that tmux cannot take the text for a key name: "Enter" goes out as 45 6e
  // 74 65 72, five letters and no Return.
  for (unsigned char c : literal) {
    std::snprintf(byte, sizeof byte, "%02x ", c);
    hex += byte;
  }
  if (!hex.empty()) tmux("send-keys -t t -H " + hex);
}

std::vector<std::vector<ScreenCell>> TmuxSession::cells() const {
  // -e keeps the colour sequences and -N the trailing spaces, which may be painted.
  std::string capture = tmux("capture-pane -p -e -N -t t");
  std::vector<std::vector<ScreenCell>> rows(1);
  // Kept outside the loop because a colour holds until a sequence changes it, across line ends
  // too.
  int fg = -1, bg = -1;  // -1: the terminal's default colour, not painted
  bool blink = false, bold = false, reverse = false;
  size_t i = 0;
  while (i < capture.size()) {
    unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("ABCDEFGHJKSTfmsu", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') {
        std::vector<int> params;
        std::stringstream list(capture.substr(i + 2, end - i - 2));
        std::string item;
        while (std::getline(list, item, ';')) params.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
        // A sequence without parameters means reset, the same as a single 0.
        if (params.empty()) params.push_back(0);
        for (size_t k = 0; k < params.size(); ++k) {
          int p = params[k];
          if (p == 0)
            fg = -1, bg = -1, blink = bold = reverse = false;
          else if (p == 1)
            bold = true;
          else if (p == 22)
            bold = false;
          else if (p == 5)
            blink = true;
          else if (p == 25)
            blink = false;
          else if (p == 7)
            reverse = true;
          else if (p == 27)
            reverse = false;
          else if (p >= 30 && p <= 37)
            fg = fromAnsi(p - 30);
          else if (p == 39)
            fg = -1;
          else if (p >= 40 && p <= 47)
            bg = fromAnsi(p - 40);
          else if (p == 49)
            bg = -1;
          else if (p >= 90 && p <= 97)
            fg = fromAnsi(p - 90 + 8);
          else if (p >= 100 && p <= 107)
            bg = fromAnsi(p - 100 + 8) & 7;
          else if ((p == 38 || p == 48) && k + 2 < params.size() && params[k + 1] == 5) {
            int value = params[k + 2];
            // From the 256-colour form the first 16 values are taken, so 48;5;4 paints a blue
            // background, 1 here; a higher value leaves the colour as it was.
            if (value < 16) (p == 38 ? fg : bg) = fromAnsi(value);
            // Steps over the two parameters just used; otherwise the 5 would be read as blink.
            k += 2;
          }
        }
      }
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      rows.emplace_back();
      ++i;
      continue;
    }
    // The lead byte gives the length of the UTF-8 character, so a line-drawing character of three
    // bytes fills one cell.
    size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
    ScreenCell cell;
    cell.ch = capture.substr(i, length);
    // Bold lifts a colour from 0-7 to its bright partner, brown 6 to 14; the default colour stays
    // -1.
    int shownFg = bold && fg >= 0 && fg < 8 ? fg + 8 : fg;
    cell.foreground = reverse ? bg : shownFg;
    // A background has no bright half, so reversed bright 14 becomes background 6.
    cell.background = reverse ? (shownFg < 0 ? -1 : shownFg & 7) : bg;
    cell.blink = blink;
    rows.back().push_back(cell);
    i += length;
  }
  // The newline after the last line has opened a 26th row, which is cut off here. Missing rows and
  // cells are filled in, so even an empty capture can be indexed as 25 by 80.
  rows.resize(25);
  for (auto& r : rows) r.resize(80);
  return rows;
}

std::string TmuxSession::row(int row) const {
  auto all = cells();
  std::string out;
  for (const ScreenCell& cell : all.at(static_cast<size_t>(row - 1))) out += cell.ch;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string TmuxSession::screen() const {
  auto all = cells();
  std::string out;
  for (size_t r = 0; r < all.size(); ++r) {
    out += std::to_string(r + 1) + "|";
    for (const ScreenCell& cell : all[r]) out += cell.ch;
    out += "|\n";
  }
  return out;
}

bool TmuxSession::shows(int row, int column, const std::string& text, int foreground, int background) const {
  auto all = cells();
  const auto& cellsOfRow = all.at(static_cast<size_t>(row - 1));
  size_t i = 0;
  int c = column;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    if (c > 80) return false;
    const ScreenCell& cell = cellsOfRow[static_cast<size_t>(c - 1)];
    // The foreground carries blink as 16: 20 asks for a blinking red 4. An unpainted cell has -1
    // and so never matches a foreground.
    if (cell.ch != text.substr(i, length) || cell.foreground != (foreground & 15) || cell.background != background ||
        cell.blink != (foreground >= 16))
      return false;
    i += length;
    ++c;
  }
  return true;
}

bool TmuxSession::waitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Looked at before the clock, so the condition is tried at least once even with a limit of
    // zero.
    if (predicate()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
}

bool TmuxSession::waitForText(const std::string& text, std::chrono::milliseconds limit) {
  // Rows are joined with their numbers and bars between them, so a text that wraps onto the next
  // row is not found.
  return waitUntil([&] { return screen().find(text) != std::string::npos; }, limit);
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds limit) {
  std::string path = statusFolder_ + "/status";
  if (!waitUntil([&] { return std::filesystem::exists(path); }, limit)) return std::nullopt;
  // This is the shell's $?, so a program killed by a signal gives 128 plus its number, such as 139
  // for signal 11.
  return std::atoi(slurp(path).c_str());
}

int TmuxSession::programPid() const {
  std::string shell = tmux("display-message -p -t t '#{pane_pid}'");
  // The pane's process is the shell and the program its child. Ask while the program runs, since
  // the shell moves on to other commands afterwards; 0 means no child was found.
  std::string child = run("pgrep -P " + std::to_string(std::atoi(shell.c_str())) + " 2>/dev/null");
  return std::atoi(child.c_str());
}

void TmuxSession::resize(int columns, int rows) {
  // cells still returns 25 rows of 80 after this, cut or filled up.
  tmux("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

std::string TmuxSession::sttyBefore() const { return slurp(statusFolder_ + "/before"); }
// Complete once waitForExit has returned a status.
std::string TmuxSession::sttyAfter() const { return slurp(statusFolder_ + "/after"); }

}  // namespace tw::e2e
