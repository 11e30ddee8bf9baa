// What every platform's layer does alike (platform.h): a program that
// cannot start says why, and the thread's CPU clock counts work, not
// waiting.
#include "engine/sdl/platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(Platform, WhatCannotStartSaysWhy) {
  std::string why;
  EXPECT_FALSE(platform::StartProgram({"qp-no-such-program-here"}, 5, &why));
  EXPECT_NE(why, "");
}

TEST(Platform, TheThreadClockCountsWorkNotSleep) {
  const double beforeSleep = platform::ThreadCpuSeconds();
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_LT(platform::ThreadCpuSeconds() - beforeSleep, 0.1) << "sleeping counted as work";

  // Work until the clock has counted 50 ms of it; a loaded machine only
  // makes that take longer.
  const double start = platform::ThreadCpuSeconds();
  const auto until = steady_clock::now() + std::chrono::seconds(30);
  volatile unsigned sink = 0;
  while (platform::ThreadCpuSeconds() - start < 0.05 && steady_clock::now() < until)
    for (unsigned i = 0; i < 100000; ++i) sink = sink + i;
  EXPECT_GE(platform::ThreadCpuSeconds() - start, 0.05) << "work was not counted";
}

}  // namespace
