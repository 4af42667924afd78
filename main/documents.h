// The PDFs of kelo --report and the workbook of kelo --export are made in a
// module of their own, libkelo_documents.so, which kelo loads only for those
// two commands: the libraries that make them (cairo, pango, fontconfig,
// libxlsxwriter, zlib and what they bring) would otherwise be loaded at every
// start of kelo, and kelo starts again at every hand-over.
//
// The module is looked for beside the running kelo, then in ../lib/tallywick/
// from there (where it is installed); never in the current folder, the data
// folder, nor anywhere an environment variable points. kelo and the module
// come from one build and hand each other the program's own types; the
// version and the sizes of those types refuse a module of another build.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

#include "common/records/record_file.h"
#include "main/documents/report_pages.h"
#include "main/export.h"

namespace tw {

constexpr const char* kDocumentsModule = "libkelo_documents.so";
constexpr const char* kDocumentsEntry = "tallywick_documents";
// Raised whenever a function below or a type it takes changes.
constexpr int kDocumentsVersion = 1;

struct DocumentTypes {
  size_t classReport, studentReport, exportTable, exportCell, pdfDocument, ioError, string;
  bool operator==(const DocumentTypes&) const = default;
};
constexpr DocumentTypes kDocumentTypes{sizeof(ClassReport), sizeof(StudentReport), sizeof(ExportTable),
                                       sizeof(ExportCell),  sizeof(PdfDocument),   sizeof(IoError),
                                       sizeof(std::string)};

// What the module gives: the functions of main/documents/report_pages.h and
// main/documents/export_workbook.h.
struct DocumentFunctions {
  int version;
  DocumentTypes types;
  PdfDocument (*studentReportPdf)(const ClassReport& report, const StudentReport& student, Paper paper,
                                  const std::tm& madeOn);
  PdfDocument (*classReportPdf)(const ClassReport& report, Paper paper, const std::tm& madeOn);
  size_t (*fontsNeeded)(const ClassReport& report);
  IoResult (*buildWorkbook)(FileSystem& fs, const std::string& folder, const std::string& path,
                            const std::vector<const ExportTable*>& tables, std::string& bytes);
};

// The module's functions, loaded (once, and kept) by the first call. When the
// module cannot be loaded: an error naming it, each place tried and why it
// failed there, and `functions` left alone.
IoResult loadDocumentFunctions(const DocumentFunctions*& functions);

}  // namespace tw

// The module's one exported name (kDocumentsEntry).
extern "C" const tw::DocumentFunctions* tallywick_documents();
