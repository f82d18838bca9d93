/*
 * Draws a travel document on a grey canvas and turns it into an engine image, with a Truth that
 * records what was drawn and where. RenderDocument lays down paper, card edges, photo block and
 * code lines, then applies the variant's distortion, filling the Truth on the way; FormatTruth and
 * SaveDocumentFiles write the result out. One generator, seeded per call, supplies the random
 * amounts, so adding or moving a draw changes the later ones for the same seed. A table of
 * variants ties each to its name, file extension and depth.
 */
#include "tools/travel_renderer/travel_renderer.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "recognition/image/image_file_io.h"

namespace mirrit::travelrender {
namespace {

using cardrender::Canvas;
using cardrender::PixelBox;
using cardrender::TextStyle;

constexpr double kPi = 3.14159265358979323846;
constexpr int kPitch = 30;        // 10 characters per inch at 300 dpi
constexpr int kOcrbSize = 44;     // em: capitals about 2.7 mm high
constexpr float kPaper = 228.0f;  // tinted document paper; the scanner lid beyond it is white
constexpr float kInk = 30.0f;

struct VariantInfo {
  Variant variant;
  const char* name;
  const char* extension;
  int depth;
};

// Row order is the order AllVariants returns. The JPEG, 24-bit and TIFF variants have no drawing
// step in RenderDocument: for one seed they render like kStraight and differ only in how they are
// saved.
constexpr VariantInfo kVariants[] = {
    {Variant::kStraight, "straight", "bmp", 8},    {Variant::kSkew, "skew", "bmp", 8},
    {Variant::kNoise, "noise", "bmp", 8},          {Variant::kBlur, "blur", "bmp", 8},
    {Variant::kContrast, "contrast", "bmp", 8},    {Variant::kJpeg, "jpeg", "jpg", 24},
    {Variant::kColour24, "colour24", "bmp", 24},   {Variant::kTiff8, "tiff8", "tif", 8},
    {Variant::kTiff24, "tiff24", "tif", 24},       {Variant::kUpsideDown, "upside_down", "bmp", 8},
    {Variant::kSmallFont, "small_font", "bmp", 8}, {Variant::kBoldFont, "bold_font", "bmp", 8},
};

// A variant without a row falls back to the first one, so it would be reported as "straight", bmp,
// 8 bits.
const VariantInfo& Info(Variant v) {
  for (const VariantInfo& i : kVariants)
    if (i.variant == v) return i;
  return kVariants[0];
}

}  // namespace

// At 30 pixels a character, 44 characters take 1320 columns (90 to 1410 of 1500) and 30 take 900
// (68 to 968 of 1035). Three card lines have baselines 520, 584 and 648, inside the card's rows.
// The return after the switch serves only values outside the enum.
Geometry GeometryOf(DocKind kind) {
  switch (kind) {
    case DocKind::kTd3Page: return {1500, 900, 760, 64, 90};
    case DocKind::kTd3Strip: return {1500, 270, 176, 64, 90};  // lines in the lower half
    case DocKind::kTd1Card:
    case DocKind::kPermitCode: return {1035, 780, 520, 64, 68};
  }
  return {1500, 900, 760, 64, 90};
}

namespace {

// Everything outside the document's own edges is scanner white; the
// document itself is paper with a faint printed frame.
void DrawDocumentEdge(Canvas& c, DocKind kind) {
  // Box bounds are inclusive: whitening rows 0 to 64 and from 704 down leaves rows 65 to 703, the
  // card's 639.
  if (kind == DocKind::kTd1Card || kind == DocKind::kPermitCode) {
    // An ID-1 card (1011 x 639) in the window.
    PixelBox outside{0, c.width() - 1, 0, 64};
    c.FillBox(outside, 255.0f);
    outside = {0, c.width() - 1, 704, c.height() - 1};
    c.FillBox(outside, 255.0f);
  }
}

}  // namespace

void DrawPhotoAndBlock(Canvas& c, cardrender::TextDrawer& drawer, const TravelDocument& d, Truth& t) {
  // The photo: a grey field with a darker head and shoulders.
  const PixelBox photo{90, 420, 150, 590};
  c.FillBox(photo, 200.0f);
  for (int y = photo.top; y <= photo.bottom; ++y)
    for (int x = photo.left; x <= photo.right; ++x) {
      // Two ellipses: the head is centred on (255, 300), the shoulders on the photo's bottom row.
      // The y > 430 test cuts the shoulders' top, so in column 255 rows 406 to 430 keep the
      // lighter grey between the two.
      const double hx = (x - 255) / 80.0, hy = (y - 300) / 105.0;
      const double sx = (x - 255) / 150.0, sy = (y - 590) / 170.0;
      if (hx * hx + hy * hy <= 1.0 || (sx * sx + sy * sy <= 1.0 && y > 430)) c.At(x, y) = 95.0f;
    }
  t.photo = photo;
  TextStyle label{.pixel_size = 22, .ascii_size = 22, .ink = 90.0f};
  TextStyle value{.pixel_size = 30, .ascii_size = 30, .ink = kInk};
  const std::pair<const char*, std::string> fields[] = {
      {"Type / Code / Passport No.", d.doc_type + "   " + d.issuer + "   " + d.number},
      {"Surname", d.surname},
      {"Given names", d.given_names},
      {"Nationality", d.nationality},
      {"Date of birth", d.birth.Iso()},
      {"Sex", std::string(1, d.sex)},
      {"Date of expiry", d.expiry.Iso()},
  };
  // Seven fields at steps of 70 put the last label at 590 and its value at 626, clear of the first
  // code line's baseline at 760.
  int y = 170;
  for (const auto& [name, text] : fields) {
    drawer.Draw(c, name, 480, y, label);
    drawer.Draw(c, text, 480, y + 36, value);
    y += 70;
  }
}

namespace {

// Results may leave 0 to 255; RenderDocument clamps them afterwards.
void AddNoise(Canvas& c, int sigma, std::mt19937_64& rng) {
  std::normal_distribution<float> n(0.0f, static_cast<float>(sigma));
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) c.At(x, y) += n(rng);
}

// Written as left, top, right, bottom, whereas the PixelBox initialisers above run left, right,
// top, bottom.
std::string BoxText(const PixelBox& b) {
  if (b.Empty()) return "";
  return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
         std::to_string(b.bottom);
}

}  // namespace

void DrawCardEdge(Canvas& c, DocKind kind) { DrawDocumentEdge(c, kind); }

const char* VariantName(Variant v) { return Info(v).name; }
const char* VariantExtension(Variant v) { return Info(v).extension; }
int VariantDepth(Variant v) { return Info(v).depth; }

std::optional<Variant> VariantFromName(const std::string& name) {
  for (const VariantInfo& i : kVariants)
    if (name == i.name) return i.variant;
  return std::nullopt;
}

const std::vector<Variant>& AllVariants() {
  static const std::vector<Variant> all = [] {
    std::vector<Variant> v;
    for (const VariantInfo& i : kVariants) v.push_back(i.variant);
    return v;
  }();
  return all;
}

RenderedDocument RenderDocument(cardrender::TextDrawer& drawer, const TravelDocument& doc, Variant variant,
                                std::uint64_t seed) {
  // The standard fixes this generator's output but not the distributions' algorithms, so the
  // amounts for one seed can differ between standard libraries.
  std::mt19937_64 rng(seed ^ 0x7A5E11ull);
  const Geometry g = GeometryOf(doc.kind);
  RenderedDocument out;
  Truth& t = out.truth;
  t.doc = doc;
  t.variant = variant;
  t.width = g.width;
  t.height = g.height;

  const bool contrast = variant == Variant::kContrast;
  // Contrast leaves 90 levels between paper and ink (190 and 100) instead of 198 (228 and 30).
  Canvas c(g.width, g.height, contrast ? 190.0f : kPaper);
  DrawCardEdge(c, doc.kind);
  if (doc.kind == DocKind::kTd3Page) DrawPhotoAndBlock(c, drawer, doc, t);

  // OCR-B size and weight: a little variation everywhere, more in the font
  // variants.
  std::uniform_int_distribution<int> size_jitter(-2, 2);
  // Gives 42 to 46. This draw is made for all variants; the small font then discards it and draws
  // again for 35 to 39, while bold keeps it and draws an emboldening of 32 to 64.
  t.ocrb_size = kOcrbSize + size_jitter(rng);
  t.embolden_64 = 0;
  if (variant == Variant::kSmallFont) t.ocrb_size = 37 + size_jitter(rng);
  if (variant == Variant::kBoldFont) t.embolden_64 = 48 + 8 * size_jitter(rng);
  const TextStyle code{.pixel_size = t.ocrb_size,
                       .ascii_size = t.ocrb_size,
                       .ink = contrast ? 100.0f : kInk,
                       .ascii_pitch = kPitch,
                       .embolden_64 = t.embolden_64};
  // Boxes are taken before any turn, so to find a line in a skewed or upside-down image they must
  // be combined with skew_degrees and upside_down.
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const int baseline = g.first_baseline + static_cast<int>(i) * g.line_spacing;
    t.line_boxes.push_back(drawer.Draw(c, doc.lines[i], g.left, baseline, code).box);
  }

  if (variant == Variant::kSkew) {
    // A strip's 44-character lines reach the window's lower edge beyond
    // two degrees, as a real strip would; other documents turn up to five.
    const double most = doc.kind == DocKind::kTd3Strip ? 2.0 : 5.0;
    // The lower bound keeps a skewed image from coming out level. Over 1320 columns a line climbs
    // about 46 rows at two degrees and 115 at five, in a strip only 270 high.
    std::uniform_real_distribution<double> angle(0.5, most);
    t.skew_degrees = angle(rng) * (rng() % 2 ? 1 : -1);
    c = cardrender::PlacedTurned(c, c.width(), c.height(), 0, 0, t.skew_degrees * kPi / 180.0);
  }
  if (variant == Variant::kUpsideDown) {
    t.upside_down = true;
    c = cardrender::HalfTurned(c);
  }
  if (variant == Variant::kNoise) AddNoise(c, 12, rng);
  if (variant == Variant::kBlur) cardrender::Blur(c);
  // Noise lifts many pixels of the 255 white past the top of the range, so the clamp has to come
  // before the conversion to 8-bit pixels.
  c.Clamp(0.0f, 255.0f);
  out.image = cardrender::ToEngineImage(c);
  return out;
}

std::string FormatTruth(const Truth& t) {
  std::ostringstream s;
  const TravelDocument& d = t.doc;
  s << "file=" << t.file << "\n"
    << "kind=" << DocKindName(d.kind) << "\n"
    << "specimen=" << (d.specimen ? 1 : 0) << "\n"
    << "variant=" << VariantName(t.variant) << "\n"
    << "skew=" << t.skew_degrees << "\n"
    << "upside_down=" << (t.upside_down ? 1 : 0) << "\n"
    << "size=" << t.width << "x" << t.height << "\n"
    << "ocrb_size=" << t.ocrb_size << "\n"
    << "embolden_64=" << t.embolden_64 << "\n";
  // Keys count from 1, so the first code line is "line1" and its box "line1_box". Values are
  // written unescaped, one to a line.
  for (std::size_t i = 0; i < d.lines.size(); ++i) s << "line" << i + 1 << "=" << d.lines[i] << "\n";
  for (std::size_t i = 0; i < t.line_boxes.size(); ++i)
    s << "line" << i + 1 << "_box=" << BoxText(t.line_boxes[i]) << "\n";
  s << "doc_type=" << d.doc_type << "\n"
    << "issuer=" << d.issuer << "\n"
    << "nationality=" << d.nationality << "\n"
    << "surname=" << d.surname << "\n"
    << "given_names=" << d.given_names << "\n"
    << "number=" << d.number << "\n"
    << "sex=" << d.sex << "\n"
    << "birth=" << d.birth.Iso() << "\n"
    << "expiry=" << d.expiry.Iso() << "\n"
    << "personal_number=" << d.personal_number << "\n";
  // Other kinds lack this key, so a reader must treat it as optional.
  if (d.kind == DocKind::kPermitCode) s << "permit_region=" << d.permit_region << "\n";
  s << "photo=" << BoxText(t.photo) << "\n";
  return s.str();
}

// The image goes first: if it fails, its code is returned and no truth is written. If the truth
// fails, the result is -1 and the image stays.
int SaveDocumentFiles(const RenderedDocument& doc, bool colour, const std::string& path,
                      const std::string& truth_extra) {
  const cardrender::EngineImage image = colour ? cardrender::ToColour(doc.image) : doc.image;
  const int rc = SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
  if (rc != 0) return rc;
  Truth truth = doc.truth;
  const auto slash = path.find_last_of('/');
  // The truth holds the bare name: "a/b.bmp" gives file=b.bmp, written to "a/b.bmp.truth".
  truth.file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::ofstream out(path + ".truth", std::ios::trunc);
  out << FormatTruth(truth) << truth_extra;
  return out.good() ? 0 : -1;
}

// Depth comes from the variant but format from the path, so the caller should build the path with
// VariantExtension.
int SaveRenderedDocument(const RenderedDocument& doc, const std::string& path) {
  return SaveDocumentFiles(doc, VariantDepth(doc.truth.variant) == 24, path, std::string());
}

}  // namespace mirrit::travelrender
