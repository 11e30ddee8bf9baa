// The classic methods the lab sets beside the genetic algorithm: nearest
// neighbour from every start city, 2-opt from that tour, then Or-opt. They
// work on the same scaled points as the program's solver; moves are chosen
// with distances in double precision, and the lab reports every tour with
// the program's own measurement (MeasureTour).
//
// A tour is a permutation of 0 .. n-1 naming the points, closed.
#pragma once

#include <string>
#include <vector>

#include "tools/lab/lab.h"

// The nearest-neighbour tour from every start city (ties to the lower
// index), keeping the shortest as MeasureTour measures it (ties to the
// earlier start).
std::vector<int> NearestNeighbourTour(const std::vector<LabPoint>& points);

// 2-opt until no exchange of two edges shortens the tour. Neighbour lists
// with don't-look bits find the moves; a last full pass over every city
// confirms that none is left, so the result has no two crossing edges.
std::vector<int> TwoOpt(const std::vector<LabPoint>& points, std::vector<int> tour);

// Or-opt until no move of a run of 1 to 3 consecutive cities, forwards or
// reversed, to another place in the tour shortens it.
std::vector<int> OrOpt(const std::vector<LabPoint>& points, std::vector<int> tour);

struct BaselineResult {
  std::string method;  // "nearest-neighbour", "2-opt", "or-opt", "optimal"
  std::vector<int> tour;
  float length = 0.0f;   // MeasureTour
  double seconds = 0.0;  // this method's own work (2-opt and Or-opt start
                         // from the previous method's tour)
};

// Nearest neighbour, 2-opt from it, Or-opt from that, each timed, and the
// optimal tour when one is given (not empty).
std::vector<BaselineResult> RunBaselines(const std::vector<LabPoint>& points,
                                         const std::vector<int>& optimalTour);
