// The solver's scenarios (scenarios/solver_scenario.h) on the fake engine:
// the files SolverScenario::SetUp loads, registered in the fake, and a
// check of gene arrays.
//
//   FakeEngine& fake = FakeEngine::Get();
//   RegisterSolverFiles(fake);
//   SolverScenario scenario;
//   scenario.SetUp(7);
#pragma once

#include "scenarios/solver_scenario.h"
#include "tests/support/fake_engine.h"

// The house and logo images (24 x 24 and 377 x 166, the graphics' frames)
// and the test font as both fonts.
void RegisterSolverFiles(FakeEngine& fake);

// True when the genes are a permutation of 0 .. n-1 (and there are n).
bool IsPermutation(const QUEN_DATA& genes, int n);
