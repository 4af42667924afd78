// Reads a workbook back with a real spreadsheet program: Gnumeric's ssconvert
// (Debian package gnumeric) turns every sheet into CSV, either as the cells
// show (their number formats applied: "87.50", "09/01/96") or as they hold
// (a number plainly, "87.5"; a date as yyyy/mm/dd; a text as it is). The
// text is then read with the strict reader, so a sheet ssconvert could not
// write as CSV fails the test.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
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

// `scratch` is a folder of the test's own for ssconvert's output (and HOME).
inline WorkbookSheets readWorkbook(const std::string& workbook, const std::string& scratch, bool asShown) {
  WorkbookSheets out;
  std::string options = asShown ? "separator=, format=preserve quoting-mode=auto eol=windows"
                                : "separator=, format=raw quoting-mode=auto eol=windows";
  std::string command = "cd " + shellWord(scratch) + " && rm -f sheet.csv.* && HOME=" + shellWord(scratch) +
                        " ssconvert --export-type=Gnumeric_stf:stf_assistant -O " + shellWord(options) + " -S " +
                        shellWord(workbook) + " sheet.csv >ssconvert.log 2>&1";
  int status = std::system(command.c_str());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::ifstream log(scratch + "/ssconvert.log");
    std::stringstream said;
    said << log.rdbuf();
    out.error = "ssconvert failed (the gnumeric package is needed): " + said.str();
    return out;
  }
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

}  // namespace tw::test
