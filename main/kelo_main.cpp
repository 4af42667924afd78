/*
 * Picks what the process does from its first argument: one of three commands, or the interactive
 * main program. The exit status is whatever the chosen function returns.
 */
#include <cstring>

#include "main/export.h"
#include "main/main_program.h"
#include "main/report.h"
#include "main/roster_import.h"

int main(int argc, char** argv) {
  // A command, not a screen: it runs without the terminal.
  if (argc >= 2 && std::strcmp(argv[1], "--export") == 0) return tw::exportCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--import-roster") == 0) return tw::importCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) return tw::reportCommand(argc, argv);
  // Everything else comes here, --help, --version and no argument included. runProgram is given
  // the program's name, its description, the usage text and runMainProgram, which takes a platform
  // and a run state.
  return tw::runProgram(
      argc, argv,
      {"kelo", "Tallywick, the class record keeper: roster, attendance and grades.",
       "       kelo --export FOLDER   (writes roster.csv, attendance.csv, grades.csv, items.csv and\n"
       "                              tallywick.xlsx into FOLDER)\n"
       "       kelo --import-roster FILE [--yes]   (adds the students of a CSV class list to the\n"
       "                                           roster; without --yes only shows what it would do)\n"
       "       kelo --report FOLDER [--student NAME] [--paper a4|letter]\n"
       "                              (writes a PDF report per student and class.pdf into FOLDER)\n"
       "       kelo --help | --version\n"},
      tw::runMainProgram);
}
