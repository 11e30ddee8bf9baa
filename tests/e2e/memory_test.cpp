// The real program's memory over a long scripted session, through
// quenpath-script: round after round, houses are added up to 200 and one
// more is tried (the message box), F is held, labels are hovered, Reset is
// clicked, houses are deleted and the map is cleared. Every dump must agree
// with the scene the script built, and the resident memory at the end must
// be within 1 MB of what it was after the first 1,000 cycles.
//
// A cycle is one edit of the session: a house added or deleted, one
// evolution step, a label hovered, Reset, Clear, or the 201st-house
// attempt. Frames last 0.4 s, longer than every hold-off, so each takes
// effect in the frame it is made (a hover in its second frame).
//
// QP_MEMORY_CYCLES sets the session's length, 2,000 cycles at least
// (`make soak` runs 25,000; `make test` the default below, about a minute).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/script_fixtures.h"

namespace {

using nlohmann::json;

constexpr int DEFAULT_CYCLES = 2500;
constexpr int FIRST_CYCLES = 1000;
constexpr long ALLOWED_GROWTH_KB = 1024;
constexpr int MAX_HOUSES = 200;
constexpr int START_CANDIDATES = 15, MAX_CANDIDATES = 45;
// Houses enough for many distinct tour lengths.
constexpr size_t MANY_HOUSES = 10;
constexpr float LABEL_ROW = 16.0f;

// The memory after the first 1,000 cycles is compared with the end, so a
// shorter session than twice that would compare almost nothing.
int CyclesWanted() {
  const char* text = std::getenv("QP_MEMORY_CYCLES");
  const int cycles = text ? std::atoi(text) : 0;
  return std::max(cycles > 0 ? cycles : DEFAULT_CYCLES, 2 * FIRST_CYCLES);
}

// 210 free spots 60 px apart, clear of the link strip.
Point Spot(int i) {
  return {40.0f + 60.0f * static_cast<float>(i % 15), 40.0f + 60.0f * static_cast<float>(i / 15)};
}

// What the script did in one round, for checking its dumps.
struct Round {
  int cyclesAtEnd = 0;
  int hoveredRow = 0;
  int housesLeft = 0;
};

class SessionWriter {
 public:
  explicit SessionWriter(uint32_t seed) : random_(seed) {
    clear_ = ClickItem(FindByName(SystemItems(), "Button1"));
    reset_ = ClickItem(FindByName(SystemItems(), "Button2"));
    script_ = "seed 15\nframes 1\ndelta 0.4\n";
    // Where the rows of labels lie, from the fifteen labels at start.
    labels_.resize(START_CANDIDATES);
    for (const json& label : StartState()["labels"]) {
      const int row = static_cast<int>(label["y"].get<float>() / LABEL_ROW);
      if (row >= 0 && row < START_CANDIDATES) labels_[static_cast<size_t>(row)] = ItemCentre(label);
    }
  }

  // One round from an empty map back to an empty map; dumps built_R,
  // evolved_R, deleted_R and cleared_R.
  Round AddRound(int r) {
    Round round;
    const std::string tag = std::to_string(r);
    std::vector<int> spots(MAX_HOUSES + 10);
    for (size_t i = 0; i < spots.size(); ++i) spots[i] = static_cast<int>(i);
    std::shuffle(spots.begin(), spots.end(), random_);

    script_ += "down left\n";
    for (int i = 0; i < MAX_HOUSES; ++i) Edit(MoveTo(Spot(spots[i]).x, Spot(spots[i]).y));
    // The 201st house: its box releases the button.
    Edit(MoveTo(Spot(spots[MAX_HOUSES]).x, Spot(spots[MAX_HOUSES]).y));
    script_ += "up left\ndump built_" + tag + ".json\n";

    Hold("f", Pick(10, 30));
    for (int h = 0; h < 3; ++h) {
      round.hoveredRow = Pick(0, START_CANDIDATES - 1);
      const Point label = labels_[static_cast<size_t>(round.hoveredRow)];
      script_ += MoveTo(label.x, label.y) + "frames 1\n";
      Edit("");  // its second frame shows the tour alone
    }
    script_ += "dump evolved_" + tag + ".json\n";

    script_ += reset_;
    Edit("");
    // Every fourth round deletes every house; the others some.
    const int deletions = r % 4 == 3 ? MAX_HOUSES : Pick(1, MAX_HOUSES - 1);
    std::shuffle(spots.begin(), spots.begin() + MAX_HOUSES, random_);
    script_ += "down right\n";
    for (int i = 0; i < deletions; ++i) Edit(MoveTo(Spot(spots[i]).x, Spot(spots[i]).y));
    script_ += "up right\n";
    round.housesLeft = MAX_HOUSES - deletions;
    Hold("f", Pick(5, 15));
    // One frame more: the last step's children get their labels.
    script_ += "frames 1\ndump deleted_" + tag + ".json\n";

    script_ += clear_;
    Edit("");
    // One frame more: the new candidates get their labels.
    script_ += "frames 1\ndump cleared_" + tag + ".json\n";
    round.cyclesAtEnd = cycles_;
    return round;
  }

  const std::string& Script() const { return script_; }
  int Cycles() const { return cycles_; }

 private:
  void Edit(const std::string& input) {
    script_ += input + "frames 1\n";
    ++cycles_;
  }
  void Hold(const char* key, int frames) {
    script_ += std::string("keydown ") + key + "\n";
    for (int i = 0; i < frames; ++i) Edit("");
    script_ += std::string("keyup ") + key + "\n";
  }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::mt19937 random_;
  std::string script_, clear_, reset_;
  std::vector<Point> labels_;
  int cycles_ = 0;
};

// The dump agrees with itself and with the scene the script built.
void ExpectConsistent(const json& s, size_t houses, bool logoObject) {
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["houses"].size(), houses);
  const size_t candidates = s["candidates"].size();
  // Evolution keeps only candidates of distinct lengths, and k of them make
  // k(k+1)/2: over a few houses (three distinct tours over four) F shrinks
  // the population below fifteen, as it should.
  EXPECT_GE(candidates, houses >= MANY_HOUSES ? static_cast<size_t>(START_CANDIDATES) : 1u);
  EXPECT_LE(candidates, static_cast<size_t>(MAX_CANDIDATES));
  EXPECT_EQ(s["labels"].size(), candidates);
  EXPECT_EQ(s["world_entries"], houses + candidates);
  EXPECT_EQ(s["scene_objects"], houses + candidates + (logoObject ? 1 : 0));
  int best = 0;
  for (const json& c : s["candidates"]) best += c["best"].get<bool>();
  // Lengths and the best mark come from drawing, which needs two houses.
  if (houses >= 2) {
    EXPECT_EQ(best, 1);
  } else {
    EXPECT_LE(best, 1);
  }
  if (houses >= 1) {
    for (const json& c : s["candidates"]) {
      std::vector<int> genes = c["genes"].get<std::vector<int>>();
      std::sort(genes.begin(), genes.end());
      bool permutation = genes.size() == houses;
      for (size_t g = 0; permutation && g < genes.size(); ++g)
        permutation = genes[g] == static_cast<int>(g);
      EXPECT_TRUE(permutation) << "candidate " << c["id"] << " is no tour of the houses";
    }
  }
}

TEST(Memory, StaysFlatOverALongEditingSession) {
  ASSERT_TRUE(SystemItems().is_array());
  ASSERT_EQ(StartState()["labels"].size(), static_cast<size_t>(START_CANDIDATES));
  const int wanted = CyclesWanted();
  SessionWriter writer(2015);
  std::vector<Round> rounds;
  while (writer.Cycles() < wanted)
    rounds.push_back(writer.AddRound(static_cast<int>(rounds.size())));

  ScriptSession run;
  ASSERT_EQ(run.Run(writer.Script()), 0) << run.Errors();

  long firstKb = -1, lastKb = -1, peakKb = 0, lowKb = 0;
  int firstCycles = 0;
  for (size_t r = 0; r < rounds.size(); ++r) {
    SCOPED_TRACE("round " + std::to_string(r));
    const std::string tag = std::to_string(r);
    const bool logo = r == 0;  // the first Clear removes the faded logo's object

    const json built = run.Json("built_" + tag + ".json");
    ExpectConsistent(built, MAX_HOUSES, logo);
    EXPECT_EQ(built["candidates"].size(), static_cast<size_t>(START_CANDIDATES));
    ASSERT_EQ(built["message_boxes"].size(), r + 1);
    EXPECT_EQ(built["message_boxes"].back()["text"], "Maximum number of buildings.");

    const json evolved = run.Json("evolved_" + tag + ".json");
    ExpectConsistent(evolved, MAX_HOUSES, logo);
    int generation = 0;
    for (const json& c : evolved["candidates"])
      generation = std::max(generation, c["generation"].get<int>());
    EXPECT_GT(generation, 1);
    EXPECT_EQ(evolved["highlighted"], evolved["candidates"][rounds[r].hoveredRow]["id"]);

    ExpectConsistent(run.Json("deleted_" + tag + ".json"), rounds[r].housesLeft, logo);

    const json cleared = run.Json("cleared_" + tag + ".json");
    ExpectConsistent(cleared, 0, false);
    EXPECT_EQ(cleared["candidates"].size(), static_cast<size_t>(START_CANDIDATES));

    ASSERT_TRUE(cleared["resident_kb"].is_number()) << "no resident memory figure";
    const long kb = cleared["resident_kb"].get<long>();
    peakKb = std::max(peakKb, kb);
    lowKb = lowKb > 0 ? std::min(lowKb, kb) : kb;
    if (firstKb < 0 && rounds[r].cyclesAtEnd >= FIRST_CYCLES) {
      firstKb = kb;
      firstCycles = rounds[r].cyclesAtEnd;
    }
    lastKb = kb;
  }
  ASSERT_GE(firstKb, 0);
  // The figures for the record, in the test log.
  std::printf(
      "memory: %d cycles in %zu rounds; resident %ld kB after %d cycles, %ld kB at the "
      "end; after each round between %ld and %ld kB\n",
      writer.Cycles(), rounds.size(), firstKb, firstCycles, lastKb, lowKb, peakKb);
  EXPECT_LE(std::labs(lastKb - firstKb), ALLOWED_GROWTH_KB)
      << "resident memory went from " << firstKb << " kB after " << firstCycles << " cycles to "
      << lastKb << " kB after " << writer.Cycles();
}

}  // namespace
