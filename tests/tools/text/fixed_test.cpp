// Numbers as the lab writes them into its CSV, SVG and summaries.
#include "tools/text/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(Fixed, WritesThePointAndExactlyTheDecimalsAsked) {
  struct Case {
    double value;
    int decimals;
    std::string text;
  } cases[] = {
      {0, 0, "0"},
      {7542.123456, 2, "7542.12"},
      {7542.125, 2, "7542.12"},  // an exact tie goes to the even digit
      {7542.135, 2, "7542.14"},  // 7542.13500000000021828...
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {-1.25, 1, "-1.2"},
      {-0.0, 1, "-0.0"},
      {0.1, 20, "0.10000000000000000555"},
      {1e-7, 3, "0.000"},
      {123, -2, "123"},  // fewer than none: none
      {std::numeric_limits<double>::quiet_NaN(), 2, "nan"},
      {std::numeric_limits<double>::infinity(), 1, "inf"},
      {-std::numeric_limits<double>::infinity(), 1, "-inf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
    EXPECT_EQ(tools::Fixed(c.value, c.decimals), c.text);
  }
}

TEST(Fixed, WritesTheLargestNumbersWhole) {
  // 1e300 is 301 digits before the point, far past any small buffer.
  const std::string huge = tools::Fixed(1e300, 1);
  ASSERT_EQ(huge.size(), 303u);
  EXPECT_EQ(huge.substr(0, 5), "10000");
  EXPECT_EQ(huge.substr(huge.size() - 2), ".0");
  const std::string lowest = tools::Fixed(-std::numeric_limits<double>::max(), 3);
  EXPECT_EQ(lowest.size(), 1u + 309u + 1u + 3u);
  EXPECT_EQ(lowest.substr(0, 6), "-17976");
  // The smallest subnormal in full: 1074 decimals, none of them lost.
  const std::string tiny = tools::Fixed(std::numeric_limits<double>::denorm_min(), 1074);
  ASSERT_EQ(tiny.size(), 2u + 1074u);
  EXPECT_EQ(tiny.substr(0, 3), "0.0");
  EXPECT_EQ(tiny.back(), '5');
}

}  // namespace
