// kelo --report FOLDER [--student NAME] [--paper a4|letter]: the printed
// reports as PDF files, one per student ("<slot>-<last>-<first>.pdf") and the
// class overview ("class.pdf"). It reads the data files of the current
// folder and never writes one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/records/record_file.h"
#include "common/terminal/clock.h"
#include "main/documents/report_pages.h"

namespace tw {

constexpr const char* kClassReportFile = "class.pdf";

struct ReportRequest {
  std::string folder;
  std::optional<std::string> student;  // only the students this matches, and no class overview
  std::optional<Paper> paper;          // else the locale's, else A4
};

// The arguments after "--report"; nullopt with `error` set when they are not
// "FOLDER [--student NAME] [--paper a4|letter]".
std::optional<ReportRequest> parseReportArguments(int argc, char** argv, std::string& error);

// The paper of the locale's LC_PAPER (by its paper height, or where that
// locale is not installed by its country): Letter where the letter size is
// the custom, A4 everywhere else.
Paper paperOfLocale();

// "03-O_Brien-Zoe.pdf": the slot in two digits, then the last name and the
// first name (the name split at its first comma), each in letters and digits
// only (accents dropped, anything else one "_").
std::string reportFileName(int slot, std::string_view name);

// Reads the data files, makes the PDFs and writes them into the folder (made,
// private to the user, when missing), each file new and readable by the user
// alone. `said` is the line to show. Gives the exit status: 0, or 1 when
// nothing or not everything was written.
int printReports(FileSystem& fs, const ReportRequest& request, const Clock& clock, std::string& said);

// The whole command as main() runs it: the arguments, the start of every
// command (size limit, folder lock), the reports. No terminal.
int reportCommand(int argc, char** argv);

}  // namespace tw
