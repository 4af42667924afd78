// tallywick.xlsx: the export's tables as one workbook, a sheet each, with
// typed cells (texts as text, never a formula; real dates as date cells shown
// MM/DD/YY; figures as numbers with their decimals), the header row bold and
// frozen, and the columns as wide as their texts.
#pragma once

#include <string>
#include <vector>

#include "common/records/record_file.h"

namespace tw {

struct ExportTable;

// The workbook's bytes. The library writes only to a file name: it is given a
// fresh private folder (0700, a name of its own) inside `folder`, which is
// removed with everything in it before this returns; so it never writes at a
// name anyone could have planted something at. `path` names the workbook in
// a failure ("Cannot write out/tallywick.xlsx: File too large").
IoResult buildWorkbook(FileSystem& fs, const std::string& folder, const std::string& path,
                       const std::vector<const ExportTable*>& tables, std::string& bytes);

// A "MM/DD/YY" text as a date a sheet can hold: year (two-digit years from 69
// in the 1900s, the others in the 2000s, as POSIX reads them), month and day,
// or nothing when the text is no real date (29 February of a year without one).
struct SheetDate {
  int year, month, day;
};
bool sheetDate(const std::string& text, SheetDate& date);

}  // namespace tw
