// Draws UTF-8 text onto a canvas with the system fonts: hanzi from
// WenQuanYi Zen Hei, digits, capitals and punctuation from OCR-B.
#pragma once

#include <memory>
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

  // Draws `text` with its pen starting at column x on baseline row
  // `baseline`. With `dry_run` nothing is painted, only measured.
  DrawnText Draw(Canvas& canvas, const std::string& text, int x, int baseline, const TextStyle& style,
                 bool dry_run = false);

 private:
  TextDrawer(std::unique_ptr<fonts::FontFace> hanzi, std::unique_ptr<fonts::FontFace> ascii)
      : hanzi_(std::move(hanzi)), ascii_(std::move(ascii)) {}
  std::unique_ptr<fonts::FontFace> hanzi_;
  std::unique_ptr<fonts::FontFace> ascii_;
};

}  // namespace mirrit::cardrender
