// The scripted runner's picture of the running program as JSON: clock and
// hold-off, houses, candidates, labels, both panels, the logo, and what the
// run recorded (program time, message boxes, started command lines, Ouit,
// the process's resident memory). Read between frames only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "scenarios/run_record.h"

// "0xAARRGGBB".
std::string ColourText(uint32_t colour);

// This process's resident memory in kB (VmRSS of /proc/self/status); -1
// where the system does not tell.
long ResidentKilobytes();

nlohmann::ordered_json DescribeProgram(const RunRecord& run);
