// Field strips rendered with the system fonts (hanzi face and OCR-B) at
// 300 dpi sizes, binarised, read through RecogFieldStrip and scored against
// their text. The characters come from the hanzi classes a test model of
// kRenderedHanziLimit classes holds, so a model generated with that limit
// can read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/card_renderer/text_drawing.h"

namespace mirrit::travel::testing {

// Hanzi classes of the generated test model (the first level-1 hanzi in
// code order, through "错").
inline constexpr int kRenderedHanziLimit = 470;

struct RenderedStrip {
  std::string text;
  std::vector<int16_t> pixels;  // 1 = ink, row 0 at the top
  int width = 0;
  int height = 0;
  std::vector<int> truth;  // character keys of the text, spaces left out
};

// Names, places, dates and mixed fields.
std::vector<std::string> FieldTexts();
// Ten-hanzi strips for timing.
std::vector<std::string> TenHanziTexts();
// Names, places, dates and mixed fields of any level-1 hanzi, for the full
// model.
std::vector<std::string> FullModelTexts();

// The text drawn with a hanzi em size of `size` pixels and `embolden`
// 1/64 pixels of outline emboldening.
RenderedStrip RenderFieldStrip(cardrender::TextDrawer& drawer, const std::string& text, int size, int embolden);

// The character keys of the strip as read (a hanzi class as 100000 + class,
// an ASCII class as its character, anything else -1).
std::vector<int> ReadRenderedStrip(const RenderedStrip& strip);

// Characters of `truth` that `read` gets wrong: the edit distance.
int ReadingErrors(const std::vector<int>& truth, const std::vector<int>& read);

// Every hanzi of the texts is a level-1 hanzi of a class below `limit`.
bool TextsFitTheModel(const std::vector<std::string>& texts, int limit = kRenderedHanziLimit);

}  // namespace mirrit::travel::testing
