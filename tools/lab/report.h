// What the lab writes: the per-generation figures as CSV and a hand-written
// SVG plot of the convergence (tour lengths above, edge diversity below).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/lab/lab.h"

// One row per seed and generation:
// seed,generation,candidates,best,mean,worst,diversity
void WriteCsv(std::ostream& out, const std::vector<SeedRun>& runs);

// A length drawn across the convergence plot as a labelled dashed line: a
// classic method's tour.
struct PlotReference {
  std::string label;
  float length = 0.0f;
};

struct PlotInfo {
  std::string title;  // shown as is, after making it safe for XML
  std::string subtitle;
  float optimal = 0.0f;  // drawn as a dashed line when hasOptimal
  bool hasOptimal = false;
  std::vector<PlotReference> references;
};

// Best, mean and worst length per generation, averaged over the seeds with
// the range over the seeds as a band, and the diversity the same way. All
// runs must have the same number of generations.
void WritePlot(std::ostream& out, const std::vector<SeedRun>& runs, const PlotInfo& info);

// Text made safe for SVG: printable ASCII only (anything else becomes '?'),
// with XML's five special characters escaped.
std::string SvgText(const std::string& text);

// Opens an SVG document of the given size on a white ground, with `title`
// centred in bold at baseline `titleY`. The caller closes it with </svg>.
void SvgOpen(std::ostream& out, double width, double height, const std::string& title,
             double titleY, double titleSize);

// Tick positions for an axis over [low, high]: about `target` round values
// (1, 2 or 5 times a power of ten apart), every one within the range.
std::vector<double> AxisTicks(double low, double high, int target);
