// What a driven run of the program recorded (ProgramDriver): its frames and
// program time, the message boxes it showed, the command lines it asked to
// start, and whether it ended itself (Ouit).
#pragma once

#include <string>
#include <vector>

struct RecordedBox {
  int frame = 0;
  std::string text;
  std::string caption;
  unsigned flags = 0;
};

struct RecordedStart {
  int frame = 0;
  std::string command;
};

struct RunRecord {
  int frames = 0;        // frames run so far
  double seconds = 0.0;  // their deltas added up: the program time run so far
  bool quit = false;
  std::vector<RecordedBox> boxes;
  std::vector<RecordedStart> starts;
};
