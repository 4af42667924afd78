// The grade cells of the grade grid as texts, apart from the screen: what a
// typed key or Backspace does to a cell, what that leaves to draw, and what a
// cell stores when saved. The grid draws the cells from these texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/screens/screen.h"

namespace tw {

// The longest text a cell takes: the width of a grade slot.
constexpr size_t kGradeCellLength = 5;

class GradeCells {
 public:
  // What a key did, for the screen to show.
  enum class Change {
    None,      // the key was refused: nothing changed
    Edited,    // the text changed: the cell is written again
    Replaced,  // a key typed over the empty mark: the cell's five places are blanked first
    Emptied    // Backspace left nothing (or took the empty mark): the five places are blanked first
  };

  GradeCells() = default;
  // One cell per slot text given (5 characters each, as the item holds them).
  explicit GradeCells(const std::vector<std::string>& slots);

  // A slot as its cell shows it: "-----" stays the empty mark, a grade loses
  // its trailing blanks, and a slot of blanks (a grade of 0) shows one blank.
  static std::string cellText(std::string_view slot);

  int count() const { return static_cast<int>(texts_.size()); }
  const std::string& text(int cell) const { return texts_.at(static_cast<size_t>(cell - 1)); }

  // The highlight has come to the cell: the next key typed there replaces
  // what it shows.
  void arrive(int cell) { arrived_ = cell; }

  // A digit, or one decimal point, appended to the grade; the first key
  // after the highlight arrived, or on the empty mark or a cleared cell,
  // replaces the text. Any other character, a second point and a sixth
  // character are refused.
  Change type(int cell, char c);
  // Drops the last character; on the empty mark, or when nothing is left,
  // the cell becomes one blank and holds no grade.
  Change backspace(int cell);

  // What a change leaves stale at the cell's place, before its text is
  // written again: the five places blanked, over the empty mark in the
  // waiting colours, after Backspace in 7 on 0, as the screen has always done.
  static void drawChange(Terminal& term, Position at, Change change);

  // What cell i stores: its text cut or blank-filled to five characters; a
  // cell the teacher emptied stores the empty mark "-----" (no grade).
  std::string slotText(int cell) const;

 private:
  std::string& textOf(int cell) { return texts_.at(static_cast<size_t>(cell - 1)); }
  std::vector<std::string> texts_;
  // Emptied with Backspace (shown as one blank), as opposed to a slot of
  // blanks read from the file, which stays a grade of 0.
  std::vector<bool> emptied_;
  int arrived_ = 1;
};

}  // namespace tw
