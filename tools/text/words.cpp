/*
 * Splits text into lines and blank-separated words without copying. Each result is a view into the
 * caller's text, so that text must outlive it. LineReader keeps a read position and a line count
 * between calls to Next.
 */
#include "tools/text/words.h"

#include <limits>

namespace tools {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

bool LineReader::Next(std::string_view* line) {
  if (position_ >= text_.size()) return false;
  if (number_ == std::numeric_limits<int>::max()) {
    tooMany_ = true;
    return false;
  }
  size_t end = text_.find('\n', position_);
  if (end == std::string_view::npos) end = text_.size();
  *line = text_.substr(position_, end - position_);
  // Skipping the line feed puts the position at the end after a final "\n", so the next call
  // returns false. "a\n" gives one line and "a\n\nb" gives three.
  position_ = end + 1;
  ++number_;
  return true;
}

}  // namespace tools
