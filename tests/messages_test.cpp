// The messages the screens tell on their rows: each one, with the longest
// values it is worded for, stands whole on its row; a longer value gives up
// its end, never the message's own words.
#include "common/screens/messages.h"

#include <gtest/gtest.h>

#include "common/screens/screen.h"
#include "tests/support/memory_terminal.h"

namespace tw {
namespace {

using test::MemoryTerminal;

// The values a message is worded for at their longest: "x" times each length.
std::vector<std::string> longestValues(const Message& said) {
  std::vector<std::string> values;
  for (int k = 0; k < said.places(); ++k) values.emplace_back(said.longest[static_cast<size_t>(k)], 'x');
  return values;
}

std::string filled(const Message& said, const std::vector<std::string>& values) {
  switch (values.size()) {
    case 0: return said.fill();
    case 1: return said.fill({values[0]});
    case 2: return said.fill({values[0], values[1]});
    default: return said.fill({values[0], values[1], values[2]});
  }
}

// The text with its places filled as they are, nothing cut.
std::string uncut(const Message& said, const std::vector<std::string>& values) {
  std::string out(said.text);
  for (const std::string& value : values) out.replace(out.find("{}"), 2, value);
  return out;
}

TEST(MessageTable, EveryMessageStandsWholeOnItsRowWithTheLongestValuesItIsWordedFor) {
  for (const Message* said : messageTable()) {
    ASSERT_LE(said->places(), 3) << said->text;
    for (int k = 0; k < said->places(); ++k)
      EXPECT_GT(said->longest[static_cast<size_t>(k)], 0u) << said->text << ": place " << k + 1 << " has no length";
    std::vector<std::string> values = longestValues(*said);
    const std::string text = filled(*said, values);
    EXPECT_EQ(text, uncut(*said, values)) << "cut: " << said->text;

    MemoryTerminal term;
    MessageLine(said->row).show(term, text);
    EXPECT_TRUE(term.shows(said->row, 1, text, colour::Brown))
        << said->text << " runs past column 80 on row " << said->row << ":\n"
        << term.line(said->row);
    EXPECT_LE(static_cast<int>(text.size()), kScreenColumns) << said->text;
  }
}

TEST(MessageTable, AValueTooLongForItsRowGivesUpItsEndAndTheMessageKeepsItsWords) {
  const std::string reason = "Cannot write grades.dat: " + std::string(120, 'r');
  const std::string text = message::ItemNotSaved.fill({reason});
  EXPECT_EQ(text.size(), static_cast<size_t>(kScreenColumns)) << text;
  EXPECT_EQ(text.substr(0, 36), "Not saved. Cannot write grades.dat: ");
  EXPECT_EQ(text.substr(text.size() - 20), "r.... Press any key.");

  // With several places, the longest gives up its end first.
  const std::string question = message::WholeDayQuestion.fill({"12", "Cf", std::string(40, 'd')});
  EXPECT_EQ(question.size(), static_cast<size_t>(kScreenColumns)) << question;
  EXPECT_EQ(question.substr(0, 26), "Set all 12 students to Cf ");
  EXPECT_NE(question.find("...? Codes set will be replaced. (Y/N)"), std::string::npos) << question;

  // A value that fits is left as it is, however long its place was worded for.
  EXPECT_EQ(message::ItemNotSaved.fill({"Cannot write grades.dat: Input/output error"}),
            "Not saved. Cannot write grades.dat: Input/output error. Press any key.");
}

}  // namespace
}  // namespace tw
