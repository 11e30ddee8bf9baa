// quenpath-lab: runs the program's solver headlessly on a TSPLIB instance
// for a number of generations and seeds, writes the figures (CSV, SVG plot)
// and compares the shortest candidate with the optimal tour and, with
// --baselines, with the classic methods.
//
//   quenpath-lab berlin52.tsp --generations 2000 --seeds 3
//                --opt berlin52.opt.tour --csv run.csv --plot run.svg
//                --baselines --tour-out tours.tour --tour-plot tours.svg
//
// Exit codes: 0 done, 2 a bad option or file (with a message on stderr),
// 1 the headless program could not be set up.
#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/lab/baselines.h"
#include "tools/lab/lab.h"
#include "tools/lab/report.h"
#include "tools/lab/tour_plot.h"
#include "tools/lab/tsplib.h"
#include "tools/pack_directory.h"
#include "tools/text/fixed.h"

using tools::Fixed;

namespace {

constexpr int kBadInput = 2;

// Writes the message to stderr after the tool's name and returns the bad-input exit code, so every
// check in main can end with `return Refuse(...)`.
int Refuse(const std::string& message) {
  std::cerr << "quenpath-lab: " << message << "\n";
  return kBadInput;
}

// Compares paths by their actual files when both exist, so different spellings or links of one
// file match. An output usually does not exist yet, so otherwise it falls back to comparing
// absolute, lexically normalised paths: "out/../run.csv" equals "run.csv". Filesystem errors only
// go into `ec`.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec))
    return std::filesystem::equivalent(a, b, ec);
  return std::filesystem::absolute(a, ec).lexically_normal() ==
         std::filesystem::absolute(b, ec).lexically_normal();
}

// Equal lengths give 1 even when both are 0 (all cities on one point).
double Ratio(float best, float optimal) {
  // With a positive optimum this is the plain quotient. With a zero optimum, a zero best counts as
  // a match (1) and any positive best is infinitely worse.
  if (optimal > 0.0f) return static_cast<double>(best) / optimal;
  return best <= 0.0f ? 1.0 : INFINITY;
}

// 20000 as "20,000".
std::string Thousands(int value) {
  // A comma goes before digit i when the count of digits from i to the end is a multiple of three.
  // For "20000" (size 5) that happens only at i = 2. The '-' test keeps "-123456" from becoming
  // "-,123,456".
  std::string digits = std::to_string(value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0 && digits[i - 1] != '-') out += ',';
    out += digits[i];
  }
  return out;
}

// Generations worth reporting on their own: 1, 2 and 5 times the powers of
// ten up to the last generation, and the last.
std::vector<int> Checkpoints(int generations) {
  std::vector<int> marks;
  // `long` keeps `power * factor` from overflowing on the last pass. For 2000 generations: 1, 2,
  // 5, 10, 20, 50, 100, 200, 500, 1000, 2000. 5000 is skipped, and 2000 is already last, so
  // nothing is added. For 300 the list ends 100, 200, and then 300 is appended. For 0 generations
  // the loop never runs and the list is just {0}.
  for (long power = 1; power <= generations; power *= 10)
    for (long factor : {1, 2, 5})
      if (power * factor <= generations) marks.push_back(static_cast<int>(power * factor));
  if (marks.empty() || marks.back() != generations) marks.push_back(generations);
  return marks;
}

// Everything a report needs from a run, for scripts (make lab-table).
nlohmann::ordered_json Summary(const std::string& name, size_t cities, int generations,
                               const std::vector<SeedRun>& runs, bool hasOptimal, float optimal,
                               const std::vector<BaselineResult>& baselines) {
  nlohmann::ordered_json j;
  j["instance"] = name;
  j["cities"] = cities;
  j["generations"] = generations;
  // JSON null when no --opt was given, so scripts can tell "unknown" from a length.
  j["optimal"] = hasOptimal ? nlohmann::ordered_json(optimal) : nlohmann::ordered_json();
  j["seeds"] = nlohmann::ordered_json::array();
  for (const SeedRun& run : runs) {
    nlohmann::ordered_json seed;
    seed["seed"] = run.seed;
    seed["best"] = run.best;
    seed["checkpoints"] = nlohmann::ordered_json::array();
    for (int g : Checkpoints(generations)) {
      // A history holds generations 0 .. G in order, so index g is generation g. No checkpoint
      // exceeds `generations`.
      const GenerationStats& stats = run.history[static_cast<size_t>(g)];
      seed["checkpoints"].push_back(
          {{"generation", g}, {"best", stats.best}, {"seconds", stats.seconds}});
    }
    j["seeds"].push_back(seed);
  }
  j["methods"] = nlohmann::ordered_json::array();
  for (const BaselineResult& b : baselines)
    j["methods"].push_back({{"method", b.method}, {"length", b.length}, {"seconds", b.seconds}});
  return j;
}

}  // namespace

// Parses the options and reads the inputs. It checks and opens every output before the long run,
// then runs the seeds and the optional classic methods. It writes the outputs last.
int main(int argc, char** argv) {
  CLI::App app{
      "Runs QuenPath's genetic algorithm headlessly on a TSPLIB instance (EUC_2D, "
      "at most 200 cities) and records its convergence.",
      "quenpath-lab"};
  std::string instancePath, optPath, csvPath, plotPath, tourOutPath, tourPlotPath, jsonPath;
  bool baselines = false;
  int generations = 1000;
  int seeds = 1;
  unsigned firstSeed = 1;
  bool verbose = false;
  app.add_option("instance", instancePath, "TSPLIB instance (.tsp)")->required();
  app.add_option("-g,--generations", generations, "evolution steps per seed")
      ->capture_default_str()
      ->check(CLI::Range(0, 1000000));
  app.add_option("-s,--seeds", seeds, "number of runs, seeded first-seed, first-seed + 1, ...")
      ->capture_default_str()
      ->check(CLI::Range(1, 1000));
  app.add_option("--first-seed", firstSeed, "seed of the first run")->capture_default_str();
  app.add_option("--opt", optPath, "optimal tour (.opt.tour) to compare the result with");
  app.add_option("--csv", csvPath, "write best, mean, worst and diversity per generation");
  app.add_option("--plot", plotPath, "write an SVG plot of the convergence");
  app.add_flag("--baselines", baselines,
               "also solve with nearest neighbour, 2-opt and Or-opt and print one line per method");
  app.add_option(
      "--tour-out", tourOutPath,
      "write the final tours (the best of each seed, each method) as a TSPLIB tour file");
  app.add_option("--tour-plot", tourPlotPath,
                 "write an SVG of the best tour beside the optimal (or best method's) tour");
  app.add_option("--json", jsonPath, "write a summary: checkpoints per seed, methods, times");
  app.add_flag("-v,--verbose", verbose, "report each seed's and method's time on stderr");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A ParseError with exit code 0 is a request such as --help. `app.exit` prints it and returns
    // 0, instead of reporting it as an error.
    if (e.get_exit_code() == 0) return app.exit(e);
    return Refuse(std::string(e.what()) + "\nRun with --help for the options.");
  }

  std::string text, error;
  TspInstance instance;
  // `text` and `error` are reused for the optimal tour below.
  if (!ReadTextFile(instancePath, &text, &error)) return Refuse(error);
  if (!ParseTsp(text, &instance, &error)) return Refuse(instancePath + ": " + error);
  std::vector<int> optimalOrder;
  if (!optPath.empty()) {
    if (!ReadTextFile(optPath, &text, &error)) return Refuse(error);
    // The tour is parsed against the instance just read. A tour file given without a usable
    // instance never gets here.
    if (!ParseTour(text, instance, &optimalOrder, &error)) return Refuse(optPath + ": " + error);
  }

  // The tour plot has two panels. Without an optimal tour or the classic methods there is nothing
  // for the second one.
  if (!tourPlotPath.empty() && optPath.empty() && !baselines)
    return Refuse("--tour-plot needs --opt or --baselines: a tour to set beside the best one");

  // Outputs are opened before the run, so a wrong path fails at once.
  struct Output {
    const char* option;
    const std::string* path;
    std::ofstream stream;
  };
  // The order of these entries is relied on by the references taken at 254–258. Reordering them
  // means updating those indexes.
  Output outputs[] = {{"--csv", &csvPath, {}},
                      {"--plot", &plotPath, {}},
                      {"--tour-out", &tourOutPath, {}},
                      {"--tour-plot", &tourPlotPath, {}},
                      {"--json", &jsonPath, {}}};
  std::vector<std::string> inputs = {instancePath};
  if (!optPath.empty()) inputs.push_back(optPath);
  // All collisions are checked before any file is opened. A refused run therefore truncates
  // nothing, not even an output that clashes with a later one. Each output is compared with the
  // inputs and with every earlier output.
  for (size_t i = 0; i < std::size(outputs); ++i) {
    const std::string& path = *outputs[i].path;
    if (path.empty()) continue;
    for (const std::string& input : inputs)
      if (SameFile(path, input)) return Refuse(path + ": would overwrite an input file");
    for (size_t k = 0; k < i; ++k)
      if (!outputs[k].path->empty() && SameFile(path, *outputs[k].path))
        return Refuse(std::string(outputs[k].option) + " and " + outputs[i].option +
                      " name the same file");
  }
  for (Output& output : outputs) {
    if (output.path->empty()) continue;
    // `trunc` empties an existing file now. `binary` keeps line endings as written on every
    // platform.
    output.stream.open(*output.path, std::ios::binary | std::ios::trunc);
    if (!output.stream) return Refuse(*output.path + ": cannot be written");
  }
  std::ofstream& csv = outputs[0].stream;
  std::ofstream& plot = outputs[1].stream;
  std::ofstream& tourOut = outputs[2].stream;
  std::ofstream& tourPlot = outputs[3].stream;
  std::ofstream& json = outputs[4].stream;

  // Setup failure exits with 1, not the bad-input code.
  if (!StartLab(ToolPackDirectory(), &error)) {
    std::cerr << "quenpath-lab: " << error << "\n";
    return 1;
  }
  // Every length from here on is measured on the scaled points, in map pixels, not in the
  // instance's own units.
  const std::vector<LabPoint> points = ScaleToMap(instance);
  const bool hasOptimal = !optimalOrder.empty();
  // The optimal tour is measured the same way as the candidates, so the ratios compare like with
  // like.
  const float optimal = hasOptimal ? MeasureTour(points, optimalOrder) : 0.0f;

  std::vector<SeedRun> runs;
  double ratioSum = 0.0;
  for (int k = 0; k < seeds; ++k) {
    // Seeds are consecutive from --first-seed; the unsigned addition wraps past the largest value.
    SeedRun run = RunSeed(points, firstSeed + static_cast<unsigned>(k), generations);
    std::cout << "seed " << run.seed << " best " << Fixed(run.best, 2);
    if (hasOptimal) {
      double ratio = Ratio(run.best, optimal);
      ratioSum += ratio;
      std::cout << " optimal " << Fixed(optimal, 2) << " ratio " << Fixed(ratio, 4);
    }
    std::cout << "\n";
    if (verbose) {
      const GenerationStats& last = run.history.back();
      std::cerr << "seed " << run.seed << ": " << generations << " generations, "
                << Fixed(run.secondsPerGeneration * 1000.0, 4) << " ms per generation (Evolve "
                << Fixed(run.secondsEvolving * 1000.0, 4) << " ms), " << last.candidates
                << " candidates, diversity " << Fixed(last.diversity, 4) << "\n";
    }
    runs.push_back(std::move(run));
  }
  // The option range makes `seeds` at least 1, so this never divides by zero.
  if (hasOptimal) std::cout << "mean ratio " << Fixed(ratioSum / seeds, 4) << "\n";
  StopLab();

  // The classic methods, each measured as the candidates are; the ratio is
  // to the optimum when known, else to the shortest of the methods.
  std::vector<BaselineResult> methods;
  if (baselines) methods = RunBaselines(points, optimalOrder);
  // `reference` stays 0 when there is neither an optimum nor any method. The first method then
  // replaces 0, and each shorter one replaces it again. With a reference of 0, Ratio gives 1 or
  // infinity.
  float reference = optimal;
  if (!hasOptimal)
    for (const BaselineResult& m : methods)
      if (reference <= 0.0f || m.length < reference) reference = m.length;
  for (const BaselineResult& m : methods) {
    std::cout << "method " << m.method << " length " << Fixed(m.length, 2) << " ratio "
              << Fixed(Ratio(m.length, reference), 4) << "\n";
    // The time of the entry named "optimal" is not printed; only real methods are timed.
    if (verbose && m.method != "optimal")
      std::cerr << "method " << m.method << ": " << Fixed(m.seconds * 1000.0, 3) << " ms\n";
  }
  // The genetic algorithm's shortest tour over all seeds (the first seed's
  // on a tie).
  const SeedRun* bestRun = &runs.front();
  // `runs` is never empty, since there is at least one seed. The strict `<` keeps the earlier seed
  // on a tie.
  for (const SeedRun& run : runs)
    if (run.best < bestRun->best) bestRun = &run;
  // Without a NAME in the instance, the file's stem is used: "berlin52.tsp" gives "berlin52".
  const std::string name =
      instance.name.empty() ? std::filesystem::path(instancePath).stem().string() : instance.name;

  // Only outputs given on the command line were opened, so `is_open` tells which to write.
  if (tourOut.is_open()) {
    std::vector<std::vector<int>> tours;
    std::string comment = "quenpath-lab, lengths in map pixels:";
    for (const SeedRun& run : runs) {
      tours.push_back(run.bestTour);
      comment += " ga-seed-" + std::to_string(run.seed) + " " + Fixed(run.best, 2) + ",";
    }
    for (const BaselineResult& m : methods) {
      tours.push_back(m.tour);
      comment += " " + m.method + " " + Fixed(m.length, 2) + ",";
    }
    // Drops the trailing comma. At least one seed always appended one.
    comment.pop_back();
    tourOut << FormatTours(instance, name + ".tours", comment, tours);
    tourOut.close();
    // Closing flushes the buffer, so a full disk or similar failure shows only after `close`.
    if (!tourOut) return Refuse(tourOutPath + ": writing failed");
  }
  if (tourPlot.is_open()) {
    const BaselineResult* other = nullptr;
    for (const BaselineResult& m : methods)
      if (!other || m.length < other->length || m.method == "optimal") other = &m;
    std::vector<TourPanel> panels(2);
    panels[0].title = "genetic algorithm, " + Thousands(generations) + " generations";
    panels[0].subtitle = "best of " + std::to_string(seeds) + (seeds == 1 ? " seed" : " seeds") +
                         " (seed " + std::to_string(bestRun->seed) +
                         "): " + Fixed(bestRun->best, 1);
    panels[0].tour = bestRun->bestTour;
    // `other` is null only when no methods ran. The check at 223 then guarantees --opt was given,
    // so `optimalOrder` is filled.
    if (other) {
      panels[1].title =
          other->method == "optimal" ? "optimal tour" : "best classic method: " + other->method;
      panels[1].subtitle = Fixed(other->length, 1);
      panels[1].tour = other->tour;
    } else {
      panels[1].title = "optimal tour";
      panels[1].subtitle = Fixed(optimal, 1);
      panels[1].tour = optimalOrder;
    }
    // The same green as the optimum in the convergence plot.
    panels[1].colour = "#2e7d32";
    if (hasOptimal) {
      panels[0].subtitle += ", ratio " + Fixed(Ratio(bestRun->best, optimal), 3);
    }
    WriteTourPlot(tourPlot, points, name + ": " + std::to_string(points.size()) + " cities",
                  panels);
    tourPlot.close();
    if (!tourPlot) return Refuse(tourPlotPath + ": writing failed");
  }
  if (json.is_open()) {
    // Two-space indentation; the ordered_json keeps the keys in insertion order.
    json << Summary(name, instance.cities.size(), generations, runs, hasOptimal, optimal, methods)
                .dump(2)
         << "\n";
    json.close();
    if (!json) return Refuse(jsonPath + ": writing failed");
  }

  if (csv.is_open()) {
    WriteCsv(csv, runs);
    csv.close();
    if (!csv) return Refuse(csvPath + ": writing failed");
  }
  if (plot.is_open()) {
    PlotInfo info;
    info.title = name + ": convergence of the genetic algorithm";
    info.subtitle = std::to_string(instance.cities.size()) + " cities, " +
                    std::to_string(generations) + " generations, " + std::to_string(seeds) +
                    (seeds == 1 ? " seed" : " seeds");
    if (hasOptimal) {
      info.hasOptimal = true;
      info.optimal = optimal;
      info.subtitle += "; mean ratio to the optimal tour after the last generation " +
                       Fixed(ratioSum / seeds, 3);
    }
    // The optimum goes in separately through `hasOptimal`, so it is not drawn twice.
    for (const BaselineResult& m : methods)
      if (m.method != "optimal") info.references.push_back({m.method, m.length});
    WritePlot(plot, runs, info);
    plot.close();
    if (!plot) return Refuse(plotPath + ": writing failed");
  }
  // A failed write to stdout, such as a closed pipe, turns a finished run into exit code 1.
  return std::cout.good() ? 0 : 1;
}
