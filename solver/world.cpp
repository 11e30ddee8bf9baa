// The tour world: its entries, the population reset to random tours and the
// mouse editing of the houses.
#include "solver/world.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "app/config.h"
#include "gfx/os.h"
#include "solver/labels.h"
#include "util/random.h"

namespace {

// Entries are keyed by their id as decimal text, so every house shares the key "-1" while each
// path has its own.
constexpr NamedListOptions ENTRY_LIST{
    .sorted = true, .caseSensitive = true, .hashed = false, .owns = true};
constexpr int HOUSE_GENE_BITS = 8;
constexpr float HOUSE_DEPTH = 10.0f;

// Copies at most 100 characters and always ends with a terminator; a 150-character text keeps its
// first 100.
void CopyText(char (&buffer)[101], const std::string& text) {
  size_t n = text.size() < sizeof buffer - 1 ? text.size() : sizeof buffer - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// The name must equal the value's digits exactly, so "07" does not match 7; 16 characters hold any
// int, sign included.
bool IsDecimalName(const std::string& name, int value) {
  char digits[16];
  auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return std::string_view(name) == std::string_view(digits, static_cast<size_t>(end - digits));
}

}  // namespace

QPATH::QPATH() : items(ENTRY_LIST) {}

QPATH::~QPATH() {
  Clear();
}

// Every entry starts at generation 1, and its genes take their shape from TemplateGenome, so the
// template must already match the houses when a path is added.
QPATHDATA* QPATH::AddEntry(const std::string& name, int id, bool drawGenes) {
  QPATHDATA* entry = new QPATHDATA();
  entry->id = id;
  entry->generation = 1;
  CopyText(entry->name, name);
  CopyText(entry->kind, "QPath");
  if (drawGenes)
    entry->genes.Fill(&TemplateGenome);
  else
    entry->genes.FillBlank(&TemplateGenome);
  items.Add(std::to_string(id), entry);
  return entry;
}

// Houses all get id -1; without the "qbuilding" graphics the entry is kept but has no scene
// object.
QPATHDATA* QPATH::AddBuilding(float x, float y) {
  QPATHDATA* entry = AddEntry("qbuilding", -1);
  TARN_GRAPHICS* graphics = MainScene ? MainScene->FindGraphics("qbuilding") : nullptr;
  if (!graphics) return entry;
  TARN_OBJECT* object = MainScene->CreateObject("qbuilding", graphics, x, y, 0);
  object->owner = entry;
  object->rotation = 0.0f;
  MainScene->SetObjectDepth(object, HOUSE_DEPTH);
  entry->object = object;
  return entry;
}

// Path ids come from pathCount, which only Clear and ResetPaths set back to 0, so ids stay
// distinct between resets; the path object is created hidden.
QPATHDATA* QPATH::AddPath(float x, float y, bool drawGenes) {
  QPATHDATA* entry = AddEntry("qpath", pathCount, drawGenes);
  ++pathCount;
  TARN_GRAPHICS* graphics = MainScene ? MainScene->FindGraphics("qpath") : nullptr;
  if (!graphics) return entry;
  TARN_OBJECT* object = MainScene->CreateObject("qpath", graphics, x, y, 0);
  object->owner = entry;
  object->rotation = 0.0f;
  object->visible = false;
  entry->object = object;
  return entry;
}

void QPATH::DeleteAt(int index) {
  QPATHDATA* entry = items.Object(index);
  if (!entry) return;
  // The highlight must never point at an object whose entry is gone.
  if (entry->object && entry->object == highlighted) highlighted = nullptr;
  items.RemoveAt(index);
}

void QPATH::Delete(QPATHDATA* entry) {
  if (!entry) return;
  int position = items.FindObject(entry);
  if (position >= 0) DeleteAt(position);
}

void QPATH::Clear() {
  while (!items.Empty()) DeleteAt(0);
  pathCount = 0;
  highlighted = nullptr;
}

// The template is rebuilt only when the layout differs: count genes of HOUSE_GENE_BITS each, named
// "0" to count-1. An unchanged layout is left alone, so genes already made from it keep their
// shape.
void PrepareHouseGenome(int count) {
  if (count < 0) count = 0;
  bool same =
      TemplateGenome.GeneCount() == count && TemplateGenome.totalBits == HOUSE_GENE_BITS * count;
  for (int i = 0; same && i < count; ++i)
    same = TemplateGenome.GeneBits(i) == HOUSE_GENE_BITS &&
           IsDecimalName(TemplateGenome.GeneName(i), i);
  if (same) return;
  TemplateGenome.Clear();
  for (int i = 0; i < count; ++i) TemplateGenome.AddGene(HOUSE_GENE_BITS, std::to_string(i));
}

void CreatePaths(QPATH* world) {
  if (!world) return;
  // Paths are added first only so that ResetPaths finds START_PATHS of them to replace with random
  // tours.
  for (int i = 0; i < START_PATHS; ++i) world->AddPath(PARKED_X, PARKED_Y);
  ResetPaths();
}

void ResetPaths() {
  if (!MainScene) return;
  const int n = MainScene->CollectObjects("qbuilding", false, nullptr);
  if (n <= 0) return;
  // Collected after the houses, so the GetResult calls below read the paths; m is kept so the same
  // number are rebuilt.
  const int m = MainScene->CollectObjects("qpath", false, nullptr);
  // The template must match the houses before the AddPath calls below take their gene shape from
  // it.
  PrepareHouseGenome(n);
  // Label, entry, object: the label is found by the entry's id, the entry
  // by itself, so the object goes last.
  for (int i = 0; i < m; ++i) {
    TARN_OBJECT* object = MainScene->GetResult(i);
    if (!object) continue;
    auto* entry = static_cast<QPATHDATA*>(object->owner);
    UpdatePathLabel(entry, -1);
    World.Delete(entry);
    MainScene->DeleteObject(object, false);
  }
  // Replacements get the ids 0 to m-1 again.
  World.pathCount = 0;
  for (int i = 0; i < m; ++i) {
    QPATHDATA* entry = World.AddPath(PARKED_X, PARKED_Y);
    QUEN_DATA& genes = entry->genes;
    // Starts from the tour 0..n-1; swaps only exchange genes, so each tour stays a permutation of
    // all n houses. With n = 3 that means 6 random swaps of 0,1,2.
    for (int j = 0; j < n; ++j) genes.SetGene(j, j);
    for (int k = 0; k < 2 * n; ++k) {
      int a = RandomBelow(n);
      int b = RandomBelow(n);
      int32_t held = genes.GetGene(a);
      genes.SetGene(a, genes.GetGene(b));
      genes.SetGene(b, held);
    }
  }
}

void EditBuildings(QPATH* world, float x, float y, bool leftAddsHouses) {
  if (!MainScene) return;
  if (world && Engine && x < MAP_WIDTH && y < MAP_HEIGHT) {
    // A house is added only when none lies within BUILDING_SPACING and the count is below
    // MAX_BUILDINGS.
    if (leftAddsHouses && Engine->Input_GetKeyState(KEY_LBUTTON) && NextInputTime < FrameClock) {
      TARN_OBJECT* near =
          MainScene->FindNearestObject("qbuilding", true, x, y, BUILDING_SPACING, nullptr, nullptr);
      if (!near) {
        if (MainScene->CollectObjects("qbuilding", false, nullptr) >= MAX_BUILDINGS) {
          OS_MessageBox("Maximum number of buildings.", PROGRAM_NAME,
                        MB_FLAG_ICON_ERROR | MB_FLAG_OK);
        } else {
          world->AddBuilding(x, y);
          ResetPaths();
        }
      }
      // The hold-off is set even when nothing was added, so a held button does not retry every
      // frame.
      NextInputTime = FrameClock + INPUT_DELAY;
    } else if (Engine->Input_GetKeyState(KEY_RBUTTON) && NextInputTime < FrameClock) {
      hgeRect pixel;
      // A one-pixel rectangle selects only the house under the pointer.
      pixel.Set(x, y, x + 1.0f, y + 1.0f);
      TARN_OBJECT* house = MainScene->FindObjectInRect(&pixel, "qbuilding", nullptr);
      if (house) {
        world->Delete(static_cast<QPATHDATA*>(house->owner));
        MainScene->DeleteObject(house, false);
        ResetPaths();
      }
      NextInputTime = FrameClock + INPUT_DELAY * 0.5f;
    }
  }
  // Labels are refreshed on every call, also when the pointer is off the map.
  UpdatePathLabels();
}
