// The solver's scenarios on the fake engine: see world_fixtures.h.
#include "tests/support/world_fixtures.h"

#include <vector>

#include "tests/support/font_fixtures.h"

void RegisterSolverFiles(FakeEngine& fake) {
  fake.AddTexture(SCENARIO_HOUSE_IMAGE, 24, 24);
  fake.AddTexture(SCENARIO_LOGO_IMAGE, 377, 166);
  RegisterTestFont(fake, SCENARIO_BIG_FONT);
  RegisterTestFont(fake, SCENARIO_SMALL_FONT);
}

// Cheap count check first, so the loop only ever reads n genes.
bool IsPermutation(const QUEN_DATA& genes, int n) {
  if (genes.Count() != n) return false;
  std::vector<bool> seen(static_cast<size_t>(n), false);
  for (int i = 0; i < n; ++i) {
    int32_t g = genes.GetGene(i);
    // A gene out of range or seen twice fails at once; n distinct genes in 0..n-1 then cover all
    // of them.
    if (g < 0 || g >= n || seen[static_cast<size_t>(g)]) return false;
    seen[static_cast<size_t>(g)] = true;
  }
  return true;
}
