// The three card faces as the ID-card engine expects to find them, drawn on
// a card-sized canvas (85.6 x 54 mm at 300 dpi) and placed in a scan window.
//
// Engine coordinates: columns from the left, rows counted from the bottom of
// the picture (the engine's images are stored bottom row first); a box's
// "top" is its lowest buffer row. Constants below say which reading step of
// the engine they serve.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/card_content.h"
#include "tools/card_renderer/text_drawing.h"

namespace mirrit::cardrender {

inline constexpr int kCardWidth = 1011;
inline constexpr int kCardHeight = 638;

// Box in engine coordinates: left, right, top (lowest buffer row), bottom.
struct EngineBox {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// Where the card lies in the scan window (picture coordinates of its
// top-left corner) and the window's size.
struct ScanGeometry {
  int width = 0;
  int height = 0;
  int card_x = 0;
  int card_y = 0;

  // A card-local picture box in engine coordinates of the scan.
  EngineBox ToEngine(const PixelBox& local) const {
    return {local.left + card_x, local.right + card_x, height - 1 - (local.bottom + card_y),
            height - 1 - (local.top + card_y)};
  }
};

struct LaidOutLine {
  std::string field;  // name, sex_nation, birth, address, validity, number, authority, title
  PixelBox box;       // card-local ink box, label and value together
  std::string text;   // the printed text (UTF-8), labels included
};

enum class Face { kKind1Front, kKind2Front, kKind2Back };

// Drawing switches that change the print itself. Everything after the two
// preset switches is a card's own print variation (card_style.h draws it);
// left at its defaults the face is drawn as designed.
struct PrintOptions {
  bool touching_digits = false;  // number digits close enough to touch
  bool broken_hanzi = false;     // a thin white gap through every hanzi of the fields

  int hanzi_face = 0;             // fonts::CjkFaces() index of the values' hanzi
  int value_embolden_64 = 0;      // added to the layout's own value weight
  int label_embolden_64 = 0;      // added to the layout's own label weight
  int digit_embolden_64 = 0;      // added to the number digits' weight
  int value_size = 0;             // pixels added to the value and digit em sizes
  int label_size = 0;             // pixels added to the label em size
  float value_ink = -1.0f;        // grey of the values' full ink; below 0 the layout's own
  float label_ink = -1.0f;        // grey of the labels' full ink; below 0 the layout's own
  bool number_label = false;      // newer front: the label 公民身份号码 before the number
  PrintPlacement placement;       // the print's shift against the design
  float paper = -1.0f;            // card tone; below 0 the designed paper
  int pattern_depth = 0;          // greys the faint background pattern takes off the paper
  bool track_labels = false;      // keep the labels' coverage (for the colour scan)
  int name_label_shift = 0;       // the label 姓名 drawn this many pixels nearer its value
  int ink_spread_64 = 0;          // ink spread of all print, radius in 1/64 px (touching print)
  int squeeze = 0;                // pixels taken off the gap after each value and label character
  int number_pitch = 0;           // newer front: the number digits' pitch; 0 the design's
  int number_digit_size = 0;      // newer front: the number digits' em size; 0 the design's
};

struct CardDrawing {
  explicit CardDrawing(float paper) : card(kCardWidth, kCardHeight, paper) {}
  Canvas card;
  Canvas label_cover{0, 0, 0.0f};  // the labels' ink coverage, when tracked
  PixelBox portrait;  // kind 1: the portrait block; kind 2 front: the photo
  std::vector<LaidOutLine> lines;
  // Slots 0-9 the engine should deliver for this face (UTF-8).
  std::array<std::string, 10> slots;
  // Constraint violations found while laying out (empty when the face is
  // what the engine expects).
  std::vector<std::string> violations;
};

// Paper with a mild texture, below 255 everywhere.
void PaintPaper(Canvas& card, std::uint64_t seed);

// Draws one face of a card with `content` for the scan window `scan`.
CardDrawing LayOutFace(TextDrawer& drawer, Face face, const CardContent& content, const ScanGeometry& scan,
                       const PrintOptions& options, std::uint64_t seed);

// The scan window of a face: kind 1 fronts 1110 x 780 (scan type 1); kind 2
// faces 1050 x 660 (type 6 on the FS533) or 1035 x 780 (type 6 on the IDA3).
ScanGeometry ScanGeometryFor(Face face, bool ida3);

}  // namespace mirrit::cardrender
