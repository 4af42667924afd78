// kelo --report as a teacher runs it from the shell, and its manual page: the
// reports refused while kelo runs in the folder, then written as private PDF
// files that poppler reads; wrong usage; the manual page rendered by man and
// in step with what --help and --version say.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/e2e/command_run.h"
#include "tests/e2e/data_files.h"
#include "tests/e2e/tmux_session.h"

namespace tw::e2e {
namespace {

std::string kelo() { return shellQuoted(binFolder() + "/kelo"); }

// "attend.dat" as a reset for the school year that starts in 2026 leaves it,
// with the first student's codes from 1 September on.
std::string attendanceFile(const std::string& firstStudentCodes) {
  // February has 29 records here although 2027 has 28 days, so the file holds 366 records of 80
  // bytes each: 8 for the date and 72 for the codes.
  const int lengths[] = {30, 31, 30, 31, 31, 29, 31, 30, 31, 30, 31, 31};
  const int months[] = {9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8};
  std::string bytes;
  // Counts days from 0 across the months, since the codes run on without regard to month ends.
  size_t day = 0;
  for (int m = 0; m < 12; ++m)
    for (int d = 1; d <= lengths[m]; ++d, ++day) {
      char date[32];
      // September to December take the year 26 and January to August 27, so the first record is
      // dated 09/01/26.
      std::snprintf(date, sizeof date, "%02d/%02d/%02d", months[m], d, months[m] >= 9 ? 26 : 27);
      std::string slots(72, '-');
      // The first student owns the first two characters of a day's 72. With the 20 characters
      // "PrPrPrPrPrPrPrTaAbCf", day 7 (8 September) takes characters 14 and 15, "Ta"; day 10 would
      // need character 21, so from there on the dashes stay.
      if (2 * day + 1 < firstStudentCodes.size()) slots.replace(0, 2, firstStudentCodes.substr(2 * day, 2));
      bytes += date + slots;
    }
  return bytes;
}

TEST(ReportEndToEnd, RefusedWhileKeloRunsThenPrivatePdfsThatPopplerReads) {
  DataFolder data;
  data.write("roster.dat", rosterFile({"Zorn, Ada", "Adams, Amy"}));
  data.write("attend.dat", attendanceFile("PrPrPrPrPrPrPrTaAbCf"));
  data.write("grades.idx", gradeIndexFile());
  data.write("grades.dat", gradeItemFile());
  data.write("setup.kel", setupFileHolding("secret"));
  // The five files joined into one string, compared with the same string taken after the first
  // report: neither the session, the refusal nor the report may change a byte.
  std::string before;
  for (const char* name : {"roster.dat", "attend.dat", "grades.idx", "grades.dat", "setup.kel"})
    before += data.read(name);

  {
    // The session stays at the splash screen while the report is tried from a second process in
    // the same folder.
    TmuxSession session(data.path(), "kelo");
    ASSERT_TRUE(session.waitForText("Press any key to begin")) << session.screen();
    CommandRun refused = runIn(data, kelo() + " --report out");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "Tallywick is already running in this folder.\n");
    EXPECT_FALSE(data.exists("out"));
    // A wrong password ends kelo.
    session.text("x");
    ASSERT_TRUE(session.waitForText("password")) << session.screen();
    session.text("wrong");
    session.key("Enter");
    ASSERT_TRUE(session.waitForText("Hit any key to exit.")) << session.screen();
    session.text("x");
    // An optional is tested here, so any exit status will do, but kelo must have ended: while it
    // runs, the next report would be refused like the one above.
    ASSERT_TRUE(session.waitForExit()) << session.screen();
  }

  CommandRun run = runIn(data, "LC_ALL=C " + kelo() + " --report out");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Wrote 2 student reports and class.pdf (A4) to out/.\n");
  EXPECT_EQ(run.err, "");
  // The numbers in the file names follow the roster's order, not the alphabet.
  for (const char* name : {"out/01-Zorn-Ada.pdf", "out/02-Adams-Amy.pdf", "out/class.pdf"}) {
    struct stat info;
    ASSERT_EQ(::lstat(data.file(name).c_str(), &info), 0) << name;
    // Compares the whole mode, special bits included. As lstat does not follow links, a symbolic
    // link in the PDF's place would be judged by its own mode.
    EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
    CommandRun pdf = runIn(data, "pdfinfo " + std::string(name));
    EXPECT_EQ(pdf.status, 0) << pdf.err;
    // A4 is 210 x 297 mm, which at 72 points to the inch gives 595.276 x 841.89.
    EXPECT_NE(pdf.out.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << pdf.out;
  }
  CommandRun text = runIn(data, "pdftotext -layout out/01-Zorn-Ada.pdf -");
  // The first student has ten coded days, seven of them "Pr". 7 of 9 is 77.8 % (7 of 10 would be
  // 70.0 %), so one of the ten stays out of the base.
  EXPECT_TRUE(std::regex_search(text.out, std::regex("Days present +7 +77\\.8 %"))) << text.out;
  std::string after;
  for (const char* name : {"roster.dat", "attend.dat", "grades.idx", "grades.dat", "setup.kel"})
    after += data.read(name);
  EXPECT_TRUE(after == before) << "the data files are as they were";

  // LC_ALL overrides LC_PAPER, so it has to be unset for the paper locale to decide. The
  // lower-case "amy" must still find "Adams, Amy".
  CommandRun letter = runIn(data, "env -u LC_ALL LC_PAPER=en_US.UTF-8 " + kelo() + " --report letter --student amy");
  EXPECT_EQ(letter.status, 0) << letter.err;
  EXPECT_EQ(letter.out, "Wrote the report of Adams, Amy (US Letter) to letter/.\n");
  CommandRun none = runIn(data, kelo() + " --report none --student Nobody");
  EXPECT_EQ(none.status, 1);
  // This list is alphabetical, unlike the roster, where Zorn comes first.
  EXPECT_EQ(none.err, "No student matches 'Nobody'. The students are:\n  Adams, Amy\n  Zorn, Ada\n");
}

TEST(ReportEndToEnd, WrongUsageEndsWithStatusTwo) {
  DataFolder data;
  // In turn: no folder, a paper size that is refused, an option without its value, and one
  // argument too many. The data files are absent here too, so status 2 shows that usage is judged
  // before they are read; the correct command below gets as far as reading and ends with 1.
  for (const char* arguments : {"--report", "--report out --paper a3", "--report out --student", "--report out x"}) {
    CommandRun run = runIn(data, kelo() + " " + arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("Try 'kelo --help'."), std::string::npos) << arguments << ": " << run.err;
    EXPECT_FALSE(data.exists("out"));
  }
  CommandRun missing = runIn(data, kelo() + " --report out");
  EXPECT_EQ(missing.status, 1);
  // Searching backwards from position 0 can match at the start alone, which makes this a prefix
  // check; the system's reason after the colon is left open.
  EXPECT_EQ(missing.err.rfind("Cannot read roster.dat: ", 0), 0u) << missing.err;
}

// The PDFs and the workbook are made by a module kelo loads for those commands
// alone, from beside itself or from ../lib/tallywick/. Without one that loads,
// both commands name what they tried and why, and write nothing.
TEST(ReportEndToEnd, WithoutItsDocumentModuleKeloSaysWhyAndWritesNothing) {
  DataFolder data;
  data.write("roster.dat", rosterFile({"Zorn, Ada"}));
  data.write("attend.dat", attendanceFile(""));
  data.write("grades.idx", gradeIndexFile());
  data.write("grades.dat", gradeItemFile());
  DataFolder install;
  namespace fs = std::filesystem;
  fs::create_directories(install.file("bin"));
  fs::create_directories(install.file("lib/tallywick"));
  // Just the program is copied, so at first neither place kelo looks in holds the module.
  fs::copy_file(binFolder() + "/kelo", install.file("bin/kelo"));
  const std::string lonely = shellQuoted(install.file("bin/kelo"));
  const std::string beside = install.file("bin/libkelo_documents.so");
  const std::string installed = install.file("lib/tallywick/libkelo_documents.so");

  struct Case {
    const char* module;  // what stands beside kelo: nothing, or a file that is no library
    // The loader's own words: a missing file cannot be opened, and the 13 bytes of "not a library"
    // are less than an ELF header.
    const char* why;
  } cases[] = {{nullptr, "cannot open shared object file"}, {"not a library", "file too short"}};
  // The case without a file must come first, because the second one leaves its file beside kelo
  // until after the loop.
  for (const Case& c : cases) {
    if (c.module) install.write("bin/libkelo_documents.so", c.module);
    for (const char* command : {"--report", "--export"}) {
      CommandRun run = runIn(data, lonely + " " + command + " out");
      std::string what = std::string(command) + (c.module ? " beside a file that is no library" : " alone");
      EXPECT_EQ(run.status, 1) << what;
      EXPECT_EQ(run.out, "") << what;
      // The place beside kelo is named first and the installed one after it, each with its own
      // reason.
      EXPECT_EQ(run.err.rfind("Cannot load libkelo_documents.so (the module that makes the PDFs and the workbook): " +
                                  beside + ": ",
                              0),
                0u)
          << what << ": " << run.err;
      EXPECT_NE(run.err.find(c.why), std::string::npos) << what << ": " << run.err;
      EXPECT_NE(run.err.find(installed + ": cannot open shared object file"), std::string::npos) << run.err;
      std::string nothing =
          std::string(command) == "--report" ? ". No report was made.\n" : ". Nothing was exported.\n";
      EXPECT_TRUE(run.err.ends_with(nothing)) << run.err;
      EXPECT_FALSE(data.exists("out")) << what;
    }
  }
  // Where it is installed, it is found.
  fs::remove(beside);
  // The file beside kelo is gone by now, so a report that succeeds must have taken the module from
  // here.
  fs::copy_file(binFolder() + "/libkelo_documents.so", installed);
  CommandRun run = runIn(data, "LC_ALL=C " + lonely + " --report out");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Wrote 1 student report and class.pdf (A4) to out/.\n");
}

// Every option --help names is in the manual page, and the page names no
// option --help does not; the page's version is the program's.
TEST(ManualPage, ManShowsItInStepWithHelpAndVersion) {
  DataFolder data;
  const std::string page = std::string(TALLYWICK_SOURCE_DIR) + "/man/kelo.1";
  if (runIn(data, "command -v groff").status != 0) GTEST_SKIP() << "groff is not installed";
  // -ww turns on all warnings and -z suppresses the formatted page, so anything on the error
  // output is a complaint about the page.
  CommandRun warnings = runIn(data, "groff -man -Tutf8 -ww -z " + shellQuoted(page));
  EXPECT_EQ(warnings.status, 0);
  EXPECT_EQ(warnings.err, "");
  // Status 77 stands for "no man here" and keeps that apart from a failure of man itself; groff
  // then renders the page, and col -b removes the overstriking.
  CommandRun man = runIn(data, "command -v man >/dev/null || exit 77; MANWIDTH=80 man -l " + shellQuoted(page));
  if (man.status == 77) man = runIn(data, "groff -man -Tutf8 " + shellQuoted(page) + " | col -b");
  ASSERT_EQ(man.status, 0) << man.err;
  for (const char* heading : {"NAME", "SYNOPSIS", "OPTIONS", "KEYS", "FILES", "EXIT STATUS"})
    EXPECT_TRUE(std::regex_search(man.out, std::regex(std::string("\n") + heading + "\n"))) << heading;

  // Collects the long options a text names. A set, so an option counts once however often it is
  // mentioned, and order does not matter when the two texts are compared.
  auto options = [](const std::string& text) {
    std::set<std::string> found;
    std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
      found.insert(it->str());
    return found;
  };
  CommandRun help = runIn(data, kelo() + " --help");
  ASSERT_EQ(help.status, 0);
  std::set<std::string> helped = options(help.out);
  // Added by hand, so the comparison holds whether or not the help text lists these two itself.
  helped.insert({"--help", "--version"});
  EXPECT_EQ(options(man.out), helped) << man.out;
  for (const char* file : {"roster.dat", "attend.dat", "grades.idx", "grades.dat", "setup.kel", "kelo.sta"})
    EXPECT_NE(man.out.find(file), std::string::npos) << file;

  CommandRun version = runIn(data, kelo() + " --version");
  std::smatch number;
  // The match refers into version.out, which therefore has to outlive number.
  ASSERT_TRUE(std::regex_search(version.out, number, std::regex("[0-9]+\\.[0-9]+(\\.[0-9]+)?"))) << version.out;
  EXPECT_NE(man.out.find("Tallywick " + number.str()), std::string::npos) << "the page's footer names the version";
}

}  // namespace
}  // namespace tw::e2e
