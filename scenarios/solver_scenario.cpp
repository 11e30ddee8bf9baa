// Solver scenarios on the linked backend (see solver_scenario.h).
#include "scenarios/solver_scenario.h"

#include "app/config.h"
#include "app/engine_states.h"
#include "app/frame.h"
#include "app/password.h"
#include "app/program.h"
#include "scenarios/house_positions.h"
#include "solver/evolution.h"
#include "util/random.h"

namespace {

// The scene's result list is rebuilt by each call, so any earlier GetResult positions are
// overwritten. Objects or owners that are null are skipped.
std::vector<QPATHDATA*> Owners(const char* name) {
  std::vector<QPATHDATA*> owners;
  if (!MainScene) return owners;
  int count = MainScene->CollectObjects(name, false, nullptr);
  for (int i = 0; i < count; ++i) {
    TARN_OBJECT* object = MainScene->GetResult(i);
    if (object && object->owner) owners.push_back(static_cast<QPATHDATA*>(object->owner));
  }
  return owners;
}

// This always returns false, so a failure can be written as `return Failed(...)`.
bool Failed(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool SolverScenario::SetUp(uint32_t seed, std::string* error) {
  // An engine is created only when none exists, and ownsEngine makes TearDown release only that
  // one.
  if (!Engine) {
    Engine = hgeCreate(ENGINE_VERSION);
    if (!Engine) return Failed(error, "no engine");
    ownsEngine = true;
    // The program's states, without its callbacks: the scenario runs its
    // steps itself.
    ConfigureEngine(Engine, nullptr, nullptr);
    if (!Engine->System_Initiate())
      return Failed(error,
                    std::string("the engine cannot start: ") + Engine->System_GetErrorMessage());
    // The attach result is not checked here; a pack that is missing shows up as a load failure
    // below.
    Engine->Resource_AttachPack(PACK_FILE, PackPassword().c_str());
  }
  // Seeding happens before the first population or any positions are drawn, so a seed gives the
  // same scene each time.
  SeedRandom(seed);

  // Entries and labels first: they point at scene objects and fonts. Then
  // the program's own start-up assets: both fonts and the three graphics.
  World.Clear();
  TemplateGenome.Clear();
  CandidatePanel.Clear();
  ReleaseAssets();
  MainScene = new TARN();
  const bool failed = LoadAssets();

  // The header's (965, 5) puts the panel 5 px right of a 960 px map.
  CandidatePanel.SetPosition(MAP_WIDTH + 5.0f, 5.0f);
  CandidatePanel.visible = true;
  FrameClock = 0.0f;
  NextInputTime = 0.0f;

  // Success needs LoadAssets to succeed and the small font to have a texture.
  if (failed || !SmallFont || !SmallFont->GetTexture())
    return Failed(error, std::string("the graphics of ") + PACK_FILE +
                             " cannot be loaded: is it in the resource directory?");
  return true;
}

void SolverScenario::TearDown() {
  World.Clear();
  TemplateGenome.Clear();
  CandidatePanel.Clear();
  ReleaseAssets();
  // An engine that SetUp found already in place is left running.
  if (ownsEngine && Engine) {
    Engine->Release();
    Engine = nullptr;
  }
  ownsEngine = false;
  FrameClock = 0.0f;
  NextInputTime = 0.0f;
}

bool SolverScenario::Build(int houses, int candidates, uint32_t seed, std::string* error) {
  if (!SetUp(seed, error)) return false;
  // The first population is made before the houses go in, then grown once; the counts are checked
  // against the caller's numbers.
  CreatePaths(&World);
  PlaceHouses(houses, seed);
  GrowPopulation();
  if (HouseCount() != houses || CandidateCount() != candidates)
    return Failed(error, "the scenario reached " + std::to_string(HouseCount()) + " houses and " +
                             std::to_string(CandidateCount()) + " candidates");
  return true;
}

std::vector<std::pair<float, float>> SolverScenario::PlaceHouses(int n, uint32_t seed) {
  std::vector<HousePosition> standing;
  // Only houses with a scene object count, and the new positions keep their spacing from them as
  // well.
  for (const QPATHDATA* house : Houses())
    if (house->object) standing.emplace_back(house->object->x, house->object->y);
  const std::vector<HousePosition> placed = SpacedHousePositions(n, seed, standing);
  for (const auto& [x, y] : placed) World.AddBuilding(x, y);
  // One ResetPaths after all the additions, not one per house.
  ResetPaths();
  return placed;
}

QPATHDATA* SolverScenario::AddHouse(float x, float y) {
  QPATHDATA* house = World.AddBuilding(x, y);
  ResetPaths();
  return house;
}

void SolverScenario::MeasureLengths() {
  DrawTours();
}

// Evolve ranks by the stored lengths, so they are measured first, then again so the new candidates
// get theirs. A steps value of 0 or less only returns the current count.
int SolverScenario::GrowPopulation(int steps) {
  for (int i = 0; i < steps; ++i) {
    MeasureLengths();
    Evolve(&World);
    MeasureLengths();
  }
  return CandidateCount();
}

// Each call collects again, so CandidateCount and HouseCount build a whole vector just to count
// it.
std::vector<QPATHDATA*> SolverScenario::Candidates() const {
  return Owners("qpath");
}
std::vector<QPATHDATA*> SolverScenario::Houses() const {
  return Owners("qbuilding");
}
