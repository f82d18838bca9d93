// Renders synthetic resident ID cards as the scanner would deliver them: the
// face laid out for the engine, placed in the scan window, optionally turned
// by a small skew or a half turn, with noise, blur and file-format variants,
// together with its truth (card_truth.h). Nothing about a real card's
// artwork is reproduced: only what the engine's reading steps measure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "recognition/idcard/postprocess/place_list.h"
#include "tools/card_renderer/card_layout.h"
#include "tools/card_renderer/card_truth.h"

namespace mirrit::cardrender {

enum class Variant {
  kStraight,
  kSkew,        // a skew inside the engine's turning band
  kUpsideDown,  // scanned the wrong way round
  kNoise,
  kBlur,
  kJpeg,      // saved as JPEG
  kColour24,  // 24-bit BMP
  kTiff8,
  kTiff24,
  kTouchingDigits,
  kBrokenHanzi,
};

const char* VariantName(Variant v);
std::optional<Variant> VariantFromName(const std::string& name);
const std::vector<Variant>& AllVariants();

struct RenderRequest {
  Face face = Face::kKind1Front;
  bool ida3 = false;  // kind-2 scans: the IDA3 window (1035 x 780)
  std::uint64_t seed = 1;
  Variant variant = Variant::kStraight;
  // Skew in degrees, engine sign (positive: lines rise to the right). The
  // skew variant picks one from the seed when this is 0.
  double skew_degrees = 0.0;
  bool upside_down = false;
  int noise_sigma = 0;  // grey levels
  bool blur = false;
  PrintOptions print;

  // A varied card's own scan (card_style.h); a preset variant leaves these
  // as they are.
  std::string style_name;       // the truth's variant when set ("tuning", "heldout")
  bool varied_content = false;  // MakeVariedCardContent instead of MakeCardContent
  double contrast = 1.0;        // about mid-grey, after the gamma
  double gamma = 1.0;           // on the card's tones, 0..255
  int blur_passes = 0;          // binomial blurs besides `blur`
  int jpeg_quality = 0;         // above 0: saved as JPEG at this quality
  bool colour = false;          // saved as a 24-bit colour scan (labels blue)
  // What the card prints, in place of the seed's content.
  std::optional<CardContent> content;
  // The name printed when no content is given (card_content.h).
  NameSet names = NameSet::kDrawn;
  // When set (and no content is given), the address and authority are
  // drawn from this place list (listed_addresses.h).
  const idcard::PlaceList* places = nullptr;
};

// The request of a named variant (skew drawn from the seed inside the
// face's band: kind 1 -2.3 to +3 degrees, kind-2 front -2.8 to +3, back
// within 0.3; never inside the engine's 0.2-degree dead band).
RenderRequest VariantRequest(Face face, bool ida3, Variant variant, std::uint64_t seed);

struct RenderedCard {
  EngineImage image;  // 8-bit grey, engine layout
  CardTruth truth;
  std::vector<std::string> violations;  // layout constraints not met
  // Of a line cut out by RenderTextLine: its place among the face's lines
  // (0 = the first) and their number.
  int line_number = 0;
  int face_lines = 0;
  // A varied card's colour scan (empty otherwise) and JPEG quality
  // (0: the file writer's own).
  EngineImage colour;
  int jpeg_quality = 0;
};

// Null when the fonts cannot be opened.
std::optional<RenderedCard> RenderCard(TextDrawer& drawer, const RenderRequest& request);

// One printed line of a card face (name, sex_nation, birth, address,
// validity, number, authority) cut out with a 20-pixel paper margin; the
// truth holds that one line. nullopt when the face has no such line.
std::optional<RenderedCard> RenderTextLine(TextDrawer& drawer, Face face, const std::string& field, std::uint64_t seed);
// The same line with the print, blur and noise of a variant (the file
// formats and turns of a variant are left to the caller). `index` picks the
// field's line when the face has several (address lines).
std::optional<RenderedCard> RenderTextLine(TextDrawer& drawer, Face face, const std::string& field, std::uint64_t seed,
                                           Variant variant, int index = 0);

// File extension and depth a variant is saved with.
const char* VariantExtension(Variant v);
int VariantDepth(Variant v);
// ... and a request (a varied card's own, else its variant's).
const char* RequestExtension(const RenderRequest& r);
int RequestDepth(const RenderRequest& r);
// The truth's variant name of a request.
std::string RequestName(const RenderRequest& r);

// Saves the image as `path` (format by extension) at `depth` 8 or 24 bits
// and the truth beside it as path + ".truth". Returns the image writer's
// result (0 on success), or -1 when the truth cannot be written.
int SaveRenderedCard(const RenderedCard& card, const std::string& path, int depth);

}  // namespace mirrit::cardrender
