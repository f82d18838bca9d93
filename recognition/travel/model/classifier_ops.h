// The classifier operations that the character decision code calls, as one
// const table of function pointers. The engine state holds the table in use
// (travel_engine_state.h): the production table binds the engine's
// classifiers; tests install a scripted one.
//
// Every distance a table hands back is in the decision code's units: the
// production table multiplies the model's raw distances by the model scale
// (travel_trained_sections.h, kModelScaleTag); reject marks pass unchanged.
#pragma once

#include <cstdint>

#include "recognition/travel/model/ocr_records.h"

namespace mirrit::travel {

// One box of a Latin or code line to classify: the labels first..last of the
// band inside the tight box, already sampled into a 64 x 64 glyph (1 = ink,
// the outer ring 0) of that box's width and height.
struct LatinGlyphRequest {
  const int16_t* pixels;
  int stride;
  int first;
  int last;
  int left;
  int top;
  int right;
  int bottom;
  uint8_t* glyph;  // the classifier may thicken it
  int width;
  int height;
  int option;
};

struct ClassifierOps {
  // Glyph features and the Latin classifier: the ten best raw classes
  // (8831 + Latin class) and distances, best first. 1, or 0 when the box
  // cannot be classified (the caller then treats it as a reject).
  int (*classify_latin_glyph)(const LatinGlyphRequest& request, int16_t* classes, int16_t* distances);
  // Classifies the pixels holding exactly `label` inside the box into `out`
  // (Latin classes 0-172 and distances); answers the character of the best
  // class, 0 when the box gives no glyph or no character.
  int (*recog_latin_cell)(const int16_t* pixels, int stride, int label, int left, int top, int right, int bottom,
                          CandidateList* out, int option);
  // The mixed hanzi and ASCII classifier over labels first..last in the box;
  // always sets out->valid to 1.
  void (*recog_mixed_cell)(const int16_t* pixels, int stride, int height, int first, int last, int left, int top,
                           int right, int bottom, const FieldState* state, SpanResult* out, int option);
  // Rows from the bottom of the box to the lowest ink row of an upper part
  // of labels lo..hi, or 0 when the box does not split that way.
  int (*find_stacked_split)(const int16_t* pixels, int stride, int lo, int hi, int left, int top, int right,
                            int bottom);
  // Enclosed background regions of a glyph larger than min_size pixels.
  int (*count_glyph_holes)(const uint8_t* glyph, int width, int height, int min_size);
};

}  // namespace mirrit::travel
