// The yardstick for a cursor move: the least a curses program can do to move
// a highlight over a two-column list of 36 names. It draws the list once,
// then on each cursor key rewrites the old cell plain and the new one
// highlighted and refreshes. ESC ends it. It is not part of Tallywick: it
// calls curses directly, on purpose, since it is what the programs' own
// terminal layer is measured against.
#include <curses.h>

#include <clocale>
#include <string>

namespace {

constexpr int kCount = 36;

void drawCell(int index, bool highlighted) {
  int row = 5 + index / 2;
  int column = index % 2 ? 39 : 0;
  attrset(highlighted ? COLOR_PAIR(2) : COLOR_PAIR(1));
  std::string name = "Student name " + std::to_string(index + 1);
  name.resize(38, ' ');
  mvaddstr(row, column, name.c_str());
}

}  // namespace

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  set_escdelay(25);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  curs_set(0);
  start_color();
  init_pair(1, COLOR_WHITE, COLOR_BLACK);
  init_pair(2, COLOR_WHITE, COLOR_RED);
  mvaddstr(0, 0, "Highlight baseline");
  for (int i = 0; i < kCount; ++i) drawCell(i, i == 0);
  int selected = 0;
  for (;;) {
    refresh();
    int key = getch();
    int next = selected;
    if (key == 27) break;
    if (key == KEY_RIGHT) next = (selected + 1) % kCount;
    if (key == KEY_LEFT) next = (selected + kCount - 1) % kCount;
    if (key == KEY_DOWN) next = (selected + 2) % kCount;
    if (key == KEY_UP) next = (selected + kCount - 2) % kCount;
    if (next == selected) continue;
    drawCell(selected, false);
    drawCell(next, true);
    selected = next;
  }
  endwin();
  return 0;
}
