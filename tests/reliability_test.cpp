// What the programs do with files and folders that are not what they should
// be: special and huge files, modes, the folder lock, a damaged setup file, a
// read-only folder, bytes that are not UTF-8, and the hand-over path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "common/program/run_state.h"
#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "common/records/setup.h"
#include "common/screens/screen.h"
#include "common/terminal/terminal.h"
#include "main/main_program.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/screen_bench.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

constexpr long long kEightGigabytes = 8LL << 30;

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Something other than a small regular file under the name.
struct Hostile {
  const char* what;
  std::function<void(const std::string&)> make;
};
const Hostile kHostile[] = {
    {"a FIFO", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
    {"a folder", [](const std::string& name) { ASSERT_EQ(::mkdir(name.c_str(), 0700), 0); }},
    {"8 GB, sparse",
     [](const std::string& name) {
       int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(::ftruncate(fd, kEightGigabytes), 0);
       ::close(fd);
     }},
};

TEST(HostileFiles, SmallFilesAreReadOnlyWhenRegularAndSmall) {
  for (const Hostile& hostile : kHostile) {
    test::TempFolder folder;
    hostile.make(kRunStateFile);
    IoError error;
    EXPECT_FALSE(readWholeFile(realFileSystem(), kRunStateFile, &error)) << hostile.what;
    EXPECT_NE(error.errorNumber, ENOENT) << hostile.what << ": not the same as no file";
    EXPECT_NE(error.message().find("kelo.sta"), std::string::npos) << hostile.what;
    EXPECT_EQ(readRunState(realFileSystem()), RunState::FreshStart) << hostile.what;

    hostile.make(kSetupFile);
    LoadedSetup loaded = loadSetupFile(realFileSystem());
    EXPECT_EQ(loaded.outcome, SetupLoad::Unreadable) << hostile.what;
    EXPECT_NE(loaded.error.message().find("setup.kel"), std::string::npos) << hostile.what;
  }
}

TEST(HostileFiles, RecordFilesRefuseWhatIsNotARegularFile) {
  for (const Hostile& hostile : kHostile) {
    test::TempFolder folder;
    hostile.make(kRosterFile);
    IoError error;
    std::optional<RosterFile> roster = RosterFile::open(realFileSystem(), &error);
    if (std::string_view(hostile.what) == "8 GB, sparse") {
      // Regular, only the wrong size: opened, and seen not to hold 36 slots.
      ASSERT_TRUE(roster) << error.message();
      EXPECT_FALSE(roster->holdsAllSlots());
      continue;
    }
    EXPECT_FALSE(roster) << hostile.what;
    EXPECT_NE(error.message().find("roster.dat"), std::string::npos) << hostile.what;
  }
}

TEST(SetupFile, OnlyAnAbsentFileMeansNoPasswordYet) {
  test::TempFolder folder;
  EXPECT_EQ(loadSetupFile(realFileSystem()).outcome, SetupLoad::Missing);
  SetupFile setup;
  setup.strings = {"LPT1", "two", "$y$hash", "four", "five"};
  std::string whole = encodeSetup(setup);
  for (size_t cut = 1; cut <= whole.size(); ++cut) {
    folder.write(kSetupFile, whole.substr(0, whole.size() - cut));
    LoadedSetup loaded = loadSetupFile(realFileSystem());
    EXPECT_EQ(loaded.outcome, SetupLoad::Unreadable) << cut << " bytes cut off";
    EXPECT_EQ(loaded.error.message(), "Cannot read setup.kel: the file is damaged") << cut;
  }
}

TEST(FileModes, NewFilesAreTheOwnersAloneAndAReplacedFileKeepsItsMode) {
  test::TempFolder folder;
  mode_t saved = ::umask(0);  // the most open umask: the modes are the programs' own
  ASSERT_FALSE(replaceWholeFile(realFileSystem(), kSetupFile, "new"));
  EXPECT_EQ(modeOf(kSetupFile), 0600u);
  std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
  ASSERT_TRUE(roster);
  EXPECT_EQ(modeOf(kRosterFile), 0600u);
  for (mode_t mode : {0600u, 0640u, 0604u}) {
    ASSERT_EQ(::chmod(kSetupFile, mode), 0);
    ASSERT_FALSE(replaceWholeFile(realFileSystem(), kSetupFile, "again"));
    EXPECT_EQ(modeOf(kSetupFile), mode);
  }
  ::umask(saved);
}

TEST(FileModes, AResetKeepsEachFilesModeAndItsBackupIsPrivate) {
  test::TempFolder folder;
  mode_t saved = ::umask(0);
  std::tm now{};
  now.tm_year = 126;
  now.tm_mon = 8;
  now.tm_mday = 1;
  ASSERT_EQ(resetDataFiles(realFileSystem(), 2026, now).result, ResetOutcome::Result::Replaced);
  for (const DataFile& file : dataFiles()) EXPECT_EQ(modeOf(file.name), 0600u) << file.name;
  ASSERT_EQ(::chmod(kRosterFile, 0640), 0);
  now.tm_sec = 1;
  ResetOutcome outcome = resetDataFiles(realFileSystem(), 2026, now);
  ASSERT_EQ(outcome.result, ResetOutcome::Result::Replaced);
  EXPECT_EQ(modeOf(kRosterFile), 0640u);
  EXPECT_EQ(modeOf(kAttendanceFile), 0600u);
  EXPECT_EQ(modeOf(outcome.backupFolder), 0700u);
  ::umask(saved);
}

TEST(FolderLock, HeldOnTheFolderItselfSoRemovingANameDoesNotFreeIt) {
  test::TempFolder folder;
  folder.write("tallywick.lock", "");
  ASSERT_EQ(lockDataFolder().outcome, FolderLock::Taken);
  // Whatever is removed from the folder, a second program (a process of its
  // own, or a descriptor of its own) is turned away all the same.
  std::optional<std::vector<std::string>> names = realFileSystem().listFolder(".");
  ASSERT_TRUE(names);
  for (const std::string& name : *names) ASSERT_EQ(::unlink(name.c_str()), 0) << name;
  std::string inherited = std::getenv("TALLYWICK_LOCK_FD");
  ::unsetenv("TALLYWICK_LOCK_FD");
  EXPECT_EQ(lockDataFolder().outcome, FolderLock::HeldElsewhere);
  int other = ::open(".", O_RDONLY | O_DIRECTORY);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
  // The program after a hand-over finds it its own.
  ::setenv("TALLYWICK_LOCK_FD", inherited.c_str(), 1);
  EXPECT_EQ(lockDataFolder().outcome, FolderLock::Taken);
}

TEST(FolderLock, ALockFileLeftByAnEarlierVersionIsNoHindrance) {
  test::TempFolder folder;
  ASSERT_EQ(::mkdir("tallywick.lock", 0700), 0);
  EXPECT_EQ(lockDataFolder().outcome, FolderLock::Taken);
}

// A folder whose files may only be read. Root may write anything: the checks
// then run in a child process as the user nobody.
class ReadOnlyFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::tm now{};
    now.tm_year = 126;
    ASSERT_EQ(resetDataFiles(realFileSystem(), 2026, now).result, ResetOutcome::Result::Replaced);
    for (const DataFile& file : dataFiles()) ::chmod(file.name, 0444);
    ::chmod(".", 0555);
  }
  void TearDown() override { ::chmod(".", 0700); }

  void asReader(const std::function<void()>& checks) {
    if (::geteuid() != 0) return checks();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      checks();
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks failed as the user nobody";
  }
  test::TempFolder folder;
};

TEST_F(ReadOnlyFolder, FilesOpenForReadingAndEveryWriteIsRefusedWithAMessage) {
  asReader([] {
    EXPECT_TRUE(folderIsReadOnly());
    std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
    ASSERT_TRUE(roster);
    RosterTable table;
    EXPECT_FALSE(loadRosterTable(*roster, table));
    std::optional<RecordFile> attendance =
        RecordFile::open(realFileSystem(), kAttendanceFile, kAttendanceRecordLength, RecordFile::Mode::ReadWrite);
    ASSERT_TRUE(attendance);
    EXPECT_TRUE(attendance->isReadOnly());
    std::string record;
    ASSERT_FALSE(attendance->read(1, record));
    IoResult refused = attendance->write(1, record);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), "Cannot write attend.dat: changes cannot be saved in this folder");
    EXPECT_TRUE(replaceWholeFile(realFileSystem(), kRunStateFile, "1\r\n"));
  });
}

TEST_F(ReadOnlyFolder, AFolderWithAWritableDataFileIsNotReadOnly) {
  ::chmod(kGradeItemFile, 0666);
  asReader([] { EXPECT_FALSE(folderIsReadOnly()); });
}

TEST_F(ReadOnlyFolder, TheMainMenuSaysSoOnceAndEscStillEndsCleanly) {
  asReader([] {
    FixedClock clock{2026, 12, 23};
    test::TestLauncher launcher;
    const char* notice = "Changes cannot be saved in this folder: it is read-only.";
    {
      test::MemoryTerminal term;
      Platform p{term, clock, realFileSystem(), launcher};
      test::runUntilIdle([&] { runMainProgram(p, RunState::FromMainMenu); });
      EXPECT_TRUE(term.shows(16, 1, notice, colour::Red)) << term.dump();
    }
    {
      // Roster maintenance and back: the menu is drawn again, the notice not said again.
      test::MemoryTerminal term;
      Platform p{term, clock, realFileSystem(), launcher};
      term.type("R").esc();
      test::runUntilIdle([&] { runMainProgram(p, RunState::FromMainMenu); });
      EXPECT_TRUE(term.shows(12, 29, "ESC", colour::Red) || term.dump().find("Exit Program") != std::string::npos);
      EXPECT_EQ(term.line(16), "") << term.dump();
    }
    {
      // There is no run state to set back in this folder, and no complaint about it.
      test::MemoryTerminal term;
      Platform p{term, clock, realFileSystem(), launcher};
      term.esc();
      int status = -1;
      EXPECT_TRUE(test::runUntilIdle([&] { status = runMainProgram(p, RunState::FromMainMenu); })) << term.dump();
      EXPECT_EQ(status, 0);
    }
  });
}

TEST(ReadOnlyFiles, AFileThatMayBeWrittenIsOpenedForWriting) {
  test::TempFolder folder;
  std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
  ASSERT_TRUE(roster);
  EXPECT_FALSE(folderIsReadOnly());
  std::optional<RecordFile> file =
      RecordFile::open(realFileSystem(), kRosterFile, kRosterRecordLength, RecordFile::Mode::ReadWrite);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->isReadOnly());
}

TEST(ScreenCharacters, OnlyWellFormedPrintableOneCellCharactersShow) {
  struct Case {
    std::string bytes;
    std::u32string shown;
  };
  const Case cases[] = {
      {"Ann\xc3\xa9", U"Ann\u00e9"},        // é, two bytes
      {"\xe2\x82\xac", U"\u20ac"},          // €, three bytes
      {"\xf0\x90\x8c\xb0", U"\U00010330"},  // four bytes
      {"a\xc0\x8a"
       "b",
       U"a  b"},                      // overlong line feed
      {"\xc0\x9b", U"  "},            // overlong ESC
      {"\xc1\xbf", U"  "},            // overlong DEL
      {"\xe0\x80\x8d", U"   "},       // overlong carriage return
      {"\xf0\x80\x80\x9b", U"    "},  // overlong ESC in four bytes
      {"\xed\xa0\x80", U"   "},       // a surrogate
      {"\xf4\x90\x80\x80", U"    "},  // above U+10FFFF
      {"\xf5\x80\x80\x80", U"    "},  // no such lead byte
      {"\xc2\x9b"
       "x",
       U" x"},                                        // C1 control (CSI)
      {"\xc2\x85", U" "},                             // C1 next line
      {"e\xcc\x81", U"e "},                           // a combining accent draws nothing
      {"\xe2\x80\x8b", U" "},                         // zero-width space
      {"\xe2\x80\xae", U" "},                         // right-to-left override
      {"\xe4\xb8\xad", U" "},                         // a wide character would take two cells
      {"\xf0\x9f\x98\x80", U" "},                     // an emoji, two cells
      {"\xc3", U" "},                                 // cut short
      {"\xe2\x82", U"  "},                            // cut short
      {"\xe2\x95\x94\xe2\x95\x90", U"\u2554\u2550"},  // the frame's lines stay
  };
  for (const Case& c : cases) EXPECT_EQ(screenCharacters(c.bytes), c.shown) << ::testing::PrintToString(c.bytes);
}

TEST(HandOverPath, TheWholeFolderOrNone) {
  test::TempFolder folder;
  EXPECT_FALSE(folderOfLink("no-such-link"));
  std::string deep = "/" + std::string(200, 'd');
  while (deep.size() < 4000) deep += "/" + std::string(200, 'd');
  ASSERT_EQ(::symlink((deep + "/kelo").c_str(), "long"), 0);
  EXPECT_EQ(folderOfLink("long"), deep) << "not cut at any buffer's length";
  ASSERT_EQ(::symlink("relative/kelo", "relative"), 0);
  EXPECT_FALSE(folderOfLink("relative"));
  ASSERT_EQ(::symlink("/kelo", "root"), 0);
  EXPECT_EQ(folderOfLink("root"), "/");
}

// The marker of a reset is its promise that the new files are complete.
class ResetMarker : public ::testing::Test {
 protected:
  test::TempFolder folder;
  test::FaultyFileSystem fs;
  std::tm now{};
};

TEST_F(ResetMarker, AMarkerThatCannotBeRemovedIsAFailure) {
  now.tm_year = 126;
  ASSERT_EQ(resetDataFiles(fs, 2026, now).result, ResetOutcome::Result::Replaced);
  folder.write(kResetMarker, "left behind\n");
  fs.reset();
  // The renames (nothing left to rename), the folder sync, then the unlink.
  for (int call = 1;; ++call) {
    fs.failAt(call, EIO);
    IoResult result = finishInterruptedReset(fs);
    if (!fs.faultHappened()) {
      EXPECT_FALSE(result);
      break;
    }
    EXPECT_TRUE(result) << fs.log().back();
    if (!result) break;
  }
  EXPECT_FALSE(folder.exists(kResetMarker));
}

TEST_F(ResetMarker, ANewResetFirstCompletesAnEarlierOneWhereverItIsCutShort) {
  now.tm_year = 126;
  ASSERT_EQ(resetDataFiles(fs, 2026, now).result, ResetOutcome::Result::Replaced);
  const std::string fresh = folder.read(kRosterFile);
  std::string earlierRoster = fresh;
  earlierRoster.replace(0, 3, "Old");
  // An earlier reset stopped after its marker: its new roster waits under its
  // temporary name. A crash anywhere in this reset must not leave the next
  // start renaming half of this reset's files into place.
  auto leaveEarlierReset = [&] {
    folder.write(resetTemporaryName(dataFiles()[0]), earlierRoster);
    folder.write(kResetMarker, "roster.dat.reset -> roster.dat\n");
  };
  leaveEarlierReset();
  fs.reset();
  now.tm_sec = 1;
  ASSERT_EQ(resetDataFiles(fs, 2026, now).result, ResetOutcome::Result::Replaced);
  const int steps = fs.changingCalls();
  for (int call = 1; call <= steps; ++call) {
    leaveEarlierReset();
    now.tm_sec = 2 + call;
    fs.crashAt(call);
    EXPECT_THROW(static_cast<void>(resetDataFiles(fs, 2026, now)), test::SimulatedCrash) << call;
    std::string step = fs.log().back();
    fs.reset();
    ASSERT_FALSE(finishInterruptedReset(fs)) << step;
    for (const DataFile& file : dataFiles())
      EXPECT_EQ(fileSize(realFileSystem(), file.name), file.size()) << file.name << " after a crash at " << step;
    std::string roster = folder.read(kRosterFile);
    EXPECT_TRUE(roster == earlierRoster || roster == fresh) << "after a crash at " << step;
    EXPECT_FALSE(folder.exists(kResetMarker)) << step;
  }
}

}  // namespace
}  // namespace tw
