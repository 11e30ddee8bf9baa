// quenpath-lab as a user runs it: bad files and options get a message and
// exit code 2, a run on berlin52 prints its lines in the documented format
// and writes the CSV and the plot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/lab/lab.h"
#include "tools/lab/tsplib.h"

namespace fs = std::filesystem;

namespace {

// Run fills this in: `code` is the exit status, or 128 plus the signal number when a signal killed
// the tool, as a shell reports it. `out` and `err` hold everything the run wrote to stdout and
// stderr.
struct Outcome {
  int code = -1;
  std::string out, err;
};

// Reads the file byte for byte. A file that cannot be opened inserts nothing, so the result is an
// empty string.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Wraps the text in single quotes for /bin/sh. An embedded quote closes the quoted part, adds an
// escaped quote and reopens it, so it's becomes 'it'\''s'. Spaces and other shell characters in
// paths and arguments then reach the tool unchanged.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q.append("'\\''");
    else
      q.push_back(c);
  }
  q.push_back('\'');
  return q;
}

// The words of a line, split at single spaces.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::stringstream in(line);
  // Each single space is a separator, so a doubled space yields an empty word and a line with one
  // fails the word-count checks below.
  for (std::string word; std::getline(in, word, ' ');) words.push_back(word);
  return words;
}

// A number written with exactly `decimals` digits after the point.
bool Decimal(const std::string& text, int decimals, double* value) {
  // The point must exist, must not be the first character, and must be followed by exactly
  // `decimals` characters. Every other character must be a digit, so signs, exponents and a second
  // point are refused. For "3520.00" with 2: point is 4, size is 7, and 7 - 4 - 1 = 2, so it is
  // accepted. ".5" and "-1.00" are not.
  const size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || text.size() - point - 1 != size_t(decimals))
    return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (i != point && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  *value = std::stod(text);
  return true;
}

// Each test gets its own temporary directory, named after the process id and the test name, so
// tests and concurrent runs never share input or output files. TearDown deletes it with everything
// in it.
class LabTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("qp_lab_tool_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The file is written in binary mode, so bytes such as NUL or CR arrive as given. The temporary
  // stream is closed at the end of its statement, so the file is complete before the path is
  // returned.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Builds one shell command from the tool path and each quoted argument. stdout and stderr go to
  // files in the test directory, and stdin comes from /dev/null, so a tool that reads input sees
  // end of file instead of waiting. Each call overwrites both files, so successive runs in one
  // test never mix their output.
  Outcome Run(const std::vector<std::string>& args) {
    std::string command = Quoted(QP_LAB_TOOL);
    for (const std::string& arg : args) command.append(" ").append(Quoted(arg));
    command.append(" >").append(Quoted((dir / "out").string()));
    command.append(" 2>").append(Quoted((dir / "err").string()));
    command.append(" </dev/null");
    Outcome outcome;
    int status = std::system(command.c_str());
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = Slurp(dir / "out");
    outcome.err = Slurp(dir / "err");
    return outcome;
  }

  // The reference instances; the test fails, loudly, when they are missing.
  fs::path Data(const std::string& name) {
    // EXPECT rather than ASSERT: the test goes on, and the tool's own missing-file error then
    // shows up in the run's outcome as well.
    fs::path path = fs::path(QP_LAB_DATA) / name;
    EXPECT_TRUE(fs::exists(path)) << "reference data missing: " << path
                                  << " (data/tsplib in the repository)";
    return path;
  }

  // Per-test scratch directory, set in SetUp. Every file the tests write goes here.
  fs::path dir;
};

const char kHeader[] = "NAME: t\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\n";

TEST_F(LabTool, RefusesBadFilesAndOptionsWithExitCode2) {
  // 201 cities, one more than the limit the error message names.
  std::string many = "DIMENSION: 201\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n";
  for (int i = 1; i <= 201; ++i) many += std::to_string(i) + " " + std::to_string(i) + " 0\n";
  // A valid three-city file used as the instance for every option error. It is also used as an
  // output target to check that inputs are never overwritten.
  const std::string good =
      Write("good.tsp", std::string(kHeader) + "NODE_COORD_SECTION\n1 0 0\n2 3 0\n3 0 4\n")
          .string();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{Write("nosection.tsp", kHeader).string()}, "NODE_COORD_SECTION is missing"},
      {{Write("dim.tsp", std::string(kHeader) + "NODE_COORD_SECTION\n1 0 0\n2 3 0\n").string()},
       "DIMENSION is 3 but NODE_COORD_SECTION holds 2 nodes"},
      {{Write("text.tsp", std::string(kHeader) + "NODE_COORD_SECTION\n1 0 0\n2 x 0\n3 0 4\n")
            .string()},
       "line 6: coordinate 'x' is not a number"},
      {{Write("many.tsp", many).string()}, "more than 200 cities"},
      {{Write("binary.tsp", std::string("\0\xff\x01\x7f\n\n\0", 7)).string()}, "is missing"},
      {{(dir / "absent.tsp").string()}, "absent.tsp: no such file"},
      {{dir.string()}, "not a regular file"},
      {{good, "--opt", Write("bad.tour", "TOUR_SECTION\n1 2 2\n").string()},
       "bad.tour: line 2: node id 2 visited twice"},
      {{good, "--opt", Write("short.tour", "TOUR_SECTION\n1 2 -1\n").string()},
       "the tour visits 2 of the 3 cities"},
      {{good, "--generations", "-1"}, "--generations"},
      {{good, "--generations", "many"}, "--generations"},
      {{good, "--seeds", "0"}, "--seeds"},
      {{good, "--frobnicate"}, "--frobnicate"},
      {{}, "instance"},
      {{good, "--csv", (dir / "no" / "such" / "dir.csv").string()}, "cannot be written"},
      {{good, "--plot", good}, "would overwrite an input file"},
      {{good, "--tour-plot", (dir / "t.svg").string()}, "--tour-plot needs --opt or --baselines"},
      {{good, "--baselines", "--tour-out", (dir / "no" / "t.tour").string()}, "cannot be written"},
      {{good, "--baselines", "--tour-out", good}, "would overwrite an input file"},
      {{good, "--baselines", "--plot", (dir / "same.svg").string(), "--tour-plot",
        (dir / "same.svg").string()},
       "--plot and --tour-plot name the same file"},
      {{good, "--baselines=maybe"}, "--baselines"},
  };
  // Every refused run must exit with 2, name the problem on stderr and print nothing on stdout.
  for (const Case& c : cases) {
    Outcome outcome = Run(c.args);
    EXPECT_EQ(outcome.code, 2) << c.message << "\nstderr: " << outcome.err;
    EXPECT_NE(outcome.err.find(c.message), std::string::npos)
        << "expected \"" << c.message << "\" on stderr, got: " << outcome.err;
    EXPECT_EQ(outcome.out, "") << c.message;
  }
  // The refused runs leave the good input as it was.
  EXPECT_NE(Slurp(good).find("NODE_COORD_SECTION"), std::string::npos);
}

// Four corners of a square: the perimeter, 4 x 880 pixels once scaled into
// the map, is the answer for every seed.
TEST_F(LabTool, FindsTheSquaresOptimumWithRatio1) {
  const fs::path tsp = Write("square.tsp",
                             "NAME: square\nDIMENSION: 4\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                             "NODE_COORD_SECTION\n1 0 0\n2 10 0\n3 10 10\n4 0 10\nEOF\n");
  // The optimal tour listed backwards from another corner: the same tour.
  const fs::path tour = Write("square.opt.tour", "TYPE: TOUR\nTOUR_SECTION\n3 2 1 4 -1\n");
  // The tour file lists the cycle backwards from corner 3, so the tool must measure it as a cycle
  // rather than compare orders.
  Outcome outcome =
      Run({tsp.string(), "--generations", "30", "--seeds", "2", "--opt", tour.string()});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  // Each seed finds the optimum, so every ratio and the mean print as exactly 1.0000.
  EXPECT_EQ(outcome.out,
            "seed 1 best 3520.00 optimal 3520.00 ratio 1.0000\n"
            "seed 2 best 3520.00 optimal 3520.00 ratio 1.0000\n"
            "mean ratio 1.0000\n");
}

TEST_F(LabTool, RunsBerlin52AndPrintsTheDocumentedLines) {
  // Both outputs go into the test directory and are read back after the run.
  const fs::path csv = dir / "run.csv", plot = dir / "run.svg";
  const int generations = 25, seeds = 2;
  Outcome outcome =
      Run({Data("berlin52.tsp").string(), "--generations", std::to_string(generations), "--seeds",
           std::to_string(seeds), "--opt", Data("berlin52.opt.tour").string(), "--csv",
           csv.string(), "--plot", plot.string()});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  // A successful run writes nothing on stderr.
  EXPECT_EQ(outcome.err, "");

  // seed S best B optimal O ratio R, one per seed, then the mean ratio.
  std::vector<std::string> lines;
  std::stringstream text(outcome.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // Exactly one line per seed plus the mean line: 3 lines for 2 seeds.
  ASSERT_EQ(lines.size(), static_cast<size_t>(seeds + 1)) << outcome.out;
  double ratioSum = 0.0, optimal = 0.0;
  for (int k = 0; k < seeds; ++k) {
    const std::vector<std::string> w = Words(lines[k]);
    double best = 0, thisOptimal = 0, ratio = 0;
    // Checks the exact wording and the number formats: lengths with 2 decimals and ratios with 4.
    ASSERT_TRUE(w.size() == 8 && w[0] == "seed" && w[1] == std::to_string(k + 1) &&
                w[2] == "best" && Decimal(w[3], 2, &best) && w[4] == "optimal" &&
                Decimal(w[5], 2, &thisOptimal) && w[6] == "ratio" && Decimal(w[7], 4, &ratio))
        << lines[k];
    // The first seed's optimum is the reference that every later seed's line must match.
    if (k == 0) optimal = thisOptimal;
    EXPECT_EQ(thisOptimal, optimal) << "the optimum is measured once";
    // The tolerance matches the 4 printed decimals of the ratio.
    EXPECT_NEAR(ratio, best / optimal, 1e-4);
    // 25 steps start from random tours: far from the optimum, never below.
    EXPECT_GT(ratio, 1.0);
    ratioSum += ratio;
  }
  // The optimal tour (7544.37 in the file's units) scaled into the map: the
  // longer side of berlin52 (x from 25 to 1740) spans 880 pixels.
  EXPECT_NEAR(optimal, 7544.37 * 880.0 / (1740.0 - 25.0), 0.5);
  // The line after the seeds has the form "mean ratio R".
  const std::vector<std::string> last = Words(lines[seeds]);
  double meanRatio = 0;
  ASSERT_TRUE(last.size() == 3 && last[0] == "mean" && last[1] == "ratio" &&
              Decimal(last[2], 4, &meanRatio))
      << lines[seeds];
  // The mean is taken over the seeds' ratios, so averaging the printed values agrees within the
  // printed precision.
  EXPECT_NEAR(meanRatio, ratioSum / seeds, 1e-4);

  std::vector<std::string> rows;
  std::stringstream table(Slurp(csv));
  for (std::string row; std::getline(table, row);) rows.push_back(row);
  // One header row, then one row per generation 0 through 25 for each seed: 1 + 2 × 26 = 53 rows.
  ASSERT_EQ(rows.size(), static_cast<size_t>(1 + seeds * (generations + 1)));
  EXPECT_EQ(rows[0], "seed,generation,candidates,best,mean,worst,diversity");
  // The first data row is seed 1, generation 0 with 15 in the candidates column. The last row is
  // seed 2, generation 25 with 45.
  EXPECT_TRUE(rows[1].starts_with("1,0,15,")) << rows[1];
  EXPECT_TRUE(rows.back().starts_with("2," + std::to_string(generations) + ",45,")) << rows.back();

  const std::string svg = Slurp(plot);
  // The plot must be a complete SVG document that mentions the instance name, the generation axis
  // and the optimal tour.
  EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 80);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_NE(svg.find("berlin52"), std::string::npos);
  EXPECT_NE(svg.find("generation"), std::string::npos);
  EXPECT_NE(svg.find("optimal tour"), std::string::npos);
}

// The classic methods after the genetic algorithm: one line each, in the
// documented format, their tours written as TSPLIB tours that read back as
// the printed lengths, and both pictures written.
TEST_F(LabTool, BaselinesPrintTheirLinesAndWriteToursThatReadBack) {
  // Three outputs are requested at once: every tour as TSPLIB, the tour picture and the
  // convergence plot.
  const fs::path tours = dir / "all.tour", plot = dir / "tours.svg", convergence = dir / "run.svg";
  const fs::path tsp = Data("kroA100.tsp");
  Outcome outcome =
      Run({tsp.string(), "--generations", "20", "--seeds", "2", "--opt",
           Data("kroA100.opt.tour").string(), "--baselines", "--tour-out", tours.string(),
           "--tour-plot", plot.string(), "--plot", convergence.string()});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  std::vector<std::string> lines;
  std::stringstream text(outcome.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // Two seed lines, the mean line, then one line for each of four methods: 7 lines.
  ASSERT_EQ(lines.size(), 2u + 1u + 4u) << outcome.out;

  std::vector<double> printed;  // the seeds' best, then each method's length
  double optimal = 0;
  for (int k = 0; k < 2; ++k) {
    const std::vector<std::string> w = Words(lines[k]);
    double best = 0;
    // `optimal` is overwritten by each seed's line. Every seed prints the same optimum, so the
    // last value serves.
    ASSERT_TRUE(w.size() == 8 && Decimal(w[3], 2, &best) && Decimal(w[5], 2, &optimal)) << lines[k];
    printed.push_back(best);
  }
  const char* methods[] = {"nearest-neighbour", "2-opt", "or-opt", "optimal"};
  // The starting value is larger than any tour, so the first method always passes the check
  // against the previous length.
  double previous = 1e30;
  for (int m = 0; m < 4; ++m) {
    const std::vector<std::string> w = Words(lines[3 + m]);
    double length = 0, ratio = 0;
    ASSERT_TRUE(w.size() == 6 && w[0] == "method" && w[1] == methods[m] && w[2] == "length" &&
                Decimal(w[3], 2, &length) && w[4] == "ratio" && Decimal(w[5], 4, &ratio))
        << lines[3 + m];
    EXPECT_NEAR(ratio, length / optimal, 1e-4) << lines[3 + m];
    EXPECT_LE(length, previous) << "each method starts from the one before";
    EXPECT_GE(ratio, 1.0) << lines[3 + m];
    previous = length;
    printed.push_back(length);
  }
  // The optimal method's length must be the very same text as the optimum on the first seed line,
  // with a ratio of exactly 1.0000.
  EXPECT_EQ(lines.back(), "method optimal length " + Words(lines[0])[5] + " ratio 1.0000");

  // Read back with the lab's own readers and measured as the lab measures.
  std::string instanceText, error;
  TspInstance instance;
  // Parsing the instance with the lab's own functions means the lengths below are computed exactly
  // as the tool computes them.
  ASSERT_TRUE(ReadTextFile(tsp.string(), &instanceText, &error) &&
              ParseTsp(instanceText, &instance, &error))
      << error;
  std::vector<std::vector<int>> read;
  // The file must hold one tour per printed length, in the same order: 2 seed tours, then 4 method
  // tours.
  ASSERT_TRUE(ParseTours(Slurp(tours), instance, &read, &error)) << error;
  ASSERT_EQ(read.size(), printed.size());
  const std::vector<LabPoint> points = ScaleToMap(instance);
  // Printed lengths are rounded to 2 decimals, so they can be up to 0.005 away from the exact
  // length.
  for (size_t i = 0; i < read.size(); ++i)
    EXPECT_NEAR(MeasureTour(points, read[i]), printed[i], 0.006) << "tour " << i + 1;

  const std::string tourSvg = Slurp(plot);
  EXPECT_TRUE(tourSvg.ends_with("</svg>\n"));
  // Counts occurrences of "<polygon". Each search resumes one character past the last hit so the
  // loop moves forward.
  size_t polygons = 0;
  for (size_t at = tourSvg.find("<polygon"); at != std::string::npos;
       at = tourSvg.find("<polygon", at + 1))
    ++polygons;
  EXPECT_EQ(polygons, 2u) << "the best tour and the optimal tour";
  EXPECT_NE(tourSvg.find("optimal tour"), std::string::npos);
  const std::string plotSvg = Slurp(convergence);
  // Each label, with its trailing space, must appear right after a '>', that is, at the start of
  // an element's text.
  for (const char* label : {"nearest-neighbour ", "2-opt ", "or-opt ", "optimal "})
    EXPECT_NE(plotSvg.find(std::string(">") + label), std::string::npos) << label;
}

// Without the optimum the ratio is to the shortest method.
TEST_F(LabTool, WithoutTheOptimumRatiosAreToTheBestMethod) {
  // No --opt, so no optimum is known and ratios are taken against the shortest method.
  Outcome outcome = Run({Data("berlin52.tsp").string(), "--generations", "3", "--baselines"});
  ASSERT_EQ(outcome.code, 0) << outcome.err;
  std::vector<std::string> methods;
  std::stringstream text(outcome.out);
  double smallest = 1e30;
  for (std::string line; std::getline(text, line);) {
    // Only method lines are checked; seed and mean lines are skipped.
    if (!line.starts_with("method ")) continue;
    const std::vector<std::string> w = Words(line);
    double ratio = 0;
    ASSERT_TRUE(w.size() == 6 && Decimal(w[5], 4, &ratio)) << line;
    methods.push_back(w[1]);
    smallest = std::min(smallest, ratio);
  }
  // Without an optimal tour there is no "optimal" line, only the three methods.
  EXPECT_EQ(methods, (std::vector<std::string>{"nearest-neighbour", "2-opt", "or-opt"}));
  // The shortest method's ratio prints as 1.0000, which parses to exactly 1.0, so an exact
  // comparison holds.
  EXPECT_EQ(smallest, 1.0);
}

}  // namespace
