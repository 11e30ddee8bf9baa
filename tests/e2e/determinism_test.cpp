// Determinism of the whole program: a seeded scripted session (twelve
// houses, F held for 300 frames, Reset, F for 150 more) ends in a state
// whose every house and candidate (genes, generation, length) is reduced to
// one hash and compared with the pinned one in determinism_pin.txt. A change
// to the random stream, the solver or the tour measurement fails this test;
// pin the new state deliberately, in the commit that makes the change, and
// say why there.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/script_fixtures.h"

namespace {

using nlohmann::json;

const std::vector<Point> HOUSES = {{110, 140}, {430, 80},  {790, 170}, {890, 510},
                                   {640, 830}, {310, 870}, {90, 570},  {250, 410},
                                   {570, 390}, {710, 630}, {450, 620}, {200, 720}};

std::string SessionScript() {
  std::string s = "seed 20150601\nframes 1\n";
  for (const Point& p : HOUSES) s += AddHouseAt(p.x, p.y);
  s += MoveTo(300, 300) + "keydown f\nframes 300\nkeyup f\nframes 20\n";
  s += ClickItem(FindByName(SystemItems(), "Button2")) + "frames 20\n";
  s += MoveTo(300, 300) + "keydown f\nframes 150\nkeyup f\nframes 2\ndump final.json\n";
  return s;
}

// Floats as the shortest text that reads back to the same float.
std::string FloatText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(static_cast<float>(value)));
  return text;
}

// One line per house and per candidate, in the scene's order.
std::vector<std::string> StateLines(const json& state) {
  std::vector<std::string> lines;
  for (const json& h : state["houses"]) {
    std::ostringstream line;
    line << "house " << h["id"].get<int>() << " " << FloatText(h["x"].get<double>()) << " "
         << FloatText(h["y"].get<double>());
    lines.push_back(line.str());
  }
  for (const json& c : state["candidates"]) {
    std::ostringstream line;
    line << "candidate " << c["id"].get<int>() << " generation " << c["generation"].get<int>()
         << " length " << FloatText(c["length"].get<double>()) << " genes";
    for (const json& g : c["genes"]) line << " " << g.get<int>();
    lines.push_back(line.str());
  }
  return lines;
}

// FNV-1a, 64 bits, over the lines each ended by a line feed.
std::string StateHash(const std::vector<std::string>& lines) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const std::string& line : lines)
    for (const char c : line + "\n") {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ull;
    }
  char text[20];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

struct Pin {
  std::string hash;
  std::vector<std::string> lines;
};

Pin ReadPin(const std::string& path) {
  Pin pin;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("hash ", 0) == 0)
      pin.hash = line.substr(5);
    else
      pin.lines.push_back(line);
  }
  return pin;
}

std::string PinText(const std::vector<std::string>& lines) {
  std::string text =
      "# The final state of the session in determinism_test.cpp: every house, then every\n"
      "# candidate (id, generation, length, genes) in the scene's order, and their hash.\n"
      "# Change it only on purpose, in the commit that changes the random stream, the\n"
      "# solver or the tour measurement, and say why there.\n";
  text += "hash " + StateHash(lines) + "\n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(Determinism, TheSeededSessionEndsInThePinnedState) {
  const Pin pin = ReadPin(QP_DETERMINISM_PIN);
  ASSERT_FALSE(pin.hash.empty()) << "no hash in " << QP_DETERMINISM_PIN;
  ASSERT_EQ(StateHash(pin.lines), pin.hash)
      << QP_DETERMINISM_PIN << " was edited by hand: its lines do not give its hash";
  ASSERT_TRUE(SystemItems().is_array());

  ScriptSession run;
  ASSERT_EQ(run.Run(SessionScript()), 0) << run.Errors();
  const json state = run.Json("final.json");
  ASSERT_TRUE(state.is_object());
  const std::vector<std::string> lines = StateLines(state);
  const std::string hash = StateHash(lines);
  if (hash == pin.hash) return;

  // What differs first, and the whole state as a pin to copy over.
  std::ostringstream why;
  why << "determinism hash: expected " << pin.hash << ", got " << hash << "\n";
  size_t i = 0;
  while (i < lines.size() && i < pin.lines.size() && lines[i] == pin.lines[i]) ++i;
  why << "first difference, line " << i + 1
      << " of the state:\n  expected: " << (i < pin.lines.size() ? pin.lines[i] : "(nothing more)")
      << "\n  got:      " << (i < lines.size() ? lines[i] : "(nothing more)") << "\n";
  const std::string actual = run.File("determinism_pin.txt");
  std::ofstream(actual) << PinText(lines);
  why << "the state seen is in " << actual
      << "; if the change is meant, copy it over the pin in the same commit";
  ADD_FAILURE() << why.str();
}

}  // namespace
