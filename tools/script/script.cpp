// Parsing of runner scripts. Numbers are read with a strict grammar before
// conversion, so "nan", "inf", hex floats and overlong digit runs are
// refused instead of turning into surprising values.
#include "tools/script/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "gfx/engine.h"
#include "tools/text/words.h"

namespace script {
namespace {

// Pairs a script word with an engine key code. The tables below are searched linearly, both by
// name when parsing and by code in KeyName.
struct NamedKey {
  const char* name;
  int key;
};

constexpr NamedKey BUTTONS[] = {
    {"left", KEY_LBUTTON}, {"right", KEY_RBUTTON}, {"middle", KEY_MBUTTON}};
// Named keys only. Single letters and digits are mapped by arithmetic in ParseKey, not listed
// here.
constexpr NamedKey KEYS[] = {{"backspace", KEY_BACKSPACE},
                             {"tab", KEY_TAB},
                             {"enter", KEY_ENTER},
                             {"escape", KEY_ESCAPE},
                             {"space", KEY_SPACE}};

// Tokens longer than this are never a valid number or name.
constexpr size_t MAX_TOKEN = 64;
// How much of an offending token an error message quotes.
constexpr size_t QUOTE_LIMIT = 32;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The token as it may be shown in a message: bounded, non-printable bytes
// escaped.
std::string Quote(std::string_view token) {
  // Printable ASCII is kept as it is and other bytes are shown as \xHH: a tab becomes \x09. A
  // 40-byte token shows its first 32 bytes followed by "...".
  std::string out = "'";
  for (size_t i = 0; i < token.size() && i < QUOTE_LIMIT; ++i) {
    const unsigned char c = static_cast<unsigned char>(token[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (token.size() > QUOTE_LIMIT) out += "...";
  return out + "'";
}

// Digits only, with no sign or blanks. The 20-byte cap is the length of the largest uint64_t. The
// check v > (limit - digit) / 10 refuses before v * 10 + digit could pass limit. With limit 255
// and v 25: digit 6 gives 249 / 10 = 24, refused; digit 5 gives 250 / 10 = 25, accepted as 255.
bool ParseUnsigned(std::string_view token, uint64_t limit, uint64_t* value) {
  if (token.empty() || token.size() > 20) return false;
  uint64_t v = 0;
  for (char c : token) {
    if (!IsDigit(c)) return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (v > (limit - digit) / 10) return false;
    v = v * 10 + digit;
  }
  *value = v;
  return true;
}

// [+-] digits [. digits] [e [+-] digits], with at least one mantissa digit.
bool HasRealGrammar(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

bool ParseReal(std::string_view token, double* value) {
  if (token.empty() || token.size() > MAX_TOKEN || !HasRealGrammar(token)) return false;
  // from_chars takes no leading '+'.
  if (token[0] == '+') token.remove_prefix(1);
  double v = 0.0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), v);
  // The whole token must be consumed. Values that overflow a double, such as "1e400", are refused
  // by the error code or the finiteness check.
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

// Exact, case-sensitive comparison, so "Left" is not a button. The first entry that matches wins.
bool FindKey(const NamedKey* table, size_t size, std::string_view name, int* key) {
  for (size_t i = 0; i < size; ++i) {
    if (name == table[i].name) {
      *key = table[i].key;
      return true;
    }
  }
  return false;
}

bool ParseButton(std::string_view name, int* key) {
  return FindKey(BUTTONS, std::size(BUTTONS), name, key);
}

bool ParseKey(std::string_view name, int* key) {
  // Only lowercase letters are accepted. They map by their offset from KEY_A, so "c" gives KEY_A +
  // 2; digits likewise give KEY_0 + n.
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    *key = KEY_A + (name[0] - 'a');
    return true;
  }
  if (name.size() == 1 && IsDigit(name[0])) {
    *key = KEY_0 + (name[0] - '0');
    return true;
  }
  return FindKey(KEYS, std::size(KEYS), name, key);
}

// The rest of the line after the command word, without surrounding blanks.
std::string_view RestAfter(std::string_view line, std::string_view word) {
  // word must be a view into line, as Words returns, so the pointer difference is the offset where
  // the word ends. Interior blanks survive: "shot  my pic.png " gives "my pic.png".
  return tools::Trim(line.substr(static_cast<size_t>(word.data() + word.size() - line.data())));
}

// ---- Recording (record, stop, scale) ---------------------------------------

// Whether a recording is open while the lines are read: only one at a time,
// its size fixed while it runs, and something to record before it stops.
struct RecordingState {
  int recordLine = 0;  // the open record's line, 0 when none is open
  // True once a frames command with a count above zero has followed the open record. ParseScript
  // sets it; record clears it.
  bool framesSinceRecord = false;
};

// Case-insensitive for ASCII letters, so "CLIP.WebP" passes. There must be something before the
// extension, so ".webp" alone fails.
bool EndsWithWebp(std::string_view path) {
  constexpr std::string_view EXTENSION = ".webp";
  if (path.size() <= EXTENSION.size()) return false;
  const std::string_view tail = path.substr(path.size() - EXTENSION.size());
  for (size_t i = 0; i < EXTENSION.size(); ++i) {
    const char c =
        tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
    if (c != EXTENSION[i]) return false;
  }
  return true;
}

std::string NothingRecorded(int recordLine) {
  return "nothing to record: no frames run since record on line " + std::to_string(recordLine);
}

// A parser is made for each line. framesSeen is a snapshot of the earlier lines, while the
// recording state is shared across lines through the pointer and changed only by ParseRecording.
class LineParser {
 public:
  LineParser(std::string_view line, int number, bool framesSeen, RecordingState* recording)
      : line_(line), number_(number), framesSeen_(framesSeen), recording_(recording) {}

  // Appends the line's command (if any) or sets *error.
  bool Parse(std::vector<Command>* out, std::string* error) {
    for (char c : line_) {
      const unsigned char u = static_cast<unsigned char>(c);
      // Tab and carriage return are let through so that tab-indented lines and CRLF line endings
      // parse.
      if (u < 32 && c != '\t' && c != '\r') return Fail(error, "control character in the line");
      if (u == 127) return Fail(error, "control character in the line");
    }
    // Control characters are refused above, so the blanks that split the
    // words are spaces, tabs and carriage returns.
    const std::vector<std::string_view> tokens = tools::Words(line_);
    if (tokens.empty()) return true;
    const std::string_view word = tokens[0];
    const size_t args = tokens.size() - 1;
    Command cmd;
    cmd.line = number_;

    // These three words go through ParseRecording because they read and change the recording state
    // that spans lines.
    if (word == "record" || word == "stop" || word == "scale") {
      if (!ParseRecording(word, tokens, &cmd, error)) return false;
      out->push_back(std::move(cmd));
      return true;
    }

    if (word == "seed") {
      if (args != 1) return Fail(error, "seed takes one number");
      uint64_t v = 0;
      if (!ParseUnsigned(tokens[1], std::numeric_limits<uint32_t>::max(), &v))
        return Fail(error,
                    "seed must be a whole number from 0 to 4294967295, not " + Quote(tokens[1]));
      // Checked after the number, so a bad value is reported first. The runner takes seeds only
      // from commands before the first frames, including "frames 0".
      if (framesSeen_) return Fail(error, "seed must come before the first frames");
      cmd.op = Op::Seed;
      cmd.seed = static_cast<uint32_t>(v);
    } else if (word == "delta") {
      if (args != 1) return Fail(error, "delta takes one number of seconds");
      double v = 0.0;
      if (!ParseReal(tokens[1], &v) || !(v > 0.0) || v > MAX_DELTA)
        return Fail(error, "delta must be a number of seconds above 0 and at most 86400, not " +
                               Quote(tokens[1]));
      cmd.op = Op::Delta;
      cmd.seconds = static_cast<float>(v);
      // A positive double can still round to zero as a float, for example 1e-50, which would give
      // a frame time of zero.
      if (!(cmd.seconds > 0.0f)) return Fail(error, "delta is too small: " + Quote(tokens[1]));
    } else if (word == "move") {
      if (args != 2) return Fail(error, "move takes two numbers, X and Y");
      double x = 0.0, y = 0.0;
      for (int i = 0; i < 2; ++i) {
        double* v = i == 0 ? &x : &y;
        if (!ParseReal(tokens[1 + i], v) || std::fabs(*v) > MAX_COORDINATE)
          return Fail(error,
                      "move needs coordinates from -100000 to 100000, not " + Quote(tokens[1 + i]));
      }
      cmd.op = Op::Move;
      cmd.x = static_cast<float>(x);
      cmd.y = static_cast<float>(y);
    } else if (word == "down" || word == "up" || word == "click") {
      if (args != 1)
        return Fail(error, std::string(word) + " takes one button: left, right or middle");
      if (!ParseButton(tokens[1], &cmd.key))
        return Fail(error, "unknown button " + Quote(tokens[1]) + " (left, right or middle)");
      // keydown and keyup reuse Op::Down and Op::Up and differ only in key code, so the runner
      // injects both with the same call.
      cmd.op = word == "down" ? Op::Down : word == "up" ? Op::Up : Op::Click;
    } else if (word == "keydown" || word == "keyup") {
      if (args != 1) return Fail(error, std::string(word) + " takes one key");
      if (!ParseKey(tokens[1], &cmd.key))
        return Fail(error, "unknown key " + Quote(tokens[1]) +
                               " (a-z, 0-9, backspace, tab, enter, escape, space)");
      cmd.op = word == "keydown" ? Op::Down : Op::Up;
    } else if (word == "frames") {
      if (args != 1) return Fail(error, "frames takes one number");
      uint64_t v = 0;
      if (!ParseUnsigned(tokens[1], MAX_FRAMES, &v))
        return Fail(error,
                    "frames must be a whole number from 0 to 1000000, not " + Quote(tokens[1]));
      cmd.op = Op::Frames;
      cmd.count = static_cast<int>(v);
    } else if (word == "shot" || word == "dump") {
      // The file name is the rest of the line, so it may hold blanks. It cannot hold '#', because
      // ParseScript cuts the line at the first '#'.
      const std::string_view path = RestAfter(line_, word);
      if (path.empty()) return Fail(error, std::string(word) + " takes a file name");
      cmd.op = word == "shot" ? Op::Shot : Op::Dump;
      cmd.path = std::string(path);
    } else {
      return Fail(error, "unknown command " + Quote(word));
    }
    out->push_back(std::move(cmd));
    return true;
  }

 private:
  static bool Fail(std::string* error, const std::string& message) {
    *error = message;
    return false;
  }

  bool ParseRecording(std::string_view word, const std::vector<std::string_view>& tokens,
                      Command* cmd, std::string* error) {
    const size_t args = tokens.size() - 1;
    const int open = recording_->recordLine;
    if (word == "scale") {
      if (args != 1) return Fail(error, "scale takes one number from 0.25 to 1");
      double v = 0.0;
      // The value is checked before the open recording, so a malformed scale is reported as such
      // even while recording.
      if (!ParseReal(tokens[1], &v) || v < MIN_RECORD_SCALE || v > 1.0)
        return Fail(error, "scale must be a number from 0.25 to 1, not " + Quote(tokens[1]));
      if (open)
        return Fail(error, "scale cannot change while recording (record on line " +
                               std::to_string(open) + ")");
      cmd->op = Op::Scale;
      cmd->scale = static_cast<float>(v);
      return true;
    }
    if (word == "stop") {
      if (args != 0) return Fail(error, "stop takes nothing");
      if (!open) return Fail(error, "stop without record");
      if (!recording_->framesSinceRecord) return Fail(error, NothingRecorded(open));
      *recording_ = RecordingState();
      cmd->op = Op::Stop;
      return true;
    }
    // record FILE.webp [EVERY]: the file name may hold blanks, so the count
    // is whatever follows a name that ends in .webp.
    std::string_view path = RestAfter(line_, word);
    cmd->every = DEFAULT_RECORD_EVERY;
    // "record out.webp 5" does not end in .webp, so "5" is taken as the count and the path becomes
    // "out.webp". "record my clip.webp" keeps the default. "record out.webp x" fails on the count,
    // and "record out.png" falls through to the extension error.
    if (!path.empty() && !EndsWithWebp(path) && args >= 2) {
      const std::string_view count = tokens.back();
      uint64_t v = 0;
      if (!ParseUnsigned(count, MAX_RECORD_EVERY, &v) || v < 1)
        return Fail(error,
                    "record takes every how many frames as a whole number from 1 to 1000, not " +
                        Quote(count));
      cmd->every = static_cast<int>(v);
      // count and path both view into line_, so their pointer difference is the length of the name
      // before the count.
      path = tools::Trim(path.substr(0, static_cast<size_t>(count.data() - path.data())));
    }
    if (!EndsWithWebp(path))
      return Fail(error,
                  path.empty()
                      ? "record takes a file name ending in .webp"
                      : "record writes WebP: the file name must end in .webp, not " + Quote(path));
    // Path errors are reported before an already open recording.
    if (open)
      return Fail(error,
                  "already recording since line " + std::to_string(open) + " (stop it first)");
    recording_->recordLine = number_;
    recording_->framesSinceRecord = false;
    cmd->op = Op::Record;
    cmd->path = std::string(path);
    return true;
  }

  std::string_view line_;
  int number_;
  bool framesSeen_;
  RecordingState* recording_;
};

}  // namespace

// Text from the first '#' on each line is dropped before parsing. On any error the commands are
// cleared, so a caller never runs a partial script, and errorLine gives the offending line.
ParseResult ParseScript(std::string_view text) {
  ParseResult result;
  bool framesSeen = false;
  RecordingState recording;
  tools::LineReader reader(text);
  std::string_view line;
  while (reader.Next(&line)) {
    const int number = reader.Number();
    const size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    std::string error;
    LineParser parser(line, number, framesSeen, &recording);
    if (!parser.Parse(&result.commands, &error)) {
      result.errorLine = number;
      result.error = error;
      result.commands.clear();
      return result;
    }
    // The last command belongs to this line only if its line number matches. Blank and comment
    // lines add nothing, so an earlier frames command is not counted twice.
    if (!result.commands.empty() && result.commands.back().line == number &&
        result.commands.back().op == Op::Frames) {
      framesSeen = true;
      // "frames 0" still fixes the seed, but it records nothing, so it does not satisfy a pending
      // stop or end of script.
      if (result.commands.back().count > 0) recording.framesSinceRecord = true;
    }
  }
  // A script longer than this many lines cannot be numbered; refuse it.
  if (reader.TooManyLines()) {
    result.errorLine = reader.Number();
    result.error = "the script has too many lines";
    result.commands.clear();
    return result;
  }
  // A script may end while recording (the runner writes what it has), but
  // not before anything was recorded.
  if (recording.recordLine && !recording.framesSinceRecord) {
    result.errorLine = recording.recordLine;
    result.error = NothingRecorded(recording.recordLine);
    result.commands.clear();
  }
  return result;
}

// Maps a key code back to a script word. Buttons are searched first, so a code shared with a key
// gets the button's name. Letters and digits are rebuilt by offset, and any other code yields an
// empty string.
std::string KeyName(int key) {
  for (const NamedKey& b : BUTTONS)
    if (b.key == key) return b.name;
  for (const NamedKey& k : KEYS)
    if (k.key == key) return k.name;
  if (key >= KEY_A && key <= KEY_Z) return std::string(1, static_cast<char>('a' + (key - KEY_A)));
  if (key >= KEY_0 && key <= KEY_9) return std::string(1, static_cast<char>('0' + (key - KEY_0)));
  return "";
}

}  // namespace script
