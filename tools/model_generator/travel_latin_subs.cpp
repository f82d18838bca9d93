#include "tools/model_generator/travel_latin_subs.h"

#include <algorithm>
#include <climits>

#include "recognition/shared/vector_distance.h"

namespace mirrit::modelgen {
namespace {

// A degraded drawing is kept when a clean drawing of its own character is
// this many times nearer to it (squared distance) than every clean drawing
// of another character.
constexpr long kOwnSideFactor = 3;

int Distance(const Prototype& a, const Prototype& b) { return shared::VectorDistance(a.data(), b.data(), 64); }

// A clean drawing and its character.
struct Drawing {
  const Prototype* vector;
  int code;
};

bool OnOwnSide(const Prototype& p, int code, const std::vector<Drawing>& clean) {
  int own = INT_MAX, other = INT_MAX;
  for (const Drawing& d : clean) {
    int& nearest = d.code == code ? own : other;
    nearest = std::min(nearest, Distance(p, *d.vector));
  }
  return kOwnSideFactor * own < other;
}

}  // namespace

std::vector<std::vector<Prototype>> LatinSubPrototypes(const std::vector<LatinClassDrawings>& classes, int subs,
                                                       int degraded_subs) {
  // Every class's clean drawings: a field of printed text lets small
  // letters and punctuation compete too.
  std::vector<Drawing> clean;
  for (const LatinClassDrawings& k : classes)
    for (const Prototype& p : k.clean) clean.push_back({&p, k.code});
  std::vector<std::vector<Prototype>> out;
  for (const LatinClassDrawings& k : classes) {
    std::vector<Prototype> kept;
    for (const Prototype& p : k.degraded)
      if (OnOwnSide(p, k.code, clean)) kept.push_back(p);
    std::vector<Prototype> taken;
    if (!kept.empty() && degraded_subs > 0)
      for (const Prototype& p : SubPrototypes(kept, std::min<int>(degraded_subs, static_cast<int>(kept.size()))))
        if (OnOwnSide(p, k.code, clean) && std::find(taken.begin(), taken.end(), p) == taken.end()) taken.push_back(p);
    std::vector<Prototype> own = SubPrototypes(k.clean, subs - static_cast<int>(taken.size()));
    own.insert(own.end(), taken.begin(), taken.end());
    out.push_back(std::move(own));
  }
  return out;
}

}  // namespace mirrit::modelgen
