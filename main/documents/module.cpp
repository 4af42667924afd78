// The entry of libkelo_documents.so: everything else in the module is hidden,
// so nothing of it can be mistaken for kelo's own copy of the same code.
#include "main/documents.h"
#include "main/documents/export_workbook.h"
#include "main/documents/report_pages.h"

namespace {

const tw::DocumentFunctions kFunctions{tw::kDocumentsVersion, tw::kDocumentTypes, &tw::studentReportPdf,
                                       &tw::classReportPdf,   &tw::fontsNeeded,   &tw::buildWorkbook};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tw::DocumentFunctions* tallywick_documents() {
  return &kFunctions;
}
