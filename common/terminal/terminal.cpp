#include "common/terminal/terminal.h"

// The only file that includes curses.
#include <curses.h>
#include <term.h>

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <wchar.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace tw {

// Key bindings ------------------------------------------------------------

void KeyBindings::bindStandard(bool withF5) {
  byKey.fill(std::nullopt);
  byKey[1] = "R";
  byKey[2] = "A";
  byKey[3] = "G";
  byKey[4] = "E";
  if (withF5) byKey[5] = "P";
  byKey[7] = "F";
  byKey[8] = "B";
}

std::deque<KeyCode> KeyBindings::translate(const RawKey& key) const {
  using Kind = RawKey::Kind;
  switch (key.kind) {
    case Kind::Character: {
      int c = key.value;
      if (c == 8 || c == 127) return {KeyCode(1, kBackspace)};
      if (c == 10 || c == 13) return {KeyCode(1, kEnter)};
      // NUL would read as the start of an extended key; the C1 controls,
      // surrogates and what lies past U+10FFFF are no characters to type.
      if (c <= 0 || (c >= 0x80 && c < 0xa0) || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff) return {};
      // Any other character as its UTF-8 bytes: one key, however many bytes.
      return {utf8Of(static_cast<char32_t>(c))};
    }
    case Kind::Function: {
      int n = key.value;
      if (n < 1 || n > 12) return {};
      if (const auto& text = byKey[static_cast<size_t>(n)]) {
        std::deque<KeyCode> keys;
        for (char c : *text) keys.push_back(KeyCode(1, c));
        return keys;
      }
      if (n <= 10) return {extendedKey(scan::F1 + n - 1)};
      return {extendedKey(n == 11 ? 133 : 134)};
    }
    case Kind::Up: return {extendedKey(scan::Up)};
    case Kind::Down: return {extendedKey(scan::Down)};
    case Kind::Left: return {extendedKey(scan::Left)};
    case Kind::Right: return {extendedKey(scan::Right)};
    case Kind::Home: return {extendedKey(scan::Home)};
    case Kind::End: return {extendedKey(scan::End)};
    case Kind::PageUp: return {extendedKey(scan::PageUp)};
    case Kind::PageDown: return {extendedKey(scan::PageDown)};
    case Kind::Insert: return {extendedKey(scan::Insert)};
    case Kind::Delete: return {extendedKey(scan::Delete)};
  }
  return {};
}

// The terminal's own logic ---------------------------------------------------

void Terminal::setColour(int foreground, int background) {
  foreground_ = foreground;
  background_ = background & 7;
}

void Terminal::clear() {
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) putCell(r, c, U' ', foreground_, background_);
  row_ = 1;
  column_ = 1;
}

void Terminal::moveTo(int row, int column) {
  row_ = row < 1 ? 1 : row > kScreenRows ? kScreenRows : row;
  column_ = column < 1 ? 1 : column > kScreenColumns ? kScreenColumns : column;
}

void Terminal::write(std::string_view text) {
  for (char32_t ch : screenCharacters(text)) {
    if (column_ <= kScreenColumns) putCell(row_, column_, ch, foreground_, background_);
    if (column_ <= kScreenColumns) ++column_;
  }
}

void Terminal::writeLine(std::string_view text) {
  write(text);
  if (row_ < kScreenRows) ++row_;
  column_ = 1;
}

std::optional<KeyCode> Terminal::waitKey(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
  for (;;) {
    if (!pending_.empty()) {
      KeyCode key = pending_.front();
      pending_.pop_front();
      return key;
    }
    int wait = -1;
    if (timeoutMs >= 0) {
      auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      wait = left < 0 ? 0 : static_cast<int>(left);
    }
    std::optional<RawKey> raw = readRawKey(wait);
    if (!raw) {
      if (timeoutMs < 0) continue;
      return std::nullopt;
    }
    pending_ = bindings_.translate(*raw);
    // A key that delivers nothing (a byte that is not ours) is as if not pressed.
    if (pending_.empty() && timeoutMs >= 0 && Clock::now() >= deadline) return std::nullopt;
  }
}

KeyCode Terminal::nextKey() {
  for (;;) {
    if (std::optional<KeyCode> key = waitKey(-1)) return std::move(*key);
  }
}

std::optional<std::string> Terminal::readLine(size_t maxBytes, Echo echo, Accept accept, size_t maxCells) {
  std::string text;
  size_t cells = 0;
  for (;;) {
    showCursor(true, row_, column_);
    KeyCode key = nextKey();
    if (isEsc(key)) {
      showCursor(false, row_, column_);
      return std::nullopt;
    }
    if (isChar(key, kEnter)) {
      showCursor(false, row_, column_);
      return text;
    }
    if (isChar(key, kBackspace)) {
      if (text.empty()) continue;
      text.resize(text.size() - lastCharacterLength(text));
      --cells;
      if (echo == Echo::Visible) {
        --column_;
        putCell(row_, column_, U' ', foreground_, background_);
      }
      continue;
    }
    // A key without a character (a cursor key, an unbound F1) is none.
    const std::optional<char32_t> c = onlyCharacter(key);
    const bool taken = c && (*c < 0x80 ? *c >= 32 && *c <= 126 : accept == Accept::Text && isOneCellCharacter(*c));
    if (!taken || text.size() + key.size() > maxBytes || cells >= maxCells) continue;
    if (echo == Echo::Visible) {
      if (column_ > kScreenColumns) continue;
      putCell(row_, column_, *c, foreground_, background_);
      ++column_;
    }
    text += key;
    ++cells;
  }
}

// Mappings to curses -------------------------------------------------------

int cursesColourFor(int colour) {
  // Our numbering (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
  // 6 brown, 7 white) against curses' (red and blue, cyan and yellow swapped).
  static const int kCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kCurses[colour & 7];
}

std::optional<RawKey> rawKeyFromCurses(int code, bool isFunctionKey) {
  using Kind = RawKey::Kind;
  if (!isFunctionKey) {
    if (code >= 0 && code < 128) return RawKey::character(static_cast<char>(code));
    // A character past ASCII, whole (curses read all its UTF-8 bytes).
    if (code <= 0x10ffff) return RawKey::character(static_cast<char32_t>(code));
    return std::nullopt;
  }
  if (code >= KEY_F(1) && code <= KEY_F(12)) return RawKey::function(code - KEY_F0);
  switch (code) {
    case KEY_UP: return RawKey::of(Kind::Up);
    case KEY_DOWN: return RawKey::of(Kind::Down);
    case KEY_LEFT: return RawKey::of(Kind::Left);
    case KEY_RIGHT: return RawKey::of(Kind::Right);
    case KEY_HOME: return RawKey::of(Kind::Home);
    case KEY_END: return RawKey::of(Kind::End);
    case KEY_PPAGE: return RawKey::of(Kind::PageUp);
    case KEY_NPAGE: return RawKey::of(Kind::PageDown);
    case KEY_IC: return RawKey::of(Kind::Insert);
    case KEY_DC: return RawKey::of(Kind::Delete);
    case KEY_BACKSPACE: return RawKey::character(kBackspace);
    case KEY_ENTER: return RawKey::character(kEnter);
    default: return std::nullopt;
  }
}

// The curses terminal -------------------------------------------------------

namespace {

// What a signal handler needs to give the terminal back: only
// async-signal-safe calls, on bytes prepared in advance.
struct RestoreOnSignal {
  bool haveShellModes = false;
  termios shellModes{};
  char sequence[256] = {};
  size_t sequenceLength = 0;
};
RestoreOnSignal g_restore;

// Set while curses has the terminal.
volatile sig_atomic_t g_terminalTaken = 0;

void restoreTerminalNow() {
  if (!g_terminalTaken) return;
  g_terminalTaken = 0;
  if (g_restore.sequenceLength > 0) {
    ssize_t ignored = ::write(STDOUT_FILENO, g_restore.sequence, g_restore.sequenceLength);
    (void)ignored;  // nothing more can be done about a terminal that takes no bytes
  }
  if (g_restore.haveShellModes) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &g_restore.shellModes);
}

// SIGHUP, SIGTERM, SIGINT, SIGQUIT: the terminal back, then the end.
extern "C" void restoreAndExit(int signalNumber) {
  restoreTerminalNow();
  ::_exit(128 + signalNumber);
}

// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL) or abort: the terminal back,
// then the signal's own default action (the handler is reset on entry), so
// that the exit status and any core dump still tell what happened.
extern "C" void restoreAndDie(int signalNumber) {
  restoreTerminalNow();
  ::raise(signalNumber);
}

// An exception that nothing caught, or a throw from where none may come:
// the terminal back, then what was thrown, then abort as usual.
[[noreturn]] void restoreAndTerminate() {
  restoreTerminalNow();
  std::fprintf(stderr, "Tallywick ended on an internal error");
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      std::fprintf(stderr, ": %s", error.what());
    } catch (...) {
    }
  }
  std::fprintf(stderr, ".\n");
  std::abort();
}

void installRestoringHandlers() {
  struct sigaction action {};
  action.sa_handler = restoreAndExit;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaction(signalNumber, &action, nullptr);
  struct sigaction fatal {};
  fatal.sa_handler = restoreAndDie;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signalNumber : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(signalNumber, &fatal, nullptr);
  std::set_terminate(restoreAndTerminate);
}

// After curses found no key: true when none can ever come (end of file, an
// input error, a hang-up), as opposed to a wait that ran out.
bool inputIsGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready;
  do ready = ::poll(&input, 1, 0);
  while (ready < 0 && errno == EINTR);
  if (ready < 0) return true;
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  if (!(input.revents & POLLIN)) return false;
  // Readable, and yet curses read nothing: the end of the input, unless a
  // key came in just now.
  int waiting = 0;
  return ::ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

void appendCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (!value || value == reinterpret_cast<char*>(-1)) return;
  size_t length = std::strlen(value);
  if (g_restore.sequenceLength + length >= sizeof g_restore.sequence) return;
  std::memcpy(g_restore.sequence + g_restore.sequenceLength, value, length);
  g_restore.sequenceLength += length;
}

std::string toHex(const void* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

bool fromHex(const std::string& text, void* data, size_t size) {
  if (text.size() != size * 2) return false;
  unsigned char* bytes = static_cast<unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[2 * i + static_cast<size_t>(k)];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    bytes[i] = static_cast<unsigned char>(value);
  }
  return true;
}

class CursesTerminal final : public Terminal {
 public:
  explicit CursesTerminal(const std::string& inheritedShellState) {
    // The shell's own terminal modes: passed on by a hand-over (the previous
    // program left the tty raw, so what we find now is not the shell's), or
    // read now when the shell started us.
    haveShellModes_ = inheritedShellState.empty() ? ::tcgetattr(STDIN_FILENO, &shellModes_) == 0
                                                  : fromHex(inheritedShellState, &shellModes_, sizeof shellModes_);
    std::setlocale(LC_ALL, "");
    // Under a locale that is not UTF-8 curses can neither read nor show
    // characters past ASCII as what they are: such keys are not taken.
    wideCharacters_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    screen_ = newterm(nullptr, stdout, stdin);
    if (!screen_) {
      std::fprintf(stderr, "Cannot use this terminal (TERM=%s).\n", std::getenv("TERM") ? std::getenv("TERM") : "");
      std::exit(1);
    }
    active_ = true;
    set_escdelay(25);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    curs_set(0);
    setUpColours();
    pad_ = newpad(kScreenRows, kScreenColumns);
    keypad(pad_, TRUE);
    leaveok(pad_, FALSE);

    g_restore.haveShellModes = haveShellModes_;
    g_restore.shellModes = shellModes_;
    g_restore.sequenceLength = 0;
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) appendCapability(name);
    g_terminalTaken = 1;
    installRestoringHandlers();

    werase(stdscr);
    wnoutrefresh(stdscr);
  }

  ~CursesTerminal() override { shutdown(); }

  std::string shellState() const override {
    return haveShellModes_ ? toHex(&shellModes_, sizeof shellModes_) : std::string();
  }

  void prepareForHandOver() override { flush(); }

  void shutdown() override {
    if (!active_) return;
    active_ = false;
    g_terminalTaken = 0;
    endwin();
    if (haveShellModes_) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
    std::fflush(stdout);
  }

 protected:
  void putCell(int row, int column, char32_t ch, int foreground, int background) override {
    wattr_set(pad_, attributesFor(foreground, background), static_cast<short>(pairFor(foreground, background)),
              nullptr);
    if (const cchar_t* box = boxCharacter(ch)) {
      mvwadd_wch(pad_, row - 1, column - 1, box);
      return;
    }
    // What this terminal's locale does not show in one cell is a blank.
    if (ch > 0x7f && ::wcwidth(static_cast<wchar_t>(ch)) != 1) ch = U' ';
    wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, A_NORMAL, 0, nullptr);
    mvwadd_wch(pad_, row - 1, column - 1, &cell);
  }

  std::optional<RawKey> readRawKey(int timeoutMs) override {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    flush();
    for (;;) {
      if (!followingKeys_.empty()) {
        RawKey key = followingKeys_.front();
        followingKeys_.pop_front();
        if (key.kind == RawKey::Kind::Character && key.value == kEsc) {
          if (std::optional<RawKey> esc = escapeAndWhatFollows()) return esc;
          continue;
        }
        if (isTaken(key)) return key;
        continue;
      }
      int wait = -1;
      if (timeoutMs >= 0) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        wait = left < 0 ? 0 : static_cast<int>(left);
      }
      wtimeout(pad_, wait);
      wint_t ch = 0;
      int kind = readKey(ch);
      if (kind == ERR) {
        // No key will ever come: waiting on would spin. As a hang-up.
        if (inputIsGone()) {
          shutdown();
          ::_exit(128 + SIGHUP);
        }
        if (timeoutMs < 0) continue;
        return std::nullopt;
      }
      if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        flush();
        continue;
      }
      if (tooSmall()) continue;  // the teacher cannot see the screen: keys would act blind
      if (kind == KEY_CODE_YES) {
        if (auto key = rawKeyFromCurses(static_cast<int>(ch), true)) return key;
        continue;
      }
      if (ch == static_cast<wint_t>(kEsc)) {
        if (std::optional<RawKey> esc = escapeAndWhatFollows()) return esc;
        continue;
      }
      if (auto key = rawKeyFromCurses(static_cast<int>(ch), false))
        if (isTaken(*key)) return key;
    }
  }

  void showCursor(bool visible, int row, int column) override {
    cursorVisible_ = visible;
    wmove(pad_, row - 1, column - 1 < kScreenColumns ? column - 1 : kScreenColumns - 1);
  }

 private:
  bool isTaken(const RawKey& key) const {
    return wideCharacters_ || key.kind != RawKey::Kind::Character || key.value < 0x80;
  }

  static bool tooSmall() { return LINES < kScreenRows || COLS < kScreenColumns; }

  // Puts what was drawn on the terminal, or the request for a larger window.
  void flush() {
    if (tooSmall()) {
      if (!showingResizeNotice_) {
        werase(stdscr);
        mvwaddstr(stdscr, 0, 0, "Please make this window at least 80 x 25.");
        showingResizeNotice_ = true;
      }
      curs_set(0);
      wnoutrefresh(stdscr);
      doupdate();
      return;
    }
    if (showingResizeNotice_) {
      werase(stdscr);
      wnoutrefresh(stdscr);
      touchwin(pad_);
      showingResizeNotice_ = false;
    }
    curs_set(cursorVisible_ ? 1 : 0);
    pnoutrefresh(pad_, 0, 0, 0, 0, kScreenRows - 1, kScreenColumns - 1);
    doupdate();
  }

  // curses gave a lone ESC: what came with it in the same burst of input
  // decides. Nothing, or another key (a second ESC, a letter, a function or
  // cursor key curses knew): the ESC, and that key is kept for the next read,
  // so that ESC and a key typed at once are both taken. An ESC "[" or ESC "O"
  // sequence the keyboard sent but curses did not know is read to its end and
  // dropped with its ESC (nullopt).
  std::optional<RawKey> escapeAndWhatFollows() {
    const RawKey esc = RawKey::character(kEsc);
    wint_t next = 0;
    int kind = readAtOnce(next);
    if (kind == ERR) return esc;
    if (kind == KEY_CODE_YES) {
      if (std::optional<RawKey> key = rawKeyFromCurses(static_cast<int>(next), true)) followingKeys_.push_back(*key);
      return esc;
    }
    if (next != L'[' && next != L'O') {
      keepFollowing(next);
      return esc;
    }
    // ESC "O" and one final character, or ESC "[", parameter and
    // intermediate bytes (0x20 to 0x3f) and a final one (0x40 to 0x7e).
    const bool csi = next == L'[';
    std::vector<wint_t> read{next};
    for (size_t guard = 0; guard < 32; ++guard) {
      kind = readAtOnce(next);
      if (kind == ERR || kind == KEY_CODE_YES) break;
      read.push_back(next);
      if (next >= 0x40 && next <= 0x7e) return std::nullopt;  // the sequence's end
      if (!csi || next < 0x20 || next > 0x3f) break;
    }
    // Not a sequence after all: the keys as they came.
    for (wint_t c : read) keepFollowing(c);
    if (kind == KEY_CODE_YES)
      if (std::optional<RawKey> key = rawKeyFromCurses(static_cast<int>(next), true)) followingKeys_.push_back(*key);
    return esc;
  }

  // One key from curses: a character whole (all its UTF-8 bytes) under a
  // UTF-8 locale; else byte by byte, for curses would wait for the rest of a
  // character the locale cannot read and swallow the keys after it. Gives
  // KEY_CODE_YES for a key without a character, ERR when none came.
  int readKey(wint_t& ch) {
    if (wideCharacters_) return wget_wch(pad_, &ch);
    const int code = wgetch(pad_);
    if (code == ERR) return ERR;
    ch = static_cast<wint_t>(code);
    return code >= KEY_MIN ? KEY_CODE_YES : OK;
  }

  // A key that is already waiting, or ERR.
  int readAtOnce(wint_t& next) {
    wtimeout(pad_, 0);
    return readKey(next);
  }

  void keepFollowing(wint_t c) {
    if (std::optional<RawKey> key = rawKeyFromCurses(static_cast<int>(c), false)) followingKeys_.push_back(*key);
  }

  void setUpColours() {
    if (!has_colors()) return;
    start_color();
    colours_ = true;
    sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 1 + 16 * 8;
    int foregrounds = sixteen_ ? 16 : 8;
    for (int fg = 0; fg < foregrounds; ++fg)
      for (int bg = 0; bg < 8; ++bg) {
        int cursesFg = cursesColourFor(fg) + (fg >= 8 ? 8 : 0);
        init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(cursesFg),
                  static_cast<short>(cursesColourFor(bg)));
      }
  }

  int pairFor(int foreground, int background) const {
    if (!colours_) return 0;
    int fg = foreground & 15;
    if (!sixteen_) fg &= 7;
    return 1 + fg * 8 + (background & 7);
  }

  attr_t attributesFor(int foreground, int background) const {
    attr_t attributes = A_NORMAL;
    if (foreground >= 16) attributes |= A_BLINK;
    if ((foreground & 15) >= 8 && !sixteen_) attributes |= A_BOLD;
    if (!colours_ && background != 0) attributes |= A_REVERSE;
    return attributes;
  }

  static const cchar_t* boxCharacter(char32_t ch) {
    switch (ch) {
      case U'\u2554': return WACS_D_ULCORNER;
      case U'\u2557': return WACS_D_URCORNER;
      case U'\u255A': return WACS_D_LLCORNER;
      case U'\u255D': return WACS_D_LRCORNER;
      case U'\u2550': return WACS_D_HLINE;
      case U'\u2551': return WACS_D_VLINE;
      default: return nullptr;
    }
  }

  // Keys read after an ESC, handed out before curses is asked again; an ESC
  // among them is looked at anew for what follows it.
  std::deque<RawKey> followingKeys_;
  bool wideCharacters_ = false;
  SCREEN* screen_ = nullptr;
  WINDOW* pad_ = nullptr;
  bool active_ = false;
  bool colours_ = false;
  bool sixteen_ = false;
  bool cursorVisible_ = false;
  bool showingResizeNotice_ = false;
  bool haveShellModes_ = false;
  termios shellModes_{};
};

}  // namespace

std::unique_ptr<Terminal> openRealTerminal(const std::string& inheritedShellState) {
  return std::make_unique<CursesTerminal>(inheritedShellState);
}

}  // namespace tw
