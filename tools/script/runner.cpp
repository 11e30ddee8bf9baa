// Playing a script against the real program, through the program driver:
// between frames the commands run until one asks for frames; after each
// frame a recording takes it, and once Ouit has ended the loop the
// remaining shots and dumps are written while the program's state still
// exists.
#include "tools/script/runner.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/config.h"
#include "engine/common/backend_control.h"
#include "scenarios/program_driver.h"
#include "tools/pack_directory.h"
#include "tools/script/animation.h"

namespace {

using script::Command;
using script::Op;

constexpr float DEFAULT_DELTA = 0.02f;
constexpr uint32_t DEFAULT_SEED = 1;
// The size of the window's drawing area, which recordings start from.
constexpr int SCREEN_WIDTH = static_cast<int>(MAP_WIDTH + PANEL_WIDTH);
constexpr int SCREEN_HEIGHT = static_cast<int>(MAP_HEIGHT);

std::string LinePrefix(const Command& c) {
  return "line " + std::to_string(c.line) + ": ";
}

bool WritePng(const std::string& path, std::vector<uint32_t> pixels, int width, int height,
              std::string* error) {
  // The screen is opaque whatever alpha the frame buffer kept.
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) *error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << text;
  if (out) out.flush();
  if (!out) {
    *error = errno ? std::strerror(errno) : "write failed";
    return false;
  }
  return true;
}

// The script as the driver's play: commands run between frames until one
// asks for frames.
class Runner : public ProgramDriver::Play {
 public:
  explicit Runner(const std::vector<Command>& commands) : commands_(commands) {
    for (const Command& c : commands_) {
      if (c.op == Op::Frames) break;
      if (c.op == Op::Seed) seed_ = c.seed;
    }
  }

  ScriptOutcome Run() {
    ProgramDriver::Setup setup;
    setup.videoDriver = "offscreen";
    setup.renderer = backend::RendererChoice::Software;
    setup.resourceDirectory = ToolPackDirectory();
    setup.frameSeconds = DEFAULT_DELTA;
    setup.captureFrames = true;
    setup.seed = seed_;
    ProgramDriver driver(setup);
    const bool loopReached = driver.Run(*this);
    outcome_.record = driver.Record();
    // A session that ends while recording writes what it recorded.
    if (animation_.IsOpen()) FinishRecording(*recordCommand_);
    if (!loopReached && outcome_.error.empty()) {
      outcome_.exitCode = 1;
      outcome_.error = "the program did not start its frame loop";
      for (const RecordedBox& box : outcome_.record.boxes)
        outcome_.error += "; it said: \"" + box.text + "\"";
    }
    return outcome_;
  }

  int Next(ProgramDriver& driver) override { return Advance(driver, true); }

  void AfterFrame(ProgramDriver& driver) override {
    // The frame that Ouit ended was not rendered.
    if (animation_.IsOpen() && !driver.Record().quit) RecordFrame();
  }

  void ProgramQuit(ProgramDriver& driver) override {
    // Ouit ended the loop; the state lives until RunProgram returns.
    if (driver.FramesLeft() > 0) SkippedFrames(current_);
    Advance(driver, false);
  }

 private:
  // Runs commands until one asks for frames (how many) or the script ends
  // or fails (0). With the loop gone, frames and input are skipped.
  int Advance(ProgramDriver& driver, bool loopRunning) {
    while (next_ < commands_.size() && outcome_.exitCode == 0) {
      const Command& c = commands_[next_++];
      current_ = &c;
      switch (c.op) {
        case Op::Seed:
          break;  // applied before the first frame
        case Op::Delta:
          if (loopRunning) backend::UseManualClock(c.seconds);
          recordDelta_ = c.seconds;
          break;
        case Op::Move:
          if (loopRunning) backend::InjectMouseMove(c.x, c.y);
          break;
        case Op::Down:
        case Op::Up:
          if (loopRunning) backend::InjectKey(c.key, c.op == Op::Down);
          break;
        case Op::Click:
          if (loopRunning) backend::InjectClick(c.key);
          break;
        case Op::Frames:
          if (c.count == 0) break;
          if (!loopRunning) {
            SkippedFrames(&c);
            break;
          }
          return c.count;
        case Op::Shot:
          Shot(c);
          break;
        case Op::Dump:
          Dump(c, driver.Record());
          break;
        // Recording.
        case Op::Scale:
          recordScale_ = c.scale;
          break;
        case Op::Record:
          StartRecording(c);
          break;
        case Op::Stop:
          FinishRecording(*recordCommand_);
          break;
      }
    }
    return 0;
  }

  void SkippedFrames(const Command* c) {
    if (!outcome_.notice.empty() || !c) return;
    outcome_.notice = LinePrefix(*c) + "Ouit ended the program; later frames were not run";
  }

  void Fail(const Command& c, const std::string& message) {
    outcome_.exitCode = 1;
    outcome_.error = LinePrefix(c) + message;
  }

  // A script argument found wrong only when it is used: like a bad line,
  // exit code 2.
  void FailInput(const Command& c, const std::string& message) {
    outcome_.exitCode = 2;
    outcome_.error = LinePrefix(c) + message;
  }

  // ---- Recording --------------------------------------------------------
  // Every `every`-th frame after record is kept; each kept frame stays on
  // screen for as long as the frames it stands for lasted, so the animation
  // runs at the session's own pace.

  void StartRecording(const Command& c) {
    std::string why;
    if (!animation_.Open(c.path, SCREEN_WIDTH, SCREEN_HEIGHT, recordScale_, &why)) {
      FailInput(c, why);
      return;
    }
    recordCommand_ = &c;
    recordedFrames_ = 0;
    recordClock_ = 0.0;
  }

  void RecordFrame() {
    if (recordedFrames_++ % recordCommand_->every == 0) {
      std::vector<uint32_t> pixels;
      int width = 0, height = 0;
      std::string why;
      if (!backend::ReadFrame(&pixels, &width, &height) ||
          !animation_.AddFrame(pixels.data(), width, height, recordClock_, &why)) {
        if (why.empty()) why = "the rendered frame could not be read";
        animation_.Abandon();
        if (outcome_.exitCode == 0)
          Fail(*recordCommand_, "recording " + recordCommand_->path + " failed: " + why);
        return;
      }
    }
    recordClock_ += recordDelta_;
  }

  void FinishRecording(const Command& c) {
    std::string why;
    if (!animation_.Finish(recordClock_, &why) && outcome_.exitCode == 0)
      Fail(c, "recording " + c.path + " failed: " + why);
  }

  void Shot(const Command& c) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!backend::ReadFrame(&pixels, &width, &height) || width <= 0 || height <= 0) {
      Fail(c, "no frame has been rendered yet for " + c.path);
      return;
    }
    std::string why;
    if (!WritePng(c.path, std::move(pixels), width, height, &why))
      Fail(c, "cannot write " + c.path + ": " + why);
  }

  void Dump(const Command& c, const RunRecord& record) {
    const std::string text =
        DescribeProgram(record)
            .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
        "\n";
    std::string why;
    if (!WriteText(c.path, text, &why)) Fail(c, "cannot write " + c.path + ": " + why);
  }

  const std::vector<Command>& commands_;
  uint32_t seed_ = DEFAULT_SEED;
  size_t next_ = 0;
  const Command* current_ = nullptr;
  ScriptOutcome outcome_;

  // The frame time of the frames recorded, as the script set it.
  float recordDelta_ = DEFAULT_DELTA;
  float recordScale_ = 1.0f;
  AnimationWriter animation_;
  const Command* recordCommand_ = nullptr;
  long long recordedFrames_ = 0;  // frames rendered since record
  double recordClock_ = 0.0;      // their total time, in seconds
};

}  // namespace

ScriptOutcome RunScript(const std::vector<script::Command>& commands) {
  Runner runner(commands);
  return runner.Run();
}
