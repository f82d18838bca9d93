// Characters as a card's print reaches the classifier: the drawing blended
// between paper and ink greys (optionally blurred, or cut by a thin white
// gap as worn print is), binarised by the engine's own field-window
// binariser, then sampled, thickened and measured as the engine does.
// Coverage thresholds alone miss what the binariser's local thresholds do to
// small, dense characters (strokes thinned where they crowd, widened where
// they stand alone).
#pragma once

#include <optional>
#include <vector>

#include "tools/model_generator/glyph_sample.h"
#include "tools/model_generator/render_variants.h"
#include "tools/model_generator/training_set.h"

namespace mirrit::modelgen {

// One printed drawing of a character.
struct CardPrint {
  RenderStyle style;
  int paper = 226;     // grey of the card
  int ink = 38;        // grey of full ink
  bool blur = false;   // a 3 x 3 binomial blur over the printed character
  bool gap = false;    // a two-column white gap through the middle
  unsigned grain = 0;  // seed of the paper's grain (+-2 greys); 0 for none
  int face = 0;        // fonts::CjkFaces() index the hanzi are drawn from
  bool serif = false;  // trains the digits and letters, and the hanzi that need it
};

// The card prints the ID-card model is trained with: the newer card's
// value print (30-34 px em, thin outline; sharp, blurred or gapped) and the
// first-generation card's (40 px, emboldened; sharp or gapped), then the
// same prints in the other training faces and in heavier weights up to
// black (TrainingFaces()), and last the serif prints (serif).
// A gapped
// print of a character whose middle stroke lies within the gap is not
// sampled: it is another character's drawing (中 becomes a broken 口).
std::vector<CardPrint> CardPrintTrainingVariants();

// The CJK faces the card prints are drawn in (fonts::CjkFaces() indexes):
// two WenQuanYi faces and Noto Sans CJK regular and bold. Droid Sans
// Fallback and the Ming face AR PL SungtiL GB are left out on purpose: the
// renderer's held-out cards print in them, so the model is judged on faces
// it never saw.
std::vector<int> TrainingFaces();

// The faces of the serif prints among `prints`, in their first order (the
// first is the one the digits and the sub-prototype trade train on).
std::vector<int> SerifFaces(const std::vector<CardPrint>& prints);

// Draws `bitmap` as printed by `print` on a paper margin, binarises it with
// the engine's field binariser and samples all of its ink as one character.
// nullopt when nothing is left to sample.
std::optional<GlyphSample> SampleCardPrint(const GreyBitmap& bitmap, const CardPrint& print);

// Renders every hanzi source in every print (in the print's face; the
// source's fonts only say whether it is drawn) on up to `threads`
// threads; variant_of indexes `prints`. Empty when a font cannot be opened.
std::vector<CharacterSamples> RenderCardPrints(const std::vector<CharacterSource>& sources,
                                               const std::vector<CardPrint>& prints, int threads);

}  // namespace mirrit::modelgen
