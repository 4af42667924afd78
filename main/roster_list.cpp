/*
 * Lists the students of the session's table two to a row and, on F1, shows one student's stored
 * fields. The list works from the table in memory; the information screen takes the slot number
 * found there and reads that slot from the roster file. Control comes back from that screen to the
 * list, whose frame has to be drawn again first.
 */
#include "main/roster_list.h"

#include "common/screens/messages.h"
#include "common/screens/screen_flow.h"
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

// One student's whole slot, read from the file as it is now; ESC returns.
void showStudentInformation(MainSession& s, int slot) {
  Terminal& term = s.term;
  drawFrame(term, s.clock, Frame{"Roster Maintenance", 31, "ESC to return"});
  RosterRecord record;
  if (IoResult failed = s.roster.read(slot, record)) {
    term.setColour(role::Label, 0);
    term.writeAt(message::StudentNotRead.row, 1, message::StudentNotRead.fill({failed->message()}));
  } else {
    for (const InformationLine& line : kInformationLines) {
      term.setColour(role::Label, 0);
      term.writeAt(line.row, 1, line.label);
      term.setColour(role::Value, 0);
      term.write(record.*line.value);
    }
  }
  waitForEsc(term, s.clock);
}

}  // namespace

void showRosterList(MainSession& s) {
  Terminal& term = s.term;
  // Lives until this function returns, so F1 stays a plain key through each information screen and
  // redrawing of the list.
  F1Unbound f1(term);
  ChoiceList students{studentList(s.table, kStudentListRow), gridMoves::kTwoColumnList};
  runList(term, s.clock, students,
          {[&] {
             // Over the roster maintenance frame: the list's help, the menu's rows blanked.
             term.setColour(role::Help, 0);
             term.writeAt(25, 25, kListHelp);
             for (int row = 6; row <= 9; ++row) blankRow(term, row);
             students.remembered = 1;
             return true;
           },
           [&](int entry) {
             // The entry is a place in the list, not a slot: a student listed first may sit in
             // slot 3, and then slot 3 is what is read.
             showStudentInformation(s, s.table.entry(entry).slot);
             // The information screen has replaced the whole frame, and the list's own drawing
             // writes just the help line and blanks rows 6 to 9.
             drawRosterMaintenanceFrame(s);
             return Next::Redraw;
           }});
  term.setColour(role::Value, 0);
}

}  // namespace tw
