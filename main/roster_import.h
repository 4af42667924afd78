// kelo --import-roster FILE [--yes]: a class list from the school's system,
// read from a CSV file as spreadsheets write it, shown row by row with what
// would become of each, and with --yes added to the roster's next free slots
// in one replacement of roster.dat (all the new students or none).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/record_file.h"
#include "common/records/roster.h"

namespace tw {

// What becomes of one row of the file.
struct ImportRow {
  enum class Outcome { Add, AlreadyThere, Refused };
  int row = 0;  // as a spreadsheet numbers it: the header is row 1
  Outcome outcome = Outcome::Refused;
  std::string name;                // as it would be stored (trailing blanks dropped)
  int slot = 0;                    // Add: the slot it goes to (0 when the roster has none free)
  std::string reason;              // AlreadyThere and Refused: why
  std::vector<std::string> notes;  // Add: fields cut or left blank
  RosterRecord record;             // Add: the slot's new contents
};

struct ImportPlan {
  // Set when the file as a whole is refused (nothing is added): why.
  std::optional<std::string> refused;
  char separator = ',';
  std::vector<std::string> columnsUsed, columnsIgnored;  // the headers as written
  std::vector<ImportRow> rows;                           // rows without any text are left out
  int toAdd = 0, alreadyThere = 0, refusedRows = 0;
  int freeSlots = 0;  // after the last student on the roster
  bool overflows() const { return toAdd > freeSlots; }
};

// Reads the file's bytes against the roster's 36 slots as they are now
// (slot n at roster[n - 1]). Touches no file.
ImportPlan planImport(std::string_view csvBytes, const std::vector<RosterRecord>& roster,
                      const std::string& fileName = "the file");

// The whole import in the current folder, without the lock (importCommand
// takes it): reads the roster and the file, writes the plan's lines to `out`
// and, when refused, the reason to `err`; with `apply`, writes roster.dat.
// Gives the exit status: 0 done or previewed, 1 refused or failed.
int importRoster(FileSystem& fs, const std::string& csvPath, bool apply, std::string& out, std::string& err);

// From "kelo --import-roster FILE [--yes]". 2 for wrong usage.
int importCommand(int argc, char** argv);

}  // namespace tw
