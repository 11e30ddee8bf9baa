// One generation of the genetic algorithm over the world's candidate tours.
#include "solver/evolution.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "app/config.h"
#include "solver/labels.h"
#include "solver/world.h"
#include "util/random.h"
#include "util/text.h"

namespace {

constexpr int KEPT_SHORTEST = 7;
constexpr int CHANCE_SURVIVORS = 2;
constexpr double LENGTH_RESOLUTION = 100.0;  // duplicates agree to a hundredth
// Marks the positions of a child's genes that the crossover fill sets.
// Genes are house indexes, so every tour's genes lie below it.
constexpr int32_t EMPTY_GENE = 255;
static_assert(MAX_BUILDINGS <= EMPTY_GENE, "house indexes must stay below the empty-gene marker");

constexpr NamedListOptions RANKING_LIST{
    .sorted = true, .caseSensitive = true, .hashed = false, .owns = false};

QPATHDATA* EntryOf(const TARN_OBJECT* object) {
  return object ? static_cast<QPATHDATA*>(object->owner) : nullptr;
}

double Hundredths(const TARN_OBJECT* object) {
  return std::floor(LENGTH_RESOLUTION * static_cast<double>(EntryOf(object)->length));
}

// Label, entry, object: in this order, as the label is found by the entry's
// id and the entry must not outlive its object's last use.
void RemoveCandidate(QPATH* world, TARN_OBJECT* object) {
  QPATHDATA* entry = EntryOf(object);
  UpdatePathLabel(entry, -1);
  world->Delete(entry);
  MainScene->DeleteObject(object, false);
}

bool IsEmptyGene(int32_t value) {
  return static_cast<uint32_t>(value) >= EMPTY_GENE;
}

void SwapGenes(QUEN_DATA& genes, int a, int b) {
  int32_t held = genes.GetGene(a);
  genes.SetGene(a, genes.GetGene(b));
  genes.SetGene(b, held);
}

void Mutate(QUEN_DATA& child, int d) {
  const int choice = RandomBelow(2);
  if (d <= 1) return;
  if (choice == 0) {
    do {
      int a = RandomBelow(d);
      int b = RandomBelow(d);
      SwapGenes(child, a, b);
    } while (RandomBelow(3) != 0);
  } else {
    int t, v;
    do {
      t = RandomBelow(d);
      v = RandomBelow(d);
    } while (t == v);
    InvertRun(child, t, v);
  }
}

void Breed(QPATH* world, const QPATHDATA& parentA, const QPATHDATA& parentB, int d) {
  // TemplateGenome already holds the d house genes, so the child's genes
  // have their final shape; the segment below sets every one of them, which
  // makes random values to overwrite a waste inside the frame.
  QPATHDATA* child = world->AddPath(PARKED_X, PARKED_Y, false);
  int t = RandomBelow(d);
  int v = RandomBelow(d);
  if (t > v) std::swap(t, v);
  CrossoverSegment(parentA.genes, child->genes, t, v);
  // Parents' genes are house indexes, so the fill takes them; were one ever
  // refused, the child would keep empty genes, which name no house and so
  // add no segment to its tour.
  CrossoverFill(parentB.genes, child->genes);
  Mutate(child->genes, d);
  int32_t elder = std::max(parentA.generation, parentB.generation);
  child->generation = elder < std::numeric_limits<int32_t>::max() ? elder + 1 : elder;
}

}  // namespace

void CrossoverSegment(const QUEN_DATA& parentA, QUEN_DATA& child, int t, int v) {
  const int d = child.ValueCount();
  const int na = parentA.ValueCount();
  const int32_t* a = parentA.Values();
  int32_t* genes = child.Values();
  for (int l = 0; l < d; ++l) genes[l] = (t <= l && l <= v) ? (l < na ? a[l] : 0) : EMPTY_GENE;
}

// Gives the genes of the search "first gene of B not among the child's" for
// every empty position, left to right, without rescanning B each time: a
// count per value tells whether a gene is placed. Only empty positions are
// written, so a placed gene stays placed and B's cursor only moves forward.
// The table of counts relies on parent B's genes being house indexes below
// EMPTY_GENE, which every tour the program makes meets (see the assertion
// above); a B that breaks it is refused before anything is written.
bool CrossoverFill(const QUEN_DATA& parentB, QUEN_DATA& child) {
  const int d = child.ValueCount();
  if (d <= 0) return true;
  int32_t* genes = child.Values();
  // Parent B read as the search reads it: genes past its end are 0.
  std::vector<int32_t> b(static_cast<size_t>(d), 0);
  std::copy_n(parentB.Values(), std::min(d, parentB.ValueCount()), b.begin());
  if (std::any_of(b.begin(), b.end(), IsEmptyGene)) return false;

  // The child's empty values are never among B's genes, so only its house
  // indexes are counted.
  std::array<int, EMPTY_GENE> placed{};
  for (int l = 0; l < d; ++l)
    if (!IsEmptyGene(genes[l])) ++placed[static_cast<size_t>(genes[l])];
  size_t cursor = 0;
  for (int l = 0; l < d; ++l) {
    if (!IsEmptyGene(genes[l])) continue;
    while (cursor < b.size() && placed[static_cast<size_t>(b[cursor])] != 0) ++cursor;
    if (cursor == b.size()) break;  // every gene of B is placed: the rest stays empty
    const int32_t g = b[cursor++];
    genes[l] = g;
    ++placed[static_cast<size_t>(g)];
  }
  return true;
}

void InvertRun(QUEN_DATA& child, int t, int v) {
  const int d = child.ValueCount();
  if (d <= 1 || t == v || t < 0 || v < 0 || t >= d || v >= d) return;
  int32_t* genes = child.Values();
  if (t > v) v += d;
  for (int l = t; l < v - (v - t) / 2; ++l) std::swap(genes[l % d], genes[(v + t - l) % d]);
}

void Evolve(QPATH* world) {
  if (!world || !MainScene) return;

  // Ranking by whole-pixel length; an equal key goes before the ones present,
  // so among equal lengths the older candidate (added later) ranks first.
  NamedList<TARN_OBJECT> ranking(RANKING_LIST);
  const int count = MainScene->CollectObjects("qpath", false, nullptr);
  for (int i = 0; i < count; ++i) {
    TARN_OBJECT* object = MainScene->GetResult(i);
    if (object && object->owner) ranking.Add(NumberKey("", EntryOf(object)->length), object);
  }

  // Duplicates: at most one removal per r and pass, passes until one removes
  // nothing or the ranking is down to the kept size.
  for (bool removed = true; removed;) {
    removed = false;
    if (ranking.Count() <= KEPT_SHORTEST) break;
    for (int r = 0; r < ranking.Count(); ++r) {
      const double key = Hundredths(ranking.Object(r));
      for (int s = r + 1; s < ranking.Count(); ++s) {
        if (Hundredths(ranking.Object(s)) != key) continue;
        RemoveCandidate(world, ranking.Take(s));
        removed = true;
        break;
      }
    }
  }

  // Chance survivors go to the front under the key of length 0.
  int p = KEPT_SHORTEST;
  for (int k = 0; k < CHANCE_SURVIVORS && ranking.Count() > p; ++k) {
    int i = p + RandomBelow(ranking.Count() - p);
    ranking.Add(NumberKey("", 0.0), ranking.Take(i));
    ++p;
  }

  while (ranking.Count() > p) RemoveCandidate(world, ranking.Take(p));

  const int d = MainScene->CollectObjects("qbuilding", false, nullptr);
  const int survivors = ranking.Count();
  if (survivors >= 2) PrepareHouseGenome(d);
  for (int r = 0; r < survivors; ++r)
    for (int s = r + 1; s < survivors; ++s)
      Breed(world, *EntryOf(ranking.Object(r)), *EntryOf(ranking.Object(s)), d);
}
