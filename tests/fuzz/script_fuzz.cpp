// Fuzz target: the scripted runner's script parser. Any bytes give either
// commands within the language's limits, or no commands and one error on a
// line of the text. A good script written back out, one command a line,
// must parse again to the same commands.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/script/script.h"

namespace {

// Aborts the run so that libFuzzer saves the input as a crash. The message names the rule that
// broke.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "script fuzz: %s\n", what);
  std::abort();
}

// Buttons differ from keys only by the names that script::KeyName gives them. Write uses this to
// choose between "down" and "keydown", and the checks use it to reject a click whose key is not
// one of the three buttons.
bool IsButton(int key) {
  const std::string name = script::KeyName(key);
  return name == "left" || name == "right" || name == "middle";
}

// Nine significant digits are enough to bring any float back exactly from text. So a reparsed
// value compares equal under the plain == in Same, not just close.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Builds the script line that should parse back to this command, one case per op. The return after
// the switch only covers an op value that no case names.
std::string Write(const script::Command& c) {
  using script::Op;
  switch (c.op) {
    case Op::Seed:
      return "seed " + std::to_string(c.seed);
    case Op::Delta:
      return "delta " + Number(c.seconds);
    case Op::Move:
      return "move " + Number(c.x) + " " + Number(c.y);
    case Op::Down:
      return (IsButton(c.key) ? "down " : "keydown ") + script::KeyName(c.key);
    case Op::Up:
      return (IsButton(c.key) ? "up " : "keyup ") + script::KeyName(c.key);
    case Op::Click:
      return "click " + script::KeyName(c.key);
    case Op::Frames:
      return "frames " + std::to_string(c.count);
    case Op::Shot:
      return "shot " + c.path;
    case Op::Dump:
      return "dump " + c.path;
    case Op::Scale:
      return "scale " + Number(c.scale);
    case Op::Record:
      return "record " + c.path + " " + std::to_string(c.every);
    case Op::Stop:
      return "stop";
  }
  return "";
}

// Compares every field, including those the op does not use, so both parses must leave unused
// fields at the same values. The line number is left out because writing one command per line
// renumbers the commands.
bool Same(const script::Command& a, const script::Command& b) {
  return a.op == b.op && a.seed == b.seed && a.seconds == b.seconds && a.x == b.x && a.y == b.y &&
         a.key == b.key && a.count == b.count && a.path == b.path && a.every == b.every &&
         a.scale == b.scale;
}

}  // namespace

// The bytes are viewed as text without copying. A zero byte inside them stays part of the script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const script::ParseResult result = script::ParseScript(text);
  if (!result.Ok()) {
    Check(result.commands.empty(), "commands next to an error");
    Check(!result.error.empty() && result.error.find('\n') == std::string::npos,
          "an error that is not one line");
    long lines = 1;
    for (char c : text) lines += c == '\n';
    Check(result.errorLine >= 1 && result.errorLine <= lines, "an error on no line of the text");
    return 0;
  }

  // The loop checks rules that span commands: lines strictly rising, no seed after the first
  // frames, no scale while recording, and record and stop strictly alternating. Along the way it
  // writes each command back out as text.
  int lastLine = 0;
  bool framesSeen = false;
  bool recording = false;
  std::string written;
  for (const script::Command& c : result.commands) {
    // Because lastLine starts at 0, the first command may be on any line from 1 up.
    Check(c.line > lastLine, "command lines out of order");
    lastLine = c.line;
    switch (c.op) {
      case script::Op::Seed:
        Check(!framesSeen, "a seed after frames");
        break;
      case script::Op::Delta:
        Check(c.seconds > 0.0f && c.seconds <= script::MAX_DELTA, "a delta out of range");
        break;
      case script::Op::Move:
        Check(std::isfinite(c.x) && std::isfinite(c.y) &&
                  std::fabs(c.x) <= script::MAX_COORDINATE &&
                  std::fabs(c.y) <= script::MAX_COORDINATE,
              "a position out of range");
        break;
      case script::Op::Down:
      case script::Op::Up:
      case script::Op::Click:
        Check(!script::KeyName(c.key).empty(), "a key without a name");
        if (c.op == script::Op::Click) Check(IsButton(c.key), "a click of a key");
        break;
      case script::Op::Frames:
        Check(c.count >= 0 && c.count <= script::MAX_FRAMES, "a frame count out of range");
        framesSeen = true;
        break;
      case script::Op::Shot:
      case script::Op::Dump:
        Check(!c.path.empty() && c.path.find('\n') == std::string::npos, "a bad file name");
        break;
      case script::Op::Scale:
        Check(c.scale >= script::MIN_RECORD_SCALE && c.scale <= 1.0f, "a scale out of range");
        Check(!recording, "a scale while recording");
        break;
      case script::Op::Record:
        Check(!recording, "a record while recording");
        Check(c.every >= 1 && c.every <= script::MAX_RECORD_EVERY, "a frame step out of range");
        // A record path must be longer than five characters, which is stricter than the non-empty
        // rule for shot and dump.
        Check(c.path.size() > 5 && c.path.find('\n') == std::string::npos, "a bad file name");
        recording = true;
        break;
      case script::Op::Stop:
        Check(recording, "a stop without record");
        recording = false;
        break;
    }
    written += Write(c) + "\n";
  }

  // The written-out script must parse with no error into the same number of commands, each equal
  // field for field.
  const script::ParseResult again = script::ParseScript(written);
  Check(again.Ok(), "a good script written out does not parse");
  Check(again.commands.size() == result.commands.size(), "written out, the count changed");
  for (size_t i = 0; i < again.commands.size(); ++i)
    Check(Same(again.commands[i], result.commands[i]), "written out, a command changed");
  return 0;
}
