// The per-frame callbacks' steps: input handling and the logo fade of the
// frame update, and the drawing, overlays and tour measuring of the render.
// FrameUpdate and FrameRender themselves are declared in app/program.h.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/engine.h"
#include "scene/object.h"
#include "solver/genome.h"
#include "util/named_list.h"

// ---- Frame update -----------------------------------------------------------

// Hovering a label selects its candidate's tour; clicks on labels only take
// the hold-off.
void HandleCandidatePanel(float mx, float my);
// Clicks on the SYSTEM panel; true when Ouit was chosen.
bool HandleSystemPanel(float mx, float my);
// Fades the start-up logo and the credits with it.
void UpdateLogoFade();
// After a house edit, Evolve, Reset or Clear, which replace candidates
// unmeasured or after this frame's labels were made: measures the tours as
// the drawing does and lists the population again, so the list drawn this
// frame is whole and shows real lengths. Only lengths and labels change: the
// drawing still measures the same lengths and marks the best, and the next
// step ranks by them.
void RelistCandidates();

// ---- Frame render -----------------------------------------------------------

// Draws every candidate's tour, stores each closed tour's length in its entry
// and marks the shortest candidate best.
void DrawTours();
// Stores every candidate's closed tour length as DrawTours would, without
// drawing and without touching `best`; with fewer than two houses nothing.
void MeasureTours();
// Walks a closed tour over the houses (gene k names position k of the list),
// drawing each segment in `colour` when `draw` is set, and returns its
// length, rounded to single precision after each segment.
float WalkTour(const NamedList<TARN_OBJECT>& houses, const QUEN_DATA& genes, bool draw,
               uint32_t colour);
// A line through the engine, if there is one.
void DrawLine(hgeEngine* engine, uint32_t colour, float x1, float y1, float x2, float y2, float z);
// Euclidean distance: differences in single precision, the root in double.
double PointDistance(float x1, float y1, float x2, float y2);

// Tour colours: the highlighted tour in cyan when it is the shortest, yellow
// otherwise; every tour in faint yellow when none is highlighted.
inline constexpr uint32_t TOUR_BEST_COLOUR = 0xFF00FFFF;
inline constexpr uint32_t TOUR_HIGHLIGHT_COLOUR = 0xFFFFFF00;
inline constexpr uint32_t TOUR_FAINT_COLOUR = 0x10FFFF00;

// Texts of the overlays.
std::string SiteHostName();   // the maker's host name, as the credits name it
std::string SiteLinkLabel();  // the left link label
inline constexpr char ENGINE_LINK_LABEL[] = "HGE Relish Games";
inline constexpr char HELP_LABEL[] = "Help & Credits";
inline constexpr char HELP_TEXT[] =
    "(Travelling salesman problem)\n\nHelp\n\nLeft mouse - add house.\nRight mouse - delete "
    "house.\nF - find path (step).\n";
// The credits: six lines with one "%s", which CreditsText fills with
// SITE_NAME.
const std::string& CreditsFormat();
std::string CreditsText();
