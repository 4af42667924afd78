// The printed reports as PDF documents, drawn with cairo and laid out by
// pango: one student's report (details, the attendance summary, the year as
// twelve month calendars, the grade averages with bars, the graded items)
// and the class overview (a table of every student and a chart of the
// summary by category). Pages are built in memory; writing them is the
// caller's.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

#include "main/report_data.h"

namespace tw {

enum class Paper { A4, Letter };
struct PaperSize {
  double width, height;  // in points (1/72 inch)
};
PaperSize paperSize(Paper paper);

// The PDF bytes; `madeOn` is the date the pages say they were made (and the
// document's date of creation, so the same data on the same day give the
// same bytes).
struct PdfDocument {
  std::string bytes;
  std::string failure;  // what cairo said when the document could not be made; bytes then empty
};
PdfDocument studentReportPdf(const ClassReport& report, const StudentReport& student, Paper paper,
                             const std::tm& madeOn);
PdfDocument classReportPdf(const ClassReport& report, Paper paper, const std::tm& madeOn);

// "2 January 2027": the date as the pages give it.
std::string longDate(const std::tm& date);

// How many fonts the reports of the class are printed in: the report font
// in each of its weights and widths, and any other font that a character
// the report font lacks is taken from. Only a few are safe for documents
// made on several threads at once: cairo closes the font files it keeps
// open beyond ten, and (seen with cairo 1.16) can close one that another
// thread's page still reads.
size_t fontsNeeded(const ClassReport& report);

}  // namespace tw
