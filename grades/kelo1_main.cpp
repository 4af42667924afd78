/*
 * Hands the grade program to runProgram and returns its exit code.
 */
#include "grades/grade_program.h"

int main(int argc, char** argv) {
  return tw::runProgram(argc, argv, {"kelo1", "Tallywick's grade book (started from kelo's main menu)."},
                        tw::runGradeProgram);
}
