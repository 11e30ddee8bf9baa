/*
 * Tests the text helpers used for sort keys and name matching. NumberKey must turn numbers into
 * strings whose text order matches numeric order and must not overflow. StartsWith is checked as a
 * case-sensitive prefix test. FoldName and FoldByte must lower only ASCII capitals. CompareNames
 * must ignore case or keep it depending on its flag.
 */
#include "util/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(NumberKey, Examples) {
  struct Case {
    double value;
    const char* suffix;
    const char* key;
  } cases[] = {
      {0.9, "", "01000000000"},
      {12.7, "", "01000000012"},
      {-100, "", "00999999900"},
      {10, "17", "0100000001017"},
      {-100, "3", "009999999003"},
      {-0.9, "", "01000000000"},  // truncation toward zero
      {1147483647.0, "", "02147483647"},
      {-1000000000.0, "", "00000000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberKey(c.suffix, c.value), c.key) << c.value;
}

TEST(NumberKey, TextOrderIsNumericOrderOverTheRange) {
  // With a fixed seed, any misordered pair can be reproduced. The range covers exactly the values
  // whose shifted form fits in eleven digits.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int64_t> any(-1000000000LL, 1147483647LL);
  std::vector<int64_t> values = {-1000000000LL, -1, 0, 1, 999, 1000, 1147483647LL};
  for (int i = 0; i < 2000; ++i) values.push_back(any(rng));
  std::vector<std::pair<std::string, int64_t>> keyed;
  for (int64_t v : values) keyed.emplace_back(NumberKey("", static_cast<double>(v)), v);
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 1; i < keyed.size(); ++i)
    ASSERT_LE(keyed[i - 1].second, keyed[i].second) << keyed[i - 1].first << " " << keyed[i].first;
}

TEST(NumberKey, OutOfRangeValuesDoNotOverflow) {
  // Values too large for the key get the key of 2147483647.0, and NaN gets the key of 0.
  EXPECT_EQ(NumberKey("", 1e30), NumberKey("", 2147483647.0));
  EXPECT_EQ(NumberKey("", 0.0 / 0.0), NumberKey("", 0.0));
  EXPECT_FALSE(NumberKey("", -1e30).empty());
}

TEST(StartsWith, Cases) {
  struct Case {
    const char* text;
    const char* prefix;
    bool expected;
  } cases[] = {
      {"qbuilding", "", true},  {"", "", true},           {"qbuilding", "q", true},
      {"qbuilding", "qbuilding", true}, {"q", "qbuilding", false}, {"qpath", "qb", false},
      {"Qpath", "q", false},    {"", "q", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsWith(c.text, c.prefix), c.expected) << c.text << "/" << c.prefix;
}

TEST(FoldName, OnlyAsciiLettersFold) {
  struct Case {
    const char* name;
    const char* folded;
  } cases[] = {
      {"Graphics\\Font.FNT", "graphics\\font.fnt"},
      {"LLVMPIPE (LLVM 15)", "llvmpipe (llvm 15)"},
      {"@[`{", "@[`{"},                            // the bytes beside A-Z and a-z
      {"\xC4\xD6 \xC3\x84", "\xC4\xD6 \xC3\x84"},  // Latin-1 and UTF-8 letters stay
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FoldName(c.name), c.folded) << c.name;
  // Every byte value is checked, so only 'A' to 'Z' move, each up by 32. Bytes above 127 never
  // change.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const bool upper = b >= 'A' && b <= 'Z';
    EXPECT_EQ(FoldByte(byte), upper ? b + 32 : b) << b;
  }
  // With the flag false, names that differ only in case compare equal; with it true, they differ.
  EXPECT_EQ(CompareNames("Explorer.EXE", "explorer.exe", false), 0);
  EXPECT_NE(CompareNames("Explorer.EXE", "explorer.exe", true), 0);
}

}  // namespace
