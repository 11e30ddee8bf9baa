// The lab's picture of tours: the instance's cities and one tour per panel,
// side by side (the genetic algorithm's best next to the optimal tour or the
// best classic method), as a hand-written SVG.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/lab/lab.h"

struct TourPanel {
  std::string title;      // above the map, shown as is after making it safe
  std::string subtitle;   // length and ratio, for instance
  std::vector<int> tour;  // indexes of the points, closed
  const char* colour = "#1565c0";
};

// Points are in map pixels (0 .. 960 on both axes), as ScaleToMap gives them.
void WriteTourPlot(std::ostream& out, const std::vector<LabPoint>& points, const std::string& title,
                   const std::vector<TourPanel>& panels);
