// The solver's scenario (scenarios/solver_scenario.h) for the benchmarks of
// the solver alone, on the headless backend with the pack the build made.
#pragma once

#include <cstdint>
#include <string>

#include "engine/common/backend_control.h"
#include "scenarios/solver_scenario.h"

// n houses placed and the population grown once by Evolve; false, with
// *error set, unless that reached `houses` houses and `candidates`
// candidates.
inline bool StartSolverRun(SolverScenario& scenario, int houses, int candidates, uint32_t seed,
                           std::string* error) {
  backend::ResetControls();
  backend::SetResourceDirectory(QP_PACK_DIR);
  return scenario.Build(houses, candidates, seed, error);
}

inline void StopSolverRun(SolverScenario& scenario) {
  scenario.TearDown();
  backend::ResetControls();
}
