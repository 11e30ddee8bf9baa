// The program state as JSON, in the orders the program itself uses: houses
// and candidates as the scene's queries list them, labels in panel order.
#include "tools/script/state_dump.h"

#include <cstdio>
#include <fstream>

#include "app/config.h"

namespace {

using Json = nlohmann::ordered_json;

// An empty rectangle becomes null. Otherwise its corners are shifted by dx and dy; ItemJson passes
// the panel's position for these, so the box is offset by where the panel sits.
Json RectJson(const hgeRect& r, float dx, float dy) {
  if (r.empty) return nullptr;
  return Json::array({r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy});
}

// The query returns how many objects it collected, and GetResult(i) reads each in turn, so the
// array follows the scene's order. A null result is skipped, leaving fewer entries than n. Without
// a scene the array is empty.
Json HousesJson() {
  Json houses = Json::array();
  if (!MainScene) return houses;
  const int n = MainScene->CollectObjects("qbuilding", false, nullptr);
  for (int i = 0; i < n; ++i) {
    const TARN_OBJECT* object = MainScene->GetResult(i);
    if (!object) continue;
    houses.push_back({{"id", object->id}, {"x", object->x}, {"y", object->y}});
  }
  return houses;
}

Json CandidatesJson() {
  Json candidates = Json::array();
  if (!MainScene) return candidates;
  const int m = MainScene->CollectObjects("qpath", false, nullptr);
  for (int i = 0; i < m; ++i) {
    const TARN_OBJECT* object = MainScene->GetResult(i);
    // Only results whose owner is set are reported. The owner is read as the candidate's
    // QPATHDATA, which supplies every field below except the scene object's id.
    const auto* entry = object ? static_cast<const QPATHDATA*>(object->owner) : nullptr;
    if (!entry) continue;
    Json genes = Json::array();
    // Each gene is read through GetGene at every position of genes.values.
    for (int g = 0; g < static_cast<int>(entry->genes.values.size()); ++g)
      genes.push_back(entry->genes.GetGene(g));
    candidates.push_back({{"id", entry->id},
                          {"generation", entry->generation},
                          {"length", entry->length},
                          {"best", entry->best != 0},
                          {"object", object->id},
                          {"genes", std::move(genes)}});
  }
  return candidates;
}

Json ItemJson(const TARNGUI& panel, const TARNGUI_ITEM& item) {
  // The item's first part supplies its text and both colours. An item with no parts writes null
  // for all three.
  const TARNGUI_PART* part = item.PartCount() > 0 ? item.GetPart(0) : nullptr;
  Json j = {{"name", item.GetName()},
            {"text", part ? Json(part->text) : Json(nullptr)},
            {"x", item.x},
            {"y", item.y},
            {"enabled", item.enabled},
            {"visible", item.visible},
            {"bounds", RectJson(item.bounds, panel.x, panel.y)}};
  j["color_normal"] = part ? Json(ColourText(part->colorNormal)) : Json(nullptr);
  j["color_highlight"] = part ? Json(ColourText(part->colorHighlight)) : Json(nullptr);
  return j;
}

Json ItemsJson(const TARNGUI& panel) {
  Json items = Json::array();
  for (int i = 0; i < panel.ItemCount(); ++i)
    if (const TARNGUI_ITEM* item = panel.GetItem(i)) items.push_back(ItemJson(panel, *item));
  return items;
}

Json PanelJson(const TARNGUI& panel, bool withItems) {
  Json j = {{"x", panel.x},
            {"y", panel.y},
            {"visible", panel.visible},
            {"item_count", panel.ItemCount()}};
  // Without items only the count is written. DescribeProgram lists the candidate panel's items
  // separately as "labels".
  if (withItems) j["items"] = ItemsJson(panel);
  return j;
}

Json HighlightedJson() {
  // Null when nothing is highlighted or the highlighted object has no owner; otherwise the
  // highlighted candidate's id.
  if (!World.highlighted) return nullptr;
  const auto* entry = static_cast<const QPATHDATA*>(World.highlighted->owner);
  return entry ? Json(entry->id) : Json(nullptr);
}

}  // namespace

std::string ColourText(uint32_t colour) {
  char text[16];
  // Writes eight upper-case hex digits after "0x", 10 characters plus the terminator in 16 bytes.
  // For example, 0x80 gives "0x00000080".
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(colour));
  return text;
}

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  // A missing file leaves the stream failed, so the loop never runs. Only a line beginning
  // "VmRSS:" matches the pattern, and its number is returned as written.
  while (std::getline(status, line)) {
    long kilobytes = 0;
    if (std::sscanf(line.c_str(), "VmRSS: %ld kB", &kilobytes) == 1) return kilobytes;
  }
  return -1;
}

nlohmann::ordered_json DescribeProgram(const RunRecord& run) {
  // Keys keep the order they are set in, so the dump reads in the order below.
  Json state;
  state["frame"] = run.frames;
  state["run_seconds"] = run.seconds;
  state["frame_clock"] = FrameClock;
  state["next_input_time"] = NextInputTime;
  state["logo_fade_step"] = LogoFadeStep;
  state["houses"] = HousesJson();
  state["candidates"] = CandidatesJson();
  state["path_count"] = World.pathCount;
  state["world_entries"] = World.items.Count();
  state["scene_objects"] = MainScene ? MainScene->ObjectCount() : 0;
  state["highlighted"] = HighlightedJson();
  state["labels"] = ItemsJson(CandidatePanel);
  state["candidate_panel"] = PanelJson(CandidatePanel, false);
  state["system_panel"] = PanelJson(SystemPanel, true);

  const hgeSprite* logo =
      LogoObject && LogoObject->graphics ? LogoObject->graphics->sprite : nullptr;
  // Alpha is the top byte of GetColor(0); for example, 0x80FFFFFF gives 128.
  state["logo_alpha"] = logo ? Json(logo->GetColor(0) >> 24) : Json(nullptr);
  state["logo_x"] = LogoObject ? Json(LogoObject->x) : Json(nullptr);
  state["logo_y"] = LogoObject ? Json(LogoObject->y) : Json(nullptr);

  Json boxes = Json::array();
  for (const RecordedBox& b : run.boxes)
    boxes.push_back(
        {{"frame", b.frame}, {"text", b.text}, {"caption", b.caption}, {"flags", b.flags}});
  state["message_boxes"] = std::move(boxes);
  Json starts = Json::array();
  for (const RecordedStart& s : run.starts)
    starts.push_back({{"frame", s.frame}, {"command", s.command}});
  state["started"] = std::move(starts);
  state["quit"] = run.quit;
  const long resident = ResidentKilobytes();
  // A result of -1 from ResidentKilobytes becomes null.
  state["resident_kb"] = resident >= 0 ? Json(resident) : Json(nullptr);
  return state;
}
