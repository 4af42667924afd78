/*
 * Passes the reset program and its name texts to runProgram.
 */
#include "resetdb/reset_databases.h"

int main(int argc, char** argv) {
  return tw::runProgram(argc, argv, {"kelodb", "Tallywick's database reset (started from kelo)."}, tw::runResetProgram);
}
