// Drives the real program (RunProgram: its pack, assets and callbacks) on
// the linked backend through the backend's controls, as a user would: a
// Play decides between frames what happens next (input injected, the clock
// changed) and how many frames run before it is asked again. The driver
// sets the backend up, installs the hooks, records what the program asks of
// the desktop (message boxes, programs to start) and puts the controls back
// afterwards. The scripted runner, the render benchmarks, the render parity
// test and the desktop tests' window session all run the program this way.
//
//   struct Clicker : ProgramDriver::Play {
//     int Next(ProgramDriver& driver) override {
//       if (clicked) return 0;                 // ends the run
//       backend::InjectMouseMove(300, 300);
//       backend::InjectClick(KEY_LBUTTON);
//       clicked = true;
//       return 10;                             // ten frames, then Next again
//     }
//     bool clicked = false;
//   } play;
//   ProgramDriver driver({.resourceDirectory = dir, .seed = 7});
//   driver.Run(play);
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/backend_control.h"
#include "scenarios/run_record.h"

class ProgramDriver {
 public:
  struct Setup {
    // The video driver and the drawing path (backend::SetVideoDriver,
    // SetRendererChoice); empty: the backend's own choice.
    std::string videoDriver;
    backend::RendererChoice renderer = backend::RendererChoice::Automatic;
    // Where Graphics.paq is; empty: beside the executable.
    std::string resourceDirectory;
    // The manual clock's frame time; 0: the real clock.
    float frameSeconds = 0.02f;
    bool captureFrames = false;
    bool skipUnchangedFrames = true;
    // Seeds the program's random source before the first frame, when
    // nothing random has happened yet (with no houses the first candidates
    // have no genes to draw): the same input then gives the same run.
    std::optional<uint32_t> seed;
    // Message boxes are recorded and dismissed at once; false shows them.
    bool dismissMessageBoxes = true;
  };

  // What happens between frames. Next is called before a frame once the
  // frames asked for before have run; it returns how many frames run next
  // (UNTIL_THE_END: as long as the program runs) or 0 to end the run.
  // AfterFrame follows every frame. When the program ended its loop itself
  // (Ouit), ProgramQuit is called once after that frame, while the
  // program's state still exists.
  class Play {
   public:
    virtual ~Play() = default;
    virtual int Next(ProgramDriver& driver) = 0;
    virtual void AfterFrame(ProgramDriver&) {}
    virtual void ProgramQuit(ProgramDriver&) {}
  };
  static constexpr int UNTIL_THE_END = INT_MAX;

  explicit ProgramDriver(Setup setup) : setup_(std::move(setup)) {}

  // Runs the program once with the play; false when its frame loop never
  // started (the engine or the assets failed: the boxes say why).
  bool Run(Play& play);

  // ---- Between frames -------------------------------------------------------
  // The frame about to run (in Next) or just run (in AfterFrame), counted
  // from 0.
  long long Frame() const { return frame_; }
  // Frames still to run of those Next asked for last.
  int FramesLeft() const { return framesLeft_; }
  const RunRecord& Record() const { return record_; }
  // Houses and candidates in the program's scene.
  static int HouseCount();
  static int CandidateCount();
  // The centre of the first result's label in the side panel, where a
  // pointer rests to show that tour alone; false if no label shows.
  static bool FirstLabelCentre(float* x, float* y);
  // The frames that only build a scene up measure the tours, as FrameRender
  // does (the evolution step ranks by those lengths), but draw nothing;
  // false puts FrameRender back.
  static void MeasureToursOnly(bool on);

 private:
  bool BeforeFrame(long long frame);
  void AfterFrameDone(long long frame);
  static bool WatchedFrameUpdate();

  Setup setup_;
  Play* play_ = nullptr;
  RunRecord record_;
  long long frame_ = 0;
  int framesLeft_ = 0;
  bool loopReached_ = false;
  bool ended_ = false;
  static inline ProgramDriver* active_ = nullptr;
};

// Places houses through the program's own input: the left button held and
// the pointer on the next free position each frame. At a frame time past
// the input hold-off (0.35 s) that is one house a frame.
class HousePlacer {
 public:
  explicit HousePlacer(std::vector<std::pair<float, float>> positions)
      : positions_(std::move(positions)) {}

  // Before a frame: true when the pointer went to the next position (run a
  // frame); false once `target` houses stand (the button is released then)
  // or when placing has failed (Error() says why: no more positions, or more
  // than `frameLimit` frames spent placing in all).
  bool Next(int target, int frameLimit);
  const std::string& Error() const { return error_; }

 private:
  std::vector<std::pair<float, float>> positions_;
  bool holding_ = false;
  int frames_ = 0;
  std::string error_;
};
