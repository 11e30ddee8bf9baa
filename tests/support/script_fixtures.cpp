// Running quenpath-script from the end-to-end tests and reading what it
// wrote. POSIX process handling and SDL2_image for PNG reading are fine
// here: this is test code, not the program.
#include "tests/support/script_fixtures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

// Passed to posix_spawn so the runner inherits the test's environment.
extern char** environ;

namespace {

// A missing file gives an empty string, since a failed ifstream yields no characters.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Default stream formatting: 100 gives "100" and 12.5 gives "12.5", with at most six significant
// digits.
std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Projects the point onto the segment's line and clamps t to [0, 1], so points past an end measure
// to that endpoint. A zero-length segment uses t = 0. For example, segment (0,0)-(10,0) and point
// (15,3) give t = 1.5, clamped to 1, so the distance is hypot(5,3) ≈ 5.83.
double DistanceToSegment(double px, double py, const Segment& s) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double cx = s.x1 + t * dx, cy = s.y1 + t * dy;
  return std::hypot(px - cx, py - cy);
}

}  // namespace

std::string RunnerPath() {
  return QP_SCRIPT_RUNNER;
}

// mkdtemp rewrites the XXXXXX in place, so it needs a writable copy of the pattern. On failure
// dir_ stays empty and the test records a failure.
ScriptSession::ScriptSession() {
  std::filesystem::create_directories(QP_E2E_SCRATCH);
  std::string pattern = std::string(QP_E2E_SCRATCH) + "/run-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) dir_ = buffer.data();
  EXPECT_FALSE(dir_.empty()) << "cannot make a scratch directory under " << QP_E2E_SCRATCH;
}

ScriptSession::~ScriptSession() {
  // Kept for a look when something failed, or when QP_E2E_KEEP is set.
  if (dir_.empty() || std::getenv("QP_E2E_KEEP") || ::testing::Test::HasFailure() ||
      ::testing::UnitTest::GetInstance()->failed_test_count() > 0)
    return;
  // The error_code overload keeps a failed cleanup from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

int ScriptSession::Run(const std::string& script, bool viaStdin) {
  return RunWith(RunnerPath(), script, viaStdin);
}

int ScriptSession::RunWith(const std::string& runner, const std::string& script, bool viaStdin) {
  // Cleared first so a failed spawn leaves no stderr text from an earlier run.
  errors_.clear();
  const std::string scriptFile = File("script.txt");
  const std::string errorFile = File("stderr.txt");
  {
    // The inner scope closes the stream, so the script is fully written before the child reads it.
    std::ofstream out(scriptFile, std::ios::binary | std::ios::trunc);
    out << script;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With viaStdin, the script file becomes fd 0 and the argument is "-". Otherwise stdin is
  // /dev/null and the script's path is the argument. Stdout is discarded and stderr goes to
  // stderr.txt.
  posix_spawn_file_actions_addopen(&actions, 0, viaStdin ? scriptFile.c_str() : "/dev/null",
                                   O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // The child runs in the scratch directory, so relative output names such as "dump start.json"
  // land where Json and Picture read them.
  posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
  std::string arg = viaStdin ? "-" : scriptFile;
  char* argv[] = {const_cast<char*>(runner.c_str()), arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn does no PATH search, so runner must be a path to the executable.
  const int spawned = posix_spawn(&pid, runner.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << runner;
    return -1;
  }
  int status = 0;
  // Retries only when the wait was interrupted by a signal.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  errors_ = ReadFile(errorFile);
  // A child killed by a signal gives -1, the same as a spawn failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json ScriptSession::Json(const std::string& name) const {
  const std::string text = ReadFile(File(name));
  // Parsing without exceptions marks bad text as discarded. Missing files, bad JSON and
  // non-objects all give null plus a failure that quotes the runner's stderr.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    ADD_FAILURE() << name << " is missing or not JSON; runner said: " << errors_;
    return nullptr;
  }
  return value;
}

Shot ScriptSession::Picture(const std::string& name) const {
  Shot shot;
  SDL_Surface* loaded = IMG_Load(File(name).c_str());
  if (!loaded) {
    ADD_FAILURE() << name << " cannot be read: " << IMG_GetError();
    return shot;
  }
  // Converted to packed 32-bit ARGB, so each pixel is one uint32_t that Red, Green and Blue can
  // pick apart.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    ADD_FAILURE() << name << " cannot be converted: " << SDL_GetError();
    return shot;
  }
  shot.width = argb->w;
  shot.height = argb->h;
  shot.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  // Copied row by row because the surface pitch may be wider than w * 4 bytes.
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    std::copy(row, row + argb->w, shot.pixels.begin() + static_cast<size_t>(y) * argb->w);
  }
  SDL_FreeSurface(argb);
  return shot;
}

std::string MoveTo(float x, float y) {
  return "move " + Number(x) + " " + Number(y) + "\n";
}

std::string AddHouseAt(float x, float y) {
  // Two frames held: the very first frame of a run accepts no input.
  return MoveTo(x, y) + "down left\nframes 2\nup left\nframes 18\n";
}

// Bounds are read as [x1, y1, x2, y2] and the centre is their midpoint. For example, [10, 20, 50,
// 40] gives (30, 30). Missing or malformed bounds add a failure and return a default Point.
Point ItemCentre(const nlohmann::json& item) {
  Point p;
  if (!item.is_object() || !item["bounds"].is_array() || item["bounds"].size() != 4) {
    ADD_FAILURE() << "item without bounds: " << item.dump();
    return p;
  }
  const auto& b = item["bounds"];
  p.x = (b[0].get<float>() + b[2].get<float>()) * 0.5f;
  p.y = (b[1].get<float>() + b[3].get<float>()) * 0.5f;
  return p;
}

std::string ClickItem(const nlohmann::json& item) {
  const Point p = ItemCentre(item);
  // A panel reports only its last busy item: the item the pointer just left
  // would hide a click made in the same frame.
  return MoveTo(p.x, p.y) + "frames 1\nclick left\n";
}

// Returns a copy of the first item whose "name" matches. Returns null when none matches or items
// is not an array.
nlohmann::json FindByName(const nlohmann::json& items, const std::string& name) {
  if (items.is_array())
    for (const auto& item : items)
      if (item.value("name", "") == name) return item;
  return nullptr;
}

const nlohmann::json& StartState() {
  // The runner is started at most once per test process, on the first call. Later calls, including
  // after a failed run (cached as null), reuse the cached value.
  static const nlohmann::json state = [] {
    ScriptSession run;
    if (run.Run("frames 1\ndump start.json\n") != 0) {
      ADD_FAILURE() << "the start run failed: " << run.Errors();
      return nlohmann::json();
    }
    return run.Json("start.json");
  }();
  return state;
}

const nlohmann::json& SystemItems() {
  // Cached like StartState; null when the start state is not an object.
  static const nlohmann::json items =
      StartState().is_object() ? StartState()["system_panel"]["items"] : nlohmann::json();
  return items;
}

// Tests run in order, so a pixel bright in both red and green counts as Yellow before Faint is
// tried. For example, r = g = 255, b = 0 is Yellow, while r = g = 128, b = 0 is Faint. Pure black
// is never a line.
LineKind ClassifyLinePixel(uint32_t p) {
  const int r = Red(p), g = Green(p), b = Blue(p);
  if (r == 0 && g == 0 && b == 0) return LineKind::None;
  if (b <= 40 && r >= 200 && g >= 200) return LineKind::Yellow;
  if (r <= 40 && g >= 200 && b >= 200) return LineKind::Cyan;
  if (b == 0 && r == g) return LineKind::Faint;
  return LineKind::None;
}

std::vector<Segment> TourSegments(const nlohmann::json& candidate, const nlohmann::json& houses) {
  // Houses are ordered by id compared as decimal strings, so ids 1, 2, 10 order as 1, 10, 2. Genes
  // index into that order.
  std::vector<nlohmann::json> ordered(houses.begin(), houses.end());
  std::sort(ordered.begin(), ordered.end(), [](const nlohmann::json& a, const nlohmann::json& b) {
    return std::to_string(a["id"].get<int>()) < std::to_string(b["id"].get<int>());
  });
  std::vector<Segment> tour;
  const auto& genes = candidate["genes"];
  const size_t n = genes.size();
  for (size_t j = 0; j < n; ++j) {
    const auto& a = ordered.at(genes[j].get<size_t>());
    // The last gene links back to the first, so n genes give n segments closing the loop. A gene
    // outside the houses makes at() throw.
    const auto& b = ordered.at(genes[(j + 1) % n].get<size_t>());
    tour.push_back(
        {a["x"].get<float>(), a["y"].get<float>(), b["x"].get<float>(), b["y"].get<float>()});
  }
  return tour;
}

bool InLineArea(int x, int y, const nlohmann::json& houses) {
  // Outside the 960 x 940 map area, or inside the box from x-15..x+15 and y-17..y+13 around any
  // house, a pixel is not in the line area.
  if (x < 0 || y < 0 || x >= 960 || y >= 940) return false;
  for (const auto& h : houses) {
    // The icon is 24 x 24 with its hot spot at (12, 14); a margin for
    // filtering.
    const float hx = h["x"].get<float>(), hy = h["y"].get<float>();
    if (x >= hx - 15 && x <= hx + 15 && y >= hy - 17 && y <= hy + 13) return false;
  }
  return true;
}

LineCount CountLines(const Shot& shot, const nlohmann::json& houses,
                     const std::vector<Segment>& tour) {
  LineCount count;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const LineKind kind = ClassifyLinePixel(shot.At(x, y));
      if (kind == LineKind::None || !InLineArea(x, y, houses)) continue;
      if (kind == LineKind::Faint) ++count.faint;
      if (kind == LineKind::Yellow) ++count.yellow;
      if (kind == LineKind::Cyan) ++count.cyan;
      // offTour is only counted with a tour: a pixel more than 1.5 px from every segment. Each
      // such pixel costs one distance per segment.
      if (!tour.empty()) {
        double nearest = 1e9;
        for (const Segment& s : tour) nearest = std::min(nearest, DistanceToSegment(x, y, s));
        if (nearest > 1.5) ++count.offTour;
      }
    }
  }
  return count;
}

double TourCoverage(const Shot& shot, const nlohmann::json& houses,
                    const std::vector<Segment>& tour, LineKind kind) {
  int points = 0, covered = 0;
  for (const Segment& s : tour) {
    const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    // About one sample per pixel of length, steps + 1 samples including both ends. A segment 10 px
    // long gives 11 samples. Ends shared by two segments are sampled twice.
    const int steps = std::max(1, static_cast<int>(length));
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const int px = static_cast<int>(std::lround(s.x1 + t * (s.x2 - s.x1)));
      const int py = static_cast<int>(std::lround(s.y1 + t * (s.y2 - s.y1)));
      if (!InLineArea(px, py, houses)) continue;
      ++points;
      bool hit = false;
      // A sample counts as covered when any pixel in its 3 x 3 neighbourhood has the wanted kind.
      // The loops stop at the first hit.
      for (int dy = -1; dy <= 1 && !hit; ++dy)
        for (int dx = -1; dx <= 1 && !hit; ++dx) {
          const int x = px + dx, y = py + dy;
          if (x >= 0 && y >= 0 && x < shot.width && y < shot.height)
            hit = ClassifyLinePixel(shot.At(x, y)) == kind;
        }
      if (hit) ++covered;
    }
  }
  // No samples in the line area gives 0 rather than a division by zero.
  return points ? static_cast<double>(covered) / points : 0.0;
}
