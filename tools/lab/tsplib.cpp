// TSPLIB readers. The text is split into lines and whitespace-separated
// words by hand (tools/text/words.h) and numbers are read with
// std::from_chars, so nothing depends on the locale, no byte can make the
// reader throw, and every message names the line it is about.
#include "tools/lab/tsplib.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "tools/text/words.h"

namespace {

using tools::LineReader;
using tools::Trim;
using tools::Words;

// ASCII letters only, so the result does not depend on the locale; every other byte is kept.
std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// A word as it may be shown in a message: printable ASCII only, shortened.
std::string Shown(std::string_view s) {
  // A 50-byte word shows as its first 40 bytes, then "...", all inside the quotes.
  constexpr size_t kMax = 40;
  std::string out = "'";
  for (size_t i = 0; i < s.size() && i < kMax; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  if (s.size() > kMax) out += "...";
  return out + "'";
}

bool ParseLong(std::string_view s, long* value) {
  // from_chars refuses a leading '+', so one is dropped here; the whole word must be consumed, so
  // "12x" fails, and an overflowing value fails through its error code.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, *value);
  return !s.empty() && ec == std::errc() && ptr == end;
}

// A finite decimal number (from_chars also reads "inf" and "nan", which are
// refused here by the caller's range check).
bool ParseDouble(std::string_view s, double* value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // A bare "+" or a second sign such as "++1" is refused.
  if (s.empty() || s.front() == '+') return false;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, *value, std::chars_format::general);
  return ec == std::errc() && ptr == end;
}

// The lines of a file; a UTF-8 byte-order mark before them is harmless and
// skipped.
LineReader Lines(std::string_view text) {
  // Only a mark at the very start of the text is dropped.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return LineReader(text);
}

// A data line starts with something a number starts with.
bool IsDataLine(std::string_view line) {
  // The caller passes trimmed, non-empty lines, so front() is always valid here.
  char c = line.front();
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

// "KEY : VALUE", "KEY: VALUE" or "KEY VALUE"; the key upper-cased.
void SplitKeyword(std::string_view line, std::string* key, std::string_view* value) {
  size_t colon = line.find(':');
  size_t space = 0;
  while (space < line.size() && !tools::IsBlank(line[space])) ++space;
  // The key ends at the first colon or blank, whichever comes first: "DIMENSION : 5" cuts at the
  // blank (9), leaving ": 5", whose colon is then dropped; a lone "NODE_COORD_SECTION" cuts at its
  // end with an empty value.
  size_t cut = std::min(colon, space);
  *key = Upper(Trim(line.substr(0, cut)));
  std::string_view rest = cut < line.size() ? Trim(line.substr(cut)) : std::string_view();
  if (!rest.empty() && rest.front() == ':') rest = Trim(rest.substr(1));
  *value = rest;
}

std::string At(int line) {
  return "line " + std::to_string(line) + ": ";
}

// The message is dropped when `error` is null; always returns false so callers can return its
// result.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

}  // namespace

bool ParseTsp(std::string_view text, TspInstance* instance, std::string* error) {
  *instance = TspInstance();
  // kHeader outside any section, kNodes inside NODE_COORD_SECTION, kSkip inside another section
  // whose numbers are ignored.
  enum class State { kHeader, kNodes, kSkip } state = State::kHeader;
  // -1 marks DIMENSION as not yet seen.
  long dimension = -1;
  int dimensionLine = 0;
  bool sawSection = false, sawWeightType = false, sawType = false;
  std::map<long, int> idLines;  // node id -> the line it was defined on
  TspInstance result;

  LineReader reader = Lines(text);
  std::string_view raw;
  while (reader.Next(&raw)) {
    const int ln = reader.Number();
    std::string_view line = Trim(raw);
    if (line.empty()) continue;

    if (IsDataLine(line)) {
      // Numbers of a skipped section, such as display data, are ignored.
      if (state == State::kSkip) continue;
      if (state == State::kHeader)
        return Fail(error, At(ln) + "numbers outside NODE_COORD_SECTION");
      std::vector<std::string_view> words = Words(line);
      if (words.size() != 3)
        return Fail(error, At(ln) + "expected a node as 'id x y', found " +
                               std::to_string(words.size()) + " fields");
      long id = 0;
      if (!ParseLong(words[0], &id) || id < 1)
        return Fail(error, At(ln) + "node id " + Shown(words[0]) + " is not a positive integer");
      double xy[2];
      for (int k = 0; k < 2; ++k) {
        if (!ParseDouble(words[1 + k], &xy[k]))
          return Fail(error, At(ln) + "coordinate " + Shown(words[1 + k]) + " is not a number");
        // The range check also refuses the "inf" and "nan" that from_chars accepts.
        if (!std::isfinite(xy[k]) || std::fabs(xy[k]) > TSP_MAX_COORDINATE)
          return Fail(error, At(ln) + "coordinate " + Shown(words[1 + k]) +
                                 " is not a finite number within +-1e12");
      }
      // On a repeated id emplace keeps the first entry, so the message can name where it was
      // defined.
      auto [it, added] = idLines.emplace(id, ln);
      if (!added)
        return Fail(error, At(ln) + "node id " + std::to_string(id) + " already defined on line " +
                               std::to_string(it->second));
      // Checked before adding, so the cap holds even when DIMENSION is missing or comes after the
      // section.
      if (static_cast<int>(result.cities.size()) >= TSP_MAX_CITIES)
        return Fail(error, At(ln) + "more than " + std::to_string(TSP_MAX_CITIES) +
                               " cities (the map holds at most " + std::to_string(TSP_MAX_CITIES) +
                               ")");
      result.cities.push_back({id, xy[0], xy[1]});
      continue;
    }

    // A keyword line ends any section.
    std::string key;
    std::string_view value;
    SplitKeyword(line, &key, &value);
    // Any keyword line ends the current section, even one this reader ignores.
    state = State::kHeader;
    // Everything after EOF is ignored.
    if (key == "EOF") break;
    if (key == "NAME") {
      // The name is cut to 100 bytes.
      result.name = std::string(value.substr(0, 100));
    } else if (key == "TYPE") {
      if (sawType) return Fail(error, At(ln) + "TYPE given twice");
      sawType = true;
      if (Upper(value) != "TSP")
        return Fail(error, At(ln) + "TYPE is " + Shown(value) +
                               ", only symmetric TSP instances can be read");
    } else if (key == "DIMENSION") {
      if (dimension >= 0) return Fail(error, At(ln) + "DIMENSION given twice");
      // ParseLong accepts negative numbers; refusing them here also keeps -1 meaning "not seen".
      if (!ParseLong(value, &dimension) || dimension < 0)
        return Fail(error, At(ln) + "DIMENSION " + Shown(value) + " is not a whole number");
      if (dimension < 2)
        return Fail(error, At(ln) + "DIMENSION " + std::to_string(dimension) +
                               ": a tour needs at least 2 cities");
      if (dimension > TSP_MAX_CITIES)
        return Fail(error, At(ln) + "DIMENSION " + std::to_string(dimension) + ": more than " +
                               std::to_string(TSP_MAX_CITIES) + " cities (the map holds at most " +
                               std::to_string(TSP_MAX_CITIES) + ")");
      // Kept so the final count mismatch can point at the DIMENSION line.
      dimensionLine = ln;
    } else if (key == "EDGE_WEIGHT_TYPE") {
      if (sawWeightType) return Fail(error, At(ln) + "EDGE_WEIGHT_TYPE given twice");
      sawWeightType = true;
      if (Upper(value) != "EUC_2D")
        return Fail(error,
                    At(ln) + "EDGE_WEIGHT_TYPE is " + Shown(value) + ", only EUC_2D is supported");
    } else if (key == "NODE_COORD_TYPE") {
      // Unlike TYPE, this keyword may appear more than once.
      if (Upper(value) != "TWOD_COORDS")
        return Fail(error, At(ln) + "NODE_COORD_TYPE is " + Shown(value) +
                               ", only TWOD_COORDS is supported");
    } else if (key == "NODE_COORD_SECTION") {
      if (sawSection) return Fail(error, At(ln) + "NODE_COORD_SECTION given twice");
      sawSection = true;
      state = State::kNodes;
    } else if (key == "EDGE_WEIGHT_SECTION") {
      return Fail(error, At(ln) + "explicit edge weights are not supported, only EUC_2D");
    } else if (key.size() > 8 && key.ends_with("_SECTION")) {
      state = State::kSkip;  // display data and the like: not needed here
    }
    // Other keywords (COMMENT, DISPLAY_DATA_TYPE, ...) carry nothing we use.
  }
  if (reader.TooManyLines()) return Fail(error, "too many lines to number");

  // TYPE is optional, but the weight type, DIMENSION and the section are required, and the number
  // of nodes read must equal DIMENSION.
  if (!sawWeightType) return Fail(error, "EDGE_WEIGHT_TYPE is missing (EUC_2D expected)");
  if (dimension < 0) return Fail(error, "DIMENSION is missing");
  if (!sawSection) return Fail(error, "NODE_COORD_SECTION is missing");
  if (static_cast<long>(result.cities.size()) != dimension)
    return Fail(error, At(dimensionLine) + "DIMENSION is " + std::to_string(dimension) +
                           " but NODE_COORD_SECTION holds " + std::to_string(result.cities.size()) +
                           " nodes");
  *instance = std::move(result);
  return true;
}

namespace {

// The tours of TOUR_SECTION: the first only, or (all) every tour up to the
// -1 that follows another -1, EOF or the end of the text. Each must visit
// every city of the instance exactly once.
bool ReadTours(std::string_view text, const TspInstance& instance, bool all,
               std::vector<std::vector<int>>* tours, std::string* error) {
  tours->clear();
  const int n = static_cast<int>(instance.cities.size());
  std::map<long, int> indexOfId;
  // Maps each node id to its index in instance.cities, the form the tours are stored in.
  for (int i = 0; i < n; ++i) indexOfId[instance.cities[i].id] = i;
  // For the tour being read, the line each city was visited on, 0 while not yet visited; reset
  // after every tour.
  std::vector<int> visitedOnLine(n, 0);
  std::vector<std::vector<int>> result;
  std::vector<int> current;
  bool inSection = false, sawSection = false, sawDimension = false, done = false;

  // The tour read so far is complete; false (with the message) when not.
  auto finish = [&]() {
    // Unknown and repeated ids are refused as they come, so n entries means every city exactly
    // once.
    if (static_cast<int>(current.size()) != n) {
      // The first tour is "the tour", later ones are numbered: "tour 2", "tour 3".
      const std::string which =
          result.empty() ? "the tour" : "tour " + std::to_string(result.size() + 1);
      return Fail(error, which + " visits " + std::to_string(current.size()) + " of the " +
                             std::to_string(n) + " cities");
    }
    result.push_back(std::move(current));
    current.clear();
    std::fill(visitedOnLine.begin(), visitedOnLine.end(), 0);
    return true;
  };

  LineReader reader = Lines(text);
  std::string_view raw;
  while (!done && reader.Next(&raw)) {
    const int ln = reader.Number();
    std::string_view line = Trim(raw);
    if (line.empty()) continue;
    if (inSection) {
      // A line may hold several ids, and a tour may span lines.
      for (std::string_view word : Words(line)) {
        if (Upper(word) == "EOF") {
          done = true;
          break;
        }
        long id = 0;
        if (!ParseLong(word, &id))
          return Fail(error, At(ln) + "tour entry " + Shown(word) + " is not a node id");
        if (id == -1) {
          // A -1 right after another ends the section.
          if (current.empty() && !result.empty()) {
            done = true;
            break;
          }
          if (!finish()) return false;
          // ParseTour reads only the first tour, so the rest of the text is never looked at.
          if (!all) {
            done = true;
            break;
          }
          continue;
        }
        auto it = indexOfId.find(id);
        if (it == indexOfId.end())
          return Fail(error,
                      At(ln) + "node id " + std::to_string(id) + " is not a city of the instance");
        if (visitedOnLine[it->second] != 0)
          return Fail(error, At(ln) + "node id " + std::to_string(id) +
                                 " visited twice (first on line " +
                                 std::to_string(visitedOnLine[it->second]) + ")");
        visitedOnLine[it->second] = ln;
        current.push_back(it->second);
      }
      continue;
    }
    // Numbers before TOUR_SECTION are refused.
    if (IsDataLine(line)) return Fail(error, At(ln) + "numbers outside TOUR_SECTION");
    std::string key;
    std::string_view value;
    SplitKeyword(line, &key, &value);
    if (key == "EOF") break;
    // TYPE and DIMENSION are optional here, but when given they must be TOUR and equal the
    // instance's city count.
    if (key == "TYPE") {
      if (Upper(value) != "TOUR")
        return Fail(error, At(ln) + "TYPE is " + Shown(value) + ", a tour file has TYPE TOUR");
    } else if (key == "DIMENSION") {
      if (sawDimension) return Fail(error, At(ln) + "DIMENSION given twice");
      sawDimension = true;
      long dimension = 0;
      if (!ParseLong(value, &dimension))
        return Fail(error, At(ln) + "DIMENSION " + Shown(value) + " is not a whole number");
      if (dimension != n)
        return Fail(error, At(ln) + "DIMENSION is " + std::to_string(dimension) +
                               " but the instance has " + std::to_string(n) + " cities");
    } else if (key == "TOUR_SECTION") {
      // The section is never left: every later line is read as tour entries until EOF or a second
      // -1.
      inSection = sawSection = true;
    }
  }
  if (reader.TooManyLines()) return Fail(error, "too many lines to number");

  if (!sawSection) return Fail(error, "TOUR_SECTION is missing");
  // A last tour without its -1.
  if (!current.empty() || result.empty()) {
    if (!finish()) return false;
  }
  *tours = std::move(result);
  return true;
}

}  // namespace

bool ParseTour(std::string_view text, const TspInstance& instance, std::vector<int>* order,
               std::string* error) {
  order->clear();
  std::vector<std::vector<int>> tours;
  // On success ReadTours always holds at least one tour, so front() is valid.
  if (!ReadTours(text, instance, false, &tours, error)) return false;
  *order = std::move(tours.front());
  return true;
}

bool ParseTours(std::string_view text, const TspInstance& instance,
                std::vector<std::vector<int>>* tours, std::string* error) {
  return ReadTours(text, instance, true, tours, error);
}

std::string FormatTours(const TspInstance& instance, const std::string& name,
                        const std::string& comment, const std::vector<std::vector<int>>& tours) {
  // Keyword values stay on their line.
  auto oneLine = [](std::string text) {
    for (char& c : text)
      if (c == '\n' || c == '\r') c = ' ';
    return text;
  };
  std::string out = "NAME : " + oneLine(name) + "\nTYPE : TOUR\n";
  if (!comment.empty()) out += "COMMENT : " + oneLine(comment) + "\n";
  out += "DIMENSION : " + std::to_string(instance.cities.size()) + "\nTOUR_SECTION\n";
  // Each tour ends with -1 and a second -1 closes the section, so two tours of three cities come
  // out as "a b c -1 d e f -1 -1", which ParseTours reads back whole.
  for (const std::vector<int>& tour : tours) {
    for (int city : tour)
      out += std::to_string(instance.cities[static_cast<size_t>(city)].id) + "\n";
    out += "-1\n";
  }
  out += "-1\nEOF\n";
  return out;
}

bool ReadTextFile(const std::string& path, std::string* text, std::string* error) {
  // Instances are a few kilobytes; refusing anything huge keeps a wrong
  // path (a disk image, /dev/zero) from hanging the tool.
  constexpr std::uintmax_t kMaxBytes = 16u << 20;
  std::error_code ec;
  // The error_code overloads report failures through `ec` instead of throwing; exists only chooses
  // which message to give.
  if (!std::filesystem::is_regular_file(path, ec))
    return Fail(
        error,
        path + ": " + (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file"));
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return Fail(error, path + ": cannot read its size");
  if (size > kMaxBytes) return Fail(error, path + ": too large for an instance file");
  // Binary mode, so no line-ending translation changes the byte count read against the size.
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, path + ": cannot be opened");
  text->assign(static_cast<size_t>(size), '\0');
  in.read(text->data(), static_cast<std::streamsize>(size));
  // A short read, such as a file that shrank after its size was taken, is refused.
  if (in.gcount() != static_cast<std::streamsize>(size))
    return Fail(error, path + ": cannot be read");
  return true;
}
