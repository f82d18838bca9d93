// The faces this tool draws with, found among the Debian fonts installed
// (WenQuanYi, AR PL, Noto CJK, OCR-B, DejaVu), and text laid down on a sheet
// in one of them, proportionally or at a fixed pitch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/fonts/font_face.h"
#include "tools/independent_renderer/random_source.h"
#include "tools/independent_renderer/sheet.h"

namespace mirrit::indep {

struct NamedFace {
  std::string name;    // "wqy-zenhei", "noto-sans-bold", ...
  bool heavy = false;  // a bold cut: drawn without much more emboldening
  std::unique_ptr<fonts::FontFace> face;
};

class FontCatalogue {
 public:
  // Opens every face it knows that is installed; nullptr when no hanzi face
  // or no OCR-B is there.
  static std::unique_ptr<FontCatalogue> Open();

  // A hanzi face for values (any installed), or for labels (a regular cut).
  NamedFace& PickValueFace(RandomSource& random);
  // Draws the values of every later document in the face `name` (its print
  // weight follows the face), for sets that test one face; "" draws from
  // every face again. The pick is still drawn from the document's random
  // source, so everything else on the document stays what its seed gives.
  // False (and nothing changed) when no such face is installed.
  bool ForceValueFace(const std::string& name);
  NamedFace& PickLabelFace(RandomSource& random);
  NamedFace& Ocrb() { return *ocrb_; }
  NamedFace& Latin() { return *latin_; }
  // The face that draws a character `face` lacks.
  NamedFace& Fallback() { return *hanzi_.front(); }
  std::vector<std::string> HanziFaceNames() const;

 private:
  std::vector<std::unique_ptr<NamedFace>> hanzi_;
  NamedFace* forced_value_ = nullptr;
  std::unique_ptr<NamedFace> ocrb_;
  std::unique_ptr<NamedFace> latin_;
};

// How a run of text is drawn.
struct TextStyle {
  NamedFace* face = nullptr;
  NamedFace* fallback = nullptr;
  int pixel_size = 40;  // em in pixels
  int embolden_64 = 0;  // synthetic weight
  double tracking = 0;  // extra pixels after each character
  double spread = 0;    // pixels the ink grows by on every side (ink soaking the paper)
  double width = 1.0;   // horizontal scale of every glyph (condensed or wide print)
  Rgb ink{20, 20, 20};
  double opacity = 1.0;
};

std::u32string DecodeUtf8(const std::string& text);

// Width in pixels the text takes in `style`.
int MeasureText(const TextStyle& style, const std::string& text);
// Draws the text with its first pen position at x and its baseline at y;
// answers the pen position after the last character.
int DrawText(Sheet& sheet, const TextStyle& style, const std::string& text, int x, int baseline);
// Draws one character per `pitch` pixels, each centred in its cell (code
// lines, the identity number).
void DrawPitched(Sheet& sheet, const TextStyle& style, const std::string& text, int x, int baseline, double pitch);
// Height above the baseline of the capital "H" (or of "国" when `hanzi`)
// in the style, for sizing text by its ink.
int InkHeight(const TextStyle& style, bool hanzi);

}  // namespace mirrit::indep
