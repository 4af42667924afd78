/*
 * Drives runResetProgram through whole runs against an in-memory terminal, a settable clock and a
 * temporary folder, then checks the screen, the data files and the names left behind. A run ends
 * by handing over to "kelo", by going idle on a key wait or, in the crash tests, by an exception;
 * run() turns the first two into true and false. Files maps hold expected and found contents, so a
 * whole folder is compared in one step. The fault tests number the changing file calls of a clean
 * run, repeat it with one call failing or crashing, and let finishInterruptedReset stand for the
 * next program start.
 */
#include "resetdb/reset_databases.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/records/roster.h"
#include "tests/support/screen_bench.h"

namespace tw {
namespace {

using test::FaultyFileSystem;
using test::MemoryTerminal;
using test::TempFolder;

// The four data files by name; nullopt for a missing one.
using Files = std::map<std::string, std::optional<std::string>>;

// What a finished reset must leave for a school year starting in September of firstYear. Every
// entry has a value, so a comparison with filesIn() also fails when a file is missing.
Files newFiles(int firstYear) {
  Files files;
  for (const DataFile& file : dataFiles()) files[file.name] = initialContents(file, firstYear);
  return files;
}

// Files of a class in use, each of its own size; "grades.dat" is longer than
// a new one and must come out cut to size.
Files filesInUse() {
  // The filler differs from new contents, so a file that was replaced by mistake, or not replaced
  // at all, shows up in a comparison.
  Files files;
  for (const DataFile& file : dataFiles()) files[file.name] = std::string(static_cast<size_t>(file.size()), 'o');
  // Twelve characters replace twelve, so the roster keeps its exact size. The 271 * 7 = 1897 bytes
  // added below make the item file the one file of the wrong length.
  files[kRosterFile]->replace(0, 12, "Adams, Zoe  ");
  *files[kGradeItemFile] += std::string(271 * 7, 'x');
  return files;
}

// Entries without a value are skipped, not written as empty files, so a missing file stays
// missing.
void put(const TempFolder& folder, const Files& files) {
  for (const auto& [name, bytes] : files)
    if (bytes) folder.write(name, *bytes);
}

// Gives an entry for each data file, with nullopt for an absent one. A map compared with this
// result needs all four keys too; an empty Files{} is not equal to the result for an empty folder.
Files filesIn(const TempFolder& folder) {
  Files files;
  for (const DataFile& file : dataFiles())
    files[file.name] = folder.exists(file.name) ? std::optional(folder.read(file.name)) : std::nullopt;
  return files;
}

// Lists files and folders alike, without going into subfolders, so a leftover temporary file or
// backup folder changes the result.
std::vector<std::string> namesIn(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order; without the sort, comparing the names before and after
  // a run could fail by chance.
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the sorted order of namesIn(), which puts a plain backup name ahead of the same name with
// "-2" after it.
std::vector<std::string> backupFoldersIn(const TempFolder& folder) {
  std::vector<std::string> found;
  for (const std::string& name : namesIn(folder))
    if (name.rfind("backup-", 0) == 0) found.push_back(name);
  return found;
}

// The bench supplies term, clock, launcher and folder. Tests that loop over cases declare a
// TempFolder of their own and assign a new MemoryTerminal, so neither files nor unread keys pass
// from one case to the next.
class ResetTest : public ::testing::Test, protected test::ScreenBench {
 protected:
  // Runs kelodb until it hands over (true) or waits for a key it was not given.
  bool run(RunState state, FileSystem& fs) {
    // No folder is passed in: the reset works in the TempFolder made last, which is why a test
    // only has to declare one before calling run().
    Platform platform{term, clock, fs, launcher};
    bool handedOver = false;
    // Only HandedOver is caught inside the lambda. A SimulatedCrash from the file system passes
    // through to the test, which has to catch it.
    test::runUntilIdle([&] {
      try {
        runResetProgram(platform, state);
      } catch (const test::HandedOver&) {
        handedOver = true;
      }
    });
    return handedOver;
  }
  bool run(RunState state) { return run(state, realFileSystem()); }

  // The screen kelodb leaves behind it: colour 7 on 0, cleared.
  void expectClearedForLeaving() {
    // Comparing with an untouched terminal covers every cell, so any text left on the screen fails
    // here.
    EXPECT_EQ(term.dump(), MemoryTerminal().dump());
    EXPECT_EQ(term.foreground(), 7);
    EXPECT_EQ(term.background(), 0);
    EXPECT_EQ(launcher.last(), "kelo");
  }
};

TEST_F(ResetTest, TheQuestionAsTheTeacherSeesIt) {
  // With no keys typed the program goes idle at its first question, which leaves that screen in
  // place for the checks.
  EXPECT_FALSE(run(RunState::FromMainMenu));
  EXPECT_TRUE(term.shows(1, 35, "Tallywick", 2));
  EXPECT_TRUE(term.shows(1, 71, "10:30:00", 7));
  EXPECT_TRUE(term.shows(2, 35, "12-23-2026", 7));
  EXPECT_TRUE(term.shows(3, 33, "Reset Databases", 3));
  EXPECT_TRUE(term.shows(24, 1, "ESC to return", 4));
  EXPECT_TRUE(term.shows(7, 1, "This option will reset all databases to their initial states.  All attendance,", 6));
  EXPECT_TRUE(term.shows(8, 1, "grade and roster data will be erased.", 6));
  EXPECT_TRUE(term.shows(10, 1, "Are you sure you wish to continue? ", 7));
  EXPECT_EQ(term.line(25), "");
  EXPECT_EQ(term.foreground(), 0);  // waiting in black on black
  EXPECT_EQ(term.background(), 0);
}

TEST_F(ResetTest, KeysOtherThanYesNoAndEscAreIgnored) {
  put(folder, filesInUse());
  term.type("xzq\r 1").function(1).function(4).up().type("R");
  EXPECT_FALSE(run(RunState::FromMainMenu));
  // An empty key queue proves that the keys were read and dropped; otherwise the unchanged screen
  // could just mean that the program stopped reading.
  EXPECT_EQ(term.keysLeft(), 0u);
  EXPECT_TRUE(term.shows(10, 1, "Are you sure you wish to continue? ", 7));
  // Row 12 is where the school year is asked for, so an empty row shows that none of these keys
  // counted as a yes.
  EXPECT_EQ(term.line(12), "");
  EXPECT_EQ(filesIn(folder), filesInUse());
}

TEST_F(ResetTest, DecliningLeavesEveryFileAsItWas) {
  // The last entry is the ESC character. Each pass types an ignored "x" first, so declining has to
  // work after a wrong key as well.
  for (const char* key : {"N", "n", "\x1b"}) {
    SCOPED_TRACE(key);
    TempFolder here;
    put(here, filesInUse());
    std::vector<std::string> before = namesIn(here);
    term = MemoryTerminal();
    term.type("x").type(key);
    EXPECT_TRUE(run(RunState::FromMainMenu));
    expectClearedForLeaving();
    EXPECT_EQ(filesIn(here), filesInUse());
    EXPECT_EQ(namesIn(here), before);
  }
}

TEST_F(ResetTest, YesAsksForTheSchoolYear) {
  for (const char* key : {"Y", "y"}) {
    SCOPED_TRACE(key);
    term = MemoryTerminal();
    term.type(key);
    EXPECT_FALSE(run(RunState::FromMainMenu));
    // The confirmation on row 10 must be overwritten with 79 blanks, not left above the year
    // question.
    EXPECT_TRUE(term.shows(10, 1, std::string(79, ' '), 3));
    EXPECT_TRUE(term.shows(12, 1, "School year begins in September of (default = 2026): ", 6));
    // Saying yes is not enough to create anything; files may be written only after the year has
    // been answered.
    EXPECT_FALSE(folder.exists(kRosterFile));
  }
}

// Checks both the default year and typed years through the first date in the new attendance file.
// The folder starts empty, so there is no backup message and the run hands over without a further
// key.
TEST_F(ResetTest, TheSchoolYearChoice) {
  struct Case {
    const char* typed;
    int tm_year, tm_month;  // today
    const char* firstDay;   // record 1 of the new calendar
  } cases[] = {
      {"\r", 2026, 12, "09/01/26"},
      {"\r", 2027, 1, "09/01/26"},
      {"\r", 2027, 7, "09/01/27"},
      {"1996\r", 2026, 12, "09/01/96"},
      {"abc\r19\r1900\r2100\r 199\r1999\r", 2026, 12, "09/01/99"},  // asked again until a year fits
      {"2099\r", 2026, 12, "09/01/99"},
      {"1901\r", 2026, 12, "09/01/01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TempFolder here;
    term = MemoryTerminal();
    // The default depends on the month: January 2027 still belongs to the year begun in September
    // 2026, while July 2027 already gives 2027.
    clock.set(c.tm_year, c.tm_month, 15);
    term.type("y").type(c.typed);
    EXPECT_TRUE(run(RunState::FromMainMenu)) << term.dump();
    std::string attendance = here.read(kAttendanceFile);
    EXPECT_EQ(attendance.substr(0, 8), c.firstDay);
    // Rebuilds a full year from the two digits in firstDay: "26" gives 1900 + 26 + 100 = 2026 and
    // "96" gives 1996. For a typed 2099 this yields 1999, and for 1901 it yields 2001, which works
    // because the file holds two-digit years and a 02/29 record whatever the year. Index 1 relies
    // on attendance being second in dataFiles().
    EXPECT_EQ(attendance, initialContents(dataFiles()[1], 1900 + std::stoi(std::string(c.firstDay).substr(6)) +
                                                              (c.firstDay[6] < '5' ? 100 : 0)));
  }
}

TEST_F(ResetTest, AYearThatIsNotTakenIsAskedForAgainSayingWhatIsTaken) {
  const std::string hint = "Type a year from 1901 to 2099, or press Enter for 2026.";
  // Covers letters, too few digits, a year just below the range, and four characters whose leading
  // space leaves only 199.
  for (const char* answer : {"20x\r", "x\r", "12\r", "1900\r", " 199\r"}) {
    SCOPED_TRACE(answer);
    term = MemoryTerminal();
    term.type("y").type(answer);
    EXPECT_FALSE(run(RunState::FromMainMenu));
    EXPECT_TRUE(term.shows(12, 1, "School year begins in September of (default = 2026): ", 6));
    // The question is 53 characters long including its final space, so the four-character answer
    // starts in column 54.
    EXPECT_EQ(term.text(12, 54, 4), "    ");  // the wrong answer is gone
    EXPECT_TRUE(term.shows(14, 1, hint, 6)) << term.dump();
  }
  // The line goes at the next answer: here a year that is taken, and the
  // backup message is then the only thing under the progress line.
  put(folder, filesInUse());
  term = MemoryTerminal();
  // The refused 12 brings up the hint on row 14, and 1999 must then clear it. The run stays idle
  // because old files were present and the backup message waits for a key.
  term.type("y12\r1999\r");
  EXPECT_FALSE(run(RunState::FromMainMenu));
  EXPECT_TRUE(term.shows(13, 1, "Working on the GRADES database.", 6)) << term.dump();
  EXPECT_EQ(term.line(14), "");
  EXPECT_EQ(folder.read(kAttendanceFile).substr(0, 8), "09/01/99");
}

TEST_F(ResetTest, EscAtTheYearWritesNothing) {
  put(folder, filesInUse());
  std::vector<std::string> before = namesIn(folder);
  // ESC arrives with two digits already typed, so a half-entered answer must not keep it from
  // leaving.
  term.type("y19").esc();
  EXPECT_TRUE(run(RunState::FromMainMenu));
  expectClearedForLeaving();
  EXPECT_EQ(filesIn(folder), filesInUse());
  EXPECT_EQ(namesIn(folder), before);
}

TEST_F(ResetTest, FirstUseCreatesTheFilesWithoutAskingOrWaiting) {
  // No key is typed, so a question or pause would end the run idle and give false. The year is the
  // default that the bench's clock gives, 2026.
  EXPECT_TRUE(run(RunState::CreateDatabases));
  expectClearedForLeaving();
  EXPECT_EQ(filesIn(folder), newFiles(2026));
  EXPECT_TRUE(backupFoldersIn(folder).empty());
  // The exact list also rules out a leftover marker or temporary file, which filesIn() would not
  // notice.
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"attend.dat", "grades.dat", "grades.idx", "roster.dat"}));

  // What the other programs find in them.
  std::optional<RosterFile> roster = RosterFile::open(realFileSystem());
  ASSERT_TRUE(roster && roster->holdsAllSlots());
  RosterTable table;
  // The loaders return an error or nothing, so ASSERT_FALSE means that the load succeeded.
  ASSERT_FALSE(loadRosterTable(*roster, table));
  // The new slots hold placeholder names such as "Student  1", yet the roster table must count
  // none of them as a student.
  EXPECT_EQ(table.count(), 0);
  RosterRecord slot1;
  ASSERT_FALSE(roster->read(1, slot1));
  EXPECT_EQ(slot1.studentName, fitToWidth("Student  1", 40));
  std::string attendance = folder.read(kAttendanceFile);
  // Records are 80 bytes and start at 09/01. September to January take 30 + 31 + 30 + 31 + 31 =
  // 153 days and 28 days of February make 181, so offset 181 * 80 is 02/29. It is present even for
  // 2027, which is no leap year.
  EXPECT_EQ(attendance.substr(181 * 80, 8), "02/29/27");
  // Index 365 is the last of 366 records: eight characters of date and 72 dashes. Taking the
  // substring to the end of the file also proves that nothing follows it.
  EXPECT_EQ(attendance.substr(365 * 80), "08/31/27" + std::string(72, '-'));
  GradeIndexTable index;
  ASSERT_FALSE(loadGradeIndex(realFileSystem(), index));
  EXPECT_EQ(index.categoryName(10), fitToWidth("Category Ten", 15));
  EXPECT_EQ(index.subcategoryName(10, 4), fitToWidth("Miscellaneous", 15));
  EXPECT_EQ(index.firstItemRecord(10, 4), 5851);
}

TEST_F(ResetTest, NotStartedFromTheMainProgramItDrawsNothing) {
  put(folder, filesInUse());
  // In this state the program hands straight over: no question, no drawing and no change to the
  // files.
  EXPECT_TRUE(run(RunState::FreshStart));
  EXPECT_EQ(launcher.last(), "kelo");
  EXPECT_EQ(term.dump(), MemoryTerminal().dump());
  EXPECT_EQ(filesIn(folder), filesInUse());
}

TEST_F(ResetTest, OldFilesAreKeptInABackupFolderThatTheScreenNames) {
  put(folder, filesInUse());
  // Enter alone takes the default year. No third key is given, so the run has to stop at the
  // backup message, where its text can be checked.
  term.type("y\r");
  EXPECT_FALSE(run(RunState::FromMainMenu));  // waits for a key on the message
  EXPECT_TRUE(term.shows(13, 1, "Working on the GRADES database.", 6));
  EXPECT_TRUE(term.shows(15, 1, "The old data files were kept in the folder backup-20261223-103000.", 6));
  EXPECT_TRUE(term.shows(17, 1, "Press any key to return.", 6));
  EXPECT_EQ(term.line(24), "") << "ESC is not what returns here";

  // Every file exactly its initial size, the longer old one too.
  EXPECT_EQ(filesIn(folder), newFiles(2026));
  ASSERT_EQ(backupFoldersIn(folder), std::vector<std::string>{"backup-20261223-103000"});
  // Compares full old contents, so the copy of the item file must still have the extra bytes that
  // the new file lacks.
  for (const auto& [name, bytes] : filesInUse()) EXPECT_EQ(folder.read("backup-20261223-103000/" + name), *bytes);
}

TEST_F(ResetTest, AKeyAfterTheBackupMessageHandsBack) {
  // One existing file, whatever its size, is enough for a backup and for the pause that goes with
  // it, even in the state that asks no question.
  folder.write(kRosterFile, "short");
  term.press(RawKey::function(1));
  EXPECT_TRUE(run(RunState::CreateDatabases));
  expectClearedForLeaving();
  EXPECT_EQ(folder.read("backup-20261223-103000/roster.dat"), "short");
  EXPECT_EQ(filesIn(folder), newFiles(2026));
}

TEST_F(ResetTest, TwoResetsInOneSecondKeepTwoBackups) {
  put(folder, filesInUse());
  term.type("x");
  EXPECT_TRUE(run(RunState::CreateDatabases));
  // The clock has not moved, so the second reset arrives at the same folder name and must add "-2"
  // instead of reusing the first folder. Each run needs its own "x" to get past the message.
  term.type("x");
  EXPECT_TRUE(run(RunState::CreateDatabases));
  EXPECT_EQ(backupFoldersIn(folder), (std::vector<std::string>{"backup-20261223-103000", "backup-20261223-103000-2"}));
  EXPECT_EQ(folder.read("backup-20261223-103000/grades.dat"), *filesInUse()[kGradeItemFile]);
  // The second reset finds the files made by the first, so its backup holds new contents and not
  // those in use before.
  EXPECT_EQ(folder.read("backup-20261223-103000-2/grades.dat"), *newFiles(2026)[kGradeItemFile]);
}

TEST_F(ResetTest, ShortWritesAreCarriedOnUntilEveryFileIsWhole) {
  put(folder, filesInUse());
  FaultyFileSystem fs;
  // Writes now take fewer bytes than asked for, so a reset that ignored the count returned by
  // pwrite would leave files with missing parts.
  fs.shortWrites();
  term.type("x");
  EXPECT_TRUE(run(RunState::CreateDatabases, fs));
  EXPECT_EQ(filesIn(folder), newFiles(2026));
}

// The n-th changing call whose log entry begins with `call`.
int stepOf(const std::vector<std::string>& log, const std::string& call, int nth = 1) {
  // The result counts from 1, as failAt() and crashAt() do, and 0 means not found. nth goes down
  // only on entries that match: with the log "open a", "pwrite a", "open b", asking for the second
  // "open " gives 3.
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].rfind(call, 0) == 0 && --nth == 0) return static_cast<int>(i) + 1;
  return 0;
}

TEST_F(ResetTest, AFileThatCannotBeWrittenIsNamedAndNothingIsReplaced) {
  // Which new file is being made at each write: roster, attendance, index, items.
  struct Case {
    std::string call;
    int nth;
    int errorNumber;
    const char* message;
    const char* progress;
  } cases[] = {
      {"open roster.dat.reset", 1, EACCES, "Cannot create roster.dat: Permission denied",
       "Working on the ROSTER database."},
      {"pwrite", 2, ENOSPC, "Cannot write attend.dat: No space left on device", "Working on the ATTENDANCE database."},
      {"fdatasync", 3, EIO, "Cannot write grades.idx: Input/output error", "Working on the GRADES index."},
      {"pwrite", 4, EFBIG, "Cannot write grades.dat: File too large", "Working on the GRADES database."},
      {"mkdir", 1, EROFS, "Cannot create the folder backup-20261223-103000: Read-only file system", ""},
      {"link", 3, EPERM, "Cannot keep a copy of grades.idx: Operation not permitted", ""},
  };
  FaultyFileSystem fs;
  put(folder, filesInUse());
  fs.reset();
  term.type("x");
  ASSERT_TRUE(run(RunState::CreateDatabases, fs));
  // A copy, because the same fs is used again below and its log starts anew with each armed run.
  // Every case starts from the same files, so the step numbers found here hold for it too.
  std::vector<std::string> cleanRun = fs.log();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempFolder here;
    put(here, filesInUse());
    std::vector<std::string> before = namesIn(here);
    term = MemoryTerminal();
    int step = stepOf(cleanRun, c.call, c.nth);
    // Without this check a call missing from the clean run would give step 0, and the case would
    // run with no fault at the intended place.
    ASSERT_GT(step, 0);
    fs.failAt(step, c.errorNumber);
    // False is expected because the program waits for a key on the error message, and none is
    // typed.
    EXPECT_FALSE(run(RunState::CreateDatabases, fs));
    EXPECT_TRUE(term.shows(15, 1, c.message, 6)) << term.dump();
    EXPECT_TRUE(term.shows(16, 1, "The databases were not reset: every data file is as it was.", 6));
    EXPECT_TRUE(term.shows(18, 1, "Press any key to return.", 6));
    EXPECT_EQ(term.line(13), c.progress);  // the row blanked before each line
    EXPECT_EQ(filesIn(here), filesInUse());
    // Compares names as well as contents: a failure after mkdir or link must also take away the
    // backup folder it had begun.
    EXPECT_EQ(namesIn(here), before) << "no temporary file or backup folder left";
  }
}

// A real limit on the size of a file, as a full disk would give: the write of
// the 1.6 MB grade file fails and the old files stay.
TEST_F(ResetTest, AFileSizeLimitLeavesTheOldFilesWhole) {
  put(folder, filesInUse());
  std::vector<std::string> before = namesIn(folder);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write at the limit
  // fails with EFBIG, which the reset can report.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit low = saved;
  // Only the soft limit is lowered, since an unprivileged process can raise that again up to the
  // hard limit. The old files were put in place before this because the 1.6 MB item file would not
  // fit under 100000 bytes.
  low.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  term.type("y\r");
  bool ended = run(RunState::FromMainMenu);
  // The limit holds for the whole process, so it is lifted before any check can return early or
  // write output. The outcome is kept in a variable until then.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ended);
  EXPECT_TRUE(term.shows(15, 1, "Cannot write grades.dat: File too large", 6)) << term.dump();
  EXPECT_EQ(filesIn(folder), filesInUse());
  EXPECT_EQ(namesIn(folder), before);
}

// Passes every call to the real file system, except that renaming one new
// file over its old one keeps failing.
class StuckRename final : public FileSystem {
 public:
  // Takes the source name of the rename to block, spelled exactly as the reset passes it.
  explicit StuckRename(std::string from) : from_(std::move(from)) {}
  int open(const std::string& p, int f, mode_t m) override { return real_.open(p, f, m); }
  ssize_t pread(int fd, void* b, size_t n, off_t o) override { return real_.pread(fd, b, n, o); }
  ssize_t pwrite(int fd, const void* b, size_t n, off_t o) override { return real_.pwrite(fd, b, n, o); }
  int fdatasync(int fd) override { return real_.fdatasync(fd); }
  int fsync(int fd) override { return real_.fsync(fd); }
  int ftruncate(int fd, off_t n) override { return real_.ftruncate(fd, n); }
  int fstat(int fd, struct stat* i) override { return real_.fstat(fd, i); }
  int close(int fd) override { return real_.close(fd); }
  int stat(const std::string& p, struct stat* i) override { return real_.stat(p, i); }
  int rename(const std::string& from, const std::string& to) override {
    // The block never wears off, so a second attempt in the same run fails as well; failAt() makes
    // just one call fail. Nothing is moved, and errno is set because the reported message takes
    // its text from it.
    if (from == from_) {
      errno = EIO;
      return -1;
    }
    return real_.rename(from, to);
  }
  int link(const std::string& a, const std::string& b) override { return real_.link(a, b); }
  int unlink(const std::string& p) override { return real_.unlink(p); }
  int mkdir(const std::string& p, mode_t m) override { return real_.mkdir(p, m); }
  int rmdir(const std::string& p) override { return real_.rmdir(p); }
  std::optional<std::vector<std::string>> listFolder(const std::string& p) override { return real_.listFolder(p); }

 private:
  FileSystem& real_ = realFileSystem();
  std::string from_;
};

TEST_F(ResetTest, ARenameThatFailsOnceIsCompletedAndTheScreenSaysSo) {
  put(folder, filesInUse());
  FaultyFileSystem fs;
  fs.reset();
  {
    // The measuring run happens in a folder of its own, so the folder under test still holds the
    // old files. When this one goes out of scope, runs work in the outer folder again.
    TempFolder elsewhere;
    put(elsewhere, filesInUse());
    term.type("x");
    run(RunState::CreateDatabases, fs);
  }
  term = MemoryTerminal();
  // The step is looked up in the old log before failAt() arms the fault, as the argument is
  // evaluated first.
  fs.failAt(stepOf(fs.log(), "rename grades.idx.reset"), EIO);
  EXPECT_FALSE(run(RunState::CreateDatabases, fs));
  EXPECT_TRUE(term.shows(15, 1, "Cannot replace grades.idx: Input/output error", 6)) << term.dump();
  EXPECT_TRUE(term.shows(16, 1, "The reset was completed on a second attempt.", 6));
  EXPECT_TRUE(term.shows(18, 1, "The old data files were kept in the folder backup-20261223-103000.", 6));
  EXPECT_EQ(filesIn(folder), newFiles(2026));
  // A marker left here would make the next start treat the finished reset as still pending.
  EXPECT_FALSE(folder.exists(kResetMarker));
}

TEST_F(ResetTest, ARenameThatKeepsFailingIsCompletedByTheNextStart) {
  put(folder, filesInUse());
  StuckRename fs("grades.idx.reset");
  EXPECT_FALSE(run(RunState::CreateDatabases, fs));
  EXPECT_TRUE(term.shows(15, 1, "Cannot replace grades.idx: Input/output error", 6)) << term.dump();
  EXPECT_TRUE(term.shows(16, 1, "The new data files are ready but not all in place yet.", 6));
  EXPECT_TRUE(term.shows(17, 1, "The reset will be completed when Tallywick next starts.", 6));
  // The marker tells a later start that complete new files are waiting, so it must outlast the
  // failed run.
  EXPECT_TRUE(folder.exists(kResetMarker));
  // A start on the same faulty disk refuses to go on with a mix of files...
  IoResult refused = finishInterruptedReset(fs);
  // A result that converts to true carries an error, so this asserts that the start was refused.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->message(), "Cannot replace grades.idx: Input/output error");
  // ...and the first start that can rename completes it.
  ASSERT_FALSE(finishInterruptedReset(realFileSystem()));
  EXPECT_EQ(filesIn(folder), newFiles(2026));
  EXPECT_FALSE(folder.exists(kResetMarker));
  // The completion must not disturb the backup made by the interrupted run, which still holds the
  // old index.
  EXPECT_EQ(folder.read("backup-20261223-103000/grades.idx"), *filesInUse()[kGradeIndexFile]);
}

// The reset cut short at every one of its changing calls, first by a failure
// and then by a crash: once kelodb has ended, and again once the next program
// has started, the four files are all old or all new, each whole.
class ResetAtomicityTest : public ResetTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The parameter selects the starting folder: true for files in use, false for an empty one. The
  // empty map has no keys, so it cannot be compared with filesIn() directly.
  Files before() const { return GetParam() ? filesInUse() : Files{}; }

  void prepare(const TempFolder& here) {
    // Call this after declaring the TempFolder for the pass and before typing keys, because the
    // new terminal drops what was queued.
    put(here, before());
    term = MemoryTerminal();
  }

  // All old or all new; no temporary file or marker left once the next
  // program has started; a backup of the old files exactly when they were
  // replaced.
  void expectAllOldOrAllNew(const TempFolder& here, bool nextProgramStarted) {
    Files now = filesIn(here);
    Files old = before();
    // emplace() adds only missing keys: files in use keep their contents, while the empty start
    // becomes four nullopt entries that can equal what filesIn() returns.
    for (const DataFile& file : dataFiles()) old.emplace(file.name, std::nullopt);
    bool allNew = now == newFiles(2026);
    EXPECT_TRUE(allNew || now == old) << "a mix of old and new files";
    // Straight after a failure or crash, temporary files and a marker are still allowed; the
    // checks below hold only once finishInterruptedReset has run.
    if (!nextProgramStarted) return;
    for (const std::string& name : namesIn(here)) {
      EXPECT_EQ(name.find(".reset"), std::string::npos) << name;
      EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    }
    std::vector<std::string> backups = backupFoldersIn(here);
    if (allNew && GetParam()) {
      // ASSERT leaves this helper when the count is wrong, which protects the backups[0] in the
      // next statement.
      ASSERT_EQ(backups.size(), 1u);
      for (const auto& [name, bytes] : filesInUse()) EXPECT_EQ(here.read(backups[0] + "/" + name), *bytes);
    } else {
      // The message after << is evaluated only when the check fails, and then backups has at least
      // one entry.
      EXPECT_TRUE(backups.empty()) << "a backup of files still in use: " << backups[0];
    }
  }

  // Runs a reset that nothing disturbs and gives the number of changing calls
  // it made (fs.log() keeps them), so that each can be failed in turn.
  int cleanRunSteps(FaultyFileSystem& fs) {
    TempFolder here;
    prepare(here);
    fs.reset();
    // Needed when old files exist, as the backup message waits for a key. From an empty folder the
    // key stays unread and goes with the terminal at the next prepare().
    term.type("x");
    EXPECT_TRUE(run(RunState::CreateDatabases, fs));
    return fs.changingCalls();
  }
};

TEST_P(ResetAtomicityTest, EveryStepFailing) {
  FaultyFileSystem fs;
  int steps = cleanRunSteps(fs);
  {
    std::string all;
    for (const std::string& call : fs.log()) all += call + "\n";
    // Guards the sweep itself: if the log lacked one of these kinds of call, the loop would pass
    // without ever having failed it.
    for (const char* call : {"open ", "pwrite", "fdatasync", "fsync", "rename ", "unlink "})
      EXPECT_NE(all.find(call), std::string::npos) << call;
    // Links are made only to keep old files, so an empty start has none to look for.
    if (GetParam()) {
      EXPECT_NE(all.find("link "), std::string::npos);
    }
  }
  for (int step = 1; step <= steps; ++step) {
    TempFolder here;
    prepare(here);
    fs.failAt(step, EIO);
    run(RunState::CreateDatabases, fs);  // stays on its message, if it has one
    // Log entries count from 0 and steps from 1, so step 1 is entry 0. The name is known only
    // after the run, which is why the trace is set up here.
    std::string failed = fs.log().at(static_cast<size_t>(step - 1));
    SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps) + ": " + failed);
    EXPECT_TRUE(fs.faultHappened());
    // The two sides must agree: new files with no "were not reset" on the screen, or old files
    // with that message. A rename that succeeds on the second attempt counts as replaced.
    bool replaced = filesIn(here) == newFiles(2026);
    // A failure is never reported as success, nor a success as a failure.
    EXPECT_EQ(term.dump().find("were not reset") == std::string::npos, replaced);
    expectAllOldOrAllNew(here, false);
    // Must succeed after every step, including those where the reset had already finished or
    // undone its work and nothing is pending.
    ASSERT_FALSE(finishInterruptedReset(realFileSystem()));
    expectAllOldOrAllNew(here, true);
  }
}

TEST_P(ResetAtomicityTest, EveryStepCrashing) {
  FaultyFileSystem fs;
  int steps = cleanRunSteps(fs);
  for (int step = 1; step <= steps; ++step) {
    TempFolder here;
    prepare(here);
    fs.crashAt(step);
    // Lets the run get past the backup message, so that calls made after the key can be reached as
    // well.
    term.type("x");
    std::string crashedAt;
    try {
      run(RunState::CreateDatabases, fs);
    } catch (const test::SimulatedCrash& crash) {
      crashedAt = crash.call;
    }
    SCOPED_TRACE("crash at step " + std::to_string(step) + " of " + std::to_string(steps) + ": " + crashedAt);
    // An empty name means that no crash took place, and the pass would then prove nothing about
    // this step.
    ASSERT_FALSE(crashedAt.empty());
    ASSERT_FALSE(finishInterruptedReset(realFileSystem()));
    expectAllOldOrAllNew(here, true);
  }
}

// The completion at start-up can itself be cut short, and is then completed
// by the start after it.
TEST_P(ResetAtomicityTest, ACrashWhileCompletingIsCompletedNextTime) {
  FaultyFileSystem fs;
  int renameStep;
  {
    TempFolder here;
    prepare(here);
    fs.reset();
    term.type("x");
    run(RunState::CreateDatabases, fs);
    // The index is the third data file, so a crash at this call leaves roster and attendance
    // already new and the other two still old.
    renameStep = stepOf(fs.log(), "rename grades.idx.reset");
    ASSERT_GT(renameStep, 0);
  }
  // Has no upper bound because the number of calls in a completion is not known beforehand; the
  // loop ends with the first pass in which the completion gets through without a crash.
  for (int during = 1;; ++during) {
    TempFolder here;
    prepare(here);
    // Crash between the second and the third data file's rename...
    fs.crashAt(renameStep);
    EXPECT_THROW(run(RunState::CreateDatabases, fs), test::SimulatedCrash);
    ASSERT_TRUE(here.exists(kResetMarker));
    // ...then again at step `during` of the next start's completion.
    fs.crashAt(during);
    bool crashed = false;
    try {
      // The result is dropped on purpose: the completion that counts is the one on the real file
      // system below.
      static_cast<void>(finishInterruptedReset(fs));
    } catch (const test::SimulatedCrash&) {
      crashed = true;
    }
    SCOPED_TRACE("completion crashed at its step " + std::to_string(during));
    // In the last pass the completion has already succeeded, so this also checks that a further
    // start finds nothing to do and reports no error.
    ASSERT_FALSE(finishInterruptedReset(realFileSystem()));
    expectAllOldOrAllNew(here, true);
    // Stricter than the check above: once the marker exists the reset may only go forward, so
    // going back to the old files would be wrong here.
    EXPECT_EQ(filesIn(here), newFiles(2026));
    if (!crashed) break;
  }
}

// Runs each TEST_P twice, with false and then true; the lambda puts a readable name in place of
// the index in the test's name.
INSTANTIATE_TEST_SUITE_P(FromEmptyAndFromFilesInUse, ResetAtomicityTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FilesInUse" : "EmptyFolder"; });

}  // namespace
}  // namespace tw
