// The classic methods: on cities in convex position every method ends at
// the optimum (the convex hull), 2-opt leaves no two edges crossing, Or-opt
// never lengthens a tour and stops only where no move of a run of 1 to 3
// cities helps.
#include "tools/lab/baselines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Radius 400 around (480, 480): angle 0 lands at (880, 480). Cities on one circle are in convex
// position, so visiting them in angle order is the shortest tour.
std::vector<LabPoint> OnACircle(const std::vector<double>& angles) {
  std::vector<LabPoint> points;
  for (double a : angles)
    points.push_back(
        {static_cast<float>(480 + 400 * std::cos(a)), static_cast<float>(480 + 400 * std::sin(a))});
  return points;
}

// Coordinates keep 40 px from the edges of a 960 square; a fixed seed gives the same points on
// every run.
std::vector<LabPoint> RandomPoints(int n, uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> coordinate(40.0f, 920.0f);
  std::vector<LabPoint> points;
  for (int i = 0; i < n; ++i) points.push_back({coordinate(random), coordinate(random)});
  return points;
}

// 0..n-1 shuffled by a generator seeded with seed, so a seed gives the same tour each time with
// the same standard library.
std::vector<int> RandomTour(int n, uint32_t seed) {
  std::vector<int> tour(n);
  std::iota(tour.begin(), tour.end(), 0);
  std::shuffle(tour.begin(), tour.end(), std::mt19937(seed));
  return tour;
}

// Takes the tour by value so sorting leaves the caller's tour alone; sorted, it must read 0, 1, 2
// ... and have exactly n entries, so an empty tour passes only for n = 0.
bool IsPermutation(std::vector<int> tour, size_t n) {
  std::sort(tour.begin(), tour.end());
  for (size_t i = 0; i < tour.size(); ++i)
    if (tour[i] != static_cast<int>(i)) return false;
  return tour.size() == n;
}

// The length in double precision: what the methods shorten.
double ExactLength(const std::vector<LabPoint>& points, const std::vector<int>& tour) {
  // The modulo adds the closing edge from the last city back to the first; a one-city tour gets
  // one edge of length 0.
  double length = 0.0;
  for (size_t i = 0; i < tour.size(); ++i) {
    const LabPoint& a = points[tour[i]];
    const LabPoint& b = points[tour[(i + 1) % tour.size()]];
    length += std::hypot(double(a.x) - b.x, double(a.y) - b.y);
  }
  return length;
}

// Twice the signed area of o, a, b: positive when b lies counter-clockwise of the ray o to a, zero
// when the three are collinear. For o (0,0), a (1,0), b (0,1) it is 1.
double Cross(const LabPoint& o, const LabPoint& a, const LabPoint& b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Segments pq and rs cross at a point inside both.
bool Cross(const LabPoint& p, const LabPoint& q, const LabPoint& r, const LabPoint& s) {
  // Only strict sign changes count, so segments that touch, share an end point or are collinear
  // are never reported as crossing.
  const double d1 = Cross(p, q, r), d2 = Cross(p, q, s);
  const double d3 = Cross(r, s, p), d4 = Cross(r, s, q);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Edge i joins tour[i] and tour[i+1]; starting j at i + 2 skips neighbouring edges. With n = 4
// only the pairs (0,2) and (1,3) are tested.
int CrossingPairs(const std::vector<LabPoint>& points, const std::vector<int>& tour) {
  const size_t n = tour.size();
  int crossings = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // these two share a city
      crossings += Cross(points[tour[i]], points[tour[(i + 1) % n]], points[tour[j]],
                         points[tour[(j + 1) % n]]);
    }
  return crossings;
}

TEST(Baselines, OnAConvexPolygonEveryMethodFindsTheOptimum) {
  // A regular polygon (where nearest neighbour walks round it too) and
  // cities at random places on a circle, listed in shuffled order.
  std::vector<double> regular, scattered;
  for (int i = 0; i < 24; ++i) regular.push_back(2 * kPi * i / 24);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> angle(0.0, 2 * kPi);
  for (int i = 0; i < 60; ++i) scattered.push_back(angle(random));
  for (const std::vector<double>* angles : {&regular, &scattered}) {
    // Cities are listed in shuffled order, so a method that kept the given order would not meet
    // the optimum by chance.
    const std::vector<int> shuffle = RandomTour(static_cast<int>(angles->size()), 9);
    std::vector<double> listed;
    for (int k : shuffle) listed.push_back((*angles)[k]);
    const std::vector<LabPoint> points = OnACircle(listed);
    // The optimum: round the circle in the order of the angles.
    std::vector<int> hull(listed.size());
    std::iota(hull.begin(), hull.end(), 0);
    std::sort(hull.begin(), hull.end(), [&](int a, int b) { return listed[a] < listed[b]; });
    const double optimum = ExactLength(points, hull);

    const std::vector<BaselineResult> results = RunBaselines(points, hull);
    ASSERT_EQ(results.size(), 4u);
    for (const BaselineResult& r : results) {
      // On cities at random angles nearest neighbour can leave the circle's order, so only the
      // other methods are held to the optimum there.
      if (r.method == "nearest-neighbour" && angles == &scattered) continue;
      EXPECT_TRUE(IsPermutation(r.tour, points.size())) << r.method;
      EXPECT_NEAR(ExactLength(points, r.tour), optimum, 1e-6 * optimum)
          << r.method << " on " << points.size() << " cities";
      // A tolerance of zero: the reported length must be exactly what MeasureTour gives for the
      // returned tour.
      EXPECT_NEAR(r.length, MeasureTour(points, r.tour), 0.0) << r.method;
    }
    // 2-opt alone reaches it from any tour.
    for (uint32_t seed : {1u, 2u, 3u})
      EXPECT_NEAR(ExactLength(points, TwoOpt(points, RandomTour(int(points.size()), seed))),
                  optimum, 1e-6 * optimum);
  }
}

TEST(Baselines, TwoOptLeavesNoTwoEdgesCrossing) {
  const std::vector<LabPoint> points = RandomPoints(200, 17);
  std::vector<std::vector<int>> starts = {NearestNeighbourTour(points)};
  for (uint32_t seed : {1u, 2u}) starts.push_back(RandomTour(200, seed));
  for (const std::vector<int>& start : starts) {
    // Each start must have at least one crossing, or a tour with no crossings afterwards would
    // prove nothing about 2-opt.
    ASSERT_GT(CrossingPairs(points, start), 0) << "the start should need work";
    const std::vector<int> tour = TwoOpt(points, start);
    ASSERT_TRUE(IsPermutation(tour, points.size()));
    EXPECT_EQ(CrossingPairs(points, tour), 0);
    EXPECT_LT(ExactLength(points, tour), ExactLength(points, start));
  }
}

TEST(Baselines, OrOptNeverLengthensAndEndsWhereNoRunMoveHelps) {
  const std::vector<LabPoint> points = RandomPoints(40, 23);
  const int n = static_cast<int>(points.size());
  std::vector<std::vector<int>> starts = {TwoOpt(points, NearestNeighbourTour(points))};
  for (uint32_t seed : {4u, 5u, 6u}) starts.push_back(RandomTour(n, seed));
  for (const std::vector<int>& start : starts) {
    const std::vector<int> tour = OrOpt(points, start);
    ASSERT_TRUE(IsPermutation(tour, points.size()));
    const double length = ExactLength(points, tour);
    EXPECT_LE(length, ExactLength(points, start) + 1e-9);
    // No run of 1 to 3 cities, moved forwards or reversed to between any
    // two other neighbours, makes the tour shorter.
    for (int len = 1; len <= 3; ++len)
      for (int i = 0; i < n; ++i) {
        std::vector<int> run, rest;
        // run holds len cities from tour position i on, wrapping; rest holds the others in tour
        // order. With n = 5, len = 2, i = 4: run is tour[4], tour[0]; rest is tour[1] to tour[3].
        for (int k = 0; k < n; ++k) (k < len ? run : rest).push_back(tour[(i + k) % n]);
        // Positions 0 and rest.size() are skipped: both put the run back between the last and
        // first of rest, where it came from.
        for (size_t at = 1; at < rest.size(); ++at)
          for (bool reversed : {false, true}) {
            std::vector<int> moved = rest, piece = run;
            if (reversed) std::reverse(piece.begin(), piece.end());
            moved.insert(moved.begin() + static_cast<long>(at), piece.begin(), piece.end());
            // The 1e-6 slack lets moves that merely tie with the current tour pass.
            ASSERT_GE(ExactLength(points, moved), length - 1e-6)
                << "a run of " << len << " at " << i << " could move to " << at;
          }
      }
  }
}

TEST(Baselines, TinyInstancesComeBackWhole) {
  // From an empty instance up; only whole permutations are checked here, not lengths.
  for (int n : {0, 1, 2, 3, 4, 5}) {
    const std::vector<LabPoint> points = RandomPoints(n, 31);
    const std::vector<int> nearest = NearestNeighbourTour(points);
    EXPECT_TRUE(IsPermutation(nearest, points.size())) << n;
    EXPECT_TRUE(IsPermutation(TwoOpt(points, nearest), points.size())) << n;
    EXPECT_TRUE(IsPermutation(OrOpt(points, nearest), points.size())) << n;
  }
}

}  // namespace
