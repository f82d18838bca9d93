#include "tools/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace mirrit::fonts {

struct FontFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& path, int index) {
  auto h = std::make_unique<Handles>();
  if (FT_Init_FreeType(&h->library) != 0) return nullptr;
  if (FT_New_Face(h->library, path.c_str(), index, &h->face) != 0) return nullptr;
  return std::unique_ptr<FontFace>(new FontFace(std::move(h)));
}

bool FontFace::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(handles_->face, codepoint) != 0; }

std::optional<GreyBitmap> FontFace::Render(char32_t codepoint, const RenderStyle& style) {
  FT_Face face = handles_->face;
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (index == 0) return std::nullopt;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixel_size)) != 0) return std::nullopt;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return std::nullopt;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return std::nullopt;
  FT_Outline* outline = &face->glyph->outline;
  if (style.embolden_64 != 0) FT_Outline_Embolden(outline, style.embolden_64);
  FT_Outline_Translate(outline, style.shift_x_64, style.shift_y_64);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;

  const FT_Bitmap& bm = face->glyph->bitmap;
  GreyBitmap out;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int r = 0; r < out.height; ++r) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(r) * out.width);
  }
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  return out;
}

FontSpec HanziFont() { return {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0}; }
FontSpec DigitFont() { return {"/usr/share/fonts/opentype/ocr-b/OCRB.otf", 0}; }
FontSpec LatinFont() { return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}; }

const std::vector<CjkFace>& CjkFaces() {
  // Noto CJK collections (sans and serif): face 2 is the Simplified
  // Chinese one. New faces go at the end: the renderers' styles name faces
  // by index, and their cards must not change.
  static const std::vector<CjkFace> faces = {
      {"zenhei", HanziFont()},
      {"microhei", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0}},
      {"noto-regular", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2}},
      {"noto-bold", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2}},
      {"droid", {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0}},
      {"noto-serif-bold", {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 2}},
      // A Ming face only ever drawn to judge the engine: nothing trains on
      // it and nothing is tuned on it (fonts-arphic-gbsn00lp).
      {"sungti", {"/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf", 0}},
      // A Ming face the model generator may train on (fonts-noto-cjk);
      // mirrit_face_probe reads its prints with a model.
      {"noto-serif-regular", {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2}},
  };
  return faces;
}

int CjkFaceIndex(const std::string& name) {
  const std::vector<CjkFace>& faces = CjkFaces();
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (name == faces[i].name) return static_cast<int>(i);
  return -1;
}

const std::vector<CodeLineFace>& CodeLineFaces() {
  // New faces go at the end: the renderers' styles name faces by index.
  static const std::vector<CodeLineFace> faces = {
      {"ocrb", DigitFont(), false},
      {"dejavu-mono", {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 0}, false},
      {"dejavu-mono-bold", {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", 0}, false},
      // Noto Sans Mono CJK SC: its Latin is narrow, half an em wide.
      {"noto-mono", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 7}, false},
      {"noto-mono-bold", {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 7}, false},
      {"liberation-mono", {"/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf", 0}, false},
      {"liberation-mono-bold", {"/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf", 0}, false},
      // WenQuanYi Micro Hei Mono: nothing trains on it and nothing is tuned
      // on it.
      {"microhei-mono", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 1}, true},
  };
  return faces;
}

int CodeLineFaceIndex(const std::string& name) {
  const std::vector<CodeLineFace>& faces = CodeLineFaces();
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (name == faces[i].name) return static_cast<int>(i);
  return -1;
}

}  // namespace mirrit::fonts
