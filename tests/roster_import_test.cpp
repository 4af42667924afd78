// kelo --import-roster on small class lists as schools' systems and
// spreadsheets write them: each fixture previewed (nothing written, byte for
// byte) and then imported with --yes, the lines the teacher reads and the
// slots written; the refusals of the folder and its roster; the usage.
#include "main/roster_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "common/text/fold.h"
#include "common/text/text.h"
#include "tests/roster_fixture.h"
#include "tests/support/temp_folder.h"

namespace tw {
namespace {

// A slot's eight fields, trailing blanks dropped, joined by "|".
std::string fieldsOf(const RosterRecord& r) {
  // The bar goes in front of a field once there is text before it. As the name comes first and is
  // not blank in the slots compared here, blank fields still show their place: a name alone is
  // followed by seven bars.
  std::string text;
  for (const std::string* field :
       {&r.studentName, &r.birthDate, &r.sex, &r.streetAddress, &r.cityState, &r.zipCode, &r.telephone, &r.contactName})
    text += (text.empty() ? "" : "|") + withoutTrailingBlanks(*field);
  return text;
}

// The names must differ from one another and must not begin with "Student", which marks an empty
// slot. With a count of 34 they fill slots 1 to 34 and leave 35 and 36 free.
std::vector<std::string> names(int count) {
  std::vector<std::string> list;
  for (int i = 1; i <= count; ++i) list.push_back("Pupil, No" + std::to_string(i));
  return list;
}

// One class list with the roster it meets and the result expected of it. When status is not 0 the
// slots are not looked at, since the whole roster must then be unchanged.
struct Fixture {
  const char* label;
  // These go into slots 1, 2, ... in this order, so their number decides the slot of the first
  // student added.
  std::vector<std::string> onTheRoster;
  std::string csv;
  int status;                      // of the import with --yes
  // Searched for in the preview's output as well as the import's, except for entries that begin
  // with "Added". An entry that ends in a line break also pins the end of its line: "columns Name,
  // City, State, Zip code" with a break after it leaves no room for a list of ignored columns.
  std::vector<std::string> says;   // lines (or parts of lines) of standard output
  std::string refusal;             // part of standard error ("": none)
  std::vector<std::string> slots;  // slots from the first new one on, as fieldsOf gives them
};

// Rows count from the header as row 1, and empty rows count too: in the list with refusals Lee
// stands in row 6 because row 5 is blank. A duplicate within the file is added to the number
// "already on the roster", which is why that fixture says 3 with two students there before. In the
// overflow fixture 34 slots are taken, so 2 of the 3 new students would fit. In the last one the
// two bytes of é no longer both fit into the name's 40, so the letter goes as a whole and "Zo"
// remains.
const Fixture kFixtures[] = {
    {"comma, ISO date, the words for sex",
     {"Adams, Zoe"},
     "Name,Date of birth,Sex\nAnn Lee,2015-09-01,female\nBo Diaz,2014-12-31,x\n",
     0,
     {"separator \",\"; columns Name, Date of birth, Sex", "row 2: add \"Lee, Ann\" to slot 2",
      "row 3: add \"Diaz, Bo\" to slot 3; sex \"x\" left blank",
      "Added 2 students to roster.dat (slots 2 to 3); 0 already on the roster, 0 refused."},
     "",
     {"Lee, Ann|09/01/15|F|||||", "Diaz, Bo|12/31/14||||||"}},
    {"semicolon, CRLF, US dates, unknown columns listed",
     {},
     "Last name;First name;DOB;Homeroom;Student ID\r\nMüller;Jürgen;3/4/2014;4B;77\r\nOkafor;Ada;12/05/13;4B;78\r\n",
     0,
     {"separator \";\"; columns Last name, First name, DOB; ignored: Homeroom, Student ID",
      "row 2: add \"Müller, Jürgen\" to slot 1"},
     "",
     {"Müller, Jürgen|03/04/14||||||", "Okafor, Ada|12/05/13||||||"}},
    {"tab, headers with accents and in capitals",
     {},
     "STUDENT\tGender\tTéléphone\tParent/Guardian\nZoë Smith\tF\t555-0100\tKim Smith\n",
     0,
     {"separator tab; columns STUDENT, Gender, Téléphone, Parent/Guardian"},
     "",
     {"Smith, Zoë||F||||555-0100|Kim Smith"}},
    {"byte order mark, City and State joined",
     {},
     "\xEF\xBB\xBFName,City,State,Zip code\n\"Lee, Ann\",Dayton,OH,45402\n",
     0,
     {"columns Name, City, State, Zip code\n"},
     "",
     {"Lee, Ann||||Dayton, OH|45402||"}},
    {"quoted comma, quote and line break",
     {},
     "Name,Street address,\"City, State\"\n\"O'Neil, \"\"Bo\"\"\",\"12 Elm St\nApt 4\",\"Dayton, OH\"\n",
     0,
     {"row 2: add \"O'Neil, \"Bo\"\" to slot 1"},
     "",
     {"O'Neil, \"Bo\"|||12 Elm St Apt 4|Dayton, OH|||"}},
    {"\"First Last\" and \"Last, First\" in one name column",
     {},
     "Full name\nMary Ann Smith\n\"  Diaz ,  Bo \"\nCher\n",
     0,
     {"row 2: add \"Smith, Mary Ann\" to slot 1", "row 3: add \"Diaz, Bo\" to slot 2", "row 4: add \"Cher\" to slot 3"},
     "",
     {"Smith, Mary Ann|||||||", "Diaz, Bo|||||||", "Cher|||||||"}},
    {"separate name columns with a middle name, beside a full-name column",
     {},
     "Name,First Name,Middle Name,Last Name\nJ Q Adams,John,Quincy,Adams\n,Ada,,Okafor\n",
     0,
     {"columns First Name, Middle Name, Last Name; ignored: Name", "row 2: add \"Adams, John Q\" to slot 1"},
     "",
     {"Adams, John Q|||||||", "Okafor, Ada|||||||"}},
    {"dates that cannot be read are left blank and said",
     {},
     "Name,Birth date\nAl Bee,31/12/2015\nCy Dee,2015-02-29\nEd Fox,2016-02-29\n",
     0,
     {"row 2: add \"Bee, Al\" to slot 1; date of birth \"31/12/2015\" not read",
      "row 3: add \"Dee, Cy\" to slot 2; date"},
     "",
     {"Bee, Al|||||||", "Dee, Cy|||||||", "Fox, Ed|02/29/16||||||"}},
    {"Latin-1 refused, naming the first bad row",
     {},
     "Name\nAnn Lee\nJos\xE9 Diaz\nRen\xE9 Roy\n",
     1,
     {},
     "class.csv is not UTF-8 text: row 3",
     {}},
    {"a quote left open refused", {}, "Name\nAnn Lee\n\"Bo Diaz\nCy Dee\n", 1, {}, "row 3 is not valid CSV", {}},
    {"no name column refused", {}, "Student ID,Phone\n1,555\n", 1, {}, "has no name column", {}},
    {"rows without a name or with one beginning with \"Student\"; empty rows left out",
     {},
     "Last name,First name,Phone\n,,555\n,Jo,556\nStudentowski,Jan,557\n,,\nLee,Ann,558\n",
     0,
     {"row 2: refuse: no name\n", "row 3: refuse: no last name\n",
      "row 4: refuse \"Studentowski, Jan\": a name beginning with \"Student\" marks an empty slot\n",
      "row 6: add \"Lee, Ann\" to slot 1\n",
      "Added 1 student to roster.dat (slot 1); 0 already on the roster, 3 refused."},
     "",
     {"Lee, Ann||||||558|"}},
    {"duplicates of students there and within the file, accents and case folded",
     {"Müller, José", "Lee, Ann"},
     "Name\n\"MULLER, jose\"\nann lee\nBo Diaz\nbo díaz\n",
     0,
     {"row 2: skip \"MULLER, jose\": already on the roster (slot 1)",
      "row 3: skip \"lee, ann\": already on the roster (slot 2)", "row 4: add \"Diaz, Bo\" to slot 3",
      "row 5: skip \"díaz, bo\": already in this file (row 4)",
      "Added 1 student to roster.dat (slot 3); 3 already on the roster, 0 refused."},
     "",
     {"Diaz, Bo|||||||"}},
    {"an overflow past 36 adds nothing and says how many fit",
     names(34),
     "Name\nAl Bee\nCy Dee\nEd Fox\n",
     1,
     {"row 3: add \"Dee, Cy\" to slot 36", "row 4: add \"Fox, Ed\" (no free slot)"},
     "The roster has room for 2 students more; this file would add 3. Nothing was added.",
     {}},
    {"fields too long are cut at a whole character and named",
     {},
     "Last name,First name,Telephone\nAaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa,Zoé,+1 (555) 010-0000 ext 12\n",
     0,
     {"; name cut to its 40 places; telephone cut to its 14 places"},
     "",
     {"Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, Zo||||||+1 (555) 010-0|"}},
};

// Has no state of its own: the parameter is the whole case. Each fixture runs as a separate test,
// so one that fails does not hide the results of those after it.
class ImportFixtures : public testing::TestWithParam<Fixture> {};

// Runs the same list twice over the same folder. The import starts from the roster the preview saw
// only because the preview leaves it alone, and so the two can be held to the same status, the
// same errors and the same row lines.
TEST_P(ImportFixtures, PreviewWritesNothingThenYesAddsWhatItSaid) {
  const Fixture& fixture = GetParam();
  // The generated test names carry just a number, so this label is what tells a reader which
  // fixture failed.
  SCOPED_TRACE(fixture.label);
  // importRoster gets the bare name "class.csv", so the test relies on this folder being the
  // current directory while the object lives.
  test::TempFolder folder;
  std::vector<RosterRecord> there;
  for (const std::string& name : fixture.onTheRoster) there.push_back(test::studentRecord(name));
  test::writeRoster(folder, there);
  folder.write("class.csv", fixture.csv);
  // Taken after the setup and before the first run; the preview, the refusals and the untouched
  // slots are all measured against it.
  const std::string before = folder.read(kRosterFile);

  std::string previewOut, previewErr;
  int previewStatus = importRoster(realFileSystem(), "class.csv", false, previewOut, previewErr);
  EXPECT_EQ(folder.read(kRosterFile), before) << "the preview wrote";
  // Comparing roster.dat alone would not show a second file left beside it.
  EXPECT_FALSE(folder.exists("roster.dat.new"));

  // Fresh strings, so that text printed by the preview cannot satisfy a check meant for the
  // import.
  std::string out, err;
  EXPECT_EQ(importRoster(realFileSystem(), "class.csv", true, out, err), fixture.status) << out << err;
  // A preview already reports a list that would be refused: the overflow fixture gives 1 with and
  // without --yes.
  EXPECT_EQ(previewStatus, fixture.status);
  EXPECT_EQ(previewErr, err);
  for (const std::string& line : fixture.says) {
    // The last line of an import is its own; every other line is the preview's as well.
    if (line.find("Added") != 0) {
      EXPECT_NE(previewOut.find(line), std::string::npos) << line << "\n" << previewOut;
    }
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
  // Without a refusal standard error has to be empty. A search alone would prove nothing here,
  // because an empty text is found in any string.
  if (fixture.refusal.empty())
    EXPECT_EQ(err, "");
  else
    EXPECT_NE(err.find(fixture.refusal), std::string::npos) << err;

  // A refused list is all or nothing. Even where some of its students would fit, as in the
  // overflow fixture, the roster has to stay the same byte for byte.
  if (fixture.status != 0) {
    EXPECT_EQ(folder.read(kRosterFile), before);
    return;
  }
  EXPECT_NE(previewOut.find("Nothing was written; run again with --yes"), std::string::npos) << previewOut;
  // New students follow directly after those already there: with two on the roster the first new
  // slot is 3.
  int first = static_cast<int>(there.size()) + 1;
  for (size_t k = 0; k < fixture.slots.size(); ++k)
    EXPECT_EQ(fieldsOf(test::slotRecord(folder, first + static_cast<int>(k))), fixture.slots[k])
        << "slot " << first + k;
  // The slots before stay as they were, and so do those after.
  std::string after = folder.read(kRosterFile);
  // Byte range of the new slots. With two students there and one added, first is 3, so the range
  // starts at 2 * 193 = 386 and ends before 579; what lies on either side must equal the old file.
  size_t changedFrom = static_cast<size_t>(first - 1) * kRosterRecordLength;
  size_t changedTo = changedFrom + fixture.slots.size() * kRosterRecordLength;
  EXPECT_EQ(after.substr(0, changedFrom), before.substr(0, changedFrom));
  EXPECT_EQ(after.substr(changedTo), before.substr(changedTo));
  EXPECT_EQ(after.size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(SmallClassLists, ImportFixtures, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<Fixture>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the labels with their blanks and commas cannot serve and
                           // the index is used.
                           return "Fixture" + std::to_string(info.index);
                         });

// Starts each case from a folder whose import would succeed and then spoils one thing, so the
// refusal can be put down to that one change.
TEST(ImportRefusals, AMissingOrDamagedRosterOrClassListIsNamedAndNothingIsWritten) {
  struct Case {
    const char* label;
    // Called after the roster and the class list have been written, so it may remove or replace
    // either of them.
    std::function<void(const test::TempFolder&)> spoil;
    std::string says;
  };
  // A whole roster is 36 * 193 = 6948 bytes; taking off the first byte leaves 6947, and the
  // message names both sizes. The interrupted reset leaves roster and class list intact, so the
  // refusal comes from the presence of tallywick.reset. For the folder case the file must be
  // unlinked first, because mkdir fails on a name that is in use.
  const Case cases[] = {
      {"no roster", [](const test::TempFolder& f) { ::unlink(f.file(kRosterFile).c_str()); },
       "roster.dat: there is no such file here"},
      {"a roster one byte short",
       [](const test::TempFolder& f) { f.write(kRosterFile, f.read(kRosterFile).substr(1)); },
       "roster.dat: the file is damaged (6947 bytes where a whole one has 6948)"},
      {"a reset cut short", [](const test::TempFolder& f) { f.write("tallywick.reset", "roster.dat.reset -> x\n"); },
       "a database reset was interrupted"},
      {"no class list", [](const test::TempFolder& f) { ::unlink(f.file("class.csv").c_str()); },
       "Cannot read class.csv: No such file or directory"},
      {"a class list that is a folder",
       [](const test::TempFolder& f) {
         ::unlink(f.file("class.csv").c_str());
         ::mkdir(f.file("class.csv").c_str(), 0700);
       },
       "class.csv: it is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test::TempFolder folder;
    test::writeRoster(folder, test::studentsNamed({"Adams, Zoe"}));
    folder.write("class.csv", "Name\nAnn Lee\n");
    c.spoil(folder);
    // Read after the spoiling, so that a damaged roster is compared with its damaged bytes and not
    // with the good ones.
    std::string roster = folder.read(kRosterFile), out, err;
    EXPECT_EQ(importRoster(realFileSystem(), "class.csv", true, out, err), 1);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_NE(err.find("Nothing was added."), std::string::npos) << err;
    EXPECT_EQ(folder.read(kRosterFile), roster);
  }
}

// The preview needs no more than reading and must still succeed, while --yes is refused. Both the
// file and the folder lose their write permission, so neither changing the roster in place nor
// creating a file beside it is possible. The folder gets its permissions back at the end, so that
// its content can be removed again.
TEST(ImportRefusals, AReadOnlyFolderIsPreviewedButNotChanged) {
  test::TempFolder folder;
  test::writeRoster(folder, test::studentsNamed({"Adams, Zoe"}));
  folder.write("class.csv", "Name\nAnn Lee\n");
  ::chmod(kRosterFile, 0444);
  ::chmod(".", 0555);
  // Kept in a lambda because it runs either in this process or in a child that has given up its
  // rights.
  auto checks = [&] {
    std::string out, err;
    EXPECT_EQ(importRoster(realFileSystem(), "class.csv", false, out, err), 0) << err;
    EXPECT_NE(out.find("row 2: add \"Lee, Ann\" to slot 2"), std::string::npos) << out;
    out.clear();
    EXPECT_EQ(importRoster(realFileSystem(), "class.csv", true, out, err), 1);
    EXPECT_NE(err.find("roster.dat cannot be changed in this folder (read-only). Nothing was added."),
              std::string::npos)
        << err;
  };
  // Mode bits hold back an ordinary user, so the checks can run right here; for root they would
  // have no effect.
  if (::geteuid() != 0) {
    checks();
  } else {
    // Root may write anything: the checks run as the user nobody.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The group has to change first: once the user is no longer root the process may not change
      // its group. Status 2 keeps a failure to switch apart from failed checks, which end with 1.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
      // Expectations that fail here are recorded in the child's copy of the test state, which the
      // parent never sees. The exit status carries the result across, and _exit ends the child
      // before it can go on with the rest of the test or destroy the folder the parent still uses.
      checks();
      ::_exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED comes first because the exit status means something only after a normal end; a
    // child killed by a signal counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks failed as the user nobody";
  }
  ::chmod(".", 0700);
  // Slot 2 would have received Lee, Ann. It must still hold the name of an empty slot: "Student",
  // two blanks and the slot's number.
  EXPECT_EQ(test::slotRecord(folder, 2).studentName, fitToWidth("Student  2", rosterField::StudentName));
}

// The mode is looked up by name after the import, so the test would also notice a new file with
// other permissions put in the roster's place.
TEST(ImportRoster, TheRosterKeepsItsMode) {
  test::TempFolder folder;
  test::writeRoster(folder, {});
  ::chmod(kRosterFile, 0640);
  folder.write("class.csv", "Name\nAnn Lee\n");
  std::string out, err;
  ASSERT_EQ(importRoster(realFileSystem(), "class.csv", true, out, err), 0) << err;
  struct stat info;
  ASSERT_EQ(::stat(kRosterFile, &info), 0);
  // The mask drops the file type, which st_mode holds as well, and leaves the permission and
  // special bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // Shows that the import did write; a mode that survives because nothing happened would prove
  // little.
  EXPECT_EQ(test::slotRecord(folder, 1).studentName, fitToWidth("Lee, Ann", rosterField::StudentName));
}

// Status 2 sets a wrong command line apart from an import that was refused, which gives 1.
TEST(ImportCommand, WrongUsageIsStatusTwo) {
  // Covers too few and too many words, a flag where the file name belongs, an unknown flag, a
  // repeated one and an empty file name.
  std::vector<std::vector<std::string>> wrong = {{"kelo", "--import-roster"},
                                                 {"kelo", "--import-roster", "a.csv", "b.csv"},
                                                 {"kelo", "--import-roster", "--yes"},
                                                 {"kelo", "--import-roster", "a.csv", "--no"},
                                                 {"kelo", "--import-roster", "a.csv", "--yes", "--yes"},
                                                 {"kelo", "--import-roster", ""}};
  // A copy, because argv needs pointers to writable characters. They point into these strings,
  // which must therefore outlive the call and not be changed in size after the pointers are taken.
  for (std::vector<std::string> words : wrong) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // Capturing has to start before the call; fetching the text two lines on ends it, so each
    // round starts empty.
    testing::internal::CaptureStderr();
    EXPECT_EQ(importCommand(static_cast<int>(argv.size()), argv.data()), 2) << words.size();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("kelo --import-roster FILE [--yes]"), std::string::npos);
  }
}

// The folding the import's duplicates and headers (and the name order) rest on.
TEST(Folding, AccentsAndCaseComeOffAsciiStaysByteForByte) {
  // accents is the text after foldAccents alone, which keeps capitals; matching is the text after
  // foldForMatching, which lowers them too.
  struct Case {
    std::string text, accents, matching;
  };
  // Folding is not always letter for letter: ß becomes "ss", and a combining accent, a character
  // of its own after the e, disappears.
  const Case cases[] = {
      {"Adams, Zoe ~;", "Adams, Zoe ~;", "adams, zoe ~;"},
      {"Ávila, Zoë", "Avila, Zoe", "avila, zoe"},
      {"Çelik, Jürgen", "Celik, Jurgen", "celik, jurgen"},
      {"Nguyễn Thị", "Nguyen Thi", "nguyen thi"},
      {"Łódź, Øre, Straße", "Lodz, Ore, Strasse", "lodz, ore, strasse"},
      {"Jose\xCC\x81", "Jose", "jose"},  // e and a combining acute accent
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foldAccents(c.text), c.accents) << c.text;
    EXPECT_EQ(foldForMatching(c.text), c.matching) << c.text;
  }
}

}  // namespace
}  // namespace tw
