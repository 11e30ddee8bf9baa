// Where scenarios put houses as a user places them: random, inside the map
// and clear of the link row at the bottom, more than the 32 px house
// spacing apart.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The area houses are placed in and their spacing.
inline constexpr float PLACE_MARGIN = 20.0f;
inline constexpr float PLACE_BOTTOM = 920.0f;
inline constexpr float PLACE_SPACING = 33.0f;

using HousePosition = std::pair<float, float>;

// n positions drawn from their own generator seeded with `seed` (the
// program's random source is untouched), each at least PLACE_SPACING from
// the others and from the positions already `taken`.
std::vector<HousePosition> SpacedHousePositions(int n, uint32_t seed,
                                                const std::vector<HousePosition>& taken = {});
