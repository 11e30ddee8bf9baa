// Numbers as the tools write them into CSV, SVG and their reports.
#pragma once

#include <string>

namespace tools {

// The value with exactly `decimals` digits after the point (none for 0 or
// less), rounded as printf's "%.*f" rounds, whatever the locale: a point,
// never a comma. "nan", "inf" and "-inf" for what is not finite.
std::string Fixed(double value, int decimals);

}  // namespace tools
