/*
 * Turns tables into the bytes of an .xlsx workbook. buildWorkbook makes a private folder with a
 * random name, has writeBook let libxlsxwriter write the book there, reads the finished file back
 * into memory and then removes the folder, whether or not that worked. Causes of failure travel
 * through errno, so the order of calls around the library matters. The caller gets either the
 * bytes or an error with an empty string.
 */
#include "main/export_workbook.h"

#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "main/export.h"

namespace tw {

// The text must be exactly MM/DD/YY in ASCII digits. `date` is filled in before the month and day
// are checked, so it may be used only when the result is true.
bool sheetDate(const std::string& text, SheetDate& date) {
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') return false;
  int parts[3];
  for (int p = 0; p < 3; ++p) {
    char high = text[static_cast<size_t>(3 * p)], low = text[static_cast<size_t>(3 * p + 1)];
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    parts[p] = (high - '0') * 10 + (low - '0');
  }
  // Two-digit years turn at 69: 69 gives 1969 and 68 gives 2068.
  date = {parts[2] >= 69 ? 1900 + parts[2] : 2000 + parts[2], parts[0], parts[1]};
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  // The month has to be in range before it indexes kDays. 02/29/24 passes because 2024 is a leap
  // year and February gets 28 + 1 days; 02/29/23 fails.
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= days;
}

namespace {

using Kind = ExportCell::Kind;

// Characters, not bytes: the width a column needs for a text.
size_t characters(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are left out: "é" is C3 A9, and A9 & C0 is
  // 80, so it counts as one.
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string randomName() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[8];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    // No entropy: the exclusive mkdir still refuses any name that is taken.
    unsigned long long mix = static_cast<unsigned long long>(::getpid()) * 6364136223846793005ULL ^
                             static_cast<unsigned long long>(std::time(nullptr)) ^
                             static_cast<unsigned long long>(std::clock());
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(mix >>= 7);
  }
  std::string name;
  // sizeof counts the closing zero byte too, so the remainder is taken by 62: byte 200 gives 14,
  // the letter O.
  for (unsigned char byte : bytes) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// The library says what went wrong on standard error itself; the export says
// it in its own words, so the library's lines are kept off the terminal.
class QuietStandardError {
 public:
  // Standard error belongs to the whole process, so the redirection covers every thread until the
  // destructor runs. If the dup or the open fails, it stays as it was.
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    // Flushed before the descriptor is put back, so that text still buffered does not reach the
    // terminal.
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// Writes the workbook at `file` (inside the private folder); 0 or the
// library's error, with errno as the failing call left it.
lxw_error writeBook(const std::string& file, const std::string& privateFolder,
                    const std::vector<const ExportTable*>& tables) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go out as they are written: a full book stays small
  std::string tmpdir = privateFolder;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
  if (!book) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* boldDate = workbook_add_format(book);
  format_set_bold(boldDate);
  format_set_num_format(boldDate, "mm/dd/yy");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "mm/dd/yy");
  lxw_format* numbers[3];
  const char* numberFormats[3] = {"0", "0.0", "0.00"};
  for (int d = 0; d < 3; ++d) {
    numbers[d] = workbook_add_format(book);
    format_set_num_format(numbers[d], numberFormats[d]);
  }
  lxw_error failed = LXW_NO_ERROR;
  // Holds on to the first error. A failed cell does not end the writing, and the book is still
  // closed below.
  auto keep = [&](lxw_error error) {
    if (failed == LXW_NO_ERROR) failed = error;
  };
  for (const ExportTable* table : tables) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, table->sheet);
    if (!sheet) {
      keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
      break;
    }
    // Widths first: with rows written as they come, the columns go before them.
    std::vector<size_t> widths;
    for (const ExportRow& row : table->rows) {
      if (widths.size() < row.size()) widths.resize(row.size(), 0);
      for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], characters(row[c].text));
    }
    // One character of room is added, then the width is held between 4 and 100: a longest text of
    // 2 gives 4, one of 20 gives 21, one of 150 gives 100.
    for (size_t c = 0; c < widths.size(); ++c)
      keep(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                static_cast<double>(std::clamp<size_t>(widths[c] + 1, 4, 100)), nullptr));
    // The header row stays in view, and with it the slot and the name.
    bool named = !table->rows.empty() && table->rows[0].size() > 1 && table->rows[0][1].text == "Name";
    worksheet_freeze_panes(sheet, 1, named ? 2 : 0);
    for (size_t r = 0; r < table->rows.size(); ++r) {
      const ExportRow& row = table->rows[r];
      bool header = r == 0;
      lxw_row_t at = static_cast<lxw_row_t>(r);
      for (size_t c = 0; c < row.size(); ++c) {
        const ExportCell& cell = row[c];
        lxw_col_t column = static_cast<lxw_col_t>(c);
        SheetDate day;
        switch (cell.kind) {
          case Kind::Empty: break;
          case Kind::Number:
            keep(worksheet_write_number(sheet, at, column, cell.value(), numbers[std::min<int>(cell.decimals, 2)]));
            break;
          case Kind::Date:
            // A Date cell whose text is no real date, such as 02/30/24, falls through and is
            // written as text.
            if (sheetDate(cell.text, day)) {
              lxw_datetime when{day.year, day.month, day.day, 0, 0, 0};
              keep(worksheet_write_datetime(sheet, at, column, &when, header ? boldDate : date));
              break;
            }
            [[fallthrough]];
          case Kind::Text:
          case Kind::DayCode:
            // A string cell: the sheet shows it as it is and never runs it.
            if (!cell.text.empty())
              keep(worksheet_write_string(sheet, at, column, cell.text.c_str(), header ? bold : nullptr));
            break;
        }
      }
    }
  }
  // workbook_close writes out the file and frees the book, so it runs after a failure too. errno
  // is set aside first because a close that succeeds may still change it.
  int reason = errno;
  lxw_error closed = workbook_close(book);
  if (closed != LXW_NO_ERROR) reason = errno;
  keep(closed);
  errno = reason;
  return failed;
}

}  // namespace

IoResult buildWorkbook(FileSystem& fs, const std::string& folder, const std::string& path,
                       const std::vector<const ExportTable*>& tables, std::string& bytes) {
  std::string before = folder.empty() ? std::string() : folder.back() == '/' ? folder : folder + "/";
  std::string privateFolder;
  for (int attempt = 0;; ++attempt) {
    privateFolder = before + ".tallywick.xlsx." + randomName();
    if (fs.mkdir(privateFolder, 0700) == 0) break;
    // Only a name already taken is tried again, up to 101 names in all; other failures end at
    // once.
    if (errno != EEXIST || attempt == 100) return IoError{path, "write", errno, {}};
  }
  std::string file = privateFolder + "/book.xlsx";

  IoResult result;
  errno = 0;
  lxw_error error;
  {
    QuietStandardError quiet;
    error = writeBook(file, privateFolder, tables);
  }
  if (error != LXW_NO_ERROR) {
    int reason = errno;
    // errno was zeroed before the book was written, so 0 here means no system call reported a
    // cause, and the library's own text is used.
    result = IoError{path, "write", reason, reason == 0 ? std::string(lxw_strerror(error)) : std::string()};
  }
  if (!result) {
    // Read back through a descriptor that follows no link; the folder is ours alone.
    int fd = fs.open(file, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
    struct stat info;
    if (fd < 0) {
      result = IoError{path, "write", errno, {}};
    } else if (fs.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      result = IoError{path, "write", errno ? errno : EINVAL, {}};
    } else {
      bytes.resize(static_cast<size_t>(info.st_size));
      size_t done = 0;
      while (done < bytes.size()) {
        ssize_t n = fs.pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        // A read may bring less than asked: of 10000 bytes, 4096 read first leaves 5904 to read at
        // offset 4096. A result of 0 means the file ended before the size fstat gave; that sets no
        // errno, hence EIO.
        if (n <= 0) {
          result = IoError{path, "write", n < 0 ? errno : EIO, {}};
          break;
        }
        done += static_cast<size_t>(n);
      }
    }
    if (fd >= 0) fs.close(fd);
  }
  // Nothing of the private folder stays, whatever happened.
  if (std::optional<std::vector<std::string>> names = fs.listFolder(privateFolder))
    for (const std::string& name : *names)
      if (fs.unlink(privateFolder + "/" + name) != 0 && !result)
        result = IoError{privateFolder + "/" + name, "remove", errno, {}};
  // rmdir succeeds only on an empty folder, so the unlinking comes first. A failed removal turns a
  // good result into an error, but an earlier error is kept.
  if (fs.rmdir(privateFolder) != 0 && !result) result = IoError{privateFolder, "remove", errno, {}};
  if (result) bytes.clear();
  return result;
}

}  // namespace tw
