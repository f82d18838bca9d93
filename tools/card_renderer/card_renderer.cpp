/*
 * Renders synthetic card scans together with the truth a recogniser's output can be compared with.
 * RenderCard picks the content, has the face laid out, degrades the card-sized canvas, then places
 * and turns it in the scan window and records fields, boxes and geometry. VariantRequest
 * translates a named variant into the settings RenderCard reads, while one table supplies the
 * names, extensions and depths. RenderTextLine stops before the placing and crops a single printed
 * line instead. SaveRenderedCard writes the picture and, once that has succeeded, its truth file.
 */
#include "tools/card_renderer/card_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "recognition/image/image_file_io.h"
#include "tools/card_renderer/jpeg_quality_file.h"
#include "tools/card_renderer/listed_addresses.h"

namespace mirrit::cardrender {
namespace {

struct VariantInfo {
  Variant variant;
  const char* name;
  const char* extension;
  int depth;
};

// Row order is the order of AllVariants, and the first row is also what Info falls back on. Names
// serve as lookup keys in VariantFromName, so they must stay distinct.
constexpr VariantInfo kVariants[] = {
    {Variant::kStraight, "straight", ".bmp", 8},
    {Variant::kSkew, "skew", ".bmp", 8},
    {Variant::kUpsideDown, "upside_down", ".bmp", 8},
    {Variant::kNoise, "noise", ".bmp", 8},
    {Variant::kBlur, "blur", ".bmp", 8},
    {Variant::kJpeg, "jpeg", ".jpg", 8},
    {Variant::kColour24, "colour24", ".bmp", 24},
    {Variant::kTiff8, "tiff8", ".tif", 8},
    {Variant::kTiff24, "tiff24", ".tif", 24},
    {Variant::kTouchingDigits, "touching_digits", ".bmp", 8},
    {Variant::kBrokenHanzi, "broken_hanzi", ".bmp", 8},
};

const VariantInfo& Info(Variant v) {
  for (const VariantInfo& i : kVariants)
    if (i.variant == v) return i;
  return kVariants[0];
}

// Noise from the sum of four uniforms (close enough to a normal shape).
void AddNoise(Canvas& card, int sigma, std::uint64_t seed) {
  if (sigma <= 0) return;
  SeededRandom rng(seed ^ 0xA11CEull);
  for (int y = 0; y < card.height(); ++y)
    for (int x = 0; x < card.width(); ++x) {
      // Four draws of 0 to 255 average 510 together, so subtracting it centres the noise on zero.
      // Their sum has a standard deviation of about 148, hence the divisor below: with sigma 12 a
      // sum of 148 shifts a pixel by 12, and the extreme of 510 by about 41.
      const int sum = rng.Below(256) + rng.Below(256) + rng.Below(256) + rng.Below(256) - 510;
      card.At(x, y) += static_cast<float>(sum) * static_cast<float>(sigma) / 148.0f;
    }
}

// The scanner's tone response on the card: gamma, then contrast about
// mid-grey.
void ApplyTone(Canvas& card, double gamma, double contrast) {
  // Both at 1.0 is the identity curve, so the pixels are left exactly as they are.
  if (gamma == 1.0 && contrast == 1.0) return;
  for (int y = 0; y < card.height(); ++y)
    for (int x = 0; x < card.width(); ++x) {
      float& v = card.At(x, y);
      // The clamp keeps the base of pow from being negative, which would give NaN for a fractional
      // gamma. A tone of 226 with gamma 2 becomes about 200, and contrast 1.2 then moves it to
      // about 215. The result may leave 0 to 255; RenderCard clamps it later.
      const double g = 255.0 * std::pow(std::clamp(v / 255.0, 0.0, 1.0), gamma);
      v = static_cast<float>(128.0 + (g - 128.0) * contrast);
    }
}

// A colour scan whose blue channel is the grey scan (what the engine keeps
// of a colour image): paper a little warm, print dark in every channel but
// the labels, which are blue (dark in red and green, light in blue).
// `label_paper` holds 255 where no label ink lies, 0 under full label ink.
EngineImage ColourScan(const EngineImage& grey, const EngineImage& label_paper) {
  EngineImage img = ToColour(grey);
  // Rows are padded to a multiple of four bytes: a width of 1035 takes 1036 bytes in grey and 3108
  // in colour.
  const int in_stride = (grey.width + 3) / 4 * 4;
  const int stride = (3 * grey.width + 3) / 4 * 4;
  for (int row = 0; row < grey.height; ++row)
    for (int x = 0; x < grey.width; ++x) {
      const float a = 1.0f - label_paper.pixels[static_cast<std::size_t>(row) * in_stride + x] / 255.0f;
      if (a <= 0.0f) continue;
      std::uint8_t* p = &img.pixels[static_cast<std::size_t>(row) * stride + 3 * x];
      // Byte 0, blue, is left alone so that it still equals the grey scan. Under full label ink a
      // grey of 200 becomes 110 in green and 60 in red.
      p[1] = static_cast<std::uint8_t>(std::lround(p[1] * (1.0f - 0.45f * a)));
      p[2] = static_cast<std::uint8_t>(std::lround(p[2] * (1.0f - 0.7f * a)));
    }
  return img;
}

const char* FaceSide(Face f) { return f == Face::kKind2Back ? "back" : "front"; }
int FaceKind(Face f) { return f == Face::kKind1Front ? 1 : 2; }

}  // namespace

const char* VariantName(Variant v) { return Info(v).name; }

// An empty style_name marks a plain variant, whose extension, depth and name come from the table.
// A styled request derives them from its own jpeg_quality, colour and style_name.
const char* RequestExtension(const RenderRequest& r) {
  if (r.style_name.empty()) return VariantExtension(r.variant);
  return r.jpeg_quality > 0 ? ".jpg" : ".bmp";
}
int RequestDepth(const RenderRequest& r) { return r.style_name.empty() ? VariantDepth(r.variant) : r.colour ? 24 : 8; }
std::string RequestName(const RenderRequest& r) { return r.style_name.empty() ? VariantName(r.variant) : r.style_name; }
const char* VariantExtension(Variant v) { return Info(v).extension; }
int VariantDepth(Variant v) { return Info(v).depth; }

// The match is exact and an unknown name gives nullopt, unlike Info, which falls back on the first
// row.
std::optional<Variant> VariantFromName(const std::string& name) {
  for (const VariantInfo& i : kVariants)
    if (name == i.name) return i.variant;
  return std::nullopt;
}

const std::vector<Variant>& AllVariants() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<Variant> all = [] {
    std::vector<Variant> v;
    for (const VariantInfo& i : kVariants) v.push_back(i.variant);
    return v;
  }();
  return all;
}

RenderRequest VariantRequest(Face face, bool ida3, Variant variant, std::uint64_t seed) {
  RenderRequest r;
  r.face = face;
  r.ida3 = ida3;
  r.seed = seed;
  r.variant = variant;
  switch (variant) {
    case Variant::kSkew: {
      SeededRandom rng(seed ^ 0x5EEDull);
      if (face == Face::kKind2Back) {
        // The back is turned by only 0.1, 0.2 or 0.3 degrees, to either side.
        r.skew_degrees = (rng.Chance(50) ? 1 : -1) * 0.1 * rng.Between(1, 3);
      } else {
        // Outside the 0.2-degree dead band, inside the turning band.
        const double lo = face == Face::kKind1Front ? -2.3 : -2.8;
        const bool negative = rng.Chance(45);
        // Scales a draw of 0 to 999 onto 0.3 up to just below the limit of the chosen side. For a
        // kind 2 front a draw of 500 gives 1.65 degrees, or -1.55 when negative.
        const double magnitude = 0.3 + rng.Below(1000) / 1000.0 * ((negative ? -lo : 3.0) - 0.3);
        r.skew_degrees = negative ? -magnitude : magnitude;
      }
      break;
    }
    case Variant::kUpsideDown: r.upside_down = true; break;
    case Variant::kNoise: r.noise_sigma = 12; break;
    case Variant::kBlur: r.blur = true; break;
    case Variant::kTouchingDigits: r.print.touching_digits = true; break;
    case Variant::kBrokenHanzi: r.print.broken_hanzi = true; break;
    // The JPEG, TIFF and 24-bit variants need no drawing change; they differ in the extension and
    // depth used for saving.
    default: break;
  }
  return r;
}

std::optional<RenderedCard> RenderCard(TextDrawer& drawer, const RenderRequest& request) {
  // Checked before any work is done; this is the one case in which no card is returned.
  if (!drawer.HasHanziFace(request.print.hanzi_face)) return std::nullopt;
  const ScanGeometry scan = ScanGeometryFor(request.face, request.ida3);
  // Content given by the caller wins over both generators, and the address and name replacements
  // below leave it untouched.
  CardContent content = request.content                ? *request.content
                        : request.varied_content ? MakeVariedCardContent(FaceKind(request.face), request.seed)
                                                 : MakeCardContent(FaceKind(request.face), request.seed);
  if (!request.content && request.places != nullptr && !request.places->empty())
    DrawListedAddress(content, *request.places, request.seed);
  if (!request.content && request.names != NameSet::kDrawn) content.name = NameOfSet(request.names, request.seed);
  CardDrawing drawing = LayOutFace(drawer, request.face, content, scan, request.print, request.seed);
  ApplyTone(drawing.card, request.gamma, request.contrast);
  if (request.blur) Blur(drawing.card);
  for (int i = 0; i < request.blur_passes; ++i) Blur(drawing.card);
  // Added after the blurs, which would otherwise smooth the grain away. The clamp that follows
  // brings tone and noise back below pure white.
  AddNoise(drawing.card, request.noise_sigma, request.seed);
  drawing.card.Clamp(0.0f, 250.0f);

  const double skew = request.skew_degrees * std::numbers::pi / 180.0;
  // Turning comes after noise and blur, so the grain turns with the card.
  Canvas scan_image = PlacedTurned(drawing.card, scan.width, scan.height, scan.card_x, scan.card_y, skew);
  if (request.upside_down) scan_image = HalfTurned(scan_image);

  RenderedCard out;
  out.image = ToEngineImage(scan_image);
  out.jpeg_quality = request.jpeg_quality;
  if (request.colour) {
    Canvas label_paper(drawing.card.width(), drawing.card.height(), 255.0f);
    // Without `track_labels` the cover is 0 wide, the mask stays at 255 throughout and the colour
    // scan gets no blue labels.
    if (drawing.label_cover.width() == label_paper.width())
      for (int y = 0; y < label_paper.height(); ++y)
        for (int x = 0; x < label_paper.width(); ++x) label_paper.At(x, y) = 255.0f * (1.0f - drawing.label_cover.At(x, y));
    // Must use the same window, offset, skew and half turn as the print, or the blue would slide
    // off the labels.
    Canvas turned = PlacedTurned(label_paper, scan.width, scan.height, scan.card_x, scan.card_y, skew);
    if (request.upside_down) turned = HalfTurned(turned);
    out.colour = ColourScan(out.image, ToEngineImage(turned));
  }
  out.violations = drawing.violations;
  CardTruth& t = out.truth;
  t.kind = FaceKind(request.face);
  t.side = FaceSide(request.face);
  // Follows ScanGeometryFor: a kind 1 front has the same window whatever `ida3` says.
  t.scanner = request.face == Face::kKind1Front || !request.ida3 ? "FS533" : "IDA3";
  t.variant = RequestName(request);
  t.width = scan.width;
  t.height = scan.height;
  t.skew_degrees = request.skew_degrees;
  t.skew_radians = skew;
  // Measured between pixel centres: columns 0 to 1049 have their middle at 524.5.
  t.centre_x = (scan.width - 1) / 2.0;
  t.centre_y = (scan.height - 1) / 2.0;
  t.upside_down = request.upside_down;
  if (!drawing.portrait.Empty()) t.portrait = scan.ToEngine(drawing.portrait);
  // Boxes describe the upright card in its window, before skew and half turn; those are recorded
  // beside them. ToEngine also flips the rows, so in a window 660 high picture row 111 becomes row
  // 548.
  for (const LaidOutLine& l : drawing.lines) t.lines.push_back({l.field, scan.ToEngine(l.box), l.text});
  t.slots = drawing.slots;
  return out;
}

std::optional<RenderedCard> RenderTextLine(TextDrawer& drawer, Face face, const std::string& field,
                                           std::uint64_t seed) {
  return RenderTextLine(drawer, face, field, seed, Variant::kStraight);
}

// Of the variant only blur, noise and the print switches show here, since the crop is taken from
// the card before it would be placed and turned.
std::optional<RenderedCard> RenderTextLine(TextDrawer& drawer, Face face, const std::string& field, std::uint64_t seed,
                                           Variant variant, int index) {
  const RenderRequest request = VariantRequest(face, false, variant, seed);
  const ScanGeometry scan = ScanGeometryFor(face, false);
  const CardContent content = MakeCardContent(FaceKind(face), seed);
  CardDrawing drawing = LayOutFace(drawer, face, content, scan, request.print, seed);
  if (request.blur) Blur(drawing.card);
  AddNoise(drawing.card, request.noise_sigma, seed);
  if (request.blur || request.noise_sigma > 0) drawing.card.Clamp(0.0f, 250.0f);
  for (std::size_t number = 0; number < drawing.lines.size(); ++number) {
    const LaidOutLine& l = drawing.lines[number];
    // `index` counts down only on lines of the wanted field, because the first test
    // short-circuits: 0 takes the first match, 1 the second.
    if (l.field != field || index-- > 0) continue;
    constexpr int kMargin = 20;
    // Box edges are inclusive and the margin stops at the card's edge, so a left edge of 12 gives
    // a crop from column 0.
    const PixelBox crop = {std::max(0, l.box.left - kMargin), std::min(kCardWidth - 1, l.box.right + kMargin),
                           std::max(0, l.box.top - kMargin), std::min(kCardHeight - 1, l.box.bottom + kMargin)};
    Canvas line(crop.Width(), crop.Height(), 255.0f);
    for (int y = 0; y < crop.Height(); ++y)
      for (int x = 0; x < crop.Width(); ++x) line.At(x, y) = drawing.card.At(crop.left + x, crop.top + y);
    RenderedCard out;
    out.image = ToEngineImage(line);
    CardTruth& t = out.truth;
    t.kind = FaceKind(face);
    t.side = "line";
    t.variant = field;
    t.width = crop.Width();
    t.height = crop.Height();
    t.centre_x = (t.width - 1) / 2.0;
    t.centre_y = (t.height - 1) / 2.0;
    // Treats the crop as a scan window with the card shifted by a negative offset: with the crop
    // starting at column 80, a box edge at 100 lands on 20.
    const ScanGeometry local = {crop.Width(), crop.Height(), -crop.left, -crop.top};
    t.lines.push_back({l.field, local.ToEngine(l.box), l.text});
    // Position among all lines of the face, not among those of this field.
    out.line_number = static_cast<int>(number);
    out.face_lines = static_cast<int>(drawing.lines.size());
    return out;
  }
  // Reached when the face has no such field or fewer matching lines than `index` asks for.
  return std::nullopt;
}

int SaveRenderedCard(const RenderedCard& card, const std::string& path, int depth) {
  // For 24 bits the rendered colour scan is preferred; without one the grey image is expanded. Any
  // other depth saves the grey image.
  const EngineImage image = depth != 24 ? card.image : !card.colour.pixels.empty() ? card.colour : ToColour(card.image);
  // Only a lower-case ".jpg" with something before it counts, and the chosen quality applies only
  // when it is above 0.
  const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
  const int rc = jpeg && card.jpeg_quality > 0
                     ? SaveJpegAtQuality(path, image, card.jpeg_quality)
                     : SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
  // A failed save passes its code on and leaves no truth file behind.
  if (rc != 0) return rc;
  CardTruth truth = card.truth;
  const auto slash = path.find_last_of('/');
  // Keeps just the part after the last slash, so the entry still fits when picture and truth file
  // move together.
  truth.file = slash == std::string::npos ? path : path.substr(slash + 1);
  return WriteTruthFile(path + ".truth", truth) ? 0 : -1;
}

}  // namespace mirrit::cardrender
