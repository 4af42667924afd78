/*
 * Adds the students of a CSV class list to the roster file in the current folder, or shows what
 * would be added. importCommand checks the arguments and the folder lock, then importRoster reads
 * both files whole and hands them to planImport, which works in memory and decides for each row
 * whether to add, skip or refuse it. The plan is the one thing passed on: its text is shown to the
 * user, and its records are copied into the roster bytes. Writing comes last and needs --yes, so
 * that a refusal, an overflow or a preview ends with the roster as it was. New students go behind
 * the highest slot in use.
 */
#include "main/roster_import.h"

#include <csv.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "common/records/data_folder.h"
#include "common/text/fold.h"
#include "common/text/text.h"
#include "common/text/utf8.h"

namespace tw {

namespace {

// A class list is a few kilobytes; a file far past this is not one.
constexpr long long kLongestClassList = 4 * 1024 * 1024;

// ---- Reading the file ----

// The separator the header row uses most: comma, semicolon (European
// spreadsheets) or tab; a comma when it holds none of them.
char separatorOf(std::string_view text) {
  // Only these three keys are counted; the count(c) test below keeps other characters from
  // becoming entries of the map.
  std::map<char, int> counts{{',', 0}, {';', 0}, {'\t', 0}};
  // A separator or line break inside quotes belongs to a field, so neither counts nor ends the
  // header. A doubled quote flips this twice and leaves it as it was.
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (counts.count(c)) ++counts[c];
  }
  // The comparison is strict, so a tie keeps the earlier candidate, comma first. The header
  // "Name;City, State;Zip" has two semicolons and one comma, which gives the semicolon.
  char best = ',';
  for (char c : {';', '\t'})
    if (counts[c] > counts[best]) best = c;
  return best;
}

// What libcsv's callbacks fill: `row` gathers the fields of the row being parsed, and endRow moves
// it into `rows`. An error can leave a started row behind in `row`, which is why messages count
// from rows.size().
struct CsvRows {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
};

// libcsv calls this once per field, with the CsvRows passed to csv_parse as `data`. A null pointer
// is stored as an empty string, because leaving the field out would shift the later ones into the
// wrong columns.
void takeField(void* bytes, size_t length, void* data) {
  auto* csv = static_cast<CsvRows*>(data);
  csv->row.emplace_back(bytes ? static_cast<const char*>(bytes) : "", bytes ? length : 0);
}
void endRow(int, void* data) {
  auto* csv = static_cast<CsvRows*>(data);
  csv->rows.push_back(std::move(csv->row));
  // A moved-from vector may hold anything valid, so it is emptied explicitly before the next row's
  // fields are appended.
  csv->row.clear();
}
// Only blanks are trimmed around unquoted fields: a tab may be the separator.
int isBlank(unsigned char c) { return c == ' '; }

// Parses with libcsv, strictly (a stray quote or a quote left open is an
// error, never a silent merge of rows). Gives the error, or nullopt.
std::optional<std::string> parseCsv(std::string_view text, char separator, CsvRows& out) {
  csv_parser parser;
  // CSV_STRICT reports misplaced quotes while parsing; CSV_STRICT_FINI makes csv_fini report a
  // quote still open at the end of the text.
  if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return "out of memory";
  csv_set_delim(&parser, static_cast<unsigned char>(separator));
  csv_set_space_func(&parser, isBlank);
  std::optional<std::string> error;
  // csv_parse stops early on an error, which shows as fewer bytes taken than given. csv_fini then
  // delivers a last row that has no line break after it; it is skipped when parsing has failed.
  // With three rows finished, the message names row 4, the one being parsed.
  if (csv_parse(&parser, text.data(), text.size(), takeField, endRow, &out) != text.size() ||
      csv_fini(&parser, takeField, endRow, &out) != 0)
    error =
        "row " + std::to_string(out.rows.size() + 1) + " is not valid CSV (" + csv_strerror(csv_error(&parser)) + ")";
  // Comes after the message is made, since csv_error reads the error from the parser.
  csv_free(&parser);
  return error;
}

// ---- Texts ----

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A field as it is stored: control characters (a line break in a quoted
// address) become blanks, runs of blanks one blank, none at the ends.
std::string cleaned(std::string_view field) {
  std::string out;
  for (char c : field) {
    // Compared as unsigned: where char is signed, the bytes of accented UTF-8 letters would be
    // negative and pass for control characters.
    unsigned char u = static_cast<unsigned char>(c);
    bool blank = isSpace(c) || u < 0x20 || u == 0x7F;
    if (blank) {
      // The test for an empty `out` drops leading blanks, and the one for a blank at its end joins
      // runs, so at most one blank is left to remove after the loop. A quoted "12 Elm", line
      // break, "Apt 3" becomes "12 Elm Apt 3".
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A header as it is matched: accents and case folded, every run of
// characters other than letters and digits one blank ("City/State" ->
// "city state").
std::string headerKey(std::string_view header) {
  std::string folded = foldForMatching(cleaned(header)), key;
  for (char c : folded) {
    // Bytes from 0x80 up count as letters, so a character that folding leaves outside ASCII stays
    // whole. "Contact (Parent/Guardian)" becomes "contact parent guardian".
    bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
    if (alnum)
      key.push_back(c);
    else if (!key.empty() && key.back() != ' ')
      key.push_back(' ');
  }
  if (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

// ---- Columns ----

enum class Column {
  FullName,
  LastName,
  FirstName,
  Middle,
  BirthDate,
  Sex,
  Street,
  City,
  State,
  CityState,
  Zip,
  Telephone,
  Contact,
  // Must stay last: its value is the number of columns before it and sizes the array in ColumnMap.
  Count
};

// The headers understood, several to one column. Keys are compared with what headerKey gives, so a
// new one must be in lower case, without accents or punctuation and with single blanks; "Zip-Code"
// as a key would match nothing. The map is built at the first call and shared after that.
const std::map<std::string, Column>& headerNames() {
  static const std::map<std::string, Column> names = {
      {"name", Column::FullName},
      {"student", Column::FullName},
      {"student name", Column::FullName},
      {"full name", Column::FullName},
      {"last name", Column::LastName},
      {"surname", Column::LastName},
      {"family name", Column::LastName},
      {"first name", Column::FirstName},
      {"given name", Column::FirstName},
      {"middle name", Column::Middle},
      {"middle initial", Column::Middle},
      {"initial", Column::Middle},
      {"date of birth", Column::BirthDate},
      {"birth date", Column::BirthDate},
      {"birthdate", Column::BirthDate},
      {"dob", Column::BirthDate},
      {"sex", Column::Sex},
      {"gender", Column::Sex},
      {"address", Column::Street},
      {"street", Column::Street},
      {"street address", Column::Street},
      {"city", Column::City},
      {"state", Column::State},
      {"city state", Column::CityState},
      {"zip", Column::Zip},
      {"zip code", Column::Zip},
      {"zipcode", Column::Zip},
      {"postal code", Column::Zip},
      {"telephone", Column::Telephone},
      {"telephone number", Column::Telephone},
      {"phone", Column::Telephone},
      {"phone number", Column::Telephone},
      {"contact", Column::Contact},
      {"contact name", Column::Contact},
      {"parent", Column::Contact},
      {"guardian", Column::Contact},
      {"parent guardian", Column::Contact},
      {"contact parent guardian", Column::Contact},
  };
  return names;
}

// Where each known column stands in the rows (-1: not in the file).
struct ColumnMap {
  // Indexed by Column; the values are positions in a row counted from 0, so 0 is a real column and
  // -1 has to mark a missing one.
  std::array<int, static_cast<size_t>(Column::Count)> at;
  ColumnMap() { at.fill(-1); }
  int& operator[](Column c) { return at[static_cast<size_t>(c)]; }
  int operator[](Column c) const { return at[static_cast<size_t>(c)]; }
  bool has(Column c) const { return (*this)[c] >= 0; }
};

// ---- Fields ----

std::string fieldOf(const std::vector<std::string>& row, const ColumnMap& columns, Column c) {
  int at = columns[c];
  // A row may be shorter than the header, as when trailing empty cells were not written. Such a
  // field reads as empty, just like one whose column is missing.
  if (at < 0 || static_cast<size_t>(at) >= row.size()) return {};
  return cleaned(row[static_cast<size_t>(at)]);
}

// "Last, First" stays so (blanks around the comma put right); "First Last"
// becomes "Last, First", the last word taken as the last name.
std::string nameFromOneColumn(const std::string& name) {
  // The name arrives already cleaned by fieldOf. Only the first comma splits it: "Smith,Ann, Jr"
  // gives "Smith, Ann, Jr".
  size_t comma = name.find(',');
  if (comma != std::string::npos) {
    std::string last = cleaned(name.substr(0, comma)), first = cleaned(name.substr(comma + 1));
    // With nothing before the comma there is no last name; the empty result makes recordOf refuse
    // the row.
    if (last.empty()) return {};
    return first.empty() ? last : last + ", " + first;
  }
  // "Ann Lee Smith" becomes "Smith, Ann Lee". A single word has no blank to split at and is kept
  // as the whole name.
  size_t blank = name.rfind(' ');
  if (blank == std::string::npos) return name;
  return name.substr(blank + 1) + ", " + name.substr(0, blank);
}

// The first character of a middle name (or of an initial written "J.").
std::string initialOf(const std::string& middle) {
  if (middle.empty()) return {};
  // UTF-8 continuation bytes have the top bits 10, so the loop goes on to the end of the first
  // character: "Élodie" gives the two bytes of "É", not half a letter.
  size_t length = 1;
  while (length < middle.size() && (static_cast<unsigned char>(middle[length]) & 0xC0) == 0x80) ++length;
  return middle.substr(0, length);
}

bool allDigits(std::string_view text) {
  // Empty text is no number. birthDateOf depends on this, since std::stoi throws on an empty
  // string.
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

std::vector<std::string> splitOn(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
    parts.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  // What follows the last separator, or the whole text when there is none, so the result has at
  // least one part. Neighbouring separators give empty parts: "3//14" splits into "3", "" and
  // "14".
  parts.emplace_back(text.substr(start));
  return parts;
}

// ISO 2026-09-01, MM/DD/YYYY or MM/DD/YY (one-digit months and days too) as
// MM/DD/YY; nullopt for anything else or a day that does not exist.
std::optional<std::string> birthDateOf(const std::string& text) {
  int year = 0, month = 0, day = 0;
  bool fourDigitYear = false;
  std::vector<std::string> iso = splitOn(text, '-'), us = splitOn(text, '/');
  // Called only on parts checked to be one to four digits, so std::stoi can neither throw nor
  // overflow here.
  auto number = [](const std::string& digits) { return std::stoi(digits); };
  if (iso.size() == 3 && iso[0].size() == 4 && allDigits(iso[0]) && iso[1].size() <= 2 && allDigits(iso[1]) &&
      iso[2].size() <= 2 && allDigits(iso[2])) {
    year = number(iso[0]), month = number(iso[1]), day = number(iso[2]);
    fourDigitYear = true;
  } else if (us.size() == 3 && us[0].size() <= 2 && allDigits(us[0]) && us[1].size() <= 2 && allDigits(us[1]) &&
             (us[2].size() == 2 || us[2].size() == 4) && allDigits(us[2])) {
    month = number(us[0]), day = number(us[1]), year = number(us[2]);
    fourDigitYear = us[2].size() == 4;
  } else {
    return std::nullopt;
  }
  // February is given 29 days here; the leap-year test below takes the 29th away again where it
  // does not exist.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first because it is the index into kDays.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return std::nullopt;
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  // Two digits do not tell the century, and 1900 and 2000 differ, so the leap rule is applied to
  // years written in full. 02/29/1900 is refused and 02/29/2000 passes; with a two-digit year the
  // 29th is accepted.
  if (month == 2 && day == 29 && fourDigitYear && !leap) return std::nullopt;
  auto twoDigits = [](int n) {
    return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
  };
  // The helper handles 0 to 99, hence the remainder of the year. "2014-3-7" becomes "03/07/14".
  return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(year % 100);
}

std::optional<std::string> sexOf(const std::string& text) {
  // Folded first, so "Female" and "F" give the same result. Anything else gives nullopt, which
  // recordOf turns into a note and a blank field rather than a refused row.
  std::string key = foldForMatching(text);
  if (key == "m" || key == "male") return "M";
  if (key == "f" || key == "female") return "F";
  return std::nullopt;
}

// Puts the text into the field, cut at a whole character to its width; a
// note names the field when something was cut off.
void store(std::string& field, size_t width, const std::string& text, const char* label,
           std::vector<std::string>& notes) {
  std::string_view kept = cutToWholeCharacters(text, width);
  if (kept.size() < text.size())
    notes.push_back(std::string(label) + " cut to its " + std::to_string(width) + " places");
  field = fitToWidth(kept, width);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The record a row gives, and the name it is to be stored under (empty when
// the row has none: `why` says which part is missing).
RosterRecord recordOf(const std::vector<std::string>& row, const ColumnMap& columns, std::string& name,
                      std::string& why, std::vector<std::string>& notes) {
  auto field = [&](Column c) { return fieldOf(row, columns, c); };
  // A last-name column decides how the name is put together; the full-name column is read only
  // when there is none. "Smith", "Ann" and "Jo" give "Smith, Ann J", and without a first name
  // "Smith, J".
  if (columns.has(Column::LastName)) {
    std::string last = field(Column::LastName), first = field(Column::FirstName);
    std::string initial = initialOf(field(Column::Middle));
    // A row without a last name is refused even if a first name is there. The reason tells a row
    // with no name parts from one that lacks just the last name.
    if (last.empty()) why = first.empty() && initial.empty() ? "no name" : "no last name";
    name = last;
    if (!last.empty() && !(first + initial).empty()) {
      name += ", " + first;
      if (!initial.empty()) name += (first.empty() ? "" : " ") + initial;
    }
  } else {
    name = nameFromOneColumn(field(Column::FullName));
    if (name.empty()) why = "no name";
  }
  if (!why.empty()) name.clear();

  RosterRecord record;
  store(record.studentName, rosterField::StudentName, name, "name", notes);
  // Read back from the stored field, so the name shown and compared is the one the roster will
  // hold. Two long names that differ only beyond the field's width therefore count as the same
  // student.
  name = withoutTrailingBlanks(record.studentName);

  std::string date = field(Column::BirthDate);
  if (!date.empty()) {
    if (std::optional<std::string> stored = birthDateOf(date))
      record.birthDate = *stored;
    else
      notes.push_back("date of birth " + quoted(date) + " not read (2026-09-01 or MM/DD/YYYY): left blank");
  }
  std::string sex = field(Column::Sex);
  if (!sex.empty()) {
    if (std::optional<std::string> stored = sexOf(sex))
      record.sex = *stored;
    else
      notes.push_back("sex " + quoted(sex) + " left blank");
  }
  store(record.streetAddress, rosterField::StreetAddress, field(Column::Street), "street address", notes);
  std::string cityState = field(Column::CityState);
  // A combined column wins when it holds text; otherwise the two separate ones are joined,
  // "Springfield" and "IL" to "Springfield, IL". If one of them is empty, the other stands alone
  // without a comma.
  if (cityState.empty()) {
    std::string city = field(Column::City), state = field(Column::State);
    cityState = city.empty() || state.empty() ? city + state : city + ", " + state;
  }
  store(record.cityState, rosterField::CityState, cityState, "city and state", notes);
  store(record.zipCode, rosterField::ZipCode, field(Column::Zip), "zip code", notes);
  store(record.telephone, rosterField::Telephone, field(Column::Telephone), "telephone", notes);
  store(record.contactName, rosterField::ContactName, field(Column::Contact), "contact name", notes);
  return record;
}

bool holdsText(const std::vector<std::string>& row) {
  // Lets planImport pass over rows that hold nothing but separators and blanks, which spreadsheets
  // often leave below the data, instead of refusing each for having no name.
  for (const std::string& field : row)
    if (!cleaned(field).empty()) return true;
  return false;
}

// ---- The roster on disk ----

IoResult readClassList(FileSystem& fs, const std::string& path, std::string& bytes) {
  // Not blocking on a FIFO; only a regular file is read.
  int fd = fs.open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd < 0) return IoError{path, "read", errno, {}};
  struct stat info;
  // Empty means no failure so far. errno is copied into it before fs.close below runs, as closing
  // could change errno.
  IoResult result;
  if (fs.fstat(fd, &info) != 0)
    result = IoError{path, "read", errno, {}};
  else if (!S_ISREG(info.st_mode))
    result = IoError{path, "read", 0, "it is not a regular file"};
  else if (info.st_size > kLongestClassList)
    result = IoError{path, "read", 0, "it is too large for a class list (" + std::to_string(info.st_size) + " bytes)"};
  if (!result) {
    // Sized by the fstat of the open descriptor, so the checks and the reading concern the same
    // file. Bytes added to the file after that are not read.
    bytes.assign(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t got = fs.pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      // A signal interrupted the read before any byte arrived, so the same offset is tried again.
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        result = IoError{path, "read", errno, {}};
        break;
      }
      // The file ended sooner than its size said; the resize below removes the zero bytes that
      // were not filled.
      if (got == 0) break;
      done += static_cast<size_t>(got);
    }
    bytes.resize(done);
  }
  fs.close(fd);
  return result;
}

// The roster must be there and whole: an import into half a file would
// leave a roster nothing else can read.
IoResult readRoster(FileSystem& fs, std::string& bytes) {
  // Checked before the roster is opened, so that an interrupted reset is reported as such and not
  // as a damaged or absent roster.
  if (fileExists(fs, kResetMarker))
    return IoError{"this folder", "import", 0,
                   std::string("a database reset was interrupted (") + kResetMarker +
                       " is here); start kelo to finish it, then import"};
  IoError error;
  std::optional<std::string> read = readWholeFile(fs, kRosterFile, &error);
  if (!read) {
    if (error.errorNumber == ENOENT) error.detail = "there is no such file here (kelo creates the data files)";
    return error;
  }
  // The size must match exactly. slotsOf relies on it: it cuts out kRosterSlots records without
  // checking, and substr throws when a record would begin beyond the end.
  long long whole = static_cast<long long>(kRosterRecordLength) * kRosterSlots;
  if (static_cast<long long>(read->size()) != whole)
    return IoError{kRosterFile, "read", 0,
                   "the file is damaged (" + std::to_string(read->size()) + " bytes where a whole one has " +
                       std::to_string(whole) + ")"};
  bytes = std::move(*read);
  return std::nullopt;
}

std::vector<RosterRecord> slotsOf(const std::string& bytes) {
  // Element 0 is slot 1. Slot n begins at byte (n - 1) * kRosterRecordLength, the same place
  // importRoster writes it to.
  std::vector<RosterRecord> slots;
  for (int n = 1; n <= kRosterSlots; ++n)
    slots.push_back(
        RosterRecord::fromBytes(std::string_view(bytes).substr((n - 1) * kRosterRecordLength, kRosterRecordLength)));
  return slots;
}

std::string separatorName(char separator) {
  // A tab between quotes would not be recognisable in the output, so it is named.
  if (separator == '\t') return "tab";
  return quoted(std::string(1, separator));
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

std::string students(int n) { return std::to_string(n) + (n == 1 ? " student" : " students"); }

std::string planText(const ImportPlan& plan, const std::string& fileName) {
  // The first line tells how the file was understood, so that a misread separator or column shows
  // up before --yes is given; a line for each planned row follows.
  std::string text =
      fileName + ": separator " + separatorName(plan.separator) + "; columns " + joined(plan.columnsUsed);
  if (!plan.columnsIgnored.empty()) text += "; ignored: " + joined(plan.columnsIgnored);
  text += "\n";
  for (const ImportRow& row : plan.rows) {
    text += "row " + std::to_string(row.row) + ": ";
    switch (row.outcome) {
      case ImportRow::Outcome::Add:
        text += "add " + quoted(row.name) +
                (row.slot > 0 ? " to slot " + std::to_string(row.slot) : std::string(" (no free slot)"));
        // Notes tell what will be stored differently from the sheet, such as a cut address. Rows
        // with another outcome give their single reason instead.
        for (const std::string& note : row.notes) text += "; " + note;
        break;
      case ImportRow::Outcome::AlreadyThere: text += "skip " + quoted(row.name) + ": " + row.reason; break;
      case ImportRow::Outcome::Refused:
        text += "refuse" + (row.name.empty() ? std::string() : " " + quoted(row.name)) + ": " + row.reason;
        break;
    }
    text += "\n";
  }
  return text;
}

std::string countsText(const ImportPlan& plan) {
  return std::to_string(plan.alreadyThere) + " already on the roster, " + std::to_string(plan.refusedRows) + " refused";
}

// The class list's rows; nullopt, with why, when it cannot be read.
std::optional<std::string> csvRowsOf(std::string_view text, char separator, const std::string& fileName, CsvRows& csv) {
  // Parsing comes before the UTF-8 check so that the message can name the row. That order splits
  // no character, because the separators, quotes and line breaks are ASCII bytes, which do not
  // occur inside a longer UTF-8 character.
  if (std::optional<std::string> error = parseCsv(text, separator, csv)) return fileName + ": " + *error;
  for (size_t r = 0; r < csv.rows.size(); ++r)
    for (const std::string& field : csv.rows[r])
      if (!isWellFormedUtf8(field))
        return fileName + " is not UTF-8 text: row " + std::to_string(r + 1) +
               " holds bytes that are not UTF-8 (save the sheet as \"CSV UTF-8\")";
  if (csv.rows.empty()) return fileName + " is empty";
  return std::nullopt;
}

// Which column holds what, by the header row; the columns used and the ones
// left out go into the plan.
ColumnMap columnsOf(const std::vector<std::string>& header, ImportPlan& plan) {
  ColumnMap columns;
  for (size_t i = 0; i < header.size(); ++i) {
    std::string shown = cleaned(header[i]);
    // A column without a header is left out of both lists, and its cells are not used.
    if (shown.empty()) continue;
    auto known = headerNames().find(headerKey(shown));
    // The first column of a kind wins. With both "Phone" and "Telephone" in the header, the one
    // further right is listed as ignored.
    if (known == headerNames().end() || columns.has(known->second)) {
      plan.columnsIgnored.push_back(shown);
      continue;
    }
    columns[known->second] = static_cast<int>(i);
    plan.columnsUsed.push_back(shown);
  }
  // Separate name columns are the more exact: a full-name column beside
  // them is not used.
  if (columns.has(Column::LastName) && columns.has(Column::FullName)) {
    std::string shown = cleaned(header[static_cast<size_t>(columns[Column::FullName])]);
    // Removing by text takes out just this column: another with the same text has the same key and
    // has already gone to columnsIgnored.
    std::erase(plan.columnsUsed, shown);
    plan.columnsIgnored.push_back(shown);
    columns[Column::FullName] = -1;
  }
  return columns;
}

// The students on the roster by their folded names, each with where it is.
// Gives the highest slot in use.
int knownStudents(const std::vector<RosterRecord>& roster, std::map<std::string, std::string>& known) {
  // The highest slot is not the number of students. With slots 1, 2 and 5 in use it is 5, and 3
  // and 4 are passed over when new students get their places.
  int highestSlot = 0;
  for (int n = 1; n <= static_cast<int>(roster.size()); ++n) {
    const RosterRecord& record = roster[static_cast<size_t>(n - 1)];
    if (record.isEmpty()) continue;
    highestSlot = n;
    // emplace keeps an existing entry, so when two slots hold the same name the reason gives the
    // lower slot.
    known.emplace(foldForMatching(cleaned(record.studentName)),
                  "already on the roster (slot " + std::to_string(n) + ")");
  }
  return highestSlot;
}

}  // namespace

// Works out the whole import without touching a file. A problem with the list as a whole sets
// `refused` and ends the plan early; a problem with one row is recorded in that row and the others
// go on.
ImportPlan planImport(std::string_view csvBytes, const std::vector<RosterRecord>& roster, const std::string& fileName) {
  ImportPlan plan;
  std::string_view text = csvBytes;
  // Spreadsheets often put a UTF-8 byte order mark first. Left in, it would become part of the
  // first header, which headerNames would not match, and a quote after it would break strict
  // parsing.
  if (beginsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  plan.separator = separatorOf(text);
  CsvRows csv;
  if (std::optional<std::string> refused = csvRowsOf(text, plan.separator, fileName, csv)) {
    plan.refused = *refused;
    return plan;
  }
  // csvRowsOf has refused a file without rows, so there is a first row to take as the header.
  ColumnMap columns = columnsOf(csv.rows[0], plan);
  if (!columns.has(Column::LastName) && !columns.has(Column::FullName)) {
    plan.refused =
        fileName + " has no name column (its header row needs \"Name\", or \"Last name\" and " + "\"First name\")";
    return plan;
  }

  std::map<std::string, std::string> known;  // folded name -> where it is
  const int highestSlot = knownStudents(roster, known);
  plan.freeSlots = kRosterSlots - highestSlot;

  int nextSlot = highestSlot + 1;
  for (size_t r = 1; r < csv.rows.size(); ++r) {
    // Skipped rows still count in the numbering: the header is row 1, and row.row is r + 1.
    if (!holdsText(csv.rows[r])) continue;
    ImportRow row;
    row.row = static_cast<int>(r + 1);
    std::string why;
    row.record = recordOf(csv.rows[r], columns, row.name, why, row.notes);
    // Folded in the same way as the keys from knownStudents, so a difference in case or accents
    // alone does not make a second student.
    std::string key = foldForMatching(row.name);
    // The order of these tests matters: a row without a name or with a reserved one gets its own
    // reason and never enters `known`. These two branches set a reason and leave the outcome as
    // ImportRow starts it.
    if (!why.empty()) {
      row.reason = why;
    } else if (isEmptySlotName(row.name)) {
      row.reason = "a name beginning with \"Student\" marks an empty slot";
    } else if (auto there = known.find(key); there != known.end()) {
      row.outcome = ImportRow::Outcome::AlreadyThere;
      row.reason = there->second;
    } else {
      row.outcome = ImportRow::Outcome::Add;
      // Once the slots run out, rows get slot 0 but are still counted in toAdd, so the user learns
      // how many the file would add in all.
      row.slot = nextSlot <= kRosterSlots ? nextSlot++ : 0;
      // Later rows with this name are then skipped as repeats, with this row as the reason; the
      // first one in the file is the one added.
      known.emplace(key, "already in this file (row " + std::to_string(row.row) + ")");
    }
    // Nothing of such a row is stored, so remarks about cut or blank fields would mislead.
    if (row.outcome != ImportRow::Outcome::Add) row.notes.clear();
    switch (row.outcome) {
      case ImportRow::Outcome::Add: ++plan.toAdd; break;
      case ImportRow::Outcome::AlreadyThere: ++plan.alreadyThere; break;
      case ImportRow::Outcome::Refused: ++plan.refusedRows; break;
    }
    plan.rows.push_back(std::move(row));
  }
  return plan;
}

// Gives the exit status, with the text for standard output in `out` and for standard error in
// `err`. `out` can hold the plan even when 1 is returned, so the caller has to print both.
int importRoster(FileSystem& fs, const std::string& csvPath, bool apply, std::string& out, std::string& err) {
  std::string oldRoster, csvBytes;
  IoResult failed = readRoster(fs, oldRoster);
  if (!failed) failed = readClassList(fs, csvPath, csvBytes);
  if (failed) {
    err = failed->message() + ". Nothing was added.\n";
    return 1;
  }
  ImportPlan plan = planImport(csvBytes, slotsOf(oldRoster), csvPath);
  if (plan.refused) {
    err = *plan.refused + ". Nothing was added.\n";
    return 1;
  }
  out = planText(plan, csvPath);
  // All or nothing: a list that does not fit is not added in part. The plan stays in `out`, where
  // the rows without a slot can be seen.
  if (plan.overflows()) {
    err = "The roster has room for " + students(plan.freeSlots) + " more; this file would add " +
          std::to_string(plan.toAdd) + ". Nothing was added.\n";
    return 1;
  }
  // A preview and a list with nothing new both end here with status 0, before the test for a
  // read-only folder, so both work where nothing may be written.
  if (!apply || plan.toAdd == 0) {
    out += std::to_string(plan.toAdd) + " to add, " + countsText(plan) + ". ";
    out +=
        plan.toAdd == 0 ? std::string("Nothing to add.\n") : "Nothing was written; run again with --yes to add them.\n";
    return 0;
  }
  // A folder where nothing may change is told before anything is tried.
  if (!mayChange(".") || !mayChange(kRosterFile)) {
    err = std::string(kRosterFile) + " cannot be changed in this folder (read-only). Nothing was added.\n";
    return 1;
  }

  // Built in full as a copy, so that the file is replaced in one call and the read-back after a
  // failure has something to be compared with.
  std::string newRoster = oldRoster;
  int first = 0, last = 0;
  for (const ImportRow& row : plan.rows) {
    if (row.outcome != ImportRow::Outcome::Add) continue;
    // Slot 3 begins after two records, at 2 * kRosterRecordLength. Slot 0 must not get here: 0 - 1
    // cast to size_t is a huge offset, and replace would throw.
    newRoster.replace(static_cast<size_t>(row.slot - 1) * kRosterRecordLength, kRosterRecordLength,
                      row.record.toBytes());
    // planImport hands out slots one after another in row order, so the first and last seen
    // describe the whole range without gaps.
    if (first == 0) first = row.slot;
    last = row.slot;
  }
  if (IoResult failed = replaceWholeFile(fs, kRosterFile, newRoster)) {
    // Told as it is: the new roster may be in place with only its last sync failed.
    std::optional<std::string> now = readWholeFile(fs, kRosterFile);
    if (now && *now == newRoster)
      err = failed->message() + ". The students were added, but the new roster may not have been saved safely.\n";
    else
      err = failed->message() + ". Nothing was added.\n";
    return 1;
  }
  out += "Added " + students(plan.toAdd) + " to " + kRosterFile + " (" +
         (first == last ? "slot " + std::to_string(first)
                        : "slots " + std::to_string(first) + " to " + std::to_string(last)) +
         "); " + countsText(plan) + ".\n";
  return 0;
}

// Exit status 2 means wrong arguments; 1 and 0 are those of importRoster, with 1 also for a folder
// lock that stands in the way.
int importCommand(int argc, char** argv) {
  std::string file;
  bool apply = false, wrong = argc < 3 || argc > 4;
  for (int i = 2; i < argc && !wrong; ++i) {
    // --yes may stand before or after the file. A second --yes or any other word beginning with
    // "--" falls through to the usage message, so a mistyped option is not taken for a file name.
    if (std::strcmp(argv[i], "--yes") == 0 && !apply)
      apply = true;
    else if (file.empty() && argv[i][0] != '\0' && std::strncmp(argv[i], "--", 2) != 0)
      file = argv[i];
    else
      wrong = true;
  }
  // `file` is still empty when --yes was the only argument, which the count of arguments alone
  // lets pass.
  if (wrong || file.empty()) {
    std::fprintf(stderr,
                 "kelo: --import-roster takes one CSV file: kelo --import-roster FILE [--yes]\nTry 'kelo --help'.\n");
    return 2;
  }
  // A file grown past the size limit: the write fails and is told.
  ::signal(SIGXFSZ, SIG_IGN);
  // Not while another program of the set may be changing the roster. Without
  // a lock the file is only read (a preview).
  FolderLockResult lock = lockDataFolder();
  // Stops a preview as well, since the roster could change while it is being read.
  if (lock.outcome == FolderLock::HeldElsewhere) {
    std::fprintf(stderr, "Tallywick is already running in this folder.\n");
    return 1;
  }
  // A failed lock stops the command only when it is to write and the folder may be changed. In a
  // read-only folder it goes on, and importRoster says that the roster cannot be changed there.
  if (apply && lock.outcome == FolderLock::Failed && mayChange(".")) {
    std::fprintf(stderr, "Tallywick cannot lock this folder: %s\n", std::strerror(lock.errorNumber));
    return 1;
  }
  std::string out, err;
  int status = importRoster(realFileSystem(), file, apply, out, err);
  std::fputs(out.c_str(), stdout);
  // Flushed before the error is written, so the plan comes first when both streams go to the same
  // place.
  std::fflush(stdout);
  std::fputs(err.c_str(), stderr);
  return status;
}

}  // namespace tw
