// Lines and words as the runner's scripts and the lab's TSPLIB files are
// split.
#include "tools/text/words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts Copy(const std::vector<std::string_view>& views) {
  return Texts(views.begin(), views.end());
}

TEST(Words, SplitAtEveryBlankAndNothingElse) {
  using namespace std::string_literals;
  struct Case {
    std::string line;
    Texts words;
  } cases[] = {
      {"", {}},
      {" \t\r\v\f", {}},
      {"move 10 20", {"move", "10", "20"}},
      {"  \tframes\t\t5 \r", {"frames", "5"}},
      {"a\vb\fc", {"a", "b", "c"}},
      // Bytes that are not blanks stay inside their word, NUL included.
      {"x\0y \x7F\xFF z"s, {"x\0y"s, "\x7F\xFF", "z"}},
      // A line feed is no blank: lines are split before words.
      {"a\nb", {"a\nb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line));
    EXPECT_EQ(Copy(tools::Words(c.line)), c.words);
  }
}

TEST(Words, TrimTakesBlanksFromBothEndsOnly) {
  struct Case {
    std::string_view text, trimmed;
  } cases[] = {{"", ""},
               {" \t\r\v\f", ""},
               {"  shot my file.png \r", "shot my file.png"},
               {"\fx\v", "x"},
               {"\nx\n", "\nx\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const std::string_view trimmed = tools::Trim(c.text);
    EXPECT_EQ(trimmed, c.trimmed);
    // A view into the same text, not a copy.
    if (!trimmed.empty()) {
      EXPECT_GE(trimmed.data(), c.text.data());
      EXPECT_LE(trimmed.data() + trimmed.size(), c.text.data() + c.text.size());
    }
  }
}

TEST(Lines, NumberedFromOneWithoutTheirLineFeeds) {
  struct Case {
    std::string_view text;
    Texts lines;
  } cases[] = {{"", {}},           {"one", {"one"}},
               {"one\n", {"one"}}, {"one\ntwo", {"one", "two"}},
               {"\n\n", {"", ""}}, {"a\r\n\nb\n", {"a\r", "", "b"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    tools::LineReader reader(c.text);
    EXPECT_EQ(reader.Number(), 0);
    Texts lines;
    std::string_view line;
    while (reader.Next(&line)) {
      lines.emplace_back(line);
      EXPECT_EQ(reader.Number(), static_cast<int>(lines.size()));
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(reader.TooManyLines());
    // At the end it stays at the end.
    EXPECT_FALSE(reader.Next(&line));
    EXPECT_EQ(reader.Number(), static_cast<int>(c.lines.size()));
  }
}

}  // namespace
