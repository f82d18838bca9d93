/*
 * Turns UTF-8 text into glyph bitmaps, wears them as the style asks and blends them onto a canvas
 * while measuring where the ink lands. Draw is the centre: it decodes the text, picks a face for
 * each character, alters the bitmap and moves a pen along the baseline. Faces beyond the two
 * opened at the start are loaded on first use and kept, and a failed load is remembered.
 * SetPlacement leaves a shift that later Draw calls apply, while LineJitter only returns a shift,
 * which the caller has to add itself.
 */
#include "tools/card_renderer/text_drawing.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace mirrit::cardrender {
namespace {

struct Piece {
  PixelBox box;
};

// 8-connected pieces of the bitmap's pixels covered by half or more.
std::vector<Piece> InkPieces(const fonts::GreyBitmap& bm) {
  // 0 marks a pixel not yet reached; otherwise the entry is the number of its piece, counted from
  // 1.
  std::vector<int> label(bm.pixels.size(), 0);
  std::vector<Piece> pieces;
  std::vector<int> stack;
  for (int y = 0; y < bm.height; ++y) {
    for (int x = 0; x < bm.width; ++x) {
      const int i = y * bm.width + x;
      if (bm.pixels[i] < 128 || label[i] != 0) continue;
      Piece piece;
      label[i] = static_cast<int>(pieces.size()) + 1;
      stack.push_back(i);
      // Flood fill with its own stack. Pixels are labelled when pushed, not when popped, so none
      // is pushed twice.
      while (!stack.empty()) {
        const int j = stack.back();
        stack.pop_back();
        const int jx = j % bm.width, jy = j / bm.width;
        piece.box.Add(jx, jy);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = jx + dx, ny = jy + dy;
            if (nx < 0 || ny < 0 || nx >= bm.width || ny >= bm.height) continue;
            const int k = ny * bm.width + nx;
            if (bm.pixels[k] >= 128 && label[k] == 0) {
              label[k] = label[i];
              stack.push_back(k);
            }
          }
      }
      pieces.push_back(piece);
    }
  }
  return pieces;
}

// A piece counts as tall from six tenths of the bitmap height: at height 40 that is 24 rows. The
// bar then covers rows 17 to 23, from the left edge of the leftmost tall piece to the right edge
// of the rightmost.
void BridgeTallPieces(fonts::GreyBitmap& bm) {
  PixelBox span;
  int tall = 0;
  for (const Piece& p : InkPieces(bm)) {
    if (p.box.Height() * 10 >= bm.height * 6) {
      ++tall;
      span.Unite(p.box);
    }
  }
  // With fewer than two tall pieces there is nothing to join, and the glyph stays as it was.
  if (tall < 2) return;
  const int mid = bm.height / 2;
  for (int y = std::max(0, mid - 3); y <= std::min(bm.height - 1, mid + 3); ++y)
    for (int x = span.left; x <= span.right; ++x) bm.pixels[y * bm.width + x] = 255;
}

// Clears two columns from the middle on, 15 and 16 for a width of 30. The limit keeps a bitmap one
// pixel wide within its row.
void CutGap(fonts::GreyBitmap& bm) {
  const int mid = bm.width / 2;
  for (int y = 0; y < bm.height; ++y)
    for (int x = mid; x < std::min(bm.width, mid + 2); ++x) bm.pixels[y * bm.width + x] = 0;
}

// Grows the glyph's ink by `radius_64` / 64 pixels: each pixel takes the
// strongest coverage within the radius, weakened by how far past the radius
// its source lies, so that fractions of a pixel widen strokes smoothly. The
// bitmap is padded to hold the wider ink.
void SpreadInk(fonts::GreyBitmap& bm, int radius_64) {
  if (radius_64 <= 0 || bm.width <= 0 || bm.height <= 0) return;
  const double radius = radius_64 / 64.0;
  // One pixel more than the rounded-up radius leaves room for the soft edge: 96/64 gives a radius
  // of 1.5 and a reach of 3.
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  const int w = bm.width + 2 * reach, h = bm.height + 2 * reach;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h, 0);
  struct Tap {
    int dx, dy;
    double weight;
  };
  // The weights depend only on the offset, so they are worked out once. At radius 1.5 a direct
  // neighbour weighs 1, a diagonal one 1.5 + 0.5 - 1.41 = 0.59, and one two pixels away 0, so it
  // is dropped.
  std::vector<Tap> taps;
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const double weight = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
      if (weight > 0.0) taps.push_back({dx, dy, weight});
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double best = 0.0;
      for (const Tap& t : taps) {
        // Output coordinates include the padding; taking off the reach leads back to the source
        // bitmap, and offsets outside it add no ink.
        const int sx = x - reach + t.dx, sy = y - reach + t.dy;
        if (sx < 0 || sy < 0 || sx >= bm.width || sy >= bm.height) continue;
        best = std::max(best, bm.pixels[static_cast<std::size_t>(sy) * bm.width + sx] * t.weight);
      }
      out[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(std::lround(best));
    }
  bm.pixels = std::move(out);
  bm.width = w;
  bm.height = h;
  // The offsets move with the padding, so the old ink keeps its place on the canvas and grows
  // evenly around it. The advance is left alone.
  bm.left -= reach;
  bm.top += reach;
}

}  // namespace

// The lead byte gives the length and its low bits begin the code point. For E6 A0 8B the length is
// 3, and 6, 20 and 0B (hex) join to U+680B, 栋. A stray continuation byte, or a sequence cut off by
// the end of the text, is passed over one byte at a time.
std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > text.size()) {
      ++i;
      continue;
    }
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += n;
  }
  return out;
}

std::unique_ptr<TextDrawer> TextDrawer::Open() {
  const fonts::FontSpec h = fonts::HanziFont(), a = fonts::DigitFont();
  auto hanzi = fonts::FontFace::Open(h.path, h.index);
  auto ascii = fonts::FontFace::Open(a.path, a.index);
  if (!hanzi || !ascii) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<TextDrawer>(new TextDrawer(std::move(hanzi), std::move(ascii)));
}

// The tables get one slot for each listed face, and slot 0 takes the hanzi face already opened, so
// CjkFaces() must not be empty.
TextDrawer::TextDrawer(std::unique_ptr<fonts::FontFace> hanzi, std::unique_ptr<fonts::FontFace> ascii)
    : hanzi_(fonts::CjkFaces().size()),
      tried_(fonts::CjkFaces().size(), false),
      ascii_(std::move(ascii)),
      code_faces_(fonts::CodeLineFaces().size()),
      code_tried_(fonts::CodeLineFaces().size(), false) {
  hanzi_[0] = std::move(hanzi);
  tried_[0] = true;
}

// Returns null for an index out of range or a face that would not open. The attempt is marked
// before opening, so a missing font is tried only once.
fonts::FontFace* TextDrawer::HanziFace(int index) {
  if (index < 0 || index >= static_cast<int>(hanzi_.size())) return nullptr;
  const auto i = static_cast<std::size_t>(index);
  if (!tried_[i]) {
    tried_[i] = true;
    const fonts::FontSpec& spec = fonts::CjkFaces()[i].spec;
    hanzi_[i] = fonts::FontFace::Open(spec.path, spec.index);
  }
  return hanzi_[i].get();
}

bool TextDrawer::HasHanziFace(int index) { return HanziFace(index) != nullptr; }

fonts::FontFace& TextDrawer::AsciiFace(int code_face) {
  // Face 0 is OCR-B, opened with the drawer; a face that cannot be opened
  // draws as OCR-B.
  if (code_face <= 0 || code_face >= static_cast<int>(code_faces_.size())) return *ascii_;
  const auto i = static_cast<std::size_t>(code_face);
  if (!code_tried_[i]) {
    code_tried_[i] = true;
    const fonts::FontSpec& spec = fonts::CodeLineFaces()[i].spec;
    code_faces_[i] = fonts::FontFace::Open(spec.path, spec.index);
  }
  return code_faces_[i] ? *code_faces_[i] : *ascii_;
}

// Also restarts the jitter sequence from the seed, so setting the same placement again repeats the
// same line shifts.
void TextDrawer::SetPlacement(const PrintPlacement& placement) {
  placement_ = placement;
  jitter_state_ = placement.seed;
}

// Each call takes two steps of the sequence, so the order in which lines ask for their shift
// decides what they get. With a jitter of 5 the remainder by 11 runs from 0 to 10, which becomes
// -5 to 5.
std::pair<int, int> TextDrawer::LineJitter() {
  if (placement_.jitter <= 0) return {0, 0};
  // splitmix64 steps: the same jitter on every platform.
  auto next = [&] {
    jitter_state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = jitter_state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int>(z % static_cast<std::uint64_t>(2 * placement_.jitter + 1)) - placement_.jitter;
  };
  const int jx = next();
  return {jx, next()};
}

// The caller passes design coordinates and the placement is added here. The boxes returned are in
// shifted canvas positions, but end_x has the shift taken off again, so it can serve as the x of a
// following Draw.
DrawnText TextDrawer::Draw(Canvas& canvas, const std::string& text, int x, int baseline, const TextStyle& style,
                           bool dry_run) {
  DrawnText drawn;
  x += placement_.dx;
  baseline += placement_.dy;
  fonts::FontFace* hanzi = HanziFace(style.hanzi_face);
  if (hanzi == nullptr) hanzi = hanzi_[0].get();
  int pen = x;
  for (char32_t cp : DecodeUtf8(text)) {
    const bool ascii = cp < 0x80;
    if (cp == U' ') {
      pen += (style.ascii_pitch > 0 ? style.ascii_pitch : style.pixel_size / 2);
      // An empty box keeps chars in step with the decoded characters; a glyph that cannot be
      // rendered gets one too, but does not move the pen.
      drawn.chars.push_back({});
      continue;
    }
    fonts::FontFace& face = ascii ? AsciiFace(style.code_face) : *hanzi;
    const int size = ascii && style.ascii_size > 0 ? style.ascii_size : style.pixel_size;
    auto bm = face.Render(cp, {size, style.embolden_64, 0, 0});
    if (!bm) {
      drawn.chars.push_back({});
      continue;
    }
    if (style.bridge_pieces) BridgeTallPieces(*bm);
    if (style.broken && !ascii) CutGap(*bm);
    // Spreading comes last, so it also widens the bar and grows into the cut made just before.
    SpreadInk(*bm, style.spread_64);
    int origin = pen;
    int advance = bm->advance + style.spacing;
    // Print that spreads is set tight: a digit's right bearing goes, so
    // that a 1 reaches into the hanzi after it.
    if (ascii && style.spread_64 > 0) advance = std::min(advance, bm->left + bm->width + style.spacing);
    // A fixed pitch replaces both advance and spacing. With a pitch of 24, a glyph 14 wide and a
    // left bearing of 2, the origin is pen + 3 and the ink starts at pen + 5.
    if (ascii && style.ascii_pitch > 0) {
      // Centre the glyph in its fixed cell.
      origin = pen + (style.ascii_pitch - bm->width) / 2 - bm->left;
      advance = style.ascii_pitch;
    }
    PixelBox box;
    for (int r = 0; r < bm->height; ++r) {
      for (int c = 0; c < bm->width; ++c) {
        const int v = bm->pixels[r * bm->width + c];
        if (v == 0) continue;
        const int px = origin + bm->left + c;
        const int py = baseline - bm->top + r;
        if (!dry_run) {
          canvas.Blend(px, py, v / 255.0f, style.ink);
          if (style.cover != nullptr && style.cover->Inside(px, py))
            style.cover->At(px, py) = std::min(1.0f, style.cover->At(px, py) + v / 255.0f);
        }
        // Fainter edge pixels are painted but left out of the box. Boxes are gathered in a dry run
        // as well, so measuring and painting agree.
        if (v >= 128) box.Add(px, py);
      }
    }
    drawn.chars.push_back(box);
    drawn.box.Unite(box);
    pen += advance;
  }
  drawn.end_x = pen - placement_.dx;
  return drawn;
}

}  // namespace mirrit::cardrender
