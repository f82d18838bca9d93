/*
 * Picks the look of a scanned document at random and renders a document in that look, together
 * with its truth. RandomScanStyle, or its real-print counterpart, fills a ScanStyle from document
 * kind, style set and seed; the With... functions then add single traits from generators of their
 * own. RenderStyledDocument works from the paper up: backdrop, print, bending of the page, placing
 * on glass or desk, then softness, light and noise, while the line boxes and photo box are moved
 * along. SaveStyledDocument writes the result, with the style's values from FormatScanStyle beside
 * it. The tuning and held-out sets draw several parameters from separate ranges.
 */
#include "tools/travel_renderer/scan_style.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "recognition/image/image_file_io.h"
#include "tools/fonts/font_face.h"
#include "tools/travel_renderer/low_light.h"
#include "tools/travel_renderer/real_print.h"
#include "tools/travel_renderer/render_random.h"
#include "tools/travel_renderer/wavy_lines.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::TextStyle;

constexpr double kPi = 3.14159265358979323846;
// Columns from one code-line character to the next, whatever the type size.
constexpr int kPitch = 30;

// The held-out part of the parameter space.
constexpr float kHeldOutPaperLow = 236.0f, kHeldOutPaperHigh = 246.0f;
// The tuning range ends at 26 and this one starts at 30, so held-out print is heavier than any in
// the tuning set. Paper is split likewise: 236 to 246 falls between the tuning set's 150 to 234
// and 248 to 255.
constexpr int kHeldOutBoldLow = 30, kHeldOutBoldHigh = 44;
constexpr int kTuningBoldLow = -16, kTuningBoldHigh = 26;

// Fine wavy lines across the whole document.
void DrawGuilloche(Canvas& c, float depth, std::mt19937_64& rng) {
  DrawWavyLines(c, depth, {80, 220, 4, 14, 7, 14}, rng);
}

// A faint second print of a head and shoulders over the code lines' right
// part, as the ghost image of a data page.
void DrawGhostPrint(Canvas& c, float depth, int lines_top, std::mt19937_64& rng) {
  const double cx = Uniform(rng, 0.55, 0.85) * c.width(), cy = lines_top + Uniform(rng, 0, 60);
  const double rx = Uniform(rng, 70, 110), ry = Uniform(rng, 90, 130);
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const double hx = (x - cx) / rx, hy = (y - cy) / ry;
      // The shoulders are a wider ellipse centred 1.9 head radii lower, whose top overlaps the
      // head. One test covers both shapes, so the overlap is darkened only once.
      const double sx = (x - cx) / (1.9 * rx), sy = (y - cy - 1.9 * ry) / (1.3 * ry);
      if (hx * hx + hy * hy <= 1.0 || sx * sx + sy * sy <= 1.0) c.At(x, y) -= depth;
    }
}

// A large background word across the code lines.
void DrawWord(Canvas& c, cardrender::TextDrawer& drawer, float paper, float depth, int lines_top,
              std::mt19937_64& rng) {
  // SPECIMEN stands twice, so it comes up in half the draws.
  static constexpr const char* kWords[] = {"SPECIMEN", "SAMPLE", "MUSTER", "SPECIMEN"};
  const int size = Between(rng, 110, 170);
  const TextStyle style{.pixel_size = size, .ascii_size = size, .ink = paper - depth, .spacing = size / 6};
  // The upper bound of at least 41 keeps the range from being empty on a narrow canvas, where a
  // third of the width may be below 40.
  const int x = Between(rng, 40, std::max(41, c.width() / 3));
  drawer.Draw(c, kWords[RandomBelow(rng, 4)], x, lines_top + Between(rng, 40, 110), style);
}

// A printed line close above the code lines, in a smaller proportional
// setting of the same face.
void DrawTextAbove(Canvas& c, cardrender::TextDrawer& drawer, const TravelDocument& d, int first_baseline,
                   int ocrb_size, int gap, float ink, std::mt19937_64& rng) {
  const int size = Between(rng, 24, 32);
  const TextStyle style{.pixel_size = size, .ascii_size = size, .ink = ink};
  // Capitals are taken as 0.7 of the type size: at size 40 their tops lie 28 rows above the
  // baseline. RenderStyledDocument reckons its cap_top the same way, and the two should stay in
  // step.
  const int cap_top = first_baseline - ocrb_size * 7 / 10;
  const std::string text = "PASSPORT / PASSEPORT   " + d.issuer + "   " + d.number + "   " + d.birth.Iso();
  drawer.Draw(c, text, Between(rng, 60, 200), cap_top - gap, style);
}

}  // namespace

int TodayYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900. localtime_r fills the caller's struct rather than storage shared
  // between threads.
  return local.tm_year + 1900;
}

const char* StyleSetName(StyleSet set) {
  switch (set) {
    case StyleSet::kHeldOut: return "held-out";
    case StyleSet::kRealTuning: return "real-tuning";
    case StyleSet::kRealHeldOut: return "real-held-out";
    // kTuning leaves the switch for the return below it. Without a default case, a compiler can
    // warn when a new set has no name here.
    case StyleSet::kTuning: break;
  }
  return "tuning";
}

std::optional<StyleSet> StyleSetFromName(const std::string& name) {
  // Goes through StyleSetName, so the two agree on spelling; a new set must also join this list to
  // be found by name. The match is exact, and an unknown name gives nullopt.
  for (const StyleSet set : {StyleSet::kTuning, StyleSet::kHeldOut, StyleSet::kRealTuning, StyleSet::kRealHeldOut})
    if (name == StyleSetName(set)) return set;
  return std::nullopt;
}

std::uint64_t StyleSeedBase(StyleSet set) {
  // The bases lie 200000 apart, so seeds counted up from them stay apart between sets for up to
  // that many documents.
  switch (set) {
    case StyleSet::kHeldOut: return 900000;
    case StyleSet::kRealTuning: return 1100000;
    case StyleSet::kRealHeldOut: return 1300000;
    case StyleSet::kTuning: break;
  }
  return 700000;
}

bool IsRealPrintSet(StyleSet set) { return set == StyleSet::kRealTuning || set == StyleSet::kRealHeldOut; }

namespace {

// The real-print sets: see scan_style.h.
ScanStyle RandomRealPrintStyle(DocKind kind, StyleSet set, std::uint64_t seed) {
  // The kind is part of the seed, so documents of different kinds with the same number get
  // different looks. The fields are drawn in sequence from this one generator: a draw put in
  // between changes the fields after it.
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 0x7Eull + static_cast<int>(kind));
  const bool held_out = set == StyleSet::kRealHeldOut;
  ScanStyle s;
  s.paper = static_cast<float>(Uniform(rng, 185, 225));
  s.ink = static_cast<float>(Uniform(rng, 85, 125));
  s.texture = static_cast<float>(Uniform(rng, 4, 14));
  // Half the styles get no backdrop, a quarter each guilloche and word; a ghost print is not drawn
  // here.
  switch (RandomBelow(rng, 4)) {
    case 0: s.backdrop = Backdrop::kGuilloche; break;
    case 1: s.backdrop = Backdrop::kWord; break;
    default: s.backdrop = Backdrop::kNone; break;
  }
  s.backdrop_depth = static_cast<float>(Uniform(rng, 10, 30));
  // Something a line or two above: printed text, a frame's edge or a
  // signature.
  const int above = RandomBelow(rng, 4);
  s.text_above = above == 1;
  s.mark = above == 2 ? MarkAbove::kFrame : above == 3 ? MarkAbove::kSignature : MarkAbove::kNone;
  s.text_gap = Between(rng, 6, 20);
  s.mark_gap = Between(rng, 8, 40);
  s.ocrb_size = Between(rng, 40, 46);
  // The tuning set draws on both sides of the held-out range: 0.26 to 0.34 or 0.42 to 0.55, around
  // 0.34 to 0.42. The squeeze is split the same way, and the weight has its held-out range above
  // the tuning one.
  s.soften = held_out          ? Uniform(rng, 0.34, 0.42)
             : Chance(rng, 50) ? Uniform(rng, 0.26, 0.34)
                               : Uniform(rng, 0.42, 0.55);
  s.squeeze = held_out ? Uniform(rng, 0.92, 1.0) : Chance(rng, 60) ? Uniform(rng, 0.84, 0.92) : Uniform(rng, 1.0, 1.06);
  s.embolden_64 = held_out ? Between(rng, 24, 40) : Between(rng, -20, 23);
  s.blur = Chance(rng, 30) ? 1 : 0;
  s.noise = Chance(rng, 50) ? 0 : Between(rng, 2, 6);
  s.jpeg = Chance(rng, 60);
  // Colour is only tried when the file is not a JPEG, so the two never go together; about 0.4 *
  // 0.15 = 6 % of styles are in colour.
  s.colour = !s.jpeg && Chance(rng, 15);
  if (Chance(rng, 40)) s.skew_degrees = Uniform(rng, 0.2, 1.2) * (Chance(rng, 50) ? 1 : -1);
  s.upside_down = Chance(rng, 10);
  return s;
}

}  // namespace

ScanStyle WithSoftSpread(ScanStyle style, StyleSet set, std::uint64_t seed) {
  // The spread is applied inside Softened, so a style that isn't softened has no use for one and
  // is returned unchanged.
  if (style.soften <= 0) return style;
  // A generator of its own leaves the fields already in `style` as they are, so a document can be
  // compared with and without the spread.
  std::mt19937_64 rng(seed * 0xD6E8FEB86659FD93ull + 0x5Dull);
  const bool held_out = set == StyleSet::kHeldOut || set == StyleSet::kRealHeldOut;
  style.spread = held_out ? Uniform(rng, 0.7, 0.9) : Uniform(rng, 0.5, 0.7);
  return style;
}

ScanStyle WithThinBars(ScanStyle style, StyleSet set, std::uint64_t seed) {
  std::mt19937_64 rng(seed * 0xA24BAED4963EE407ull + 0x7Bull);
  const bool held_out = set == StyleSet::kHeldOut || set == StyleSet::kRealHeldOut;
  // The tuning set again surrounds the held-out range, with 1.2 to 2 and 2.6 to 3 pixels. Any
  // amount above zero also sends the code lines through DrawSqueezedCodeLines, even when the
  // squeeze is 1.
  style.thin_bars = held_out          ? Uniform(rng, 2.0, 2.6)
                    : Chance(rng, 50) ? Uniform(rng, 1.2, 2.0)
                                      : Uniform(rng, 2.6, 3.0);
  return style;
}

ScanStyle RandomScanStyle(DocKind kind, StyleSet set, std::uint64_t seed) {
  if (IsRealPrintSet(set)) return RandomRealPrintStyle(kind, set, seed);
  std::mt19937_64 rng(seed * 0x2545F4914F6CDD1Dull + 0x51ull + static_cast<int>(kind));
  ScanStyle s;
  const Geometry g = GeometryOf(kind);
  if (set == StyleSet::kHeldOut) {
    s.paper = static_cast<float>(Uniform(rng, kHeldOutPaperLow, kHeldOutPaperHigh));
  } else {
    s.paper = Chance(rng, 35) ? static_cast<float>(Uniform(rng, 248, 255)) : static_cast<float>(Uniform(rng, 150, 234));
  }
  switch (RandomBelow(rng, 5)) {
    case 0: s.backdrop = Backdrop::kGuilloche; break;
    case 1: s.backdrop = Backdrop::kGhostPrint; break;
    case 2: s.backdrop = Backdrop::kWord; break;
    default: s.backdrop = Backdrop::kNone; break;
  }
  s.backdrop_depth = static_cast<float>(Uniform(rng, 15, 45));
  s.text_above = Chance(rng, 40);
  s.text_gap = Between(rng, 6, 20);
  // Only strips may have their lines in the upper half; for other kinds the chance isn't drawn at
  // all.
  s.upper_half = kind == DocKind::kTd3Strip && Chance(rng, 30);
  if (Chance(rng, 35)) {
    // A width above zero is what tells the renderer that there is a glass. It is always larger
    // than the document, and the offsets stop where the document touches the far edge: 1000
    // columns on a glass of 1600 can start at 0 to 600.
    s.glass_width = static_cast<int>(g.width * Uniform(rng, 1.55, 2.0));
    s.glass_height = static_cast<int>(g.height * Uniform(rng, 1.1, kind == DocKind::kTd3Strip ? 3.0 : 1.6));
    s.offset_x = RandomBelow(rng, s.glass_width - g.width + 1);
    s.offset_y = RandomBelow(rng, s.glass_height - g.height + 1);
  }
  s.ocrb_size = Between(rng, 38, 48);
  s.embolden_64 = set == StyleSet::kHeldOut ? Between(rng, kHeldOutBoldLow, kHeldOutBoldHigh)
                                            : Between(rng, kTuningBoldLow, kTuningBoldHigh);
  s.ink = Chance(rng, 20) ? static_cast<float>(Uniform(rng, 85, 125)) : static_cast<float>(Uniform(rng, 15, 50));
  // Faint print keeps some contrast on dark paper.
  s.ink = std::min(s.ink, s.paper - 70.0f);
  const int blur = RandomBelow(rng, 100);
  // Half the styles have no blur pass, 35 % have one and 15 % two.
  s.blur = blur < 50 ? 0 : blur < 85 ? 1 : 2;
  s.noise = Chance(rng, 40) ? 0 : Between(rng, 3, 14);
  s.jpeg = Chance(rng, 25);
  s.colour = !s.jpeg && Chance(rng, 20);
  if (Chance(rng, 50)) {
    // The long, low strip is turned by at most 1.8 degrees, the other kinds by up to 4.
    const double most = kind == DocKind::kTd3Strip ? 1.8 : 4.0;
    s.skew_degrees = Uniform(rng, 0.3, most) * (Chance(rng, 50) ? 1 : -1);
  }
  s.upside_down = Chance(rng, 20);
  return s;
}

ScanStyle WithPageTrait(ScanStyle style, DocKind kind, StyleSet set, std::uint64_t seed) {
  // Both held-out sets use the held-out amounts. The unit of the amount depends on the trait, so
  // the two fields must be set together.
  const PageTraitDraw draw = RandomPageTrait(kind, set == StyleSet::kHeldOut || set == StyleSet::kRealHeldOut, seed);
  style.page_trait = draw.trait;
  style.trait_amount = draw.amount;
  return style;
}

std::string FormatScanStyle(const ScanStyle& s) {
  // Indexed by the enum's value, so the names must stand in the order of Backdrop; the same holds
  // for kMarks and MarkAbove below.
  static constexpr const char* kBackdrops[] = {"none", "guilloche", "ghost_print", "word"};
  std::ostringstream o;
  o << "style_paper=" << s.paper << "\n"
    << "style_backdrop=" << kBackdrops[static_cast<int>(s.backdrop)] << "\n"
    << "style_backdrop_depth=" << s.backdrop_depth << "\n"
    << "style_text_above=" << (s.text_above ? s.text_gap : -1) << "\n"
    << "style_upper_half=" << (s.upper_half ? 1 : 0) << "\n"
    << "style_glass=" << s.glass_width << "x" << s.glass_height << "+" << s.offset_x << "+" << s.offset_y << "\n"
    << "style_ink=" << s.ink << "\n"
    << "style_blur=" << s.blur << "\n"
    << "style_noise=" << s.noise << "\n"
    << "style_jpeg=" << (s.jpeg ? 1 : 0) << "\n"
    << "style_colour=" << (s.colour ? 1 : 0) << "\n";
  // Any one of these four brings out the whole block, so a plain style's text stays free of it.
  // The lines further down likewise appear only when their trait is in use.
  if (s.soften > 0 || s.squeeze != 1.0 || s.texture > 0 || s.mark != MarkAbove::kNone) {
    static constexpr const char* kMarks[] = {"none", "frame", "signature"};
    o << "style_squeeze=" << s.squeeze << "\n"
      << "style_soften=" << s.soften << "\n"
      << "style_texture=" << s.texture << "\n"
      << "style_mark_above=" << kMarks[static_cast<int>(s.mark)] << "\n"
      << "style_mark_gap=" << s.mark_gap << "\n"
      << "style_embolden_64=" << s.embolden_64 << "\n";
  }
  if (s.stamp_ink > 0)
    o << "style_stamp_ink=" << s.stamp_ink << "\n"
      << "style_stamp_at=" << s.stamp_at << "\n";
  if (s.page_trait != PageTrait::kNone)
    o << "style_page_trait=" << PageTraitName(s.page_trait) << "\n"
      << "style_trait_amount=" << s.trait_amount << "\n";
  if (s.keystone != 0) o << "style_keystone=" << s.keystone << "\n";
  if (s.glare > 0)
    o << "style_glare=" << s.glare << "\n"
      << "style_glare_reach=" << s.glare_reach << "\n";
  if (s.spread > 0) o << "style_spread=" << s.spread << "\n";
  if (s.thin_bars > 0) o << "style_thin_bars=" << s.thin_bars << "\n";
  // A line is written only for an index past 0 that the list of faces really holds, which also
  // guards the lookup.
  if (s.code_face > 0 && s.code_face < static_cast<int>(fonts::CodeLineFaces().size()))
    o << "style_code_face=" << fonts::CodeLineFaces()[static_cast<std::size_t>(s.code_face)].name << "\n";
  if (s.height_share < 1) o << "style_height_share=" << s.height_share << "\n";
  if (s.camera_blur > 0) o << "style_camera_blur=" << s.camera_blur << "\n";
  if (s.light > 0) o << "style_light=" << s.light << "\n";
  return o.str();
}

RenderedDocument RenderStyledDocument(cardrender::TextDrawer& drawer, const TravelDocument& doc, const ScanStyle& style,
                                      std::uint64_t seed) {
  // Separate from the generators that chose the style, so the same style can be rendered with
  // other random details by changing the seed.
  std::mt19937_64 rng(seed ^ 0x5CA77E5ull);
  Geometry g = GeometryOf(doc.kind);
  // Must come before lines_top and cap_top are worked out, as backdrop, marks and code lines are
  // all placed from this baseline.
  if (style.upper_half) g.first_baseline = 74;
  RenderedDocument out;
  Truth& t = out.truth;
  t.doc = doc;
  t.variant = Variant::kStraight;
  t.ocrb_size = style.ocrb_size;
  t.embolden_64 = style.embolden_64;
  Canvas c(g.width, g.height, style.paper);
  const int lines_top = g.first_baseline - style.ocrb_size;
  switch (style.backdrop) {
    case Backdrop::kGuilloche: DrawGuilloche(c, style.backdrop_depth, rng); break;
    case Backdrop::kGhostPrint: DrawGhostPrint(c, style.backdrop_depth, lines_top, rng); break;
    case Backdrop::kWord: DrawWord(c, drawer, style.paper, style.backdrop_depth, lines_top, rng); break;
    case Backdrop::kNone: break;
  }
  if (style.texture > 0) DrawPaperTexture(c, style.texture, rng);
  DrawCardEdge(c, doc.kind);
  const int cap_top = g.first_baseline - style.ocrb_size * 7 / 10;
  // The band goes down before photo, text and code lines, which are printed on top of it; drawn
  // later it would cover the print.
  if (style.page_trait == PageTrait::kLightCodeBand)
    DrawLightCodeBand(c, cap_top, Between(rng, 30, 60), static_cast<float>(style.trait_amount));
  if (doc.kind == DocKind::kTd3Page) DrawPhotoAndBlock(c, drawer, doc, t);
  if (style.text_above)
    DrawTextAbove(c, drawer, doc, g.first_baseline, style.ocrb_size, style.text_gap, style.ink, rng);
  if (style.mark == MarkAbove::kFrame) DrawFrameAbove(c, cap_top, style.mark_gap, style.ink, rng);
  if (style.mark == MarkAbove::kSignature) DrawSignatureAbove(c, cap_top, style.mark_gap, style.ink, rng);
  const TextStyle code{.pixel_size = style.ocrb_size,
                       .ascii_size = style.ocrb_size,
                       .ink = style.ink,
                       .ascii_pitch = kPitch,
                       .embolden_64 = style.embolden_64,
                       .code_face = style.code_face};
  std::vector<cardrender::PixelBox> boxes;
  // Thinning exists only in the squeezing path, so a style with thin bars takes it even at a
  // squeeze of 1. Both branches leave one box per code line in `boxes`.
  if (style.squeeze != 1.0 || style.thin_bars > 0) {
    DrawSqueezedCodeLines(c, drawer, doc.lines, g.left, g.first_baseline, g.line_spacing, code, style.squeeze, &boxes,
                          style.thin_bars);
  } else {
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
      const int baseline = g.first_baseline + static_cast<int>(i) * g.line_spacing;
      boxes.push_back(drawer.Draw(c, doc.lines[i], g.left, baseline, code).box);
    }
  }
  // The ring is centred on the first code line, `stamp_at` of the way along it; at type size 40
  // its outer radii are 96 and 60 pixels. It is drawn before the page is bent, so that it bends
  // along with the print.
  if (style.stamp_ink > 0 && !boxes.empty()) {
    const cardrender::PixelBox& first = boxes.front();
    DrawStampRing(c, first.left + style.stamp_at * first.Width(), (first.top + first.bottom) / 2.0,
                  2.4 * style.ocrb_size, 1.5 * style.ocrb_size, style.stamp_ink);
  }
  if (style.keystone != 0) {
    c = Keystoned(c, style.keystone, style.paper);
    // The picture's columns have moved, so the ends of each box go through the same mapping to
    // stay on the text.
    for (cardrender::PixelBox& box : boxes) {
      box.left = KeystonedColumn(box.left, c.width(), style.keystone);
      box.right = KeystonedColumn(box.right, c.width(), style.keystone);
    }
  }
  if (style.height_share < 1) {
    c = Foreshortened(c, style.height_share);
    // Rows shrink here, so tops and bottoms of the line boxes, and of the photo if there is one,
    // follow the picture.
    for (cardrender::PixelBox& box : boxes) {
      box.top = ForeshortenedRow(box.top, style.height_share);
      box.bottom = ForeshortenedRow(box.bottom, style.height_share);
    }
    if (!t.photo.Empty()) {
      t.photo.top = ForeshortenedRow(t.photo.top, style.height_share);
      t.photo.bottom = ForeshortenedRow(t.photo.bottom, style.height_share);
    }
  }
  // Added before the document is put on a glass or desk, so the light fades across the document's
  // width and not across the surroundings.
  if (style.glare > 0) Glare(c, style.glare, style.glare_reach);
  // Collects the document's moves from here on: the glass offset, then the other side's columns,
  // then the desk's margin. Boxes and photo are shifted once by the sum further down.
  int shift_x = style.offset_x, shift_y = style.offset_y;
  if (style.page_trait == PageTrait::kOtherSide) {
    int beside = 0;
    c = WithOtherSideBeside(c, drawer, doc.kind, style.paper, style.ink, static_cast<int>(style.trait_amount), rng,
                            &beside);
    shift_x += beside;
  }
  int width = style.glass_width > 0 ? style.glass_width : c.width();
  int height = style.glass_height > 0 ? style.glass_height : c.height();
  // Needed for a skew even without a glass; width and height are then the canvas's own, so its
  // size stays the same. The angle is passed in radians.
  if (style.glass_width > 0 || style.skew_degrees != 0)
    c = cardrender::PlacedTurned(c, width, height, style.offset_x, style.offset_y, style.skew_degrees * kPi / 180.0);
  if (style.page_trait == PageTrait::kHeldAskew) {
    int desk_x = 0, desk_y = 0;
    c = HeldOverDesk(c, style.trait_amount, rng, &desk_x, &desk_y);
    shift_x += desk_x;
    shift_y += desk_y;
    // The desk is larger than what lies on it, so the size for the truth is read again.
    width = c.width();
    height = c.height();
  }
  // Boxes are shifted but not turned: they stay upright, and the angle goes into the truth's
  // skew_degrees.
  for (cardrender::PixelBox box : boxes) {
    box.left += shift_x;
    box.right += shift_x;
    box.top += shift_y;
    box.bottom += shift_y;
    t.line_boxes.push_back(box);
  }
  if (!t.photo.Empty()) {
    t.photo.left += shift_x;
    t.photo.right += shift_x;
    t.photo.top += shift_y;
    t.photo.bottom += shift_y;
  }
  // The two turns add up: a skew of -1 degree held askew by 2.5 is recorded as 1.5.
  t.skew_degrees = style.skew_degrees + (style.page_trait == PageTrait::kHeldAskew ? style.trait_amount : 0);
  t.width = width;
  t.height = height;
  // The boxes are left as they are for the upright picture; the flag tells a reader of the truth
  // about the half turn.
  if (style.upside_down) {
    t.upside_down = true;
    c = cardrender::HalfTurned(c);
  }
  // Softness comes before noise, as a lens acts before the sensor: blurred afterwards, the grain
  // would be smoothed away.
  if (style.soften > 0) c = Softened(c, style.soften, style.spread);
  for (int k = 0; k < style.blur; ++k) cardrender::Blur(c);
  if (style.page_trait == PageTrait::kDimLight) Dim(c, style.trait_amount);
  CameraBlur(c, style.camera_blur);
  if (style.light > 0) Dim(c, style.light);
  // The noise is added after the dimming, so it keeps its full strength and weighs more in a dark
  // picture. The test for zero matters, as a normal distribution needs a positive deviation.
  if (style.noise > 0) {
    std::normal_distribution<float> n(0.0f, static_cast<float>(style.noise));
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x) c.At(x, y) += n(rng);
  }
  // Texture, ghost print and noise can push levels below 0 or above 255; they are brought back
  // into range before the conversion to pixels.
  c.Clamp(0.0f, 255.0f);
  out.image = cardrender::ToEngineImage(c);
  return out;
}

int SaveStyledDocument(const RenderedDocument& doc, const ScanStyle& style, const std::string& path_without_extension,
                       std::string* written_path) {
  const std::string path = path_without_extension + (style.jpeg ? ".jpg" : ".bmp");
  const int rc = SaveDocumentFiles(doc, style.jpeg || style.colour, path, FormatScanStyle(style));
  // The path is handed back only when saving succeeded, and a caller that doesn't need it may pass
  // null.
  if (rc == 0 && written_path != nullptr) *written_path = path;
  return rc;
}

}  // namespace mirrit::travelrender
