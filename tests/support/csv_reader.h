// A strict reader of CSV as RFC 4180 has it, for reading exports back: every
// record ends in CR LF, a field is either plain (no comma, quote, CR or LF) or
// quoted with its quotes doubled and nothing but a comma or CR LF after the
// closing quote, every record has as many fields as the first, and the text
// is UTF-8. Anything else is refused with the place it went wrong.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::test {

struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // rows[0] is the header
  std::string error;                           // empty when the text was read whole

  bool ok() const { return error.empty(); }
  // The field of the row under the header's column; nullopt when either is missing.
  std::optional<std::string> at(size_t row, std::string_view column) const {
    if (rows.empty() || row >= rows.size()) return std::nullopt;
    for (size_t i = 0; i < rows[0].size(); ++i)
      if (rows[0][i] == column && i < rows[row].size()) return rows[row][i];
    return std::nullopt;
  }
};

inline bool isUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length = lead < 0x80                    ? 1
                    : lead >= 0xC2 && lead <= 0xDF ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    unsigned char second = length > 1 ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
      return false;
    i += length;
  }
  return true;
}

inline CsvTable readCsv(std::string_view text) {
  CsvTable table;
  auto fail = [&](size_t at, const std::string& why) {
    table.error = why + " at byte " + std::to_string(at) + " (record " + std::to_string(table.rows.size() + 1) + ")";
    return table;
  };
  if (!isUtf8(text)) return fail(0, "not UTF-8");
  std::vector<std::string> record;
  size_t i = 0;
  while (i < text.size()) {
    std::string field;
    if (text[i] == '"') {
      size_t start = i++;
      for (;;) {
        if (i >= text.size()) return fail(start, "unterminated quoted field");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        if (text[i] == '"') return fail(i, "quote inside a plain field");
        field += text[i++];
      }
    }
    record.push_back(std::move(field));
    if (i < text.size() && text[i] == ',') {
      ++i;
      if (i == text.size()) return fail(i, "record ends after a comma");
      continue;
    }
    if (text.substr(i, 2) != "\r\n") return fail(i, "record not ended by CR LF");
    i += 2;
    if (!table.rows.empty() && record.size() != table.rows[0].size())
      return fail(
          i, std::to_string(record.size()) + " fields where the header has " + std::to_string(table.rows[0].size()));
    table.rows.push_back(std::move(record));
    record.clear();
  }
  if (table.rows.empty()) return fail(0, "no header row");
  return table;
}

}  // namespace tw::test
