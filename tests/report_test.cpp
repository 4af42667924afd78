// kelo --report: the PDFs read back with poppler's tools (pdfinfo for the
// paper and the pages, pdftotext for what they say, pdftoppm for whether
// every page renders), against the year summary's and the grade reports'
// worked examples; names as written and as file names; the paper; the
// refusals; nothing written through a link; a failure at any changing call.
#include "main/report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
// GCC 12 with the sanitizers warns of std::function members inside <regex>
// that may be used uninitialized; they are not.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>

#include "tests/class_folder_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace tw {
namespace {

// Whether the text holds a match of the pattern (an ECMAScript regular
// expression), the text shown when it does not and should, or does and should not.
testing::AssertionResult holds(const std::string& text, const std::string& pattern) {
  // A dot in this grammar stops at the end of a line, so a pattern crosses lines only where it
  // spells out \n. The tests write " +" between columns because the number of blanks depends on
  // the layout.
  if (std::regex_search(text, std::regex(pattern)))
    return testing::AssertionSuccess() << "/" << pattern << "/ is in:\n" << text;
  return testing::AssertionFailure() << "no /" << pattern << "/ in:\n" << text;
}
// Puts a backslash before each character that is special in a pattern; $& in the replacement is
// the matched character itself. "class.pdf" becomes "class\.pdf", and the brackets of
// "(continued)" stay text instead of forming a group.
std::string literally(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// A status of -1 means that the command could not be started or did not exit by itself.
struct ToolRun {
  int status = -1;
  std::string out;  // standard output and standard error
};
// The command goes through the shell, so callers must pass paths through quoted(). The output is
// read to its end before pclose, which then waits for the exit status.
ToolRun runTool(const std::string& command) {
  ToolRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  // pclose gives a wait status, not an exit code, so it has to be unpacked; a tool ended by a
  // signal has no exit code and keeps -1.
  int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// When pdfinfo fails, the fields keep 0 and empty strings, which match no expected page count or
// paper.
struct PdfInfo {
  int pages = 0;
  std::string size;  // "595.276 x 841.89 pts (A4)"
  std::string title;
};
PdfInfo pdfInfo(const std::string& path) {
  ToolRun run = runTool("pdfinfo " + quoted(path));
  PdfInfo info;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // Skips the colon and the blanks that pad the column: "Pages:          1" gives "1". It is
    // called only after the label has matched, so the colon is there.
    auto value = [&] { return line.substr(line.find_first_not_of(' ', line.find(':') + 1)); };
    // rfind with position 0 can match only at the start of the line, so a label inside another
    // value, such as a title, is not taken for the field.
    if (line.rfind("Pages:", 0) == 0) info.pages = std::stoi(value());
    if (line.rfind("Page size:", 0) == 0) info.size = value();
    if (line.rfind("Title:", 0) == 0) info.title = value();
  }
  return info;
}
// With -layout the columns stay side by side, which the row patterns rely on. The last "-" sends
// the text to standard output; a failed run returns the tool's complaint, which then shows in the
// failed expectation.
std::string pdfText(const std::string& path) { return runTool("pdftotext -layout " + quoted(path) + " -").out; }

// pdftoppm renders every page, each to an image of its own.
void expectEveryPageRenders(const std::string& path, int pages) {
  std::string images = path + ".images";
  std::filesystem::create_directory(images);
  // The low resolution is enough because only success, silence and the number of images are
  // checked, not how a page looks.
  ToolRun run = runTool("pdftoppm -r 24 -png " + quoted(path) + " " + quoted(images + "/page"));
  EXPECT_EQ(run.status, 0) << path << ": " << run.out;
  EXPECT_EQ(run.out, "") << path;
  // A default-constructed directory_iterator is the end, so this counts the images. A page that
  // gave no image makes the count too small even if the tool reported success.
  auto rendered = std::distance(std::filesystem::directory_iterator(images), std::filesystem::directory_iterator());
  EXPECT_EQ(rendered, pages) << path;
  std::filesystem::remove_all(images);
}

// Paper sizes in points, 72 to the inch, as pdfinfo prints them: 210 mm / 25.4 * 72 = 595.276 for
// the width of A4, and 8.5 * 72 = 612 for Letter.
const char* const kA4 = "595.276 x 841.89 pts (A4)";
const char* const kLetter = "612 x 792 pts (letter)";

// Tests build the class in memory with addStudent, setCode and setItem, and writeDataFiles puts it
// on disk, where printReports reads it. A change made in memory reaches a report only after the
// files are written again.
class ReportTest : public testing::Test, protected test::ClassFolder {
 protected:
  // The fixed date appears in the "Made" line and selects the school year: March 1997 belongs to
  // 1996–97. It also keeps the date from making two runs' PDFs differ, which the byte comparisons
  // need.
  FixedClock clock{1997, 3, 10};

  // Runs on the files as they are on disk. Tests that damage or remove a file call this one, since
  // reportTo would write the whole files back first.
  int report(ReportRequest request, std::string* said = nullptr, FileSystem& fs = realFileSystem()) {
    std::string line;
    int status = printReports(fs, request, clock, line);
    if (said) *said = line;
    return status;
  }
  int reportTo(const std::string& out, std::string* said = nullptr) {
    writeDataFiles();
    return report({out, std::nullopt, Paper::A4}, said);
  }
  std::string out(const std::string& name) const { return folder.file("out/" + name); }

  // Amy: the year summary's worked example (7 Pr, 1 Ta, 1 Ab, 1 Cf) and the
  // student report's (80 at weight 1 and 90 at weight 3 under Tests).
  void addAmy() {
    addStudent("Adams, Amy");
    // The conference day counts among the ten total days but not among the student days, so
    // percentages are out of 9: 7 / 9 = 77.8 % present, 1 / 9 = 11.1 % each for tardy and absent.
    const char* codes[] = {"Pr", "Pr", "Pr", "Pr", "Pr", "Pr", "Pr", "Ta", "Ab", "Cf"};
    // The student just added is the last in the table, so the size is that student's number.
    for (int d = 1; d <= 10; ++d) setCode(d, static_cast<int>(students.size()), codes[d - 1]);
    // Giving the category a name of its own puts it in use; one that keeps its default name stays
    // out of the summary by category.
    nameCategory(1, "Reading");
    // Subcategory 3 is Tests. Each pair at the end is a student number and a grade, with number 1
    // fixed here, so this helper must run before other students are added. The average is (80 * 1
    // + 90 * 3) / (1 + 3) = 87.5.
    setItem(1, 3, 1, "09/10/96", "Spelling quiz", "1", {{1, "80"}});
    setItem(1, 3, 2, "09/20/96", "Unit test", "3", {{1, "90"}});
  }
};

TEST_F(ReportTest, AStudentsPageHoldsTheYearSummaryAndTheAveragesAsTheScreensShowThem) {
  addAmy();
  std::string said;
  ASSERT_EQ(reportTo("out", &said), 0) << said;
  EXPECT_EQ(said, "Wrote 1 student report and class.pdf (A4) to out/.");

  const std::string pdf = out("01-Adams-Amy.pdf");
  PdfInfo info = pdfInfo(pdf);
  EXPECT_EQ(info.pages, 1);
  EXPECT_EQ(info.size, kA4);
  expectEveryPageRenders(pdf, info.pages);

  std::string text = pdfText(pdf);
  EXPECT_TRUE(holds(text, literally("school year 1996\u201397")));
  EXPECT_TRUE(holds(text, literally("Made 10 March 1997")));
  EXPECT_TRUE(holds(text, literally("Adams, Amy")));
  EXPECT_TRUE(holds(text, "Date of birth 04/01/12"));
  EXPECT_TRUE(holds(text, literally("12 Elm Street, Dayton, OH, 45402")));
  EXPECT_TRUE(holds(text, "Telephone 555-0100 +Contact Pat Adams, Amy"));
  // The year summary's lines with its figures, as its screen shows them.
  for (const char* line : {"Total days +10\\b", "Student days +9\\b", "Days present +7 +77\\.8 %",
                           "Days tardy +1 +11\\.1 %", "Days absent +1 +11\\.1 %", "Half days +0 +0\\.0 %",
                           "Suspensions +0 +0\\.0 %", "Conference days +1\\b", "Holidays +0\\b"})
    EXPECT_TRUE(holds(text, line));
  // The calendar: the months of the year and the key to its letters.
  for (const char* month : {"September 1996", "December 1996", "January 1997", "February 1997", "August 1997"})
    EXPECT_TRUE(holds(text, literally(month)));
  for (const char* legend : {"P +Present", "T +Tardy", "A +Absent", "H +Half day", "S +Suspended", "X +Holiday",
                             "C +Conference", "N +No school"})
    EXPECT_TRUE(holds(text, legend));
  // The averages as the summary by student has them, with the graded items.
  // The category's own average first, then its four subcategories'.
  EXPECT_TRUE(
      holds(text, "Reading +Homework +Projects +Tests +Miscellaneous\n +87\\.5 +2 grades +N/A +N/A +87\\.5 +N/A\n"));
  EXPECT_TRUE(holds(text, "Reading \u00b7 Tests"));
  EXPECT_TRUE(holds(text, "09/10/96 +Spelling quiz +1 +80\\.00"));
  EXPECT_TRUE(holds(text, "09/20/96 +Unit test +3 +90\\.00"));
  EXPECT_FALSE(holds(text, literally("Category Two"))) << "a category not in use, without grades, is left out";
  EXPECT_EQ(pdfInfo(pdf).title, "Adams, Amy \u2013 student report 1996\u201397");
}

TEST_F(ReportTest, TheClassOverviewHasEveryStudentAndTheSummaryByCategorysFigures) {
  addAmy();
  addStudent("Baker, Bo");  // no attendance; 70 on the first Tests item; a grade in a category not in use
  // Item 1 is set again with the grades of both students, so that the class figures mix two
  // students and two weights.
  setItem(1, 3, 1, "09/10/96", "Spelling quiz", "1", {{1, "80"}, {2, "70"}});
  // Category 2 keeps its default name but holds a grade: the class overview must leave it out
  // while the student's own report shows it.
  setItem(2, 1, 1, "10/01/96", "Essay", "1", {{2, "50"}});
  ASSERT_EQ(reportTo("out"), 0);

  PdfInfo info = pdfInfo(out("class.pdf"));
  EXPECT_EQ(info.pages, 1);
  EXPECT_EQ(info.size, kA4);
  expectEveryPageRenders(out("class.pdf"), info.pages);
  std::string text = pdfText(out("class.pdf"));
  EXPECT_TRUE(holds(text, literally("2 students")));
  EXPECT_TRUE(holds(text, "Adams, Amy +9 +77\\.8 +11\\.1 +11\\.1 +0\\.0 +0\\.0 +87\\.5"));
  // Without student days there is nothing to divide by, so the percentages are dashes, not 0.0.
  // The average is 70.0 because the 50 in the unnamed category does not count here; with it the
  // figure would be 60.0.
  EXPECT_TRUE(holds(text, "Baker, Bo +0 +\u2013 +\u2013 +\u2013 +\u2013 +\u2013 +70\\.0"));
  // (80 + 270 + 70) / (3 + 2), as the summary by category adds them up; the
  // category still named "Category Two" is not in that summary.
  EXPECT_TRUE(holds(text, "Class \\(summary by category\\) +84\\.0"));
  // The three grades are 80, 90 and 70: grades are counted one by one, whatever their weight.
  EXPECT_TRUE(holds(text, "Reading +84\\.0 +3 grades"));
  EXPECT_FALSE(holds(text, literally("Category Two")));

  // The summary by student counts every category, so Bo's report has it.
  std::string bo = pdfText(out("02-Baker-Bo.pdf"));
  EXPECT_TRUE(holds(bo, "Category Two +Homework +Projects +Tests +Miscellaneous\n +50\\.0 +1 grade +50\\.0 +N/A"));
  // The pattern takes the rest of the heading line with .* and then names the line end, so the
  // figures must stand on the very next line.
  EXPECT_TRUE(holds(bo, "Reading +Homework.*\n +70\\.0 +1 grade +N/A +N/A +70\\.0 +N/A\n"));
  EXPECT_TRUE(holds(bo, "Total days +0\\b"));
  EXPECT_FALSE(holds(bo, literally("Student days"))) << "no school days: the summary stops after its first line";
}

TEST_F(ReportTest, NamesPrintAsWrittenAndMakeSafeFileNames) {
  struct Case {
    int slot;
    const char* name;
    const char* file;
  };
  // Accents are dropped, other scripts are spelled in Latin letters, and a hyphen within a name
  // becomes an underscore, since hyphens separate slot, last and first name. Slot 4 shows that no
  // slash or leading dot gets through. An empty half is left out, as for slot 9, and a name with
  // nothing usable becomes "student".
  const Case cases[] = {
      {1, "N\u00fa\u00f1ez, Jos\u00e9", "01-Nunez-Jose.pdf"},
      {2, "O'Brien, Zo\u00eb", "02-OBrien-Zoe.pdf"},
      {3, "Prince", "03-Prince.pdf"},
      {4, "../../etc/passwd, .x", "04-etc_passwd-x.pdf"},
      {5, "\u0141\u00f3d\u017a, \u00c6gir Mary-Jo", "05-Lodz-AEgir_Mary_Jo.pdf"},
      {6, "\u5c71\u7530, \u592a\u90ce", "06-shan_tian-tai_lang.pdf"},
      {7, "\u0418\u0432\u0430\u043d\u043e\u0432\u0430, \u041e\u043b\u044c\u0433\u0430", "07-Ivanova-Olga.pdf"},
      {8, "\u263a, \u2603", "08-student.pdf"},
      {9, ", Cher", "09-Cher.pdf"},
      {10, "  ,  ", "10-student.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(reportFileName(c.slot, c.name), c.file) << c.name;

  // Added in the order of the cases, so each student lands in the slot that the case expects; the
  // eleventh is added after them.
  for (const Case& c : cases) addStudent(c.name);
  addStudent("");
  // The bytes go straight into the record field: ff and fe occur in no UTF-8 text, 01 is a control
  // character and the last three bytes are a line separator. None of them may reach the page or
  // the file name.
  students.back().studentName = fitToWidth("Bad \xff\xfe\x01 bytes, Ed\xe2\x80\xa8", rosterField::StudentName);
  ASSERT_EQ(reportTo("out"), 0);
  // In the order of the table, slots 1, 2, ...: the file names keep the slot.
  EXPECT_TRUE(holds(pdfText(out("01-Nunez-Jose.pdf")), literally("N\u00fa\u00f1ez, Jos\u00e9")));
  EXPECT_TRUE(holds(pdfText(out("05-Lodz-AEgir_Mary_Jo.pdf")), literally("\u0141\u00f3d\u017a, \u00c6gir Mary-Jo")));
  EXPECT_TRUE(holds(pdfText(out("11-Bad_bytes-Ed.pdf")), "Bad +bytes, Ed"));
  EXPECT_TRUE(holds(pdfText(out("class.pdf")), literally("O'Brien, Zo\u00eb")));
  EXPECT_TRUE(holds(pdfText(out("06-shan_tian-tai_lang.pdf")), literally("\u5c71\u7530, \u592a\u90ce")));
  EXPECT_TRUE(std::filesystem::exists(out("04-etc_passwd-x.pdf")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("etc")));
}

TEST_F(ReportTest, TheStudentOptionPicksByNameAndListsTheNamesWhenNothingMatches) {
  addStudent("Adams, Amy");
  addStudent("N\u00fa\u00f1ez, Jos\u00e9");
  addStudent("Young, Jo");
  writeDataFiles();
  std::string said;
  // Matching ignores case and accents. The file made still carries the student's roster slot, 02,
  // although it is the only report.
  ASSERT_EQ(report({"out", "NUNEZ, jose", Paper::Letter}, &said), 0) << said;
  EXPECT_EQ(said, "Wrote the report of N\u00fa\u00f1ez, Jos\u00e9 (US Letter) to out/.");
  EXPECT_EQ(pdfInfo(out("02-Nunez-Jose.pdf")).size, kLetter);
  EXPECT_FALSE(std::filesystem::exists(out("class.pdf"))) << "one student's report, no class overview";
  EXPECT_FALSE(std::filesystem::exists(out("01-Adams-Amy.pdf")));

  // Part of a name is enough, and every match gets a report: "jo" is found in José as well as in
  // Jo.
  ASSERT_EQ(report({"part", "jo", Paper::A4}, &said), 0) << said;
  EXPECT_EQ(said, "Wrote the reports of N\u00fa\u00f1ez, Jos\u00e9 and Young, Jo (A4) to part/.");

  // The names are matched before the output folder is made, so a mistyped name leaves no empty
  // folder behind.
  EXPECT_EQ(report({"none", "Zorn", Paper::A4}, &said), 1);
  EXPECT_EQ(said,
            "No student matches 'Zorn'. The students are:\n  Adams, Amy\n  N\u00fa\u00f1ez, Jos\u00e9\n  Young, Jo");
  EXPECT_FALSE(folder.exists("none"));
}

TEST_F(ReportTest, AFullGradeBookGoesOnOverMorePagesInTypeNoSmallerThanEightPoints) {
  addStudent("Adams, Amy");
  for (int c = 1; c <= kCategories; ++c) nameCategory(c, "Subject " + std::to_string(c));
  // Fills every item in use of every subcategory, to force several pages. The grades run from 50
  // to 99: category 1, subcategory 1, item 1 gives 50 + 11 % 50 = 61.
  for (int c = 1; c <= kCategories; ++c)
    for (int s = 1; s <= kSubcategories; ++s)
      for (int k = 1; k <= kItemsInUse; ++k)
        setItem(c, s, k, "10/15/96", "A long comment that will not fit in its column of the listing", "2",
                {{1, std::to_string(50 + (c * 7 + s * 3 + k) % 50)}});
  // An item with a text, date and weight of its own, expected on the last page: finding it there
  // shows that the listing was not cut off on the way.
  setItem(10, 4, 144, "06/30/97", "Last of all", "9", {{1, "99.5"}});
  ASSERT_EQ(reportTo("out"), 0);
  const std::string pdf = out("01-Adams-Amy.pdf");
  PdfInfo info = pdfInfo(pdf);
  ASSERT_GT(info.pages, 1);
  expectEveryPageRenders(pdf, info.pages);
  // With -f the text starts at the last page, so the checks below cannot be met by an earlier one.
  std::string last = runTool("pdftotext -layout -f " + std::to_string(info.pages) + " " + quoted(pdf) + " -").out;
  EXPECT_TRUE(holds(last, literally("(continued)")));
  EXPECT_TRUE(holds(last, "06/30/97 +Last of all +9 +99\\.50"));
  EXPECT_TRUE(holds(last, literally("page " + std::to_string(info.pages))));

  // Every word's box against the 16-point name's: none below 8 points.
  std::string boxes = runTool("pdftotext -bbox " + quoted(pdf) + " -").out;
  // The groups hold the top edge, the bottom edge and the word itself; the difference of the first
  // two is the height of the box.
  std::regex word("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  double nameHeight = 0, smallest = 1e9;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
    double height = std::stod((*it)[2]) - std::stod((*it)[1]);
    // Only the first "Amy" counts, the one in the 16-point heading; the name may come again in
    // smaller type on later pages.
    if ((*it)[3] == "Amy" && nameHeight == 0) nameHeight = height;
    smallest = std::min(smallest, height);
  }
  // Without the name the limit below would be -0.01, which every word passes, so the test must
  // stop here.
  ASSERT_GT(nameHeight, 0) << boxes.substr(0, 2000);
  // The height of a box grows with the type size, so 8-point type is half as high as the name. If
  // the name measured 18, the limit would be 18 * 8 / 16 - 0.01 = 8.99; the 0.01 allows for
  // rounding.
  EXPECT_GE(smallest, nameHeight * 8 / 16 - 0.01);
}

TEST_F(ReportTest, ATypicalStudentFitsOnePage) {
  // Five subjects in use, three parts of each with three graded items.
  addAmy();
  // Category 1 and its first two Tests items are set anew, so the page has 5 * 3 * 3 = 45 graded
  // items, with nothing extra from addAmy.
  for (int c = 1; c <= 5; ++c) {
    nameCategory(c, "Subject " + std::to_string(c));
    for (int s = 1; s <= 3; ++s)
      for (int k = 1; k <= 3; ++k) setItem(c, s, k, "11/0" + std::to_string(k) + "/96", "Worksheet", "1", {{1, "85"}});
  }
  ASSERT_EQ(reportTo("out"), 0);
  EXPECT_EQ(pdfInfo(out("01-Adams-Amy.pdf")).pages, 1);
}

TEST_F(ReportTest, EmptyRosterAndStudentsWithoutGrades) {
  writeDataFiles();
  std::string said;
  // An empty roster is no error: the status is 0 and the class overview is still made.
  ASSERT_EQ(report({"out", std::nullopt, Paper::A4}, &said), 0) << said;
  EXPECT_EQ(said, "Wrote 0 student reports and class.pdf (A4) to out/.");
  EXPECT_TRUE(holds(pdfText(out("class.pdf")), literally("0 students")));
  EXPECT_TRUE(holds(pdfText(out("class.pdf")), literally("No category of the grade book is in use yet.")));

  addStudent("Adams, Amy");
  ASSERT_EQ(reportTo("again"), 0);
  std::string text = pdfText(folder.file("again/01-Adams-Amy.pdf"));
  EXPECT_TRUE(holds(text, literally("No category of the grade book is in use yet.")));
  // The heading of the listing is left out together with its rows.
  EXPECT_FALSE(holds(text, literally("Graded items")));
}

TEST_F(ReportTest, RandomBytesOfTheRightSizeGiveWholePdfsOrAnIndexNamedDamaged) {
  // A fixed seed gives the same bytes on every run, so a failure here can be repeated.
  std::mt19937 random(22);
  auto noise = [&](size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
  };
  writeDataFiles();
  // The sizes are right, so the files get past the size check and the noise reaches the code that
  // lays out the pages.
  folder.write(kRosterFile, noise(static_cast<size_t>(kRosterSlots) * kRosterRecordLength));
  folder.write(kAttendanceFile, noise(attendance.size()));
  std::string said;
  ASSERT_EQ(report({"out", std::nullopt, Paper::A4}, &said), 0) << said;
  size_t pdfs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.file("out"))) {
    ++pdfs;
    PdfInfo info = pdfInfo(entry.path());
    EXPECT_EQ(info.size, kA4) << entry.path();
    if (entry.path().filename() == "class.pdf" || entry.path().filename().string().rfind("01-", 0) == 0)
      expectEveryPageRenders(entry.path(), info.pages);
  }
  // Names of random bytes are not blank, so every one of the 36 roster slots counts as a student.
  EXPECT_EQ(pdfs, 37u) << "36 names of noise, and the class";

  // Noise in the roster or the attendance is printed as well as it can be, but the index says
  // where the grades are, so a damaged one stops the run before the output folder is made.
  folder.write(kGradeIndexFile, noise(index.size()));
  EXPECT_EQ(report({"again", std::nullopt, Paper::A4}, &said), 1);
  EXPECT_EQ(said.rfind("Cannot read grades.idx: the file is damaged (the items of category 1, subcategory 1", 0), 0u)
      << said;
  EXPECT_FALSE(folder.exists("again"));
}

TEST(ReportPaper, FromTheLocaleOrElseA4) {
  struct Case {
    const char* lcAll;
    const char* lcPaper;
    const char* lang;
    Paper paper;
  };
  // LC_ALL comes before LC_PAPER and LC_PAPER before LANG; the first one that is set decides
  // alone. "POSIX" in LC_PAPER therefore gives A4 although LANG names the United States. The US,
  // Canada and Mexico take Letter.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Paper::A4},
      {nullptr, "en_US.UTF-8", nullptr, Paper::Letter},
      {nullptr, "en_CA", "de_DE.UTF-8", Paper::Letter},
      {nullptr, "de_DE.UTF-8", "en_US.UTF-8", Paper::A4},
      {nullptr, nullptr, "es_MX.UTF-8", Paper::Letter},
      {"en_GB.UTF-8", "en_US.UTF-8", nullptr, Paper::A4},
      {"C", nullptr, nullptr, Paper::A4},
      {nullptr, "POSIX", "en_US", Paper::A4},
  };
  // The environment belongs to the whole process, so it is put back for later tests. An empty
  // optional stands for a variable that was not set, which differs from one set to an empty
  // string. The values are copied because setenv may overwrite what getenv returned.
  std::map<std::string, std::optional<std::string>> saved;
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"})
    saved[name] = std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt;
  for (const Case& c : cases) {
    for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, {"LC_PAPER", c.lcPaper}, {"LANG", c.lang}})
      value ? ::setenv(name, value, 1) : ::unsetenv(name);
    // An expectation, not an assertion: a mismatch must not return before the saved values are
    // restored.
    EXPECT_EQ(paperOfLocale(), c.paper) << (c.lcAll ? c.lcAll : "-") << " " << (c.lcPaper ? c.lcPaper : "-") << " "
                                        << (c.lang ? c.lang : "-");
  }
  for (const auto& [name, value] : saved) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
}

TEST(ReportArguments, FolderThenStudentAndPaper) {
  struct Case {
    std::vector<const char*> args;
    const char* error;  // nullptr: accepted
  };
  // The folder comes first, so an option in its place is refused; after it the options may stand
  // in either order. The paper's name may be in capitals, and a value of blanks alone is no name.
  const Case cases[] = {
      {{"out"}, nullptr},
      {{"out", "--student", "Amy", "--paper", "LETTER"}, nullptr},
      {{"out", "--paper", "a4", "--student", "Amy"}, nullptr},
      {{}, "--report takes a folder"},
      {{"--student", "Amy"}, "--report takes a folder"},
      {{"out", "--paper", "a5"}, "--paper takes a4 or letter, not 'a5'"},
      {{"out", "--student"}, "--student takes a value"},
      {{"out", "--student", "  "}, "--student takes a name"},
      {{"out", "--student", "a", "--student", "b"}, "--student is given twice"},
      {{"out", "extra"}, "unexpected argument 'extra'"},
  };
  for (const Case& c : cases) {
    // Laid out as main receives it, with the program's name and --report ahead of the arguments
    // under test. The pointers lead to string literals, so the parser must not write through them.
    std::vector<char*> argv{const_cast<char*>("kelo"), const_cast<char*>("--report")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    std::string error;
    std::optional<ReportRequest> request = parseReportArguments(static_cast<int>(argv.size()), argv.data(), error);
    if (!c.error) {
      ASSERT_TRUE(request) << error;
      EXPECT_EQ(request->folder, "out");
    } else {
      EXPECT_FALSE(request) << c.error;
      // Only the start of the message is compared, so it may go on with further advice.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

TEST_F(ReportTest, MissingOrDamagedDataFilesAreNamedAndNothingIsWritten) {
  addAmy();
  struct Case {
    const char* file;
    std::string bytes;  // empty: the file is removed
    const char* said;
  };
  // The last case leaves all data files whole and adds only the marker: after an interrupted reset
  // the files may be a mix of old and new, so their sizes alone are not enough to go by.
  const Case cases[] = {
      {kRosterFile, "", "Cannot read roster.dat: there is no such file here"},
      {kAttendanceFile, std::string(1000, '-'),
       "Cannot read attend.dat: the file is damaged (1000 bytes where a whole one has 29280)"},
      {kGradeIndexFile, std::string(40 * 38 + 1, ' '), "Cannot read grades.idx: the file is damaged"},
      {kGradeItemFile, "", "Cannot read grades.dat: there is no such file here"},
      {kResetMarker, "roster.dat.reset -> roster.dat\n",
       "Cannot read this folder: a database reset was interrupted (tallywick.reset is here); start kelo to finish it, "
       "then "
       "print the reports"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Writes every data file whole again, so that each case has just its own damage.
    writeDataFiles();
    if (c.bytes.empty())
      std::remove(c.file);
    else
      folder.write(c.file, c.bytes);
    // Taken after the damage is done: the run must leave even a damaged file as it found it, and
    // not repair or recreate it.
    std::map<std::string, std::string> before;
    for (const DataFile& file : dataFiles()) before[file.name] = folder.read(file.name);
    std::string said;
    EXPECT_EQ(report({"out", std::nullopt, Paper::A4}, &said), 1);
    EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    EXPECT_TRUE(holds(said, literally("No report was made.")));
    EXPECT_FALSE(folder.exists("out"));
    for (const DataFile& file : dataFiles()) EXPECT_EQ(folder.read(file.name), before[file.name]) << file.name;
    // The marker is not one of the data files, so writing those again would not clear it.
    std::remove(kResetMarker);
  }
}

TEST_F(ReportTest, ReportsAreNewPrivateFilesAndNoLinkIsFollowed) {
  addAmy();
  writeDataFiles();
  std::filesystem::create_directory(folder.file("out"));
  folder.write("elsewhere.txt", "keep me");
  // One link leads to an existing file and the other to nothing. Writing through the first would
  // overwrite elsewhere.txt, and creating through the second would make "nowhere".
  std::filesystem::create_symlink(folder.file("elsewhere.txt"), out("class.pdf"));
  std::filesystem::create_symlink(folder.file("nowhere"), out("01-Adams-Amy.pdf"));
  test::FaultyFileSystem fs;  // the real files, every changing call logged
  std::string said;
  // The folder out/new does not exist yet, so this run also shows that a missing output folder is
  // made, and with which mode.
  ASSERT_EQ(report({"out/new", std::nullopt, Paper::A4}, &said, fs), 0) << said;
  ASSERT_EQ(report({"out", std::nullopt, Paper::A4}, &said, fs), 0) << said;
  EXPECT_EQ(folder.read("elsewhere.txt"), "keep me");
  EXPECT_FALSE(folder.exists("nowhere"));
  for (const char* name : {"out/class.pdf", "out/01-Adams-Amy.pdf", "out/new/class.pdf"}) {
    struct stat info;
    // lstat looks at the name itself; stat would follow a link that was left in place and report
    // on its target.
    ASSERT_EQ(::lstat(folder.file(name).c_str(), &info), 0) << name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
    EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
  }
  struct stat made;
  ASSERT_EQ(::stat(folder.file("out/new").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0700u);
  // Every changing call was made in the output folder.
  for (const std::string& call : fs.log()) {
    // An entry with a blank is a call and its path. The find starts right after the blank and must
    // succeed on the spot, so "out" has to begin the path and not just occur in it.
    size_t space = call.find(' ');
    if (space == std::string::npos) continue;  // write and sync calls, on a descriptor opened here
    EXPECT_EQ(call.find("out", space + 1), space + 1) << call;
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("out")), {}), 3)
      << "the two reports (the links replaced) and the new folder: no temporary left";
}

TEST_F(ReportTest, AFailureOrCrashAtAnyChangingCallLeavesEachReportOldOrNew) {
  addAmy();
  ASSERT_EQ(reportTo("out"), 0);
  const std::string oldStudent = folder.read("out/01-Adams-Amy.pdf"), oldClass = folder.read("out/class.pdf");
  // One more day of attendance changes both the student's page and the class overview.
  setCode(11, 1, "Ab");
  ASSERT_EQ(reportTo("out"), 0);
  const std::string newStudent = folder.read("out/01-Adams-Amy.pdf"), newClass = folder.read("out/class.pdf");
  // If the old and new bytes were equal, "old or new" would be met by a run that wrote nothing.
  ASSERT_NE(oldStudent, newStudent);
  ASSERT_NE(oldClass, newClass);
  // Besides the two reports this removes files whose names begin with a dot, the temporaries that
  // a simulated crash leaves, so that every pass starts from the same folder.
  auto putBackOld = [&] {
    folder.write("out/01-Adams-Amy.pdf", oldStudent);
    folder.write("out/class.pdf", oldClass);
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
      if (entry.path().filename().string()[0] == '.') std::filesystem::remove(entry.path());
  };
  // Whole files are compared byte by byte, so a report written halfway equals neither version and
  // is caught.
  auto eachOldOrNew = [&](const std::string& when) {
    std::string student = folder.read("out/01-Adams-Amy.pdf"), overview = folder.read("out/class.pdf");
    EXPECT_TRUE(student == oldStudent || student == newStudent) << when;
    EXPECT_TRUE(overview == oldClass || overview == newClass) << when;
  };
  auto noTemporaryLeft = [&](const std::string& when) {
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
      EXPECT_TRUE(entry.path().filename() == "01-Adams-Amy.pdf" || entry.path().filename() == "class.pdf")
          << entry.path() << " after " << when;
  };
  test::FaultyFileSystem fs;
  std::string said;
  putBackOld();
  fs.reset();
  ASSERT_EQ(report({"out", std::nullopt, Paper::A4}, &said, fs), 0);
  // A run without faults, from the same start as each pass below, counts the calls to be tried, so
  // the loop follows along if the number of steps changes.
  const int calls = fs.changingCalls();
  for (int call = 1; call <= calls; ++call) {
    putBackOld();
    fs.failAt(call, ENOSPC);
    // Any failed changing call, not only a write, must give status 1, even if one of the reports
    // is already in place.
    EXPECT_EQ(report({"out", std::nullopt, Paper::A4}, &said, fs), 1) << fs.log().back();
    EXPECT_TRUE(holds(said, literally(": No space left on device.")));
    EXPECT_TRUE(
        holds(said, "No report was written\\.|Only 1 of the 2 reports were written \\(01-Adams-Amy\\.pdf\\)\\."));
    eachOldOrNew("failure at " + fs.log().back());
    // A temporary whose removal was the call that failed is all that may be left.
    if (fs.log().back().rfind("unlink", 0) != 0) noTemporaryLeft("failure at " + fs.log().back());

    putBackOld();
    fs.crashAt(call);
    EXPECT_THROW((void)report({"out", std::nullopt, Paper::A4}, &said, fs), test::SimulatedCrash);
    // Noted before the next run adds calls of its own to the log.
    std::string when = "crash at " + fs.log().back();
    eachOldOrNew(when);
    // A crash may leave its hidden temporary behind; the next run is whole all the same.
    fs.reset();
    // The data files still hold the added day, so a repeated run must give exactly the new bytes
    // and must not trip over the temporary left behind.
    ASSERT_EQ(report({"out", std::nullopt, Paper::A4}, &said, fs), 0) << when;
    EXPECT_EQ(folder.read("out/01-Adams-Amy.pdf"), newStudent) << when;
    EXPECT_EQ(folder.read("out/class.pdf"), newClass) << when;
  }
}

}  // namespace
}  // namespace tw
