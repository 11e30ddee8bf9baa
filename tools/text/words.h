// Lines and words of the hand-written files the tools read (runner scripts,
// TSPLIB instances and tours): split byte by byte, whatever the locale,
// never reading past the text and never throwing.
#pragma once

#include <string_view>
#include <vector>

namespace tools {

// Space, tab, carriage return, vertical tab or form feed; a line feed ends
// a line instead.
bool IsBlank(char c);

// The text without its leading and trailing blanks.
std::string_view Trim(std::string_view text);

// The runs of non-blank bytes of a line, in order.
std::vector<std::string_view> Words(std::string_view line);

// The lines of a text, numbered from 1, without their line feeds. A text
// that ends in a line feed has no empty last line after it.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {}
  // The next line; false at the end of the text, or once Number() has
  // reached the most an int can count (see TooManyLines).
  bool Next(std::string_view* line);
  // The number of the line Next gave last; 0 before the first.
  int Number() const { return number_; }
  // True when a line was left unread because it could not be numbered.
  bool TooManyLines() const { return tooMany_; }

 private:
  std::string_view text_;
  size_t position_ = 0;
  int number_ = 0;
  bool tooMany_ = false;
};

}  // namespace tools
