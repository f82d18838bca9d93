/*
 * Draws one card face on a card-sized canvas and supplies the helpers for its lines, text styles
 * and portrait. LayOutFace paints paper first, then shifts its tone, lays the pattern over it,
 * hands the canvas to the layout of the requested face and clamps the result. Paper and pattern
 * each seed their own generator from the card's seed, so changing the draws of one leaves the
 * other as it was. The text drawer is shared between calls: its placement is set before the layout
 * and reset after it.
 */
#include "tools/card_renderer/card_layout.h"

#include <cmath>

#include "tools/card_renderer/face_layouts.h"

namespace mirrit::cardrender {

// Paper tone: well above any ink and below 255, so that the window trim of
// the straightening (which looks for pure-white runs) sees the card edge.
constexpr float kPaperTone = 226.0f;
// Caps each paper pixel and later the finished face, so a raised `paper` option stays below 255
// too: at 245 the lightest texture, 232, would rise to 251 and is cut to 250.
constexpr float kPaperMax = 250.0f;

// Overwrites every pixel, so it has to run before anything else is drawn. Wave (up to 4) and grain
// (up to 2) keep the tone between 220 and 232.
void PaintPaper(Canvas& card, std::uint64_t seed) {
  SeededRandom rng(seed ^ 0x5A5A1234ull);
  const double fx = 0.004 + rng.Below(40) * 0.0001, fy = 0.006 + rng.Below(40) * 0.0001;
  const double phase = rng.Below(628) / 100.0;
  for (int y = 0; y < card.height(); ++y) {
    for (int x = 0; x < card.width(); ++x) {
      const double wave = 4.0 * std::sin(x * fx + phase) * std::cos(y * fy);
      const double grain = static_cast<double>(rng.Below(5)) - 2.0;
      card.At(x, y) = static_cast<float>(std::min<double>(kPaperMax, kPaperTone + wave + grain));
    }
  }
}

// A faint security pattern: two families of thin wavy lines, the darkest
// `depth` greys below the paper.
void PaintPattern(Canvas& card, int depth, std::uint64_t seed) {
  if (depth <= 0) return;
  SeededRandom rng(seed ^ 0x9A77E2Bull);
  // Line spacings of 9.0 to 14.9 and 11.0 to 16.9 pixels.
  const double pitch_a = 9.0 + rng.Below(60) / 10.0, pitch_b = 11.0 + rng.Below(60) / 10.0;
  const double wave_a = 0.010 + rng.Below(20) / 1000.0, wave_b = 0.008 + rng.Below(20) / 1000.0;
  const double amp = 8.0 + rng.Below(16);
  for (int y = 0; y < card.height(); ++y)
    for (int x = 0; x < card.width(); ++x) {
      // Distance (in pitches) to the nearest line of each family.
      const double a = (y + amp * std::sin(x * wave_a)) / pitch_a;
      // The y * 0.5 term makes this family lean, one column to the left for every two rows down,
      // while the first runs roughly level.
      const double b = (x + y * 0.5 + amp * std::cos(y * wave_b)) / pitch_b;
      const double da = std::abs(a - std::round(a)) * pitch_a, db = std::abs(b - std::round(b)) * pitch_b;
      // Full strength on a line, fading to nothing 1.2 pixels away: depth 6 at distance 0.6 takes
      // off 3 greys. Using the nearer line alone keeps crossings no darker than a single line.
      const double line = std::max(0.0, 1.0 - std::min(da, db) / 1.2);
      card.At(x, y) -= static_cast<float>(depth * line);
    }
}

// Each window leaves equal space above and below the card, as in (780 - 638) / 2 = 71. Kind 1 is
// tested first, so `ida3` has no effect on it.
ScanGeometry ScanGeometryFor(Face face, bool ida3) {
  // Kind 1: the card lies near the right end of the window (the text
  // window of the straightening ends 20 columns inside a card edge that
  // is close to the image edge).
  if (face == Face::kKind1Front) return {1110, 780, 80, 71};
  if (ida3) return {1035, 780, 12, 71};
  return {1050, 660, 20, 11};
}

CardDrawing LayOutFace(TextDrawer& drawer, Face face, const CardContent& content, const ScanGeometry& scan,
                       const PrintOptions& options, std::uint64_t seed) {
  CardDrawing out(kPaperTone);
  PaintPaper(out.card, seed);
  if (options.paper >= 0.0f) {
    // Added on top of the painted paper, so the texture survives: an option of 235 lifts every
    // pixel by 9.
    const float lift = options.paper - kPaperTone;
    for (int y = 0; y < out.card.height(); ++y)
      for (int x = 0; x < out.card.width(); ++x) out.card.At(x, y) += lift;
  }
  PaintPattern(out.card, options.pattern_depth, seed);
  // Has to exist before the layout runs, because label styles point at it. Untracked it stays 0 x
  // 0, which RenderCard recognises by its width.
  if (options.track_labels) out.label_cover = Canvas(kCardWidth, kCardHeight, 0.0f);
  drawer.SetPlacement(options.placement);
  switch (face) {
    case Face::kKind1Front: LayOutKind1Front(drawer, content, scan, options, out); break;
    case Face::kKind2Front: LayOutKind2Front(drawer, content, scan, options, out); break;
    case Face::kKind2Back: LayOutKind2Back(drawer, content, scan, options, out); break;
  }
  // The drawer outlives this call, and the next user would otherwise inherit this card's shift.
  drawer.SetPlacement({});
  out.card.Clamp(0.0f, kPaperMax);
  return out;
}

LaidOutLine DrawLine(TextDrawer& drawer, Canvas& card, const std::string& field, int baseline,
                     const std::vector<LinePiece>& pieces, std::vector<DrawnText>* drawn) {
  LaidOutLine line;
  line.field = field;
  // One jitter for the whole line, so label and value keep a common baseline.
  const auto [jx, jy] = drawer.LineJitter();
  int pen = 0;
  for (const LinePiece& piece : pieces) {
    // A non-negative x is a card column; a negative one is a gap after the previous piece, so -12
    // with the pen at 300 starts at 312.
    const int x = piece.x >= 0 ? piece.x + jx : pen - piece.x;
    DrawnText d = drawer.Draw(card, piece.text, x, baseline + jy, piece.style);
    line.box.Unite(d.box);
    pen = d.end_x;
    if (!line.text.empty()) line.text += " ";
    line.text += piece.text;
    // `d` is moved from here, so its box and end_x must be read before.
    if (drawn) drawn->push_back(std::move(d));
  }
  return line;
}

void PaintPortrait(Canvas& card, const PixelBox& box, float background, float figure) {
  card.FillBox(box, background);
  const double cx = (box.left + box.right) / 2.0;
  const double head_cy = box.top + box.Height() * 0.36;
  const double rx = box.Width() * 0.24, ry = box.Height() * 0.2;
  const double shoulders = box.top + box.Height() * 0.62;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const double hx = (x - cx) / rx, hy = (y - head_cy) / ry;
      const bool head = hx * hx + hy * hy <= 1.0;
      // Half the body's width grows from 28% to 50% of the box over a quarter of its height. In a
      // box 400 high the head ends near row 224, the shoulders start at 248 and reach full width
      // at 348.
      const double half = box.Width() * (0.28 + 0.22 * std::min(1.0, (y - shoulders) / (box.Height() * 0.25)));
      const bool body = y >= shoulders && std::abs(x - cx) <= half;
      if (head || body) card.At(x, y) = figure + static_cast<float>((y - box.top) % 7);
    }
  }
}

TextStyle AsValue(TextStyle style, const PrintOptions& o) {
  style.hanzi_face = o.hanzi_face;
  style.embolden_64 += o.value_embolden_64;
  style.pixel_size += o.value_size;
  // A zero ascii_size is kept at zero instead of turning into the size offset itself.
  if (style.ascii_size > 0) style.ascii_size += o.value_size;
  if (o.value_ink >= 0.0f) style.ink = o.value_ink;
  style.spread_64 = o.ink_spread_64;
  style.spacing -= o.squeeze;
  return style;
}

TextStyle AsLabel(TextStyle style, const PrintOptions& o, CardDrawing& out) {
  style.hanzi_face = o.hanzi_face;
  style.embolden_64 += o.label_embolden_64;
  style.pixel_size += o.label_size;
  if (style.ascii_size > 0) style.ascii_size += o.label_size;
  if (o.label_ink >= 0.0f) style.ink = o.label_ink;
  // The style now points into `out`, which must stay alive and in place while the style is used.
  if (o.track_labels) style.cover = &out.label_cover;
  style.spread_64 = o.ink_spread_64;
  style.spacing -= o.squeeze;
  return style;
}

// Adds no separator, so an address wrapped over several lines becomes one unbroken text.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l;
  return s;
}

std::string BirthText(const Date& d) { return DateDashed(d); }

}  // namespace mirrit::cardrender
