// The scripted runner's language: one command per line, "#" starts a
// comment. ParseScript turns any bytes into a list of commands or one error
// naming the first bad line; it never throws and never reads past the text.
//
//   seed N          random seed, before the first "frames" (0 .. 4294967295)
//   delta S         seconds every following frame lasts (0 < S <= 86400)
//   move X Y        mouse position in window pixels
//   down|up|click B button left, right or middle; click = down and up in one frame
//   keydown|keyup K key a-z, 0-9, backspace, tab, enter, escape, space
//   frames N        run N frames (0 .. 1000000)
//   shot FILE       write the last rendered frame as PNG
//   dump FILE       write the program state as JSON
//
// Recording an animation (an animated WebP of the rendered frames):
//   scale S              size of the recordings that follow, 0.25 .. 1 (default 1)
//   record FILE.webp [N] start recording every N-th frame (1 .. 1000, default 5)
//   stop                 write the recording; a script that ends while
//                        recording writes it as if it stopped there
//
// Held buttons and keys stay held until "up"/"keyup", except that a message
// box takes them, as a real one does: press again after it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace script {

enum class Op { Seed, Delta, Move, Down, Up, Click, Frames, Shot, Dump, Scale, Record, Stop };

struct Command {
  Op op = Op::Frames;
  int line = 0;  // 1-based line of the script
  uint32_t seed = 0;
  float seconds = 0.0f;
  float x = 0.0f, y = 0.0f;
  int key = 0;       // engine key code (gfx/engine.h) of a button or key
  int count = 0;     // frames
  std::string path;  // shot, dump and record
  // Recording.
  int every = 0;       // record: every this many frames
  float scale = 1.0f;  // scale
};

struct ParseResult {
  std::vector<Command> commands;
  int errorLine = 0;  // 0 when the script is good
  std::string error;  // what is wrong with that line
  bool Ok() const { return errorLine == 0; }
};

inline constexpr int MAX_FRAMES = 1000000;
// A frame of up to a day, as after a suspended machine; long frames let a
// script run the clock for months in a few hundred frames.
inline constexpr float MAX_DELTA = 86400.0f;
inline constexpr float MAX_COORDINATE = 100000.0f;
inline constexpr int DEFAULT_RECORD_EVERY = 5;
inline constexpr int MAX_RECORD_EVERY = 1000;
inline constexpr float MIN_RECORD_SCALE = 0.25f;

ParseResult ParseScript(std::string_view text);

// The name a key code is written with in a script ("f", "left"), or "".
std::string KeyName(int key);

}  // namespace script
