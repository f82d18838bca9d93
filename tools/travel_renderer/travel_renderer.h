// Renders synthetic travel documents as the FS533 scanner delivers them at
// 300 dpi: a TD3 data page (page window type 2, 1500 x 900: photo, printed
// block, two OCR-B code lines of 44 at 10 per inch), the code strip alone
// (window type 9, 1500 x 270), a TD1 card and the code side of a Hong
// Kong/Macao permit (window type 6, 1035 x 780, three lines of 30), in
// variants of skew, noise, blur, contrast, file format and depth, half turn
// and OCR-B size and weight, each with a truth file. No real document's
// artwork is drawn: only what the engine reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/card_renderer/canvas.h"
#include "tools/card_renderer/text_drawing.h"
#include "tools/travel_renderer/travel_documents.h"

namespace mirrit::travelrender {

enum class Variant {
  kStraight,
  kSkew,  // up to 5 degrees either way (2 for code strips, whose lines
          // would leave the window)
  kNoise,
  kBlur,
  kContrast,  // grey ink on grey paper
  kJpeg,
  kColour24,
  kTiff8,
  kTiff24,
  kUpsideDown,
  kSmallFont,  // OCR-B smaller than usual
  kBoldFont,   // OCR-B emboldened
};

const char* VariantName(Variant v);
std::optional<Variant> VariantFromName(const std::string& name);
const std::vector<Variant>& AllVariants();
const char* VariantExtension(Variant v);
int VariantDepth(Variant v);

struct Truth {
  std::string file;
  TravelDocument doc;
  Variant variant = Variant::kStraight;
  double skew_degrees = 0;  // positive: lines rise to the right
  bool upside_down = false;
  int width = 0;
  int height = 0;
  cardrender::PixelBox photo;                    // pages: the photo box (picture rows)
  std::vector<cardrender::PixelBox> line_boxes;  // each code line's ink box, before skew
  int ocrb_size = 0;
  int embolden_64 = 0;
};

struct RenderedDocument {
  cardrender::EngineImage image;  // 8-bit grey, engine layout (rows bottom first)
  Truth truth;
};

// Where a kind's code lines go in its scanner window: image size, the first
// line's baseline (picture rows), the line spacing and the lines' left edge.
struct Geometry {
  int width;
  int height;
  int first_baseline;
  int line_spacing;
  int left;
};
Geometry GeometryOf(DocKind kind);

// Scanner white beyond a card's edges (cards and permits only).
void DrawCardEdge(cardrender::Canvas& c, DocKind kind);

// A data page's photo and printed block; the photo box goes into the truth.
void DrawPhotoAndBlock(cardrender::Canvas& c, cardrender::TextDrawer& drawer, const TravelDocument& d, Truth& t);

// Renders `doc` in `variant`; the seed draws the variant's amounts.
RenderedDocument RenderDocument(cardrender::TextDrawer& drawer, const TravelDocument& doc, Variant variant,
                                std::uint64_t seed);

// The truth as "key=value" lines: file, kind, variant, skew, size, code
// lines, field values with full dates, photo box, line boxes, OCR-B size.
std::string FormatTruth(const Truth& truth);

// Saves the image (format by extension, at the variant's depth) and the
// truth beside it as path + ".truth". 0 on success.
int SaveRenderedDocument(const RenderedDocument& doc, const std::string& path);

// Saves the image (format by extension; 24-bit colour when `colour`, else
// the document's own depth) and beside it path + ".truth": the truth, then
// `truth_extra` as it stands. 0 on success.
int SaveDocumentFiles(const RenderedDocument& doc, bool colour, const std::string& path,
                      const std::string& truth_extra);

}  // namespace mirrit::travelrender
