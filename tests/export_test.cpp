// kelo --export: the three CSV files read back with a strict RFC 4180
// reader, the figures against the summary's and the reports' worked examples,
// the refusals, and the replacement of a file under a crash.
#include "main/export.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

#include "common/records/attendance.h"
#include "common/records/data_folder.h"
#include "common/records/grades.h"
#include "common/text/picture.h"
#include "tests/class_folder_fixture.h"
#include "tests/roster_fixture.h"
#include "tests/support/csv_reader.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/temp_folder.h"
#include "tests/support/workbook_reader.h"

namespace tw {
namespace {

using test::CsvTable;

// A data folder built from the layouts: students in slots 1, 2, ..., the
// school year that starts in 1996, and an untouched grade book to change.
class ExportTest : public testing::Test, protected test::ClassFolder {
 protected:
  int exportTo(const std::string& target, std::string* said = nullptr) {
    // The files are written afresh before every export, so changes made through the helpers
    // between two calls are in the second one.
    writeDataFiles();
    std::string line;
    int status = exportClassRecords(realFileSystem(), target, line);
    if (said) *said = line;
    return status;
  }
  CsvTable exported(const std::string& name) const { return test::readCsv(folder.read("out/" + name)); }
};

TEST_F(ExportTest, RosterRowsInNameOrderWithTheNameSplitAtItsFirstComma) {
  addStudent("Zorn, Ada");
  addStudent("O'Brien, \"Sam\" J");
  addStudent("Prince");
  students[2].contactName = fitToWidth("Lee, \"Grandma\"", rosterField::ContactName);
  std::string said;
  ASSERT_EQ(exportTo("out", &said), 0) << said;
  EXPECT_EQ(said,
            "Exported 3 students and 0 dated grade items to out/roster.csv, out/attendance.csv, out/grades.csv, "
            "out/items.csv and out/tallywick.xlsx.");

  CsvTable roster = exported(kRosterExport);
  ASSERT_TRUE(roster.ok()) << roster.error;
  ASSERT_EQ(roster.rows.size(), 4u);
  EXPECT_EQ(roster.rows[0],
            (std::vector<std::string>{"Slot", "Name", "Last name", "First name", "Date of birth", "Sex",
                                      "Street address", "City/State", "Zip code", "Telephone", "Contact name"}));
  EXPECT_EQ(roster.rows[1],
            (std::vector<std::string>{"2", "O'Brien, \"Sam\" J", "O'Brien", "\"Sam\" J", "04/01/12", "F",
                                      "12 Elm Street", "Dayton, OH", "45402", "555-0100", "Pat O'Brien, \"Sam\" J"}));
  EXPECT_EQ(roster.rows[2][0], "3");
  EXPECT_EQ(roster.rows[2][2], "Prince") << "no comma: all of it the last name";
  EXPECT_EQ(roster.rows[2][3], "");
  EXPECT_EQ(roster.rows[2][10], "Lee, \"Grandma\"");
  EXPECT_EQ(roster.rows[3][1], "Zorn, Ada");
  // The quoting as it stands in the file: every text quoted, the slot a number.
  EXPECT_NE(folder.read("out/roster.csv")
                .find("\r\n2,\"O'Brien, \"\"Sam\"\" J\",\"O'Brien\",\"\"\"Sam\"\" J\",\"04/01/12\",\"F\","),
            std::string::npos);
}

TEST_F(ExportTest, AttendanceHasEveryDayAndTheSummaryFiguresOfEachStudent) {
  addStudent("Adams, Amy");  // slot 1: the summary's worked example
  addStudent("Baker, Bo");   // slot 2: nothing recorded
  addStudent("Cole, Cy");    // slot 3: a tenth that lies halfway
  addStudent("Dunn, Di");    // slot 4: capitals, a holiday, a non-scheduled day
  const char* example[] = {"Pr", "Pr", "Pr", "Pr", "Pr", "Pr", "Pr", "Ta", "Ab", "Cf"};
  for (int d = 1; d <= 10; ++d) setCode(d, 1, example[d - 1]);
  for (int d = 1; d <= 15; ++d) setCode(d, 3, "Pr");
  setCode(366, 3, "Ta");
  setCode(1, 4, "PR");
  setCode(2, 4, "Ho");
  setCode(3, 4, "Ns");
  setCode(182, 4, "pr");
  ASSERT_EQ(exportTo("out"), 0);

  CsvTable table = exported(kAttendanceExport);
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.rows.size(), 5u);
  const std::vector<std::string>& header = table.rows[0];
  ASSERT_EQ(header.size(), 2u + 366u + 14u);
  EXPECT_EQ(header[0], "Slot");
  EXPECT_EQ(header[1], "Name");
  EXPECT_EQ(header[2], "09/01/96");
  EXPECT_EQ(header[123], "12/31/96");
  EXPECT_EQ(header[183], "02/29/97");
  EXPECT_EQ(header[367], "08/31/97");
  EXPECT_EQ(std::vector<std::string>(header.begin() + 368, header.end()),
            (std::vector<std::string>{"School days", "Student days", "Present", "Tardy", "Absent", "Half days",
                                      "Suspensions", "Conference days", "Holidays", "Present %", "Tardy %", "Absent %",
                                      "Half days %", "Suspensions %"}));

  auto figures = [&](size_t row) {
    return std::vector<std::string>(table.rows[row].begin() + 368, table.rows[row].end());
  };
  EXPECT_EQ(table.rows[1][0], "1");
  EXPECT_EQ(table.rows[1][1], "Adams, Amy");
  EXPECT_EQ(table.rows[1][9], "Ta");
  EXPECT_EQ(table.rows[1][11], "Cf");
  EXPECT_EQ(table.rows[1][12], "--");
  EXPECT_EQ(figures(1), (std::vector<std::string>{"10", "9", "7", "1", "1", "0", "0", "1", "0", "77.8", "11.1", "11.1",
                                                  "0.0", "0.0"}));
  EXPECT_EQ(figures(2), (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0", "0", "", "", "", "", ""}))
      << "no percentages without student days, as on the summary";
  // 15 of 16 is 93.75 and 1 of 16 is 6.25: halves go away from zero.
  EXPECT_EQ(figures(3), (std::vector<std::string>{"16", "16", "15", "1", "0", "0", "0", "0", "0", "93.8", "6.3", "0.0",
                                                  "0.0", "0.0"}));
  // "PR" is present, "Ho" a school day but no student day, "Ns" nothing, "pr" a school day only.
  EXPECT_EQ(figures(4), (std::vector<std::string>{"3", "2", "1", "0", "0", "0", "0", "0", "1", "50.0", "0.0", "0.0",
                                                  "0.0", "0.0"}));
  EXPECT_EQ(table.rows[4][183], "pr");
  EXPECT_NE(folder.read("out/attendance.csv").find("\r\n4,\"Dunn, Di\",\"PR\",\"Ho\",\"Ns\",\"--\","),
            std::string::npos)
      << "codes quoted, \"--\" as stored";
}

TEST_F(ExportTest, GradesHaveADatedItemPerColumnAndTheReportsWeightedAverages) {
  addStudent("Adams, Amy");  // slot 1: 80 with weight 1 and 90 with weight 3
  addStudent("Baker, Bo");   // slot 2: no grade anywhere, one of them a cell emptied in the grid
  addStudent("Cole, Cy");    // slot 3: five blanks (cleared, as once saved), grades in a category named "Cat..."
  nameCategory(1, "Reading");
  setItem(1, 3, 1, "09/15/96", "Chapter 1, quiz", "1", {{1, "80"}, {2, std::string(kNoGrade)}, {3, ""}});
  setItem(1, 3, 2, "09/22/96", "Test \"A\"", "3", {{1, "90"}});
  setItem(1, 1, 1, "09/10/96", "", "1", {});                   // dated, no grades: a column, no averages
  setItem(2, 4, 144, "10/01/96", "Last", "2", {{3, "70.5"}});  // Category Two, the last item in use
  setItem(1, 2, 5, "XX/XX/XX", "", "1", {{1, "10"}});          // undated: no column, yet counted as the report counts
  writeDataFiles();
  std::string said;
  std::vector<std::string> notes;
  ASSERT_EQ(exportClassRecords(realFileSystem(), "out", said, &notes), 0) << said;
  EXPECT_NE(said.find("4 dated grade items"), std::string::npos) << said;
  EXPECT_EQ(notes, (std::vector<std::string>{"grades.csv, slot 3 (Cole, Cy), Reading | Tests | 09/15/96 | Chapter 1, "
                                             "quiz | weight 1: the grade \"     \" is not a plain number; exported as "
                                             "0.00, the value the reports count"}))
      << "a grade that shows as nothing and counts 0 is listed; no grade is not";

  CsvTable table = exported(kGradesExport);
  ASSERT_TRUE(table.ok()) << table.error;
  EXPECT_EQ(table.rows[0],
            (std::vector<std::string>{"Slot", "Name", "Reading | Homework | 09/10/96 |  | weight 1",
                                      "Reading | Tests | 09/15/96 | Chapter 1, quiz | weight 1",
                                      "Reading | Tests | 09/22/96 | Test \"A\" | weight 3",
                                      "Category Two | Miscellaneous | 10/01/96 | Last | weight 2", "Reading | average",
                                      "Reading | Projects | average", "Reading | Tests | average",
                                      "Category Two | average", "Category Two | Miscellaneous | average"}));
  EXPECT_EQ(table.rows[1],
            (std::vector<std::string>{"1", "Adams, Amy", "", "80.00", "90.00", "", "72.00", "10.00", "87.50", "", ""}))
      << "(80 + 270) / (2 + 2) = 87.50 under Tests; the category adds the undated item's 10: 360 / 5";
  EXPECT_EQ(table.rows[2], (std::vector<std::string>{"2", "Baker, Bo", "", "", "", "", "", "", "", "", ""}))
      << "empty wherever the report shows N/A, an emptied cell (\"-----\") too";
  EXPECT_EQ(table.rows[3],
            (std::vector<std::string>{"3", "Cole, Cy", "", "0.00", "", "70.50", "0.00", "", "0.00", "70.50", "70.50"}))
      << "five blanks count 0, as in the reports";
  // The comment's comma and quotes as they stand in the file.
  EXPECT_NE(folder.read("out/grades.csv").find(",\"Reading | Tests | 09/15/96 | Chapter 1, quiz | weight 1\","),
            std::string::npos);
}

TEST_F(ExportTest, EveryFileEndsItsRecordsWithCrLfAndIsPrivateToTheUser) {
  addStudent("Adams, Amy");
  setCode(1, 1, "Pr");
  ASSERT_EQ(exportTo("nested/out"), 0);
  for (const char* name : {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport}) {
    std::string bytes = folder.read(std::string("nested/out/") + name);
    EXPECT_TRUE(test::readCsv(bytes).ok()) << name;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r')) << name;
    struct stat info;
    ASSERT_EQ(::stat(folder.file(std::string("nested/out/") + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
  struct stat info;
  ASSERT_EQ(::stat(folder.file("nested/out").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0077, 0u) << "a folder the export makes is the user's alone";
  EXPECT_FALSE(folder.exists("nested/out/roster.csv.new"));
}

TEST_F(ExportTest, ARosterWithoutStudentsGivesTheHeadersAlone) {
  ASSERT_EQ(exportTo("out"), 0);
  for (const char* name : {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport}) {
    CsvTable table = exported(name);
    ASSERT_TRUE(table.ok()) << name << ": " << table.error;
    EXPECT_EQ(table.rows.size(), 1u) << name;
  }
  EXPECT_EQ(exported(kAttendanceExport).rows[0].size(), 382u);
  EXPECT_EQ(exported(kGradesExport).rows[0], (std::vector<std::string>{"Slot", "Name"}));
  EXPECT_EQ(exported(kItemsExport).rows[0], (std::vector<std::string>{"Column", "Heading", "Category", "Subcategory",
                                                                      "Item", "Date", "Comment", "Weight"}));
}

TEST_F(ExportTest, MissingOrDamagedDataFilesAreNamedAndNothingIsWritten) {
  addStudent("Adams, Amy");
  struct Case {
    const char* file;
    std::string bytes;  // empty: the file is removed
    const char* said;
  };
  const Case cases[] = {
      {kRosterFile, "", "Cannot read roster.dat: there is no such file here"},
      {kAttendanceFile, std::string(1000, '-'),
       "Cannot read attend.dat: the file is damaged (1000 bytes where a "
       "whole one has 29280)"},
      {kGradeIndexFile, std::string(40 * 38 + 1, ' '), "Cannot read grades.idx: the file is damaged"},
      {kGradeItemFile, "", "Cannot read grades.dat: there is no such file here"},
      {kResetMarker, "roster.dat.reset -> roster.dat\n", "Cannot export this folder: a database reset was interrupted"},
  };
  // Each round starts from whole files and spoils one thing, so the message can only come from
  // that. In the last case all data files are whole and the marker alone must stop the export.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    writeDataFiles();
    if (c.bytes.empty())
      std::remove(c.file);
    else
      folder.write(c.file, c.bytes);
    // Taken after the damage, so the comparison below shows that the export neither repairs nor
    // recreates a file.
    std::map<std::string, std::string> before;
    for (const DataFile& file : dataFiles()) before[file.name] = folder.read(file.name);

    std::string said;
    EXPECT_EQ(exportClassRecords(realFileSystem(), "out", said), 1);
    // rfind with position 0 tests for a prefix, so a case may give just the beginning of a longer
    // message.
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_NE(said.find("Nothing was exported."), std::string::npos) << said;
    // The target folder must not exist either, so the data files have to be checked before the
    // first folder is made.
    EXPECT_FALSE(folder.exists("out"));
    for (const DataFile& file : dataFiles()) EXPECT_EQ(folder.read(file.name), before[file.name]) << file.name;
    // writeDataFiles() does not touch the marker; left in place, it would make every later round
    // fail for the wrong reason.
    std::remove(kResetMarker);
  }
}

TEST_F(ExportTest, AFolderThatIsAFileIsRefused) {
  folder.write("out", "not a folder");
  std::string said;
  EXPECT_EQ(exportTo("out", &said), 1);
  EXPECT_EQ(said, "Cannot create folder out: Not a directory. Nothing was exported.");
}

TEST_F(ExportTest, AFolderThatCannotBeMadeIsTold) {
  writeDataFiles();
  test::FaultyFileSystem fs;
  // The first changing call is the mkdir of the outer folder, as parents are made one by one from
  // the outside in. The message names that folder and not the whole target.
  fs.failAt(1, EACCES);
  std::string said;
  EXPECT_EQ(exportClassRecords(fs, "new/out", said), 1);
  EXPECT_EQ(fs.log().front(), "mkdir new");
  EXPECT_EQ(said, "Cannot create folder new: Permission denied. Nothing was exported.");
  EXPECT_FALSE(folder.exists("new"));
}

TEST_F(ExportTest, TheExportChangesNothingButItsOwnFiles) {
  addStudent("Adams, Amy");
  setItem(1, 1, 1, "09/10/96", "Quiz", "1", {{1, "80"}});
  writeDataFiles();
  test::FaultyFileSystem fs;
  fs.reset();
  std::string said;
  ASSERT_EQ(exportClassRecords(fs, "out", said), 0) << said;
  for (const std::string& call : fs.log()) {
    size_t space = call.find(' ');
    if (space == std::string::npos) continue;  // write and sync calls, on a descriptor opened here
    // The logged path starts right after the first space and must begin with "out"; a data file's
    // name there would mean that the export had changed it.
    EXPECT_EQ(call.find("out", space + 1), space + 1) << call;
  }
}

// The files of one export, and of a second one over it.
struct ExportBytes {
  // The defaulted comparison covers all three files, which lets the end of the crash test compare
  // a whole export at once.
  std::string roster, attendance, grades;
  bool operator==(const ExportBytes&) const = default;
};

TEST_F(ExportTest, ACrashOrFailureAtAnyChangingCallLeavesEachFileOldOrNew) {
  addStudent("Adams, Amy");
  setItem(1, 1, 1, "09/10/96", "Quiz", "1", {{1, "80"}});
  ASSERT_EQ(exportTo("out"), 0);
  auto exportedBytes = [&] {
    return ExportBytes{folder.read("out/roster.csv"), folder.read("out/attendance.csv"), folder.read("out/grades.csv")};
  };
  const ExportBytes old = exportedBytes();
  addStudent("Baker, Bo");
  setCode(1, 2, "Ab");
  ASSERT_EQ(exportTo("out"), 0);
  const ExportBytes next = exportedBytes();
  ASSERT_NE(old.roster, next.roster);
  ASSERT_NE(old.attendance, next.attendance);
  ASSERT_NE(old.grades, next.grades);

  auto putBackOld = [&] {
    folder.write("out/roster.csv", old.roster);
    folder.write("out/attendance.csv", old.attendance);
    folder.write("out/grades.csv", old.grades);
  };
  test::FaultyFileSystem fs;
  std::string said;
  putBackOld();
  fs.reset();
  ASSERT_EQ(exportClassRecords(fs, "out", said), 0);
  const int calls = fs.changingCalls();
  ASSERT_GE(calls, 3 * 4) << "each file: create, write, sync, rename";

  auto eachFileOldOrNew = [&](const std::string& when) {
    ExportBytes now = exportedBytes();
    EXPECT_TRUE(now.roster == old.roster || now.roster == next.roster) << when;
    EXPECT_TRUE(now.attendance == old.attendance || now.attendance == next.attendance) << when;
    EXPECT_TRUE(now.grades == old.grades || now.grades == next.grades) << when;
  };
  for (int call = 1; call <= calls; ++call) {
    putBackOld();
    fs.crashAt(call);
    EXPECT_THROW((void)exportClassRecords(fs, "out", said), test::SimulatedCrash) << "call " << call;
    eachFileOldOrNew("crash at call " + std::to_string(call) + " (" + fs.log().back() + ")");

    putBackOld();
    fs.failAt(call, ENOSPC);
    EXPECT_EQ(exportClassRecords(fs, "out", said), 1)
        << "call " << call << " (" << fs.log().back() << ") failed silently";
    EXPECT_NE(said.find(": No space left on device."), std::string::npos) << said;
    eachFileOldOrNew("failure at call " + std::to_string(call) + " (" + fs.log().back() + ")");
    // The files it says it wrote are new; of the rest only the one that failed may be.
    ExportBytes now = exportedBytes();
    std::string claimed = said.substr(0, std::min(said.find(" written;"), said.size()));
    claimed = claimed.substr(std::min(claimed.find(". "), claimed.size()));
    int newButUnsaid = 0;
    for (auto [path, bytes, wanted] : {std::tuple{"out/roster.csv", now.roster, next.roster},
                                       std::tuple{"out/attendance.csv", now.attendance, next.attendance},
                                       std::tuple{"out/grades.csv", now.grades, next.grades}}) {
      if (claimed.find(path) != std::string::npos)
        EXPECT_EQ(bytes, wanted) << said;
      else if (bytes == wanted)
        ++newButUnsaid;
    }
    EXPECT_LE(newButUnsaid, 1) << said;
  }
  // After a crash the next export still writes every file whole.
  putBackOld();
  fs.crashAt(2);
  EXPECT_THROW((void)exportClassRecords(fs, "out", said), test::SimulatedCrash);
  fs.reset();
  ASSERT_EQ(exportClassRecords(fs, "out", said), 0) << said;
  EXPECT_EQ(exportedBytes(), next);
}

// Names others may have left in the export folder: links to every data file
// and to another file of the user, at the names the old export wrote through
// (NAME.csv.new) and at the final names. None of their targets may change,
// and every file written is a new regular file of the user's alone.
TEST_F(ExportTest, PlantedLinksNeverReachADataFileOrAnotherFile) {
  addStudent("Adams, Amy");
  setItem(1, 1, 1, "09/10/96", "Quiz", "1", {{1, "80"}});
  writeDataFiles();
  folder.write("letter.txt", "my own file\n");
  std::vector<std::string> targets = {"letter.txt"};
  for (const DataFile& file : dataFiles()) targets.push_back(file.name);
  const char* names[] = {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport, kWorkbookExport};
  for (bool atFinalName : {false, true}) {
    for (const std::string& target : targets) {
      SCOPED_TRACE(target + (atFinalName ? " at the final names" : " at NAME.new"));
      std::map<std::string, std::string> before;
      for (const std::string& t : targets) before[t] = folder.read(t);
      std::filesystem::remove_all(folder.file("out"));
      std::filesystem::create_directory(folder.file("out"));
      for (const char* name : names)
        std::filesystem::create_symlink(folder.file(target),
                                        folder.file(std::string("out/") + name + (atFinalName ? "" : ".new")));
      std::string said;
      ASSERT_EQ(exportClassRecords(realFileSystem(), "out", said), 0) << said;
      for (const std::string& t : targets) EXPECT_EQ(folder.read(t), before[t]) << t << " was changed";
      for (const char* name : names) {
        struct stat info;
        ASSERT_EQ(::lstat(folder.file(std::string("out/") + name).c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISREG(info.st_mode)) << name << " is still a link";
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
      }
      for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary is left: " << entry.path();
    }
  }
}

// A FIFO at the old temporary name and one at a final name: never opened
// (the export neither blocks nor writes into a pipe), and replaced by files.
TEST_F(ExportTest, AFifoAtAnyNameIsNeverWrittenInto) {
  addStudent("Adams, Amy");
  writeDataFiles();
  std::filesystem::create_directory(folder.file("out"));
  ASSERT_EQ(::mkfifo(folder.file("out/roster.csv.new").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(folder.file("out/grades.csv").c_str(), 0600), 0);
  // Readers keep the pipes open, so an export that opened them would not
  // block but write into them.
  int reader = ::open(folder.file("out/roster.csv.new").c_str(), O_RDONLY | O_NONBLOCK);
  int gradesReader = ::open(folder.file("out/grades.csv").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(gradesReader, 0);
  std::string said;
  EXPECT_EQ(exportClassRecords(realFileSystem(), "out", said), 0) << said;
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the export wrote into the FIFO at roster.csv.new";
  EXPECT_LE(::read(gradesReader, &byte, 1), 0) << "the export wrote into the FIFO at grades.csv";
  ::close(reader);
  ::close(gradesReader);
  struct stat info;
  ASSERT_EQ(::lstat(folder.file("out/roster.csv").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(::lstat(folder.file("out/grades.csv").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_TRUE(test::readCsv(folder.read("out/grades.csv")).ok());
}

TEST_F(ExportTest, AnOldFileReadableByOthersBecomesTheUsersAlone) {
  addStudent("Adams, Amy");
  writeDataFiles();
  std::filesystem::create_directory(folder.file("out"));
  for (const char* name : {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport, kWorkbookExport}) {
    folder.write(std::string("out/") + name, "old");
    ASSERT_EQ(::chmod(folder.file(std::string("out/") + name).c_str(), 0666), 0);
  }
  std::string said;
  ASSERT_EQ(exportClassRecords(realFileSystem(), "out", said), 0) << said;
  for (const char* name : {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport, kWorkbookExport}) {
    struct stat info;
    ASSERT_EQ(::stat(folder.file(std::string("out/") + name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
  }
}

// A real limit on the size of a file, as `ulimit -f` sets it (the command
// ignores SIGXFSZ, as this test does). The workbook library's own copy of a
// sheet is the largest file made: it meets the limit first, also where every
// file the export writes would fit, and a workbook packed from a cut copy
// must not pass for whole. Each time: status 1, the file and the sheet named,
// the old files as they were and nothing else left in the folder.
TEST_F(ExportTest, AFileSizeLimitIsToldAndLeavesTheOldFilesAndNoTemporary) {
  for (int k = 1; k <= kRosterSlots; ++k) {
    addStudent("Pupil, No " + std::to_string(k));
    for (int day = 1; day <= kAttendanceDays; ++day) setCode(day, k, day % 7 ? "Pr" : "Ab");
  }
  ASSERT_EQ(exportTo("out"), 0);
  const char* names[] = {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport, kWorkbookExport};
  std::map<std::string, std::string> before;
  for (const char* name : names) before[name] = folder.read(std::string("out/") + name);
  setCode(1, 1, "Ta");  // so that a new export would differ
  writeDataFiles();

  struct Case {
    rlim_t limit;
    const char* said;
  };
  const Case cases[] = {
      {10000, "Cannot write out/tallywick.xlsx: File too large (its sheet Roster came out cut short)."},
      {200000, "Cannot write out/tallywick.xlsx: File too large (its sheet Attendance came out cut short)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    if (c.limit > 100000) {
      for (const char* name : names) ASSERT_LT(before[name].size(), c.limit) << name << " would not fit";
    }
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit low = saved;
    low.rlim_cur = c.limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    std::string said;
    int status = exportClassRecords(realFileSystem(), "out", said);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(said, std::string(c.said) + " Nothing was exported.");
    for (const char* name : names) EXPECT_EQ(folder.read(std::string("out/") + name), before[name]) << name;
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out"))) {
      EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary is left: " << entry.path();
      ++entries;
    }
    EXPECT_EQ(entries, std::size(names));
  }
}

// What a sheet would run or garble: formulas behind an apostrophe (but the
// day code "--"), every text quoted, control bytes as blanks and bytes that
// are not UTF-8 as U+FFFD (UTF-8 as written), each noted; grades as the
// reports count them, each one that is not a plain number listed.
TEST_F(ExportTest, EveryCellAsASheetShouldReadItAndEveryChangeNoted) {
  addStudent("=HYPERLINK(\"http://x\"), Eve");  // slot 1
  addStudent("Bell, Jos\xC3\xA9");              // slot 2: UTF-8 passes
  addStudent("Cole, C\x1B[31my\x07");           // slot 3: ESC and BEL
  students[0].telephone = fitToWidth("=1+1", rosterField::Telephone);
  students[0].streetAddress = fitToWidth("@SUM(A1)", rosterField::StreetAddress);
  students[1].cityState = fitToWidth("+Town", rosterField::CityState);
  students[1].contactName = fitToWidth("-Pat", rosterField::ContactName);
  students[2].zipCode = fitToWidth("0213\xE9", rosterField::ZipCode);  // a Latin-1 byte
  students[2].telephone = std::string("555\r\n0100") + std::string(4, ' ');
  setCode(1, 1, "=1");
  setCode(2, 1, "-x");
  setCode(3, 3, "\r\n");
  setItem(1, 1, 1, "09/10/96", "=cmd", "1", {{1, "A+"}, {2, "1e2"}, {3, " 88"}});
  setItem(1, 1, 2, "09/11/96", "", "2", {{1, "."}, {2, std::string("\0\0", 2) + "7"}, {3, "92.5"}});
  setItem(1, 1, 3, "09/12/96", "", "1", {{1, "-5"}, {2, ""}, {3, "100"}});
  writeDataFiles();
  std::string said;
  std::vector<std::string> notes;
  ASSERT_EQ(exportClassRecords(realFileSystem(), "out", said, &notes), 0) << said;

  std::string roster = folder.read("out/roster.csv");
  EXPECT_NE(roster.find("\r\n1,\"'=HYPERLINK(\"\"http://x\"\"), Eve\",\"'=HYPERLINK(\"\"http://x\"\")\",\"Eve\","),
            std::string::npos)
      << roster;
  CsvTable table = test::readCsv(roster);
  ASSERT_TRUE(table.ok()) << table.error;
  EXPECT_EQ(table.at(1, "Telephone"), "'=1+1");
  EXPECT_EQ(table.at(1, "Street address"), "'@SUM(A1)");
  EXPECT_EQ(table.at(2, "Name"), "Bell, Jos\xC3\xA9");
  EXPECT_EQ(table.at(2, "City/State"), "'+Town");
  EXPECT_EQ(table.at(2, "Contact name"), "'-Pat");
  EXPECT_EQ(table.at(3, "Name"), "Cole, C [31my");
  EXPECT_EQ(table.at(3, "Zip code"), "0213\xEF\xBF\xBD");
  EXPECT_EQ(table.at(3, "Telephone"), "555  0100");

  CsvTable attendance = exported(kAttendanceExport);
  ASSERT_TRUE(attendance.ok()) << attendance.error;
  EXPECT_EQ(attendance.rows[1][2], "'=1");
  EXPECT_EQ(attendance.rows[1][3], "'-x");
  EXPECT_EQ(attendance.rows[1][4], "--") << "the day code as stored";
  EXPECT_EQ(attendance.rows[3][4], "") << "CR LF as two blanks, trailing blanks dropped";

  CsvTable grades = exported(kGradesExport);
  ASSERT_TRUE(grades.ok()) << grades.error;
  ASSERT_EQ(grades.rows[0].size(), 2u + 3u + 2u);
  EXPECT_EQ(grades.rows[0][2], "Category One | Homework | 09/10/96 | =cmd | weight 1")
      << "a formula-like part inside a text is no formula";
  EXPECT_EQ(std::vector<std::string>(grades.rows[1].begin(), grades.rows[1].begin() + 5),
            (std::vector<std::string>{"1", "'=HYPERLINK(\"http://x\"), Eve", "0.00", "0.00", "-5.00"}));
  EXPECT_EQ(std::vector<std::string>(grades.rows[2].begin() + 2, grades.rows[2].begin() + 5),
            (std::vector<std::string>{"1.00", "0.00", "0.00"}))
      << "1e2 counts 1; NULs then 7 count 0; five blanks are a cleared grade of 0";
  EXPECT_EQ(std::vector<std::string>(grades.rows[3].begin() + 2, grades.rows[3].begin() + 5),
            (std::vector<std::string>{"88.00", "92.50", "100.00"}));
  // Numbers unquoted, so a sheet takes them as numbers.
  EXPECT_NE(folder.read("out/grades.csv").find(",0.00,0.00,-5.00,"), std::string::npos);

  std::string all;
  for (const std::string& note : notes) all += note + "\n";
  for (const char* expected : {
           "grades.csv, slot 1 (=HYPERLINK(\"http://x\"), Eve), Category One | Homework | 09/10/96 | =cmd | weight 1: "
           "the grade \"A+\" is not a plain number; exported as 0.00, the value the reports count\n",
           "grades.csv, slot 2 (Bell, Jos\xC3\xA9), Category One | Homework | 09/10/96 | =cmd | weight 1: the grade "
           "\"1e2\" is not a plain number; exported as 1.00",
           "slot 3 (Cole, C [31my), Category One | Homework | 09/10/96 | =cmd | weight 1: the grade \" 88\"",
           "slot 1 (=HYPERLINK(\"http://x\"), Eve), Category One | Homework | 09/11/96 |  | weight 2: the grade \".\"",
           "slot 2 (Bell, Jos\xC3\xA9), Category One | Homework | 09/11/96 |  | weight 2: the grade \"\\x00\\x007\"",
           "roster.csv, slot 3, Name: \"Cole, C\\x1B[31my\\x07\" exported as \"Cole, C [31my\" (2 control characters "
           "as blanks)\n",
           "roster.csv, slot 3 (Cole, C [31my), Zip code: \"0213\\xE9\" exported as \"0213\xEF\xBF\xBD\" (1 byte that "
           "is "
           "not UTF-8 as U+FFFD)\n",
           "roster.csv, slot 3 (Cole, C [31my), Telephone: \"555\\x0D\\x0A0100\" exported as \"555  0100\"",
           "attendance.csv, slot 3 (Cole, C [31my), 09/03/96: \"\\x0D\\x0A\" exported as \"\" (2 control characters "
           "as blanks)\n",
       })
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nnot in:\n" << all;
  EXPECT_EQ(all.find("92.5"), std::string::npos) << "plain numbers are not listed";
  EXPECT_EQ(all.find("-5"), std::string::npos) << all;
  EXPECT_EQ(all.find("Bell, Jos\xC3\xA9): \""), std::string::npos) << "valid UTF-8 is no change";
  EXPECT_EQ(all.find('\x1B'), std::string::npos) << "no raw control byte reaches standard error";
}

TEST_F(ExportTest, ItemsHaveTheirDetailsAsNumbersInARowEachForTheGradeColumns) {
  addStudent("Adams, Amy");
  nameCategory(1, "Reading");
  setItem(1, 3, 2, "09/22/96", "Test \"A\"", "3", {{1, "90"}});
  setItem(2, 1, 144, "10/01/96", "Last", "2", {{1, "70"}});
  ASSERT_EQ(exportTo("out"), 0);
  CsvTable items = exported(kItemsExport);
  ASSERT_TRUE(items.ok()) << items.error;
  EXPECT_EQ(items.rows, (std::vector<std::vector<std::string>>{
                            {"Column", "Heading", "Category", "Subcategory", "Item", "Date", "Comment", "Weight"},
                            {"3", "Reading | Tests | 09/22/96 | Test \"A\" | weight 3", "Reading", "Tests", "2",
                             "09/22/96", "Test \"A\"", "3"},
                            {"4", "Category Two | Homework | 10/01/96 | Last | weight 2", "Category Two", "Homework",
                             "144", "10/01/96", "Last", "2"},
                        }));
  CsvTable grades = exported(kGradesExport);
  EXPECT_EQ(grades.rows[0][2], items.rows[1][1]) << "column 3 of grades.csv";
  EXPECT_EQ(grades.rows[0][3], items.rows[2][1]);
  EXPECT_NE(folder.read("out/items.csv").find("\r\n3,\"Reading | Tests"), std::string::npos);
}

// A data file of the right size whose records cannot be what the programs
// wrote: the file and the record are named, and nothing is exported.
TEST_F(ExportTest, DamagedRecordsOfTheRightSizeAreNamedAndNothingIsExported) {
  addStudent("Adams, Amy");
  struct Case {
    const char* file;
    size_t at;  // byte offset of the damage
    std::string bytes;
    const char* said;
  };
  const size_t item17 = 16 * kGradeItemRecordLength;
  const Case cases[] = {
      {kGradeItemFile, item17, "\x01\x02garbage",
       "Cannot read grades.dat: record 17 is damaged (its date \"\\x01\\x02garbag\" is neither MM/DD/YY nor the "
       "undated mark XX/XX/XX)"},
      {kGradeItemFile, item17, "13/01/96", "Cannot read grades.dat: record 17 is damaged (its date \"13/01/96\""},
      {kGradeItemFile, item17 + 268, "0  ",
       "Cannot read grades.dat: record 17 is damaged (its weight \"0  \" is not one digit from 1 to 9)"},
      {kGradeItemFile, 5999 * kGradeItemRecordLength - 271 * 6 + 268, "x  ", "Cannot read grades.dat: record 5994"},
      {kGradeIndexFile, 7 * kGradeIndexRecordLength + 30, " 5900   ",
       "Cannot read grades.idx: record 8 is damaged (its items would begin at record 5900, outside the 6000 records "
       "of grades.dat)"},
      {kGradeIndexFile, 30, "\xff\xfe     ", "Cannot read grades.idx: record 1 is damaged"},
      {kAttendanceFile, 0, "08/31/96", "Cannot read attend.dat: record 1 is damaged (its date \"08/31/96\" is not"},
      {kAttendanceFile, 181 * kAttendanceRecordLength, "03/01/97",
       "Cannot read attend.dat: record 182 is damaged (its date \"03/01/97\" where 02/29/97 belongs)"},
      {kAttendanceFile, 365 * kAttendanceRecordLength, "08/31/98", "Cannot read attend.dat: record 366"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    writeDataFiles();
    std::string bytes = folder.read(c.file);
    bytes.replace(c.at, c.bytes.size(), c.bytes);
    folder.write(c.file, bytes);
    std::string said;
    EXPECT_EQ(exportClassRecords(realFileSystem(), "out", said), 1);
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_NE(said.find("Nothing was exported."), std::string::npos) << said;
    EXPECT_FALSE(folder.exists("out"));
  }
  // Random bytes of the right size, as the first fault report had them.
  writeDataFiles();
  std::string noise(static_cast<size_t>(kGradeItemRecords) * kGradeItemRecordLength, ' ');
  unsigned state = 17;
  for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
  folder.write(kGradeItemFile, noise);
  std::string said;
  EXPECT_EQ(exportClassRecords(realFileSystem(), "out", said), 1);
  EXPECT_EQ(said.rfind("Cannot read grades.dat: record 1 is damaged", 0), 0u) << said;
  EXPECT_FALSE(folder.exists("out"));
}

// A text as a sheet shows it: the apostrophe before a formula-like text is
// the sheets' own mark for "this cell is text" and not shown.
std::string asSheetShowsIt(std::string text) {
  if (text.size() > 1 && text[0] == '\'' && std::string("=+-@\t\r").find(text[1]) != std::string::npos)
    text.erase(0, 1);
  return text;
}

// Each CSV file opened in a sheet, Gnumeric's import guessing the separator
// and the quoting from the file (it once took "-" for the separator, between
// quoted names with commas and bare "--" codes): every row has the file's
// columns, and the names and codes land in their cells.
TEST_F(ExportTest, EachCsvFileOpensInASheetWithItsColumns) {
  addStudent("O'Neil, \"Bo\", Jr");
  addStudent("=HYPERLINK(\"http://x\"), Eve");
  addStudent("Adams, Amy");
  setCode(1, 1, "Pr");
  setCode(3, 2, "Ab");
  setCode(4, 3, "-x");
  nameCategory(1, "Reading");
  setItem(1, 3, 1, "09/15/96", "Chapter 1, quiz", "3", {{1, "92.5"}, {2, "A+"}});
  ASSERT_EQ(exportTo("out"), 0);

  test::TempFolder scratch;
  for (const char* name : {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport}) {
    SCOPED_TRACE(name);
    CsvTable file = exported(name);
    ASSERT_TRUE(file.ok()) << file.error;
    std::string error;
    CsvTable sheet = test::openCsvAsSheet(folder.file(std::string("out/") + name), scratch.path(), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(sheet.rows.size(), file.rows.size());
    EXPECT_EQ(sheet.rows[0][0], file.rows[0][0]);
    for (size_t r = 0; r < file.rows.size(); ++r) {
      ASSERT_EQ(sheet.rows[r].size(), file.rows[r].size()) << "row " << r + 1;
      EXPECT_EQ(sheet.rows[r][1], asSheetShowsIt(file.rows[r][1])) << "row " << r + 1;
    }
    if (std::string(name) != kAttendanceExport) continue;
    for (size_t r = 1; r < file.rows.size(); ++r)
      for (size_t c = 2; c < 2 + kAttendanceDays; ++c)
        EXPECT_EQ(sheet.rows[r][c], asSheetShowsIt(file.rows[r][c])) << "row " << r + 1 << ", column " << c + 1;
  }
}

// The workbook as Gnumeric lays it out: on every sheet the header row frozen
// (and the slot and name beside it where a sheet has them) and bold, the
// other rows not, and each column at least as wide as its longest text at
// 7 pixels (5.25 points) a character, the width of a digit in the sheet's
// font, which is the sheets' unit of column width.
TEST_F(ExportTest, TheWorkbookKeepsItsHeaderInViewAndBoldAndItsColumnsAsWideAsTheirTexts) {
  addStudent("Featherstonehaugh-Wolfe, Maximiliana Jo");
  addStudent("Li, Bo");
  students[0].streetAddress = fitToWidth("1234 Old Mill Pond Road, Apartment 56", rosterField::StreetAddress);
  setCode(1, 2, "Pr");
  nameCategory(1, "Reading");
  setItem(1, 3, 1, "09/15/96", "Chapter 1 and 2, the long quiz on verbs", "3", {{1, "92.5"}, {2, "100"}});
  ASSERT_EQ(exportTo("out"), 0);

  test::TempFolder scratch;
  std::string error;
  std::vector<test::SheetLayout> layout =
      test::readWorkbookLayout(folder.file("out/tallywick.xlsx"), scratch.path(), error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(layout.size(), 4u);
  const char* files[] = {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport};
  const char* sheets[] = {"Roster", "Attendance", "Grades", "Items"};
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(sheets[k]);
    const test::SheetLayout& sheet = layout[k];
    EXPECT_EQ(sheet.name, sheets[k]);
    EXPECT_EQ(sheet.frozenRows, 1);
    EXPECT_EQ(sheet.frozenColumns, k < 3 ? 2 : 0);
    CsvTable file = exported(files[k]);
    ASSERT_TRUE(file.ok()) << file.error;
    for (size_t c = 0; c < file.rows[0].size(); ++c) {
      int column = static_cast<int>(c);
      EXPECT_TRUE(sheet.bold(0, column)) << "header, column " << c + 1;
      for (size_t r = 1; r < file.rows.size(); ++r)
        EXPECT_FALSE(sheet.bold(static_cast<int>(r), column)) << "row " << r + 1;
      size_t longest = 0;
      for (const std::vector<std::string>& row : file.rows) {
        std::string text = asSheetShowsIt(row[c]);
        longest = std::max<size_t>(longest, static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
                                     return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
                                   })));
      }
      EXPECT_GE(sheet.width(column), 5.25 * static_cast<double>(longest)) << "column " << c + 1;
    }
  }
}

// The workbook read back by Gnumeric: every sheet as it shows equals its CSV
// file cell by cell (the apostrophe before a formula-like text aside, which
// the workbook needs not: its texts are string cells); as it holds, the
// cells have their types: numbers, real dates, texts kept as typed.
TEST_F(ExportTest, TheWorkbookReadBackByASpreadsheetAgreesWithTheCsvFilesCellByCell) {
  addStudent("O'Neil, \"Bo\", Jr");             // slot 1: a quote and commas
  addStudent("=HYPERLINK(\"http://x\"), Eve");  // slot 2: a formula-like name
  addStudent("Adams, Amy");                     // slot 3
  students[2].zipCode = fitToWidth("02134", rosterField::ZipCode);
  students[2].telephone = fitToWidth("=1+1", rosterField::Telephone);
  students[0].birthDate = fitToWidth("13/45/99", rosterField::BirthDate);
  setCode(1, 1, "Pr");
  setCode(2, 2, "Ab");
  setCode(182, 3, "Ta");
  nameCategory(1, "Reading");
  setItem(1, 3, 1, "09/15/96", "Chapter 1, quiz", "3", {{1, "92.5"}, {2, "80"}, {3, "A+"}});
  ASSERT_EQ(exportTo("out"), 0);

  test::TempFolder scratch;
  test::WorkbookSheets shown = test::readWorkbook(folder.file("out/tallywick.xlsx"), scratch.path(), true);
  ASSERT_EQ(shown.error, "");
  test::WorkbookSheets held = test::readWorkbook(folder.file("out/tallywick.xlsx"), scratch.path(), false);
  ASSERT_EQ(held.error, "");
  const char* files[] = {kRosterExport, kAttendanceExport, kGradesExport, kItemsExport};
  ASSERT_EQ(shown.sheets.size(), 4u);
  for (size_t sheet = 0; sheet < 4; ++sheet) {
    SCOPED_TRACE(files[sheet]);
    CsvTable csv = test::readCsv(folder.read(std::string("out/") + files[sheet]));
    ASSERT_TRUE(csv.ok()) << csv.error;
    const CsvTable& book = shown.sheets[sheet];
    ASSERT_EQ(book.rows.size(), csv.rows.size());
    for (size_t r = 0; r < csv.rows.size(); ++r)
      for (size_t c = 0; c < csv.rows[r].size(); ++c) {
        std::string expected = asSheetShowsIt(csv.rows[r][c]);
        std::string got = c < book.rows[r].size() ? book.rows[r][c] : std::string();
        EXPECT_EQ(got, expected) << "row " << r + 1 << ", column " << c + 1;
      }
  }
  // As the cells hold: the slot and the grades are numbers (92.5, not
  // "92.50"), the dates real dates (day numbers), the 29 February of 1997 a text, a date
  // of birth that is no date a text, the zip with its leading zero and the
  // formula-like texts as typed, never run.
  const CsvTable& roster = held.sheets[0];
  EXPECT_EQ(roster.at(1, "Name"), "=HYPERLINK(\"http://x\"), Eve");
  EXPECT_EQ(roster.at(2, "Zip code"), "02134");
  EXPECT_EQ(roster.at(2, "Telephone"), "=1+1");
  EXPECT_EQ(roster.at(2, "Date of birth"), "41000") << "04/01/12 as a date: day 41000 of the sheet";
  EXPECT_EQ(roster.at(3, "Name"), "O'Neil, \"Bo\", Jr");
  EXPECT_EQ(roster.at(3, "Date of birth"), "13/45/99");
  const CsvTable& attendance = held.sheets[1];
  EXPECT_EQ(attendance.rows[0][2], "35309") << "09/01/96 as a date";
  EXPECT_EQ(attendance.rows[0][183], "02/29/97");
  EXPECT_EQ(attendance.rows[2][183], "Ta");
  EXPECT_EQ(attendance.rows[1][3], "Ab");
  EXPECT_EQ(attendance.rows[3][2], "Pr");
  EXPECT_EQ(attendance.rows[3][3], "--");
  EXPECT_EQ(attendance.at(3, "Present %"), "100");
  EXPECT_EQ(attendance.at(2, "Tardy %"), "100");
  EXPECT_EQ(attendance.at(2, "School days"), "1");
  const CsvTable& grades = held.sheets[2];
  EXPECT_EQ(grades.rows[3][0], "1");
  EXPECT_EQ(grades.rows[3][2], "92.5");
  EXPECT_EQ(grades.rows[1][2], "80");
  EXPECT_EQ(grades.rows[2][2], "0") << "A+ counts 0";
  EXPECT_EQ(held.sheets[3].at(1, "Date"), "35323");
  EXPECT_EQ(held.sheets[3].at(1, "Weight"), "3");
}

TEST(ExportCommand, WantsExactlyOneFolder) {
  // No folder, two folders and an empty name are each a usage error, with status 2 where a failed
  // export gives 1.
  std::vector<std::vector<std::string>> wrong = {
      {"kelo", "--export"}, {"kelo", "--export", "a", "b"}, {"kelo", "--export", ""}};
  // The words are copied because argv needs pointers to writable characters; they stay valid as
  // long as this copy lives.
  for (std::vector<std::string> words : wrong) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStderr();
    EXPECT_EQ(exportCommand(static_cast<int>(argv.size()), argv.data()), 2) << words.size();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kelo --export FOLDER"), std::string::npos);
  }
}

TEST(ExportNumbers, PlainDecimalsRoundedAsThePicturesRound) {
  struct Case {
    double value;
    int decimals;
    const char* shown;
  };
  // The values 6.25 and 0.125 are exact in binary, so they are true halves and show rounding away
  // from zero on either side. -0.04 must lose its minus sign when it rounds to 0.0, and 7 / 9 is
  // worked out in float before it is widened.
  const Case cases[] = {
      {87.5, 2, "87.50"}, {6.25, 1, "6.3"},  {-6.25, 1, "-6.3"},         {0.125, 2, "0.13"},
      {-0.04, 1, "0.0"},  {100, 1, "100.0"}, {12345.678, 2, "12345.68"}, {7.0f / 9.0f * 100.0f, 1, "77.8"},
  };
  for (const Case& c : cases) EXPECT_EQ(plainDecimal(c.value, c.decimals), c.shown) << c.value;
  EXPECT_EQ(formatPicture(6.25, "###.#"), "  6.3") << "the same rounding as the screens";
}

}  // namespace
}  // namespace tw
