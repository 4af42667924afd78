/*
 * Passes the add-student run to runProgram, whose result becomes the exit status.
 */
#include "addstudent/add_student.h"

int main(int argc, char** argv) {
  return tw::runProgram(argc, argv, {"kelo2", "Tallywick's add-student form (started from kelo's roster maintenance)."},
                        tw::runAddStudentProgram);
}
