// Nearest neighbour, 2-opt and Or-opt on a distance table of the scaled
// points. 2-opt keeps the tour as an array with each city's position, so a
// move reverses the shorter side of the cycle in place; Or-opt rebuilds the
// array per move, which is cheap next to the search at these sizes (at most
// 200 cities).
#include "tools/lab/baselines.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <numeric>

#include "app/frame.h"

namespace {

// Moves must gain more than this (map pixels), so that rounding in the
// gains cannot make two moves undo each other for ever.
constexpr double MIN_GAIN = 1e-7;

class Distances {
 public:
  explicit Distances(const std::vector<LabPoint>& points)
      : n_(static_cast<int>(points.size())), table_(static_cast<size_t>(n_) * n_) {
    for (int a = 0; a < n_; ++a)
      for (int b = 0; b < n_; ++b)
        table_[Index(a, b)] = PointDistance(points[a].x, points[a].y, points[b].x, points[b].y);
  }
  double operator()(int a, int b) const { return table_[Index(a, b)]; }
  int Count() const { return n_; }

 private:
  size_t Index(int a, int b) const { return static_cast<size_t>(a) * n_ + b; }
  int n_;
  std::vector<double> table_;
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// ---- 2-opt ------------------------------------------------------------------

class TwoOptSearch {
 public:
  TwoOptSearch(const Distances& d, std::vector<int> tour)
      : d_(d), n_(static_cast<int>(tour.size())), tour_(std::move(tour)), pos_(n_) {
    for (int i = 0; i < n_; ++i) pos_[tour_[i]] = i;
    // Every city's others, nearest first: the search from a city stops at
    // the first one no nearer than the city's own tour neighbour, since no
    // shortening exchange can start from it beyond that.
    neighbours_.assign(n_, {});
    for (int a = 0; a < n_; ++a) {
      std::vector<int>& list = neighbours_[a];
      for (int b = 0; b < n_; ++b)
        if (b != a) list.push_back(b);
      std::sort(list.begin(), list.end(), [&](int x, int y) { return d_(a, x) < d_(a, y); });
    }
  }

  std::vector<int> Run() {
    if (n_ < 4) return tour_;
    std::vector<char> queued(n_, 1);
    std::deque<int> queue(tour_.begin(), tour_.end());
    for (;;) {
      while (!queue.empty()) {
        const int a = queue.front();
        queue.pop_front();
        queued[a] = 0;
        int touched[4];
        if (Improve(a, touched)) {
          for (int city : touched)
            if (!queued[city]) {
              queued[city] = 1;
              queue.push_back(city);
            }
        }
      }
      // Don't-look bits can leave a move behind (a city's move may open up
      // when an edge it does not own changes): one more pass from every
      // city, and the tour is done only when that pass finds nothing.
      bool found = false;
      for (int a = 0; a < n_; ++a) {
        int touched[4];
        if (Improve(a, touched)) {
          found = true;
          for (int city : touched)
            if (!queued[city]) {
              queued[city] = 1;
              queue.push_back(city);
            }
        }
      }
      if (!found) return tour_;
    }
  }

 private:
  int Next(int city) const { return tour_[(pos_[city] + 1) % n_]; }
  int Prev(int city) const { return tour_[(pos_[city] + n_ - 1) % n_]; }

  // Tries the exchanges that replace an edge of `a` by an edge to a nearer
  // city; applies the first that shortens the tour and names the four
  // cities whose edges changed.
  bool Improve(int a, int touched[4]) {
    for (int direction = 0; direction < 2; ++direction) {
      const bool forward = direction == 0;
      const int b = forward ? Next(a) : Prev(a);
      const double ab = d_(a, b);
      for (int c : neighbours_[a]) {
        const double g1 = ab - d_(a, c);
        if (g1 <= MIN_GAIN) break;
        const int e = forward ? Next(c) : Prev(c);
        if (c == b || e == a) continue;
        if (g1 + d_(c, e) - d_(b, e) > MIN_GAIN) {
          // Forward: a b .. c e becomes a c .. b e. Backward: e c .. b a
          // becomes e b .. c a.
          if (forward)
            Reverse(b, c);
          else
            Reverse(c, b);
          touched[0] = a, touched[1] = b, touched[2] = c, touched[3] = e;
          return true;
        }
      }
    }
    return false;
  }

  // Reverses the path from `from` forwards to `to`, or the rest of the
  // cycle when that is shorter (the same tour, walked the other way).
  void Reverse(int from, int to) {
    int i = pos_[from], j = pos_[to];
    int length = (j - i + n_) % n_ + 1;
    if (2 * length > n_) {
      i = (j + 1) % n_;
      j = (pos_[from] + n_ - 1) % n_;
      length = n_ - length;
    }
    for (int k = 0; k < length / 2; ++k) {
      std::swap(tour_[i], tour_[j]);
      pos_[tour_[i]] = i;
      pos_[tour_[j]] = j;
      i = (i + 1) % n_;
      j = (j + n_ - 1) % n_;
    }
  }

  const Distances& d_;
  int n_;
  std::vector<int> tour_;
  std::vector<int> pos_;
  std::vector<std::vector<int>> neighbours_;
};

// ---- Or-opt -----------------------------------------------------------------

// One shortening move of a run of 1 to 3 cities, the first found; false
// when there is none.
bool OrOptMove(const Distances& d, std::vector<int>* tourPointer) {
  std::vector<int>& tour = *tourPointer;
  const int n = static_cast<int>(tour.size());
  auto at = [&](int i) { return tour[((i % n) + n) % n]; };
  for (int length = 1; length <= 3; ++length) {
    if (n < length + 3) break;
    for (int i = 0; i < n; ++i) {
      const int first = at(i), last = at(i + length - 1);
      const int before = at(i - 1), after = at(i + length);
      const double removed = d(before, first) + d(last, after) - d(before, after);
      if (removed <= MIN_GAIN) continue;
      // Every edge (p, q) of the tour without the run, except the one the
      // removal closes.
      for (int j = i + length; j < i + n - 1; ++j) {
        const int p = at(j), q = at(j + 1);
        const double forward = d(p, first) + d(last, q) - d(p, q);
        const double reversed = d(p, last) + d(first, q) - d(p, q);
        const bool reverse = reversed < forward;
        if (removed - std::min(forward, reversed) <= MIN_GAIN) continue;
        // The rest of the tour from `after` round to `before`, with the run
        // put in after p.
        std::vector<int> run, result;
        for (int k = 0; k < length; ++k) run.push_back(at(i + k));
        if (reverse) std::reverse(run.begin(), run.end());
        result.reserve(n);
        for (int k = i + length; k < i + n; ++k) {
          result.push_back(at(k));
          if (at(k) == p) result.insert(result.end(), run.begin(), run.end());
        }
        tour = std::move(result);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

std::vector<int> NearestNeighbourTour(const std::vector<LabPoint>& points) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return {};
  const Distances d(points);
  std::vector<int> best;
  float bestLength = 0.0f;
  std::vector<int> tour(n);
  std::vector<char> visited(n);
  for (int start = 0; start < n; ++start) {
    std::fill(visited.begin(), visited.end(), 0);
    tour[0] = start;
    visited[start] = 1;
    for (int k = 1; k < n; ++k) {
      const int from = tour[k - 1];
      int nearest = -1;
      for (int c = 0; c < n; ++c)
        if (!visited[c] && (nearest < 0 || d(from, c) < d(from, nearest))) nearest = c;
      tour[k] = nearest;
      visited[nearest] = 1;
    }
    const float length = MeasureTour(points, tour);
    if (best.empty() || length < bestLength) {
      best = tour;
      bestLength = length;
    }
  }
  return best;
}

std::vector<int> TwoOpt(const std::vector<LabPoint>& points, std::vector<int> tour) {
  const Distances d(points);
  return TwoOptSearch(d, std::move(tour)).Run();
}

std::vector<int> OrOpt(const std::vector<LabPoint>& points, std::vector<int> tour) {
  const Distances d(points);
  while (OrOptMove(d, &tour)) {
  }
  return tour;
}

std::vector<BaselineResult> RunBaselines(const std::vector<LabPoint>& points,
                                         const std::vector<int>& optimalTour) {
  std::vector<BaselineResult> results;
  auto add = [&](const char* method, std::vector<int> tour, double seconds) {
    BaselineResult r;
    r.method = method;
    r.length = MeasureTour(points, tour);
    r.tour = std::move(tour);
    r.seconds = seconds;
    results.push_back(std::move(r));
  };
  auto start = std::chrono::steady_clock::now();
  std::vector<int> nearest = NearestNeighbourTour(points);
  add("nearest-neighbour", nearest, Seconds(start));

  start = std::chrono::steady_clock::now();
  std::vector<int> twoOpt = TwoOpt(points, nearest);
  add("2-opt", twoOpt, Seconds(start));

  start = std::chrono::steady_clock::now();
  std::vector<int> orOpt = OrOpt(points, twoOpt);
  add("or-opt", std::move(orOpt), Seconds(start));

  if (!optimalTour.empty()) add("optimal", optimalTour, 0.0);
  return results;
}
