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
//
// Touching print is a dimension of its own, drawn on top of either set from
// a random stream of its own (so that a card of the touching set is the
// same card as in its base set, only printed with spread ink): every
// glyph's ink grows by a radius and the gaps close by a few pixels, so that
// neighbours touch where a card prints them close (a 1 into the hanzi after
// it, 区 into 玉). The held-out touching set draws a band of radii the
// tuning set never draws. The Ming set prints the held-out set's cards in a
// Ming (serif) face neither the model nor any tuning saw, half of them
// with held-out ink spread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/card_renderer/card_renderer.h"

namespace mirrit::cardrender {

enum class StyleSet { kTuning, kHeldOut, kTuningTouching, kHeldOutTouching, kMing, kTuningSerif };

// "tuning", "heldout", "tuning-touching", "heldout-touching", "ming",
// "tuning-serif"
const char* StyleSetName(StyleSet set);
std::optional<StyleSet> StyleSetFromName(const std::string& name);

// The held-out part of the space. Weight is a fraction of the face's
// heaviest value print (0 regular .. 1 black), paper a grey level.
inline constexpr const char* kHeldOutFace = "droid";
inline constexpr double kHeldOutWeightLow = 0.45, kHeldOutWeightHigh = 0.70;
inline constexpr int kHeldOutPaperLow = 165, kHeldOutPaperHigh = 195;
// Ink spread radii in 1/64 pixel: the touching sets draw from
// [kSpreadLow, kSpreadHigh], the held-out ones only inside
// [kHeldOutSpreadLow, kHeldOutSpreadHigh), the tuning ones only outside.
inline constexpr int kSpreadLow = 16, kSpreadHigh = 72;
inline constexpr int kHeldOutSpreadLow = 36, kHeldOutSpreadHigh = 52;
inline constexpr int kMaxSqueeze = 3;  // pixels off each gap
// The Ming face of the Ming set (fonts::CjkFaces() name).
inline constexpr const char* kMingFace = "sungti";
// The trained Ming faces the tuning-serif set prints its tuning cards in,
// so that misreads of Ming print are looked at without the held-out face.
inline constexpr const char* kTuningSerifFaces[] = {"noto-serif-regular", "noto-serif-bold"};

// Whether the set's cards are drawn from the held-out part (weights, paper,
// ink spread) and whether all of them print with ink spread.
bool IsHeldOutSet(StyleSet set);
bool IsTouchingSet(StyleSet set);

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
