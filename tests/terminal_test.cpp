// The terminal layer: what keys deliver, how colours map to curses, and how
// text lands on the 80 x 25 screen.
#include <gtest/gtest.h>

#include "common/terminal/terminal.h"
#include "tests/support/memory_terminal.h"

namespace tw {
namespace {

using test::MemoryTerminal;

// Calls nextKey count times and keeps the order of arrival, so the tests below can check both what
// a key gives and that a dropped key leaves no gap in the sequence.
std::vector<KeyCode> keysDelivered(MemoryTerminal& term, int count) {
  std::vector<KeyCode> keys;
  for (int i = 0; i < count; ++i) keys.push_back(term.nextKey());
  return keys;
}

TEST(KeyBindings, BoundFunctionKeysDeliverTheirLetters) {
  MemoryTerminal term;
  term.bindStandardKeys();
  for (int n : {1, 2, 3, 4, 5, 7, 8}) term.function(n);
  EXPECT_EQ(keysDelivered(term, 7), (std::vector<KeyCode>{"R", "A", "G", "E", "P", "F", "B"}));
}

TEST(KeyBindings, UnboundKeysDeliverZeroAndTheirScanCode) {
  MemoryTerminal term;
  term.bindStandardKeys(/*withF5=*/false);
  // Clearing has to follow bindStandardKeys, which gives F1 its "R". With the binding gone, F1
  // delivers scan code 59.
  term.bindKey(1, std::nullopt);
  term.function(1).function(5).function(6).up().down().left().right();
  // Unbound function keys here give 58 plus their number: F1 is 59, F5 is 63 and F6 is 64.
  EXPECT_EQ(keysDelivered(term, 7),
            (std::vector<KeyCode>{extendedKey(59), extendedKey(63), extendedKey(64), extendedKey(72), extendedKey(80),
                                  extendedKey(75), extendedKey(77)}));
  // The length is spelled out because the code begins with a zero byte; built from the bare
  // literal, the string would end there and be empty. The second byte, ';', is character 59.
  EXPECT_EQ(extendedKey(59), std::string("\0;", 2));
}

TEST(KeyBindings, ALetterFollowedByEnterFeedsLineInput) {
  MemoryTerminal term;
  // One key press can deliver several keys. Here "E" joins the typed "ab" and "\r" ends the line,
  // so no separate Enter is queued and the result holds no "\r".
  term.bindKey(4, "E\r");
  term.type("ab").function(4);
  EXPECT_EQ(term.readLine(10), "abE");
}

TEST(KeyBindings, EnterBackspaceControlsAndCharactersPastAscii) {
  MemoryTerminal term;
  term.type("\n").type("\x7f").type("\b").press(RawKey::character('\0'));
  // A C1 control, a surrogate and a code past U+10FFFF are no characters.
  term.press({RawKey::Kind::Character, 0x9b}).press({RawKey::Kind::Character, 0xd800});
  term.press({RawKey::Kind::Character, 0x110000});
  // A character past ASCII is one key, its UTF-8 bytes.
  term.press({RawKey::Kind::Character, 0xe9}).type("\u1ec5\U00010330x");
  // The zero character and the three refused codes deliver nothing, so the key right after the
  // second "\b" is already the accented letter.
  EXPECT_EQ(keysDelivered(term, 7), (std::vector<KeyCode>{"\r", "\b", "\b", "\u00e9", "\u1ec5", "\U00010330", "x"}));
}

TEST(CursesMapping, ColoursFollowOurNumberingNotCurses) {
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white.
  const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // blue, cyan, red and brown moved
  for (int ours = 0; ours < 8; ++ours) {
    EXPECT_EQ(cursesColourFor(ours), expected[ours]) << "colour " << ours;
    // Colours 8 to 15 share the curses colour of the one eight below: 1 and 9 both give 4.
    EXPECT_EQ(cursesColourFor(ours + 8), expected[ours]) << "bright colour " << ours + 8;
  }
}

TEST(CursesMapping, KeysFromCurses) {
  struct Case {
    int code;
    bool functionKey;
    std::optional<KeyCode> delivered;
  };
  // Values of KEY_F(1), KEY_F(8), KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER, KEY_MOUSE.
  const Case cases[] = {
      {265, true, "R"},
      {272, true, "B"},
      {259, true, extendedKey(72)},
      {258, true, extendedKey(80)},
      {260, true, extendedKey(75)},
      {261, true, extendedKey(77)},
      {263, true, "\b"},
      {343, true, "\r"},
      {409, true, std::nullopt},
      {'a', false, "a"},
      {127, false, "\b"},
      {233, false, "\u00e9"},
      {0x4e2d, false, "\u4e2d"},  // delivered; what takes the key decides about two cells
      {0x110000, false, std::nullopt},
  };
  KeyBindings bindings;
  bindings.bindStandard();
  for (const Case& c : cases) {
    // The flag is needed because key codes and characters overlap in number: 263 is Backspace as a
    // function key but would be a letter as a character.
    std::optional<RawKey> raw = rawKeyFromCurses(c.code, c.functionKey);
    std::optional<KeyCode> got;
    if (raw) {
      auto keys = bindings.translate(*raw);
      // A code refused by rawKeyFromCurses and one that translates to no keys both leave got
      // empty, which is what the nullopt cases expect.
      if (!keys.empty()) got = keys.front();
    }
    EXPECT_EQ(got, c.delivered) << "curses code " << c.code;
  }
}

TEST(TerminalText, WritesStopAtTheRightEdgeAndNeverScroll) {
  MemoryTerminal term;
  term.setColour(6, 0);
  // Columns 75 to 80 hold six characters, so "6789" is dropped and does not wrap.
  term.writeAt(25, 75, "0123456789");
  EXPECT_EQ(term.text(25, 75), "012345");
  term.moveTo(25, 1);
  term.writeLine("last row");
  EXPECT_EQ(term.row(), 25);  // no move below the screen
  EXPECT_EQ(term.text(25, 1, 9), "last row ");
  // The earlier text is still in row 25, so writeLine neither scrolled the screen nor blanked the
  // rest of the row.
  EXPECT_EQ(term.text(25, 75), "012345");
  EXPECT_TRUE(term.shows(25, 1, "last row", 6));
}

TEST(TerminalText, ClearUsesTheCurrentColoursAndBlinkCarriesThrough) {
  MemoryTerminal term;
  term.setColour(7, 1);
  term.clear();
  EXPECT_EQ(term.cell(13, 40).background, 1);
  // Foreground 20 is 16 + 4: the 16 turns on blink and colour 4 remains.
  term.setColour(20, 0);
  term.writeAt(12, 1, "x");
  EXPECT_TRUE(term.cell(12, 1).blink);
  EXPECT_EQ(term.cell(12, 1).foreground, 4);
}

TEST(LineInput, EchoesEditsAndEndsOnEnter) {
  MemoryTerminal term;
  term.setColour(7, 0);
  term.moveTo(5, 10);
  // Backspace takes the "c" before "d" arrives, and the up key adds nothing to the line.
  term.type("abc").backspace().type("d").up().enter();
  EXPECT_EQ(term.readLine(20), "abd");
  EXPECT_EQ(term.line(5), std::string(9, ' ') + "abd");
  EXPECT_FALSE(term.cursorVisible());
}

TEST(LineInput, StopsAtItsLengthHidesPasswordsAndGivesNothingOnEsc) {
  MemoryTerminal term;
  term.moveTo(5, 24);
  term.type("secret99").enter();
  // Input past the fourth character is discarded, and the line still waits for Enter. Were "et99"
  // left queued, the next readLine would return it instead of meeting Esc.
  EXPECT_EQ(term.readLine(4, Echo::Hidden), "secr");
  EXPECT_EQ(term.line(5), "");  // not a single cell written
  term.type("ab").esc();
  EXPECT_EQ(term.readLine(10), std::nullopt);
}

TEST(LineInput, TextTakesCharactersOfOneCellWithinItsBytesAndCells) {
  struct Case {
    const char* what;
    std::string keys;  // then Enter
    Accept accept;
    size_t maxBytes, maxCells;
    std::string line;
  };
  // In the byte case "abcd" fills 4 of 5 bytes; the accented letter needs 2 and is refused, yet
  // the one-byte "f" still fits. In the cell case three letters take only 6 of 15 bytes but all 3
  // cells.
  const Case cases[] = {
      {"accents in text", "Caf\u00e9 cr\u00e8me", Accept::Text, 80, 80, "Caf\u00e9 cr\u00e8me"},
      {"ASCII input takes no accent", "Caf\u00e9s", Accept::Ascii, 80, 80, "Cafs"},
      {"two cells, no cell, a cursor key: none taken", "a\u4e2d\u0301\u200bb", Accept::Text, 80, 80, "ab"},
      {"a letter that would pass the bytes is refused", "abcd\u00e9f", Accept::Text, 5, 80, "abcdf"},
      {"the cells stop before the bytes", "\u00e9\u00e9\u00e9\u00e9", Accept::Text, 15, 3, "\u00e9\u00e9\u00e9"},
      {"Backspace takes a whole letter", "ab\u1ec5\bc", Accept::Text, 80, 80, "abc"},
  };
  for (const Case& c : cases) {
    MemoryTerminal term;
    term.moveTo(5, 1);
    // The up key is added to every case, so each also shows that a cursor key leaves the text
    // unchanged.
    term.type(c.keys).up().enter();
    EXPECT_EQ(term.readLine(c.maxBytes, Echo::Visible, c.accept, c.maxCells), c.line) << c.what;
    EXPECT_EQ(term.line(5), c.line) << c.what << ": echoed one cell a character";
  }
}

TEST(ScreenCharacters, BoxDrawingAndDamagedBytes) {
  EXPECT_EQ(screenCharacters("\u2554\u2550\u2557"), U"\u2554\u2550\u2557");
  // The invalid byte and the control character each become one blank, which keeps "z" in the
  // fourth cell.
  EXPECT_EQ(screenCharacters(std::string("a\xff\x01z", 4)), U"a  z");
}

}  // namespace
}  // namespace tw
