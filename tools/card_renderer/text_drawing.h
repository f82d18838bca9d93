// Draws UTF-8 text onto a canvas with the system fonts: hanzi from one of
// the CJK faces (WenQuanYi Zen Hei unless a style picks another), digits,
// capitals and punctuation from OCR-B (or another code-line face a style
// picks).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/fonts/font_face.h"

namespace mirrit::cardrender {

struct TextStyle {
  int pixel_size = 40;  // em size of the hanzi face
  int ascii_size = 0;   // em size of the OCR-B face (0: the hanzi size)
  float ink = 45.0f;    // grey of full ink
  int spacing = 0;      // extra pixels after each character
  int ascii_pitch = 0;  // when above 0, ASCII characters sit at this fixed pitch
  int embolden_64 = 0;  // outline emboldening in 1/64 pixel
  // Joins the tall pieces of each character (e.g. the two halves of 份) by a
  // bar across its middle, so that each character is one ink component.
  bool bridge_pieces = false;
  // Cuts a two-pixel white gap through the middle of every hanzi.
  bool broken = false;
  int hanzi_face = 0;  // index in fonts::CjkFaces()
  int code_face = 0;   // the ASCII face: index in fonts::CodeLineFaces() (0: OCR-B)
  // Ink spread (a worn ribbon, a soaking paper, a dark scan): every glyph's
  // ink grows by this radius in 1/64 pixel, so that close neighbours touch;
  // digits are then set tight (without their right bearing).
  int spread_64 = 0;
  // When set, the ink's coverage (0..1) is also added here: the colour
  // scan gives the print it marks (the labels) its own colour.
  Canvas* cover = nullptr;
};

// Where a card's print lands against its design: the whole print moved by
// (dx, dy) and each line by its own jitter of up to `jitter` pixels either
// way, drawn from `seed`.
struct PrintPlacement {
  int dx = 0;
  int dy = 0;
  int jitter = 0;
  std::uint64_t seed = 0;
};

// Where a text landed: ink boxes (pixels covered by half or more) of the
// whole text and of each character, and the pen position after it.
struct DrawnText {
  PixelBox box;
  std::vector<PixelBox> chars;
  int end_x = 0;
};

// Decodes UTF-8 into code points (invalid bytes are skipped).
std::vector<char32_t> DecodeUtf8(const std::string& text);

class TextDrawer {
 public:
  // Null when a font cannot be opened.
  static std::unique_ptr<TextDrawer> Open();

  // Whether CJK face `index` can be drawn with (opened on first use).
  bool HasHanziFace(int index);

  // The placement every Draw applies until it is set again; LineJitter
  // gives the next line's own shift.
  void SetPlacement(const PrintPlacement& placement);
  std::pair<int, int> LineJitter();

  // Draws `text` with its pen starting at column x on baseline row
  // `baseline`. With `dry_run` nothing is painted, only measured.
  DrawnText Draw(Canvas& canvas, const std::string& text, int x, int baseline, const TextStyle& style,
                 bool dry_run = false);

 private:
  TextDrawer(std::unique_ptr<fonts::FontFace> hanzi, std::unique_ptr<fonts::FontFace> ascii);
  fonts::FontFace* HanziFace(int index);
  fonts::FontFace& AsciiFace(int code_face);
  std::vector<std::unique_ptr<fonts::FontFace>> hanzi_;  // by CjkFaces() index, opened on use
  std::vector<bool> tried_;
  std::unique_ptr<fonts::FontFace> ascii_;
  std::vector<std::unique_ptr<fonts::FontFace>> code_faces_;  // by CodeLineFaces() index, opened on use
  std::vector<bool> code_tried_;
  PrintPlacement placement_;
  std::uint64_t jitter_state_ = 0;
};

}  // namespace mirrit::cardrender
