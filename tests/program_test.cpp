// The command line: the programs take no arguments beyond --help and --version.
#include <gtest/gtest.h>

#include "common/program/program.h"

namespace tw {
namespace {

std::optional<int> call(std::vector<std::string> words, std::string* out, std::string* err) {
  // The pointers lead into the strings of words, taken by value so that they are writable and last
  // through the call.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::optional<int> status = handleArguments(static_cast<int>(argv.size()), argv.data(), {"kelo1", "The grade book."});
  *out = testing::internal::GetCapturedStdout();
  *err = testing::internal::GetCapturedStderr();
  return status;
}

TEST(Arguments, HelpVersionAndAnythingElse) {
  std::string out, err;
  // No value means the program should go on; a number is the exit status to end with.
  EXPECT_EQ(call({"kelo1"}, &out, &err), std::nullopt);
  EXPECT_EQ(call({"kelo1", "--help"}, &out, &err), 0);
  EXPECT_NE(out.find("Usage: kelo1"), std::string::npos);
  EXPECT_EQ(call({"kelo1", "--version"}, &out, &err), 0);
  EXPECT_EQ(out, "kelo1 (Tallywick) 1.0\n");
  EXPECT_EQ(call({"kelo1", "grades.dat"}, &out, &err), 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("unexpected argument 'grades.dat'"), std::string::npos);
  // --help counts when it stands alone; a further argument makes it an error.
  EXPECT_EQ(call({"kelo1", "--help", "x"}, &out, &err), 2);
}

}  // namespace
}  // namespace tw
