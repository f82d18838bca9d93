#include "tools/card_renderer/card_style.h"

#include <cmath>

#include "tools/fonts/font_face.h"

namespace mirrit::cardrender {
namespace {

// Outline emboldening of the heaviest value print (1/64 px): strokes of a
// black face are about twice a regular one's at the value sizes.
int HeaviestEmbolden(Face face) { return face == Face::kKind1Front ? 128 : 150; }

double Uniform(SeededRandom& rng, double lo, double hi) { return lo + (hi - lo) * rng.Below(10001) / 10000.0; }

// A value in [lo, hi) outside [cut_lo, cut_hi): the tuning draws.
double UniformOutside(SeededRandom& rng, double lo, double hi, double cut_lo, double cut_hi) {
  const double span = (hi - lo) - (cut_hi - cut_lo);
  double v = lo + span * rng.Below(10000) / 10000.0;
  if (v >= cut_lo) v += cut_hi - cut_lo;
  return v;
}

}  // namespace

WeightBand HeldOutWeightBand(Face face, int hanzi_face) {
  // A bold face is heavy already: half the extra weight takes it to black.
  const bool bold =
      hanzi_face == fonts::CjkFaceIndex("noto-bold") || hanzi_face == fonts::CjkFaceIndex("noto-serif-bold");
  const int heaviest = HeaviestEmbolden(face) / (bold ? 2 : 1);
  return {static_cast<int>(std::ceil(kHeldOutWeightLow * heaviest)),
          static_cast<int>(std::ceil(kHeldOutWeightHigh * heaviest)), heaviest};
}

const char* StyleSetName(StyleSet set) {
  switch (set) {
    case StyleSet::kTuning: return "tuning";
    case StyleSet::kHeldOut: return "heldout";
    case StyleSet::kTuningTouching: return "tuning-touching";
    case StyleSet::kHeldOutTouching: return "heldout-touching";
    case StyleSet::kMing: return "ming";
    case StyleSet::kTuningSerif: return "tuning-serif";
  }
  return "tuning";
}

std::optional<StyleSet> StyleSetFromName(const std::string& name) {
  for (StyleSet set : {StyleSet::kTuning, StyleSet::kHeldOut, StyleSet::kTuningTouching, StyleSet::kHeldOutTouching,
                       StyleSet::kMing, StyleSet::kTuningSerif})
    if (name == StyleSetName(set)) return set;
  return std::nullopt;
}

bool IsHeldOutSet(StyleSet set) {
  return set != StyleSet::kTuning && set != StyleSet::kTuningTouching && set != StyleSet::kTuningSerif;
}
bool IsTouchingSet(StyleSet set) { return set == StyleSet::kTuningTouching || set == StyleSet::kHeldOutTouching; }

namespace {

// The card's base draws: the tuning or held-out set it varies.
RenderRequest BaseRequest(Face face, bool ida3, StyleSet set, std::uint64_t seed);

// Ink spread and closed gaps from a stream of their own.
void DrawSpread(PrintOptions& p, bool held_out, std::uint64_t seed, Face face) {
  SeededRandom rng(seed * 0x2545F4914F6CDD1Dull ^ 0x5B2EADull ^ static_cast<std::uint64_t>(face) << 40);
  const int held = kHeldOutSpreadHigh - kHeldOutSpreadLow;
  if (held_out) {
    p.ink_spread_64 = rng.Between(kHeldOutSpreadLow, kHeldOutSpreadHigh - 1);
  } else {
    p.ink_spread_64 = rng.Between(kSpreadLow, kSpreadHigh - held);
    if (p.ink_spread_64 >= kHeldOutSpreadLow) p.ink_spread_64 += held;
  }
  p.squeeze = rng.Between(0, kMaxSqueeze);
}

}  // namespace

RenderRequest StyledRequest(Face face, bool ida3, StyleSet set, std::uint64_t seed) {
  const bool held_out = IsHeldOutSet(set);
  RenderRequest r = BaseRequest(face, ida3, held_out ? StyleSet::kHeldOut : StyleSet::kTuning, seed);
  r.style_name = StyleSetName(set);
  if (IsTouchingSet(set)) DrawSpread(r.print, held_out, seed, face);
  if (set == StyleSet::kMing) {
    // The held-out card in the Ming face, its weight drawn again inside the
    // held-out band of that face; every other card with spread ink.
    r.print.hanzi_face = fonts::CjkFaceIndex(kMingFace);
    SeededRandom rng(seed * 0x9E3779B97F4A7C15ull ^ 0x313Bull ^ static_cast<std::uint64_t>(face) << 40);
    const WeightBand band = HeldOutWeightBand(face, r.print.hanzi_face);
    r.print.value_embolden_64 = rng.Between(band.low, band.high - 1);
    if (rng.Chance(50)) DrawSpread(r.print, true, seed, face);
  }
  if (set == StyleSet::kTuningSerif) {
    // The tuning card in a trained Ming face, its weight drawn again outside
    // the held-out band of that face; every other card with tuning spread.
    SeededRandom rng(seed * 0x9E3779B97F4A7C15ull ^ 0x5E1Full ^ static_cast<std::uint64_t>(face) << 40);
    r.print.hanzi_face = fonts::CjkFaceIndex(kTuningSerifFaces[rng.Below(2)]);
    const WeightBand band = HeldOutWeightBand(face, r.print.hanzi_face);
    r.print.value_embolden_64 = rng.Below(band.heaviest + 1 - (band.high - band.low));
    if (r.print.value_embolden_64 >= band.low) r.print.value_embolden_64 += band.high - band.low;
    if (rng.Chance(50)) DrawSpread(r.print, false, seed, face);
  }
  return r;
}

namespace {

RenderRequest BaseRequest(Face face, bool ida3, StyleSet set, std::uint64_t seed) {
  RenderRequest r;
  r.face = face;
  r.ida3 = ida3;
  r.seed = seed;
  r.style_name = StyleSetName(set);
  r.varied_content = true;
  SeededRandom rng(seed * 0x100000001B3ull ^ (set == StyleSet::kHeldOut ? 0x4E1D0u : 0x70E1u) ^
                   static_cast<std::uint64_t>(face) << 40);
  PrintOptions& p = r.print;
  const bool held_out = set == StyleSet::kHeldOut;

  // The parts the sets split.
  static const char* const kTuningFaces[] = {"zenhei", "microhei", "noto-regular", "noto-bold"};
  const char* face_name = held_out ? kHeldOutFace : kTuningFaces[rng.Below(4)];
  p.hanzi_face = fonts::CjkFaceIndex(face_name);
  const WeightBand band = HeldOutWeightBand(face, p.hanzi_face);
  if (held_out) {
    p.value_embolden_64 = rng.Between(band.low, band.high - 1);
  } else {
    p.value_embolden_64 = rng.Below(band.heaviest + 1 - (band.high - band.low));
    if (p.value_embolden_64 >= band.low) p.value_embolden_64 += band.high - band.low;
  }
  const double paper = held_out ? Uniform(rng, kHeldOutPaperLow, kHeldOutPaperHigh - 1)
                                : UniformOutside(rng, 140, 248, kHeldOutPaperLow, kHeldOutPaperHigh);
  p.paper = static_cast<float>(paper);

  // The scan: colour or grey, the labels blue or pale grey.
  r.colour = rng.Chance(30);
  p.track_labels = r.colour;
  p.value_ink = static_cast<float>(rng.Between(8, 55));
  const double label_lightness = Uniform(rng, 0.25, 0.75);  // share of the way from value ink to paper
  p.label_ink = static_cast<float>(p.value_ink + label_lightness * (paper - p.value_ink));
  p.label_embolden_64 = rng.Between(0, 48);
  p.digit_embolden_64 = rng.Between(0, 64);
  p.value_size = rng.Between(-2, 2);
  p.label_size = rng.Between(-2, 2);
  // Up to 1.5 mm (18 px at 300 dpi) for the whole print, 3 px more a line.
  p.placement = {rng.Between(-18, 18), rng.Between(-18, 18), 3, seed ^ 0x7177E2ull};
  p.number_label = face == Face::kKind2Front;
  p.pattern_depth = rng.Between(0, static_cast<int>((paper - p.value_ink) / 10));

  r.contrast = Uniform(rng, 0.8, 1.15);
  r.gamma = Uniform(rng, 0.75, 1.35);
  const int blur = rng.Below(100);
  r.blur_passes = blur < 50 ? 0 : blur < 85 ? 1 : 2;
  r.noise_sigma = rng.Chance(50) ? rng.Between(2, 10) : 0;
  r.jpeg_quality = rng.Chance(40) ? rng.Between(50, 95) : 0;
  r.skew_degrees = Uniform(rng, -3.0, 3.0);
  r.upside_down = rng.Chance(25);
  return r;
}

}  // namespace

}  // namespace mirrit::cardrender
