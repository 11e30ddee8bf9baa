// One evolution step: ranking, duplicate removal, survivors, breeding, and
// the crossover and mutation pieces against plain reference versions.
#include "solver/evolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "app/config.h"
#include "solver/labels.h"
#include "solver/world.h"
#include "tests/support/world_test.h"
#include "util/random.h"

namespace {

// Builds gene data holding the given values in order. The shared genome is cleared and given one
// gene per value, named by its index, so the genome always describes the data built last. The
// caller owns the returned object; the tests wrap it in a unique_ptr.
QUEN_DATA* MakeGenes(QUEN_GENOM& genome, const std::vector<int32_t>& values) {
  genome.Clear();
  for (size_t i = 0; i < values.size(); ++i) genome.AddGene(8, std::to_string(i));
  auto* data = new QUEN_DATA();
  data->Fill(&genome);
  for (size_t i = 0; i < values.size(); ++i) data->SetGene(static_cast<int>(i), values[i]);
  return data;
}

// Reads the genes back in position order so a result can be compared with a vector literal.
std::vector<int32_t> GenesOf(const QUEN_DATA& data) {
  std::vector<int32_t> values;
  for (int i = 0; i < data.Count(); ++i) values.push_back(data.GetGene(i));
  return values;
}

// The fill written as the plain nested search over parent B.
void ReferenceFill(const QUEN_DATA& parentB, QUEN_DATA& child) {
  // For each empty position, in order, this takes the first gene of parent B (in B's order) that
  // the child does not yet hold anywhere. The first crossover test traces it: the child {255, 255,
  // 2, 3, 255, 255} with B {5, 4, 3, 2, 1, 0} gets 5 and 4 at positions 0 and 1, skips 3 and 2,
  // then gets 1 and 0.
  const int d = child.Count();
  for (int l = 0; l < d; ++l) {
    // Read unsigned, -1 becomes 4294967295 and so counts as empty, like every value from 255 up.
    if (static_cast<uint32_t>(child.GetGene(l)) < 255u) continue;
    for (int m = 0; m < d; ++m) {
      int32_t g = parentB.GetGene(m);
      bool present = false;
      // The child is rescanned for each candidate gene, so a gene written at an earlier position
      // is already counted as present.
      for (int k = 0; k < d; ++k) present = present || child.GetGene(k) == g;
      // If every gene of B is already present, the position stays empty.
      if (!present) {
        child.SetGene(l, g);
        break;
      }
    }
  }
}

// Removes candidates (label, entry, object) until `keep` remain.
void KeepCandidates(const SolverScenario& scenario, int keep) {
  // The scenario's order is kept, so the first `keep` entries stay; with `keep` at or above the
  // count, nothing is removed.
  std::vector<QPATHDATA*> candidates = scenario.Candidates();
  for (size_t i = keep; i < candidates.size(); ++i) {
    // The object pointer is read before the entry is deleted, because the entry cannot be used
    // after World.Delete. The label goes first, then the entry, then the scene object.
    TARN_OBJECT* object = candidates[i]->object;
    UpdatePathLabel(candidates[i], -1);
    World.Delete(candidates[i]);
    MainScene->DeleteObject(object, false);
  }
}

std::set<int> IdsOf(const std::vector<QPATHDATA*>& entries) {
  std::set<int> ids;
  for (const QPATHDATA* e : entries) ids.insert(e->id);
  return ids;
}

// Survivors keep their ids and children get new ones, so ids tell who lived
// (a freed entry's memory may well be reused for a child).
bool Alive(const std::vector<QPATHDATA*>& population, int id) {
  return IdsOf(population).count(id) != 0;
}

TEST(Crossover, SegmentFromAThenBsMissingGenesInBsOrder) {
  QUEN_GENOM genome("g");
  std::unique_ptr<QUEN_DATA> a(MakeGenes(genome, {0, 1, 2, 3, 4, 5}));
  std::unique_ptr<QUEN_DATA> b(MakeGenes(genome, {5, 4, 3, 2, 1, 0}));
  std::unique_ptr<QUEN_DATA> child(MakeGenes(genome, {9, 9, 9, 9, 9, 9}));
  // The segment copies A's positions 2 to 3 inclusive and marks all other positions 255, as the
  // expected genes show.
  CrossoverSegment(*a, *child, 2, 3);
  EXPECT_EQ(GenesOf(*child), (std::vector<int32_t>{255, 255, 2, 3, 255, 255}));
  // The fill returns true and fills the 255 positions from B, skipping B's 3 and 2 because the
  // segment already placed them.
  EXPECT_TRUE(CrossoverFill(*b, *child));
  EXPECT_EQ(GenesOf(*child), (std::vector<int32_t>{5, 4, 2, 3, 1, 0}));
}

TEST(Crossover, FillGivesTheGenesOfTheNestedSearch) {
  // Permutations as the program makes them, and everything else the fill
  // takes: parent A and so the child holding any 32-bit value (all of 255
  // and up, read unsigned, are empty positions), parent B repeating house
  // indexes up to the highest, 254, and a parent B shorter than the child.
  std::mt19937 random(5);
  QUEN_GENOM genome("g");
  const std::vector<int32_t> odd = {-1, 255, 256, 300, 254, 0, 7, INT32_MIN, INT32_MAX, 1000000};
  const std::vector<int32_t> houses = {0, 1, 2, 3, 7, 199, 200, 254};
  for (int round = 0; round < 3000; ++round) {
    // d runs from 0 to 11, so empty tours are included.
    const int d = static_cast<int>(random() % 12);
    // Kind 0 makes both parents permutations, kind 1 draws values from the lists, and kind 2 also
    // makes B one gene shorter than the child.
    const int kind = round % 3;
    auto draw = [&](int n, const std::vector<int32_t>& values) {
      std::vector<int32_t> v(static_cast<size_t>(n));
      if (kind == 0) {
        for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i;
        std::shuffle(v.begin(), v.end(), random);
      } else {
        for (auto& x : v) x = values[random() % values.size()];
      }
      return v;
    };
    // The value lists matter only for kinds 1 and 2; kind 0 ignores them and shuffles 0 to n-1.
    std::vector<int32_t> av = draw(d, odd), bv = draw(kind == 2 && d > 0 ? d - 1 : d, houses);
    std::unique_ptr<QUEN_DATA> a(MakeGenes(genome, av));
    std::unique_ptr<QUEN_DATA> b(MakeGenes(genome, bv));
    // Both children start from the same zeros, so any difference after the fill comes from the
    // fill alone.
    std::unique_ptr<QUEN_DATA> fast(MakeGenes(genome, std::vector<int32_t>(d, 0)));
    std::unique_ptr<QUEN_DATA> slow(MakeGenes(genome, std::vector<int32_t>(d, 0)));
    // After the swap t <= v, which gives an ordinary segment. With d = 0, both are 0.
    int t = d ? static_cast<int>(random() % d) : 0, v = d ? static_cast<int>(random() % d) : 0;
    if (t > v) std::swap(t, v);
    CrossoverSegment(*a, *fast, t, v);
    CrossoverSegment(*a, *slow, t, v);
    ASSERT_TRUE(CrossoverFill(*b, *fast)) << "round " << round;
    ReferenceFill(*b, *slow);
    ASSERT_EQ(GenesOf(*fast), GenesOf(*slow)) << "round " << round << " d " << d;
    if (kind == 0) {
      // Only permutation parents are expected to give a permutation child.
      ASSERT_TRUE(IsPermutation(*fast, d));
    }
  }
}

TEST(Crossover, FillOfTheMostHousesGivesAPermutation) {
  QUEN_GENOM genome("g");
  std::mt19937 random(9);
  std::vector<int32_t> tour(MAX_BUILDINGS);
  for (int i = 0; i < MAX_BUILDINGS; ++i) tour[static_cast<size_t>(i)] = i;
  std::shuffle(tour.begin(), tour.end(), random);
  std::unique_ptr<QUEN_DATA> a(MakeGenes(genome, tour));
  std::shuffle(tour.begin(), tour.end(), random);
  std::unique_ptr<QUEN_DATA> b(MakeGenes(genome, tour));
  // Both children start as copies of B's tour; the segment then overwrites them.
  std::unique_ptr<QUEN_DATA> fast(MakeGenes(genome, tour));
  std::unique_ptr<QUEN_DATA> slow(MakeGenes(genome, tour));
  // Positions 50 to 120 come from A, and the rest come from B through the fill.
  CrossoverSegment(*a, *fast, 50, 120);
  CrossoverSegment(*a, *slow, 50, 120);
  ASSERT_TRUE(CrossoverFill(*b, *fast));
  ReferenceFill(*b, *slow);
  EXPECT_EQ(GenesOf(*fast), GenesOf(*slow));
  EXPECT_TRUE(IsPermutation(*fast, MAX_BUILDINGS));
}

TEST(Crossover, FillRefusesAParentBWhoseGeneIsNoHouseIndex) {
  // Anything from 255 up (read unsigned) in parent B, at either end or in
  // the middle: the fill writes nothing and says so.
  QUEN_GENOM genome("g");
  // Each parent has exactly one gene that is out of range, at a different place.
  const std::vector<int32_t> parents[] = {{255, 0, 1, 2},       {0, 1, 2, 256},
                                          {0, -1, 1, 2},        {0, 1, INT32_MIN, 2},
                                          {INT32_MAX, 0, 1, 2}, {0, 1, 1000000, 2}};
  for (const std::vector<int32_t>& parent : parents) {
    SCOPED_TRACE(testing::PrintToString(parent));
    std::unique_ptr<QUEN_DATA> b(MakeGenes(genome, parent));
    // The child already holds 3 and has empty positions that read as 255 and 300. A fill that
    // wrote before checking B would change them.
    std::unique_ptr<QUEN_DATA> child(MakeGenes(genome, {255, 3, 255, 300}));
    EXPECT_FALSE(CrossoverFill(*b, *child));
    // The child is unchanged, so B is checked in full before anything is written.
    EXPECT_EQ(GenesOf(*child), (std::vector<int32_t>{255, 3, 255, 300}));
  }
}

TEST(Mutation, InversionReversesTheCircularRun) {
  QUEN_GENOM genome("g");
  // The example: d = 5, t = 3, v = 1 swaps (3, 1) and (4, 0), 2 stays.
  std::unique_ptr<QUEN_DATA> example(MakeGenes(genome, {10, 11, 12, 13, 14}));
  // The run from 3 wraps past the end: 3, 4, 0, 1. Reversing it swaps the values at the two ends
  // pairwise, and position 2 is outside the run.
  InvertRun(*example, 3, 1);
  EXPECT_EQ(GenesOf(*example), (std::vector<int32_t>{14, 13, 12, 11, 10}));

  for (int d = 1; d <= 7; ++d)
    for (int t = 0; t < d; ++t)
      for (int v = 0; v < d; ++v) {
        if (t == v) continue;
        std::vector<int32_t> start(static_cast<size_t>(d));
        for (int i = 0; i < d; ++i) start[static_cast<size_t>(i)] = 100 + i;
        std::vector<int32_t> expected = start;
        std::vector<int> run;
        // Builds the circular run from t to v inclusive. For example, d = 4, t = 2 and v = 0 give
        // 2, 3, 0.
        for (int p = t;; p = (p + 1) % d) {
          run.push_back(p);
          if (p == v) break;
        }
        // The k-th position of the run receives the value from the k-th position counted from the
        // run's other end.
        for (size_t k = 0; k < run.size(); ++k)
          expected[static_cast<size_t>(run[k])] =
              start[static_cast<size_t>(run[run.size() - 1 - k])];
        std::unique_ptr<QUEN_DATA> genes(MakeGenes(genome, start));
        InvertRun(*genes, t, v);
        EXPECT_EQ(GenesOf(*genes), expected) << "d " << d << " t " << t << " v " << v;
      }

  // Nothing to reverse, or positions outside the tour: the genes stay.
  std::unique_ptr<QUEN_DATA> genes(MakeGenes(genome, {1, 2, 3, 4}));
  // These cases are t equal to v, a negative position, v equal to d, and t beyond d.
  const std::pair<int, int> invalid[] = {{2, 2}, {-1, 2}, {0, 4}, {7, 1}};
  // All four calls act on the same genes one after another, so any single change would show.
  for (auto [t, v] : invalid) InvertRun(*genes, t, v);
  EXPECT_EQ(GenesOf(*genes), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(WorldTest, WithoutHousesFifteenBecomeTen) {
  // The edit at (2000, 2000) changes no house here but fills in the labels of all fifteen
  // candidates before the step.
  CreatePaths(&World);
  EditBuildings(&World, 2000, 2000);
  Evolve(&World);
  std::vector<QPATHDATA*> after = scenario.Candidates();
  // All lengths are equal here, and fifteen such candidates leave 4 survivors, which breed 4 * 3 /
  // 2 = 6 children.
  ASSERT_EQ(after.size(), 10u);
  int survivors = 0, children = 0;
  for (QPATHDATA* c : after) {
    EXPECT_EQ(c->genes.Count(), 0);
    // Survivors keep their starting ids below START_PATHS and their generation. Children get new
    // ids and one generation more.
    if (c->id < START_PATHS) {
      ++survivors;
      EXPECT_EQ(c->generation, 1);
    } else {
      ++children;
      EXPECT_EQ(c->generation, 2);
    }
  }
  EXPECT_EQ(survivors, 4);
  EXPECT_EQ(children, 6);
  // Removed candidates took their labels; children get theirs next frame.
  EXPECT_EQ(CandidatePanel.ItemCount(), 4);
  // With no houses, the world and the scene hold only the ten candidates.
  EXPECT_EQ(World.items.Count(), 10);
  EXPECT_EQ(MainScene->ObjectCount(), 10);
}

TEST_F(WorldTest, PopulationSizeFollowsTheSurvivorsAfterDuplicates) {
  // Distinct lengths: c candidates leave S survivors and S(S-1)/2 children.
  struct Case {
    int candidates, survivors;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 7}, {8, 8}, {9, 9}, {12, 9}, {15, 9}};
  for (const Case& c : cases) {
    scenario.TearDown();
    // Each case gets its own seed; the seed is never zero.
    scenario.SetUp(static_cast<uint32_t>(c.candidates) + 1);
    CreatePaths(&World);
    scenario.PlaceHouses(10, 6);
    KeepCandidates(scenario, c.candidates);
    std::vector<QPATHDATA*> before = scenario.Candidates();
    // The lengths are 100, 110, 120 and so on, all distinct, so no candidate counts as a
    // duplicate.
    for (size_t i = 0; i < before.size(); ++i) before[i]->length = 100.0f + 10.0f * i;
    const std::set<int> beforeIds = IdsOf(before);
    Evolve(&World);
    std::vector<QPATHDATA*> after = scenario.Candidates();
    const int s = c.survivors;
    // For example, 9 survivors give 9 + 36 = 45, and 12 or 15 candidates are also cut to 9. With 0
    // or 1 candidates, no child is bred.
    EXPECT_EQ(static_cast<int>(after.size()), s + s * (s - 1) / 2) << c.candidates;
    int kept = 0;
    for (QPATHDATA* e : after) {
      // Survivors and children alike hold a permutation of the ten houses.
      EXPECT_TRUE(IsPermutation(e->genes, 10));
      // Counts the entries whose ids existed before the step, which are the survivors.
      kept += static_cast<int>(beforeIds.count(e->id));
    }
    EXPECT_EQ(kept, s) << c.candidates;
  }
}

TEST_F(WorldTest, SevenOrFewerKeepEvenEqualLengths) {
  CreatePaths(&World);
  scenario.PlaceHouses(10, 6);
  KeepCandidates(scenario, 7);
  std::vector<QPATHDATA*> before = scenario.Candidates();
  for (QPATHDATA* c : before) c->length = 500.0f;
  std::set<int> beforeIds = IdsOf(before);
  Evolve(&World);
  std::vector<QPATHDATA*> after = scenario.Candidates();
  // Seven equal lengths are not merged: 7 survivors + 21 children = 28.
  EXPECT_EQ(after.size(), 28u);
  for (int id : beforeIds) EXPECT_TRUE(Alive(after, id)) << id;
}

TEST_F(WorldTest, DuplicatesAgreeToTheHundredth) {
  // Six clearly different lengths and a pair; with no duplicate all 8 stay
  // (28 children), with one the older of the pair stays (7 + 21).
  struct Case {
    float first, second;
    bool duplicate;
  } cases[] = {{100.004f, 100.011f, false},
               {100.011f, 100.019f, true},
               {100.0f, 100.0099f, true},
               {99.999f, 100.0f, false}};
  for (const Case& c : cases) {
    scenario.TearDown();
    scenario.SetUp(3);
    CreatePaths(&World);
    scenario.PlaceHouses(10, 6);
    KeepCandidates(scenario, 8);
    std::vector<QPATHDATA*> before = scenario.Candidates();  // newest first
    // The six other lengths, 10 to 60, lie far from the pair and from each other.
    for (int i = 0; i < 6; ++i) before[static_cast<size_t>(i)]->length = 10.0f * (i + 1);
    before[6]->length = c.first;
    before[7]->length = c.second;
    // The ids are saved because the entries may be freed during the step.
    const int newer = before[6]->id, older = before[7]->id;
    Evolve(&World);
    std::vector<QPATHDATA*> after = scenario.Candidates();
    EXPECT_EQ(after.size(), c.duplicate ? 28u : 36u) << c.first << " " << c.second;
    EXPECT_TRUE(Alive(after, older)) << c.first << " " << c.second;
    EXPECT_EQ(Alive(after, newer), !c.duplicate) << c.first << " " << c.second;
  }
}

TEST_F(WorldTest, RankingIsByWholePixelsOlderFirstAmongEquals) {
  // Fifteen lengths in one whole pixel, the older ones longer within it:
  // the key sees only 100, so the seven oldest are "the shortest".
  CreatePaths(&World);
  scenario.PlaceHouses(10, 6);
  std::vector<QPATHDATA*> before = scenario.Candidates();
  // Ids 0 to 14 give lengths from 100.9 down to 100.2, so all fall within whole pixel 100. Ties go
  // to lower ids, so ids 0 to 6 are ranked shortest even though they are the longest.
  for (QPATHDATA* c : before) c->length = 100.9f - 0.05f * c->id;
  Evolve(&World);
  std::vector<QPATHDATA*> after = scenario.Candidates();
  ASSERT_EQ(after.size(), static_cast<size_t>(FULL_POPULATION));
  std::set<int> survivors;
  for (QPATHDATA* c : after)
    if (c->generation == 1) survivors.insert(c->id);
  // 9 survivors: the 7 ranked shortest and 2 others.
  ASSERT_EQ(survivors.size(), 9u);
  for (int id = 0; id < 7; ++id) EXPECT_TRUE(survivors.count(id)) << id;
}

TEST_F(WorldTest, SevenShortestAndTwoOthersSurvive) {
  std::set<int> chanceRanks;  // places in length order of the chance survivors
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    scenario.TearDown();
    scenario.SetUp(seed);
    CreatePaths(&World);
    scenario.PlaceHouses(10, seed);
    KeepCandidates(scenario, 12);
    std::vector<QPATHDATA*> before = scenario.Candidates();
    // Lengths in an order unrelated to the scene's.
    for (size_t i = 0; i < before.size(); ++i) before[i]->length = 50.0f + ((i * 5) % 12) * 3.0f;
    std::vector<QPATHDATA*> sorted = before;
    std::sort(sorted.begin(), sorted.end(),
              [](const QPATHDATA* x, const QPATHDATA* y) { return x->length < y->length; });
    std::vector<int> byLength;
    for (const QPATHDATA* c : sorted) byLength.push_back(c->id);
    Evolve(&World);
    std::vector<QPATHDATA*> after = scenario.Candidates();
    ASSERT_EQ(after.size(), static_cast<size_t>(FULL_POPULATION));
    // byLength holds ids from shortest to longest, so its first seven are the shortest.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(Alive(after, byLength[static_cast<size_t>(i)])) << seed;
    int chance = 0;
    for (size_t i = 7; i < byLength.size(); ++i)
      if (Alive(after, byLength[i])) {
        ++chance;
        chanceRanks.insert(static_cast<int>(i));
      }
    EXPECT_EQ(chance, 2) << seed;
  }
  // Drawn from all the others, not just the next two.
  EXPECT_GT(*chanceRanks.rbegin(), 8);
}

TEST_F(WorldTest, AChildIsOneGenerationPastItsElderParent) {
  CreatePaths(&World);
  scenario.PlaceHouses(10, 6);
  KeepCandidates(scenario, 2);
  std::vector<QPATHDATA*> parents = scenario.Candidates();
  parents[0]->generation = 4;
  parents[1]->generation = 7;
  parents[0]->length = 10;
  parents[1]->length = 20;
  // The child's id is taken from the world's path counter as it was before the step.
  const int nextId = World.pathCount;
  Evolve(&World);
  std::vector<QPATHDATA*> after = scenario.Candidates();
  ASSERT_EQ(after.size(), 3u);
  // 2 survivors breed one child; it comes first, being newest. Its generation is the higher parent
  // generation, 7, plus one.
  EXPECT_EQ(after[0]->generation, 8);
  EXPECT_EQ(after[0]->id, nextId);
  // A child starts unmeasured, with length 0.
  EXPECT_EQ(after[0]->length, 0.0f);
  EXPECT_TRUE(IsPermutation(after[0]->genes, 10));
}

TEST_F(WorldTest, FifteenBecomeFortyFiveAndStayWithPermutations) {
  CreatePaths(&World);
  scenario.PlaceHouses(40, 8);
  for (int step = 0; step < 12; ++step) {
    // GrowPopulation returns the candidate count after each step; it must reach 45 every time.
    ASSERT_EQ(scenario.GrowPopulation(), FULL_POPULATION) << "step " << step;
    std::set<int> ids = IdsOf(scenario.Candidates());
    EXPECT_EQ(ids.size(), static_cast<size_t>(FULL_POPULATION));
    for (QPATHDATA* c : scenario.Candidates()) ASSERT_TRUE(IsPermutation(c->genes, 40));
    // 45 candidates plus 40 houses, with one scene object for each entry.
    EXPECT_EQ(World.items.Count(), FULL_POPULATION + 40);
    EXPECT_EQ(MainScene->ObjectCount(), FULL_POPULATION + 40);
  }
  // The template genome still has one gene per house.
  EXPECT_EQ(TemplateGenome.GeneCount(), 40);
}

TEST_F(WorldTest, AfterTheLastHouseWentChildrenHaveNoGenes) {
  // The candidates keep the one gene of the last house; the children are
  // bred for the houses there are now: none.
  CreatePaths(&World);
  QPATHDATA* house = scenario.AddHouse(100, 100);
  TARN_OBJECT* object = house->object;
  // The house is removed directly rather than by the mouse, so the candidates keep their one-gene
  // tours. ResetPaths with no houses leaves them as they are.
  World.Delete(house);
  MainScene->DeleteObject(object, false);
  ResetPaths();
  Evolve(&World);
  int children = 0;
  for (QPATHDATA* c : scenario.Candidates()) {
    // Survivors still have generation 1 and keep the old gene. Children are bred with the
    // template's zero genes.
    EXPECT_EQ(c->genes.Count(), c->generation == 1 ? 1 : 0) << c->id;
    children += c->generation == 1 ? 0 : 1;
  }
  EXPECT_EQ(children, 6);
  EXPECT_EQ(TemplateGenome.GeneCount(), 0);
}

TEST_F(WorldTest, OneHouseChildrenCopyGeneZeroWithoutMutation) {
  CreatePaths(&World);
  scenario.AddHouse(100, 100);
  Evolve(&World);
  std::vector<QPATHDATA*> after = scenario.Candidates();
  ASSERT_EQ(after.size(), 10u) << "equal lengths: 15 -> 4 survivors + 6 children";
  for (QPATHDATA* c : after) {
    ASSERT_EQ(c->genes.Count(), 1);
    // The only house index is 0, so each child can hold nothing else.
    EXPECT_EQ(c->genes.GetGene(0), 0);
  }
}

}  // namespace
