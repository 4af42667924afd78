// Reads a workbook back with a real spreadsheet program: Gnumeric's ssconvert
// (Debian package gnumeric) turns every sheet into CSV, either as the cells
// show (their number formats applied: "87.50", "09/01/96") or as they hold
// (a number plainly, "87.5"; a date as yyyy/mm/dd; a text as it is). The
// text is then read with the strict reader, so a sheet ssconvert could not
// write as CSV fails the test. The layout (frozen panes, bold cells, column
// widths) comes from the same program's own file format.
#pragma once

#include <sys/wait.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/csv_reader.h"

namespace tw::test {

inline std::string shellWord(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct WorkbookSheets {
  std::vector<CsvTable> sheets;  // in the workbook's order
  std::string error;             // empty when every sheet was read
};

// Runs ssconvert in `scratch` (a folder of the test's own, also its HOME);
// empty when it worked, else what it said.
inline std::string runSsconvert(const std::string& scratch, const std::string& arguments) {
  std::string command = "cd " + shellWord(scratch) + " && rm -f sheet.csv* && HOME=" + shellWord(scratch) +
                        " ssconvert " + arguments + " >ssconvert.log 2>&1";
  int status = std::system(command.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  std::ifstream log(scratch + "/ssconvert.log");
  std::stringstream said;
  said << log.rdbuf();
  return "ssconvert failed (the gnumeric package is needed): " + said.str();
}

inline WorkbookSheets readWorkbook(const std::string& workbook, const std::string& scratch, bool asShown) {
  WorkbookSheets out;
  std::string options = asShown ? "separator=, format=preserve quoting-mode=auto eol=windows"
                                : "separator=, format=raw quoting-mode=auto eol=windows";
  out.error = runSsconvert(scratch, "--export-type=Gnumeric_stf:stf_assistant -O " + shellWord(options) + " -S " +
                                        shellWord(workbook) + " sheet.csv");
  if (!out.error.empty()) return out;
  for (int sheet = 0;; ++sheet) {
    std::ifstream file(scratch + "/sheet.csv." + std::to_string(sheet), std::ios::binary);
    if (!file) break;
    std::stringstream bytes;
    bytes << file.rdbuf();
    out.sheets.push_back(readCsv(bytes.str()));
    if (!out.sheets.back().ok()) out.error = "sheet " + std::to_string(sheet) + ": " + out.sheets.back().error;
  }
  if (out.sheets.empty() && out.error.empty()) out.error = "ssconvert wrote no sheet";
  return out;
}

// A CSV file opened as a sheet opens it: the separator and the quoting
// guessed by Gnumeric's import, each cell as it then holds (raw).
inline CsvTable openCsvAsSheet(const std::string& csv, const std::string& scratch, std::string& error) {
  error = runSsconvert(scratch, "--export-type=Gnumeric_stf:stf_assistant -O " +
                                    shellWord("separator=, format=raw quoting-mode=always eol=windows") + " " +
                                    shellWord(csv) + " sheet.csv");
  if (!error.empty()) return {};
  std::ifstream file(scratch + "/sheet.csv", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  CsvTable table = readCsv(bytes.str());
  if (!table.ok()) error = table.error;
  return table;
}

// How a sheet is laid out, as Gnumeric reads it.
struct SheetLayout {
  std::string name;
  int frozenRows = 0, frozenColumns = 0;
  double defaultWidth = 0;       // points
  std::map<int, double> widths;  // column -> points, where set
  struct Region {
    int firstColumn, firstRow, lastColumn, lastRow;
    bool bold;
  };
  std::vector<Region> regions;

  double width(int column) const {
    auto found = widths.find(column);
    return found == widths.end() ? defaultWidth : found->second;
  }
  bool bold(int row, int column) const {
    for (const Region& r : regions)
      if (row >= r.firstRow && row <= r.lastRow && column >= r.firstColumn && column <= r.lastColumn) return r.bold;
    return false;
  }
};

inline std::vector<SheetLayout> readWorkbookLayout(const std::string& workbook, const std::string& scratch,
                                                   std::string& error) {
  error = runSsconvert(scratch, "--export-type=Gnumeric_XmlIO:sax " + shellWord(workbook) + " book.gnumeric");
  if (!error.empty()) return {};
  std::string xml;
  gzFile file = gzopen((scratch + "/book.gnumeric").c_str(), "rb");
  if (!file) {
    error = "cannot open book.gnumeric";
    return {};
  }
  char piece[65536];
  for (int n; (n = gzread(file, piece, sizeof piece)) > 0;) xml.append(piece, static_cast<size_t>(n));
  gzclose(file);

  // The value of an attribute in a tag, or "".
  auto attribute = [](std::string_view tag, const std::string& name) -> std::string {
    size_t at = tag.find(" " + name + "=\"");
    if (at == std::string_view::npos) return {};
    at += name.size() + 3;
    return std::string(tag.substr(at, tag.find('"', at) - at));
  };
  // Each tag of this name in the text, from "<" to ">".
  auto tags = [](std::string_view text, const std::string& name) {
    std::vector<std::string_view> found;
    for (size_t at = text.find("<" + name + " "); at != std::string_view::npos;
         at = text.find("<" + name + " ", at + 1))
      found.push_back(text.substr(at, text.find('>', at) + 1 - at));
    return found;
  };
  std::vector<SheetLayout> sheets;
  const std::string kSheet = "<gnm:Sheet ";
  for (size_t at = xml.find(kSheet); at != std::string::npos;) {
    size_t next = xml.find(kSheet, at + 1);
    std::string_view part = std::string_view(xml).substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next;
    SheetLayout sheet;
    size_t name = part.find("<gnm:Name>");
    if (name != std::string_view::npos) {
      name += 10;
      sheet.name = std::string(part.substr(name, part.find('<', name) - name));
    }
    for (std::string_view tag : tags(part, "gnm:FreezePanes")) {
      std::string corner = attribute(tag, "UnfrozenTopLeft");  // "C2"
      size_t digits = corner.find_first_of("0123456789");
      int column = 0;
      for (size_t i = 0; i < digits && i < corner.size(); ++i) column = column * 26 + (corner[i] - 'A' + 1);
      sheet.frozenColumns = column - 1;
      sheet.frozenRows = digits == std::string::npos ? 0 : std::stoi(corner.substr(digits)) - 1;
    }
    for (std::string_view tag : tags(part, "gnm:Cols"))
      sheet.defaultWidth = std::stod(attribute(tag, "DefaultSizePts"));
    for (std::string_view tag : tags(part, "gnm:ColInfo")) {
      int first = std::stoi(attribute(tag, "No"));
      std::string count = attribute(tag, "Count");
      for (int c = first; c < first + (count.empty() ? 1 : std::stoi(count)); ++c)
        sheet.widths[c] = std::stod(attribute(tag, "Unit"));
    }
    // A style region, then its style, then the style's font.
    for (std::string_view tag : tags(part, "gnm:StyleRegion")) {
      size_t font = part.find("<gnm:Font ", static_cast<size_t>(tag.data() - part.data()));
      std::string_view fontTag = part.substr(font, part.find('>', font) + 1 - font);
      sheet.regions.push_back({std::stoi(attribute(tag, "startCol")), std::stoi(attribute(tag, "startRow")),
                               std::stoi(attribute(tag, "endCol")), std::stoi(attribute(tag, "endRow")),
                               attribute(fontTag, "Bold") == "1"});
    }
    sheets.push_back(std::move(sheet));
  }
  if (sheets.empty()) error = "no sheet in book.gnumeric";
  return sheets;
}

}  // namespace tw::test
