// Solver scenarios shared by the tests, the benchmarks and the lab: a fresh
// MainScene with the program's start-up assets (LoadAssets: the two fonts
// and three graphics), an empty World and CandidatePanel, houses placed at
// legal positions, the lengths measured as the tour drawing measures them,
// and the population grown by Evolve.
//
// It runs on whichever backend is linked and reads the pack's files through
// it: the headless backend reads the real Graphics.paq (set its directory
// with backend::SetResourceDirectory first); the tests register these files
// in their fake engine. No test framework is needed.
//
//   SolverScenario scenario;
//   scenario.SetUp(7, &error);       // seeds the program's random source
//   scenario.PlaceHouses(200, 7);    // then one ResetPaths: 15 random tours
//   scenario.GrowPopulation();       // measure, Evolve, measure: 45 candidates
//   ...
//   scenario.TearDown();
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gfx/engine.h"
#include "solver/world.h"

// The files SetUp loads (LoadAssets), by the program's names.
inline constexpr char SCENARIO_HOUSE_IMAGE[] = "graphics\\building.png";
inline constexpr char SCENARIO_LOGO_IMAGE[] = "graphics\\pelmora.png";
inline constexpr char SCENARIO_BIG_FONT[] = "graphics\\font.fnt";
inline constexpr char SCENARIO_SMALL_FONT[] = "graphics\\fontsmall.fnt";
// The population an Evolve step settles at.
inline constexpr int FULL_POPULATION = 45;

class SolverScenario {
 public:
  // Without an engine yet, takes a reference, gives the engine the
  // program's states (no callbacks), initiates it and attaches the pack
  // (PACK_FILE); with one, uses it as it is. Then makes
  // MainScene and loads the start-up assets (LoadAssets: the fonts, the
  // logo, "qbuilding" and "qpath"), and empties the World, TemplateGenome
  // and CandidatePanel (placed at (965, 5), visible).
  // The clock and hold-off start at 0. Seeds the program's random source.
  // False, with *error set, when the engine or the pack's files fail.
  bool SetUp(uint32_t seed = 1, std::string* error = nullptr);
  // Gives back everything SetUp made; the program-wide objects end empty.
  void TearDown();

  // SetUp, the first population, `houses` houses placed (seeded with
  // `seed`) and the population grown once; false, with *error set, unless
  // that reaches `houses` houses and `candidates` candidates.
  bool Build(int houses, int candidates, uint32_t seed, std::string* error);

  // n houses at distinct positions, each more than 32 px from the others
  // (SpacedHousePositions), added with AddBuilding, then one ResetPaths.
  // Returns the positions in order of addition.
  std::vector<std::pair<float, float>> PlaceHouses(int n, uint32_t seed);
  // Adds one house where asked (no spacing rule), then ResetPaths.
  QPATHDATA* AddHouse(float x, float y);

  // The program's tour drawing (DrawTours), which measures every
  // candidate's closed tour, stores its length and marks the shortest.
  void MeasureLengths();
  // `steps` times: measure, Evolve, measure (a frame is drawn between any
  // two steps). Returns the number of candidates afterwards.
  int GrowPopulation(int steps = 1);

  // The candidates (owner entries) and houses in the scene's order, newest
  // first.
  std::vector<QPATHDATA*> Candidates() const;
  std::vector<QPATHDATA*> Houses() const;
  int CandidateCount() const { return static_cast<int>(Candidates().size()); }
  int HouseCount() const { return static_cast<int>(Houses().size()); }

 private:
  bool ownsEngine = false;
};
