// Spaced random house positions (see house_positions.h).
#include "scenarios/house_positions.h"

#include <random>

#include "app/config.h"

std::vector<HousePosition> SpacedHousePositions(int n, uint32_t seed,
                                                const std::vector<HousePosition>& taken) {
  // The generator is its own, so the program's random source is untouched and the same seed gives
  // the same positions.
  std::mt19937 generator(seed);
  // The coordinates are whole numbers: across runs from 20 to MAP_WIDTH - 20 inclusive, and down
  // from 20 to 920.
  std::uniform_int_distribution<int> across(static_cast<int>(PLACE_MARGIN),
                                            static_cast<int>(MAP_WIDTH - PLACE_MARGIN));
  std::uniform_int_distribution<int> down(static_cast<int>(PLACE_MARGIN),
                                          static_cast<int>(PLACE_BOTTOM));
  std::vector<HousePosition> placed = taken;
  const size_t before = placed.size();
  // Random sequential placement: 200 houses cover a fifth of the area, far
  // below where free spots become rare.
  while (static_cast<int>(placed.size() - before) < n) {
    const float x = static_cast<float>(across(generator));
    const float y = static_cast<float>(down(generator));
    bool clear = true;
    for (const auto& [px, py] : placed)
      if ((px - x) * (px - x) + (py - y) * (py - y) < PLACE_SPACING * PLACE_SPACING) {
        clear = false;
        break;
      }
    if (clear) placed.emplace_back(x, y);
  }
  // The `taken` positions are dropped, so only the new ones come back, in the order they were
  // drawn.
  return {placed.begin() + static_cast<long>(before), placed.end()};
}
