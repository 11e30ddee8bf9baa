#include "tools/text/fixed.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace tools {

std::string Fixed(double value, int decimals) {
  // A double's exact decimal expansion ends within 1074 places; more add
  // only zeros.
  decimals = std::clamp(decimals, 0, 1074);
  // The longest text: a sign, 309 digits before the point, the point and
  // the decimals.
  std::string text(static_cast<size_t>(decimals) + 311, '\0');
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                          std::chars_format::fixed, decimals);
  text.resize(error == std::errc() ? static_cast<size_t>(end - text.data()) : 0);
  return text;
}

}  // namespace tools
