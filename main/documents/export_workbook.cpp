#include "main/documents/export_workbook.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string_view>

#include "main/export.h"

namespace tw {

bool sheetDate(const std::string& text, SheetDate& date) {
  if (text.size() != 8 || text[2] != '/' || text[5] != '/') return false;
  int parts[3];
  for (int p = 0; p < 3; ++p) {
    char high = text[static_cast<size_t>(3 * p)], low = text[static_cast<size_t>(3 * p + 1)];
    if (high < '0' || high > '9' || low < '0' || low > '9') return false;
    parts[p] = (high - '0') * 10 + (low - '0');
  }
  date = {parts[2] >= 69 ? 1900 + parts[2] : 2000 + parts[2], parts[0], parts[1]};
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
  if (date.month < 1 || date.month > 12 || date.day < 1) return false;
  int days = kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
  return date.day <= days;
}

namespace {

using Kind = ExportCell::Kind;

// Characters, not bytes: the width a column needs for a text.
size_t characters(const std::string& text) {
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
  for (unsigned char byte : bytes) name += kLetters[byte % (sizeof kLetters - 1)];
  return name;
}

// The library says what went wrong on standard error itself; the export says
// it in its own words, so the library's lines are kept off the terminal.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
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

// What a sheet's part of the workbook must hold: as many rows and cells as
// were given to the library.
struct SheetWritten {
  const char* sheet;
  size_t rows = 0, cells = 0;
};

// Writes the workbook at `file` (inside the private folder); 0 or the
// library's error, with errno as the failing call left it.
// The cell formats of the workbook: the header row bold, dates as on the
// screens, numbers to as many decimals as their figures show.
struct BookFormats {
  lxw_format* bold;
  lxw_format* boldDate;
  lxw_format* date;
  lxw_format* numbers[3];  // 0, 1 and 2 decimals
};

BookFormats formatsOf(lxw_workbook* book) {
  BookFormats formats{};
  formats.bold = workbook_add_format(book);
  format_set_bold(formats.bold);
  formats.boldDate = workbook_add_format(book);
  format_set_bold(formats.boldDate);
  format_set_num_format(formats.boldDate, "mm/dd/yy");
  formats.date = workbook_add_format(book);
  format_set_num_format(formats.date, "mm/dd/yy");
  const char* numberFormats[3] = {"0", "0.0", "0.00"};
  for (int d = 0; d < 3; ++d) {
    formats.numbers[d] = workbook_add_format(book);
    format_set_num_format(formats.numbers[d], numberFormats[d]);
  }
  return formats;
}

// One row's cells; counts what was written. keep() holds the first failure.
template <typename Keep>
void writeRow(lxw_worksheet* sheet, const BookFormats& formats, const ExportRow& row, size_t r, SheetWritten& counts,
              Keep&& keep) {
  const bool header = r == 0;
  const lxw_row_t at = static_cast<lxw_row_t>(r);
  const size_t cellsBefore = counts.cells;
  for (size_t c = 0; c < row.size(); ++c) {
    const ExportCell& cell = row[c];
    lxw_col_t column = static_cast<lxw_col_t>(c);
    SheetDate day;
    switch (cell.kind) {
      case Kind::Empty: break;
      case Kind::Number:
        keep(worksheet_write_number(sheet, at, column, cell.value(), formats.numbers[std::min<int>(cell.decimals, 2)]));
        ++counts.cells;
        break;
      case Kind::Date:
        if (sheetDate(cell.text, day)) {
          lxw_datetime when{day.year, day.month, day.day, 0, 0, 0};
          keep(worksheet_write_datetime(sheet, at, column, &when, header ? formats.boldDate : formats.date));
          ++counts.cells;
          break;
        }
        [[fallthrough]];
      case Kind::Text:
      case Kind::DayCode:
        // A string cell: the sheet shows it as it is and never runs it.
        if (!cell.text.empty()) {
          keep(worksheet_write_string(sheet, at, column, cell.text.c_str(), header ? formats.bold : nullptr));
          ++counts.cells;
        }
        break;
    }
  }
  if (counts.cells > cellsBefore) ++counts.rows;
}

// One table as a sheet: its column widths, the header row kept in view, the rows.
template <typename Keep>
void writeSheet(lxw_worksheet* sheet, const BookFormats& formats, const ExportTable& table, SheetWritten& counts,
                Keep&& keep) {
  // Widths first: with rows written as they come, the columns go before them.
  std::vector<size_t> widths;
  for (const ExportRow& row : table.rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], characters(row[c].text));
  }
  for (size_t c = 0; c < widths.size(); ++c)
    keep(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                              static_cast<double>(std::clamp<size_t>(widths[c] + 1, 4, 100)), nullptr));
  // The header row stays in view, and with it the slot and the name.
  bool named = !table.rows.empty() && table.rows[0].size() > 1 && table.rows[0][1].text == "Name";
  worksheet_freeze_panes(sheet, 1, named ? 2 : 0);
  for (size_t r = 0; r < table.rows.size(); ++r) writeRow(sheet, formats, table.rows[r], r, counts, keep);
}

lxw_error writeBook(const std::string& file, const std::string& privateFolder,
                    const std::vector<const ExportTable*>& tables, std::vector<SheetWritten>& written) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;  // rows go out as they are written: a full book stays small
  std::string tmpdir = privateFolder;
  options.tmpdir = tmpdir.data();
  lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
  if (!book) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  const BookFormats formats = formatsOf(book);
  lxw_error failed = LXW_NO_ERROR;
  auto keep = [&](lxw_error error) {
    if (failed == LXW_NO_ERROR) failed = error;
  };
  for (const ExportTable* table : tables) {
    written.push_back({table->sheet});
    lxw_worksheet* sheet = workbook_add_worksheet(book, table->sheet);
    if (!sheet) {
      keep(LXW_ERROR_MEMORY_MALLOC_FAILED);
      break;
    }
    writeSheet(sheet, formats, *table, written.back(), keep);
  }
  int reason = errno;
  lxw_error closed = workbook_close(book);
  if (closed != LXW_NO_ERROR) reason = errno;
  keep(closed);
  errno = reason;
  return failed;
}

// The library writes every part of the workbook to a temporary file of its
// own before it packs it, and does not look whether those writes worked: past
// a file size limit or on a full disk a sheet is packed cut short, and the
// workbook still closes without an error. So the packed workbook is read
// back: every part whole (its root element closed, its CRC and size as the
// zip's directory gives them), and each sheet with the rows and cells it was
// given.
class WorkbookReader {
 public:
  explicit WorkbookReader(std::string_view zip) : zip_(zip) {}

  // Empty when the workbook is whole; else what is wrong with it. `cutAt` is
  // the size of the largest part that came out short (to tell a size limit).
  std::string check(const std::vector<SheetWritten>& sheets, uint64_t& cutAt) {
    cutAt = 0;
    size_t end = zip_.size() < 22 ? std::string_view::npos : zip_.rfind(std::string_view("PK\x05\x06", 4));
    if (end == std::string_view::npos || end + 22 > zip_.size()) return "it is no zip archive";
    size_t entries = u16(end + 10), at = u32(end + 16);
    std::vector<bool> sheetSeen(sheets.size(), false);
    bool workbookSeen = false;
    for (size_t e = 0; e < entries; ++e) {
      if (at + 46 > zip_.size() || u32(at) != 0x02014b50) return "its directory is damaged";
      Part part;
      part.method = u16(at + 10);
      part.crc = u32(at + 16);
      part.packed = u32(at + 20);
      part.size = u32(at + 24);
      size_t nameLength = u16(at + 28), extra = u16(at + 30), comment = u16(at + 32);
      size_t local = u32(at + 42);
      if (at + 46 + nameLength > zip_.size()) return "its directory is damaged";
      part.name = zip_.substr(at + 46, nameLength);
      at += 46 + nameLength + extra + comment;
      if (local + 30 > zip_.size() || u32(local) != 0x04034b50) return "part " + std::string(part.name) + " is damaged";
      size_t data = local + 30 + u16(local + 26) + u16(local + 28);
      if (data + part.packed > zip_.size()) return "part " + std::string(part.name) + " is cut short";
      PartContents contents;
      if (!unpack(zip_.substr(data, part.packed), part, contents))
        return "part " + std::string(part.name) + " is damaged";
      std::string_view root = contents.root;
      std::string_view tail = contents.tail;
      while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' ')) tail.remove_suffix(1);
      bool closed = !root.empty() && tail.size() >= root.size() + 3 &&
                    tail.substr(tail.size() - root.size() - 3) == "</" + std::string(root) + ">";
      int sheet = sheetNumber(part.name);
      bool cut = !closed;
      if (sheet >= 1 && static_cast<size_t>(sheet) <= sheets.size()) {
        const SheetWritten& wanted = sheets[static_cast<size_t>(sheet - 1)];
        sheetSeen[static_cast<size_t>(sheet - 1)] = true;
        if (contents.rows != wanted.rows || contents.cells != wanted.cells) cut = true;
        if (cut) {
          cutAt = std::max<uint64_t>(cutAt, contents.size);
          return std::string("its sheet ") + wanted.sheet + " came out cut short";
        }
      }
      if (cut) {
        cutAt = std::max<uint64_t>(cutAt, contents.size);
        return "part " + std::string(part.name) + " came out cut short";
      }
      if (part.name == "xl/workbook.xml") workbookSeen = true;
    }
    for (size_t k = 0; k < sheets.size(); ++k)
      if (!sheetSeen[k]) return std::string("its sheet ") + sheets[k].sheet + " is missing";
    if (!workbookSeen) return "part xl/workbook.xml is missing";
    return {};
  }

 private:
  struct Part {
    std::string_view name;
    unsigned method = 0;
    uint32_t crc = 0, packed = 0, size = 0;
  };
  struct PartContents {
    uint64_t size = 0;
    size_t rows = 0, cells = 0;
    std::string root;  // the first bytes, then the name of the root element
    std::string tail;  // the last bytes
  };

  unsigned u16(size_t at) const {
    return static_cast<unsigned char>(zip_[at]) | static_cast<unsigned char>(zip_[at + 1]) << 8;
  }
  uint32_t u32(size_t at) const { return u16(at) | static_cast<uint32_t>(u16(at + 2)) << 16; }

  // "xl/worksheets/sheet3.xml": 3; 0 for any other part.
  static int sheetNumber(std::string_view name) {
    constexpr std::string_view kBefore = "xl/worksheets/sheet", kAfter = ".xml";
    if (name.size() <= kBefore.size() + kAfter.size() || name.substr(0, kBefore.size()) != kBefore ||
        name.substr(name.size() - kAfter.size()) != kAfter)
      return 0;
    int number = 0;
    for (char c : name.substr(kBefore.size(), name.size() - kBefore.size() - kAfter.size())) {
      if (c < '0' || c > '9' || number > 100000) return 0;
      number = number * 10 + (c - '0');
    }
    return number;
  }

  // Unpacks the part a piece at a time (a full book's Grades sheet is some
  // 8 MB of XML: it is never held whole) and notes what the check needs.
  static bool unpack(std::string_view packed, const Part& part, PartContents& out) {
    constexpr std::string_view kRow = "<row r=\"", kCell = "<c r=\"";
    constexpr size_t kCarry = kRow.size() - 1;  // a match may begin in the piece before
    std::string window;
    uLong crc = crc32(0, nullptr, 0);
    auto take = [&](const char* bytes, size_t length) {
      crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(length));
      if (out.size < 512) out.root.append(bytes, std::min<size_t>(length, 512 - out.size));
      out.size += length;
      size_t carried = window.size();
      window.append(bytes, length);
      for (std::string_view pattern : {kRow, kCell}) {
        size_t from = carried >= pattern.size() - 1 ? carried - (pattern.size() - 1) : 0;
        for (size_t found = window.find(pattern, from); found != std::string::npos;
             found = window.find(pattern, found + 1))
          ++(pattern == kRow ? out.rows : out.cells);
      }
      window.erase(0, window.size() > kCarry ? window.size() - kCarry : 0);
      out.tail.append(bytes, length);
      if (out.tail.size() > 256) out.tail.erase(0, out.tail.size() - 256);
    };
    if (part.method == 0) {
      take(packed.data(), packed.size());
    } else if (part.method == 8) {
      z_stream stream{};
      if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
      stream.avail_in = static_cast<uInt>(packed.size());
      char piece[65536];
      int status = Z_OK;
      while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        take(piece, sizeof piece - stream.avail_out);
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
      }
      inflateEnd(&stream);
      if (status != Z_STREAM_END) return false;
    } else {
      return false;
    }
    if (crc != part.crc || out.size != part.size) return false;
    // The root element's name: the first element after the declaration.
    std::string_view head = out.root;
    size_t open = head.find('<');
    while (open != std::string_view::npos && open + 1 < head.size() && (head[open + 1] == '?' || head[open + 1] == '!'))
      open = head.find('<', open + 1);
    if (open == std::string_view::npos) return false;
    size_t nameEnd = head.find_first_of(" \t\r\n/>", open + 1);
    if (nameEnd == std::string_view::npos) return false;
    out.root = std::string(head.substr(open + 1, nameEnd - open - 1));
    return true;
  }

  std::string_view zip_;
};

}  // namespace

IoResult buildWorkbook(FileSystem& fs, const std::string& folder, const std::string& path,
                       const std::vector<const ExportTable*>& tables, std::string& bytes) {
  std::string before = folder.empty() ? std::string() : folder.back() == '/' ? folder : folder + "/";
  std::string privateFolder;
  for (int attempt = 0;; ++attempt) {
    privateFolder = before + ".tallywick.xlsx." + randomName();
    if (fs.mkdir(privateFolder, 0700) == 0) break;
    if (errno != EEXIST || attempt == 100) return IoError{path, "write", errno, {}};
  }
  std::string file = privateFolder + "/book.xlsx";

  IoResult result;
  errno = 0;
  lxw_error error;
  std::vector<SheetWritten> written;
  {
    QuietStandardError quiet;
    error = writeBook(file, privateFolder, tables, written);
  }
  if (error != LXW_NO_ERROR) {
    int reason = errno;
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
        if (n <= 0) {
          result = IoError{path, "write", n < 0 ? errno : EIO, {}};
          break;
        }
        done += static_cast<size_t>(n);
      }
    }
    if (fd >= 0) fs.close(fd);
  }
  if (!result) {
    uint64_t cutAt = 0;
    std::string fault = WorkbookReader(bytes).check(written, cutAt);
    if (!fault.empty()) {
      // A part as long as the size limit allows was stopped by it.
      struct rlimit limit;
      bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && cutAt > 0 &&
                     cutAt >= static_cast<uint64_t>(limit.rlim_cur);
      result = limited ? IoError{path, "write", EFBIG, std::string(std::strerror(EFBIG)) + " (" + fault + ")"}
                       : IoError{path, "write", 0, fault + " while it was made (is the disk full?)"};
    }
  }
  // Nothing of the private folder stays, whatever happened.
  if (std::optional<std::vector<std::string>> names = fs.listFolder(privateFolder))
    for (const std::string& name : *names)
      if (fs.unlink(privateFolder + "/" + name) != 0 && !result)
        result = IoError{privateFolder + "/" + name, "remove", errno, {}};
  if (fs.rmdir(privateFolder) != 0 && !result) result = IoError{privateFolder, "remove", errno, {}};
  if (result) bytes.clear();
  return result;
}

}  // namespace tw
