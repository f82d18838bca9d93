/*
 * Opens the installed fonts, renders characters into grey bitmaps and stamps them on a Sheet.
 * FontCatalogue::Open runs first and owns the faces; a TextStyle only borrows pointers to them, so
 * the catalogue must outlive the styles built from it. Measuring, drawing and sizing all decode
 * UTF-8 where needed and go through Glyph, which picks the face, renders, then widens and spreads
 * the bitmap, so the same style gives the same shapes in each of them.
 */
#include "tools/independent_renderer/typeset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace mirrit::indep {
namespace {

// `index` selects a face inside a font collection, since one .ttc file holds several. `heavy` is
// copied to NamedFace, where it keeps the face out of PickLabelFace.
struct Candidate {
  const char* name;
  const char* path;
  int index;
  bool heavy;
};

// The order matters: Open keeps it in hanzi_, so the first installed entry becomes Fallback(), and
// the position of an entry decides which random draw selects it. Reordering or inserting entries
// changes the faces a given seed yields.
const Candidate kHanziFaces[] = {
    {"wqy-zenhei", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0, false},
    {"wqy-microhei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0, false},
    {"arphic-uming", "/usr/share/fonts/truetype/arphic/uming.ttc", 0, false},
    {"arphic-ukai", "/usr/share/fonts/truetype/arphic/ukai.ttc", 0, false},
    {"noto-sans-cjk", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2, false},
    {"noto-sans-cjk-bold", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2, true},
    {"noto-serif-cjk", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", 2, false},
    {"noto-serif-cjk-bold", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 2, true},
};

// Answers nullptr both for an absent file and for one that cannot be opened, so Open can skip a
// face without telling the two apart.
std::unique_ptr<NamedFace> OpenFace(const char* name, const char* path, int index, bool heavy) {
  if (!std::filesystem::exists(path)) return nullptr;
  auto face = fonts::FontFace::Open(path, index);
  if (!face) return nullptr;
  auto named = std::make_unique<NamedFace>();
  named->name = name;
  named->heavy = heavy;
  named->face = std::move(face);
  return named;
}

// The two zeros leave the outline unshifted; position is settled later, when the drawing functions
// round the pen to whole pixels.
fonts::RenderStyle Style(const TextStyle& s) { return {s.pixel_size, s.embolden_64, 0, 0}; }

// The glyph scaled horizontally by `scale` (linear between columns), its
// placement and advance scaled with it.
fonts::GreyBitmap Widened(const fonts::GreyBitmap& g, double scale) {
  fonts::GreyBitmap out;
  // At least one column is kept, so a narrow glyph under a small scale cannot vanish.
  out.width = std::max(1, static_cast<int>(std::lround(g.width * scale)));
  out.height = g.height;
  out.left = static_cast<int>(std::lround(g.left * scale));
  out.top = g.top;
  out.advance = static_cast<int>(std::lround(g.advance * scale));
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  // An empty glyph has no column to sample, and the clamp below would get an upper bound of -1
  // under its lower bound of 0.
  if (g.width == 0) return out;
  for (int x = 0; x < out.width; ++x) {
    // Maps the centre of an output column back to the source. With scale 0.8, column 0 lands on
    // 0.5 / 0.8 - 0.5 = 0.125, so it takes 7/8 of source column 0 and 1/8 of column 1. The clamp
    // repeats the edge column where the centre falls outside.
    const double sx = std::clamp((x + 0.5) / scale - 0.5, 0.0, g.width - 1.0);
    const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, g.width - 1);
    const double f = sx - x0;
    for (int y = 0; y < g.height; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * g.width;
      out.pixels[static_cast<std::size_t>(y) * out.width + x] =
          static_cast<std::uint8_t>(std::lround(g.pixels[row + x0] * (1 - f) + g.pixels[row + x1] * f));
    }
  }
  return out;
}

// The glyph's ink grown by `radius` pixels on every side: each pixel takes
// the strongest cover of the pixels about it, one at distance d counted
// whole up to d = radius and fading to nothing at radius + 1. The advance stays,
// so the grown ink eats into the gap to the next character.
fonts::GreyBitmap Spread(const fonts::GreyBitmap& g, double radius) {
  // A margin of ceil(radius) is enough: a pixel one step further away is at least radius + 1
  // distant and counts for nothing.
  const int m = static_cast<int>(std::ceil(radius));
  fonts::GreyBitmap out;
  out.width = g.width + 2 * m;
  out.height = g.height + 2 * m;
  // Left and top move out by the margin, so the original ink keeps its place relative to the pen
  // and the baseline.
  out.left = g.left - m;
  out.top = g.top + m;
  out.advance = g.advance;
  out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double best = 0;
      for (int dy = -m; dy <= m; ++dy)
        for (int dx = -m; dx <= m; ++dx) {
          const int sx = x - m + dx, sy = y - m + dy;
          if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) continue;
          // With radius 0.5 a direct neighbour (d = 1) counts half, and a diagonal one (d = 1.41)
          // about 0.09.
          const double reach = std::clamp(radius + 1.0 - std::sqrt(double(dx * dx + dy * dy)), 0.0, 1.0);
          best = std::max(best, reach * g.pixels[static_cast<std::size_t>(sy) * g.width + sx]);
        }
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = static_cast<std::uint8_t>(std::lround(best));
    }
  return out;
}

// The glyph of `c` in the style's face, else its fallback; nullopt for a
// character neither has (and for white space, which has no ink).
std::optional<fonts::GreyBitmap> Glyph(const TextStyle& s, char32_t c) {
  // The style's own face must be set, while the fallback may be null.
  NamedFace* face = s.face->face->HasGlyph(c) ? s.face : s.fallback;
  if (face == nullptr || !face->face->HasGlyph(c)) return std::nullopt;
  auto g = face->face->Render(c, Style(s));
  if (g && s.width != 1.0) g = Widened(*g, s.width);
  // Spreading follows widening so that the ink grows equally in both directions; the other way
  // round, the horizontal growth would be scaled too.
  if (g && s.spread > 0) g = Spread(*g, s.spread);
  return g;
}

// Two fifths of the em, rounded down: 16 pixels at 40. Tracking is not added to spaces.
int SpaceWidth(const TextStyle& s) { return s.pixel_size * 2 / 5; }

}  // namespace

std::unique_ptr<FontCatalogue> FontCatalogue::Open() {
  auto c = std::unique_ptr<FontCatalogue>(new FontCatalogue());
  for (const Candidate& k : kHanziFaces)
    if (auto f = OpenFace(k.name, k.path, k.index, k.heavy)) c->hanzi_.push_back(std::move(f));
  c->ocrb_ = OpenFace("ocr-b", "/usr/share/fonts/opentype/ocr-b/OCRB.otf", 0, false);
  c->latin_ = OpenFace("dejavu-sans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, false);
  // OCR-B stands in for a missing DejaVu Sans. It is opened a second time because latin_ and ocrb_
  // each own their face.
  if (!c->latin_) c->latin_ = OpenFace("ocr-b", "/usr/share/fonts/opentype/ocr-b/OCRB.otf", 0, false);
  if (c->hanzi_.empty() || !c->ocrb_ || !c->latin_) return nullptr;
  return c;
}

NamedFace& FontCatalogue::PickValueFace(RandomSource& random) {
  // Open refuses an empty hanzi_, so the upper bound is never below 0.
  NamedFace& picked = *hanzi_[static_cast<std::size_t>(random.Int(0, static_cast<int>(hanzi_.size()) - 1))];
  return forced_value_ != nullptr ? *forced_value_ : picked;
}

bool FontCatalogue::ForceValueFace(const std::string& name) {
  if (name.empty()) {
    forced_value_ = nullptr;
    return true;
  }
  for (auto& f : hanzi_)
    if (f->name == name) {
      // Borrowed from hanzi_, which is not changed after Open, so the pointer holds as long as the
      // catalogue does.
      forced_value_ = f.get();
      return true;
    }
  return false;
}

// Ignores forced_value_: forcing a face affects values only.
NamedFace& FontCatalogue::PickLabelFace(RandomSource& random) {
  std::vector<NamedFace*> regular;
  for (auto& f : hanzi_)
    if (!f->heavy) regular.push_back(f.get());
  return *regular[static_cast<std::size_t>(random.Int(0, static_cast<int>(regular.size()) - 1))];
}

std::vector<std::string> FontCatalogue::HanziFaceNames() const {
  std::vector<std::string> names;
  for (const auto& f : hanzi_) names.push_back(f->name);
  return names;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the number of continuation bytes. 国 is E5 9B BD: E5 leaves 5, adding 9B
    // makes 0x15B, and adding BD makes 0x56FD.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    // A sequence cut off by the end of the text is dropped, which keeps the loop below from
    // reading past it.
    if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) break;
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

int MeasureText(const TextStyle& style, const std::string& text) {
  int x = 0;
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U' ') {
      x += SpaceWidth(style);
      continue;
    }
    const auto g = Glyph(style, c);
    if (g) x += g->advance + static_cast<int>(std::lround(style.tracking));
  }
  return x;
}

int DrawText(Sheet& sheet, const TextStyle& style, const std::string& text, int x, int baseline) {
  // The pen stays fractional and is rounded only for stamping, so tracking of less than a pixel
  // adds up along the line.
  double pen = x;
  for (char32_t c : DecodeUtf8(text)) {
    if (c == U' ') {
      pen += SpaceWidth(style);
      continue;
    }
    const auto g = Glyph(style, c);
    if (!g) continue;
    sheet.Stamp(*g, static_cast<int>(std::lround(pen)), baseline, style.ink, style.opacity);
    pen += g->advance + style.tracking;
  }
  return static_cast<int>(std::lround(pen));
}

void DrawPitched(Sheet& sheet, const TextStyle& style, const std::string& text, int x, int baseline, double pitch) {
  int k = 0;
  for (char32_t c : DecodeUtf8(text)) {
    const auto g = Glyph(style, c);
    if (g) {
      const double cell = x + k * pitch;
      // Centres the ink, not the advance, hence the subtraction of the left bearing. With x = 100,
      // pitch 30, k = 2, width 20 and left 3, the cell starts at 160 and the pen goes to 160 + 5 -
      // 3 = 162.
      const int pen = static_cast<int>(std::lround(cell + (pitch - g->width) / 2.0 - g->left));
      sheet.Stamp(*g, pen, baseline, style.ink, style.opacity);
    }
    // Counts characters without a glyph as well, so a space or an unknown character leaves its
    // cell blank and later ones keep their places.
    ++k;
  }
}

int InkHeight(const TextStyle& style, bool hanzi) {
  const auto g = Glyph(style, hanzi ? U'国' : U'H');
  // The top includes any spread, as Glyph has already applied it. Without a glyph, 7/10 of the em
  // stands in: 28 pixels at 40.
  return g ? g->top : style.pixel_size * 7 / 10;
}

}  // namespace mirrit::indep
