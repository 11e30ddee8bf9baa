// The candidate list through whole frames: in every frame, those in which an
// evolution step, Reset or Clear replaces candidates included, the panel
// drawn lists each candidate once, on the row of its place in the scene's
// order, showing the length the tour drawing measures; and refreshing the
// list changes nothing the solver computes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/frame.h"
#include "app/program.h"
#include "solver/labels.h"
#include "tests/support/app_fixtures.h"

namespace {

constexpr float ROW = 16.0f;

// Ten houses well apart, clear of the link strip.
const std::pair<float, float> TEN_HOUSES[] = {{120, 150}, {420, 90},  {800, 160}, {880, 520},
                                              {650, 820}, {300, 860}, {80, 560},  {260, 420},
                                              {560, 400}, {700, 620}};

// FNV-1a over the population in the scene's order: ids, generations, genes
// and the lengths the drawing measured.
class Digest {
 public:
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      hash ^= (value >> (8 * i)) & 0xFF;
      hash *= 0x100000001B3ull;
    }
  }
  void AddPopulation(const std::vector<QPATHDATA*>& candidates) {
    Add(candidates.size());
    for (const QPATHDATA* c : candidates) {
      Add(static_cast<uint32_t>(c->id));
      Add(static_cast<uint32_t>(c->generation));
      uint32_t bits;
      std::memcpy(&bits, &c->length, sizeof bits);
      Add(bits);
      Add(static_cast<uint64_t>(c->genes.Count()));
      for (int g = 0; g < c->genes.Count(); ++g) Add(static_cast<uint32_t>(c->genes.GetGene(g)));
    }
  }
  uint64_t hash = 0xCBF29CE484222325ull;
};

class CandidateListTest : public AppTest {
 protected:
  void PlaceTenHouses() {
    for (const auto& [x, y] : TEN_HOUSES) PlaceHouse(x, y);
  }
  // Every candidate's genes, in the scene's order.
  std::vector<std::vector<int32_t>> Tours() const {
    std::vector<std::vector<int32_t>> tours;
    for (const QPATHDATA* c : Candidates()) {
      tours.emplace_back();
      for (int g = 0; g < c->genes.Count(); ++g) tours.back().push_back(c->genes.GetGene(g));
    }
    return tours;
  }

  // After a frame: one label per candidate, named by its id, on its row in
  // the scene's order, its text that of the candidate as measured, and that
  // text drawn this frame. Reports the first mismatch only and returns
  // false, so a broken frame says once what broke.
  bool ListMatchesPopulation(const std::string& when, bool zeroLengths) {
    const std::vector<QPATHDATA*> candidates = Candidates();
    if (CandidatePanel.ItemCount() != static_cast<int>(candidates.size())) {
      ADD_FAILURE() << when << ": " << CandidatePanel.ItemCount() << " labels for "
                    << candidates.size() << " candidates";
      return false;
    }
    const std::string drawn = GlyphText(SmallFont);
    for (size_t row = 0; row < candidates.size(); ++row) {
      const QPATHDATA& c = *candidates[row];
      const TARNGUI_ITEM* label = CandidatePanel.FindItem(std::to_string(c.id));
      std::string problem;
      if (!label || !label->GetPart(0)) {
        problem = "no label";
      } else {
        const std::string& text = label->GetPart(0)->text;
        if (label->y != ROW * static_cast<float>(row))
          problem = "label at y " + std::to_string(label->y);
        else if (text != FormatPathLabel(c))
          problem = "label shows \"" + text + "\", not \"" + FormatPathLabel(c) + "\"";
        else if ((text.find("L=000000") != std::string::npos) != zeroLengths)
          problem = "label shows \"" + text + "\"";
        else if (drawn.find(text) == std::string::npos)
          problem = "label \"" + text + "\" was not drawn";
      }
      if (!problem.empty()) {
        ADD_FAILURE() << when << ": candidate " << c.id << " on row " << row << ": " << problem;
        return false;
      }
    }
    return true;
  }
};

TEST_F(CandidateListTest, HoldingFNeverBlanksTheList) {
  PlaceTenHouses();
  fake.SetMouse(300, 300);
  Frame();
  fake.Hold(KEY_F);
  int steps = 0;
  Digest digest;
  for (int frame = 0; frame < 300; ++frame) {
    const int before = World.pathCount;
    Frame();
    if (!ListMatchesPopulation("frame " + std::to_string(frame), false)) return;
    if (World.pathCount == before) continue;
    ++steps;
    digest.AddPopulation(Candidates());
  }
  EXPECT_EQ(steps, 50);
  EXPECT_EQ(Candidates().size(), 45u);
  // Recorded with the list refreshed only at the start of each frame: the
  // refresh after a step must leave the solver's course exactly as it was.
  constexpr uint64_t RECORDED = 0xE06E0BAB40F63FF2;
  EXPECT_EQ(digest.hash, RECORDED)
      << std::hex << "expected 0x" << RECORDED << ", saw 0x" << digest.hash;
}

TEST_F(CandidateListTest, WithFewerThanTwoHousesLengthsStayZeroAndTheListFollows) {
  for (int houses : {0, 1}) {
    SCOPED_TRACE(std::to_string(houses) + " houses");
    ClearAll();
    CreatePaths(&World);
    if (houses == 1) PlaceHouse(300, 300);
    fake.SetMouse(1100, 780);
    fake.Hold(KEY_F);
    std::vector<size_t> sizes;
    for (int frame = 0; frame < 20; ++frame) {
      const int before = World.pathCount;
      Frame();
      if (!ListMatchesPopulation("frame " + std::to_string(frame), true)) return;
      for (const QPATHDATA* c : Candidates()) EXPECT_EQ(c->length, 0.0f);
      if (World.pathCount != before) sizes.push_back(Candidates().size());
    }
    fake.ReleaseAll();
    // Equal lengths are duplicates: 15 leave 4 survivors and 6 children,
    // 10 leave 5 and 10 children.
    EXPECT_EQ(sizes, (std::vector<size_t>{10, 15, 10, 15}));
  }
}

TEST_F(CandidateListTest, EverythingThatReplacesCandidatesListsThemInTheSameFrame) {
  struct Case {
    const char* what;
    const char* button;  // a SYSTEM button, or none: a press on the map
    float x, y;
    int key;
    float holdOff;
    bool zeroLengths;  // Clear takes the houses away
  } cases[] = {
      {"Find path", "Button3", 0, 0, KEY_LBUTTON, INPUT_DELAY, false},
      {"Reset", "Button2", 0, 0, KEY_LBUTTON, INPUT_DELAY, false},
      {"Clear", "Button1", 0, 0, KEY_LBUTTON, INPUT_DELAY, true},
      {"a house added", nullptr, 480, 700, KEY_LBUTTON, INPUT_DELAY, false},
      {"a house deleted", nullptr, TEN_HOUSES[3].first, TEN_HOUSES[3].second, KEY_RBUTTON,
       INPUT_DELAY * 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAll();
    CreatePaths(&World);
    PlaceTenHouses();
    fake.SetMouse(300, 300);
    WaitForHoldOff();
    ScreenPoint at{c.x, c.y};
    if (c.button) at = ItemCentre(SystemPanel, c.button);
    fake.SetMouse(at.x, at.y);
    Frame();  // the pointer gets there
    ASSERT_TRUE(ListMatchesPopulation("before", false));
    const std::vector<std::vector<int32_t>> before = Tours();
    ClickAt(at.x, at.y, c.key);
    ASSERT_FLOAT_EQ(NextInputTime, FrameClock - 1 + c.holdOff) << "the press was not taken";
    EXPECT_NE(Tours(), before) << "the candidates were not replaced";
    ListMatchesPopulation("the press's frame", c.zeroLengths);
  }
}

}  // namespace
