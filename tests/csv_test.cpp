// The CSV writer: which fields are quoted, how quotes are doubled, CR LF
// after every row, and bytes that are not UTF-8.
#include "common/text/csv.h"

#include <gtest/gtest.h>

#include "tests/support/csv_reader.h"

namespace tw {
namespace {

TEST(CsvField, QuotedOnlyWhenACommaQuoteOrLineBreakIsInIt) {
  struct Case {
    std::string text, field;
  };
  const Case cases[] = {
      {"Adams", "Adams"},
      {"", ""},
      {"  two  blanks ", "  two  blanks "},
      {"Adams, Amy", "\"Adams, Amy\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\nfeed", "\"line\nfeed\""},
      {"O'Brien; 100%", "O'Brien; 100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(CsvField, TextThatIsNotUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes, utf8;
  };
  const Case cases[] = {
      {"Jos\xC3\xA9", "Jos\xC3\xA9"},                            // valid UTF-8 stays
      {"Jos\xE9", "Jos\xEF\xBF\xBD"},                            // a Latin-1 byte
      {"ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},              // a sequence cut at the field's end
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                  // four bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asUtf8(c.bytes), c.utf8);
    EXPECT_TRUE(test::isUtf8(csvField(c.bytes)));
  }
}

TEST(CsvWriter, RowsEndInCrLfAndReadBackAsWritten) {
  const std::vector<std::vector<std::string>> rows = {
      {"Name", "Comment", "Grade"},
      {"Adams, Amy", "said \"late\",\r\nthen left", ""},
      {"", "", "85"},
  };
  CsvWriter csv;
  for (const auto& row : rows) csv.row(row);
  EXPECT_EQ(csv.rows(), 3);
  EXPECT_EQ(csv.text(), "Name,Comment,Grade\r\n\"Adams, Amy\",\"said \"\"late\"\",\r\nthen left\",\r\n,,85\r\n");
  test::CsvTable back = test::readCsv(csv.text());
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.rows, rows);
}

TEST(CsvReader, RefusesWhatRfc4180DoesNotAllow) {
  for (const char* text :
       {"a,b\n", "a,b\r\nc\r\n", "a,\"b\r\n", "a,b\"c\r\n", "a,\"b\"c\r\n", "a,b", "a,b\r\n\xE9\r\n"})
    EXPECT_FALSE(test::readCsv(text).ok()) << text;
}

}  // namespace
}  // namespace tw
