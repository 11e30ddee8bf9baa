// What the program drew on the headless backend, which counts drawing
// instead of drawing: for benchmarks and tools that check the load they
// measured (9,000 tour lines a frame at full load).
#pragma once

namespace headless {

struct DrawingCounts {
  long long scenesBegun = 0;
  long long scenesEnded = 0;
  long long clears = 0;
  long long lines = 0;
  long long quads = 0;
};

// Counted since the engine was initiated or the counts were last reset;
// lines and quads are counted inside a scene and outside one alike.
DrawingCounts Drawing();
void ResetDrawingCounts();

}  // namespace headless
