#include "main/report.h"

#include <langinfo.h>
#include <sys/stat.h>
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/program/program.h"
#include "common/records/attendance.h"
#include "common/text/fold.h"
#include "common/text/text.h"
#include "main/documents.h"
#include "main/output_folder.h"
#include "main/report_data.h"

namespace tw {

namespace {

// The reports hold names, addresses, telephone numbers and grades.
constexpr mode_t kReportFolderMode = 0700;
constexpr mode_t kReportFileMode = 0600;

// The PDFs made at once: enough for a class in well under the two seconds a
// teacher waits, few enough to leave the machine to the rest.
constexpr size_t kReportThreads = 6;
// Fonts open at once that cairo keeps clear of its limit of ten (see fontsNeeded).
constexpr size_t kFontsForThreads = 8;

constexpr const char* kUsage = "kelo --report FOLDER [--student NAME] [--paper a4|letter]";

// The text in Latin letters: accents taken off as names are compared, and
// what is left in other scripts written out ("Иванова" -> "Ivanova"). Made
// only for such names: building the transliterator takes a while.
std::string inLatinLetters(std::string_view text) {
  std::string folded = foldAccents(text);
  if (std::all_of(folded.begin(), folded.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return folded;
  static const std::unique_ptr<icu::Transliterator> toLatin = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) made.reset();
    return made;
  }();
  if (!toLatin) return folded;
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(folded);
  toLatin->transliterate(unicode);
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

// Letters and digits in ASCII; an apostrophe dropped, every other run one
// "_". What is left is a name no file system or mail program trips over: no
// "/", no dot first, no blank, no character outside ASCII.
std::string safePart(std::string_view text) {
  std::string out;
  for (char ch : inLatinLetters(printedText(text))) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c))
      out += ch;
    else if (ch != '\'' && !out.empty() && out.back() != '_')
      out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out.substr(0, 40);
}

// What a name is matched by: accents and case folded as the roster import
// compares names, blanks made single.
std::string folded(std::string_view text) {
  std::string out;
  for (char ch : foldForMatching(printedText(text))) {
    if (ch == ' ' || ch == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The students a --student text names: those whose whole name it is, else
// those whose name holds it.
std::vector<const StudentReport*> studentsMatching(const ClassReport& report, const std::string& wanted) {
  std::string key = folded(wanted);
  std::vector<const StudentReport*> whole, part;
  if (key.empty()) return whole;
  for (const StudentReport& student : report.students) {
    std::string name = folded(student.record.studentName);
    if (name == key) whole.push_back(&student);
    if (name.find(key) != std::string::npos) part.push_back(&student);
  }
  return whole.empty() ? part : whole;
}

bool isLetterCountry(std::string_view locale) {
  // The countries whose locales (in the C library's own data) print on letter paper.
  static const char* const kLetter[] = {"_US", "_CA", "_MX", "_PH", "_CL", "_CO", "_VE", "_CR", "_GT",
                                        "_PR", "_SV", "_NI", "_DO", "_PA", "_HN", "_BZ", "_PE"};
  for (const char* country : kLetter) {
    size_t at = locale.find(country);
    if (at != std::string_view::npos && (at + 3 == locale.size() || locale[at + 3] == '.' || locale[at + 3] == '@'))
      return true;
  }
  return false;
}

const char* localeVariable() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

// Runs the makers on up to `mostThreads` threads and hands each result to `take` in the
// makers' order, on this thread; once `take` says false, nothing more is
// taken and the makers not yet started are skipped. What a maker or `take`
// throws comes out here once every thread has ended.
void makeInTurn(size_t mostThreads, const std::vector<std::function<PdfDocument()>>& makers,
                const std::function<bool(size_t, const PdfDocument&)>& take) {
  struct Made {
    bool done = false;
    PdfDocument document;
    std::exception_ptr failure;
  };
  std::vector<Made> made(makers.size());
  std::mutex lock;
  std::condition_variable ready;
  size_t next = 0;
  bool stop = false;
  auto work = [&] {
    for (;;) {
      size_t k;
      {
        std::lock_guard<std::mutex> hold(lock);
        if (stop || next == makers.size()) return;
        k = next++;
      }
      Made result;
      try {
        result.document = makers[k]();
      } catch (...) {
        result.failure = std::current_exception();
      }
      result.done = true;
      std::lock_guard<std::mutex> hold(lock);
      made[k] = std::move(result);
      ready.notify_all();
    }
  };
  // The threads are told to stop and waited for however this function is left.
  struct Workers {
    std::mutex& lock;
    bool& stop;
    std::vector<std::thread> threads;
    ~Workers() {
      {
        std::lock_guard<std::mutex> hold(lock);
        stop = true;
      }
      for (std::thread& thread : threads) thread.join();
    }
  } workers{lock, stop, {}};
  size_t threads =
      std::min<size_t>({mostThreads, makers.size(), std::max<size_t>(1, std::thread::hardware_concurrency())});
  for (size_t t = 0; t < threads; ++t) workers.threads.emplace_back(work);
  for (size_t k = 0; k < makers.size(); ++k) {
    Made result;
    {
      std::unique_lock<std::mutex> hold(lock);
      ready.wait(hold, [&] { return made[k].done; });
      result = std::move(made[k]);
      made[k] = Made{};
    }
    if (result.failure) std::rethrow_exception(result.failure);
    if (!take(k, result.document)) return;
  }
}

}  // namespace

std::optional<ReportRequest> parseReportArguments(int argc, char** argv, std::string& error) {
  ReportRequest request;
  if (argc < 3 || argv[2][0] == '\0' || std::strncmp(argv[2], "--", 2) == 0) {
    error = std::string("--report takes a folder: ") + kUsage;
    return std::nullopt;
  }
  request.folder = argv[2];
  for (int k = 3; k < argc; k += 2) {
    std::string option = argv[k];
    if (option != "--student" && option != "--paper") {
      error = "unexpected argument '" + option + "': " + kUsage;
      return std::nullopt;
    }
    if (k + 1 >= argc) {
      error = option + " takes a value: " + kUsage;
      return std::nullopt;
    }
    std::string value = argv[k + 1];
    if (option == "--student") {
      if (request.student || folded(value).empty()) {
        error = request.student ? "--student is given twice" : "--student takes a name";
        return std::nullopt;
      }
      request.student = value;
    } else {
      std::string paper = folded(value);
      if (request.paper || (paper != "a4" && paper != "letter")) {
        error = request.paper ? "--paper is given twice" : "--paper takes a4 or letter, not '" + value + "'";
        return std::nullopt;
      }
      request.paper = paper == "a4" ? Paper::A4 : Paper::Letter;
    }
  }
  return request;
}

Paper paperOfLocale() {
  std::string previous = std::setlocale(LC_PAPER, nullptr);
  std::optional<Paper> paper;
  if (std::setlocale(LC_PAPER, "")) {
    // The C library gives the paper's height in millimetres as a number in
    // the place of the text's address.
    auto millimetres = static_cast<unsigned>(reinterpret_cast<uintptr_t>(nl_langinfo(_NL_PAPER_HEIGHT)));
    paper = millimetres == 279 ? Paper::Letter : Paper::A4;
    std::setlocale(LC_PAPER, previous.c_str());
  }
  // C and POSIX say nothing of paper; a locale that is not installed still names its country.
  const char* name = localeVariable();
  if (!paper || *name == '\0' || std::strcmp(name, "C") == 0 || std::strncmp(name, "C.", 2) == 0 ||
      std::strcmp(name, "POSIX") == 0)
    paper = isLetterCountry(name) ? Paper::Letter : Paper::A4;
  return *paper;
}

std::string reportFileName(int slot, std::string_view name) {
  size_t comma = name.find(',');
  std::string last = safePart(name.substr(0, comma));
  std::string first = comma == std::string_view::npos ? std::string() : safePart(name.substr(comma + 1));
  char number[8];
  std::snprintf(number, sizeof number, "%02d", slot);
  std::string file = number;
  for (const std::string& part : {last, first})
    if (!part.empty()) file += "-" + part;
  if (last.empty() && first.empty()) file += "-student";
  return file + ".pdf";
}

int printReports(FileSystem& fs, const ReportRequest& request, const Clock& clock, std::string& said) {
  ClassReport report;
  if (IoResult failed = loadClassReport(fs, currentSchoolYear(clock.now()), report)) {
    said = failed->message() + ". No report was made.";
    return 1;
  }
  std::vector<const StudentReport*> students;
  if (request.student) {
    students = studentsMatching(report, *request.student);
    if (students.empty()) {
      said = "No student matches '" + *request.student + "'.";
      if (report.students.empty()) {
        said += " The roster holds no students.";
      } else {
        said += " The students are:";
        for (const StudentReport& student : report.students) said += "\n  " + printedText(student.record.studentName);
      }
      return 1;
    }
  } else {
    for (const StudentReport& student : report.students) students.push_back(&student);
  }
  Paper paper = request.paper ? *request.paper : paperOfLocale();
  const std::tm madeOn = clock.now();

  const DocumentFunctions* pages = nullptr;
  if (IoResult failed = loadDocumentFunctions(pages)) {
    said = failed->message() + ". No report was made.";
    return 1;
  }
  if (IoResult failed = makeOutputFolder(fs, request.folder, kReportFolderMode)) {
    said = failed->message() + ". No report was made.";
    return 1;
  }
  // The PDFs are made in memory by a few threads at once, each student's on
  // its own, and written one at a time in name order as they are ready.
  std::vector<std::function<PdfDocument()>> documents;
  std::vector<std::string> names;
  for (const StudentReport* student : students) {
    names.push_back(reportFileName(student->slot, student->record.studentName));
    documents.push_back([&, student] { return pages->studentReportPdf(report, *student, paper, madeOn); });
  }
  if (!request.student) {
    names.push_back(kClassReportFile);
    documents.push_back([&] { return pages->classReportPdf(report, paper, madeOn); });
  }
  size_t written = 0;
  auto write = [&](size_t k, const PdfDocument& document) -> bool {
    std::string path = inFolder(request.folder, names[k]);
    if (!document.failure.empty()) {
      said = "Cannot make " + path + ": " + document.failure + ".";
    } else if (IoResult failed = writeFreshFile(fs, path, document.bytes, kReportFileMode)) {
      said = failed->message() + ".";
    } else {
      ++written;
      return true;
    }
    if (written == 0)
      said += " No report was written.";
    else
      said += " Only " + std::to_string(written) + " of the " + std::to_string(names.size()) +
              " reports were written (" + names[0] + (written > 1 ? " to " + names[written - 1] : "") + ").";
    return false;
  };
  bool allWritten = true;
  size_t threads = pages->fontsNeeded(report) <= kFontsForThreads ? kReportThreads : 1;
  makeInTurn(threads, documents,
             [&](size_t k, const PdfDocument& document) { return allWritten = write(k, document); });
  if (!allWritten) return 1;

  const char* paperName = paper == Paper::A4 ? "A4" : "US Letter";
  std::string where = inFolder(request.folder, "");
  if (request.student) {
    said = "Wrote " + std::string(students.size() == 1 ? "the report of " : "the reports of ");
    for (size_t k = 0; k < students.size(); ++k)
      said += (k == 0 ? "" : k + 1 == students.size() ? " and " : ", ") + printedText(students[k]->record.studentName);
    said += " (" + std::string(paperName) + ") to " + where + ".";
  } else {
    said = "Wrote " + std::to_string(students.size()) +
           (students.size() == 1 ? " student report" : " student reports") + " and " + kClassReportFile + " (" +
           paperName + ") to " + where + ".";
  }
  return 0;
}

int reportCommand(int argc, char** argv) {
  std::string error;
  std::optional<ReportRequest> request = parseReportArguments(argc, argv, error);
  if (!request) {
    std::fprintf(stderr, "kelo: %s\nTry 'kelo --help'.\n", error.c_str());
    return 2;
  }
  // Not while another program of the set may be changing the files. A folder
  // whose lock cannot be taken is only read here.
  if (std::optional<int> refused = startCommand(CommandChanges::Nothing)) return *refused;
  std::string said;
  int status = printReports(realFileSystem(), *request, systemClock(), said);
  std::fprintf(status == 0 ? stdout : stderr, "%s\n", said.c_str());
  return status;
}

}  // namespace tw
