/*
 * Gives its caller a complete, loaded roster or does not return at all: every other outcome ends
 * in a hand-over to kelo.
 */
#include "common/program/whole_roster.h"

namespace tw {

RosterFile openWholeRoster(Platform& p, RosterTable& table, const std::function<void(const IoError&)>& tell) {
  std::optional<long long> size = fileSize(p.fs, kRosterFile);
  // A missing or wrong-sized file is handed over without a message; tell is kept for open and read
  // errors.
  if (!size || *size != static_cast<long long>(kRosterSlots * kRosterRecordLength)) p.launcher.handOver("kelo");
  IoError error;
  std::optional<RosterFile> roster = RosterFile::open(p.fs, &error);
  IoResult failed;
  if (!roster)
    failed = error;
  else if (!roster->holdsAllSlots())
    p.launcher.handOver("kelo");
  else
    failed = loadRosterTable(*roster, table);
  if (failed) {
    tell(*failed);
    if (roster) static_cast<void>(roster->close());  // only read: nothing to lose in closing
    p.launcher.handOver("kelo");
  }
  return std::move(*roster);
}

}  // namespace tw
