// Comma-separated values as spreadsheets and school systems take them
// (RFC 4180): rows of fields ended by CR LF, a field quoted when it holds a
// comma, a quote or a line break, with its quotes doubled; the text UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tw {

class CsvWriter {
 public:
  // Adds one row; every row of a file should have as many fields as the header.
  void row(const std::vector<std::string>& fields);
  const std::string& text() const { return text_; }
  int rows() const { return rows_; }

 private:
  std::string text_;
  int rows_ = 0;
};

// One field as it stands in a row: quoted when it must be, and made UTF-8.
std::string csvField(std::string_view text);

// The text with every valid UTF-8 sequence kept and every other byte (a byte
// of another code page, a sequence cut short at a field's end) replaced by
// U+FFFD, so the file is UTF-8 whatever the records hold.
std::string asUtf8(std::string_view bytes);

// What making a text fit for a sheet changed in it.
struct TextRepairs {
  int blanked = 0;   // control characters, each written as a blank
  int replaced = 0;  // bytes that are not UTF-8, each written as U+FFFD
  bool any() const { return blanked > 0 || replaced > 0; }
};

// The text as the screens show it, in UTF-8: every valid UTF-8 sequence kept
// as written, every control character (C0, DEL, C1: ESC, BEL, NUL, TAB, CR,
// LF ...) a blank, and every byte that is not UTF-8 a U+FFFD.
std::string printableText(std::string_view bytes, TextRepairs* repairs = nullptr);

// A text that a spreadsheet would take for a formula (one that begins with
// =, +, -, @, TAB or CR) behind a leading apostrophe, which the sheets read
// as "this cell is text"; any other text as it is.
std::string withoutFormula(std::string_view text);

// A text field always in quotes, its quotes doubled, made UTF-8: a sheet's
// import then never guesses a separator from it or takes it for a number.
std::string quotedCsvField(std::string_view text);

// The bytes for a message on the terminal: printable UTF-8 as it is, a
// backslash doubled, and every control byte or byte that is not UTF-8 as
// \xHH, so that nothing in a data file can reach the terminal raw.
std::string escapedForMessage(std::string_view bytes);

}  // namespace tw
