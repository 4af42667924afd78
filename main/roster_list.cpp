#include "main/roster_list.h"

#include "main/roster_maintenance.h"

namespace tw {

namespace {

constexpr std::string_view kListHelp = "Cursor keys to select          F1 - Display Info";

struct InformationLine {
  int row;
  std::string_view label;
  const std::string RosterRecord::*value;
};
constexpr InformationLine kInformationLines[] = {
    {7, "Student name: ", &RosterRecord::studentName}, {8, "Date of birth: ", &RosterRecord::birthDate},
    {9, "Male / Female: ", &RosterRecord::sex},        {10, "Street address: ", &RosterRecord::streetAddress},
    {11, "City, State: ", &RosterRecord::cityState},   {12, "Zip: ", &RosterRecord::zipCode},
    {13, "Telephone #: ", &RosterRecord::telephone},   {14, "Contact name: ", &RosterRecord::contactName},
};
// Where a slot that cannot be read is told.
constexpr int kReadFailureRow = 16;

// One student's whole slot, read from the file as it is now; ESC returns.
void showStudentInformation(MainSession& s, int slot) {
  Terminal& term = s.p.term;
  drawFrame(term, s.p.clock, Frame{"Roster Maintenance", 31, "ESC to return"});
  RosterRecord record;
  if (IoResult failed = s.roster.read(slot, record)) {
    term.setColour(colour::Brown, 0);
    term.writeAt(kReadFailureRow, 1, failed->message());
  } else {
    for (const InformationLine& line : kInformationLines) {
      term.setColour(colour::Brown, 0);
      term.writeAt(line.row, 1, line.label);
      term.setColour(colour::White, 0);
      term.write(record.*line.value);
    }
  }
  while (!isEsc(clockWait(term, s.p.clock))) {
  }
}

}  // namespace

SelectionList rosterListItems(const RosterTable& table) {
  SelectionList list;
  for (int k = 1; k <= table.count(); ++k) {
    Position at{5 + (k + 1) / 2, k % 2 == 1 ? 1 : 40};
    list.items.push_back({at, table.displayName(k)});
  }
  return list;
}

void showRosterList(MainSession& s) {
  Terminal& term = s.p.term;
  term.bindKey(1, std::nullopt);
  SelectionList list = rosterListItems(s.table);
  for (;;) {
    term.setColour(colour::Red, 0);
    term.writeAt(25, 25, kListHelp);
    for (int row = 6; row <= 9; ++row) blankRow(term, row);
    list.selected = list.previous = 1;
    list.writeAll(term);
    bool shownInformation = false;
    while (!shownInformation) {
      KeyCode key = list.highlightAndWait(term, s.p.clock);
      if (isEsc(key)) {
        term.setColour(colour::White, 0);
        term.bindKey(1, "R");
        return;
      }
      list.previous = list.selected;
      if (isExtended(key, scan::F1)) {
        showStudentInformation(s, s.table.entry(list.selected).slot);
        drawRosterMaintenanceFrame(s);
        shownInformation = true;
      } else if (isExtended(key)) {
        list.selected = moveInTwoColumnList(list.selected, list.count(), key);
      }
    }
  }
}

}  // namespace tw
