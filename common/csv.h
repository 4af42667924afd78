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

}  // namespace tw
