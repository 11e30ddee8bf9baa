// AnimationWriter: frames come back from libwebp's decoder exactly (it
// writes lossless), each lasting until the next one appeared, looping for
// ever; scaling averages faint lines instead of dropping them; failures
// leave no file behind.
#include "tools/script/animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/webp_reader.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 120, H = 96;
// A faint tour line as the program draws it: yellow at alpha 16 on black.
constexpr uint32_t FAINT = 0xFF101000u;

// Black with a faint diagonal that moves with `shift`, a bright dot, and
// alpha bits left at 0 as the frame buffer may leave them.
std::vector<uint32_t> Frame(int shift) {
  // Every pixel starts with alpha 0, so the frame comparison further down only passes if the
  // writer makes each pixel opaque before encoding.
  std::vector<uint32_t> pixels(static_cast<size_t>(W) * H, 0x00000000u);
  for (int x = 0; x < W; ++x)
    pixels[static_cast<size_t>((x + shift) % H) * W + x] = FAINT & 0xFFFFFF;
  // The bright dot sits on row 10 at column 10 + shift. The largest shift used is 21, so the dot
  // stays inside the 120-pixel row.
  pixels[static_cast<size_t>(10) * W + 10 + shift] = 0x0000FFFFu;
  return pixels;
}

// The decoder returns every pixel with alpha 255, so the expected value is the input pixel with
// its alpha byte forced on.
uint32_t Opaque(uint32_t p) {
  return p | 0xFF000000u;
}

class AnimationWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Adding the process id and the test name gives each test its own directory, so parallel runs
    // and sibling tests never share files.
    dir = fs::temp_directory_path() /
          ("qp_animation_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clearing first removes anything left behind by an earlier run that was killed before
    // TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Decode uses EXPECT rather than ASSERT, so a failed decode still returns an empty animation.
  // The size assertions that follow then stop the test.
  DecodedAnimation Decode(const fs::path& path) {
    DecodedAnimation animation;
    std::string error;
    EXPECT_TRUE(DecodeAnimation(path.string(), &animation, &error)) << error;
    return animation;
  }

  fs::path dir;
};

TEST_F(AnimationWriterTest, FramesComeBackExactlyWithTheirDurationsLoopingForEver) {
  const fs::path path = dir / "a.webp";
  AnimationWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path.string(), W, H, 1.0f, &error)) << error;
  // The output file must already exist right after Open, before any frame is added.
  EXPECT_TRUE(fs::exists(path)) << "the file is made when the recording opens";
  const double times[] = {0.0, 0.1, 0.2, 0.26};
  std::vector<std::vector<uint32_t>> frames;
  for (int i = 0; i < 4; ++i) {
    frames.push_back(Frame(i * 7));
    ASSERT_TRUE(writer.AddFrame(frames.back().data(), W, H, times[i], &error)) << error;
  }
  ASSERT_TRUE(writer.Finish(0.3, &error)) << error;

  const DecodedAnimation animation = Decode(path);
  EXPECT_EQ(animation.width, W);
  EXPECT_EQ(animation.height, H);
  EXPECT_EQ(animation.loopCount, 0);
  // Each frame lasts until the next frame's time, and the last one lasts until the time given to
  // Finish: 0.1, 0.1, 0.06 and 0.04 seconds become 100, 100, 60 and 40 ms.
  EXPECT_EQ(animation.durations, (std::vector<int>{100, 100, 60, 40}));
  ASSERT_EQ(animation.frames.size(), frames.size());
  for (size_t f = 0; f < frames.size(); ++f) {
    int wrong = 0;
    for (size_t i = 0; i < frames[f].size(); ++i)
      wrong += animation.frames[f][i] != Opaque(frames[f][i]);
    EXPECT_EQ(wrong, 0) << "frame " << f << ": pixels changed by the encoding";
  }
}

TEST_F(AnimationWriterTest, AnUnchangedFrameLengthensThePreviousOne) {
  const fs::path path = dir / "still.webp";
  AnimationWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path.string(), W, H, 1.0f, &error)) << error;
  const std::vector<uint32_t> a = Frame(0), b = Frame(3);
  ASSERT_TRUE(writer.AddFrame(a.data(), W, H, 0.0, &error));
  ASSERT_TRUE(writer.AddFrame(a.data(), W, H, 0.1, &error));
  ASSERT_TRUE(writer.AddFrame(b.data(), W, H, 0.2, &error));
  ASSERT_TRUE(writer.Finish(0.25, &error)) << error;
  // Frame a is added twice (at 0.0 and 0.1), so it becomes one frame from 0.0 to 0.2, which is 200
  // ms. Frame b runs from 0.2 to 0.25, which is 50 ms.
  EXPECT_EQ(Decode(path).durations, (std::vector<int>{200, 50}));
}

TEST_F(AnimationWriterTest, ScalingAveragesFaintLinesIntoTheSmallerPicture) {
  const fs::path path = dir / "half.webp";
  AnimationWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(path.string(), W, H, 0.5f, &error)) << error;
  // At scale 0.5 the 120 by 96 input is written as 60 by 48.
  EXPECT_EQ(writer.OutputWidth(), W / 2);
  EXPECT_EQ(writer.OutputHeight(), H / 2);
  // Faint everywhere on the left half, black on the right.
  std::vector<uint32_t> pixels(static_cast<size_t>(W) * H, 0xFF000000u);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W / 2; ++x) pixels[static_cast<size_t>(y) * W + x] = FAINT;
  ASSERT_TRUE(writer.AddFrame(pixels.data(), W, H, 0.0, &error)) << error;
  ASSERT_TRUE(writer.Finish(0.1, &error)) << error;

  const DecodedAnimation animation = Decode(path);
  ASSERT_EQ(animation.frames.size(), 1u);
  EXPECT_EQ(animation.width, W / 2);
  EXPECT_EQ(animation.height, H / 2);
  const std::vector<uint32_t>& small = animation.frames[0];
  // The sample is taken on the middle row, five pixels in from each edge, away from the boundary
  // between the halves. Averaging a block of identical faint pixels must give exactly FAINT, not
  // black.
  EXPECT_EQ(small[static_cast<size_t>(H / 4) * (W / 2) + 5], FAINT);
  EXPECT_EQ(small[static_cast<size_t>(H / 4) * (W / 2) + W / 2 - 5], 0xFF000000u);

  AnimationWriter quarter;
  // This writer is only opened and then dropped. It checks that the output size at 0.25 is exact:
  // 1200 by 960 becomes 300 by 240.
  ASSERT_TRUE(quarter.Open((dir / "q.webp").string(), 1200, 960, 0.25f, &error)) << error;
  EXPECT_EQ(quarter.OutputWidth(), 300);
  EXPECT_EQ(quarter.OutputHeight(), 240);
}

TEST_F(AnimationWriterTest, FailuresSayWhyAndLeaveNoFile) {
  std::string error;
  {
    AnimationWriter writer;
    // The parent directories do not exist. The message must combine the writer's own wording with
    // the system's reason.
    EXPECT_FALSE(writer.Open((dir / "no" / "such" / "a.webp").string(), W, H, 1.0f, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
  }
  {
    const fs::path path = dir / "empty.webp";
    AnimationWriter writer;
    ASSERT_TRUE(writer.Open(path.string(), W, H, 1.0f, &error)) << error;
    // Finishing with no frames fails and deletes the file that Open created.
    EXPECT_FALSE(writer.Finish(1.0, &error));
    EXPECT_NE(error.find("nothing was recorded"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
  }
  {
    const fs::path path = dir / "resized.webp";
    AnimationWriter writer;
    ASSERT_TRUE(writer.Open(path.string(), W, H, 1.0f, &error)) << error;
    const std::vector<uint32_t> frame = Frame(0);
    // A frame whose size differs from the size given to Open fails. The failure also closes the
    // writer and removes its file.
    EXPECT_FALSE(writer.AddFrame(frame.data(), W / 2, H * 2, 0.0, &error));
    EXPECT_NE(error.find("frame size changed"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(writer.IsOpen());
  }
  {
    // Dropped without Finish (the runner finishes on every way out; this is
    // the writer's own clean-up).
    const fs::path path = dir / "dropped.webp";
    {
      // The writer is destroyed at the end of this inner block without Finish, and its destructor
      // must delete the partly written file.
      AnimationWriter writer;
      ASSERT_TRUE(writer.Open(path.string(), W, H, 1.0f, &error)) << error;
    }
    EXPECT_FALSE(fs::exists(path));
  }
}

}  // namespace
