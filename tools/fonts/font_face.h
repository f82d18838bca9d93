// A FreeType face opened from a font file, rendering single characters as
// anti-aliased grey bitmaps. Owns its FreeType library instance, so faces
// can be used on different threads (one face per thread). Shared by the
// recognition model generator and the test-image renderers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirrit::fonts {

// 8-bit coverage, row-major, 0 = paper, 255 = full ink.
struct GreyBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  // Placement against the pen position on the baseline, in pixels: the
  // bitmap's left column lies `left` right of the pen, its top row `top`
  // above the baseline; the pen then moves on by `advance`.
  int left = 0;
  int top = 0;
  int advance = 0;
};

// How one character is drawn.
struct RenderStyle {
  int pixel_size;   // em height in pixels
  int embolden_64;  // outline emboldening in 1/64 pixel (negative thins)
  int shift_x_64;   // sub-pixel placement in 1/64 pixel
  int shift_y_64;
};

class FontFace {
 public:
  // Opens face `index` of the file at `path`; nullptr when FreeType cannot.
  static std::unique_ptr<FontFace> Open(const std::string& path, int index);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool HasGlyph(char32_t codepoint) const;

  // Renders `codepoint` from its outline; nullopt when the face has no glyph
  // for it or rendering fails. The bitmap holds the glyph's ink box only.
  std::optional<GreyBitmap> Render(char32_t codepoint, const RenderStyle& style);

 private:
  struct Handles;
  explicit FontFace(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

// A font file and the face inside it.
struct FontSpec {
  std::string path;
  int index;  // face in a collection
};

// Hanzi (and a second drawing of digits and capitals): WenQuanYi Zen Hei.
FontSpec HanziFont();
// Digits and capitals as the ID number prints them: OCR-B.
FontSpec DigitFont();
// Printed Latin text: DejaVu Sans.
FontSpec LatinFont();

// The CJK faces a card's hanzi may be printed in, each from a Debian
// package (scripts/install-deps.sh). Index 0 is HanziFont().
struct CjkFace {
  const char* name;  // short name used on command lines and in truth files
  FontSpec spec;
};
const std::vector<CjkFace>& CjkFaces();
// Index of the face called `name` in CjkFaces(), -1 when there is none.
int CjkFaceIndex(const std::string& name);

// The monospaced faces code lines may be printed in: OCR-B (index 0) and
// faces of other printers, each from a Debian package
// (scripts/install-deps.sh). The faces not held out may be drawn to train
// or tune the engine; a held-out face is only ever drawn to judge it.
struct CodeLineFace {
  const char* name;  // short name used on command lines and in truth files
  FontSpec spec;
  bool held_out;
};
const std::vector<CodeLineFace>& CodeLineFaces();
// Index of the face called `name` in CodeLineFaces(), -1 when there is none.
int CodeLineFaceIndex(const std::string& name);

}  // namespace mirrit::fonts
