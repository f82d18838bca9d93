// Chinese passport data pages in varied print and scan styles: the fields
// in the order the page prints them (type, country code and number; the
// surname and given names in hanzi and pinyin; sex and nationality; a
// personal number on some pages; dates and places of birth and issue; the
// expiry beside the authority), each under its bilingual label, with the
// columns, line pitch, print sizes, hanzi face, weight and ink, paper,
// pattern, placement, skew, half turn, blur, noise, JPEG and colour drawn
// per document. Names take 1-2 surname characters across the surname list
// and 1-2 given characters.
//
// The held-out styles draw the hanzi in Droid Sans Fallback, the paper at
// 236-246 and the values emboldened by 30/64 to 44/64 of a pixel; the
// tuning styles never do any of these.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/chinese_passport_page.h"
#include "tools/travel_renderer/scan_style.h"

namespace mirrit::travelrender {

struct ChinesePageStyle {
  int hanzi_face = 0;  // index in fonts::CjkFaces()
  float paper = 228.0f;
  bool pattern = false;  // a faint guilloche across the page
  float pattern_depth = 0;
  int value_size = 30;  // em of the values
  int label_size = 22;  // em of the labels
  int embolden_64 = 0;  // value weight
  float value_ink = 30.0f;
  float label_ink = 90.0f;
  int row_pitch = 78;   // label baseline to the next label baseline
  int label_gap = 38;   // label baseline to its value's baseline
  int text_left = 560;  // first column
  int column2 = 400;    // the second column, right of the first
  int column3 = 220;    // the top row's second column (its third lies 3/4 of column2 further)
  bool personal_number = false;  // a row with the personal number
  int ocrb_size = 44;
  int shift_x = 0;  // the whole page on the glass
  int shift_y = 0;
  int blur = 0;
  int noise = 0;
  bool jpeg = false;
  bool colour = false;
  double skew_degrees = 0;
  bool upside_down = false;
  // Pages that contradict their code lines, for tests: a text printed in
  // place of a date's value (slot 5 birth, 6 issue, 12 expiry; "" prints
  // nothing), the truth and the code lines kept.
  std::map<int, std::string> misprints;
  // Values printed closer than the faces set them, for tests: extra pixels
  // after each character (below 0: tighter) and the ink spread in 1/64
  // pixel, so that a value's glyphs run into each other.
  int value_spacing = 0;
  int value_spread_64 = 0;
};

ChinesePageStyle RandomChinesePageStyle(StyleSet set, std::uint64_t seed);

// The page of holder `seed` in `style`; empty image when the style's face
// cannot be drawn. Slot 9 is among the fields only when the page prints
// the personal number.
ChinesePassportPage RenderStyledChinesePage(cardrender::TextDrawer& drawer, std::uint64_t seed,
                                            const ChinesePageStyle& style);

// Saves as the style asks (JPEG, colour or grey BMP) with the truth and
// the style beside it. 0 on success.
int SaveStyledChinesePage(const ChinesePassportPage& page, const ChinesePageStyle& style,
                          const std::string& path_without_extension, std::string* written_path = nullptr);

}  // namespace mirrit::travelrender
