// A card's own variation, drawn per card from its seed: the print (CJK
// face, value and label weight, tone and size, placement, background
// pattern, paper tone) and the scan (contrast and gamma, blur, noise, JPEG
// quality, skew, half turn, colour).
//
// Two disjoint sets share the parameter space. The tuning set is what the
// engine and the model are tuned on; the held-out set always draws the part
// of the space the tuning set never draws: a CJK face used neither in
// training nor in tuning, a band of value weights and a band of paper
// tones. Everything else is drawn alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/card_renderer/card_renderer.h"

namespace mirrit::cardrender {

enum class StyleSet { kTuning, kHeldOut };

const char* StyleSetName(StyleSet set);  // "tuning", "heldout"
std::optional<StyleSet> StyleSetFromName(const std::string& name);

// The held-out part of the space. Weight is a fraction of the face's
// heaviest value print (0 regular .. 1 black), paper a grey level.
inline constexpr const char* kHeldOutFace = "droid";
inline constexpr double kHeldOutWeightLow = 0.45, kHeldOutWeightHigh = 0.70;
inline constexpr int kHeldOutPaperLow = 165, kHeldOutPaperHigh = 195;

// The held-out band of value weights of a face printed in a CJK face, in
// outline emboldening (1/64 px): [low, high) of 0 .. heaviest.
struct WeightBand {
  int low;
  int high;
  int heaviest;
};
WeightBand HeldOutWeightBand(Face face, int hanzi_face);

// The request of a varied card of `set` for `face` from `seed`.
RenderRequest StyledRequest(Face face, bool ida3, StyleSet set, std::uint64_t seed);

}  // namespace mirrit::cardrender
