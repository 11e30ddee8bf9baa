// The runner's script parser: what each command becomes, which lines are
// refused (and that the error names the right line), and that no input
// bytes can crash it or slip through as a half-parsed script.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "gfx/engine.h"
#include "tools/script/script.h"

namespace {

using script::Command;
using script::Op;
using script::ParseScript;

// Each line is parsed on its own as a one-line script. Fields the case leaves at 0 or "" must stay
// at those defaults, which also checks that one command sets no fields belonging to another.
TEST(ScriptParser, EachCommandBecomesItsOperation) {
  const struct {
    const char* line;
    Op op;
    float seconds, x, y;
    int key, count;
    uint32_t seed;
    const char* path;
  } cases[] = {
      {"seed 4294967295", Op::Seed, 0, 0, 0, 0, 0, 4294967295u, ""},
      {"delta 0.4", Op::Delta, 0.4f, 0, 0, 0, 0, 0, ""},
      {"delta 1e-3", Op::Delta, 0.001f, 0, 0, 0, 0, 0, ""},
      {"delta 86400", Op::Delta, 86400.0f, 0, 0, 0, 0, 0, ""},
      {"move -12.5 +960", Op::Move, 0, -12.5f, 960.0f, 0, 0, 0, ""},
      {"move .5 5.", Op::Move, 0, 0.5f, 5.0f, 0, 0, 0, ""},
      {"down left", Op::Down, 0, 0, 0, KEY_LBUTTON, 0, 0, ""},
      {"up right", Op::Up, 0, 0, 0, KEY_RBUTTON, 0, 0, ""},
      {"click middle", Op::Click, 0, 0, 0, KEY_MBUTTON, 0, 0, ""},
      {"keydown f", Op::Down, 0, 0, 0, KEY_F, 0, 0, ""},
      {"keyup backspace", Op::Up, 0, 0, 0, KEY_BACKSPACE, 0, 0, ""},
      {"keydown 9", Op::Down, 0, 0, 0, KEY_9, 0, 0, ""},
      {"frames 1000000", Op::Frames, 0, 0, 0, 0, 1000000, 0, ""},
      {"frames 0", Op::Frames, 0, 0, 0, 0, 0, 0, ""},
      {"shot out/start.png", Op::Shot, 0, 0, 0, 0, 0, 0, "out/start.png"},
      {"dump   my state.json  ", Op::Dump, 0, 0, 0, 0, 0, 0, "my state.json"},
      {"\t frames\t3 # three frames", Op::Frames, 0, 0, 0, 0, 3, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Path arguments run to the end of the line, minus surrounding blanks and any # comment, so
    // "dump   my state.json  " keeps its inner space.
    const auto result = ParseScript(c.line);
    ASSERT_TRUE(result.Ok()) << result.error;
    ASSERT_EQ(result.commands.size(), 1u);
    const Command& cmd = result.commands[0];
    EXPECT_EQ(cmd.op, c.op);
    EXPECT_EQ(cmd.line, 1);
    EXPECT_FLOAT_EQ(cmd.seconds, c.seconds);
    EXPECT_FLOAT_EQ(cmd.x, c.x);
    EXPECT_FLOAT_EQ(cmd.y, c.y);
    EXPECT_EQ(cmd.key, c.key);
    EXPECT_EQ(cmd.count, c.count);
    EXPECT_EQ(cmd.seed, c.seed);
    EXPECT_EQ(cmd.path, c.path);
  }
}

TEST(ScriptParser, CommentsBlankLinesAndLineEndingsKeepTheLineNumbers) {
  const auto result = ParseScript("# a session\r\n\r\nseed 3\r\n   \n\tframes 2 # go\nkeydown f");
  ASSERT_TRUE(result.Ok()) << result.error;
  ASSERT_EQ(result.commands.size(), 3u);
  EXPECT_EQ(result.commands[0].line, 3);
  EXPECT_EQ(result.commands[1].line, 5);
  EXPECT_EQ(result.commands[1].count, 2);
  EXPECT_EQ(result.commands[2].line, 6);
  // Empty text is a valid script that holds no commands.
  EXPECT_TRUE(ParseScript("").Ok());
  EXPECT_TRUE(ParseScript("").commands.empty());
}

TEST(ScriptParser, BadLinesAreRefusedWithTheirNumber) {
  using namespace std::string_literals;
  // text is a std::string so that the "s literal below can keep its embedded NUL byte; a const
  // char* would end at that byte.
  const struct {
    std::string text;
    int line;
    const char* says;
  } cases[] = {
      {"fly", 1, "unknown command"},
      {"FRAMES 1", 1, "unknown command"},
      {"frames 1\nframes", 2, "frames takes one number"},
      {"frames 1 2", 1, "frames takes one number"},
      {"frames -1", 1, "whole number"},
      {"frames 1000001", 1, "whole number"},
      {"frames 99999999999999999999999", 1, "whole number"},
      {"frames 1.5", 1, "whole number"},
      {"seed -1", 1, "seed"},
      {"seed 4294967296", 1, "seed"},
      {"frames 1\nseed 2", 2, "before the first frames"},
      {"delta 0", 1, "delta"},
      {"delta -0.02", 1, "delta"},
      {"delta 86400.5", 1, "delta"},
      {"delta nan", 1, "delta"},
      {"delta inf", 1, "delta"},
      {"delta 0x1p-3", 1, "delta"},
      {"delta 1e-50", 1, "delta"},
      {"move 1e999 0", 1, "coordinates"},
      {"move NaN 0", 1, "coordinates"},
      {"move 100001 0", 1, "coordinates"},
      {"move 1", 1, "two numbers"},
      {"move 1,2 3", 1, "coordinates"},
      {"down", 1, "one button"},
      {"down f", 1, "unknown button"},
      {"keydown left", 1, "unknown key"},
      {"keydown F", 1, "unknown key"},
      {"shot", 1, "file name"},
      {"dump   # nothing", 1, "file name"},
      {"frames 1\n\n\nframes 2\x01", 4, "control character"},
      {"shot a\0b.png"s, 1, "control character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto result = ParseScript(c.text);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.errorLine, c.line);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    // Whenever parsing fails, no commands are returned, so the runner never executes the lines
    // that came before the bad one.
    EXPECT_TRUE(result.commands.empty()) << "a refused script must not run in part";
  }
}

// A record command takes a file name and an optional frame step; scale is a separate command that
// must come before record.
TEST(ScriptParser, RecordingCommandsTakeAFileAFrameStepAndAScale) {
  const struct {
    const char* text;
    const char* path;
    int every;
    float scale;
  } cases[] = {
      {"record a.webp\nframes 1", "a.webp", script::DEFAULT_RECORD_EVERY, 1.0f},
      {"record out/A.WEBP 1\nframes 1\nstop", "out/A.WEBP", 1, 1.0f},
      {"scale 0.25\nrecord my film.webp   1000 # slow\nframes 1", "my film.webp", 1000, 0.25f},
      {"scale 1\nscale .5\nrecord 7.webp\nframes 2\nstop\nrecord b.webp 2\nframes 1", "7.webp",
       script::DEFAULT_RECORD_EVERY, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto result = ParseScript(c.text);
    ASSERT_TRUE(result.Ok()) << result.error;
    float scale = 1.0f;
    const Command* record = nullptr;
    // The loop keeps the last scale seen and the first record. In the fourth case, scale .5
    // overrides scale 1, and record b.webp is ignored.
    for (const Command& cmd : result.commands) {
      if (cmd.op == Op::Scale) scale = cmd.scale;
      if (cmd.op == Op::Record && !record) record = &cmd;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->path, c.path);
    EXPECT_EQ(record->every, c.every);
    EXPECT_FLOAT_EQ(scale, c.scale);
  }
}

// Recording state is checked across the whole script, and each error is reported on the line that
// breaks the rule.
TEST(ScriptParser, RecordingMistakesAreRefusedWithTheirNumber) {
  const struct {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"record", 1, "file name ending in .webp"},
      {"frames 1\nrecord out.gif\nframes 1", 2, "must end in .webp"},
      {"record .webp\nframes 1", 1, "must end in .webp"},
      {"record a.webp 0\nframes 1", 1, "from 1 to 1000"},
      {"record a.webp 1001\nframes 1", 1, "from 1 to 1000"},
      {"record a.webp five\nframes 1", 1, "from 1 to 1000"},
      {"stop", 1, "stop without record"},
      {"record a.webp\nframes 1\nstop now", 3, "stop takes nothing"},
      {"record a.webp\nframes 1\nrecord b.webp", 3, "already recording since line 1"},
      {"record a.webp\nframes 0\nstop", 3, "no frames run since record on line 1"},
      {"frames 5\n\nrecord a.webp", 3, "no frames run since record on line 3"},
      {"scale 0.2", 1, "from 0.25 to 1"},
      {"scale 1.01", 1, "from 0.25 to 1"},
      {"scale nan", 1, "from 0.25 to 1"},
      {"scale", 1, "scale takes one number"},
      {"record a.webp\nframes 1\nscale 0.5", 3, "while recording"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto result = ParseScript(c.text);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.errorLine, c.line);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    EXPECT_TRUE(result.commands.empty());
  }
}

TEST(ScriptParser, MessagesQuoteLongOrBinaryTokensBriefly) {
  // A 100000-byte unknown command must be quoted in a message of under 120 characters.
  const std::string token(100000, 'x');
  const auto result = ParseScript(token + "\n");
  ASSERT_FALSE(result.Ok());
  EXPECT_EQ(result.errorLine, 1);
  EXPECT_LT(result.error.size(), 120u);
  const auto binary = ParseScript("frames \xff\xfe");
  ASSERT_FALSE(binary.Ok());
  // Bytes that cannot be printed are written as uppercase \x escapes.
  EXPECT_NE(binary.error.find("\\xFF\\xFE"), std::string::npos) << binary.error;
}

TEST(ScriptParser, AnyBytesGiveCommandsOrOneErrorInsideTheScript) {
  // A fixed seed makes every round reproducible when a case fails.
  std::mt19937 random(12345);
  const std::string pieces[] = {"frames ", "move ", "delta ", "seed ", "down ", "shot ",
                                "#",       "\n",    " ",      "1",     "-",     "e",
                                ".",       "nan",   "left",   "f",     "\r\n",  "9999999999"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Each script joins up to 39 pieces. About one piece in three is a random byte, so the input
    // includes NULs, stray \r and invalid UTF-8.
    const int length = static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      if (random() % 3 == 0)
        text += static_cast<char>(random() % 256);
      else
        text += pieces[random() % std::size(pieces)];
    }
    const auto result = ParseScript(text);
    // A script has one line more than it has line feeds, so every command or error line must fall
    // between 1 and that count.
    int lines = 1;
    for (char ch : text) lines += ch == '\n';
    if (result.Ok()) {
      // Every accepted command must be finite and within the frame limit; an error must carry a
      // line number and a message.
      for (const Command& c : result.commands) {
        EXPECT_GE(c.line, 1);
        EXPECT_LE(c.line, lines);
        EXPECT_TRUE(std::isfinite(c.seconds) && std::isfinite(c.x) && std::isfinite(c.y));
        EXPECT_GE(c.count, 0);
        EXPECT_LE(c.count, script::MAX_FRAMES);
      }
    } else {
      EXPECT_GE(result.errorLine, 1);
      EXPECT_LE(result.errorLine, lines);
      EXPECT_FALSE(result.error.empty());
    }
  }
}

}  // namespace
