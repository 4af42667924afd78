#include "main/main_program.h"

int main(int argc, char** argv) {
  return tw::runProgram(argc, argv, {"kelo", "Tallywick, the class record keeper: roster, attendance and grades."},
                        tw::runMainProgram);
}
