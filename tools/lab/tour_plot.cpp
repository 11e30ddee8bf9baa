// Each panel shows the whole 960 x 960 map at half size, so both tours sit
// on the same picture of the cities and can be compared edge by edge.
#include "tools/lab/tour_plot.h"

#include "app/config.h"
#include "tools/lab/report.h"
#include "tools/text/fixed.h"

using tools::Fixed;

namespace {

constexpr double kMapSide = 480;  // the map drawn at half size
constexpr double kMargin = 20;
constexpr double kTop = 86;

}  // namespace

void WriteTourPlot(std::ostream& out, const std::vector<LabPoint>& points, const std::string& title,
                   const std::vector<TourPanel>& panels) {
  // Map pixels to panel pixels; with the 960-pixel map of the header's comment this is 0.5, so a
  // city at (960, 480) lands 480 right and 240 below the map's corner.
  const double scale = kMapSide / MAP_WIDTH;
  // Panels stand in a row, each 480 wide after a 20 margin, plus one margin after the last: two
  // panels give 20 + 2 × 500 = 1020 by 86 + 480 + 20 = 586.
  const double width = kMargin + panels.size() * (kMapSide + kMargin);
  const double height = kTop + kMapSide + kMargin;
  SvgOpen(out, width, height, title, 28, 18);
  for (size_t k = 0; k < panels.size(); ++k) {
    const TourPanel& panel = panels[k];
    // Panel k starts at 20 + k × 500, so the second panel spans 520 to 1000 and its titles centre
    // on 760.
    const double left = kMargin + k * (kMapSide + kMargin);
    const double centre = left + kMapSide / 2;
    out << "<text x=\"" << centre << "\" y=\"56\" font-size=\"14.5\" fill=\"#222\" "
        << "text-anchor=\"middle\">" << SvgText(panel.title) << "</text>\n";
    out << "<text x=\"" << centre << "\" y=\"76\" font-size=\"13\" fill=\"#555\" "
        << "text-anchor=\"middle\">" << SvgText(panel.subtitle) << "</text>\n";
    out << "<rect x=\"" << left << "\" y=\"" << kTop << "\" width=\"" << kMapSide << "\" height=\""
        << kMapSide << "\" fill=\"#fafafa\" stroke=\"#bbb\"/>\n";
    auto at = [&](int city) {
      const LabPoint& p = points[static_cast<size_t>(city)];
      return Fixed(left + p.x * scale, 1) + "," + Fixed(kTop + p.y * scale, 1);
    };
    // A polygon closes itself, so the tour lists each city once without repeating the first; fewer
    // than two cities draw no line.
    if (panel.tour.size() >= 2) {
      out << "<polygon fill=\"none\" stroke=\"" << panel.colour
          << "\" stroke-width=\"1.6\" stroke-linejoin=\"round\" points=\"";
      for (size_t i = 0; i < panel.tour.size(); ++i) out << (i ? " " : "") << at(panel.tour[i]);
      out << "\"/>\n";
    }
    // The cities come after the tour so their dots sit over its edges.
    out << "<g fill=\"#222\">\n";
    for (size_t c = 0; c < points.size(); ++c) {
      const LabPoint& p = points[c];
      out << "<circle cx=\"" << Fixed(left + p.x * scale, 1) << "\" cy=\""
          << Fixed(kTop + p.y * scale, 1) << "\" r=\"2.6\"/>\n";
    }
    out << "</g>\n";
  }
  out << "</svg>\n";
}
