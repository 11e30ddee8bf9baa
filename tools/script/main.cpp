// quenpath-script: runs the program headless from a script, reproducibly and
// as fast as the machine allows. Exit codes: 0 done, 1 the run failed,
// 2 the command line or the script is wrong.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/script/runner.h"
#include "tools/script/script.h"

namespace {

constexpr int EXIT_RUN_FAILED = 1;
constexpr int EXIT_BAD_INPUT = 2;

// Reads the whole script into text, from standard input when the path is "-". An empty script
// yields empty text and true. False means the file could not be opened or the stream went bad
// while reading.
bool ReadAll(const std::string& path, std::string* text) {
  if (path == "-") {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    *text = buffer.str();
    return !std::cin.bad();
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Runs QuenPath headless from a script: seed, delta, move, down, up, click, keydown, "
      "keyup, frames, shot, dump, scale, record, stop (one command per line, # starts a comment)."};
  std::string scriptPath;
  app.add_option("SCRIPT", scriptPath, "script file, - for standard input")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help text or the parse error and returns CLI11's code. Help returns 0,
    // which is passed through; every other parse failure becomes exit code 2, whatever code CLI11
    // chose.
    const int code = app.exit(e);
    return code == 0 ? 0 : EXIT_BAD_INPUT;
  }

  std::string text;
  if (!ReadAll(scriptPath, &text)) {
    std::fprintf(stderr, "quenpath-script: cannot read %s\n", scriptPath.c_str());
    return EXIT_BAD_INPUT;
  }
  // Parsing finishes before anything runs, so a bad line anywhere stops the script before the
  // program starts. errorLine names the line to fix.
  const script::ParseResult parsed = script::ParseScript(text);
  if (!parsed.Ok()) {
    std::fprintf(stderr, "quenpath-script: %s: line %d: %s\n", scriptPath.c_str(), parsed.errorLine,
                 parsed.error.c_str());
    return EXIT_BAD_INPUT;
  }

  const ScriptOutcome outcome = RunScript(parsed.commands);
  // The notice is printed even when the run succeeded, because it reports something the user
  // should know without failing the run.
  if (!outcome.notice.empty())
    std::fprintf(stderr, "quenpath-script: %s: %s\n", scriptPath.c_str(), outcome.notice.c_str());
  if (outcome.exitCode != 0) {
    std::fprintf(stderr, "quenpath-script: %s: %s\n", scriptPath.c_str(), outcome.error.c_str());
    // Only two nonzero codes come out: 2 when a script argument proved wrong in use, 1 for any
    // other failure the runner reports.
    return outcome.exitCode == EXIT_BAD_INPUT ? EXIT_BAD_INPUT : EXIT_RUN_FAILED;
  }
  return 0;
}
