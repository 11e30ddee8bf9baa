// The Windows platform, run under Wine: command lines that give a started
// program exactly its arguments, programs started without a shell, and the
// executable's folder.
#include "engine/sdl/platform_windows.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdl/platform.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The arguments a program reads back from the command line, as the C
// runtime's startup and CommandLineToArgvW split it (program name dropped).
std::vector<std::string> ReadBack(const std::wstring& arguments) {
  // CommandLineToArgvW needs a program name in front, so "program.exe " is prepended and the loop
  // starts at 1 to drop it again. The returned array is one allocation that LocalFree releases.
  // When the call fails, argc stays 0 and the result is empty.
  int argc = 0;
  const std::wstring line = L"program.exe " + arguments;
  wchar_t** argv = CommandLineToArgvW(line.c_str(), &argc);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8FromWide(argv[i], wcslen(argv[i])));
  LocalFree(argv);
  return args;
}

// Each case is a whole argument list: the line built from it must split back into the same list.
// The cases stress the quoting rules: empty arguments, embedded quotes, backslashes before a
// closing quote, and backslash runs in front of a quote.
TEST(WindowsPlatform, EveryArgumentComesBackAsGiven) {
  const std::vector<std::vector<std::string>> cases = {
      {"plain"},
      {"two words", "three more words"},
      {""},
      {"", "after an empty one"},
      {"a \"quoted\" word"},
      {"\""},
      {"ends in a backslash\\"},
      {"C:\\Program Files\\QuenPath\\"},
      {"\\\\server\\share\\folder with space\\"},
      {"backslashes \\\\\" before a quote"},
      {"tab\there", "new\nline"},
      {"Übung", "日本語 テキスト"},
      {"https://www.pelmora.org/?a=1&b=\"2\""},
      {"%PATH%", "^&|<>"},  // a command interpreter's specials, plain text here
  };
  for (const auto& args : cases) {
    const std::wstring built = WindowsCommandLine(args);
    // The streamed text shows the built line in UTF-8, so a failing case shows its exact quoting.
    EXPECT_EQ(ReadBack(built), args) << Utf8FromWide(built.data(), built.size());
  }
}

// An argument with no space, tab or quote passes unchanged, even with trailing backslashes, since
// no closing quote follows them. The empty argument becomes a pair of quotes, because bare nothing
// would drop it from the line.
TEST(WindowsPlatform, AnArgumentWithoutSpecialsIsLeftAlone) {
  EXPECT_EQ(QuoteWindowsArgument(L"Explorer"), L"Explorer");
  EXPECT_EQ(QuoteWindowsArgument(L"https://www.pelmora.org/"), L"https://www.pelmora.org/");
  EXPECT_EQ(QuoteWindowsArgument(L"C:\\a\\b\\"), L"C:\\a\\b\\");
  EXPECT_EQ(QuoteWindowsArgument(L""), L"\"\"");
}

class TempDir {
 public:
  TempDir() {
    // The name joins the process id and the test's name, so parallel runs and different tests get
    // separate folders. remove_all first clears what an earlier run with the same name left
    // behind.
    path_ = std::filesystem::temp_directory_path() /
            ("qp_platform_" + std::to_string(GetCurrentProcessId()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> Lines(const std::string& path) {
  // Binary mode means no CRLF translation, so a '\r' written by the recorder stays at the end of
  // its line and the comparison sees it.
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

TEST(WindowsPlatform, AStartedProgramGetsItsArgumentsWithoutAShell) {
  TempDir dir;
  const std::string out = dir.File("argv.txt");
  // The recorder finds where to write through this variable, so it is set before the start and
  // removed right after, leaving no trace for later tests.
  SetEnvironmentVariableA("ARGV_RECORDER_OUT", out.c_str());
  // A command interpreter would expand, split or redirect these.
  const std::vector<std::string> args = {ARGV_RECORDER, "one",       "two words", "a \"quote\"",
                                         "%PATH%",      "x & del y", "trailing\\"};
  std::string why;
  ASSERT_TRUE(platform::StartProgram(args, 5, &why)) << why;
  SetEnvironmentVariableA("ARGV_RECORDER_OUT", nullptr);
  // The file appears only once the started program has run. The test polls every 20 ms for at most
  // 30 s.
  const auto until = steady_clock::now() + std::chrono::seconds(30);
  while (!std::filesystem::exists(out) && steady_clock::now() < until)
    std::this_thread::sleep_for(milliseconds(20));
  ASSERT_TRUE(std::filesystem::exists(out)) << "the program did not run";
  // args[0] is the program itself; the record holds only the arguments after it, one per line.
  EXPECT_EQ(Lines(out), std::vector<std::string>(args.begin() + 1, args.end()));
}

TEST(WindowsPlatform, TheExecutablesFolderHoldsThisProgram) {
  // The folder must end in a backslash, be a prefix of this executable's own path, and have no
  // further backslash after it. That means the file lies directly in it and not in a subfolder.
  const std::string dir = platform::ExecutableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '\\');
  wchar_t self[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::string path = Utf8FromWide(self, wcslen(self));
  EXPECT_EQ(path.substr(0, dir.size()), dir);
  EXPECT_EQ(path.find('\\', dir.size()), std::string::npos) << "not the folder itself: " << dir;
}

}  // namespace
