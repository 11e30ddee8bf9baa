// Recording animations through quenpath-script: the file decodes back with
// the frames, size, durations and loop the script asked for, a session that
// ends while recording still writes its file, and wrong arguments or paths
// stop the run with the line and exit code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/script_fixtures.h"
#include "tests/support/webp_reader.h"

namespace {

DecodedAnimation Decode(const ScriptSession& run, const std::string& name) {
  DecodedAnimation animation;
  std::string error;
  EXPECT_TRUE(DecodeAnimation(run.File(name), &animation, &error)) << error;
  return animation;
}

// From frame 201 the logo fades one level a frame, so every frame differs
// from the one before and none is merged into a longer one.
TEST(Recording, FramesDurationsSizeAndLoopAreWhatTheScriptAsked) {
  ScriptSession run;
  const std::string script =
      "frames 201\n"
      "record full.webp\n"          // every 5th frame at 20 ms: 100 ms each
      "frames 1\nshot first.png\n"  // the first recorded frame
      "frames 22\nstop\n"           // 23 frames: kept 0, 5, 10, 15, 20
      "scale 0.25\ndelta 0.03\n"
      "record quarter.webp 3\n"
      "frames 7\n";  // ends while recording: kept 0, 3, 6
  ASSERT_EQ(run.Run(script), 0) << run.Errors();

  const DecodedAnimation full = Decode(run, "full.webp");
  EXPECT_EQ(full.width, 1200);
  EXPECT_EQ(full.height, 960);
  EXPECT_EQ(full.loopCount, 0);
  // The last kept frame stands for the three frames left before stop.
  EXPECT_EQ(full.durations, (std::vector<int>{100, 100, 100, 100, 60}));
  // Lossless: the first frame is the picture a shot of it gives.
  const Shot first = run.Picture("first.png");
  ASSERT_FALSE(full.frames.empty());
  ASSERT_EQ(first.pixels.size(), full.frames[0].size());
  int wrong = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i)
    wrong += (first.pixels[i] | 0xFF000000u) != full.frames[0][i];
  EXPECT_EQ(wrong, 0) << "pixels of the recorded frame differ from the shot";

  const DecodedAnimation quarter = Decode(run, "quarter.webp");
  EXPECT_EQ(quarter.width, 300);
  EXPECT_EQ(quarter.height, 240);
  EXPECT_EQ(quarter.loopCount, 0);
  EXPECT_EQ(quarter.durations, (std::vector<int>{90, 90, 30}));
}

TEST(Recording, OuitWhileRecordingStillWritesTheFile) {
  ScriptSession layout;
  ASSERT_EQ(layout.Run("frames 1\ndump layout.json\n"), 0) << layout.Errors();
  const Point ouit =
      ItemCentre(FindByName(layout.Json("layout.json")["system_panel"]["items"], "4"));

  ScriptSession run;
  const std::string script = "frames 201\nrecord quit.webp 2\nframes 20\n" +
                             MoveTo(ouit.x, ouit.y) + "frames 1\nclick left\nframes 50\n";
  ASSERT_EQ(run.Run(script), 0) << run.Errors();
  const DecodedAnimation animation = Decode(run, "quit.webp");
  // 20 + 1 frames before the click's frame, which ended the loop unrendered.
  EXPECT_EQ(animation.frames.size(), 11u);
  int total = 0;
  for (int d : animation.durations) total += d;
  EXPECT_EQ(total, 21 * 20);
}

TEST(Recording, BadArgumentsAndUnwritablePathsStopWithTheLineAndExitCodeTwo) {
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"frames 1\nrecord film.gif\nframes 5\n", "line 2: record writes WebP"},
      {"frames 1\nrecord film.webp 0\nframes 5\n", "line 2: record takes every how many"},
      {"scale 1.5\nframes 1\n", "line 1: scale must be"},
      {"frames 1\nstop\n", "line 2: stop without record"},
      {"frames 1\nrecord a.webp\nframes 2\nscale 0.5\n", "line 4: scale cannot change"},
      // The path is tried when recording starts: the run stops there.
      {"frames 1\n\nrecord no-such-dir/film.webp\nframes 5\nstop\n",
       "line 3: cannot write no-such-dir/film.webp"},
  };
  for (const auto& c : cases) {
    ScriptSession run;
    EXPECT_EQ(run.Run(std::string(c.script) + "dump after.json\n"), 2) << c.script;
    EXPECT_NE(run.Errors().find(c.says), std::string::npos) << run.Errors();
    EXPECT_FALSE(std::filesystem::exists(run.File("after.json"))) << "the run went on";
  }
}

}  // namespace
